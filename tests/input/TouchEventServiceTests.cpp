/*
 * Tests how raw touches and the gamepad's accept button become down, drag and up events. Touches
 * are queued, a frame makes them current, and the service's tick raises events that the log turns
 * into short strings. Comparing the whole list of strings checks order and absence together, so an
 * event too many fails as surely as one missing. The tests go from plain fingers through finger
 * ids and UI hits to the switch to a gamepad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "input/GamepadInput.h"
#include "input/TouchEventService.h"

namespace skyrend::input {
namespace {

using engine::TouchPhase;

// Records the events as "down:finger@x" / "drag:finger@x<start x" / "up:finger@x".
struct EventLog {
    std::vector<std::string> Lines;
    // The handlers keep a pointer to this log, so it has to outlive the service's last tick. The
    // fixture owns the log and each service is local to a test, which ensures that.
    void Attach(ITouchInputService& service) {
        service.TouchDown().Add([this](const InputEventData& e) { Add("down", e, false); });
        service.TouchDrag().Add([this](const InputEventData& e) { Add("drag", e, true); });
        service.TouchUp().Add([this](const InputEventData& e) { Add("up", e, false); });
    }
    void Add(const char* kind, const InputEventData& e, bool withStart) {
        // Only x is written, cut to a whole number; y plays no part in the comparisons.
        std::string line = std::string(kind) + ":" + std::to_string(e.FingerIndex) + "@" +
                           std::to_string(static_cast<int>(e.Position.x));
        if (withStart) {
            line += "<" + std::to_string(static_cast<int>(e.StartPosition.x));
        }
        // The suffix makes events that came while a gamepad was connected stand out from plain
        // touches.
        if (e.GamepadConnected) {
            line += " pad";
        }
        Lines.push_back(line);
    }
};

class TouchEventServiceTest : public ::testing::Test {
protected:
    engine::InputSystem input;
    double clock = 0.0;
    EventLog log;

    // Makes the queued touches current. The service does not run here; each test ticks it with a
    // time of its own.
    void Frame() { input.BeginFrame(clock += 0.016); }
    void Touch(int finger, TouchPhase phase, float x) { input.QueueTouch(finger, phase, {x, 100.0f}); }
};

TEST_F(TouchEventServiceTest, FingersRaiseDownDragAndUpAndAReleaseSuppressesLaterDrags) {
    TouchEventService service(input, nullptr, nullptr, nullptr);
    log.Attach(service);
    Touch(0, TouchPhase::Began, 10.0f);
    Touch(1, TouchPhase::Began, 50.0f);
    Frame();
    service.Tick(1.0f);
    EXPECT_TRUE(service.IsTouching());
    // Finger 1 gets no new event in this frame, yet it is still down and raises a drag at its old
    // place, 50.
    Touch(0, TouchPhase::Moved, 20.0f);
    Frame();
    service.Tick(1.1f);
    // Finger 0's release comes first in the frame and hides the drag of finger 1 after it. The
    // move to 60 therefore never appears in the log, and the next drag is at 70.
    Touch(0, TouchPhase::Ended, 20.0f);
    Touch(1, TouchPhase::Moved, 60.0f);
    Frame();
    service.Tick(1.2f);
    Touch(1, TouchPhase::Moved, 70.0f);
    Frame();
    service.Tick(1.3f);
    // The drag's start is the latest touch that began, whichever finger moves.
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"down:0@10", "down:1@50", "drag:0@20<50", "drag:1@50<50",
                                                   "up:0@20", "drag:1@70<50"}));
}

TEST_F(TouchEventServiceTest, FingerIdsAboveNineStopTheFrame) {
    TouchEventService service(input, nullptr, nullptr, nullptr);
    log.Attach(service);
    // The high id is queued ahead of a valid finger. Finger 3 would normally raise a down, so the
    // empty log shows that the whole rest of the frame is dropped and not just finger 12.
    input.QueueTouch(12, TouchPhase::Began, {5.0f, 5.0f});
    Touch(3, TouchPhase::Began, 30.0f);
    Frame();
    service.Tick(1.0f);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(TouchEventServiceTest, ATouchThatBeginsOnTheUiOnlyDrags) {
    // A surface of 400 by 200 puts the test's touches, at y 100, at half its height.
    auto backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{400, 200, true});
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    engine::EngineConfig config;
    config.backend = std::move(backend);
    config.ui = std::move(ui);
    engine::Engine engine(std::move(config));
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvasObject);
    canvasObject.AddComponent<engine::ui::Canvas>();
    // The raycaster is what lets the event system find graphics on this canvas; without it the
    // touch at 50 would hit nothing.
    canvasObject.AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject& button = engine::GameObject::Create("button");
    button.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(button);
    // Anchored at the left edge, half way up. With the size and offset below, the button lies
    // around the touch at 50, 100 and far from the one at 300.
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetSizeDelta({100.0f, 100.0f});
    rect.SetAnchoredPosition({50.0f, 0.0f});  // covers x 0..100
    button.AddComponent<engine::ui::Image>();
    engine::GameObject& systemObject = engine::GameObject::Create("EventSystem");
    engine::ui::EventSystem& events = systemObject.AddComponent<engine::ui::EventSystem>();
    // Runs one engine frame before the first hit query, so that the new canvas and event system
    // have been through an update.
    engine.Step(0.016f);

    TouchEventService service(input, &events, nullptr, nullptr);
    log.Attach(service);
    // Confirms the layout first. If the button were not hit here, the event list below would fail
    // for a reason unrelated to touches.
    EXPECT_EQ(service.GetFirstUIElement({50.0f, 100.0f}), &button);
    Touch(0, TouchPhase::Began, 50.0f);
    Touch(1, TouchPhase::Began, 300.0f);
    Frame();
    service.Tick(1.0f);
    Touch(0, TouchPhase::Moved, 60.0f);
    Frame();
    service.Tick(1.1f);
    // Unlike the release of finger 0 in the first test, this one raises no up, and the drag of
    // finger 1 still comes through in the same tick.
    Touch(0, TouchPhase::Ended, 60.0f);
    Frame();
    service.Tick(1.2f);
    // The UI's finger drags but never goes down or up, so its end does not hide the other finger's drag.
    EXPECT_EQ(log.Lines,
              (std::vector<std::string>{"down:1@300", "drag:0@60<300", "drag:1@300<300", "drag:1@300<300"}));
}

TEST_F(TouchEventServiceTest, TheGamepadsAcceptStandsInForAFingerAtTheOrigin) {
    // The map is passed on as a raw pointer, so it is declared before the gamepad and destroyed
    // after it.
    std::unique_ptr<engine::InputActionMap> actions = engine::CreateGameplayActionMap(input);
    GamepadInput gamepad(input, actions.get(), InputDeviceSettings{});
    engine::ui::UIInputController uiInput(nullptr, nullptr, input);
    TouchEventService service(input, nullptr, &gamepad, &uiInput);
    log.Attach(service);
    Touch(0, TouchPhase::Began, 40.0f);  // a touch start left over from before the switch
    Frame();
    service.Tick(1.0f);
    Touch(0, TouchPhase::Ended, 40.0f);
    Frame();
    service.Tick(1.1f);
    // Drops the lines of the finger touch but not the service's state: its start position of 40
    // remains and appears in the first gamepad drag.
    log.Lines.clear();

    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    input.QueueGamepadButton(1, engine::GamepadButton::South, true);
    Frame();
    // Has to run between the frame and the service's tick, as it is what switches the active input
    // to the gamepad.
    uiInput.Tick();
    ASSERT_EQ(uiInput.ActiveInput(), engine::ui::UIInputController::InputType::Gamepad);
    service.Tick(2.0f);
    Frame();
    service.Tick(2.1f);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"down:1@0 pad", "drag:1@0<40 pad", "up:1@0 pad",
                                                   "down:1@0 pad", "drag:1@0<0 pad"}));
}

}  // namespace
}  // namespace skyrend::input
