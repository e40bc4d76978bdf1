/*
 * Runs a match in which Team1 defends a base against waves of Team2 bots. Starting fills a pool of
 * waiting bots, and going from there to Progress begins wave 0. Each server update then checks the
 * base, starts a wave that has come due, releases at most one enemy and tests whether the wave is
 * over. _currentWave lists the enemies still to come, while _lastWaveSpawn and the two _timeTo
 * fields decide when the next step may happen. Wave number, enemy count, variants and survived
 * time are replicated to clients.
 */
#include "game/modes/GameModeSurvival.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/ai/SentryRobotBase.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/SceneAnchor.h"
#include "game/core/DamageMessage.h"
#include "game/core/KillScoring.h"
#include "game/core/MathUtils.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {
namespace {

// Null both when the player controls nothing and when the controlled entity is not a pawn, so
// callers test the result before use.
PawnEntity* PawnOf(const PlayerEntity& player) {
    return dynamic_cast<PawnEntity*>(player.ControlledEntity());
}

bool HasLivingPawn(const PlayerEntity& player) {
    const PawnEntity* pawn = PawnOf(player);
    return pawn != nullptr && pawn->IsAlive();
}

// A living pawn, or a living robot (the drones) under the player's control.
bool ControlsLivingEnemy(const PlayerEntity& player) {
    if (HasLivingPawn(player)) return true;
    const auto* robot = dynamic_cast<const SentryRobotBase*>(player.ControlledEntity());
    return robot != nullptr && robot->IsAlive();
}

// Text for the log line of StartWave. The switch has no default, and a value outside the
// enumerators falls through to "Unknown".
const char* WaveTypeName(WaveType type) {
    switch (type) {
        case WaveType::Easy:
            return "Easy";
        case WaveType::Medium:
            return "Medium";
        case WaveType::Hard:
            return "Hard";
        case WaveType::Boss:
            return "Boss";
        case WaveType::SuicideRobot:
            return "SuicideRobot";
    }
    return "Unknown";
}

}  // namespace

void GameModeSurvival::Reset() {
    GameModeTeamBase::Reset();
    _stageDifficulty = 0;
    _prevState = GameState::Idle;
    _timeToSpawnEnemies = _timeToAdvanceWave = _waveStartTime = 0.0;
    _lastWaveSpawn = -1;
    // _waves was built on a reference to _wavesRandom, so it goes first and never outlives the
    // generator.
    _waves.reset();
    _wavesRandom.reset();
    _currentWave = {};
    _playersReady.clear();
    _baseSpawner = nullptr;
    _xpAccumulation = 0;
    _isWeaponOverridden = false;
    _overrideWeapon = nullptr;
    _baseSpawnPoints.clear();
    _baseHealthAtStartOfWave = 0;
    _survivalBase = {};
    Wave = EnemiesLeft = Variants = 0;
    SurvivedTime = 0.0;
}

// Returns 0 when there is no core or no stage; OnStart also uses this number as the fallback
// difficulty.
std::int32_t GameModeSurvival::StageID() const {
    const SkyrendGameCore* core = ModeCore();
    return core != nullptr && core->Stage ? core->Stage->ID : 0;
}

// Clears what an earlier match may have left, then on the server only places the base, collects
// the points it can move to and creates the wave generator. A map without a base anchor only logs
// an error here; the first update in Progress then finds no base and ends the game.
void GameModeSurvival::OnStart() {
    GameModeTeamBase::OnStart();
    _lastWaveSpawn = -1;
    _playersReady.clear();
    _isWeaponOverridden = false;
    _overrideWeapon = nullptr;
    _waveStartTime = 0.0;
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr || !core->IsServer()) return;

    // The stage record is shared and read-only; an unset difficulty falls back to the stage number.
    _stageDifficulty = core->Stage ? core->Stage->Difficulty : 0;
    if (_stageDifficulty == 0) _stageDifficulty = StageID();

    Arena* arena = dynamic_cast<Arena*>(&core->GameArena());
    std::vector<SceneAnchor*> bases;
    if (arena != nullptr) arena->FindAnchorsWithTag(SurvivalBaseName, bases);
    if (bases.empty()) {
        core->Logger().LogError("No Survival Base anchor found on map!");
    } else {
        // Only the first tagged anchor counts. It is also the centre from which the later base
        // positions are measured.
        _baseSpawner = bases.front();
        if (const auto* baseTemplate =
                core->Engine().EntityTable().FindByName<SurvivalBaseEntity>(SurvivalBaseName)) {
            SurvivalBaseEntity& base = core->Instantiate<SurvivalBaseEntity>(baseTemplate);
            base.SetPosition(_baseSpawner->Position);
            core->Spawn(base);
            _survivalBase = vireo::GameEntityReference<SurvivalBaseEntity>(&base);
        } else {
            core->Logger().LogError("Missing entity template {0}", SurvivalBaseName);
        }
    }
    if (core->Session != nullptr) core->Session->PerkChargeMultiplier = 2;

    _baseSpawnPoints.clear();
    if (arena != nullptr && _baseSpawner != nullptr) {
        std::vector<ItemSpawnAnchor*> items;
        arena->FindAnchorsOfType(items);
        const float maxSqr = MaxBaseDistanceFromCenter * MaxBaseDistanceFromCenter;
        // Each item spawner offers a possible base position: a ray straight down finds the ground
        // below it, and the stored point lies BaseHeightAboveGround over the hit. Spawners with no
        // ground within BaseProbeDepth are skipped, as are those too far from the base anchor. The
        // distance is compared squared, which saves a square root.
        for (const ItemSpawnAnchor* item : items) {
            RayHit2D hit;
            const Vector2D from = item->Position;
            if (!arena->Raycast(from, from + Vector2D(0.0f, -BaseProbeDepth), CollisionUtils::MaskAll, hit))
                continue;
            if ((from - _baseSpawner->Position).SquareMagnitude() > maxSqr) continue;
            _baseSpawnPoints.push_back(hit.Point + Vector2D(0.0f, BaseHeightAboveGround));
        }
    }
    // The generator gets its own random source, seeded once from the local one, and has to exist
    // before _waves takes a reference to it.
    _wavesRandom =
        std::make_unique<MatchRandom>(core->LocalRNG().Next(std::numeric_limits<std::int32_t>::max()));
    _waves = std::make_unique<SurvivalWaves>(*_wavesRandom);
}

// ---- derived values ----

std::int32_t GameModeSurvival::HumanPlayerCount() const {
    const SkyrendGameCore* core = ModeCore();
    return core != nullptr ? core->HumanPlayerCount : 0;
}

// Integer division makes the difficulty climb in steps of five waves. Wave counts from 0, so waves
// 0 to 4 give 1.0, waves 5 to 9 give 1.125 and wave 10 gives 1.25.
float GameModeSurvival::WaveDifficultyMultiplier() const {
    return 1.0f + static_cast<float>(Wave / 5) * 0.125f;
}

// One human gives a factor of 1.0 and each further one adds 0.4. Four humans on wave 5 at stage
// difficulty 2 make 2.2 * 1.125 * 2 = 4.95 times the health.
float GameModeSurvival::HealthMultiplier() const {
    return (0.6f + 0.4f * static_cast<float>(HumanPlayerCount())) * WaveDifficultyMultiplier() *
           static_cast<float>(_stageDifficulty);
}

// Starts lower than the health factor but grows by the same 0.4 per human: 0.5 for one, 0.9 for
// two, 1.3 for three, before wave and stage are applied.
float GameModeSurvival::DamageMultiplier() const {
    return (0.1f + 0.4f * static_cast<float>(HumanPlayerCount())) * WaveDifficultyMultiplier() *
           static_cast<float>(_stageDifficulty);
}

// Seconds between two enemies. More humans shorten the gap, from 1.75 with one to 1.0 with four;
// drones come every quarter second however many play.
double GameModeSurvival::EnemySpawnInterval() const {
    return IsDroneWave() ? 0.25 : 2.0 - 0.25 * static_cast<double>(HumanPlayerCount());
}

// Adds the enemies not yet released to the Team2 bots whose pawn is alive. Pool bots waiting for
// their turn have no living pawn and are not counted twice.
std::int32_t GameModeSurvival::GetEnemiesLeft() const {
    auto left = static_cast<std::int32_t>(_currentWave.Bots.size());
    if (const SkyrendGameCore* core = ModeCore()) {
        for (const PlayerEntity* bot : core->Bots) {
            if (bot->Team == GameTeam::Team2 && HasLivingPawn(*bot)) ++left;
        }
    }
    return left;
}

// ---- state machine ----

void GameModeSurvival::OnStateChanged(GameState newState) {
    GameModeTeamBase::OnStateChanged(newState);
    if (newState == GameState::Starting) {
        SpawnBotPool();
    } else if (newState == GameState::Progress && _prevState == GameState::Starting) {
        // The base is healed before StartWave, which records its health as the mark for the
        // untouched-base bonus.
        if (SurvivalBaseEntity* base = _survivalBase.Get())
            base->SendMessage(FillHealthMessage{base->MaxHealth});
        StartWave(0);
    }
    // Stored last, since the test above needs the state before this change. Entering Progress from
    // any state but Starting therefore does not restart at wave 0.
    _prevState = newState;
}

// Lays the settings of this bot type on this stage over a medium bot. The result is built afresh
// on each call, so callers can scale it without the scaling adding up.
BotConfig GameModeSurvival::StageBotConfig(BotType type) const {
    BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Medium);
    ApplyWaveConfig(config, SurvivalWaves::GetBotConfig(type, StageID()));
    return config;
}

// Settings for a bot that waits in the pool: spawns are suppressed and the weapon scales are
// neutral. SpawnEnemy replaces them with the scaled stage settings when the bot is sent in.
BotConfig GameModeSurvival::PoolBotConfig(BotType type) const {
    BotConfig config = StageBotConfig(type);
    config.Type = type;
    config.Team = GameTeam::Team2;
    config.Name.clear();
    config.WeaponDamageScale = 1.0f;
    config.WeaponFireRateScale = 1.0f;
    config.MaxHealth = PoolBotMaxHealth;
    config.SuppressSpawns = true;
    config.CanHealthRecharge = false;
    config.CanCollectPickups = false;
    return config;
}

void GameModeSurvival::SpawnBotPool() {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr || _waves == nullptr) return;
    // Earlier bots are removed first, so that another Starting phase does not stack a second pool
    // on the first.
    core->RemoveBots(BotPoolRemoveCount);
    for (const BotType type : _waves->GetBotPool(HumanPlayerCount(), StageID()))
        core->Rules().CreateBot(*core, nullptr, PoolBotConfig(type));
}

// Takes a wave number counted from 0; the log shows it plus one. Wave is set before the generator
// and the difficulty multiplier are used, as both depend on it. The timer stopped by EndWave runs
// again from here, and a zero _timeToAdvanceWave means that no next wave is scheduled.
void GameModeSurvival::StartWave(std::int32_t wave) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr || _waves == nullptr) return;
    const double now = GameModeLogic::Now();
    SetTimerStopped(false);
    Wave = wave;
    _timeToAdvanceWave = 0.0;
    _timeToSpawnEnemies = _waveStartTime = now;
    SurvivalBaseEntity* base = _survivalBase.Get();
    _baseHealthAtStartOfWave = base != nullptr ? base->Health : 0;

    std::int32_t enemies = core->Session != nullptr ? core->Session->EnemyAmountDifficulty : 0;
    // A session value below 1 means no fixed enemy amount, and the number of humans takes its
    // place. The variants below always go by the humans.
    if (enemies < 1) enemies = HumanPlayerCount();
    _currentWave = _waves->GenerateWave(enemies, StageID(), Wave);
    Variants = static_cast<std::int32_t>(_waves->GenerateVariants(HumanPlayerCount(), StageID(), Wave));
    core->Logger().Log("Starting {0} Wave: {1} Enemies: {2} Players: {3} Difficulty {4}",
                       std::string(WaveTypeName(_currentWave.Type)), Wave + 1,
                       static_cast<std::int32_t>(_currentWave.Bots.size()), HumanPlayerCount(),
                       WaveDifficultyMultiplier());
    // The first wave is fought at the base anchor; moves begin with the second.
    if (Wave >= 1 && base != nullptr) MoveBase();
}

// Draws a random point whose distance from the present base position lies strictly between the two
// reposition limits. The candidates change as the base moves. When none qualifies, the base stays
// where it is and the wave goes on.
void GameModeSurvival::MoveBase() {
    SkyrendGameCore* core = ModeCore();
    SurvivalBaseEntity* base = _survivalBase.Get();
    if (core == nullptr || base == nullptr) return;
    std::vector<Vector2D> candidates;
    const Vector2D current = base->Position();
    for (const Vector2D& point : _baseSpawnPoints) {
        const float distance = (point - current).Magnitude();
        if (distance > MinBaseRepositionDistance && distance < MaxBaseRepositionDistance)
            candidates.push_back(point);
    }
    if (candidates.empty()) {
        core->Logger().LogError("No valid spawn anchors to move the base to");
        return;
    }
    // Next(0, count - 1) is deliberate: the last candidate is drawn only when it is the only one.
    const std::int32_t index = core->RNG().Next(static_cast<std::int32_t>(candidates.size()) - 1);
    base->SetPosition(candidates[static_cast<std::size_t>(index)]);
}

void GameModeSurvival::OnServerUpdate(float dt) {
    GameModeTeamBase::OnServerUpdate(dt);
    if (State() != GameState::Progress) return;
    if (!TimerStopped()) {
        // The phase timer counts down by the step, so adding two steps makes it rise by one and
        // show time played. Both clocks stand still between waves, while the timer is stopped.
        AddGameTime(2.0 * static_cast<double>(dt));
        SurvivedTime += dt;
    }
    SurvivalBaseEntity* base = _survivalBase.Get();
    // Tested before any wave logic, so a lost base ends the game without releasing another enemy.
    // A base that was never created ends it in the same way.
    if (base == nullptr || !base->IsAlive()) {
        EndGame();
        return;
    }
    const double now = GameModeLogic::Now();
    if (_timeToAdvanceWave > 0.0 && now > _timeToAdvanceWave) StartWave(Wave + 1);
    // The comparison is strict and StartWave sets the spawn time to its own now, so the first
    // enemy of a wave appears only once the clock has moved on.
    if (now > _timeToSpawnEnemies && !_currentWave.Bots.empty()) {
        if (IsDroneWave()) {
            ApplyWeaponForWave(DroneWaveWeaponID);
            SpawnSuicideRobot();
        } else {
            SpawnEnemy();
        }
    }
    TickWaveAdvance();
}

// ---- enemies ----

void GameModeSurvival::SpawnEnemy() {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    _lastWaveSpawn = Wave;
    const double now = GameModeLogic::Now();
    // Takes the first entry of the wave for which a pool bot of that type is free, so a type whose
    // bots are all busy does not hold up the others. If no entry finds a bot, nothing changes, the
    // spawn time included, and the next update tries again.
    for (auto entry = _currentWave.Bots.begin(); entry != _currentWave.Bots.end(); ++entry) {
        for (PlayerEntity* player : core->Bots) {
            auto* bot = dynamic_cast<IBotPlayer*>(player);
            PawnEntity* pawn = PawnOf(*player);
            // Only the Team2 pool: a defending bot (a stand-in for a human) is never turned into an enemy.
            if (player->Team != GameTeam::Team2) continue;
            if (bot == nullptr || pawn == nullptr || bot->GetBotConfig().Type != *entry) continue;
            // A bot is free once its pawn has been dead for longer than ReviveDelay.
            if (pawn->IsAlive() || pawn->TimeDied >= now - ReviveDelay) continue;

            player->ResetStats();
            BotConfig config = StageBotConfig(*entry);
            // The scaled health is cut to a whole number: 150 at a multiplier of 1.125 is 168.75
            // and becomes 168. Health and radius are set before Respawn, so the pawn returns with
            // the new values.
            config.MaxHealth =
                MathUtils::TruncateToInt32(HealthMultiplier() * static_cast<float>(config.MaxHealth));
            config.WeaponDamageScale *= DamageMultiplier();
            bot->SetBotConfig(config);
            pawn->SetMaxHealth(config.MaxHealth);
            pawn->SetRadius(config.Radius);
            pawn->Respawn();
            ApplyVariants(*pawn);
            // erase invalidates the iterators of the outer loop, which is why the method returns
            // straight after instead of looking further.
            _currentWave.Bots.erase(entry);
            _timeToSpawnEnemies = now + EnemySpawnInterval();
            return;
        }
    }
}

// Tests each flag of the Variants bit set on its own, so a wave can combine several. The weapon is
// cloned before it is marked, which leaves the original object untouched for others that may hold
// it. Each variant clones the weapon left by the one before, so the marks add up: incendiary and
// stunning together give a weapon with both.
void GameModeSurvival::ApplyVariants(PawnEntity& pawn) const {
    const auto has = [this](WaveVariant flag) { return (Variants & static_cast<std::int32_t>(flag)) != 0; };
    const auto replacePrimary = [&pawn](auto&& mark) {
        if (!pawn.PrimaryWeapon()) return;
        std::shared_ptr<data::Weapon> copy = pawn.PrimaryWeapon()->Clone();
        mark(*copy);
        pawn.SetPrimaryWeapon(std::move(copy));
    };
    if (has(WaveVariant::IncendiaryWeapons)) replacePrimary([](data::Weapon& w) { w.IsIncendiary = true; });
    if (has(WaveVariant::Goo)) {
        replacePrimary([](data::Weapon& w) {
            w.IsFragmenting = true;
            w.ChildWeaponID = GooChildWeaponID;
        });
    }
    if (has(WaveVariant::Fast)) pawn.BaseWeight = -2.0f;
    if (has(WaveVariant::Stunning)) replacePrimary([](data::Weapon& w) { w.IsStun = true; });
}

// Creates a player for the drone, then a robot that this player owns and controls. Without a spawn
// point the robot keeps the position it was created with.
void GameModeSurvival::SpawnSuicideRobot() {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    _lastWaveSpawn = Wave;
    if (PlayerEntity* drone =
            core->Rules().CreateSuicideRobotPlayer(*core, PoolBotConfig(BotType::SuicideRobot))) {
        const auto* robotTemplate =
            core->Engine().EntityTable().FindByName<SentryRobotBase>(SuicideRobotName);
        if (robotTemplate != nullptr) {
            SentryRobotBase& robot = core->Instantiate<SentryRobotBase>(robotTemplate);
            const PlayerSpawnAnchor* spawn = core->GetSpawnPoint(*drone);
            if (spawn != nullptr) robot.SetPosition(spawn->Position);
            robot.SetOwner(drone);
            robot.VisualID = DroneVisualID;
            robot.SetExplodeTime(SentryRobotBase::NeverExplode);
            core->Spawn(robot);
            drone->Control(&robot);
        } else {
            core->Logger().LogError("Missing entity template {0}", SuicideRobotName);
        }
    }
    // Runs even when no drone could be made, otherwise the wave would never empty and could not
    // end. The list must not be empty here; OnServerUpdate checks that before the call.
    _currentWave.Bots.erase(_currentWave.Bots.begin());
    _timeToSpawnEnemies = GameModeLogic::Now() + EnemySpawnInterval();
}

// ---- imposed weapon ----

void GameModeSurvival::ApplyWeaponForWave(std::int32_t weaponID) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    WeaponRef weapon = core->GameData().GetWeapon(weaponID);
    if (!weapon) return;
    // OnServerUpdate calls this before each drone, so humans who joined since the last one get the
    // weapon too.
    for (PlayerEntity* player : core->Players()) {
        if (player->IsHuman()) player->OverrideSurvivalWeapon(weapon);
    }
    _overrideWeapon = std::move(weapon);
    _isWeaponOverridden = true;
}

// Covers loadouts set up in the middle of a wave: while a weapon is imposed, a human receives it
// here as well.
void GameModeSurvival::InitLoadouts(PlayerEntity& player) {
    if (_overrideWeapon && player.IsHuman()) player.OverrideSurvivalWeapon(_overrideWeapon);
}

// Clearing _overrideWeapon matters as much as the loop, since InitLoadouts would otherwise go on
// handing the weapon out in later waves.
void GameModeSurvival::RevertWeaponForWave() {
    if (SkyrendGameCore* core = ModeCore()) {
        for (PlayerEntity* player : core->Players()) {
            if (player->IsHuman()) player->RevertSurvivalWeapon();
        }
    }
    _overrideWeapon = nullptr;
    _isWeaponOverridden = false;
}

// ---- wave end ----

void GameModeSurvival::TickWaveAdvance() {
    SkyrendGameCore* core = ModeCore();
    // No enemy of this wave has been released yet, so an empty field does not mean that the wave
    // is beaten.
    if (core == nullptr || _lastWaveSpawn != Wave) return;
    std::int32_t alive = 0;
    for (const PlayerEntity* player : core->Bots) {
        const auto* bot = dynamic_cast<const IBotPlayer*>(player);
        // A bot standing in for a disconnected human is a defender; counting it would keep the
        // wave open as long as it lives.
        if (bot != nullptr && bot->IsReplacementForDisconnectedHuman()) continue;
        if (ControlsLivingEnemy(*player)) ++alive;
    }
    // EndWave stops the timer, which keeps this from firing again until StartWave restarts it.
    if (alive == 0 && _currentWave.Bots.empty() && !TimerStopped()) EndWave();
}

// Heals the living Team1 pawns, takes back an imposed weapon, schedules the next wave and pays the
// bonuses. After the last round it ends the game instead of waiting for that schedule.
void GameModeSurvival::EndWave() {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    const double now = GameModeLogic::Now();
    SetTimerStopped(true);
    for (PlayerEntity* player : core->Players()) {
        PawnEntity* pawn = PawnOf(*player);
        if (player->Team == GameTeam::Team1 && pawn != nullptr && pawn->IsAlive())
            pawn->SetHealth(static_cast<float>(pawn->MaxHealth));
    }
    if (_isWeaponOverridden) RevertWeaponForWave();
    // The latest start of the next wave; PlayerIsReady can replace it once enough players are
    // ready.
    _timeToAdvanceWave = now + WaveIntermissionDuration;
    core->ChangeTimeScale(WaveEndTimeScale, 0.1f, 1.0f, 0.5f);

    // Seconds left of the bonus period, held between 0 and its full length. Started seconds count
    // in full at ten points each: 12.4 left is rounded up to 13 and pays 130, while 0 pays
    // nothing.
    const double left =
        std::clamp(MaxDurationForTimeBonus - (now - _waveStartTime), 0.0, MaxDurationForTimeBonus);
    const auto timePoints = static_cast<std::int32_t>(10.0 * std::ceil(left));
    // A copy, so the loops below do not depend on the core's own list staying unchanged while
    // awards are given.
    const std::vector<PlayerEntity*> players(core->Players().begin(), core->Players().end());
    if (timePoints >= 1) {
        for (PlayerEntity* player : players)
            KillScoring::GiveAward(*core, *player, nullptr, AwardActionType::WaveTimeBonus, timePoints, 0);
    }
    SurvivalBaseEntity* base = _survivalBase.Get();
    const std::int32_t bonus = core->Session != nullptr ? core->Session->WaveCompleteBonus : 0;
    const bool baseUntouched = base != nullptr && base->Health == _baseHealthAtStartOfWave;
    for (PlayerEntity* player : players) {
        // Pending kill awards are settled before WaveScore is read and cleared, so whatever they
        // add to it belongs to this wave.
        player->AwardConsecutiveKillsNow();
        // Pays the wave score bonus - 1 times on top of what was already earned: a bonus of 3 and
        // a wave score of 500 give another 1000. A missing base does not count as untouched.
        if (bonus > 0 && baseUntouched) {
            KillScoring::GiveAward(*core, *player, nullptr, AwardActionType::WaveCompletedBonus,
                                   (bonus - 1) * player->WaveScore, 0);
        }
        player->WaveScore = 0;
    }
    const std::int32_t maxRounds = core->Session != nullptr ? core->Session->MaxRounds : 0;
    // A limit of 0 or 1 means no last round. With 10 rounds the game ends after wave index 9, and
    // the increment leaves Wave at 10, the number of waves completed.
    if (maxRounds >= 2 && Wave + 1 >= maxRounds) {
        ++Wave;
        EndGame();
    }
}

void GameModeSurvival::PlayerIsReady(const vireo::GameEntity& pawn) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    const std::uint32_t id = pawn.NetworkID().Value;
    // Ready players are kept by the network ID of their pawn, so repeated calls from one pawn
    // count once.
    if (std::find(_playersReady.begin(), _playersReady.end(), id) == _playersReady.end())
        _playersReady.push_back(id);
    if (static_cast<std::int32_t>(_playersReady.size()) >= HumanPlayerCount()) {
        _timeToAdvanceWave = GameModeLogic::Now() + WaveStartDuration;
        DespawnPickups();
    }
}

// Takes the wave number as the log shows it, counted from 1: 5 starts index 4. Living Team2 pawns
// are killed first by ordinary damage messages, over a copy of the player list, as deaths may
// change the original.
void GameModeSurvival::JumpToWave(std::int32_t wave) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    for (PlayerEntity* player : std::vector<PlayerEntity*>(core->Players().begin(), core->Players().end())) {
        PawnEntity* pawn = PawnOf(*player);
        if (player->Team == GameTeam::Team2 && pawn != nullptr && pawn->IsAlive()) {
            DamageMessage kill;
            kill.Damage = 100000;
            pawn->SendMessage(kill);
        }
    }
    StartWave(wave - 1);
}

// ---- deaths and spawns ----

void GameModeSurvival::OnPlayerDied(const PlayerDeathInfo& death) {
    GameModeTeamBase::OnPlayerDied(death);
    SkyrendGameCore* core = ModeCore();
    PlayerEntity* victim = death.Victim;
    if (core == nullptr || victim == nullptr || !GameStateExtensions::IsInProgress(State())) return;
    const auto* bot = dynamic_cast<const IBotPlayer*>(victim);
    if (bot == nullptr) return;
    const BotConfig config = bot->GetBotConfig();
    const float xpBase = core->Session != nullptr ? core->Session->XPBase : 0.0f;
    // Added before the pawn checks, so a bot without a pawn, or one that died entering the base,
    // still raises the chance for the next drop.
    _xpAccumulation += MathUtils::TruncateToInt32(xpBase * config.XPMultiplier);
    PawnEntity* pawn = PawnOf(*victim);
    if (pawn == nullptr || pawn->IsEnteringSurvivalBase()) return;
    const double r = core->RNG().NextDouble();
    // The chance grows in a straight line with the XP gathered since the last drop. At or below
    // the minimum it is never met; from the maximum on it always is, as r stays below 1. With
    // limits of 100 and 300, for example, 150 would give 25 percent.
    if (r < static_cast<double>(_xpAccumulation - MinXpForPickupSpawn) /
                static_cast<double>(MaxXpForPickupSpawn - MinXpForPickupSpawn)) {
        _xpAccumulation = 0;
        const double despawn = GameModeLogic::Now() + PickupDespawnTime;
        pawn->DropPickup("ShieldPickup", despawn, static_cast<float>(PickupDespawnTime), 0);
        if (config.Type == BotType::Boss)
            pawn->DropPickup("DoubleDamagePickup", despawn, static_cast<float>(PickupDespawnTime), 0);
    }
}

// Keeps an anchor only if the team rules accept it and it lies in the ring between the two
// distances around the base, wherever the base stands now.
bool GameModeSurvival::FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                        const PlayerSpawnAnchor& anchor, double timeInProgress) {
    if (!GameModeTeamBase::FilterSpawnPoint(core, player, anchor, timeInProgress)) return false;
    const SurvivalBaseEntity* base = _survivalBase.Get();
    // Without a base the match ends at once; any anchor will do until then.
    if (base == nullptr) return true;
    const float distance = (anchor.Position - base->Position()).Magnitude();
    return distance > MinSpawnDistanceFromBase && distance < MaxSpawnDistanceFromBase;
}

// Team1 gets more weight far from the base, the others close to it. At distance 10 the terms are
// 10 and 0.1, at distance 20 they are 40 and 0.025. The random part, from 0 to 1, mostly decides
// for the enemies and hardly matters for Team1.
float GameModeSurvival::GetSpawnWeight(SkyrendGameCore& core, PlayerEntity& player,
                                       const PlayerSpawnAnchor& anchor) {
    const auto random = static_cast<float>(core.LocalRNG().NextDouble());
    const SurvivalBaseEntity* base = _survivalBase.Get();
    if (base == nullptr) return random;
    // An anchor on the base itself would divide by zero; the filter keeps those out anyway.
    const float d2 = std::max((anchor.Position - base->Position()).SquareMagnitude(), MathUtils::EPSILON);
    return (player.Team == GameTeam::Team1 ? d2 / 10.0f : 10.0f / d2) + random;
}

// ---- state ----

vireo::Pooled<GameModeSurvivalNetState> GameModeSurvival::GetEntityState(const vireo::IServerClient* client,
                                                                         bool isInitialState) {
    vireo::Pooled<GameModeSurvivalNetState> state = GameModeTeamBase::GetEntityState(client, isInitialState);
    // The count is refreshed only when a state is built, so between two states the field holds the
    // last value sent.
    EnemiesLeft = GetEnemiesLeft();
    state->Wave = Wave;
    state->EnemiesLeft = EnemiesLeft;
    state->Variants = Variants;
    state->SurvivedTime = SurvivedTime;
    return state;
}

void GameModeSurvival::SetEntityState(const GameModeSurvivalNetState& state, double timestamp) {
    GameModeTeamBase::SetEntityState(state, timestamp);
    Wave = state.Wave;
    EnemiesLeft = state.EnemiesLeft;
    Variants = state.Variants;
    SurvivedTime = state.SurvivedTime;
}

}  // namespace skyrend::game
