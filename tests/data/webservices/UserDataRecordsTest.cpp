/*
 * Feeds literal JSON replies through ParseRecord and checks the typed records that come out, then
 * sends some back through WriteRecord to check the written form. Clan rules and presence
 * comparison are tested on records built in code instead. The tests share only the InitializeReply
 * text, so each can run alone. Between them they pin which input is tolerated, such as missing,
 * null or unknown keys, and which makes a parse throw.
 */
#include <gtest/gtest.h>

#include "data/webservices/AccountResponses.h"
#include "data/webservices/ClanTypeExtensions.h"
#include "data/webservices/PendingRewardData.h"
#include "data/webservices/SetUserPresencePayload.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserResponses.h"
#include "foundation/util/InMemoryLocalization.h"

namespace skyrend::data {
namespace {

// The keys are the names on the wire and often differ from the members they fill: "store_slots"
// becomes DynamicStoreSlots, "expires" ExpirationDate and "length_days" Duration. "unknown_key"
// has to be skipped without failing the parse. The values are repeated as expectations in the test
// below, so a number changed here must be changed there too.
constexpr const char* InitializeReply = R"({"success": true, "data": {
    "profile": {"user_id": 42, "valor_ranked": "12"},
    "avatars": [{"id": 7, "is_owned": true}], "avatar_types": [{"id": 1, "upgrade_level_id": 2, "blueprints_collected": 3}],
    "badges": [{"id": 5, "is_owned": true}],
    "store_slots": [{"id": 1, "bundle_id": 200, "item_type": 2, "expires": 1234, "offer": null,
                     "item2_type": 0, "item3_amount": 4},
                    {"id": 2, "offer": {"name": "offer.lvl", "trigger_value": 10, "is_popup": true}}],
    "loadouts": [{"id": 1, "name": "Main", "primary_id": 11}], "medals": [{"id": 1, "amount": 2}],
    "perks": [{"id": 3, "blueprints_collected": 1}], "seasons": [{"id": 2, "pass_purchased": true}],
    "stages": [{"id": 4, "highest_wave": 9}], "weapons": [{"id": 11, "amount": 1, "weapon_kills": 30}],
    "weapon_types": [{"id": 4}], "friends": [{"user_id": 8}], "friend_presence": [{"user_id": 8, "status": 3}],
    "friends_clans": [], "clan_member_presence": [], "inbox": [{"id": "m1", "type": "challenges"}],
    "jets": [{"id": 2, "is_owned": true}], "preferences": {"alerts": {"Weapon": [11]}},
    "tutorial_list": ["AutoMatchmakeFirstGameTutorial"], "challenges": [{"id": 9, "length_days": 1}],
    "game_version": 77, "unknown_key": {"ignored": true}}})";

TEST(UserDataRecordsTest, TheInitializeReplyReadsEveryMemberByItsKey) {
    const auto reply = ParseRecord<GetUserDataResponse>(InitializeReply);
    // An ASSERT, because the next line dereferences Data: a null must end the test here instead of
    // crashing the whole run.
    ASSERT_NE(reply->Data, nullptr);
    const UserData& user = *reply->Data;
    EXPECT_EQ(user.Profile->UserID, 42);
    EXPECT_EQ(user.ClanData, nullptr);  // no "clan": no clan record
    EXPECT_TRUE((*user.Avatars)[0]->IsOwned);
    EXPECT_EQ((*user.AvatarTypes)[0]->UpgradeLevelID, 2);
    EXPECT_EQ((*user.DynamicStoreSlots)[0]->ExpirationDate, 1234);
    // The first slot carries an explicit null offer and the second an object, so both forms of the
    // same key are read: null leaves the pointer empty, the object gives a record of its own.
    EXPECT_EQ((*user.DynamicStoreSlots)[0]->OfferDetails, nullptr);
    EXPECT_EQ((*user.DynamicStoreSlots)[0]->Item3Amount, 4);
    EXPECT_TRUE((*user.DynamicStoreSlots)[1]->OfferDetails->IsPopup);
    EXPECT_EQ((*user.DynamicStoreSlots)[1]->OfferDetails->TriggerValue, 10);
    EXPECT_EQ((*user.Loadouts)[0]->Name, "Main");
    EXPECT_EQ((*user.Medals)[0]->Amount, 2);
    EXPECT_TRUE((*user.Seasons)[0]->PassPurchased);
    EXPECT_EQ((*user.Stages)[0]->HighestWave, 9);
    EXPECT_EQ((*user.Weapons)[0]->WeaponKills, 30);
    EXPECT_EQ((*user.WeaponTypes)[0]->LevelID, 1);  // a type without levels is at level 1
    // Presence status travels as a number, 3 for InGame, unlike the alert kinds below, whose map
    // keys are names such as "Weapon".
    EXPECT_EQ((*user.FriendPresences)[0]->Status, UserPresenceStatus::InGame);
    EXPECT_EQ((*user.Inbox)[0]->ID, "m1");
    EXPECT_TRUE((*user.Jets)[0]->IsOwned);
    EXPECT_EQ(user.Preferences->Alerts.at(AlertType::Weapon).front(), 11);
    EXPECT_EQ(user.TutorialList->front(), "AutoMatchmakeFirstGameTutorial");
    EXPECT_EQ((*user.Challenges)[0]->Duration, 1);
    EXPECT_EQ(user.GameVersion, 77);

    // The record written and read again is the same record: the user settings keep it this way.
    const nlohmann::json written = WriteRecord(user);
    // The JSON is compared, not the records: user is written, dumped to text, parsed and written
    // once more. A member that is written under one key but read from another loses its value on
    // the way, and the two documents differ.
    EXPECT_EQ(WriteRecord(*ParseRecord<UserData>(written.dump())), written);
}

TEST(UserDataRecordsTest, ClanRulesAndNames) {
    zarvo::InMemoryLocalization terms;
    terms.SetTerm("clan.type.inviteonly", "Invite only");
    // Two fallbacks are kept apart here. A type without a valid meaning gives the fixed text
    // "Unknown", also for 9 cast straight from a number, while a valid type whose term is not set
    // gives the term's key, as Open does with "clan.type.open".
    EXPECT_EQ(ClanTypeExtensions::GetName(ClanType::Invalid, terms), "Unknown");
    EXPECT_EQ(ClanTypeExtensions::GetName(static_cast<ClanType>(9), terms), "Unknown");
    EXPECT_EQ(ClanTypeExtensions::GetName(ClanType::InviteOnly, terms), "Invite only");
    EXPECT_EQ(ClanTypeExtensions::GetName(ClanType::Open, terms), "clan.type.open");

    ClanData clan;
    clan.OwnerID = 3;
    clan.Name = "Hawks";
    clan.ClanType = ClanType::Closed;
    // A closed clan takes no join requests, not even from user 3, its owner. Once it is
    // InviteOnly, user 99 may ask to join, but inviting others still depends on who asks: owner 3
    // may, user 4 may not.
    EXPECT_FALSE(ClanDataOperations::CanRequestJoin(clan, 3));
    clan.ClanType = ClanType::InviteOnly;
    EXPECT_TRUE(ClanDataOperations::CanRequestJoin(clan, 99));
    EXPECT_TRUE(ClanDataOperations::CanInviteUsers(clan, 3));
    EXPECT_FALSE(ClanDataOperations::CanInviteUsers(clan, 4));
    // The clone must be a separate record: renaming it to "Owls" has to leave the source at
    // "Hawks", while the other values, such as OwnerID 3, come along.
    const auto copy = ClanDataOperations::Clone(clan);
    copy->Name = "Owls";
    EXPECT_EQ(clan.Name, "Hawks");
    EXPECT_EQ(copy->OwnerID, 3);
}

TEST(UserDataRecordsTest, PresenceReportsCompareWithoutTheirTimeStamp) {
    SetUserPresencePayload a;
    a.Status = UserPresenceStatus::InGame;
    a.ServerID = "s-1";
    a.Timestamp = 1;
    // Copying a means that the two differ in nothing but what is set afterwards. The time stamps
    // stay at 1 and 2 to the end, so the later inequality comes from PartyCount alone.
    SetUserPresencePayload b = a;
    b.Timestamp = 2;
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
    b.PartyCount = 2;
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_EQ(WriteRecord(a)["status"], 3);
}

TEST(UserDataRecordsTest, PendingRewardPayloadsAreJsonOfTheirOwn) {
    // The payload is a string that itself holds JSON, hence the escaped quotes. Parsing the reply
    // does not look inside it, so the reply with "not json" in its second reward still parses, and
    // the error appears only when ParsePayload is called on that reward.
    const auto rewards = ParseRecord<PendingRewardsResponse>(R"({"success": true, "data": {
        "rewards": [{"id": 1, "payload": "{\"type\": \"season\", \"season_id\": 4, \"valor_ranked\": \"7\"}"},
                    {"id": 2, "payload": "not json"}],
        "inventory": [{"path": "profile.gold", "amount": 5}]}})");
    const auto& items = *rewards->Data->Items;
    const auto payload = items[0]->ParsePayload();
    EXPECT_EQ(payload->SeasonID, 4);
    EXPECT_EQ(payload->Ranking, "7");
    EXPECT_ANY_THROW(items[1]->ParsePayload());
    EXPECT_EQ((*rewards->Data->InventoryUpdates)[0].Amount, 5);
}

TEST(UserDataRecordsTest, LeaderboardsAndReplyRecords) {
    const auto season = ParseRecord<CurrentSeasonResponse>(R"({"success": true, "data": {"valor": 12,
        "season": {"id": 3, "previous_winners": [{"rank": 1, "alias": "Ace"}]},
        "clans": [{"rank": 2, "name": "Hawks"}],
        "survival": [{"stage_id": 1, "player_count": 2, "rankings": [{"score": 50, "users": [{"user_id": 8}]}]}],
        "gamemodes": [{"gamemode_id": 2}]}})");
    EXPECT_EQ(season->Data->SeasonData->PreviousWinners->front()->Alias, "Ace");
    EXPECT_EQ((*season->Data->Survival)[0]->Rankings->front()->Users->front()->UserID, 8);
    const auto alias =
        ParseRecord<UserEditAliasData>(R"({"alias": "Ace", "bad_word": true, "inventory": []})");
    EXPECT_TRUE(alias->BadWord);
    const auto checked =
        ParseRecord<AccountCheckPlatformResponse>(R"({"data": {"account_status": "consolidated"}})");
    // Account status is read and written by its name, not by a number. A name the enum lacks, such
    // as "lost", throws RecordFormatError and does not fall back to a default status.
    EXPECT_EQ(checked->Data->AccountStatus, AccountStatus::consolidated);
    EXPECT_EQ(WriteRecord(*checked->Data)["account_status"], "consolidated");
    EXPECT_THROW(ParseRecord<AccountCheckPlatformResponse>(R"({"data": {"account_status": "lost"}})"),
                 RecordFormatError);
}

}  // namespace
}  // namespace skyrend::data
