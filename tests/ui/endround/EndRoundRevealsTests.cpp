// The end-of-round reveals: the animated XP bar (one phase, a level-up part way, the last level), the rank
// bar's phases and bonuses, the shard rows counted into the total followed by the doubler, and the opt-in
// rows' order, arrangement and votes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/Level.h"
#include "data/staticdata/StaticData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/endround/EndRoundReveals.h"
#include "ui/endround/OptIn.h"

namespace skyrend::ui {
namespace {

// Drives the end-of-round views on a headless engine and reads what their labels, sliders and
// animators show. Tests wire a view's fields by hand, call Populate, then either tick the slider
// directly or run AnimateIn as a coroutine while Frame steps the engine. Populate has to come
// first, since it sets the start state that the animation counts on from. The opt-in rows are
// checked twice: as a live view taking votes, and through the plain functions that order the rows
// and choose their arrangement.
class Reveals : public ::testing::Test {
protected:
    template <class T>
    T& Make(const char* name) {
        return engine::GameObject::Create(name).AddComponent<T>();
    }
    engine::ui::Text& Label(const char* name) { return Make<engine::ui::Text>(name); }
    void Frame(float dt = 1.0f / 60.0f) { _engine->Step(dt); }

    // The engine is built from the input system, so _input must be declared before _engine.
    // Members are destroyed in reverse order, which also lets the engine go first.
    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine = engine::test::MakeUiEngine(_input, {});
};

// Levels 2, 3, 4 and 5 complete at total XP 100, 300, 600 and 1000; nothing after.
std::int32_t Table(std::int32_t level) {
    switch (level) {
        case 2:
            return 100;
        case 3:
            return 300;
        case 4:
            return 600;
        case 5:
            return 1000;
        default:
            // Any level outside 2 to 5 answers 0, so level 1 and a level past the end give the
            // slider the same value.
            return 0;
    }
}

// Non-owning pointers to the components one slider test wires up, plus a count of the tick sounds.
// It is filled by aggregate initialisation, so the initialisers must follow the field order; ticks
// keeps its default of 0.
struct Bar {
    AE_AnimateSlider* slider;
    engine::ui::Slider* base;
    engine::ui::Slider* gain;
    engine::ui::Text* level;
    engine::ui::Text* xp;
    TriggerAnimator* animator;
    int ticks = 0;
};

// The same slider is populated three times, so each Populate must also clear what the previous run
// left behind, such as LeveledUp. Setting value by hand takes the place of the animation, and Tick
// draws the bar for that value.
TEST_F(Reveals, TheXPBarFillsWithinALevelOrLevelsUpPartWay) {
    Bar bar{&Make<AE_AnimateSlider>("Bar"),
            &Make<engine::ui::Slider>("Base"),
            &Make<engine::ui::Slider>("Gain"),
            &Label("Level"),
            &Label("XP"),
            &Make<TriggerAnimator>("Animator")};
    AE_AnimateSlider& s = *bar.slider;
    s._baseXPSlider = bar.base;
    s._xpSlider = bar.gain;
    s._levelText = bar.level;
    s._xpText = bar.xp;
    s._animator = bar.animator;
    // Captures bar by reference, so the count read below is the one the slider raises.
    s._tickAudio = [&bar] { ++bar.ticks; };

    // Within level 3 (100 to 300): 120 → 180.
    s.Populate("LevelUp", 3, 3, 120, 180, &Table);
    // Populate already places the base bar, before the first Tick: (120 - 100) / (300 - 100) =
    // 0.1.
    EXPECT_FLOAT_EQ(bar.base->value(), 0.1f);
    EXPECT_EQ(bar.level->GetText(), "3");
    s.Tick();
    EXPECT_EQ(bar.xp->GetText(), "20/200");
    EXPECT_EQ(bar.ticks, 0) << "the first drawn value is silent";
    s.Tick();
    EXPECT_EQ(bar.ticks, 0) << "an unchanged value draws nothing";
    // Half way from 120 to 180 is 150 XP, which is 50 into a level that starts at 100.
    s.value = 0.5f;
    s.Tick();
    EXPECT_EQ(bar.xp->GetText(), "50/200");
    EXPECT_EQ(bar.ticks, 1);
    s.value = 1.0f;
    s.Tick();
    EXPECT_EQ(bar.xp->GetText(), "80/200");
    // The gain bar ends at 80 / 200 = 0.4, measured from the start of the level and not from the
    // base bar's 0.1.
    EXPECT_FLOAT_EQ(bar.gain->value(), 0.4f);
    EXPECT_FALSE(s.LeveledUp());
    EXPECT_EQ(bar.animator->Triggered("LevelUp"), 0);

    // From level 3 at 250 to level 4 at 400: the level-up at (300 − 250) / (400 − 250).
    s.Populate("LevelUp", 3, 4, 250, 400, &Table);
    EXPECT_NEAR(s.SecondPhaseT(), 1.0f / 3.0f, 1e-5f);
    // Just short of the level-up at 0.3333: 250 + 0.33 × 150 = 299.5 total XP, or 199.5 into level
    // 3, which the label truncates to 199.
    s.value = 0.33f;
    s.Tick();
    EXPECT_FALSE(s.LeveledUp());
    EXPECT_EQ(bar.xp->GetText(), "199/200") << "level 3 shown from 150 of 200 toward its end";
    s.value = 0.34f;
    s.Tick();
    EXPECT_TRUE(s.LeveledUp());
    EXPECT_EQ(bar.level->GetText(), "4") << "the level label changes in the level-up's frame";
    EXPECT_EQ(bar.animator->Triggered("LevelUp"), 1);
    EXPECT_GT(bar.base->value(), 0.0f);
    s.value = 0.35f;
    s.Tick();
    EXPECT_FLOAT_EQ(bar.base->value(), 0.0f) << "the base empties on the next drawn frame";
    // After the level-up the label counts inside level 4, which runs from 300 to 600: 400 - 300 =
    // 100 of 300.
    s.value = 1.0f;
    s.Tick();
    EXPECT_EQ(bar.xp->GetText(), "100/300");
    // Still one trigger after two more ticks, so the level-up fires once for a run and not on each
    // frame past the threshold.
    EXPECT_EQ(bar.animator->Triggered("LevelUp"), 1);

    // The last level: a span of 0 shows the maximum at once, the bar full.
    s.Populate("LevelUp", 5, 5, 1200, 1300, &Table);
    s.Tick();
    EXPECT_EQ(bar.xp->GetText(), "general.maxlevel");
    EXPECT_FLOAT_EQ(bar.gain->value(), 1.0f);
}

// A host that runs a reveal routine to its end.
class Host : public engine::MonoBehaviour {};

// Non-owning handles to the parts of one shard panel that the tests read back. Panel fills it by
// position, so the field order matters.
struct ShardPanel {
    EndRoundShardView* view;
    engine::ui::Text* total;
    engine::ui::Text* doubler;
    engine::GameObject* large;
    engine::GameObject* small;
};

// Adds to the base fixture a fully wired shard panel and a runner that plays its reveal to the
// end.
class ShardReveal : public Reveals {
protected:
    ShardPanel Panel() {
        engine::GameObject& root = engine::GameObject::Create("Shards");
        ShardPanel panel{&root.AddComponent<EndRoundShardView>(), &Label("Total"), &Label("Doubler"),
                         &engine::GameObject::Create("Large"), &engine::GameObject::Create("Small")};
        EndRoundShardView& v = *panel.view;
        v._contentRoot = &root.GetTransform();
        v._totalText = panel.total;
        v._doublerText = panel.doubler;
        v._exhaustedLarge = panel.large;
        v._exhaustedSmall = panel.small;
        v._animator = &Make<TriggerAnimator>("Animator");
        // Stands in for the row prefab: the view calls it with the parent to hang the row under,
        // and gets back an object that must already carry a wired ShardBonusEntry. The layout
        // object is simply the count label's own object.
        v._template = [](engine::Transform& parent) {
            engine::GameObject& row = engine::GameObject::Create("Row");
            row.GetTransform().SetParent(&parent);
            auto& entry = row.AddComponent<ShardBonusEntry>();
            entry._titleText = &engine::GameObject::Create("Title").AddComponent<engine::ui::Text>();
            entry._shardText = &engine::GameObject::Create("Count").AddComponent<engine::ui::Text>();
            entry._shardLayout = &entry._shardText->GetGameObject();
            return &row;
        };
        return panel;
    }

    // Runs the reveal, recording the total shown each frame.
    std::vector<std::string> Run(EndRoundShardView& view) {
        auto& host = Make<Host>("Host");
        const engine::Coroutine running = host.StartCoroutine(view.AnimateIn());
        std::vector<std::string> shown;
        // The cap of 2000 frames, 100 seconds at 0.05 each, turns a reveal that never finishes
        // into a failed expectation instead of an endless loop.
        for (int frame = 0; frame < 2000 && running.IsRunning(); ++frame) {
            Frame(0.05f);
            // Only changes are recorded, so a total that stands still for several frames appears
            // once.
            if (shown.empty() || shown.back() != view._totalText->GetText())
                shown.push_back(view._totalText->GetText());
        }
        EXPECT_FALSE(running.IsRunning());
        return shown;
    }
};

TEST_F(ShardReveal, RowsCountIntoTheTotalThenTheDoublerAddsWhatItCan) {
    struct Case {
        std::int32_t doubler;
        const char* total;
        const char* left;
    };
    // The rows sum to 6 + 4 + 5 = 15, and the doubler adds the smaller of that sum and its own
    // stock. With 10 in stock the total is 25 and nothing is left; with 40 it is 30 and 25 remain.
    for (const Case c : {Case{10, "25", "0"}, Case{40, "30", "25"}}) {
        const ShardPanel panel = Panel();
        // The amount of 0 between 4 and 5 makes no row, which is why three rows come from four
        // amounts.
        panel.view->Populate(false, 0, online::RoundResult::Won, 6, 4, 0, 5, c.doubler);
        ASSERT_EQ(panel.view->Rows().size(), 3u);
        std::vector<std::int32_t> amounts;
        for (const ShardBonusEntry* row : panel.view->Rows()) amounts.push_back(row->ShardAmount);
        EXPECT_EQ(amounts, (std::vector<std::int32_t>{6, 4, 5}));
        EXPECT_EQ(panel.total->GetText(), "0");
        EXPECT_EQ(panel.doubler->GetText(), std::to_string(c.doubler));
        EXPECT_FALSE(panel.view->Rows()[0]->GetGameObject().ActiveSelf()) << "rows start hidden";

        const std::vector<std::string> shown = Run(*panel.view);
        // The rows end at 6, 10 and 15 before the doubler counts on.
        for (const char* step : {"6", "10", "15"})
            EXPECT_NE(std::find(shown.begin(), shown.end(), step), shown.end()) << step;
        EXPECT_EQ(panel.total->GetText(), c.total);
        EXPECT_EQ(panel.doubler->GetText(), c.left);
        EXPECT_FALSE(panel.large->ActiveSelf());
        EXPECT_FALSE(panel.small->ActiveSelf());
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "the total only grows";
        // Each case builds its own panel, so this one's root is destroyed before the next is made.
        engine::Object::Destroy(panel.view->GetGameObject());
    }
}

// The small notice appears when the round gave nothing but another row exists, the large one when
// there are no rows at all. The second Populate reuses the view, so it also has to replace the
// earlier row and set the total back to 0. With nothing to double, the doubler keeps its 30.
TEST_F(ShardReveal, ExhaustedPlayShardsShowTheirNotices) {
    // No round shards but a rank-up: the small notice in place of the round's row.
    ShardPanel panel = Panel();
    panel.view->Populate(false, 0, online::RoundResult::Won, 0, 4, 0, 0, 0);
    EXPECT_EQ(panel.view->Rows().size(), 1u);
    EXPECT_TRUE(panel.small->ActiveSelf());
    Run(*panel.view);
    EXPECT_EQ(panel.total->GetText(), "4");
    EXPECT_FALSE(panel.large->ActiveSelf());

    // Nothing at all: no rows, the large notice, no doubler phase.
    panel.view->Populate(false, 0, online::RoundResult::Lost, 0, 0, 0, 0, 30);
    EXPECT_TRUE(panel.view->Rows().empty());
    Run(*panel.view);
    EXPECT_TRUE(panel.large->ActiveSelf());
    EXPECT_EQ(panel.total->GetText(), "0");
    EXPECT_EQ(panel.doubler->GetText(), "30");
}

TEST_F(Reveals, TheRankBarFillsInPhasesNamingEachBonusAndStopsAtTheLastLevel) {
    auto rows = std::make_shared<data::StaticData>();
    // Levels starts out without a list, so one must be created before rows can be pushed into it.
    rows->Levels.emplace();
    for (const auto& [id, xp] : {std::pair{1, 0}, std::pair{2, 100}, std::pair{3, 300}, std::pair{4, 600}}) {
        auto level = std::make_shared<data::Level>();
        level->ID = id;
        level->XPRequired = xp;
        rows->Levels->push_back(level);
    }
    auto data = std::make_shared<data::DataService>(nullptr);
    data->Configure(rows);

    engine::GameObject& root = engine::GameObject::Create("Rank");
    auto& view = root.AddComponent<EndRoundRankView>();
    view.DataService = data;
    view._animator = &Make<TriggerAnimator>("Look");
    auto& bonusLook = Make<TriggerAnimator>("BonusLook");
    view._bonusTextAnimator = &bonusLook;
    view._bonusTextObject = &engine::GameObject::Create("Bonus");
    view._bonusTypeText = &Label("Type");
    view._bonusAmountText = &Label("Amount");
    view._xpSlider = &Make<AE_AnimateSlider>("Bar");
    view._xpSlider->_levelText = &Label("Level");
    view._xpSlider->_xpText = &Label("XP");
    // Plays whatever the view was last populated with, so each call needs its own Populate before
    // it.
    const auto run = [&] {
        auto& host = Make<Host>("Host");
        const engine::Coroutine running = host.StartCoroutine(view.AnimateIn());
        for (int frame = 0; frame < 2000 && running.IsRunning(); ++frame) Frame(0.05f);
        EXPECT_FALSE(running.IsRunning());
    };

    // 150 → 450 with a first win of 50 and a squad bonus of a quarter: 190 base (into level 3), then the
    // first win, then the squad's 60.
    view.Populate(online::RoundResult::Won, 2, 3, 150, 450, 50, 0.25f, 0.0f);
    run();
    EXPECT_EQ(view.Phases(), 3);
    // Two changes for three phases: the base phase names no bonus, and the text left at the end is
    // the squad's, the last one shown.
    EXPECT_EQ(bonusLook.Triggered("Change"), 2);
    EXPECT_TRUE(view._bonusTextObject->ActiveSelf());
    EXPECT_EQ(view._bonusTypeText->GetText(), "eor.squadbonus");
    EXPECT_EQ(view._bonusAmountText->GetText(), "+25%");
    EXPECT_EQ(view._xpSlider->_levelText->GetText(), "3");
    EXPECT_EQ(view._xpSlider->_xpText->GetText(), "150/300");

    // At the last level: the bar where it stands, no bonus phases.
    view._bonusTextObject->SetActive(false);
    // A first win of 100 is passed, yet it gets no phase, because level 4 is the last one in the
    // table.
    view.Populate(online::RoundResult::Won, 4, 4, 700, 800, 100, 0.0f, 0.0f);
    run();
    EXPECT_EQ(view.Phases(), 1);
    EXPECT_FALSE(view._bonusTextObject->ActiveSelf());
    EXPECT_EQ(view._xpSlider->_xpText->GetText(), "general.maxlevel");
}

// Builds one opt-in row whose name follows from its id, such as P7 for 7. A code of nullopt means
// the player came without a squad.
OptInPlayerData Player(std::int32_t id, std::optional<std::string> code,
                       game::GameTeam team = game::GameTeam::Team1) {
    OptInPlayerData row;
    row.PlayerID = id;
    row.Name = "P" + std::to_string(id);
    row.Team = team;
    row.PartyInviteCode = std::move(code);
    return row;
}

TEST_F(Reveals, OptInRowsTakeTheirVotesAndBotsAreNotReadyFromTheStart) {
    engine::GameObject& root = engine::GameObject::Create("OptIn");
    auto& view = root.AddComponent<OptInView>();
    auto& arrangement = Make<TriggerAnimator>("Arrangement");
    view._animator = &arrangement;
    view._contentRoot = &root.GetTransform();
    std::vector<TriggerAnimator*> looks;
    // The animators are collected in the order the rows are made, so looks[1] belongs to
    // rows()[1], player 8. The list is captured by reference and must outlive the view's use of
    // the template.
    view._template = [&looks](engine::Transform& parent) {
        engine::GameObject& row = engine::GameObject::Create("Row");
        row.GetTransform().SetParent(&parent);
        auto& entry = row.AddComponent<OptInEntry>();
        entry._animator = &row.AddComponent<TriggerAnimator>();
        looks.push_back(static_cast<TriggerAnimator*>(entry._animator));
        return &row;
    };
    OptInPlayerData bot = Player(7, "QZ7");
    bot.IsHuman = false;
    // The view does not sort: it takes the rows in the order given and treats the last one, player
    // 1, as the local player. The two QZ7 rows at the top choose the arrangement.
    view.Populate({bot, Player(8, "QZ7"), Player(9, std::nullopt), Player(1, std::nullopt)});
    Frame();
    ASSERT_EQ(view.Rows().size(), 4u);
    EXPECT_EQ(arrangement.Trail(), std::vector<std::string>{"Last2"});
    EXPECT_TRUE(view.Rows()[3]->IsLocalPlayer) << "the last row is the local player's";
    EXPECT_EQ(view.Rows()[0]->OptInVote, game::OptInVote::No) << "a bot";

    view.SetOptInStatus(8, game::OptInVote::Yes);
    // Votes reach active rows only. Player 9's vote arrives while its row is hidden and is not
    // kept for later, so the row is still waiting once it is shown again.
    view.Rows()[2]->GetGameObject().SetActive(false);
    view.SetOptInStatus(9, game::OptInVote::Yes);  // an inactive row drops the vote
    view.Rows()[2]->GetGameObject().SetActive(true);
    view.SetOptInStatus(42, game::OptInVote::Yes);  // no such row
    EXPECT_EQ(looks[1]->Trail().back(), "Ready");
    EXPECT_EQ(view.Rows()[2]->OptInVote, game::OptInVote::Waiting);

    // The server gone: the undecided turn to no, the local player's row left as it is.
    view.TurnUndecidedsToNos(true);
    EXPECT_EQ(view.Rows()[2]->OptInVote, game::OptInVote::No);
    EXPECT_EQ(view.Rows()[3]->OptInVote, game::OptInVote::Waiting);
    EXPECT_EQ(view.Rows()[1]->OptInVote, game::OptInVote::Yes);
}

// Each case gives the local player, the players as they arrived and the ids expected in row order.
// Strangers' squads come first, then solo strangers, then the local player's squad, with the local
// player last. Within a group the arrival order holds, and the local player ends the list even
// when absent from the players passed in, as in the last two cases.
TEST(OptInRows, TheLocalPlayerEndsTheListAfterItsSquadAndStrangersSquadsComeFirst) {
    using game::GameTeam;
    struct Case {
        const char* what;
        OptInPlayerData local;
        std::vector<OptInPlayerData> players;
        std::vector<std::int32_t> order;
        const char* trigger;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"a solo player among three solo strangers",
         Player(1, none),
         {Player(2, none), Player(1, none), Player(3, none), Player(4, none)},
         {2, 3, 4, 1},
         "Default"},
        {"two of the strangers came as a squad",
         Player(1, none),
         {Player(2, none), Player(3, "QZ7"), Player(4, "QZ7"), Player(1, none)},
         {3, 4, 2, 1},
         "Last2"},
        {"a squad of three with one stranger",
         Player(1, "AB1"),
         {Player(2, "AB1"), Player(3, none), Player(4, "AB1")},
         {3, 2, 4, 1},
         "First3"},
        {"the other team's players are left out, squads by code",
         Player(1, none),
         {Player(5, "ZZ", GameTeam::Team2), Player(2, "MM"), Player(3, "CC"), Player(4, "MM")},
         {3, 2, 4, 1},
         "Mid2"},
    };
    // The arrangement is chosen from the ordered rows, so a wrong order can fail both checks. In
    // the last case CC sorts before MM and player 5 drops out, which puts the MM pair in the two
    // middle rows: Mid2.
    for (const Case& c : cases) {
        const std::vector<OptInPlayerData> rows = OrderOptInRows(c.local, c.players, false);
        std::vector<std::int32_t> order;
        for (const auto& row : rows) order.push_back(row.PlayerID);
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_STREQ(OptInLayoutTrigger(rows), c.trigger) << c.what;
    }
    // With the custom game flag set, no rows come back at all, not even the local player's.
    EXPECT_TRUE(OrderOptInRows(Player(1, none), {Player(2, none)}, true).empty()) << "a custom game";
}

TEST(OptInRows, TheSquadArrangementsFollowTheFirstFourCodes) {
    // Turns a list of codes into rows in the same order, with the index as the id, so the trigger
    // is tested without the sorting.
    const auto rows = [](std::vector<std::optional<std::string>> codes) {
        std::vector<OptInPlayerData> made;
        for (std::size_t i = 0; i < codes.size(); ++i) made.push_back(Player(std::int32_t(i), codes[i]));
        return made;
    };
    const std::optional<std::string> none;
    EXPECT_STREQ(OptInLayoutTrigger(rows({"A", "A", "A", "A"})), "Full");
    // The names count from the opposite end of the list: a squad in the first three rows gives
    // Last3, and a pair in the final two rows gives First2.
    EXPECT_STREQ(OptInLayoutTrigger(rows({"A", "A", "A", none})), "Last3");
    EXPECT_STREQ(OptInLayoutTrigger(rows({"A", "A", "B", "B"})), "Split");
    EXPECT_STREQ(OptInLayoutTrigger(rows({none, none, "B", "B"})), "First2");
    EXPECT_STREQ(OptInLayoutTrigger(rows({"", "", "", ""})), "Default") << "empty codes are no squad";
}

}  // namespace
}  // namespace skyrend::ui
