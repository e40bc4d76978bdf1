/*
 * Connects the lobby's two screens to their models: views forward matcher signals, button presses
 * and menu events into a model, and its results go back to texts, buttons and tiles. The search
 * screen pulls, copying the model's fields to its widgets in Show after the events it forwards and
 * on each frame in view. The voting screen is pushed to, as its model gets the tile view as an
 * IMapVoteDisplay and may get none. Both models are created in Initialize, so the other menu
 * callbacks test for one first. Click handlers and listeners capture the view and are taken off in
 * OnDestroy.
 */
#include "ui/home/LobbyScreens.h"

#include <algorithm>
#include <utility>

#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/ILocalization.h"
#include "online/client/ISkyrendClientService.h"
#include "online/matchmaking/MatcherService.h"
#include "ui/home/HomeWidgets.h"

namespace skyrend::ui {

namespace {

using home::SetShown;
using home::SetText;
using home::Translate;

// Calling an empty std::function throws, so a sound the layout leaves unset is skipped here and
// callers need no check.
void Play(const MenuSound& sound) {
    if (sound) sound();
}

// Takes any component and switches its whole game object, touching it only when the state differs,
// since Show calls this every frame.
void SetShown(engine::Component* component, bool shown) {
    if (engine::IsAlive(component) && component->GetGameObject().ActiveSelf() != shown)
        component->GetGameObject().SetActive(shown);
}

using Clicks = std::vector<std::pair<engine::ui::Button*, std::uint64_t>>;

// Keeps the token from Add beside its button, so that RemoveClicks can later take off exactly this
// handler.
void OnClick(Clicks& clicks, engine::ui::Button* button, std::function<void()> handler) {
    if (engine::IsAlive(button)) clicks.emplace_back(button, button->onClick.Add(std::move(handler)));
}

// A button may be gone before its view, so each is tested again. Clearing the list makes a second
// call do nothing.
void RemoveClicks(Clicks& clicks) {
    for (auto& [button, token] : clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    clicks.clear();
}

}  // namespace

// ---- matchmaking search --------------------------------------------------------------------------------

void MatchmakingSearchView::Initialize() {
    _model = std::make_unique<MatchmakingSearchModel>(ModelServices, Tips, _tipSeconds);
    // The callbacks are set before the model's Initialize, so one raised during it already reaches
    // the view.
    _model->MatchFound = [this] { Play(_matchFoundAudioEvent); };
    _model->ClosePopup = [this] {
        if (ClosePopup) ClosePopup();
    };
    _model->Initialize();
    if (MatcherStateChanged) {
        MatcherStateChanged->Register(this, &MatchmakingSearchView::OnMatcherStateChanged);
        // Remembers that the registration happened, so OnDestroy does not unregister a view whose
        // Initialize never got here.
        _listening = true;
    }
    if (MatcherTicketPolled) MatcherTicketPolled->Register(this, &MatchmakingSearchView::OnTicketPolled);
    OnClick(_clicks, _exitButton, [this] { _model->PressExit(); });
    OnClick(_clicks, _howToPlayButton, [this] {
        if (OpenHowToPlay) OpenHowToPlay();
        Play(_howToPlayPressedAudioEvent);
    });
    OnClick(_clicks, _jetRunnerButton, [this] {
        if (OpenJetRunner) OpenJetRunner();
    });
}

void MatchmakingSearchView::OnDestroy() {
    if (_listening) MatcherStateChanged->UnRegister(this, &MatchmakingSearchView::OnMatcherStateChanged);
    if (MatcherTicketPolled) MatcherTicketPolled->UnRegister(this, &MatchmakingSearchView::OnTicketPolled);
    _listening = false;
    RemoveClicks(_clicks);
    if (_model) _model->Dispose();
    MenuView::OnDestroy();
}

// Every time given to the model comes from here, so replacing Now moves the whole screen to
// another clock.
double MatchmakingSearchView::Clock() const {
    return Now ? Now() : static_cast<double>(engine::Time::ScaledTime());
}

MatchmakingStatus MatchmakingSearchView::Status(online::MatcherState state) const {
    MatchmakingStatus status;
    if (Matcher) status = ReadMatchmakingStatus(*Matcher, Clock(), false);
    // The caller's state replaces whatever the matcher read gave, so the model sees the state that
    // was signalled. With no matcher, the state is the only field filled in.
    status.State = state;
    return status;
}

void MatchmakingSearchView::OnMenuActive() {
    MenuView::OnMenuActive();
    if (!_model) return;
    // Reads the state afresh, because _state starts as Idle and otherwise changes only when a
    // signal arrives.
    if (Matcher) _state = Matcher->CurrentState();
    const bool restored = _model->OnMenuActive(Status(_state), Clock());
    // The model decides whether this search is a restored match, and the answer is written back to
    // the matcher's context.
    if (Matcher && Matcher->MatchmakingContext) Matcher->MatchmakingContext->IsMatchRestored = restored;
    Show();
}

void MatchmakingSearchView::OnMenuTransitionOut() {
    if (_model) _model->OnMenuTransitionOut();
}

void MatchmakingSearchView::OnMatcherStateChanged(const online::MatcherState& state) {
    _state = state;
    if (!_model) return;
    _model->OnMatcherStateChanged(Status(state));
    Show();
}

// A poll carries no state of its own, so the count is refreshed against the last known one.
void MatchmakingSearchView::OnTicketPolled() {
    if (!_model) return;
    _model->UpdatePlayerCount(Status(_state));
    Show();
}

// An Input set on the view wins over the current UI system's. Without input or a gamepad the
// answer is false. Only the frame of the press counts, so holding the button does not repeat the
// exit.
bool MatchmakingSearchView::GamepadExitPressed() const {
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    return pad != nullptr && (pad->WasPressedThisFrame(engine::GamepadButton::East) ||
                              pad->WasPressedThisFrame(engine::GamepadButton::Select));
}

void MatchmakingSearchView::Update() {
    // Out of view the model is not ticked, so a gamepad press meant for another screen does not
    // reach it.
    if (!_model || !InView()) return;
    _model->Tick(Clock(), Status(_state), GamepadExitPressed());
    if (engine::IsAlive(_tipCanvasGroup)) {
        // Fades in over the first tenth of a tip's period and out over its last.
        const float phase = std::clamp(_model->TipPhase, 0.0f, 1.0f);
        // For example, phase 0.05 gives 0.05 * 10 = 0.5, phase 0.5 gives 5, clamped to 1, and
        // phase 0.97 gives about 0.3.
        _tipCanvasGroup->alpha = std::clamp(std::min(phase, 1.0f - phase) * 10.0f, 0.0f, 1.0f);
    }
    Show();
}

void MatchmakingSearchView::Show() {
    SetText(_titleText, _model->Title);
    SetText(_playerCountText, _model->PlayerCount);
    SetText(_timeElapsedText, _model->Elapsed);
    SetText(_tipText, _model->Tip);
    SetShown(_countBlock, _model->ShowCount);
    SetShown(_howToPlayButton, _model->HowToPlayShown);
    SetShown(_jetRunnerButton, _model->RunnerShown);
    SetShown(_exitButton, _model->ExitShown);
    if (engine::IsAlive(_exitButton) && _exitButton->IsInteractable() != _model->ExitInteractable)
        _exitButton->SetInteractable(_model->ExitInteractable);
}

// ---- map vote tiles ------------------------------------------------------------------------------------

void MapVoteButton::SetMap(const std::string& mapName, const std::string& modeName) {
    SetText(_mapText, mapName);
    SetText(_modeText, modeName);
}

// Selection marks a tile with votes from anyone, PlayerSelect the one holding the local player's
// vote.
void MapVoteButton::SetVotes(std::int32_t votes, bool localVote) {
    Selection = votes > 0;
    PlayerSelect = localVote;
    SetText(_voteCount, std::to_string(votes));
}

void MapVoteButton::SetInteractable(bool interactable) {
    if (engine::IsAlive(_button)) _button->SetInteractable(interactable);
}

// Confirm and Desaturate are always opposites after this call, so each tile ends up either
// highlighted or greyed.
void MapVoteButton::SetMapChosenState(bool isChosenMap) {
    Confirm = isChosenMap;
    Desaturate = !isChosenMap;
    SetShown(_chosenMark, isChosenMap);
}

void MapVoteButton::SkipVoteAnimation(bool isLocalPlayerVote) {
    (isLocalPlayerVote ? Skip : SquadSkip) = true;
}

void MapVoteButton::SetMutator(const std::string& mutatorName) {
    SetText(_mutatorText, mutatorName);
    SetShown(_mutatorBlock, true);
}

void MapVoteView::Awake() {
    ZarvoBehaviour::Awake();
    for (std::size_t i = 0; i < _voteButtons.size(); ++i) {
        MapVoteButton* tile = _voteButtons[i];
        if (!engine::IsAlive(tile)) continue;
        // The index is copied into the handler because i moves on. OnMapVotePressed is looked up
        // at press time, so the menu may set or clear it after Awake.
        OnClick(_clicks, tile->_button, [this, index = static_cast<std::int32_t>(i)] {
            if (OnMapVotePressed) OnMapVotePressed(index);
        });
        tile->SetVotes(0, false);
        SetShown(tile, false);
        tile->SetInteractable(true);
    }
    SetShown(_mutatorCard, false);
}

void MapVoteView::OnDestroy() {
    RemoveClicks(_clicks);
    ZarvoBehaviour::OnDestroy();
}

std::string MapVoteView::Translate(const std::string& key) const {
    // Without localization the key itself is shown, so the label is not left blank.
    return Localization ? Localization->Translate(key) : key;
}

void MapVoteView::SetTitle(const std::string& text) {
    SetText(_titleText, text);
}

void MapVoteView::SetSubtitle(const std::string& text) {
    SetText(_subtitleText, text);
}

void MapVoteView::SetMapCandidates(const std::vector<online::MapVoteCandidate>& candidates) {
    // Stops at the shorter list: four candidates on three tiles fill three, and the fourth is not
    // shown.
    const std::size_t count = std::min(candidates.size(), _voteButtons.size());
    for (std::size_t i = 0; i < count; ++i) {
        MapVoteButton* tile = _voteButtons[i];
        if (!engine::IsAlive(tile)) continue;
        const online::MapVoteCandidate& candidate = candidates[i];
        const auto map = Data ? Data->GetMap(candidate.MapID) : nullptr;
        const auto mode = Data ? Data->GetGameMode(candidate.ModeID) : nullptr;
        // An ID of zero or less means the candidate has no mutator.
        if (candidate.MutatorID > 0)
            if (const auto mutator = Data ? Data->GetMutator(candidate.MutatorID) : nullptr)
                tile->SetMutator(Translate(mutator->Name));
        SetShown(tile, true);
        // A map or mode with no record gets an empty label, and the tile still shows and can be
        // pressed.
        tile->SetMap(map ? Translate(map->Name) : std::string(),
                     mode ? Translate(mode->Name) : std::string());
    }
}

// With votes {2, 0, 1} and local index 2, tiles 0 and 2 get Selection and only tile 2 gets
// PlayerSelect. An index that matches no tile, such as -1, marks none as the local player's.
void MapVoteView::SetMapVotes(const std::vector<std::int32_t>& votes, std::int32_t localVoteIndex) {
    const std::size_t count = std::min(votes.size(), _voteButtons.size());
    for (std::size_t i = 0; i < count; ++i)
        if (engine::IsAlive(_voteButtons[i]))
            _voteButtons[i]->SetVotes(votes[i], static_cast<std::int32_t>(i) == localVoteIndex);
}

void MapVoteView::SetButtonsInteractable(bool interactable) {
    for (MapVoteButton* tile : _voteButtons)
        if (engine::IsAlive(tile)) tile->SetInteractable(interactable);
}

void MapVoteView::SetMapChosen(std::int32_t index, bool chosenMapHasVotes,
                               bool didLocalPlayerVoteForChosenMap) {
    // Every tile is told, not just the winner, since the others must turn grey. With index 1 of
    // three, tile 1 confirms while 0 and 2 desaturate.
    for (std::size_t i = 0; i < _voteButtons.size(); ++i)
        if (engine::IsAlive(_voteButtons[i]))
            _voteButtons[i]->SetMapChosenState(static_cast<std::int32_t>(i) == index);
    // The range is tested before the list is indexed, as an index outside it would read past the
    // tiles.
    if (index >= 0 && static_cast<std::size_t>(index) < _voteButtons.size() && chosenMapHasVotes &&
        engine::IsAlive(_voteButtons[static_cast<std::size_t>(index)]))
        _voteButtons[static_cast<std::size_t>(index)]->SkipVoteAnimation(didLocalPlayerVoteForChosenMap);
    Play(_mapVoteResultAudio);
}

void MapVoteView::SetMutator(std::int32_t mutatorID, bool playAnimation) {
    const auto mutator = Data ? Data->GetMutator(mutatorID) : nullptr;
    // An unknown ID leaves the card as it was, with its earlier texts and visibility.
    if (!mutator) {
        LogError("Invalid Mutator found! ID: {0}", mutatorID);
        return;
    }
    SetText(_mutatorNameText, Translate(mutator->Name));
    SetText(_mutatorDescriptionText, Translate(mutator->Description));
    SetShown(_mutatorCard, true);
    if (!playAnimation) return;
    Play(_mutatorSfx);
    // Counts up only when the animation is asked for; a card shown without it leaves the counter
    // and the sound alone.
    ++MutatorShows;
}

void MapVoteView::PlayLocalMapVoteAudio() {
    Play(_playerVotedAudio);
}

void MapVoteView::OtherPlayerMapVoteAudio() {
    Play(_otherplayersVotedAudio);
}

void MapVoteView::MapVoteResultsAudio() {
    Play(_mapVoteResultAudio);
}

// ---- map voting screen ---------------------------------------------------------------------------------

void MapVotingMenu::Initialize() {
    // A view that is not alive becomes a null display, and the same test decides whether presses
    // are wired below.
    IMapVoteDisplay* display = engine::IsAlive(_mapVoteView) ? _mapVoteView : nullptr;
    _model = std::make_unique<MapVotingModel>(Signals, Results, Localization, display);
    _model->SetTelemetry(Data, TelemetryService);
    const std::optional<std::int32_t> state = Client ? Client->GameModeState() : std::nullopt;
    // With no client, or no state known yet, the model starts from Idle.
    _model->Initialize(state ? game::GameState(*state) : game::GameState::Idle);
    if (display != nullptr)
        _mapVoteView->OnMapVotePressed = [this](std::int32_t index) { _model->OnMapVotePressed(index); };
}

void MapVotingMenu::OnMenuActive() {
    MenuView::OnMenuActive();
    if (!_model) return;
    // The model is made visible before it handles the activation; OnMenuDeactivated turns this off
    // again.
    _model->SetVisible(true);
    _model->OnMenuActive();
}

void MapVotingMenu::OnMenuDeactivated() {
    if (_model) _model->SetVisible(false);
}

void MapVotingMenu::OnDestroy() {
    if (_model) _model->Dispose();
    // The handler captures this menu, and the tile view may outlive it, so a later press must find
    // nothing to call.
    if (engine::IsAlive(_mapVoteView)) _mapVoteView->OnMapVotePressed = nullptr;
    MenuView::OnDestroy();
}

}  // namespace skyrend::ui
