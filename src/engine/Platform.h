#pragma once
// The platform seam: what the frame loop needs from the machine it runs on. A backend bundles
// the event source, the render executor, the frame clock, the display and the platform
// services; the headless backend (engine/headless) records and fakes, the SDL2 + OpenGL one
// (engine/sdl) talks to a real window. The frame loop also offers slots for subsystems that plug
// in later (input devices, audio output, physics, animators, UI); each has a null default.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class ILogHandler;
struct RenderFrame;

// Key codes follow the SDL numbering: printable keys are their lower-case ASCII code.
namespace KeyCodes {
inline constexpr int Escape = 27;
inline constexpr int Return = 13;
inline constexpr int Space = 32;
}  // namespace KeyCodes

struct PlatformEvent {
    enum class Type {
        Quit,  // window closed or the system asks the program to end
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        TextInput,
        WindowResized,  // width, height: the new drawable size in pixels
        FocusLost,
        FocusGained,
        Pause,  // the application goes to the background
        Resume,
        TextEditing,  // IME composition in progress: text (empty when it ends), key = caret in it
    };
    Type type = Type::Quit;
    int key = 0;  // KeyDown/KeyUp: key code; mouse: button (1 left, 2 middle, 3 right)
    bool repeat = false;
    float x = 0.0f;  // mouse: pixels, origin bottom-left; wheel: scroll amount
    float y = 0.0f;
    int width = 0;
    int height = 0;
    char text[32] = {};  // TextInput: UTF-8
};

// Monotonic seconds; RunRealtime paces frames with it. The headless fake advances only when told
// (or when asked to sleep), so loops driven by it run at full speed on simulated time.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    virtual double Now() = 0;
    virtual void SleepUntil(double seconds) = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

enum class FullScreenMode { Windowed, FullScreenWindow, ExclusiveFullScreen };

// The surface frames are presented on.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Pixels, origin bottom-left; the whole screen where nothing is cut out.
    virtual Rect SafeArea() const = 0;
    // Distinct modes of the current display, largest first; modes reporting refresh 0 are dropped.
    virtual std::vector<DisplayMode> Modes() const = 0;
    virtual void SetMode(int width, int height, FullScreenMode mode) = 0;
    virtual FullScreenMode Mode() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool VSync() const = 0;
    virtual void SetKeepAwake(bool on) = 0;
    virtual bool KeepAwake() const = 0;
};

// Executes a recorded frame. The frame and everything it points to stay valid until the next
// Execute; the headless executor keeps it for tests to read.
class IRenderExecutor {
public:
    virtual ~IRenderExecutor() = default;
    virtual void Execute(const RenderFrame& frame) = 0;
    virtual void Present() = 0;
};

// Operating-system services; each reports false where the platform cannot do it.
class IPlatformServices {
public:
    virtual ~IPlatformServices() = default;
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual std::string GetClipboard() = 0;
    virtual bool SetClipboard(const std::string& text) = 0;
    virtual bool ShowMessageBox(const std::string& title, const std::string& message) = 0;
    virtual std::string PlatformName() const = 0;
    virtual bool IsMobile() const = 0;
};

// Input devices: polled with the frame's events before Update.
class IInputDevices {
public:
    virtual ~IInputDevices() = default;
    virtual void Poll(std::span<const PlatformEvent> events) = 0;
};

// Audio output: ticked once per frame after LateUpdate with the unscaled frame time.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual void Tick(float unscaledDeltaTime) = 0;
};

// Physics: one step after each FixedUpdate pass, then its collision callbacks, before the
// routines waiting for the fixed update.
class IPhysicsStep {
public:
    virtual ~IPhysicsStep() = default;
    virtual void Simulate(float fixedDeltaTime) = 0;
    virtual void DispatchCollisionCallbacks() = 0;
};

// Animators: advanced between Update (and its routines) and LateUpdate.
class IAnimationSystem {
public:
    virtual ~IAnimationSystem() = default;
    virtual void Update(float deltaTime) = 0;
};

// UI: its events before behaviour Updates; its layout after LateUpdate, before rendering; its
// screen-space drawing after every camera has been recorded, before the frame is executed.
class IUiSystem {
public:
    virtual ~IUiSystem() = default;
    virtual void ProcessEvents(std::span<const PlatformEvent> events) = 0;
    virtual void Layout() = 0;
    virtual void Render() {}
};

class IPlatformBackend {
public:
    virtual ~IPlatformBackend() = default;
    virtual std::string_view Name() const = 0;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    virtual IRenderExecutor& Renderer() = 0;
    virtual IFrameClock& Clock() = 0;
    virtual IDisplay& Display() = 0;
    virtual IPlatformServices& Services() = 0;
    virtual IInputDevices& InputDevices() = 0;
    virtual IAudioOutput& AudioOutput() = 0;
    // Where the console writes when nothing else is set. Must outlive the backend: other threads
    // may still be logging while the engine shuts down.
    virtual ILogHandler& LogHandler() = 0;
    // Decodes PNG bytes into RGBA8 rows, top row first; other formats are refused.
    virtual bool DecodeImage(std::span<const std::uint8_t> bytes, int& width, int& height,
                             std::vector<std::uint8_t>& rgba) = 0;
};

// Null slots used when nothing is plugged in.
class NullInputDevices final : public IInputDevices {
public:
    void Poll(std::span<const PlatformEvent>) override {}
};
class NullAudioOutput final : public IAudioOutput {
public:
    void Tick(float) override {}
};

}  // namespace engine
