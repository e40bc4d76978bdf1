/*
 * Implements a display, event queue and platform services that live entirely in memory. Scripted
 * events and direct setters both change one stored screen size, from which the safe area and the
 * mode list are derived while none has been set. Time comes from the fake clock if the options
 * asked for one, else from the steady clock.
 */
#include "engine/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/FramePacing.h"
#include "engine/headless/StderrLogHandler.h"

namespace engine {

void RecordingExecutor::Execute(const RenderFrame& frame) {
    // Only the address is kept, so the frame must outlive any reading of it through the recorder.
    _last = &frame;
}

double SteadyFrameClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyFrameClock::SleepUntil(double seconds) {
    SleepPreciselyUntil(seconds, [this] { return Now(); });
}

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

// A null _fake is what later makes Clock() pick the steady clock.
HeadlessBackend::HeadlessBackend(Options options)
    : _fake(options.fakeClock ? std::make_unique<FakeFrameClock>() : nullptr),
      _width(std::max(options.width, 1)),
      _height(std::max(options.height, 1)) {}

void HeadlessBackend::PollEvents(std::vector<PlatformEvent>& out) {
    while (!_events.empty()) {
        out.push_back(_events.front());
        _events.pop_front();
        // The size changes here, during the poll, so it is current before the caller handles the
        // event. With several resizes queued, the last one wins.
        if (out.back().type == PlatformEvent::Type::WindowResized) {
            SetScreenSize(out.back().width, out.back().height);
        }
    }
}

IFrameClock& HeadlessBackend::Clock() {
    if (_fake) {
        return *_fake;
    }
    return _steady;
}

ILogHandler& HeadlessBackend::LogHandler() {
    return StderrLogHandler::Instance();
}

bool HeadlessBackend::DecodeImage(std::span<const std::uint8_t> bytes, int& width, int& height,
                                  std::vector<std::uint8_t>& rgba) {
    return DecodeImageWithSdl(bytes, width, height, rgba);
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    // Clamped to at least 1, so 0x-5 becomes 1x1 and the size is never empty.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

Rect HeadlessBackend::SafeArea() const {
    // Without a set area this follows every resize; a set one stays as it is.
    return _safeArea.value_or(Rect{0, 0, static_cast<float>(_width), static_cast<float>(_height)});
}

std::vector<DisplayMode> HeadlessBackend::Modes() const {
    std::vector<DisplayMode> modes;
    // With no modes set, the current size at 60 is the single entry.
    for (const DisplayMode& mode :
         _modes.empty() ? std::vector<DisplayMode>{{_width, _height, 60}} : _modes) {
        // Drops modes with refresh rate 0 and repeats: 1280x720@60, 1920x1080@0, 1280x720@60
        // leaves one entry.
        if (mode.refreshRate != 0 && std::find(modes.begin(), modes.end(), mode) == modes.end()) {
            modes.push_back(mode);
        }
    }
    // Largest area first; the stable sort keeps equal areas in the order they were set.
    std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width * a.height > b.width * b.height;
    });
    return modes;
}

void HeadlessBackend::SetMode(int width, int height, FullScreenMode mode) {
    SetScreenSize(width, height);
    _mode = mode;
}

bool HeadlessBackend::OpenUrl(const std::string& url) {
    _lastUrl = url;
    return true;
}

bool HeadlessBackend::SetClipboard(const std::string& text) {
    _clipboard = text;
    return true;
}

bool HeadlessBackend::ShowMessageBox(const std::string& title, const std::string& message) {
    _lastMessage = title + ": " + message;
    return false;
}

}  // namespace engine
