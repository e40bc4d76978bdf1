/*
 * Runs two pop-ups over the cached challenges: one shows them in three tabs and replaces a daily
 * one for gold, the other lists the finished ones and collects their rewards. Requests follow one
 * pattern in both: a pending flag goes up, the spinner starts, the API service is called, and the
 * reply handler rebuilds the lists from the cache. Lists and rows are matched by position, so a
 * list is rebuilt before its rows are touched. What Initialize and OnMenuOpened register is
 * removed again in Dispose and OnMenuClosed.
 */
#include "ui/progression/ChallengePopups.h"

#include <utility>

#include "app/scenes/SceneSignals.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ClientSignals.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/progression/ChallengeDescriptionFormatter.h"
#include "ui/progression/ValorRoad.h"
#include "ui/store/StorePurchases.h"
#include "ui/widgets/PooledScrollList.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

using valor_road::SetLabel;

namespace {

constexpr const char* MoreThanRows = "There are more challenges than entry slots!";
constexpr const char* TabTitleTerms[] = {"challenges/category.daily", "challenges/category.weekly",
                                         "challenges/category.seasonal"};

// Without a localization the key itself is shown.
std::string Translated(const std::shared_ptr<zarvo::ILocalization>& localization, const std::string& key,
                       const std::vector<std::string>& parameters = {}) {
    return localization ? localization->Translate(key, parameters) : key;
}

// The reference can point into the cache, whose list is replaced by replies, so callers use it at
// once and keep only what they copy out. Missing user data looks the same as having no challenges.
const ChallengeList& CachedChallenges(const data::PlayerCache* cache) {
    static const ChallengeList none;
    return cache != nullptr && cache->UserData && cache->UserData->Challenges ? *cache->UserData->Challenges
                                                                              : none;
}

}  // namespace

// --- the challenges pop-up ---

std::string ChallengesPopup::Translate(const std::string& key,
                                       const std::vector<std::string>& parameters) const {
    return Translated(Localization, key, parameters);
}

// The record is created inside the cache on first use, so a seen mark written through the result
// is found by later calls. Null means there is no cache or no user data.
std::shared_ptr<data::RemoteUserPreferences> ChallengesPopup::Preferences() const {
    if (!PlayerCache || !PlayerCache->UserData) return nullptr;
    if (!PlayerCache->UserData->Preferences)
        PlayerCache->UserData->Preferences = std::make_shared<data::RemoteUserPreferences>();
    return PlayerCache->UserData->Preferences;
}

void ChallengesPopup::Initialize() {
    OtherMenu::Initialize();
    if (_exitButton != nullptr) _exitClick = _exitButton->onClick.Add([this] { Close(); });
    if (_replaceConfirmButton != nullptr)
        _confirmClick = _replaceConfirmButton->onClick.Add([this] { OnReplaceConfirmPressed(); });
    if (_replaceCancelButton != nullptr)
        _cancelClick = _replaceCancelButton->onClick.Add([this] { OnReplaceCancelPressed(); });
    // Progress changes are heard from Initialize to Dispose, while list changes are heard only
    // while the pop-up is open.
    if (ChallengeProgressChangedSignal)
        ChallengeProgressChangedSignal->Register(this, &ChallengesPopup::OnChallengeProgressChanged);
    if (_tabs != nullptr)
        _toggleToken = _tabs->TogglePressed.Add([this](int index) { OnTogglePressed(index); });
    valor_road::Show(_replacePanel, false);
    _selected.clear();
}

void ChallengesPopup::Dispose() {
    if (_exitButton != nullptr && engine::IsAlive(_exitButton)) _exitButton->onClick.Remove(_exitClick);
    if (_replaceConfirmButton != nullptr && engine::IsAlive(_replaceConfirmButton))
        _replaceConfirmButton->onClick.Remove(_confirmClick);
    if (_replaceCancelButton != nullptr && engine::IsAlive(_replaceCancelButton))
        _replaceCancelButton->onClick.Remove(_cancelClick);
    if (ChallengeProgressChangedSignal)
        ChallengeProgressChangedSignal->UnRegister(this, &ChallengesPopup::OnChallengeProgressChanged);
    if (ZarvoToggleGroup* tabs = engine::AliveOrNull(_tabs)) tabs->TogglePressed.Remove(_toggleToken);
    // A reply that comes after the pop-up went finds no one to stop the spinner.
    if (std::exchange(_hasPendingSkip, false) && Spinner) Spinner(false, _replaceSpinnerTarget);
    // A pop-up disposed while open still has to drop its API signal and row listeners. Running
    // this after a normal close is harmless, because the flag and the list it works from are
    // already cleared.
    OnMenuClosed();
    OtherMenu::Dispose();
}

void ChallengesPopup::OnMenuOpened() {
    // The flag keeps a second opening without a close from registering twice.
    if (ClientAPIService && !_listeningToChanges) {
        ClientAPIService->ChallengesChangedSignal().Register(this, &ChallengesPopup::OnChallengesChanged);
        _listeningToChanges = true;
    }
    PopulateChallengeTypes();
    SetTabAlerts();
    // OpenTab returns early for the tab that is already current, so a reopened pop-up would
    // otherwise play no intro. The lists and alerts come first, because OpenTab reads the lists
    // and may change the daily mark.
    _currentTab = ChallengeTab::None;
    OnTogglePressed(0);
}

void ChallengesPopup::OnMenuClosed() {
    if (ClientAPIService && _listeningToChanges)
        ClientAPIService->ChallengesChangedSignal().UnRegister(this, &ChallengesPopup::OnChallengesChanged);
    _listeningToChanges = false;
    // Stops an unfinished intro, so Update does not go on filling the rows of a closed pop-up.
    _introIndex.reset();
    for (auto& [row, token] : _rowSkips)
        if (engine::IsAlive(row)) row->SkipButtonPressed.Remove(token);
    _rowSkips.clear();
}

void ChallengesPopup::OnPointerClick(engine::ui::PointerEventData&) {
    if (AllowExitByExternalTouch) Close();
}

void ChallengesPopup::PopulateChallengeTypes() {
    std::int64_t now = 0;
    // Expiry cannot be judged without the server time, so the former lists are kept.
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) {
        LogError("Unable to retrieve server time!");
        return;
    }
    _tabsLists = challenges::SortIntoTabs(CachedChallenges(PlayerCache.get()), now);
    // `_selected` is a copy of the open tab's list and has to follow each rebuild. With no tab
    // open, OpenTab fills it.
    if (_currentTab != ChallengeTab::None) _selected = _tabsLists.Of(_currentTab);
}

void ChallengesPopup::SetTabAlerts() {
    const auto preferences = Preferences();
    for (int tab = 0; tab < 3; ++tab) {
        if (static_cast<std::size_t>(tab) >= _tabAlerts.size()) break;
        // The first challenge stands for the whole set. Any difference from the mark lights the
        // alert, so a new set shows up without the marks being reset. An empty tab never alerts,
        // and without preferences the mark counts as 0.
        const ChallengeList& list = _tabsLists.Of(ChallengeTab(tab));
        const std::int32_t seen = preferences ? *challenges::SeenMark(*preferences, ChallengeTab(tab)) : 0;
        valor_road::Show(_tabAlerts[tab], !list.empty() && list.front()->ExpirationTime != seen);
    }
}

void ChallengesPopup::OnTogglePressed(int index) {
    if (_tabs != nullptr) _tabs->Select(index);
    if (index >= 0 && index <= 2) OpenTab(index);
}

void ChallengesPopup::OpenTab(int index) {
    if (index < 0 || index > 2) return;
    const ChallengeTab tab = ChallengeTab(index);
    // Serves direct callers; after OnTogglePressed the toggle has already been selected.
    if (_tabs != nullptr && _tabs->Index() != index) _tabs->Select(index);
    if (_currentTab == tab) return;
    _currentTab = tab;
    SetLabel(_titleText, Translate(TabTitleTerms[index]));
    const ChallengeList& list = _tabsLists.Of(tab);
    if (!list.empty()) {
        if (const auto preferences = Preferences()) {
            std::int32_t* mark = challenges::SeenMark(*preferences, tab);
            // The old mark is saved before it is overwritten, because the intro compares each row
            // with it. With a mark of 1000 and a set expiring at 2000, the rows compare against
            // 1000 and get the new badge, while the mark becomes 2000. On the next opening both
            // are 2000 and no badge shows.
            _previousLastViewedExpiration = *mark;
            // Preferences are sent only when the mark changes, so moving between seen tabs makes
            // no request.
            if (*mark != list.front()->ExpirationTime) {
                *mark = list.front()->ExpirationTime;
                // Fire and forget: the marks follow the local record whatever the answer.
                if (ClientAPIService && (!ServiceAvailable || ServiceAvailable()))
                    ClientAPIService->SaveUserPreferences(preferences, [](const data::Response&) {});
                SetTabAlerts();
            }
        }
    }
    _selected = list;
    StartIntro();
    // Tick skips a second it has already drawn. Clearing it shows the new tab's time at once
    // instead of up to a second later.
    _lastDisplayedUnixTime = 0;
    Tick();
}

// Every row is hidden, so a shorter tab leaves none of the former tab's rows behind. A wait of 0
// lets the first row come in during this call.
void ChallengesPopup::StartIntro() {
    for (ChallengeListEntry* row : _rows)
        if (row != nullptr) row->Hide();
    _introIndex = 0;
    _introWait = 0.0f;
    StepIntro(0.0f);
}

void ChallengesPopup::StepIntro(float dt) {
    if (!_introIndex) return;
    _introWait -= dt;
    // The delay is added to the wait rather than assigned, so overrun time carries over and a slow
    // frame can bring in several rows. With a delay of 0.1 and 0.1 still to wait, a frame of 0.25
    // gives -0.15, one row brings it to -0.05, a second to 0.05, and the loop stops.
    while (_introIndex && _introWait <= 0.0f) {
        const std::size_t i = *_introIndex;
        if (i >= _selected.size()) {
            _introIndex.reset();
            return;
        }
        // The index moves on before the row is checked; otherwise `continue` would retry the same
        // missing row without end. A missing row adds no wait, so all surplus challenges are
        // logged in one pass.
        _introIndex = i + 1;
        ChallengeListEntry* row = i < _rows.size() ? _rows[i] : nullptr;
        if (row == nullptr) {
            LogError(MoreThanRows);
            continue;
        }
        row->AnimateIn();
        const data::Challenge& challenge = *_selected[i];
        row->Populate(&challenge, Formatter.get(), _previousLastViewedExpiration != challenge.ExpirationTime);
        ListenToRow(*row);
        _introWait += _introNextEntryDelay;
    }
}

// The same rows are filled again for every tab. Hooking one twice would run the skip handler twice
// for a single press.
void ChallengesPopup::ListenToRow(ChallengeListEntry& row) {
    for (const auto& [listened, token] : _rowSkips)
        if (listened == &row) return;
    _rowSkips.emplace_back(&row, row.SkipButtonPressed.Add([this](const data::Challenge& challenge) {
        OnChallengeSkipPressed(challenge);
    }));
}

void ChallengesPopup::Update() {
    StepIntro(engine::Time::DeltaTime());
    Tick();
}

bool ChallengesPopup::OnBack() {
    // While a replacement is asked the back input cancels it (and is held while its request runs), so it
    // neither closes the pop-up nor reaches the screen behind.
    if (!ReplacePanelShown()) return false;
    OnReplaceCancelPressed();
    return true;
}

void ChallengesPopup::Tick() {
    std::int64_t now = 0;
    // Called every frame, but draws at most once per server second.
    if (!ServerTime || !ServerTime->TryGetServerTime(now) || now == _lastDisplayedUnixTime) return;
    _lastDisplayedUnixTime = now;
    if (_selected.empty() || !Localization) return;
    // The first challenge's expiry stands for the whole tab: with 5000 against a time of 4400, 600
    // seconds are left.
    const auto left = static_cast<std::int32_t>(_selected.front()->ExpirationTime - now);
    const std::string time = zarvo::UIUtilities::ToDisplayTime(left, *Localization);
    SetLabel(_resetTimerText, time);
    SetLabel(_replaceTimerText, Translate(ResetInTerm, {"<color=#ffffff> " + time + "</color>"}));
}

void ChallengesPopup::OnChallengesChanged() {
    PopulateChallengeTypes();
    std::int64_t now = 0;
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) return;
    for (std::size_t i = 0; i < _selected.size(); ++i) {
        ChallengeListEntry* row = i < _rows.size() ? _rows[i] : nullptr;
        if (row == nullptr) {
            LogError(MoreThanRows);
            continue;
        }
        // The row's own copy still has the old expiry after the cache has moved on, so it shows
        // which rows ran out. Those take the challenge now at their position. In the very second
        // of expiry that can be the same challenge, and Repopulate then leaves the content alone.
        if (row->Challenge() && row->Challenge()->ExpirationTime <= now) row->StartRefresh(*_selected[i]);
    }
}

void ChallengesPopup::OnChallengeProgressChanged() {
    // PopulateChallengeTypes reassigns `_selected`, so the old list is copied first; its shared
    // pointers keep the former challenges alive for the comparison.
    const ChallengeList previous = _selected;
    PopulateChallengeTypes();
    for (std::size_t i = 0; i < _selected.size(); ++i) {
        ChallengeListEntry* row = i < _rows.size() ? _rows[i] : nullptr;
        if (row == nullptr || i >= previous.size()) {
            LogError("Mismatch between old/new challenge count and entry slots");
            continue;
        }
        if (!engine::IsAlive(row) || !previous[i]) continue;
        // Rows with equal progress are left alone, so only a real change animates.
        if (previous[i]->Progress != _selected[i]->Progress) row->StartProgressTween(_selected[i]->Progress);
    }
}

bool ChallengesPopup::ReplacePanelShown() const {
    return _replacePanel != nullptr && _replacePanel->ActiveSelf();
}

void ChallengesPopup::OnChallengeSkipPressed(const data::Challenge& challenge) {
    // While a request runs, `_challengePendingRefresh` has to keep naming its challenge, because
    // the reply handler finds the row by that ID. Longer challenges cannot be replaced.
    if (_hasPendingSkip || challenge.Duration != 1) return;
    _challengePendingRefresh = challenge;
    // Makes the next Tick write the panel's timer even within a second already drawn.
    _lastDisplayedUnixTime = 0;
    // A touch outside would close the whole pop-up while the question is open; CloseReplacePanel
    // allows it again.
    AllowExitByExternalTouch = false;
    valor_road::Show(_replacePanel, true);
    _shownPrice =
        challenges::ReplacePrice(challenge, DataService ? DataService->GameConfig().get() : nullptr);
    SetLabel(_replaceCostText, "<sprite name=\"EmojiGold\">" + std::to_string(_shownPrice));
}

void ChallengesPopup::OnReplaceConfirmPressed() {
    if (_hasPendingSkip || !_challengePendingRefresh) return;
    const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
    // The price shown is the price checked.
    if (!profile || profile->Gold < _shownPrice) {
        if (BlockingMessage) BlockingMessage->Display(Translate(InsufficientGoldTerm), ToastDuration);
        return;
    }
    // An unset ServiceAvailable counts as available. This refusal and the one for too little gold
    // both leave the panel open, so the player can retry or cancel.
    if (!ClientAPIService || (ServiceAvailable && !ServiceAvailable())) {
        if (BlockingMessage)
            BlockingMessage->Display(Translate(Spinner::ServiceNotAvailableTerm), ToastDuration);
        return;
    }
    // Raised before the call, so a second press is ignored and a reply that arrives during the
    // call can still lower it.
    _hasPendingSkip = true;
    if (Spinner) Spinner(true, _replaceSpinnerTarget);
    // The reply may come after the pop-up is destroyed. The reference then gives null and the
    // reply is dropped, where a captured `this` would dangle.
    engine::ObjectRef<ChallengesPopup> self(this);
    ClientAPIService->SkipChallenge(*_challengePendingRefresh,
                                    [self](const data::APIResponse<data::SkipChallengeResponse>& reply) {
                                        if (ChallengesPopup* popup = self.Get())
                                            popup->OnChallengeSkipped(reply);
                                    });
}

void ChallengesPopup::OnChallengeSkipped(const data::APIResponse<data::SkipChallengeResponse>& response) {
    if (Spinner) Spinner(false, _replaceSpinnerTarget);
    if (response.Success()) {
        // Closed directly, because OnReplaceCancelPressed does nothing while the pending flag is
        // up.
        CloseReplacePanel();
        if (CurrencyView) CurrencyView->Refresh(true);
        // After the rebuild `_selected` holds the cache's new state, while the row still carries
        // its copy of the replaced challenge. That old ID finds the row, which then takes the
        // challenge at its own position.
        PopulateChallengeTypes();
        if (_challengePendingRefresh)
            for (std::size_t i = 0; i < _rows.size(); ++i) {
                ChallengeListEntry* row = _rows[i];
                if (row == nullptr || !row->Challenge() ||
                    row->Challenge()->ID != _challengePendingRefresh->ID)
                    continue;
                if (i < _selected.size())
                    row->StartRefresh(*_selected[i]);
                else
                    LogError("There are more daily challenges than entry slots!");
                break;
            }
    } else if (BlockingMessage) {
        BlockingMessage->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response),
                                 ToastDuration);
    }
    AllowExitByExternalTouch = true;
    // Lowered last, so skip, confirm and cancel stay blocked until the reply has been handled.
    _hasPendingSkip = false;
}

void ChallengesPopup::OnReplaceCancelPressed() {
    if (_hasPendingSkip) return;
    CloseReplacePanel();
}

void ChallengesPopup::CloseReplacePanel() {
    AllowExitByExternalTouch = true;
    valor_road::Show(_replacePanel, false);
}

// --- the redeem pop-up ---

void RedeemChallengesPopup::Toast(const std::string& text) const {
    // Takes a term, not finished text, since the translation happens here.
    if (BlockingMessage && !text.empty())
        BlockingMessage->Display(Translated(Localization, text), ToastDuration);
}

void RedeemChallengesPopup::Initialize() {
    OtherMenu::Initialize();
    if (_exitButton != nullptr) _exitClick = _exitButton->onClick.Add([this] { Close(); });
    if (_list == nullptr) return;
    // The list gets three callbacks: one makes a row, one fills it for an index and hooks its
    // claim event, one unhooks it on release. Fill and release have to stay paired, or a reused
    // row would report one press several times.
    _list->Init(
        [this](engine::Transform& parent) -> zarvo::MonoPoolable* {
            return MakeRow ? MakeRow(parent) : nullptr;
        },
        [this](zarvo::MonoPoolable& row, int index) {
            auto* entry = dynamic_cast<ChallengeListEntry*>(&row);
            // An index is a position in `_completed`. The negative case is tested before the cast,
            // which would turn it into a huge unsigned number.
            if (entry == nullptr || index < 0 || static_cast<std::size_t>(index) >= _completed.size()) return;
            entry->Populate(_completed[index].get(), Formatter.get(), false);
            _rowClaims.emplace_back(entry, entry->CollectButtonPressed.Add([this](const data::Challenge& c) {
                OnChallengeCollectPressed(c);
            }));
        },
        [this](zarvo::MonoPoolable& row) {
            // The listener is removed inside the predicate because its token is lost once the
            // entry is erased.
            std::erase_if(_rowClaims, [&](const auto& claim) {
                if (claim.first != &row) return false;
                claim.first->CollectButtonPressed.Remove(claim.second);
                return true;
            });
        });
}

void RedeemChallengesPopup::Dispose() {
    if (_exitButton != nullptr && engine::IsAlive(_exitButton)) _exitButton->onClick.Remove(_exitClick);
    for (auto& [row, token] : _rowClaims)
        if (engine::IsAlive(row)) row->CollectButtonPressed.Remove(token);
    _rowClaims.clear();
    // A reply after this point finds no pop-up to stop the spinner. The exchange also lowers the
    // flag, so a repeated Dispose does not stop it again.
    if (std::exchange(_hasPendingCollect, false) && Spinner) Spinner(false, _spinnerTarget);
    OtherMenu::Dispose();
}

void RedeemChallengesPopup::BuildCompleted() {
    _completed = challenges::Collectable(CachedChallenges(PlayerCache.get()));
}

void RedeemChallengesPopup::OnMenuOpened() {
    // Rows are filled by index into `_completed`, so it is built before the list refreshes; the
    // scroll bar depends on the same count.
    BuildCompleted();
    if (_list != nullptr) _list->RefreshList(static_cast<int>(_completed.size()));
    SetScrollBar();
}

void RedeemChallengesPopup::SetScrollBar() {
    const float row = _list != nullptr ? _list->EntrySize() : 0.0f;
    auto* view = _scrollView != nullptr
                     ? _scrollView->GetGameObject().GetComponent<engine::ui::RectTransform>()
                     : nullptr;
    const float height = view != nullptr ? view->GetRect().height : 0.0f;
    // Five rows of 100 make a content height of 500 plus HeaderPaddingHeight. A view of exactly
    // that height still scrolls, and only a taller one does not.
    _scrollable = height <= row * static_cast<float>(_completed.size()) + HeaderPaddingHeight;
    if (_scrollView != nullptr) _scrollView->SetEnabled(_scrollable);
    valor_road::Show(_scrollBar, _scrollable);
}

ChallengeListEntry* RedeemChallengesPopup::Row(int index) const {
    return dynamic_cast<ChallengeListEntry*>(valor_road::LiveRow(_list, index));
}

void RedeemChallengesPopup::OnChallengeCollectPressed(const data::Challenge& challenge) {
    // There is room for one pending challenge, so a second press would overwrite the one whose
    // reply is awaited.
    if (_hasPendingCollect) return;
    if (!ClientAPIService || (ServiceAvailable && !ServiceAvailable())) {
        Toast(Spinner::ServiceNotAvailableTerm);
        return;
    }
    // A copy, because the reply handler still needs the reward after the cache's list has been
    // replaced.
    _challengePendingCollect = challenge;
    _hasPendingCollect = true;
    if (_claimSound) _claimSound();
    if (Spinner) Spinner(true, _spinnerTarget);
    engine::ObjectRef<RedeemChallengesPopup> self(this);
    ClientAPIService->CollectChallenge(
        challenge, [self](const data::APIResponse<data::CollectChallengeResponse>& reply) {
            if (RedeemChallengesPopup* popup = self.Get()) popup->OnChallengeCollected(reply);
        });
}

void RedeemChallengesPopup::OnChallengeCollected(
    const data::APIResponse<data::CollectChallengeResponse>& response) {
    _hasPendingCollect = false;
    BuildCompleted();
    if (Spinner) Spinner(false, _spinnerTarget);
    if (!response.Success() || !_challengePendingCollect) {
        if (BlockingMessage)
            BlockingMessage->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response),
                                     ToastDuration);
        return;
    }
    const data::Challenge& challenge = *_challengePendingCollect;
    // A reply without items becomes an empty list, so both reward paths below can use it
    // unchecked.
    const std::vector<data::PackItemData> items = response.Data && response.Data->PackItems
                                                      ? *response.Data->PackItems
                                                      : std::vector<data::PackItemData>{};
    Close();
    // A pack is shown on the rewards screen. The context object is used again for each reward, so
    // it is first reset to its defaults and nothing of an earlier one remains. It is filled before
    // the signal fires, because the signal passes only a pointer to it.
    if (challenge.RewardTypeID == data::StoreBundleItemType::Pack) {
        *RewardsContextHolder = RewardsMenuContext{};
        RewardsContextHolder->IsChallengeReward = true;
        RewardsContextHolder->Rewards = items;
        RewardsContextHolder->Size = valor_road::GetPackDisplaySize(DataService.get(), challenge.RewardTypeID,
                                                                    challenge.RewardItemID, nullptr);
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ItemRewards,
                                          RewardsContextHolder.get());
        return;
    }
    // Other rewards open no screen and only fire the fountain signal.
    if (ShowStoreFountainSignal) ShowStoreFountainSignal->Fire(items);
    // Shards are also added to the running total, so a reward of 50 raises AccruedShards by 50;
    // other currencies are not counted here.
    if (challenge.RewardTypeID == data::StoreBundleItemType::Shards && AccruedPlayerStats)
        AccruedPlayerStats->AccruedShards += challenge.RewardAmount;
}

}  // namespace skyrend::ui
