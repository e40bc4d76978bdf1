// The lobby's declared pop-ups: a layout that leaves a field out gets what the pop-up always took.
#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "support/HeadlessUiEngine.h"
#include "support/LoneUiComponent.h"
#include "ui/home/LobbyComponents.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace skyrend::ui {
namespace {

using skyrend::test::BuildLoneUiComponent;

TEST(LobbyComponents, APopUpLeftWithoutItsOutsideTapFieldKeepsItsOwnDefault) {
    engine::InputSystem input;
    const auto engine = engine::test::MakeUiEngine(input, {});
    UiComponentRegistry registry;
    RegisterLobbyComponents(registry);
    // The news and the about pop-ups close on a tap outside them; the runner and how to play do not.
    const std::pair<const char*, bool> cases[] = {
        {"NewsFeedPopup", true}, {"AboutPopup", true}, {"JetRunnerPopup", false}, {"HowToPlayPopup", false}};
    for (const auto& [type, allows] : cases) {
        const auto* popup =
            BuildLoneUiComponent(registry, type, nlohmann::json::object()).GetComponent<OtherMenu>();
        ASSERT_NE(popup, nullptr) << type;
        EXPECT_EQ(popup->AllowsExitByExternalTouch(), allows) << type;
        // A layout that gives the field has its way.
        const auto* given = BuildLoneUiComponent(registry, type, {{"AllowExitByExternalTouch", !allows}})
                                .GetComponent<OtherMenu>();
        ASSERT_NE(given, nullptr) << type;
        EXPECT_EQ(given->AllowsExitByExternalTouch(), !allows) << type;
    }
}

}  // namespace
}  // namespace skyrend::ui
