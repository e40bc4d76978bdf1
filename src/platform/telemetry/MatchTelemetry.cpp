/*
 * Counts what a player does in a match and writes it as compact JSON. SetLoadouts supplies up to
 * three loadouts, and Spawn, Die and Kill then add to the counters inside them and to the match
 * totals. Spawn also notes the time from which Die measures. At the end ToJson writes the record,
 * while TypeSummaries gives the same weapons merged by type.
 */
#include "platform/telemetry/MatchTelemetry.h"

#include <numeric>
#include <utility>

#include <nlohmann/json.hpp>

namespace skyrend::platform {

namespace {

// A weapon's own Picks and Deaths are not written; they serve TypeSummaries.
nlohmann::ordered_json WeaponJson(const MatchWeaponTelemetry& weapon) {
    nlohmann::ordered_json json;
    json["i"] = weapon.Id;
    json["tI"] = weapon.TypeId;
    json["k"] = weapon.Kills;
    json["l"] = weapon.Lvl;
    json["lD"] = weapon.LvlDelta;
    return json;
}

nlohmann::ordered_json LoadoutJson(const std::optional<MatchLoadoutTelemetry>& loadout) {
    // A missing loadout becomes JSON null, so the keys l1 to l3 are present in every record.
    if (!loadout) return nullptr;
    nlohmann::ordered_json json;
    json["p"] = loadout->Picks;
    json["d"] = loadout->Deaths;
    json["pW"] = WeaponJson(loadout->Primary);
    json["sW"] = WeaponJson(loadout->Secondary);
    return json;
}

}  // namespace

MatchTelemetry::MatchTelemetry(std::function<Clock::time_point()> now) : _now(std::move(now)) {}

void MatchTelemetry::SetLoadouts(std::array<std::optional<MatchLoadoutTelemetry>, 3> loadouts) {
    Loadouts = std::move(loadouts);
}

// Die and Kill count nothing until all three loadouts are set. Die also relies on this to
// dereference its loadout without a check.
bool MatchTelemetry::AllLoadouts() const {
    return Loadouts[0] && Loadouts[1] && Loadouts[2];
}

// The pointers lead into Loadouts, so changes through them reach the record; do not keep them past
// a SetLoadouts. The order is loadout by loadout, primary before secondary.
std::vector<MatchWeaponTelemetry*> MatchTelemetry::Weapons() {
    std::vector<MatchWeaponTelemetry*> weapons;
    for (auto& loadout : Loadouts) {
        if (!loadout) continue;
        weapons.push_back(&loadout->Primary);
        weapons.push_back(&loadout->Secondary);
    }
    return weapons;
}

std::vector<const MatchWeaponTelemetry*> MatchTelemetry::Weapons() const {
    std::vector<const MatchWeaponTelemetry*> weapons;
    for (const auto& loadout : Loadouts) {
        if (!loadout) continue;
        weapons.push_back(&loadout->Primary);
        weapons.push_back(&loadout->Secondary);
    }
    return weapons;
}

void MatchTelemetry::Spawn() {
    // -1 stands for no spawn yet, so the count runs -1, 1, 2 and skips 0.
    Spawns = Spawns == -1 ? 1 : Spawns + 1;
    _spawnTime = _now();
    // With an index outside 0 to 2 the spawn and its time still count, but no loadout is credited.
    if (_loadoutIdx < 0 || _loadoutIdx > 2) return;
    if (auto& loadout = Loadouts[static_cast<std::size_t>(_loadoutIdx)]) {
        ++loadout->Picks;
        ++loadout->Primary.Picks;
        ++loadout->Secondary.Picks;
    }
}

void MatchTelemetry::Die() {
    if (!AllLoadouts()) return;
    // Stores the milliseconds from the latest Spawn to this death, so AvgKillTime is in fact the
    // average length of a life. It is stored even when the index below is out of range.
    _killTimes.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(_now() - _spawnTime).count());
    if (_loadoutIdx < 0 || _loadoutIdx > 2) return;
    auto& loadout = Loadouts[static_cast<std::size_t>(_loadoutIdx)];
    ++loadout->Deaths;
    ++loadout->Primary.Deaths;
    ++loadout->Secondary.Deaths;
}

// The first weapon with this id gets the kill, whichever loadout is in use. An id that no loadout
// holds is counted as a perk kill.
void MatchTelemetry::Kill(std::int32_t weaponId) {
    if (!AllLoadouts()) return;
    for (MatchWeaponTelemetry* weapon : Weapons()) {
        if (weapon->Id == weaponId) {
            ++weapon->Kills;
            return;
        }
    }
    ++PerkKills;
}

void MatchTelemetry::Reset() {
    // Has to be reset along with the times: ToJson leaves the old average in place when there are
    // none.
    AvgKillTime = -1;
    TimeLeftStart = -1;
    TimeLeftEnd = -1;
    Spawns = -1;
    for (auto& loadout : Loadouts) {
        if (!loadout) continue;
        loadout->Picks = 0;
        loadout->Deaths = 0;
        loadout->Primary.Kills = 0;
        loadout->Secondary.Kills = 0;
    }
    _killTimes.clear();
}

// Adds up weapons that share a TypeId: two of one type with 3 and 2 kills give one entry with 5.
// Lvl and LvlDelta are not summed but stay those of the first weapon found.
std::vector<ItemSummary> MatchTelemetry::TypeSummaries() const {
    std::vector<ItemSummary> summaries;
    for (const MatchWeaponTelemetry* weapon : Weapons()) {
        auto found = std::find_if(summaries.begin(), summaries.end(),
                                  [&](const ItemSummary& summary) { return summary.ID == weapon->TypeId; });
        if (found == summaries.end()) {
            summaries.push_back({weapon->TypeId, weapon->Picks, weapon->Deaths, weapon->Kills, weapon->Lvl,
                                 weapon->LvlDelta});
        } else {
            found->Spawns += weapon->Picks;
            found->Deaths += weapon->Deaths;
            found->Kills += weapon->Kills;
        }
    }
    return summaries;
}

std::string MatchTelemetry::WinLossTie() const {
    if (T1Score == T2Score) return "T";
    const bool teamOneAhead = T1Score > T2Score;
    // The player wins when both comparisons agree. Team 2 at 3 to 5 makes both false, hence "W";
    // team 1 at the same score gives "L". Any Team other than 1 is treated as the second.
    return (Team == 1) == teamOneAhead ? "W" : "L";
}

// Not const, because it stores the average it computes: lives of 2000 and 4000 ms give 3000. The
// 64-bit start value keeps the sum in whole milliseconds until the division.
std::string MatchTelemetry::ToJson() {
    if (!_killTimes.empty())
        AvgKillTime =
            static_cast<float>(std::accumulate(_killTimes.begin(), _killTimes.end(), std::int64_t{0})) /
            static_cast<float>(_killTimes.size());
    // The ordered type writes keys in the order they are set here; the plain json type would sort
    // them by name.
    nlohmann::ordered_json json;
    json["tLS"] = TimeLeftStart;
    json["tLE"] = TimeLeftEnd;
    json["f"] = Finished;
    json["m"] = Map ? nlohmann::ordered_json(*Map) : nlohmann::ordered_json(nullptr);
    json["t"] = Team;
    json["c"] = IsCustom;
    json["pL"] = PlayerLvl;
    json["pLD"] = PlayerLvlDelta;
    json["v"] = Valor;
    json["vD"] = ValorDelta;
    json["t1S"] = T1Score;
    json["t2S"] = T2Score;
    json["hB"] = HadBounty;
    json["kB"] = KilledBounty;
    json["bP"] = BountyPackId;
    json["j"] = Joined;
    json["l1"] = LoadoutJson(Loadouts[0]);
    json["l2"] = LoadoutJson(Loadouts[1]);
    json["l3"] = LoadoutJson(Loadouts[2]);
    json["p"] = PerkId;
    json["pK"] = PerkKills;
    json["aKT"] = AvgKillTime;
    json["md"] = Mode;
    json["s"] = ShardsEarned;
    return json.dump();
}

}  // namespace skyrend::platform
