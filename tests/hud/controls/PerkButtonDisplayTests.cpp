// The perk button's display on a scripted frame time, with a fake local player and fake perk records:
// the tier lamps and fill of the charge, the ready and deploy sounds, the countdown of a deployed perk and
// the visibility by phase and setting.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "game/entities/PlayerEntity.h"
#include "hud/controls/PerkButtonDisplay.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingSounds.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud::test {
namespace {

// The id the fake pilot carries. A signal fired with another id, such as 8 below, stands for
// another player.
constexpr std::int32_t LocalID = 7;

// The local pilot and its pawn as the client service answers for them; the perk equipped is `Equipped`.
struct Player {
    // The client is given the addresses of these two members, so a Player must stay where it was
    // built: a copy's client would still point at the original's pilot and pawn.
    game::PlayerEntity Pilot;
    online::test::FakeClientPawn Pawn;
    std::shared_ptr<online::test::FakeClientService> Client =
        std::make_shared<online::test::FakeClientService>();
    // The same object as the pilot's perk, not a copy, so a test that writes Equipped->ID changes
    // the perk the button sees.
    std::shared_ptr<data::Perk> Equipped;

    Player() {
        Pilot.PlayerID = LocalID;
        Client->Local = &Pilot;
        Client->LocalPawn = &Pawn;
        auto perk = std::make_shared<data::Perk>();
        perk->ID = 3;
        // With the button's frame of one second, this makes a deployed perk last five ticks.
        perk->DurationTime = 5;
        Equip(std::move(perk));
    }
    void Equip(std::shared_ptr<data::Perk> perk) {
        // Copied here before the next line moves from it; the other way round Equipped would end
        // up null. A null perk unequips.
        Equipped = perk;
        Pilot.EquippedPerk = std::move(perk);
    }
};

// Perk 3 with its ready and deploy sounds, perk 4 without sounds.
std::shared_ptr<skyrend::test::FakeVisualData> PerkRecords() {
    auto records = std::make_shared<skyrend::test::FakeVisualData>();
    records->Add(records->Perks, 3,
                 {{"_readyEffectAudio", {{"_name", "ready"}}},
                  {"_readyVOAudio", {{"_name", "ready-vo"}}},
                  {"_deployEffectAudio", {{"_name", "deploy"}}}});
    records->Add(records->Perks, 4);
    return records;
}

// A fully wired button with its fakes. The members' order matters: the engine comes first so that
// it outlives the objects, and `object` comes before the members that are made as its children or
// components.
struct Button {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    std::shared_ptr<Player> player = std::make_shared<Player>();
    std::shared_ptr<skyrend::test::FakeVisualData> visuals = PerkRecords();
    std::shared_ptr<skyrend::test::RecordingSounds> sounds =
        std::make_shared<skyrend::test::RecordingSounds>();
    engine::GameObject& object = engine::GameObject::Create("PerkButton");
    engine::GameObject& tiers = Child("Tiers");
    PerkButtonDisplay& display = object.AddComponent<PerkButtonDisplay>();
    // Seconds per tick, read anew through DeltaTime, so the tests count whole seconds without
    // waiting.
    float frame = 1.0f;
    bool showHud = true;

    explicit Button(bool perkEquipped = true) {
        // Must come before Initialize, which already asks for the equipped perk's outline.
        if (!perkEquipped) player->Equip(nullptr);
        display.Animator = &object.AddComponent<engine::Animator>();
        // The two flags the display sets; the tests read them back to see what the animation would
        // be told.
        display.Animator->SetController(
            skyrend::test::ControllerWith({{"Enabled", engine::AnimatorParameterType::Bool},
                                           {"Cooldown", engine::AnimatorParameterType::Bool}}));
        display.FillImage = &Child("Fill").AddComponent<engine::ui::Image>();
        display.PerkIcon = &Child("Icon").AddComponent<engine::ui::Image>();
        display.CanvasGroup = &object.AddComponent<engine::ui::CanvasGroup>();
        display.ChargeText = &Child("Charge").AddComponent<engine::ui::Text>();
        display.TiersContainer = &tiers;
        display.Tier1 = &Child("Tier1").AddComponent<engine::ui::Image>();
        display.Tier2 = &Child("Tier2").AddComponent<engine::ui::Image>();
        display.Tier3 = &Child("Tier3").AddComponent<engine::ui::Image>();
        display.HasInputSettings = true;
        // Each button gets signals of its own, which the tests fire directly in place of the
        // pawns, the HUD and the client.
        display.PawnPerkChargeChangedSignal = std::make_shared<presentation::PawnPerkChargeChangedSignal>();
        display.GameplayUIStateChangeSignal = std::make_shared<GameplayUIStateChangeSignal>();
        display.GameStateChanged = std::make_shared<online::GameStateChangedSignal>();
        display.PerkActivatedSignal = std::make_shared<online::PerkActivatedSignal>();
        display.Client = player->Client;
        display.Visuals = visuals;
        display.Sounds = sounds;
        // Captures `this` instead of the value, so a test can change showHud after construction
        // and the next question gets the new answer.
        display.ShowHUD = [this] { return showHud; };
        display.DeltaTime = [this] { return frame; };
        // Last, when the views, signals and services it works with are all assigned.
        display.Initialize();
    }
    // Runs before the members go, so the display lets go of its signals while the engine and the
    // fakes still exist.
    ~Button() { display.Dispose(); }
    engine::GameObject& Child(const char* name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&object.GetTransform(), false);
        return child;
    }
    // The signal takes the id first; here it comes last so that it can default to the local
    // player.
    void Charge(std::int32_t charge, std::int32_t tier, std::int32_t id = LocalID) {
        display.PawnPerkChargeChangedSignal->Fire(id, charge, tier);
    }
    int LampsLit() const {
        int lit = 0;
        // A lamp counts as lit when its colour equals the active colour exactly; each comparison
        // adds 0 or 1.
        for (const auto* lamp : {display.Tier1, display.Tier2, display.Tier3})
            lit += lamp->color == display.TierActiveColor;
        return lit;
    }
    std::string Text() const { return display.ChargeText->GetText(); }
};

TEST(PerkButtonDisplayTest, TheChargeLightsOneLampPerTierAndTheReadySoundsPlayOnceWhenItBecomesUsable) {
    Button b;
    EXPECT_EQ(b.visuals->LoadNames(), std::vector<std::string>{"PerkOutline 3"})
        << "the local perk's outline";
    struct Case {
        std::int32_t charge, tier, id;
        bool available;
        float fill;
        int lamps;
    };
    // The rows run in order on one button, so an ignored row must keep the state of the row before
    // it. The fill is the charge over three tiers: 25 of 3 x 10 is 25/30, with two whole tiers and
    // so two lamps. 45 of 30 is held at 1. With a tier of 0 and a charge of -4 the tier counts as
    // 1, giving -4/3.
    const Case cases[] = {
        {0, 0, LocalID, false, 0.0f, 0},           // the reset call: nothing to divide by
        {5, 10, LocalID, false, 5.0f / 30.0f, 0},  // under a tier
        {10, 10, LocalID, true, 1.0f / 3.0f, 1},   // one tier: usable
        {25, 10, LocalID, true, 25.0f / 30.0f, 2},
        {30, 0, LocalID, true, 25.0f / 30.0f, 2},  // a charge without a tier: ignored
        {25, 10, 8, true, 25.0f / 30.0f, 2},       // another player's: ignored
        {45, 10, LocalID, true, 1.0f, 3},          // past three tiers: full
        {-4, 0, LocalID, false, -4.0f / 3.0f, 0},  // below zero without a tier: no division by zero
    };
    for (const Case& c : cases) {
        b.Charge(c.charge, c.tier, c.id);
        SCOPED_TRACE(c.charge);
        EXPECT_EQ(b.display.IsAvailable(), c.available);
        EXPECT_FLOAT_EQ(b.display.Fill(), c.fill);
        EXPECT_EQ(b.LampsLit(), c.lamps);
        EXPECT_EQ(b.display.Animator->GetBool("Enabled"), c.available);
    }
    // Three further charges found the button already usable and played nothing: the sounds belong
    // to the change from unusable to usable, not to each charge.
    EXPECT_EQ(b.sounds->Names(), (std::vector<std::string>{"ready", "ready-vo"}))
        << "once, at the first tier";
    // Fill() has gone to -4/3 by now, but the image still shows the full gauge of the 45 charge.
    EXPECT_FLOAT_EQ(b.display.FillImage->GetFillAmount(), 1.0f)
        << "a charge at or below zero leaves the gauge";
}

// The button follows the local player only while the client has a local pawn.
TEST(PerkButtonDisplayTest, WithoutALocalPawnTheButtonHearsNoChargeAndHasNoPlayer) {
    Button b;
    // The pilot itself stays set, so this shows that the pawn alone decides whether the button has
    // a player.
    b.player->Client->LocalPawn = nullptr;
    b.Charge(10, 10);
    EXPECT_FALSE(b.display.IsAvailable());
    EXPECT_EQ(b.display.PlayerID(), 0);
    b.player->Client->LocalPawn = &b.player->Pawn;
    EXPECT_EQ(b.display.PlayerID(), LocalID);
    // Fired again because the first charge was dropped while there was no pawn.
    b.Charge(10, 10);
    EXPECT_TRUE(b.display.IsAvailable());
}

TEST(PerkButtonDisplayTest, ADeployedPerkCountsItsSecondsDownAndEndsOnChargeSpectatingOrANewRound) {
    {  // one engine at a time: the button goes before the endings below
        Button b;
        b.player->Client->Info.LocalPlayerCanUsePerk = true;
        b.display.ShowButtonBindingWhenFull = true;
        b.display.ButtonBinding = &b.Child("Binding");
        // Switched off by hand first, so that finding it active below proves the display turned it
        // on.
        b.display.ButtonBinding->SetActive(false);
        b.Charge(10, 10);
        EXPECT_TRUE(b.display.ButtonBinding->ActiveSelf()) << "the hint shows while usable";
        // The perk's id matches the local one, so only the player's id can tell the two apart.
        b.display.PerkActivatedSignal->Fire(8, 3);
        EXPECT_FALSE(b.display.OnCooldown()) << "another player's perk";

        b.display.PerkActivatedSignal->Fire(LocalID, 3);
        // Looks at the last name because the charge above has already played the ready sounds.
        EXPECT_EQ(b.sounds->Names().back(), "deploy");
        EXPECT_TRUE(b.display.OnCooldown());
        EXPECT_FALSE(b.tiers.ActiveSelf());
        EXPECT_TRUE(b.display.Animator->GetBool("Cooldown"));
        std::vector<std::string> texts;
        std::vector<float> fills;
        // Each tick draws the time left before taking its second off: the first shows 5 and a full
        // gauge, the fifth shows 1 and a gauge of 0.2. The sixth, below, finds nothing left and
        // ends the countdown.
        for (int i = 0; i < 5; ++i) {
            b.display.Tick();
            texts.push_back(b.Text());
            fills.push_back(b.display.FillImage->GetFillAmount());
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"})) << "never 0";
        for (std::size_t i = 0; i < fills.size(); ++i)
            EXPECT_NEAR(fills[i], 1.0f - 0.2f * static_cast<float>(i), 1e-6f) << "from full to empty";
        b.display.Tick();
        EXPECT_FALSE(b.display.OnCooldown());
        EXPECT_TRUE(b.tiers.ActiveSelf()) << "the lamps return";
        EXPECT_EQ(b.Text(), "");
    }

    // One event that may end a running cooldown, and whether it does.
    struct Ending {
        const char* what;
        std::function<void(Button&)> act;
        bool ends;
    };
    const Ending endings[] = {
        {"a charge above zero", [](Button& x) { x.Charge(1, 10); }, true},
        {"spectating",
         [](Button& x) { x.display.GameplayUIStateChangeSignal->Fire(GameplayUIState::Spectating); }, true},
        {"a round from starting to progress",
         [](Button& x) {
             x.display.GameStateChanged->Fire(game::GameState::Starting);
             x.display.GameStateChanged->Fire(game::GameState::Progress);
         },
         true},
        {"a round from progress to game over",
         [](Button& x) {
             // The perk is deployed again after the round is in progress, so a cooldown is surely
             // running when the game ends, whatever the change to progress did to the first one.
             x.display.GameStateChanged->Fire(game::GameState::Progress);
             x.display.PerkActivatedSignal->Fire(LocalID, 3);
             x.display.GameStateChanged->Fire(game::GameState::GameOver);
         },
         false},
    };
    for (const Ending& e : endings) {
        // A new button for each ending, so no cooldown or round state carries over; it is
        // destroyed before the next one makes its engine.
        Button x;
        x.display.PerkActivatedSignal->Fire(LocalID, 3);
        e.act(x);
        EXPECT_EQ(x.display.OnCooldown(), !e.ends) << e.what;
    }
}

TEST(PerkButtonDisplayTest, TheButtonShowsOnlyWhileSpawnedWithTheHudSettingOn) {
    for (const bool setting : {true, false}) {
        Button b;
        b.showHud = setting;
        // Spawned comes twice so that the button must also come back after a death, and with the
        // setting off must stay hidden throughout.
        for (const GameplayUIState state :
             {GameplayUIState::Spawned, GameplayUIState::Dead, GameplayUIState::Spawned}) {
            b.display.GameplayUIStateChangeSignal->Fire(state);
            EXPECT_EQ(b.display.IsVisible(), setting && state == GameplayUIState::Spawned);
        }
    }
}

TEST(PerkButtonDisplayTest, ThePerkIconStaysHiddenUntilAnOutlineArrives) {
    Button b(false);
    // Without a perk nothing is even asked for, neither on Initialize nor, as the load count below
    // shows, on the refresh.
    EXPECT_TRUE(b.visuals->Loads.empty());
    EXPECT_FALSE(b.display.PerkIcon->IsEnabled()) << "no perk: no blank square";
    b.display.RefreshImage();
    EXPECT_FALSE(b.display.PerkIcon->IsEnabled());

    b.player->Equip(std::make_shared<data::Perk>());
    // Written through the shared pointer, so the pilot's perk now has the id of a record the fake
    // visuals know.
    b.player->Equipped->ID = 3;
    b.display.RefreshImage();
    EXPECT_EQ(b.visuals->Loads.size(), 1u);
    EXPECT_FALSE(b.display.PerkIcon->IsEnabled()) << "on its way";
    // Answers the first load, by its index in Loads, without a picture: a finished load alone must
    // not show the icon.
    b.visuals->NoSprite(0);
    EXPECT_FALSE(b.display.PerkIcon->IsEnabled()) << "arrived without a sprite";

    b.player->Equipped->ID = 4;  // another perk, whose outline arrives
    b.display.RefreshImage();
    // Asserted rather than expected, because the next line answers the load at index 1 and needs
    // it to be there.
    ASSERT_EQ(b.visuals->Loads.size(), 2u);
    b.visuals->Arrive(1, "Outline4");
    EXPECT_TRUE(b.display.PerkIcon->IsEnabled());
    ASSERT_TRUE(b.display.PerkIcon->sprite);
    EXPECT_EQ(b.display.PerkIcon->sprite->name, "Outline4");
}

}  // namespace
}  // namespace skyrend::hud::test
