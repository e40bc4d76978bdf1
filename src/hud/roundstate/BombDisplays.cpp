/*
 * Drives two bomb displays from match signals and polled match data. The team display reacts to
 * pick-up, drop, score and reset signals, all of which end in SetText. The respawn timer reads a
 * fresh match snapshot in each Tick and, on a score signal, fills and shows the team banner. Both
 * register in Initialize and unregister in Dispose, behind a flag that makes repeated calls
 * harmless.
 */
#include "hud/roundstate/BombDisplays.h"

#include <cmath>
#include <string>

#include "foundation/signals/FireIfBound.h"
#include "foundation/util/NumberExtensions.h"
#include "game/entities/PlayerEntity.h"
#include "hud/roundstate/RoundClock.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

using D = BombTeamDisplayController;

void BombTeamDisplayController::Awake() {
    ZarvoBehaviour::Awake();
    // Both labels start hidden, whatever the scene had them set to.
    SetText(game::GameTeam::None);
}

// One list serves adding and removing, so a signal added here is also released on Dispose.
void BombTeamDisplayController::Listen(bool add) {
    zarvo::ListenIfBound(BombPickedUpSignal,
                         online::BombPickedUpSignal::ListenerType(this, &D::OnBombPickedUp), add);
    zarvo::ListenIfBound(BombDroppedSignal, online::BombDroppedSignal::ListenerType(this, &D::OnBombDropped),
                         add);
    zarvo::ListenIfBound(BombScoredSignal, online::BombScoredSignal::ListenerType(this, &D::OnBombScored),
                         add);
    zarvo::ListenIfBound(BombResetSignal, online::BombResetSignal::ListenerType(this, &D::OnBombReset), add);
}

void BombTeamDisplayController::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Listen(true);
}

void BombTeamDisplayController::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    Listen(false);
}

void BombTeamDisplayController::SetText(game::GameTeam team) {
    const std::optional<game::GameTeam> local = LocalTeam ? LocalTeam() : std::nullopt;
    // Without a local player there is no friend or enemy to tell apart, so both labels go off even
    // while the bomb is carried.
    const bool held = team != game::GameTeam::None && local.has_value();
    if (FriendlyText != nullptr) FriendlyText->GetGameObject().SetActive(held && team == *local);
    if (EnemyText != nullptr) EnemyText->GetGameObject().SetActive(held && team != *local);
}

void BombTeamDisplayController::OnBombPickedUp(game::PlayerEntity* const& player) {
    if (player != nullptr) SetText(player->Team);
}

void BombRespawnTimer::Initialize() {
    if (_initialized) return;
    _initialized = true;
    ListenTo(true, TeamScoreChangedSignal, this, &BombRespawnTimer::OnTeamScoreChanged);
}

void BombRespawnTimer::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    ListenTo(false, TeamScoreChangedSignal, this, &BombRespawnTimer::OnTeamScoreChanged);
}

void BombRespawnTimer::Tick() {
    const BombRespawnInfo info = Info();
    if (!info.HasGame) return;
    if (!info.IsBattleBall) {
        LogError("A bomb respawn timer exists but the mode is not CTN");
        return;
    }
    // Rounding up keeps a second on show until it has fully passed: 2.1 left reads 3, and 0 comes
    // only when no time remains.
    const std::optional<std::int32_t> left =
        zarvo::DoubleExtensions::ToClampedInt(std::ceil(info.BombRespawnTimeLeft), 0, RoundClock::MaxSeconds);
    if (!left) return;
    const std::int32_t seconds = *left;
    // A frame within the same whole second ends here, with nothing redrawn.
    if (seconds == _lastTimeShown) return;
    _lastTimeShown = seconds;
    const bool beforeProgress =
        info.State == game::GameState::Idle || info.State == game::GameState::MapVote ||
        info.State == game::GameState::Skirmish || info.State == game::GameState::Starting;
    const bool show = seconds >= 1 && !beforeProgress;
    if (ContentRoot != nullptr) ContentRoot->SetActive(show);
    if (TimerText != nullptr) TimerText->SetText(show ? std::to_string(seconds) : std::string{});
}

bool BombRespawnTimer::IsTeamFriendly(game::GameTeam team) const {
    const std::optional<game::GameTeam> local = Info().LocalTeam;
    const game::GameTeam side = local.value_or(game::GameTeam::Team1);
    // Sides match when their values share a bit, not only when they are equal. Without a local
    // player, team 1 counts as friendly.
    return (static_cast<int>(team) & static_cast<int>(side)) != 0;
}

void BombRespawnTimer::OnTeamScoreChanged(game::GameTeam team, std::int32_t score) {
    // With a goal limit of 3, scores 1 and 2 are announced, 0 and 3 are not. No known limit means
    // no banner.
    const BombRespawnInfo info = Info();
    // The match-winning goal gets no banner.
    if (!info.HasGame || score <= 0 || !info.GoalLimit || score >= *info.GoalLimit) return;
    if (TeamCountdown == nullptr) return;
    const bool friendly = IsTeamFriendly(team);
    TeamCountdown->Init(Loc::TranslateOrKey(friendly ? "countdown.blueteam" : "countdown.redteam"),
                        Loc::TranslateOrKey("countdown.scored"), friendly, true);
    TeamCountdown->Show();
}

}  // namespace skyrend::hud
