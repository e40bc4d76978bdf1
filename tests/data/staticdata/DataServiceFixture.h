/*
 * Supplies the shared input and expected log for the data service tests. FixtureDocument mixes
 * valid rows with broken ones, ParseFixture turns it into a new StaticData at each call, and
 * FixtureLog spells out the lines that configuring it must produce. Document and log have to be
 * edited together, since tests compare the log line by line.
 */
#pragma once
// A small static data document with one of each row problem the data service reports, and a logger
// that keeps every entry as "Level: text".

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "support/RecordingLog.h"

namespace skyrend::data::test {

// Weapon 1 is the stock row of type 100, being of rarity 0. Type 200 has only a rarity-2 weapon
// and type 300 does not exist, which gives two different link errors. Type 0 on weapon 1000 counts
// as no type and is not reported, nor are the repeated goal for level 1 and the goal for type 999.
inline constexpr const char* FixtureDocument = R"({
    "avatartypes": [{"id": 1, "name": "avatars/type.Vanguard", "health": 150, "shield": 50}],
    "avatars": [{"id": 10, "avatar_type_id": 1, "rarity_id": 0}, null,
                {"id": 11, "avatar_type_id": 9, "rarity_id": 1}, {"id": 12, "avatar_type_id": 1, "rarity_id": 0}],
    "badges": [{"id": 5, "name": "first"}, {"id": 5, "name": "second"}],
    "badgecategories": [],
    "configs": [{"id": 0, "name": "default"}, {"id": 1, "name": "survival"}],
    "gamemodes": [{"id": 2, "key": "TDM", "map_list": "3,7,x"}, {"id": 6, "key": "FTUE"}],
    "maps": [{"id": 3, "asset": "Skyline"}, {"id": 7, "asset": "Training"}],
    "weapontypes": [{"id": 100, "is_primary": true}, {"id": 200}],
    "weapons": [{"id": 1, "weapon_type_id": 100, "rarity_id": 0, "damage": 50},
                {"id": 2, "weapon_type_id": 100, "rarity_id": 3},
                null,
                {"id": 3, "weapon_type_id": 200, "rarity_id": 2},
                {"id": 4, "weapon_type_id": 300, "rarity_id": 0},
                {"id": 1000, "weapon_type_id": 0}],
    "weapongoals": [{"id": 1, "weapon_type_id": 100, "xp_required": 10},
                    {"id": 1, "weapon_type_id": 100, "xp_required": 20},
                    {"id": 2, "weapon_type_id": 100, "xp_required": 50},
                    {"id": 1, "weapon_type_id": 999, "xp_required": 5}],
    "stats": {"total_armory_items": 12},
    "client_ip": "10.0.0.1",
    "cdn_url": "https://cdn.example/"
})";

// The log of configuring the fixture: its row problems and, in fill order, every table it leaves out.
inline std::vector<std::string> FixtureLog() {
    // Iter and Index are zero-based list positions, so the null second avatar is Iter 1 and the
    // second badge is Index 1.
    std::vector<std::string> expected = {
        "Error: Invalid avatar found! Iter: 1",
        "Error: Unable to find avatar type! Avatar: 11 AvatarTypeID: 9",
        "Error: Duplicate data found: Index: 1 ID: 5 Type: Badge",
        "Error: No assets of type! Type: BadgeCategory Asset Count: 0",
        "Error: subString[2] : x could not be parsed!",
    };
    // A count of -1 marks a list absent from the document, whereas the empty badgecategories list
    // is reported with 0.
    for (const char* type :
         {"Level", "Medal", "MedalCategory", "Milestone", "Mutator", "Playlist", "Season", "SeasonTier",
          "Stage", "StageReward", "StoreBundleData", "StoreBundleCategoryData", "Pack", "PackCycle", "Perk",
          "PerkCategory", "JetTrailData", "League", "WeaponTypeCategory"}) {
        expected.push_back(std::string("Error: No assets of type! Type: ") + type + " Asset Count: -1");
    }
    // The weapon lines close the log; the failure test relies on weapons being processed this
    // late.
    expected.push_back("Error: Invalid weapon found! Iter: 2");
    expected.push_back("Error: Unable to find base weapon! Weapon: 3 WeaponTypeID: 200");
    expected.push_back("Error: Unable to find weapon type! Weapon: 4 WeaponTypeID: 300");
    return expected;
}

// Two calls share no rows, so a test that needs the same document twice must keep the returned
// pointer.
inline std::shared_ptr<StaticData> ParseFixture() {
    return ParseRecord<StaticData>(FixtureDocument);
}

}  // namespace skyrend::data::test
