/*
 * Describes how the reward screens are put together: the end-of-round podium, the item rewards
 * screen and the bounty box. Each Describe function lists a component's injected services and
 * named fields, and adds build steps that create animators with the parameters the screen uses.
 * Linked steps then turn lists of layout nodes into the records the screens work with, looking up
 * children by name. RegisterRewardsComponents declares these components and also calls the
 * registration of the pack opening and blueprint complete screens, so one call covers the whole
 * group.
 */
#include "ui/rewards/RewardsComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/boot/Telemetry.h"
#include "app/content/GameSettings.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/overlays/KillStreakView.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/BountyBox.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/rewards/ItemRewardsScreen.h"
#include "ui/rewards/PackOpening.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/social/EmojiViews.h"
#include "ui/store/StoreComponents.h"
#include "ui/store/StorePurchases.h"

namespace skyrend::ui {

namespace {

// Shortens the parameter lists below, where most entries are triggers. A name listed without a
// type is a plain on/off flag.
constexpr engine::AnimatorParameterType TriggerType = engine::AnimatorParameterType::Trigger;

// An animator holding the given parameters on `object` (none without the object).
engine::Animator* AddFlags(engine::GameObject* object, std::initializer_list<hud::AnimatorFlag> flags) {
    // Lets callers pass an optional node straight through: the screen's animator pointer then
    // simply stays null.
    if (object == nullptr) return nullptr;
    // Adds a new animator on every call, so call this once per object. The returned pointer refers
    // to the component on that object and does not own it.
    auto& animator = object->AddComponent<engine::Animator>();
    animator.SetController(hud::FlagController(flags));
    return &animator;
}

// The ring's and the pack opening's animator: a trigger per rarity, the outro and the skip.
engine::Animator* AddRarityFlags(engine::GameObject* object) {
    // The ring and the pack opening share this one list, so a name added here reaches both
    // animators.
    return AddFlags(object, {{"Common", TriggerType},
                             {"Rare", TriggerType},
                             {"Epic", TriggerType},
                             {"Legendary", TriggerType},
                             {"Outro", TriggerType},
                             {"Skip", TriggerType}});
}

// Covers the showcase that is a part of the pilot's stage, with the injections it needs for
// itself; DescribeShowcasePilot attaches it.
void DescribeStageShowcase(LayoutOf<MenuAvatarShowcase>& t) {
    t.Inject(&MenuAvatarShowcase::Pilots);
    t.Inject(&MenuAvatarShowcase::Routines);
}

// A podium pilot: its own stage (floor, placement each frame, drag turning) that only the showcase fills.
void DescribeShowcasePilot(LayoutOf<MenuPilotStage>& t) {
    // The showcase is a member of the stage, so its description is applied through the member
    // pointer and needs no registered name of its own.
    t.Part(&MenuPilotStage::Showcase, &DescribeStageShowcase);
    // Drags anywhere on the stage turn the pilot.
    t.OnBuild([](MenuPilotStage& stage, UiBuildContext&) {
        // The stage itself draws nothing that a pointer could hit, so it needs this target to
        // receive the drags.
        stage.GetGameObject().AddComponent<engine::ui::InvisibleRaycastTarget>();
    });
    t.Field("StandHeight", &MenuPilotStage::StandHeight);
    // A stage without a floor is refused, while StandHeight may be left out.
    t.Field("Floor", &MenuPilotStage::Floor).Required();
}

// Each slot carries its pilot on "Stage", the placement banner "Banner" (with "Backing" and "Placement"),
// "Name", "Score", "Badge" and "BadgePremium".
void DescribeShowcaseScreen(LayoutOf<EndOfRoundShowcaseMenu>& t) {
    // Brings in what the menu screens share and ties this one to its screen id.
    t.Include(MenuScreenAs(ScreenId::EndOfRoundShowcase));
    t.Inject(&EndOfRoundShowcaseMenu::Record);
    t.Inject(&EndOfRoundShowcaseMenu::Client);
    t.Inject(&EndOfRoundShowcaseMenu::ShowLoadingScreenSignal);
    t.Inject(&EndOfRoundShowcaseMenu::EndRoundActiveSignal);
    t.Inject(&EndOfRoundShowcaseMenu::Localization);
    t.Inject(&EndOfRoundShowcaseMenu::Colors);
    t.Inject(&EndOfRoundShowcaseMenu::Items);
    t.Inject(&EndOfRoundShowcaseMenu::EmojiMessageReceivedSignal);
    t.Inject(&EndOfRoundShowcaseMenu::InGameAnimatedEmojiButtonPressed);
    t.OnBuild([](EndOfRoundShowcaseMenu& screen, UiBuildContext& context) {
        // These two lookups are plain functions handed to the screen, not injected services, so
        // they are set here by hand.
        screen.FindEmojiFactory = &SceneEmojiFactory;
        screen.FindMatchChat = &SceneMatchChat;
        // The settings are optional: when none are injected, ShowcaseTime keeps the value the
        // screen was created with.
        if (const auto settings = context.Injected<app::GameSettings>())
            screen.ShowcaseTime = settings->MenuSettings().EndRoundShowcaseSettings();
        // The podium's look: "Blue" (the local side or a mode without sides) and the "Intro" once it shows.
        screen._showcaseAnimator = &screen.GetGameObject().AddComponent<engine::Animator>();
        // "Blue" stays set until it is changed, whereas "Intro" is a trigger that fires once each
        // time it is set.
        screen._showcaseAnimator->SetController(
            hud::FlagController({"Blue", {"Intro", engine::AnimatorParameterType::Trigger}}));
    });
    t.Field("Slots", &EndOfRoundShowcaseMenu::_slots);
    // Reads _slots and the nodes below them, so it belongs to the linked step, after the fields
    // have been filled and the children exist.
    t.OnLinked([](EndOfRoundShowcaseMenu& screen, UiBuildContext&) {
        // Both lists get one record per slot, even for a null slot, so an index means the same
        // slot in _slots, _showcaseObjects and _placementInfo. With three slots and the second one
        // null, the third slot's data is still at index 2. Skipping null slots here would shift
        // the later ones.
        for (engine::GameObject* slot : screen._slots) {
            screen._showcaseObjects.push_back(At<MenuAvatarShowcase>(slot, "Stage"));
            // FindUiNode takes a reference, so a null slot has to be caught before the call; the
            // At lookups take the pointer itself. The path goes down two levels, from the slot to
            // "Banner" and then to "Backing".
            engine::GameObject* backing = slot != nullptr ? FindUiNode(*slot, "Banner/Backing") : nullptr;
            // The child names here are a contract with the layout: renaming a node under a slot
            // means changing its string here too. Kill count is read from the node called "Score".
            screen._placementInfo.push_back({.Root = slot,
                                             .Placement = At<engine::ui::Text>(slot, "Banner/Placement"),
                                             .PlayerName = At<engine::ui::Text>(slot, "Name"),
                                             .KillCount = At<engine::ui::Text>(slot, "Score"),
                                             .BadgeImage = At<engine::ui::Image>(slot, "Badge"),
                                             .BadgeImagePremium = At<engine::ui::Image>(slot, "BadgePremium"),
                                             .Scorebacking = backing,
                                             .ChatBubble = At<EmojiChatBubble>(slot, "Bubble")});
        }
    });
    t.Field("Header", &EndOfRoundShowcaseMenu::_headerText);
    t.Field("TeamText", &EndOfRoundShowcaseMenu::_teamGameText);
    t.Field("NonTeamText", &EndOfRoundShowcaseMenu::_nonTeamGameText);
    t.Field("ChatButton", &EndOfRoundShowcaseMenu::_chatButton);
    t.Field("EmojiButton", &EndOfRoundShowcaseMenu::_emojiButton);
    t.Field("EmojiMenu", &EndOfRoundShowcaseMenu::_emojiMenu);
    t.Field("Emojis", &EndOfRoundShowcaseMenu::_emojiButtons);
}

// The summary rows name their entries by child: each entry carries "Picture" and "Amount".
void DescribeItemRewardsScreen(LayoutOf<RewardsMenu>& t) {
    // Unlike the podium screen, this one needs store and advert services as well as data, because
    // the summary also carries an offer button.
    t.Include(MenuScreenAs(ScreenId::ItemRewards));
    t.Inject(&RewardsMenu::Localization);
    t.Inject(&RewardsMenu::Colors);
    t.Inject(&RewardsMenu::Data);
    t.Inject(&RewardsMenu::PlayerCache);
    t.Inject(&RewardsMenu::Items);
    t.Inject(&RewardsMenu::TelemetryService);
    t.Inject(&RewardsMenu::AdService);
    t.Inject(&RewardsMenu::ClientAPIService);
    t.Inject(&RewardsMenu::ServerTime);
    t.Inject(&RewardsMenu::BlockingMessage);
    t.Inject(&RewardsMenu::Routes);
    t.Field("SummaryBackgroundTrigger", &RewardsMenu::_summaryMenuBackgroundTrigger);
    t.OnBuild([](RewardsMenu& screen, UiBuildContext&) {
        // "Duplicate" is the one flag in this list that holds its value; the others are triggers.
        // The names must match the strings the screen uses when it plays a reward.
        screen._rewardDisplayAnimator =
            AddFlags(&screen.GetGameObject(), {{"Reset", TriggerType},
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
    });
    // The screen keeps only the ring's animator and not the node, so a plain field would have
    // nowhere to store it. The value is resolved to a node and the animator is added at once;
    // without a node the animator stays null.
    t.Custom("Ring", "node", [](RewardsMenu& screen, const nlohmann::json& value, UiBuildContext& context) {
        screen._ringRarityAnimator = AddRarityFlags(UiNodeValue(value, context));
    });
    t.Field("Summary", &RewardsMenu::_summary);
    // Placed after the "Summary" field because it reads _summary. When the layout leaves that
    // field out, _summaryAnimator is null.
    t.OnBuild([](RewardsMenu& screen, UiBuildContext&) {
        screen._summaryAnimator = AddFlags(screen._summary, {"Summary"});
    });
    t.Field("PackOpening", &RewardsMenu::_packOpening);
    // Depends in the same way on the "PackOpening" field just above, and uses the same rarity
    // parameters as the ring.
    t.OnBuild([](RewardsMenu& screen, UiBuildContext&) {
        screen._packOpeningAnimator = AddRarityFlags(screen._packOpening);
    });
    t.Field("Placeholder", &RewardsMenu::_placeholder);
    // The rows are only containers; the linked step at the end of this function turns their
    // children into the entries the screen fills.
    t.Field("SummaryRows", &RewardsMenu::_summaryItemRows);
    t.Field("Category", &RewardsMenu::_categoryHeader);
    t.Field("Name", &RewardsMenu::_nameHeader);
    t.Field("Description", &RewardsMenu::_descriptionHeader);
    t.Field("Count", &RewardsMenu::_countHeader);
    t.Field("DuplicateGold", &RewardsMenu::_duplicateGoldAmountHeader);
    t.Field("Picture", &RewardsMenu::_picture);
    t.Field("Advance", &RewardsMenu::_skipAdvanceButton);
    // The summary has two continue buttons, each with its own key, so a layout can supply either
    // or both.
    t.Field("Continue", &RewardsMenu::_summaryContinueButton);
    t.Field("ContinueBlue", &RewardsMenu::_summaryContinueButtonBlue);
    t.Field("Offer", &RewardsMenu::_offerButton);
    t.Field("OfferCaption", &RewardsMenu::_offerText);
    t.Field("OfferDiscount", &RewardsMenu::_offerDiscountObject);
    t.Field("OfferDiscountText", &RewardsMenu::_offerDiscountText);
    t.Field("OfferVideo", &RewardsMenu::_offerVideoReward);
    t.Field("OfferBuster", &RewardsMenu::_offerPackBuster);
    t.Field("OfferMegaton", &RewardsMenu::_offerPackMegaton);
    t.Field("OfferPilot", &RewardsMenu::_offerPilotIcon);
    t.Field("OfferWeapon", &RewardsMenu::_offerWeaponIcon);
    t.Field("OfferPerk", &RewardsMenu::_offerPerkIcon);
    // Flattens the rows into one list, row by row and in child order: rows of four and three
    // children give seven entries, with the second row starting at index 4.
    t.OnLinked([](RewardsMenu& screen, UiBuildContext&) {
        for (engine::GameObject* row : screen._summaryItemRows) {
            // A null row is skipped, so an entry's index counts the entries found and does not
            // reveal its row.
            if (row == nullptr) continue;
            // This t is the row's transform and hides the layout parameter of the same name, which
            // the lambda does not capture.
            engine::Transform& t = row->GetTransform();
            // Every direct child counts as an entry, so a purely decorative node placed under a
            // row would also take up a place in the list.
            for (std::size_t i = 0; i < t.ChildCount(); ++i) {
                engine::GameObject& entry = t.GetChild(i).GetGameObject();
                // Root points at the child itself, while "Picture" and "Amount" are looked up
                // beneath it by name.
                screen._summaryEntries.push_back({.Root = &entry,
                                                  .Picture = At<ItemSpriteLoader>(&entry, "Picture"),
                                                  .Amount = At<engine::ui::Text>(&entry, "Amount")});
            }
        }
    });
}

// The bounty box has a single animator on the screen's own object, so unlike the summary's and
// pack opening's animators it does not depend on a field being set first.
void DescribeBountyBoxScreen(LayoutOf<BountyBoxOpenView>& t) {
    t.Include(MenuScreenAs(ScreenId::BountyBoxOpen));
    t.Inject(&BountyBoxOpenView::Bounty);
    t.Inject(&BountyBoxOpenView::BlueprintComplete);
    t.Inject(&BountyBoxOpenView::Data);
    t.Inject(&BountyBoxOpenView::Items);
    t.Inject(&BountyBoxOpenView::Localization);
    t.OnBuild([](BountyBoxOpenView& screen, UiBuildContext&) {
        screen._animator =
            AddFlags(&screen.GetGameObject(), {{"Play", TriggerType},
                                               "DisplayItemRarityText",
                                               {"Rarity", engine::AnimatorParameterType::Int},
                                               {"ItemRarity", engine::AnimatorParameterType::Int}});
    });
    // This "Rarity" is the layout key of a text and has nothing to do with the animator parameter
    // of the same name above.
    t.Field("Rarity", &BountyBoxOpenView::_rarityText);
    t.Field("Name", &BountyBoxOpenView::_nameText);
    t.Field("Variant", &BountyBoxOpenView::_variantText);
    t.Field("Collected", &BountyBoxOpenView::_collectedText);
    t.Field("Slider", &BountyBoxOpenView::_blueprintSlider);
    t.Field("Picture", &BountyBoxOpenView::_picture);
    t.Field("Collect", &BountyBoxOpenView::_collectButton);
}

}  // namespace

// The quoted names are what the components are registered under, so they have to stay in step with
// the layouts that use them.
void RegisterRewardsComponents(UiComponentRegistry& registry) {
    // Declared on its own because the podium is built from several of these, one on the "Stage"
    // node of each slot, where the showcase screen looks for the pilot's showcase.
    registry.Declare<MenuPilotStage>("ShowcasePilot", &DescribeShowcasePilot);
    registry.Declare<EndOfRoundShowcaseMenu>("EndOfRoundShowcaseScreen", &DescribeShowcaseScreen);
    registry.Declare<RewardsMenu>("ItemRewardsScreen", &DescribeItemRewardsScreen);
    registry.Declare<BountyBoxOpenView>("BountyBoxScreen", &DescribeBountyBoxScreen);
    // The summary entry used after a pack is declared in this call, together with the plain text
    // pack screen.
    RegisterPackOpenComponents(registry);
    RegisterBlueprintCompleteComponents(registry);
}

}  // namespace skyrend::ui
