// The loadout panel and its slots: showing, picking by pointer, tap and gamepad, greying out used
// loadouts, and the in-game menu hiding the panel.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "game/entities/PlayerEntity.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/loadout/LoadoutView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingTelemetry.h"

namespace skyrend::hud {
namespace {

// Touch service driven by hand. Tap raises only the down event, so a view that waited for an up or
// a drag would never react here, and IsTouching stays false whatever was tapped.
class TouchSource final : public input::ITouchInputService {
public:
    engine::Event<const input::InputEventData&>& TouchDown() override { return _down; }
    engine::Event<const input::InputEventData&>& TouchUp() override { return _up; }
    engine::Event<const input::InputEventData&>& TouchDrag() override { return _drag; }
    bool IsTouching() const override { return false; }
    // Delivers one touch. A null object means the finger landed on empty screen. The gamepad flag
    // travels in the event data and is independent of the fixture's gamepadUI, so a connected pad
    // can be tested while the pointer still drives the UI.
    void Tap(engine::GameObject* over = nullptr, bool gamepad = false) {
        input::InputEventData data;
        data.PointerOver = over;
        data.GamepadConnected = gamepad;
        _down.Invoke(data);
    }

private:
    engine::Event<const input::InputEventData&> _down, _up, _drag;
};

// Wires a LoadoutView by hand to three slots and to signals the tests fire themselves. The
// callbacks given to the view read the fixture's fields when called, so a test changes gamepadUI,
// pad or local after SetUp and the next call sees it.
class LoadoutViewTest : public ::testing::Test {
protected:
    static constexpr int Slots = 3;

    void SetUp() override {
        match->Info.HasGameMode = true;
        // The two ids must match: a used-loadout report counts as the local player's by this id,
        // and a report from id 9 is ignored.
        player.PlayerID = 5;
        local.PlayerID = 5;
        for (int i = 0; i < Slots; ++i) {
            // The loadouts are built from raw pointers, so this vector keeps the weapons alive for
            // the whole test. One weapon serves as both primary and secondary.
            weapons.push_back(std::make_shared<data::Weapon>());
            local.Loadouts.emplace_back(weapons.back().get(), weapons.back().get());
            engine::GameObject& object = engine::GameObject::Create("slot");
            // The object stays inactive while the slot is added and its buttons are assigned, so
            // it becomes active only with all three in place.
            object.SetActive(false);
            auto& slot = object.AddComponent<LoadoutSlotView>();
            slot.SlotButton = &engine::GameObject::Create("face").AddComponent<engine::ui::Button>();
            slot.PrimaryButton = &engine::GameObject::Create("primary").AddComponent<engine::ui::Button>();
            slot.SecondaryButton =
                &engine::GameObject::Create("secondary").AddComponent<engine::ui::Button>();
            object.SetActive(true);
            view.Collection.Slots.push_back(&slot);
        }
        view.PanelGroup = &engine::GameObject::Create("panel").AddComponent<engine::ui::CanvasGroup>();
        view.Match = match;
        view.GameplayUIStateChanged = phase;
        view.RequestLoadoutSignal = request;
        view.RoundChangedSignal = round;
        view.LoadoutUsedSignal = used;
        view.LoadoutChangedSignal = changed;
        view.InGameMenuToggledSignal = menu;
        view.TouchInput = touch;
        // Hands out a copy of local as it is at the time of the call, which lets a test shorten
        // the list of loadouts later.
        view.LocalPlayer = [this] { return std::optional<LoadoutView::LocalLoadouts>(local); };
        view.GamepadDrivesUI = [this] { return gamepadUI; };
        view.Gamepad = [this] { return pad; };
        view.SelectionSound = [this] { ++sounds; };
        // The recorder listens before the view is initialised, so a request sent during start-up
        // would be recorded too.
        request->Register(&picks, &Picks::On);
        view.Initialize();
        view.LateInitialize();
    }
    void TearDown() override { view.Dispose(); }

    LoadoutSlotView& Slot(int i) { return *view.Collection.Slots[static_cast<std::size_t>(i)]; }
    // Runs one tick with a gamepad present. For a tick without one, reset pad and call Tick
    // directly, since this always fills the reading.
    void Frame(float stickX, float dpadX = 0.0f, bool accept = false) {
        pad = LoadoutView::GamepadReading{stickX, dpadX, accept};
        view.Tick();
    }

    // Keeps the requested indices in the order they were sent, repeats included, so tests can
    // check both the order and the number of requests.
    struct Picks {
        std::vector<std::int32_t> Sent;
        void On(const std::int32_t& index) { Sent.push_back(index); }
    } picks;
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<GameplayUIStateChangeSignal> phase = std::make_shared<GameplayUIStateChangeSignal>();
    std::shared_ptr<vireo::RequestLoadoutSignal> request = std::make_shared<vireo::RequestLoadoutSignal>();
    std::shared_ptr<online::RoundChangedSignal> round = std::make_shared<online::RoundChangedSignal>();
    std::shared_ptr<online::LoadoutUsedSignal> used = std::make_shared<online::LoadoutUsedSignal>();
    std::shared_ptr<online::LoadoutChangedSignal> changed = std::make_shared<online::LoadoutChangedSignal>();
    std::shared_ptr<online::InGameMenuToggledSignal> menu =
        std::make_shared<online::InGameMenuToggledSignal>();
    std::shared_ptr<TouchSource> touch = std::make_shared<TouchSource>();
    std::vector<std::shared_ptr<data::Weapon>> weapons;
    game::PlayerEntity player;
    LoadoutView::LocalLoadouts local;
    bool gamepadUI = false;
    std::optional<LoadoutView::GamepadReading> pad;
    int sounds = 0;
    // Declared last so that it is destroyed first: its callbacks point back into this fixture, and
    // the signals and weapons above outlive it.
    LoadoutView view;
};

// The rows run on one view in order, so each starts from what the row before left: the second has
// to hide the panel the first one showed. In practice the panel stays hidden and slot 0 is
// requested on a state change, whichever state it is.
TEST_F(LoadoutViewTest, ThePanelShowsOnlyWhileChoosingInAVersusMatch) {
    struct Case {
        const char* name;
        GameplayUIState State;
        bool PvE, Practice, Shown;
        std::vector<std::int32_t> Sent;
    };
    const std::vector<Case> cases{
        {"choosing in versus", GameplayUIState::SelectLoadout, false, false, true, {}},
        {"spawned in versus", GameplayUIState::Spawned, false, false, false, {}},
        {"choosing in survival", GameplayUIState::SelectLoadout, true, false, false, {}},
        {"choosing in practice", GameplayUIState::SelectLoadout, false, true, false, {0}},
        {"any change in practice", GameplayUIState::Dead, false, true, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picks.Sent.clear();
        match->Info.IsPvE = c.PvE;
        match->Info.IsPractice = c.Practice;
        // The match flags are set before the phase fires, because the panel is decided during the
        // firing and checked straight after.
        phase->Fire(c.State);
        EXPECT_EQ(view.IsVisible(), c.Shown);
        // Transparency alone would not be enough: a panel with alpha 0 that still blocked raycasts
        // would swallow presses meant for what lies behind it.
        EXPECT_EQ(view.PanelGroup->blocksRaycasts, c.Shown);
        EXPECT_EQ(view.PanelGroup->alpha, c.Shown ? 1.0f : 0.0f);
        EXPECT_EQ(Slot(0).PrimaryButton->interactable(), c.Shown);
        EXPECT_EQ(picks.Sent, c.Sent);
    }
    // Without a game mode a state change leaves the panel as it is.
    match->Info = {};
    // This state showed the panel in the first row. The practice rows left it hidden, so its
    // staying hidden here proves that the change was ignored.
    phase->Fire(GameplayUIState::SelectLoadout);
    EXPECT_FALSE(view.IsVisible());
}

// Any of a slot's buttons selects the slot and sends its index. A tap on empty screen sends the
// current selection once more, without changing it.
TEST_F(LoadoutViewTest, PressesSelectAndRequestTheSlotAndATapOnEmptyScreenRequestsItAgain) {
    phase->Fire(GameplayUIState::SelectLoadout);
    EXPECT_TRUE(Slot(0).IsSelected()) << "the first slot starts selected";
    EXPECT_FALSE(Slot(0).IsHighlighted()) << "no highlight without the gamepad";
    // Slot 2 is pressed through its secondary button and slot 1 through its face, so the requests
    // read 2, 1 and the selection ends on slot 1.
    Slot(2).SecondaryButton->onClick.Invoke();
    Slot(1).SlotButton->onClick.Invoke();
    EXPECT_EQ(picks.Sent, (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(Slot(1).IsSelected());
    EXPECT_FALSE(Slot(2).IsSelected());
    EXPECT_EQ(sounds, 2);

    // A press on a button reaches the view twice, as a touch and as a click. If the touch counted
    // as well, one press would send two requests.
    engine::GameObject& button = Slot(0).SlotButton->GetGameObject();
    touch->Tap(&button);                    // on the interface: the button's own press counts
    touch->Tap(nullptr, /*gamepad=*/true);  // a connected gamepad confirms with its button
    EXPECT_EQ(picks.Sent.size(), 2u);
    // Slot 1 is still selected, so the tap adds a second 1 to the list.
    touch->Tap();
    EXPECT_EQ(picks.Sent, (std::vector<std::int32_t>{2, 1, 1}));
    // Hidden, the panel takes no taps.
    phase->Fire(GameplayUIState::Spawned);
    touch->Tap();
    EXPECT_EQ(picks.Sent.size(), 3u);
}

// The step is chosen when the request is made, from the number of games at that moment: with 0
// games the press and the tap both report the first selection, and with 1 game the next press
// reports free play.
TEST_F(LoadoutViewTest, EverySelectionReportsTheFirstOrTheFreePlayLoadoutStep) {
    const auto telemetry = std::make_shared<skyrend::test::RecordingTelemetry>();
    view.Telemetry = telemetry;
    std::int32_t games = 0;
    // Captured by reference, so raising games in the middle of the test changes what the view
    // reads next.
    view.TotalGames = [&games] { return games; };
    phase->Fire(GameplayUIState::SelectLoadout);
    Slot(1).SlotButton->onClick.Invoke();
    touch->Tap();  // the selection requested again is reported again
    games = 1;
    Slot(2).PrimaryButton->onClick.Invoke();
    constexpr int First = static_cast<int>(app::FTUEStep::FirstLoadoutSelect);
    constexpr int FreePlay = static_cast<int>(app::FTUEStep::FreePlayLoadoutSelect);
    EXPECT_EQ(telemetry->Steps, (std::vector<int>{First, First, FreePlay}));
    EXPECT_EQ(picks.Sent, (std::vector<std::int32_t>{1, 1, 2}));
}

// A used report carries a player and a slot index. It greys the slot only for the local player,
// and as that slot was the selected one, the selection drops to -1 until another slot is pressed.
TEST_F(LoadoutViewTest, AUsedLoadoutIsGreyedUntilTheRoundChangesAndClearsTheSelection) {
    phase->Fire(GameplayUIState::SelectLoadout);
    Slot(1).SlotButton->onClick.Invoke();
    picks.Sent.clear();

    game::PlayerEntity other;
    other.PlayerID = 9;
    used->Fire(&other, 1);
    EXPECT_FALSE(Slot(1).IsDisabled()) << "another player's report";
    used->Fire(&player, 1);
    EXPECT_TRUE(Slot(1).IsDisabled());
    EXPECT_EQ(view.SelectedIndex(), -1);
    // With index -1 there is nothing for a tap to repeat, and neither the face nor the primary
    // button of the greyed slot sends anything.
    touch->Tap();
    Slot(1).SlotButton->onClick.Invoke();
    Slot(1).PrimaryButton->onClick.Invoke();
    EXPECT_TRUE(picks.Sent.empty()) << "nothing selected, and the greyed slot ignores presses";

    // An index with no slot (it comes from the network) changes nothing.
    for (std::int32_t index : {-1, Slots, 255}) used->Fire(&player, index);
    // Valid indices are 0 to 2, so -1 and 3 lie just outside on either side and 255 far beyond. An
    // unchecked index would reach past the slot list.
    EXPECT_EQ(view.SelectedIndex(), -1);
    EXPECT_FALSE(Slot(0).IsDisabled());

    // A new round lifts the greying, so the press that was ignored before now sends 1.
    round->Fire(2);
    EXPECT_FALSE(Slot(1).IsDisabled());
    Slot(1).SecondaryButton->onClick.Invoke();
    EXPECT_EQ(picks.Sent, std::vector<std::int32_t>{1});
}

TEST_F(LoadoutViewTest, TheGamepadMovesTheHighlightOncePerPushWrappingAndConfirmsWithItsButton) {
    // Set before the panel is shown, so the first slot is highlighted as soon as it appears.
    gamepadUI = true;
    phase->Fire(GameplayUIState::SelectLoadout);
    EXPECT_TRUE(Slot(0).IsHighlighted());
    struct Step {
        const char* name;
        float Stick, Dpad;
        bool Accept;
        std::int32_t Highlighted;
    };
    // The steps build on each other. The push left wraps from 0 to 2 and holding it does nothing.
    // A stick at -0.4 counts as released, so the d-pad push is a new one and moves to 1. After a
    // release, 0.41 is just past the dead zone and moves to 2, and the last push wraps to 0.
    const std::vector<Step> steps{
        {"left from the first wraps to the last", -1.0f, 0.0f, false, 2},
        {"holding moves no further", -1.0f, 0.0f, false, 2},
        {"at the dead zone counts as released", -0.4f, 0.0f, false, 2},
        {"the d-pad pushes too", 0.0f, -1.0f, false, 1},
        {"released", 0.0f, 0.0f, false, 1},
        {"right", 0.41f, 0.0f, false, 2},
        {"released", 0.0f, 0.0f, false, 2},
        {"right from the last wraps to the first", 0.9f, 0.0f, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Frame(s.Stick, s.Dpad, s.Accept);
        EXPECT_EQ(view.HighlightedIndex(), s.Highlighted);
        EXPECT_TRUE(Slot(s.Highlighted).IsHighlighted());
    }
    EXPECT_TRUE(picks.Sent.empty()) << "highlighting requests nothing";
    // The steps ended on slot 0, so confirming requests index 0.
    Frame(0.0f, 0.0f, true);
    EXPECT_EQ(picks.Sent, std::vector<std::int32_t>{0});
    // Pointer presses are the pointer's: while the gamepad drives the UI they select nothing.
    Slot(2).SlotButton->onClick.Invoke();
    EXPECT_EQ(picks.Sent.size(), 1u);

    // Without a gamepad the remembered push is forgotten: the same push later moves again.
    Frame(-1.0f);
    EXPECT_EQ(view.HighlightedIndex(), 2);
    pad.reset();
    view.Tick();
    // The same push as two ticks earlier. Had it been remembered across the tick without a
    // gamepad, it would count as held and the highlight would stay on 2.
    Frame(-1.0f);
    EXPECT_EQ(view.HighlightedIndex(), 1);
    // Hidden, the stick moves nothing.
    phase->Fire(GameplayUIState::Spawned);
    // The neutral frame releases the earlier push left. The push right that follows is then a
    // fresh one, so only the hidden panel can be the reason that nothing moves or is confirmed.
    Frame(0.0f);
    Frame(1.0f, 0.0f, true);
    EXPECT_EQ(view.HighlightedIndex(), 1);
    EXPECT_EQ(picks.Sent.size(), 1u);
}

// The menu hides the panel without a phase change, so closing it has to restore both the panel and
// the selected slot from what the view remembers.
TEST_F(LoadoutViewTest, TheInGameMenuHidesThePanelAndClosingItBringsItBackWithTheSelection) {
    phase->Fire(GameplayUIState::SelectLoadout);
    Slot(2).SlotButton->onClick.Invoke();
    menu->Fire(true);
    EXPECT_FALSE(view.IsVisible());
    // Checked apart from visibility, because a hidden panel that still claimed the pointer would
    // keep it from the menu on top.
    EXPECT_FALSE(view.BlocksPointer());
    menu->Fire(false);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(view.SelectedIndex(), 2);
    EXPECT_TRUE(Slot(2).IsSelected());
}

TEST_F(LoadoutViewTest, SlotsShowTheLocalPlayersLoadoutsOnlyWhenThereAreEnoughOfThem) {
    EXPECT_TRUE(Slot(2).IsGameplaySlot()) << "configured at Initialize";
    EXPECT_EQ(Slot(2).ID(), 2);
    // A player with fewer loadouts than slots leaves fresh slots unconfigured.
    local.Loadouts.pop_back();
    // A second view with two loadouts for three slots. Its first slot is new, while the other two
    // were already configured by the fixture's view, so only the first can show whether this view
    // configured anything.
    LoadoutView fewer;
    engine::GameObject& object = engine::GameObject::Create("slot");
    fewer.Collection.Slots = {&object.AddComponent<LoadoutSlotView>(), &Slot(0), &Slot(1)};
    fewer.LocalPlayer = view.LocalPlayer;
    fewer.Initialize();
    EXPECT_FALSE(fewer.Collection.Slots[0]->IsGameplaySlot());
    // TearDown disposes only the fixture's own view, so this one is disposed here.
    fewer.Dispose();
}

TEST_F(LoadoutViewTest, HoveringAGameplaySlotStopsItsIntroAndRaisesDeselectedAnUnconfiguredSlotDoesNothing) {
    int deselected = 0;
    // One counter listens to both slots, so the total of 1 at the end shows that the second slot
    // added nothing.
    auto count = [&](LoadoutSlotView&) { ++deselected; };
    auto& animator = Slot(0).GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(FlagController({"Intro", "Selected"}));
    Slot(0).SlotAnimator = &animator;
    Slot(0).PlayIntro();
    // Stops the test if the intro never started, since the later check that the flag is off would
    // then prove nothing.
    ASSERT_TRUE(animator.GetBool("Intro"));
    Slot(0).SlotDeselected.Add(count);
    Slot(0).OnSlotDeselected();
    EXPECT_FALSE(animator.GetBool("Intro"));
    EXPECT_EQ(deselected, 1);

    // This slot was never given to a view, so it is not a gameplay slot and its handler returns
    // without raising the event.
    auto& loose = engine::GameObject::Create("armory slot").AddComponent<LoadoutSlotView>();
    loose.SlotDeselected.Add(count);
    loose.OnSlotDeselected();
    EXPECT_EQ(deselected, 1);
}

}  // namespace
}  // namespace skyrend::hud
