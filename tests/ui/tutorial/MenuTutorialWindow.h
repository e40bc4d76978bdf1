#pragma once
// What the menu tutorials' window tests share: the composed game at home in a window, with its audio and
// animation, and the signed-in player brought back from matches with tutorials enabled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneLoader.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/tutorial/MenuTutorialScripter.h"

namespace skyrend::ui::tutorial_window {

using namespace engine::screenshot;
using test::Box;
using test::BoxOf;
using test::Brightness;
using test::CountNear;
using test::MeanBrightness;
using test::PixelOf;

template <class T>
std::shared_ptr<T> FromMenus() {
    return test::FromScenes<T>();
}

// At home: the signed-in player back from `games` matches with `tutorials` enabled and the menus loaded
// again; true once the home screen shows with a tutorial active.
inline bool StartTutorial(Window& window, std::int32_t games, std::vector<std::string> tutorials) {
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
            return test::Showing(ScreenId::Home) && scripter && scripter->IsActive();
        },
        30);
    app::StepUntil(
        window, [] { return false; }, 0.8);  // the home screen's transition settles
    return started;
}

// The game's (silent) audio and the menus' animators run; the window's own events do not reach the input.
class TutorialWindowTest : public test::GameWindowTest {
protected:
    TutorialWindowTest() : GameWindowTest({.GameAudio = true, .WindowInput = false}) {}
};

}  // namespace skyrend::ui::tutorial_window
