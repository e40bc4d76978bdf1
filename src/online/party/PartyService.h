#pragma once
// The local player's squad: one socket.io connection to the backend's party service, the last party state
// received on it and what is derived from it; the member status reported and the squad operations.
//
// Main thread only. Socket callbacks only enqueue; the tick drains the queue (held while "Gameplay" is
// loaded, except for the first state of a new connection), drives the setup and invite waits (bounded to
// 10 s of real time, answering their caller once) and the 2 s grace after a dropped connection.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "data/caches/PlayerCacheSignals.h"
#include "data/caches/RemoteCache.h"
#include "data/webservices/APIResponse.h"
#include "data/webservices/StoreSignals.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/IPartyService.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherInterfaces.h"
#include "online/matchmaking/OnlineTelemetry.h"
#include "online/notifications/ApplicationEvents.h"
#include "online/notifications/ConnectionStatusUI.h"
#include "online/notifications/MenuScreen.h"
#include "online/notifications/RTNService.h"
#include "online/party/PartyChatSignals.h"
#include "online/party/PartyEventType.h"
#include "online/party/PartyPayloads.h"
#include "online/socketio/ISocketIOClient.h"

namespace skyrend::online {

// What the squad service reads of the player, the settings and the clock.
class IPartyEnvironment {
public:
    virtual ~IPartyEnvironment() = default;
    virtual std::string UserJWT() const = 0;
    virtual std::int32_t UserID() const = 0;
    virtual std::string APIURL() const = 0;
    virtual std::int32_t GameVersion() const = 0;
    // Unscaled seconds since start-up.
    virtual double RealTimeSinceStartup() const = 0;
    // The profile members of the local member payload (id, alias, level, badge, clan, XP, valor, skin,
    // jet, primary weapon, highest stage, pass).
    virtual PartyUserStatePayload LocalProfile() const = 0;
    // The squad the player's profile names (to return to after sign-in); none when it names none.
    virtual std::optional<std::string> ProfilePartyID() const = 0;
    // The build logs at level Log (sent events are logged then).
    virtual bool LogsEvents() const = 0;
    virtual std::string Translate(std::string_view key) const = 0;
};

// The backend calls of the ask-to-join requests; each answers with the backend's reply, whose error
// (key and parameters) the service turns into the text its caller shows.
class IPartyBackend {
public:
    using Reply = data::APIResponseHandler<data::NoData>;
    virtual ~IPartyBackend() = default;
    virtual void AskToJoin(std::int32_t userID, Reply onReply) = 0;
    virtual void CancelAskToJoin(Reply onReply) = 0;
    virtual void RejectAskToJoin(std::int32_t userID, bool mute, Reply onReply) = 0;
};

struct PartyResponse {
    bool Success = false;
    std::string ErrorMessage;
};
using PartyCallback = std::function<void(const PartyResponse&)>;

class PartyService : public IMatchmakingParty,
                     public vireo::IPartyService,
                     public IConnectionState,
                     public zarvo::IInitialize,
                     public zarvo::IDisposable,
                     public zarvo::ITickable {
public:
    static constexpr int FullPartyCount = 4;
    static constexpr double ConnectionTimeout = 10.0;
    static constexpr double DisconnectDelayOnNetworkIssue = 2.0;
    static constexpr const char* QueryJwtKey = "jwt_token";
    static constexpr const char* PartyIDKey = "party_id";
    static constexpr const char* InviteCodeKey = "invite_code";
    static constexpr const char* UserStateKey = "user_state";

    PartyService(std::unique_ptr<ISocketIOClient> socket, std::shared_ptr<IPartyEnvironment> environment,
                 std::shared_ptr<zarvo::IZarvoLog> logger);
    ~PartyService() override;

    void Initialize() override;
    void Dispose() override;
    // Scaled frame time (the grace delay runs on game time; the bounded waits on real time).
    void Tick(float deltaTime);
    // As a container ticker: the engine's scaled frame time.
    void Tick() override;

    // A new party id: a random GUID, 36 lower-case characters 8-4-4-4-12.
    static std::string NewPartyID(std::mt19937_64& random);

    void Create(PartyCallback onPartySetup = {});
    void Create(const std::string& partyID, PartyCallback onPartySetup = {});
    void Join(const std::string& partyID, const std::string& inviteCode, PartyCallback onPartySetup = {});
    void JoinWithCode(const std::string& inviteCode, PartyCallback onPartySetup = {});
    void SetupParty(const std::string& partyID, const std::string& inviteCode,
                    bool reconnectToOldPartyIfFailure, PartyCallback onPartySetup);
    void SetupCachedParty();
    void ShutdownParty(bool clearCachedParty);
    void Leave();
    // Developer actions: drop the connection as a network loss would, and come back to the cached squad.
    void KillConnection();
    void ResumeConnection() { SetupCachedParty(); }
    void Emit(PartyEventType type, const std::vector<nlohmann::json>& arguments = {});

    // Derived state.
    bool IsConnected() const override;
    bool IsConnecting() const override { return _setup.has_value(); }
    std::optional<std::string> PartyID() const;
    std::optional<std::string> InviteCode() const override;
    std::int32_t HostID() const;
    std::int32_t PartyCount() const override;
    bool IsLocalPlayerInParty() const override { return PartyCount() > 1; }
    bool IsLocalPlayerHost() const override;
    bool CanControlPlayMode() const;
    std::optional<PartyUserStatePayload> GetUserState(std::int32_t userID) const;
    std::optional<PartyUserStatePayload> LocalUserState() const {
        return GetUserState(_environment->UserID());
    }
    std::vector<std::int32_t> GetLocalPendingInvites() const;
    std::int32_t PlayModeID() const;
    std::optional<std::string> PlaySelection() const;
    // While at least two are in the squad: the server of the first member playing a match.
    std::optional<std::string> SpectateableServerID() const;
    bool IsInParty(std::int32_t userID) const;
    std::optional<PartyInviteTuple> GetInvite(std::int32_t invitedID) const;
    bool HasPendingInvite(std::int32_t userID) const { return GetInvite(userID).has_value(); }
    bool HasPendingInviteByLocalUser(std::int32_t userID) const;
    std::vector<PartyInviteTuple> GetRawInvites() const;
    bool IsPaused() const { return _isPaused; }
    const std::vector<PartyUserStatePayload>& Users() const { return _users; }
    const std::optional<std::string>& CachedPartyID() const { return _cachedPartyID; }
    PartyMemberStatus CurrentStatus() const { return _currentPartyStatus; }

    // Member status and squad operations.
    void SendUserState();
    void SetGameServerPings(const std::optional<RegionPings>& pings) override;
    void UpdatePartyStatus(PartyMemberStatus status, bool sendLatestUserState);
    void Kick(std::int32_t userID);
    void SendTicketID(const std::string& ticketID) override;
    void SendServerID(const std::string& serverID) override;
    void SendPlaySelection(std::int32_t playModeID, const std::string& playSelection);
    void Chat(const std::string& message);
    void SendEmoji(std::int32_t emojiID);
    // The chat screen asks for the history: the one already received, else a new request.
    void OnRequestChatHistory();
    // Invites wait for their result one at a time: a result names no invited user, so each one belongs to
    // the only invite in flight.
    void Invite(std::int32_t userID, PartyCallback onInviteCompleted = {});
    void CancelInvite(std::int32_t userID, PartyCallback onCancelInviteCompleted = {});

    void AskToJoin(std::int32_t userID, PartyCallback onAskCompleted = {});
    void CancelAskToJoin(std::int32_t userID, PartyCallback onCancelAskCompleted = {});
    void RejectAskToJoin(std::int32_t userID, bool mute, PartyCallback onRejectAskCompleted = {});
    std::int32_t OutgoingAskToJoin() const { return _outgoingAskToJoin; }
    const std::optional<data::PartyInviteData>& IncomingPartyInvite() const { return _incomingPartyInvite; }
    const std::vector<data::AskToJoinReceivedData>& IncomingAskToJoins() const { return _incomingAskToJoins; }
    // The response pop-up takes the oldest ask (or, without one, the invite) to answer it, and gives back one
    // it did not answer: an ask goes to the front again, an invite back into its place.
    std::optional<data::AskToJoinReceivedData> TakeAskToJoin();
    std::optional<data::PartyInviteData> TakePartyInvite();
    void GiveBackAskToJoin(data::AskToJoinReceivedData ask);
    void GiveBackPartyInvite(data::PartyInviteData invite);

    // Member status events.
    void OnMenuChanged(MenuScreen screen);
    void OnLocalPawnCreated() { ChangeStatus(PartyMemberStatus::InGame); }
    void OnAvatarChangeConfirmed() { ChangeStatus(PartyMemberStatus::AvatarEquipped); }
    void OnStartTyping(bool started);
    void OnNameOrBadgeChanged() { SendUserState(); }
    void OnNameChanged(const std::string&) { SendUserState(); }
    void OnBadgeChanged(std::int32_t) { SendUserState(); }
    // Squad notifications of the notification channel.
    void OnRTNEvent(const std::string& name, const RTNRecord& record);

    // Application events.
    void OnUserDataReceived(const std::optional<std::string>& profilePartyID);
    void OnLocalUserDataReceived() { OnUserDataReceived(_environment->ProfilePartyID()); }
    void OnApplicationPaused(bool paused);
    void OnApplicationReload();
    void OnSceneChanged(const std::string& newScene);
    void OnSocketConnected();
    void OnSocketDisconnected();

    // IMatchmakingParty.
    std::vector<MatchmakingPartyMember> Members() const override;
    std::optional<MatchmakingPartyMember> LocalMember() const override;
    vireo::MulticastEvent<PartyEventType, std::optional<std::string>>& EventReceived() override {
        return _eventReceived;
    }
    vireo::MulticastEvent<>& Disconnected() override { return _disconnected; }
    // Every handled event's type and its payload text as a JSON string, for the developer console.
    vireo::MulticastEvent<PartyEventType, std::string> DebugEventReceived;

    // Optional collaborators: the ask-to-join calls, the running match (local player, server id), the
    // cache of other players' profiles (squad mates are stored there) and the invite analytics.
    std::shared_ptr<IPartyBackend> Backend;
    std::shared_ptr<IMatchmakingClient> ClientService;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<IOnlineTelemetry> TelemetryService;
    // Set before Initialize; each is followed when present.
    PartyChatSignals ChatSignals;
    ApplicationEvents Application;
    std::shared_ptr<RTNEventReceivedSignal> RTNEvents;
    std::shared_ptr<data::NameChangedSignal> NameChanged;
    std::shared_ptr<data::BadgeChangedSignal> BadgeChanged;
    // The menus' screen, the scene, the local pawn and the confirmed skin drive the member status.
    std::shared_ptr<MenuScreenChangedSignal> MenuChanged;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<LocalPawnCreatedSignal> LocalPawnCreated;
    std::shared_ptr<AvatarChangeConfirmedSignal> AvatarChangeConfirmed;

    vireo::MulticastEvent<bool> PartyConnectionStateChanged;
    vireo::MulticastEvent<std::int32_t> OutgoingAskToJoinChanged;
    vireo::MulticastEvent<data::PartyInviteData> PartyInviteReceived;
    vireo::MulticastEvent<data::AskToJoinReceivedData> AskToJoinReceived;
    vireo::MulticastEvent<std::string> PartyEventNotifiedUser;
    vireo::MulticastEvent<PartyChatPayload> SquadChatMessageReceived;
    vireo::MulticastEvent<ChatHistoryPayload> HistoryMessageReceived;

private:
    using EventData = std::variant<std::monostate, PartyStatePayload, PartyEventResultPayload, std::string,
                                   PartyChatPayload, ChatHistoryPayload>;
    struct PartyEvent {
        PartyEventType EventType = PartyEventType::Invalid;
        SocketIOPacket EventPacket;
    };
    // The setup routine as explicit steps, advanced once per frame.
    struct SetupRun {
        enum class Step { WaitOneFrame, AwaitOpen, AwaitOpenLate, AwaitState, AwaitStateLate };
        std::string PartyID;
        std::string InviteCode;
        PartyCallback Callback;
        Step Current = Step::AwaitOpen;
        double WaitStart = -1;
        bool ErrorGiven = false;
    };
    struct PendingRequest {
        bool IsCancel = false;
        std::int32_t UserID = 0;
        PartyCallback Callback;
        bool Sent = false;
        double WaitStart = -1;
    };

    void StartSetup(std::string partyID, std::string inviteCode, PartyCallback callback);
    void ConnectSocket(SetupRun& run);
    void StepSetup();
    void Callback(SetupRun& run, bool success);
    bool WaitOrTimeout(bool condition, double& waitStart) const;
    void StepRequests();
    void Subscribe(PartyEventType type);
    EventData Decode(const PartyEvent& event) const;
    void ProcessQueue();
    void Handle(PartyEventType type, const EventData& data);
    void CleanUp();
    void SetOutgoingAskToJoin(std::int32_t userID, bool raise);
    // False, with an error line and a failed answer to `callback`, when no backend is bound.
    bool HasBackend(std::string_view request, const PartyCallback& callback) const;
    // The user-facing text of an event result's error; empty without one.
    std::string ResultErrorText(const PartyEventResultPayload& result) const;
    void ChangeStatus(PartyMemberStatus status);
    void FollowStatusEvents(bool follow);
    void OnSceneLoaded(const std::string&, const std::string& newScene) { OnSceneChanged(newScene); }
    void OnPawnCreated(IClientPawn*) { OnLocalPawnCreated(); }
    void OnAvatarConfirmed(std::int32_t) { OnAvatarChangeConfirmed(); }
    PartyUserStatePayload CreateUserPayload() const;
    std::int32_t CachedLevel(std::int32_t userID) const;
    PartyResponse ErrorResponse(std::string_view key) const;

    std::unique_ptr<ISocketIOClient> _webSocketClient;
    std::shared_ptr<IPartyEnvironment> _environment;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::mt19937_64 _random{std::random_device{}()};

    std::deque<PartyEvent> _partyEventQueue;
    std::optional<PartyStatePayload> _state;
    std::vector<PartyUserStatePayload> _users;
    std::optional<std::string> _cachedPartyID;
    PartyMemberStatus _currentPartyStatus = PartyMemberStatus::MainMenu;
    std::optional<RegionPings> _gameServerPings;
    std::optional<PartyEventResultPayload> _lastInviteUserResult;
    std::optional<PartyEventResultPayload> _lastCancelInviteResult;
    std::optional<SetupRun> _setup;
    std::uint64_t _setupGeneration = 0;
    std::deque<PendingRequest> _requests;
    std::optional<double> _cleanUpRemaining;
    bool _isInGameplay = false;
    bool _previouslyConnected = false;
    std::optional<ChatHistoryPayload> _chatHistoryPayload;
    bool _lastDisconnectWasAcknowledged = false;
    bool _wasJustConnected = false;
    bool _initialized = false;
    bool _isPaused = false;
    std::int32_t _outgoingAskToJoin = 0;
    PartyMemberStatus _lastPartyStatus = PartyMemberStatus::MainMenu;
    std::optional<data::PartyInviteData> _incomingPartyInvite;
    std::vector<data::AskToJoinReceivedData> _incomingAskToJoins;

    vireo::MulticastEvent<PartyEventType, std::optional<std::string>> _eventReceived;
    vireo::MulticastEvent<> _disconnected;
};

}  // namespace skyrend::online
