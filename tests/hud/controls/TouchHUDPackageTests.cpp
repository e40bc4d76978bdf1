/*
 * Sends scripted finger events through a fake touch service into a TouchHUDPackage on a laid-out
 * canvas and checks where they end up. A new touch is offered to the sticks by area and by the
 * secondary weapon's state, and drags and releases then follow the finger's index to the stick
 * that took it. The fixture wires sticks, gauge, buttons and signals before it calls Initialize,
 * and the tests share those objects through its members. Other cases work on single sticks: their
 * backing, title, knob, touch area and tutorial flags. The last ones cover the button events and
 * the user's stored layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/BootUi.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/overlay/ChargeIndicator.h"
#include "support/AnimatorTestSupport.h"
#include "support/EngineTestSupport.h"

namespace skyrend::hud::test {
namespace {

using app::bootui::Child;

// Hands out its own events by reference, so the handlers the package adds sit on the very events
// the tests invoke.
class FakeTouch final : public input::ITouchInputService {
public:
    engine::Event<const input::InputEventData&>& TouchDown() override { return Down; }
    engine::Event<const input::InputEventData&>& TouchUp() override { return Up; }
    engine::Event<const input::InputEventData&>& TouchDrag() override { return Drag; }
    bool IsTouching() const override { return false; }
    engine::Event<const input::InputEventData&> Down, Up, Drag;
};

// The index ties a down, its drags and its up together, so the same number has to be used for one
// finger's whole touch.
input::InputEventData At(int finger, engine::Vector2 position) {
    input::InputEventData data;
    data.FingerIndex = finger;
    data.Position = position;
    return data;
}

// An overlay canvas of 1280 x 720 pixels: the move area covers x 0..700 and the primary area x 600..1280
// (they overlap at 600..700); the secondary area x 700..1000, y 100..400 lies inside the primary's.
class TouchHUDPackageTest : public ::testing::Test {
protected:
    // Lies in the primary's area as well, so a touch the secondary passes on can still be taken by
    // the primary.
    static constexpr engine::Vector2 SecondaryPoint{850.0f, 250.0f};
    // Inside the strip both areas share, at x 600..700, and above the secondary's area.
    static constexpr engine::Vector2 MoveAndPrimaryPoint{650.0f, 500.0f};
    static constexpr engine::Vector2 PrimaryOnlyPoint{1200.0f, 600.0f};

    TouchHUDPackageTest() {
        // The canvas has the same size in units as the pixels it is placed on, so positions in
        // these tests can be read as either.
        engine::ui::EnsureRectTransform(canvasObject).SetSizeDelta({1280.0f, 720.0f});
        canvasObject.AddComponent<engine::ui::Canvas>().PlaceRoot(1280, 720);
        engine::GameObject& root = Child(canvasObject, "Touch", {0.5f, 0.5f}, {1280.0f, 720.0f}, {});
        // Centres and sizes in screen pixels: 350 with a width of 700 gives x 0..700, 940 with 680
        // gives 600..1280, and 850 with 300 gives 700..1000.
        move = &MakeStick(root, "Move", {350.0f, 360.0f}, {700.0f, 720.0f});
        primary = &MakeStick(root, "Primary", {940.0f, 360.0f}, {680.0f, 720.0f});
        secondary = &MakeStick(root, "Secondary", {850.0f, 250.0f}, {300.0f, 300.0f});
        auto& fill = Child(root, "Fill", {0.5f, 0.5f}, {}, {}).AddComponent<engine::ui::Image>();
        gauge = &fill.GetGameObject().AddComponent<ChargeIndicator>();
        // The tests set the gauge by writing this image's fill amount.
        gauge->FillImage = &fill;
        jetpack = &Child(root, "Jetpack", {0.5f, 0.5f}, {}, {}).AddComponent<TouchHoldButton>();
        dodge = &Child(root, "Dodge", {0.5f, 0.5f}, {}, {}).AddComponent<TouchHoldButton>();
        perk = &Child(root, "Perk", {0.5f, 0.5f}, {}, {}).AddComponent<engine::ui::Button>();
        // The layout's movable pieces: two of the dodge's type.
        move->GetGameObject().AddComponent<CustomizeHUDElement>().Type = CustomizeHUDType::MoveStick;
        jetpack->GetGameObject().AddComponent<CustomizeHUDElement>().Type = CustomizeHUDType::Jetpack;
        dodge->GetGameObject().AddComponent<CustomizeHUDElement>().Type = CustomizeHUDType::BoostButton;
        // Anchored to the corner where the other dodge button is anchored to the centre, so the
        // layout must place a control correctly whatever its anchor.
        spareDodge = &Child(root, "SpareDodge", {0.0f, 0.0f}, {80.0f, 80.0f}, {40.0f, 40.0f});
        spareDodge->AddComponent<CustomizeHUDElement>().Type = CustomizeHUDType::BoostButton;

        // Inactive while the package is added and wired, so that it does not become active with
        // its views and signals still unset.
        root.SetActive(false);
        package = &root.AddComponent<TouchHUDPackage>();
        package->MoveStickView = move;
        package->PrimaryStickView = primary;
        package->SecondaryStickView = secondary;
        package->SecondaryCharge = gauge;
        package->JetpackButton = jetpack;
        package->DodgeButton = dodge;
        package->PerkButton = perk;
        package->CanvasGroup = &root.AddComponent<engine::ui::CanvasGroup>();
        package->TouchInputService = touch;
        package->UpdateWeaponFillSignal = fills;
        package->LocalCarryingBombChangedSignal = bomb;
        // Active again before Initialize, which then finds everything assigned.
        root.SetActive(true);
        package->Initialize();
    }

    // Turns a centre in screen pixels into the offset from the canvas's centre that Child takes:
    // (350, 360) becomes (-290, 0).
    TouchStick& MakeStick(engine::GameObject& root, const char* name, engine::Vector2 centre,
                          engine::Vector2 size) {
        engine::GameObject& area =
            Child(root, name, {0.5f, 0.5f}, size, centre - engine::Vector2{640.0f, 360.0f});
        auto& stick = area.AddComponent<TouchStick>();
        stick.Area = area.GetComponent<engine::ui::RectTransform>();
        // A travel of 100 pixels is full deflection, and the clock stands still at zero. Called
        // after Area is set.
        stick.Configure(100.0f, /*fixed=*/false, [] { return 0.0f; });
        return stick;
    }

    // Which stick holds a touch now.
    std::string Held() const {
        // Names are joined in a fixed order, so two held sticks read "move+primary" whichever was
        // touched first.
        std::string held;
        for (auto [stick, name] : {std::pair{move, "move"}, {primary, "primary"}, {secondary, "secondary"}})
            if (stick->InUse()) held += std::string(held.empty() ? "" : "+") + name;
        return held.empty() ? "none" : held;
    }

    engine::Engine engine;
    std::shared_ptr<FakeTouch> touch = std::make_shared<FakeTouch>();
    // Kept by the fixture as well as by the package, so the tests can fire them.
    std::shared_ptr<input::UpdateWeaponFillSignal> fills = std::make_shared<input::UpdateWeaponFillSignal>();
    std::shared_ptr<online::LocalCarryingBombChangedSignal> bomb =
        std::make_shared<online::LocalCarryingBombChangedSignal>();
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    TouchStick* move = nullptr;
    TouchStick* primary = nullptr;
    TouchStick* secondary = nullptr;
    ChargeIndicator* gauge = nullptr;
    TouchHoldButton* jetpack = nullptr;
    TouchHoldButton* dodge = nullptr;
    engine::ui::Button* perk = nullptr;
    engine::GameObject* spareDodge = nullptr;
    TouchHUDPackage* package = nullptr;
};

TEST_F(TouchHUDPackageTest, ANewTouchGoesToTheStickTheWeaponsStateAllows) {
    struct Case {
        const char* Name;
        float SecondaryFill;  // the last fill announced for the secondary weapon
        float Gauge;          // the secondary gauge's fill
        bool CarryingBomb;
        bool MoveHeld;
        engine::Vector2 Point;
        const char* Held;
    };
    // At the secondary's point a carried bomb decides first and gives it the touch whatever the
    // fill. Without one, a full gauge gives it to the secondary, a fill of 0 lets the primary
    // behind take it, and a fill in between drops the touch altogether. Where the move and primary
    // areas overlap, the move stick goes first unless it already holds a finger.
    const Case cases[] = {
        {"gauge full", 1.0f, 1.0f, false, false, SecondaryPoint, "secondary"},
        {"just fired: the primary behind takes it", 0.0f, 0.0f, false, false, SecondaryPoint, "primary"},
        {"refilling: dropped", 0.5f, 0.5f, false, false, SecondaryPoint, "none"},
        {"bomb while refilling", 0.5f, 0.5f, true, false, SecondaryPoint, "secondary"},
        {"bomb just after firing", 0.0f, 0.0f, true, false, SecondaryPoint, "secondary"},
        {"move area first", 1.0f, 1.0f, false, false, MoveAndPrimaryPoint, "move"},
        {"move held: on to the primary", 1.0f, 1.0f, false, true, MoveAndPrimaryPoint, "move+primary"},
        {"outside every area but the primary's", 0.5f, 0.5f, false, false, PrimaryOnlyPoint, "primary"},
        {"outside every area", 1.0f, 1.0f, false, false, {-10.0f, -10.0f}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture is shared by all rows, so each one sets the fill, the gauge and the bomb
        // anew.
        fills->Fire(false, c.SecondaryFill);
        // Fired after the secondary's fill on purpose: a handler that ignored the flag would keep
        // this 0, and the first row would end on the primary.
        fills->Fire(true, 0.0f);  // the primary's fill is no matter
        gauge->FillImage->SetFillAmount(c.Gauge);
        bomb->Fire(c.CarryingBomb);
        // This point lies in the move area alone, so finger 9 occupies that stick before finger 1
        // arrives.
        if (c.MoveHeld) touch->Down.Invoke(At(9, {100.0f, 100.0f}));
        touch->Down.Invoke(At(1, c.Point));
        EXPECT_EQ(Held(), c.Held);
        // Finger 9 is released even in rows where it never went down; such an up must change
        // nothing.
        for (int finger : {1, 9}) touch->Up.Invoke(At(finger, c.Point));
        EXPECT_EQ(Held(), "none");
    }
}

TEST_F(TouchHUDPackageTest, AStickDrawsItsBackingOnlyWhileTheStickShowsIt) {
    engine::GameObject& backing =
        Child(secondary->GetGameObject(), "Backing", {0.5f, 0.5f}, {100.0f, 100.0f}, {});
    secondary->Backing = backing.GetComponent<engine::ui::RectTransform>();
    // Repeats a value and switches both ways, so the backing must follow the current state and not
    // just toggle.
    for (const bool shown : {false, false, true, false, true}) {
        secondary->Stick().ToggleBacking(shown);
        // The view copies the stick's state in its update, hence a frame before each look.
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(backing.ActiveSelf(), shown);
    }
}

TEST_F(TouchHUDPackageTest, AStickDrawsItsTitleWhileShownWithTheFadesAlpha) {
    float now = 0.0f;
    // A stick of its own, because this test needs a clock it can move.
    TouchStick& stick = MakeStick(canvasObject, "Titled", {640.0f, 360.0f}, {200.0f, 200.0f});
    // Replaces the standing clock MakeStick gave it with one that reads `now` by reference.
    stick.Configure(100.0f, /*fixed=*/false, [&now] { return now; });
    auto& title = Child(stick.GetGameObject(), "Title", {0.5f, 0.5f}, {100.0f, 40.0f}, {})
                      .AddComponent<engine::ui::Text>();
    stick.Title = &title;
    // Setting the text does not show it; the fade has to be started separately.
    stick.Stick().UpdateTitle("Aim");
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(title.IsEnabled()) << "hidden until faded in";
    stick.Stick().TweenTitle();
    // Halfway through the fade the alpha is already 0.875, not 0.5: the value of 1 - (1 - t)^3 at
    // t = 0.5, fast at first and slowing towards the end.
    now = input::Joystick::TitleTweenDuration * 0.5f;
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(title.IsEnabled());
    EXPECT_EQ(title.GetText(), "Aim");
    EXPECT_NEAR(title.color.a, 0.875f, 1e-5f);
    stick.Stick().HideTitle();
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(title.IsEnabled());
}

TEST_F(TouchHUDPackageTest, TheKnobShowsItsHeldSpriteAndPressedWhileHeldHoweverTheStickIsLetGo) {
    engine::GameObject& knob = Child(primary->GetGameObject(), "Knob", {0.5f, 0.5f}, {40.0f, 40.0f}, {});
    auto& image = knob.AddComponent<engine::ui::Image>();
    // Assigned before the sprites are set, since it is the image on the knob's object that shows
    // them.
    primary->Knob = knob.GetComponent<engine::ui::RectTransform>();
    auto& animator = primary->GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(skyrend::test::ControllerWith({{"Pressed", engine::AnimatorParameterType::Bool}}));
    primary->Animator = &animator;
    // Two sprites with the same contents, told apart by their pointers alone.
    const auto on = engine::Sprite::Create(nullptr, engine::Rect{0.0f, 0.0f, 4.0f, 4.0f});
    const auto off = engine::Sprite::Create(nullptr, engine::Rect{0.0f, 0.0f, 4.0f, 4.0f});
    // The stick is not held, so the second sprite, the resting one, must appear at once.
    primary->UpdateSprites(on, off);
    EXPECT_EQ(image.sprite, off);

    input::InputEventData finger;
    finger.Position = PrimaryOnlyPoint;
    // Called on the stick itself, past the package's choice of stick.
    primary->ProcessTouchDown(finger);
    EXPECT_EQ(image.sprite, on);
    EXPECT_TRUE(animator.GetBool("Pressed"));
    primary->ProcessTouchUp(finger);
    EXPECT_EQ(image.sprite, off);
    EXPECT_FALSE(animator.GetBool("Pressed"));

    primary->ProcessTouchDown(finger);
    // This release goes to the inner stick and bypasses the view's own ProcessTouchUp, so a frame
    // is stepped for the view to catch up and drop the pressed look.
    primary->Stick().ProcessTouchUp();  // released by the device, not by a finger
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(image.sprite, off);
    EXPECT_FALSE(animator.GetBool("Pressed"));
}

TEST_F(TouchHUDPackageTest, AWeaponGaugeLooksPressedThroughItsAnimatorAndAMissingGaugeIsSkipped) {
    // The gauge is the secondary weapon's, so calls with the first flag false reach this animator.
    auto& animator = gauge->GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(skyrend::test::ControllerWith({{"Pressed", engine::AnimatorParameterType::Bool}}));
    gauge->Animator = &animator;
    package->SetWeaponGaugePressed(false, true);
    EXPECT_TRUE(animator.GetBool("Pressed"));
    package->SetWeaponGaugePressed(true, true);  // this HUD has no primary gauge
    package->SetWeaponGaugePressed(false, false);
    // The call for the absent primary gauge comes in between, so this also shows that it did not
    // stop later calls from working.
    EXPECT_FALSE(animator.GetBool("Pressed"));
}

TEST_F(TouchHUDPackageTest, AStickWithoutItsBackingOrKnobNamesWhatIsMissing) {
    struct Case {
        bool backing, knob;
        std::vector<std::string> errors;
    };
    // With both pieces missing, both messages are expected, the pad area's before the nob's.
    const std::vector<Case> cases = {
        {true, true, {}},
        {false, true, {"Touch pad area reference not set! GameObject: Stick"}},
        {true, false, {"Touch pad nob reference not set! GameObject: Stick"}},
        {false,
         false,
         {"Touch pad area reference not set! GameObject: Stick",
          "Touch pad nob reference not set! GameObject: Stick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.errors));
        // A new capture for each row, so one row's errors cannot be counted in the next.
        engine::test::LogCapture log;
        // The object's name ends up in the message, so it has to stay "Stick" to match the
        // expected texts.
        engine::GameObject& area = Child(canvasObject, "Stick", {0.5f, 0.5f}, {200.0f, 200.0f}, {});
        auto& stick = area.AddComponent<TouchStick>();
        stick.Area = area.GetComponent<engine::ui::RectTransform>();
        if (c.backing)
            stick.Backing =
                Child(area, "Backing", {0.5f, 0.5f}, {}, {}).GetComponent<engine::ui::RectTransform>();
        if (c.knob)
            stick.Knob = Child(area, "Knob", {0.5f, 0.5f}, {}, {}).GetComponent<engine::ui::RectTransform>();
        // The pieces a row has are assigned before this call, so a message about them can only
        // mean they are absent.
        stick.Configure(100.0f, /*fixed=*/false, [] { return 0.0f; });
        std::vector<std::string> errors;
        // Only errors are compared; entries of other levels do not matter here.
        for (const auto& e : log.Entries())
            if (e.type == engine::LogType::Error) errors.push_back(e.message);
        EXPECT_EQ(errors, c.errors);
    }
}

// A stick at screen x 100..500, y 100..400 whose 100-pixel backing rests at (400, 300).
TEST_F(TouchHUDPackageTest, AFixedStickTakesNewTouchesOnItsBackingAndAnAdaptiveOneOnItsWholeArea) {
    // The offset (-340, -110) from the canvas's centre (640, 360) puts the middle at (300, 250).
    // The backing sits (100, 50) further on, at (400, 300).
    engine::GameObject& area =
        Child(canvasObject, "Stick", {0.5f, 0.5f}, {400.0f, 300.0f}, {-340.0f, -110.0f});
    auto& stick = area.AddComponent<TouchStick>();
    stick.Area = area.GetComponent<engine::ui::RectTransform>();
    stick.Backing = Child(area, "Backing", {0.5f, 0.5f}, {100.0f, 100.0f}, {100.0f, 50.0f})
                        .GetComponent<engine::ui::RectTransform>();
    stick.Configure(100.0f, /*fixed=*/false, [] { return 0.0f; });
    const auto expectRect = [](engine::Rect r, engine::Rect want) {
        EXPECT_NEAR(r.x, want.x, 1e-3f);
        EXPECT_NEAR(r.y, want.y, 1e-3f);
        EXPECT_NEAR(r.width, want.width, 1e-3f);
        EXPECT_NEAR(r.height, want.height, 1e-3f);
    };
    // The joystick's centre is the backing's, not the middle of the area.
    const engine::Vector2 centre = stick.GetJoystickScreenCenter();
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);

    // With false, new touches are taken on the backing alone: 100 pixels around (400, 300), so
    // from (350, 250). With true, further down, the whole area takes them.
    stick.Stick().FixedControl(false);
    expectRect(stick.GetTouchDownArea(), {350.0f, 250.0f, 100.0f, 100.0f});
    EXPECT_FALSE(stick.InArea({200.0f, 200.0f}));
    ASSERT_TRUE(stick.InArea({420.0f, 320.0f}));
    // Twenty pixels right of and above the rest centre, over a travel of 100, gives 0.2 on both
    // axes. Measured from the touch point the value would be 0.
    stick.ProcessTouchDown(At(0, {420.0f, 320.0f}));
    EXPECT_NEAR(stick.Stick().Value().x, 0.2f, 1e-4f);  // measured from the rest centre
    EXPECT_NEAR(stick.Stick().Value().y, 0.2f, 1e-4f);
    // The finger is let go before the mode changes, so the checks below start from a free stick.
    stick.ProcessTouchUp(At(0, {420.0f, 320.0f}));

    stick.Stick().FixedControl(true);
    expectRect(stick.GetTouchDownArea(), {100.0f, 100.0f, 400.0f, 300.0f});
    EXPECT_TRUE(stick.InArea({200.0f, 200.0f}));
    // One pixel left of the area's edge at x 100.
    EXPECT_FALSE(stick.InArea({99.0f, 200.0f}));

    // A dead zone of 0.4 on a travel of 100 has a radius of 40 pixels, and half of that is the 20
    // expected. An angle of 90 degrees points along positive x.
    stick.Stick().SetDeadzone(0.4f);
    const engine::Vector2 right = stick.GetAimOffsetVector(90.0f);  // half the dead-zone radius
    EXPECT_NEAR(right.x, 20.0f, 1e-4f);
    EXPECT_NEAR(right.y, 0.0f, 1e-4f);
    EXPECT_EQ(TouchStick::GetTouchPadOffset(), engine::Vector2{});
    EXPECT_EQ(TouchStick::GetNobOffset(), engine::Vector2{});
}

TEST_F(TouchHUDPackageTest, TheTutorialHooksSetTheirStepParametersAndTheResetClearsThemWhileTheStickIsOn) {
    // On the primary stick's own object, with one flag per tutorial step, named as the hooks name
    // them.
    auto& animator = primary->GetGameObject().AddComponent<engine::Animator>();
    const char* steps[] = {"MoveLeftRight", "MoveFly", "Shoot", "Throw"};
    std::vector<std::pair<const char*, engine::AnimatorParameterType>> parameters;
    for (const char* step : steps) parameters.emplace_back(step, engine::AnimatorParameterType::Bool);
    animator.SetController(skyrend::test::ControllerWith(parameters));
    primary->Animator = &animator;
    // All four are set before any is checked, so a hook that cleared another's flag would be
    // noticed.
    primary->SetFTUEWalkingStepParam();
    primary->SetFTUEFlyingStepParam();
    primary->SetFTUEShootingStepParam();
    primary->SetFTUEGrenadeStepParam();
    for (const char* step : steps) EXPECT_TRUE(animator.GetBool(step)) << step;
    primary->ResetFTUEAnimatorParams();
    for (const char* step : steps) EXPECT_FALSE(animator.GetBool(step)) << step;

    // Sets one flag again and switches the stick off: the reset must then leave the flag as it is.
    primary->SetFTUEShootingStepParam();
    primary->SetEnabled(false);
    primary->ResetFTUEAnimatorParams();
    EXPECT_TRUE(animator.GetBool("Shoot"));
}

TEST_F(TouchHUDPackageTest, DragsAndReleasesReachTheStickThatHoldsTheFinger) {
    // Finger 3 lands in the move area alone and finger 4 in the primary's, so each stick holds a
    // finger of its own.
    touch->Down.Invoke(At(3, {300.0f, 300.0f}));
    touch->Down.Invoke(At(4, PrimaryOnlyPoint));
    // The move stick has no backing here and measures from where the finger went down: 100 pixels
    // over a travel of 100 is 1. The primary must stay at 0, since its finger did not move.
    touch->Drag.Invoke(At(3, {400.0f, 300.0f}));  // a full stick's travel to the right
    EXPECT_NEAR(move->Stick().Value().x, 1.0f, 1e-4f);
    EXPECT_NEAR(primary->Stick().Value().x, 0.0f, 1e-4f);
    // Releases finger 3 and no other, so the primary must keep its hold.
    touch->Up.Invoke(At(3, {400.0f, 300.0f}));
    EXPECT_FALSE(move->InUse());
    EXPECT_TRUE(primary->InUse());

    // Gone: no handler is left on the service.
    package->Dispose();
    // The same point the move stick accepted above, with a new finger, so a handler left behind
    // would take it.
    touch->Down.Invoke(At(5, {300.0f, 300.0f}));
    EXPECT_FALSE(move->InUse());
}

TEST_F(TouchHUDPackageTest, ButtonsBecomeEventsAndTheJetpackButtonFollowsItsSetting) {
    // Each event has its own counter, so a press that raises the wrong event shows up as well.
    int dodges = 0, presses = 0, releases = 0, perks = 0;
    package->DodgePressed.Add([&] { ++dodges; });
    package->JetpackPressed.Add([&] { ++presses; });
    package->JetpackReleased.Add([&] { ++releases; });
    package->PerkPressed.Add([&] { ++perks; });
    engine::ui::PointerEventData pointer;
    dodge->OnPointerDown(pointer);
    jetpack->OnPointerDown(pointer);
    jetpack->OnPointerUp(pointer);
    // The fixture gives the package no perk display to ask whether the perk is usable, so the
    // click must not become an event.
    perk->onClick.Invoke();  // no perk display: nothing counts
    EXPECT_EQ(dodges, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(perks, 0);

    // The whole object is switched, not just its picture, so while the setting is off the button
    // cannot be pressed either.
    EXPECT_FALSE(jetpack->GetGameObject().ActiveSelf()) << "the setting is off by default";
    package->OnTouchDedicatedJetpackChanged(true);
    EXPECT_TRUE(jetpack->GetGameObject().ActiveSelf());
    package->OnTouchDedicatedJetpackChanged(false);
    EXPECT_FALSE(jetpack->GetGameObject().ActiveSelf());

    package->SetActive(true);
    // Showing and hiding work through the canvas group, which also decides whether the HUD takes
    // touches meant for its controls.
    EXPECT_EQ(package->CanvasGroup->alpha, 1.0f);
    EXPECT_TRUE(package->CanvasGroup->blocksRaycasts);
    package->SetActive(false);
    EXPECT_EQ(package->CanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(package->CanvasGroup->interactable);
}

// Saving does nothing, so the layout exists in the test's memory and nowhere else.
class UserSettingsRecord final : public data::UserSettingsData {
public:
    void Save() override {}
};

// Each showing places every control of a stored record's type at the record's viewport point and scale, in
// the list's order (a later record of a type wins); a record that does not read is passed over.
TEST_F(TouchHUDPackageTest, TheUsersLayoutPlacesEveryControlOfARecordsTypeWhenShown) {
    // Viewport points are fractions of the real screen, whose size need not be 1280 x 720, so the
    // canvas is placed again at that size before positions are compared.
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    canvasObject.GetComponent<engine::ui::Canvas>()->PlaceRoot(engine::Screen::Width(),
                                                               engine::Screen::Height());
    auto cache = std::make_shared<data::PlayerCache>();
    cache->UserData = std::make_shared<data::UserData>();
    cache->UserData->Profile = std::make_shared<data::ProfileData>();
    cache->UserData->Profile->UserID = 5;
    cache->UserSettings = std::make_shared<UserSettingsRecord>();
    // The x is taken as JSON rather than as a number, so that a row can also hold a text.
    const auto record = [](int type, nlohmann::json x, float y, float scale) {
        return nlohmann::json{
            {"Type", type}, {"ViewportPositionX", x}, {"ViewportPositionY", y}, {"Scale", scale}};
    };
    // Type 5 belongs to both dodge buttons and must move the two of them. Type 0, the move stick,
    // has two records, and the second one counts. Type 7 is the jetpack button, whose two records
    // hold a text and a NaN, so it stays where it is. No control has type 42.
    cache->GetOrCreateUserSettings()->CustomizeHUDElements = {
        record(5, 0.25f, 0.5f, 1.5f),        record(0, 0.9f, 0.9f, 1.0f),
        record(0, 0.5f, 0.25f, 0.5f),        record(7, "left", 0.5f, 1.0f),  // unreadable
        record(42, 0.5f, 0.5f, 1.0f),                                        // no such control
        record(7, std::nan(""), 0.5f, 1.0f),
    };
    package->PlayerCache = cache;
    // Remembered before the first showing, to compare with after the layout has been applied.
    const engine::Vector3 jetpackAt = jetpack->GetTransform().GetPosition();
    const auto at = [](const engine::Component& c) { return c.GetTransform().GetPosition(); };
    const auto expectAt = [&](const engine::Vector3& position, float vx, float vy) {
        EXPECT_NEAR(position.x, vx * width, 0.01f);
        EXPECT_NEAR(position.y, vy * height, 0.01f);
    };

    package->SetActive(false);
    // The dodge button starts at the canvas's centre, so x at a quarter of the width can only come
    // from its record.
    EXPECT_NE(at(*dodge).x, 0.25f * width) << "hiding places nothing";
    package->SetActive(true);
    expectAt(at(*dodge), 0.25f, 0.5f);
    expectAt(spareDodge->GetTransform().GetPosition(), 0.25f, 0.5f);
    // The spare button gets the record's scale as well as its place, so both controls of the type
    // are fully laid out.
    EXPECT_FLOAT_EQ(spareDodge->GetTransform().GetLocalScale().x, 1.5f);
    // The values of the later record, not the (0.9, 0.9) at full scale of the earlier one.
    expectAt(at(*move), 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(move->GetTransform().GetLocalScale().y, 0.5f);
    EXPECT_EQ(jetpack->GetTransform().GetPosition(), jetpackAt) << "its records do not read";
    // The move stick takes a touch where it now is.
    touch->Down.Invoke(At(2, {0.5f * width, 0.25f * height}));
    EXPECT_EQ(Held(), "move");
}

}  // namespace
}  // namespace skyrend::hud::test
