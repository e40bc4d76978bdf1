/*
 * Fills the header's labels from the current match and keeps them in step with its signals. The
 * controller chooses what to show and looks up the records and the icon, and the view writes them
 * to the widgets it has. The timer label has two sources: state changes put words there and timer
 * signals put figures there. The match state, read at each timer signal, decides whether figures
 * may appear. Initialize paints before it registers, and Dispose removes the same handlers.
 */
#include "hud/scoreboard/ScoreboardHeader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "data/staticdata/GameMode.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Mutator.h"
#include "engine/GameObject.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/NumberExtensions.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

// A key without a translation comes back as itself, so a missing entry shows its key and not a
// blank label.
std::string Term(std::string_view key) {
    return std::string(Loc::Translate(key).value_or(key));
}

// Letters of the ASCII range; others are kept as they are.
std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // the bytes of non-ASCII letters can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// ---- view ----

void ScoreboardHeaderView::SetGameMode(const std::string& mode, std::shared_ptr<engine::Sprite> icon,
                                       const std::string& map, const std::string& mutator) {
    if (GameModeText != nullptr) GameModeText->SetText(mode);
    if (GameModeIcon != nullptr) {
        // A null icon leaves the previous sprite in place, so the image is turned off only when it
        // holds no sprite at all.
        if (icon) GameModeIcon->sprite = std::move(icon);
        GameModeIcon->SetEnabled(GameModeIcon->sprite != nullptr);  // no blank square without an icon
    }
    if (MapText != nullptr) MapText->SetText(map);
    if (MutatorText != nullptr) MutatorText->SetText(mutator);
}

void ScoreboardHeaderView::SetTimer(const std::string& text) {
    if (TimerText != nullptr) TimerText->SetText(text);
}

void ScoreboardHeaderView::SetTimer(double seconds) {
    if (TimerText == nullptr || !std::isfinite(seconds)) return;
    // Rounding up keeps the last second visible: 59.2 gives 60 and 0.3 gives 1. The clamp keeps
    // huge values within the range of an int.
    const int t = *zarvo::DoubleExtensions::ToClampedInt(std::ceil(seconds), -1, 1'000'000'000);
    // Calls within the same second stop here: 12.9 and 12.1 both give 13, so the string is built
    // once.
    if (t == _previousTimer) return;
    _previousTimer = t;
    TimerText->SetText(zarvo::LUTUtility::GetMinuteAndSecondsString(t));
}

void ScoreboardHeaderView::ShowRoundOver() {
    GetGameObject().SetActive(true);
    SetTimer(Term(ResultsTerm));
}

// ---- controller ----

void ScoreboardHeaderController::Initialize() {
    // The name and icon wait for a session, while the state word needs only a game mode. If the
    // match is already at GameOver, this can fire GameBack when the header is active.
    if (Match) {
        const online::MatchInfo info = Match->Match();
        if (info.HasGameMode) {
            if (info.HasSession) PaintMode(info.ModeID, info.MapID);
            OnGameStateChanged(info.State);
        }
    }
    using C = ScoreboardHeaderController;
    if (GameModeChangedSignal) GameModeChangedSignal->Register(this, &C::OnGameModeChanged);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &C::OnGameStateChanged);
    if (GameTimerChangedSignal) GameTimerChangedSignal->Register(this, &C::OnTimerChanged);
    if (GameEndCompletedSignal) GameEndCompletedSignal->Register(this, &C::OnGameCompleted);
    _registered = true;
}

void ScoreboardHeaderController::Dispose() {
    // Without an earlier Initialize, or on a second call, there is nothing to undo.
    if (!_registered) return;
    using C = ScoreboardHeaderController;
    if (GameModeChangedSignal) GameModeChangedSignal->UnRegister(this, &C::OnGameModeChanged);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &C::OnGameStateChanged);
    if (GameTimerChangedSignal) GameTimerChangedSignal->UnRegister(this, &C::OnTimerChanged);
    if (GameEndCompletedSignal) GameEndCompletedSignal->UnRegister(this, &C::OnGameCompleted);
    _registered = false;
}

// Both records are needed before anything is painted, so a missing one leaves all the labels as
// they were. The callers here ignore the result.
bool ScoreboardHeaderController::PaintMode(std::int32_t modeID, std::int32_t mapID) {
    if (!DataService) return false;
    const std::shared_ptr<const data::GameMode> mode = DataService->GetGameMode(modeID);
    const std::shared_ptr<const data::Map> map = DataService->GetMap(mapID);
    if (!mode || !map) return false;
    ChangeGameMode(map->Name, mode->Name, mode->Asset);
    return true;
}

void ScoreboardHeaderController::ChangeGameMode(const std::string& mapName, const std::string& modeName,
                                                const std::string& modeAsset) {
    if (_view == nullptr || !engine::IsAlive(_view)) return;
    std::string mutator;
    // Type 0 skips the lookup. The empty text is still sent to the view, which clears the word
    // left by an earlier mutator.
    const std::int32_t mutatorType = Match ? Match->Match().MutatorType : 0;
    if (mutatorType != 0 && DataService) {
        if (const std::shared_ptr<const data::Mutator> record = DataService->GetMutator(mutatorType))
            mutator = Term(record->Name);
    }
    std::shared_ptr<engine::Sprite> icon =
        GameModeSpriteAtlas ? GameModeSpriteAtlas->GetGameModeSprite(modeAsset) : nullptr;
    // Translation comes before the capitals, so the lookup gets the key unaltered.
    _view->SetGameMode(Upper(Term(modeName)), std::move(icon), Term(mapName), mutator);
}

void ScoreboardHeaderController::OnGameModeChanged(std::int32_t modeID) {
    if (!Match) return;
    // The signal carries only the mode, so the map is taken from the match as it stands now.
    const online::MatchInfo info = Match->Match();
    if (!info.HasSession) return;
    PaintMode(modeID, info.MapID);
}

void ScoreboardHeaderController::OnGameStateChanged(game::GameState state) {
    if (_view == nullptr || !engine::IsAlive(_view)) return;
    switch (state) {
        case game::GameState::Skirmish:
            _view->SetTimer(Term("scoreboard.skirmish"));
            break;
        case game::GameState::Starting:
            _view->SetTimer(Term("scoreboard.starting"));
            break;
        case game::GameState::GameOver:
            // The header is on screen while the in-game menu shows it: the end of the match closes that menu.
            if (_view->IsActiveAndEnabled() && NavigationBarSignal)
                NavigationBarSignal->Fire(NavigationEventType::GameBack);
            // The label keeps its last text until OnGameCompleted puts the results word there.
            break;
        case game::GameState::Progress:
        case game::GameState::Overtime:
        case game::GameState::SuddenDeath:
            break;  // the timer signal fills the label
        default:
            _view->SetTimer(Term("scoreboard.waiting"));
            break;
    }
}

void ScoreboardHeaderController::OnTimerChanged(double seconds) {
    if (_view == nullptr || !engine::IsAlive(_view) || !Match) return;
    // The state is read afresh on each signal, so one that arrives after GameOver cannot write
    // over the results word.
    const online::MatchInfo info = Match->Match();
    if (!info.HasGameMode) return;
    if (info.State == game::GameState::Progress || info.State == game::GameState::Overtime ||
        info.State == game::GameState::SuddenDeath)
        _view->SetTimer(seconds);
}

void ScoreboardHeaderController::OnGameCompleted() {
    if (_view != nullptr && engine::IsAlive(_view)) _view->ShowRoundOver();
}

}  // namespace skyrend::hud
