/*
 * Pure interface without data: apart from the destructor each member is pure virtual, so a
 * concrete mode or one of its bases has to supply them all. Control also flows back through it,
 * since the spawn rules read the time in progress and the submerged height from the running mode
 * while that mode is asking them for a spawn point.
 */
#pragma once
// The running game mode of a match, as the core, the entities, the bots and the HUD see it: the round
// state and its timers, the mode's properties (consulted instead of testing the mode type), the player
// hooks, the entry transitions and the result queries. One mode entity is alive per match.

#include <cstdint>

#include "foundation/signals/Signal.h"
#include "game/core/BotAdvantage.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "game/modes/ModePauseState.h"

namespace skyrend::game {

// Declarations are enough here, because the interface handles these types only by pointer or
// reference.
class IPlayableEntity;
class PlayerEntity;
class PlayerSpawnAnchor;
struct PlayerDeathInfo;

class IGameMode {
public:
    // (previous state, new state)
    using GameStateSignal = zarvo::Signal<GameState, GameState>;
    // (advantaged team, disadvantaged team)
    using TeamAdvantageSignal = zarvo::Signal<GameTeam, GameTeam>;

    // Virtual so that deleting a mode through this interface runs the concrete destructor.
    virtual ~IGameMode() = default;

    virtual GameStateSignal& GameStateChanged() = 0;
    virtual TeamAdvantageSignal& TeamAdvantageChanged() = 0;

    virtual GameState State() const = 0;
    // Stores the state without any transition or event (clients mirror the server this way).
    virtual void SetState(GameState state) = 0;
    virtual ModePauseState PauseState() const = 0;
    virtual std::int32_t Round() const = 0;
    virtual double GameTimer() const = 0;
    virtual double PauseTimer() const = 0;
    virtual bool TimerStopped() const = 0;
    virtual double TimerDelay() const = 0;
    virtual double TimeElapsed() const = 0;
    virtual double TimePhaseStarted() const = 0;
    // Passed on to the spawn filters; team deathmatch compares it with its opening window of 5.0.
    virtual double TimeInProgress() const = 0;
    virtual double TimeGameStarted() const = 0;

    virtual bool IsTeamBased() const = 0;
    // Ask again each time instead of caching: survival answers from a member flag, not from a
    // constant.
    virtual bool OverridesLoadouts() const = 0;
    virtual bool IsPvE() const = 0;
    virtual bool AutoSpawnBots() const = 0;
    virtual bool CanHealthRecharge() const = 0;
    virtual bool SingleUseLoadouts() const = 0;
    virtual bool DropHealthPickupOnDeath() const = 0;
    virtual bool SupportsPerks() const = 0;
    virtual float SecondaryRechargeMultiplier() const = 0;
    virtual std::int32_t HealthPickupAmount() const = 0;
    virtual std::int32_t ShieldPickupAmount() const = 0;

    virtual std::int32_t Team1Score() const = 0;
    virtual void SetTeam1Score(std::int32_t score) = 0;
    virtual std::int32_t Team2Score() const = 0;
    virtual void SetTeam2Score(std::int32_t score) = 0;

    virtual bool SuddenDeathIsTieBreaker() const = 0;
    virtual bool SilentOvertime() const = 0;
    virtual bool SuddenDeathPlaysOvertimeSound() const = 0;
    virtual bool HasTeamCountdown() const = 0;
    virtual std::int32_t CountdownDuration() const = 0;
    virtual double StartingDuration() const = 0;
    // Under the Submerged mutator a spawn anchor whose Y is lower than this is refused; one
    // exactly at this height passes.
    virtual float SubmergedHeight() const = 0;
    virtual std::int32_t PerkChargeTierRequirement() const = 0;

    virtual void Initialize() = 0;
    // The team base may assign the team here: without a session it always does, in a custom match
    // only when the chosen team can't be kept, and in other sessions it leaves the team as it is.
    virtual void OnPlayerAdded(PlayerEntity& player) = 0;
    virtual void OnPlayerRemoved(PlayerEntity& player) = 0;
    virtual void OnPlayerPawnCreated(PlayerEntity& player, IPlayableEntity& pawn) = 0;
    virtual void EnableAITasks(PlayerEntity& bot) = 0;
    virtual void OnPlayerDied(const PlayerDeathInfo& death) = 0;
    // Can be null, for instance when the arena has no player anchors, so check the result before
    // using it.
    virtual const PlayerSpawnAnchor* GetSpawnPoint(PlayerEntity& player) = 0;
    virtual float GetRespawnTime(const PlayerEntity& player) const = 0;
    virtual void InitLoadouts(PlayerEntity& player) = 0;
    virtual bool IsGoalReached() const = 0;

    virtual void BeginMapVote() = 0;
    virtual void BeginSkirmish() = 0;
    virtual void BeginStarting() = 0;
    virtual void BeginProgress() = 0;
    virtual void BeginOvertime() = 0;
    virtual void BeginSuddenDeath() = 0;
    virtual void EndGame() = 0;
    virtual void BeginIdle() = 0;
    virtual void BeginManualPause() = 0;
    virtual void BeginManualResume() = 0;
    virtual void BeginReconnectPaused(std::int32_t disconnectCount) = 0;
    virtual void BeginReconnectResume() = 0;
    virtual void AddGameTime(double seconds) = 0;
    virtual void AddTimerDelay(double seconds) = 0;
    virtual void Teardown() = 0;

    virtual BotAdvantage GetTeamAdvantage(GameTeam team) const = 0;
    virtual GameTeam GetWinningTeam() const = 0;
    virtual bool IsPlayerWinning(const PlayerEntity& player) const = 0;
    virtual std::int32_t GetPlayerPlacement(const PlayerEntity& player) const = 0;
    // Team modes compare the two scores, so 0 to 0 is a tie as well; survival answers false
    // throughout.
    virtual bool IsTied() const = 0;
};

}  // namespace skyrend::game
