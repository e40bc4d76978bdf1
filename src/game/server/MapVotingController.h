#pragma once
// The vote before a public round: up to four choices of mode, map and possibly a mutator drawn from the
// room's playlist, one vote per player (the first stands), the winner fixed at the first ask (ties at
// random). Building fails with an exception when the playlist or the modes name unknown records or nothing
// can be offered; the core then holds the vote without a controller. Room work thread only.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "data/staticdata/Playlist.h"
#include "game/core/IMatchRules.h"

namespace vireo {
class IDataWriter;
}

namespace skyrend::game {

using MapVoteCandidate = IMapVote::Choice;

class MapVotingController final : public IMapVote {
public:
    static constexpr std::size_t MaxVoteCandidates = 4;

    MapVotingController(SkyrendGameCore& gameInstance, data::Playlist playlist,
                        std::vector<std::int32_t> playFilter);

    const std::vector<MapVoteCandidate>& VoteChoices() const noexcept { return _voteChoices; }

    void CreateVoteChoices(zarvo::IZarvoLog& logger) override;
    void SetVote(std::int32_t playerID, std::int32_t voteIndex);
    void ClearVote(std::uint16_t playerID) override;
    // One count per choice; the same array each time.
    const std::vector<std::int32_t>& GetVotes();
    MapVoteCandidate SelectWinningVote() override;

    // Messages 27 and 30.
    static void WriteCandidates(vireo::IDataWriter& writer, const std::vector<MapVoteCandidate>& choices);
    static void WriteVotes(vireo::IDataWriter& writer, const std::vector<std::int32_t>& votes);

private:
    SkyrendGameCore& _gameInstance;
    data::Playlist _playlist;
    std::vector<std::int32_t> _playFilter;
    std::map<std::int32_t, std::int32_t> _playerVotes;
    std::vector<std::int32_t> _tempVotes;
    MapVoteCandidate _winningCandidate;
    std::vector<MapVoteCandidate> _voteChoices;
};

}  // namespace skyrend::game
