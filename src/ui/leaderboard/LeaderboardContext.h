#pragma once
// The menus' source of leaderboard data: the current season's boards, asked of the backend at most every
// 30 s of server time (at once while the cached season has ended), turned into view-ready records kept in
// one cache record that every listener receives. Listeners tell new data from old by its
// ReceivedTimestamp, since the record handed out is the same object every time. SeasonContext holds the
// last season's reward notice for the season results screen.
//
// Main thread only; at most one request is outstanding.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "data/webservices/ClanData.h"
#include "data/webservices/LeaderboardData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserResponses.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
class RemoteCache;
class ServerTime;
struct PendingRewardPayload;
}  // namespace skyrend::data

namespace skyrend::ui {

struct LeaderboardContextData {
    // Server time (unix seconds) of the last successful answer; 0 before.
    std::int64_t ReceivedTimestamp = 0;
    std::shared_ptr<data::SeasonData> SeasonData;
    // By rank, first place first.
    std::vector<std::shared_ptr<data::ProfileData>> Users;
    std::vector<std::shared_ptr<data::ClanData>> Clans;
    // As received; the screen re-sorts each game-mode board's rankings in place.
    std::vector<std::shared_ptr<data::SurvivalLeaderboardData>> Survival;
    std::vector<std::shared_ptr<data::GameModeLeaderboardData>> GameModes;
    // The local player and the friends whose profiles are cached, by valor, highest first.
    std::vector<std::shared_ptr<data::ProfileData>> Friends;
    // The clans of the players in Users, with their tag fields.
    std::map<std::int32_t, std::shared_ptr<data::ClanData>> ClanLookup;
};

using LeaderboardReceivedHandler = std::function<void(LeaderboardContextData&)>;

class ILeaderboardContext {
public:
    virtual ~ILeaderboardContext() = default;
    virtual std::int32_t LocalUserID() const = 0;
    virtual LeaderboardContextData& CachedLeaderboardData() = 0;
    virtual bool IsNewSeason() const = 0;
    virtual void SetIsNewSeason(bool isNewSeason) = 0;
    // Listeners are called in the order they registered; the token removes one.
    virtual int RegisterForLeaderboardUpdates(LeaderboardReceivedHandler handler) = 0;
    virtual void UnRegisterForLeaderboardUpdates(int token) = 0;
    virtual void UpdateLeaderboard() = 0;
    // The last answer failed (or could not be asked for); cleared by a successful one.
    virtual bool LastRequestFailed() const = 0;
};

class LeaderboardContext final : public ILeaderboardContext {
public:
    static constexpr std::int64_t LeaderboardRefreshSeconds = 30;

    // Injected; any may be missing.
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // False offline (the offline transport drops requests): a refresh then fails at once, unsent.
    std::function<bool()> ServiceAvailable;

    LeaderboardContext();
    ~LeaderboardContext() override;
    LeaderboardContext(const LeaderboardContext&) = delete;
    LeaderboardContext& operator=(const LeaderboardContext&) = delete;

    std::int32_t LocalUserID() const override;
    LeaderboardContextData& CachedLeaderboardData() override { return _cache; }
    bool IsNewSeason() const override { return _isNewSeason; }
    void SetIsNewSeason(bool isNewSeason) override { _isNewSeason = isNewSeason; }
    int RegisterForLeaderboardUpdates(LeaderboardReceivedHandler handler) override;
    void UnRegisterForLeaderboardUpdates(int token) override;
    void UpdateLeaderboard() override;
    bool LastRequestFailed() const override { return _lastRequestFailed; }

    bool Waiting() const { return _waiting; }
    void OnCurrentSeasonReceived(const data::CurrentSeasonResponse& response);

private:
    void CallListeners();
    std::int64_t SeasonEnd() const;

    LeaderboardContextData _cache;
    std::vector<std::pair<int, LeaderboardReceivedHandler>> _listeners;
    int _nextToken = 1;
    bool _waiting = false;
    bool _isNewSeason = false;
    bool _lastRequestFailed = false;
    std::int64_t _lastReceived = 0;
    // Answers arriving after the context is gone are dropped.
    std::shared_ptr<LeaderboardContext*> _self;
};

class ISeasonContext {
public:
    virtual ~ISeasonContext() = default;
    virtual std::shared_ptr<data::PendingRewardPayload> LastSeasonData() const = 0;
    virtual void SetLastSeasonData(std::shared_ptr<data::PendingRewardPayload> payload) = 0;
};

class SeasonContext final : public ISeasonContext {
public:
    std::shared_ptr<data::PendingRewardPayload> LastSeasonData() const override { return _last; }
    void SetLastSeasonData(std::shared_ptr<data::PendingRewardPayload> payload) override {
        _last = std::move(payload);
    }

private:
    std::shared_ptr<data::PendingRewardPayload> _last;
};

}  // namespace skyrend::ui
