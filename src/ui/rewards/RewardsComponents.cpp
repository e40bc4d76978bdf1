#include "ui/rewards/RewardsComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/content/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/overlays/KillStreakView.h"
#include "online/client/GameSignals.h"
#include "online/client/SkyrendClientService.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/showcase/ShowcaseComponents.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

template <class T>
T* ComponentAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* node = root != nullptr ? FindUiNode(*root, path) : nullptr;
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

// A podium pilot: its own stage (floor, placement each frame, drag turning) that only the showcase fills.
void BuildShowcasePilot(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    AddPilotStage(object, fields, context);
}

// Each slot carries its pilot on "Stage", the placement banner "Banner" (with "Backing" and "Placement"),
// "Name", "Score", "Badge" and "BadgePremium".
void BuildShowcaseScreen(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& screen = object.AddComponent<EndOfRoundShowcaseMenu>();
    ReadMenuScreen(screen, ScreenId::EndOfRoundShowcase, fields, context);
    screen.Record = context.Injected<FinishedMatchRecord>();
    screen.Client = context.Injected<online::SkyrendClientService>();
    screen.ShowLoadingScreenSignal = context.Injected<online::ShowLoadingScreenSignal>();
    screen.EndRoundActiveSignal = context.Injected<app::EndRoundActiveSignal>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.Colors = context.Injected<zarvo::CustomColors>();
    screen.Items = context.Injected<IMenuItems>();
    if (const auto settings = context.Injected<app::GameSettings>())
        screen.ShowcaseTime = settings->MenuSettings().EndRoundShowcaseSettings();
    // The podium's look: "Blue" (the local side or a mode without sides) and the "Intro" once it shows.
    screen._showcaseAnimator = &object.AddComponent<engine::Animator>();
    screen._showcaseAnimator->SetController(
        hud::FlagController({"Blue", {"Intro", engine::AnimatorParameterType::Trigger}}));
    const std::vector<engine::GameObject*> slots = context.NodeListField(fields, "Slots");
    context.Defer([&screen, &context, fields, slots] {
        for (engine::GameObject* slot : slots) {
            screen._showcaseObjects.push_back(ComponentAt<MenuAvatarShowcase>(slot, "Stage"));
            engine::GameObject* backing = slot != nullptr ? FindUiNode(*slot, "Banner/Backing") : nullptr;
            screen._placementInfo.push_back(
                {.Root = slot,
                 .Placement = ComponentAt<engine::ui::Text>(slot, "Banner/Placement"),
                 .PlayerName = ComponentAt<engine::ui::Text>(slot, "Name"),
                 .KillCount = ComponentAt<engine::ui::Text>(slot, "Score"),
                 .BadgeImage = ComponentAt<engine::ui::Image>(slot, "Badge"),
                 .BadgeImagePremium = ComponentAt<engine::ui::Image>(slot, "BadgePremium"),
                 .Scorebacking = backing});
        }
        screen._headerText = context.ComponentField<engine::ui::Text>(fields, "Header");
        screen._teamGameText = context.ComponentField<engine::ui::Text>(fields, "TeamText");
        screen._nonTeamGameText = context.ComponentField<engine::ui::Text>(fields, "NonTeamText");
    });
}

}  // namespace

void RegisterRewardsComponents(UiComponentRegistry& registry) {
    registry.Register("ShowcasePilot", &BuildShowcasePilot);
    registry.Register("EndOfRoundShowcaseScreen", &BuildShowcaseScreen);
}

}  // namespace skyrend::ui
