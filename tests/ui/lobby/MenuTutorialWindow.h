#pragma once
// What the menu tutorials' window tests share: boxes of objects on screen, pixel probes of a capture, the
// menus' services and the boot to a player whose tutorials start when the menus load again.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneLoader.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "support/EngineTestSupport.h"
#include "ui/lobby/MenuTutorialScripter.h"
#include "ui/menus/MenuController.h"

namespace skyrend::ui::tutorial_window {

using namespace engine::screenshot;

struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
    int Area() const { return std::max(0, right - left) * std::max(0, top - bottom); }
};

inline Box BoxOf(const engine::GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const auto x = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Width); };
    const auto y = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Height); };
    return {x(corners[0].x), y(corners[0].y), x(corners[2].x), y(corners[2].y)};
}

inline engine::Color PixelOf(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

inline float Brightness(engine::Color c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// The mean brightness of `box`.
inline float MeanBrightness(const std::vector<std::uint8_t>& pixels, Box box) {
    float sum = 0.0f;
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) sum += Brightness(PixelOf(pixels, x, y));
    return sum / static_cast<float>(std::max(1, box.Area()));
}

// The pixels of `box` within `tolerance` of `colour` in every channel.
inline int CountNear(const std::vector<std::uint8_t>& pixels, Box box, engine::Color colour,
                     float tolerance) {
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const engine::Color c = PixelOf(pixels, x, y);
            count += std::abs(c.r - colour.r) < tolerance && std::abs(c.g - colour.g) < tolerance &&
                     std::abs(c.b - colour.b) < tolerance;
        }
    return count;
}

template <class T>
std::shared_ptr<T> FromMenus() {
    for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr)
            if (auto found = context->GetContainer()->Get<T>()) return found;
    return nullptr;
}

inline bool ShowingHome() {
    if (engine::SceneManager::GetActiveScene().GetName() != app::scenes::Menus) return false;
    const auto controller = FromMenus<MenuController>();
    MenuView* view = controller ? controller->GetMenuById(ScreenId::Home) : nullptr;
    return view != nullptr && view->InView() && view->Visible();
}

// From the boot to home, then the signed-in player back from `games` matches with `tutorials` enabled and
// the menus loaded again: true once the home screen shows with a tutorial active.
inline bool BootToTutorial(Window& window, std::int32_t games, std::vector<std::string> tutorials) {
    engine::SceneManager::LoadScene(app::scenes::Boot);
    if (!app::StepUntil(
            window, [] { return ShowingHome(); }, 60))
        return false;
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto loader = project.Get<app::SceneLoader>();
    if (!cache || !cache->UserData || !cache->UserData->Profile || !loader) return false;
    if (FromMenus<MenuTutorialScripter>()->IsActive()) return false;  // the offline player has none
    cache->UserData->Profile->TotalGames = games;
    cache->UserData->TutorialList = std::move(tutorials);
    if (!app::StepUntil(
            window, [&] { return !loader->IsLoading(); }, 20))
        return false;
    loader->LoadMenuScene(ScreenId::Home, false);
    const bool started = app::StepUntil(
        window,
        [] {
            const auto scripter = FromMenus<MenuTutorialScripter>();
            return ShowingHome() && scripter && scripter->IsActive();
        },
        30);
    app::StepUntil(
        window, [] { return false; }, 0.8);  // the home screen's transition settles
    return started;
}

// A window test's own data folder, the installed content, the game's audio, animation and input.
class TutorialWindowTest : public ::testing::Test {
protected:
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    std::unique_ptr<engine::AudioSystem> audio = app::MakeGameAudio(true);
    engine::AnimationSystem animation;
    engine::InputSystem input;
};

}  // namespace skyrend::ui::tutorial_window
