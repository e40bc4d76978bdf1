/*
 * Draws up a ballot of mode and map pairs for a map vote, counts the players' votes and picks the
 * winner. CreateVoteChoices comes first: it fills the choices and sizes the counts, and a vote is
 * an index into those choices. It does not reset votes already cast or a winner already picked.
 * Two random generators are in play, the match's own and a local one seeded from the clock, and
 * which of them makes a draw decides how far the match's sequence advances.
 */
#include "game/server/MapVotingController.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <stdexcept>
#include <string>

#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "foundation/util/ParseUtility.h"
#include "game/core/GameModeType.h"
#include "game/core/MatchRandom.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/UserPlayers.h"
#include "game/server/SkyrendServer.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {
namespace {

// Mode ids as they appear in the playlist's mode list; the rules below add, drop or look for modes
// by these numbers.
constexpr std::int32_t FreeForAll = 1, TeamDeathmatch = 2, BattleBall = 3, FuelFrenzy = 4, Duel = 5;

// Removes one occurrence only, so a mode listed twice stays in once. A value that is not there is
// no error; the test is needed because erasing end() is undefined.
void EraseFirst(std::vector<std::int32_t>& list, std::int32_t value) {
    if (const auto found = std::find(list.begin(), list.end(), value); found != list.end()) list.erase(found);
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string Joined(const std::vector<std::int32_t>& ids) {
    std::string text;
    for (std::int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Splits at commas: "2,3" gives 2, then start becomes 2 and the missing comma is taken as the end,
// giving 3. The loop also runs with start equal to the size, so an empty list or a trailing comma
// hands the parser an empty piece.
std::vector<std::int32_t> ParseModes(std::string_view list) {
    std::vector<std::int32_t> modes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view piece = list.substr(start, comma - start);
        int value = 0;
        if (!zarvo::ParseUtility::TryParseInt(piece, value)) {
            throw std::invalid_argument("Game mode list entry \"" + std::string(piece) +
                                        "\" is not a number");
        }
        modes.push_back(value);
        start = comma + 1;
    }
    return modes;
}

}  // namespace

MapVotingController::MapVotingController(SkyrendGameCore& gameInstance, data::Playlist playlist,
                                         std::vector<std::int32_t> playFilter)
    : _gameInstance(gameInstance), _playlist(std::move(playlist)), _playFilter(std::move(playFilter)) {}

// Works in stages: choose the modes, list their maps, draw the choices, then perhaps attach a
// mutator. It throws on playlist or map data that does not fit together, and by then the previous
// choices are already gone.
void MapVotingController::CreateVoteChoices(zarvo::IZarvoLog& logger) {
    const data::IDataService& data = _gameInstance.GameData();
    MatchRandom& shared = _gameInstance.RNG();
    _voteChoices.clear();
    std::vector<std::int32_t> modes = ParseModes(_playlist.GameModeList);

    std::vector<const PlayerEntity*> humans;
    for (const PlayerEntity* player : _gameInstance.Players()) {
        if (player != nullptr && CountsAsUser(*player)) humans.push_back(player);
    }
    const bool team1 =
        std::any_of(humans.begin(), humans.end(), [](auto* p) { return p->Team == GameTeam::Team1; });
    const bool team2 =
        std::any_of(humans.begin(), humans.end(), [](auto* p) { return p->Team == GameTeam::Team2; });
    const bool allTeamsHaveHumans = team1 && team2;
    // With no humans the minimum is 0, not INT_MAX, which would otherwise pass each Valor
    // requirement below.
    std::int32_t minValor = humans.empty() ? 0 : INT_MAX;
    for (const PlayerEntity* human : humans) minValor = std::min(minValor, human->Valor);
    // True as soon as two humans share a party code. Empty codes are left out, or two players
    // without a party would count as one.
    bool parties = false;
    for (std::size_t i = 0; i < humans.size() && !parties; ++i) {
        for (std::size_t j = i + 1; j < humans.size() && !parties; ++j) {
            parties = !humans[i]->PartyCode.empty() && humans[i]->PartyCode == humans[j]->PartyCode;
        }
    }

    const bool versus = _playlist.ID == SkyrendServer::DefaultVersusPlaylistID;
    if (versus) {
        // BattleBall and FuelFrenzy stay on offer only with a human on both Team1 and Team2.
        if (!allTeamsHaveHumans) {
            EraseFirst(modes, BattleBall);
            EraseFirst(modes, FuelFrenzy);
        }
        // One player is enough to remove the mode for the whole room: a lowest Valor of 10 drops
        // it, 11 keeps it.
        if (parties || minValor <= 10) EraseFirst(modes, FreeForAll);
    }
    // Logged before the play filter, so the mode count shows what the rules above left, beside the
    // untouched list.
    logger.Log(
        "VoteChoices - Humans: {0}  Players: {1}  allTeamsHaveHumans: {2}  MinValor: {3}  Parties: {4}  "
        "Modes: {5}  "
        "StartingModeList: {6}",
        humans.size(), _gameInstance.Players().size(), allTeamsHaveHumans, minValor, parties, modes.size(),
        _playlist.GameModeList);

    // The filter replaces the modes instead of narrowing them, so it can bring back a mode the
    // rules above removed. Ids the data does not know are dropped, and if none remain the
    // rule-based modes stand.
    if (versus && !_playFilter.empty()) {
        std::vector<std::int32_t> filtered;
        for (std::int32_t id : _playFilter) {
            if (data.GetGameMode(id)) filtered.push_back(id);
        }
        if (filtered.empty()) {
            logger.LogError(
                "Invalid Game Mode ID list with Play Filter: {0} - Reverting to regular behavior.",
                Joined(_playFilter));
        } else {
            modes = std::move(filtered);
        }
    }
    // The rules can empty a short list: a versus playlist of only 3 and 4 has nothing left while
    // one team lacks humans.
    if (modes.empty()) {
        logger.LogError("No modes available! Adding TDM as default.");
        modes.push_back(TeamDeathmatch);
    }

    // One entry for each mode and map pair, so a map shared by two modes can be offered under
    // both.
    std::vector<MapVoteCandidate> candidates;
    for (std::int32_t modeID : modes) {
        const auto mode = data.GetGameMode(modeID);
        if (!mode)
            throw std::invalid_argument("Unknown game mode in the playlist: " + std::to_string(modeID));
        for (std::int32_t mapID : mode->ParsedMapIDs) candidates.push_back({modeID, mapID, 0});
    }

    // The cast keeps the low bits of the clock count, enough for a seed. Draws from this generator
    // leave the match's sequence alone.
    MatchRandom local(static_cast<std::int32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::map<std::int32_t, std::int32_t> weights;
    for (const auto& map : *data.Maps()) {
        if (map) weights[map->ID] = map->Weight;
    }
    // A map that a mode lists but the data lacks is found only here, when its mode comes up for a
    // draw.
    const auto weightOf = [&](const MapVoteCandidate& candidate) {
        const auto found = weights.find(candidate.MapID);
        if (found == weights.end()) {
            throw std::invalid_argument("Game mode " + std::to_string(candidate.ModeID) +
                                        " lists unknown map " + std::to_string(candidate.MapID));
        }
        return found->second;
    };

    std::vector<std::int32_t> pending;
    // Ends even with fewer maps than places: a pass either uses up a candidate or drops a mode
    // from the round, and each remaining candidate belongs to a mode that the next round brings
    // back.
    while (_voteChoices.size() < MaxVoteCandidates && !candidates.empty()) {
        // A new round puts the modes in random order by sorting them on random keys. Each mode
        // gets its turn before a mode comes round again, so modes 2 and 3 fill four places with
        // two maps each if both have enough.
        if (pending.empty()) {
            std::vector<std::pair<std::int32_t, std::int32_t>> keyed;
            for (std::int32_t mode : modes) keyed.emplace_back(local.Next(INT_MAX), mode);
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [key, mode] : keyed) pending.push_back(mode);
        }
        const std::int32_t mode = pending.front();
        std::vector<MapVoteCandidate> ofMode;
        for (const MapVoteCandidate& candidate : candidates) {
            if (candidate.ModeID == mode) ofMode.push_back(candidate);
        }
        if (ofMode.empty()) {
            // This mode has offered all its maps: the other modes fill the rest.
            EraseFirst(pending, mode);
            continue;
        }
        // Summed in 64 bits, since several large 32-bit weights could overflow, and capped before
        // narrowing. With weights 3 and 1 the draw is Next(5), 0 to 4: 1 to 3 take the first map,
        // 4 the second, and 0 leaves the pick to the even draw below.
        std::int64_t sum = 0;
        for (const MapVoteCandidate& candidate : ofMode) sum += weightOf(candidate);
        const std::int32_t v =
            shared.Next(static_cast<std::int32_t>(std::min<std::int64_t>(sum + 1, INT_MAX)));
        const MapVoteCandidate* chosen = nullptr;
        if (v >= 1) {
            std::int64_t running = 0;
            for (const MapVoteCandidate& candidate : ofMode) {
                running += weightOf(candidate);
                if (running >= v) {
                    chosen = &candidate;
                    break;
                }
            }
        }
        // Also serves a mode whose maps all weigh 0: the draw is then Next(1), which is 0, and
        // each map has the same chance.
        if (chosen == nullptr)
            chosen = &ofMode[static_cast<std::size_t>(local.Next(static_cast<std::int32_t>(ofMode.size())))];
        const MapVoteCandidate pick = *chosen;
        _voteChoices.push_back(pick);
        EraseFirst(pending, mode);
        // Taken out so that a later round cannot draw this entry again. The search finds it
        // because `pick` is an unchanged copy.
        candidates.erase(std::find(candidates.begin(), candidates.end(), pick));
    }
    if (_voteChoices.empty())
        throw std::runtime_error("No map vote choices: the playlist's modes list no maps");

    SessionEntity* session = _gameInstance.Session;
    // A mutator already set on the session goes on all choices, and the chance draw is skipped.
    if (session != nullptr && static_cast<std::int32_t>(session->MutatorType) >= 1) {
        for (MapVoteCandidate& choice : _voteChoices)
            choice.MutatorID = static_cast<std::int32_t>(session->MutatorType);
    } else {
        // Drawn before the conditions are looked at, so the match's generator advances here
        // whether or not a mutator follows.
        const double d = shared.NextDouble();
        const auto config = data.GameConfig();
        const float chance = config ? config->MutatorGameChance : 0.0f;
        // Duel among the modes rules out a random mutator even if no Duel map was drawn. Without a
        // config the chance is 0.
        if (d < chance && !Contains(modes, Duel)) {
            std::vector<std::shared_ptr<data::Mutator>> eligible;
            std::int64_t total = 0;
            for (const auto& mutator : *data.Mutators()) {
                // The human with the lowest Valor decides what is eligible, so no one meets a
                // mutator above their own Valor.
                if (mutator && mutator->ValorRequired <= minValor && mutator->Weight > 0) {
                    eligible.push_back(mutator);
                    total += mutator->Weight;
                }
            }
            if (!eligible.empty()) {
                const std::int32_t p =
                    shared.Next(static_cast<std::int32_t>(std::min<std::int64_t>(total, INT_MAX)));
                if (p >= 1) {
                    std::int64_t running = 0;
                    for (const auto& mutator : eligible) {
                        running += mutator->Weight;
                        if (running >= p) {
                            // Just one choice on the ballot receives the mutator; the others keep
                            // 0.
                            const auto at = static_cast<std::size_t>(
                                local.Next(static_cast<std::int32_t>(_voteChoices.size())));
                            _voteChoices[at].MutatorID = mutator->ID;
                            break;
                        }
                    }
                }
            }
        }
    }
    // This size is what GetVotes takes as the range of valid indexes, so it must follow the final
    // number of choices.
    _tempVotes.assign(_voteChoices.size(), 0);
}

// The index is stored unchecked; GetVotes passes over one outside the ballot. Such a vote still
// uses up the player's turn until ClearVote removes it.
void MapVotingController::SetVote(std::int32_t playerID, std::int32_t voteIndex) {
    _playerVotes.emplace(playerID, voteIndex);  // the first vote stands
}

void MapVotingController::ClearVote(std::uint16_t playerID) {
    _playerVotes.erase(playerID);
}

// Recounts from the stored votes on each call. The returned reference is to a buffer that the next
// call refills, so copy it to keep it. With three choices, votes 0, 2, 2 and 7 give 1, 0, 2.
const std::vector<std::int32_t>& MapVotingController::GetVotes() {
    std::fill(_tempVotes.begin(), _tempVotes.end(), 0);
    for (const auto& [player, index] : _playerVotes) {
        if (index >= 0 && static_cast<std::size_t>(index) < _tempVotes.size())
            ++_tempVotes[static_cast<std::size_t>(index)];
    }
    return _tempVotes;
}

// The winner is drawn once and then kept: a ModeID other than 0 marks it as decided, so later
// calls return the same choice and later votes change nothing. Counts of 2, 0, 2 tie choices 0 and
// 2, and one is drawn at random. With no votes all choices tie at 0.
MapVoteCandidate MapVotingController::SelectWinningVote() {
    if (_winningCandidate.ModeID != 0) return _winningCandidate;
    const std::vector<std::int32_t>& counts = GetVotes();
    // The test is needed because max_element on an empty list returns end(), which must not be
    // read.
    const std::int32_t best = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    std::vector<std::size_t> tied;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == best) tied.push_back(i);
    }
    std::size_t index = 0;
    if (!tied.empty())
        index =
            tied[static_cast<std::size_t>(_gameInstance.RNG().Next(static_cast<std::int32_t>(tied.size())))];
    // Building never leaves the choices empty; a default winner keeps the callers safe all the same.
    _winningCandidate = index < _voteChoices.size() ? _voteChoices[index] : MapVoteCandidate{};
    return _winningCandidate;
}

// Map goes before mode, unlike the order in which candidates are built above; a reader has to take
// the fields in this order.
void MapVotingController::WriteCandidates(vireo::IDataWriter& writer,
                                          const std::vector<MapVoteCandidate>& choices) {
    writer.WriteByte(static_cast<std::uint8_t>(choices.size() & 0xFF));
    for (const MapVoteCandidate& choice : choices) {
        writer.WriteInt32(choice.MapID);
        writer.WriteInt32(choice.ModeID);
        writer.WriteInt32(choice.MutatorID);
    }
}

// Counts carry no map or mode; they match the written candidates by position, so both lists must
// keep the ballot's order.
void MapVotingController::WriteVotes(vireo::IDataWriter& writer, const std::vector<std::int32_t>& votes) {
    writer.WriteByte(static_cast<std::uint8_t>(votes.size() & 0xFF));
    for (std::int32_t count : votes) writer.WriteByte(static_cast<std::uint8_t>(count & 0xFF));
}

}  // namespace skyrend::game
