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
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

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
    if (TimeText == nullptr || now == _lastShown) return;
    _lastShown = now;
    if (now == 0) {
        TimeText->SetText({});
        return;
    }
    if (_end < 1) return;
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
    if (PressedButton* b = engine::AliveOrNull(InfoButton)) b->ButtonPressed.Remove(_infoToken);
    DataService.reset();
    ZarvoBehaviour::OnDestroy();
}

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

// --- result list -----------------------------------------------------------------------------------------

template <class Row>
Row* LeaderboardResultsList::RowAt(std::vector<Row*>& rows, const std::string& layout, std::size_t index) {
    while (rows.size() <= index) {
        engine::GameObject* made =
            Layouts && ListRoot != nullptr ? Layouts->Instantiate(layout, *ListRoot) : nullptr;
        Row* row = made != nullptr ? made->GetComponent<Row>() : nullptr;
        if (row == nullptr) {
            LogError("Leaderboard: the row {0} could not be made", layout);
            return nullptr;
        }
        rows.push_back(row);
    }
    Row* row = engine::AliveOrNull(rows[index]);
    if (row != nullptr) ShowNode(&row->GetGameObject(), true);
    return row;
}

void LeaderboardResultsList::HideAll() {
    for (auto* row : _players)
        if (engine::IsAlive(row)) ShowNode(&row->GetGameObject(), false);
    for (auto* row : _gameModes)
        if (engine::IsAlive(row)) ShowNode(&row->GetGameObject(), false);
    for (auto* row : _survival)
        if (engine::IsAlive(row)) ShowNode(&row->GetGameObject(), false);
    _count = 0;
}

void LeaderboardResultsList::PopulatePlayers(
    const std::vector<std::shared_ptr<data::ProfileData>>& users,
    const std::map<std::int32_t, std::shared_ptr<data::ClanData>>& clans, std::int32_t localUserID) {
    HideAll();
    for (const auto& user : users) {
        if (!user) continue;
        LeaderboardPlayerEntry* row = RowAt(_players, PlayerRowLayout, static_cast<std::size_t>(_count));
        if (row == nullptr) break;
        const auto clan = clans.find(user->ClanID);
        row->Populate(user, clan != clans.end() ? clan->second : nullptr, user->ValorRanked,
                      user->UserID == localUserID);
        row->ProfilePressed.Clear();
        row->ProfilePressed.Add([this](LeaderboardPlayerEntry& pressed) {
            if (ProfileRequested && pressed.Profile())
                ProfileRequested(pressed.Profile()->UserID, pressed.ProfileSpinnerTarget);
        });
        ++_count;
    }
}

void LeaderboardResultsList::PopulateClans(const std::vector<std::shared_ptr<data::ClanData>>& clans,
                                           std::int32_t localClanID) {
    HideAll();
    for (const auto& clan : clans) {
        if (!clan) continue;
        LeaderboardPlayerEntry* row = RowAt(_players, PlayerRowLayout, static_cast<std::size_t>(_count));
        if (row == nullptr) break;
        row->ProfilePressed.Clear();
        row->Populate(nullptr, clan, clan->ValorRanking, localClanID != 0 && clan->ClanID == localClanID);
        ++_count;
    }
}

void LeaderboardResultsList::PopulateGameMode(const std::vector<data::GameModeRankingData>& rankings,
                                              std::int32_t localUserID) {
    HideAll();
    for (const auto& ranking : rankings) {
        SocialGameModeListEntry* row = RowAt(_gameModes, GameModeRowLayout, static_cast<std::size_t>(_count));
        if (row == nullptr) break;
        row->Populate(ranking.GamesPlayed, ranking.WLRatio(), ranking.WLScore(), localUserID, ranking.User);
        if (row->LeaderboardRankText != nullptr)
            row->LeaderboardRankText->SetText(std::to_string(_count + 1));
        row->EntryPopUpPressed.Clear();
        row->EntryPopUpPressed.Add([this](SocialGameModeListEntry& pressed) {
            if (ProfileRequested && pressed.Profile())
                ProfileRequested(pressed.Profile()->UserID, pressed.Spinner);
        });
        ++_count;
    }
}

void LeaderboardResultsList::PopulateSurvival(
    const std::vector<std::shared_ptr<data::SurvivalRankingData>>& rankings, std::int32_t localUserID) {
    HideAll();
    for (const auto& ranking : rankings) {
        if (!ranking) continue;
        SocialSurvivalListEntry* row = RowAt(_survival, SurvivalRowLayout, static_cast<std::size_t>(_count));
        if (row == nullptr) break;
        row->Populate(ranking->Waves, ranking->Time, ranking->Score, localUserID,
                      ranking->Users ? *ranking->Users : std::vector<std::shared_ptr<data::UserProfile>>{});
        if (row->LeaderboardRankText != nullptr)
            row->LeaderboardRankText->SetText(std::to_string(_count + 1));
        ++_count;
    }
}

void LeaderboardResultsList::OnDestroy() {
    _players.clear();
    _gameModes.clear();
    _survival.clear();
    Layouts.reset();
    ZarvoBehaviour::OnDestroy();
}

// --- screen ----------------------------------------------------------------------------------------------

std::string LeaderboardView::Translate(const std::string& key) const {
    return TranslateWith(Localization.get(), key);
}

void LeaderboardView::Awake() {
    const auto hook = [this](PressedButton* button, std::function<void()> action) {
        if (button == nullptr) return;
        _buttonTokens.emplace_back(
            button, button->ButtonPressed.Add([action = std::move(action)](PressedButton&) { action(); }));
    };
    hook(_versusTab, [this] { OnVersusTabPressed(); });
    hook(_survivalTab, [this] { OnSurvivalTabPressed(); });
    for (std::size_t i = 0; i < _subTabs.size(); ++i) {
        const auto target =
            static_cast<SocialMenuTab>(static_cast<int>(SocialMenuTab::SurvivalSolo) + static_cast<int>(i));
        hook(_subTabs[i], [this, target] { OnSubTabPressed(target); });
    }
    if (_sideBar != nullptr)
        _sideBarToken = _sideBar->TabButtonPressed.Add([this](std::int32_t id) { OnSideBarTabSelected(id); });
    if (_resultList != nullptr)
        _resultList->ProfileRequested = [this](std::int32_t userID, SpinnerTarget*) {
            if (!RequestActiveMenuSignal) return;
            _profileContext = userID;
            RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::Profile, &_profileContext);
        };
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
    if (_contextToken != 0) Context->UnRegisterForLeaderboardUpdates(_contextToken);
    _contextToken = registered ? Context->RegisterForLeaderboardUpdates([this](LeaderboardContextData& data) {
        OnCurrentSeasonDataReceived(data);
    })
                               : 0;
}

void LeaderboardView::OnMenuTransitionIn(const void*) {
    ShowNode(_noContentsGroup, false);
    _failureShown = false;
    Register(true);
    if (Context) Context->UpdateLeaderboard();
    if (_firstActivation) {
        _firstActivation = false;
        SwitchToTabVersus();
    } else {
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
        if (!ServerTime || !ServerTime->TryGetServerTime(now)) now = 0;
        _seasonView->UpdateClock(now);
    }
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    if (pad != nullptr && (pad->WasPressedThisFrame(engine::GamepadButton::LeftShoulder) ||
                           pad->WasPressedThisFrame(engine::GamepadButton::RightShoulder))) {
        if (_mainTab == SurvivalTabIndex)
            OnVersusTabPressed();
        else
            OnSurvivalTabPressed();
    }
}

void LeaderboardView::OnDestroy() {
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
    if (!leaderboardData.SeasonData || leaderboardData.ReceivedTimestamp == _receivedTimestamp) {
        // Nothing to show and nothing coming: the failed call's toast, once per visit.
        if (!_data && Context && Context->LastRequestFailed() && !_failureShown && Toast) {
            _failureShown = true;
            Toast->Display(Translate(Spinner::ServiceNotAvailableTerm), 1.5f);
        }
        return;
    }
    _data = &leaderboardData;
    _receivedTimestamp = leaderboardData.ReceivedTimestamp;
    _playerCacheDirty = true;
    RefreshTab();
}

void LeaderboardView::RefreshTab() {
    if (!_data) return;  // the tab chosen is kept for when data arrives
    const int tab = _mainTab;
    _mainTab = -1;
    if (_seasonView != nullptr && _data->SeasonData) _seasonView->Populate(*_data->SeasonData, false);
    if (tab == SurvivalTabIndex)
        SwitchToTabSurvival();
    else if (tab == VersusTabIndex)
        SwitchToTabVersus();
    else
        LogError("Unknown tab index: {0}", tab);
}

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
    if (!_data) {
        _mainTab = VersusTabIndex;
        ShowLoading();
        return;
    }
    SelectMainTab(VersusTabIndex);
    if (_playerCacheDirty && RemoteCache) {
        for (const auto& user : _data->Users) {
            if (!user || user->ClanID == 0 || RemoteCache->GetClan(user->ClanID)) continue;
            const auto clan = _data->ClanLookup.find(user->ClanID);
            if (clan != _data->ClanLookup.end()) RemoteCache->SetClan(clan->second, false);
        }
        _playerCacheDirty = false;
    }
    std::vector<SocialMenuSideBarData> tabs;
    tabs.push_back({LeaderboardRules::PlayerValorSideBarIndex, Translate(PlayersTerm), nullptr, 0});
    tabs.push_back({LeaderboardRules::ClanValorSideBarIndex, Translate(ClansTerm), nullptr, 0});
    const std::int32_t local = Context ? Context->LocalUserID() : 0;
    if (const auto modes = DataService ? DataService->GameModes() : nullptr)
        for (const auto& mode : *modes) {
            if (!mode || !mode->IsVisible) continue;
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
            if (const auto map = DataService->GetMap(stage->MapID); map && MapThumbAtlas)
                thumb = MapThumbAtlas->GetSprite(LeaderboardRules::MapThumbName(map->Name));
            tabs.push_back({stage->ID, Translate(stage->Name), std::move(thumb),
                            LeaderboardRules::SurvivalBestPosition(*_data, stage->ID, local)});
        }
    if (_sideBar != nullptr) _sideBar->Populate(std::move(tabs), SideBarType::Survival);
    PopulateListContents();
}

void LeaderboardView::PopulateListContents() {
    if (!_data) return;
    const std::int32_t local = Context ? Context->LocalUserID() : 0;
    std::int32_t selected = 0;
    if (_mainTab == SurvivalTabIndex) {
        selected = _sideBarSelection[1] != 0 ? _sideBarSelection[1] : 1;
        _subTab = LeaderboardRules::SurvivalTabOrSolo(_subTab);
        const int players = LeaderboardRules::PlayerCount(_subTab);
        std::vector<std::shared_ptr<data::SurvivalRankingData>> rankings;
        for (const auto& board : _data->Survival)
            if (board && board->StageID == selected && board->PlayerCount == players && board->Rankings)
                rankings.insert(rankings.end(), board->Rankings->begin(), board->Rankings->end());
        if (_resultList != nullptr) _resultList->PopulateSurvival(rankings, local);
        ShowNode(_notInClanEntry, false);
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
            const auto clan = user && user->ClanData ? user->ClanData->Clan : nullptr;
            if (_resultList != nullptr) _resultList->PopulateClans(_data->Clans, clan ? clan->ClanID : 0);
            notInClan = clan == nullptr;
        } else if (selected == LeaderboardRules::PlayerValorSideBarIndex) {
            if (_resultList != nullptr) _resultList->PopulatePlayers(_data->Users, _data->ClanLookup, local);
        } else {
            std::vector<data::GameModeRankingData> rankings;
            for (const auto& board : _data->GameModes)
                if (board && board->GameModeID + LeaderboardRules::GameModeSideBarIndexOffset == selected) {
                    if (board->Rankings) rankings = *board->Rankings;
                    break;
                }
            if (_resultList != nullptr) _resultList->PopulateGameMode(rankings, local);
        }
        ShowNode(_notInClanEntry, notInClan);
    }
    if (_sideBar != nullptr) _sideBar->SelectOnly(selected);
    ShowNode(_noContentsGroup, _resultList == nullptr || !_resultList->HasContents());
}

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
    if (target == _subTab) return;
    if (_subTabSound) _subTabSound();
    _subTab = target;
    PopulateListContents();
}

}  // namespace skyrend::ui
