/*
 * Runs AlertService against a loaded player and compares three results: the id lists stored in the
 * player's preferences, the recorded add and remove events, and the dirty flag. Adding a present
 * id or removing a missing one leaves the list and the events as they were. LateTick ends the
 * frame and clears the flag. The last case builds a bare service with no cache behind it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/caches/PlayerCacheFixture.h"

namespace skyrend::data::playertest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AlertServiceTest : public PlayerCacheFixture {
protected:
    // The base constructor has already wired the services, so the player can be loaded here.
    // Preferences() depends on this because it dereferences UserData.
    AlertServiceTest() { LoadPlayer(); }
    RemoteUserPreferences& Preferences() { return *cache->UserData->Preferences; }
};

TEST_F(AlertServiceTest, AddingTwiceKeepsOneAlertAndOneEvent) {
    alerts->AddAlert(AlertType::Weapon, 12);
    alerts->AddAlert(AlertType::Weapon, 12);
    EXPECT_THAT(Preferences().Alerts[AlertType::Weapon], ElementsAre(12));
    EXPECT_THAT(trace.events, ElementsAre("AlertAdded:1:12"));
    EXPECT_TRUE(alerts->IsDirty());
    EXPECT_TRUE(alerts->HasAnyAlertsOfType(AlertType::Weapon));
}

TEST_F(AlertServiceTest, RemovingAMissingAlertChangesNothing) {
    alerts->RemoveAlert(AlertType::Badge, 5);
    EXPECT_THAT(trace.events, IsEmpty());
    EXPECT_FALSE(alerts->IsDirty());
    alerts->AddAlert(AlertType::Badge, 5);
    alerts->AddAlert(AlertType::Badge, 6);
    alerts->RemoveAlert(AlertType::Badge, 5);
    EXPECT_THAT(Preferences().Alerts[AlertType::Badge], ElementsAre(6));
    EXPECT_THAT(trace.events, ElementsAre("AlertAdded:5:5", "AlertAdded:5:6", "AlertRemoved:5:5"));
}

// The list of this type holds the count itself as its one element, so 6 replaces 4 instead of
// joining it. Before anything is stored the count reads as 0.
TEST_F(AlertServiceTest, TheSquadChatCountLivesInTheFirstPlace) {
    EXPECT_EQ(alerts->GetSquadChatMessageAlerts(), 0);
    alerts->AddSquadChatAlert(4);
    EXPECT_EQ(alerts->GetSquadChatMessageAlerts(), 4);
    EXPECT_TRUE(alerts->IsDirty());
    // An unchanged count keeps the change made earlier in the frame waiting for its save.
    alerts->AddSquadChatAlert(4);
    EXPECT_TRUE(alerts->IsDirty());
    alerts->LateTick();
    alerts->AddSquadChatAlert(4);
    EXPECT_FALSE(alerts->IsDirty());
    alerts->AddSquadChatAlert(6);
    EXPECT_THAT(Preferences().Alerts[AlertType::SquadChatMessage], ElementsAre(6));
    EXPECT_TRUE(alerts->IsDirty());
}

TEST_F(AlertServiceTest, LoadoutAlertsFollowThePrimaryFlagOfTheWeaponType) {
    alerts->AddAlert(AlertType::Weapon, 22);  // a weapon of the secondary type 5
    // Weapon 22 has type 5, whose is_primary is false in the static document, so the question for
    // secondary weapons is the one answered with true.
    EXPECT_FALSE(alerts->HasWeaponLoadoutAlert(true));
    EXPECT_TRUE(alerts->HasWeaponLoadoutAlert(false));
    EXPECT_TRUE(alerts->HasWeaponAlertForWeaponType(5));
    EXPECT_FALSE(alerts->HasWeaponAlertForWeaponType(4));
    alerts->AddAlert(AlertType::WeaponType, 4);  // the primary type
    EXPECT_TRUE(alerts->HasWeaponLoadoutAlert(true));
    alerts->AddAlert(AlertType::Weapon, 999);  // unknown ids are skipped
    EXPECT_TRUE(alerts->HasWeaponAlert(false));
    alerts->AddAlert(AlertType::Avatar, 9);
    EXPECT_TRUE(alerts->HasAvatarAlertForPilot(2));
    EXPECT_FALSE(alerts->HasAvatarAlertForPilot(1));
}

TEST_F(AlertServiceTest, QueriesReadingAListDoNotMarkItChanged) {
    EXPECT_FALSE(alerts->HasWeaponTypeAlert(true));
    // The query leaves an entry in the map, so a key being present proves neither that an alert
    // exists nor that a save is due.
    EXPECT_TRUE(Preferences().Alerts.contains(AlertType::WeaponType));
    EXPECT_FALSE(alerts->IsDirty());
}

TEST(AlertServiceWithoutUserDataTest, OnlyTheTypeQueryAnswers) {
    AlertService alerts;
    EXPECT_FALSE(alerts.HasAnyAlertsOfType(AlertType::Weapon));
    alerts.AddAlert(AlertType::Weapon, 1);
    alerts.AddSquadChatAlert(3);
    EXPECT_FALSE(alerts.HasAlert(AlertType::Weapon, 1));
    EXPECT_EQ(alerts.GetSquadChatMessageAlerts(), 0);
    EXPECT_FALSE(alerts.IsDirty());
    alerts.LateTick();
}

}  // namespace
}  // namespace skyrend::data::playertest
