// JSON forms and computed values of the backend records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/settings/APISettings.h"
#include "data/webservices/GameModeLeaderboardData.h"
#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/PlayerWeaponData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/ServerSubmitScoresPayload.h"
#include "data/webservices/ServerUserData.h"
#include "data/webservices/SquadPayloads.h"
#include "data/webservices/StorePayloads.h"
#include "data/webservices/StoreResponses.h"

namespace skyrend::data {
namespace {

using nlohmann::json;

template <class T>
T Read(const char* text) {
    T record;
    ReadRecord(json::parse(text), record);
    return record;
}

template <class T>
json Written(const T& record) {
    json j = WriteRecord(record);
    ApplyNullValueHandling(j, NullValueHandling::Ignore);
    return j;
}

TEST(ServerRecordsTest, UserDataWithoutClanHasNone) {
    for (const char* text : {R"({"user_id":4})", R"({"user_id":4,"clan":null})"}) {
        const auto user = Read<ServerUserData>(text);
        EXPECT_EQ(user.Clan, nullptr) << text;
        EXPECT_FALSE(Written(user).contains("clan"));
    }
    const auto withClan = Read<ServerUserData>(
        R"({"clan":{"clan_id":9,"tag":"AB","date_created":1700000000123},"is_admin":1})");
    ASSERT_NE(withClan.Clan, nullptr);
    EXPECT_EQ(withClan.Clan->tag, "AB");
    EXPECT_EQ(withClan.Clan->DateCreated, 1700000000123);
    EXPECT_EQ(withClan.IsAdmin, 1);
}

TEST(ServerRecordsTest, IndexOfFindsTheFirstRecordOfTheUser) {
    struct Case {
        const char* text;
        int userID;
        int expected;
    };
    for (const Case& c : {Case{R"({"success":true})", 4, -1},
                          Case{R"({"data":[{"user_id":3},{"user_id":4},{"user_id":4}]})", 4, 1},
                          Case{R"({"data":[{"user_id":3}]})", 5, -1}}) {
        EXPECT_EQ(Read<ServerAuthenticateUserResponse>(c.text).IndexOf(c.userID), c.expected) << c.text;
    }
}

TEST(ServerRecordsTest, SubmitScoresQuitsAreAnEmptyListOrLeftOut) {
    ServerSubmitScoresPayload payload;
    payload.Data.ServerID = "srv-1";
    payload.Data.Quits = std::vector<std::int32_t>{};
    payload.Data.Stats =
        std::vector{ServerSubmitUserStatsInfo{.UserID = 7, .Challenges = std::vector{ChallengeDelta{12, 3}}}};
    const json body = Written(payload);
    EXPECT_EQ(body["data"]["quits"], json::array());
    EXPECT_EQ(body["data"]["stats"][0]["challenges"][0], json::parse(R"({"challenge_id":12,"delta":3})"));
    payload.Data.Quits.reset();
    EXPECT_FALSE(Written(payload)["data"].contains("quits"));
}

TEST(ServerRecordsTest, InventoryUpdateCarriesAnyValue) {
    const auto update = Read<InventoryUpdate>(R"({"path":"weapons(12).amount","amount":{"x":[1,2]}})");
    EXPECT_EQ(update.Path, "weapons(12).amount");
    EXPECT_EQ(update.Amount, json::parse(R"({"x":[1,2]})"));
}

TEST(ProfileRecordsTest, AverageKDRatioCountsNoDeathsAsOne) {
    struct Case {
        int kills;
        int deaths;
        float expected;
    };
    for (const Case& c : {Case{10, 4, 2.5f}, Case{0, 0, 0.0f}, Case{7, 0, 7.0f}}) {
        ProfileData profile;
        profile.TotalKills = c.kills;
        profile.TotalDeaths = c.deaths;
        EXPECT_FLOAT_EQ(profile.AverageKDRatio(), c.expected) << c.kills << "/" << c.deaths;
    }
}

TEST(ProfileRecordsTest, KeysAndDefaults) {
    const auto profile = Read<ProfileData>(
        R"({"user_id":3,"valor_ranked":"#12","played_together":4,"log_level":true,"shards_play":9})");
    EXPECT_EQ(profile.ValorRanked, "#12");
    EXPECT_EQ(profile.GamesPlayedWithLocalUser, 4);
    EXPECT_TRUE(profile.OverrideLogLevel);
    EXPECT_EQ(profile.PlayShards, 9);
    EXPECT_THROW(Read<ProfileData>(R"({"valor_ranked":12})"), RecordFormatError);

    const auto type = Read<PlayerWeaponTypeData>(R"({"id":3,"is_owned":true})");
    EXPECT_EQ(type.ID, 3);
    EXPECT_EQ(type.LevelID, 1);
    EXPECT_EQ(type.UpgradeLevelID, 1);
}

TEST(PreferencesTest, AlertListsPerKind) {
    RemoteUserPreferences preferences;
    preferences.AddAlert(AlertType::Weapon, 5);
    preferences.AddAlert(AlertType::Weapon, 5);
    EXPECT_EQ(preferences.GetAlertList(AlertType::Weapon), std::vector<std::int32_t>{5});
    preferences.RemoveAlert(AlertType::Weapon, 5);
    EXPECT_FALSE(preferences.HasAnyAlertsOfType(AlertType::Weapon));
    EXPECT_TRUE(preferences.Alerts.contains(AlertType::Weapon));

    EXPECT_FALSE(preferences.ContainsAlert(AlertType::Badge, 1));
    preferences.RemoveAlert(AlertType::Badge, 1);
    EXPECT_FALSE(preferences.Alerts.contains(AlertType::Badge));
    EXPECT_TRUE(preferences.GetAlertList(AlertType::Medal).empty());
    EXPECT_TRUE(preferences.Alerts.contains(AlertType::Medal));
}

TEST(PreferencesTest, JsonUsesCamelCaseKeysAndKindNames) {
    const auto preferences = Read<RemoteUserPreferences>(
        R"({"alerts":{"Weapon":[5,6],"2":[7]},"newsViewed":1700000000000,"hasSentDayOneRetention":true})");
    EXPECT_TRUE(preferences.ContainsAlert(AlertType::Weapon, 6));
    EXPECT_TRUE(preferences.ContainsAlert(AlertType::Avatar, 7));
    EXPECT_EQ(preferences.LastViewedNewsID, 1700000000000);
    EXPECT_TRUE(preferences.HasSentDayOneRetention);
    const json written = Written(preferences);
    EXPECT_EQ(written["alerts"], json::parse(R"({"Weapon":[5,6],"Avatar":[7]})"));
    EXPECT_FALSE(written.contains("lastPartyNotificationID"));
    EXPECT_THROW(Read<RemoteUserPreferences>(R"({"alerts":{"Nonsense":[1]}})"), RecordFormatError);
}

TEST(StoreRecordsTest, RankingScores) {
    struct Case {
        int wins;
        int games;
        int score;
        float ratio;
    };
    for (const Case& c :
         {Case{7, 10, 4, 0.7f}, Case{0, 3, -3, 0.0f}, Case{3, 4, 2, 0.75f}, Case{0, 0, 0, 0.0f}}) {
        GameModeRankingData row;
        row.Wins = c.wins;
        row.GamesPlayed = c.games;
        EXPECT_EQ(row.WLScore(), c.score);
        EXPECT_FLOAT_EQ(row.WLRatio(), c.ratio);
    }
}

TEST(StoreRecordsTest, RequestBodies) {
    PurchaseWithGameCurrencyPayload claim;
    claim.Auth.UserID = 7;
    claim.Data = {static_cast<std::int32_t>(zarvo::CurrencyType::gold), 9};
    EXPECT_EQ(Written(claim), json::parse(R"({"auth":{"user_id":7},"data":{"currency":2,"bundle_id":9}})"));
    EXPECT_EQ(Written(RedeemAdPayload{})["data"], json::parse(R"({"type":"pack"})"));
    RedeemKeyPayload key;
    key.Data.Key = "K-1";
    EXPECT_EQ(Written(key)["data"], json::parse(R"({"redeem_key":"K-1"})"));

    const auto redeemed =
        Read<responses::RedeemKeyData>(R"({"success":true,"inventory":[{"path":"gold","amount":5}]})");
    ASSERT_TRUE(redeemed.InventoryUpdates);
    EXPECT_EQ(redeemed.InventoryUpdates->at(0).Path, "gold");
    const auto purchase = Read<PurchaseWithGameCurrencyResponse>(
        R"({"data":{"bundle_id":3,"pack_items":[{"type":3,"rarity":2,"id":11,"rolled_type":4}],"item_series":[1]}})");
    ASSERT_TRUE(purchase.Data && purchase.Data->PackItems);
    EXPECT_EQ(purchase.Data->PackItems->at(0).Type, StoreBundleItemType::Weapon);
    EXPECT_EQ(purchase.Data->PackItems->at(0).Rarity, ItemRarity::Rare);
    EXPECT_EQ(purchase.Data->PackItems->at(0).RolledType, StoreBundleItemType::WeaponType);
}

TEST(SquadRecordsTest, PayloadKeys) {
    const auto invite =
        Read<PartyInviteData>(R"({"id":"n1","party":"p-9","code":"XK3","user":{"user_id":5}})");
    EXPECT_EQ(invite.ID, "n1");
    EXPECT_EQ(invite.PartyID, "p-9");
    EXPECT_EQ(invite.InviteCode, "XK3");
    ASSERT_NE(invite.Profile, nullptr);
    EXPECT_EQ(invite.Profile->UserID, 5);
    const auto rejected = Read<AskToJoinCancelledData>(R"({"id":"n2","user":{"user_id":6},"reason":"busy"})");
    EXPECT_EQ(rejected.Reason, "busy");
    EXPECT_EQ(Written(RejectPartyInviteData{0, true}), json::parse(R"({"uid":0,"mute":true})"));
    EXPECT_EQ(Written(RefreshChallengesData{5}), json::parse(R"({"user_id":5})"));
}

}  // namespace
}  // namespace skyrend::data
