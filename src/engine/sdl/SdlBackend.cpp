/*
 * Runs the engine in an SDL window: it opens the window with an OpenGL context, turns SDL events
 * into the engine's own, and serves requests for display modes, clipboard, time and sleep. Create
 * hands back a backend whose GL functions are loaded and whose executor is ready, or null with the
 * reason. PollEvents gives each SDL event first to the input bridge, if AttachInput has made one,
 * and then adds its translation to the caller's list. The drawable size is shared state that
 * RefreshSize updates for both.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/FramePacing.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/StderrLogHandler.h"
#include "engine/input/InputSlot.h"

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // The message is copied before SDL_Quit, which may clear SDL's own error text.
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL falls through to drivers that draw nowhere: that is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        error = "SDL video driver '" + driver + "' draws nowhere";
        SDL_Quit();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // From here on the backend owns what gets created, so a failing step can just return and let
    // the destructor clean up. The returns above come before there is a backend and call SDL_Quit
    // themselves.
    auto backend = std::make_unique<SdlBackend>(Key{});
    backend->_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (backend->_window == nullptr) {
        error = SDL_GetError();
        return nullptr;  // the destructor quits SDL
    }
    backend->_context = SDL_GL_CreateContext(backend->_window);
    if (backend->_context == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!backend->_gl.Load(&SDL_GL_GetProcAddress)) {
        error = "OpenGL 3.3 core entry points are missing";
        return nullptr;
    }
    // SDL_GL_CreateContext has made the context current, which the executor needs in order to
    // build its programs. It also keeps a reference to this backend's function table.
    backend->_executor = std::make_unique<GlExecutor>(backend->_gl);
    // Ready fills in the error text itself when a shader did not build.
    if (!backend->_executor->Ready(error)) {
        return nullptr;
    }
    // The swap interval belongs to the current context, so this can't come before the context is
    // created.
    backend->SetVSync(options.vsync);
    backend->RefreshSize();
    return backend;
}

// Also runs for a backend that Create gave up on halfway, so each handle is checked before it is
// released. The order is the reverse of creation: input, GL objects, context, window, then SDL
// itself.
SdlBackend::~SdlBackend() {
    // The input system outlives the backend: it must not keep this window's cursor.
    if (_input != nullptr) {
        _input->SetCursorBackend(nullptr);
    }
    _inputBridge.reset();  // closes its controllers while SDL is still up
    if (_controllersInitialised) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // GL objects go while their context is still current.
    _executor.reset();
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_Quit();
}

// Can be called again with another input system: the previous one is detached and its bridge
// dropped before the new ones are built. The input system is held by pointer, not owned.
void SdlBackend::AttachInput(InputSystem& input) {
    if (_input != nullptr) {
        // The old input system must let go of the cursor here, because the assignment to _cursor
        // below destroys it.
        _input->SetCursorBackend(nullptr);
    }
    _inputBridge.reset();
    // Without controllers (no joystick support on this machine) keys, mouse and touches still work.
    if (!_controllersInitialised) {
        // The flag makes a successful start happen once however often input is attached, matching
        // the single SDL_QuitSubSystem in the destructor. After a failure the next attach tries
        // again.
        _controllersInitialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    _input = &input;
    _inputBridge = std::make_unique<SdlInputBridge>(input);
    _inputBridge->SetWindowSize(_width, _height);
    _cursor = std::make_unique<SdlCursor>(_window);
    input.SetCursorBackend(_cursor.get());
    // The bridge already queued this frame's events from the pump.
    _customInput = std::make_unique<InputSystemSlot>(input, InputSystemSlot::MapEvents::No);
}

// This is where a frame reaches the screen: GlExecutor draws, but its own Present does nothing.
void SdlBackend::Presenter::Present() {
    SDL_GL_SwapWindow(_owner._window);
}

// Reads the size in pixels, which on high-density displays can be larger than the window's size in
// screen units. Each side is kept at 1 or more, so a drawable of 0 by 0 is stored as 1 by 1.
void SdlBackend::RefreshSize() {
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    _width = std::max(_width, 1);
    _height = std::max(_height, 1);
}

// Drains SDL's queue and appends to the list without clearing it. In the switches below, break
// leads on to push_back, while continue drops the event from the list and fetches the next; the
// bridge has seen it by then either way.
void SdlBackend::PollEvents(std::vector<PlatformEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (_inputBridge != nullptr) {
            // The bridge gets the new size before it handles the resize event. The case further
            // down refreshes again because it must also work without a bridge.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                RefreshSize();
                _inputBridge->SetWindowSize(_width, _height);
            }
            _inputBridge->HandleEvent(e);
        }
        PlatformEvent event;
        switch (e.type) {
            case SDL_QUIT:
                event.type = PlatformEvent::Type::Quit;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event.type =
                    e.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
                event.key = e.key.keysym.sym;
                event.repeat = e.key.repeat != 0;
                break;
            case SDL_MOUSEMOTION:
                event.type = PlatformEvent::Type::MouseMove;
                event.x = static_cast<float>(e.motion.x);
                event.y = static_cast<float>(_height - e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::MouseDown
                                                           : PlatformEvent::Type::MouseUp;
                // For mouse events the key field carries the SDL button number, not a key code.
                event.key = e.button.button;
                event.x = static_cast<float>(e.button.x);
                event.y = static_cast<float>(_height - e.button.y);
                break;
            case SDL_MOUSEWHEEL:
                event.type = PlatformEvent::Type::MouseWheel;
                // For the wheel, x and y are scroll amounts, not a pointer position.
                event.x = static_cast<float>(e.wheel.x);
                event.y = static_cast<float>(e.wheel.y);
                break;
            case SDL_TEXTINPUT:
                event.type = PlatformEvent::Type::TextInput;
                // The copy is bounded by the size of the event's buffer, and snprintf always ends
                // it with a null.
                std::snprintf(event.text, sizeof(event.text), "%s", e.text.text);
                break;
            case SDL_TEXTEDITING:
                event.type = PlatformEvent::Type::TextEditing;
                std::snprintf(event.text, sizeof(event.text), "%s", e.edit.text);
                // Here the key field carries the start position of the edit within the
                // composition.
                event.key = e.edit.start;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                event.type = PlatformEvent::Type::Pause;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                event.type = PlatformEvent::Type::Resume;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Closing the last window normally makes SDL send SDL_QUIT as well, so one
                    // close can put two Quit events in the list.
                    case SDL_WINDOWEVENT_CLOSE:
                        event.type = PlatformEvent::Type::Quit;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        RefreshSize();
                        event.type = PlatformEvent::Type::WindowResized;
                        event.width = _width;
                        event.height = _height;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        event.type = PlatformEvent::Type::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        event.type = PlatformEvent::Type::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        event.type = PlatformEvent::Type::Pause;
                        break;
                    // SDL also reports this when a maximised window returns to its normal size, so
                    // a Resume may arrive without a Pause before it.
                    case SDL_WINDOWEVENT_RESTORED:
                        event.type = PlatformEvent::Type::Resume;
                        break;
                    default:
                        continue;
                }
                break;
            default:
                continue;
        }
        out.push_back(event);
    }
}

ILogHandler& SdlBackend::LogHandler() {
    return StderrLogHandler::Instance();
}

bool SdlBackend::DecodeImage(std::span<const std::uint8_t> bytes, int& width, int& height,
                             std::vector<std::uint8_t>& rgba) {
    return DecodeImageWithSdl(bytes, width, height, rgba);
}

Rect SdlBackend::SafeArea() const {
    // Desktop windows have nothing cut out.
    return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
}

std::vector<DisplayMode> SdlBackend::Modes() const {
    std::vector<DisplayMode> modes;
    // SDL returns a negative index on failure; the first display is used then.
    const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
    const int count = SDL_GetNumDisplayModes(display);
    // A mode whose rate SDL leaves unspecified (0: virtual and some remote displays) runs at the desktop's
    // rate, else at the nominal 60 Hz.
    SDL_DisplayMode desktop;
    const int desktopRate = SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.refresh_rate > 0
                                ? desktop.refresh_rate
                                : 60;
    // A failed count is negative, so the loop doesn't run and the list comes back empty.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) {
            continue;
        }
        // With a desktop at 144 Hz, a 1920 by 1080 mode of rate 0 is listed as 1920 by 1080 at
        // 144.
        const DisplayMode entry{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : desktopRate};
        // SDL can list the same size and rate once per pixel format. The entry leaves the format
        // out, so such repeats are skipped.
        if (std::find(modes.begin(), modes.end(), entry) == modes.end()) {
            modes.push_back(entry);
        }
    }
    return modes;
}

void SdlBackend::SetMode(int width, int height, FullScreenMode mode) {
    // A mode that matches neither branch keeps 0, which means an ordinary window.
    Uint32 flags = 0;
    if (mode == FullScreenMode::FullScreenWindow) {
        flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (mode == FullScreenMode::ExclusiveFullScreen) {
        flags = SDL_WINDOW_FULLSCREEN;
    }
    // Full screen is left first so that the new size applies to the window itself. Exclusive full
    // screen then takes its resolution from that size, while the desktop kind covers the display
    // at its current resolution.
    SDL_SetWindowFullscreen(_window, 0);
    SDL_SetWindowSize(_window, std::max(width, 1), std::max(height, 1));
    SDL_SetWindowFullscreen(_window, flags);
    _mode = mode;
    // The size SDL settles on can differ from the one asked for, so it is read back.
    RefreshSize();
}

void SdlBackend::SetVSync(bool on) {
    // Remembers what took effect: if SDL refuses to turn vsync on, it is stored as off.
    _vsync = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 ? on : false;
}

void SdlBackend::SetKeepAwake(bool on) {
    _keepAwake = on;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlBackend::OpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

std::string SdlBackend::GetClipboard() {
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    // SDL allocated this text, so it must go back through SDL_free, and only after it was copied
    // into the result.
    SDL_free(text);
    return result;
}

bool SdlBackend::SetClipboard(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlBackend::ShowMessageBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), _window) == 0;
}

std::string SdlBackend::PlatformName() const {
    return SDL_GetPlatform();
}

bool SdlBackend::IsMobile() const {
    const std::string platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

// Seconds from an arbitrary starting point, so only differences mean anything: 3,000,000 ticks at
// 1,000,000 per second give 3.0.
double SdlBackend::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::SleepUntil(double seconds) {
    // The deadline is measured on the clock of Now, so callers should work it out from a Now
    // value.
    SleepPreciselyUntil(seconds, [this] { return Now(); });
}

}  // namespace engine
