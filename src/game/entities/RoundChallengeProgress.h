#pragma once
// What one player advanced of one of its challenges in this match. Built from the challenge records of the
// player's user data; only the room's challenge rules add to it.

#include <cstdint>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"

namespace skyrend::game {

struct RoundChallengeProgress {
    std::int32_t ID = 0;
    data::ChallengeType Type = data::ChallengeType::Kill;
    std::vector<data::ChallengeCondition> Conditions;
    std::int32_t DeltaProgress = 0;

    static RoundChallengeProgress From(const data::Challenge& challenge) {
        return RoundChallengeProgress{challenge.ID, challenge.Type, challenge.Conditions, 0};
    }
    // "(id: +delta)"
    std::string ToString() const {
        return "(" + std::to_string(ID) + ": +" + std::to_string(DeltaProgress) + ")";
    }
};

}  // namespace skyrend::game
