#pragma once
// The leaderboard screen (screen Leaderboard): two main tabs, versus (the valor boards of players and
// clans and one board per visible game mode) and survival (one board per stage, each in four squad sizes
// picked by the sub tabs); a side bar of the current tab's boards, each with the local player's position;
// the selected board's rows in the shared result list; and the season header with its info dialog and
// countdown. The data comes from the leaderboard context, polled every frame while the screen is in view, and
// is taken only when its ReceivedTimestamp is new. Main, sub and side-bar choices are kept across visits.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "ui/leaderboard/LeaderboardContext.h"
#include "ui/leaderboard/LeaderboardRows.h"
#include "ui/menus/MenuView.h"
#include "ui/overlays/MenuToast.h"

namespace engine {
class GameObject;
class InputSystem;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace skyrend::app {
class BadgeAtlas;
class GameModeSpriteAtlas;
class MapThumbAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
class PlayerCache;
class RemoteCache;
class ServerTime;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class PressedButton;
class SocialSearchResultsList;

// The time left until the season's end, by its two largest units.
class SeasonCountdownClock final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* TimeText = nullptr;
    std::shared_ptr<zarvo::ILocalization> Localization;  // injected

    void Populate(std::int64_t endDate) { _end = endDate; }
    void UpdateClock(std::int64_t now);

protected:
    void Awake() override;

private:
    std::int64_t _lastShown = -1;
    std::int64_t _end = 0;
};

class SeasonView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* CurrentSeasonTerm = "leaderboards.currentseason";
    static constexpr const char* PreviousSeasonTerm = "leaderboards.previousseason";

    engine::ui::Text* TypeText = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::GameObject* CountdownLayout = nullptr;
    SeasonCountdownClock* Clock = nullptr;
    PressedButton* InfoButton = nullptr;
    engine::GameObject* InfoDialog = nullptr;
    engine::ui::Text* InfoText = nullptr;
    std::shared_ptr<data::IDataService> DataService;     // injected
    std::shared_ptr<zarvo::ILocalization> Localization;  // injected

    // An unknown season shows the type alone, no name, info or countdown.
    void Populate(const data::SeasonData& season, bool usePreviousSeason);
    void UpdateClock(std::int64_t now);
    void TurnOffInfoDialogue();
    void SetSeasonAsCurrent(bool isCurrent);
    bool InfoShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _infoToken = 0;
};

class LeaderboardView final : public MenuView {
public:
    static constexpr int VersusTabIndex = 0;
    static constexpr int SurvivalTabIndex = 1;
    static constexpr const char* VersusRankingsTerm = "leaderboards.versusrankings";
    static constexpr const char* SurvivalRankingsTerm = "leaderboards.survivalrankings";
    static constexpr const char* PlayersTerm = "leaderboards.players";
    static constexpr const char* ClansTerm = "leaderboards.clans";

    // Designer references; any may be missing.
    PressedButton* _versusTab = nullptr;
    PressedButton* _survivalTab = nullptr;
    engine::GameObject* _versusSelected = nullptr;
    engine::GameObject* _survivalSelected = nullptr;
    // Solo, duo, trio and quad, with their selected marks.
    std::vector<PressedButton*> _subTabs;
    std::vector<engine::GameObject*> _subTabSelected;
    engine::GameObject* _mainContent = nullptr;
    engine::GameObject* _loadingGroup = nullptr;
    engine::GameObject* _subTabRow = nullptr;
    SeasonView* _seasonView = nullptr;
    engine::ui::Text* _sideBarHeader = nullptr;
    SocialMenuSideBarContent* _sideBar = nullptr;
    // The shared result list: players, clans, survival and game-mode rankings.
    SocialSearchResultsList* _resultList = nullptr;
    engine::GameObject* _noContentsGroup = nullptr;
    engine::GameObject* _notInClanEntry = nullptr;
    std::function<void()> _mainTabSound, _sideBarTabSound, _subTabSound;

    // Injected; any may be missing.
    std::shared_ptr<ILeaderboardContext> Context;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::MapThumbAtlas> MapThumbAtlas;
    std::shared_ptr<app::GameModeSpriteAtlas> GameModeSpriteAtlas;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<IMenuToast> Toast;
    // The gamepad's shoulders switch the main tab; the UI system's input when left unset.
    const engine::InputSystem* Input = nullptr;

    int MainTab() const { return _mainTab; }
    SocialMenuTab SubTab() const { return _subTab; }
    const LeaderboardContextData* Data() const { return _data; }
    void OnCurrentSeasonDataReceived(LeaderboardContextData& leaderboardData);
    void OnVersusTabPressed();
    void OnSurvivalTabPressed();
    void OnSideBarTabSelected(std::int32_t id);
    void OnSubTabPressed(SocialMenuTab target);
    void SwitchToTabVersus();
    void SwitchToTabSurvival();
    void RefreshTab();
    void PopulateListContents();

protected:
    void Awake() override;
    void Initialize() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key) const;
    void ShowLoading();
    void SelectMainTab(int tab);
    void Register(bool registered);

    LeaderboardContextData* _data = nullptr;
    int _mainTab = VersusTabIndex;
    bool _firstActivation = true;
    bool _playerCacheDirty = true;
    std::int64_t _receivedTimestamp = 0;
    SocialMenuTab _subTab = SocialMenuTab::SurvivalSolo;
    std::array<std::int32_t, 2> _sideBarSelection{0, 0};
    int _contextToken = 0;
    bool _failureShown = false;
    std::vector<std::pair<PressedButton*, engine::EventToken>> _buttonTokens;
    engine::EventToken _sideBarToken = 0;
};

}  // namespace skyrend::ui
