#pragma once
// Counts the attackers that currently hold one target: Team1 attackers in one counter, every other team
// value (None and combined bits included) in the other. Counts are not clamped: a remove without its add
// goes negative, so a caller's missing add shows instead of being hidden.

#include <cstdint>

#include "game/core/GameTeam.h"

namespace skyrend::game {

class TargetSlotManager {
public:
    void Add(GameTeam team) noexcept { ++Counter(team); }
    void Remove(GameTeam team) noexcept { --Counter(team); }
    std::int32_t GetTotalTargetting(GameTeam team) const noexcept {
        return team == GameTeam::Team1 ? _totalTargetingAlpha : _totalTargetingBravo;
    }
    void Clear() noexcept { _totalTargetingAlpha = _totalTargetingBravo = 0; }

private:
    std::int32_t& Counter(GameTeam team) noexcept {
        return team == GameTeam::Team1 ? _totalTargetingAlpha : _totalTargetingBravo;
    }

    std::int32_t _totalTargetingAlpha = 0;
    std::int32_t _totalTargetingBravo = 0;
};

}  // namespace skyrend::game
