// The valor road: its arithmetic (the slider per segment, the centring positions, the row states, the
// milestone it scrolls to, the pack display size), its row's texts and art over the reward types, built
// from the shipped row layout, and the screen in the game's own composition, opened by the home screen's
// valor meter, collecting against a local HTTP server with recorded replies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "online/client/GameSignals.h"
#include "support/ComposedMenus.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/HomeMeters.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/progression/ProgressionTestSupport.h"
#include "ui/progression/ValorRoad.h"
#include "ui/rewards/ItemRewardsScreen.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {
namespace {

using data::StoreBundleItemType;

// Builds a road in the order given, so callers list milestones by rising valor. Each reward is
// gold, a small type, and a test that needs another reward or the large flag changes the milestone
// afterwards.
MilestoneList Road(std::initializer_list<std::pair<int, int>> idAndValor) {
    MilestoneList list;
    for (auto [id, valor] : idAndValor) {
        auto m = std::make_shared<data::Milestone>();
        m->ID = id;
        m->ValorRequired = valor;
        m->ItemTypeID = static_cast<int>(StoreBundleItemType::Gold);
        list.push_back(m);
    }
    return list;
}

// Works through the slider on four milestones, so each owns a quarter whatever its valor distance.
// At valor 300 milestone 2 is reached, which gives 2/4, and 100 of the 200 points to milestone 3
// add half a quarter: 0.5 + 0.125 = 0.625. Beyond the last requirement the value stays at 1, as
// 5000 shows.
TEST(ValorRoadMath, TheSliderGivesEachMilestoneAnEqualShareReachedAtItsOwnEnd) {
    const MilestoneList road = Road({{1, 100}, {2, 200}, {3, 400}, {4, 800}});
    const struct {
        int Valor;
        float Value;
    } cases[] = {
        {0, 0.0f},     {50, 0.125f},  // before the first: 0 to its requirement over the first quarter
        {100, 0.25f},                 // exactly reached: its share is full, the next segment starts
        {150, 0.375f}, {300, 0.625f}, {799, 0.9994f}, {800, 1.0f}, {5000, 1.0f},
    };
    // Milestone k reached puts the slider at (k + 1) / N plus the way to the next one.
    for (const auto& c : cases)
        EXPECT_NEAR(valor_road::GetValorSliderValue(road, c.Valor, nullptr), c.Value, 0.002f) << c.Valor;

    // A single milestone is below the data set size the function asks for, yet it still returns
    // the plain fraction 50/100 and only logs the complaint. The empty road below has no count to
    // divide by, and it is called with a null log, so neither may be relied on there.
    skyrend::test::RecordingLog log;
    EXPECT_FLOAT_EQ(valor_road::GetValorSliderValue(Road({{1, 100}}), 50, &log), 0.5f);
    EXPECT_TRUE(log.Contains("Cannot calculate a slider value without a data set of size 2 or greater"));
    EXPECT_FLOAT_EQ(valor_road::GetValorSliderValue({}, 50, nullptr), 0.0f) << "an empty road stays at 0";
}

// The index passed in counts milestones from 0, while the content has one more row in front of the
// first milestone. Index i is therefore centred at (i + 1.5) row heights, and the result is that
// centre's share of the range the viewport's centre can travel.
TEST(ValorRoadMath, ScrollPositionsCentreARowAndClampAtTheEnds) {
    // 10 rows of 100 in a 300 wide viewport: the centre runs from 150 to 850.
    EXPECT_FLOAT_EQ(valor_road::ScrollPosition(300.0f, 1000.0f, 10, 0.0f), 0.0f) << "row 1 centred at 150";
    // Index 3 is centred at 4.5 * 100 = 450. The travel is 1000 - 300 = 700, so the position is
    // 300/700, about 0.43.
    EXPECT_NEAR(valor_road::ScrollPosition(300.0f, 1000.0f, 10, 3.0f), (450.0f - 150.0f) / 700.0f, 1e-5f);
    // Index 7 is centred at 850, the furthest the viewport's centre can go. With ten rows that
    // leaves one row before the first milestone and one after the last.
    EXPECT_FLOAT_EQ(valor_road::ScrollPosition(300.0f, 1000.0f, 10, 7.0f), 1.0f) << "the last milestone";
    // Index 8 would be centred at 950, which gives 800/700, so the result has to be clamped to 1.
    EXPECT_FLOAT_EQ(valor_road::ScrollPosition(300.0f, 1000.0f, 10, 8.0f), 1.0f);
    // With no content the travel would be 0 - 300, a negative divisor, so this input has to end at
    // 0 instead of going through the formula.
    EXPECT_FLOAT_EQ(valor_road::ScrollPosition(300.0f, 0.0f, 10, 3.0f), 0.0f) << "no content";
}

// EndIndex takes the ID of the last collected milestone and returns a position in the list, not an
// ID. ID 1 sits at index 0, so the answer is 1. ID 3 is already at the last index, 2, and stays
// there. An ID of 0 or one that is not in the list falls back to the start.
TEST(ValorRoadMath, TheRoadScrollsToTheMilestoneAfterTheLastCollected) {
    const MilestoneList road = Road({{1, 100}, {2, 200}, {3, 400}});
    EXPECT_EQ(valor_road::EndIndex(road, 0), 0) << "nothing collected";
    EXPECT_EQ(valor_road::EndIndex(road, 1), 1);
    EXPECT_EQ(valor_road::EndIndex(road, 3), 2) << "all collected: the last";
    EXPECT_EQ(valor_road::EndIndex(road, 9), 0) << "no such milestone";
}

// Two separate inputs decide a row's state: the highest valor ever reached unlocks it, and the
// last collected ID marks it and those before it as collected. Current valor plays no part, so
// losing valor does not lock a milestone again.
TEST(ValorRoadMath, RowsUnlockByTheHighestValorAndOnlyTheOneAfterTheLastCollectedIsNext) {
    const MilestoneList road = Road({{1, 100}, {2, 200}, {3, 400}, {4, 800}});
    struct Case {
        int Highest, Last;
        // Per milestone: C collected, N next to complete, U unlocked not next, G next goal, L locked.
        std::string States;
    };
    // With highest 450 and nothing collected, 100, 200 and 400 are unlocked and 800 is not. The
    // first unlocked one is next, the other two wait as U, and 800 is the goal, hence NUUG. Once 2
    // is collected the third moves up to next, hence CCNG.
    const Case cases[] = {
        {0, 0, "GLLL"},    // a new player: the first is the next goal
        {100, 0, "NGLL"},  // reached exactly: collectable; the first locked one after it is the goal
        {450, 0, "NUUG"},  // several unlocked: only the first is next
        {450, 2, "CCNG"}, {900, 4, "CCCC"},  // all collected: none is next
    };
    for (const Case& c : cases) {
        std::string got;
        for (std::size_t i = 0; i < road.size(); ++i) {
            const auto s = valor_road::StateOf(road, i, c.Highest, c.Last);
            // The goal is tested before the lock because a goal row can be locked as well; the
            // other way round it would read as L. A row with none of the four flags is unlocked
            // and waiting its turn.
            got += s.Collected ? 'C' : s.NextToComplete ? 'N' : s.NextGoal ? 'G' : s.Locked ? 'L' : 'U';
        }
        EXPECT_EQ(got, c.States) << "highest " << c.Highest << ", last " << c.Last;
    }
    // Large: the milestone's own flag, or a reward that is not one of the small types.
    road[0]->ItemTypeID = static_cast<int>(StoreBundleItemType::Weapon);
    road[1]->IsLarge = true;
    EXPECT_TRUE(valor_road::StateOf(road, 0, 0, 0).Large);
    EXPECT_TRUE(valor_road::StateOf(road, 1, 0, 0).Large);
    // The control case: gold without the flag stays small, even though its neighbours have been
    // made large.
    EXPECT_FALSE(valor_road::StateOf(road, 2, 0, 0).Large);
}

// A stored size of 0 is a real size and opens as Small, so a pack that cannot be found needs the
// separate value None. Size 2 opens as Large.
TEST(ValorRoadMath, APackOpensAtItsSizePlusOneAndAMissingPackAtNone) {
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    data::DataService data(log);
    data.Configure(
        data::ParseRecord<data::StaticData>(R"({"packs": [{"id": 4, "size": 2}, {"id": 5, "size": 0}]})"));
    EXPECT_EQ(valor_road::GetPackDisplaySize(&data, StoreBundleItemType::Pack, 4, log.get()),
              PackDisplaySize::Large);
    EXPECT_EQ(valor_road::GetPackDisplaySize(&data, StoreBundleItemType::Pack, 5, log.get()),
              PackDisplaySize::Small);
    // ID 4 exists as a pack, but the reward is gold: the type is what counts, so an ID shared with
    // a pack must not give it a pack's size.
    EXPECT_EQ(valor_road::GetPackDisplaySize(&data, StoreBundleItemType::Gold, 4, log.get()),
              PackDisplaySize::None);
    // An unknown pack is not fatal: the caller gets None and the log names the ID.
    EXPECT_EQ(valor_road::GetPackDisplaySize(&data, StoreBundleItemType::Pack, 9, log.get()),
              PackDisplaySize::None);
    EXPECT_TRUE(log->Contains("Could not find pack id: 9"));
}

// Static data for every reward type a row can show.
constexpr const char* RewardDocument = R"({
    "weapontypes": [{"id": 10, "name": "type.Blaster", "is_primary": true}],
    "weapons": [{"id": 101, "name": "weapon.BlasterMod", "weapon_type_id": 10, "rarity_id": 2}],
    "perks": [{"id": 31, "name": "perk.Shield", "rarity_id": 1}],
    "avatartypes": [{"id": 3, "name": "pilot/type.Scout"}],
    "avatars": [{"id": 7, "name": "pilot.Scout", "avatar_type_id": 3, "rarity_id": 3}],
    "badges": [{"id": 5, "name": "badge.Star", "rarity_id": 4}],
    "jets": [{"id": 9, "name": "jet.Comet", "rarity_id": 2}],
    "packs": [{"id": 4, "size": 1}, {"id": 6, "size": 7}],
    "packcycles": [{"id": 2, "size": 0}],
    "mutators": [{"id": 8, "name": "mutator.LowGravity"}],
    "leagues": [{"id": 2, "name": "leagues/name.2", "tier": "II", "asset": "League2", "valor_required": 200,
                 "reward_paragon": 10},
                {"id": 3, "name": "leagues/name.3", "tier": "III", "asset": "League3", "valor_required": 300,
                 "reward_paragon": 0}]})";

// Builds one row from its layout on top of the armory rig, with the reward document as static
// data. If the layout or its component cannot be found, entry stays null, so each test asserts it
// before using the helpers; Shown dereferences root without a check.
struct EntryRig : test::ArmoryScreenRig {
    engine::GameObject* root = nullptr;
    ValorRoadEntry* entry = nullptr;
    EntryRig() : ArmoryScreenRig(RewardDocument) {
        root = Build("ValorRewardEntry_Normal");
        entry = root != nullptr ? root->GetComponent<ValorRoadEntry>() : nullptr;
    }
    std::string Text(const char* path) const {
        const auto* text = At<engine::ui::Text>(root, path);
        return text == nullptr                             ? "<none>"
               : text->GetGameObject().ActiveInHierarchy() ? text->GetText()
                                                           : "<hidden>";
    }
    bool Shown(const char* path) const {
        engine::GameObject* node = FindUiNode(*root, path);
        return node != nullptr && node->ActiveInHierarchy();
    }
};

// One row is populated again for each type in turn, so a case also checks that nothing is left
// over from the one before. Where the theme follows the item's rarity, the weapon of 2 gives Rare,
// the avatar of 3 Epic and the badge of 4 Legendary.
TEST(ValorRoadEntryTest, EachRewardTypeHasItsTitleLoreNameAndTheme) {
    EntryRig rig;
    ASSERT_NE(rig.entry, nullptr);
    using T = StoreBundleItemType;
    using C = ValorRoadEntry::ColorTheme;
    // Amount rewards show the 25 passed to Populate as their title, while item rewards take a
    // localization key and, where they have one, a name. Pack titles count from one, so size 0
    // gives pack.tier1 and size 1 gives pack.tier2.
    const struct {
        T Type;
        int ID;
        std::string Title, Lore, Name;
        std::optional<C> Theme;
    } cases[] = {
        {T::Paragon, 0, "25", "valorroad.loreparagon", "", C::Paragon},
        {T::Gold, 0, "25", "valorroad.loregold", "", C::Gold},
        {T::Weapon, 101, "store.abstractmod[type.Blaster]", "valorroad.loreweapon", "weapon.BlasterMod",
         C::Rare},
        {T::WeaponType, 10, "valorroad.newweapon", "valorroad.loreweapontype", "type.Blaster", C::Rare},
        {T::PerkBlueprint, 31, "valorroad.newperk", "valorroad.lorenewperk", "perk.Shield", C::Rare},
        {T::Avatar, 7, "store.abstractskin[pilot/type.Scout]", "valorroad.loreavatar", "pilot.Scout",
         C::Epic},
        {T::Badge, 5, "valorroad.newbadge", "valorroad.lorebadge", "badge.Star", C::Legendary},
        {T::PackCycle, 2, "pack.tier1", "valorroad.lorepack", "", C::Generic},
        {T::Pack, 4, "pack.tier2", "valorroad.lorepack", "", C::Generic},
        {T::Pack, 6, "", "valorroad.lorepack", "", C::Generic},  // a size outside 0..2: no title
        {T::AvatarType, 3, "valorroad.newpilot", "valorroad.loreavatartype", "pilot/type.Scout", C::Rare},
        {T::Jet, 9, "valorroad.newjet", "valorroad.lorejet", "jet.Comet", C::Rare},
        {T::ShardsDoubler, 0, "25", "valorroad.loreshardsdoubler", "", C::Shards},
        {T::Mutator, 8, "valorroad.newmutator", "valorroad.loremutator", "mutator.LowGravity", C::Generic},
        {T::Shards, 0, "", "", "", std::nullopt},  // no road reward: nothing, logged
    };
    for (const auto& c : cases) {
        // Cleared first because the last case expects no theme at all; without the reset, the
        // mutator's theme from the case before could still stand there.
        rig.entry->Theme.reset();
        // The four flags after the required valor are, in order, unlocked, collected, next to
        // complete and next goal. The rows here are large, unlocked and not collected, so the
        // title is not blanked as it is for a collected small reward.
        rig.entry->Populate(1, true, c.Type, c.ID, 100, true, false, false, false, nullptr, 25);
        const std::string what = std::to_string(static_cast<int>(c.Type)) + "/" + std::to_string(c.ID);
        EXPECT_EQ(rig.Text("Root/Title"), c.Title) << what;
        // The lore is asked for directly because the panel that shows it stays closed until
        // SetLoreActive opens it.
        EXPECT_EQ(rig.entry->UnlockTextOf(c.Type, c.ID, 25).Lore, c.Lore) << what;
        // An empty name hides its node, whereas an empty title leaves the node active with no
        // text. The two columns therefore treat an empty string differently.
        EXPECT_EQ(rig.Text("Root/RewardName"), c.Name.empty() ? "<hidden>" : c.Name) << what;
        EXPECT_EQ(rig.entry->Theme, c.Theme) << what;
        EXPECT_EQ(rig.Shown("Root/Reward"), c.Type != T::PackCycle && c.Type != T::Shards)
            << what << ": its art";
    }
    // A badge rarity of 0 (a missing badge) gives the shards theme.
    EXPECT_EQ(ValorRoadEntry::ThemeFromRarity(0), ValorRoadEntry::ColorTheme::Shards);
}

// The same row goes through collected, next, goal and dummy without being rebuilt. Each Populate
// has to switch off what the one before switched on, such as the league marker.
TEST(ValorRoadEntryTest, StateMarksTheCollectedSmallTitleTheLeagueAndTheLore) {
    EntryRig rig;
    ASSERT_NE(rig.entry, nullptr);
    const auto leagues = rig.dataService->Leagues();
    ASSERT_TRUE(leagues && leagues->size() == 2);
    // A collected small reward shows no title; a collected large one keeps it.
    rig.entry->Populate(1, false, StoreBundleItemType::Gold, 0, 200, true, true, false, false,
                        (*leagues)[0].get(), 50);
    EXPECT_EQ(rig.Text("Root/Title"), "");
    EXPECT_TRUE(rig.Shown("Root/Collected"));
    // The notch carries the valor requirement passed in, not the milestone's ID.
    EXPECT_EQ(rig.Text("Notch/Requirement"), "200");
    EXPECT_EQ(rig.Text("Notch/League/Numeral"), "II");
    EXPECT_EQ(rig.Text("Notch/League/SeasonReward"), "<sprite name=\"EmojiParagon\">10");
    rig.entry->Populate(1, true, StoreBundleItemType::Gold, 0, 300, true, true, false, false,
                        (*leagues)[1].get(), 50);
    EXPECT_EQ(rig.Text("Root/Title"), "50");
    EXPECT_TRUE(rig.Shown("Notch/League")) << "a league without paragon still shows its marker";
    EXPECT_EQ(rig.Text("Notch/League/SeasonReward"), "<hidden>");

    // Next to complete: the status invites a collect. The null league must also hide the marker
    // that the previous call left showing.
    rig.entry->Populate(2, false, StoreBundleItemType::Gold, 0, 400, true, false, true, false, nullptr, 50);
    EXPECT_EQ(rig.Text("Root/Status"), "valorroad.collect");
    EXPECT_TRUE(rig.Shown("Root/CollectNow"));
    EXPECT_FALSE(rig.Shown("Notch/League"));
    // A goal is still locked, so the lock and the goal status show together. The lore panel stays
    // closed until it is asked for.
    rig.entry->Populate(3, false, StoreBundleItemType::Gold, 0, 500, false, false, false, true, nullptr, 50);
    EXPECT_EQ(rig.Text("Root/Status"), "valorroad.nextgoal");
    EXPECT_TRUE(rig.Shown("Root/Locked"));
    EXPECT_FALSE(rig.Shown("Root/LorePanel"));
    rig.entry->SetLoreActive(true);
    EXPECT_TRUE(rig.Shown("Root/LorePanel"));
    EXPECT_EQ(rig.Text("Root/LorePanel/Lore"), "valorroad.loregold");

    // Dummy rows have no reward. Given a number, the row keeps its notch, as here with 0; without
    // one, the notch goes as well.
    rig.entry->PopulateAsDummy(0);
    EXPECT_FALSE(rig.Shown("Root"));
    EXPECT_TRUE(rig.Shown("Notch"));
    rig.entry->PopulateAsDummy();
    EXPECT_FALSE(rig.Shown("Notch"));
}

// The valor road of the composed game (offline), opened by the home screen's valor meter over a player
// with valor 250 (highest 450) who collected milestone 1 of the shipped road (100, 200, 300, 400...), its
// collects sent through a backend client of its own to the local server.
class ComposedValorRoad : public test::ComposedRoadTest {
protected:
    // The signal comes from the project container and holds a pointer to this fixture, so the
    // handler is removed before the fixture goes. The pointer is null if Open failed early. The
    // preference is stored outside the fixture and would otherwise carry over into later tests.
    ~ComposedValorRoad() override {
        if (signal) signal->UnRegister(this, &ComposedValorRoad::OnCollected);
        engine::PlayerPrefs::DeleteKey(ValorView::LastValorCollectablesSeen);
    }

    // Brings the game to an open, settled road, or returns null at the first step that fails, so
    // callers assert the result. The order matters: the player and the start screen are set before
    // the menus load, and the client is swapped before the meter is pressed. With online false,
    // the composed client and availability check stay as they are.
    ValorRoadMenu* Open(std::optional<data::test::CannedReply> reply, bool online = true) {
        const auto cache = _project.Get<data::PlayerCache>();
        if (!cache) return nullptr;
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->Valor = 250;
        user->Profile->ValorHighest = 450;
        user->Profile->LastMilestoneID = 1;
        cache->UpdateUserData(user);
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        const auto controller = Controller();
        auto* road =
            controller ? dynamic_cast<ValorRoadMenu*>(controller->GetMenuById(ScreenId::ValorRoad)) : nullptr;
        if (road == nullptr) return nullptr;
        signal = _project.Get<online::MilestoneCollectedSignal>();
        if (signal) signal->Register(this, &ComposedValorRoad::OnCollected);
        if (online) {
            Connect();
            // Without a reply no route is set, which leaves the test free to install its own
            // handler once Open has returned.
            if (reply)
                server.Route("POST", backend->Versioned("/api/user/milestone/collect"), std::move(*reply));
            road->ClientAPIService = backend->client;
            road->ServiceAvailable = [] { return true; };
        }
        // Being on the screen is not enough: the road scrolls by itself on opening, so the wait
        // also covers the end of that scroll before rows are pressed.
        const bool shown = PressOnHome("TopBar/Valor/Collect_Button", [&] {
            return controller->CurrentScreen() == ScreenId::ValorRoad && !road->Scrolling();
        });
        return shown ? road : nullptr;
    }
    BlockingMessage* Toast() const {
        const auto overlays = _project.Get<OverlayLayer>();
        return overlays ? overlays->Message : nullptr;
    }

public:
    // Failed collects are recorded too, so the length of the list counts how often the signal
    // fired and the last entry gives the latest outcome.
    void OnCollected(const data::CollectMilestoneResponse& response) {
        collected.push_back(response.Success());
    }

protected:
    // Kept so that the destructor can unregister; it stays null until Open has fetched it.
    std::shared_ptr<online::MilestoneCollectedSignal> signal;
    std::vector<bool> collected;
};

TEST_F(ComposedValorRoad, TheMeterOpensTheRoadAtTheNextMilestoneAndMarksTheCollectablesSeenOnThePress) {
    // Starts from 0 and is read back with -1 as the default, so a 3 can only have been written
    // while the road was being opened.
    engine::PlayerPrefs::SetInt(ValorView::LastValorCollectablesSeen, 0);
    ValorRoadMenu* road = Open(std::nullopt);
    ASSERT_NE(road, nullptr);
    // Milestones 2, 3 and 4 are reached by the highest valor: three waiting when the meter was pressed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ValorView::LastValorCollectablesSeen, -1), 3);
    // Row numbers match the milestone IDs on this road, since the first milestone is row 1 and not
    // row 0.
    ValorRoadEntry* next = road->Row(2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ID, 2);
    EXPECT_TRUE(next->IsNextToComplete);
    // Milestone 3 (300) lies above the current valor but below the highest: unlocked.
    ValorRoadEntry* third = road->Row(3);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsUnlocked);
    EXPECT_FALSE(third->IsNextToComplete);
}

// Follows a successful collect from press to rewards screen: an out-of-turn press is stopped
// before the network, the right one sends a single request, and the reply then updates the cached
// player, fires the signal and fills the rewards context.
TEST_F(ComposedValorRoad, ACollectNamesNoMilestoneAndHandsTheItemsToTheRewardsScreen) {
    ValorRoadMenu* road = Open(data::test::CannedReply{200, R"({"success": true,
        "inventory": [{"path": "profile.last_milestone_id", "amount": 2}],
        "data": [{"type": 13, "rarity": 0, "id": 0, "amount": 10, "rolled_type": 0, "rolled_id": 0},
                 {"type": 2, "rarity": 0, "id": 0, "amount": 100, "rolled_type": 0, "rolled_id": 0}]})"});
    ASSERT_NE(road, nullptr);
    const auto controller = Controller();
    ValorRoadEntry* third = road->Row(3);
    ASSERT_NE(third, nullptr);
    road->OnEntryPressed(*third);
    EXPECT_NE(ToastText().find("order"), std::string::npos) << "not the next one: nothing is sent";
    EXPECT_TRUE(server.Requests().empty());

    // Milestone 2 follows the collected milestone 1, so this press does go out.
    road->OnEntryPressed(*road->Row(2));
    ASSERT_TRUE(FrameUntil([&] { return controller->CurrentScreen() == ScreenId::ItemRewards; }));
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto body = nlohmann::json::parse(server.Requests()[0].Body);
    EXPECT_EQ(body.dump().find("milestone"), std::string::npos)
        << "the server collects the next one: " << body.dump();
    const RewardsMenuContext& context = road->RewardsContext();
    EXPECT_TRUE(context.IsValorRoadItem);
    // The reply gives both items a rarity of 0. The first keeps it and reads as Invalid, while the
    // second is raised to Common on the way into the context.
    ASSERT_EQ(context.Rewards.size(), 2u);
    EXPECT_EQ(context.Rewards[0].Rarity, zarvo::ItemRarity::Invalid) << "shards keep their rarity";
    EXPECT_EQ(context.Rewards[1].Rarity, zarvo::ItemRarity::Common) << "gold of a small milestone";
    EXPECT_EQ(context.Size, PackDisplaySize::None);
    EXPECT_EQ(collected, std::vector<bool>{true});
    // The new value comes from the reply's inventory entry for profile.last_milestone_id, so the
    // cached player moves from 1 to 2 without being loaded again.
    EXPECT_EQ(_project.Get<data::PlayerCache>()->UserData->Profile->LastMilestoneID, 2);
    // Only a successful collect switches the scroll type; the failures in the next test leave it
    // at InitialScroll.
    EXPECT_EQ(_project.Get<ValorRoadContext>()->ScrollType, ValorRoadAutoScrollType::CollectScroll);
}

// Covers two kinds of failure, an error reply with a readable message and a body that cannot be
// parsed. In both the player stays on the road, sees a toast and can press again.
TEST_F(ComposedValorRoad, ARefusedOrGarbledCollectToastsStaysAndStillFiresTheSignal) {
    // The first collect is refused with the server's message, the second answered with no JSON at all.
    int calls = 0;
    ValorRoadMenu* road = Open(std::nullopt);
    ASSERT_NE(road, nullptr);
    // Set after Open because the versioned path needs the backend, which exists only once Open has
    // connected.
    server.Route(
        "POST", backend->Versioned("/api/user/milestone/collect"), [&](const data::test::ReceivedRequest&) {
            return ++calls == 1
                       ? test::Json(400, R"({"status": 400, "message": "api/milestone.notavailable"})")
                       : data::test::CannedReply{502, "<html>bad gateway</html>", "text/html"};
        });
    const auto controller = Controller();
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        // Hidden before each attempt so that the toast of the first failure cannot pass for that
        // of the second.
        Toast()->Hide();
        road->OnEntryPressed(*road->Row(2));
        // Waits for the signal and not for the toast, since the signal has to fire on failure as
        // well.
        ASSERT_TRUE(FrameUntil([&] { return collected.size() == attempt; })) << attempt;
        EXPECT_FALSE(collected.back()) << attempt;
        EXPECT_FALSE(ToastText().empty()) << attempt;
        EXPECT_EQ(controller->CurrentScreen(), ScreenId::ValorRoad) << attempt;
        EXPECT_FALSE(road->CollectPending()) << "the same row can be pressed again";
    }
    // One request for each press: a failed collect is not repeated by itself.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(_project.Get<ValorRoadContext>()->ScrollType, ValorRoadAutoScrollType::InitialScroll);
}

// Unlike a refused collect, an offline press never becomes a request, so no signal fires, not even
// one that reports failure, and nothing is left pending.
TEST_F(ComposedValorRoad, OfflineACollectToastsThatTheServiceIsAway) {
    ValorRoadMenu* road = Open(std::nullopt, false);
    ASSERT_NE(road, nullptr);
    road->OnEntryPressed(*road->Row(2));
    EXPECT_FALSE(ToastText().empty());
    EXPECT_FALSE(road->CollectPending());
    EXPECT_TRUE(collected.empty());
}

}  // namespace
}  // namespace skyrend::ui
