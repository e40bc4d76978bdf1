/*
 * Separates what a profile screen may ask, as an abstract interface, from the model that answers
 * from caches and services. The model's collaborators are public fields to be filled in before
 * use, and Initialize then connects it to the remote cache's signals. A screen selects a player
 * with SetBasicProfile before it reads figures or starts actions, since nearly all of them work on
 * that selection. Results come back through return values, handlers passed to the calls, or the
 * UserUpdated signal.
 */
#pragma once
// The profile screen's data side: the profile on view (the local player's or another player's), its career
// figures and level progress, the friendship and clan relation, a pending friend request from the viewed
// player, and the screen's friend and clan actions against the backend. Answers reach their handlers on the
// main thread; the model never retries a call and leaves showing failures to the screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/caches/RemoteCache.h"
#include "data/webservices/Response.h"
#include "data/webservices/SocialResponses.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/signals/Signal.h"
#include "ui/overlays/MenuToast.h"

namespace zarvo {
// Forward declarations are enough for the types below because the header only names them, mostly
// inside shared_ptr. The source file includes the full definitions it needs. RemoteCache is
// included instead, as its nested handler types appear in the method signatures.
class IZarvoLog;
}
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
struct Badge;
struct ClanData;
struct GameMode;
struct InboxData;
struct Medal;
struct ProfileData;
struct RemoteUserData;
class Weapon;
}  // namespace skyrend::data

namespace skyrend::ui {

// The signal is a plain member of the interface, so a screen can listen without knowing the
// concrete model. The getters are const and read the current selection, so values must be read
// again after that selection or its profile changes.
class IProfileViewModel {
public:
    // Virtual so that a model owned through the interface is destroyed completely, including its
    // removal from the cache signals.
    virtual ~IProfileViewModel() = default;
    // Raised for every user the remote cache updates, and for the viewed user when the friends change.
    zarvo::Signal<std::shared_ptr<data::RemoteUserData>> UserUpdated;

    // This and the other plain figures give 0 or an empty text while no profile is held.
    virtual std::int64_t TotalTime() const = 0;
    virtual std::int32_t BestMedals() const = 0;
    virtual std::int32_t BestKillStreak() const = 0;
    virtual std::int32_t BestKills() const = 0;
    virtual std::int32_t BestScore() const = 0;
    // A fraction, not a percentage: 0.25 means that a quarter of the armory is unlocked.
    virtual float ArmoryCompletionRatio() const = 0;
    virtual std::int32_t TotalKills() const = 0;
    virtual std::int32_t TotalAssists() const = 0;
    virtual std::int32_t TotalDeaths() const = 0;
    virtual float AverageAccuracy() const = 0;
    // The kill/death ratios of the last five rounds, round 1 the latest.
    virtual float KillDeathRound(int round) const = 0;
    // Counts zero deaths as one, so the result is always finite.
    virtual float AverageKDRatio() const = 0;
    virtual std::string WinLossHistory() const = 0;
    virtual std::int32_t TotalTies() const = 0;
    virtual std::int32_t TotalGames() const = 0;
    virtual std::int32_t TotalLosses() const = 0;
    virtual std::int32_t TotalWins() const = 0;
    virtual std::string ValorRanked() const = 0;
    virtual std::int32_t Valor() const = 0;
    virtual std::string Alias() const = 0;
    virtual std::int32_t Level() const = 0;
    // XP gained since the current level began; compare it with XPRequired, not with a career
    // total.
    virtual std::int32_t XP() const = 0;
    virtual bool IsSelf() const = 0;
    virtual bool IsFriend() const = 0;
    // True while a request from the viewed player, found by SetBasicProfile, is still held.
    virtual bool IsRequestingToBeFriend() const = 0;
    virtual bool HasSentFriendRequest() const = 0;
    virtual bool HasInvitedToClan() const = 0;
    virtual std::int32_t UserID() const = 0;
    // The XP span from the current level to the next, or -1 when it cannot be determined. Check
    // for -1 before using it as a divisor.
    virtual std::int32_t XPRequired() const = 0;

    // This and the following lookups may return null, for example without a data service, so test
    // the result before use.
    virtual std::shared_ptr<const data::Weapon> GetTopWeapon() const = 0;
    virtual std::shared_ptr<const data::Badge> GetBadge() const = 0;
    virtual std::shared_ptr<const data::Medal> GetTopMedal() const = 0;
    virtual std::shared_ptr<const data::GameMode> GetGameMode(std::int32_t gameModeID) const = 0;
    virtual std::shared_ptr<data::ClanData> GetClan() const = 0;
    virtual std::shared_ptr<data::ClanData> GetLocalClan() const = 0;
    // Hands out the held object itself, not a copy, so a change made through it is seen by the
    // model and by whoever else shares the profile.
    virtual std::shared_ptr<data::ProfileData> GetProfile() const = 0;
    virtual std::shared_ptr<data::ProfileData> GetLocalProfile() const = 0;
    // Pass 0 for the local player. Call it first: the selection it makes is what the getters and
    // actions work on.
    virtual void SetBasicProfile(std::int32_t userID) = 0;
    // Needs an earlier SetBasicProfile. The handler may run before this returns, as it does for
    // the local player, and may receive null.
    virtual void RequestFullUser(data::RemoteCache::RequestFullHandler onFullUserReceived) = 0;
    virtual void RequestFullClan(data::RemoteCache::RequestFullClanHandler onFullClanReceived) = 0;
    // The four friend actions share one handler type, and an empty handler is allowed. When an
    // action cannot be sent, a failed answer is delivered before the call returns.
    virtual void AddFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) = 0;
    virtual void RemoveFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) = 0;
    virtual void AcceptFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) = 0;
    virtual void RejectFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) = 0;
    virtual void InviteToClan(data::APIResponseHandler<data::NoData> onResponse) = 0;
};

// Being final, the class has no subclass whose Dispose could be expected to run when the
// destructor calls it.
class ProfileViewModel final : public IProfileViewModel,
                               public zarvo::IInitialize,
                               public zarvo::IDisposable {
public:
    // Looked up when a profile's TopWeapon is 0.
    static constexpr std::int32_t DefaultTopWeaponID = 2;
    // The inbox message type that SetBasicProfile searches for. A match is what makes AcceptFriend
    // and RejectFriend possible.
    static constexpr const char* FriendRequestReceived = "friend-request-received";
    // This type and the next are searched for by HasSentFriendRequest and HasInvitedToClan, so
    // they must match the inbox's type names exactly.
    static constexpr const char* FriendRequestSentType = "friend-request-sent";
    static constexpr const char* ClanInviteSentType = "clan-invite-sent";
    static constexpr const char* ClanInviteUnavailable = "Unable to send clan invite at this time.";

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    // Set this before Initialize and keep the same object until Dispose, since the handlers are
    // registered on it.
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<IMenuToast> BlockingMessage;
    // The analytics events (own id and level, the other player's id and level; the clan id first).
    std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> FriendRequestSentEvent;
    // The extra last argument tells which answer was given; RejectFriend passes Reject.
    std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t, data::AnalyticsRequestType)>
        FriendRequestResponseEvent;
    std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)> ClanInviteEvent;

    ProfileViewModel();
    ~ProfileViewModel() override;
    // Copying would share the _self cell, which holds the address of one object. Destroying either
    // copy would clear the cell and make the other one ignore its answers.
    ProfileViewModel(const ProfileViewModel&) = delete;
    ProfileViewModel& operator=(const ProfileViewModel&) = delete;

    // Does nothing without a remote cache or when already subscribed, and may be called again
    // after Dispose.
    void Initialize() override;
    // May be called more than once; the destructor calls it as well.
    void Dispose() override;

    std::int64_t TotalTime() const override;
    std::int32_t BestMedals() const override;
    std::int32_t BestKillStreak() const override;
    std::int32_t BestKills() const override;
    std::int32_t BestScore() const override;
    float ArmoryCompletionRatio() const override;
    std::int32_t TotalKills() const override;
    std::int32_t TotalAssists() const override;
    std::int32_t TotalDeaths() const override;
    float AverageAccuracy() const override;
    float KillDeathRound(int round) const override;
    float AverageKDRatio() const override;
    std::string WinLossHistory() const override;
    std::int32_t TotalTies() const override;
    std::int32_t TotalGames() const override;
    std::int32_t TotalLosses() const override;
    std::int32_t TotalWins() const override;
    std::string ValorRanked() const override;
    std::int32_t Valor() const override;
    std::string Alias() const override;
    std::int32_t Level() const override;
    std::int32_t XP() const override;
    bool IsSelf() const override;
    bool IsFriend() const override;
    bool IsRequestingToBeFriend() const override { return _friendRequestMessage != nullptr; }
    bool HasSentFriendRequest() const override;
    bool HasInvitedToClan() const override;
    std::int32_t UserID() const override;
    std::int32_t XPRequired() const override;

    std::shared_ptr<const data::Weapon> GetTopWeapon() const override;
    std::shared_ptr<const data::Badge> GetBadge() const override;
    std::shared_ptr<const data::Medal> GetTopMedal() const override;
    std::shared_ptr<const data::GameMode> GetGameMode(std::int32_t gameModeID) const override;
    std::shared_ptr<data::ClanData> GetClan() const override;
    std::shared_ptr<data::ClanData> GetLocalClan() const override;
    std::shared_ptr<data::ProfileData> GetProfile() const override { return _profile; }
    std::shared_ptr<data::ProfileData> GetLocalProfile() const override;
    void SetBasicProfile(std::int32_t userID) override;
    void RequestFullUser(data::RemoteCache::RequestFullHandler onFullUserReceived) override;
    void RequestFullClan(data::RemoteCache::RequestFullClanHandler onFullClanReceived) override;
    void AddFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void RemoveFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void AcceptFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void RejectFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void InviteToClan(data::APIResponseHandler<data::NoData> onResponse) override;

private:
    void OnUserUpdated(std::shared_ptr<data::RemoteUserData> user);
    void OnFriendListChanged();
    // Used by the friend actions when a precondition fails, so that the screen still gets an
    // answer.
    data::RequestFriendResponse FailedAnswer() const;

    // The player on view: shared with a cache, or a placeholder carrying only an id. Null until a
    // selection finds or creates one.
    std::shared_ptr<data::ProfileData> _profile;
    // The user from the last RequestFullUser, renewed by OnUserUpdated; it is what a change of
    // friends announces.
    std::shared_ptr<data::RemoteUserData> _user;
    bool _hasSetBasicProfile = false;
    // The viewed player's pending request, or null. Late answers compare this pointer with the one
    // they captured before clearing it.
    std::shared_ptr<data::InboxData> _friendRequestMessage;
    // True only while both handlers are registered, which keeps Initialize and Dispose paired.
    bool _subscribed = false;
    // Answers arriving after the model is gone are dropped.
    std::shared_ptr<ProfileViewModel*> _self;
};

}  // namespace skyrend::ui
