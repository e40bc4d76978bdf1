#pragma once
// Driving the composed game in its window: frames at the wall clock's pace (the rooms and the boot's
// restarts run in real time) until a condition holds, and keys pushed through the window's event queue.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::app {

// Frames until `done`, at most `limitSeconds` of the wall clock; `before` and `after` run around each frame.
inline bool StepUntil(engine::screenshot::Window& window, const std::function<bool()>& done,
                      double limitSeconds, const std::function<void()>& before = {},
                      const std::function<void()>& after = {}) {
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - start).count() > limitSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        if (before) before();
        window.engine->Step(std::chrono::duration<float>(now - last).count());
        if (after) after();
        last = now;
    }
    return true;
}

// A key pressed in one frame and let go in the next, as the keyboard sends it.
inline void PressKey(engine::screenshot::Window& window, SDL_Keycode key) {
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window.engine->Step(1.0f / 60.0f);
    }
}

// A left click at the centre of an object's rect, through the window's event queue (the window's height
// turns the rect's bottom-left origin into the queue's top-left one).
inline void Click(engine::screenshot::Window& window, const engine::GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    const int x = int((corners[0].x + corners[2].x) / 2);
    const int y = height - int((corners[0].y + corners[2].y) / 2);
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = x;
    motion.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    window.engine->Step(1.0f / 60.0f);
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window.engine->Step(1.0f / 60.0f);
    }
}

}  // namespace skyrend::app
