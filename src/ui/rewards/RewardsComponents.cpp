#include "ui/rewards/RewardsComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/boot/Telemetry.h"
#include "app/content/GameSettings.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/overlays/KillStreakView.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/BountyBox.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/rewards/ItemRewardsScreen.h"
#include "ui/rewards/PackOpening.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/showcase/ShowcaseComponents.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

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
    screen.Client = context.Injected<online::ISkyrendClientService>();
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
            screen._showcaseObjects.push_back(At<MenuAvatarShowcase>(slot, "Stage"));
            engine::GameObject* backing = slot != nullptr ? FindUiNode(*slot, "Banner/Backing") : nullptr;
            screen._placementInfo.push_back({.Root = slot,
                                             .Placement = At<engine::ui::Text>(slot, "Banner/Placement"),
                                             .PlayerName = At<engine::ui::Text>(slot, "Name"),
                                             .KillCount = At<engine::ui::Text>(slot, "Score"),
                                             .BadgeImage = At<engine::ui::Image>(slot, "Badge"),
                                             .BadgeImagePremium = At<engine::ui::Image>(slot, "BadgePremium"),
                                             .Scorebacking = backing});
        }
        screen._headerText = context.ComponentField<engine::ui::Text>(fields, "Header");
        screen._teamGameText = context.ComponentField<engine::ui::Text>(fields, "TeamText");
        screen._nonTeamGameText = context.ComponentField<engine::ui::Text>(fields, "NonTeamText");
    });
}

using Trigger = hud::AnimatorFlag;
constexpr engine::AnimatorParameterType TriggerType = engine::AnimatorParameterType::Trigger;

// An animator holding the given parameters on `object` (none without the object).
engine::Animator* AddFlags(engine::GameObject* object, std::initializer_list<hud::AnimatorFlag> flags) {
    if (object == nullptr) return nullptr;
    auto& animator = object->AddComponent<engine::Animator>();
    animator.SetController(hud::FlagController(flags));
    return &animator;
}

// The summary rows name their entries by child: each entry carries "Picture" and "Amount".
void BuildItemRewardsScreen(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& screen = object.AddComponent<RewardsMenu>();
    ReadMenuScreen(screen, ScreenId::ItemRewards, fields, context);
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.Colors = context.Injected<zarvo::CustomColors>();
    screen.Data = context.Injected<data::IDataService>();
    screen.PlayerCache = context.Injected<data::PlayerCache>();
    screen.Items = context.Injected<IMenuItems>();
    screen.TelemetryService = context.Injected<app::ITelemetryService>();
    screen._summaryMenuBackgroundTrigger = UiBuildContext::String(fields, "SummaryBackgroundTrigger");
    screen._rewardDisplayAnimator = AddFlags(&object, {{"Reset", TriggerType},
                                                       {"Skip", TriggerType},
                                                       "Duplicate",
                                                       {"IntroCurrency", TriggerType},
                                                       {"IntroCharacter", TriggerType},
                                                       {"IntroBadge", TriggerType},
                                                       {"IntroNewWeapon", TriggerType},
                                                       {"IntroPerkMod", TriggerType},
                                                       {"IntroNewAvatar", TriggerType},
                                                       {"IntroAvatarBlueprints", TriggerType},
                                                       {"IntroBlueprints", TriggerType},
                                                       {"IntroMod", TriggerType}});
    const std::initializer_list<hud::AnimatorFlag> rarities{
        {"Common", TriggerType},    {"Rare", TriggerType},  {"Epic", TriggerType},
        {"Legendary", TriggerType}, {"Outro", TriggerType}, {"Skip", TriggerType}};
    screen._ringRarityAnimator = AddFlags(context.NodeField(fields, "Ring"), rarities);
    screen._summary = context.NodeField(fields, "Summary");
    screen._summaryAnimator = AddFlags(screen._summary, {"Summary"});
    screen._packOpening = context.NodeField(fields, "PackOpening");
    screen._packOpeningAnimator = AddFlags(screen._packOpening, rarities);
    screen._placeholder = context.NodeField(fields, "Placeholder");
    screen._summaryItemRows = context.NodeListField(fields, "SummaryRows");
    context.Defer([&screen, &context, fields] {
        screen._categoryHeader = context.ComponentField<engine::ui::Text>(fields, "Category");
        screen._nameHeader = context.ComponentField<engine::ui::Text>(fields, "Name");
        screen._descriptionHeader = context.ComponentField<engine::ui::Text>(fields, "Description");
        screen._countHeader = context.ComponentField<engine::ui::Text>(fields, "Count");
        screen._duplicateGoldAmountHeader = context.ComponentField<engine::ui::Text>(fields, "DuplicateGold");
        screen._picture = context.ComponentField<ItemSpriteLoader>(fields, "Picture");
        screen._skipAdvanceButton = context.ComponentField<engine::ui::Button>(fields, "Advance");
        screen._summaryContinueButton = context.ComponentField<engine::ui::Button>(fields, "Continue");
        for (engine::GameObject* row : screen._summaryItemRows) {
            if (row == nullptr) continue;
            engine::Transform& t = row->GetTransform();
            for (std::size_t i = 0; i < t.ChildCount(); ++i) {
                engine::GameObject& entry = t.GetChild(i).GetGameObject();
                screen._summaryEntries.push_back({.Root = &entry,
                                                  .Picture = At<ItemSpriteLoader>(&entry, "Picture"),
                                                  .Amount = At<engine::ui::Text>(&entry, "Amount")});
            }
        }
    });
}

void BuildBountyBoxScreen(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& screen = object.AddComponent<BountyBoxOpenView>();
    ReadMenuScreen(screen, ScreenId::BountyBoxOpen, fields, context);
    screen.Bounty = context.Injected<IBountyOpenContext>();
    screen.BlueprintComplete = context.Injected<IBlueprintCompleteContext>();
    screen.Data = context.Injected<data::IDataService>();
    screen.Items = context.Injected<IMenuItems>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen._animator = AddFlags(&object, {{"Play", TriggerType},
                                          "DisplayItemRarityText",
                                          {"Rarity", engine::AnimatorParameterType::Int},
                                          {"ItemRarity", engine::AnimatorParameterType::Int}});
    context.Defer([&screen, &context, fields] {
        screen._rarityText = context.ComponentField<engine::ui::Text>(fields, "Rarity");
        screen._nameText = context.ComponentField<engine::ui::Text>(fields, "Name");
        screen._variantText = context.ComponentField<engine::ui::Text>(fields, "Variant");
        screen._collectedText = context.ComponentField<engine::ui::Text>(fields, "Collected");
        screen._blueprintSlider = context.ComponentField<engine::ui::Slider>(fields, "Slider");
        screen._picture = context.ComponentField<ItemSpriteLoader>(fields, "Picture");
        screen._collectButton = context.ComponentField<engine::ui::Button>(fields, "Collect");
    });
}

}  // namespace

void RegisterRewardsComponents(UiComponentRegistry& registry) {
    registry.Register("ShowcasePilot", &BuildShowcasePilot);
    registry.Register("EndOfRoundShowcaseScreen", &BuildShowcaseScreen);
    registry.Register("ItemRewardsScreen", &BuildItemRewardsScreen);
    registry.Register("BountyBoxScreen", &BuildBountyBoxScreen);
    RegisterPackOpenComponents(registry);
    RegisterBlueprintCompleteComponents(registry);
}

}  // namespace skyrend::ui
