#pragma once
// The running engine's display and platform services (through its backend): screen size, safe
// area, display modes, window or full-screen mode, vsync, keep-awake, frame-rate target, render
// scale; URLs, clipboard, message boxes, platform name. Throws std::logic_error without an engine.

#include <string>
#include <vector>

#include "engine/Platform.h"

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    // Refresh rate 0 entries are dropped; largest first.
    static std::vector<DisplayMode> Resolutions();
    static void SetResolution(int width, int height, FullScreenMode mode);
    static FullScreenMode GetFullScreenMode();
    static void SetVSync(bool on);
    static bool VSync();
    // Keeps the screen from dimming or sleeping while on.
    static void SetKeepAwake(bool on);
    static bool KeepAwake();
    // Frames per second RunRealtime aims for; -1 for as fast as possible.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    // Cameras drawing to the screen draw into an image of this fraction of the screen size, which
    // is then stretched over the screen (1: straight to the screen). Clamped to 0.25..1.
    static void SetRenderScale(float scale);
    static float RenderScale();
};

class Platform {
public:
    static bool OpenUrl(const std::string& url);
    static std::string GetClipboard();
    static bool SetClipboard(const std::string& text);
    static bool ShowMessageBox(const std::string& title, const std::string& message);
    static std::string Name();
    static bool IsMobile();
};

}  // namespace engine
