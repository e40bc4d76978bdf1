#pragma once
// The prop at the fuel frenzy cell spawner. Clients learn from message 46 when the next cell comes out and
// raise OnFuelCellSpawned when that time is reached (or when a new time arrives before it); the HUD and the
// spawner's views listen to it. On the server it is only a placed prop.

#include <memory>

#include "foundation/signals/Signal.h"
#include "game/core/IMatchClient.h"
#include "game/entities/PropEntity.h"

namespace skyrend::game {

class FuelCellSpawnerEntity final : public PropEntity<FuelCellSpawnerEntity, PropEntityNetState> {
public:
    static constexpr double NotScheduled = -1.0;

    zarvo::Signal<>& OnFuelCellSpawned() { return *_onFuelCellSpawned; }

    double TimeUntilNextSpawn() const { return _scheduledFuelSpawnTime - Now(); }
    bool SpawnScheduled() const noexcept { return _scheduledFuelSpawnTime > 0.0; }
    double ScheduledFuelSpawnTime() const noexcept { return _scheduledFuelSpawnTime; }
    // The body of message 46: the network time of the next cell.
    void HandleMsgScheduleFuelCellSpawn(vireo::DataReader& reader);
    void Reset() override;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnClientUpdate(float dt) override;

private:
    // Replaced when the prop returns to its pool, so listeners of a past match never hear it.
    std::unique_ptr<zarvo::Signal<>> _onFuelCellSpawned = std::make_unique<zarvo::Signal<>>();
    double _scheduledFuelSpawnTime = NotScheduled;
    IMatchClient* _listeningClient = nullptr;
    IMatchClient::ListenerID _listener = 0;
};

}  // namespace skyrend::game
