// The badges and medals screens built from their layouts over a small static collection, the player's
// badges and medals, the alert service and a local HTTP server answering "/api/user/edit/badge".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/AlertService.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/StoreSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/profile/CollectionScreens.h"
#include "ui/store/StoreTestSupport.h"

namespace skyrend::ui {
namespace {

// Badges: category 1 holds 1 (common), 2 (rare, mystery), 3 (hidden, owned), 4 (hidden, not owned); category
// 2 holds only 5 (hidden). Medals: category 1 holds 11, 12 (mystery), 13 (hidden, earned).
constexpr const char* Collection = R"({
  "badgecategories": [{"id": 1, "name": "badges/category.General"}, {"id": 2, "name": "badges/category.Secret"}],
  "badges": [
    {"id": 1, "category_id": 1, "name": "badges/name.1", "asset": "Badge1", "rarity_id": 1, "level_id": 1, "is_mystery": false, "is_visible": true},
    {"id": 2, "category_id": 1, "name": "badges/name.2", "asset": "Badge2", "rarity_id": 2, "level_id": 1, "is_mystery": true, "is_visible": true},
    {"id": 3, "category_id": 1, "name": "badges/name.3", "asset": "Badge3", "rarity_id": 3, "level_id": 1, "is_mystery": false, "is_visible": false},
    {"id": 4, "category_id": 1, "name": "badges/name.4", "asset": "Badge4", "rarity_id": 4, "level_id": 1, "is_mystery": false, "is_visible": false},
    {"id": 5, "category_id": 2, "name": "badges/name.5", "asset": "Badge5", "rarity_id": 1, "level_id": 1, "is_mystery": false, "is_visible": false}],
  "medalcategories": [{"id": 1, "name": "medals/category.Streak"}],
  "medals": [
    {"id": 11, "name": "medals/name.A", "description": "medals/description.A", "category_id": 1, "asset": "MedalA", "xp_multiplier": 1, "priority": 1, "is_mystery": false, "is_visible": true},
    {"id": 12, "name": "medals/name.B", "description": "medals/description.B", "category_id": 1, "asset": "MedalB", "xp_multiplier": 1, "priority": 1, "is_mystery": true, "is_visible": true},
    {"id": 13, "name": "medals/name.C", "description": "medals/description.C", "category_id": 1, "asset": "MedalC", "xp_multiplier": 1, "priority": 1, "is_mystery": false, "is_visible": false}]})";

// Builds the badges and medals screens from their real layouts and checks what they show, select,
// send and clear. The rig loads the static collection, gives the player some badges and a medal,
// binds the services in a container and creates the layouts from it; Build then instantiates a
// screen and hands it the cache and alerts. A test sets what else its screen needs, calls
// TransitionIn to fill it and selects tiles. Badge changes travel through the local server and
// come back as a signal that the rig records.
struct CollectionRig : test::BackendRig {
    zarvo::Container container;
    std::shared_ptr<data::BadgeChangedSignal> changed = std::make_shared<data::BadgeChangedSignal>();
    std::shared_ptr<zarvo::CustomColors> colors =
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load());
    // Stays empty until the constructor has made the bindings it is created from.
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    // Badge IDs received from the changed signal, in order, so that a missing or repeated
    // announcement shows up.
    std::vector<std::int32_t> announced;

    CollectionRig() {
        dataService->Configure(data::ParseRecord<data::StaticData>(Collection));
        auto& user = *cache->UserData;
        // Badge 1 is the equipped one at the start; a refused change must leave this value as it
        // is.
        user.Profile->BadgeID = 1;
        user.Preferences = std::make_shared<data::RemoteUserPreferences>();
        const auto owned = [](std::int32_t id, bool isOwned) {
            auto badge = std::make_shared<data::UserBadgeData>();
            badge->ID = id;
            badge->IsOwned = isOwned;
            return badge;
        };
        // Badge 4 has a record that says not owned, while badge 2 has no record at all. Both must
        // count as not owned, so the presence of a record is not enough.
        user.Badges = std::vector{owned(1, true), owned(3, true), owned(4, false)};
        auto medal = std::make_shared<data::UserMedalData>();
        // The earned medal is the invisible one, which lets the medals test show that earning it
        // neither reveals it nor adds to the completion count.
        medal->ID = 13;
        medal->Amount = 4;
        user.Medals = std::vector{medal};
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(dataService));
        container.Bind<data::BadgeChangedSignal>().AsSingle(changed);
        container.Bind<zarvo::CustomColors>().AsSingle(colors);
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<test::KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        // Created after the bindings above, because the layouts take their services from the
        // container, and then bound there themselves.
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        changed->Register(this, &CollectionRig::OnChanged);
    }
    // The signal is shared with the container and holds this rig's address, so the registration is
    // removed before the members are destroyed.
    ~CollectionRig() { changed->UnRegister(this, &CollectionRig::OnChanged); }
    void OnChanged(std::int32_t id) { announced.push_back(id); }
    // Returns null if the layout cannot be instantiated or its root lacks the requested component,
    // so callers assert on the result before using it.
    template <class Screen>
    Screen* Build(const char* layout) {
        engine::GameObject* root = layouts->Instantiate(layout, canvas.GetTransform());
        Screen* screen = root != nullptr ? root->GetComponent<Screen>() : nullptr;
        if (screen == nullptr) return nullptr;
        // The rig's own services, which the game's container injects.
        screen->PlayerCache = cache;
        screen->AlertService = alerts;
        return screen;
    }
    static std::string Text(const engine::ui::Text* text) {
        return text != nullptr ? text->GetText() : "<none>";
    }
};

TEST(BadgesScreen, ShowsOwnedOrVisibleBadgesFramesTheEquippedOneAndClearsItsAlert) {
    CollectionRig r;
    // Two alerts separate the cases: opening the screen clears the one on the equipped badge 1 and
    // must leave the one on badge 3.
    r.alerts->AddAlert(data::AlertType::Badge, 1);
    r.alerts->AddAlert(data::AlertType::Badge, 3);
    auto* screen = r.Build<BadgesView>("BadgesScreen");
    ASSERT_NE(screen, nullptr);
    screen->ClientAPIService = r.client;
    // Fills the screen from the cache, static data and alerts, so the services have to be assigned
    // before this call.
    screen->TransitionIn({.NewScreen = ScreenId::Badges});

    // Asserted because both category views are indexed below.
    ASSERT_EQ(screen->_badgeCategoryViews.size(), 2u);
    std::vector<std::int32_t> shown;
    // Inactive tiles are skipped, so the list holds what a player would see: badge 4, invisible
    // and not owned, must be missing from it.
    for (const auto* entry : screen->_badgeCategoryViews[0]->Entries())
        if (entry->GetGameObject().ActiveSelf()) shown.push_back(entry->BadgeID());
    EXPECT_EQ(shown, (std::vector<std::int32_t>{1, 2, 3})) << "an invisible badge shows once owned";
    EXPECT_FALSE(screen->_badgeCategoryViews[1]->GetGameObject().ActiveSelf()) << "nothing to show: hidden";
    // Badges 1 and 3 are owned out of the three shown. Badges 4 and 5 are hidden and must not
    // enter the total, or it would read "2 / 5".
    EXPECT_EQ(CollectionRig::Text(screen->_badgeCompletionText), "2 / 3");
    ASSERT_NE(screen->EquippedEntry(), nullptr);
    EXPECT_EQ(screen->EquippedEntry()->BadgeID(), 1);
    EXPECT_TRUE(screen->EquippedEntry()->EquippedFrame->ActiveSelf());
    EXPECT_FALSE(r.alerts->HasAlert(data::AlertType::Badge, 1)) << "the equipped badge's alert is cleared";
    EXPECT_TRUE(screen->FindEntry(3)->AlertMark->ActiveSelf()) << "another pending alert is marked";
    EXPECT_TRUE(r.server.Requests().empty()) << "opening sends nothing";

    // The mystery badge not owned: its tile and details keep the secret; selecting it changes nothing else.
    BadgeEntry* mystery = screen->FindEntry(2);
    ASSERT_TRUE(mystery->ShowsMystery());
    // The last argument is false for a badge not owned, so this selection updates the details but
    // must neither equip the badge nor send a request.
    screen->SelectEntry(*mystery, 2, false);
    EXPECT_EQ(CollectionRig::Text(screen->_selectedBadgeTitleText), "armory.mysterybadge");
    EXPECT_EQ(CollectionRig::Text(screen->_selectedBadgeRarityText), "armory.mysterybadgeinfo");
    EXPECT_EQ(screen->EquippedEntry()->BadgeID(), 1);
    EXPECT_TRUE(r.server.Requests().empty());
}

// Both outcomes run against a fresh rig. The screen must wait for the answer before it frames the
// badge, and must then frame the badge that was requested, not the one selected by that time.
TEST(BadgesScreen, AnOwnedBadgeIsEquippedOnlyWhenTheServerAgreesAndALateAnswerFramesItsOwnTile) {
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        CollectionRig r;
        // The route is set before the selection, so the request finds its prepared answer. The
        // accepted one echoes badge 3.
        r.server.Route("POST", test::BackendRig::Versioned("/api/user/edit/badge"),
                       accepted ? test::Json(200, R"({"success": true, "data": {"badge_id": 3}})")
                                : test::Json(500, R"({"success": false})"));
        auto* screen = r.Build<BadgesView>("BadgesScreen");
        ASSERT_NE(screen, nullptr);
        screen->ClientAPIService = r.client;
        screen->ServiceAvailable = nullptr;  // the rig's backend stands in for the game's
        screen->TransitionIn({.NewScreen = ScreenId::Badges});
        BadgeEntry* chosen = screen->FindEntry(3);
        // Selecting an owned badge that is not equipped starts the request; the answer is handled
        // later, while the rig is stepped.
        screen->SelectEntry(*chosen, 3, true);
        // Another tile is selected while the answer is on its way.
        screen->SelectEntry(*screen->FindEntry(2), 2, false);
        // Waits until the server has seen the request and stops the test otherwise, because
        // Requests()[0] is read below.
        ASSERT_TRUE(r.StepUntil([&] { return !r.server.Requests().empty(); }));
        // An accepted answer frames the badge whenever it lands (a busy machine may take longer than a
        // few frames); a refusal changes nothing, so it has nothing to wait for.
        if (accepted) r.StepUntil([&] { return screen->EquippedEntry()->BadgeID() == 3; });
        // The extra steps give a refusal time to be handled, so a wrong change would have a chance
        // to appear before the checks.
        r.Step(30);
        EXPECT_EQ(r.server.Requests()[0].Body.find("\"badge_id\":3") != std::string::npos, true)
            << r.server.Requests()[0].Body;
        // The framed tile, the cached profile and the signal have to agree: badge 3 in all three
        // when accepted, badge 1 and no announcement when refused.
        EXPECT_EQ(screen->EquippedEntry()->BadgeID(), accepted ? 3 : 1);
        EXPECT_EQ(r.cache->UserData->Profile->BadgeID, accepted ? 3 : 1);
        EXPECT_EQ(r.announced, accepted ? std::vector<std::int32_t>{3} : std::vector<std::int32_t>{});
        EXPECT_FALSE(screen->FindEntry(2)->Equipped()) << "the tile selected meanwhile is not framed";
    }
}

// Unlike an owned badge, a medal that is not visible stays out even when earned. Alerts go in two
// stages: the general one, ID 0, on opening, and a medal's own when that medal is selected.
TEST(MedalsScreen, ShowsVisibleMedalsWithTheirCountsAndClearsTheirAlerts) {
    CollectionRig r;
    r.alerts->AddAlert(data::AlertType::Medal, 0);
    r.alerts->AddAlert(data::AlertType::Medal, 11);
    auto* screen = r.Build<MedalsView>("MedalsScreen");
    ASSERT_NE(screen, nullptr);
    screen->TransitionIn({.NewScreen = ScreenId::Medals});

    std::vector<std::int32_t> shown;
    for (const auto* entry : screen->_medalCategoryViews[0]->Entries())
        if (entry->GetGameObject().ActiveSelf()) shown.push_back(entry->MedalID());
    EXPECT_EQ(shown, (std::vector<std::int32_t>{11, 12})) << "an invisible medal stays hidden, earned or not";
    // The total counts the visible medals 11 and 12, neither of them earned. Medal 13 was earned
    // four times but is hidden, so it adds to neither number.
    EXPECT_EQ(CollectionRig::Text(screen->_medalCompletionText), "0 / 2");
    // A count of zero reads "--" on the tile but "x0" in the details checked below.
    EXPECT_EQ(CollectionRig::Text(screen->_medalCategoryViews[0]->Entries()[0]->CountText), "--");
    EXPECT_FALSE(r.alerts->HasAlert(data::AlertType::Medal, 0)) << "the general medal alert goes on opening";
    EXPECT_TRUE(screen->_instructionsText->ActiveSelf());

    MedalEntry* first = screen->_medalCategoryViews[0]->Entries()[0];
    // Still marked after opening, which shows that clearing the general alert leaves this medal's
    // alert alone.
    EXPECT_TRUE(first->AlertMark->ActiveSelf());
    // Passes the medal's ID and its count of zero. The selection replaces the instructions with
    // the details and clears the alert for medal 11 in both the service and the tile.
    screen->SelectEntry(*first, 11, 0);
    EXPECT_FALSE(screen->_instructionsText->ActiveSelf());
    EXPECT_EQ(CollectionRig::Text(screen->_selectedMedalCountText), "x0");
    EXPECT_EQ(CollectionRig::Text(screen->_selectedMedalTitleText), "medals/name.A");
    EXPECT_FALSE(r.alerts->HasAlert(data::AlertType::Medal, 11));
    EXPECT_FALSE(first->AlertMark->ActiveSelf());
    // Medal 12 is a mystery with a count of zero, so its title gives the mystery term and not
    // "medals/name.B".
    screen->SelectEntry(*screen->_medalCategoryViews[0]->Entries()[1], 12, 0);
    EXPECT_EQ(CollectionRig::Text(screen->_selectedMedalTitleText), "profile.mysterymedal");

    // Entering again restores the instructions.
    screen->TransitionIn({.NewScreen = ScreenId::Medals});
    EXPECT_TRUE(screen->_instructionsText->ActiveSelf());
    // The earlier selection must be dropped as well, or the restored instructions would stand
    // beside a tile still treated as selected.
    EXPECT_EQ(screen->SelectedEntry(), nullptr);
}

}  // namespace
}  // namespace skyrend::ui
