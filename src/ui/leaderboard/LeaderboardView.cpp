/*
 * Runs the leaderboard screen: a season header with a countdown, two main tabs, a side bar of
 * boards and one shared result list. Data arrives through the callback registered with the
 * context, which stores a pointer to it and calls RefreshTab; that goes through the current tab's
 * switch method, which rebuilds the side bar and ends in PopulateListContents. Presses on the side
 * bar or a sub-tab only store the choice and refill the list. Until data arrives, a chosen tab is
 * merely remembered behind the loading group. The callback is registered only while the menu is
 * shown.
 */
#include "ui/leaderboard/LeaderboardView.h"

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/GameModeLeaderboardData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/social/SocialSearch.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Without a localization the key itself is shown, so a label is never left blank for that reason.
std::string TranslateWith(const zarvo::ILocalization* localization, const std::string& key) {
    return localization != nullptr ? localization->Translate(key) : key;
}

}  // namespace

// --- season header ---------------------------------------------------------------------------------------

void SeasonCountdownClock::Awake() {
    if (TimeText == nullptr)
        LogError("_timeText is null!");
    else
        TimeText->SetText({});
    ZarvoBehaviour::Awake();
}

void SeasonCountdownClock::UpdateClock(std::int64_t now) {
    // Called every frame by the view, so the text is rebuilt only when the time has changed.
    if (TimeText == nullptr || now == _lastShown) return;
    _lastShown = now;
    // Zero stands for "time unknown" and blanks the text; LeaderboardView::Update passes it when
    // the server time cannot be had.
    if (now == 0) {
        TimeText->SetText({});
        return;
    }
    if (_end < 1) return;
    // With an end of 1000 and a time of 940, 60 is left to display; at 1000 or later the text is
    // blank.
    const std::int64_t left = _end - now;
    if (left <= 0 || !Localization) {
        TimeText->SetText({});
        return;
    }
    TimeText->SetText(zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(left), *Localization));
}

void SeasonView::Awake() {
    if (InfoButton != nullptr)
        _infoToken = InfoButton->ButtonPressed.Add([this](PressedButton&) {
            if (InfoDialog != nullptr) InfoDialog->SetActive(!InfoDialog->ActiveSelf());
        });
    ShowNode(InfoDialog, false);
    if (Clock != nullptr) Clock->UpdateClock(0);
    ZarvoBehaviour::Awake();
}

void SeasonView::OnDestroy() {
    // The button may be destroyed before this view, so it is checked first. While it lives its
    // handler must go, because the handler captures this view.
    if (PressedButton* b = engine::AliveOrNull(InfoButton)) b->ButtonPressed.Remove(_infoToken);
    DataService.reset();
    ZarvoBehaviour::OnDestroy();
}

// The received data supplies only the season's ID; name, description and end date come from the
// static data. If the season is not found there, the texts are emptied, the countdown is hidden
// and the clock gets an end of 0.
void SeasonView::Populate(const data::SeasonData& seasonData, bool usePreviousSeason) {
    if (TypeText != nullptr)
        TypeText->SetText(
            TranslateWith(Localization.get(), usePreviousSeason ? PreviousSeasonTerm : CurrentSeasonTerm));
    const auto season = DataService ? DataService->GetSeason(seasonData.ID) : nullptr;
    if (NameText != nullptr)
        NameText->SetText(season ? TranslateWith(Localization.get(), season->Name) : std::string());
    if (InfoText != nullptr)
        InfoText->SetText(season ? TranslateWith(Localization.get(), season->Description) : std::string());
    ShowNode(CountdownLayout, season != nullptr);
    if (Clock != nullptr) Clock->Populate(season ? season->DateEnd : 0);
}

void SeasonView::UpdateClock(std::int64_t now) {
    if (Clock != nullptr) Clock->UpdateClock(now);
}

void SeasonView::TurnOffInfoDialogue() {
    ShowNode(InfoDialog, false);
}

void SeasonView::SetSeasonAsCurrent(bool isCurrent) {
    ShowNode(CountdownLayout, isCurrent);
}

bool SeasonView::InfoShown() const {
    return InfoDialog != nullptr && InfoDialog->ActiveSelf();
}

// --- screen ----------------------------------------------------------------------------------------------

std::string LeaderboardView::Translate(const std::string& key) const {
    return TranslateWith(Localization.get(), key);
}

void LeaderboardView::Awake() {
    // Buttons that are not set are skipped. Each token is kept with its button so that OnDestroy
    // can remove exactly the handlers added here.
    const auto hook = [this](PressedButton* button, std::function<void()> action) {
        if (button == nullptr) return;
        _buttonTokens.emplace_back(
            button, button->ButtonPressed.Add([action = std::move(action)](PressedButton&) { action(); }));
    };
    hook(_versusTab, [this] { OnVersusTabPressed(); });
    hook(_survivalTab, [this] { OnSurvivalTabPressed(); });
    for (std::size_t i = 0; i < _subTabs.size(); ++i) {
        // The sub-tabs must be listed in squad-size order: index 0 becomes SurvivalSolo (10) and
        // index 2 becomes SurvivalTrio (12). The lambda copies the target, as it outlives this
        // loop.
        const auto target =
            static_cast<SocialMenuTab>(static_cast<int>(SocialMenuTab::SurvivalSolo) + static_cast<int>(i));
        hook(_subTabs[i], [this, target] { OnSubTabPressed(target); });
    }
    if (_sideBar != nullptr)
        _sideBarToken = _sideBar->TabButtonPressed.Add([this](std::int32_t id) { OnSideBarTabSelected(id); });
    MenuView::Awake();
}

void LeaderboardView::Initialize() {
    if (!Context) LogError("LeaderboardContext is null!");
    ShowLoading();
}

void LeaderboardView::ShowLoading() {
    ShowNode(_mainContent, false);
    ShowNode(_loadingGroup, true);
}

void LeaderboardView::Register(bool registered) {
    if (!Context) return;
    // Dropping the old registration first keeps it to one at a time, even if the view is
    // registered twice in a row. A token of 0 means none is held.
    if (_contextToken != 0) Context->UnRegisterForLeaderboardUpdates(_contextToken);
    _contextToken = registered ? Context->RegisterForLeaderboardUpdates([this](LeaderboardContextData& data) {
        OnCurrentSeasonDataReceived(data);
    })
                               : 0;
}

void LeaderboardView::OnMenuTransitionIn(const void*) {
    ShowNode(_noContentsGroup, false);
    _failureShown = false;
    // Registering comes before the update request, so an answer given during that call would
    // already find the callback in place.
    Register(true);
    if (Context) Context->UpdateLeaderboard();
    if (_firstActivation) {
        _firstActivation = false;
        SwitchToTabVersus();
    } else {
        // Later visits redraw the tab that was left open. This is needed because the data callback
        // ignores data whose timestamp has already been handled.
        RefreshTab();
    }
}

void LeaderboardView::OnMenuTransitionOut() {
    Register(false);
}

void LeaderboardView::Update() {
    if (!InView()) return;
    if (Context) Context->UpdateLeaderboard();
    if (_data && _seasonView != nullptr) {
        std::int64_t now = 0;
        // Whatever a failed call left in the variable is replaced by 0, which the clock shows as
        // blank.
        if (!ServerTime || !ServerTime->TryGetServerTime(now)) now = 0;
        _seasonView->UpdateClock(now);
    }
    // An input system set on the view takes precedence; otherwise the current UI system's is used,
    // and with neither the gamepad check is skipped.
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    // With just two main tabs, either shoulder button simply moves to the other one.
    if (pad != nullptr && (pad->WasPressedThisFrame(engine::GamepadButton::LeftShoulder) ||
                           pad->WasPressedThisFrame(engine::GamepadButton::RightShoulder))) {
        if (_mainTab == SurvivalTabIndex)
            OnVersusTabPressed();
        else
            OnSurvivalTabPressed();
    }
}

void LeaderboardView::OnDestroy() {
    // Must run before Context is reset: Register returns at once without a context, and the
    // callback, which captures this view, would stay registered.
    Register(false);
    for (auto& [button, token] : _buttonTokens)
        if (PressedButton* b = engine::AliveOrNull(button)) b->ButtonPressed.Remove(token);
    _buttonTokens.clear();
    if (SocialMenuSideBarContent* bar = engine::AliveOrNull(_sideBar))
        bar->TabButtonPressed.Remove(_sideBarToken);
    _data = nullptr;
    Context.reset();
    ServerTime.reset();
    MenuView::OnDestroy();
}

void LeaderboardView::OnCurrentSeasonDataReceived(LeaderboardContextData& leaderboardData) {
    // An unchanged timestamp means this data is already on screen, so the lists are not rebuilt
    // each time the callback runs.
    if (!leaderboardData.SeasonData || leaderboardData.ReceivedTimestamp == _receivedTimestamp) {
        // Nothing to show and nothing coming: the failed call's toast, once per visit.
        if (!_data && Context && Context->LastRequestFailed() && !_failureShown && Toast) {
            _failureShown = true;
            Toast->Display(Translate(Spinner::ServiceNotAvailableTerm), 1.5f);
        }
        return;
    }
    // Only the address is kept, so the context's data must stay alive while the view uses it.
    // Sorting the game-mode boards later changes that same object.
    _data = &leaderboardData;
    _receivedTimestamp = leaderboardData.ReceivedTimestamp;
    // Lets the next switch to the versus tab copy this data's clans into the remote cache.
    _playerCacheDirty = true;
    RefreshTab();
}

void LeaderboardView::RefreshTab() {
    if (!_data) return;  // the tab chosen is kept for when data arrives
    const int tab = _mainTab;
    // The switch methods return early when their tab is already current; clearing the index forces
    // them to rebuild it with the new data.
    _mainTab = -1;
    if (_seasonView != nullptr && _data->SeasonData) _seasonView->Populate(*_data->SeasonData, false);
    if (tab == SurvivalTabIndex)
        SwitchToTabSurvival();
    else if (tab == VersusTabIndex)
        SwitchToTabVersus();
    else
        LogError("Unknown tab index: {0}", tab);
}

// Applies what both main tabs share. The switch methods call it only once data is present, since
// it replaces the loading group with the main content.
void LeaderboardView::SelectMainTab(int tab) {
    _mainTab = tab;
    ShowNode(_versusSelected, tab == VersusTabIndex);
    ShowNode(_survivalSelected, tab == SurvivalTabIndex);
    if (_seasonView != nullptr) {
        _seasonView->TurnOffInfoDialogue();
        _seasonView->SetSeasonAsCurrent(true);
    }
    ShowNode(_subTabRow, tab == SurvivalTabIndex);
    ShowNode(_mainContent, true);
    ShowNode(_loadingGroup, false);
    if (_sideBarHeader != nullptr)
        _sideBarHeader->SetText(
            Translate(tab == SurvivalTabIndex ? SurvivalRankingsTerm : VersusRankingsTerm));
}

void LeaderboardView::SwitchToTabVersus() {
    if (_mainTab == VersusTabIndex) return;
    // Remembering the tab is enough here: when data arrives, RefreshTab reads the index and comes
    // back to finish the switch.
    if (!_data) {
        _mainTab = VersusTabIndex;
        ShowLoading();
        return;
    }
    SelectMainTab(VersusTabIndex);
    if (_playerCacheDirty && RemoteCache) {
        for (const auto& user : _data->Users) {
            // Clans already in the cache are left as they are; only missing ones are filled in
            // from the received lookup.
            if (!user || user->ClanID == 0 || RemoteCache->GetClan(user->ClanID)) continue;
            const auto clan = _data->ClanLookup.find(user->ClanID);
            if (clan != _data->ClanLookup.end()) RemoteCache->SetClan(clan->second, false);
        }
        // Done once per received data set. Without a remote cache this block is skipped and the
        // flag stays set for a later switch.
        _playerCacheDirty = false;
    }
    std::vector<SocialMenuSideBarData> tabs;
    // Side bar IDs 1 and 2 are the player and clan boards, and game modes follow with their ID
    // plus 2, so mode 1 becomes 3. PopulateListContents relies on the same offset to find the
    // board again. These two entries carry rank 0, as no position is worked out for them.
    tabs.push_back({LeaderboardRules::PlayerValorSideBarIndex, Translate(PlayersTerm), nullptr, 0});
    tabs.push_back({LeaderboardRules::ClanValorSideBarIndex, Translate(ClansTerm), nullptr, 0});
    const std::int32_t local = Context ? Context->LocalUserID() : 0;
    if (const auto modes = DataService ? DataService->GameModes() : nullptr)
        for (const auto& mode : *modes) {
            if (!mode || !mode->IsVisible) continue;
            // GameModePosition also sorts the mode's boards in place. PopulateListContents copies
            // them without sorting, so this loop has to run before the list is filled.
            tabs.push_back(
                {mode->ID + LeaderboardRules::GameModeSideBarIndexOffset, Translate(mode->Name),
                 GameModeSpriteAtlas ? GameModeSpriteAtlas->GetGameModeSprite(mode->Asset) : nullptr,
                 LeaderboardRules::GameModePosition(*_data, mode->ID, local)});
        }
    if (_sideBar != nullptr) _sideBar->Populate(std::move(tabs), SideBarType::Versus);
    PopulateListContents();
}

void LeaderboardView::SwitchToTabSurvival() {
    if (_mainTab == SurvivalTabIndex) return;
    if (!_data) {
        _mainTab = SurvivalTabIndex;
        ShowLoading();
        return;
    }
    SelectMainTab(SurvivalTabIndex);
    std::vector<SocialMenuSideBarData> tabs;
    const std::int32_t local = Context ? Context->LocalUserID() : 0;
    if (const auto stages = DataService ? DataService->Stages() : nullptr)
        for (const auto& stage : *stages) {
            if (!stage) continue;
            std::shared_ptr<engine::Sprite> thumb;
            // The thumbnail stays null when the map or the atlas is missing; the stage still gets
            // its tab.
            if (const auto map = DataService->GetMap(stage->MapID); map && MapThumbAtlas)
                thumb = MapThumbAtlas->GetSprite(LeaderboardRules::MapThumbName(map->Name));
            // Stage IDs are used without an offset, as this side bar has no fixed entries. The
            // rank is the best over every squad size, so it does not change with the sub-tab.
            tabs.push_back({stage->ID, Translate(stage->Name), std::move(thumb),
                            LeaderboardRules::SurvivalBestPosition(*_data, stage->ID, local)});
        }
    if (_sideBar != nullptr) _sideBar->Populate(std::move(tabs), SideBarType::Survival);
    PopulateListContents();
}

// Fills the list from the stored choices. The side bar must already hold the current tab's
// entries, because the selection is marked on it at the end; both switch methods populate it
// first.
void LeaderboardView::PopulateListContents() {
    if (!_data) return;
    std::int32_t selected = 0;
    SocialSearchResultsList* list = _resultList;
    if (_mainTab == SurvivalTabIndex) {
        // A stored 0 means nothing has been picked yet, and the stage with ID 1 is taken.
        selected = _sideBarSelection[1] != 0 ? _sideBarSelection[1] : 1;
        // Brings the sub-tab into the solo to quad range, so the player count below is 1 to 4 and
        // one of the sub-tab marks can match.
        _subTab = LeaderboardRules::SurvivalTabOrSolo(_subTab);
        const int players = LeaderboardRules::PlayerCount(_subTab);
        std::vector<std::shared_ptr<data::SurvivalRankingData>> rankings;
        // Rankings of all boards matching both stage and squad size are joined in board order, not
        // merged by position.
        for (const auto& board : _data->Survival)
            if (board && board->StageID == selected && board->PlayerCount == players && board->Rankings)
                rankings.insert(rankings.end(), board->Rankings->begin(), board->Rankings->end());
        if (list != nullptr) {
            list->SetSurvivalListActive();
            list->Populate(std::move(rankings));
        }
        ShowNode(_notInClanEntry, false);
        // For SurvivalTrio, 12 - 10 = 2, so the third mark is shown and the others are hidden.
        for (std::size_t i = 0; i < _subTabSelected.size(); ++i)
            ShowNode(_subTabSelected[i],
                     static_cast<int>(i) ==
                         static_cast<int>(_subTab) - static_cast<int>(SocialMenuTab::SurvivalSolo));
    } else {
        selected =
            _sideBarSelection[0] != 0 ? _sideBarSelection[0] : LeaderboardRules::PlayerValorSideBarIndex;
        bool notInClan = false;
        if (selected == LeaderboardRules::ClanValorSideBarIndex) {
            const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
            // A missing cache, user record or clan each counts as not being in a clan. The notice
            // depends on this only while the clan board is selected.
            notInClan = !(user && user->ClanData && user->ClanData->Clan);
            if (list != nullptr) {
                list->SetClanListActive();
                list->Populate(_data->Clans);
            }
        } else if (selected == LeaderboardRules::PlayerValorSideBarIndex) {
            if (list != nullptr) {
                list->SetPlayerListActive();
                list->Populate(_data->Users);
            }
        } else {
            std::vector<data::GameModeRankingData> rankings;
            for (const auto& board : _data->GameModes)
                if (board && board->GameModeID + LeaderboardRules::GameModeSideBarIndexOffset == selected) {
                    // Copied, because the list takes the vector by move and the cached board must
                    // keep its rankings for the next visit.
                    if (board->Rankings) rankings = *board->Rankings;
                    // The first board of the mode ends the search even if it has no rankings; the
                    // list is then filled with an empty vector.
                    break;
                }
            if (list != nullptr) {
                list->SetGameModeListActive();
                list->Populate(std::move(rankings));
            }
        }
        ShowNode(_notInClanEntry, notInClan);
    }
    if (_sideBar != nullptr) _sideBar->SelectOnly(selected);
    // Asked only after the list has been filled, since the answer depends on its new contents. A
    // list that is not set counts as empty.
    ShowNode(_noContentsGroup, list == nullptr || !list->HasContents());
}

// The shoulder buttons come through here too. The sound plays even if the tab is already open, in
// which case the switch itself does nothing.
void LeaderboardView::OnVersusTabPressed() {
    if (_mainTabSound) _mainTabSound();
    SwitchToTabVersus();
}

void LeaderboardView::OnSurvivalTabPressed() {
    if (_mainTabSound) _mainTabSound();
    SwitchToTabSurvival();
}

void LeaderboardView::OnSideBarTabSelected(std::int32_t id) {
    if (_sideBarTabSound) _sideBarTabSound();
    if (_mainTab == VersusTabIndex || _mainTab == SurvivalTabIndex)
        _sideBarSelection[static_cast<std::size_t>(_mainTab)] = id;
    PopulateListContents();
}

void LeaderboardView::OnSubTabPressed(SocialMenuTab target) {
    // Pressing the open sub-tab is ignored before the sound, unlike the main tabs.
    if (target == _subTab) return;
    if (_subTabSound) _subTabSound();
    _subTab = target;
    // Without data this returns at once, but the sub-tab stored above is used when the list is
    // next filled.
    PopulateListContents();
}

}  // namespace skyrend::ui
