/*
 * Answers the questions a profile screen asks about one player from a single held profile, and
 * forwards that screen's social actions to the remote cache or the web service. SetBasicProfile
 * picks the profile and looks up a pending friend request; the getters then read that state, and
 * RequestFullUser can later replace the profile with a fuller one. Calls whose answers touch the
 * model capture a weak reference to a shared cell holding its address, so a late answer can tell
 * whether the model still exists. Remote cache signals are passed on to the screen between
 * Initialize and Dispose.
 */
#include "ui/profile/ProfileViewModel.h"

#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteUserData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "ui/overlays/PlayerRows.h"

namespace skyrend::ui {

namespace {

// How long the toast for an unavailable clan invite stays up, in seconds.
constexpr float ToastSeconds = 1.5f;

}  // namespace

// The cell holds a plain pointer to this object and is owned by the model alone. Callbacks keep a
// weak_ptr to the cell, so a pending request does not prolong the model's life.
ProfileViewModel::ProfileViewModel() : _self(std::make_shared<ProfileViewModel*>(this)) {}

// The cell is cleared first, so a callback that already holds it finds null instead of a model
// being torn down. Dispose then removes the signal handlers, which are bound to this object's
// address.
ProfileViewModel::~ProfileViewModel() {
    *_self = nullptr;
    Dispose();
}

void ProfileViewModel::Initialize() {
    // Without a remote cache nothing is marked as subscribed, so a later call can still register.
    // With one, the flag keeps a repeated call from registering the handlers twice.
    if (!RemoteCache || _subscribed) return;
    RemoteCache->UserUpdated.Register(this, &ProfileViewModel::OnUserUpdated);
    RemoteCache->FriendListChanged.Register(this, &ProfileViewModel::OnFriendListChanged);
    _subscribed = true;
}

void ProfileViewModel::Dispose() {
    // The handlers are removed from the cache held at this moment, so RemoteCache must still be
    // the object that Initialize registered with. Clearing the flag makes a second call harmless,
    // as when the destructor follows an explicit Dispose.
    if (!RemoteCache || !_subscribed) return;
    RemoteCache->UserUpdated.UnRegister(this, &ProfileViewModel::OnUserUpdated);
    RemoteCache->FriendListChanged.UnRegister(this, &ProfileViewModel::OnFriendListChanged);
    _subscribed = false;
}

// --- figures ---------------------------------------------------------------------------------------------

#define PROFILE_FIELD(Type, Name, Field)            \
    Type ProfileViewModel::Name() const {           \
        return _profile ? _profile->Field : Type{}; \
    }
// Each line expands to a getter that reads one field of the held profile. With no profile it
// returns Type{}, which is 0 for the numbers and an empty string for the texts, so callers cannot
// tell a missing profile from a real zero. Level reads the field LevelID, the same value that XP
// and XPRequired look up.
PROFILE_FIELD(std::int64_t, TotalTime, TotalTime)
PROFILE_FIELD(std::int32_t, BestMedals, BestMedals)
PROFILE_FIELD(std::int32_t, BestKillStreak, BestKillStreak)
PROFILE_FIELD(std::int32_t, BestKills, BestKills)
PROFILE_FIELD(std::int32_t, BestScore, BestScore)
PROFILE_FIELD(std::int32_t, TotalKills, TotalKills)
PROFILE_FIELD(std::int32_t, TotalAssists, TotalAssists)
PROFILE_FIELD(std::int32_t, TotalDeaths, TotalDeaths)
PROFILE_FIELD(float, AverageAccuracy, AverageAccuracy)
PROFILE_FIELD(std::string, WinLossHistory, WinLossHistory)
PROFILE_FIELD(std::int32_t, TotalTies, TotalTies)
PROFILE_FIELD(std::int32_t, TotalGames, TotalGames)
PROFILE_FIELD(std::int32_t, TotalLosses, TotalLosses)
PROFILE_FIELD(std::int32_t, TotalWins, TotalWins)
PROFILE_FIELD(std::string, ValorRanked, ValorRanked)
PROFILE_FIELD(std::int32_t, Valor, Valor)
PROFILE_FIELD(std::string, Alias, Alias)
PROFILE_FIELD(std::int32_t, Level, LevelID)
PROFILE_FIELD(std::int32_t, UserID, UserID)
#undef PROFILE_FIELD

float ProfileViewModel::ArmoryCompletionRatio() const {
    // A missing data service counts as a total of 0 and so takes the same exit as an empty armory.
    const std::int32_t total = DataService ? DataService->TotalArmoryCount() : 0;
    // Without an armory total there is nothing to complete (not a division by zero).
    if (!_profile || total <= 0) return 0.0f;
    // The casts keep the fraction: 30 unlocks out of 120 give 0.25, where a division of whole
    // numbers would give 0.
    return static_cast<float>(_profile->TotalArmoryUnlocks) / static_cast<float>(total);
}

// Maps a round number from 1 to 5 to its own profile field. Another number, such as 0 or 6, gives
// 0 just as a missing profile does.
float ProfileViewModel::KillDeathRound(int round) const {
    if (!_profile) return 0;
    switch (round) {
        case 1:
            return _profile->KillDeathRound1;
        case 2:
            return _profile->KillDeathRound2;
        case 3:
            return _profile->KillDeathRound3;
        case 4:
            return _profile->KillDeathRound4;
        case 5:
            return _profile->KillDeathRound5;
        default:
            return 0;
    }
}

float ProfileViewModel::AverageKDRatio() const {
    if (!_profile) return 0;
    // No deaths are counted as one, so 12 kills without a death give 12 rather than infinity,
    // while 12 kills and 5 deaths give 2.4.
    return static_cast<float>(_profile->TotalKills) /
           static_cast<float>(_profile->TotalDeaths == 0 ? 1 : _profile->TotalDeaths);
}

// Gives the progress inside the current level, not the career total: with 1500 XP in a level that
// starts at 1200, the result is 300. If the level cannot be looked up, nothing is subtracted and
// the whole total comes back.
std::int32_t ProfileViewModel::XP() const {
    if (!_profile) return 0;
    const auto level = DataService ? DataService->GetLevel(_profile->LevelID) : nullptr;
    return _profile->XP - (level ? level->XPRequired : 0);
}

// Gives the width of the current level, the counterpart to XP: thresholds of 1200 and 2000 give
// 800. A result of -1 means that there is no width, so a caller must test for it before dividing.
std::int32_t ProfileViewModel::XPRequired() const {
    if (!_profile || !DataService) return -1;
    const auto level = DataService->GetLevel(_profile->LevelID);
    const auto next = DataService->GetLevel(_profile->LevelID + 1);
    // The last level, or a level the static data does not know: no span to fill.
    if (!level || !next) return -1;
    return next->XPRequired - level->XPRequired;
}

// --- relation --------------------------------------------------------------------------------------------

std::shared_ptr<data::ProfileData> ProfileViewModel::GetLocalProfile() const {
    // The condition covers both the cache and its user data, so either one missing gives null. The
    // methods here that use the result test it before reading an id.
    return PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
}

bool ProfileViewModel::IsSelf() const {
    const auto local = GetLocalProfile();
    // Ids are compared rather than pointers, because the profile on view may be a different object
    // describing the same player.
    return _profile && local && _profile->UserID == local->UserID;
}

bool ProfileViewModel::IsFriend() const {
    // The answer is asked of the cache anew on each call, so it follows the friend list without
    // any state kept here.
    return _profile && RemoteCache && RemoteCache->IsFriend(_profile->UserID);
}

bool ProfileViewModel::HasSentFriendRequest() const {
    // The existence of a message of this type is the whole answer; the message itself is not kept.
    return _profile && RemoteCache &&
           RemoteCache->GetMessageFromUserOfType(_profile->UserID, FriendRequestSentType);
}

bool ProfileViewModel::HasInvitedToClan() const {
    return _profile && RemoteCache &&
           RemoteCache->GetMessageFromUserOfType(_profile->UserID, ClanInviteSentType);
}

std::shared_ptr<const data::Weapon> ProfileViewModel::GetTopWeapon() const {
    if (!_profile || !DataService) return nullptr;
    // A TopWeapon of 0 is replaced by DefaultTopWeaponID, so such a profile still asks the data
    // service for weapon 2.
    return DataService->GetWeapon(_profile->TopWeapon == 0 ? DefaultTopWeaponID : _profile->TopWeapon);
}

std::shared_ptr<const data::Badge> ProfileViewModel::GetBadge() const {
    return _profile && DataService ? DataService->GetBadge(_profile->BadgeID) : nullptr;
}

std::shared_ptr<const data::Medal> ProfileViewModel::GetTopMedal() const {
    return _profile && DataService ? DataService->GetMedal(_profile->TopMedal) : nullptr;
}

std::shared_ptr<const data::GameMode> ProfileViewModel::GetGameMode(std::int32_t gameModeID) const {
    return DataService ? DataService->GetGameMode(gameModeID) : nullptr;
}

std::shared_ptr<data::ClanData> ProfileViewModel::GetClan() const {
    // A clan id of 0 stands for no clan and is never looked up.
    if (!_profile || !RemoteCache || _profile->ClanID == 0) return nullptr;
    const auto clan = RemoteCache->GetClan(_profile->ClanID);
    // The cache entry wraps the clan, so both the entry and its Clan may be missing; either way
    // the caller gets null.
    return clan ? clan->Clan : nullptr;
}

std::shared_ptr<data::ClanData> ProfileViewModel::GetLocalClan() const {
    // The local player's clan comes from the player cache, so it is available without the remote
    // cache and whoever is on view.
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    return user && user->ClanData ? user->ClanData->Clan : nullptr;
}

// Chooses the profile in a fixed order: id 0 means the local player, then comes a cached user with
// a profile, then the local profile if the id matches, and last a placeholder. Nothing is
// requested here; RequestFullUser does that afterwards.
void ProfileViewModel::SetBasicProfile(std::int32_t userID) {
    // The flag records only that a selection was made. Id 0 without a local profile still leaves
    // _profile null, which is why RequestFullUser tests both.
    _hasSetBasicProfile = true;
    if (userID == 0) {
        _profile = GetLocalProfile();
    } else if (const auto cached = RemoteCache ? RemoteCache->GetCachedUser(userID) : nullptr;
               cached && cached->Profile) {
        _profile = cached->Profile;
    } else if (const auto local = GetLocalProfile(); local && local->UserID == userID) {
        _profile = local;
    } else {
        // A player the cache does not hold: a placeholder with that id until the full profile arrives, so the
        // actions never fall on the previous selection.
        _profile = std::make_shared<data::ProfileData>();
        _profile->UserID = userID;
    }
    // The request is looked up again for each selection, and cleared for oneself or a friend.
    // Otherwise a message from the previously viewed player could be accepted or rejected under
    // the new player's id.
    if (IsSelf() || IsFriend() || !_profile || !RemoteCache)
        _friendRequestMessage = nullptr;
    else
        _friendRequestMessage =
            RemoteCache->GetMessageFromUserOfType(_profile->UserID, FriendRequestReceived);
}

void ProfileViewModel::RequestFullUser(data::RemoteCache::RequestFullHandler onFullUserReceived) {
    if (!_hasSetBasicProfile || !_profile) {
        if (Logger) Logger->LogError("You must call SetBasicProfile to be able to request the full user");
        return;
    }
    // In this branch the handler runs before the method returns, so the caller must be ready for
    // its answer at once.
    if (!RemoteCache || IsSelf()) {
        // The own profile is the player cache's, whole, and needs no call (which offline, or with the
        // backend out of reach, would fail); without a remote cache nobody else's is known.
        std::shared_ptr<data::RemoteUserData> own;
        if (IsSelf()) {
            own = std::make_shared<data::RemoteUserData>();
            own->SetProfile(_profile, true);
        }
        _user = own;
        if (onFullUserReceived) onFullUserReceived(own);
        return;
    }
    // The requested id is captured by value because SetBasicProfile may select someone else before
    // the answer comes. If player 7 was requested and player 9 is on view by then, the profile of
    // 7 does not replace that of 9.
    RemoteCache->RequestFullUser(
        _profile->UserID,
        [self = std::weak_ptr<ProfileViewModel*>(_self), requested = _profile->UserID,
         onFullUserReceived = std::move(onFullUserReceived)](std::shared_ptr<data::RemoteUserData> user) {
            if (const auto held = self.lock(); held && *held) {
                ProfileViewModel& model = **held;
                model._user = user;
                // Adopted only while the same player is on view.
                if (user && user->Profile && model._profile && model._profile->UserID == requested)
                    model._profile = user->Profile;
            }
            // The handler runs last, so it reads the updated model. It also runs when the model is
            // gone, so it must not rely on the model being alive.
            if (onFullUserReceived) onFullUserReceived(user);
        });
}

void ProfileViewModel::RequestFullClan(data::RemoteCache::RequestFullClanHandler onFullClanReceived) {
    // With nothing to ask for, the handler gets null at once; otherwise it goes straight to the
    // cache and the model keeps nothing of the answer.
    if (!RemoteCache || !_profile) {
        if (onFullClanReceived) onFullClanReceived(nullptr);
        return;
    }
    RemoteCache->RequestFullClanWithMembers(_profile->ClanID, std::move(onFullClanReceived));
}

// Builds the answer for friend actions that cannot be sent, so their handlers are still called.
// The service prepares it when present; otherwise it is a default-constructed response.
data::RequestFriendResponse ProfileViewModel::FailedAnswer() const {
    return ClientAPIService ? ClientAPIService->PrepareResponse<data::RequestFriendResponse>("", 0)
                            : data::RequestFriendResponse{};
}

void ProfileViewModel::AddFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    if (!_profile || !RemoteCache) {
        if (onResponse) onResponse(FailedAnswer());
        return;
    }
    const auto local = GetLocalProfile();
    // Sending is passed in as a function that holds its own reference to the remote cache, so the
    // cache outlives the model if need be. The braces carry the local player's id and level, both
    // 0 without a local profile.
    UserUtils::AddFriend(
        BlockingMessage.get(),
        [remote = RemoteCache](std::int32_t userID,
                               data::ResponseHandler<data::RequestFriendResponse> answered) {
            remote->SendFriendRequest(userID, std::move(answered));
        },
        {local ? local->UserID : 0, local ? local->LevelID : 0}, FriendRequestSentEvent, _profile->UserID,
        _profile->LevelID, std::move(onResponse));
}

void ProfileViewModel::RemoveFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    if (!_profile || !RemoteCache) {
        if (onResponse) onResponse(FailedAnswer());
        return;
    }
    RemoteCache->RemoveFriend(_profile->UserID, std::move(onResponse));
}

void ProfileViewModel::AcceptFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    // The message comes from SetBasicProfile, so accepting works only for a player whose request
    // was found at selection and has not been cleared since.
    if (!_friendRequestMessage || !ClientAPIService || !_profile) {
        if (Logger) Logger->LogError("Trying to accept a friend without a friend request");
        if (onResponse) onResponse(FailedAnswer());
        return;
    }
    ClientAPIService->AcceptFriend(
        _profile->UserID, [self = std::weak_ptr<ProfileViewModel*>(_self), message = _friendRequestMessage,
                           onResponse = std::move(onResponse)](const data::RequestFriendResponse& response) {
            // The held request is cleared only on success, and only if it is still the one
            // accepted here. After a switch to another player, _friendRequestMessage may belong to
            // that player and has to stay.
            if (const auto held = self.lock();
                held && *held && response.Success() && (*held)->_friendRequestMessage == message)
                (*held)->_friendRequestMessage = nullptr;
            if (onResponse) onResponse(response);
        });
}

void ProfileViewModel::RejectFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    if (!_friendRequestMessage || !ClientAPIService || !_profile) {
        if (Logger) Logger->LogError("Trying to reject a friend without a friend request");
        if (onResponse) onResponse(FailedAnswer());
        return;
    }
    const auto local = GetLocalProfile();
    // The message, the viewed profile and the local profile are captured at the time of the call,
    // so the read mark and the analytics event concern the rejected player even if the selection
    // has changed.
    ClientAPIService->DenyFriend(
        _profile->UserID,
        [self = std::weak_ptr<ProfileViewModel*>(_self), message = _friendRequestMessage, viewed = _profile,
         local, onResponse = std::move(onResponse)](const data::RequestFriendResponse& response) {
            if (const auto held = self.lock(); held && *held) {
                ProfileViewModel& model = **held;
                if (model.RemoteCache) model.RemoteCache->MarkAsRead(message);
                if (model.FriendRequestResponseEvent)
                    model.FriendRequestResponseEvent(local ? local->UserID : 0, local ? local->LevelID : 0,
                                                     viewed->UserID, viewed->LevelID,
                                                     data::AnalyticsRequestType::Reject);
                // Comparing the pointers protects a request found by a later SetBasicProfile from
                // being cleared by this older answer.
                if (model._friendRequestMessage == message) model._friendRequestMessage = nullptr;
            }
            if (onResponse) onResponse(response);
        });
}

void ProfileViewModel::InviteToClan(data::APIResponseHandler<data::NoData> onResponse) {
    if (!_profile || !ClientAPIService) {
        if (Logger) Logger->LogError("ProfileView InviteToClan error: User profile not found");
        if (BlockingMessage) BlockingMessage->Display(ClanInviteUnavailable, ToastSeconds);
        return;
    }
    const auto local = GetLocalProfile();
    ClientAPIService->InviteClanMember(
        _profile->UserID,
        [self = std::weak_ptr<ProfileViewModel*>(_self), viewed = _profile, local,
         onResponse = std::move(onResponse)](const data::APIResponse<data::NoData>& response) {
            // The event is read from the model when the answer arrives, so it needs a living
            // model, while the two profiles are the ones held when the invite was sent.
            if (const auto held = self.lock(); held && *held && (*held)->ClanInviteEvent)
                (*held)->ClanInviteEvent(local ? local->ClanID : 0, local ? local->UserID : 0,
                                         local ? local->LevelID : 0, viewed->UserID, viewed->LevelID);
            if (onResponse) onResponse(response);
        });
}

// --- remote cache events ---------------------------------------------------------------------------------

void ProfileViewModel::OnUserUpdated(std::shared_ptr<data::RemoteUserData> user) {
    // Replaces the held user only when the ids match, so OnFriendListChanged later announces the
    // newer object.
    if (_user && user && user->Profile && _user->Profile && _user->Profile->UserID == user->Profile->UserID)
        _user = user;
    // Fired for other players too, so a listener must compare ids before treating the update as
    // its own.
    UserUpdated.Fire(user);
}

void ProfileViewModel::OnFriendListChanged() {
    // Until RequestFullUser has delivered a user there is nothing to announce, and a change of
    // friends passes silently.
    if (_user) UserUpdated.Fire(_user);
}

}  // namespace skyrend::ui
