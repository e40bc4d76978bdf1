#pragma once
// The challenge pop-ups, opened by the home screen's challenges badge.
//
// ChallengesPopup lists the open challenges of one tab (daily, weekly, seasonal) on its fixed rows, counts
// down to the tab's reset, marks the tabs and rows whose set the player has not seen (opening a tab writes
// its seen mark to the server-stored preferences when it changes), animates progress that arrives while it
// is open (the "challenges" notification) and swaps rows whose challenge the refresh replaced. A daily
// challenge can be replaced for gold: one price, shown in the confirmation and checked against the
// player's gold; a failed replacement leaves the panel open with the row unchanged.
//
// RedeemChallengesPopup lists every completed challenge not yet collected (expiry is not looked at) and
// collects one per press: a pack opens the item rewards screen at the pack's size, other rewards play the
// store's fountain (shards also count as accrued for the home fountain); a failed collect toasts and
// stays, so the same row can be claimed again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/progression/ChallengeListEntry.h"
#include "ui/rewards/ItemRewards.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class RequestActiveMenuSignal;
}
namespace skyrend::data {
struct AccruedPlayerStats;
class ChallengeProgressChangedSignal;
class ClientAPIService;
class IDataService;
class PlayerCache;
class ServerTime;
}  // namespace skyrend::data
namespace skyrend::online {
class ShowStoreCoinFountainSignal;
}
namespace vireo {
class IBlockingMessage;
}
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class ChallengeDescriptionFormatter;
class IStoreCurrencyView;
class PooledScrollList;
class SpinnerTarget;
class ZarvoToggleGroup;

class ChallengesPopup final : public OtherMenu {
public:
    static constexpr const char* Layout = "ChallengesPopup";
    static constexpr const char* InsufficientGoldTerm = "challenges.insufficientgold";
    static constexpr const char* ResetInTerm = "challenges.dailyresetin";

    // Designer references; any may be missing.
    ZarvoToggleGroup* _tabs = nullptr;
    std::vector<engine::GameObject*> _tabAlerts;
    std::vector<ChallengeListEntry*> _rows;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _resetTimerText = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    engine::GameObject* _replacePanel = nullptr;
    engine::ui::Text* _replaceTimerText = nullptr;
    engine::ui::Button* _replaceConfirmButton = nullptr;
    engine::ui::Button* _replaceCancelButton = nullptr;
    engine::ui::Text* _replaceCostText = nullptr;
    SpinnerTarget* _replaceSpinnerTarget = nullptr;
    float _introNextEntryDelay = 0.1f;
    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<IStoreCurrencyView> CurrencyView;
    std::shared_ptr<ChallengeDescriptionFormatter> Formatter;
    std::shared_ptr<data::ChallengeProgressChangedSignal> ChallengeProgressChangedSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    std::function<bool()> ServiceAvailable;

    void Initialize() override;
    void Dispose() override;
    void OnMenuOpened() override;
    void OnMenuClosed() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    bool OnBack() override;

    // Selects tab 0, 1 or 2 as its toggle would.
    void OpenTab(int tab);
    void OnChallengeSkipPressed(const data::Challenge& challenge);
    void OnReplaceConfirmPressed();
    void OnReplaceCancelPressed();
    void OnChallengeSkipped(const data::APIResponse<data::SkipChallengeResponse>& response);

    ChallengeTab CurrentTab() const { return _currentTab; }
    const ChallengeList& Selected() const { return _selected; }
    bool SkipPending() const { return _hasPendingSkip; }
    bool ReplacePanelShown() const;
    bool IntroRunning() const { return _introIndex.has_value(); }
    std::int32_t ShownPrice() const { return _shownPrice; }

protected:
    void Update() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void PopulateChallengeTypes();
    void SetTabAlerts();
    void OnTogglePressed(int index);
    void StartIntro();
    void StepIntro(float dt);
    void ListenToRow(ChallengeListEntry& row);
    void Tick();
    void OnChallengesChanged();
    void OnChallengeProgressChanged();
    void CloseReplacePanel();
    std::shared_ptr<data::RemoteUserPreferences> Preferences() const;

    challenges::Tabs _tabsLists;
    ChallengeList _selected;
    ChallengeTab _currentTab = ChallengeTab::None;
    std::int32_t _previousLastViewedExpiration = 0;
    std::int64_t _lastDisplayedUnixTime = 0;
    std::optional<data::Challenge> _challengePendingRefresh;
    std::int32_t _shownPrice = 0;
    bool _hasPendingSkip = false;
    bool _listeningToChanges = false;
    std::optional<std::size_t> _introIndex;
    float _introWait = 0.0f;
    std::vector<std::pair<ChallengeListEntry*, engine::EventToken>> _rowSkips;
    engine::EventToken _exitClick = 0, _confirmClick = 0, _cancelClick = 0, _toggleToken = 0;
};

class RedeemChallengesPopup final : public OtherMenu {
public:
    static constexpr const char* Layout = "RedeemChallengesPopup";
    static constexpr float HeaderPaddingHeight = 100.0f;

    // Designer references; any may be missing but the list.
    PooledScrollList* _list = nullptr;
    std::string _entryLayout = "ChallengeRewardEntry";
    engine::ui::ScrollRect* _scrollView = nullptr;
    engine::GameObject* _scrollBar = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    std::function<void()> _claimSound;
    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<ChallengeDescriptionFormatter> Formatter;
    std::shared_ptr<data::AccruedPlayerStats> AccruedPlayerStats;
    std::shared_ptr<online::ShowStoreCoinFountainSignal> ShowStoreFountainSignal;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    std::function<bool()> ServiceAvailable;
    // Makes one row under the list's content.
    std::function<ChallengeListEntry*(engine::Transform& parent)> MakeRow;
    // What the item rewards screen is opened with. The menus' screen stack keeps pointing at it after the
    // pop-up is gone, so the opener hands over one that outlives the pop-up.
    std::shared_ptr<RewardsMenuContext> RewardsContextHolder = std::make_shared<RewardsMenuContext>();

    void Initialize() override;
    void Dispose() override;
    void OnMenuOpened() override;
    void OnChallengeCollectPressed(const data::Challenge& challenge);
    void OnChallengeCollected(const data::APIResponse<data::CollectChallengeResponse>& response);

    const ChallengeList& Completed() const { return _completed; }
    bool CollectPending() const { return _hasPendingCollect; }
    bool Scrollable() const { return _scrollable; }
    const RewardsMenuContext& RewardsContext() const { return *RewardsContextHolder; }
    ChallengeListEntry* Row(int index) const;

private:
    void Toast(const std::string& text) const;
    void BuildCompleted();
    void SetScrollBar();

    ChallengeList _completed;
    bool _hasPendingCollect = false;
    bool _scrollable = false;
    std::optional<data::Challenge> _challengePendingCollect;
    std::vector<std::pair<ChallengeListEntry*, engine::EventToken>> _rowClaims;
    engine::EventToken _exitClick = 0;
};

}  // namespace skyrend::ui
