#pragma once
// Takes the player from the play button to a game server: region pings, a matcher ticket polled until a
// server is assigned, the server polled until it accepts connections, then the netcode service connects.
// Also custom games, restoring a search or a match after a restart, squad searches (the host files the
// ticket, members follow its id) and the rematch ticket a game server files. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/caches/ApplicationSignals.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/service/IClientMatchState.h"
#include "netcode/service/IMatcherService.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/MatchmakingContext.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherInterfaces.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/matchmaking/MultiPinger.h"
#include "online/matchmaking/OnlineTelemetry.h"

namespace skyrend::online {

std::string_view ToString(MatcherState state);

// "a.b.c.d:port" optionally followed by "," and a second address with the same port; none on any error.
std::optional<std::vector<vireo::connection::Endpoint>> ParseNetworkAddress(std::string_view networkAddress);

// The stored join time: the decimal 64-bit text this build writes, else the 32-bit integer of earlier
// builds (read as unsigned, so that the form survives 2038 as long as it can).
std::optional<std::int64_t> ReadStoredUnixTime(const std::optional<std::string>& text,
                                               const std::optional<std::int32_t>& legacy);

// Criterion name and value of a tournament match, in the order the match lists them.
using TournamentParameters = std::vector<std::pair<std::string, std::string>>;

class MatcherService : public vireo::IMatcherService {
public:
    using State = MatcherState;

    static constexpr double MatchingStatePollingInterval = 2.0;
    static constexpr double GettingServerStatePollingInterval = 1.0;
    static constexpr int MaxConsecutiveAPICallFailCount = 3;
    static constexpr const char* LastServerIDPref = "LastServerID";
    static constexpr const char* LastJoinTimePref = "LastJoinTime";
    static constexpr std::int64_t RestoreServerWindowSeconds = 300;
    static constexpr std::int32_t SurvivalPlaylist = 2;
    static constexpr std::int32_t VersusPlaylist = 3;
    static constexpr std::uint16_t MsgMatchmakingTicketID = 50;
    static constexpr std::uint16_t MsgOptInsCompleted = 49;
    // The end-of-round count-down of a squad rematch runs this long from the first Yes vote.
    static constexpr double OptInRematchingDuration = 10.0 - 0.5;

    explicit MatcherService(std::unique_ptr<MultiPinger> pinger);
    ~MatcherService() override;

    // Injected; Logger, Backend and Environment are required, the rest may be absent.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<IMatcherBackend> Backend;
    std::shared_ptr<IMatcherEnvironment> Environment;
    std::shared_ptr<IMatchmakingParty> PartyService;
    std::shared_ptr<IMatchmakingClient> ClientService;
    std::shared_ptr<vireo::MatchmakingContext> MatchmakingContext;
    std::shared_ptr<MatcherStateChangedSignal> StateChangedSignal;
    std::shared_ptr<MatcherTicketPolledSignal> TicketPolledSignal;
    std::shared_ptr<vireo::RequestingGameSignal> RequestingGameSignal;
    std::shared_ptr<online::RequestingGameFailedSignal> RequestingGameFailedSignal;
    std::shared_ptr<MatchmakingExitButtonPressedSignal> ExitButtonPressedSignal;
    std::shared_ptr<vireo::ConnectedToServerSignal> ConnectedToServerSignal;
    std::shared_ptr<vireo::ConnectionFailedSignal> ConnectionFailedSignal;
    std::shared_ptr<vireo::DisconnectedSignal> DisconnectedSignal;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<online::OptInVotesUpdatedSignal> OptInVotesUpdatedSignal;
    std::shared_ptr<IOnlineTelemetry> TelemetryService;

    void Initialize();
    void Dispose();
    void Tick(float deltaTime);

    void StartMatching(std::int32_t playlistID) override;
    void CreateCustomGame(const vireo::CustomGameParameters& parameters) override;
    void JoinServerWithServerCode(const std::string& code) override;
    void JoinServerWithServerID(const std::string& serverID) override;
    // A server for a tournament match: the criteria are the match's parameters in their order, the host
    // is the match id read as a number.
    void RequestSkillzServer(const std::string& matchID, const TournamentParameters& parameters);
    void RestorePreviousTicket();
    void RestorePreviousServer();
    bool AreAllPartyMembersReady() const;

    // The API client's user-data-received event.
    void OnUserDataReceived();

    State CurrentState() const { return _state; }
    static bool IsCancelableState(State state) {
        return static_cast<int>(state) < static_cast<int>(State::GettingServer);
    }
    bool IsRestoringState() const { return _isRestoringState; }
    bool IsMatchingWithParty() const { return _isMatchingWithParty; }
    const std::optional<std::string>& TicketID() const { return _ticketID; }
    const std::optional<std::string>& ServerID() const { return _serverID; }
    std::int32_t TicketSlotsUsed() const { return _ticket ? _ticket->SlotsUsed : 0; }
    std::int32_t TicketSlotsNeeded() const { return _ticket ? _ticket->TeamSize * _ticket->NumTeams : 0; }
    std::int32_t FastForwardTimeElapsed = 0;
    double MatchmakingTimeElapsed() const;
    // When the rematch vote of a finished match is expected to close (real time since start-up); the
    // end-of-round screen counts down to it.
    std::optional<double> OptInRematchingCompleteTime;
    const std::optional<OptInVoteMap>& OptInVotes() const { return _optInVotes; }
    MultiPinger& Pinger() { return *_multiPinger; }

    // Handlers of the squad, connection, pause and reload notifications and the rematch ticket message.
    void OnPartyEvent(PartyEventType type, const std::optional<std::string>& data);
    void OnPartyDisconnected();
    void OnPingsCompleted();
    void OnExitButtonPressed();
    void OnConnectedToServer();
    void OnConnectionFailed(vireo::ConnectionStatus status, const std::string& reason);
    void OnDisconnected(vireo::ConnectionStatus status, const std::string& reason);
    void OnApplicationPaused(bool paused);
    void OnApplicationReload();
    void OnMatchmakingTicketIDMessage(std::reference_wrapper<vireo::DataReader> reader);
    void OnOptInVotesUpdated(OptInVoteMap votes);
    void OnOptInsCompletedMessage(std::reference_wrapper<vireo::DataReader> reader);

private:
    using Retry = void (MatcherService::*)();

    void SetState(State newState, bool keepFailCount = false);
    void Refused(std::string_view operation);
    void HandleFailure(const std::optional<std::string>& text, Retry retry);
    void Fail(const std::optional<std::string>& text);
    std::string Text(std::string_view key) const;
    template <class T>
    MatcherReply<T> Guarded(void (MatcherService::*handler)(const data::APIResponse<T>&));

    void CreateTicket();
    void RetryCreateTicket();
    void CreateTicketAttempt(bool isRetry);
    void OnTicketCreated(const data::APIResponse<data::Ticket>& response);
    void PollTicket();
    void OnTicketPolled(const data::APIResponse<data::Ticket>& response);
    void FollowTicket(const data::Ticket& ticket);
    void PollServer();
    void OnServerPolled(const data::APIResponse<data::ServerInfo>& response);
    void JoinServer(const data::ServerInfo& server);
    void RequestCustomServer();
    void SendServerRequest();
    void OnCustomServer(const data::APIResponse<data::ServerInfo>& response);
    void CreateCustomGameFromSelection();
    void Restore();
    void OnRestored(const data::APIResponse<data::Ticket>& response);
    void Cancel();
    void DeleteSelfFromTicket();
    void OnDeletedSelf(const data::APIResponse<data::NoData>& response);
    void ForgetLastServer();
    std::int32_t PartySizeForTelemetry() const;

    std::unique_ptr<MultiPinger> _multiPinger;
    State _state = State::Idle;
    double _stateTimer = 0;
    std::optional<std::string> _ticketID;
    std::optional<data::Ticket> _ticket;
    std::optional<vireo::CustomGameParameters> _customGameParameters;
    // The last server request, sent again by a retry.
    std::optional<data::CreateServerRequest> _serverRequest;
    std::int32_t _playlistID = 0;
    std::optional<std::string> _serverID;
    bool _isOptInRematching = false;
    std::optional<OptInVoteMap> _optInVotes;
    int _consecutiveAPICallFailCount = 0;
    bool _userDataReceived = false;
    bool _isRestoringState = false;
    bool _isMatchingWithParty = false;
    double _matchmakingTimeStart = 0;
    bool _initialized = false;
    // Backend callbacks hold it weakly: an answer that arrives after disposal is dropped.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace skyrend::online
