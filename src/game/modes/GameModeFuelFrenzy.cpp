/*
 * Runs the fuel cell match on top of the shared team mode. OnStart places the spawner on the
 * server, the change from Starting to Progress throws the first cells, and the per-tick rules
 * release the rest and move the state between Progress, Overtime and SuddenDeath. Grab and drop
 * messages adjust the scores that those rules read, while a despawn message lowers the spawned
 * count. That count decides both whether another cell may follow and when the final phase begins.
 */
#include "game/modes/GameModeFuelFrenzy.h"

#include <vector>

#include "game/arena/Arena.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/SceneAnchor.h"
#include "game/core/IMatchRoom.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/FuelCellPickup.h"

namespace skyrend::game {

void GameModeFuelFrenzy::Reset() {
    GameModeTeamBase::Reset();
    _fuelSpawner = nullptr;
    _numFuelCellsSpawned = 0;
    _timeLastFuelSpawned = 0.0;
    _prevState = GameState::Idle;
    _winningTeam = GameTeam::None;
    _fuelSpawnerEntity = {};
    _doneSpawningCells = false;
}

void GameModeFuelFrenzy::OnStart() {
    GameModeTeamBase::OnStart();
    _prevState = GameState::Idle;
    _winningTeam = GameTeam::None;
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr || !core->IsServer()) return;
    std::vector<SceneAnchor*> anchors;
    if (const auto* arena = dynamic_cast<const Arena*>(&core->GameArena()))
        arena->FindAnchorsWithTag(FuelSpawnTag, anchors);
    // After a Reset, returning here leaves _fuelSpawner null, and SpawnFuelCell then places its
    // cells at Vector2D::Zero.
    if (anchors.empty()) {
        core->Logger().LogError("No fuel spawners found on map!");
        return;
    }
    // The first tagged anchor is used and the others are ignored. It is stored before the template
    // lookup, so cells still appear here when the spawner entity cannot be created.
    _fuelSpawner = anchors.front();
    const auto* spawnerTemplate =
        core->Engine().EntityTable().FindByName<FuelCellSpawnerEntity>(FuelCellSpawnerName);
    if (spawnerTemplate == nullptr) {
        core->Logger().LogError("Missing entity template {0}", FuelCellSpawnerName);
        return;
    }
    FuelCellSpawnerEntity& spawner = core->Instantiate<FuelCellSpawnerEntity>(spawnerTemplate);
    spawner.SetPosition(_fuelSpawner->Position);
    core->Spawn(spawner);
    _fuelSpawnerEntity = vireo::GameEntityReference<FuelCellSpawnerEntity>(&spawner);
}

void GameModeFuelFrenzy::OnDestroy() {
    SkyrendGameCore* core = ModeCore();
    // The spawner was instantiated on the server, so it is removed only there; the reference is
    // cleared on either side before the base tears down.
    if (FuelCellSpawnerEntity* spawner = _fuelSpawnerEntity.Get();
        spawner != nullptr && core != nullptr && core->IsServer()) {
        core->Despawn(*spawner);
        spawner->Destroy();
    }
    _fuelSpawnerEntity = {};
    GameModeTeamBase::OnDestroy();
}

void GameModeFuelFrenzy::OnServerUpdate(float dt) {
    // The hold and progress rules run before the round state machine of the base.
    if (State() == GameState::Overtime) {
        TickHold();
    } else if (State() == GameState::Progress) {
        TickProgress();
    }
    GameModeTeamBase::OnServerUpdate(dt);
}

void GameModeFuelFrenzy::OnStateChanged(GameState newState) {
    GameModeTeamBase::OnStateChanged(newState);
    if (newState == GameState::Starting) {
        _numFuelCellsSpawned = 0;
        _timeLastFuelSpawned = GameModeLogic::Now();
    } else if (newState == GameState::Progress && _prevState == GameState::Starting) {
        // The starter cells belong to the step from Starting to Progress. A lost hold also returns
        // to Progress, but with _prevState at Overtime, and must not throw them again.
        for (std::int32_t i = 0; i < CellSpawnCountStart; ++i) SpawnFuelCell();
        _timeLastFuelSpawned = GameModeLogic::Now();
    }
    // Stored last, because the test above needs the state before this change.
    _prevState = newState;
}

std::int32_t GameModeFuelFrenzy::FuelCap() const {
    const SkyrendGameCore* core = ModeCore();
    return core != nullptr && core->Session != nullptr ? core->Session->FuelCap : 0;
}

void GameModeFuelFrenzy::SpawnFuelCell() {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    // Counted before the template lookup, so a missing template still uses up a slot and the count
    // can reach the cap.
    ++_numFuelCellsSpawned;
    const double now = GameModeLogic::Now();
    _timeLastFuelSpawned = now;
    if (const auto* cellTemplate =
            core->Engine().EntityTable().FindByName<FuelCellPickup>(FuelCellPickupName)) {
        FuelCellPickup& cell = core->Instantiate<FuelCellPickup>(cellTemplate);
        cell.PlaceAt(_fuelSpawner != nullptr ? _fuelSpawner->Position : Vector2D::Zero);
        cell.SetSleeping(false);
        const auto r = static_cast<float>(core->RNG().NextDouble());
        // Spreads a random value from 0 to 1 over both directions: 0.25 gives a sideways speed of
        // -1, 0.75 gives 1.
        cell.SetVelocity({(2.0f * r - 1.0f) * PickupSpawnForceX, PickupSpawnForceY});
        cell.SetDespawnTime(-1.0);
        cell.SetWasDropped(false);
        core->Spawn(cell);
    } else {
        core->Logger().LogError("Missing entity template {0}", FuelCellPickupName);
    }
    // Below the cap, the room is told the network time at which the next cell is due, one interval
    // from now. At the cap nothing more is announced.
    if (_numFuelCellsSpawned < FuelCap()) {
        if (IMatchRoom* room = core->Room()) {
            vireo::Pooled<vireo::DataWriter> writer =
                room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgScheduleFuelCellSpawn));
            writer->WriteDouble(now + FuelCellSpawnInterval);
            room->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
        }
        _doneSpawningCells = false;
    } else {
        _doneSpawningCells = true;
    }
}

void GameModeFuelFrenzy::TickSpawnFuelCells() {
    // The interval counts from the latest cell, including the starter cells, so the first timed
    // cell comes more than 8 s after Progress begins.
    if (_numFuelCellsSpawned < FuelCap() &&
        GameModeLogic::Now() > _timeLastFuelSpawned + FuelCellSpawnInterval)
        SpawnFuelCell();
}

GameTeam GameModeFuelFrenzy::LeaderAtGoal() const {
    const SkyrendGameCore* core = ModeCore();
    const std::int32_t goal = core != nullptr && core->Session != nullptr ? core->Session->GoalLimit : 0;
    // With a goal of 10, scores of 12 to 11 give Team1, while 10 to 10 and 9 to 3 both give None.
    if (Team1Score() == Team2Score() || (Team1Score() < goal && Team2Score() < goal)) return GameTeam::None;
    return Team1Score() > Team2Score() ? GameTeam::Team1 : GameTeam::Team2;
}

void GameModeFuelFrenzy::TickProgress() {
    TickSpawnFuelCells();
    // The lead is tested before the cap, so a team leading at the goal when the last cell goes out
    // gets its hold and not the final phase.
    const GameTeam leader = LeaderAtGoal();
    if (leader != GameTeam::None) {
        _winningTeam = leader;
        StartPhase(HoldDuration);
        NotifyGameStateChange(GameState::Overtime);
    } else if (_numFuelCellsSpawned == FuelCap()) {
        _winningTeam = GameTeam::None;
        StartPhase(FinalOvertimeDuration);
        NotifyGameStateChange(GameState::SuddenDeath);
    }
}

void GameModeFuelFrenzy::TickHold() {
    TickSpawnFuelCells();
    const GameTeam leader = LeaderAtGoal();
    if (leader != GameTeam::None) {
        // Only a change of leader restarts the hold; an unchanged leader lets the timer run down.
        if (leader != _winningTeam) {
            _winningTeam = leader;
            StartPhase(HoldDuration);
        }
        // Compared first so that the event fires once per change of advantage and not on every
        // tick.
        if (_advantageTeam != leader) {
            _advantageTeam = leader;
            _disadvantageTeam = leader == GameTeam::Team1 ? GameTeam::Team2 : GameTeam::Team1;
            FireTeamAdvantageEvent();
        }
        return;
    }
    const SkyrendGameCore* core = ModeCore();
    // The lead is gone: the timer is set before the state change, so listeners already see the new
    // Progress phase with its full limit.
    StartPhase(core != nullptr && core->Session != nullptr ? core->Session->TimeLimitSeconds : 0.0);
    NotifyGameStateChange(GameState::Progress);
    if (_advantageTeam != GameTeam::None || _disadvantageTeam != GameTeam::None) {
        _advantageTeam = GameTeam::None;
        _disadvantageTeam = GameTeam::None;
        FireTeamAdvantageEvent();
    }
}

void GameModeFuelFrenzy::AddToScore(GameTeam team, std::int32_t amount) {
    // A team other than these two matches neither test and changes nothing.
    if (team == GameTeam::Team1) SetTeam1Score(Team1Score() + amount);
    if (team == GameTeam::Team2) SetTeam2Score(Team2Score() + amount);
}

void GameModeFuelFrenzy::ReceiveMessage(const PlayerGrabbedFuelCellMsg& message) {
    AddToScore(message.Team, 1);
}

void GameModeFuelFrenzy::ReceiveMessage(const PlayerDroppedFuelCellMsg& message) {
    // One drop can take away several cells, whereas each grab message adds one.
    AddToScore(message.Team, -message.Count);
}

void GameModeFuelFrenzy::ReceiveMessage(const FuelCellDespawnedMsg&) {
    // Reopens a slot under the cap: 25 of 25 becomes 24, and TickSpawnFuelCells sends a
    // replacement once the interval has passed. That tick does not run in SuddenDeath, so nothing
    // is replaced there.
    --_numFuelCellsSpawned;
}

bool GameModeFuelFrenzy::FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                          const PlayerSpawnAnchor& anchor, double timeInProgress) {
    // Players keep to their own team's anchors for the whole match; the elapsed time matters only
    // to the base filter.
    return GameModeTeamBase::FilterSpawnPoint(core, player, anchor, timeInProgress) &&
           anchor.Team == player.Team;
}

}  // namespace skyrend::game
