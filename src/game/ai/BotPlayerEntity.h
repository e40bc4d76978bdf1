#pragma once
// A player whose controls an AI produces on the server. Each server update the bot rewrites its own input
// record (movement, aim, fire, dodge, perk); the pawn it controls plays that record through GetInput where a
// human's queued input would be played. The bot picks goals with a task scheduler, walks the arena's
// navigation graph, chooses targets through its AI engine (as the engine's ITargetter), aims with a wandering
// error and fires within its difficulty's limits. Replicated like any player; the AI runs only with
// authority. Every random draw comes from the core's generator, so a match replays for a seed.
//
// Match thread only; the debug overlay reads the active task under the scheduler's lock.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ai/AIEngine.h"
#include "game/ai/BotTaskScheduler.h"
#include "game/ai/EntityHandle.h"
#include "game/ai/ITargetter.h"
#include "game/ai/PosQueryTest.h"
#include "game/arena/PathWaypoint.h"
#include "game/arena/TestDetails.h"
#include "game/arena/TestPoint.h"
#include "game/core/AnglePIDController.h"
#include "game/core/BotAdvantage.h"
#include "game/core/MatchRandom.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/BotConfig.h"

namespace skyrend::game {

class Arena;
class BombCapturePointEntity;
class BombEntity;
class GameModeFuelFrenzy;
class ICollider;
class IProjectile;
class PawnEntity;
struct DamageMessage;

class BotPlayerEntity : public PlayerEntity, public IBotPlayer, public ITargetter {
public:
    static constexpr const char* TemplateName = "BotPlayer";

    static constexpr std::int32_t TutorialBehaviorMaxValor = 10;
    static constexpr std::int32_t EasyBehaviorMaxValor = 100;
    static constexpr std::int32_t MediumBehaviorMaxValor = 500;

    // Scheduler and tasks.
    static constexpr double IntervalPosQueryTest = 1.0;
    static constexpr float CrowdDispersalDistance = 5.0f;
    static constexpr std::int32_t CrowdDispersalCount = 3;
    static constexpr double CrowdDispersalTime = 3.0;
    static constexpr double StationaryMaxTime = 5.0;
    static constexpr float StationaryMaxDistance = 5.0f;
    static constexpr float ChaseApproachMinTime = 10.0f;
    static constexpr float ChaseApproachMaxTime = 40.0f;
    static constexpr float MaxHealthDistance = 20.0f;
    static constexpr float MaxShieldDistance = 30.0f;
    static constexpr float MaxPowerupDistance = 40.0f;
    static constexpr float MinDistanceNodeReached = 0.2f;

    // Navigation.
    static constexpr double IntervalFindPath = 0.5;
    static constexpr double IntervalAerialFindPath = 1.5;
    static constexpr double IntervalFollowPath = 0.2;
    static constexpr double IntervalMoveVerticalChange = 0.2;
    static constexpr double IntervalMoveHorizontalChange = 0.1;
    static constexpr float MinDistanceThreshold = 0.2f;
    static constexpr float MinDodgeDistance = 10.0f;

    // Combat.
    static constexpr std::int32_t MaxBotsOnTarget = 1;
    static constexpr std::int32_t MaxBotsOnTargetSurvival = 5;
    static constexpr float EnemyHealthAggroBias = 0.5f;
    static constexpr float BombCarrierAggroBonus = 0.25f;
    static constexpr float InvisibleTargetInaccuracyMultiplier = 2.0f;
    static constexpr float InaccuracyPropagationMultiplier = 20.0f;
    static constexpr double IntervalAngleChangeNoTarget = 1.0;
    static constexpr double IntervalFireTarget = 0.2;
    static constexpr double IntervalSwitchWeapon = 0.5;
    static constexpr double IntervalDodgeProjectileScan = 0.25;
    static constexpr float NonExplosiveAvoidRadius = 2.0f;
    static constexpr float ExplosiveAvoidRadiusMultiplier = 1.5f;

    // Mode tasks.
    static constexpr float MaxHealthToPass = 50.0f;
    static constexpr float ForceGrabBombDistance = 10.0f;
    static constexpr float PickupIgnoreSlottingDistance = 50.0f;
    static constexpr float EnterPortalIgnoreDistance = 50.0f;

    BotPlayerEntity();
    ~BotPlayerEntity() override;

    // ---- identity and settings ----
    BotConfig GetBotConfig() const override { return _botConfig; }
    // Stores the record and applies its pilot, jetpack and weapons (ApplyBotConfig).
    void SetBotConfig(const BotConfig& config) override;
    BotBehavior Behavior() const noexcept { return _behavior; }
    void SetBehavior(BotBehavior behavior) noexcept { _behavior = behavior; }
    // The requested difficulty; the one in force this tick is CurrentDifficulty.
    BotDifficulty Difficulty() const override { return _difficulty; }
    void SetDifficulty(BotDifficulty difficulty) override { _difficulty = difficulty; }
    BotDifficulty CurrentDifficulty() const noexcept { return _currentDifficulty; }
    BotAdvantage Advantage() const override { return _advantage; }
    void SetAdvantage(BotAdvantage advantage) override { _advantage = advantage; }
    std::shared_ptr<const data::BotData> SourceBot() const override { return _sourceBot; }
    void SetSourceBot(std::shared_ptr<const data::BotData> bot) { _sourceBot = std::move(bot); }
    bool ReplaceOnReconnect() const noexcept { return _replaceOnReconnect; }
    void SetReplaceOnReconnect(bool value) noexcept { _replaceOnReconnect = value; }
    bool IsReplacementForDisconnectedHuman() const override { return _isReplacementForDisconnectedHuman; }
    void SetIsReplacementForDisconnectedHuman(bool value) noexcept {
        _isReplacementForDisconnectedHuman = value;
    }
    bool HasEnteredTeleport() const noexcept { return _hasEnteredTeleport; }
    void SetHasEnteredTeleport(bool value) noexcept { _hasEnteredTeleport = value; }
    AnglePIDController& AimController() noexcept { return _aimController; }
    // The pawn settings of the configuration; a bot that was never configured gets the defaults.
    BotPawnSettings PawnSettings() const override;
    // Difficulty from valor: up to 10 Tutorial, up to 100 Easy, up to 500 Medium, above Hard.
    void UpdateDifficultyBasedOnValor() override;

    // The controlled flying entity's fuel fraction (0 for anything else) and grounded flag (true for
    // anything else).
    float FuelPercent() const;
    bool IsGrounded() const;

    // ---- player overrides ----
    bool IsHuman() const override { return false; }
    // A bot always counts as ready.
    void SetIsReady(bool) override {}
    PlayerInputState GetInput() const override { return _input; }
    void Control(vireo::GameEntity* entity) override;
    void EndControl() override;
    void Reset() override;
    void DrawDebugOverlay() override;

    // ---- targeting (ITargetter) ----
    TargetAggro ChooseTarget(std::span<const TargetAggro> aggro, float minAggroNeeded) override;
    float GetBaseAggro(IMoveableEntity& entity) override;
    void OnCharacterTookDamage(const DamageMessage& damage);
    // None while the bot controls nothing.
    AIEngine* Engine() noexcept { return _aiEngine ? &*_aiEngine : nullptr; }

    // ---- per-tick steps (run by the server update) ----
    void UpdateTasks(float dt);
    void UpdateAiming(float dt);
    void UpdateFiring();
    void ScanProjectiles();
    // The nearest enemy projectile that explodes or closes in; none gives +infinity.
    IProjectile* GetNearestProjectile(float& sqrDist) const;

    // ---- navigation ----
    // Throttled: a non-empty path is kept for IntervalFindPath (grounded) or IntervalAerialFindPath.
    void FindPath(float x, float y);
    void FollowPath(float dt);
    void ResetPath();
    bool CheckDirectReach(const Vector2D& point, float radiusScale) const;
    void Strafe(float dt);
    void ForceFuelRecharge(float fuelPercentNeeded);
    void AllowFuelUsage() noexcept { _forceWaitRecharge = 0.0; }
    const std::vector<PathWaypoint>& Path() const noexcept { return _path; }
    const std::string& DebugFollowState() const noexcept { return _debugFollowState; }

    // ---- mode helpers ----
    // The bot's place among its team by distance to `point` (0 = nearest); `exclusions` may be null.
    std::int32_t GetTeamPlaceToPoint(const Vector2D& point, const std::vector<PlayerEntity*>* exclusions);
    static bool BombThrowFilter(ICollider* collider, GameTeam team);
    bool IsOtherPawnEnteringPortal() const;

    // ---- read-outs for the debug overlay and diagnostics ----
    const BotTaskScheduler& Scheduler() const noexcept { return _scheduler; }
    float DodgeTimer() const noexcept { return _dodgeTimer; }
    float CurrentInaccuracyAngle() const noexcept { return _currentInaccuracyAngle; }
    const TestDetails& QueryDetails() const noexcept { return _testDetails; }
    // Replaces the tasks by a tour of every navigation node (a tool for checking a graph).
    void TourWaypoints();
    // Starts a dodge along `direction` for `seconds` (the dodge task carries it out).
    void RequestDodge(const Vector2D& direction, float seconds) noexcept;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnServerUpdate(float dt) override;
    vireo::Pooled<PlayerEntity> CloneEntity() const override;

private:
    void ApplyBotConfig();
    PawnEntity* Pawn() const;
    void ControlPawn(PawnEntity& pawn);
    void BuildTestLists();
    void BuildTasks();
    void ClearMoves(bool clearAngle);
    void UpdateBattleBallState(PawnEntity& pawn);
    void ResolveDifficulty();
    MatchRandom* Random() const;
    // The position-query step shared by the point-picking tasks: true when a query is due (the caller then
    // fills _testDetails and calls RunPositionQuery).
    bool PosQueryDue();
    void RunPositionQuery(const Vector2D& centre, float radius, bool groundOnly,
                          const std::vector<PosQueryTest>& tests);
    void Wander(const std::vector<GraphNode*>& nodes, float dt);
    void GoTo(const Vector2D& point, float dt);
    float GrabPriority(IPickup* pickup, float missingFraction, float scale, float maxDistance) const;
    void SlotPickup(IPickup* pickup, bool add);
    Vector2D ThrowAimPoint() const;
    float EquippedWeaponRange() const;
    Arena* CurrentArena() const;
    GameModeFuelFrenzy* FuelFrenzy() const;
    bool InBattleBall() const;
    bool InSurvival() const;
    bool IsOvertime() const;
    // Fuel frenzy overtime with the cells held by another team than the bot's.
    bool LosingFuelOvertime() const;
    void AppendModeTasks(std::vector<AITask>& tasks);

    // ---- common tasks ----
    float GetTaskChasePriority();
    void UpdateTaskChase(float dt);
    float GetTaskAirstrikeCoverPriority();
    void UpdateTaskAirstrikeCover(float dt);
    float GetTaskDodgePriority();
    void UpdateTaskDodge(float dt);
    void ExitTaskDodge();
    float GetTaskGrabHealthPriority();
    void UpdateTaskGrabHealth(float dt);
    void EnterTaskGrabHealth();
    void ExitTaskGrabHealth();
    float GetTaskGrabShieldPriority();
    void UpdateTaskGrabShield(float dt);
    void EnterTaskGrabShield();
    void ExitTaskGrabShield();
    float GetTaskGrabPowerupPriority();
    void UpdateTaskGrabPowerup(float dt);
    void EnterTaskGrabPowerup();
    void ExitTaskGrabPowerup();
    float GetGoToEveryWaypointPriority();
    void GoToEveryWaypoint(float dt);

    // ---- mode tasks ----
    float GetTaskGoToPortalPriority();
    void UpdateTaskGoToPortal(float dt);
    float GetTaskEnterPortalPriority();
    void UpdateTaskEnterPortal(float dt);
    float GetTaskGrabBombPriority();
    void UpdateTaskGrabBomb(float dt);
    float GetTaskCampBombSpawnPriority();
    void UpdateTaskCampBombSpawn(float dt);
    float GetTaskScoreBombPriority();
    void UpdateTaskScoreBomb(float dt);
    float GetTaskEscortBombPriority();
    void UpdateTaskEscortBomb(float dt);
    float GetTaskDefendGoalPriority();
    void UpdateTaskDefendGoal(float dt);
    float GetTaskGrabFuelCellPriority();
    void UpdateTaskGrabFuelCell(float dt);
    float GetTaskRetreatWithCellsPriority();
    void UpdateTaskRetreatWithCells(float dt);
    float GetTaskCampSpawnerPriority();
    void UpdateTaskCampSpawner(float dt);
    float GetTaskProtectFuelCarrierPriority();
    void UpdateTaskProtectFuelCarrier(float dt);

    // ---- identity and settings ----
    BotConfig _botConfig;
    BotBehavior _behavior = BotBehavior::Active;
    BotDifficulty _difficulty = BotDifficulty::Tutorial;
    BotAdvantage _advantage = BotAdvantage::None;
    std::shared_ptr<const data::BotData> _sourceBot;
    bool _replaceOnReconnect = false;
    bool _isReplacementForDisconnectedHuman = false;
    bool _hasEnteredTeleport = false;
    AnglePIDController _aimController{10.0f, 0.0f, 0.0f};

    // ---- per tick ----
    PlayerInputState _input;
    bool _wasAlive = false;
    BotDifficulty _currentDifficulty = BotDifficulty::Tutorial;
    std::optional<AIEngine> _aiEngine;
    Vector2D _distanceTraveled;
    Vector2D _previousPosition;
    std::vector<BombCapturePointEntity*> _bombCapturePts;
    std::vector<RayHit2D> _throwPathHits;  // reused by every throw check
    EntityHandle<BombCapturePointEntity> _nearestBombCap;
    EntityHandle<BombCapturePointEntity> _friendlyGoalToDefend;
    bool _isCarryingBomb = false;
    EntityHandle<vireo::GameEntity> _throwBombTarget;
    EntityHandle<PawnEntity> _subscribedPawn;

    // ---- scheduler and tasks ----
    BotTaskScheduler _scheduler;
    double _nextPosQueryTest = 0.0;
    double _nextDistanceCheckTime = 0.0;
    double _disperseTimer = 0.0;
    std::optional<Vector2D> _groundTarget;
    EntityHandle<BombEntity> _closestBomb;
    PlayerRef _mostFuelCarryingAlly;
    TestDetails _testDetails;
    std::vector<TestPoint> _tempQueryTestPoints;
    TestPoint _bestPoint;
    std::vector<PosQueryTest> _testListChase;
    std::vector<PosQueryTest> _testListCampSpawner;
    std::vector<PosQueryTest> _testListDefendGoal;
    std::vector<PosQueryTest> _testListProtectTeammate;
    std::vector<PosQueryTest> _testListEscortBombCarrier;
    std::vector<PosQueryTest> _testListTailBombCarrier;
    std::int32_t _lastWaypointIndex = 0;
    std::int32_t _waypointIndex = 0;
    double _startTime = 0.0;

    // ---- navigation ----
    std::vector<PathWaypoint> _path;
    std::int32_t _currentNodeIndex = 0;
    PathWaypoint _targetNode;
    double _lastPathfindTime = 0.0;
    double _lastFollowTime = 0.0;
    double _forceWaitRecharge = 0.0;
    double _lastMoveUpChange = 0.0;
    double _lastMoveLeftChange = 0.0;
    double _lastMoveRightChange = 0.0;
    float _buttonMashTimer = 0.0f;
    float _buttonMashNext = 0.0f;
    std::string _debugFollowState;

    // ---- combat ----
    double _lastFireTime = 0.0;
    double _lastWeaponSwitch = 0.0;
    double _forceSecondaryReleaseTime = 0.0;
    double _lastAngleChange = 0.0;
    float _currentInaccuracyAngle = 0.0f;
    double _scanProjectileTimer = 0.0;
    Vector2D _dodgeVector;
    float _dodgeTimer = 0.0f;
};

}  // namespace skyrend::game
