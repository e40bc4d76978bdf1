#pragma once
// Feeds SDL's events into an InputSystem: keys (through the key-code table), mouse buttons,
// position (turned to a bottom-left origin), motion and wheel, touches (SDL's finger ids
// turned into small ids), game controllers (opened on connection, family from SDL's
// controller type) and their rumble. The window owner polls SDL's events and hands each one to
// HandleEvent; SDL must be initialised with SDL_INIT_GAMECONTROLLER for gamepads.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/InputSystem.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace engine {

// GamepadFamily of an SDL_GameControllerType value.
GamepadFamily GamepadFamilyFromSdlType(int controllerType);

class SdlInputBridge final : public IGamepadHaptics {
public:
    // Registers itself as the input's haptics; opens the controllers already attached.
    explicit SdlInputBridge(InputSystem& input);
    ~SdlInputBridge() override;
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    // Window size in pixels: flips mouse y and scales touch positions.
    void SetWindowSize(int width, int height);
    void HandleEvent(const SDL_Event& event);

    void Rumble(int gamepadId, const HapticPulse& pulse) override;

private:
    struct OpenPad {
        int id;
        _SDL_GameController* controller;
    };
    void Open(int deviceIndex);
    int FingerSlot(std::int64_t finger, bool create);

    InputSystem& _input;
    std::vector<OpenPad> _pads;
    std::array<std::int64_t, InputSystem::MaxTouches> _fingers{};
    std::array<bool, InputSystem::MaxTouches> _fingerUsed{};
    int _width = 1;
    int _height = 1;
};

// Shows, hides and grabs the cursor of one SDL window.
class SdlCursor final : public ICursorBackend {
public:
    explicit SdlCursor(SDL_Window* window) : _window(window) {}
    void SetCursorVisible(bool visible) override;
    void SetCursorLockState(CursorLockMode mode) override;

private:
    SDL_Window* _window;
};

}  // namespace engine
