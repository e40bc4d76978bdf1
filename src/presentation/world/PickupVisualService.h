#pragma once
// Previews of scheduled pickups: before a pickup is due, a pooled preview stands at its spawn point and
// its wipe runs down from 1.1 at the announcement to 0.1 at the spawn, when the preview goes back to its
// pool. Pools are kept per pickup type (two prebuilt copies each, growing by one per miss); a type's
// preview template is loaded once, on its first schedule. A new schedule list cancels every preview.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/Material.h"
#include "engine/ObjectRef.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "game/core/Vector2D.h"
#include "game/entities/SpawnItemType.h"
#include "online/client/GameSignals.h"
#include "presentation/world/PickupVisualController.h"

namespace engine {
class Renderer;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::presentation {

// Network time in seconds.
using NetworkClock = std::function<double()>;

// One preview, made from the type's template (which adds it).
class ScheduledPickupObject final : public zarvo::MonoPoolable,
                                    public zarvo::IInitialize,
                                    public zarvo::IDisposable {
public:
    // ---- designer reference ----
    engine::ObjectRef<engine::Renderer> _previewRenderer;
    // ---- wired by the visual service before the first use ----
    NetworkClock Clock;
    std::shared_ptr<online::PickupSpawnsCancelledSignal> PickupSpawnsCancelled;

    bool Initialized() const { return _initialized; }
    void Initialize() override;
    void Dispose() override;

    void SetScheduledDespawn(double startTime, double endTime);
    // Sets the wipe for now and returns to the pool once the end time is reached.
    void Tick();

    double ScheduledStartTime() const { return _scheduledStartTime; }
    double ScheduledEndTime() const { return _scheduledEndTime; }

protected:
    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    void OnSpawnsCancelled();

    bool _initialized = false;
    double _scheduledStartTime = 0.0;
    double _scheduledEndTime = 0.0;
    double _duration = 0.0;
    engine::MaterialPropertyBlock _block;
};

// A type's pool of previews. Once given the network clock and the cancellation signal, it wires every copy
// it holds or makes and initialises it at once, so a preview idle in its pool is already listening.
class ScheduledPickupFactory final : public zarvo::MonoFactory<ScheduledPickupObject> {
public:
    struct Wiring {
        NetworkClock Clock;
        std::shared_ptr<online::PickupSpawnsCancelledSignal> PickupSpawnsCancelled;
    };

    using MonoFactory::MonoFactory;

    void Wire(Wiring wiring);
    ScheduledPickupObject* Spawn() override;

private:
    void WireCopy(ScheduledPickupObject& preview) const;

    std::optional<Wiring> _wiring;
};

class PickupVisualService final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr int DefaultPoolSize = 2;

    // ---- injected (any may be absent) ----
    std::shared_ptr<online::PickupSpawnScheduledSignal> PickupSpawnScheduled;
    std::shared_ptr<online::PickupSpawnsCancelledSignal> PickupSpawnsCancelled;
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    NetworkClock Clock;

    ~PickupVisualService() override;
    void Initialize() override;
    void Dispose() override;

    // The depot's pools by SpawnItemType value.
    const zarvo::MonoDepot<ScheduledPickupObject, ScheduledPickupFactory>& Depot() const {
        return _pickupDepot;
    }

private:
    void OnPickupSpawnScheduled(const game::SpawnItemType& type, const game::Vector2D& location,
                                const double& startTime, const double& spawnTime);
    void OnPreviewLoaded(game::SpawnItemType type, const engine::Prefab& preview, bool fullyLoaded,
                         game::Vector2D location, double startTime, double spawnTime);
    void SpawnPreview(game::SpawnItemType type, game::Vector2D location, double startTime, double spawnTime);

    zarvo::MonoDepot<ScheduledPickupObject, ScheduledPickupFactory> _pickupDepot{DefaultPoolSize};
    std::map<game::SpawnItemType, const engine::Prefab*> _templates;
    bool _listening = false;
    // Cuts template loads still on their way off once the service is gone.
    std::shared_ptr<PickupVisualService*> _alive = std::make_shared<PickupVisualService*>(this);
};

}  // namespace skyrend::presentation
