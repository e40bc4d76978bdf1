/*
 * Decides which weapons, perks and cosmetics a player brings into the match. InitLoadouts takes
 * them from the user's record, or deals them at random for bots and for randomized matches, and
 * then lets mutator and mode override the kits. The random path draws from the match's generator
 * and from two weapon pools shared by all players, so the order of calls affects who gets what.
 * Stage, session and mode are read from the core on each call and should be in place beforehand.
 */
#include "game/server/RoomLoadouts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "data/staticdata/IDataService.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/LoadoutData.h"
#include "game/core/MutatorType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/UserPlayers.h"
#include "game/modes/IGameMode.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game {
namespace {

// The 16-bit player id plus the 8-bit loadout index that HandleMsgSetActiveLoadout reads; change
// both together.
constexpr std::int32_t MessageBits = 16 + 8;

// The rows of a static table; empty when the data has no such table.
template <class Row>
const std::vector<std::shared_ptr<Row>>& RowsOf(const data::RowListView<Row>& rows) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<std::shared_ptr<Row>> none;
    return rows ? *rows : none;
}

// The trail of a user whose record names none (the offline player has no profile): the first of the
// lowest rarity, so the client is never asked for trail 0; 0 when the data has no trails.
std::int32_t StockJetTrail(const data::IDataService& data) {
    const data::JetTrailData* stock = nullptr;
    for (const auto& trail : RowsOf(data.JetpackTrails())) {
        // The strict comparison keeps the earlier row on a tie: with rarities 2, 1, 1 the second
        // row wins.
        if (trail && (stock == nullptr || trail->RarityID < stock->RarityID)) stock = trail.get();
    }
    return stock != nullptr ? stock->ID : 0;
}

// A uniformly random row of `rows` that passes `keep`; none when no row does.
template <class Row, class Keep>
std::shared_ptr<Row> PickRandom(MatchRandom& random, const data::RowListView<Row>& rows, Keep&& keep) {
    // Holds pointers into the table, which avoids copying shared pointers; only the chosen row is
    // copied.
    std::vector<const std::shared_ptr<Row>*> kept;
    for (const auto& row : RowsOf(rows)) {
        if (row && keep(*row)) kept.push_back(&row);
    }
    // Returns before drawing, so a search without candidates does not advance the random sequence.
    if (kept.empty()) return nullptr;
    return *kept[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(kept.size())))];
}

// avg + trunc((2r - 1) x avg x variance): the half average in single precision, the product in double.
std::int32_t Spread(std::int32_t average, double r, float variance) {
    // With an average of 20 and a variance of 0.5, half is 10: r = 0 gives 10, r = 0.5 gives 20
    // and r = 0.75 gives 25. Truncation goes toward zero, so it pulls results toward the average
    // from both sides.
    const float half = static_cast<float>(average) * variance;
    return average + static_cast<std::int32_t>(std::trunc((2.0 * r - 1.0) * static_cast<double>(half)));
}

std::int32_t Capped(std::int32_t level, std::int32_t cap) {
    // A cap of 0 or less means no cap: level 12 stays 12 with cap 0 and becomes 10 with cap 10.
    return cap > 0 && cap < level ? cap : level;
}

WeaponRef Upgraded(const data::IDataService& data, std::int32_t weaponID, std::int32_t level) {
    const auto weapon = data.GetWeapon(weaponID);
    // An unknown weapon id gives a null reference, so the kit keeps its place in the list with
    // that slot empty.
    return weapon ? weapon->ApplyUpgrades(level) : nullptr;
}

}  // namespace

// The lower bounds are inclusive: 499 gives 1, 500 gives 2 and 1500 or more gives 4. Negative
// valor also gives 1.
std::int32_t RoomLoadouts::GetRarityFromValor(std::int32_t valor) noexcept {
    if (valor < 500) return 1;
    if (valor < 1000) return 2;
    if (valor < 1500) return 3;
    return 4;
}

// Null resets all five fields, so nothing of an earlier clan stays on the player.
void RoomLoadouts::SetClan(PlayerEntity& player, const data::UserClanData* clan) {
    player.ClanID = clan != nullptr ? clan->ClanID : 0;
    player.ClanTag = clan != nullptr ? clan->tag : std::string();
    player.ClanSymbol = clan != nullptr ? clan->TagSymbol : 0;
    player.ClanColor1 = clan != nullptr ? clan->TagColor1 : 0;
    player.ClanColor2 = clan != nullptr ? clan->TagColor2 : 0;
}

// Appends to `dest` without clearing it, so the caller decides whether lists are merged.
void RoomLoadouts::FilterWeapons(const std::vector<std::shared_ptr<data::Weapon>>& src, WeaponList& dest,
                                 bool isPrimary, std::int32_t levelID, std::int32_t valor,
                                 const data::IDataService& data) {
    const std::int32_t rarity = GetRarityFromValor(valor);
    for (const auto& weapon : src) {
        if (!weapon || weapon->WeaponTypeID <= 0) continue;
        const auto type = data.GetWeaponType(weapon->WeaponTypeID);
        if (!type || type->IsPrimary != isPrimary) continue;
        // Above the tutorial level three limits must hold: the type's level, the type's rarity and
        // the weapon's own rarity. At or below it only the fixed list of types counts, and valor
        // plays no part.
        const bool eligible =
            levelID > TutorialLevel
                ? type->LevelID <= levelID && type->RarityID <= rarity && weapon->RarityID <= rarity
                : std::find(std::begin(TutorialWeapons), std::end(TutorialWeapons), weapon->WeaponTypeID) !=
                      std::end(TutorialWeapons);
        if (eligible) dest.push_back(weapon);
    }
}

// Deals like a deck of cards: the front weapon is handed out and removed, and the pool is refilled
// from `allWeapons` only once it has run out. Within one filling a listed weapon therefore comes
// up once before any returns.
WeaponRef RoomLoadouts::GetNextWeapon(WeaponList& weaponPool, const WeaponList& allWeapons) {
    if (allWeapons.empty()) return nullptr;
    if (weaponPool.empty()) {
        std::vector<std::pair<std::int32_t, WeaponRef>> keyed;
        keyed.reserve(allWeapons.size());
        // Shuffles by giving each weapon a random key and sorting by it. The stable sort keeps
        // list order for equal keys, so the same draws always give the same deck.
        for (const WeaponRef& weapon : allWeapons) keyed.emplace_back(_game.RNG().Next(INT_MAX), weapon);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [key, weapon] : keyed) weaponPool.push_back(std::move(weapon));
    }
    WeaponRef next = std::move(weaponPool.front());
    weaponPool.erase(weaponPool.begin());
    return next;
}

void RoomLoadouts::InitLoadouts(PlayerEntity& player) {
    player.Loadouts.clear();
    if (player.IsHuman() && !_randomizeLoadouts) {
        // A missing hook is treated like missing data.
        const auto userData = _userData ? _userData(player) : nullptr;
        if (userData == nullptr) {
            _game.Logger().LogWarning(
                "Tried to assign loadout to player that had no user data, they've probably disconnected");
            // The loadouts were already cleared, so the player is left without any, and the match
            // overrides are skipped.
            return;
        }
        InitLoadouts(player, *userData);
    } else {
        InitRandomLoadouts(player);
    }
    ApplyMatchOverrides(player);
}

void RoomLoadouts::InitRandomLoadouts(PlayerEntity& player) {
    const data::IDataService& data = _game.GameData();
    MatchRandom& random = _game.RNG();
    std::int64_t levels = 0, valors = 0, counted = 0;
    for (const PlayerEntity* other : _game.Players()) {
        // The averages cover only players who count as users, so bots do not feed their own random
        // levels back into later bots.
        if (other == nullptr || !CountsAsUser(*other)) continue;
        levels += other->LevelID;
        valors += other->Valor;
        ++counted;
    }
    // Integer division drops the fraction: levels 10 and 15 average to 12. With nobody counted the
    // base is level 1 and valor 0. The sums are 64-bit, so many large values cannot overflow them.
    const auto averageLevel = static_cast<std::int32_t>(counted > 0 ? levels / counted : 1);
    const auto averageValor = static_cast<std::int32_t>(counted > 0 ? valors / counted : 0);
    // Drawn in separate statements to fix which draw goes to level and which to valor.
    const double r1 = random.NextDouble();
    const double r2 = random.NextDouble();
    const std::int32_t level = std::max(1, Spread(averageLevel, r1, BotLevelVariance));
    const std::int32_t valor = std::max(0, Spread(averageValor, r2, BotValorVariance));
    player.LevelID = level;
    player.Valor = valor;

    const bool human = player.IsHuman();
    // A human reaches this path only when loadouts are randomized, and then chooses from
    // everything: INT_MAX passes the level test and gives the top rarity of 4. The player still
    // receives the level and valor rolled above.
    const std::int32_t filterLevel = human ? INT_MAX : level;
    const std::int32_t filterValor = human ? INT_MAX : valor;
    const std::int32_t maxRarity = GetRarityFromValor(filterValor);

    // Without any qualifying pilot or trail the player keeps the one it has.
    if (const auto pilot = PickRandom(random, data.Avatars(), [&](const data::Avatar& a) {
            // A pilot whose type is not in the data is never offered.
            return a.RarityID <= maxRarity && data.GetAvatarType(a.AvatarTypeID) != nullptr;
        })) {
        player.SetAvatarID(pilot->ID);
    }
    if (const auto trail = PickRandom(random, data.JetpackTrails(),
                                      [&](const data::JetTrailData& t) { return t.RarityID <= maxRarity; })) {
        player.JetpackID = trail->ID;
    }

    DealRandomKits(player, filterLevel, filterValor);

    // One perk is drawn per tier, with tier 1 in slot 0. A tier without a qualifying perk leaves
    // its slot at 0.
    std::int32_t perks[3] = {0, 0, 0};
    for (std::int32_t tier = 1; tier <= 3; ++tier) {
        if (const auto perk = PickRandom(random, data.Perks(), [&](const data::Perk& p) {
                return p.RarityID <= maxRarity && p.TierID == tier;
            })) {
            perks[tier - 1] = perk->ID;
        }
    }
    player.ChangePerk(perks[0], perks[1], perks[2]);

    auto badge =
        PickRandom(random, data.Badges(), [&](const data::Badge& b) { return b.RarityID <= maxRarity; });
    // If no badge is within the rarity limit, any badge will do; only an empty table leaves the
    // old one.
    if (!badge) badge = PickRandom(random, data.Badges(), [](const data::Badge&) { return true; });
    if (badge) player.BadgeID = badge->ID;

    if (auto* bot = dynamic_cast<IBotPlayer*>(&player)) {
        // Must come after Valor is assigned above, since the difficulty is derived from it.
        bot->UpdateDifficultyBasedOnValor();
    } else if (!human) {
        _game.Logger().LogWarning("Non-human player with playerID: {0} is not a {1}!", player.PlayerID,
                                  "BotPlayerEntity");
    }
    SetClan(player, nullptr);
}

void RoomLoadouts::DealRandomKits(PlayerEntity& player, std::int32_t filterLevel, std::int32_t filterValor) {
    const data::IDataService& data = _game.GameData();
    // These lists are members reused between calls, and FilterWeapons only appends, so without
    // clearing them the previous player's choices would remain.
    _tempLoadoutPrimaryWeapons.clear();
    _tempLoadoutSecondaryWeapons.clear();
    FilterWeapons(RowsOf(data.Weapons()), _tempLoadoutPrimaryWeapons, true, filterLevel, filterValor, data);
    FilterWeapons(RowsOf(data.Weapons()), _tempLoadoutSecondaryWeapons, false, filterLevel, filterValor,
                  data);
    // Logged, but the deal goes on: GetNextWeapon returns null for an empty list, so the kits are
    // still created with that slot empty.
    if (_tempLoadoutPrimaryWeapons.empty()) {
        _game.Logger().LogError(
            "FATAL ERROR - Could not find any primary weapons to choose from! Check static data DB.");
    }
    if (_tempLoadoutSecondaryWeapons.empty()) {
        _game.Logger().LogError(
            "FATAL ERROR - Could not find any secondary weapons to choose from! Check static data DB.");
    }
    // Always adds the full number of kits, so the player's loadout indices exist even when weapons
    // are missing.
    for (std::int32_t i = 0; i < data::LoadoutData::Count; ++i) {
        WeaponRef primary = GetNextWeapon(_primaryWeaponPool, _tempLoadoutPrimaryWeapons);
        WeaponRef secondary = GetNextWeapon(_secondaryWeaponPool, _tempLoadoutSecondaryWeapons);
        player.Loadouts.push_back(LoadoutInfo{std::move(primary), std::move(secondary)});
    }
}

void RoomLoadouts::ApplyMatchOverrides(PlayerEntity& player) {
    // The mutator acts first and the mode second, so a mode that overrides loadouts has the last
    // word.
    if (_game.Session != nullptr) {
        MutatorTypeExtensions::InitLoadouts(_game.Session->MutatorType, player, _game.GameData(),
                                            _game.RNG());
    }
    if (IGameMode* mode = _game.GameMode(); mode != nullptr && mode->OverridesLoadouts())
        mode->InitLoadouts(player);
}

void RoomLoadouts::InitLoadouts(PlayerEntity& player, const data::ServerUserData& userData) {
    const data::IDataService& data = _game.GameData();
    // Without a stage the cap is 0, which Capped treats as unlimited.
    const std::int32_t cap = _game.Stage != nullptr ? _game.Stage->UpgradeLevelCap : 0;
    const IGameMode* mode = _game.GameMode();
    const bool survival = mode != nullptr && mode->IsPvE();
    player.Loadouts.clear();
    if (userData.Loadout) {
        const std::vector<data::UserLoadoutData>& entries = *userData.Loadout;
        const auto survivalIndex = static_cast<std::size_t>(data::LoadoutData::SurvivalLoadoutIndex);
        if (survival && entries.size() <= survivalIndex && !entries.empty()) {
            _game.Logger().LogError("User {0} has no survival loadout: {1} loadout entries", userData.UserID,
                                    entries.size());
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // In PvE every kit is built from the survival entry, so any selected index leads to
            // the same weapons. Otherwise entry i becomes kit i.
            const std::size_t used = survival ? survivalIndex : i;
            // A PvE record too short to hold the survival entry stops on the first pass, leaving
            // no kits, so the deal below steps in.
            if (used >= entries.size()) break;
            const data::UserLoadoutData& entry = entries[used];
            player.Loadouts.push_back(
                LoadoutInfo{Upgraded(data, entry.PrimaryID, Capped(entry.PrimaryUpgradeLevelID, cap)),
                            Upgraded(data, entry.SecondaryID, Capped(entry.SecondaryUpgradeLevelID, cap))});
        }
    }
    // Every pawn spawns with the selected loadout: a user without any (the offline pilot has none of its
    // own) gets kits dealt for its level and valor, as a bot of that level would, rather than no weapons
    // and a warning on every spawn. Dealing is expected, so it is noted, not warned about.
    if (player.Loadouts.empty()) {
        _game.Logger().Log("User {0} has no loadouts; dealing {1} for level {2}", userData.UserID,
                           data::LoadoutData::Count, userData.LevelID);
        // Level and valor come from the record because the player's own fields are not updated
        // until the end of this method.
        DealRandomKits(player, userData.LevelID, userData.Valor);
    }
    if (_game.Session != nullptr) {
        MutatorTypeExtensions::InitLoadouts(_game.Session->MutatorType, player, data, _game.RNG());
    }
    player.ChangePerk(userData.Perk1ID, userData.Perk2ID, userData.Perk3ID);
    SetClan(player, userData.Clan.get());
    // The stage's cap limits the pilot's upgrades just as it does the weapons'.
    player.AvatarTypeUpgradeLevelID = Capped(userData.AvatarTypeUpgradeLevelID, cap);
    player.SetAvatarID(userData.AvatarID);
    player.JetpackID = userData.JetID > 0 ? userData.JetID : StockJetTrail(data);
    player.BadgeID = userData.BadgeID;
    player.IsPassHolder = userData.IsPassHolder;
    player.LevelID = userData.LevelID;
    player.Valor = userData.Valor;
}

void RoomLoadouts::RefreshLoadouts() {
    // Iterates over a copy, so a change to the core's player list during InitLoadouts cannot
    // invalidate the loop.
    const std::vector<PlayerEntity*> players(_game.Players().begin(), _game.Players().end());
    for (PlayerEntity* player : players) {
        if (player != nullptr) InitLoadouts(*player);
    }
}

void RoomLoadouts::SetPlayerLoadoutAndSpawn(PlayerEntity& player, std::int32_t loadout) {
    player.SelectLoadout(loadout);
    auto* pawn = dynamic_cast<PawnEntity*>(player.ControlledEntity());
    // Only a dead pawn that may respawn is brought back, by making its respawn due now. A living
    // pawn plays on, and the selection is merely recorded.
    if (pawn != nullptr && !pawn->SuppressRespawn && !pawn->IsAlive())
        pawn->SetScheduledRespawnTime(_game.NetworkTime());
}

void RoomLoadouts::HandleMsgSetActiveLoadout(const vireo::IServerClient& sender, vireo::DataReader& reader) {
    // Checked before reading, so a truncated message never reaches the player lookup. Extra bits
    // are tolerated.
    if (reader.BitsRemaining() < MessageBits) {
        _game.Logger().LogWarning("[SERVER] Dropped a malformed loadout change of {0} bits",
                                  reader.BitsRemaining());
        return;
    }
    const std::uint16_t playerID = reader.ReadUInt16();
    const std::uint8_t index = reader.ReadByte();
    PlayerEntity* player = _game.FindPlayerByID(playerID);
    if (player == nullptr) {
        _game.Logger().LogWarning("[SERVER] Client requested loadout change for player which doesn't exist");
        return;
    }
    // Compares addresses, so only the very client that owns the player passes. A player without a
    // client, whose pointer is null, is always refused.
    if (player->OwnerClient != &sender) {
        _game.Logger().LogWarning("[SERVER] Client requested loadout change for player they don't own");
        return;
    }
    SetPlayerLoadoutAndSpawn(*player, index);
}

}  // namespace skyrend::game
