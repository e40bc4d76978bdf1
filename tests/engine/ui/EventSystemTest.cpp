/*
 * Drives the UI event system with scripted input and checks what reaches the widgets. Input is
 * only queued at first: a test queues a mouse, touch, key or gamepad event, runs a frame that
 * delivers it, then reads handler logs, widget states or callback counts. The order of queue calls
 * and frames is therefore part of what is tested, and merging two frames can change the result.
 * Pointer ids tie events to their source: mouse buttons 0, 1 and 2 report -2, -3 and -4, while
 * touches report slots counted from 0. The later tests swap the mouse for a stick-driven pointer
 * and check the controller that switches between the two input modules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

// Records every pointer event it receives as "<kind>@<pointer id>".
class PointerProbe final : public MonoBehaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    std::vector<std::string> log;
    std::vector<int> ids;
    // Adds to both vectors at once, so log and ids stay parallel: log is compared as text, for
    // order and kind, and ids as numbers. A left press, for instance, gives "down@-2" and -2.
    void Note(const char* kind, const PointerEventData& e) {
        log.push_back(std::string(kind) + "@" + std::to_string(e.pointerId));
        ids.push_back(e.pointerId);
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

// The screen is 1280 by 720, so a graphic made without an offset is centred on (640, 360), the
// point most clicks aim at. ui must stay the first member: members initialise in declaration
// order, and the canvas and event system are made through it.
class EventSystemTest : public ::testing::Test {
protected:
    UiFixture ui{1280, 720};
    Canvas& canvas = ui.MakeCanvas("Back");
    EventSystem& system = ui.MakeEventSystem();

    // Only queues the move; handlers and hover states see it after the next ui.Frame().
    void MouseTo(Vector2 p) { ui.Input().QueueMousePosition(p); }
    // Spends a frame each on the move, the press and the release, so the pointer already rests on
    // the target when the press arrives, and press and release are never seen in the same frame.
    // On return all three have been handled.
    void Click(Vector2 p, int button = 0) {
        MouseTo(p);
        ui.Frame();
        ui.Input().QueueMouseButton(button, true);
        ui.Frame();
        ui.Input().QueueMouseButton(button, false);
        ui.Frame();
    }
};

TEST_F(EventSystemTest, RaycastAllListsHitsFrontToBack) {
    // All the graphics are centred on the same point, so only hierarchy and canvas decide the
    // order. The hidden one is the last child of back and the same size as front; it is missing
    // from the hits because of its raycastTarget flag, not its position.
    Image& back = UiFixture::MakeGraphic(std::string("back"), canvas.GetTransform(), {400, 400});
    Image& front = UiFixture::MakeGraphic(std::string("front"), back.GetTransform(), {100, 100});
    Image& hidden = UiFixture::MakeGraphic(std::string("not a target"), back.GetTransform(), {100, 100});
    hidden.raycastTarget = false;
    Canvas& top = ui.MakeCanvas("Top", 5);
    Image& over = UiFixture::MakeGraphic(std::string("over"), top.GetTransform(), {50, 50});
    ui.Frame();

    PointerEventData at;
    at.position = {640, 360};
    std::vector<RaycastResult> hits;
    system.RaycastAll(at, hits);
    // An assertion that ends the test here, since the lines below index three elements.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].graphic, &over);
    EXPECT_EQ(hits[1].graphic, &front);
    EXPECT_EQ(hits[2].graphic, &back);

    // A switched-off raycaster hides its canvas; a group that does not block hides its subtree.
    top.GetGameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // The group sits on back, but front is its child, so one flag removes both remaining hits.
    back.GetGameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    ui.Frame();
    // hits still holds the three results from the first call, so this also checks that RaycastAll
    // replaces the vector's contents instead of adding to them.
    system.RaycastAll(at, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(EventSystemTest, ButtonClicksOnPrimaryPressAndReleaseOverIt) {
    Image& image = UiFixture::MakeGraphic(std::string("button"), canvas.GetTransform(), {200, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    // The graphic that the button tints; the colour check at the end of the test reads the result
    // from image.tint.
    button.targetGraphic = &image;
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    ui.Frame();

    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    // The click also leaves the button's object selected, which is what keyboard submits rely on.
    EXPECT_EQ(system.currentSelectedGameObject(), &image.GetGameObject());

    Click({640, 360}, 1);  // right button
    EXPECT_EQ(clicks, 1);

    // Pressed over it, released elsewhere: no click, and it is no longer pressed.
    MouseTo({640, 360});
    ui.Frame();
    ui.Input().QueueMouseButton(0, true);
    ui.Frame();
    // Read while the button is still held, as Pressed ends with the release.
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Pressed);
    MouseTo({10, 10});
    ui.Frame();
    ui.Input().QueueMouseButton(0, false);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    // Rules out Pressed only. The earlier press may have left the button selected, so Normal is
    // not demanded.
    EXPECT_NE(button.ShownState(), Selectable::SelectionState::Pressed);

    // Not interactable: no click, the disabled colour.
    button.SetInteractable(false);
    // The three frames inside Click also give the tint time to arrive at the disabled colour,
    // which is then compared exactly.
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image.tint.a, button.colors.disabledColor.a);
}

TEST_F(EventSystemTest, HoverHighlightsForTheMouseAndClearsOnExit) {
    Image& image = UiFixture::MakeGraphic(std::string("button"), canvas.GetTransform(), {200, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    ui.Frame();
    // The button covers x 540 to 740 and y 310 to 410, so this point is inside and the later (5,
    // 5) is outside. No button is pressed, so the highlight comes from hovering alone.
    MouseTo({640, 360});
    ui.Frame();
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image.tint.r, button.colors.highlightedColor.r);
    MouseTo({5, 5});
    ui.Frame();
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Normal);
}

TEST_F(EventSystemTest, DragStartsOnlyPastTheThreshold) {
    Image& image = UiFixture::MakeGraphic(std::string("pad"), canvas.GetTransform(), {600, 600});
    auto& probe = image.GetGameObject().AddComponent<PointerProbe>();
    // Distances are measured from the press position, not from the previous frame: 606 is 6 px
    // from 600, and 611 is 11 px from it although the last step was only 5.
    system.pixelDragThreshold = 10;
    ui.Frame();
    MouseTo({600, 300});
    ui.Frame();
    ui.Input().QueueMouseButton(0, true);
    ui.Frame();
    MouseTo({606, 300});  // 6 px: below the threshold
    ui.Frame();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down@-2"}));
    MouseTo({611, 300});  // 11 px from the press
    ui.Frame();
    MouseTo({620, 300});
    ui.Frame();
    ui.Input().QueueMouseButton(0, false);
    ui.Frame();
    // The frame that crosses the threshold sends both begin and the first drag; the move to 620
    // sends the second. On release the order is up, click, end. The click survives the drag
    // because the release lands on the object that took the press.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down@-2", "begin@-2", "drag@-2", "drag@-2", "up@-2",
                                                   "click@-2", "end@-2"}));
}

TEST_F(EventSystemTest, EveryMouseButtonLetsGoOfDestroyedObjects) {
    // The right and middle buttons hold what they pressed and hovered; once that is destroyed and
    // freed, their next press must not touch it (the sanitizers catch a read of freed memory).
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button);
        // The offset of -300 centres it on x 340, and the child on top of it is what the pointer
        // hits there. Destroying the parent takes the child along, so both the pressed object and
        // its ancestor disappear while the button is down.
        Image& doomed =
            UiFixture::MakeGraphic(std::string("doomed"), canvas.GetTransform(), {200, 200}, {-300, 0});
        UiFixture::MakeGraphic(std::string("doomed child"), doomed.GetTransform(), {100, 100});
        Image& other =
            UiFixture::MakeGraphic(std::string("other"), canvas.GetTransform(), {200, 200}, {300, 0});
        auto& probe = other.GetGameObject().AddComponent<PointerProbe>();
        ui.Frame();
        MouseTo({340, 360});
        ui.Frame();
        ui.Input().QueueMouseButton(button, true);
        ui.Frame();
        Object::Destroy(doomed.GetGameObject());
        // Destruction has to be complete before more input arrives, so frames run with nothing
        // queued.
        ui.Frame();
        ui.Frame();
        MouseTo({940, 360});
        // Move and release are handled in the same frame, over the other graphic. That release
        // must leave no entry in the probe's log, since the press belonged to the destroyed
        // object.
        ui.Input().QueueMouseButton(button, false);
        ui.Frame();
        ui.Input().QueueMouseButton(button, true);
        ui.Frame();
        ui.Input().QueueMouseButton(button, false);
        ui.Frame();
        // Button 1 gives -3 and button 2 gives -4. The log holds just the second press and its
        // release.
        const std::string id = std::to_string(-2 - button);
        EXPECT_EQ(probe.log, (std::vector<std::string>{"down@" + id, "up@" + id, "click@" + id}));
        // The next pass puts its graphics at the same places on the same canvas, so this one has
        // to be gone first.
        Object::Destroy(other.GetGameObject());
        ui.Frame();
        ui.Frame();
    }
}

TEST_F(EventSystemTest, TwoTouchesGetTheirOwnIdsAndMinusOneIsNeverIssued) {
    Image& left = UiFixture::MakeGraphic(std::string("left"), canvas.GetTransform(), {200, 200}, {-300, 0});
    Image& right = UiFixture::MakeGraphic(std::string("right"), canvas.GetTransform(), {200, 200}, {300, 0});
    auto& a = left.GetGameObject().AddComponent<PointerProbe>();
    auto& b = right.GetGameObject().AddComponent<PointerProbe>();
    ui.Frame();
    // The platform's finger ids are arbitrary; pointers take the lowest free slot.
    ui.Input().QueueTouch(-1, TouchPhase::Began, {340, 360});
    // A frame between the two touches fixes the slots: finger -1 arrives alone and takes 0, then
    // finger 57 takes 1. The finger id of -1 is legal input and must not come out as a pointer id.
    ui.Frame();
    ui.Input().QueueTouch(57, TouchPhase::Began, {940, 360});
    ui.Frame();
    // Takes the slot, not the platform's finger id. Slot 0 began a frame earlier than slot 1 and
    // must still answer true.
    EXPECT_TRUE(system.TouchBeganOverUI(0));
    EXPECT_TRUE(system.TouchBeganOverUI(1));
    ui.Input().QueueTouch(-1, TouchPhase::Ended, {340, 360});
    ui.Frame();
    ui.Input().QueueTouch(57, TouchPhase::Ended, {940, 360});
    ui.Frame();
    EXPECT_EQ(a.log, (std::vector<std::string>{"down@0", "up@0", "click@0"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"down@1", "up@1", "click@1"}));
    // A new touch reuses the freed slot 0.
    ui.Input().QueueTouch(99, TouchPhase::Began, {940, 360});
    ui.Frame();
    // Finger 99 lands on the right graphic, which had only seen id 1 before, so the 0 comes from
    // the slot and not from the object touched.
    EXPECT_EQ(b.log.back(), "down@0");
    for (int id : a.ids) {
        EXPECT_NE(id, -1);
    }
    for (int id : b.ids) {
        EXPECT_NE(id, -1);
    }
}

TEST_F(EventSystemTest, TouchesNeverHover) {
    Image& image = UiFixture::MakeGraphic(std::string("button"), canvas.GetTransform(), {200, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    ui.Frame();
    ui.Input().QueueTouch(1, TouchPhase::Began, {640, 360});
    ui.Frame();
    // The touch goes straight to Pressed in the frame it arrives, with no hovering frame before
    // it.
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Pressed);
    ui.Input().QueueTouch(1, TouchPhase::Ended, {640, 360});
    ui.Frame();
    // Selected by the press, never highlighted.
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Selected);
    // No frame runs before the next check: deselecting has to update the shown state at once.
    system.SetSelectedGameObject(nullptr);
    EXPECT_EQ(button.ShownState(), Selectable::SelectionState::Normal);
}

TEST_F(EventSystemTest, ReturnSubmitsToTheSelectedButton) {
    Image& image = UiFixture::MakeGraphic(std::string("button"), canvas.GetTransform(), {200, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // Selected directly, without a pointer, so the one click counted below can only come from the
    // key. The key press alone is enough; no release is queued.
    system.SetSelectedGameObject(&image.GetGameObject());
    ui.Input().QueueKey(KeyCode::Return, true);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TogglesInAGroupKeepAtMostOneOn) {
    GameObject& groupObject = GameObject::Create("group");
    auto& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The offsets -200, 0 and 200 put the toggles at x 440, 640 and 840. Their indices 0, 1
        // and 2 in the group follow the order in which they joined.
        Image& image = UiFixture::MakeGraphic(std::string("t"), canvas.GetTransform(), {100, 100},
                                              {-200.0f + 200.0f * static_cast<float>(i), 0});
        Toggle& toggle = image.GetGameObject().AddComponent<Toggle>();
        toggle.SetGroup(&group);
        toggles.push_back(&toggle);
    }
    group.allowSwitchOff = true;
    // -1 means that no toggle is on, a lasting state only while switching off is allowed.
    EXPECT_EQ(group.ActiveIndex(), -1);
    ui.Frame();
    Click({640, 360});
    EXPECT_EQ(group.ActiveIndex(), 1);
    Click({840, 360});
    EXPECT_EQ(group.ActiveIndex(), 2);
    EXPECT_FALSE(toggles[1]->isOn());
    Click({840, 360});  // switch off allowed
    EXPECT_EQ(group.ActiveIndex(), -1);
    // From here a click on the active toggle leaves it on: the first click at 440 turns toggle 0
    // on, and the second has no effect.
    group.allowSwitchOff = false;
    Click({440, 360});
    Click({440, 360});  // stays on
    EXPECT_EQ(group.ActiveIndex(), 0);
}

TEST_F(EventSystemTest, SliderFollowsThePointerAndReportsThePointerUp) {
    Image& image = UiFixture::MakeGraphic(std::string("slider"), canvas.GetTransform(), {400, 40});
    Slider& slider = image.GetGameObject().AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    std::vector<float> changes;
    std::vector<float> ups;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    slider.onPointerUp.Add([&](float v) { ups.push_back(v); });
    ui.Frame();
    // The slider is 400 wide and spans x 440 to 840, so 540 is 100 px in: 100 / 400 of the range 0
    // to 10 is 2.5. The press alone sets the value, without any drag.
    MouseTo({540, 360});  // a quarter along
    ui.Frame();
    ui.Input().QueueMouseButton(0, true);
    ui.Frame();
    EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
    MouseTo({900, 360});  // past the end: clamped
    ui.Frame();
    ui.Input().QueueMouseButton(0, false);
    ui.Frame();
    EXPECT_EQ(slider.value(), 10.0f);
    // The pointer was let go at x 900, off the slider, yet the slider that took the press still
    // gets the release and reports its final value.
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], 10.0f);
    // One change for 2.5 and one for 10; the release itself adds none.
    EXPECT_EQ(changes.size(), 2u);
}

// Puts the gamepad module on the event system's own object and uses no mouse module. The members
// depend on their order: ui comes first, and the system object exists before components are added
// to it.
class GamepadPointerTest : public ::testing::Test {
protected:
    UiFixture ui{1280, 720};
    Canvas& canvas = ui.MakeCanvas();
    GameObject& systemObject = GameObject::Create("EventSystem");
    EventSystem& system = systemObject.AddComponent<EventSystem>();
    GamepadPointerInputModule& module = systemObject.AddComponent<GamepadPointerInputModule>();

    // Connects pad 1 and runs a frame, so that the tests start with the pad known and the pointer
    // placed.
    void SetUp() override {
        ui.Input().QueueGamepadConnected(1, "pad", GamepadFamily::Xbox, 0);
        ui.Frame();
    }
};

TEST_F(GamepadPointerTest, StartsAtTheCentreAndMovesByTheStickScaledWithTheWidth) {
    EXPECT_EQ(module.Position(), (Vector2{640, 360}));
    ui.Input().QueueGamepadAxis(1, GamepadAxis::LeftX, 1.0f);
    ui.Input().QueueGamepadAxis(1, GamepadAxis::LeftY, 0.5f);
    ui.Frame();
    // A full stick moves 0.015 * 1280 = 19.2 px in a frame, to 659.2. The vertical step uses the
    // width as well: half a stick gives 9.6 px, to 369.6, so the speed is the same along both
    // axes.
    EXPECT_NEAR(module.Position().x, 640.0f + 0.015f * 1280.0f, 1e-3f);
    EXPECT_NEAR(module.Position().y, 360.0f + 0.015f * 0.5f * 1280.0f, 1e-3f);
    // The pointer cannot leave the screen.
    for (int i = 0; i < 200; ++i) {
        // The stick keeps its last queued value, so no new events are needed. 200 frames would
        // cover 3840 px across and 1920 px up, far past the corner, and the position must stop
        // exactly on it.
        ui.Frame();
    }
    EXPECT_EQ(module.Position(), (Vector2{1280, 720}));
}

TEST_F(GamepadPointerTest, MovesSlowerOverAnInteractableAndClicksOverTwoFrames) {
    Image& image = UiFixture::MakeGraphic(std::string("button"), canvas.GetTransform(), {400, 400});
    Button& button = image.GetGameObject().AddComponent<Button>();
    // Shares the object with the button; both receive the pointer events, so one press can be
    // checked in the log and in the click count.
    auto& probe = image.GetGameObject().AddComponent<PointerProbe>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    ui.Frame();  // laid out: raycasts see it from the next frame on
    ui.Frame();
    EXPECT_TRUE(module.IsOverInteractable());
    ui.Input().QueueGamepadAxis(1, GamepadAxis::LeftX, 1.0f);
    ui.Frame();
    // Over an interactable the step shrinks to 0.85 of its size: 19.2 * 0.85 = 16.32 px, to
    // 656.32, still well inside the graphic.
    EXPECT_NEAR(module.Position().x, 640.0f + 0.015f * 0.85f * 1280.0f, 1e-3f);
    // The stick is centred in the same frame as the press, so the pointer stays put for the click.
    ui.Input().QueueGamepadAxis(1, GamepadAxis::LeftX, 0.0f);
    ui.Input().QueueGamepadButton(1, GamepadButton::South, true);
    ui.Frame();
    EXPECT_TRUE(module.IsSubmitPressedThisFrame());
    // The gamepad's submit uses -2, the id of the left mouse button, and the click has not
    // happened yet.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down@-2"}));
    ui.Frame();  // still held: released by the module all the same
    EXPECT_TRUE(module.IsSubmitReleasedThisFrame());
    EXPECT_EQ(clicks, 1);
    // The button is held for a third frame; it must not start another press.
    ui.Frame();
    EXPECT_FALSE(module.IsSubmitPressedThisFrame());
    EXPECT_FALSE(module.IsSubmitReleasedThisFrame());
}

TEST(UIInputControllerTest, PointerActivityWinsAndNoGamepadMeansStandalone) {
    UiFixture ui;
    GameObject& object = GameObject::Create("EventSystem");
    object.AddComponent<EventSystem>();
    auto& standalone = object.AddComponent<StandaloneInputModule>();
    auto& gamepad = object.AddComponent<GamepadPointerInputModule>();
    // Starts disabled to match the controller, whose first active input is Standalone.
    gamepad.SetEnabled(false);
    UIInputController controller(&standalone, &gamepad, ui.Input());
    std::vector<UIInputController::InputType> changes;
    controller.ActiveInputChanged.Add([&](UIInputController::InputType t) { changes.push_back(t); });

    ui.Input().QueueGamepadAxis(1, GamepadAxis::LeftX, 1.0f);  // no pad connected yet
    ui.Frame();
    // The controller is polled: it looks at the input of the frame just run, so Tick has to follow
    // ui.Frame().
    controller.Tick();
    EXPECT_EQ(controller.ActiveInput(), UIInputController::InputType::Standalone);

    ui.Input().QueueGamepadConnected(1, "pad", GamepadFamily::Xbox, 0);
    ui.Frame();
    // Queued again after the connection, in a frame of its own, so that the deflection comes from
    // a known pad.
    ui.Input().QueueGamepadAxis(1, GamepadAxis::LeftX, 1.0f);
    ui.Frame();
    controller.Tick();
    EXPECT_EQ(controller.ActiveInput(), UIInputController::InputType::Gamepad);
    EXPECT_TRUE(gamepad.IsEnabled());
    EXPECT_FALSE(standalone.IsEnabled());

    // The stick is still deflected, but a one-pixel mouse move wins.
    ui.Input().QueueMousePosition({1, 0});
    ui.Frame();
    controller.Tick();
    EXPECT_EQ(controller.ActiveInput(), UIInputController::InputType::Standalone);
    EXPECT_TRUE(standalone.IsEnabled());
    EXPECT_FALSE(gamepad.IsEnabled());
    // Only real switches are reported: the first Tick, which stayed on Standalone, added no entry.
    EXPECT_EQ(changes, (std::vector<UIInputController::InputType>{UIInputController::InputType::Gamepad,
                                                                  UIInputController::InputType::Standalone}));
}

}  // namespace
}  // namespace engine::ui
