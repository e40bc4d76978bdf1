/*
 * Runs player and clan searches and shows the hits as rows that open a profile or a clan roster.
 * SocialSearch hands the typed text to its SocialSearchQuery, which checks it, sends the request
 * and answers through the PlayersFound, ClansFound and NothingFound callbacks set in the panel's
 * Awake. The panel then clears or refills its SocialSearchResultsList and switches between list
 * and empty view. The list reuses pooled rows and puts search hits into the RemoteCache before
 * showing them, because opening a row consults that cache. Asynchronous answers hold a weak
 * pointer to _lifetime and are dropped once their owner is gone.
 */
#include "ui/social/SocialSearch.h"

#include <algorithm>

#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/GameModeLeaderboardData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SocialReplies.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "ui/layout/UiLayouts.h"
#include "ui/leaderboard/LeaderboardRows.h"
#include "ui/social/SocialRowPool.h"
#include "ui/social/SocialRows.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

// --- the query -------------------------------------------------------------------------------------------

bool SocialSearchQuery::SetKind(SocialMenuContext kind) {
    // Returns false and keeps the search state when the kind stays the same, which lets
    // SocialSearch::Init skip its reset.
    if (kind == _kind) return false;
    _kind = kind;
    // Forgetting both texts lets the same words be searched again later, and an answer still under
    // way no longer matches _waiting, so OnPlayers drops it even if the kind has been switched
    // back by then.
    _lastSearch.clear();
    _waiting.reset();
    return true;
}

void SocialSearchQuery::Toasted(const std::string& key, const std::vector<std::string>& parameters) const {
    // Without a Localization service the raw key is shown.
    if (Toast) Toast->Display(Localization ? Localization->Translate(key, parameters) : key, ToastDuration);
}

// Returns whether the press counts as handled, not whether a request was sent: a toast for empty
// or too short text also gives true. False means a repeated search was ignored, and
// OnSearchPressed then plays no sound.
bool SocialSearchQuery::Search(const std::string& text) {
    if (_kind == SocialMenuContext::Player) {
        // The text is compared with the search still awaiting its answer, or with the last
        // answered one if none is pending. Pressing twice on "bert" before the reply therefore
        // sends one request.
        switch (SocialRules::CheckPlayerSearch(text, _waiting.value_or(_lastSearch))) {
            case SocialRules::SearchCheck::EmptyText:
                Toasted("social.enterplayername");
                return true;
            case SocialRules::SearchCheck::Repeated:
                return false;
            case SocialRules::SearchCheck::TooShort:
                Toasted("social.enterminchars", {std::to_string(SocialRules::MinPlayerSearchChars)});
                return true;
            case SocialRules::SearchCheck::Send:
                break;
        }
        // Covers the case the check above cannot see while another search is pending: with "anna"
        // answered and "bert" waiting, "anna" was compared with "bert" only. Its answer was
        // already delivered, so it is not sent again.
        if (text == _lastSearch) return false;
        // Set before the request goes out, because OnPlayers accepts only the answer whose text
        // equals _waiting.
        _waiting = text;
        if (!APIService) {
            // Status 0 stands for a missing service: it is not 404, so OnFailure shows the
            // unavailable toast and clears _waiting, which allows another try.
            OnFailure(0);
            return true;
        }
        // The callback may run after this query is destroyed, so the weak pointer is tested before
        // this is touched. The text is captured by copy to match the answer with its search.
        APIService->SearchUser(text, [weak = std::weak_ptr<int>(_lifetime), this,
                                      text](const data::APIResponse<Users>& response) {
            if (!weak.expired()) OnPlayers(text, response);
        });
        return true;
    }
    if (_kind == SocialMenuContext::Clan) {
        // Clan searches use neither _waiting nor _lastSearch: empty text is the one thing turned
        // down here, and a repeated name is sent again.
        if (text.empty()) {
            Toasted("social.enterclanname");
            return true;
        }
        if (!RemoteCache) {
            OnFailure(0);
            return true;
        }
        RemoteCache->SearchClan(text, [weak = std::weak_ptr<int>(_lifetime),
                                       this](const data::APIResponse<data::SearchClanData>& response) {
            if (!weak.expired()) OnClans(response);
        });
    }
    return true;
}

void SocialSearchQuery::OnPlayers(const std::string& text, const data::APIResponse<Users>& response) {
    // An answer to a search of another kind, or overtaken by a change of kind, is dropped.
    if (_kind != SocialMenuContext::Player || _waiting != text) return;
    // Cleared before the status is looked at, so a failed search does not block the next one as a
    // repeat.
    _waiting.reset();
    if (!response.Success()) {
        OnFailure(response.StatusCode);
        return;
    }
    // Only a successful answer is remembered, even one without hits, so the same text is then
    // refused as a repeat. After a failure _lastSearch keeps its earlier value and the failed text
    // can be sent again.
    _lastSearch = text;
    // Null hits and hits without a user are left out. Missing data, or a reply holding only such
    // hits, ends in the not-found branch.
    Users hits;
    if (response.Data)
        for (const auto& hit : *response.Data)
            if (hit && hit->User) hits.push_back(hit);
    if (hits.empty()) {
        Toasted("social.usernotfound");
        if (NothingFound) NothingFound();
    } else if (PlayersFound) {
        PlayersFound(hits);
    }
}

void SocialSearchQuery::OnClans(const data::APIResponse<data::SearchClanData>& response) {
    // A clan answer that arrives after a switch to another kind must not fill the list now on
    // show.
    if (_kind != SocialMenuContext::Clan) return;
    if (!response.Success()) {
        OnFailure(response.StatusCode);
        return;
    }
    // Both the reply data and the clan list inside it can be null; either case counts as nothing
    // found.
    Clans hits;
    if (response.Data && response.Data->Clans)
        for (const auto& clan : *response.Data->Clans)
            if (clan) hits.push_back(clan);
    if (hits.empty()) {
        Toasted("social.clannotfound");
        if (NothingFound) NothingFound();
    } else if (ClansFound) {
        ClansFound(hits);
    }
}

void SocialSearchQuery::OnFailure(int status) {
    _waiting.reset();
    // A 404 is treated as an empty result rather than an outage: the panel shows its empty view
    // and no toast appears. Any other status, 0 included, gives the toast and leaves the current
    // results in place.
    if (status == 404) {
        if (NothingFound) NothingFound();
        return;
    }
    Toasted("general.servicenotavailable");
}

// --- the result list -------------------------------------------------------------------------------------

void SocialSearchResultsList::Awake() {
    // The pinned rows, made once under their parent, hidden until filled.
    if (PinnedParent != nullptr && Layouts) {
        if (engine::GameObject* made = Layouts->Instantiate(PlayerRowLayout, *PinnedParent))
            _pinnedPlayer = made->GetComponent<SocialPlayerListEntry>();
        if (engine::GameObject* made = Layouts->Instantiate(ClanRowLayout, *PinnedParent))
            _pinnedClan = made->GetComponent<SocialClanListEntry>();
        if (_pinnedPlayer != nullptr) ShowNode(&_pinnedPlayer->GetGameObject(), false);
        if (_pinnedClan != nullptr) ShowNode(&_pinnedClan->GetGameObject(), false);
    }
    ZarvoBehaviour::Awake();
}

void SocialSearchResultsList::OnDestroy() {
    // Handlers on the pooled rows capture this list, so they are removed while it still exists.
    // Resetting _lifetime afterwards makes a pending RequestFullUser callback return without
    // touching it.
    ClearAll();
    _lifetime.reset();
    ZarvoBehaviour::OnDestroy();
}

std::string SocialSearchResultsList::Translate(const std::string& key) const {
    return Localization ? Localization->Translate(key) : key;
}

std::int32_t SocialSearchResultsList::LocalUserID() const {
    // 0 stands for no known local user when there is no player cache.
    return PlayerCache ? PlayerCache->UserID() : 0;
}

std::int32_t SocialSearchResultsList::LocalClanID() const {
    // 0 means no clan, and is also the result when the cache, its user data or the profile is
    // missing.
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    return user != nullptr && user->Profile ? user->Profile->ClanID : 0;
}

// Hides the rows from index count onward but keeps them pooled for the next fill. With 20 pooled
// rows and 5 results, rows 5 to 19 are hidden; a count of 0 hides the whole pool.
template <class Row>
void SocialSearchResultsList::HideFrom(std::vector<Row*>& rows, std::size_t count) {
    for (std::size_t i = count; i < rows.size(); ++i)
        if (Row* row = engine::AliveOrNull(rows[i])) ShowNode(&row->GetGameObject(), false);
}

void SocialSearchResultsList::ShowOnly(engine::Transform* list) {
    // Remembered so that ClearAll and the fill methods can apply the same choice again after the
    // pinned rows' filled flags change. A null list hides the four lists and both pinned rows.
    _active = list;
    for (engine::Transform* each : {PlayerList, ClanList, SurvivalList, GameModeList})
        if (each != nullptr) ShowNode(&each->GetGameObject(), each == list);
    // A pinned row shows with its list once it was filled.
    if (_pinnedPlayer != nullptr)
        ShowNode(&_pinnedPlayer->GetGameObject(),
                 _pinnedPlayerFilled && list == PlayerList && list != nullptr);
    // The clan ID is read anew on each call, so a filled pinned clan row is hidden at the next
    // refresh once the local player has no clan.
    if (_pinnedClan != nullptr)
        ShowNode(&_pinnedClan->GetGameObject(),
                 _pinnedClanFilled && list == ClanList && list != nullptr && LocalClanID() != 0);
}

void SocialSearchResultsList::SetPlayerListActive() {
    ShowOnly(PlayerList);
}
void SocialSearchResultsList::SetClanListActive() {
    ShowOnly(ClanList);
}
void SocialSearchResultsList::SetSurvivalListActive() {
    ShowOnly(SurvivalList);
}
void SocialSearchResultsList::SetGameModeListActive() {
    ShowOnly(GameModeList);
}

void SocialSearchResultsList::ClearAll() {
    // Dead rows are skipped, since this also runs from OnDestroy, when the engine may already have
    // destroyed some of them.
    for (SocialPlayerListEntry* row : _playerRows)
        if (engine::IsAlive(row)) row->ProfilePressed.Clear(), row->EntryPopUpPressed.Clear();
    for (SocialClanListEntry* row : _clanRows)
        if (engine::IsAlive(row)) row->ClanProfilePressed.Clear();
    for (SocialGameModeListEntry* row : _gameModeRows)
        if (engine::IsAlive(row)) row->EntryPopUpPressed.Clear();
    HideFrom(_playerRows, 0);
    HideFrom(_clanRows, 0);
    HideFrom(_survivalRows, 0);
    HideFrom(_gameModeRows, 0);
    _users.clear();
    _clans.clear();
    _playerCount = _clanCount = _survivalCount = _gameModeCount = 0;
    _hasContents = false;
    // The flags have to fall before ShowOnly, which reads them to hide the pinned rows. The active
    // list itself stays selected.
    _pinnedPlayerFilled = _pinnedClanFilled = false;
    ShowOnly(_active);
}

// Fills one pooled or pinned row; profile must not be null. The place counts from 1. A badge that
// is not found gives rarity 0, and the clan comes from the cache alone, without a request.
void SocialSearchResultsList::FillPlayer(SocialPlayerListEntry& row,
                                         const std::shared_ptr<data::ProfileData>& profile,
                                         std::int32_t place, bool pinned) {
    const auto badge = DataService ? DataService->GetBadge(profile->BadgeID) : nullptr;
    const auto clan = RemoteCache && profile->ClanID != 0 ? RemoteCache->GetClan(profile->ClanID) : nullptr;
    const auto league = DataService ? DataService->GetLeagueByID(profile->LeagueID) : nullptr;
    row.Populate(profile, badge ? badge->RarityID : 0, clan ? clan->Clan : nullptr, LocalUserID(),
                 league.get(), nullptr, nullptr);
    SetLabel(row.LeaderboardRankText, SocialRules::PlaceText(place));
    // Rows are reused, so earlier handlers are removed first; otherwise each refill would add
    // another and one press would open the profile several times.
    row.ProfilePressed.Clear();
    row.EntryPopUpPressed.Clear();
    // The handler reads the profile from the pressed row at the time of the press, so it follows
    // whatever player the row holds by then.
    const auto open = [this](SocialPlayerListEntry& pressed) {
        if (!pressed.Profile) {
            LogError("Trying to open a player profile with no player data");
            return;
        }
        OpenProfile(pressed.Profile->UserID, pressed.Spinner);
    };
    row.EntryPopUpPressed.Add(open);
    row.ProfilePressed.Add(open);
    ShowNode(row.StatusContainer, false);
    ShowNode(row.ClanMemberRole, false);
    ShowNode(row.ClanTagGroup, true);
    ShowNode(row.RejectAcceptContainer, false);
    ShowNode(row.SendFriendRequestContainer, false);
    // The pinned row shows its ranking even when rankings are switched off for the list, but it
    // always passes 0 as its top rank, whatever its place.
    ShowNode(row.LeaderboardRanking, pinned || ShowLeaderboardRankings);
    if (row.RankMark != nullptr)
        row.RankMark->SetTopRank(ShowLeaderboardRankings && !pinned ? SocialRules::PodiumPlace(place) : 0);
}

void SocialSearchResultsList::FillClan(SocialClanListEntry& row, const std::shared_ptr<data::ClanData>& clan,
                                       std::int32_t place, bool pinned) {
    const std::int32_t local = LocalClanID();
    // A local clan ID of 0 means no clan, so -1 is passed in its place and 0 is never handed on as
    // if it were a clan.
    row.Populate(clan, local != 0 ? local : -1, 0);
    SetLabel(row.LeaderboardRankText, SocialRules::PlaceText(place));
    row.ClanProfilePressed.Clear();
    row.ClanProfilePressed.Add([this](SocialClanListEntry& pressed) { OpenClan(pressed.Clan); });
    if (row.PresenceText != nullptr) ShowNode(&row.PresenceText->GetGameObject(), false);
    ShowNode(row.MembersContainers, true);
    ShowNode(row.RequestContainer, false);
    ShowNode(row.LeaderboardRanking, pinned || ShowLeaderboardRankings);
    if (row.RankMark != nullptr)
        row.RankMark->SetTopRank(ShowLeaderboardRankings && !pinned ? SocialRules::PodiumPlace(place) : 0);
}

void SocialSearchResultsList::Populate(std::vector<std::shared_ptr<data::ClanData>> clans) {
    // Nulls go first because the steps below read each clan without checking it.
    std::erase(clans, nullptr);
    _hasContents = !clans.empty();
    if (RemoteCache)
        for (const auto& clan : clans) {
            // Search hits are cached because OpenClan opens a roster only for a clan it finds
            // there. An entry already marked as full is kept, so a search result cannot replace
            // it.
            const auto cached = RemoteCache->GetClan(clan->ClanID);
            if (!cached || !cached->IsFullClan) RemoteCache->SetClan(clan, false);
        }
    // Sorting precedes PinLocal because the place it returns is shown on the pinned row, beside
    // rows numbered by this order.
    SocialRules::SortByValor(clans);
    const std::int32_t local = LocalClanID();
    const auto localClan = RemoteCache ? RemoteCache->GetLocalClan() : nullptr;
    const std::int32_t place = SocialRules::PinLocal(clans, local, localClan ? localClan->Clan : nullptr);
    _clans = std::move(clans);
    _clanCount = _clans.size();
    // The row at index i shows place i + 1, so the first clan gets 1. An index for which the pool
    // gives no row is skipped.
    for (std::size_t i = 0; i < _clans.size(); ++i)
        if (SocialClanListEntry* row =
                PooledRowAt(*this, _clanRows, Layouts.get(), ClanList, ClanRowLayout, i))
            FillClan(*row, _clans[i], static_cast<std::int32_t>(i) + 1, false);
    HideFrom(_clanRows, _clanCount);
    if (_pinnedClan != nullptr && local != 0 && localClan && localClan->Clan) {
        FillClan(*_pinnedClan, localClan->Clan, place, true);
        _pinnedClanFilled = true;
        // The visibility of the pinned row depends on the flag just set, so the active list is
        // applied again to bring the row up.
        ShowOnly(_active);
    }
}

void SocialSearchResultsList::Populate(const std::vector<std::shared_ptr<data::SearchUserData>>& users) {
    std::vector<std::shared_ptr<data::ProfileData>> profiles;
    for (const auto& hit : users) {
        if (!hit || !hit->User) continue;
        if (RemoteCache) {
            // Only users the cache does not know yet are stored, leaving existing entries
            // untouched. OpenProfile later reads the same state to decide whether it must request
            // the profile first.
            if (RemoteCache->GetUserState(hit->User->UserID) == 0) RemoteCache->SetUser(hit->User, false);
            if (hit->Clan && !RemoteCache->GetClan(hit->Clan->ClanID)) RemoteCache->SetClan(hit->Clan, false);
        }
        profiles.push_back(hit->User);
    }
    FillPlayers(std::move(profiles));
}

void SocialSearchResultsList::Populate(std::vector<std::shared_ptr<data::ProfileData>> users) {
    std::erase(users, nullptr);
    FillPlayers(std::move(users));
}

// Shared end of both player overloads, which have already removed null entries; FillPlayer relies
// on that.
void SocialSearchResultsList::FillPlayers(std::vector<std::shared_ptr<data::ProfileData>> users) {
    _hasContents = !users.empty();
    SocialRules::SortByValor(users);
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const auto local = user != nullptr ? user->Profile : nullptr;
    const std::int32_t place = SocialRules::PinLocal(users, LocalUserID(), local);
    _users = std::move(users);
    _playerCount = _users.size();
    for (std::size_t i = 0; i < _users.size(); ++i)
        if (SocialPlayerListEntry* row =
                PooledRowAt(*this, _playerRows, Layouts.get(), PlayerList, PlayerRowLayout, i))
            FillPlayer(*row, _users[i], static_cast<std::int32_t>(i) + 1, false);
    HideFrom(_playerRows, _playerCount);
    // The pinned player needs a loaded local profile; a user ID alone is not enough to fill the
    // row.
    if (_pinnedPlayer != nullptr && local) {
        FillPlayer(*_pinnedPlayer, local, place, true);
        _pinnedPlayerFilled = true;
        ShowOnly(_active);
    }
}

void SocialSearchResultsList::Populate(std::vector<std::shared_ptr<data::SurvivalRankingData>> rankings) {
    std::erase(rankings, nullptr);
    _hasContents = !rankings.empty();
    // Rankings are shown in the order given, without sorting or a pinned row.
    for (std::size_t i = 0; i < rankings.size(); ++i) {
        SocialSurvivalListEntry* row =
            PooledRowAt(*this, _survivalRows, Layouts.get(), SurvivalList, SurvivalRowLayout, i);
        if (row == nullptr) break;
        const auto& ranking = *rankings[i];
        std::vector<std::shared_ptr<data::UserProfile>> profiles;
        // A ranking without a user list is still shown, with an empty set of profiles.
        if (ranking.Users) profiles = *ranking.Users;
        row->Populate(ranking.Waves, ranking.Time, ranking.Score, LocalUserID(), profiles);
        SetLabel(row->LeaderboardRankText, std::to_string(i + 1));
    }
    // The loop may stop early when the pool gives no row, so the count is capped by the pool size:
    // 10 rankings with 7 pooled rows count as 7.
    _survivalCount = std::min(rankings.size(), _survivalRows.size());
    HideFrom(_survivalRows, _survivalCount);
}

void SocialSearchResultsList::Populate(std::vector<data::GameModeRankingData> rankings) {
    _hasContents = !rankings.empty();
    for (std::size_t i = 0; i < rankings.size(); ++i) {
        SocialGameModeListEntry* row =
            PooledRowAt(*this, _gameModeRows, Layouts.get(), GameModeList, GameModeRowLayout, i);
        if (row == nullptr) break;
        const auto& ranking = rankings[i];
        row->Populate(ranking.GamesPlayed, ranking.WLRatio(), ranking.WLScore(), LocalUserID(), ranking.User);
        SetLabel(row->LeaderboardRankText, std::to_string(i + 1));
        row->EntryPopUpPressed.Clear();
        // The handler is added after Clear so that a reused row keeps just one, and it asks the
        // row for its profile only when pressed.
        row->EntryPopUpPressed.Add([this](SocialGameModeListEntry& pressed) {
            if (!pressed.Profile()) {
                LogError("Trying to open a player profile with no player data");
                return;
            }
            OpenProfile(pressed.Profile()->UserID, pressed.Spinner);
        });
    }
    _gameModeCount = std::min(rankings.size(), _gameModeRows.size());
    HideFrom(_gameModeRows, _gameModeCount);
}

// Returns the living rows among the first count. Both bounds are needed: the player and clan
// counts are numbers of results and can exceed the rows the pool supplied.
template <class Row>
std::vector<Row*> SocialSearchResultsList::InUse(const std::vector<Row*>& rows, std::size_t count) {
    std::vector<Row*> shown;
    for (std::size_t i = 0; i < count && i < rows.size(); ++i)
        if (engine::IsAlive(rows[i])) shown.push_back(rows[i]);
    return shown;
}

std::vector<SocialPlayerListEntry*> SocialSearchResultsList::PlayerRows() const {
    return InUse(_playerRows, _playerCount);
}
std::vector<SocialClanListEntry*> SocialSearchResultsList::ClanRows() const {
    return InUse(_clanRows, _clanCount);
}
std::vector<SocialSurvivalListEntry*> SocialSearchResultsList::SurvivalRows() const {
    return InUse(_survivalRows, _survivalCount);
}
std::vector<SocialGameModeListEntry*> SocialSearchResultsList::GameModeRows() const {
    return InUse(_gameModeRows, _gameModeCount);
}

void SocialSearchResultsList::OpenProfile(std::int32_t userID, SpinnerTarget* target) {
    const auto push = [this](std::int32_t id) {
        if (!RequestActiveMenuSignal) return;
        // The signal receives a pointer to the ID, so it is kept in a member; a local would be
        // gone once this call returns.
        _profileContext = id;
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::Profile, &_profileContext);
    };
    // A user the cache knows is opened at once, and so is any user when there is no cache to ask.
    // Otherwise the full user is requested first, with the spinner shown on the pressed row.
    if (!RemoteCache || RemoteCache->GetUserState(userID) != 0) {
        push(userID);
        return;
    }
    if (BusySpinner) BusySpinner(true, target);
    RemoteCache->RequestFullUser(userID, [this, push, weak = std::weak_ptr<int>(_lifetime)](
                                             std::shared_ptr<data::RemoteUserData> user) {
        // Tested before anything else, because push and the spinner call both go through this.
        if (weak.expired()) return;
        // Switched off before the result is examined, so it ends on success and on failure alike.
        if (BusySpinner) BusySpinner(false, nullptr);
        if (user && user->IsFullProfile && user->Profile)
            push(user->Profile->UserID);
        else if (Message)
            Message->Display("Could not retrieve the player profile", ToastDuration);
    });
}

void SocialSearchResultsList::OpenClan(const std::shared_ptr<data::ClanData>& clan) {
    if (!clan) {
        LogError("Trying to open a clan roster with no clan data");
        return;
    }
    // The roster opens only for a clan in the cache; no request is made here, and without a cache
    // or an entry the failure message is shown.
    if (RemoteCache && RemoteCache->GetClan(clan->ClanID)) {
        if (!RequestActiveMenuSignal) return;
        _clanContext = clan->ClanID;
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ClanRoster, &_clanContext);
        return;
    }
    if (Message) Message->Display(Translate("social.retrieveprofilefailure"), ToastDuration);
}

// --- the search panel ------------------------------------------------------------------------------------

void SocialSearch::Awake() {
    // The query keeps its own copies of the services, so changing the panel's fields later does
    // not reach it; UseBackend updates both.
    _query.APIService = APIService;
    _query.RemoteCache = RemoteCache;
    _query.Toast = Message;
    _query.Localization = Localization;
    _query.PlayersFound = [this](const SocialSearchQuery::Users& users) {
        if (Results != nullptr) {
            // Clearing first drops the counts, handlers and pinned flags of the previous search
            // before the new rows are filled.
            Results->ClearAll();
            Results->Populate(users);
        }
        ShowList();
    };
    _query.ClansFound = [this](const SocialSearchQuery::Clans& clans) {
        if (Results != nullptr) {
            Results->ClearAll();
            // This overload takes its vector by value, so sorting works on a copy and the query's
            // hits stay as they were.
            Results->Populate(clans);
        }
        ShowList();
    };
    _query.NothingFound = [this] {
        if (Results != nullptr) Results->ClearAll();
        ShowEmpty();
    };
    if (SearchButton != nullptr)
        _buttonToken = SearchButton->ButtonPressed.Add([this](PressedButton&) { OnSearchPressed(); });
    if (Input != nullptr)
        _textToken = Input->onValueChanged.Add([this](const std::string& text) { OnTextChanged(text); });
    ShowNode(EmptyView, false);
    ZarvoBehaviour::Awake();
}

void SocialSearch::OnDestroy() {
    // The button and the input field can outlive this panel, and their handlers capture it, so
    // they are removed by token. If the engine has already destroyed either one, there is nothing
    // to remove.
    if (PressedButton* held = engine::AliveOrNull(SearchButton)) held->ButtonPressed.Remove(_buttonToken);
    if (engine::ui::InputField* held = engine::AliveOrNull(Input)) held->onValueChanged.Remove(_textToken);
    ZarvoBehaviour::OnDestroy();
}

std::string SocialSearch::Translate(const std::string& key) const {
    return Localization ? Localization->Translate(key) : key;
}

void SocialSearch::UseBackend(std::shared_ptr<data::RemoteCache> remoteCache,
                              std::shared_ptr<data::ClientAPIService> api) {
    // Panel, query and result list must share one cache: the list stores hits in it and looks them
    // up there when a row is pressed.
    RemoteCache = _query.RemoteCache = std::move(remoteCache);
    APIService = _query.APIService = std::move(api);
    if (Results != nullptr) Results->RemoteCache = RemoteCache;
}

void SocialSearch::Init(SocialMenuContext kind) {
    // Reopening with the same kind keeps the text and the results; only a real change of kind
    // resets the panel.
    if (_query.SetKind(kind)) {
        if (Results != nullptr) Results->ClearAll();
        // Set without notification, since OnTextChanged is called once at the end for both paths.
        if (Input != nullptr) Input->SetTextWithoutNotify({});
        ShowNode(EmptyView, false);
        if (kind == SocialMenuContext::Player) {
            SetLabel(HeaderText, Translate("social.searchplayers"));
            if (Results != nullptr) Results->SetPlayerListActive();
        } else if (kind == SocialMenuContext::Clan) {
            SetLabel(HeaderText, Translate("social.searchclans"));
            if (Results != nullptr) Results->SetClanListActive();
        }
        // A kind other than Player or Clan hides both list views.
        ShowNode(PlayerListView, kind == SocialMenuContext::Player);
        ShowNode(ClanListView, kind == SocialMenuContext::Clan);
    }
    if (Input != nullptr) Input->ActivateInputField();
    // Brings the prompt and the search button in line with the current text; without an input
    // field the text counts as empty and the button is disabled.
    OnTextChanged(Input != nullptr ? Input->text() : std::string());
}

void SocialSearch::OnTextChanged(const std::string& text) {
    if (EmptyText != nullptr) {
        const std::string prompt = Translate(EnterTextTerm);
        if (text.empty())
            EmptyText->SetText(prompt);
        else if (EmptyText->GetText() == prompt)
            EmptyText->SetText({});
    }
    // Any non-empty text enables the button; text that is too short is left for the query to
    // answer with a toast.
    if (SearchButton != nullptr) SearchButton->SetInteractable(!text.empty());
}

void SocialSearch::OnSearchPressed() {
    const std::string text = Input != nullptr ? Input->text() : std::string();
    if (_query.Search(text) && _buttonSound) _buttonSound();
}

void SocialSearch::ShowEmpty() {
    // Any kind other than Clan is treated as a player search, here and in ShowList.
    SetLabel(EmptyText, Translate(_query.Kind() == SocialMenuContext::Clan ? "social.clannotfound"
                                                                           : "social.usernotfound"));
    ShowNode(EmptyView, true);
    ShowNode(_query.Kind() == SocialMenuContext::Clan ? ClanListView : PlayerListView, false);
}

void SocialSearch::ShowList() {
    ShowNode(EmptyView, false);
    ShowNode(_query.Kind() == SocialMenuContext::Clan ? ClanListView : PlayerListView, true);
}

// --- the search screen -----------------------------------------------------------------------------------

void SocialSearchMenu::OnMenuTransitionIn(const void* menuContext) {
    // Without a context the panel keeps its present kind and content.
    if (menuContext == nullptr || _panel == nullptr) return;
    // The context must point to a 32-bit integer holding a SocialMenuContext value; the untyped
    // pointer gives no way to check this here.
    _panel->Init(static_cast<SocialMenuContext>(*static_cast<const std::int32_t*>(menuContext)));
}

}  // namespace skyrend::ui
