// The pack and blueprint screens. The pack text: its lines by item kind (amounts, re-rolls, blueprint
// progress and the unlock form, unsupported kinds, the missing context). The blueprint bar: its start, its
// fill at the set rate with the counting text, "Max" only on a full bar, one fill per reward, a new reward
// stopping a running fill, and a set that needs no blueprints. The summary entry: its kind and duplicate
// state, its two-layer bar from the count before the pack and "BlueprintsMax" only on a full set. In the
// running menus: the pack text screen and collect, the blueprint complete screen's titles and picture for a
// weapon and an ultimate, the error of another reward kind, the bounty box moving on to it once a blueprint
// set completes, and the item rewards screen filling the bar of a blueprint reward.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/PlayerWeaponData.h"
#include "data/webservices/UserData.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/CustomColors.h"
#include "hud/feed/CoinFountainFactory.h"
#include "hud/feed/MenuFountainPool.h"
#include "hud/overlays/KillStreakView.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/BountyBox.h"
#include "ui/rewards/ItemRewardsScreen.h"
#include "ui/rewards/PackOpening.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {
namespace {

using data::StoreBundleItemType;
using zarvo::ItemRarity;

// Answers the context interface from plain members, so a test sets items, counts and games played
// directly. An id missing from either map counts as 0 blueprints, which lets most cases leave the
// maps empty.
class FakePackContext final : public IPackOpenContext {
public:
    const std::vector<data::PackItemData>& Items() const override { return items; }
    void SetItems(std::vector<data::PackItemData> value) override { items = std::move(value); }
    std::int32_t TotalGames() const override { return totalGames; }
    std::int32_t GetPerkBlueprintCount(std::int32_t id) const override { return Count(perks, id); }
    std::int32_t GetWeaponTypeBlueprintCount(std::int32_t id) const override { return Count(types, id); }

    std::vector<data::PackItemData> items;
    std::int32_t totalGames = 0;
    std::map<std::int32_t, std::int32_t> perks, types;

private:
    static std::int32_t Count(const std::map<std::int32_t, std::int32_t>& counts, std::int32_t id) {
        const auto found = counts.find(id);
        return found != counts.end() ? found->second : 0;
    }
};

// Leaves the rolled kind and rolled id at their defaults. A test that needs a duplicate sets those
// two fields on the returned item itself.
data::PackItemData Item(StoreBundleItemType type, ItemRarity rarity, std::int32_t id, std::int32_t amount) {
    return {.Type = type, .Rarity = rarity, .ID = id, .Amount = amount};
}

// The game data argument is null throughout, so the table keeps to kinds whose line needs no name
// lookup. An id of 0 on a blueprint or weapon kind marks a re-roll: the line then starts with
// "Gold" and the amount instead of the item's own kind, followed by a green note. A kind the text
// cannot show still gets its own line.
TEST(PackOpenTextTest, OneLinePerItemByItsKind) {
    const std::string green = "<color=#" + zarvo::ColorExtensions::ToHex(engine::Color::Green()) + ">";
    const struct {
        const char* name;
        data::PackItemData item;
        std::string line;
    } cases[] = {
        {"gold", Item(StoreBundleItemType::Gold, ItemRarity::Common, 0, 250), "Gold: 250 (Common)"},
        {"a shard doubler", Item(StoreBundleItemType::ShardsDoubler, ItemRarity::Epic, 3, 2),
         "ShardsDoubler: 2 (Epic)"},
        {"a perk blueprint re-roll", Item(StoreBundleItemType::PerkBlueprint, ItemRarity::Rare, 0, 50),
         "Gold: 50 (Rare) " + green + "(perk blueprint re-roll)</color>"},
        {"a weapon re-roll", Item(StoreBundleItemType::Weapon, ItemRarity::Legendary, 0, 80),
         "Gold: 80 (Legendary) " + green + "(weapon re-roll)</color>"},
        {"a kind the text does not show", Item(StoreBundleItemType::Pack, ItemRarity::Common, 2, 1),
         "Pack: Unsupported item type: Pack"},
    };
    for (const auto& c : cases) {
        FakePackContext context;
        context.items = {c.item};
        EXPECT_EQ(PackOpenText(&context, nullptr, nullptr, nullptr), "PACK OPEN\nYOU GOT:\n" + c.line)
            << c.name;
    }
    // Each item line brings its own leading line break, so an empty pack ends right after the
    // colon with no trailing break.
    FakePackContext empty;
    EXPECT_EQ(PackOpenText(&empty, nullptr, nullptr, nullptr), "PACK OPEN\nYOU GOT:");
    skyrend::test::RecordingLog log;
    // A missing context is told apart from an empty pack: it gives an empty string, without even
    // the header, and exactly one log entry.
    EXPECT_EQ(PackOpenText(nullptr, nullptr, nullptr, &log), "");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Text, "There were no pack items to show");
}

// Members are built in the order they are declared, and that order matters: the engine takes the
// input system, and the objects are created once the engine exists. On the way out the engine goes
// before the input it was given. The rig holds the objects and components by reference only.
struct BarRig {
    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    engine::GameObject& object = engine::GameObject::Create("Bar");
    engine::ui::Slider& slider = object.AddComponent<engine::ui::Slider>();
    engine::ui::Text& amount = engine::GameObject::Create("Amount").AddComponent<engine::ui::Text>();
    engine::ui::Image& fill = engine::GameObject::Create("Fill").AddComponent<engine::ui::Image>();
    engine::Animator& animator = object.AddComponent<engine::Animator>();
    BlueprintSlider& bar = object.AddComponent<BlueprintSlider>();
    int ticks = 0;
    std::set<std::string> texts;

    BarRig() {
        animator.SetController(hud::FlagController({{"Rarity", engine::AnimatorParameterType::Int},
                                                    "Count",
                                                    {"Max", engine::AnimatorParameterType::Trigger}}));
        bar._slider = &slider;
        bar._blueprintRequiredAmountText = &amount;
        bar._sliderFillImage = &fill;
        bar._rarityAnimator = &animator;
        // The bar's own frame time is pinned to the same 0.1 s that Run passes to the engine, so
        // the number of frames a fill takes depends on the distance alone and not on the machine.
        bar.FrameTime = [] { return 0.1f; };
        // Tick is counted so that a test can tell how many frames really raised the bar, apart
        // from how many frames the engine ran.
        bar.Tick = [this] { ++ticks; };
    }
    // Frames until the fill ends (at most `limit`).
    int Run(int limit = 200) {
        // The label is read once before the first step, or the starting count would be missed, and
        // again after each step before the end check, so the final count is caught too. At least
        // one frame always runs, even when nothing is filling. A fill that never ends stops at the
        // limit, and the caller's own check of Filling then fails.
        int frames = 0;
        texts.insert(amount.GetText());
        while (frames < limit) {
            engine->Step(0.1f);
            ++frames;
            texts.insert(amount.GetText());
            if (!bar.Filling()) break;
        }
        return frames;
    }
};

TEST(BlueprintSliderTest, FillsFromTheOldCountToTheNewAtItsRateAndMarksOnlyAFullBar) {
    const struct {
        const char* name;
        std::int32_t from, to, needed;
        float start, target;
        int fillFrames;  // frames of 0.1 s that raise the bar
        // Holds the exact set of labels seen during the fill, so a skipped count fails as surely
        // as one beyond the set, such as "12/10". At 0.0125 of a bar a frame, a set of 10 moves by
        // 0.125 blueprints a frame, slowly enough for each whole count to show.
        std::set<std::string> texts;
        bool max;
    } cases[] = {
        {"3 to 5 of 10", 3, 5, 10, 0.3f, 0.5f, 16, {"3/10", "4/10", "5/10"}, false},
        {"8 to 12 of 10: held at full", 8, 12, 10, 0.8f, 1.0f, 16, {"8/10", "9/10", "10/10"}, true},
        {"2 and 5 more of 7",
         2,
         7,
         7,
         2.0f / 7.0f,
         1.0f,
         58,
         {"2/7", "3/7", "4/7", "5/7", "6/7", "7/7"},
         true},
    };
    for (const auto& c : cases) {
        BarRig rig;
        const engine::Color rare{0.2f, 0.4f, 1.0f, 1.0f};
        // The count before and after the reward, the size of the set, the rarity and its colour,
        // then the item id. The call places the bar at its start and works out the target; nothing
        // moves until the fill is started.
        rig.bar.InitializeSlider(c.from, c.to, c.needed, ItemRarity::Rare, rare, 42);
        EXPECT_NEAR(rig.slider.value(), c.start, 1e-5f) << c.name;
        EXPECT_NEAR(rig.bar.TargetFill(), c.target, 1e-5f) << c.name;
        EXPECT_EQ(rig.fill.color, rare) << c.name;
        rig.bar.StartFillSlider();
        // The counting flag is up as soon as the fill starts, before any frame has run, and must
        // be down again once it ends.
        EXPECT_TRUE(rig.animator.GetBool("Count")) << c.name;
        rig.Run();
        EXPECT_FALSE(rig.bar.Filling()) << c.name;
        EXPECT_NEAR(rig.ticks, c.fillFrames, 1) << c.name;
        // Compared as equal and not merely near: the last step has to land on the target itself,
        // although whole steps of 0.0125 need not add up to it, as with 2/7 to 7/7.
        EXPECT_FLOAT_EQ(rig.slider.value(), c.target) << c.name;
        EXPECT_EQ(rig.texts, c.texts) << c.name;
        EXPECT_FALSE(rig.animator.GetBool("Count")) << c.name;
        EXPECT_EQ(rig.animator.GetBool("Max"), c.max) << c.name;
    }
}

TEST(BlueprintSliderTest, OneFillPerRewardAndANewRewardStopsARunningFill) {
    BarRig rig;
    rig.bar.InitializeSlider(3, 5, 10, ItemRarity::Common, engine::Color::White(), 7);
    rig.bar.StartFillSlider();
    rig.engine->Step(0.1f);
    rig.bar.StartFillSlider();  // a second start changes nothing
    rig.Run();
    EXPECT_NEAR(rig.ticks, 16, 1);
    // A finished fill cannot be started again for the same reward. Only another InitializeSlider
    // makes the bar ready for a new one.
    rig.bar.StartFillSlider();
    EXPECT_FALSE(rig.bar.Filling()) << "the fill of this reward has run";

    rig.bar.InitializeSlider(1, 9, 10, ItemRarity::Epic, engine::Color::White(), 8);
    rig.bar.StartFillSlider();
    rig.engine->Step(0.1f);
    // Reward 9 arrives one frame into the fill of reward 8. Had the old fill kept running, it
    // would go on raising the bar towards 9/10, so both the value and the label must already show
    // the new start of 0/10 here.
    rig.bar.InitializeSlider(0, 4, 10, ItemRarity::Epic, engine::Color::White(), 9);
    EXPECT_FALSE(rig.bar.Filling());
    EXPECT_FLOAT_EQ(rig.slider.value(), 0.0f);
    EXPECT_EQ(rig.amount.GetText(), "0/10");
    // A fountain's first blueprint fills only the bar of its own reward.
    rig.bar.OnFirstParticleArrived(8);
    // Id 8 belongs to the reward that was replaced, id 9 to the one now on the bar. The id given
    // to InitializeSlider is what decides whether an arrival counts.
    EXPECT_FALSE(rig.bar.Filling());
    rig.bar.OnFirstParticleArrived(9);
    EXPECT_TRUE(rig.bar.Filling());
}

// The bar with the menus' fountains: blueprints fly from the reward's picture into the bar.
struct FountainBarRig : BarRig {
    // The base rig is built first, so the engine already exists when this layer and the picture
    // are created. The layer carries the name that the menus use for their fountains, and the pool
    // is given its transform.
    engine::GameObject& layer = engine::GameObject::Create(hud::CoinFactoryInstaller::MenuLayerName);
    engine::GameObject& picture = engine::GameObject::Create("Picture");
    // One signal is shared by the pool and the rig: the pool receives it for its fountains, and
    // the rig listens to it to learn when a particle lands and of which type.
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal> arrivals =
        std::make_shared<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>();
    std::shared_ptr<hud::CoinFountainFactory> fountains;
    std::vector<presentation::ParticleAttractor::ParticleType> arrived;
    void OnArrival(presentation::ParticleAttractor::ParticleType type) { arrived.push_back(type); }

    FountainBarRig() {
        picture.GetTransform().SetPosition({0, 300, 0});
        object.GetTransform().SetPosition({0, -100, 0});
        arrivals->Register(this, &FountainBarRig::OnArrival);
        fountains = hud::test::MenuFountainPool(&layer.GetTransform(), arrivals);
        bar._blueprintParticleSource = &picture;
        bar.CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
        // Fixed pins the lookup to this rig's own pool. Without it, SceneCoinFountains has to find
        // the pool of the running menus, as the composed test further down does.
        bar.CoinFountainFactory->Fixed = fountains;
    }
    // This body runs before the members and the base rig are destroyed, so the pool is disposed of
    // while the engine and its objects still exist.
    ~FountainBarRig() { fountains->Dispose(); }
    bool StepUntilArrival() {
        // Stops in the step that brings the first arrival, so the caller sees the bar at the
        // moment its fill should begin. Waits at most 100 steps, or 10 s of engine time, and
        // returns false if nothing lands.
        for (int i = 0; i < 100 && arrived.empty(); ++i) engine->Step(0.1f);
        return !arrived.empty();
    }
};

TEST(BlueprintSliderTest, ItsFountainStartsTheFillAtTheFirstArrivalOnlyForTheItemStillShown) {
    using Type = presentation::ParticleAttractor::ParticleType;
    const struct {
        const char* name;
        bool movedOn;  // the bar shows another reward before the first blueprint arrives
    } cases[] = {{"same reward", false}, {"another reward", true}};
    for (const auto& c : cases) {
        FountainBarRig rig;
        const data::PackItemData reward{
            .Type = data::StoreBundleItemType::WeaponType, .Rarity = ItemRarity::Epic, .Amount = 2};
        // The reward has id 7 and takes the count from 3 to 5. The call returns the fountain it
        // started, and in that case leaves the fill to the first arrival.
        presentation::ParticleAttractor* fountain =
            ShowRewardBar(rig.bar, true, reward, reward.Type, 7, 3, 5, nullptr, engine::Color::White());
        ASSERT_NE(fountain, nullptr) << c.name;
        EXPECT_FALSE(rig.bar.Filling()) << c.name << ": the bar waits for its blueprints";
        // The bar changes from id 7 to id 8 while the blueprints are in the air. They still land,
        // but they carry the old id and must not start the new reward's fill.
        if (c.movedOn) rig.bar.InitializeSlider(0, 4, 10, ItemRarity::Rare, engine::Color::White(), 8);
        ASSERT_TRUE(rig.StepUntilArrival()) << c.name;
        EXPECT_EQ(rig.arrived.front(), Type::BlueprintEpic) << c.name;
        EXPECT_EQ(rig.bar.Filling(), !c.movedOn) << c.name;
        // Another 4 s lets the remaining blueprints land and the fountain return to the pool. Only
        // then does the check below cover the late arrivals as well as the first.
        for (int i = 0; i < 40; ++i) rig.engine->Step(0.1f);
        EXPECT_EQ(rig.fountains->GetTotalActive(), 0) << c.name;
        if (c.movedOn) {
            EXPECT_FALSE(rig.bar.Filling()) << c.name << ": a late arrival starts nothing";
        }
    }
    // Without a fountain the bar fills at once.
    BarRig plain;
    const data::PackItemData reward{.Type = data::StoreBundleItemType::WeaponType, .Amount = 2};
    // The plain rig has no fountain factory, so there is no arrival to wait for: the call returns
    // null and starts the fill itself.
    EXPECT_EQ(ShowRewardBar(plain.bar, true, reward, reward.Type, 7, 3, 5, nullptr, engine::Color::White()),
              nullptr);
    EXPECT_TRUE(plain.bar.Filling());
}

TEST(BlueprintSliderTest, ASetThatNeedsNoBlueprintsShowsFullWithoutDividingByZero) {
    BarRig rig;
    // With a set of 0, a plain 0/0 would give no usable number. The bar takes both start and
    // target as full instead, so the fill has no distance to cover: no tick is counted, yet "Max"
    // is still raised.
    rig.bar.InitializeSlider(0, 3, 0, ItemRarity::Common, engine::Color::White(), 1);
    EXPECT_FLOAT_EQ(rig.slider.value(), 1.0f);
    EXPECT_FLOAT_EQ(rig.bar.TargetFill(), 1.0f);
    rig.bar.StartFillSlider();
    rig.Run();
    EXPECT_EQ(rig.ticks, 0);
    EXPECT_TRUE(rig.animator.GetBool("Max"));
}

// As in the bar's rig, the declaration order builds the input, then the engine, then the objects.
// The current layer's slider sits on the bar object itself, so switching that object on or off
// shows or hides that layer, while the previous layer has an object of its own here.
struct SummaryRig {
    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    engine::GameObject& object = engine::GameObject::Create("Entry");
    engine::GameObject& bar = engine::GameObject::Create("Bar");
    engine::ui::Slider& previous = engine::GameObject::Create("Previous").AddComponent<engine::ui::Slider>();
    engine::ui::Slider& current = bar.AddComponent<engine::ui::Slider>();
    engine::ui::Image& previousFill = engine::GameObject::Create("Fill").AddComponent<engine::ui::Image>();
    engine::ui::Text& count = engine::GameObject::Create("Count").AddComponent<engine::ui::Text>();
    engine::Animator& animator = object.AddComponent<engine::Animator>();
    PackSummaryItem& entry = object.AddComponent<PackSummaryItem>();

    SummaryRig() {
        constexpr auto trigger = engine::AnimatorParameterType::Trigger;
        animator.SetController(hud::FlagController({{"Intro", trigger},
                                                    {"Badges", trigger},
                                                    {"Blueprints", trigger},
                                                    {"Perks", trigger},
                                                    {"BlueprintsMax", trigger},
                                                    {"Rarity", engine::AnimatorParameterType::Int},
                                                    "Duplicate"}));
        entry._summaryAnimator = &animator;
        entry._blueprintBar = &bar;
        entry._previouslyOwnedBlueprintsSlider = &previous;
        entry._previouslyOwnedBlueprintFill = &previousFill;
        entry._currentlyOwnedBlueprintsSlider = &current;
        entry._blueprintCountText = &count;
        entry.FrameTime = [] { return 0.1f; };
    }
};

TEST(PackSummaryItemTest, ABlueprintEntryFillsFromTheCountBeforeThePackAndMarksOnlyAFullSet) {
    const struct {
        const char* name;
        // The owned count already includes the pack. The bar's start is therefore owned minus
        // amount: 7 owned with 5 from the pack starts at 2/7, and 98 with 8 starts at 90/99.
        // Passing the count from before the pack would subtract the amount twice.
        std::int32_t owned, amount, needed;
        float start, target;
        const char* text;
        bool max;
    } cases[] = {
        {"2 owned and 5 more of 7", 7, 5, 7, 2.0f / 7.0f, 1.0f, "7/7", true},
        {"short of the set", 98, 8, 99, 90.0f / 99.0f, 98.0f / 99.0f, "98/99", false},
        {"a set of none", 3, 3, 0, 1.0f, 1.0f, "3/0", true},
    };
    for (const auto& c : cases) {
        SummaryRig rig;
        const engine::Color epic{0.6f, 0.2f, 0.9f, 1.0f};
        rig.entry.Populate(Item(StoreBundleItemType::WeaponType, ItemRarity::Epic, 4, c.amount), c.owned,
                           c.needed, epic);
        EXPECT_TRUE(rig.animator.GetBool("Blueprints")) << c.name;
        EXPECT_TRUE(rig.animator.GetBool("Intro")) << c.name;
        EXPECT_EQ(rig.animator.GetInteger("Rarity"), 3) << c.name;
        EXPECT_TRUE(rig.bar.ActiveSelf()) << c.name;
        // The label shows the final count at once, before the fill starts, unlike the single bar's
        // label, which counts up. It prints the raw numbers, so a set of none reads "3/0" over a
        // full bar.
        EXPECT_EQ(rig.count.GetText(), c.text) << c.name;
        EXPECT_EQ(rig.previousFill.color, epic) << c.name;
        EXPECT_NEAR(rig.previous.value(), c.start, 1e-5f) << c.name;
        // Both layers begin at the same place. Once the fill starts only the current one climbs,
        // and the gap between the two is what the pack added.
        EXPECT_NEAR(rig.current.value(), c.start, 1e-5f) << c.name;
        rig.entry.StartBlueprintSlider();
        int frames = 0;
        // The cap of 100 frames keeps a fill that never ends from hanging the test; the value
        // check after the loop then fails.
        while (rig.entry.Filling() && frames < 100) {
            rig.engine->Step(0.1f);
            ++frames;
        }
        EXPECT_NEAR(rig.previous.value(), c.start, 1e-5f) << "the old layer stays: " << c.name;
        EXPECT_FLOAT_EQ(rig.current.value(), c.target) << c.name;
        // 0.35 bars a second: from 2/7 to full takes about 2 s.
        if (c.needed == 7) {
            // The distance is 5/7, about 0.714, which at 0.35 a second takes 2.04 s, or 21 frames
            // of 0.1 s. The range of 20 to 24 leaves room for a frame at either end. The other
            // rows have a shorter distance or none, so only this one is timed.
            EXPECT_NEAR(frames, 22, 2) << c.name;
        }
        EXPECT_EQ(rig.animator.GetBool("BlueprintsMax"), c.max) << c.name;
    }
}

TEST(PackSummaryItemTest, ADuplicateShowsItsRolledKindAndOnlyBlueprintItemsFill) {
    {
        SummaryRig rig;
        data::PackItemData badge = Item(StoreBundleItemType::WeaponType, ItemRarity::Rare, 0, 40);
        // A duplicate keeps a paid-out item, here with id 0 and amount 40, and records what was
        // really rolled in the rolled kind and id. The entry must choose its animation from the
        // rolled kind: going by Type would raise "Blueprints" and show a bar for a badge.
        badge.RolledType = StoreBundleItemType::Badge;
        badge.RolledID = 12;
        rig.entry.Populate(badge, 0, 0, engine::Color::White());
        EXPECT_TRUE(rig.animator.GetBool("Duplicate"));
        EXPECT_TRUE(rig.animator.GetBool("Badges"));
        EXPECT_FALSE(rig.animator.GetBool("Blueprints"));
        EXPECT_FALSE(rig.bar.ActiveSelf()) << "a badge has no bar";
    }
    SummaryRig gold;
    gold.entry.Populate(Item(StoreBundleItemType::Gold, ItemRarity::Common, 0, 300), 0, 0,
                        engine::Color::White());
    // Starting the slider on an entry without blueprints is allowed and does nothing, so a caller
    // may start every entry of a summary without checking its kind.
    gold.entry.StartBlueprintSlider();
    EXPECT_FALSE(gold.entry.Filling());
    EXPECT_FALSE(gold.animator.GetBool("Duplicate"));
}

using skyrend::test::TextAt;

class ComposedPackScreens : public skyrend::test::ComposedMenusTest {
protected:
    // The global logger holds a plain pointer to this fixture's log, so the log has to be taken
    // out before the member is destroyed. This body runs ahead of both the members and the base
    // fixture, so whatever the base logs while closing the menus goes to the earlier logger.
    ~ComposedPackScreens() override {
        zarvo::GlobalLogger::ClearIfCurrent(_log.get());
        zarvo::GlobalLogger::Set(_previousLog);
    }

    void OpenMenus() {
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        // The recording log is installed before the scene loads, so that errors raised while the
        // menus are being built count in Errors too.
        zarvo::GlobalLogger::Set(_log.get());
        LoadMenusScene();
        _controller = Controller();
        ASSERT_TRUE(_controller);
    }

    void Push(ScreenId screen) {
        // Goes through the signal that the menus listen to and not through the controller, then
        // runs a frame so that the caller can check the current screen straight away.
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, screen, nullptr);
        Frame();
    }

    void Collect(engine::GameObject& root) {
        // Looks for a plain collect button first; the blueprint complete screen has none and is
        // handled by its side panel. A screen with neither just runs a frame, which shows up when
        // the caller checks where the menus ended.
        if (engine::GameObject* button = FindUiNode(root, "CollectButton")) {
            button->GetComponent<engine::ui::Button>()->onClick.Invoke();
        } else if (auto* blueprint = root.GetComponent<BlueprintCompleteView>()) {
            CollectOnShownSidebar(*blueprint);
        }
        Frame();
    }
    // The blueprint complete screen collects through the equip button of the side panel it shows.
    static void CollectOnShownSidebar(BlueprintCompleteView& screen) {
        // The casts give the two panel types one common pointer type for the loop. A missing panel
        // stays null through the cast and is skipped, as is a hidden one, so the press reaches the
        // panel on display.
        for (IBlueprintSidebar* sidebar : {static_cast<IBlueprintSidebar*>(screen.ModSidebar()),
                                           static_cast<IBlueprintSidebar*>(screen.PerkSidebar())}) {
            if (sidebar == nullptr || !sidebar->SidebarObject().ActiveInHierarchy()) continue;
            FindUiNode(sidebar->SidebarObject(), "Equip")->GetComponent<PressedButton>()->InvokeEvents();
            return;
        }
        ADD_FAILURE() << "no side panel shows";
    }
    // The item rewards screen on a context of one weapon blueprint (of a set of more than two), its clock
    // at `now`; nullptr without the screen or such a type.
    RewardsMenu* OpenBlueprintReward(PackDisplaySize size, double& now) {
        const auto gameData = _project.Get<data::IDataService>();
        if (!gameData) return nullptr;
        for (const auto& row : *gameData->WeaponTypes())
            if (row && row->BlueprintsNeeded > 2 && !_type) _type = row;
        auto* screen = dynamic_cast<RewardsMenu*>(_controller->GetMenuById(ScreenId::ItemRewards));
        if (screen == nullptr || !_type) return nullptr;
        // The clock reads the caller's variable by reference, so the test moves the screen's time
        // by changing it. That variable must live for as long as frames run on this screen.
        screen->Clock = [&now] { return now; };
        _rewards.Size = size;
        _rewards.Rewards = {Item(StoreBundleItemType::WeaponType, ItemRarity::Rare, _type->ID, 2)};
        // The signal gets the address of the rewards, which are a fixture member so that the
        // address stays valid after this helper returns.
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::ItemRewards, &_rewards);
        Frame();
        return screen;
    }
    std::size_t Errors() const {
        std::size_t errors = 0;
        // Only entries of error level count; warnings and plain messages do not fail a test that
        // expects zero.
        for (const auto& entry : _log->Entries()) errors += entry.Level == zarvo::LogLevel::Error ? 1 : 0;
        return errors;
    }

    std::shared_ptr<skyrend::test::RecordingLog> _log = std::make_shared<skyrend::test::RecordingLog>();
    // Read when the fixture is built, before OpenMenus installs the recording log, so it is the
    // logger to put back at the end.
    zarvo::IZarvoLog* _previousLog = zarvo::GlobalLogger::Get();
    std::shared_ptr<MenuController> _controller;
    std::shared_ptr<const data::WeaponType> _type;
    RewardsMenuContext _rewards;
};

TEST_F(ComposedPackScreens, ThePackTextScreenListsTheLastPackInItsRarityColoursAndCollectPopsBack) {
    OpenMenus();
    const auto context = _project.Get<IPackOpenContext>();
    const auto gameData = _project.Get<data::IDataService>();
    const auto colors = _project.Get<zarvo::CustomColors>();
    ASSERT_TRUE(context && gameData && colors);
    std::shared_ptr<const data::WeaponType> type;
    for (const auto& row : *gameData->WeaponTypes())
        if (row && row->BlueprintsNeeded > 1 && !type) type = row;
    ASSERT_TRUE(type);
    context->SetItems({Item(StoreBundleItemType::Gold, ItemRarity::Rare, 0, 300),
                       Item(StoreBundleItemType::WeaponType, ItemRarity::Epic, type->ID, 1)});
    auto* screen = _controller->GetMenuById(PackOpenScreenId);
    ASSERT_NE(screen, nullptr);
    Push(PackOpenScreenId);
    ASSERT_EQ(_controller->CurrentScreen(), PackOpenScreenId);
    const std::string text = TextAt(screen->GetGameObject(), "Panel/Content");
    const auto colour = [&](ItemRarity rarity) {
        // The tags are built from the same palette that the game supplies, so a change of colours
        // does not break the test; what is checked is that each rarity uses its own entry.
        return "<color=#" + zarvo::ColorExtensions::ToHex(colors->RarityToColorPalette(rarity)->ModName) +
               ">";
    };
    const std::int32_t owned = context->GetWeaponTypeBlueprintCount(type->ID);
    // The count comes from the player data and SetItems does not add to it. A full set would
    // switch the line to the unlock form, so the progress form below can only be expected while
    // the set is short.
    ASSERT_LT(owned, type->BlueprintsNeeded);
    // The blueprint line names the weapon type and shows progress in the place where the gold line
    // shows an amount.
    EXPECT_EQ(text, "PACK OPEN\nYOU GOT:\n" + colour(ItemRarity::Rare) + "Gold: 300 (Rare)</color>\n" +
                        colour(ItemRarity::Epic) + "WeaponType: " + type->Name + " (Epic) " +
                        std::to_string(owned) + "/" + std::to_string(type->BlueprintsNeeded) + "</color>");
    Collect(screen->GetGameObject());
    EXPECT_EQ(_controller->CurrentScreen(), ScreenId::Home);

    // The set's last blueprint: the unlock form with the games played.
    FakePackContext complete;
    complete.items = {Item(StoreBundleItemType::WeaponType, ItemRarity::Epic, type->ID, 1)};
    complete.types[type->ID] = type->BlueprintsNeeded;
    complete.totalGames = 12;
    // Called directly on a fake whose count equals the set's size, which is the condition for the
    // unlock form. No colours are passed, so the line has no colour tags.
    EXPECT_EQ(
        PackOpenText(&complete, gameData.get(), nullptr, nullptr),
        "PACK OPEN\nYOU GOT:\nWeaponType: " + type->Name + " (Epic) --- NEW UNLOCK! (Games played: 12)");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ComposedPackScreens, TheBlueprintCompleteScreenCelebratesAWeaponOrAnUltimateAndRejectsOtherKinds) {
    OpenMenus();
    const auto context = _project.Get<IBlueprintCompleteContext>();
    const auto gameData = _project.Get<data::IDataService>();
    ASSERT_TRUE(context && gameData);
    auto* screen =
        dynamic_cast<BlueprintCompleteView*>(_controller->GetMenuById(ScreenId::BlueprintComplete));
    ASSERT_NE(screen, nullptr);
    engine::GameObject& root = screen->GetGameObject();
    auto* picture = FindUiNode(root, "Card/Picture")->GetComponent<ItemSpriteLoader>();
    ASSERT_NE(picture, nullptr);
    std::shared_ptr<const data::Perk> perk;
    for (const auto& row : *gameData->Perks())
        if (row && !perk) perk = row;
    std::shared_ptr<const data::WeaponType> type;
    for (const auto& row : *gameData->WeaponTypes())
        if (row && !type) type = row;
    ASSERT_TRUE(perk && type);
    const struct {
        BountyRewardType kind;
        std::int32_t id;
        const char* title;
        StoreBundleItemType picture;
    } cases[] = {
        {BountyRewardType::PerkBlueprint, perk->ID, "NEW ULTIMATE", StoreBundleItemType::PerkBlueprint},
        {BountyRewardType::WeaponBlueprint, type->ID, "NEW WEAPON", StoreBundleItemType::WeaponType}};
    for (const auto& c : cases) {
        // Kind and id go into the shared context before the push, because the push itself carries
        // no payload to say what to celebrate.
        context->SetRewardType(c.kind);
        context->SetRewardID(c.id);
        Push(ScreenId::BlueprintComplete);
        ASSERT_EQ(_controller->CurrentScreen(), ScreenId::BlueprintComplete) << c.title;
        EXPECT_EQ(TextAt(root, "Card/Title"), c.title);
        EXPECT_EQ(TextAt(root, "Card/TitleFade"), c.title);
        // The weapon's or the perk's side panel shows, the other hides; the weapon's collects.
        ASSERT_TRUE(screen->ModSidebar() && screen->PerkSidebar());
        engine::GameObject& mod = screen->ModSidebar()->SidebarObject();
        engine::GameObject& perkPanel = screen->PerkSidebar()->SidebarObject();
        const bool weapon = c.kind == BountyRewardType::WeaponBlueprint;
        EXPECT_EQ(mod.ActiveInHierarchy(), weapon) << c.title;
        EXPECT_EQ(perkPanel.ActiveInHierarchy(), !weapon) << c.title;
        if (weapon) {
            EXPECT_EQ(TextAt(mod, "Equip/Label"), "Collect");
            EXPECT_TRUE(FindUiNode(mod, "Info")->ActiveSelf()) << "shown as owned";
            EXPECT_FALSE(FindUiNode(mod, "NotOwnedLevel")->ActiveSelf());
            const auto base = gameData->GetBaseWeapon(type->ID);
            ASSERT_TRUE(base);
            // Switches the panel by hand to see its other layout, where the level of the base
            // weapon replaces the info block. It is switched back below, so that the collect runs
            // on the panel as the screen had set it up.
            screen->ModSidebar()->SetWeaponOwnedState(false);
            EXPECT_FALSE(FindUiNode(mod, "Info")->ActiveSelf());
            EXPECT_TRUE(FindUiNode(mod, "NotOwnedLevel")->ActiveSelf());
            EXPECT_EQ(TextAt(mod, "NotOwnedLevel"), "LVL " + std::to_string(base->Level));
            screen->ModSidebar()->SetWeaponOwnedState(true);
        } else if (!perk->Description.empty()) {
            EXPECT_FALSE(TextAt(perkPanel, "Description").empty());
        }
        // The load id grows with each change of picture. It is kept here so that the check after
        // leaving can tell the release from the load that opening caused.
        const std::int32_t load = picture->LoadID();
        EXPECT_GT(load, 0) << c.title;
        Collect(root);
        EXPECT_EQ(_controller->CurrentScreen(), ScreenId::Home) << c.title;
        EXPECT_GT(picture->LoadID(), load) << "leaving gives the picture back: " << c.title;
        EXPECT_EQ(picture->GetGameObject().GetComponent<engine::ui::Image>()->sprite, nullptr) << c.title;
    }
    // Checked before the unsupported kind is pushed, so the single error expected after it must
    // come from that push.
    EXPECT_EQ(Errors(), 0u);
    context->SetRewardType(BountyRewardType::Badge);
    Push(ScreenId::BlueprintComplete);
    ASSERT_EQ(Errors(), 1u);
    EXPECT_EQ(_log->Entries().back().Text, "Unsupported BountyRewardType: 0");
}

TEST_F(ComposedPackScreens, ABountyThatCompletesABlueprintSetMovesOnToTheBlueprintCompleteScreen) {
    OpenMenus();
    const auto gameData = _project.Get<data::IDataService>();
    const auto cache = _project.Get<data::PlayerCache>();
    const auto bounty = _project.Get<IBountyOpenContext>();
    const auto complete = _project.Get<IBlueprintCompleteContext>();
    ASSERT_TRUE(gameData && cache && bounty && complete);
    std::shared_ptr<const data::WeaponType> type;
    for (const auto& row : *gameData->WeaponTypes())
        if (row && row->BlueprintsNeeded > 0 && !type) type = row;
    ASSERT_TRUE(type);
    // The player has just collected the set's last blueprint.
    auto user = cache->UserData ? std::make_shared<data::UserData>(*cache->UserData)
                                : std::make_shared<data::UserData>();
    auto owned = std::make_shared<data::PlayerWeaponTypeData>();
    owned->ID = type->ID;
    owned->BlueprintsCollected = type->BlueprintsNeeded;
    if (!user->WeaponTypes) user->WeaponTypes.emplace();
    // Any existing entry for this type goes first, so that the full count is the only one a lookup
    // by id can find.
    std::erase_if(*user->WeaponTypes, [&](const auto& entry) { return entry && entry->ID == type->ID; });
    user->WeaponTypes->push_back(owned);
    cache->UpdateUserData(user);
    bounty->SetRewardType(BountyRewardType::WeaponBlueprint);
    bounty->SetRewardID(type->ID);
    Push(ScreenId::BountyBoxOpen);
    ASSERT_EQ(_controller->CurrentScreen(), ScreenId::BountyBoxOpen);
    Collect(_controller->GetMenuById(ScreenId::BountyBoxOpen)->GetGameObject());
    // Collect has already run one frame; this second one gives the move from the bounty box to the
    // next screen time to finish.
    Frame();
    ASSERT_EQ(_controller->CurrentScreen(), ScreenId::BlueprintComplete);
    // The bounty's kind and id must have been copied into the other screen's context, which this
    // test never sets itself.
    EXPECT_EQ(complete->RewardType(), BountyRewardType::WeaponBlueprint);
    EXPECT_EQ(complete->RewardID(), type->ID);
    engine::GameObject& root = _controller->GetMenuById(ScreenId::BlueprintComplete)->GetGameObject();
    EXPECT_EQ(TextAt(root, "Card/Title"), "NEW WEAPON");
    Collect(root);
    EXPECT_EQ(_controller->CurrentScreen(), ScreenId::Home);
    // Searched in entries of every level, since the count of errors below would not notice this
    // message if it were logged as something milder.
    for (const auto& entry : _log->Entries())
        EXPECT_EQ(entry.Text.find("no blueprint complete screen"), std::string::npos) << entry.Text;
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ComposedPackScreens, TheItemRewardsScreenFillsTheBlueprintBarOfABlueprintReward) {
    OpenMenus();
    double now = 0.0;
    RewardsMenu* screen = OpenBlueprintReward(PackDisplaySize::None, now);
    ASSERT_TRUE(screen && _type);
    const auto type = _type;
    for (int i = 0; i < 3; ++i) {
        // Nine seconds of screen time pass in three frames, which carries the reveal to the
        // blueprint bar without waiting for its real length.
        now += 3.0;
        Frame();
    }
    ASSERT_EQ(_controller->CurrentScreen(), ScreenId::ItemRewards);
    engine::GameObject* node = FindUiNode(screen->GetGameObject(), "Reveal/BlueprintBar");
    ASSERT_NE(node, nullptr);
    auto* bar = node->GetComponent<BlueprintSlider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(node->ActiveInHierarchy()) << "a blueprint reward shows its bar";
    EXPECT_EQ(bar->ItemID(), type->ID);
    // One second a frame makes the bar move 0.125 each time, so even an empty bar is full after 8
    // frames. The limit of 12 below is therefore enough for any set.
    bar->FrameTime = [] { return 1.0f; };
    // The bar waits for its blueprint fountain, which flies on the menus' fountain layer.
    engine::GameObject* layer = engine::GameObject::Find(hud::CoinFactoryInstaller::MenuLayerName);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->GetComponentInChildren<presentation::ParticleAttractor>(), nullptr);
    for (int i = 0; i < 300 && !bar->Filling(); ++i) Frame();
    ASSERT_TRUE(bar->Filling()) << "the first blueprint's arrival starts the fill";
    for (int i = 0; i < 12 && bar->Filling(); ++i) Frame();
    EXPECT_FALSE(bar->Filling());
    // The count after the reward can exceed the set, and the label is held at the set's size, so
    // the expected text is limited in the same way.
    const std::int32_t shown = std::clamp(screen->Flow()->BarTo(), 0, type->BlueprintsNeeded);
    EXPECT_EQ(TextAt(screen->GetGameObject(), "Reveal/BlueprintBar/Amount"),
              std::to_string(shown) + "/" + std::to_string(type->BlueprintsNeeded));
    EXPECT_EQ(Errors(), 0u);
}

// The reward's blueprint fountain has gone back to the menus' pool, which hands the same object to another
// fountain; clearing the reward then leaves that one playing.
TEST_F(ComposedPackScreens, ClearingARewardLaterStopsNoFountainItDidNotStart) {
    OpenMenus();
    double now = 0.0;
    RewardsMenu* screen = OpenBlueprintReward(PackDisplaySize::None, now);
    ASSERT_TRUE(screen && _type);
    for (int i = 0; i < 3; ++i) {
        now += 3.0;
        Frame();
    }
    const std::shared_ptr<hud::CoinFountainFactory> fountains = hud::SceneCoinFountains().Get();
    ASSERT_TRUE(fountains) << "the menus' pool";
    presentation::ParticleAttractor* rewardFountain = nullptr;
    for (presentation::ParticleAttractor* copy : fountains->Objects())
        if (copy->Active()) rewardFountain = copy;
    ASSERT_NE(rewardFountain, nullptr) << "the reward's blueprints fly";
    // Runs until the pool reports nothing active. Only a fountain that has been given back can be
    // handed out again, which the next step depends on.
    for (int i = 0; i < 600 && fountains->GetTotalActive() > 0; ++i) Frame();
    ASSERT_EQ(fountains->GetTotalActive(), 0) << "and their fountain went back to the pool";

    engine::GameObject& elsewhere = engine::GameObject::Create("ShardMeter");
    presentation::ParticleAttractor* other =
        fountains->StartNewCoinFountain(&elsewhere.GetTransform(), {0, 0, 0}, {400, 300, 0}, 20,
                                        presentation::ParticleAttractor::ParticleType::Shard, {}, {}, false);
    // The test proves something only if the pool gives out the very same object. The screen could
    // then still hold a pointer that looks like its own fountain, and clearing the reward must not
    // stop it.
    ASSERT_EQ(other, rewardFountain) << "the reward's copy, used again";
    screen->ClearReward();
    Frame();
    EXPECT_TRUE(other->IsPlaying()) << "the other fountain keeps going";
    // Nothing else will stop this fountain within the test, so it is stopped here before the menus
    // close.
    other->StopCoinFountain();
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ComposedPackScreens, APacksSummaryEntryShowsItsBlueprintProgress) {
    OpenMenus();
    const auto cache = _project.Get<data::PlayerCache>();
    double now = 0.0;
    // A pack size other than None is used here, as this test needs the flow to go on from the
    // reveal to the summary.
    RewardsMenu* screen = OpenBlueprintReward(PackDisplaySize::Small, now);
    ASSERT_TRUE(screen && _type && cache);
    const auto type = _type;
    engine::GameObject& root = screen->GetGameObject();
    auto* advance = FindUiNode(root, "Advance")->GetComponent<engine::ui::Button>();
    // Each turn lets the timed steps run out and then presses Advance, with a frame after each for
    // the screen to react. Ten turns bound the loop if the summary never comes, and the check
    // after it reports that.
    for (int i = 0; i < 10 && !screen->Flow()->InSummary(); ++i) {
        now += 3.0;
        Frame();
        advance->onClick.Invoke();
        Frame();
    }
    ASSERT_TRUE(screen->Flow()->InSummary());
    engine::GameObject* node = FindUiNode(root, "Summary/Rows/Row0/Entry0");
    ASSERT_NE(node, nullptr);
    auto* entry = node->GetComponent<PackSummaryItem>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(FindUiNode(*node, "BlueprintBar")->ActiveSelf());
    // The expected count is the cached one without the reward's two added: the entry treats the
    // cache as already including the pack. A player with no record of this type counts as 0.
    const std::int32_t owned =
        cache->GetWeaponType(type->ID) ? cache->GetWeaponType(type->ID)->BlueprintsCollected : 0;
    EXPECT_EQ(TextAt(*node, "BlueprintBar/Count"),
              std::to_string(owned) + "/" + std::to_string(type->BlueprintsNeeded));
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace skyrend::ui
