// The mode's HUD set-up: the intro card's texts per mode, goal and mutator, the mode's round bar made once
// under the HUD when the arena is in, and the scoreboard's column set per mode family.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/content/Atlases.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/StaticData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/roundstate/FFRoundStateBar.h"
#include "hud/roundstate/GameModeUIController.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"

namespace skyrend::hud {
namespace {

using zarvo::GameModeType;

// The placeholder {[0]} takes the goal, so a fuel frenzy goal of 7 reads "First team to 7 cells
// wins!". A duel has a name of its own here but no goal text.
constexpr const char* Catalogue =
    "@language en\n"
    "gamemodes/name.fuelfrenzy = Fuel Rush\n"
    "gamemodes/name.duel = One on One\n"
    "game.teamdeathmatchmodeinfo = First team to {[0]} kills wins!\n"
    "game.fuelfrenzymodeinfo = First team to {[0]} cells wins!\n"
    "mutators/name.Blackout = Lights Out\n";

// Loads the catalogue that the intro texts are looked up in; the controller fixture below builds
// on it.
class ModeHudTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(package.LoadLanguage(Catalogue, "t").Ok()); }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    localization::LocalizationPackage package;
    // Declared after package and so destroyed before it, which keeps the package alive for as long
    // as the scope refers to it.
    Loc::PackageScope scope{package};
};

TEST_F(ModeHudTest, TheIntroTextsNameTheModeItsGoalAndTheMutator) {
    struct Case {
        GameModeType Mode;
        std::int32_t Goal, Mutator;
        ModeIntroTexts Expected;
    };
    // Mutator 0 means none and leaves its line empty, and so does the unlisted 99. An invalid mode
    // empties the title and the goal line as well, although a goal of 3 is given.
    const std::vector<Case> cases{
        {GameModeType::FuelFrenzy, 7, 0, {"Fuel Rush", "First team to 7 cells wins!", ""}},
        // A duel states the team deathmatch goal.
        {GameModeType::Duel, 5, 11, {"One on One", "First team to 5 kills wins!", "Lights Out"}},
        // A mutator the table does not know shows none; nor does an unknown mode.
        {GameModeType::FuelFrenzy, 3, 99, {"Fuel Rush", "First team to 3 cells wins!", ""}},
        {GameModeType::Invalid, 3, 0, {"", "", ""}},
    };
    for (const Case& c : cases) {
        const ModeIntroTexts texts = ModeIntroTextsFor(c.Mode, c.Goal, c.Mutator);
        EXPECT_EQ(texts.Title, c.Expected.Title) << static_cast<int>(c.Mode);
        EXPECT_EQ(texts.Description, c.Expected.Description) << static_cast<int>(c.Mode);
        EXPECT_EQ(texts.Mutator, c.Expected.Mutator) << c.Mutator;
    }
}

// Wires a controller to a fake match, a fake scene loader and bar builders that note their use,
// but does not initialise it, so each test can still change the set-up first.
class GameModeUIControllerTest : public ModeHudTest {
protected:
    void SetUp() override {
        // Has to be called by hand: this override replaces the base version, and without the call
        // no catalogue would be loaded.
        ModeHudTest::SetUp();
        match->Info.HasSession = true;
        match->Info.ModeType = GameModeType::FuelFrenzy;
        match->Info.GoalLimit = 4;
        // Kept inactive until its two texts are linked, so the view does not become active half
        // filled.
        introObject.SetActive(false);
        intro = &introObject.AddComponent<ModeIntroView>();
        intro->TitleText = &engine::GameObject::Create("title").AddComponent<engine::ui::Text>();
        intro->DescriptionText = &engine::GameObject::Create("description").AddComponent<engine::ui::Text>();
        introObject.SetActive(true);
        // By default the arena is still loading, so Initialize alone builds nothing and the arena
        // signal has to start it. Tests that want the set-up to happen inside Initialize turn this
        // off.
        loader->Loading = true;
        controller.ModeIntro = intro;
        controller.ContentRoot = &hud;
        controller.Match = match;
        controller.ArenaLoadedSignal = arena;
        controller.SceneLoader = loader;
        // Only the fuel frenzy builder makes the real bar from the layouts, and it notes the
        // parent it was given. The other modes get simple substitutes.
        controller.FuelFrenzyBar = [this](engine::GameObject& parent) -> zarvo::ZarvoBehaviour* {
            parents.push_back(&parent);
            return BuildRoundStateBar(parent, *layouts);
        };
        // Returns a builder that writes down its name and makes a plain bar. The inner lambda
        // copies the pointer, which stays valid because the names are string literals.
        const auto other = [this](const char* name) {
            return [this, name](engine::GameObject&) -> zarvo::ZarvoBehaviour* {
                made.push_back(name);
                return &engine::GameObject::Create(name).AddComponent<FFRoundStateBar>();
            };
        };
        controller.TeamDeathmatchBar = other("tdm");
        controller.CaptureTheNukeBar = other("ctn");
        controller.SurvivalBar = other("survival");
        controller.ApplyScoreboardConfig = [this](ScoreboardConfigFamily family) {
            configs.push_back(family);
        };
    }
    // Also runs after tests that initialised only copies of the controller, so Dispose has to cope
    // with one that was never started.
    void TearDown() override { controller.Dispose(); }

    engine::GameObject& hud = engine::GameObject::Create("hud");
    engine::GameObject& introObject = engine::GameObject::Create("intro");
    ModeIntroView* intro = nullptr;
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<online::ArenaLoadedSignal> arena = std::make_shared<online::ArenaLoadedSignal>();
    std::shared_ptr<test::FakeSceneLoader> loader = std::make_shared<test::FakeSceneLoader>();
    std::shared_ptr<HudLayouts> layouts = HudLayouts::Own();
    std::vector<engine::GameObject*> parents;
    std::vector<std::string> made;  // the other bars' templates used
    std::vector<ScoreboardConfigFamily> configs;
    // Declared last and therefore destroyed first, while the lists that its callbacks write to
    // still exist.
    GameModeUIController controller;
};

TEST_F(GameModeUIControllerTest, TheFuelFrenzyBarIsMadeOnceUnderTheHudWhenTheArenaHasLoaded) {
    controller.Initialize();
    EXPECT_TRUE(parents.empty()) << "nothing before the arena is in";
    EXPECT_EQ(intro->TitleText->GetText(), "");

    arena->Fire();
    // A fatal check, as are the next one and the null checks below, because the lines after them
    // dereference what was found.
    ASSERT_EQ(parents, std::vector<engine::GameObject*>{&hud});
    ASSERT_NE(controller.RoundBar(), nullptr);
    EXPECT_EQ(controller.RoundBar()->GetTransform().GetParent(), &hud.GetTransform());
    // The shipped layout links every reference: each side's own score, cell and bar, its segments in order.
    const auto* bar = dynamic_cast<FFRoundStateBar*>(controller.RoundBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->Animator, nullptr);
    // Both sides go through the same checks, so a link that is missing on only one of them shows
    // up under its trace name.
    for (const FFRoundStateBar::Side* side : {&bar->Friendly, &bar->Enemy}) {
        SCOPED_TRACE(side == &bar->Friendly ? "friendly" : "enemy");
        ASSERT_NE(side->Score, nullptr);
        ASSERT_NE(side->ScoreAnimator, nullptr);
        ASSERT_NE(side->FuelCellAnimator, nullptr);
        ASSERT_NE(side->BarAnimator, nullptr);
        // The score's animator sits on the same object as its text.
        EXPECT_EQ(&side->ScoreAnimator->GetGameObject(), &side->Score->GetGameObject());
        // The fuel cell must share the score's parent, which catches a cell linked across to the
        // other side.
        const engine::Transform* sideRoot = side->Score->GetTransform().GetParent();
        EXPECT_EQ(side->FuelCellAnimator->GetTransform().GetParent(), sideRoot);
        ASSERT_EQ(side->Bars.size(), static_cast<std::size_t>(GameplayHudBuilder::RoundBarSegments));
        for (std::size_t i = 0; i < side->Bars.size(); ++i) {
            ASSERT_NE(side->Bars[i], nullptr);
            EXPECT_EQ(side->Bars[i]->GetTransform().GetParent(), &side->BarAnimator->GetTransform());
            // Names count from one while the list counts from zero, so index 0 must hold Segment1.
            // A list linked out of order fails here.
            EXPECT_EQ(side->Bars[i]->GetGameObject().GetName(), "Segment" + std::to_string(i + 1));
        }
    }
    // Each side passes the checks above by itself even if both were linked to the same objects, so
    // they are compared with each other too.
    EXPECT_NE(bar->Friendly.Score, bar->Enemy.Score);
    EXPECT_EQ(intro->TitleText->GetText(), "Fuel Rush");
    EXPECT_EQ(intro->DescriptionText->GetText(), "First team to 4 cells wins!");

    // A second arena signal in the same match must not build a second bar.
    arena->Fire();
    EXPECT_EQ(parents.size(), 1u) << "once per match";
}

// Goes through the mode families and checks three results for each: which builder ran, which
// column set was applied, and whether the intro got a title.
TEST_F(GameModeUIControllerTest, EachModeFamilyGetsItsBarItsIntroAndItsScoreboardColumns) {
    struct Case {
        GameModeType Mode;
        std::vector<std::string> Bar;  // the template used, none for fuel frenzy's own
        ScoreboardConfigFamily Config;
        bool Intro;
    };
    using F = ScoreboardConfigFamily;
    const std::vector<Case> cases{
        {GameModeType::FreeForAll, {"tdm"}, F::FreeForAll, true},
        {GameModeType::TeamDeathmatch, {"tdm"}, F::TeamDeathmatch, true},
        // A duel, the tutorial and infected look exactly like team deathmatch.
        {GameModeType::Duel, {"tdm"}, F::TeamDeathmatch, true},
        {GameModeType::FTUE, {"tdm"}, F::TeamDeathmatch, true},
        {GameModeType::Infected, {"tdm"}, F::TeamDeathmatch, true},
        {GameModeType::BattleBall, {"ctn"}, F::CaptureTheNuke, true},
        {GameModeType::Survival, {"survival"}, F::Survival, true},
        // Practice has no bar and no intro; an unknown mode neither, with the team deathmatch columns.
        {GameModeType::Practice, {}, F::FreeForAll, false},
        {GameModeType::Invalid, {}, F::TeamDeathmatch, false},
    };
    // With the loader idle, Initialize does the whole set-up at once and no arena signal is
    // needed.
    loader->Loading = false;
    for (const Case& c : cases) {
        // Each mode gets a copy of the controller that was never started, so the rule of one
        // set-up per match does not carry over from the mode before. The callbacks are copied too
        // and still write to the fixture's lists, which is why those are cleared for every case.
        GameModeUIController fresh = controller;
        made.clear();
        configs.clear();
        intro->TitleText->SetText("");
        match->Info.ModeType = c.Mode;
        fresh.Initialize();
        EXPECT_EQ(made, c.Bar) << static_cast<int>(c.Mode);
        EXPECT_EQ(configs, std::vector<F>{c.Config}) << static_cast<int>(c.Mode);
        // Several of these modes have no name in the catalogue, so the check asks only whether
        // there is a title, not what it says.
        EXPECT_EQ(intro->TitleText->GetText().empty(), !c.Intro) << static_cast<int>(c.Mode);
        // None of the cases is fuel frenzy, so its builder must stay unused.
        EXPECT_TRUE(parents.empty());
        // The copies share one arena signal, so each is disposed before it goes out of scope.
        fresh.Dispose();
    }
}

// The intro shows the icon of the session's mode, found by the mode record's asset name.
TEST_F(GameModeUIControllerTest, TheIntroShowsTheSessionModesIcon) {
    auto rows = std::make_shared<data::StaticData>();
    // The table is optional and starts out empty, so it has to be created before a row can be
    // added.
    rows->GameModes.emplace();
    auto mode = std::make_shared<data::GameMode>();
    mode->ID = 7;
    // The link between the two lookups: the session's mode ID 7 finds this record, and the
    // record's asset name finds the sprite.
    mode->Asset = "FuelFrenzy";
    rows->GameModes->push_back(mode);
    auto gameData = std::make_shared<data::DataService>(nullptr);
    gameData->Configure(rows);
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    // The sprite of another mode is added first, so simply taking the first one in the atlas would
    // fail.
    for (const char* name : {"TeamDeathmatch", "FuelFrenzy"}) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        atlas->Add(sprite);
    }
    controller.DataService = gameData;
    controller.GameModeIcons = std::make_shared<app::GameModeSpriteAtlas>(nullptr, atlas);
    intro->ModeIcon = &engine::GameObject::Create("icon").AddComponent<engine::ui::Image>();
    match->Info.ModeID = 7;
    loader->Loading = false;
    controller.Initialize();
    // Checked first because the comparison below would also hold if both the icon and the atlas
    // lookup were null.
    ASSERT_NE(intro->ModeIcon->sprite, nullptr);
    EXPECT_EQ(intro->ModeIcon->sprite, atlas->GetSprite("FuelFrenzy"));
}

TEST_F(GameModeUIControllerTest, AnArenaLoadedBeforeTheSessionWaitsForTheNextOne) {
    match->Info.HasSession = false;
    controller.Initialize();
    // Without a session this signal is passed over, and it must not use up the one set-up of the
    // match: the next signal still builds the bar.
    arena->Fire();
    EXPECT_TRUE(parents.empty());
    match->Info.HasSession = true;
    arena->Fire();
    EXPECT_EQ(parents.size(), 1u);
}

}  // namespace
}  // namespace skyrend::hud
