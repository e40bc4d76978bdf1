#include "hud/gameplay/HudComponents.h"

#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/ILocalization.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "hud/controls/CustomizeHUDElement.h"
#include "hud/controls/EquippedWeaponImage.h"
#include "hud/controls/GameplayChallengeView.h"
#include "hud/controls/PerkButtonDisplay.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/controls/TouchStick.h"
#include "hud/feed/FeedComponents.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/ingamemenu/EmojiRadialMenu.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/loadout/LoadoutInstaller.h"
#include "hud/loadout/LoadoutSlotInstaller.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/overlay/ChargeIndicator.h"
#include "hud/overlay/EdgeIndicator.h"
#include "hud/overlay/JoinButtonView.h"
#include "hud/overlay/PowerUpHUD.h"
#include "hud/overlays/AnimatedWeaponCard.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/HUDView.h"
#include "hud/overlays/HealthHudView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/roundstate/BombDisplays.h"
#include "hud/roundstate/FFRoundStateBar.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/RoundStateBarView.h"
#include "hud/roundstate/SurvivalStateBarView.h"
#include "hud/roundstate/TeamCountdownView.h"
#include "hud/scoreboard/ScoreboardComponents.h"
#include "hud/state/InGameRespawn.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/widgets/BindingIcons.h"

namespace skyrend::hud {

namespace {

using nlohmann::json;
using ui::LayoutOf;
using ui::UiBuildContext;

// A node's component of type C, kept as the interface the view reads it through.
template <class C, class T, class I>
void ComponentAs(LayoutOf<T>& t, std::string key, I* T::*member) {
    t.CustomLinked(std::move(key), "node", [member](T& view, const json& value, UiBuildContext& context) {
        view.*member = ui::At<C>(ui::UiNodeValue(value, context));
    });
}

void DescribeFlagLook(LayoutOf<AnimatorFlagObject>& t) {
    t.Field("Animator", &AnimatorFlagObject::Animator).Required();
    t.Custom("Flag", "string", [](AnimatorFlagObject& look, const json& value, UiBuildContext&) {
         look.Parameter = engine::Animator::StringToHash(value.get<std::string>());
     }).Required();
    t.Field("Target", &AnimatorFlagObject::Target).Required();
}

void DescribeGauge(LayoutOf<ChargeIndicator>& t) {
    t.Field("Fill", &ChargeIndicator::FillImage);
    t.Field("Background", &ChargeIndicator::BackgroundImage);
    t.Field("Animator", &ChargeIndicator::Animator);
    t.Field("UseAnimator", &ChargeIndicator::UseAnimator);
    t.Field("FullColor", &ChargeIndicator::FullColor);
    t.Field("RechargeColor", &ChargeIndicator::RechargeColor);
}

void DescribeHudView(LayoutOf<HUDView>& t) {
    t.Field("WeaponButtons", &HUDView::WeaponButtonsRootCanvas);
    ComponentAs<ChargeIndicator>(t, "PrimaryCharge", &HUDView::PrimaryCharge);
    ComponentAs<ChargeIndicator>(t, "SecondaryCharge", &HUDView::SecondaryCharge);
    ComponentAs<ChargeIndicator>(t, "DodgeCharge", &HUDView::DodgeCharge);
    ComponentAs<KillStreakView>(t, "KillStreak", &HUDView::KillStreakView);
    t.Field("CarryingBombAnimator", &HUDView::CarryingBombAnimator);
}

void DescribeKillStreak(LayoutOf<KillStreakView>& t) {
    t.Field("Animator", &KillStreakView::KillStreakAnimator);
    t.Field("Number", &KillStreakView::KillStreakNumber);
    t.Field("FlashNumber", &KillStreakView::KillStreakFlashNumber);
    t.Field("FlameAnimator", &KillStreakView::KillStreakFlameAnimator);
}

// The overlay's animator is off until the health reaches 0.
void DescribeHealth(LayoutOf<HealthHudView>& t) {
    t.Field("Animator", &HealthHudView::Animator);
    t.OnLinked([](HealthHudView& view, UiBuildContext&) {
        if (view.Animator != nullptr) view.Animator->SetEnabled(false);
    });
}

// The tint is off until the overlay's "Dead" shows it.
void DescribeDeadTint(LayoutOf<DeadOverlayTint>& t) {
    t.Field("Animator", &DeadOverlayTint::Animator);
    t.Field("Tint", &DeadOverlayTint::Tint);
    t.OnLinked([](DeadOverlayTint& look, UiBuildContext&) {
        if (look.Tint != nullptr) look.Tint->SetEnabled(false);
    });
}

// The images are off until a fade shows them.
void DescribeHealthImages(LayoutOf<PlayerHealthDisplay>& t) {
    t.Field("Images", &PlayerHealthDisplay::Images);
    t.OnLinked([](PlayerHealthDisplay& display, UiBuildContext&) {
        for (engine::ui::Graphic* image : display.Images)
            if (image != nullptr) image->SetEnabled(false);
    });
}

// The number's animator has no controller until the content's arrives (LoadCountdownController).
void DescribeCountdown(LayoutOf<CountdownTimerView>& t) {
    t.Part(&CountdownTimerView::CounterAnimator);
    t.Field("Timer", &CountdownTimerView::TimerText);
    t.Field("FightBanner", &CountdownTimerView::FightBannerRoot);
    t.Field("FightBannerAnimator", &CountdownTimerView::FightBannerAnimator);
}

void DescribeTeamCountdown(LayoutOf<TeamCountdownView>& t) {
    t.Field("Card", &TeamCountdownView::Card);
    t.Field("Title", &TeamCountdownView::TitleText);
    t.Field("Description", &TeamCountdownView::DescriptionText);
    t.Field("Animator", &TeamCountdownView::Animator);
}

// The mutator's backing is off until a mode with a mutator is shown.
void DescribeModeIntro(LayoutOf<ModeIntroView>& t) {
    t.Field("Card", &ModeIntroView::Card);
    t.Field("Title", &ModeIntroView::TitleText);
    t.Field("Description", &ModeIntroView::DescriptionText);
    t.Field("Mutator", &ModeIntroView::MutatorText);
    t.Field("MutatorBackground", &ModeIntroView::MutatorBackground);
    t.Field("ModeIcon", &ModeIntroView::ModeIcon);
    t.Field("Animator", &ModeIntroView::Animator);
    t.OnLinked([](ModeIntroView& view, UiBuildContext&) {
        if (view.MutatorBackground != nullptr) view.MutatorBackground->SetEnabled(false);
    });
}

// The prompt's animator has no controller of its own yet.
void DescribeRespawn(LayoutOf<InGameRespawn>& t) {
    t.Part(&InGameRespawn::RespawnAnimator);
    t.Field("Text", &InGameRespawn::RespawnTextObject);
}

void DescribeChallengeEntry(LayoutOf<GameplayChallengeListEntry>& t) {
    t.Field("Description", &GameplayChallengeListEntry::ChallengeDescriptionText);
    t.Field("ProgressText", &GameplayChallengeListEntry::ProgressBarText);
    t.Field("Progress", &GameplayChallengeListEntry::ProgressSlider);
    t.Field("Animator", &GameplayChallengeListEntry::Animator);
}

void DescribeChallenges(LayoutOf<GameplayChallengeView>& t) {
    t.Field("Header", &GameplayChallengeView::HeaderText);
    t.Field("Entries", &GameplayChallengeView::ChallengeEntries);
    t.Field("Animator", &GameplayChallengeView::Animator);
}

void DescribeWeaponCard(LayoutOf<WeaponCard>& t) {
    t.Field("Group", &WeaponCard::CanvasGroup);
    t.Field("Name", &WeaponCard::NameText);
    t.Field("Rarity", &WeaponCard::RarityText);
    t.Field("Type", &WeaponCard::TypeText);
    t.Field("Image", &WeaponCard::WeaponImage);
}

void DescribePlayerCard(LayoutOf<PlayerCardView>& t) {
    t.Field("Card", &PlayerCardView::Card);
    t.Field("Name", &PlayerCardView::NameText);
    t.Field("ClanTag", &PlayerCardView::ClanTagText);
    t.Field("Level", &PlayerCardView::LevelText);
    t.Field("Weapon", &PlayerCardView::WeaponText);
    t.Field("WeaponCard", &PlayerCardView::WeaponCardView);
    t.Field("Badge", &PlayerCardView::BadgeImage);
    t.Field("BadgeEffect", &PlayerCardView::BadgeImageEffect);
}

void DescribeMenuRow(LayoutOf<InGameMenuView>& t) {
    t.Field("Group", &InGameMenuView::CanvasGroup);
    t.Field("MenuButton", &InGameMenuView::ScoreboardButton);
    t.Field("ChatButton", &InGameMenuView::ChatButton);
    t.Field("EmojiButton", &InGameMenuView::EmojiButton);
}

void DescribePauseMenu(LayoutOf<NavigationBar>& t) {
    t.Field("Container", &NavigationBar::ContainerCanvasGroup).Required();
    t.Field("GameGroup", &NavigationBar::GameCanvasGroup);
    t.Field("Panel", &NavigationBar::Panel);
    t.Field("Back", &NavigationBar::BackButton);
    t.Field("Quit", &NavigationBar::QuitButton);
    t.Field("HowToPlay", &NavigationBar::HowToPlayButton).Required();
    t.Field("Tabs", &NavigationBar::Tabs).Required();
    t.Field("Background", &NavigationBar::Background);
    t.Field("ScoreboardRoot", &NavigationBar::ScoreboardRoot);
    t.Field("Animators", &NavigationBar::Animators);
}

void DescribeNavigationTab(LayoutOf<TabButton>& t) {
    t.Field("Button", &TabButton::ButtonRef).Required();
    t.Field("SelectedLook", &TabButton::SelectedLook);
}

void DescribeChatView(LayoutOf<ChatMenuView>& t) {
    t.Field("Panel", &ChatMenuView::Panel);
    t.Field("Input", &ChatMenuView::Input);
    t.Field("Close", &ChatMenuView::CloseButton);
    t.Field("Content", &ChatMenuView::Content);
    t.Field("Layer", &ChatMenuView::Layer);
}

// The lines are made by the HUD from their row layouts.
void DescribeChat(LayoutOf<ChatMenuController>& t) {
    ComponentAs<ChatMenuView>(t, "View", &ChatMenuController::View);
    t.Field("LineWidth", &ChatMenuController::ChatEntryInitialWidth);
}

void DescribeChatLine(LayoutOf<ChatEntry>& t) {
    t.Field("Text", &ChatEntry::ChatText);
    t.Field("Plate", &ChatEntry::Plate);
}

void DescribeEmojiLine(LayoutOf<AnimatedChatEntry>& t) {
    t.Include(&DescribeChatLine);
    t.Field("Image", &AnimatedChatEntry::Image);
    t.Field("Label", &AnimatedChatEntry::EmojiLabel);
}

// The picks' buttons in the order of their emojis' ids, from 1.
void DescribeEmojiMenu(LayoutOf<EmojiMenu>& t) {
    t.Field("Panel", &EmojiMenu::Panel);
    t.CustomLinked("Choices", "nodes", [](EmojiMenu& menu, const json& value, UiBuildContext& context) {
        std::int32_t id = 0;
        for (engine::GameObject* node : ui::UiNodeListValue(value, context))
            menu.Choices.push_back({ui::At<engine::ui::Button>(node), ++id});
    });
    t.Field("TouchArea", &EmojiMenu::ExternalTouchArea);
    // The touch area is an invisible button: no state tint.
    t.OnLinked([](EmojiMenu& menu, UiBuildContext&) {
        if (menu.ExternalTouchArea != nullptr)
            menu.ExternalTouchArea->transition = engine::ui::Selectable::Transition::None;
    });
}

// One side of the fuel frenzy bar, its fields named after the side ("FriendlyScore", "EnemyBars", ...).
void DescribeRoundBarSide(LayoutOf<FFRoundStateBar>& t, const std::string& name,
                          FFRoundStateBar::Side FFRoundStateBar::*side) {
    using Side = FFRoundStateBar::Side;
    const auto component = [&](const char* key, auto Side::*member) {
        t.CustomLinked(name + key, "node",
                       [side, member](FFRoundStateBar& bar, const json& value, UiBuildContext& context) {
                           using C =
                               std::remove_pointer_t<std::remove_reference_t<decltype(bar.*side.*member)>>;
                           (bar.*side).*member = ui::At<C>(ui::UiNodeValue(value, context));
                       });
    };
    component("Score", &Side::Score);
    component("ScoreAnimator", &Side::ScoreAnimator);
    component("BarAnimator", &Side::BarAnimator);
    component("FuelCellAnimator", &Side::FuelCellAnimator);
    t.CustomLinked(name + "Bars", "nodes",
                   [side](FFRoundStateBar& bar, const json& value, UiBuildContext& context) {
                       for (engine::GameObject* node : ui::UiNodeListValue(value, context))
                           (bar.*side).Bars.push_back(ui::At<engine::Animator>(node));
                   });
}

void DescribeRoundBar(LayoutOf<FFRoundStateBar>& t) {
    t.Field("Animator", &FFRoundStateBar::Animator);
    DescribeRoundBarSide(t, "Friendly", &FFRoundStateBar::Friendly);
    DescribeRoundBarSide(t, "Enemy", &FFRoundStateBar::Enemy);
}

void DescribeScoreBar(LayoutOf<RoundStateBarView>& t) {
    t.Field("Clock", &RoundStateBarView::ClockText);
    t.Field("FriendlyScore", &RoundStateBarView::FriendlyScore);
    t.Field("EnemyScore", &RoundStateBarView::EnemyScore);
    t.Field("Animator", &RoundStateBarView::Animator);
    t.Field("FriendlyScoreAnimator", &RoundStateBarView::FriendlyScoreAnimator);
    t.Field("EnemyScoreAnimator", &RoundStateBarView::EnemyScoreAnimator);
}

void DescribeBombHolder(LayoutOf<BombTeamDisplayController>& t) {
    t.Field("Friendly", &BombTeamDisplayController::FriendlyText);
    t.Field("Enemy", &BombTeamDisplayController::EnemyText);
}

void DescribeBombRespawn(LayoutOf<BombRespawnTimer>& t) {
    t.Field("Content", &BombRespawnTimer::ContentRoot);
    t.Field("Timer", &BombRespawnTimer::TimerText);
}

void DescribeSurvivalBar(LayoutOf<SurvivalStateBarView>& t) {
    t.Field("Clock", &SurvivalStateBarView::ClockText);
    t.Field("Wave", &SurvivalStateBarView::WaveNumber);
    t.Field("Variants", &SurvivalStateBarView::VariantLabel);
    t.Field("HealthText", &SurvivalStateBarView::HealthText);
    t.Field("Animator", &SurvivalStateBarView::Animator);
    t.Field("WaveAnimator", &SurvivalStateBarView::WaveNumberAnimator);
    t.Field("EnemyBarAnimator", &SurvivalStateBarView::EnemyBarAnimator);
    t.Field("EnemyIconAnimator", &SurvivalStateBarView::EnemyIconAnimator);
    t.Field("HealthBarAnimator", &SurvivalStateBarView::HealthBarAnimator);
    t.Field("EnemyBars", &SurvivalStateBarView::EnemyBars);
    t.Field("HealthBar", &SurvivalStateBarView::HealthBarObject);
    t.Field("Health", &SurvivalStateBarView::HealthSlider);
    t.Field("Trail", &SurvivalStateBarView::TweenSlider);
    t.Field("Warning", &SurvivalStateBarView::WarningBarImage);
}

void DescribeEmojiRingEntry(LayoutOf<EmojiRadialEntry>& t) {
    t.Field("Number", &EmojiRadialEntry::_emojiNumber).Required();
    t.Field("Selected", &EmojiRadialEntry::_selectedGO);
}

void DescribeEmojiRing(LayoutOf<EmojiRadialMenu>& t) {
    t.Field("Animator", &EmojiRadialMenu::RingAnimator);
    t.Field("Group", &EmojiRadialMenu::RingGroup);
    t.Field("Container", &EmojiRadialMenu::_radialContainer);
    t.Field("Selector", &EmojiRadialMenu::_radialSelector);
    t.Field("Entries", &EmojiRadialMenu::_emojiSelections);
    t.Field("SelectorOffset", &EmojiRadialMenu::_radialSelectorOffsetDegrees);
}

void DescribeJoinButton(LayoutOf<JoinButtonView>& t) {
    t.Field("Button", &JoinButtonView::PressedButton).Required();
}

void DescribeSpectateText(LayoutOf<SpectateTextView>& t) {
    t.Field("Text", &SpectateTextView::SpectateTextObject).Required();
}

void DescribeEdgeArrow(LayoutOf<EdgeIndicator>& t) {
    t.Field("Pointer", &EdgeIndicator::RotatingImage).Required();
    t.Field("Icon", &EdgeIndicator::FixedImage).Required();
    t.Field("Animator", &EdgeIndicator::Animator).Required();
}

void DescribeEdgeArrows(LayoutOf<EdgeIndicatorController>& t) {
    t.Field("Arrow", &EdgeIndicatorController::Arrow).Required();
    t.Field("PointerSprite", &EdgeIndicatorController::PointerSprite);
    t.Field("BombSprite", &EdgeIndicatorController::BombSprite);
    t.Field("CapturePointSprite", &EdgeIndicatorController::CapturePointSprite);
    t.Field("SurvivalBaseSprite", &EdgeIndicatorController::SurvivalBaseSprite);
}

void DescribePowerUpIcon(LayoutOf<PowerUpHUDElement>& t) {
    t.Field("Counter", &PowerUpHUDElement::CounterText).Required();
    t.Field("Animator", &PowerUpHUDElement::Animator).Required();
    t.Field("Content", &PowerUpHUDElement::Content).Required();
}

void DescribePowerUpRow(LayoutOf<PowerUpHUD>& t) {
    t.Field("Row", &PowerUpHUD::Row).Required();
    t.Field("Group", &PowerUpHUD::RowGroup);
    t.Layout("DoubleDamage", &PowerUpHUD::DoubleDamageLayout).Required();
    t.Layout("Invisibility", &PowerUpHUD::InvisibilityLayout).Required();
    t.Layout("Bounty", &PowerUpHUD::BountyLayout).Required();
}

void DescribeWeaponOutline(LayoutOf<EquippedWeaponImage>& t) {
    t.Field("Primary", &EquippedWeaponImage::IsPrimary).Required();
    t.Field("Image", &EquippedWeaponImage::WeaponImage).Required();
}

void DescribePerkButton(LayoutOf<PerkButtonDisplay>& t) {
    t.Field("Animator", &PerkButtonDisplay::Animator);
    t.Field("Fill", &PerkButtonDisplay::FillImage);
    t.Field("Icon", &PerkButtonDisplay::PerkIcon);
    t.Field("Group", &PerkButtonDisplay::CanvasGroup);
    t.Field("HasInputSettings", &PerkButtonDisplay::HasInputSettings);
    t.Field("ShowButtonBindingWhenFull", &PerkButtonDisplay::ShowButtonBindingWhenFull);
    t.Field("ChargeText", &PerkButtonDisplay::ChargeText);
    t.Field("ButtonBinding", &PerkButtonDisplay::ButtonBinding);
    t.Field("Tiers", &PerkButtonDisplay::TiersContainer);
    t.Field("Tier1", &PerkButtonDisplay::Tier1);
    t.Field("Tier2", &PerkButtonDisplay::Tier2);
    t.Field("Tier3", &PerkButtonDisplay::Tier3);
    t.Field("TierInactiveColor", &PerkButtonDisplay::TierInactiveColor);
    t.Field("TierActiveColor", &PerkButtonDisplay::TierActiveColor);
    // The icon shows once the perk's outline has arrived.
    t.OnLinked([](PerkButtonDisplay& button, UiBuildContext&) {
        if (button.PerkIcon != nullptr) button.PerkIcon->SetEnabled(false);
    });
}

// The match's gameplay slot and the armory's slot: the armory's has no slot button, and a title. A card is
// whichever card its node carries (the HUD's or the menus').
void DescribeLoadoutSlot(LayoutOf<LoadoutSlotView>& t) {
    t.Inject(&LoadoutSlotView::Localization);
    t.Field("SlotButton", &LoadoutSlotView::SlotButton);
    t.Field("PrimaryButton", &LoadoutSlotView::PrimaryButton).Required();
    t.Field("SecondaryButton", &LoadoutSlotView::SecondaryButton).Required();
    t.Field("Animator", &LoadoutSlotView::SlotAnimator);
    ComponentAs<ILoadoutCard>(t, "PrimaryCard", &LoadoutSlotView::PrimaryWeaponCard);
    t.Required();
    ComponentAs<ILoadoutCard>(t, "SecondaryCard", &LoadoutSlotView::SecondaryWeaponCard);
    t.Required();
    t.Field("Title", &LoadoutSlotView::WeaponLabel);
    t.Field("SelectedFrame", &LoadoutSlotView::SelectedFrame);
    t.Field("HighlightedFrame", &LoadoutSlotView::HighlightedFrame);
}

void DescribeLoadoutSlotInstaller(LayoutOf<LoadoutSlotInstaller>& t) {
    t.Field("WeaponCards", &LoadoutSlotInstaller::WeaponCards).Required();
    t.Field("WeaponCardViews", &LoadoutSlotInstaller::WeaponCardViews);
}

void DescribeLoadoutPanelParts(LayoutOf<LayoutParts<LoadoutPanelParts>>& t) {
    using Parts = LayoutParts<LoadoutPanelParts>;
    t.Field("Group", &Parts::Group);
    t.Field("Slots", &Parts::Slots).Required();
}

void DescribeCustomizeElement(LayoutOf<CustomizeHUDElement>& t) {
    using enum CustomizeHUDType;
    t.Enum("Type", &CustomizeHUDElement::Type,
           {{"MoveStick", MoveStick},
            {"PrimaryStick", PrimaryStick},
            {"SecondaryStick", SecondaryStick},
            {"MoveZone", MoveZone},
            {"PrimaryZone", PrimaryZone},
            {"BoostButton", BoostButton},
            {"Perk", Perk},
            {"Jetpack", Jetpack}})
        .Required();
}

void DescribeTouchStick(LayoutOf<TouchStick>& t) {
    t.Field("Area", &TouchStick::Area).Required();
    t.Field("Backing", &TouchStick::Backing).Required();
    t.Field("Knob", &TouchStick::Knob).Required();
    t.Field("Title", &TouchStick::Title);
    t.Field("KnobOn", &TouchStick::KnobOn);
    t.Field("KnobOff", &TouchStick::KnobOff);
    t.Field("Animator", &TouchStick::Animator);
    t.Field("MovementRange", &TouchStick::MovementRange);
    t.Field("Fixed", &TouchStick::Fixed);
    // The title shows when the stick fades it in.
    t.OnLinked([](TouchStick& stick, UiBuildContext&) {
        if (stick.Title != nullptr) stick.Title->SetEnabled(false);
    });
}

void DescribeTouchControls(LayoutOf<TouchHUDPackage>& t) {
    t.Field("MoveStick", &TouchHUDPackage::MoveStickView).Required();
    t.Field("PrimaryStick", &TouchHUDPackage::PrimaryStickView).Required();
    t.Field("SecondaryStick", &TouchHUDPackage::SecondaryStickView).Required();
    t.Field("DodgeButton", &TouchHUDPackage::DodgeButton);
    t.Field("PerkButton", &TouchHUDPackage::PerkButton);
    t.Field("JetpackButton", &TouchHUDPackage::JetpackButton);
    t.Field("Group", &TouchHUDPackage::CanvasGroup);
}

// The UI's input: the bar's and its prompt's gamepad hold.
const engine::InputSystem* UiInput() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    return ui != nullptr ? ui->Input() : nullptr;
}

void DescribeCozyBar(LayoutOf<CozyBarView>& t) {
    t.Field("Panel", &CozyBarView::Panel);
    t.Field("Title", &CozyBarView::TitleText);
    t.Field("Subtitle", &CozyBarView::SubtitleText);
    t.Field("Button", &CozyBarView::Button);
    t.Field("ActionHint", &CozyBarView::ActionHint);
    t.Field("HiddenLocator", &CozyBarView::HiddenLocator);
    t.Field("ShownLocator", &CozyBarView::ShownLocator);
    t.OnBuild([](CozyBarView& bar, UiBuildContext&) { bar.Input = UiInput(); });
}

void DescribeHoldPrompt(LayoutOf<CozyBarGamepadHoldIndicator>& t) {
    t.Field("Container", &CozyBarGamepadHoldIndicator::Container);
    t.Field("PointerHint", &CozyBarGamepadHoldIndicator::PointerHint);
    t.Field("RadialImage", &CozyBarGamepadHoldIndicator::RadialImage);
    t.Field("HoldToStartText1", &CozyBarGamepadHoldIndicator::HoldToStartText1);
    t.Field("HoldToStartText2", &CozyBarGamepadHoldIndicator::HoldToStartText2);
    t.OnBuild([](CozyBarGamepadHoldIndicator& prompt, UiBuildContext&) { prompt.Input = UiInput(); });
}

void DescribeHudParts(LayoutOf<LayoutParts<GameplayHudParts>>& t) {
    using Parts = LayoutParts<GameplayHudParts>;
    t.Field("HUDView", &Parts::Hud).Required();
    t.Field("PrimaryGauge", &Parts::PrimaryGauge);
    t.Field("SecondaryGauge", &Parts::SecondaryGauge);
    t.Field("DodgeGauge", &Parts::DodgeGauge);
    t.Field("PrimaryImage", &Parts::PrimaryImage);
    t.Field("SecondaryImage", &Parts::SecondaryImage);
    t.Field("Health", &Parts::Health);
    t.Field("HealthImages", &Parts::HealthImages);
    t.Field("Countdown", &Parts::Countdown);
    t.Field("TeamCountdown", &Parts::TeamCountdown);
    t.Field("ModeIntro", &Parts::ModeIntro);
    t.Field("Respawn", &Parts::Respawn);
    t.Field("MenuRow", &Parts::MenuRow);
    t.Field("PauseMenu", &Parts::PauseMenu);
    t.Field("Chat", &Parts::Chat);
    t.Field("ChatView", &Parts::ChatView);
    t.Field("Emoji", &Parts::Emoji);
    t.Field("PlayerCard", &Parts::PlayerCard);
    t.Field("KillStreak", &Parts::KillStreak);
    t.Field("Challenges", &Parts::Challenges);
}

}  // namespace

void RegisterHudComponents(ui::UiComponentRegistry& registry) {
    ui::RegisterBindingIconComponents(registry);
    registry.Declare<LayoutParts<GameplayHudParts>>("GameplayHudParts", &DescribeHudParts);
    registry.Declare<FFRoundStateBar>("FFRoundStateBar", &DescribeRoundBar);
    registry.Declare<RoundStateBarView>("RoundStateBarView", &DescribeScoreBar);
    registry.Declare<BombTeamDisplayController>("BombTeamDisplayController", &DescribeBombHolder);
    registry.Declare<BombRespawnTimer>("BombRespawnTimer", &DescribeBombRespawn);
    registry.Declare<SurvivalStateBarView>("SurvivalStateBarView", &DescribeSurvivalBar);
    registry.Declare<CozyBarView>("CozyBarView", &DescribeCozyBar);
    registry.Declare<EmojiRadialEntry>("EmojiRadialEntry", &DescribeEmojiRingEntry);
    registry.Declare<EmojiRadialMenu>("EmojiRadialMenu", &DescribeEmojiRing);
    registry.Declare<JoinButtonView>("JoinButtonView", &DescribeJoinButton);
    registry.Declare<CustomizeHUDElement>("CustomizeHUDElement", &DescribeCustomizeElement);
    registry.Declare<TouchStick>("TouchStick", &DescribeTouchStick);
    registry.Declare<TouchHoldButton>("TouchHoldButton", [](LayoutOf<TouchHoldButton>&) {});
    registry.Declare<TouchHUDPackage>("TouchHUDPackage", &DescribeTouchControls);
    registry.Declare<LoadoutSlotView>("LoadoutSlotView", &DescribeLoadoutSlot);
    registry.Declare<LoadoutSlotInstaller>("LoadoutSlotInstaller", &DescribeLoadoutSlotInstaller);
    registry.Declare<LoadoutSlotHover>("LoadoutSlotHover", [](LayoutOf<LoadoutSlotHover>& t) {
        t.Field("Slot", &LoadoutSlotHover::Slot).Required();
    });
    registry.Declare<LayoutParts<LoadoutPanelParts>>("LoadoutPanelParts", &DescribeLoadoutPanelParts);
    registry.Declare<EquippedWeaponImage>("EquippedWeaponImage", &DescribeWeaponOutline);
    registry.Declare<PerkButtonDisplay>("PerkButtonDisplay", &DescribePerkButton);
    registry.Declare<PowerUpHUDElement>("PowerUpHUDElement", &DescribePowerUpIcon);
    registry.Declare<PowerUpHUD>("PowerUpHUD", &DescribePowerUpRow);
    registry.Declare<EdgeIndicator>("EdgeIndicator", &DescribeEdgeArrow);
    registry.Declare<EdgeIndicatorController>("EdgeIndicatorController", &DescribeEdgeArrows);
    registry.Declare<SpectateTextView>("SpectateTextView", &DescribeSpectateText);
    registry.Declare<CozyBarGamepadHoldIndicator>("CozyBarGamepadHoldIndicator", &DescribeHoldPrompt);
    registry.Declare<AnimatorFlagObject>("AnimatorFlagObject", &DescribeFlagLook);
    registry.Declare<ChargeIndicator>("ChargeIndicator", &DescribeGauge);
    registry.Declare<HUDView>("HUDView", &DescribeHudView);
    registry.Declare<KillStreakView>("KillStreakView", &DescribeKillStreak);
    registry.Declare<HealthHudView>("HealthHudView", &DescribeHealth);
    registry.Declare<DeadOverlayTint>("DeadOverlayTint", &DescribeDeadTint);
    registry.Declare<PlayerHealthDisplay>("PlayerHealthDisplay", &DescribeHealthImages);
    registry.Declare<CountdownTimerView>("CountdownTimerView", &DescribeCountdown);
    registry.Declare<TeamCountdownView>("TeamCountdownView", &DescribeTeamCountdown);
    registry.Declare<ModeIntroView>("ModeIntroView", &DescribeModeIntro);
    registry.Declare<InGameRespawn>("InGameRespawn", &DescribeRespawn);
    registry.Declare<GameplayChallengeListEntry>("GameplayChallengeEntry", &DescribeChallengeEntry);
    registry.Declare<GameplayChallengeView>("GameplayChallengeView", &DescribeChallenges);
    registry.Declare<WeaponCard>("HudWeaponCard", &DescribeWeaponCard);
    registry.Declare<PlayerCardView>("PlayerCardView", &DescribePlayerCard);
    registry.Declare<InGameMenuView>("InGameMenuView", &DescribeMenuRow);
    registry.Declare<NavigationBar>("NavigationBar", &DescribePauseMenu);
    registry.Declare<TabButton>("NavigationTab", &DescribeNavigationTab);
    registry.Declare<ChatMenuView>("ChatMenuView", &DescribeChatView);
    registry.Declare<ChatMenuController>("ChatMenuController", &DescribeChat);
    registry.Declare<ChatEntry>("ChatEntry", &DescribeChatLine);
    registry.Declare<AnimatedChatEntry>("AnimatedChatEntry", &DescribeEmojiLine);
    registry.Declare<EmojiMenu>("EmojiMenu", &DescribeEmojiMenu);
    RegisterScoreboardComponents(registry);
    RegisterFeedComponents(registry);
}

}  // namespace skyrend::hud
