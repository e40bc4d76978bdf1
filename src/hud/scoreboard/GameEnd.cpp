#include "hud/scoreboard/GameEnd.h"

#include <string_view>

#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/util/PlayerText.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

void GameEnd::Start() {
    if (Banner != nullptr) Banner->SetActive(false);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &GameEnd::OnGameStateChanged);
}

void GameEnd::OnDestroy() {
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &GameEnd::OnGameStateChanged);
    if (_routine) _routine->Stop();
    ZarvoBehaviour::OnDestroy();
}

std::string GameEnd::ResultText(const ScoreboardSnapshot& snapshot, const HudMatchInfo& info) {
    if (info.IsSurvival) return Loc::TranslateOrKey("game.survivalwavesurvived");
    if (!snapshot.IsTeamBased) {
        if (snapshot.Players.empty()) return Loc::TranslateOrKey("outro.draw");
        std::vector<ScoreboardPlayerData> players = snapshot.Players;
        ScoreboardOrder::SortByKillScore(players);
        return zarvo::PlayerText::Name(players.front().Name) + " " +
               Loc::TranslateOrKey(FreeForAllVictoryTerm);
    }
    if (info.WinningTeam == game::GameTeam::None) return Loc::TranslateOrKey("outro.draw");
    if (!info.LocalPlayerTeam) {
        return Loc::TranslateOrKey(info.WinningTeam == game::GameTeam::Team1 ? "outro.alphawins"
                                                                             : "outro.bravowins");
    }
    return Loc::TranslateOrKey(*info.LocalPlayerTeam == info.WinningTeam ? "outro.victory" : "outro.defeat");
}

void GameEnd::OnGameStateChanged(game::GameState state) {
    if (state != game::GameState::GameOver) return;
    const ScoreboardSnapshot snapshot = Source ? Source->Read() : ScoreboardSnapshot{};
    const HudMatchInfo info = Match ? Match->Info() : HudMatchInfo{};
    _isPvE = snapshot.IsPvE || info.IsSurvival;
    _hasLocalPlayer = snapshot.HasLocalPlayer;
    if (TitleText != nullptr) TitleText->SetText(ResultText(snapshot, info));
    if (Banner != nullptr) Banner->SetActive(true);
    if (AudioService != nullptr) AudioService->MuteGameSFX(true);
    // A repeated GameOver restarts the wait: the end is announced once.
    if (_routine) _routine->Stop();
    _routine.emplace(ZarvoStartCoroutine(CompleteAfterAnimation()));
}

void GameEnd::Complete() {
    if (Banner != nullptr) Banner->SetActive(false);
    if (!_isPvE && GameEndCompletedSignal) GameEndCompletedSignal->Fire();
}

engine::Routine GameEnd::CompleteAfterAnimation() {
    float elapsed = 0.0f;
    while (elapsed < AnimationTime) {
        co_yield engine::WaitForNextFrame{};
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    Complete();
    if (_roundOverVO && _hasLocalPlayer && AudioService != nullptr)
        AudioService->Play(_roundOverVO.get(), nullptr, true);
}

}  // namespace skyrend::hud
