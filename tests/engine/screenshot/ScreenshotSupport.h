#pragma once
// Shared by the screenshot tests: a window-backed engine (or a reason to skip), frame capture,
// PNG writing and a solid test texture.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Texture.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/sdl/SdlBackend.h"

namespace engine::screenshot {

constexpr int Width = 640;
constexpr int Height = 360;

inline std::shared_ptr<Texture2D> Solid(Color color, int size = 4) {
    auto texture = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            texture->SetPixel(x, y, color);
        }
    }
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

// 12 x 12 px: a 4 px blue border around magenta, for sliced drawing.
inline std::shared_ptr<Texture2D> FramedTexture() {
    auto framed = std::make_shared<Texture2D>(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool border = x < 4 || y < 4 || x >= 8 || y >= 8;
            framed->SetPixel(x, y, border ? Color::Blue() : Color{1, 0, 1, 1});
        }
    }
    framed->SetFilterMode(FilterMode::Point);
    return framed;
}

inline void SavePng(const std::vector<std::uint8_t>& rgba, int width, int height,
                    const std::filesystem::path& path) {
    // Rows come bottom first; PNG wants the top first.
    std::vector<std::uint8_t> flipped(rgba.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
            flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        flipped.data(), width, height, 32, static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// An engine on a window, or nullptr when the test must skip (the reason is in `skip`).
struct Window {
    std::unique_ptr<Engine> engine;
    SdlBackend* sdl = nullptr;
};

// A window's backend in an engine configuration, for a caller that makes the engine itself; none, with the
// reason in `skip`, when no display can be made. `animation` (outliving the engine), when given, is
// advanced by the frame loop as in the game.
struct WindowConfig {
    EngineConfig config;
    SdlBackend* sdl = nullptr;
};
inline std::optional<WindowConfig> OpenWindowConfig(std::string& skip,
                                                    std::unique_ptr<IUiSystem> ui = nullptr,
                                                    AnimationSystem* animation = nullptr) {
    std::string error;
    auto backend = SdlBackend::Create({"Skyrend screenshot test", Width, Height, false}, error);
    if (!backend) {
        skip = "No display could be made (" + error + "); run under xvfb-run to draw the scene";
        return std::nullopt;
    }
    WindowConfig window;
    window.sdl = backend.get();
    window.config.backend = std::move(backend);
    window.config.ui = std::move(ui);
    if (animation != nullptr) window.config.animation = std::make_unique<AnimationSystemSlot>(*animation);
    return window;
}

inline Window OpenWindow(std::string& skip, std::unique_ptr<IUiSystem> ui = nullptr,
                         AnimationSystem* animation = nullptr) {
    std::optional<WindowConfig> config = OpenWindowConfig(skip, std::move(ui), animation);
    if (!config) return {};
    Window window;
    window.sdl = config->sdl;
    window.engine = std::make_unique<Engine>(std::move(config->config));
    return window;
}

// Skips the test without a display, or fails it when SKYREND_REQUIRE_DISPLAY is set.
#define SKIP_WITHOUT_DISPLAY(opened, reason)                                                 \
    if (!(opened)) {                                                                         \
        if (std::getenv("SKYREND_REQUIRE_DISPLAY") != nullptr) {                             \
            FAIL() << (reason) << " (SKYREND_REQUIRE_DISPLAY is set, so this is a failure)"; \
        }                                                                                    \
        GTEST_SKIP() << (reason);                                                            \
    }

#define OPEN_WINDOW_OR_SKIP(window, ...)                               \
    std::string skipReason;                                            \
    Window window = OpenWindow(skipReason __VA_OPT__(, ) __VA_ARGS__); \
    SKIP_WITHOUT_DISPLAY(window.engine, skipReason)

// The same for a caller that makes the engine from the configuration.
#define OPEN_WINDOW_CONFIG_OR_SKIP(window, ...)                                                   \
    std::string skipReason;                                                                       \
    std::optional<WindowConfig> window = OpenWindowConfig(skipReason __VA_OPT__(, ) __VA_ARGS__); \
    SKIP_WITHOUT_DISPLAY(window, skipReason)

// Runs `frame`, which draws one frame, and returns the screen as it was drawn (empty when nothing was) on a
// window of `width` x `height`.
template <class Frame>
std::vector<std::uint8_t> CaptureFrame(SdlBackend& sdl, Frame&& frame, int width = Width,
                                       int height = Height) {
    sdl.Executor().RequestCapture();
    frame();
    int capturedWidth = 0;
    int capturedHeight = 0;
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(sdl.Executor().TakeCapture(capturedWidth, capturedHeight, pixels));
    EXPECT_EQ(capturedWidth, width);
    EXPECT_EQ(capturedHeight, height);
    return pixels;
}

// Steps a frame and returns the screen as it was drawn.
inline std::vector<std::uint8_t> Capture(Window& window) {
    return CaptureFrame(*window.sdl, [&window] { window.engine->Step(1.0f / 60.0f); });
}

inline void Save(const std::vector<std::uint8_t>& pixels, const char* name) {
    const std::filesystem::path png = std::filesystem::current_path() / name;
    SavePng(pixels, Width, Height, png);
    std::printf("screenshot written to %s\n", png.string().c_str());
}

// The screen colour at a world point of the camera's view.
inline Color PixelAt(const std::vector<std::uint8_t>& pixels, const Camera& camera, Vector3 world) {
    // Through the viewport: the camera may draw at a smaller, scaled size.
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    const int x = std::clamp(static_cast<int>(viewport.x * Width), 0, Width - 1);
    const int y = std::clamp(static_cast<int>(viewport.y * Height), 0, Height - 1);
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

// True when some pixel within `reach` world units of `at` (a square of the camera's view) differs from
// `background` by more than `tolerance` in a channel.
inline bool InkedNear(const std::vector<std::uint8_t>& pixels, const Camera& camera, Vector3 at, float reach,
                      Color background, float tolerance) {
    const Vector3 low = camera.WorldToViewportPoint({at.x - reach, at.y - reach, 0.0f});
    const Vector3 high = camera.WorldToViewportPoint({at.x + reach, at.y + reach, 0.0f});
    for (int y = std::max(0, static_cast<int>(low.y * Height));
         y <= std::min(Height - 1, static_cast<int>(high.y * Height)); ++y) {
        for (int x = std::max(0, static_cast<int>(low.x * Width));
             x <= std::min(Width - 1, static_cast<int>(high.x * Width)); ++x) {
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
            if (std::abs(p[0] / 255.0f - background.r) > tolerance ||
                std::abs(p[1] / 255.0f - background.g) > tolerance ||
                std::abs(p[2] / 255.0f - background.b) > tolerance)
                return true;
        }
    }
    return false;
}

}  // namespace engine::screenshot
