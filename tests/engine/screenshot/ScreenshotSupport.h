#pragma once
// Shared by the screenshot tests: a window-backed engine (or a reason to skip), frame capture,
// PNG writing and a solid test texture.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// `animation` (outliving the engine), when given, is advanced by the frame loop as in the game.
inline Window OpenWindow(std::string& skip, std::unique_ptr<IUiSystem> ui = nullptr,
                         AnimationSystem* animation = nullptr) {
    std::string error;
    auto backend = SdlBackend::Create({"Skyrend screenshot test", Width, Height, false}, error);
    if (!backend) {
        skip = "No display could be made (" + error + "); run under xvfb-run to draw the scene";
        return {};
    }
    Window window;
    window.sdl = backend.get();
    EngineConfig config;
    config.backend = std::move(backend);
    config.ui = std::move(ui);
    if (animation != nullptr) config.animation = std::make_unique<AnimationSystemSlot>(*animation);
    window.engine = std::make_unique<Engine>(std::move(config));
    return window;
}

#define OPEN_WINDOW_OR_SKIP(window, ...)                                                       \
    std::string skipReason;                                                                    \
    Window window = OpenWindow(skipReason __VA_OPT__(, ) __VA_ARGS__);                         \
    if (!window.engine) {                                                                      \
        if (std::getenv("SKYREND_REQUIRE_DISPLAY") != nullptr) {                               \
            FAIL() << skipReason << " (SKYREND_REQUIRE_DISPLAY is set, so this is a failure)"; \
        }                                                                                      \
        GTEST_SKIP() << skipReason;                                                            \
    }

// Steps a frame and returns the screen as it was drawn.
inline std::vector<std::uint8_t> Capture(Window& window) {
    window.sdl->Executor().RequestCapture();
    window.engine->Step(1.0f / 60.0f);
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(window.sdl->Executor().TakeCapture(width, height, pixels));
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
    return pixels;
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

}  // namespace engine::screenshot
