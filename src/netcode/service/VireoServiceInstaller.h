#pragma once
// Binds the netcode service into the project container: the netcode signals, the settings, the game client
// (pumped by the service, never by a thread of its own) and the service. Nothing is created eagerly.

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/di/Installers.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/service/VireoSettings.h"

namespace vireo {

class VireoServiceInstaller : public zarvo::MonoInstaller {
public:
    // Designer data: the settings (may be unset), the default projectile pool size per weapon, and the
    // entity classes the game client may instantiate (must outlive the container).
    std::shared_ptr<VireoSettings> VireoSettingsAsset;
    std::int32_t DefaultProjectilePoolSize = 10;
    const EntityRegistry* EntityClasses = nullptr;
    // Registers templates made in code into the client's table as soon as the client is made, before the
    // service loads any manifest: spawn ids follow registration order, so this must be the order the game
    // server registers them in.
    std::function<void(EntityTable&)> EntityTemplates;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace vireo
