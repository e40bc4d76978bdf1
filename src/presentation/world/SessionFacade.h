#pragma once
// The presentation of the session entity: one object for the whole run, attached by the netcode service
// to every session entity that spawns and detached when it goes away. It turns the session values a
// snapshot changed into the match signals: game mode, map (heard by the client game service and the scene
// loader, which load the map), mutator and custom-game host. Main thread only.

#include <memory>
#include <optional>
#include <typeindex>

#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/SessionEntity.h"
#include "game/netstate/SessionEntityNetState.h"
#include "netcode/service/IEntityFacade.h"
#include "presentation/world/MatchSignals.h"

namespace skyrend::presentation {

class SessionFacade final : public vireo::ISessionFacade, public zarvo::IPullInject {
public:
    // Pulled from the container; any may be absent, and is then skipped.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<GameModeChangedSignal> GameModeChanged;
    std::shared_ptr<MapChangedSignal> MapChanged;
    std::shared_ptr<MutatorChangedSignal> MutatorChanged;
    std::shared_ptr<CustomGameHostChangedSignal> CustomGameHostChanged;

    void PullInject(zarvo::IContainer& container) override;

    game::SessionEntity* Session() const { return _session; }

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override {}
    void OnSnapshotReceived() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnEntityDespawned() override;

private:
    game::SessionEntity* _session = nullptr;
    // A copy: the previous record goes back to its pool.
    std::optional<game::SessionEntityNetState> _previousNetState;
};

}  // namespace skyrend::presentation
