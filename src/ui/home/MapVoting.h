#pragma once
// The map vote before a public round, apart from its screen: the vote screen's model asks the game server
// for the candidates on each activation, counts down the seconds to the start, casts the local player's one
// vote, follows the counts and keeps the outcome in the shared results when the map changes; the results
// replay shows that outcome once the chosen match is entered. Both drive an IMapVoteDisplay (the tiles,
// labels and sounds). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameState.h"
#include "online/client/GameSignals.h"

namespace zarvo {
class ILocalization;
}

namespace skyrend::data {
class IDataService;
}
namespace skyrend::app {
class ITelemetryService;
}

namespace skyrend::ui {

// The tiles, labels and sounds of a map vote.
class IMapVoteDisplay {
public:
    virtual ~IMapVoteDisplay() = default;
    virtual void SetTitle(const std::string& text) = 0;
    virtual void SetSubtitle(const std::string& text) = 0;
    virtual void SetMapCandidates(const std::vector<online::MapVoteCandidate>& candidates) = 0;
    virtual void SetMapVotes(const std::vector<std::int32_t>& votes, std::int32_t localVoteIndex) = 0;
    virtual void SetButtonsInteractable(bool interactable) = 0;
    virtual void SetMapChosen(std::int32_t index, bool chosenMapHasVotes,
                              bool didLocalPlayerVoteForChosenMap) = 0;
    virtual void SetMutator(std::int32_t mutatorID, bool playAnimation) = 0;
    virtual void PlayLocalMapVoteAudio() = 0;
    virtual void OtherPlayerMapVoteAudio() = 0;
    virtual void MapVoteResultsAudio() = 0;
};

struct MapVoteSignals {
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChanged;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;
    std::shared_ptr<online::MapChangedSignal> MapChanged;
    std::shared_ptr<online::MutatorChangedSignal> MutatorChanged;
    std::shared_ptr<online::SendMapVoteCandidateRequestSignal> SendMapVoteCandidateRequest;
    std::shared_ptr<online::MapVoteCandidateResponseSignal> MapVoteCandidateResponse;
    std::shared_ptr<online::SendMapVoteSignal> SendMapVote;
    std::shared_ptr<online::MapVotesUpdatedSignal> MapVotesUpdated;
};

class MapVotingModel {
public:
    static constexpr const char* HeaderTerm = "matchmaking.mapvotingheader";
    static constexpr const char* GameBeginsTerm = "matchmaking.gamebegins";

    // The display may be absent (a screen without its view): the model then only keeps its state.
    MapVotingModel(MapVoteSignals signals, std::shared_ptr<online::MapVotingResults> results,
                   std::shared_ptr<const zarvo::ILocalization> localization, IMapVoteDisplay* display);
    ~MapVotingModel();
    MapVotingModel(const MapVotingModel&) = delete;
    MapVotingModel& operator=(const MapVotingModel&) = delete;

    // Takes the match's round state, empties the shared results and starts listening.
    void Initialize(game::GameState currentState);
    void Dispose();

    // Each time the screen shows: asks for the candidates and sets the title.
    void OnMenuActive();
    // Map and mutator changes count only while the screen is visible.
    void SetVisible(bool visible) { _visible = visible; }
    // A tile press; only the first one per model casts a vote.
    void OnMapVotePressed(std::int32_t index);

    // Where the vote is reported: the map-choice tutorial step as it is cast, and the vote itself once,
    // with its candidate's mode key and map name, when both records exist.
    void SetTelemetry(std::shared_ptr<const data::IDataService> data,
                      std::shared_ptr<app::ITelemetryService> telemetry);

    std::int32_t LocalVoteIndex() const noexcept { return _localVoteIndex; }
    const std::vector<online::MapVoteCandidate>& Candidates() const noexcept { return _candidates; }
    const std::vector<std::int32_t>& Votes() const noexcept { return _votes; }

private:
    void Listen(bool add);
    void OnGameTimerChanged(const double& secondsLeft);
    void OnGameStateChanged(const game::GameState& state);
    void OnCandidates(const std::vector<online::MapVoteCandidate>& candidates);
    void OnVotesUpdated(const std::vector<std::int32_t>& votes);
    void OnMapChanged(const std::int32_t& mapID);
    void OnMutatorChanged(const std::int32_t& mutatorID);
    std::string Translate(const char* key, std::vector<std::string> parameters = {}) const;
    void ReportVote();

    MapVoteSignals _signals;
    std::shared_ptr<online::MapVotingResults> _results;
    std::shared_ptr<const zarvo::ILocalization> _localization;
    IMapVoteDisplay* _display;
    game::GameState _currentState = game::GameState::Idle;
    std::int32_t _localVoteIndex = -1;
    std::int32_t _previousTimeInt = -1;
    std::int32_t _mutatorID = 0;
    std::vector<online::MapVoteCandidate> _candidates;
    std::vector<std::int32_t> _votes;
    std::shared_ptr<const data::IDataService> _data;
    std::shared_ptr<app::ITelemetryService> _telemetry;
    bool _voteReported = false;
    bool _hasReceivedInitialVote = false;
    bool _visible = false;
    bool _listening = false;
};

// The match being entered, as its session describes it.
struct EnteredMatch {
    std::int32_t ModeID = 0;
    std::int32_t MapID = 0;
    // 0 or less for none.
    std::int32_t MutatorID = 0;
};

// Replays the stored vote for the match being entered: true when the vote layout shows (a match and stored
// candidates), false for the standard layout. Empties the results either way.
bool ReplayMapVotingResults(online::MapVotingResults& results, const std::optional<EnteredMatch>& match,
                            IMapVoteDisplay& display, const zarvo::ILocalization* localization,
                            const data::IDataService* data);

}  // namespace skyrend::ui
