/*
 * Holds one user's outcome of a submitted match and ties each value to its backend key.
 */
#pragma once
// The backend's answer to a score submission, one entry per user: the rewards the match earned.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/staticdata/RecordJson.h"
#include "data/webservices/InventoryUpdate.h"

namespace skyrend::data {

struct ServerScoreResponseUserData {
    std::int32_t UserID = 0;
    std::int32_t LevelID = 0;
    bool WonBounty = false;
    std::int32_t ValorDelta = 0;
    std::int32_t EventBonus = 0;
    // An absent list differs from an empty one, so test for presence before iterating.
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;
    std::int32_t FirstWinXP = 0;
    float SquadSizeBonusXPPercent = 0.0f;
    float PlayAgainBonusXPPercent = 0.0f;

    static void Describe(zarvo::BuilderOf<ServerScoreResponseUserData> auto& t) {
        using S = ServerScoreResponseUserData;
        // Some keys cannot be derived from the member names: "inventory" fills InventoryUpdates,
        // and "squad_size_bonus" and "play_again_bonus" drop the XPPercent ending that tells the
        // unit.
        t.Name("ServerScoreResponseUserData")
            .Field("user_id", &S::UserID)
            .Field("level_id", &S::LevelID)
            .Field("won_bounty", &S::WonBounty)
            .Field("valor_delta", &S::ValorDelta)
            .Field("event_bonus", &S::EventBonus)
            .Field("inventory", &S::InventoryUpdates)
            .Field("first_win_xp", &S::FirstWinXP)
            .Field("squad_size_bonus", &S::SquadSizeBonusXPPercent)
            .Field("play_again_bonus", &S::PlayAgainBonusXPPercent);
    }
};

}  // namespace skyrend::data
