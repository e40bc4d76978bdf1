#pragma once
// The client's gateway to the backend: one operation per endpoint. Each builds its request body, picks
// the path and the call convention and hands the request to the transport; about a third also apply the
// reply to the player cache (inventory updates, loadout, perks, pilot, challenges) before the caller's
// callback runs. It owns the login state (the identity sent as "auth", the JWT handed to the player
// cache and the transport, the server clock) and, on the device, runs every request of the transport as a
// throttled resumable routine on the main thread (DeviceRequests).
//
// Delivery: every callback is called once, on the main thread, failed calls included; each call answers
// its own callback. Not answered: a login reply older than the latest login request (dropped), calls the
// transport refuses (empty path, no callback), calls made while the offline transport is bound. Create the
// service with std::make_shared: reply handlers refer to it weakly and, once it is gone, only call back.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/APISettings.h"
#include "data/settings/AuthPayload.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/AccountResponses.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ClientEndpoints.h"
#include "data/webservices/ClientSignals.h"
#include "data/webservices/DeviceRequests.h"
#include "data/webservices/GenericAuthPayload.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "data/webservices/SetUserPresencePayload.h"
#include "data/webservices/SocialPayloads.h"
#include "data/webservices/SocialReplies.h"
#include "data/webservices/SocialResponses.h"
#include "data/webservices/SquadPayloads.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserPayloads.h"
#include "data/webservices/UserResponses.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"

namespace skyrend::data {

struct ClientAPIServiceOptions {
    // How long a device request waits for a free slot before it is answered with 503.
    float SimultaneousRequestTimeoutSeconds = 10.0f;
    // The device requests' HTTP client (trusted roots, queue and reply caps).
    HttpTransportOptions Transport;
    // Milliseconds since 1970-01-01 UTC; the system clock when empty.
    std::function<std::int64_t()> UnixTimeMS;
    // The culture sent with the login ("en-US"); the platform's when empty.
    std::string Locale;
};

class ClientAPIService : public IClientAPIService,
                         public zarvo::IDisposable,
                         public std::enable_shared_from_this<ClientAPIService> {
public:
    static constexpr int DefaultSimultaneousRequestLimit = 10;
    static constexpr float SimultaneousRequestTimeoutSeconds = 10.0f;

    using UserAuthenticatedHandler = zarvo::Listener<std::int32_t>;
    using UserDataReceivedHandler = zarvo::Listener<>;
    using ChallengeList = std::vector<std::shared_ptr<Challenge>>;
    // The player search answers with an array of hits.
    using SearchUserList = std::vector<std::shared_ptr<SearchUserData>>;

    // With a routine starter, every request of the transport is carried out by the device routine.
    ClientAPIService(std::shared_ptr<zarvo::IZarvoLog> logHandler, std::shared_ptr<APISettings> settings,
                     std::shared_ptr<AccountAccessPayload> accountAccessPayload,
                     std::shared_ptr<data::PlayerCache> playerCache,
                     std::shared_ptr<data::ServerTime> serverTime, std::shared_ptr<IAPIService> apiService,
                     std::shared_ptr<zarvo::CoroutineStarter> coroutineStarter,
                     std::shared_ptr<ApplicationReloadSignal> applicationReloadedSignal,
                     std::shared_ptr<IDataService> dataService, ClientAPIServiceOptions options = {});
    ~ClientAPIService() override;
    ClientAPIService(const ClientAPIService&) = delete;
    ClientAPIService& operator=(const ClientAPIService&) = delete;

    // Unregisters from the restart signal, drops its collaborators and ends its device routines unanswered.
    void Dispose() override;

    // --- shared by all calls ---
    const AuthPayload& ClientAuthenticationPayload() const { return _clientAuthenticationPayload; }
    void SetClientAuthenticationPayload(AuthPayload payload) {
        _clientAuthenticationPayload = std::move(payload);
    }
    bool HasClientAuthentication() const { return _hasClientAuthentication; }
    std::string CDNURL() const;
    std::string PlatformURL() const;
    void ReloadSettings();
    // Answers first from the stored copy and asks for the compressed form.
    void GetStaticData(ResponseHandler<Response> handler);
    void AddUserAuthenticated(const UserAuthenticatedHandler& handler) {
        _userAuthenticated.AddListener(handler);
    }
    void RemoveUserAuthenticated(const UserAuthenticatedHandler& handler) {
        _userAuthenticated.RemoveListener(handler);
    }
    void AddUserDataReceived(const UserDataReceivedHandler& handler) override {
        _userDataReceived.AddListener(handler);
    }
    void RemoveUserDataReceived(const UserDataReceivedHandler& handler) override {
        _userDataReceived.RemoveListener(handler);
    }
    data::ChallengesChangedSignal& ChallengesChangedSignal() { return *_challengesChangedSignal; }
    data::ChallengeSkippedSignal& ChallengeSkippedSignal() { return *_challengeSkippedSignal; }

    template <class TPayload, class TResponse>
    void Post(std::string path, TPayload payload, ResponseHandler<TResponse> handler) {
        if (_apiService)
            _apiService->Post<TPayload, TResponse>(std::move(path), std::move(payload), std::move(handler));
    }
    template <class TResponse>
    TResponse PrepareResponse(const std::string& text, int statusCode) {
        return _apiService ? _apiService->PrepareResponse<TResponse>(text, statusCode) : TResponse{};
    }

    // --- authentication and account ---
    void Authenticate(const std::string& deviceID, const std::string& kestroID,
                      const std::string& kestroToken, ResponseHandler<AccountAccessResponse> onAuthenticated);
    // Offline play: answers at once with the identity (user token "offline"); JWT and clock untouched.
    void AuthenticateOffline(std::int32_t userID, ResponseHandler<AccountAccessResponse> onAuthenticated);
    void Initialize(ResponseHandler<GetUserDataResponse> onInitialized);
    void Resume(APIResponseHandler<data::UserData> onResumed) override;
    void CheckPlatform(const std::string& deviceID, const std::string& platformID,
                       const std::string& platformType,
                       ResponseHandler<AccountCheckPlatformResponse> handler);
    void Switch(const std::string& deviceID, const std::string& platformID, const std::string& platformType,
                ResponseHandler<AccountSwitchResponse> handler);
    void LogIn(const std::string& deviceID, const std::string& kestroID,
               ResponseHandler<AccountLoginResponse> handler);
    void Register(const std::string& deviceID, const std::string& kestroID, bool registerNewsletter,
                  ResponseHandler<AccountRegisterResponse> handler);
    void Verify(const std::string& deviceID, const std::string& kestroID, const std::string& kestroCode,
                bool rememberMe, ResponseHandler<AccountVerifyResponse> handler);
    void LogOut(const std::string& deviceID, const std::string& kestroID,
                ResponseHandler<AccountLogoutResponse> handler);

    // --- the player's own state ---
    void EditLoadout(std::int32_t id, std::int32_t primaryID, std::int32_t secondaryID,
                     ResponseHandler<EditLoadoutResponse> callback);
    void EditPerk(std::int32_t perk1ID, std::int32_t perk2ID, std::int32_t perk3ID,
                  ResponseHandler<EditPerkResponse> callback);
    void EditAvatar(std::int32_t avatarID, ResponseHandler<EditAvatarResponse> callback);
    void EditBadge(std::int32_t badgeID, ResponseHandler<EditBadgeResponse> callback);
    void EditPlayerAlias(const std::string& name, APIResponseHandler<UserEditAliasData> callback);
    void EquipPilotItems(std::vector<EquipPilotItemData> items,
                         ResponseHandler<EquipPilotItemResponse> callback);
    void UpgradeWeapon(std::int32_t weaponTypeID, APIResponseHandler<UpgradeResponse> callback);
    void UpgradeAvatar(std::int32_t avatarTypeID, APIResponseHandler<UpgradeResponse> callback);
    // The reply is ignored.
    void RegisterNotificationToken(const std::string& playerID);
    // An empty alert table gets an empty list under None first, so the table is never sent empty.
    void SaveUserPreferences(const std::shared_ptr<RemoteUserPreferences>& preferences,
                             ResponseHandler<Response> callback);
    void RefreshDynamicStore(ResponseHandler<GetDynamicStoreResponse> callback);
    void PurchaseWithGameCurrency(std::int32_t currency, std::int32_t bundleID,
                                  ResponseHandler<PurchaseWithGameCurrencyResponse> callback);
    void PurchaseWithGameCurrency(zarvo::CurrencyType currency, std::int32_t bundleID,
                                  ResponseHandler<PurchaseWithGameCurrencyResponse> callback);
    void CollectChromaPromotion(ResponseHandler<CollectChromaResponse> callback);
    void CollectMilestone(ResponseHandler<CollectMilestoneResponse> callback);
    void CollectStageReward(ResponseHandler<CollectStageRewardResponse> callback);
    void CollectSeasonTier(bool collectPass, ResponseHandler<CollectSeasonTierResponse> callback);
    void CollectSeasonReward(ResponseHandler<CollectSeasonRewardResponse> callback);
    void SkipSeasonTier(ResponseHandler<SkipSeasonTierResponse> callback);
    // A successful reply replaces the cached challenge list; a failed one leaves it as it was. The
    // challenges-changed signal fires after the callback in both cases.
    void RefreshChallenges(APIResponseHandler<ChallengeList> callback);
    void SkipChallenge(const Challenge& challenge, APIResponseHandler<SkipChallengeResponse> callback);
    void CollectChallenge(const Challenge& challenge, APIResponseHandler<CollectChallengeResponse> callback);
    void RedeemAd(ResponseHandler<RedeemAdResponse> callback);
    void RedeemKey(const std::string& key, APIResponseHandler<responses::RedeemKeyData> callback);
    void GetNews(ResponseHandler<NewsResponse> callback);
    void GetCurrentSeason(ResponseHandler<CurrentSeasonResponse> callback);
    void GetUserData(std::int32_t userID, APIResponseHandler<ProfileData> callback) override;

    // --- social ---
    void AddFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback) override;
    void RemoveFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback) override;
    void AcceptFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback);
    void DenyFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback);
    void UploadFriends(std::vector<std::string> friends, const std::string& platformType,
                       ResponseHandler<RequestFriendResponse> callback);
    void GetSuggestedFriends(ResponseHandler<RequestSuggestedFriendsResponse> callback) override;
    void GameInvite(std::vector<std::int32_t> userIDs, const std::string& serverID,
                    ResponseHandler<Response> callback);
    void GameInvite(std::int32_t userID, const std::string& serverID, ResponseHandler<Response> callback);
    void CreateFriendLink(ResponseHandler<FriendLinkResponse> callback);
    void AcceptFriendLink(const std::string& code, ResponseHandler<Response> callback);
    void CollectInstall(ResponseHandler<CollectInstallResponse> callback);
    void SearchUser(const std::string& alias, APIResponseHandler<SearchUserList> callback);
    void SearchClan(const std::string& searchQuery, APIResponseHandler<SearchClanData> callback) override;
    void CreateClan(const ClanData& clan, APIResponseHandler<CreateClanData> callback) override;
    void EditClan(const ClanData& clan, APIResponseHandler<ClanEditData> callback) override;
    void EditClanName(std::int32_t clanID, const std::string& clanName,
                      APIResponseHandler<responses::EditClanNameData> callback);
    void EditClanTag(std::int32_t clanID, const std::string& tag, std::int32_t symbol, std::int32_t color1,
                     std::int32_t color2, APIResponseHandler<responses::EditClanTagData> callback);
    void GetSuggestedClans(APIResponseHandler<SearchClanData> callback) override;
    void JoinClan(std::int32_t clanID, APIResponseHandler<NoData> callback);
    void LeaveClan(APIResponseHandler<NoData> callback) override;
    void GetClanData(std::int32_t clanID, APIResponseHandler<data::GetClanData> callback) override;
    void AcceptClanInvite(std::int32_t clanID, APIResponseHandler<NoData> callback);
    void DenyClanInvite(std::int32_t clanID, APIResponseHandler<NoData> callback);
    void AcceptClanMember(std::int32_t userID, APIResponseHandler<NoData> callback);
    void DenyClanMember(std::int32_t userID, APIResponseHandler<NoData> callback);
    void RemoveClanMember(std::int32_t userID, APIResponseHandler<NoData> callback);
    void InviteClanMember(std::int32_t userID, APIResponseHandler<NoData> callback);
    void CreateClanLink(APIResponseHandler<FriendLinkData> callback);
    void AcceptClanLink(const std::string& code, APIResponseHandler<NoData> callback);
    void SetPresence(const SetUserPresencePayload& presenceData, APIResponseHandler<NoData> callback);
    void RejectPartyInvite(bool mute, APIResponseHandler<NoData> callback);
    void AskToJoin(std::int32_t userID, APIResponseHandler<NoData> callback);
    void RejectAskToJoin(std::int32_t userID, bool mute, APIResponseHandler<NoData> callback);
    void CancelAskToJoin(APIResponseHandler<NoData> callback);

    // --- matchmaking and server list: the caller's records go and come back unchanged ---
    template <class TTicket, class TRequest>
    void CreateMatcherTicket(TRequest ticketRequest, APIResponseHandler<TTicket> callback) {
        JwtPost<TRequest, TTicket>("/matcher/tickets", std::move(ticketRequest), std::move(callback));
    }
    template <class TTicket>
    void GetMatcherTicket(std::string_view ticketID, APIResponseHandler<TTicket> callback) {
        JwtGet<TTicket>("/matcher/tickets/" + EscapeSegment(ticketID), std::move(callback));
    }
    void DeleteSelfFromMatcherTicket(std::string_view ticketID, APIResponseHandler<NoData> callback);
    template <class TTicket>
    void GetMatcherUserTicket(APIResponseHandler<TTicket> callback) {
        JwtGet<TTicket>("/matcher/tickets/user/" + std::to_string(CachedUserID()), std::move(callback));
    }
    template <class TServerInfo, class TRequest>
    void RequestCustomServer(TRequest request, APIResponseHandler<TServerInfo> callback) {
        JwtPost<TRequest, TServerInfo>("/portal/servers", std::move(request), std::move(callback));
    }
    template <class TServerInfo>
    void GetServer(std::string_view serverIdentifier, APIResponseHandler<TServerInfo> callback) {
        JwtGet<TServerInfo>("/portal/servers/" + EscapeSegment(serverIdentifier), std::move(callback));
    }

    // A path segment with every character but the unreserved ones percent-encoded ("/" included).
    static std::string EscapeSegment(std::string_view segment);

    // --- the device routine (redirect handlers of the transport) ---
    void OnWebRequestRedirected(WebRequestMethod method, const std::string& fullURL,
                                const std::optional<std::string>& payload, GeneralResponseHandler onResponse,
                                int timeoutMS);
    void OnAPIWebRequestRedirected(WebRequestMethod method, const std::string& fullURL,
                                   const std::optional<std::string>& payload, GeneralResponseHandler handler,
                                   int timeOutMS, bool includeAuthHeader);
    // Device requests between their start and their answer.
    int RequestCount() const;

    static void Describe(zarvo::TypeBuilder<ClientAPIService>& t);

private:
    void OnApplicationReloaded();
    void OnAuthenticationReceived(const AccountAccessResponse& response,
                                  const ResponseHandler<AccountAccessResponse>& callback);
    void InternalWebRequest(WebRequestMethod method, const std::string& url,
                            const std::optional<std::string>& payload, GeneralResponseHandler onResponse,
                            int timeoutMS, bool includeAuthHeader);
    std::int32_t CachedUserID() const { return _playerCache ? _playerCache->UserID() : 0; }
    GenericAuthPayload AuthBody() const { return GenericAuthPayload{{}, _clientAuthenticationPayload}; }
    template <class TData>
    AuthDataPayload<TData> AuthBody(TData data) const {
        return AuthDataPayload<TData>{{}, _clientAuthenticationPayload, std::move(data)};
    }
    data::DeviceType DeviceTypeName() const;

    // Convention helpers: E = legacy POST; D = direct POST with "auth" in the body; J = direct with the JWT.
    template <class TPayload, class TResponse>
    void LegacyPost(std::string path, TPayload payload, ResponseHandler<TResponse> callback) {
        Post<TPayload, TResponse>(std::move(path), std::move(payload), std::move(callback));
    }
    template <class TPayload, class TData>
    void DirectPost(std::string path, TPayload payload, APIResponseHandler<TData> callback,
                    bool includeAuthHeader = false) {
        if (_apiService) {
            _apiService->APIPost<TPayload, TData>(std::move(path), std::move(payload), std::move(callback),
                                                  includeAuthHeader, true, true);
        }
    }
    template <class TPayload, class TData>
    void JwtPost(std::string path, TPayload payload, APIResponseHandler<TData> callback) {
        DirectPost<TPayload, TData>(std::move(path), std::move(payload), std::move(callback), true);
    }
    template <class TData>
    void JwtGet(std::string path, APIResponseHandler<TData> callback) {
        if (_apiService) _apiService->APIGet<TData>(std::move(path), std::move(callback), true, true, true);
    }
    template <class TData>
    void JwtDelete(std::string path, APIResponseHandler<TData> callback) {
        if (_apiService)
            _apiService->APIDelete<TData>(std::move(path), std::move(callback), true, true, true);
    }

    // Wraps a callback so that a successful reply's inventory updates reach the player cache first.
    template <class TResponse>
    ResponseHandler<TResponse> ApplyingInventory(ResponseHandler<TResponse> callback);
    template <class TData>
    APIResponseHandler<TData> ApplyingDirectInventory(APIResponseHandler<TData> callback);
    void ApplyInventory(const std::optional<std::vector<InventoryUpdate>>& updates) const;
    void ReplaceChallenges(const std::optional<ChallengeList>& challenges) const;

    std::shared_ptr<zarvo::IZarvoLog> _logHandler;
    std::shared_ptr<APISettings> _settings;
    std::shared_ptr<AccountAccessPayload> _accountAccessPayload;
    std::shared_ptr<data::PlayerCache> _playerCache;
    std::shared_ptr<data::ServerTime> _serverTime;
    std::shared_ptr<IAPIService> _apiService;
    std::shared_ptr<zarvo::CoroutineStarter> _coroutineStarter;
    std::shared_ptr<ApplicationReloadSignal> _applicationReloadedSignal;
    std::shared_ptr<IDataService> _dataService;
    std::function<std::int64_t()> _unixTimeMS;
    std::string _locale;
    // Client time of the latest login request, milliseconds since the epoch; shared by all instances.
    static std::int64_t _lastAuthRequestClientTime;
    AuthPayload _clientAuthenticationPayload;
    bool _hasClientAuthentication = false;
    zarvo::Signal<std::int32_t> _userAuthenticated;
    zarvo::Signal<> _userDataReceived;
    std::shared_ptr<data::ChallengesChangedSignal> _challengesChangedSignal;
    std::shared_ptr<data::ChallengeSkippedSignal> _challengeSkippedSignal;
    std::shared_ptr<DeviceRequests> _device;
};

template <class TResponse>
ResponseHandler<TResponse> ClientAPIService::ApplyingInventory(ResponseHandler<TResponse> callback) {
    return [self = weak_from_this(), callback = std::move(callback)](const TResponse& response) {
        if (const auto service = self.lock(); service && response.Success())
            service->ApplyInventory(response.InventoryUpdates);
        if (callback) callback(response);
    };
}

template <class TData>
APIResponseHandler<TData> ClientAPIService::ApplyingDirectInventory(APIResponseHandler<TData> callback) {
    return [self = weak_from_this(), callback = std::move(callback)](const APIResponse<TData>& response) {
        if (const auto service = self.lock(); service && response.Success() && response.Data) {
            service->ApplyInventory(response.Data->InventoryUpdates);
        }
        if (callback) callback(response);
    };
}

}  // namespace skyrend::data
