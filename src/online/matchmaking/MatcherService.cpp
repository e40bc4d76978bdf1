/*
 * Drives the search for a game as a state machine: signals, party events, server messages and
 * backend replies arrive as callbacks, and many of them act only in the state they belong to. A
 * usual run pings the regions, files or receives a ticket, polls it until it names a server, polls
 * that server until it awaits connections, then connects. Custom games skip the ticket and request
 * a server or join one by code. SetState changes _state and resets the timer that paces polling.
 * Initialize has to run before events can arrive, and Tick has to keep running because it does the
 * repeated polling.
 */
#include "online/matchmaking/MatcherService.h"
#include "data/caches/ApplicationSignals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "data/settings/RegionType.h"

namespace skyrend::online {

namespace {

constexpr const char* ServiceName = "MatcherService";
// {0} takes the refused operation and {1} the name of the state that refused it; Refused passes
// them in that order.
constexpr const char* RefusedWarning = "Attempted {0} while Matcher State was {1}";
constexpr const char* TicketDataNull = "Ticket data null ";

namespace Term {
// These are translation keys, not display text; Text() turns them into the message that Fail hands
// to listeners.
constexpr std::string_view FailPing = "matchmaking.fail.ping";
constexpr std::string_view FailCreateTicket = "matchmaking.fail.createticket";
constexpr std::string_view FailGetTicket = "matchmaking.fail.getticket";
constexpr std::string_view FailGetServer = "matchmaking.fail.getserver";
constexpr std::string_view FailRequestServer = "matchmaking.fail.requestserver";
constexpr std::string_view Canceled = "matchmaking.canceled";
}  // namespace Term

data::MatchmakingParameter Parameter(std::string name, nlohmann::json value) {
    return data::MatchmakingParameter{std::move(name), std::move(value)};
}

// Linear search by exact name. The pointer goes stale as soon as the list grows, so use it before
// the next push_back.
data::MatchmakingParameter* FindParameter(std::vector<data::MatchmakingParameter>& list,
                                          std::string_view name) {
    for (data::MatchmakingParameter& parameter : list) {
        if (parameter.Name == name) return &parameter;
    }
    return nullptr;
}

// Accepts a port only if the whole text is a decimal number, so "7777" passes while empty text,
// "7777x" and "-1" give nullopt. The range check has to come before the narrowing cast: 65536
// would otherwise turn into port 0.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

// The enum value is the index into the table, so the names must stay in the order of the
// enumerators. A state added without a name, or inserted in the middle, would log as "Unknown" or
// under its neighbour's name.
std::string_view ToString(MatcherState state) {
    static constexpr std::array<std::string_view, 11> Names{"Idle",
                                                            "InitialPinging",
                                                            "WaitingForVireo",
                                                            "WaitingForParty",
                                                            "CreatingTicket",
                                                            "Restoring",
                                                            "Matching",
                                                            "GettingServer",
                                                            "Connecting",
                                                            "CreatingCustomGameSession",
                                                            "DeletingSelfFromTicket"};
    const auto index = static_cast<std::size_t>(state);
    return index < Names.size() ? Names[index] : "Unknown";
}

// Turns "host:port" or "host:port,host:port" into one or two endpoints that share the first part's
// port. Any malformed piece rejects the whole address, so the caller never gets a partial list.
std::optional<std::vector<vireo::connection::Endpoint>> ParseNetworkAddress(std::string_view networkAddress) {
    const std::size_t comma = networkAddress.find(',');
    // Without a comma the count is npos, and substr then returns the whole text.
    const std::string_view first = networkAddress.substr(0, comma);
    const std::size_t colon = first.find(':');
    // The first part needs exactly one colon, since a second one would leave it unclear where the
    // host ends.
    if (colon == std::string_view::npos || first.find(':', colon + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view portText = first.substr(colon + 1);
    const auto port = ParsePort(portText);
    if (!port) return std::nullopt;
    const auto firstEndpoint = vireo::connection::Endpoint::Parse(first.substr(0, colon), *port);
    if (!firstEndpoint) return std::nullopt;
    std::vector<vireo::connection::Endpoint> endpoints{*firstEndpoint};
    if (comma != std::string_view::npos) {
        std::string_view second = networkAddress.substr(comma + 1);
        second = second.substr(0, second.find(','));  // further parts are ignored
        // Stops the unsigned subtraction below from wrapping round when the second part is shorter
        // than a colon plus the port.
        if (second.size() < portText.size() + 1) return std::nullopt;
        // The second host is found by cutting the port's length and one separator off the end, not
        // by looking for a colon, so colons inside that host do no harm. For "A:7777,BB:7777" the
        // second part has 7 characters; taking off 4 + 1 leaves "BB", which is paired with 7777
        // from the first part.
        const auto secondEndpoint =
            vireo::connection::Endpoint::Parse(second.substr(0, second.size() - portText.size() - 1), *port);
        if (!secondEndpoint) return std::nullopt;
        endpoints.push_back(*secondEndpoint);
    }
    return endpoints;
}

// Reads a time stored either as 64-bit text or as an older 32-bit integer. Text wins when it is
// present and not empty; text that doesn't parse completely gives nullopt and does not fall back
// to the integer.
std::optional<std::int64_t> ReadStoredUnixTime(const std::optional<std::string>& text,
                                               const std::optional<std::int32_t>& legacy) {
    if (text && !text->empty()) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error == std::errc{} && end == text->data() + text->size()) return value;
        return std::nullopt;
    }
    // Going through uint32 keeps times past the signed limit positive: a stored -2147483648 reads
    // as 2147483648, one second after the largest int32 value. A direct cast to 64 bits would keep
    // the minus sign.
    if (legacy) return static_cast<std::int64_t>(static_cast<std::uint32_t>(*legacy));
    return std::nullopt;
}

// Takes ownership of the pinger, which must not be null because it is used without a check.
// Nothing is subscribed until Initialize.
MatcherService::MatcherService(std::unique_ptr<MultiPinger> pinger) : _multiPinger(std::move(pinger)) {}

MatcherService::~MatcherService() {
    Dispose();
}

// Subscribes to every collaborator that is set at this moment; one assigned later is not picked
// up, so set them all first. The flag makes a second call harmless, as it would otherwise add each
// listener twice.
void MatcherService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _multiPinger->PingsCompleted.Add(this, &MatcherService::OnPingsCompleted);
    if (PartyService) {
        PartyService->EventReceived().Add(this, &MatcherService::OnPartyEvent);
        PartyService->Disconnected().Add(this, &MatcherService::OnPartyDisconnected);
    }
    if (ExitButtonPressedSignal)
        ExitButtonPressedSignal->AddListener({this, &MatcherService::OnExitButtonPressed});
    if (ConnectedToServerSignal)
        ConnectedToServerSignal->AddListener({this, &MatcherService::OnConnectedToServer});
    if (ConnectionFailedSignal)
        ConnectionFailedSignal->AddListener({this, &MatcherService::OnConnectionFailed});
    if (DisconnectedSignal) DisconnectedSignal->AddListener({this, &MatcherService::OnDisconnected});
    if (ApplicationPausedSignal)
        ApplicationPausedSignal->AddListener({this, &MatcherService::OnApplicationPaused});
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->AddListener({this, &MatcherService::OnApplicationReload});
    if (OptInVotesUpdatedSignal)
        OptInVotesUpdatedSignal->AddListener({this, &MatcherService::OnOptInVotesUpdated});
    if (VireoService) {
        VireoService->AddMessageListener(MsgMatchmakingTicketID,
                                         {this, &MatcherService::OnMatchmakingTicketIDMessage});
        VireoService->AddMessageListener(MsgOptInsCompleted,
                                         {this, &MatcherService::OnOptInsCompletedMessage});
    }
}

// Mirrors Initialize and has to list the same subscriptions. Listeners are removed from the
// collaborators set now, so swapping one between the two calls would leave the old one holding a
// pointer to this object. The flag allows an explicit call followed by the destructor's.
void MatcherService::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    _multiPinger->PingsCompleted.Remove(this, &MatcherService::OnPingsCompleted);
    if (PartyService) {
        PartyService->EventReceived().Remove(this, &MatcherService::OnPartyEvent);
        PartyService->Disconnected().Remove(this, &MatcherService::OnPartyDisconnected);
    }
    if (ExitButtonPressedSignal)
        ExitButtonPressedSignal->RemoveListener({this, &MatcherService::OnExitButtonPressed});
    if (ConnectedToServerSignal)
        ConnectedToServerSignal->RemoveListener({this, &MatcherService::OnConnectedToServer});
    if (ConnectionFailedSignal)
        ConnectionFailedSignal->RemoveListener({this, &MatcherService::OnConnectionFailed});
    if (DisconnectedSignal) DisconnectedSignal->RemoveListener({this, &MatcherService::OnDisconnected});
    if (ApplicationPausedSignal)
        ApplicationPausedSignal->RemoveListener({this, &MatcherService::OnApplicationPaused});
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->RemoveListener({this, &MatcherService::OnApplicationReload});
    if (OptInVotesUpdatedSignal)
        OptInVotesUpdatedSignal->RemoveListener({this, &MatcherService::OnOptInVotesUpdated});
    if (VireoService) {
        VireoService->RemoveMessageListener(MsgMatchmakingTicketID,
                                            {this, &MatcherService::OnMatchmakingTicketIDMessage});
        VireoService->RemoveMessageListener(MsgOptInsCompleted,
                                            {this, &MatcherService::OnOptInsCompletedMessage});
    }
    // Replacing the token expires the weak pointers held by replies still under way, so Guarded
    // drops them. The fresh token lets the service be initialized and used again.
    _alive = std::make_shared<int>(0);
}

// Wraps a member handler for a backend call. The reply holds only a weak pointer to the _alive
// token and tests it before touching this, so an answer that comes after Dispose or destruction
// does nothing. It does not check the state; a handler that can be overtaken by a cancel has to do
// that itself.
template <class T>
MatcherReply<T> MatcherService::Guarded(void (MatcherService::*handler)(const data::APIResponse<T>&)) {
    return [this, handler, alive = std::weak_ptr<int>(_alive)](const data::APIResponse<T>& response) {
        if (alive.lock()) (this->*handler)(response);
    };
}

std::string MatcherService::Text(std::string_view key) const {
    return Environment->Translate(key);
}

double MatcherService::MatchmakingTimeElapsed() const {
    return Environment->GameTime() - _matchmakingTimeStart;
}

// Central transition. It restarts _stateTimer, which Tick uses for polling, and clears the failure
// count unless keepFailCount is set, as a retry needs. Setting the current state again is not
// ignored: it restarts the timer and notifies listeners once more.
void MatcherService::SetState(State newState, bool keepFailCount) {
    // Going idle ends the search, so pings, restore flag, votes, rematch deadline and fast-forward
    // time are dropped here. Callers that still need one of these, such as _isRestoringState, must
    // read it before this call.
    if (newState == State::Idle) {
        _multiPinger->Cancel();
        _isRestoringState = false;
        if (_userDataReceived && PartyService) PartyService->SetGameServerPings(std::nullopt);
        _optInVotes.reset();
        OptInRematchingCompleteTime.reset();
        FastForwardTimeElapsed = 0;
    } else if (_state == State::Idle) {
        // Runs only when a search leaves Idle, so later transitions keep the same start. The start
        // is moved back by the time already searched: at game time 100 with 30 to carry over it
        // becomes 70, and MatchmakingTimeElapsed reports 30 at once.
        _matchmakingTimeStart = Environment->GameTime() - FastForwardTimeElapsed;
    }
    Logger->Log("{0} {1}: State changed to: {2}.", Environment->ServerTimestamp(), ServiceName,
                ToString(newState));
    if (!keepFailCount) _consecutiveAPICallFailCount = 0;
    _state = newState;
    _stateTimer = 0;
    // Fired last, so listeners see the new state and a transition made by one of them is not
    // overwritten here.
    if (_userDataReceived && StateChangedSignal) StateChangedSignal->Fire(newState);
}

// Logs a call that the current state does not allow. Nothing else changes, so a search under way
// carries on.
void MatcherService::Refused(std::string_view operation) {
    Logger->LogWarning(RefusedWarning, operation, ToString(_state));
}

// Tells listeners that the search ended without a game. It doesn't touch the state, and a null
// text means there is no message to show.
void MatcherService::Fail(const std::optional<std::string>& text) {
    if (RequestingGameFailedSignal) RequestingGameFailedSignal->Fire(text);
}

// Counts a failed backend call and gives up at the limit, going idle before listeners are told.
// Below the limit it runs the retry at once; with a null retry the state simply stays, and the
// polling in Tick makes the next attempt.
void MatcherService::HandleFailure(const std::optional<std::string>& text, Retry retry) {
    ++_consecutiveAPICallFailCount;
    if (_consecutiveAPICallFailCount >= MaxConsecutiveAPICallFailCount) {
        SetState(State::Idle);
        Fail(text);
        return;
    }
    if (retry) (this->*retry)();
}

void MatcherService::Tick(float deltaTime) {
    const double delta = deltaTime;
    _stateTimer += delta;
    // The remainder is at most one tick long just after the timer passes a multiple of the
    // interval, so polling needs no timestamp of its own. With an interval of 3 and ticks of 0.4,
    // a timer of 3.2 leaves 0.2 and polls, while 3.6 leaves 0.6 and does not. The first tick after
    // a transition polls too, because the timer then equals delta.
    if (_state == State::Matching && std::fmod(_stateTimer, MatchingStatePollingInterval) <= delta)
        PollTicket();
    if (_state == State::GettingServer &&
        std::fmod(_stateTimer, GettingServerStatePollingInterval) <= delta) {
        PollServer();
    }
    // Uses the same real-time clock that set the deadline in OnOptInVotesUpdated; game time would
    // not be comparable.
    if (OptInRematchingCompleteTime && Environment->RealTimeSinceStartup() >= *OptInRematchingCompleteTime)
        OptInRematchingCompleteTime.reset();
    _multiPinger->Update(Environment->GameTime());
}

// --- starting a search ---

void MatcherService::StartMatching(std::int32_t playlistID) {
    // Starts a search from Idle only. The ticket of an earlier search is cleared first, so that a
    // cancel before a new one is filed doesn't act on the old id.
    if (_state != State::Idle) return Refused("StartMatching");
    _ticketID.reset();
    _ticket.reset();
    // A negative id repeats the search with the playlist used last.
    if (playlistID >= 0) _playlistID = playlistID;
    if (MatchmakingContext) MatchmakingContext->HidePlayerSearch = _playlistID == SurvivalPlaylist;
    _isMatchingWithParty = PartyService && PartyService->IsLocalPlayerInParty();
    const bool connected = ClientService && ClientService->Connected();
    // A rematch needs a live connection, a party and a local player who has a team, or no local
    // player at all. In that case the game server files the ticket, so the connection has to stay
    // open; any other search disconnects below.
    _isOptInRematching = connected && _isMatchingWithParty &&
                         (!ClientService->HasLocalPlayer() || ClientService->LocalPlayerHasTeam());
    if (connected && !_isOptInRematching && VireoService) VireoService->Disconnect();
    if (RequestingGameSignal) RequestingGameSignal->Fire();
    // The state must be set before pinging starts, because OnPingsCompleted discards results in
    // any other state.
    SetState(State::InitialPinging);
    if (!_multiPinger->PingRegions(Environment->Regions())) {
        SetState(State::Idle);
        Fail(Text(Term::FailPing));
    }
    if (TelemetryService) {
        const bool inParty = PartyService && PartyService->IsLocalPlayerInParty();
        TelemetryService->StartMatchmaking(inParty, PartySizeForTelemetry(), Environment->PlayShards(),
                                           _isOptInRematching);
    }
}

std::int32_t MatcherService::PartySizeForTelemetry() const {
    // A player without a party counts as a party of one.
    return std::max<std::int32_t>(PartyService ? PartyService->PartyCount() : 0, 1);
}

// Chooses the next step once the regions are measured: a rematch sends the pings to the game
// server, a party member shares them and waits, and a solo player files a ticket or, for playlist
// 0, creates a custom game.
void MatcherService::OnPingsCompleted() {
    if (_state != State::InitialPinging) {
        Logger->LogWarning("{0}.{1} called while state was {2}", ServiceName, "OnPingsCompleted",
                           ToString(_state));
        return;
    }
    const RegionPings pings = _multiPinger->Results();
    if (_isOptInRematching) {
        // The connection can drop while the pings are running, and without it there is no server
        // to file the rematch ticket.
        if (!ClientService || !ClientService->Connected()) {
            Logger->LogWarning(
                "MatcherService.OnPingsCompleted called while Opt-in rematching, but we already disconnected "
                "from "
                "server. Aborting!");
            SetState(State::Idle);
            return;
        }
        if (ClientService->GameModeState() == vireo::IClientMatchState::GameOverState) {
            // Enter the waiting state before sending, because the ticket message that answers is
            // followed only in WaitingForVireo.
            SetState(State::WaitingForVireo);
            ClientService->SendPingsForMatching(pings);
        }
        return;
    }
    if (_isMatchingWithParty) {
        // The state comes first here as well: OnPartyEvent ignores State events outside
        // WaitingForParty, so one set off by the shared pings could be missed.
        SetState(State::WaitingForParty);
        if (PartyService) PartyService->SetGameServerPings(pings);
        return;
    }
    if (_playlistID != 0) {
        CreateTicket();
    } else {
        CreateCustomGameFromSelection();
    }
}

// Must be called in InitialPinging or WaitingForParty, the two states CreateCustomGame accepts.
void MatcherService::CreateCustomGameFromSelection() {
    const auto selection = Environment->CustomGameSelection();
    if (!selection) {
        // Nothing to ask the portal for: the search ends here rather than waiting in a state nobody leaves.
        Logger->LogError("MatcherService: the stored custom game selection could not be read");
        SetState(State::Idle);
        Fail(Text(Term::FailRequestServer));
        return;
    }
    CreateCustomGame(*selection);
}

// --- tickets ---

void MatcherService::CreateTicket() {
    // A first attempt starts with a clean failure count, while RetryCreateTicket keeps it.
    CreateTicketAttempt(false);
}
void MatcherService::RetryCreateTicket() {
    CreateTicketAttempt(true);
}

// Builds the ticket request from the current selection and sends it. A retry builds it again, so
// changes in party members, pings or selection since the failed attempt are included.
void MatcherService::CreateTicketAttempt(bool isRetry) {
    if (_isOptInRematching) {
        Logger->LogError(
            "MatcherService.CreateTicket called when Opt-in rematching! This should be handled by the "
            "GameServer. "
            "Leaving matchmaking.");
        SetState(State::Idle);
        return;
    }
    // Passing isRetry as keepFailCount lets failures add up over the attempts. If each retry
    // cleared the count, HandleFailure might never reach its limit.
    SetState(State::CreatingTicket, isRetry);
    const std::string version = data::GameServerVersionText(Environment->GameVersion());
    nlohmann::json filter;
    std::int32_t mutator = 0;
    std::int32_t maxSearchTime = 0;
    if (_playlistID == SurvivalPlaylist) {
        filter = Environment->SurvivalStageSelection();
        maxSearchTime = -1;
    } else {
        data::MatchmakingValueList list{Environment->VersusModeSelection()};
        if (_playlistID != VersusPlaylist) {
            // Playlists other than survival and versus replace the player's mode choice with the
            // single value 0 and take the event's mutator instead, or 0 when the event has none.
            list.ValueList = {0};
            mutator = Environment->EventMutator(_playlistID).value_or(0);
        }
        filter = list;
    }
    data::CreateTicketRequest request;
    request.Statistics = {Parameter(data::Criterion::GameServerVersion, version),
                          Parameter(data::Criterion::Playlist, _playlistID),
                          Parameter(data::Criterion::PlayFilter, filter)};
    request.Criteria = {Parameter(data::Criterion::GameServerVersion, version),
                        Parameter(data::Criterion::Playlist, _playlistID),
                        Parameter(data::Criterion::PlayFilter, filter),
                        Parameter(data::Criterion::Mutator, mutator)};
    // From here on, a solo player sends their own level, valor and pings, while a party sends one
    // set of averages and lists every member as a user.
    const bool squad = _isMatchingWithParty && PartyService;
    if (!squad) {
        request.Statistics.push_back(Parameter(data::Criterion::Level, Environment->LevelID()));
        request.Statistics.push_back(Parameter(data::Criterion::Valor, Environment->Valor()));
        for (const auto& [region, ms] : _multiPinger->Results()) {
            request.Statistics.push_back(Parameter(data::Criterion::PingPrefix + region, ms));
        }
        request.Users = {data::TicketUser{Environment->UserID(), std::nullopt}};
    } else {
        const std::vector<MatchmakingPartyMember> members = PartyService->Members();
        const auto n = static_cast<std::int32_t>(std::max<std::size_t>(members.size(), 1));
        std::int32_t level = 0;
        std::int32_t valor = 0;
        // Level and valor get placeholders that are filled in after the loop. Their position is
        // kept as an index because the pings pushed meanwhile can reallocate the vector and would
        // invalidate a pointer.
        const std::size_t levelIndex = request.Statistics.size();
        request.Statistics.push_back(Parameter(data::Criterion::Level, 0));
        request.Statistics.push_back(Parameter(data::Criterion::Valor, 0));
        for (const MatchmakingPartyMember& member : members) {
            // Each member adds a share that is already divided, and integer division drops the
            // fraction per share: two members at levels 11 and 20 give 5 + 10 = 15.
            level += member.LevelID / n;
            valor += member.Valor / n;
            for (const auto& [region, ms] : member.GameServerPings.value_or(RegionPings{})) {
                const std::string name = data::Criterion::PingPrefix + region;
                if (data::MatchmakingParameter* existing = FindParameter(request.Statistics, name)) {
                    // The first member to report a region creates its entry and later ones add
                    // their share to it. Pings of 40 and 60 in a party of two give 20, then 50.
                    existing->Value = existing->Value.get<std::int32_t>() + ms / n;
                } else {
                    request.Statistics.push_back(Parameter(name, ms / n));
                }
            }
            request.Users.push_back(data::TicketUser{member.UserID, PartyService->InviteCode()});
        }
        request.Statistics[levelIndex].Value = level;
        request.Statistics[levelIndex + 1].Value = valor;
    }
    // Half of the playlist's player limit, as there are two teams: 8 players make teams of 4. An
    // unknown playlist is logged and uses 4.
    std::int32_t teamSize = 4;
    if (const auto maxPlayers = Environment->PlaylistMaxPlayers(_playlistID)) {
        teamSize = *maxPlayers / 2;
    } else {
        Logger->LogError("Playlist ID {0} could not be found. Defaulting to NumTeams=2 TeamSize=4",
                         _playlistID);
    }
    request.TeamSize = teamSize;
    request.NumTeams = 2;
    request.HostUID = Environment->UserID();
    request.MaxSearchTime = maxSearchTime;
    request.FastForwardTime = FastForwardTimeElapsed;
    Backend->CreateMatcherTicket(request, Guarded(&MatcherService::OnTicketCreated));
}

// Handles the answer to a creation, which may arrive after the player has cancelled. The ticket is
// therefore stored before the state is looked at: DeleteSelfFromTicket needs its id to leave it.
void MatcherService::OnTicketCreated(const data::APIResponse<data::Ticket>& response) {
    const bool created = response.Success() && response.Data;
    if (response.Success() && !response.Data) Logger->LogError(TicketDataNull);
    if (created) {
        _ticket = *response.Data;
        _ticketID = response.Data->UID;
    }
    if (_state == State::DeletingSelfFromTicket) {
        // The player left while the creation was out: leave what was created, or end the search.
        if (created) {
            DeleteSelfFromTicket();
        } else {
            SetState(State::Idle);
        }
        return;
    }
    // In any other state the search has moved on, and this answer must not pull it back.
    if (_state != State::CreatingTicket) return;
    if (!created) {
        // A success without a ticket is no ticket: it fails like any other failed creation.
        HandleFailure(Text(Term::FailCreateTicket), &MatcherService::RetryCreateTicket);
        return;
    }
    _consecutiveAPICallFailCount = 0;
    SetState(State::Matching);
    // The host passes the id on so that the other members can follow the same ticket through
    // OnPartyEvent.
    if (PartyService && PartyService->IsLocalPlayerHost()) PartyService->SendTicketID(*_ticketID);
}

void MatcherService::PollTicket() {
    // Without an id no poll could ever succeed, so the search ends instead of repeating on every
    // interval.
    if (!_ticketID) {
        Logger->LogError("MatcherService: no ticket to poll");
        SetState(State::Idle);
        Fail(Text(Term::FailGetTicket));
        return;
    }
    Backend->GetMatcherTicket(*_ticketID, Guarded(&MatcherService::OnTicketPolled));
}

void MatcherService::OnTicketPolled(const data::APIResponse<data::Ticket>& response) {
    // An answer that arrives after a cancel or a transition is dropped, so it cannot restart a
    // finished search.
    if (_state != State::Matching) return;
    if (response.Success()) {
        _consecutiveAPICallFailCount = 0;
        if (!response.Data) {
            Logger->LogError("Null ticket in GetTicket response");
            HandleFailure(Text(Term::FailGetTicket), nullptr);
            return;
        }
        _ticket = *response.Data;
        if (_ticket->Status == data::Ticket::FailedStatus) {
            Fail(Text(Term::FailGetServer));
            SetState(State::Idle);
            return;
        }
        FollowTicket(*_ticket);
        if (TicketPolledSignal) TicketPolledSignal->Fire();
        return;
    }
    // The ticket no longer exists, so retrying is pointless and the search ends as cancelled.
    if (response.StatusCode == 404) {
        Fail(Text(Term::Canceled));
        SetState(State::Idle);
        return;
    }
    HandleFailure(Text(Term::FailGetTicket), &MatcherService::PollTicket);
}

// Checks that the player is still on the ticket, then moves on to the server once one is named.
// While ServerUid is missing or empty the state stays Matching and Tick polls again.
void MatcherService::FollowTicket(const data::Ticket& ticket) {
    if (!ticket.Users || !Environment->HasUserData()) {
        Logger->LogError("Null values in GetTicket response - Null _ticket.Users: {0} PlayerCache: {1}",
                         !ticket.Users ? "True" : "False", Environment->HasUserData() ? "False" : "True");
        Fail(Text(Term::Canceled));
        SetState(State::Idle);
        return;
    }
    const std::int32_t self = Environment->UserID();
    // A ticket can live on without this player, for instance after they were taken off it.
    // Following it to a server would then be wrong, so it counts as cancelled.
    const bool onTicket = std::any_of(ticket.Users->begin(), ticket.Users->end(),
                                      [self](const data::TicketUser& user) { return user.UserID == self; });
    if (!onTicket) {
        Fail(Text(Term::Canceled));
        SetState(State::Idle);
        return;
    }
    _serverID = ticket.ServerUid;
    if (_serverID && !_serverID->empty()) {
        SetState(State::GettingServer);
        PollServer();
    }
}

// --- servers ---

void MatcherService::PollServer() {
    if (!_serverID) return;
    Backend->GetServer(*_serverID, Guarded(&MatcherService::OnServerPolled));
}

// Decides by server status: awaiting connections joins, stopped ends the search, and any other
// status leaves the state alone so that Tick asks again.
void MatcherService::OnServerPolled(const data::APIResponse<data::ServerInfo>& response) {
    if (_state != State::GettingServer) return;
    if (!response.Success() || !response.Data) {
        // No retry is passed, because GettingServer is polled by Tick anyway.
        HandleFailure(Text(Term::FailGetServer), nullptr);
        return;
    }
    const data::ServerInfo& server = *response.Data;
    if (server.ServerStatus == data::ServerInfo::AwaitingConnectionsStatus) {
        JoinServer(server);
    } else if (server.ServerStatus == data::ServerInfo::StoppedStatus) {
        // Has to be read before SetState(Idle) clears it. A restore that finds its server stopped
        // ends quietly and forgets the stored id; a normal search reports a failure.
        if (_isRestoringState) {
            ForgetLastServer();
        } else {
            Fail(Text(Term::FailGetServer));
        }
        SetState(State::Idle);
    }
}

// Each early return below leaves the state at GettingServer, so the next poll tries the join
// again, for example once the right scene is active.
void MatcherService::JoinServer(const data::ServerInfo& server) {
    const std::string scene = Environment->ActiveSceneName();
    if (scene != "Menus" && scene != "LoadingScreen") {
        Logger->Log("Can't join server because the scene is not Menu! Current active scene: " + scene);
        return;
    }
    if (!server.NetworkAddress) {
        Logger->LogError("serverData has null networkAddress!");
        return;
    }
    const auto endpoints = ParseNetworkAddress(*server.NetworkAddress);
    if (!endpoints) {
        Logger->LogError("Could not parse IPEndPoints out of networkAddress: " + *server.NetworkAddress);
        return;
    }
    // Set before connecting, since OnConnectedToServer and OnConnectionFailed react only in
    // Connecting and an early result would otherwise be lost.
    SetState(State::Connecting);
    if (VireoService) VireoService->Connect(*endpoints);
    // The id and join time are what RestorePreviousServer reads to rejoin later, so they are
    // written and removed together.
    Environment->SetStringPreference(LastServerIDPref, server.UID);
    // Whole seconds in 64 bits: the 32-bit form of earlier builds ends in 2038.
    Environment->SetStringPreference(LastJoinTimePref, std::to_string(Environment->UtcNowSeconds()));
    Environment->SavePreferences();
}

void MatcherService::ForgetLastServer() {
    Environment->DeletePreference(LastServerIDPref);
    Environment->DeletePreference(LastJoinTimePref);
    Environment->SavePreferences();
}

// Reaching the server completes the search, so the service returns to Idle and is ready for the
// next one.
void MatcherService::OnConnectedToServer() {
    if (_state == State::Connecting) SetState(State::Idle);
}

void MatcherService::OnConnectionFailed(vireo::ConnectionStatus, const std::string&) {
    if (_state == State::Connecting) SetState(State::Idle);
}

// --- custom games ---

void MatcherService::CreateCustomGame(const vireo::CustomGameParameters& parameters) {
    // Called after the pings or the wait for the party. With a server code it joins that existing
    // game; without one it requests a new server.
    if (_state != State::InitialPinging && _state != State::WaitingForParty)
        return Refused("CreateCustomGame");
    _customGameParameters = parameters;
    // This has to come before the join by code, which accepts only Idle and
    // CreatingCustomGameSession.
    SetState(State::CreatingCustomGameSession);
    if (!parameters.ServerCode || parameters.ServerCode->empty()) {
        RequestCustomServer();
    } else {
        JoinServerWithServerCode(*parameters.ServerCode);
    }
}

// Turns the stored parameters into a server request and keeps it in _serverRequest, so that a
// retry sends the same request without building it again.
void MatcherService::RequestCustomServer() {
    const nlohmann::json& overrides =
        _customGameParameters ? _customGameParameters->SessionParameters : nlohmann::json(nullptr);
    if (!_customGameParameters || !overrides.is_object()) {
        // Without the match overrides no request can be made; the session cannot be created.
        Logger->LogError("MatcherService: custom game parameters without session parameters");
        SetState(State::Idle);
        Fail(Text(Term::FailRequestServer));
        return;
    }
    const vireo::CustomGameParameters& p = *_customGameParameters;
    data::CreateServerRequest request;
    request.GameServerVersion = data::GameServerVersionText(Environment->GameVersion());
    request.HostUID = Environment->UserID();
    request.Region = data::RegionExtensions::GetCode(p.Region);
    request.Criteria = {Parameter(data::Criterion::Playlist, 0),
                        Parameter(data::Criterion::GameMode, p.GameModeID),
                        Parameter(data::Criterion::Map, p.MapID),
                        Parameter(data::Criterion::PlayerCount, p.MaxPlayerCount),
                        Parameter(data::Criterion::AreSpectatorsAllowed, p.AllowSpectators ? 1 : 0),
                        Parameter(data::Criterion::IsPrivate, p.IsPrivate ? 1 : 0)};
    request.NumTeams = 2;
    request.TeamSize = p.MaxPlayerCount / 2;
    for (const char* name : {data::Criterion::Duration, data::Criterion::Powerups, data::Criterion::GoalLimit,
                             data::Criterion::FuelCap, data::Criterion::Mutator, data::Criterion::FillBots}) {
        const auto value = overrides.find(name);
        // Options that are missing or null are left out of the request instead of being sent with
        // a default.
        if (value == overrides.end() || value->is_null()) continue;
        request.Criteria.push_back(
            Parameter(name, value->is_boolean() ? nlohmann::json(value->get<bool>() ? 1 : 0) : *value));
    }
    const auto pause = overrides.find(data::Criterion::PauseOnDisconnect);
    // Sent only when it is the boolean true. The type check comes before get<bool>(), which throws
    // on a value of another type.
    if (pause != overrides.end() && pause->is_boolean() && pause->get<bool>()) {
        request.Criteria.push_back(Parameter(data::Criterion::PauseOnDisconnect, 1));
    }
    _serverRequest = std::move(request);
    SendServerRequest();
}

// Shared by the first send and by the retry in OnCustomServer; without a stored request it does
// nothing.
void MatcherService::SendServerRequest() {
    if (_serverRequest)
        Backend->RequestCustomServer(*_serverRequest, Guarded(&MatcherService::OnCustomServer));
}

// Requests a one-against-one server for a tournament, with the match id as host. The id must be
// entirely a 32-bit number: "123" is accepted, while "12a" and "99999999999" end the attempt.
void MatcherService::RequestSkillzServer(const std::string& matchID, const TournamentParameters& parameters) {
    std::int32_t host = 0;
    const auto [end, error] = std::from_chars(matchID.data(), matchID.data() + matchID.size(), host);
    if (error != std::errc{} || end != matchID.data() + matchID.size()) {
        // The portal needs a numeric host; asking with a made-up one would start a match nobody owns.
        Logger->LogError("MatcherService: tournament match id is not a 32-bit number: " + matchID);
        SetState(State::Idle);
        Fail(Text(Term::FailRequestServer));
        return;
    }
    // Drops parameters left from an earlier custom game, which do not describe this match.
    _customGameParameters.reset();
    SetState(State::CreatingCustomGameSession);
    data::CreateServerRequest request;
    request.GameServerVersion = data::GameServerVersionText(Environment->GameVersion());
    request.HostUID = host;
    request.Region = "NA";
    request.TeamSize = 1;
    request.NumTeams = 2;
    for (const auto& [name, value] : parameters) request.Criteria.push_back(Parameter(name, value));
    // These fixed criteria follow the caller's parameters in the list; duplicates are not merged.
    request.Criteria.push_back(Parameter(data::Criterion::Duration, 180));
    request.Criteria.push_back(Parameter(data::Criterion::Powerups, 0));
    request.Criteria.push_back(Parameter(data::Criterion::GoalLimit, 10));
    _serverRequest = std::move(request);
    SendServerRequest();
}

void MatcherService::OnCustomServer(const data::APIResponse<data::ServerInfo>& response) {
    if (!response.Success() || !response.Data) {
        HandleFailure(Text(Term::FailRequestServer), &MatcherService::SendServerRequest);
        return;
    }
    _serverID = response.Data->UID;
    // Sends the server id to the party, whose members join it through their ServerId event. The
    // host's own first poll comes from Tick.
    if (PartyService && PartyService->IsLocalPlayerHost()) PartyService->SendServerID(*_serverID);
    SetState(State::GettingServer);
}

void MatcherService::JoinServerWithServerCode(const std::string& code) {
    if (_state != State::Idle && _state != State::CreatingCustomGameSession)
        return Refused("JoinServerWithServerCode");
    std::string upper = code;
    // Codes are matched in upper case, so "ab3x" becomes "AB3X". The lambda takes unsigned char
    // because std::toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    _serverID = upper;
    SetState(State::GettingServer);
    PollServer();
}

// Unlike the join by code this doesn't poll at once; the first Tick in GettingServer does.
void MatcherService::JoinServerWithServerID(const std::string& serverID) {
    if (_state != State::Idle && _state != State::InitialPinging && _state != State::WaitingForParty) {
        return Refused("JoinServerWithServerID");
    }
    _serverID = serverID;
    SetState(State::GettingServer);
}

// --- restoring ---

void MatcherService::RestorePreviousTicket() {
    if (_state != State::Idle) return Refused("RestorePreviousTicket");
    // Marks the search as a restore, so that OnServerPolled treats a stopped server quietly. The
    // flag lasts until the next return to Idle.
    _isRestoringState = true;
    SetState(State::Restoring);
    Restore();
}

void MatcherService::Restore() {
    Backend->GetMatcherUserTicket(Guarded(&MatcherService::OnRestored));
}

// Resumes the ticket that the backend still holds for this user, going straight to its server if
// one is already named. Otherwise polling continues in Matching.
void MatcherService::OnRestored(const data::APIResponse<data::Ticket>& response) {
    if (_state != State::Restoring) return;
    if (response.Success()) {
        if (!response.Data) {
            // Nothing to follow: polling without a ticket id would never end.
            Logger->LogError(TicketDataNull);
            SetState(State::Idle);
            Fail(Text(Term::FailGetTicket));
            return;
        }
        Logger->Log("Found ticket to restore, resuming matching");
        SetState(State::Matching);
        _consecutiveAPICallFailCount = 0;
        _ticket = *response.Data;
        _ticketID = _ticket->UID;
        _serverID = _ticket->ServerUid;
        if (_serverID && !_serverID->empty()) {
            SetState(State::GettingServer);
            PollServer();
        }
        if (TicketPolledSignal) TicketPolledSignal->Fire();
        return;
    }
    // Having no ticket is the normal case for a restore, so it ends without telling listeners of a
    // failure.
    if (response.StatusCode == 404) {
        SetState(State::Idle);
        return;
    }
    HandleFailure(std::nullopt, &MatcherService::Restore);
}

// Rejoins the last server if it was joined recently enough. Nothing happens when the id or the
// time is missing or unreadable.
void MatcherService::RestorePreviousServer() {
    if (_state != State::Idle) return Refused("RestorePreviousServer");
    const auto id = Environment->GetStringPreference(LastServerIDPref);
    // The same key is read as text and as an integer, since the time may have been saved in either
    // form.
    const auto joined = ReadStoredUnixTime(Environment->GetStringPreference(LastJoinTimePref),
                                           Environment->GetIntPreference(LastJoinTimePref));
    if (!id || !joined) return;
    if (id->empty()) return;
    // The limit itself is too late: with a join at 1000 and a window of 600, 1599 rejoins and 1600
    // forgets the server.
    if (Environment->UtcNowSeconds() < *joined + RestoreServerWindowSeconds) {
        _isRestoringState = true;
        Logger->Log("Valid Last Server ID found. Attempting to rejoin " + *id);
        JoinServerWithServerID(*id);
    } else {
        Logger->Log("Last Server joined too long ago. Removing from cache.");
        ForgetLastServer();
    }
}

void MatcherService::OnApplicationPaused(bool paused) {
    // Only the return from a pause matters. A ticket may have moved on meanwhile, so it is looked
    // up again when no search or connection is active.
    if (paused) return;
    if (_state == State::Idle && Environment->HasUserData() &&
        !(ClientService && ClientService->Connected())) {
        RestorePreviousTicket();
    }
}

// --- leaving ---

void MatcherService::OnExitButtonPressed() {
    // Compares enum positions, so it relies on the order of the states: InitialPinging to Matching
    // can be left with the button. From GettingServer on the press is ignored.
    if (static_cast<int>(_state) < static_cast<int>(State::InitialPinging) ||
        static_cast<int>(_state) > static_cast<int>(State::Matching)) {
        return;
    }
    Cancel();
    // Withdraws the shared pings right away. Leaving a ticket waits for the backend's answer, and
    // the clearing in SetState comes only with Idle.
    if (_isMatchingWithParty && PartyService) PartyService->SetGameServerPings(std::nullopt);
}

// During pinging nothing has been filed, so the search ends at once. From WaitingForVireo to
// Matching a ticket may exist, so the service enters DeletingSelfFromTicket and goes idle once the
// backend has answered.
void MatcherService::Cancel() {
    if (_state == State::InitialPinging) {
        SetState(State::Idle);
        _multiPinger->Cancel();
    } else if (static_cast<int>(_state) >= static_cast<int>(State::WaitingForVireo) &&
               static_cast<int>(_state) <= static_cast<int>(State::Matching)) {
        // Must be read before SetState replaces the state it looks at.
        const bool creationOut = _state == State::CreatingTicket;
        SetState(State::DeletingSelfFromTicket);
        // A creation still out answers later and is left then; otherwise the ticket is left now.
        if (!creationOut) DeleteSelfFromTicket();
    }
    if (TelemetryService) {
        TelemetryService->CancelMatchmaking(PartyService && PartyService->IsLocalPlayerInParty(),
                                            PartySizeForTelemetry());
    }
    // A null text tells listeners that the search is over without an error to show.
    Fail(std::nullopt);
}

void MatcherService::DeleteSelfFromTicket() {
    if (!_ticketID) {
        Logger->LogError("MatcherService.DeleteSelfFromTicket called with null _ticketID");
        // No ticket to leave (a search that had not filed one yet): the search simply ends.
        if (_state == State::DeletingSelfFromTicket) SetState(State::Idle);
        return;
    }
    Backend->DeleteSelfFromMatcherTicket(*_ticketID, Guarded(&MatcherService::OnDeletedSelf));
}

void MatcherService::OnDeletedSelf(const data::APIResponse<data::NoData>& response) {
    // 404 counts as success because a ticket that is gone needs no leaving.
    if (response.Success() || response.StatusCode == 204 || response.StatusCode == 404) {
        Environment->DisplayBlockingMessage(Text(Term::Canceled), 1.5f);
        SetState(State::Idle);
        _ticketID.reset();
        _ticket.reset();
        return;
    }
    // On a conflict the player is still on the ticket, so the search goes back to Matching and
    // polling resumes.
    if (response.StatusCode == 409) {
        SetState(State::Matching);
        return;
    }
    HandleFailure(std::nullopt, &MatcherService::DeleteSelfFromTicket);
}

// --- squad ---

bool MatcherService::AreAllPartyMembersReady() const {
    if (!_isMatchingWithParty || !PartyService) {
        Logger->LogError(
            "MatcherService.AreAllPartyMembersReady called while local player was not in party!");
        return false;
    }
    const auto members = PartyService->Members();
    // all_of is true for an empty list, so a party without members would count as ready.
    return std::all_of(members.begin(), members.end(),
                       [](const MatchmakingPartyMember& m) { return m.IsReady(); });
}

void MatcherService::OnPartyEvent(PartyEventType type, const std::optional<std::string>& data) {
    // Party events matter only to a search started as a party. In a rematch the game server leads,
    // so they are ignored there too.
    if (_isOptInRematching || !_isMatchingWithParty || !PartyService) return;
    switch (type) {
        case PartyEventType::ServerId:
            if (data) JoinServerWithServerID(*data);
            return;
        case PartyEventType::TicketId:
            if (!data) return;
            // The id must be in place before Matching starts, as polling without one ends the
            // search.
            _ticketID = *data;
            SetState(State::Matching);
            return;
        case PartyEventType::State: {
            if (_state != State::WaitingForParty) return;
            const auto local = PartyService->LocalMember();
            // A local member who is missing or no longer ready leaves the search, and this is
            // checked before the rest of the party.
            if (!local || !local->IsReady()) {
                SetState(State::Idle);
                return;
            }
            // Only the host, or a member left alone, files the ticket or creates the game. The
            // others stay in WaitingForParty until the ticket or server id reaches them.
            if ((PartyService->PartyCount() == 1 || PartyService->IsLocalPlayerHost()) &&
                AreAllPartyMembersReady()) {
                if (_playlistID != 0) {
                    CreateTicket();
                } else {
                    CreateCustomGameFromSelection();
                }
            }
            return;
        }
        default:
            return;
    }
}

void MatcherService::OnPartyDisconnected() {
    // Only the states before a ticket is filed end here. Later ones follow a ticket or server by
    // its id and no longer need the party connection.
    if (_state == State::InitialPinging || _state == State::WaitingForParty) SetState(State::Idle);
}

// --- rematch, connection and reload ---

void MatcherService::OnMatchmakingTicketIDMessage(std::reference_wrapper<vireo::DataReader> reader) {
    // The game server hands over the rematch ticket. Matching has to be entered before the
    // disconnect below, because OnDisconnected ends a search that is still in WaitingForVireo.
    if (_state == State::WaitingForVireo) {
        _ticketID = reader.get().ReadString();
        SetState(State::Matching);
    }
    if (VireoService) VireoService->Disconnect();
}

void MatcherService::OnOptInVotesUpdated(OptInVoteMap votes) {
    const bool anyYes = std::any_of(votes.begin(), votes.end(), [](const auto& vote) {
        return vote.second.Vote == game::OptInVote::Yes;
    });
    // The first Yes starts the countdown. Later updates leave a running deadline alone, so more
    // votes do not extend it.
    if (!OptInRematchingCompleteTime && anyYes)
        OptInRematchingCompleteTime = Environment->RealTimeSinceStartup() + OptInRematchingDuration;
    // Kept so that OnOptInsCompletedMessage can look up the local player's vote when voting
    // closes.
    _optInVotes = std::move(votes);
}

// The vote closed: a Yes stays for the rematch ticket (message 50), anyone else leaves the server.
void MatcherService::OnOptInsCompletedMessage(std::reference_wrapper<vireo::DataReader>) {
    OptInRematchingCompleteTime.reset();
    const std::optional<std::uint16_t> localPlayer =
        ClientService ? ClientService->LocalPlayerID() : std::nullopt;
    if (!_optInVotes || !localPlayer) {
        Logger->LogError("OnMsgOptInCompleted will not be executed. Invalid references were encountered.");
        return;
    }
    const auto vote = _optInVotes->find(*localPlayer);
    // A player without an entry in the map is treated like one who did not vote Yes.
    if (vote != _optInVotes->end() && vote->second.Vote == game::OptInVote::Yes) return;
    if (VireoService) VireoService->Disconnect();
}

void MatcherService::OnDisconnected(vireo::ConnectionStatus, const std::string&) {
    // Losing the game server matters only while its ticket message is awaited; in other states the
    // search does not depend on it.
    if (_state == State::WaitingForVireo) SetState(State::Idle);
}

// Until this is called, SetState neither signals state changes nor clears the shared party pings.
void MatcherService::OnUserDataReceived() {
    _userDataReceived = true;
}

void MatcherService::OnApplicationReload() {
    // Cleared before SetState, so the reset to Idle notifies no listeners and leaves the party
    // service alone while the application restarts.
    _userDataReceived = false;
    Logger->Log("Rebooting, current matcher state was: " + std::string(ToString(_state)));
    SetState(State::Idle);
}

}  // namespace skyrend::online
