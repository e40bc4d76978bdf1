/*
 * Turns a scheduled network time into a local signal on clients. The start hook registers a
 * message listener, the message stores the time, and the client update fires the signal once that
 * time is reached.
 */
#include "game/modes/FuelCellSpawnerEntity.h"

#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"

namespace skyrend::game {

// References taken earlier from OnFuelCellSpawned() die with the old signal, so listeners must
// subscribe again after a reset.
void FuelCellSpawnerEntity::Reset() {
    PropEntity::Reset();
    _onFuelCellSpawned = std::make_unique<zarvo::Signal<>>();
    _scheduledFuelSpawnTime = NotScheduled;
    _listeningClient = nullptr;
    _listener = 0;
}

void FuelCellSpawnerEntity::OnStart() {
    PropEntity::OnStart();
    _scheduledFuelSpawnTime = NotScheduled;
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || core->IsServer() || core->Client() == nullptr) return;
    _listeningClient = core->Client();
    _listener = _listeningClient->AddMessageListener(
        MessageId(SkyrendNetworkMessages::MsgScheduleFuelCellSpawn),
        [this](vireo::DataReader& reader) { HandleMsgScheduleFuelCellSpawn(reader); });
}

void FuelCellSpawnerEntity::OnDestroy() {
    PropEntity::OnDestroy();
    // Still null on the server, where OnStart registered nothing.
    if (_listeningClient != nullptr) {
        _listeningClient->RemoveMessageListener(MessageId(SkyrendNetworkMessages::MsgScheduleFuelCellSpawn),
                                                _listener);
    }
    _listeningClient = nullptr;
}

void FuelCellSpawnerEntity::HandleMsgScheduleFuelCellSpawn(vireo::DataReader& reader) {
    const double time = reader.ReadDouble();
    // A new time before the old one was reached still counts the cell that was due.
    if (SpawnScheduled()) OnFuelCellSpawned().Fire();
    // A time of zero or less counts as not scheduled.
    _scheduledFuelSpawnTime = time;
}

void FuelCellSpawnerEntity::OnClientUpdate(float dt) {
    PropEntity::OnClientUpdate(dt);
    if (SpawnScheduled() && Now() >= _scheduledFuelSpawnTime) {
        // Cleared before firing, so each time fires once and a time set by a handler is not
        // overwritten.
        _scheduledFuelSpawnTime = NotScheduled;
        OnFuelCellSpawned().Fire();
    }
}

}  // namespace skyrend::game
