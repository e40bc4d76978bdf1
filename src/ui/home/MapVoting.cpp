/*
 * Carries a map vote from game signals to the display and later shows its outcome once more.
 * Initialize subscribes the model; OnMenuActive then asks for candidates, and candidates, counts,
 * round state and timer come back as callbacks that update the model and, when there is one, its
 * display. A map change while the screen is visible copies candidates, counts and the local vote
 * into the shared results. ReplayMapVotingResults reads that same object afterwards and empties
 * it, so a stored vote is replayed at most once.
 */
#include "ui/home/MapVoting.h"

#include <cmath>
#include <utility>

#include "app/boot/Telemetry.h"
#include "data/staticdata/IDataService.h"
#include "foundation/signals/SignalListening.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui {

namespace {

constexpr const char* EnteringModeTerm = "matchmaking.enteringmode";

// Without a localization the bare key comes back and the parameters are dropped, so a countdown
// would show its term without the seconds.
std::string TranslateWith(const zarvo::ILocalization* localization, const std::string& key,
                          std::vector<std::string> parameters = {}) {
    return localization != nullptr ? localization->Translate(key, parameters) : key;
}

}  // namespace

// The display is a plain pointer the model does not own, so it has to stay valid while the model
// listens. Listening starts in Initialize, not here.
MapVotingModel::MapVotingModel(MapVoteSignals signals, std::shared_ptr<online::MapVotingResults> results,
                               std::shared_ptr<const zarvo::ILocalization> localization,
                               IMapVoteDisplay* display)
    : _signals(std::move(signals)),
      _results(std::move(results)),
      _localization(std::move(localization)),
      _display(display) {}

// The listeners hold this model's address while the signals are shared and may outlive it, so they
// have to be removed before it goes.
MapVotingModel::~MapVotingModel() {
    Dispose();
}

void MapVotingModel::Initialize(game::GameState currentState) {
    _currentState = currentState;
    // Drops an outcome left from an earlier vote, which could otherwise be replayed for the wrong
    // match.
    if (_results) _results->Clear();
    // The flag keeps a second Initialize from subscribing twice, and lets Dispose run again from
    // the destructor after an explicit call.
    if (!_listening) Listen(true);
}

void MapVotingModel::Dispose() {
    if (_listening) Listen(false);
}

// Adding and removing share one list, so a signal added here is also removed on Dispose. Both
// directions build the listener from the same object and method.
void MapVotingModel::Listen(bool add) {
    _listening = add;
    using M = MapVotingModel;
    zarvo::SetListening(add, _signals.GameTimerChanged,
                        online::GameTimerChangedSignal::ListenerType(this, &M::OnGameTimerChanged));
    zarvo::SetListening(add, _signals.GameStateChanged,
                        online::GameStateChangedSignal::ListenerType(this, &M::OnGameStateChanged));
    zarvo::SetListening(add, _signals.MapVoteCandidateResponse,
                        online::MapVoteCandidateResponseSignal::ListenerType(this, &M::OnCandidates));
    zarvo::SetListening(add, _signals.MapVotesUpdated,
                        online::MapVotesUpdatedSignal::ListenerType(this, &M::OnVotesUpdated));
    zarvo::SetListening(add, _signals.MapChanged,
                        online::MapChangedSignal::ListenerType(this, &M::OnMapChanged));
    zarvo::SetListening(add, _signals.MutatorChanged,
                        online::MutatorChangedSignal::ListenerType(this, &M::OnMutatorChanged));
}

std::string MapVotingModel::Translate(const char* key, std::vector<std::string> parameters) const {
    return TranslateWith(_localization.get(), key, std::move(parameters));
}

void MapVotingModel::OnMenuActive() {
    // Makes the next count update count as the first one again, which OnVotesUpdated lets pass
    // without a sound. The local vote is kept, so showing the screen again gives no second vote.
    _hasReceivedInitialVote = false;
    if (_signals.SendMapVoteCandidateRequest) _signals.SendMapVoteCandidateRequest->Fire();
    if (_display != nullptr) _display->SetTitle(Translate(HeaderTerm));
}

void MapVotingModel::OnCandidates(const std::vector<online::MapVoteCandidate>& candidates) {
    _candidates = candidates;
    if (_display != nullptr) _display->SetMapCandidates(_candidates);
}

void MapVotingModel::OnGameStateChanged(const game::GameState& state) {
    _currentState = state;
    if (_display != nullptr) _display->SetButtonsInteractable(state == game::GameState::MapVote);
}

void MapVotingModel::OnGameTimerChanged(const double& secondsLeft) {
    if (_currentState != game::GameState::MapVote || _display == nullptr) return;
    // Rounds up, so 4.2 seconds shows 5 and the text reaches 4 at exactly 4.0. Timer signals that
    // fall within the same whole second stop at the next check and leave the label alone.
    const auto t = static_cast<std::int32_t>(std::ceil(secondsLeft));
    if (t == _previousTimeInt) return;
    _previousTimeInt = t;
    // From zero down the number is replaced by an empty text, so the label shows no 0 or negative
    // count.
    _display->SetSubtitle(Translate(GameBeginsTerm, {t < 1 ? std::string() : std::to_string(t)}));
}

void MapVotingModel::OnMapVotePressed(std::int32_t index) {
    if (_localVoteIndex != -1) return;
    // Stored before the vote is sent, so counts that arrive in answer are already shown with the
    // local player's tile, and a second press is turned away.
    _localVoteIndex = index;
    if (_display != nullptr) {
        _display->SetButtonsInteractable(false);
        _display->PlayLocalMapVoteAudio();
    }
    if (_signals.SendMapVote) _signals.SendMapVote->Fire(index);
    if (_telemetry) _telemetry->TutorialCompleted(app::FTUEStep::FreePlayMapChoose);
}

void MapVotingModel::SetTelemetry(std::shared_ptr<const data::IDataService> data,
                                  std::shared_ptr<app::ITelemetryService> telemetry) {
    _data = std::move(data);
    _telemetry = std::move(telemetry);
}

// Called on each count update rather than on the press, so the vote is reported once counts follow
// it. Without a vote, or with an index outside the candidates, it returns with the flag unset and
// a later update tries again.
void MapVotingModel::ReportVote() {
    if (_voteReported || _localVoteIndex < 0 ||
        _localVoteIndex >= static_cast<std::int32_t>(_candidates.size()))
        return;
    // Set before the lookups, so a missing record or telemetry service is not retried.
    // SetTelemetry therefore has to come before the first counts that follow the vote.
    _voteReported = true;
    const online::MapVoteCandidate& voted = _candidates[static_cast<std::size_t>(_localVoteIndex)];
    const auto mode = _data ? _data->GetGameMode(voted.ModeID) : nullptr;
    const auto map = _data ? _data->GetMap(voted.MapID) : nullptr;
    if (mode && map && _telemetry) _telemetry->MapVote(mode->Key, map->Name);
}

void MapVotingModel::OnVotesUpdated(const std::vector<std::int32_t>& votes) {
    _votes = votes;
    if (_display != nullptr) _display->SetMapVotes(_votes, _localVoteIndex);
    // Comes before the display check so that a model without a display still reports its vote.
    ReportVote();
    if (_display == nullptr) return;
    if (!_hasReceivedInitialVote) {
        _hasReceivedInitialVote = true;
        return;
    }
    _display->OtherPlayerMapVoteAudio();
}

// The new map's ID is not needed here: the replay finds the chosen tile later from the match's own
// map and mode.
void MapVotingModel::OnMapChanged(const std::int32_t&) {
    if (!_visible) return;
    if (_results) {
        _results->Candidates = _candidates;
        _results->Votes = _votes;
        _results->LocalPlayerVote = _localVoteIndex;
    }
    if (_display != nullptr) _display->MapVoteResultsAudio();
}

void MapVotingModel::OnMutatorChanged(const std::int32_t& mutatorID) {
    // An ID of 0 or less means no mutator, and a repeat of the current one is skipped so its
    // animation does not play again.
    if (!_visible || mutatorID <= 0 || mutatorID == _mutatorID) return;
    _mutatorID = mutatorID;
    if (_display != nullptr) _display->SetMutator(mutatorID, true);
}

bool ReplayMapVotingResults(online::MapVotingResults& results, const std::optional<EnteredMatch>& match,
                            IMapVoteDisplay& display, const zarvo::ILocalization* localization,
                            const data::IDataService* data) {
    // MapVotingResultsView picks its layout by this same condition; the two have to stay alike, or
    // the hidden layout would be the one filled.
    const bool replay = match.has_value() && !results.Candidates.empty();
    if (replay) {
        std::shared_ptr<const data::GameMode> mode =
            data != nullptr ? data->GetGameMode(match->ModeID) : nullptr;
        std::shared_ptr<const data::Map> map = data != nullptr ? data->GetMap(match->MapID) : nullptr;
        // The mode's name is translated first and then put into the translated title as its
        // parameter.
        display.SetTitle(TranslateWith(localization, EnteringModeTerm,
                                       {TranslateWith(localization, mode ? mode->Name : "")}));
        display.SetSubtitle(map ? TranslateWith(localization, map->Name) : std::string());
        display.SetMapCandidates(results.Candidates);
        display.SetMapVotes(results.Votes, results.LocalPlayerVote);
        display.SetButtonsInteractable(false);
        for (std::size_t i = 0; i < results.Candidates.size(); ++i) {
            const online::MapVoteCandidate& candidate = results.Candidates[i];
            // Both IDs have to match, since one map can be offered in two modes. With candidates
            // (map 3, mode 1) and (map 3, mode 2) and a match on map 3, mode 2, index 1 is chosen.
            // If none matches, no tile is marked.
            if (candidate.MapID != match->MapID || candidate.ModeID != match->ModeID) continue;
            // The counts may be shorter than the candidates; a tile without a count is taken as
            // having no votes. Counts {2, 0} with index 1 chosen give false.
            const bool hasVotes = i < results.Votes.size() && results.Votes[i] > 0;
            const auto index = static_cast<std::int32_t>(i);
            display.SetMapChosen(index, hasVotes, index == results.LocalPlayerVote);
            break;
        }
        if (match->MutatorID > 0) display.SetMutator(match->MutatorID, false);
    }
    // Has to come last, as the display is filled from these lists, and outside the branch, so that
    // a vote that was not replayed cannot turn up in a later match.
    results.Clear();
    return replay;
}

}  // namespace skyrend::ui
