/*
 * Drives the home screen and the menus reached from it: news and link buttons, the earnings
 * animation, the match settings panel, the local game menu and the play-mode cards. OnMenuActive
 * sets the valor meter to its value before the pending earnings, OnHomeMenuEventsFinished then
 * starts a coroutine that flies the earnings over and lets the meters count up, and leaving the
 * screen stops it. In the local game menu the chosen mode decides both the settings defaults and
 * the list of maps, and the choices are written to the shared BuildSettings. The settings panel
 * keeps its data in an Editor; the pickers are filled from it and read back into it before use.
 * Widget pointers are optional nearly everywhere, so most steps check for null first.
 */
#include "ui/home/HomeScreens.h"

#include <algorithm>

#include "app/boot/MessageBox.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/LoadoutData.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Mutator.h"
#include "data/staticdata/NewsData.h"
#include "data/staticdata/Stage.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserResponses.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/WaitInstructions.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "hud/feed/CoinFountainFactory.h"
#include "localization/catalogue/Loc.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/party/PartyService.h"
#include "ui/home/CustomGames.h"
#include "ui/home/HomeAction.h"
#include "ui/home/HomeMeters.h"
#include "ui/home/NewsFeed.h"
#include "ui/menus/UiLanguage.h"
#include "ui/progression/ValorRoadContext.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/social/PartyDisplay.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {

namespace {

// Compares before writing, so callers may refresh on each call without touching an unchanged text.
// A null text is skipped, which lets a layout leave labels out.
void SetLabel(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr && text->GetText() != value) text->SetText(value);
}

// Looks at the object's own active flag, not at its parents: an object under a hidden parent is
// still switched, and appears correctly once the parent is shown.
void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Rows must not be null, since each is dereferenced. With IDs 4, 7, 9 a search for 7 gives 1 and a
// search for 5 gives -1; for duplicate IDs the first row wins.
template <class Row>
int IndexOfID(const std::vector<Row>& rows, std::int32_t id) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->ID == id) return int(i);
    return -1;
}

}  // namespace

// Gives 0 when there is no weapon to show: no user data, no loadouts, an index outside the list or
// an empty slot. The test for a negative index must come before the cast to size_t, which would
// turn -1 into a huge number.
std::int32_t MenuLoadoutWeapon(const data::UserData* userData, int index) {
    if (userData == nullptr || !userData->Loadouts || index < 0 ||
        std::size_t(index) >= userData->Loadouts->size())
        return 0;
    const auto& loadout = (*userData->Loadouts)[std::size_t(index)];
    return loadout ? loadout->PrimaryID : 0;
}

// The home screen.

void HomeView::Awake() {
    MenuView::Awake();
    // Each listener is kept with its button and token in _navClicks, because the lambda captures
    // this and OnDestroy must be able to take it off again.
    const auto listen = [this](engine::ui::Button* button, void (HomeView::*pressed)()) {
        if (button != nullptr)
            _navClicks.emplace_back(button, button->onClick.Add([this, pressed] { (this->*pressed)(); }));
    };
    listen(_newsFeedButton, &HomeView::OnNewsFeedButtonPressed);
    // Shown once the menus are set up (which may come first).
    if (!_linksShown)
        for (engine::ui::Button* button : {_howToPlayButton, _aboutButton, _discordButton})
            if (button != nullptr) Show(&button->GetGameObject(), false);
    listen(_howToPlayButton, &HomeView::OnHowToPlayButtonPressed);
    listen(_aboutButton, &HomeView::OnAboutButtonPressed);
    listen(_discordButton, &HomeView::OnDiscordButtonPressed);
}

void HomeView::OnDestroy() {
    // Unregisters only if Initialize did register; the flag also keeps a second Initialize from
    // registering twice.
    if (_listeningToMatcher) MatcherStateChangedSignal->UnRegister(this, &HomeView::OnMatcherStateChanged);
    _listeningToMatcher = false;
    // A button may be destroyed before this view, so each is checked for being alive before its
    // event is touched.
    for (auto& [button, token] : _navClicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _navClicks.clear();
    MenuView::OnDestroy();
}

// Only the first entry decides: if it has neither text nor media there is no news, even if more
// entries follow.
bool HomeView::HasNews() const {
    if (!DataService || DataService->News().empty()) return false;
    const data::NewsData& first = DataService->News().front();
    return !first.Text.empty() || !first.Media.empty();
}

void HomeView::RefreshNewsButton() {
    if (_newsFeedButton != nullptr) Show(&_newsFeedButton->GetGameObject(), HasNews());
}

// Asks at most once at a time and stops asking after a success. A failed answer clears only the
// pending flag, so the next arrival on the screen tries again.
void HomeView::RequestNewsOnce() {
    if (_newsPending || _newsReceived || !RequestNews) return;
    // Must be set before the call: the answer can come at once, as NewsThrough does when the
    // service is gone, and setting the flag afterwards would leave it pending for good.
    _newsPending = true;
    RequestNews([this, alive = std::weak_ptr<int>(_alive)](bool success) {
        // The answer may arrive after the view is destroyed. The weak pointer to _alive shows that
        // without touching a member, so this test has to stay first.
        if (alive.expired()) return;
        _newsPending = false;
        _newsReceived = success;
        RefreshNewsButton();
    });
}

// The returned function holds the service weakly and so does not prolong its life. It locks it for
// each request.
std::function<void(std::function<void(bool)>)> HomeView::NewsThrough(
    std::weak_ptr<data::ClientAPIService> api) {
    return [api = std::move(api)](std::function<void(bool)> answered) {
        const auto held = api.lock();
        // Still answers when the service is gone; without an answer the asking view would stay
        // pending and never ask again.
        if (!held) return answered(false);
        held->GetNews([answered](const data::NewsResponse& response) { answered(response.Success()); });
    };
}

void HomeView::OnNewsFeedButtonPressed() {
    if (OpenNewsFeed) OpenNewsFeed();
    // Opening the feed counts as having seen it, so the alert goes whether or not an OpenNewsFeed
    // handler is set.
    Show(_newsFeedAlert, false);
    if (_generalButtonPressed) _generalButtonPressed();
}

void HomeView::OnHowToPlayButtonPressed() {
    if (OpenHowToPlay) OpenHowToPlay();
    if (_generalButtonPressed) _generalButtonPressed();
}

void HomeView::OnAboutButtonPressed() {
    if (OpenAbout) OpenAbout();
    if (_generalButtonPressed) _generalButtonPressed();
}

void HomeView::OnDiscordButtonPressed() {
    // The address is checked again at the press, by the same test that decides in Initialize
    // whether the button is shown.
    if (IsOpenableLink(DiscordURL) && OpenAddress) OpenAddress(DiscordURL);
    if (_generalButtonPressed) _generalButtonPressed();
}

void HomeView::OnBackButtonPressed() {
    if (_quitButtonPressed) _quitButtonPressed();
    if (!MessageBox) return;
    // The box shares its texts with a match's leave box; here its confirmation quits the game.
    MessageBox->Show(
        Loc::TranslateOrKey("quitpopup.title"), Loc::TranslateOrKey("quitpopup.description"),
        app::MessageBoxType::ConfirmCancelX, Loc::TranslateOrKey("general.quit"), std::nullopt,
        [quit = QuitApplication] {
            // The quit function was copied into the callback, so confirming works without reaching
            // back into this view.
            if (quit) quit();
        },
        {}, false);
}

void HomeView::OnMenuTransitionIn(const void* menuContext) {
    MenuView::OnMenuTransitionIn(menuContext);
    // The news may have arrived since; a run that has none yet asks again on each arrival.
    RefreshNewsButton();
    // Comes after the refresh, so news already loaded shows its button without waiting for an
    // answer.
    RequestNewsOnce();
}

void HomeView::Initialize() {
    MenuView::Initialize();
    // Tells a later Awake not to hide the link buttons again, as the two can run in either order.
    _linksShown = true;
    for (engine::ui::Button* button : {_howToPlayButton, _aboutButton})
        if (button != nullptr) Show(&button->GetGameObject(), true);
    RefreshNewsButton();
    // A community address that is no web page leaves its button hidden.
    if (_discordButton != nullptr) Show(&_discordButton->GetGameObject(), IsOpenableLink(DiscordURL));
    // Rolls one of the loadouts 0, 1 or 2 (both ends included) and only while the index is still
    // -1, so a repeated Initialize keeps the same pilot weapon.
    if (_loadoutIndex == -1) _loadoutIndex = std::uniform_int_distribution<int>(0, 2)(_random);
    if (MatcherStateChangedSignal && !_listeningToMatcher) {
        MatcherStateChangedSignal->Register(this, &HomeView::OnMatcherStateChanged);
        _listeningToMatcher = true;
    }
    if (_shardMeter != nullptr) {
        // Assigned rather than added, so initializing again replaces the handler and one press
        // pushes one screen. The signal is looked up at the press, not here.
        _shardMeter->ShardMeterPressed = [this] {
            if (RequestActiveMenuSignal)
                RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::SeasonRoad,
                                              nullptr);
        };
    }
    if (_valorView != nullptr) {
        // The scroll type is written before the push is requested, so it is in place by the time
        // the valor road opens.
        _valorView->ValorPressed = [this] {
            if (RoadContext) RoadContext->ScrollType = ValorRoadAutoScrollType::InitialScroll;
            if (RequestActiveMenuSignal)
                RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::ValorRoad,
                                              nullptr);
        };
    }
}

std::int32_t HomeView::MenuWeaponID() const {
    return MenuLoadoutWeapon(PlayerCache ? PlayerCache->UserData.get() : nullptr, _loadoutIndex);
}

// Puts the meters at their state before the earnings, which are added visibly later. With a
// profile valor of 520 and 30 accrued the meter is set to 490; PlayValorFountain then counts it
// from 490 to 520.
void HomeView::OnMenuActive() {
    MenuView::OnMenuActive();
    const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
    LandAfterTakeoff();
    // Losses are not animated: an accrued -12 becomes 0, so the meter shows the profile's valor
    // straight away.
    _valorAccrued = AccruedPlayerStats ? std::max(0, AccruedPlayerStats->AccruedValor) : 0;
    _shardsAccrued = AccruedPlayerStats ? std::max(0, AccruedPlayerStats->AccruedShards) : 0;
    if (_actionView != nullptr) _actionView->SetVisible(true);
    if (profile) {
        // The old highest valor goes with the reduced valor, so that the milestones also start
        // from the state before the earnings. Without accrued stats the profile's current highest
        // is used.
        if (_valorView != nullptr)
            _valorView->SetValor(
                profile->Valor - _valorAccrued,
                AccruedPlayerStats ? AccruedPlayerStats->OldHighestValor : profile->ValorHighest,
                profile->LastMilestoneID);
        const auto config = DataService ? DataService->GameConfig() : nullptr;
        if (_playShardView != nullptr && config)
            _playShardView->Init(profile->PlayShards, config->PlayShardsRefillLimit,
                                 profile->DateLastShardsUpdate, config->PlayShardsRefillAmount,
                                 config->PlayShardsRefillInterval);
    }
    // Runs even without a profile, unlike the other two meters.
    if (_shardMeter != nullptr) _shardMeter->Init(_shardsAccrued);
}

// Has to follow OnMenuActive, whose amounts it compares with and plays. It then spends the
// earnings, so they are shown once.
void HomeView::OnHomeMenuEventsFinished() {
    const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
    const std::int32_t accruedShards =
        AccruedPlayerStats ? std::max(0, AccruedPlayerStats->AccruedShards) : 0;
    // Shards added while the home events ran came from challenges on this screen.
    _isChallengeShards = _shardsAccrued != accruedShards;
    // The new total replaces the one taken in OnMenuActive. With 20 then and 35 now the shards
    // count as challenge shards, and all 35 fly from the challenge source, not just the 15 added.
    _shardsAccrued = accruedShards;
    if (AutoPlayFountains) {
        // A routine still running from before would share the fountain flags with the new one, so
        // it is stopped first.
        StopFountains();
        // With nothing earned the routine would only clear the fountains' state: no routine is made.
        if (_valorAccrued < 1 && _shardsAccrued < 1) {
            _isValorFountainHittingDestination = _isValorFountainComplete = false;
            _isShardFountainHittingDestination = _isShardFountainComplete = false;
        } else {
            // The amounts and the old highest valor are passed by value, because the fields and
            // the stats they come from are overwritten just below while the routine is still
            // running.
            _fountains = StartCoroutine(DoFountainAnimations(_valorAccrued, _shardsAccrued,
                                                             AccruedPlayerStats
                                                                 ? AccruedPlayerStats->OldHighestValor
                                                                 : (profile ? profile->ValorHighest : 0)));
        }
    }
    // Cleared in the view and in the shared stats alike; otherwise the next OnMenuActive would
    // subtract the same earnings again and replay them.
    _valorAccrued = _shardsAccrued = 0;
    if (AccruedPlayerStats) {
        AccruedPlayerStats->AccruedValor = 0;
        AccruedPlayerStats->AccruedShards = 0;
        // Moves the base for the next count-up to the present highest valor. It must stay after
        // the routine was given the old one.
        if (profile) AccruedPlayerStats->OldHighestValor = profile->ValorHighest;
    }
}

// Plays one fountain after the other, valor first; a kind with nothing earned ends at once and
// does not delay the next.
engine::Routine HomeView::DoFountainAnimations(std::int32_t valorAccrued, std::int32_t shardsAccrued,
                                               std::int32_t oldHighestValor) {
    co_yield PlayValorFountain(valorAccrued, oldHighestValor);
    co_yield PlayShardFountain(shardsAccrued);
}

engine::Routine HomeView::PlayValorFountain(std::int32_t valorAccrued, std::int32_t oldHighestValor) {
    // Reset before anything can return or start: flags left over from an earlier fountain would
    // end the waits below immediately.
    _isValorFountainHittingDestination = _isValorFountainComplete = false;
    const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
    if (valorAccrued < 1 || _valorView == nullptr) co_return;
    // The meter's locator is the destination and the valor view's count-up is tied to the first
    // arrival, so the number starts to rise as the coins land.
    if (!StartFountain(_valorFountainSource, _valorView->ValorFountainLocator(), valorAccrued, true)) {
        // No fountain to wait for: the meter counts up at once.
        if (profile) _valorView->TweenValor(profile->Valor - valorAccrued, profile->Valor, oldHighestValor);
        co_return;
    }
    // A fountain stopped before its first arrival still completes.
    while (!_isValorFountainHittingDestination && !_isValorFountainComplete)
        co_yield engine::WaitForNextFrame{};
    // Frames have passed since the view was checked, so it is tested again for being alive. The
    // profile was taken at the start, which keeps it valid across the waits.
    if (profile && engine::IsAlive(_valorView))
        _valorView->TweenValor(profile->Valor - valorAccrued, profile->Valor, oldHighestValor);
    while (!_isValorFountainComplete) co_yield engine::WaitForNextFrame{};
}

// Same course as the valor fountain, but the start point depends on where the shards were earned.
engine::Routine HomeView::PlayShardFountain(std::int32_t shardsAccrued) {
    _isShardFountainHittingDestination = _isShardFountainComplete = false;
    if (shardsAccrued < 1 || _shardMeter == nullptr) co_return;
    // Challenge shards start at their own marker if there is one; otherwise the play shard view
    // gives the place. With neither, the source stays null, StartFountain fails and the meter
    // counts up without a fountain.
    engine::GameObject* source = nullptr;
    if (_isChallengeShards && _challengeShardFountainSource != nullptr)
        source = _challengeShardFountainSource;
    else if (_playShardView != nullptr)
        source = &_playShardView->ShardFountainLocator()->GetGameObject();
    if (!StartFountain(source, _shardMeter->ShardFountainLocator(), shardsAccrued, false)) {
        _shardMeter->TweenShards(shardsAccrued);
        co_return;
    }
    while (!_isShardFountainHittingDestination && !_isShardFountainComplete)
        co_yield engine::WaitForNextFrame{};
    // Reached on the first arrival or on an early completion, so the meter counts up in both
    // cases.
    if (engine::IsAlive(_shardMeter)) _shardMeter->TweenShards(shardsAccrued);
    while (!_isShardFountainComplete) co_yield engine::WaitForNextFrame{};
}

// Returns false if the factory, the source or the destination is missing, or if the factory starts
// nothing. Callers must then not wait, as no handler would ever be called, and count up directly.
bool HomeView::StartFountain(engine::GameObject* source, engine::Transform* destination, std::int32_t amount,
                             bool valor) {
    const std::shared_ptr<hud::CoinFountainFactory> fountains =
        CoinFountainFactory ? CoinFountainFactory->Get() : nullptr;
    if (!fountains || source == nullptr || destination == nullptr) return false;
    using Type = hud::CoinFountainFactory::ParticleType;
    using Handler = hud::CoinFountainFactory::Handler;
    // Valor and shards have separate handlers, so that each fountain reports to the flags its own
    // routine waits on.
    const Handler hit =
        valor ? Handler(this, &HomeView::OnValorFountainHit) : Handler(this, &HomeView::OnShardFountainHit);
    const Handler complete = valor ? Handler(this, &HomeView::OnValorFountainComplete)
                                   : Handler(this, &HomeView::OnShardFountainComplete);
    return fountains->StartNewCoinFountain(&GetTransform(), source->GetTransform().GetPosition(),
                                           destination->GetPosition(), amount,
                                           valor ? Type::Valor : Type::Shard, hit, complete, true) != nullptr;
}

void HomeView::StopFountains() {
    // A routine that has ended by itself is only dropped, not stopped.
    if (_fountains && _fountains->IsRunning()) StopCoroutine(*_fountains);
    _fountains.reset();
}

void HomeView::OnMatcherStateChanged(online::MatcherState state) {
    // The take-off plays only when a server is being fetched and this screen is in front; in other
    // states or behind another menu the pilots stay on the ground.
    if (state != online::MatcherState::GettingServer || !Visible() || InBackground()) return;
    if (MenuPilotStage* stage = PilotStage ? PilotStage() : nullptr) stage->TakeOff();
    if (_characterTakeoffEvent) _characterTakeoffEvent();
    if (_partyDisplayView != nullptr) _partyDisplayView->AnimateTakeOffs();
    // Arms the landing: LandAfterTakeoff does its work only after this was set to false.
    _skipLandAnimation = false;
}

// Undoes one take-off once. Both OnMenuActive and the return from the background call it, and
// whichever comes second finds the flag set and does nothing.
void HomeView::LandAfterTakeoff() {
    if (_skipLandAnimation) return;
    _skipLandAnimation = true;
    if (MenuPilotStage* stage = PilotStage ? PilotStage() : nullptr) stage->Land();
    if (_characterLandingEvent) _characterLandingEvent();
    if (_partyDisplayView != nullptr) _partyDisplayView->RestoreFromTakeOff();
}

void HomeView::OnMenuTransitionFromBackground() {
    MenuView::OnMenuTransitionFromBackground();
    LandAfterTakeoff();
}

void HomeView::OnMenuTransitionOut() {
    MenuView::OnMenuTransitionOut();
    if (_actionView != nullptr) _actionView->SetVisible(false);
    StopFountains();
    // Switching the automatic fountains off therefore lasts only until the screen is left.
    AutoPlayFountains = true;
}

// The two-state button.

void ToggleButton::Awake() {
    ZarvoBehaviour::Awake();
    if (_button != nullptr) {
        _click = _button->onClick.Add([this] {
            // The toggle keeps its own interactable flag and checks it here, so a press is ignored
            // even if the event is raised while the button is disabled.
            if (_isInteractable) SetToggle(!_isToggled);
        });
    }
    // Shows the state already held, so a SetToggle made before Awake is not lost.
    Show(_mark, _isToggled);
}

void ToggleButton::OnDestroy() {
    if (_button != nullptr && engine::IsAlive(_button)) _button->onClick.Remove(_click);
    ZarvoBehaviour::OnDestroy();
}

// Works while the toggle is not interactable too: that flag stops presses, not changes made by
// code.
void ToggleButton::SetToggle(bool isToggled) {
    _isToggled = isToggled;
    Show(_mark, isToggled);
}

void ToggleButton::SetInteractable(bool isInteractable) {
    _isInteractable = isInteractable;
    if (_button != nullptr) _button->SetInteractable(isInteractable);
}

// The match settings panel.

void DynamicSessionParametersView::Awake() {
    ZarvoBehaviour::Awake();
    if (!Editor) return;
    if (_fillBotsButton != nullptr) _fillBotsButton->SetToggle(false);
    if (_pauseOnDisconnectButton != nullptr) _pauseOnDisconnectButton->SetToggle(false);
    ShowEditor();
}

// Overwrites the pickers with the editor's lists and indices. A caller that wants to keep a
// player's choice must first copy the picker's position into the editor.
void DynamicSessionParametersView::ShowEditor() {
    const auto fill = [](IteratingListView* view, std::vector<std::string> texts, int index) {
        // No change callback is given: the panel does not follow each step of a picker but reads
        // the positions when they are needed.
        if (view != nullptr) view->Init(nullptr, index, std::move(texts));
    };
    fill(_durationView, Editor->DurationTexts(), Editor->DurationIndex);
    fill(_powerupView, Editor->PowerupTexts(), Editor->PowerupIndex);
    fill(_fuelCapView, Editor->FuelCapTexts(), Editor->FuelCapIndex);
    fill(_mutatorView, Editor->MutatorTexts(), Editor->MutatorIndex);
    fill(_objectiveView, Editor->ObjectiveTexts(), Editor->ObjectiveIndex);
    if (_durationView != nullptr) Show(&_durationView->GetGameObject(), Editor->DurationShown);
    if (_fuelCapView != nullptr) Show(&_fuelCapView->GetGameObject(), Editor->FuelCapShown);
    if (_objectiveView != nullptr) Show(&_objectiveView->GetGameObject(), Editor->ObjectiveShown);
    SetLabel(_objectiveText, Editor->ObjectiveLabel());
}

void DynamicSessionParametersView::SetMutators(
    const std::vector<std::shared_ptr<const data::Mutator>>& mutators) {
    if (!Editor) return;
    Editor->SetMutators(mutators);
    // An index into the old list could point to another mutator or past the end of the new one, so
    // the choice returns to the first entry.
    Editor->MutatorIndex = 0;
    if (_mutatorView != nullptr) _mutatorView->Init(nullptr, 0, Editor->MutatorTexts());
}

void DynamicSessionParametersView::SetDefaultSessionParameters(const data::GameMode* mode) {
    if (!Editor || mode == nullptr) return;
    // The mutator and the toggles keep what the player chose.
    if (_mutatorView != nullptr) Editor->MutatorIndex = _mutatorView->Iterator();
    // Mutator and duration are read back before the defaults are applied. The power-up, fuel cap
    // and objective positions are not, so ShowEditor replaces those with what the editor holds
    // afterwards.
    if (_durationView != nullptr) Editor->DurationIndex = _durationView->Iterator();
    Editor->SetDefaultSessionParameters(mode);
    ShowEditor();
}

void DynamicSessionParametersView::RestoreParameters(const nlohmann::json& record) {
    if (!Editor) return;
    // The toggles are copied into the editor first, so whatever Restore leaves unchanged comes
    // back as it was on screen.
    if (_fillBotsButton != nullptr) Editor->FillBots = _fillBotsButton->IsToggled();
    if (_pauseOnDisconnectButton != nullptr)
        Editor->PauseOnDisconnect = _pauseOnDisconnectButton->IsToggled();
    Editor->Restore(record);
    if (_fillBotsButton != nullptr) _fillBotsButton->SetToggle(Editor->FillBots);
    if (_pauseOnDisconnectButton != nullptr) _pauseOnDisconnectButton->SetToggle(Editor->PauseOnDisconnect);
    ShowEditor();
}

void DynamicSessionParametersView::SetInteractable(bool isInteractable) {
    for (IteratingListView* view : {_durationView, _powerupView, _objectiveView})
        if (view != nullptr) view->SetInteractable(isInteractable);
    if (_fillBotsButton != nullptr) _fillBotsButton->SetInteractable(isInteractable);
    if (_pauseOnDisconnectButton != nullptr) _pauseOnDisconnectButton->SetInteractable(isInteractable);
}

// Although const, this writes the positions on screen into the shared Editor before building the
// result. Without an Editor it returns default parameters.
game::DynamicSessionParameters DynamicSessionParametersView::Parameters() const {
    if (!Editor) return {};
    MatchSettingsEditor& editor = *Editor;
    // A missing picker keeps the editor's own index. The toggles below differ: a missing one
    // counts as off.
    const auto at = [](const IteratingListView* view, int fallback) {
        return view != nullptr ? view->Iterator() : fallback;
    };
    editor.DurationIndex = at(_durationView, editor.DurationIndex);
    editor.PowerupIndex = at(_powerupView, editor.PowerupIndex);
    editor.ObjectiveIndex = at(_objectiveView, editor.ObjectiveIndex);
    editor.FuelCapIndex = at(_fuelCapView, editor.FuelCapIndex);
    editor.MutatorIndex = at(_mutatorView, editor.MutatorIndex);
    editor.FillBots = _fillBotsButton != nullptr && _fillBotsButton->IsToggled();
    editor.PauseOnDisconnect = _pauseOnDisconnectButton != nullptr && _pauseOnDisconnectButton->IsToggled();
    return editor.Parameters();
}

// The local game screen.

void LoopbackMenu::Initialize() {
    MenuView::Initialize();
    if (!DataService || !BuildSettings) return;
    if (_mapSelector != nullptr) {
        // Listed before the mode picker is built: ListMaps notes whether the list is for survival,
        // and OnModeChanged compares with that to see if a new list is needed.
        ListMaps(BuildSettings->LoopbackGameMode == data::LoopbackGameMode::Survival);
        FillMaps();
    }
    if (_sessionParametersView != nullptr) {
        std::vector<std::shared_ptr<const data::Mutator>> mutators;
        if (const auto rows = DataService->Mutators())
            for (const auto& row : *rows) mutators.push_back(row);
        // Must come before the stored settings are restored below, since SetMutators puts the
        // mutator index back to 0.
        _sessionParametersView->SetMutators(mutators);
    }
    if (_modeSelector != nullptr) {
        _gameModes.clear();
        std::vector<std::string> names;
        if (const auto modes = DataService->GameModes()) {
            for (const auto& mode : *modes) {
                // A mode the in-process server has no template for could not start.
                if (mode->ID <= 0 || (CanHostMode && !CanHostMode(mode->ID))) continue;
                // Modes and names grow together, skipped modes being in neither, so the picker's
                // index is also the index into _gameModes.
                _gameModes.push_back(mode);
                names.push_back(Localization ? Localization->Translate(mode->Name) : mode->Name);
            }
        }
        // The stored mode with its defaults; a stale one falls back to team deathmatch, else the first (the
        // first mode's defaults are not applied on the way).
        const int kept = IndexOfID(_gameModes, std::int32_t(BuildSettings->LoopbackGameMode));
        // If the stored mode is missing and the default sits at position 2, the picker starts at
        // 2. If both are missing the result is -1, which the max below turns into 0.
        const int stored = kept >= 0 ? kept : IndexOfID(_gameModes, DefaultGameModeID);
        _modeSelector->Init([this](int at) { OnModeChanged(at); }, std::max(0, stored), std::move(names));
        // The match settings the last create stored were made for the kept mode: shown over its defaults,
        // so the menus built again after a match keep them.
        if (kept >= 0 && _sessionParametersView != nullptr && BuildSettings->DynamicSessionParameters)
            _sessionParametersView->RestoreParameters(*BuildSettings->DynamicSessionParameters);
    }
}

// Keeps every map that suits the mode, without asking whether it can be hosted. That test is left
// to FillMaps, which can then be repeated without reading the static data again.
void LoopbackMenu::ListMaps(bool survival) {
    _survivalMaps = survival;
    // Emptied before the early return, so missing map data gives an empty list and not the one of
    // the previous mode.
    _staticMaps.clear();
    const auto maps = DataService->Maps();
    if (!maps) return;
    const auto stages = DataService->Stages();
    // Survival is played on a stage: only the maps a stage names can make its room.
    const auto hasStage = [&stages](std::int32_t mapID) {
        // Without stage data no map qualifies, and the survival list is empty.
        return stages && std::any_of(stages->begin(), stages->end(),
                                     [mapID](const auto& stage) { return stage && stage->MapID == mapID; });
    };
    for (const auto& map : *maps) {
        if (survival && !hasStage(map->ID)) continue;
        _staticMaps.emplace_back(map->ID, map->Asset);
    }
}

void LoopbackMenu::FillMaps() {
    // Only the maps a match can be made on are offered (offline: those whose arena ships).
    _mapNames.clear();
    _mapIDs.clear();
    for (const auto& [id, asset] : _staticMaps) {
        if (CanHostMap && !CanHostMap(id)) continue;
        // IDs and names must stay in step, because OnMapChanged uses the picker's index to look up
        // the ID.
        _mapIDs.push_back(id);
        _mapNames.push_back(asset);
    }
    auto stored = std::find(_mapIDs.begin(), _mapIDs.end(), std::int32_t(BuildSettings->LoopbackMap));
    // A stored map not offered: the default map, else the first offered one, so that create starts a match.
    // While none is offered (the arenas not read yet) the picker shows none and the stored choice stays;
    // the start then says that the map cannot be played offline.
    if (stored == _mapIDs.end()) stored = std::find(_mapIDs.begin(), _mapIDs.end(), DefaultMapID);
    // Applies only when CanHostMap turned every map down or none was listed; a missing default in
    // a list that has entries goes on to the first entry.
    if (stored == _mapIDs.end() && _mapIDs.empty() && CanHostMap) {
        _mapSelector->Init(nullptr, 0, _mapNames);
        if (_mapSelector->TextRef != nullptr) _mapSelector->TextRef->SetText("");
        // Makes OnMenuTransitionIn fill the picker again the next time the menu is entered.
        _mapsPending = true;
        return;
    }
    _mapsPending = false;
    // With offered IDs 3, 5, 8 and a stored 5 the index is 1. With a stored 9 and no default among
    // them, the search ends at end() and the index is 0.
    const int index = stored != _mapIDs.end() ? int(stored - _mapIDs.begin()) : 0;
    _mapSelector->Init([this](int at) { OnMapChanged(at); }, index, _mapNames);
}

void LoopbackMenu::OnMenuTransitionIn(const void*) {
    // Only a pending list is filled again; a picker that already offers maps is left as it stands
    // when the menu is entered.
    if (_mapsPending && _mapSelector != nullptr && BuildSettings) FillMaps();
}

void LoopbackMenu::OnMapChanged(int index) {
    // The range check also covers an empty list, where no index is valid.
    if (index < 0 || std::size_t(index) >= _mapIDs.size() || !BuildSettings) return;
    BuildSettings->LoopbackMap = data::LoopbackMap(_mapIDs[std::size_t(index)]);
}

void LoopbackMenu::OnModeChanged(int index) {
    if (index < 0 || std::size_t(index) >= _gameModes.size() || !BuildSettings) return;
    const auto& mode = _gameModes[std::size_t(index)];
    BuildSettings->LoopbackGameMode = data::LoopbackGameMode(mode->ID);
    // The defaults of the new mode are applied before the maps are looked at, and replace settings
    // made for the previous mode.
    if (_sessionParametersView != nullptr) _sessionParametersView->SetDefaultSessionParameters(mode.get());
    const bool survival = BuildSettings->LoopbackGameMode == data::LoopbackGameMode::Survival;
    // The map list depends only on survival or not, so a change between two other modes leaves the
    // picker and its chosen map alone.
    if (_mapSelector != nullptr && survival != _survivalMaps) {
        ListMaps(survival);
        FillMaps();
    }
}

// Writes the record that Initialize restores when the menus are built again. The values are taken
// from the widgets at this moment, so later changes need another call.
void LoopbackMenu::StoreParameters() {
    if (!BuildSettings || _sessionParametersView == nullptr) return;
    BuildSettings->DynamicSessionParameters = SessionParametersJson(_sessionParametersView->Parameters());
}

// The play-mode screen.

std::string PlayModeMenu::Translate(const std::string& key,
                                    const std::vector<std::string>& parameters) const {
    // Without a localization the key itself is shown and the parameters are dropped.
    return Localization ? Localization->Translate(key, parameters) : key;
}

void PlayModeMenu::Initialize() {
    MenuView::Initialize();
    const auto bind = [this](engine::ui::Button* button, vireo::ScreenId screen) {
        if (button == nullptr) return;
        // Button and token are kept together so that OnDestroy can remove the listener, which
        // captures this.
        _clicks.emplace_back(button, button->onClick.Add([this, screen] {
            if (RequestActiveMenuSignal)
                RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, screen, nullptr);
        }));
    };
    bind(_versusButton, vireo::ScreenId::VersusMode);
    bind(_survivalButton, vireo::ScreenId::Survival);
    bind(_customButton, vireo::ScreenId::CustomGames);
}

void PlayModeMenu::OnDestroy() {
    for (const auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    MenuView::OnDestroy();
}

void PlayModeMenu::OnMenuTransitionIn(const void*) {
    RefreshCards();
}

// Works in two stages to stay cheap when repeated: the stored choices are read again after a
// preferences change, and the marks, buttons and badge are updated on each call, but the texts are
// rebuilt only when their rows or the language differ.
void PlayModeMenu::RefreshCards() {
    if (!PlayerCache) return;
    // The stored choices are read again only once the preferences changed.
    const std::uint64_t preferences = engine::PlayerPrefs::Revision();
    if (_choices.Preferences != preferences) {
        StoredChoices& stored = _choices;
        stored.Selection = PlayerCache->GetPlayModeSelection();
        // The list is reused, so the old modes have to go before the new ones are added.
        stored.VersusModes.clear();
        for (const zarvo::GameModeType mode : PlayerCache->GetVersusModeSelection())
            stored.VersusModes.push_back(std::int32_t(mode));
        stored.SurvivalStage = PlayerCache->GetSurvivalStageSelection();
        stored.CustomMode = StoredCustomModeID(PlayerCache->GetCustomGameModeSelection());
        stored.LastEventEndSeen = engine::PlayerPrefs::GetInt(HomeActionModel::LastEventEndDateSeen, 0);
        stored.Preferences = preferences;
    }
    const StoredChoices& stored = _choices;
    // Without a party service the player decides alone. A party member without control sees none
    // of the three selection marks.
    const bool control = !PartyService || PartyService->CanControlPlayMode();
    const data::PlayModeType selection = stored.Selection;
    Show(_versusSelected, control && selection == data::PlayModeType::Versus);
    Show(_survivalSelected, control && selection == data::PlayModeType::Survival);
    Show(_customSelected, control && selection == data::PlayModeType::Custom);
    if (_versusButton != nullptr) _versusButton->SetInteractable(control);
    if (_customButton != nullptr) _customButton->SetInteractable(control);
    Show(_selectionDisabled, !control);
    std::int64_t now = 0;
    // The badge stays hidden until the server time is known. With no stored date the default is 0,
    // so a first run shows it as soon as there is a time.
    Show(_newEventsBadge, ServerTime && ServerTime->TryGetServerTime(now) && now > stored.LastEventEndSeen);

    const auto modeRow = [this](std::int32_t id) {
        return DataService ? DataService->GetGameMode(id) : nullptr;
    };
    const auto stage = DataService ? DataService->GetStage(stored.SurvivalStage) : nullptr;
    const auto custom = modeRow(stored.CustomMode);
    // The labels are made again only when a row they name or the language changed.
    _rowsNow.clear();
    // Missing rows are collected as null too, so a row that becomes available later counts as a
    // change and its label is then filled in.
    for (const std::int32_t mode : stored.VersusModes) _rowsNow.push_back(modeRow(mode));
    _rowsNow.push_back(stage);
    _rowsNow.push_back(custom);
    const std::uint64_t language = UiLanguageRevision();
    // Has to stay below the marks and the badge, which can change while rows and language are the
    // same.
    if (_labelsLanguage == language && _rowsNow == _labelRows) return;
    _labelsLanguage = language;
    _labelRows.assign(_rowsNow.begin(), _rowsNow.end());  // both keep their capacity

    const std::vector<std::int32_t>& modes = stored.VersusModes;
    if (modes.empty()) {
        SetLabel(_versusSubtitle, "?");
        SetLabel(_versusDescription, Translate("versus.description"));
    } else if (modes.size() == 1) {
        // If the row is missing, both labels keep their previous text.
        if (const auto row = modeRow(modes.front())) {
            SetLabel(_versusSubtitle, Translate(row->Name));
            SetLabel(_versusDescription, Translate(row->Description));
        }
    } else {
        SetLabel(_versusSubtitle, Translate("general.gamemodecount", {std::to_string(modes.size())}));
        std::string names;
        // Two modes translated as "Duel" and "Siege" give the description "Duel / Siege", while
        // the subtitle above receives "2" as its parameter.
        for (std::size_t i = 0; i < modes.size(); ++i) {
            if (i > 0) names += " / ";
            if (const auto row = modeRow(modes[i])) names += Translate(row->Name);
        }
        SetLabel(_versusDescription, names);
    }
    if (stage) SetLabel(_survivalSubtitle, Translate(stage->Name));
    SetLabel(_survivalDescription, Translate("survival.description"));
    if (custom) SetLabel(_customSubtitle, Translate(custom->Name));
    SetLabel(_customDescription, Translate("custom.description"));
}

}  // namespace skyrend::ui
