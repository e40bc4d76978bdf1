#pragma once
// The SDL2 + OpenGL 3.3 core backend: a window with a stencil-capable context, its events, the
// GL executor, the display's modes and the platform services SDL offers.

#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/input/SdlInput.h"
#include "engine/sdl/GlExecutor.h"
#include "engine/sdl/GlFunctions.h"

struct SDL_Window;

namespace engine {

class SdlBackend final : public IPlatformBackend,
                         public IDisplay,
                         public IPlatformServices,
                         public IFrameClock {
public:
    struct Options {
        std::string title = "Skyrend";
        int width = 1280;
        int height = 720;
        bool vsync = true;
    };
    // nullptr, with the reason in `error`, when no window can be made (no display, no GL 3.3).
    static std::unique_ptr<SdlBackend> Create(const Options& options, std::string& error);
    // Only Create makes one.
    struct Key {
        explicit Key() = default;
    };
    explicit SdlBackend(Key) : _presenter(*this) {}
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    GlExecutor& Executor() { return *_executor; }
    void SetInputDevices(std::unique_ptr<IInputDevices> input) { _customInput = std::move(input); }
    void SetAudioOutput(std::unique_ptr<IAudioOutput> audio) { _customAudio = std::move(audio); }
    // Feeds the window's events (keys, mouse, wheel, touches, game controllers) to `input`
    // through an SdlInputBridge, gives it this window's cursor, and fills the input-device slot
    // so the frame loop begins the input frame before Update. `input` must outlive the backend.
    void AttachInput(InputSystem& input);

    // IPlatformBackend
    std::string_view Name() const override { return "sdl2-opengl"; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    IRenderExecutor& Renderer() override { return _presenter; }
    IFrameClock& Clock() override { return *this; }
    IDisplay& Display() override { return *this; }
    IPlatformServices& Services() override { return *this; }
    IInputDevices& InputDevices() override { return _customInput ? *_customInput : _nullInput; }
    IAudioOutput& AudioOutput() override { return _customAudio ? *_customAudio : _nullAudio; }
    ILogHandler& LogHandler() override;
    bool DecodeImage(std::span<const std::uint8_t> bytes, int& width, int& height,
                     std::vector<std::uint8_t>& rgba) override;

    // IDisplay
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    Rect SafeArea() const override;
    std::vector<DisplayMode> Modes() const override;
    void SetMode(int width, int height, FullScreenMode mode) override;
    FullScreenMode Mode() const override { return _mode; }
    void SetVSync(bool on) override;
    bool VSync() const override { return _vsync; }
    void SetKeepAwake(bool on) override;
    bool KeepAwake() const override { return _keepAwake; }

    // IPlatformServices
    bool OpenUrl(const std::string& url) override;
    std::string GetClipboard() override;
    bool SetClipboard(const std::string& text) override;
    bool ShowMessageBox(const std::string& title, const std::string& message) override;
    std::string PlatformName() const override;
    bool IsMobile() const override;

    // IFrameClock
    double Now() override;
    void SleepUntil(double seconds) override;

private:
    // Executes through GL, presents by swapping the window.
    class Presenter final : public IRenderExecutor {
    public:
        explicit Presenter(SdlBackend& owner) : _owner(owner) {}
        void Execute(const RenderFrame& frame) override { _owner._executor->Execute(frame); }
        void Present() override;

    private:
        SdlBackend& _owner;
    };

    void RefreshSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    gl::Functions _gl;
    std::unique_ptr<GlExecutor> _executor;
    Presenter _presenter;
    NullInputDevices _nullInput;
    NullAudioOutput _nullAudio;
    std::unique_ptr<IInputDevices> _customInput;
    std::unique_ptr<IAudioOutput> _customAudio;
    InputSystem* _input = nullptr;
    std::unique_ptr<SdlInputBridge> _inputBridge;
    std::unique_ptr<SdlCursor> _cursor;
    bool _controllersInitialised = false;
    int _width = 0;
    int _height = 0;
    FullScreenMode _mode = FullScreenMode::Windowed;
    bool _vsync = true;
    bool _keepAwake = false;
};

}  // namespace engine
