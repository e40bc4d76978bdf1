/*
 * Checks the bridge that turns SDL events into InputSystem state. One test attaches virtual pads
 * and lets their events travel through SDL's own queue; the other hands made-up events straight to
 * HandleEvent. In both, BeginFrame then turns what arrived into the state that the getters report.
 * The fixture starts SDL before it builds the bridge and takes them down in the opposite order.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/InputActions.h"
#include "engine/input/SdlInput.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

struct RumbleLog {
    std::vector<std::pair<Uint16, Uint16>> pulses;
};

// SDL calls this with the userdata given in the pad's description, which here is the fixture's
// log. Returning 0 reports success.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<RumbleLog*>(userdata)->pulses.emplace_back(low, high);
    return 0;
}

// SDL's game-controller layer with virtual joysticks standing in for pads; no display needed.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // The bridge is optional so that it can be built after SDL_Init, which runs later than the
        // fixture's constructor.
        bridge.emplace(input);
        bridge->SetWindowSize(800, 600);
    }
    void TearDown() override {
        // The bridge goes first, while SDL and its devices still exist.
        bridge.reset();
        for (const int index : attached) {
            SDL_JoystickDetachVirtual(index);
        }
        SDL_Quit();
    }

    // Attaches a virtual pad with every button and axis; returns its device index.
    int Attach(Uint16 vendor, Uint16 product) {
        SDL_VirtualJoystickDesc desc;
        // Zeroing leaves the callbacks that are not set below null, which SDL takes as not
        // provided.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = "Virtual Pad";
        // Points into the fixture, which outlives the virtual pads because TearDown detaches them.
        desc.userdata = &rumble;
        desc.Rumble = RecordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        return index;
    }

    // Runs one frame: SDL's pending events go to the bridge first, and BeginFrame then makes them
    // current. A change on a virtual pad becomes visible only after this call.
    void Frame() {
        SDL_Event event;
        SDL_PumpEvents();
        while (SDL_PollEvent(&event) == 1) {
            bridge->HandleEvent(event);
        }
        input.BeginFrame(now += 0.016);
    }

    InputSystem input;
    std::optional<SdlInputBridge> bridge;
    RumbleLog rumble;
    std::vector<int> attached;
    double now = 0.0;
};

TEST_F(SdlInputTest, VirtualPadsConnectWithTheirFamilyButtonsAxesAndRumble) {
    std::vector<GamepadFamily> families;
    input.gamepadConnectionChanged.Add([&](Gamepad& pad, bool connected) {
        if (connected) {
            families.push_back(pad.Family());
        }
    });
    // The frame between the two Attach calls connects the pads one at a time, which fixes their
    // order in families and makes the first one gamepad 0.
    const int sony = Attach(0x054c, 0x09cc);
    Frame();
    Attach(0x045e, 0x02ea);
    Frame();
    ASSERT_EQ(input.GamepadCount(), 2u);
    EXPECT_EQ(families, (std::vector{GamepadFamily::PlayStation, GamepadFamily::Xbox}));
    Gamepad& pad = input.GetGamepad(0);
    EXPECT_EQ(pad.ControllerType(), SDL_CONTROLLER_TYPE_PS4);

    // pad.Id() is SDL's instance id, which is a different number from the device index that Attach
    // returns.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.Id());
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    // Full negative deflection must come out as +1 on the engine's upward y axis.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's y points down
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_TRUE(pad.WasPressedThisFrame(GamepadButton::South));
    EXPECT_TRUE(pad.IsPressed(GamepadButton::DpadUp));
    EXPECT_FLOAT_EQ(pad.LeftStick().y, 1.0f);
    EXPECT_FLOAT_EQ(pad.RightTrigger(), 1.0f);
    // The second pad connected later, but the first one is current because it was the last to send
    // input.
    EXPECT_EQ(input.CurrentGamepad(), &pad);  // the pad used last

    // The map is created after the frame began and still sees that frame's press and trigger
    // value.
    auto map = CreateGameplayActionMap(input);
    EXPECT_TRUE(map->FindAction("Accept")->Triggered());
    EXPECT_FLOAT_EQ(map->FindAction("Jetpack")->ReadValue(), 1.0f);

    pad.PlayHaptic(HapticStrength::Medium);
    ASSERT_FALSE(rumble.pulses.empty());
    // Half of the 65535 maximum is 32767.5, cut to 32767. The pulse reaches the callback without
    // another Frame.
    EXPECT_EQ(rumble.pulses.back().first, 32767);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    Frame();
    EXPECT_TRUE(pad.WasReleasedThisFrame(GamepadButton::South));

    bool disconnected = false;
    // Added only now, so it sees changes from here on; the |= keeps a disconnect recorded if other
    // changes follow.
    input.gamepadConnectionChanged.Add([&](Gamepad&, bool connected) { disconnected |= !connected; });
    SDL_JoystickDetachVirtual(sony);
    // TearDown detaches what is still listed, so a pad that is already gone must leave the list.
    std::erase(attached, sony);
    Frame();
    EXPECT_TRUE(disconnected);
    EXPECT_EQ(input.GamepadCount(), 1u);
}

TEST_F(SdlInputTest, KeyboardAndMouseEventsUseTheTableAndABottomLeftOrigin) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_KP_5;
    bridge->HandleEvent(key);
    // The same event is reused for another key. With repeat set it must leave Q up, while Keypad5
    // from the first event stays pressed.
    key.key.repeat = 1;  // repeats are not presses
    key.key.keysym.sym = SDLK_q;
    bridge->HandleEvent(key);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // SDL counts y down from the top of the 600 pixel window, so 150 becomes 600 - 150 = 450, and
    // a downward move of 2 becomes a delta of -2.
    motion.motion.x = 100;
    motion.motion.y = 150;
    motion.motion.xrel = 4;
    motion.motion.yrel = 2;
    bridge->HandleEvent(motion);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1.0f;
    bridge->HandleEvent(wheel);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's finger ids can be large; the first finger down is reported as 0.
    finger.tfinger.fingerId = 987654321;
    // Finger positions are fractions of the window: 0.5 * 800 = 400, and (1 - 0.25) * 600 = 450
    // from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    bridge->HandleEvent(finger);

    input.BeginFrame(0.0);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Keypad5));
    EXPECT_FALSE(input.GetKey(KeyCode::Q));
    EXPECT_EQ(input.MousePosition(), (Vector2{100, 450}));
    EXPECT_EQ(input.MouseDelta(), (Vector2{4, -2}));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -1.0f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{400, 450}));
}

}  // namespace
}  // namespace engine::test
