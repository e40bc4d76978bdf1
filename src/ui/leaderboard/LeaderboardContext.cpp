/*
 * Fetches the current season's boards and turns the answer into sorted records in one shared
 * cache. UpdateLeaderboard either sends a request or hands the listeners what is cached; an answer
 * goes through OnCurrentSeasonReceived, which rebuilds the cache on success and calls the
 * listeners in either case. _waiting keeps a second request from starting, and _lastReceived,
 * moved only by a successful answer, decides when the cache is too old.
 */
#include "ui/leaderboard/LeaderboardContext.h"

#include <algorithm>

#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/LUTUtility.h"

namespace skyrend::ui {

// _self is a shared cell holding this object's address. Requests keep a weak reference to it, so
// an answer that comes after destruction finds the cell gone or holding null and is dropped.
LeaderboardContext::LeaderboardContext() : _self(std::make_shared<LeaderboardContext*>(this)) {}

LeaderboardContext::~LeaderboardContext() {
    *_self = nullptr;
}

std::int32_t LeaderboardContext::LocalUserID() const {
    return PlayerCache ? PlayerCache->UserID() : 0;
}

// Tokens count up from 1 and are not reused, so removing with an old token cannot hit a newer
// listener.
int LeaderboardContext::RegisterForLeaderboardUpdates(LeaderboardReceivedHandler handler) {
    const int token = _nextToken++;
    _listeners.emplace_back(token, std::move(handler));
    return token;
}

void LeaderboardContext::UnRegisterForLeaderboardUpdates(int token) {
    std::erase_if(_listeners, [token](const auto& entry) { return entry.first == token; });
}

// Returns 0 when no season is cached or the static data does not know it. Any real server time is
// past 0, so UpdateLeaderboard then treats the season as ended and asks at once.
std::int64_t LeaderboardContext::SeasonEnd() const {
    if (!_cache.SeasonData || !DataService) return 0;
    const auto season = DataService->GetSeason(_cache.SeasonData->ID);
    return season ? season->DateEnd : 0;
}

void LeaderboardContext::UpdateLeaderboard() {
    // Listeners are not called here; the answer under way will reach them.
    if (_waiting) return;
    std::int64_t now = 0;
    const bool known = ServerTime && ServerTime->TryGetServerTime(now);
    const std::int64_t seasonEnd = SeasonEnd();
    // With _lastReceived at 100, a call at 130 still serves the cache and one at 131 asks again.
    // While the server time is unknown nothing is asked, and the listeners get the cache as it
    // stands.
    if (known && (now > seasonEnd || now > _lastReceived + LeaderboardRefreshSeconds)) {
        // Also true on the first request, when no season is cached yet.
        _isNewSeason = now > seasonEnd;
        if (!ClientAPIService || (ServiceAvailable && !ServiceAvailable())) {
            // Nothing would answer: a failed answer at once, so the next update asks again.
            OnCurrentSeasonReceived(data::CurrentSeasonResponse{});
            return;
        }
        // Must be set before the call: if the answer came back during it, setting the flag
        // afterwards would leave it on and block later updates.
        _waiting = true;
        ClientAPIService->GetCurrentSeason(
            [self = std::weak_ptr<LeaderboardContext*>(_self)](const data::CurrentSeasonResponse& response) {
                if (const auto held = self.lock(); held && *held) (*held)->OnCurrentSeasonReceived(response);
            });
        return;
    }
    CallListeners();
}

void LeaderboardContext::OnCurrentSeasonReceived(const data::CurrentSeasonResponse& response) {
    _waiting = false;
    // On failure the cache and its timestamp stay as they were, and _lastReceived does not move,
    // so there is no wait before the next try.
    _lastRequestFailed = !response.Success() || !response.Data;
    if (!_lastRequestFailed) {
        const data::LeaderboardData& answer = *response.Data;
        _cache.SeasonData = answer.SeasonData;

        // Null entries are dropped before sorting because the comparison reads through the
        // pointers. The stable sort keeps players of equal rank in the order received.
        std::vector<std::shared_ptr<data::UserProfile>> users;
        if (answer.Users)
            for (const auto& user : *answer.Users)
                if (user) users.push_back(user);
        std::stable_sort(users.begin(), users.end(),
                         [](const auto& a, const auto& b) { return a->rank < b->rank; });
        _cache.Users.clear();
        for (const auto& user : users) {
            auto profile = std::make_shared<data::ProfileData>();
            profile->UserID = user->UserID;
            profile->Alias = user->Alias;
            profile->Valor = user->Valor;
            profile->ValorRanked = zarvo::LUTUtility::GetIntStringFromLUT(user->rank);
            profile->LevelID = user->LevelID;
            profile->BadgeID = user->BadgeID;
            profile->AvatarID = user->AvatarID;
            profile->ClanID = user->ClanID;
            profile->LeagueID = user->LeagueID;
            _cache.Users.push_back(std::move(profile));
        }

        std::vector<std::shared_ptr<data::ClanProfile>> clans;
        if (answer.Clans)
            for (const auto& clan : *answer.Clans)
                if (clan) clans.push_back(clan);
        std::stable_sort(clans.begin(), clans.end(),
                         [](const auto& a, const auto& b) { return a->rank < b->rank; });
        _cache.Clans.clear();
        for (const auto& row : clans) {
            auto clan = std::make_shared<data::ClanData>();
            clan->ClanID = row->ClanID;
            clan->Valor = row->Valor;
            clan->ValorRanking = zarvo::LUTUtility::GetIntStringFromLUT(row->rank);
            clan->Name = row->Name;
            clan->tag = row->Tag;
            clan->TagSymbol = row->TagSymbol;
            clan->TagColor1 = row->TagColor1;
            clan->TagColor2 = row->TagColor2;
            clan->MemberAmount = row->MemberAmount;
            _cache.Clans.push_back(std::move(clan));
        }

        _cache.Survival.clear();
        if (answer.Survival)
            for (const auto& board : *answer.Survival)
                if (board) _cache.Survival.push_back(board);
        _cache.GameModes.clear();
        if (answer.GameModes)
            for (const auto& board : *answer.GameModes)
                if (board) _cache.GameModes.push_back(board);

        // The lists hold the caches' own profile objects, not copies. The local player is added
        // last, so on equal valor a friend comes first.
        _cache.Friends.clear();
        if (RemoteCache)
            for (const std::int32_t id : RemoteCache->GetFriends()) {
                const auto cached = RemoteCache->GetCachedUser(id);
                if (cached && cached->Profile)
                    _cache.Friends.push_back(cached->Profile);
                else if (Logger)
                    Logger->Log("Friend has no profile");
            }
        if (PlayerCache && PlayerCache->UserData && PlayerCache->UserData->Profile)
            _cache.Friends.push_back(PlayerCache->UserData->Profile);
        std::stable_sort(_cache.Friends.begin(), _cache.Friends.end(),
                         [](const auto& a, const auto& b) { return a->Valor > b->Valor; });

        // Reads the received users, not _cache.Users, because the tag fields were not carried over
        // into those records. The first player met of each clan supplies the tag; ClanID 0 means
        // no clan.
        _cache.ClanLookup.clear();
        for (const auto& user : users) {
            if (user->ClanID == 0 || _cache.ClanLookup.contains(user->ClanID)) continue;
            auto clan = std::make_shared<data::ClanData>();
            clan->ClanID = user->ClanID;
            clan->tag = user->Tag;
            clan->TagSymbol = user->TagSymbol;
            clan->TagColor1 = user->TagColor1;
            clan->TagColor2 = user->TagColor2;
            _cache.ClanLookup.emplace(user->ClanID, std::move(clan));
        }

        std::int64_t now = 0;
        if (ServerTime && ServerTime->TryGetServerTime(now)) {
            _lastReceived = now;
            _cache.ReceivedTimestamp = now;
        }
    }
    CallListeners();
}

void LeaderboardContext::CallListeners() {
    // A listener may unregister while it is called.
    const auto listeners = _listeners;
    // Working from the copy, a handler added or removed during this pass changes only the next
    // one.
    for (const auto& [token, handler] : listeners)
        if (handler) handler(_cache);
}

}  // namespace skyrend::ui
