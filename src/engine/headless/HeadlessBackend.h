#pragma once
// The headless backend: no window, no GPU. Its executor keeps the latest recorded frame for tests
// to read (per pass: the ordered draw items and the batched draw calls; blits, render-texture
// allocations); the screen size and safe area are settable; events are scripted; the clock is the
// real steady clock unless a fake one is asked for, which moves only when advanced (or asked to
// sleep). The engine's default when no backend is given.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/Platform.h"
#include "engine/RenderFrame.h"

namespace engine {

class RecordingExecutor final : public IRenderExecutor {
public:
    void Execute(const RenderFrame& frame) override;
    void Present() override { ++_presented; }

    // nullptr before the first frame. Valid until the next frame is recorded.
    const RenderFrame* LastFrame() const { return _last; }
    std::int64_t FramesPresented() const { return _presented; }

private:
    const RenderFrame* _last = nullptr;
    std::int64_t _presented = 0;
};

class FakeFrameClock final : public IFrameClock {
public:
    double Now() override { return _now; }
    void SleepUntil(double seconds) override {
        if (seconds > _now) {
            _now = seconds;
        }
    }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

class SteadyFrameClock final : public IFrameClock {
public:
    double Now() override;
    void SleepUntil(double seconds) override;
};

class HeadlessBackend final : public IPlatformBackend, public IDisplay, public IPlatformServices {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fakeClock = false;
    };
    HeadlessBackend();
    explicit HeadlessBackend(Options options);

    // Scripted events: each call to PollEvents hands out the events queued for that frame.
    void QueueEvent(const PlatformEvent& event) { _events.push_back(event); }
    void SetScreenSize(int width, int height);
    void SetSafeArea(Rect area) { _safeArea = area; }
    void SetModes(std::vector<DisplayMode> modes) { _modes = std::move(modes); }
    RecordingExecutor& Recorder() { return _recorder; }
    // Plug-ins for the input and audio slots (nullptr: the null ones).
    void SetInputDevices(std::unique_ptr<IInputDevices> input) { _customInput = std::move(input); }
    void SetAudioOutput(std::unique_ptr<IAudioOutput> audio) { _customAudio = std::move(audio); }
    // The fake clock, or nullptr when the real one runs.
    FakeFrameClock* Fake() { return _fake.get(); }
    const std::string& LastOpenedUrl() const { return _lastUrl; }
    const std::string& LastMessage() const { return _lastMessage; }

    // IPlatformBackend
    std::string_view Name() const override { return "headless"; }
    void PollEvents(std::vector<PlatformEvent>& out) override;
    IRenderExecutor& Renderer() override { return _recorder; }
    IFrameClock& Clock() override;
    IDisplay& Display() override { return *this; }
    IPlatformServices& Services() override { return *this; }
    IInputDevices& InputDevices() override { return _customInput ? *_customInput : _input; }
    IAudioOutput& AudioOutput() override { return _customAudio ? *_customAudio : _audio; }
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
    void SetVSync(bool on) override { _vsync = on; }
    bool VSync() const override { return _vsync; }
    void SetKeepAwake(bool on) override { _keepAwake = on; }
    bool KeepAwake() const override { return _keepAwake; }

    // IPlatformServices: URLs and message boxes are remembered, the clipboard is in memory.
    bool OpenUrl(const std::string& url) override;
    std::string GetClipboard() override { return _clipboard; }
    bool SetClipboard(const std::string& text) override;
    bool ShowMessageBox(const std::string& title, const std::string& message) override;
    std::string PlatformName() const override { return "Linux"; }
    bool IsMobile() const override { return false; }

private:
    RecordingExecutor _recorder;
    std::unique_ptr<FakeFrameClock> _fake;
    SteadyFrameClock _steady;
    NullInputDevices _input;
    NullAudioOutput _audio;
    std::unique_ptr<IInputDevices> _customInput;
    std::unique_ptr<IAudioOutput> _customAudio;
    std::deque<PlatformEvent> _events;
    int _width;
    int _height;
    std::optional<Rect> _safeArea;
    std::vector<DisplayMode> _modes;
    FullScreenMode _mode = FullScreenMode::Windowed;
    bool _vsync = true;
    bool _keepAwake = false;
    std::string _clipboard;
    std::string _lastUrl;
    std::string _lastMessage;
};

// Shared by the backends: PNG to RGBA8, top row first. Bytes of any other format are refused with a
// warning on the console, as is a PNG image that does not decode.
bool DecodeImageWithSdl(std::span<const std::uint8_t> bytes, int& width, int& height,
                        std::vector<std::uint8_t>& rgba);

}  // namespace engine
