/*
 * Checks the mapping between JSON and the static data records, mostly in the reading direction.
 * ParseRecord turns text into a new record, ReadRecord fills an existing one from parsed JSON, and
 * WriteRecord goes the other way. The tests fix which key fills which member, what remains when a
 * member is missing or null, and which values are refused. Refusals arrive as RecordFormatError
 * naming the record and key, while text that is not valid JSON fails with the parser's own
 * exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "data/staticdata/CurrencyData.h"
#include "data/staticdata/LoadoutData.h"
#include "data/staticdata/NewsData.h"
#include "data/staticdata/StaticData.h"

namespace skyrend::data {
namespace {

// Several keys differ from the member they fill: jets goes to JetTrails, category to Name,
// pack_specs to PackConfigs, and the id of a weapon goal to WeaponLevelID. Unknown keys are
// ignored without an error, so a renamed key would be noticed only through comparisons like these.
TEST(StaticDataJsonTest, ReadsTheDocumentMembersUnderTheirKeys) {
    auto document = ParseRecord<StaticData>(R"({
        "jets": [{"id": 4, "jet_id": 9, "name": "jets/name.Ion", "rarity_id": 2, "in_packs": true}],
        "weaponcategories": [{"id": 1, "category": "weapons/category.Assault"}],
        "perkcategories": [{"id": 2, "category": "perks/category.Robot"}],
        "weapongoals": [{"id": 3, "weapon_type_id": 21, "xp_required": 450, "reward_shards": 15}],
        "cdn_url": "https://cdn.example/", "hash": "abc123", "cached": true, "client_ip": "10.1.2.3",
        "stats": {"total_armory_items": 226},
        "regions": [{"id": 2, "name": "region.europe", "hostname": "eu.example"}],
        "gameconfig": {
            "play_shards_refill_interval": 1800, "play_shards_refill_amount": 1, "play_shards_refill_limit": 5,
            "play_shards_bundle_id": 11, "alias_change_cost_paragon": 100, "clan_name_change_cost_paragon": 250,
            "clan_tag_change_cost_gold": 500, "clan_create_cost_gold": 1000, "max_client_concurrent_requests": 4,
            "challenge_skip_cost_gold": 50, "challenge_new_cost_gold": 25, "mutator_game_chance": 0.25,
            "blueprint_cost_paragon": 5, "reward_video_bundle_id": 2, "season_tier_skip_cost_paragon": 60,
            "season_pass_bundle_id": 3, "season_id": 7, "previous_season_id": 6,
            "pack_specs": [{"bundle_id": 10, "item_amount": 3, "rare_guaranteed": 1, "epic_guaranteed": 2,
                            "legendary_guaranteed": 3}],
            "upgrades": {"primary_weapon_cost_gold_level": 100, "secondary_weapon_cost_gold_level": 75,
                         "avatar_type_cost_gold_level": 120, "paragon_to_gold_ratio": 10}
        }
    })");

    // The list is optional, so its presence is tested before its size; the short-circuit keeps an
    // absent list from being dereferenced.
    ASSERT_TRUE(document->JetTrails && document->JetTrails->size() == 1);
    EXPECT_EQ((*document->JetTrails)[0]->JetID, 9);
    EXPECT_EQ((*document->WeaponTypeCategories)[0]->Name, "weapons/category.Assault");
    EXPECT_EQ((*document->PerkCategories)[0]->Name, "perks/category.Robot");
    EXPECT_EQ((*document->WeaponGoals)[0]->WeaponLevelID, 3);
    EXPECT_EQ((*document->WeaponGoals)[0]->XPRequired, 450);
    EXPECT_EQ(document->CDNURL, "https://cdn.example/");
    EXPECT_EQ(document->Hash, "abc123");
    EXPECT_TRUE(document->Cached);
    EXPECT_EQ(document->ClientIP, "10.1.2.3");
    EXPECT_EQ(document->Stats->TotalArmoryItems, 226);
    // Regions are held by value, unlike the pointer rows above, so a region row cannot be a null
    // pointer.
    EXPECT_EQ((*document->Regions)[0].HostName, "eu.example");

    const GameConfig& config = *document->GameConfig;
    EXPECT_EQ(config.PlayShardsRefillInterval, 1800);
    EXPECT_EQ(config.PlayShardsBundleID, 11);
    EXPECT_EQ(config.ClanTagChangeGoldCost, 500);
    EXPECT_EQ(config.MaxClientConcurrentRequests, 4);
    EXPECT_FLOAT_EQ(config.MutatorGameChance, 0.25f);
    EXPECT_EQ(config.SeasonTierSkipCostParagon, 60);
    EXPECT_EQ(config.PreviousSeasonID, 6);
    ASSERT_EQ(config.PackConfigs.size(), 1u);
    EXPECT_EQ(config.PackConfigs[0].ItemCount, 3);
    EXPECT_EQ(config.PackConfigs[0].LegendariesGuaranteed, 3);
    EXPECT_EQ(config.Upgrades->AvatarTypeCostGoldLevel, 120);
    EXPECT_EQ(GameConfig::ClientRequestLimit(&config), 4);
}

TEST(StaticDataJsonTest, MissingNullAndUnknownMembersLeaveTheConstructedValues) {
    // A null member is treated like a missing one and is not an error, and a key without a
    // matching member is skipped, even if it holds an object or a list.
    auto document = ParseRecord<StaticData>(R"({
        "badges": [], "maps": [{"id": 3, "name": null, "weight": null, "surprise": {"x": 1}}, null],
        "cdn_url": null, "no_such_list": [1, 2]
    })");

    // An absent list has no value, whereas the empty one below does. DataService reports the first
    // with a count of -1 and the second with 0.
    EXPECT_FALSE(document->Avatars.has_value());  // absent list
    ASSERT_TRUE(document->Badges.has_value());
    EXPECT_TRUE(document->Badges->empty());
    ASSERT_EQ(document->Maps->size(), 2u);
    EXPECT_EQ((*document->Maps)[0]->ID, 3);
    EXPECT_EQ((*document->Maps)[0]->Name, "");
    EXPECT_EQ((*document->Maps)[0]->Weight, 0);
    // The null row keeps its position, which lets the service report it by index.
    EXPECT_EQ((*document->Maps)[1], nullptr);  // a null row
    EXPECT_EQ(document->CDNURL, "");
    EXPECT_FALSE(document->GameConfig.has_value());
    EXPECT_FALSE(document->Stats.has_value());
}

TEST(StaticDataJsonTest, RequestLimitFallsBackToTenWithoutAUsableConfiguration) {
    // A configuration as constructed gives 10, and so does a negative setting, while 1 is already
    // taken as given. Passing null is allowed and stands for having no configuration.
    GameConfig config;
    EXPECT_EQ(GameConfig::ClientRequestLimit(nullptr), 10);
    EXPECT_EQ(GameConfig::ClientRequestLimit(&config), 10);
    config.MaxClientConcurrentRequests = -3;
    EXPECT_EQ(GameConfig::ClientRequestLimit(&config), 10);
    config.MaxClientConcurrentRequests = 1;
    EXPECT_EQ(GameConfig::ClientRequestLimit(&config), 1);
}

TEST(StaticDataJsonTest, MalformedMembersFailTheReadNamingTheirKey) {
    // The second text is the place the error must name: record type and key, or the type alone if
    // the document is not an object. A goal_type has to be a known name, so neither Flags nor the
    // number 1 is accepted. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, and
    // -2147483649 lies one below the smallest int.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"weapons": [{"id": 1, "damage": "lots"}]})", "Weapon.damage"},
        {R"({"gamemodes": [{"id": 1, "goal_type": "Flags"}]})", "GameMode.goal_type"},
        {R"({"gamemodes": [{"id": 1, "goal_type": 1}]})", "GameMode.goal_type"},
        {R"({"maps": {"id": 1}})", "StaticData.maps"},
        {R"({"gameconfig": {"upgrades": [1]}})", "GameConfig.upgrades"},
        {R"([1, 2])", "StaticData"},
        // Numbers outside their field's range are refused, not wrapped or overflowed.
        {R"({"stages": [{"id": 1e30}]})", "Stage.id"},
        {R"({"stages": [{"id": 1, "map_id": 4294967297}]})", "Stage.map_id"},
        {R"({"stages": [{"id": 1, "difficulty": -2147483649}]})", "Stage.difficulty"},
        {R"({"weapons": [{"id": 1, "damage_radius": 1e300}]})", "Weapon.damage_radius"},
    };
    for (const auto& [text, where] : cases) {
        try {
            ParseRecord<StaticData>(text);
            // Reached only if the read accepted the text, since an exception skips it.
            ADD_FAILURE() << "no error for " << text;
        } catch (const RecordFormatError& e) {
            // Only part of the message is compared, so its wording may change as long as the place
            // is still named.
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
    // An unfinished document is a syntax error and surfaces as the JSON library's exception, not
    // as RecordFormatError.
    EXPECT_THROW(ParseRecord<StaticData>("{\"maps\": ["), nlohmann::json::parse_error);
}

TEST(StaticDataJsonTest, NumbersAtTheEdgesOfTheirRangeAreRead) {
    // Both ends of the int range are accepted, and 7.9 is cut toward zero to 7 instead of being
    // rounded to 8.
    const auto stages = ParseRecord<StaticData>(
        R"({"stages": [{"id": 2147483647, "map_id": -2147483648, "difficulty": 7.9}]})");
    ASSERT_TRUE(stages->Stages && stages->Stages->size() == 1u);
    const Stage& stage = *stages->Stages->front();
    EXPECT_EQ(stage.ID, 2147483647);
    EXPECT_EQ(stage.MapID, -2147483648);
    EXPECT_EQ(stage.Difficulty, 7) << "a fraction is cut off, as before";
    try {
        // 3000000000 is above the largest int, 2147483647. The range rule holds inside lists too,
        // and the error names the key of the list.
        ParseRecord<Challenge>(R"({"id": 1, "conditions": [{"values": [1, 3000000000]}]})");
        ADD_FAILURE() << "a list element out of range is refused";
    } catch (const RecordFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("ChallengeCondition.values"), std::string::npos) << e.what();
    }
}

TEST(StaticDataJsonTest, RowKeysThatDifferBetweenFamilies) {
    // Stage rewards take ItemType from item_type_id, while season tiers take it from item_type.
    // Both rows carry both keys with swapped meaning, 13 for Shards and 2 for Gold, so reading the
    // wrong key would give the other item.
    auto document = ParseRecord<StaticData>(R"({
        "gamemodes": [{"id": 2, "goal_type": "Points", "is_teambased": true, "map_list": "3,7"}],
        "stagerewards": [{"id": 1, "item_type_id": 13, "item_type": 2}],
        "seasontiers": [{"id": 1, "item_type": 2, "item_type_id": 13, "pass_item_type": 16}],
        "avatars": [{"id": 5, "is_mystery": 1}],
        "perks": [{"id": 1, "is_mystery": true, "cooldown_time": 12.5, "duration_time": 6}],
        "weapontypes": [{"id": 21, "is_primary": false, "category_id": 3}]
    })");
    EXPECT_EQ((*document->GameModes)[0]->GoalType, GameModeGoalType::Points);
    EXPECT_TRUE((*document->GameModes)[0]->IsTeamBased);
    EXPECT_EQ((*document->StageRewards)[0]->ItemType, StoreBundleItemType::Shards);
    EXPECT_EQ((*document->SeasonTiers)[0]->ItemType, StoreBundleItemType::Gold);
    EXPECT_EQ((*document->SeasonTiers)[0]->PassItemType, StoreBundleItemType::SeasonPass);
    // For avatars is_mystery is a number and for perks a boolean, so the two must not be given a
    // common type without care for the data.
    EXPECT_EQ((*document->Avatars)[0]->IsMystery, 1);
    EXPECT_TRUE((*document->Perks)[0]->IsMystery);
    EXPECT_FLOAT_EQ((*document->Perks)[0]->CooldownTime, 12.5f);
    EXPECT_EQ((*document->WeaponTypes)[0]->CategoryID, 3);
}

TEST(StaticDataJsonTest, WritingThenReadingKeepsTheMembers) {
    GameMode mode;
    mode.ID = 5;
    mode.Key = "DUEL";
    mode.GoalType = GameModeGoalType::Points;
    mode.MapList = "13,14";
    nlohmann::json written = WriteRecord(mode);
    // The enum is written as its name because the reader refuses a number for this key.
    EXPECT_EQ(written["goal_type"], "Points");
    EXPECT_EQ(written["id"], 5);

    GameMode read;
    // The target is a newly constructed record, so the values below must have come through the
    // JSON.
    ReadRecord(written, read);
    EXPECT_EQ(read.Key, "DUEL");
    EXPECT_EQ(read.GoalType, GameModeGoalType::Points);
    EXPECT_EQ(read.MapList, "13,14");
}

TEST(ChallengeTest, CompletedAndCollectable) {
    struct Case {
        int progress, requirement;
        bool collected, completed, collectable;
    };
    // Progress that meets the requirement completes a challenge, 0 of 0 included. Once collected
    // it stays completed but can no longer be collected.
    const std::vector<Case> cases = {{10, 10, false, true, true},
                                     {10, 10, true, true, false},
                                     {0, 0, false, true, true},
                                     {9, 10, false, false, false}};
    for (const Case& c : cases) {
        Challenge challenge;
        challenge.Progress = c.progress;
        challenge.Requirement = c.requirement;
        challenge.IsCollected = c.collected;
        EXPECT_EQ(challenge.IsCompleted(), c.completed) << c.progress << "/" << c.requirement;
        EXPECT_EQ(challenge.IsCollectable(), c.collectable) << c.progress << "/" << c.requirement;
    }
}

TEST(ChallengeTest, ReadsConditionsAndReward) {
    Challenge challenge;
    // Here type and reward_type_id are numbers, unlike goal_type: 15 becomes SurviveWave and 13
    // becomes Shards. The keys expires and length_days fill ExpirationTime and Duration.
    ReadRecord(nlohmann::json::parse(R"({"id": 8, "type": 15, "expires": 1700000000, "length_days": 7,
        "reward_type_id": 13, "conditions": [{"type": 1, "values": [7, 2]}]})"),
               challenge);
    EXPECT_EQ(challenge.Type, ChallengeType::SurviveWave);
    EXPECT_EQ(challenge.ExpirationTime, 1700000000);
    EXPECT_EQ(challenge.Duration, 7);
    EXPECT_EQ(challenge.RewardTypeID, StoreBundleItemType::Shards);
    ASSERT_EQ(challenge.Conditions.size(), 1u);
    EXPECT_EQ(challenge.Conditions[0].Type, ChallengeConditionType::GameMode);
    // The values keep the order they have in the document.
    EXPECT_EQ(challenge.Conditions[0].Values, (std::vector<int>{7, 2}));
}

TEST(RecordJsonTest, SmallRecordsReadTheirKeys) {
    CurrencyData currency;
    ReadRecord(nlohmann::json::parse(R"({"type": 3, "amount": 40})"), currency);
    // CurrencyType has its own numbering: shards are 3 here, whereas StoreBundleItemType uses 13,
    // so the two must not be cast into each other.
    EXPECT_EQ(currency.Type, CurrencyType::shards);
    EXPECT_EQ(currency.Amount, 40);

    LoadoutData loadout;
    ReadRecord(
        nlohmann::json::parse(R"({"id": 4, "name": "Survival", "primary_id": 13, "secondary_id": 21})"),
        loadout);
    // Comparing the constant with the id from the JSON pins SurvivalLoadoutID to 4.
    EXPECT_EQ(loadout.ID, LoadoutData::SurvivalLoadoutID);
    EXPECT_EQ(loadout.PrimaryID, 13);
    EXPECT_EQ(loadout.SecondaryID, 21);

    NewsResponseData news;
    // News and events arrive in one response, each list with its own kind of row.
    ReadRecord(nlohmann::json::parse(R"({"news": [{"text": "Hi", "created_at": 12}],
        "events": [{"playlist_id": 3, "start_date": 10, "end_date": 20, "mutator_id": 5}]})"),
               news);
    EXPECT_EQ(news.News->at(0).CreatedAt, 12);
    EXPECT_EQ(news.Events->at(0).MutatorID, 5);
}

}  // namespace
}  // namespace skyrend::data
