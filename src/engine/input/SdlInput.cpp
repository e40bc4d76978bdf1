/*
 * Translates SDL events into calls that queue input on an InputSystem, and carries rumble and
 * cursor requests back to SDL. HandleEvent is the entry point: it picks the event type, converts
 * SDL's numbering, ranges and y-down coordinates, and queues the result. The bridge keeps two
 * pieces of state between events, the opened controllers keyed by SDL instance id and the table
 * that gives fingers small slot numbers. SetWindowSize has to follow the real window size, since
 * mouse and touch positions are computed from it. The InputSystem must outlive the bridge, which
 * still calls it in its destructor.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Maps by position on the pad: SDL's A is the bottom face button, hence South. Buttons without a
// counterpart here, such as the guide button, give nullopt, and HandleEvent then drops the event.
std::optional<GamepadButton> ButtonFromSdl(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Select;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStickPress;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// SDL axes are in [-32768, 32767] with y down; ours are [-1, 1] with y up, triggers [0, 1].
void QueueAxis(InputSystem& input, int id, int sdlAxis, int raw) {
    // Dividing by 32767 lets full positive travel reach exactly 1. The negative end would give
    // -32768 / 32767, slightly below -1, so the clamp trims it.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            input.QueueGamepadAxis(id, GamepadAxis::LeftX, value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL reports a stick pushed fully up as -32768, which becomes -1 above and +1 after
            // the sign change.
            input.QueueGamepadAxis(id, GamepadAxis::LeftY, -value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            input.QueueGamepadAxis(id, GamepadAxis::RightX, value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            input.QueueGamepadAxis(id, GamepadAxis::RightY, -value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers rest at 0 and have no negative side, so a stray negative reading is held at
            // 0.
            input.QueueGamepadAxis(id, GamepadAxis::LeftTrigger, std::max(0.0f, value));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input.QueueGamepadAxis(id, GamepadAxis::RightTrigger, std::max(0.0f, value));
            break;
        default:
            break;
    }
}

// SDL counts left 1, middle 2, right 3, whereas the result is left 0, right 1, middle 2.
// Subtracting one would swap middle and right, so these are spelled out.
int MouseButtonFromSdl(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return button - 1;  // X1 = 3, X2 = 4, further buttons after them
    }
}

}  // namespace

// Unknown means SDL could not tell the type; Other means SDL knows it but it belongs to neither
// named family.
GamepadFamily GamepadFamilyFromSdlType(int controllerType) {
    switch (controllerType) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return GamepadFamily::PlayStation;
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE:
            return GamepadFamily::Xbox;
        case SDL_CONTROLLER_TYPE_UNKNOWN:
            return GamepadFamily::Unknown;
        default:
            return GamepadFamily::Other;
    }
}

SdlInputBridge::SdlInputBridge(InputSystem& input) : _input(input) {
    _input.SetHaptics(this);
    // Asking for joysticks makes sense only when the controller subsystem is running. Without it
    // the bridge still serves keyboard, mouse and touch.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            Open(i);
        }
    }
}

SdlInputBridge::~SdlInputBridge() {
    // Unregisters before closing the controllers, so the input system no longer holds a pointer to
    // this object when their handles become invalid.
    _input.SetHaptics(nullptr);
    for (const OpenPad& pad : _pads) {
        SDL_GameControllerClose(pad.controller);
    }
}

void SdlInputBridge::SetWindowSize(int width, int height) {
    // Keeps both sides at 1 or more, the same as the starting values, even if a minimised window
    // reports 0.
    _width = std::max(1, width);
    _height = std::max(1, height);
}

// Takes a device index, which is valid just for the current device list and can shift as pads come
// and go. The instance id stays the same while the pad is connected, so that is what gets stored
// and what later events are matched against.
void SdlInputBridge::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad found by the constructor can also arrive as an added event. Without this check it
    // would be opened and announced twice.
    if (std::any_of(_pads.begin(), _pads.end(), [id](const OpenPad& p) { return p.id == id; })) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    _pads.push_back({id, controller});
    // SDL may return null for the name, and a string must not be built from null.
    const char* name = SDL_GameControllerName(controller);
    const int type = SDL_GameControllerGetType(controller);
    _input.QueueGamepadConnected(id, name != nullptr ? name : "", GamepadFamilyFromSdlType(type), type);
}

// Gives a finger the lowest free slot and keeps it there until the finger lifts. With fingers 900
// and 901 down in slots 0 and 1, lifting 900 frees slot 0; a new finger 902 takes it while 901
// stays in 1. The result is -1 if the finger is unknown and create is false, or if the slots are
// full.
int SdlInputBridge::FingerSlot(std::int64_t finger, bool create) {
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        // Released slots keep their old id, so the used flag must be tested as well as the id.
        if (_fingerUsed[i] && _fingers[i] == finger) {
            return static_cast<int>(i);
        }
    }
    if (!create) {
        return -1;
    }
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (!_fingerUsed[i]) {
            _fingerUsed[i] = true;
            _fingers[i] = finger;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SdlInputBridge::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat events are dropped, so holding a key queues a single press.
            if (event.key.repeat == 0) {
                if (const auto key = KeyCodeFromSdl(event.key.keysym.sym)) {
                    _input.QueueKey(*key, event.type == SDL_KEYDOWN);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can imitate a mouse from touches. Those events are skipped because the same
            // touch already arrives as a finger event.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                _input.QueueMouseButton(MouseButtonFromSdl(event.button.button),
                                        event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                // With a height of 720, an SDL y of 700 near the bottom becomes 20. Motion below
                // is a difference, so there the sign change alone is enough.
                _input.QueueMousePosition(
                    {static_cast<float>(event.motion.x), static_cast<float>(_height - event.motion.y)});
                _input.QueueMouseMotion(
                    {static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel)});
            }
            break;
        case SDL_MOUSEWHEEL: {
            // SDL marks wheel values as flipped when the system reverses the scroll direction;
            // multiplying by -1 restores the usual sign.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            _input.QueueMouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A slot is claimed on finger down alone. Motion or release of a finger that found no
            // free slot therefore yields -1 and is ignored.
            const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (slot < 0) {
                break;
            }
            // SDL gives finger positions as fractions of the window. In a 1280 by 720 window,
            // (0.25, 0.25) becomes (320, 540).
            const Vector2 position{event.tfinger.x * static_cast<float>(_width),
                                   (1.0f - event.tfinger.y) * static_cast<float>(_height)};
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            _input.QueueTouch(slot, phase, position);
            // The slot is freed after the end of the touch is queued, so the next finger down can
            // reuse the number.
            if (phase == TouchPhase::Ended) {
                _fingerUsed[static_cast<std::size_t>(slot)] = false;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added event SDL puts a device index in this field; for a removed event it is
            // the instance id.
            Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = event.cdevice.which;
            const auto it =
                std::find_if(_pads.begin(), _pads.end(), [id](const OpenPad& p) { return p.id == id; });
            if (it != _pads.end()) {
                // The handle is read through the iterator, so closing has to come before the erase
                // that invalidates it.
                SDL_GameControllerClose(it->controller);
                _pads.erase(it);
                _input.QueueGamepadDisconnected(id);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = ButtonFromSdl(event.cbutton.button)) {
                _input.QueueGamepadButton(event.cbutton.which, *button,
                                          event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            QueueAxis(_input, event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        default:
            break;
    }
}

void SdlInputBridge::Rumble(int gamepadId, const HapticPulse& pulse) {
    for (const OpenPad& pad : _pads) {
        if (pad.id == gamepadId) {
            // Scales 0 to 1 onto SDL's 16-bit range: 0.5 becomes 32767. The clamp comes first
            // because converting an out-of-range float to Uint16 is undefined.
            const auto strength = [](float v) {
                return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
            };
            // SDL wants the duration in milliseconds, so 0.25 seconds is passed as 250. An id that
            // matches no open pad has no effect.
            SDL_GameControllerRumble(pad.controller, strength(pulse.lowFrequency),
                                     strength(pulse.highFrequency),
                                     static_cast<Uint32>(std::lround(pulse.seconds * 1000.0f)));
        }
    }
}

void SdlCursor::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Locked uses SDL's relative mode, which hides the cursor and keeps delivering motion; Confined
// keeps a visible cursor inside the window. Both calls run on each change, so leaving one mode
// switches it off while entering the other. The grab needs a window, relative mode does not.
void SdlCursor::SetCursorLockState(CursorLockMode mode) {
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (_window != nullptr) {
        SDL_SetWindowGrab(_window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
}

}  // namespace engine
