#pragma once
// The battle-ball bar's bomb displays: which side holds the bomb (a friendly label while a player of the
// local team carries it, an enemy label while another team's player does, neither while it lies free), and
// the whole seconds until a new bomb spawns, with the team countdown banner announcing every goal that does
// not end the match.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "hud/overlays/CountdownTimers.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class BombTeamDisplayController final : public zarvo::ZarvoBehaviour,
                                        public zarvo::IInitialize,
                                        public zarvo::IDisposable {
public:
    // Designer references: the labels whose objects are switched on and off.
    engine::ui::Text* FriendlyText = nullptr;
    engine::ui::Text* EnemyText = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::BombPickedUpSignal> BombPickedUpSignal;
    std::shared_ptr<online::BombDroppedSignal> BombDroppedSignal;
    std::shared_ptr<online::BombScoredSignal> BombScoredSignal;
    std::shared_ptr<online::BombResetSignal> BombResetSignal;
    // The local player's team; none without a local player.
    std::function<std::optional<game::GameTeam>()> LocalTeam;

    void Initialize() override;
    void Dispose() override;
    void SetText(game::GameTeam team);
    void OnBombPickedUp(game::PlayerEntity* const& player);

protected:
    void Awake() override;

private:
    void Listen(bool add);
    void OnBombDropped(const std::uint16_t&, const game::GameTeam&) { SetText(game::GameTeam::None); }
    void OnBombScored(game::PlayerEntity* const&) { SetText(game::GameTeam::None); }
    void OnBombReset() { SetText(game::GameTeam::None); }

    bool _initialized = false;
};

// The battle-ball match as the respawn timer reads it.
struct BombRespawnInfo {
    bool HasGame = false;
    bool IsBattleBall = false;
    double BombRespawnTimeLeft = 0.0;
    game::GameState State = game::GameState::Idle;
    std::optional<std::int32_t> GoalLimit;  // none without a session
    std::optional<game::GameTeam> LocalTeam;
};

class BombRespawnTimer final : public zarvo::ZarvoBehaviour,
                               public zarvo::IInitialize,
                               public zarvo::IDisposable {
public:
    // Designer references.
    engine::GameObject* ContentRoot = nullptr;
    engine::ui::Text* TimerText = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::TeamScoreChangedSignal> TeamScoreChangedSignal;
    std::function<BombRespawnInfo()> Match;
    ITeamCountdown* TeamCountdown = nullptr;

    void Initialize() override;
    void Dispose() override;
    // One frame's timer.
    void Tick();
    bool IsTeamFriendly(game::GameTeam team) const;
    void OnTeamScoreChanged(game::GameTeam team, std::int32_t score);

protected:
    void Update() override { Tick(); }

private:
    BombRespawnInfo Info() const { return Match ? Match() : BombRespawnInfo{}; }

    std::int32_t _lastTimeShown = 0;
    bool _initialized = false;
};

}  // namespace skyrend::hud
