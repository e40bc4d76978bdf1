/*
 * Keeps the local player's squad over a socket.io connection and turns its packets into state,
 * signals and callbacks. Packet handlers only queue; Tick then runs the pending clean-up, updates
 * the socket, drains the queue, and advances the connection setup and the invite requests, in that
 * order. The last state packet is the source for nearly all getters, and it outlives a short
 * network drop until the clean-up countdown ends. Optional collaborators must be set before
 * Initialize, which follows them until Dispose.
 */
#include "online/party/PartyService.h"

#include <algorithm>
#include <cctype>

#include "data/webservices/ErrorResponseExtensions.h"
#include "engine/Time.h"
#include "online/socketio/SocketIOClient.h"

namespace skyrend::online {

namespace {

constexpr std::string_view ErrorCreateTerm = "party.error.create";
constexpr std::string_view ErrorInviteTerm = "party.error.invite";
constexpr std::string_view ErrorCancelInviteTerm = "party.error.cancelinvite";

// The events subscribed to on every connect. Each needs a case in Handle, or it ends in the
// unhandled log entry, and one in Decode unless its data is a plain string.
constexpr PartyEventType ReceivedEvents[] = {PartyEventType::State,        PartyEventType::InviteUser,
                                             PartyEventType::CancelInvite, PartyEventType::DisconnectReason,
                                             PartyEventType::TicketId,     PartyEventType::ServerId,
                                             PartyEventType::Chat,         PartyEventType::ChatHistory};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

PartyService::PartyService(std::unique_ptr<ISocketIOClient> socket,
                           std::shared_ptr<IPartyEnvironment> environment,
                           std::shared_ptr<zarvo::IZarvoLog> logger)
    : _webSocketClient(std::move(socket)), _environment(std::move(environment)), _logger(std::move(logger)) {}

PartyService::~PartyService() {
    Dispose();
}

void PartyService::Tick() {
    Tick(engine::Time::DeltaTime());
}

// The flag makes a second call harmless: without it each listener would be added twice and each
// event handled twice. Dispose clears it, so the service can be initialised again afterwards.
void PartyService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _webSocketClient->ConnectedEvent().Add(this, &PartyService::OnSocketConnected);
    _webSocketClient->DisconnectedEvent().Add(this, &PartyService::OnSocketDisconnected);
    if (ChatSignals.EmojiSend) ChatSignals.EmojiSend->AddListener({this, &PartyService::SendEmoji});
    if (ChatSignals.MessageSend) ChatSignals.MessageSend->AddListener({this, &PartyService::Chat});
    if (ChatSignals.RequestHistory)
        ChatSignals.RequestHistory->AddListener({this, &PartyService::OnRequestChatHistory});
    if (ChatSignals.StartTyping) ChatSignals.StartTyping->AddListener({this, &PartyService::OnStartTyping});
    Application.Follow(this, true);
    if (RTNEvents) RTNEvents->AddListener({this, &PartyService::OnRTNEvent});
    if (NameChanged) NameChanged->AddListener({this, &PartyService::OnNameChanged});
    if (BadgeChanged) BadgeChanged->AddListener({this, &PartyService::OnBadgeChanged});
    FollowStatusEvents(true);
}

// Adds or removes the listeners that drive the member status, in one method so that both
// directions cover the same sources. The removing call builds new listeners from the same object
// and method as the adding one.
void PartyService::FollowStatusEvents(bool follow) {
    const zarvo::Listener<MenuScreen> menu(this, &PartyService::OnMenuChanged);
    const zarvo::Listener<IClientPawn*> pawn(this, &PartyService::OnPawnCreated);
    const zarvo::Listener<std::int32_t> avatar(this, &PartyService::OnAvatarConfirmed);
    if (MenuChanged) follow ? MenuChanged->AddListener(menu) : MenuChanged->RemoveListener(menu);
    if (LocalPawnCreated)
        follow ? LocalPawnCreated->AddListener(pawn) : LocalPawnCreated->RemoveListener(pawn);
    if (AvatarChangeConfirmed)
        follow ? AvatarChangeConfirmed->AddListener(avatar) : AvatarChangeConfirmed->RemoveListener(avatar);
    if (SceneLoader) {
        if (follow)
            SceneLoader->SceneChanged().Add(this, &PartyService::OnSceneLoaded);
        else
            SceneLoader->SceneChanged().Remove(this, &PartyService::OnSceneLoaded);
    }
}

// Undoes Initialize, and does nothing when that has not run or was already undone, so the
// destructor can call it freely. Pending invites and a running setup are dropped without their
// callbacks being called.
void PartyService::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    _requests.clear();
    _setup.reset();
    _cleanUpRemaining.reset();
    _webSocketClient->ConnectedEvent().Remove(this, &PartyService::OnSocketConnected);
    _webSocketClient->DisconnectedEvent().Remove(this, &PartyService::OnSocketDisconnected);
    if (ChatSignals.EmojiSend) ChatSignals.EmojiSend->RemoveListener({this, &PartyService::SendEmoji});
    if (ChatSignals.MessageSend) ChatSignals.MessageSend->RemoveListener({this, &PartyService::Chat});
    if (ChatSignals.RequestHistory)
        ChatSignals.RequestHistory->RemoveListener({this, &PartyService::OnRequestChatHistory});
    if (ChatSignals.StartTyping)
        ChatSignals.StartTyping->RemoveListener({this, &PartyService::OnStartTyping});
    Application.Follow(this, false);
    if (RTNEvents) RTNEvents->RemoveListener({this, &PartyService::OnRTNEvent});
    if (NameChanged) NameChanged->RemoveListener({this, &PartyService::OnNameChanged});
    if (BadgeChanged) BadgeChanged->RemoveListener({this, &PartyService::OnBadgeChanged});
    FollowStatusEvents(false);
    // The socket events are no longer followed at this point, so no countdown would clear the
    // squad; CleanUp is therefore called directly, and the disconnected event is not raised.
    ShutdownParty(true);
    CleanUp();
    _partyEventQueue.clear();
}

// Builds a random UUID as 32 hex digits with hyphens before digits 8, 12, 16 and 20, giving groups
// of 8-4-4-4-12 and 36 characters in all.
std::string PartyService::NewPartyID(std::mt19937_64& random) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
        // Drawn for the fixed positions too. At position 16 two random bits survive: a drawn 13
        // gives 8 | 1 = 9, and the result is always 8, 9, a or b.
        int value = digit(random);
        if (i == 12) value = 4;                // version 4: random
        if (i == 16) value = 8 | (value & 3);  // RFC 4122 variant
        id.push_back(Hex[value]);
    }
    return id;
}

PartyResponse PartyService::ErrorResponse(std::string_view key) const {
    return PartyResponse{false, _environment->Translate(key)};
}

// --- connection ---

void PartyService::Create(PartyCallback onPartySetup) {
    SetupParty(NewPartyID(_random), "", false, std::move(onPartySetup));
}

void PartyService::Create(const std::string& partyID, PartyCallback onPartySetup) {
    SetupParty(partyID, "", false, std::move(onPartySetup));
}

void PartyService::Join(const std::string& partyID, const std::string& inviteCode,
                        PartyCallback onPartySetup) {
    SetupParty(partyID, inviteCode, true, std::move(onPartySetup));
}

void PartyService::JoinWithCode(const std::string& inviteCode, PartyCallback onPartySetup) {
    SetupParty("", inviteCode, true, std::move(onPartySetup));
}

// Entry point of every connection attempt. A setup still running is abandoned without its
// callback. With the fallback flag set and a live squad to return to, the callback is wrapped so
// that a failure starts a second setup to the old squad, and the caller then hears the outcome of
// that one.
void PartyService::SetupParty(const std::string& partyID, const std::string& inviteCode,
                              bool reconnectToOldPartyIfFailure, PartyCallback onPartySetup) {
    _setup.reset();
    if (reconnectToOldPartyIfFailure && _webSocketClient->Connected() && _state) {
        // Copied now because the state they come from may be cleared by the time the new attempt
        // fails. The fallback calls StartSetup directly, so its own failure is not wrapped again
        // and cannot loop.
        const std::string previousID = _state->PartyID;
        const std::string previousCode = _state->InviteCode;
        PartyCallback wrapped = [this, partyID, inviteCode, previousID, previousCode,
                                 onPartySetup](const PartyResponse& response) {
            if (response.Success) {
                if (onPartySetup) onPartySetup(response);
                return;
            }
            _logger->LogWarning("The user could not connect to party " + partyID + "(" + inviteCode +
                                "), attempting to reconnect to the previous party " + previousID + "(" +
                                previousCode + ")");
            StartSetup(previousID, previousCode, onPartySetup);
        };
        StartSetup(partyID, inviteCode, std::move(wrapped));
        return;
    }
    StartSetup(partyID, inviteCode, std::move(onPartySetup));
}

// Reports a setup's outcome. The callback is copied first because it may start another setup,
// which replaces the run that holds it while it is still executing.
void PartyService::Callback(SetupRun& run, bool success) {
    if (!run.Callback) return;
    PartyCallback callback = run.Callback;
    callback(success ? PartyResponse{true, {}} : ErrorResponse(ErrorCreateTerm));
}

void PartyService::StartSetup(std::string partyID, std::string inviteCode, PartyCallback callback) {
    // Lets a StepSetup in progress notice that its run has been replaced by this one.
    ++_setupGeneration;
    SetupRun run{std::move(partyID), std::move(inviteCode), std::move(callback)};
    // The run is still a local here, and _setup is emptied before the callback, so a callback that
    // starts a new setup does not have it wiped afterwards. The same holds for the check below.
    if (_environment->UserJWT().empty()) {
        _logger->LogError("Cannot start Party Service. Auth token (JWT) not provided.");
        _setup.reset();
        Callback(run, false);
        return;
    }
    if (run.PartyID.empty() && run.InviteCode.empty()) {
        _logger->LogError("Cannot start Party Service. Need a party id or invite code.");
        _setup.reset();
        Callback(run, false);
        return;
    }
    // An open or opening connection is reused when it already belongs to the wanted squad, and
    // success is reported at once. Otherwise it is closed, and the next StepSetup makes the new
    // connection.
    if (_webSocketClient->Connecting() || _webSocketClient->Connected()) {
        // The code is compared as the caller passed it, before it is lower-cased for the query.
        if (_state && (_state->PartyID == run.PartyID || _state->InviteCode == run.InviteCode)) {
            _setup.reset();
            Callback(run, true);
            return;
        }
        // This also resets _setup, so the new run may be stored only after it.
        ShutdownParty(true);
        run.Current = SetupRun::Step::WaitOneFrame;
        _setup = std::move(run);
        return;
    }
    _setup = std::move(run);
    ConnectSocket(*_setup);
}

// Opens the socket for a run and sets it waiting. The query carries the token, the squad id or
// invite code when given, and the local member record, so the backend knows the member from the
// start.
void PartyService::ConnectSocket(SetupRun& run) {
    QueryParameters query;
    // The backend reads the token from the query; the address logged below never carries the query.
    query.emplace_back(QueryJwtKey, _environment->UserJWT());
    if (!run.PartyID.empty()) query.emplace_back(PartyIDKey, run.PartyID);
    // The query gets the lower-case form, so "AB12" is sent as "ab12"; the run keeps the code as
    // given, for the log.
    if (!run.InviteCode.empty()) query.emplace_back(InviteCodeKey, Lower(run.InviteCode));
    query.emplace_back(UserStateKey, nlohmann::json(CreateUserPayload()).dump());
    const std::string address = _environment->APIURL() + "/v" + std::to_string(_environment->GameVersion()) +
                                "/party/connect/socket.io/";
    _logger->Log("Connecting to Party service (" + address + "), party id (" + run.PartyID +
                 "), invite code (" + run.InviteCode + ")");
    // A new connection ends any ask to join still open, and packets left from the previous
    // connection are thrown away so that they are not taken for news of the new squad.
    SetOutgoingAskToJoin(0, true);
    _partyEventQueue.clear();
    _webSocketClient->Connect(address, query);
    for (PartyEventType type : ReceivedEvents) Subscribe(type);
    run.Current = SetupRun::Step::AwaitOpen;
    // A negative start means the clock is not running; WaitOrTimeout stamps it on its first
    // unsuccessful call.
    run.WaitStart = -1;
    run.ErrorGiven = false;
}

// Returns true when the condition holds or the time is up, so a caller has to test the condition
// again to tell the two apart. It counts real time from the first failed call: one first asked at
// 100 seconds gives up once the clock is past 100 plus ConnectionTimeout.
bool PartyService::WaitOrTimeout(bool condition, double& waitStart) const {
    if (condition) return true;
    const double now = _environment->RealTimeSinceStartup();
    if (waitStart < 0) waitStart = now;
    return now - waitStart > ConnectionTimeout;
}

// Advances the setup by at most a few steps per frame: connect, wait for the socket, wait for the
// first state with the local member in it, then report. A timeout reports failure once but leaves
// the run waiting in a late step, so a slow connection can still complete, silently.
void PartyService::StepSetup() {
    if (!_setup) return;
    // run points into _setup and dies when a new setup replaces it. The later comparisons with
    // this number stop the method before it touches a run that is gone.
    const std::uint64_t generation = _setupGeneration;
    SetupRun& run = *_setup;
    switch (run.Current) {
        case SetupRun::Step::WaitOneFrame:
            ConnectSocket(run);
            return;
        case SetupRun::Step::AwaitOpen:
            // The wait ends when the socket stops connecting, whether it opened or gave up, so an
            // attempt that fails quickly is reported without sitting out the timeout.
            if (!WaitOrTimeout(!_webSocketClient->Connecting(), run.WaitStart)) return;
            run.WaitStart = -1;
            if (_webSocketClient->Connected()) {
                run.Current = SetupRun::Step::AwaitState;
                break;
            }
            _logger->LogWarning(
                "Failed to establish Party service connection in a reasonable amount of time.");
            // Both fields are set before the callback, since the callback may replace the run, as
            // the fallback to the previous squad does.
            run.ErrorGiven = true;
            run.Current = SetupRun::Step::AwaitOpenLate;
            Callback(run, false);
            return;
        case SetupRun::Step::AwaitOpenLate:
            if (!_webSocketClient->Connected()) return;
            // The clock was reset when the open wait ended, so the state gets a full timeout of
            // its own.
            run.Current = SetupRun::Step::AwaitState;
            break;
        default:
            break;
    }
    if (generation != _setupGeneration || !_setup) return;
    if (run.Current == SetupRun::Step::AwaitState) {
        if (!WaitOrTimeout(LocalUserState().has_value(), run.WaitStart)) return;
        if (!LocalUserState()) {
            _logger->LogWarning("Failed to receive initial party state in a reasonable amount of time.");
            run.Current = SetupRun::Step::AwaitStateLate;
            // If the open timeout was already reported, this one stays quiet: a caller hears from
            // one run once.
            if (!run.ErrorGiven) {
                run.ErrorGiven = true;
                Callback(run, false);
            }
            return;
        }
    } else if (run.Current == SetupRun::Step::AwaitStateLate) {
        if (!LocalUserState()) return;
    }
    if (generation != _setupGeneration || !_setup) return;
    _logger->Log("Successfully connected to Party service");
    // Remembered so that a resume after a pause can reconnect to the same squad.
    _cachedPartyID = PartyID();
    // Taken out and cleared before the callback, which is then free to start the next setup.
    SetupRun finished = std::move(*_setup);
    _setup.reset();
    if (!finished.ErrorGiven) Callback(finished, true);
}

void PartyService::SetupCachedParty() {
    if (_cachedPartyID && !_cachedPartyID->empty()) SetupParty(*_cachedPartyID, "", false, {});
}

// Drops the running setup and closes the socket. Clearing the cached id as well means a later
// SetupCachedParty finds nothing to rejoin; a pause passes false to keep it.
void PartyService::ShutdownParty(bool clearCachedParty) {
    if (clearCachedParty) _cachedPartyID.reset();
    _setup.reset();
    _webSocketClient->Disconnect();
}

// The flag marks the coming disconnect as wanted, so OnSocketDisconnected gives it no grace time.
void PartyService::Leave() {
    _lastDisconnectWasAcknowledged = true;
    Emit(PartyEventType::Leave);
}

// The single way out to the socket. Without a connection, or for an id without a socket name, the
// event is dropped without an error, so callers need not check first but cannot count on delivery
// either.
void PartyService::Emit(PartyEventType type, const std::vector<nlohmann::json>& arguments) {
    if (!_webSocketClient->Connected()) return;
    const auto name = ToWebSocketString(type);
    if (!name) return;
    if (_environment->LogsEvents()) {
        std::string text;
        for (const nlohmann::json& argument : arguments) text += argument.dump() + " ";
        _logger->Log("Sending party event: {0} {1}", ToString(type), text);
    }
    _webSocketClient->EmitValues(*name, arguments);
}

void PartyService::Subscribe(PartyEventType type) {
    const auto name = ToWebSocketString(type);
    if (!name) return;
    // Only queues: decoding and signalling wait for ProcessQueue, which can hold them back during
    // a match.
    _webSocketClient->On(std::string(*name), [this, type](const SocketIOPacket& packet) {
        if (!_webSocketClient->Connected()) return;
        _partyEventQueue.push_back(PartyEvent{type, packet});
    });
}

void PartyService::OnSocketConnected() {
    _lastDisconnectWasAcknowledged = false;
    // Together with a kept state this makes IsConnected stay true through a short drop, until the
    // countdown in Tick clears it.
    _wasJustConnected = true;
    _cleanUpRemaining.reset();  // a reconnection within the grace time keeps the party
}

void PartyService::OnSocketDisconnected() {
    // With 0 the very next countdown step cleans up; otherwise the squad stays visible for the
    // delay, in which a reconnect can save it.
    _cleanUpRemaining = _lastDisconnectWasAcknowledged ? 0.0 : DisconnectDelayOnNetworkIssue;
}

// Forgets the squad and everything pending around it. The ask to join is zeroed without raising
// its change event, and the cached squad id is kept, so a later resume can still rejoin.
void PartyService::CleanUp() {
    _logger->Log("PartyService disconnected.");
    _state.reset();
    _incomingPartyInvite.reset();
    _outgoingAskToJoin = 0;
    _incomingAskToJoins.clear();
    _users.clear();
}

// Zero means no ask is open. The value is stored before the event, so listeners already read the
// new one, and setting the same value again raises nothing.
void PartyService::SetOutgoingAskToJoin(std::int32_t userID, bool raise) {
    const bool changed = userID != _outgoingAskToJoin;
    _outgoingAskToJoin = userID;
    if (raise && changed) OutgoingAskToJoinChanged.Raise(userID);
}

// --- per frame ---

void PartyService::Tick(float deltaTime) {
    // The clean-up pending from an earlier frame runs before this frame's socket news: a disconnect
    // delivered now is cleaned up on the next frame at the earliest.
    if (_cleanUpRemaining) {
        *_cleanUpRemaining -= deltaTime;
        // A remaining time of 0 less a frame of 0.016 is below zero, so an acknowledged disconnect
        // is cleaned up here at once. The state is cleared before the event is raised, so
        // listeners see no squad.
        if (*_cleanUpRemaining <= 0) {
            _cleanUpRemaining.reset();
            _lastDisconnectWasAcknowledged = false;
            _wasJustConnected = false;
            CleanUp();
            _disconnected.Raise();
        }
    }
    // The order lets news travel within one frame: packets delivered by the update are handled
    // next, a first state can finish the setup, and an invite result can finish its request.
    _webSocketClient->Update();
    ProcessQueue();
    StepSetup();
    StepRequests();
}

// Picks the record type by event id. Handle reads the same alternative back with std::get, which
// throws on a mismatch, so a type changed here has to be changed there as well.
PartyService::EventData PartyService::Decode(const PartyEvent& event) const {
    switch (event.EventType) {
        case PartyEventType::State:
            return SocketIOClient::DecodeFirstEventParameter<PartyStatePayload>(event.EventPacket);
        case PartyEventType::InviteUser:
        case PartyEventType::CancelInvite:
            return SocketIOClient::DecodeFirstEventParameter<PartyEventResultPayload>(event.EventPacket);
        case PartyEventType::Chat:
            return SocketIOClient::DecodeFirstEventParameter<PartyChatPayload>(event.EventPacket);
        case PartyEventType::ChatHistory:
            return SocketIOClient::DecodeFirstEventParameter<ChatHistoryPayload>(event.EventPacket);
        default:
            return SocketIOClient::DecodeFirstEventParameter<std::string>(event.EventPacket);
    }
}

void PartyService::ProcessQueue() {
    // During a match packets are held back, with one exception: connected but without a local
    // member state, the queue still runs until that state has come in, since the setup is waiting
    // for it.
    if (_isInGameplay && (!_webSocketClient->Connected() || LocalUserState())) return;
    while (!_partyEventQueue.empty()) {
        // Taken off the queue before decoding, so a packet that cannot be read is dropped instead
        // of being met again on every frame.
        PartyEvent event = std::move(_partyEventQueue.front());
        _partyEventQueue.pop_front();
        EventData data;
        try {
            data = Decode(event);
        } catch (const std::exception&) {
            _logger->LogError("Could not deserialize: " + std::string(ToString(event.EventType)) + ": " +
                              event.EventPacket.Data);
        }
        _logger->Log("Received party event: {0} {1}", ToWebSocketString(event.EventType).value_or(""),
                     event.EventPacket.Data);
        if (std::holds_alternative<std::monostate>(data)) return;
        // Packets left over from a closed connection are skipped, except the disconnect reason,
        // which still has to clear the cached squad id.
        if (!_webSocketClient->Connected() && event.EventType != PartyEventType::DisconnectReason) continue;
        // Runs before the events below, so their listeners see the updated state. Only events
        // decoded as plain strings pass their text on.
        Handle(event.EventType, data);
        const std::string* text = std::get_if<std::string>(&data);
        _eventReceived.Raise(event.EventType, text ? std::optional<std::string>(*text) : std::nullopt);
        DebugEventReceived.Raise(event.EventType, nlohmann::json(event.EventPacket.Data).dump());
        // A state may have been taken during a match: the rest waits for the menus.
        if (_isInGameplay && LocalUserState()) break;
    }
    // Compared once per frame after the queue, so listeners hear about a change and not about each
    // packet. Since IsConnected needs a state, the change to true comes with the first state
    // packet, not with the socket opening.
    if (IsConnected() != _previouslyConnected) {
        _previouslyConnected = IsConnected();
        PartyConnectionStateChanged.Raise(_previouslyConnected);
        if (ChatSignals.ConnectionStateChange) ChatSignals.ConnectionStateChange->Fire(_previouslyConnected);
        if (_previouslyConnected) {
            Emit(PartyEventType::ChatHistory);
        } else {
            // The stored history belongs to the squad that was lost and must not be handed out in
            // the next one.
            _chatHistoryPayload.reset();
        }
    }
}

// Applies one decoded packet to the service's state. It relies on Decode having chosen the
// matching record for the type.
void PartyService::Handle(PartyEventType type, const EventData& data) {
    switch (type) {
        case PartyEventType::Chat: {
            const auto& chat = std::get<PartyChatPayload>(data);
            if (chat.EventType == ChatEventType::Undefined) {
                _logger->LogError("Undefined chat message received when processing the chat event");
            } else {
                SquadChatMessageReceived.Raise(chat);
                if (ChatSignals.MessageReceived) ChatSignals.MessageReceived->Fire(chat);
            }
            return;
        }
        case PartyEventType::State: {
            _state = std::get<PartyStatePayload>(data);
            _users.clear();
            // An oversized squad is only logged; the extra members are kept and counted like the
            // rest.
            if (static_cast<int>(_state->Users.size()) > FullPartyCount) {
                _logger->LogError(
                    "{0} users are in this party, which is over the max {1} allowed by the client.",
                    _state->Users.size(), FullPartyCount);
            }
            for (const PartyUserStatePayload& user : _state->Users) {
                // Members not yet initialised stay out of _users, and so out of matchmaking, but
                // remain in _state->Users and count towards PartyCount.
                if (!user.IsInitialized) continue;
                _users.push_back(user);
                if (RemoteCache && RemoteCache->GetUserState(user.UserID) == 0) {
                    // Squad mates the menus have never looked up still get a name and level to show.
                    auto profile = std::make_shared<data::ProfileData>();
                    profile->UserID = user.UserID;
                    profile->Alias = user.Alias;
                    profile->LevelID = user.LevelID;
                    profile->BadgeID = user.BadgeID;
                    profile->ClanID = user.ClanID;
                    profile->XP = user.XP;
                    profile->Valor = user.Valor;
                    RemoteCache->SetUser(profile, false);
                }
            }
            // Someone who is now in the squad no longer needs an answer to an ask. An ask without
            // a profile counts as user 0.
            std::erase_if(_incomingAskToJoins, [this](const data::AskToJoinReceivedData& ask) {
                const std::int32_t asker = ask.Profile ? ask.Profile->UserID : 0;
                return std::any_of(
                    _state->Users.begin(), _state->Users.end(),
                    [asker](const PartyUserStatePayload& user) { return user.UserID == asker; });
            });
            return;
        }
        case PartyEventType::InviteUser:
            // Left in a slot for StepRequests, which runs later in the same Tick.
            _lastInviteUserResult = std::get<PartyEventResultPayload>(data);
            return;
        case PartyEventType::CancelInvite:
            _lastCancelInviteResult = std::get<PartyEventResultPayload>(data);
            return;
        case PartyEventType::DisconnectReason:
            // The backend ended the membership, so a resume must not rejoin it, and the next
            // disconnect is cleaned up without grace time.
            _cachedPartyID.reset();
            _lastDisconnectWasAcknowledged = true;
            return;
        // Nothing is stored; listeners get the id as the text of the general event that
        // ProcessQueue raises.
        case PartyEventType::TicketId:
        case PartyEventType::ServerId:
            return;
        case PartyEventType::ChatHistory: {
            _chatHistoryPayload = std::get<ChatHistoryPayload>(data);
            HistoryMessageReceived.Raise(*_chatHistoryPayload);
            if (ChatSignals.HistoryReceived) ChatSignals.HistoryReceived->Fire(*_chatHistoryPayload);
            _logger->Log("ChatHistory:PartyService {0}", _chatHistoryPayload->ChatHistory.size());
            return;
        }
        default:
            _logger->LogError("Unhandled PartyEventType: " + std::string(ToString(type)));
    }
}

// --- derived state ---

bool PartyService::IsConnected() const {
    // Needs a state, and either a live socket or a connection not yet cleaned up. When the network
    // drops, the socket reports false but the flag is still set, so the squad stays up until the
    // countdown clears both.
    return (_webSocketClient->Connected() || _wasJustConnected) && _state.has_value();
}

std::optional<std::string> PartyService::PartyID() const {
    return IsConnected() ? std::optional<std::string>(_state->PartyID) : std::nullopt;
}

std::optional<std::string> PartyService::InviteCode() const {
    return IsConnected() ? std::optional<std::string>(_state->InviteCode) : std::nullopt;
}

std::int32_t PartyService::HostID() const {
    return IsConnected() ? _state->HostID : 0;
}

std::int32_t PartyService::PartyCount() const {
    return IsConnected() ? static_cast<std::int32_t>(_state->Users.size()) : 0;
}

bool PartyService::IsLocalPlayerHost() const {
    // Being host takes at least one other member: a player alone in a squad gets false here, while
    // CanControlPlayMode gives true for the same player.
    return PartyCount() > 1 && _state && _state->HostID == _environment->UserID();
}

bool PartyService::CanControlPlayMode() const {
    return !IsConnected() || _state->HostID == _environment->UserID();
}

std::optional<PartyUserStatePayload> PartyService::GetUserState(std::int32_t userID) const {
    if (!IsConnected()) return std::nullopt;
    for (const PartyUserStatePayload& user : _state->Users) {
        // A member found but not yet initialised is reported as none, the same as a stranger;
        // IsInParty still says true for such a member.
        if (user.UserID == userID)
            return user.IsInitialized ? std::optional<PartyUserStatePayload>(user) : std::nullopt;
    }
    return std::nullopt;
}

// Lists only invites sent by the local user. It reads the state directly and does not ask
// IsConnected.
std::vector<std::int32_t> PartyService::GetLocalPendingInvites() const {
    std::vector<std::int32_t> invited;
    if (!_state) return invited;
    for (const PartyInviteTuple& invite : _state->Invites) {
        if (invite.InviterID == _environment->UserID()) invited.push_back(invite.InvitedID);
    }
    return invited;
}

std::int32_t PartyService::PlayModeID() const {
    return IsConnected() ? _state->PlayModeID : 0;
}

std::optional<std::string> PartyService::PlaySelection() const {
    return IsConnected() ? std::optional<std::string>(_state->PlaySelection) : std::nullopt;
}

// Gives the server of the first initialised member, in squad order, who is in a match and has a
// server id; a squad of one has nobody to watch.
std::optional<std::string> PartyService::SpectateableServerID() const {
    if (PartyCount() < 2) return std::nullopt;
    for (const PartyUserStatePayload& user : _users) {
        if (user.Status == PartyMemberStatus::InGame && user.ServerID) return user.ServerID;
    }
    return std::nullopt;
}

bool PartyService::IsInParty(std::int32_t userID) const {
    if (!IsConnected()) return false;
    return std::any_of(_state->Users.begin(), _state->Users.end(),
                       [userID](const PartyUserStatePayload& user) { return user.UserID == userID; });
}

std::optional<PartyInviteTuple> PartyService::GetInvite(std::int32_t invitedID) const {
    if (!_state) return std::nullopt;
    for (const PartyInviteTuple& invite : _state->Invites) {
        if (invite.InvitedID == invitedID) return invite;
    }
    return std::nullopt;
}

bool PartyService::HasPendingInviteByLocalUser(std::int32_t userID) const {
    const auto invite = GetInvite(userID);
    return invite && invite->InviterID == _environment->UserID();
}

std::vector<PartyInviteTuple> PartyService::GetRawInvites() const {
    return IsConnected() ? _state->Invites : std::vector<PartyInviteTuple>{};
}

// Closes the socket but keeps the cached squad id for a later reconnect. The disconnect handler is
// called by hand so that the countdown starts whatever the socket itself reports.
void PartyService::KillConnection() {
    ShutdownParty(false);
    OnSocketDisconnected();
}

std::vector<MatchmakingPartyMember> PartyService::Members() const {
    std::vector<MatchmakingPartyMember> members;
    for (const PartyUserStatePayload& user : _users) {
        members.push_back({user.UserID, user.LevelID, user.Valor, user.GameServerPings});
    }
    return members;
}

std::optional<MatchmakingPartyMember> PartyService::LocalMember() const {
    const auto local = LocalUserState();
    if (!local) return std::nullopt;
    return MatchmakingPartyMember{local->UserID, local->LevelID, local->Valor, local->GameServerPings};
}

// --- member status and operations ---

PartyUserStatePayload PartyService::CreateUserPayload() const {
    // Starts from the environment's profile and overwrites what this service tracks itself. The
    // connect query and the state updates both use it, so the backend gets the same record either
    // way.
    PartyUserStatePayload payload = _environment->LocalProfile();
    payload.IsInitialized = true;
    payload.Status = _currentPartyStatus;
    payload.GameServerPings = _gameServerPings;
    if (ClientService) payload.ServerID = ClientService->ServerID();
    return payload;
}

// Gives 0 when there is no cache, no entry or no profile in it, so telemetry can be sent without a
// lookup.
std::int32_t PartyService::CachedLevel(std::int32_t userID) const {
    const auto user = RemoteCache ? RemoteCache->GetCachedUser(userID) : nullptr;
    return user && user->Profile ? user->Profile->LevelID : 0;
}

void PartyService::SendUserState() {
    Emit(PartyEventType::StateUser, {nlohmann::json(CreateUserPayload())});
}

// Setting pings declares the member ready, a none withdraws that. Withdrawing also puts the status
// back to MainMenu, so squad mates do not go on seeing a search. The state is sent even if nothing
// changed.
void PartyService::SetGameServerPings(const std::optional<RegionPings>& pings) {
    _gameServerPings = pings;
    if (!pings && _currentPartyStatus != PartyMemberStatus::MainMenu)
        _currentPartyStatus = PartyMemberStatus::MainMenu;
    SendUserState();
}

// Without sending, the new status is still stored and goes out with the next member record.
void PartyService::UpdatePartyStatus(PartyMemberStatus status, bool sendLatestUserState) {
    if (status == _currentPartyStatus) return;
    _currentPartyStatus = status;
    if (sendLatestUserState) SendUserState();
}

// Host-only operations are checked here as the menus expect; the party service must refuse them from a
// member itself, since a modified client skips this check.
void PartyService::Kick(std::int32_t userID) {
    if (!IsLocalPlayerHost()) {
        _logger->LogError("PartyService.Kick attempted as non-host player. Ignoring.");
        return;
    }
    // The user id travels as a JSON string here, so 42 goes out in quotes; invites send it as a
    // number.
    Emit(PartyEventType::Kick, {std::to_string(userID)});
}

void PartyService::SendTicketID(const std::string& ticketID) {
    if (!IsLocalPlayerHost()) {
        _logger->LogError("PartyService.SendTicketID attempted as non-host player. Ignoring.");
        return;
    }
    Emit(PartyEventType::TicketId, {ticketID});
}

void PartyService::SendServerID(const std::string& serverID) {
    if (!IsLocalPlayerHost()) {
        _logger->LogError("PartyService.SendServerID attempted as non-host player. Ignoring.");
        return;
    }
    Emit(PartyEventType::ServerId, {serverID});
}

void PartyService::SendPlaySelection(std::int32_t playModeID, const std::string& playSelection) {
    // Compares the host id directly because IsLocalPlayerHost is false for a squad of one, and a
    // player alone may choose the mode too.
    if (!_state || _state->HostID != _environment->UserID()) {
        _logger->LogError("PartyService.SendPlaySelection attempted as non-host player. Ignoring.");
        return;
    }
    Emit(PartyEventType::SelectPlayMode, {playModeID, playSelection});
}

void PartyService::Chat(const std::string& message) {
    Emit(PartyEventType::Chat,
         {nlohmann::json(PartyChatRequest{_environment->LocalProfile().Alias, message, 0})});
}

// Answers from the stored history if there is one; otherwise it asks the backend, and the reply is
// announced by Handle.
void PartyService::OnRequestChatHistory() {
    if (!_chatHistoryPayload) {
        Emit(PartyEventType::ChatHistory);
        return;
    }
    // Handed out once: a later request asks the backend again.
    const ChatHistoryPayload history = std::move(*_chatHistoryPayload);
    // Moving from an optional leaves it engaged, so it has to be reset by hand. Doing so before
    // the events lets a listener that asks again reach the backend instead of an emptied record.
    _chatHistoryPayload.reset();
    HistoryMessageReceived.Raise(history);
    if (ChatSignals.HistoryReceived) ChatSignals.HistoryReceived->Fire(history);
}

void PartyService::SendEmoji(std::int32_t emojiID) {
    Emit(PartyEventType::Chat,
         {nlohmann::json(PartyChatRequest{_environment->LocalProfile().Alias, std::nullopt, emojiID})});
}

// Queues an invite; the sending is left to StepRequests. A user the local player already has an
// open invite for is answered with a failure straight away.
void PartyService::Invite(std::int32_t userID, PartyCallback onInviteCompleted) {
    const auto pending = GetLocalPendingInvites();
    if (std::find(pending.begin(), pending.end(), userID) != pending.end()) {
        _logger->LogWarning("You have already invited this user, they will not be invited again: " +
                            std::to_string(userID));
        if (onInviteCompleted) onInviteCompleted(ErrorResponse(ErrorInviteTerm));
        return;
    }
    // With no squad yet, one is created on the way. No callback is passed, because the queued
    // request itself waits for the squad and reports if none comes up.
    if (!_webSocketClient->Connected() && !IsConnecting()) Create();
    _requests.push_back(PendingRequest{false, userID, std::move(onInviteCompleted)});
}

// Unlike an invite this never creates a squad: without a connection there is no invite to
// withdraw.
void PartyService::CancelInvite(std::int32_t userID, PartyCallback onCancelInviteCompleted) {
    if (!_webSocketClient->Connected()) {
        _logger->LogError("Cannot cancel invite to user {0}, party service isn't connected!", userID);
        if (onCancelInviteCompleted) onCancelInviteCompleted(ErrorResponse(ErrorCancelInviteTerm));
        return;
    }
    _requests.push_back(PendingRequest{true, userID, std::move(onCancelInviteCompleted)});
}

// Works through invites and cancellations strictly one after another, because a result does not
// say which user it is for. Finished requests are followed by the next one within the same frame;
// a request still waiting holds up those behind it.
void PartyService::StepRequests() {
    while (!_requests.empty()) {
        PendingRequest& request = _requests.front();
        std::optional<PartyEventResultPayload>& result =
            request.IsCancel ? _lastCancelInviteResult : _lastInviteUserResult;
        if (!request.Sent) {
            // Only invites wait here; a cancellation was refused earlier if there was no
            // connection.
            if (!request.IsCancel && !IsConnected()) {
                // Waiting for a squad (possibly just created) to come up.
                if (!WaitOrTimeout(false, request.WaitStart)) return;
                _logger->LogWarning("Could not get a party");
                PartyCallback callback = std::move(request.Callback);
                _requests.pop_front();
                if (callback) callback(ErrorResponse(ErrorInviteTerm));
                continue;
            }
            // Drops a result that came in after an earlier request had timed out, so it is not
            // taken for the answer to this one.
            result.reset();
            request.Sent = true;
            // Restarts the clock, so time spent waiting for a squad is not taken from the time
            // allowed for the reply.
            request.WaitStart = -1;
            Emit(request.IsCancel ? PartyEventType::CancelInvite : PartyEventType::InviteUser,
                 {request.UserID});
        }
        if (!WaitOrTimeout(result.has_value(), request.WaitStart)) return;
        // Empty when the wait ended by timeout, which is how the code below tells silence from a
        // refusal.
        const std::optional<PartyEventResultPayload> taken = std::move(result);
        result.reset();
        PartyCallback callback = std::move(request.Callback);
        const bool isCancel = request.IsCancel;
        const std::int32_t userID = request.UserID;
        // The request is a reference into the queue, so everything needed is copied out before
        // this. Removing it before the callback lets the callback queue another invite, which this
        // loop then picks up.
        _requests.pop_front();
        if (!taken || !taken->Success) {
            _logger->Log(isCancel ? "Friend invite to {0} failed" : "Party invite to {0} failed", userID);
        } else if (!isCancel && TelemetryService) {
            TelemetryService->PartyInviteSent(_environment->UserID(), _environment->LocalProfile().LevelID,
                                              userID, CachedLevel(userID), PartyCount(),
                                              PartyID().value_or(""));
        }
        if (!callback) continue;
        // A timeout has no backend text, so a translated general message is used; otherwise the
        // backend's own error is passed on, empty when it sent none.
        if (!taken) {
            callback(ErrorResponse(isCancel ? ErrorCancelInviteTerm : ErrorInviteTerm));
        } else {
            callback(PartyResponse{taken->Success, ResultErrorText(*taken)});
        }
    }
}

// --- member status ---

void PartyService::ChangeStatus(PartyMemberStatus status) {
    // An unchanged status sends nothing. A changed one is stored first, so even if there is no
    // connection to send it over, it reaches the backend with the next member record.
    if (status == _currentPartyStatus) return;
    _currentPartyStatus = status;
    SendUserState();
}

// Translates the open screen into the status squad mates see. Screens not listed count as
// MainMenu.
void PartyService::OnMenuChanged(MenuScreen screen) {
    PartyMemberStatus status = PartyMemberStatus::MainMenu;
    switch (screen) {
        case MenuScreen::Armory:
        case MenuScreen::ArmoryWeaponList:
        case MenuScreen::ArmoryPilot:
        case MenuScreen::ArmoryGridSelection:
        case MenuScreen::ArmoryPilotList:
            status = PartyMemberStatus::Armory;
            break;
        case MenuScreen::EndRoundRewards:
            status = PartyMemberStatus::EndRound;
            break;
        case MenuScreen::Settings:
            status = PartyMemberStatus::Settings;
            break;
        case MenuScreen::MapVoting:
            status = PartyMemberStatus::InGame;
            break;
        case MenuScreen::MatchmakingSearching:
            status = PartyMemberStatus::Matchmaking;
            break;
        case MenuScreen::Survival:
        case MenuScreen::CustomGames:
            status = PartyMemberStatus::SelectingMode;
            break;
        case MenuScreen::PlayMode:
            // Someone who may not pick the mode is only looking at this screen, so the squad is
            // not told that they are selecting.
            status = CanControlPlayMode() ? PartyMemberStatus::SelectingMode : PartyMemberStatus::MainMenu;
            break;
        default:
            break;
    }
    if (status == _currentPartyStatus) return;
    _currentPartyStatus = status;
    if (IsConnected()) SendUserState();
}

void PartyService::OnStartTyping(bool started) {
    if (started) {
        // A repeated start must not save the typing status as the one to return to: from Armory,
        // start, start, stop ends in Armory again.
        if (_currentPartyStatus != PartyMemberStatus::ChatTypingStarted)
            _lastPartyStatus = _currentPartyStatus;
        ChangeStatus(PartyMemberStatus::ChatTypingStarted);
    } else {
        ChangeStatus(_lastPartyStatus);
    }
}

// --- ask to join and squad notifications ---

namespace {

PartyResponse FromReply(const data::APIResponse<data::NoData>& reply) {
    if (reply.Success()) return PartyResponse{true, {}};
    return PartyResponse{false, data::ErrorResponseExtensions::ToUserFacingErrorString(reply)};
}

}  // namespace

// Turns a result's error record into text for the player. No error or an unreadable one gives an
// empty text; the failure itself is still carried by Success.
std::string PartyService::ResultErrorText(const PartyEventResultPayload& result) const {
    if (!result.Error) return {};
    data::ErrorResponse error;
    try {
        data::ReadRecord(*result.Error, error);
    } catch (const data::RecordFormatError& e) {
        _logger->LogWarning("Unreadable party event error: {0}", e.what());
        return {};
    }
    return data::ErrorResponseExtensions::ToUserFacingString(error);
}

// On false the callback has already been answered with a failure, so the caller just returns.
bool PartyService::HasBackend(std::string_view request, const PartyCallback& callback) const {
    if (Backend) return true;
    _logger->LogError("PartyService has no backend for {0}", request);
    // As a reply that failed without saying why.
    if (callback) callback(FromReply(data::APIResponse<data::NoData>{}));
    return false;
}

void PartyService::AskToJoin(std::int32_t userID, PartyCallback onAskCompleted) {
    // One ask at a time: a second one is refused until the first is answered, cancelled or cleared
    // by a new connection.
    if (_outgoingAskToJoin != 0) {
        _logger->LogError("You cannot make multiple ask to join requests, current = {0}, requested = {1}",
                          _outgoingAskToJoin, userID);
        return;
    }
    if (!HasBackend("AskToJoin", onAskCompleted)) return;
    // Set before the request goes out, so that a failed reply, however soon it comes, clears it
    // again rather than being overwritten.
    SetOutgoingAskToJoin(userID, true);
    Backend->AskToJoin(userID, [this, onAskCompleted](const data::APIResponse<data::NoData>& reply) {
        const PartyResponse response = FromReply(reply);
        if (!response.Success) SetOutgoingAskToJoin(0, true);
        if (onAskCompleted) onAskCompleted(response);
    });
}

// The user id is not needed, since at most one ask is open. The ask is cleared only when the
// backend confirms; after a failure it still stands.
void PartyService::CancelAskToJoin(std::int32_t, PartyCallback onCancelAskCompleted) {
    if (!HasBackend("CancelAskToJoin", onCancelAskCompleted)) return;
    Backend->CancelAskToJoin([this, onCancelAskCompleted](const data::APIResponse<data::NoData>& reply) {
        const PartyResponse response = FromReply(reply);
        if (response.Success) SetOutgoingAskToJoin(0, true);
        if (onCancelAskCompleted) onCancelAskCompleted(response);
    });
}

void PartyService::RejectAskToJoin(std::int32_t userID, bool mute, PartyCallback onRejectAskCompleted) {
    if (!HasBackend("RejectAskToJoin", onRejectAskCompleted)) return;
    Backend->RejectAskToJoin(userID, mute,
                             [onRejectAskCompleted](const data::APIResponse<data::NoData>& reply) {
                                 if (onRejectAskCompleted) onRejectAskCompleted(FromReply(reply));
                             });
}

// Hands out the oldest ask and removes it. A caller that cannot show it now returns it through
// GiveBackAskToJoin, which puts it back at the front so the order is kept.
std::optional<data::AskToJoinReceivedData> PartyService::TakeAskToJoin() {
    if (_incomingAskToJoins.empty()) return std::nullopt;
    data::AskToJoinReceivedData oldest = std::move(_incomingAskToJoins.front());
    _incomingAskToJoins.erase(_incomingAskToJoins.begin());
    return oldest;
}

std::optional<data::PartyInviteData> PartyService::TakePartyInvite() {
    std::optional<data::PartyInviteData> invite = std::move(_incomingPartyInvite);
    _incomingPartyInvite.reset();
    return invite;
}

void PartyService::GiveBackAskToJoin(data::AskToJoinReceivedData ask) {
    _incomingAskToJoins.insert(_incomingAskToJoins.begin(), std::move(ask));
}

void PartyService::GiveBackPartyInvite(data::PartyInviteData invite) {
    // If another invite came in while this one was out, the newer one stays and the returned one
    // is dropped.
    if (!_incomingPartyInvite) _incomingPartyInvite = std::move(invite);
}

// Handles the squad's share of the real-time notifications. Names it does not know are ignored,
// and so is a record whose type does not fit its name.
void PartyService::OnRTNEvent(const std::string& name, const RTNRecord& record) {
    const auto userOf = [](const std::shared_ptr<data::ProfileData>& profile) {
        return profile ? profile->UserID : 0;
    };
    if (name == "party-invite") {
        const auto* invite = std::get_if<data::PartyInviteData>(&record);
        if (!invite) return;
        // The test against 0 matters because a missing profile also counts as user 0: with no ask
        // open, such an invite would otherwise look like an answer. With an ask to 42 open, an
        // invite from 42 is joined and one from 43 is only announced.
        if (_outgoingAskToJoin != 0 && _outgoingAskToJoin == userOf(invite->Profile)) {
            // The invite answers the local player's ask to join: move into that squad at once.
            SetupParty(invite->PartyID, invite->InviteCode, true, [this](const PartyResponse& response) {
                if (!response.Success) PartyEventNotifiedUser.Raise(response.ErrorMessage);
            });
            return;
        }
        // Only the latest invite is kept, so this replaces one still waiting.
        _incomingPartyInvite = *invite;
        PartyInviteReceived.Raise(*invite);
    } else if (name == "cancel-party-invite") {
        const auto* cancelled = std::get_if<data::PartyInviteCancelledData>(&record);
        if (!cancelled || !_incomingPartyInvite) return;
        // A cancellation for another squad must not remove the invite now held, which may have
        // replaced the cancelled one.
        if (_incomingPartyInvite->PartyID == cancelled->Party) {
            _incomingPartyInvite.reset();
        } else {
            _logger->LogWarning(
                "Cancelling an invite but it was not the one we saved, pending invite party = " +
                _incomingPartyInvite->PartyID + ", cancelled party = " + cancelled->Party);
        }
    } else if (name == "ask-to-join") {
        const auto* ask = std::get_if<data::AskToJoinReceivedData>(&record);
        if (!ask) return;
        const std::int32_t asker = userOf(ask->Profile);
        // One ask per user: a repeat is neither stored nor announced again.
        const bool known =
            std::any_of(_incomingAskToJoins.begin(), _incomingAskToJoins.end(),
                        [&](const data::AskToJoinReceivedData& a) { return userOf(a.Profile) == asker; });
        if (known) {
            _logger->LogWarning("Adding an ask to join that already exists, user id: " +
                                std::to_string(asker));
            return;
        }
        _incomingAskToJoins.push_back(*ask);
        AskToJoinReceived.Raise(*ask);
    } else if (name == "cancel-ask-to-join" || name == "reject-ask-to-join") {
        const auto* data = std::get_if<data::AskToJoinCancelledData>(&record);
        if (!data) return;
        const std::int32_t user = userOf(data->Profile);
        if (name == "cancel-ask-to-join") {
            // The same notification serves both directions. From the user the local player asked,
            // it ends that outgoing ask; from anyone else, it withdraws the ask they had sent.
            if (_outgoingAskToJoin == user) {
                SetOutgoingAskToJoin(0, true);
            } else {
                std::erase_if(_incomingAskToJoins, [&](const data::AskToJoinReceivedData& a) {
                    return userOf(a.Profile) == user;
                });
            }
            return;
        }
        // Only a rejection from the user currently asked is shown to the player; a late one for an
        // earlier ask is logged.
        if (user == _outgoingAskToJoin) {
            SetOutgoingAskToJoin(0, true);
            PartyEventNotifiedUser.Raise(data->Reason);
        } else {
            _logger->LogWarning(
                "Rejection does not match outgoing ask to join, outgoing = {0}, rejection = {1}",
                _outgoingAskToJoin, user);
        }
    }
}

// --- application events ---

void PartyService::OnUserDataReceived(const std::optional<std::string>& profilePartyID) {
    // The squad id in the profile replaces the remembered one, even with a none, in which case no
    // connection is made.
    _cachedPartyID = profilePartyID;
    SetupCachedParty();
}

// A pause drops the connection but keeps the squad id, and the resume reconnects with it. If the
// socket opens before the countdown ends, the squad is never cleared.
void PartyService::OnApplicationPaused(bool paused) {
    _isPaused = paused;
    if (paused) {
        KillConnection();
    } else {
        SetupCachedParty();
    }
}

// A reload forgets the squad id too, so the squad is rejoined only if the profile names it again.
void PartyService::OnApplicationReload() {
    ShutdownParty(true);
}

void PartyService::OnSceneChanged(const std::string& newScene) {
    // This flag is what makes ProcessQueue hold packets back. Leaving a match changes no status
    // here; the next menu change does that.
    _isInGameplay = newScene == "Gameplay";
    if (!_isInGameplay) return;
    // Without a local player on the server, the scene was entered to watch.
    ChangeStatus(ClientService && ClientService->HasLocalPlayer() ? PartyMemberStatus::InGame
                                                                  : PartyMemberStatus::Spectating);
    // Chat goes on during a match, so the history stored before it would be out of date; the next
    // request fetches a new one.
    _chatHistoryPayload.reset();
}

}  // namespace skyrend::online
