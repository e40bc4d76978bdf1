#pragma once
// The record of the running match for telemetry: the round's timer, the local player's spawns, deaths and
// kills per loadout weapon, the scores, the map and mode and the round results, serialised at the match's
// end with its keys in a fixed order. Kill times are the whole time from a spawn to the death, in
// milliseconds; "aKT" is their mean.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameState.h"

namespace skyrend::platform {

struct MatchWeaponTelemetry {
    std::int32_t Id = 0;
    std::int32_t TypeId = 0;
    std::int32_t Kills = 0;
    std::int32_t Lvl = 0;
    std::int32_t LvlDelta = 0;
    std::int32_t Picks = 0;
    std::int32_t Deaths = 0;
};

struct MatchLoadoutTelemetry {
    std::int32_t Picks = 0;
    std::int32_t Deaths = 0;
    MatchWeaponTelemetry Primary;
    MatchWeaponTelemetry Secondary;
};

struct ItemSummary {
    std::int32_t ID = 0;
    std::int32_t Spawns = 0;
    std::int32_t Deaths = 0;
    std::int32_t Kills = 0;
    std::int32_t Lvl = 0;
    std::int32_t LvlDelta = 0;
};

class MatchTelemetry {
public:
    using Clock = std::chrono::steady_clock;

    explicit MatchTelemetry(std::function<Clock::time_point()> now = Clock::now);

    double TimeLeftStart = -1;
    double TimeLeftEnd = -1;
    std::int32_t Finished = 0;
    std::optional<std::string> Map;
    std::int32_t Team = -1;
    std::int32_t IsCustom = 0;
    std::int32_t PlayerLvl = -1;
    std::int32_t PlayerLvlDelta = -1;
    std::int32_t Valor = -1;
    std::int32_t ValorDelta = -1;
    std::int32_t T1Score = 0;
    std::int32_t T2Score = 0;
    std::int32_t HadBounty = -1;
    std::int32_t KilledBounty = -1;
    std::int32_t BountyPackId = -1;
    std::int32_t Joined = 0;
    std::array<std::optional<MatchLoadoutTelemetry>, 3> Loadouts;
    std::int32_t PerkId = -1;
    std::int32_t PerkKills = 0;
    float AvgKillTime = -1;
    std::int32_t Mode = -1;
    std::int32_t ShardsEarned = 0;
    // Not sent.
    bool IsSpectating = true;
    game::GameState LastGameState = game::GameState::Idle;
    std::int32_t LeftSec = -1;
    std::int32_t Spawns = -1;

    void SetLoadouts(std::array<std::optional<MatchLoadoutTelemetry>, 3> loadouts);
    void SelectLoadout(std::int32_t index) { _loadoutIdx = index; }
    std::int32_t SelectedLoadout() const { return _loadoutIdx; }
    void Spawn();
    void Kill(std::int32_t weaponId);
    void Die();
    void Reset();
    std::vector<ItemSummary> TypeSummaries() const;
    std::string WinLossTie() const;
    const std::vector<std::int64_t>& KillTimes() const { return _killTimes; }
    std::string ToJson();

private:
    bool AllLoadouts() const;
    std::vector<MatchWeaponTelemetry*> Weapons();
    std::vector<const MatchWeaponTelemetry*> Weapons() const;

    std::function<Clock::time_point()> _now;
    Clock::time_point _spawnTime{};
    std::int32_t _loadoutIdx = 0;
    std::vector<std::int64_t> _killTimes;
};

}  // namespace skyrend::platform
