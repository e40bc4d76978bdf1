/*
 * Connects the progression screens, pop-ups, rows and the home badge to the layout system. A
 * Describe function states for one component type what is injected, which layout keys fill which
 * members and what is wired when an instance is built; RegisterProgressionComponents publishes
 * these descriptions under the names layouts use. Callbacks made at build time hold services
 * weakly and look them up when called, so a screen does not keep a closed run's objects alive.
 * Pop-ups open through ProgressionPopups, which registers their layouts on the overlay layer at
 * first use. ProgressionInstaller binds the objects that several of these components share.
 */
#include "ui/progression/ProgressionComponents.h"

#include <memory>

#include "app/audio/MusicSignals.h"
#include "app/boot/MessageBox.h"
#include "app/boot/Telemetry.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IAPIService.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "online/party/PartyService.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/endround/EndRoundComponents.h"
#include "ui/home/HomeAction.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/Spinner.h"
#include "ui/progression/ChallengeDescriptionFormatter.h"
#include "ui/progression/ChallengeListEntry.h"
#include "ui/progression/ChallengePopups.h"
#include "ui/progression/ChallengesBadge.h"
#include "ui/progression/SeasonPopups.h"
#include "ui/progression/SeasonRoad.h"
#include "ui/progression/ValorRoad.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/store/StorePurchases.h"
#include "ui/widgets/PooledScrollList.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

// DescribeSeasonRoadEntry includes this description, so a key added, renamed or removed here
// changes the entries of both roads.
void DescribeValorRoadEntry(LayoutOf<ValorRoadEntry>& t) {
    t.Inject(&ValorRoadEntry::DataService);
    t.Inject(&ValorRoadEntry::Localization);
    t.Field("Button", &ValorRoadEntry::_button);
    t.Field("Root", &ValorRoadEntry::_rootLayout);
    t.Field("Notch", &ValorRoadEntry::_notchLayout);
    t.Field("Title", &ValorRoadEntry::_titleText);
    t.Field("Status", &ValorRoadEntry::_statusText);
    t.Field("Lore", &ValorRoadEntry::_loreText);
    t.Field("Requirement", &ValorRoadEntry::_valorRequirementText);
    t.Field("RewardName", &ValorRoadEntry::_rewardNameText);
    t.Field("LeagueNumeral", &ValorRoadEntry::_leagueNumeralText);
    t.Field("SeasonReward", &ValorRoadEntry::_seasonRewardText);
    // The reward picture and the loader that fills it share their node.
    t.CustomLinked("Image", "node",
                   [](ValorRoadEntry& entry, const nlohmann::json& value, UiBuildContext& context) {
                       // Field ties one key to one member. This key has to set two, so the node is
                       // resolved by hand and asked for both components.
                       engine::GameObject* image = UiNodeValue(value, context);
                       entry._rewardImage = At<engine::ui::Image>(image);
                       entry._spriteLoader = At<ItemSpriteLoader>(image);
                   });
    t.Field("LorePanel", &ValorRoadEntry::_lorePanel);
    t.Field("CollectedMark", &ValorRoadEntry::_collectedMark);
    t.Field("LockedMark", &ValorRoadEntry::_lockedMark);
    t.Field("CollectNowMark", &ValorRoadEntry::_collectNowMark);
    t.Field("League", &ValorRoadEntry::_leagueMarker);
    AnimatorField(t, "Animator", &ValorRoadEntry::_animator);
}

// Builds on the common menu screen description, given this screen's id, and adds what the valor
// road needs. Only the list is required; a layout may leave out the other keys.
void DescribeValorRoadScreen(LayoutOf<ValorRoadMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::ValorRoad));
    t.Inject(&ValorRoadMenu::DataService);
    t.Inject(&ValorRoadMenu::PlayerCache);
    t.Inject(&ValorRoadMenu::ClientAPIService);
    t.Inject(&ValorRoadMenu::BlockingMessage);
    t.Inject(&ValorRoadMenu::Context);
    t.Inject(&ValorRoadMenu::TelemetryService);
    t.Inject(&ValorRoadMenu::CollectMilestoneSignal);
    t.Inject(&ValorRoadMenu::Localization);
    t.Inject(&ValorRoadMenu::Logger);
    t.OnBuild([](ValorRoadMenu& screen, UiBuildContext& context) {
        // The rows are the row layout's instances.
        screen.MakeRow = [&screen, layouts = std::weak_ptr<UiLayouts>(context.Injected<UiLayouts>())](
                             engine::Transform& parent) -> ValorRoadEntry* {
            // The layouts are held weakly, so once they are gone this returns no row instead of
            // keeping them alive. The screen is captured by reference, which holds because the
            // callback is stored in that same screen; a copy must not outlive it.
            const auto held = layouts.lock();
            // The layout name is read from the screen at this moment, not when the callback is
            // made, so it does not matter whether the Entry key is applied before or after the
            // build step.
            engine::GameObject* row = held ? held->Instantiate(screen._entryLayout, parent) : nullptr;
            // The component is looked for on the instance's own root object, so the layout named
            // by Entry needs a ValorRoadEntry on its top node; otherwise the caller gets nullptr.
            return row != nullptr ? row->GetComponent<ValorRoadEntry>() : nullptr;
        };
        // The collect spins the overlay layer's busy spinner; offline it is not sent.
        screen.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        screen.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                   context.Injected<data::UserSettingsData>());
    });
    t.Field("List", &ValorRoadMenu::_list).Required();
    // This key holds the name of a layout, not a reference to a node: MakeRow instantiates it once
    // for a row.
    t.Layout("Entry", &ValorRoadMenu::_entryLayout);
    t.Field("ScrollView", &ValorRoadMenu::_scrollView);
    t.Field("Viewport", &ValorRoadMenu::_viewport);
    t.Field("Content", &ValorRoadMenu::_content);
    t.Field("ValorSlider", &ValorRoadMenu::_valorSlider);
    t.Field("HighestValorSlider", &ValorRoadMenu::_highestValorSlider);
    t.Field("ValorText", &ValorRoadMenu::_valorText);
    t.Field("SpinnerTarget", &ValorRoadMenu::_spinnerTarget);
    SoundField(t, "CollectSound", &ValorRoadMenu::_collectAudioEvent);
    t.Field("InputBlocker", &ValorRoadMenu::_inputBlocker);
    t.Field("MaxEntriesToScroll", &ValorRoadMenu::_maxEntriesToScroll);
    t.Field("ScrollSecondsPerEntry", &ValorRoadMenu::_scrollSecondsPerEntry);
    t.Field("CollectScrollSecondsPerEntry", &ValorRoadMenu::_collectScrollSecondsPerEntry);
    // The test values are read from the layout like the other keys, so they can be set without
    // touching code.
    t.Field("TestMode", &ValorRoadMenu::_testMode);
    t.Field("TestValor", &ValorRoadMenu::_testValor);
    t.Field("TestValorHighest", &ValorRoadMenu::_testValorHighest);
    t.Field("TestLastMilestoneID", &ValorRoadMenu::_testLastMilestoneID);
}

// Reuses the valor road entry's description, which works because the season entry derives from
// that type. A season entry's layout therefore takes all the keys of a valor road entry plus the
// four below.
void DescribeSeasonRoadEntry(LayoutOf<SeasonRoadEntry>& t) {
    t.Include(&DescribeValorRoadEntry);
    t.Field("PremiumBacking", &SeasonRoadEntry::_premiumBacking);
    t.Field("CountLayout", &SeasonRoadEntry::_countLayout);
    t.Field("Count", &SeasonRoadEntry::_countText);
    t.Field("GatedMark", &SeasonRoadEntry::_gatedMark);
}

// One row of the season road holds two entries side by side, and the layout has to supply both.
// The skip button, the price, the tier number and the rest may be missing.
void DescribeSeasonRoadRow(LayoutOf<SeasonRoadEntryCouple>& t) {
    t.Field("Entry", &SeasonRoadEntryCouple::Entry).Required();
    t.Field("EntryPremium", &SeasonRoadEntryCouple::EntryPremium).Required();
    t.Field("SkipButton", &SeasonRoadEntryCouple::_skipButton);
    t.Field("SkipPrice", &SeasonRoadEntryCouple::_skipPriceText);
    t.Field("TierNumber", &SeasonRoadEntryCouple::_tierNumberText);
    t.Field("Skull", &SeasonRoadEntryCouple::_skullIcon);
    AnimatorField(t, "Animator", &SeasonRoadEntryCouple::_animator);
}

// The run's pop-up layer with the progression pop-ups' layouts registered (once per layer); nullptr
// without a layer.
OtherMenuSystem* ProgressionPopups(const std::weak_ptr<OverlayLayer>& overlays) {
    // Remembers the layer that already has the layouts, shared by the openers of all four pop-ups.
    // It is weak so that a finished run's layer can be destroyed; a new layer then compares
    // unequal and is registered afresh.
    static std::weak_ptr<OverlayLayer> registered;
    const auto held = overlays.lock();
    // Covers three cases: the layer is gone, it has no menu system, or the menu system was
    // destroyed in the engine while the layer itself is still held.
    if (!held || held->Menus == nullptr || !engine::IsAlive(held->Menus)) return nullptr;
    // An expired pointer locks to null and the held layer is not null here, so the first call and
    // a call after a layer change both enter. Later calls on the same layer skip the block, which
    // keeps a layout from being registered twice.
    if (registered.lock() != held) {
        // Whichever pop-up is opened first registers the whole group. A new progression pop-up
        // needs its line here before OpenProgressionPopup is used with its type.
        held->Menus->RegisterMenu<SeasonPassPopup>(SeasonPassPopup::Layout);
        held->Menus->RegisterMenu<NewSeasonPopup>(NewSeasonPopup::Layout);
        held->Menus->RegisterMenu<ChallengesPopup>(ChallengesPopup::Layout);
        held->Menus->RegisterMenu<RedeemChallengesPopup>(RedeemChallengesPopup::Layout);
        registered = held;
    }
    return held->Menus;
}

// Opens pop-up T on the run's pop-up layer.
template <class T>
std::function<T*()> OpenProgressionPopup(std::weak_ptr<OverlayLayer> overlays) {
    // The layer is looked up when the pop-up is opened, not when the opener is made, so an opener
    // can be built early and kept. It returns nullptr without a layer, which callers have to test
    // before they use the pop-up.
    return [overlays = std::move(overlays)]() -> T* {
        OtherMenuSystem* menus = ProgressionPopups(overlays);
        return menus != nullptr ? menus->Open<T>() : nullptr;
    };
}

// This pop-up is given the purchase service instead of the client API service, and with it a
// spinner but no test for the backend, unlike the other three pop-ups.
void DescribeSeasonPassPopup(LayoutOf<SeasonPassPopup>& t) {
    t.Inject(&SeasonPassPopup::RequestActiveMenuSignal);
    t.Inject(&SeasonPassPopup::DataService);
    t.Inject(&SeasonPassPopup::Purchases);
    t.Inject(&SeasonPassPopup::BlockingMessage);
    t.Inject(&SeasonPassPopup::Localization);
    t.OnBuild([](SeasonPassPopup& popup, UiBuildContext& context) {
        popup.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
    });
    t.Field("SeasonName", &SeasonPassPopup::_seasonNameText);
    t.Field("SeasonContent", &SeasonPassPopup::_seasonContentText);
    t.Field("ActivateButton", &SeasonPassPopup::_activateButton);
    t.Field("ActivateLabel", &SeasonPassPopup::_activateText);
    t.Field("ExitButton", &SeasonPassPopup::_exitButton);
    t.Field("SpinnerTarget", &SeasonPassPopup::_spinnerTarget);
}

// The pop-up sends its own request through the client API service, so it gets both the spinner and
// the test for whether the backend can be reached.
void DescribeNewSeasonPopup(LayoutOf<NewSeasonPopup>& t) {
    t.Inject(&NewSeasonPopup::PlayerCache);
    t.Inject(&NewSeasonPopup::ClientAPIService);
    t.Inject(&NewSeasonPopup::DataService);
    t.Inject(&NewSeasonPopup::ShowStoreFountainSignal);
    t.Inject(&NewSeasonPopup::Localization);
    t.OnBuild([](NewSeasonPopup& popup, UiBuildContext& context) {
        popup.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        // The test is built from the API service and the user's settings, the same pair that the
        // other screens and pop-ups here pass, so they agree on when the backend counts as
        // available.
        popup.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                  context.Injected<data::UserSettingsData>());
    });
    t.Field("League", &NewSeasonPopup::_leagueText);
    t.Field("Valor", &NewSeasonPopup::_valorText);
    t.Field("NoLeagueValor", &NewSeasonPopup::_noLeagueValorText);
    t.Field("Description", &NewSeasonPopup::_descriptionText);
    t.Field("Rewards", &NewSeasonPopup::_rewardsObject);
    t.Field("RewardsLabel", &NewSeasonPopup::_rewardsText);
    t.Field("Button", &NewSeasonPopup::_button);
    t.Field("ButtonLabel", &NewSeasonPopup::_buttonText);
    t.Field("SpinnerTarget", &NewSeasonPopup::_spinnerTarget);
}

// Follows the valor road screen's pattern with its own row type, and adds two openers for the
// pop-ups that belong to the season.
void DescribeSeasonRoadScreen(LayoutOf<SeasonRoadMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::SeasonRoad));
    t.Inject(&SeasonRoadMenu::DataService);
    t.Inject(&SeasonRoadMenu::PlayerCache);
    t.Inject(&SeasonRoadMenu::ClientAPIService);
    t.Inject(&SeasonRoadMenu::BlockingMessage);
    t.Inject(&SeasonRoadMenu::Context);
    t.Inject(&SeasonRoadMenu::TelemetryService);
    t.Inject(&SeasonRoadMenu::MessageBox);
    t.Inject(&SeasonRoadMenu::ServerTime);
    t.Inject(&SeasonRoadMenu::ApplicationReloadSignal);
    t.Inject(&SeasonRoadMenu::Localization);
    t.Inject(&SeasonRoadMenu::Logger);
    t.OnBuild([](SeasonRoadMenu& screen, UiBuildContext& context) {
        screen.MakeRow = [&screen, layouts = std::weak_ptr<UiLayouts>(context.Injected<UiLayouts>())](
                             engine::Transform& parent) -> SeasonRoadEntryCouple* {
            // Works as on the valor road: a weak hold on the layouts and a layout name read at the
            // call. Here the layout named by Entry needs a SeasonRoadEntryCouple on its top node,
            // so a layout for a single entry gives nullptr.
            const auto held = layouts.lock();
            engine::GameObject* row = held ? held->Instantiate(screen._entryLayout, parent) : nullptr;
            return row != nullptr ? row->GetComponent<SeasonRoadEntryCouple>() : nullptr;
        };
        screen.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        screen.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                   context.Injected<data::UserSettingsData>());
        // The wrapper drops the pointer that the opener returns. The screen only asks for the
        // pop-up to be shown, so nothing happens when there is no layer and no null test is
        // needed.
        screen.OpenSeasonPass =
            [open = OpenProgressionPopup<SeasonPassPopup>(context.Injected<OverlayLayer>())] { open(); };
        screen.OpenNewSeason =
            [open = OpenProgressionPopup<NewSeasonPopup>(context.Injected<OverlayLayer>())] { open(); };
    });
    // As on the valor road, the list is the only part a layout cannot leave out; it is what the
    // made rows are for.
    t.Field("List", &SeasonRoadMenu::_list).Required();
    t.Layout("Entry", &SeasonRoadMenu::_entryLayout);
    t.Field("ScrollView", &SeasonRoadMenu::_scrollView);
    t.Field("Viewport", &SeasonRoadMenu::_viewport);
    t.Field("Content", &SeasonRoadMenu::_content);
    t.Field("Header", &SeasonRoadMenu::_headerText);
    t.Field("Description", &SeasonRoadMenu::_descriptionText);
    t.Field("SeasonSlider", &SeasonRoadMenu::_seasonSlider);
    t.Field("TierSlider", &SeasonRoadMenu::_tierSlider);
    t.Field("TierText", &SeasonRoadMenu::_tierText);
    t.Field("NextTier", &SeasonRoadMenu::_nextTierText);
    t.Field("ResetTimer", &SeasonRoadMenu::_resetTimerText);
    t.Field("PassActivateBlock", &SeasonRoadMenu::_passActivateBlock);
    t.Field("PassActive", &SeasonRoadMenu::_passActiveObject);
    t.Field("PassButton", &SeasonRoadMenu::_passButton);
    t.Field("SpinnerTarget", &SeasonRoadMenu::_spinnerTarget);
    SoundField(t, "ButtonSound", &SeasonRoadMenu::_buttonAudioEvent);
    SoundField(t, "CollectSound", &SeasonRoadMenu::_collectAudioEvent);
    SoundField(t, "SkipSound", &SeasonRoadMenu::_skipAudioEvent);
    t.Field("InputBlocker", &SeasonRoadMenu::_inputBlocker);
    t.Field("MaxEntriesToScroll", &SeasonRoadMenu::_maxEntriesToScroll);
    t.Field("ScrollSecondsPerEntry", &SeasonRoadMenu::_scrollSecondsPerEntry);
    t.Field("CollectScrollSecondsPerEntry", &SeasonRoadMenu::_collectScrollSecondsPerEntry);
}

// The same component serves as a fixed row of the challenges pop-up and as a made row of the
// redeem pop-up. IsRewardEntry lets a layout say which it is, and the layout supplies the button
// that its use needs: skip for the one, claim for the other.
void DescribeChallengeListEntry(LayoutOf<ChallengeListEntry>& t) {
    t.Inject(&ChallengeListEntry::Localization);
    t.Field("IsRewardEntry", &ChallengeListEntry::_isRewardEntry);
    t.Field("TweenProgressTime", &ChallengeListEntry::_tweenProgressTime);
    AnimatorField(t, "Animator", &ChallengeListEntry::_animator);
    t.Field("Description", &ChallengeListEntry::_descriptionText);
    t.Field("Progress", &ChallengeListEntry::_progressText);
    t.Field("ProgressBar", &ChallengeListEntry::_progressBar);
    t.Field("PackGroup", &ChallengeListEntry::_packGroup);
    // The pack picture and the loader that fills it share their node.
    t.CustomLinked("PackImage", "node",
                   [](ChallengeListEntry& entry, const nlohmann::json& value, UiBuildContext& context) {
                       // Resolved by hand for the same reason as the road entry's picture: one key
                       // has to set two members from one node.
                       engine::GameObject* image = UiNodeValue(value, context);
                       entry._packImage = At<engine::ui::Image>(image);
                       entry._packLoader = At<ItemSpriteLoader>(image);
                   });
    t.Field("CurrencyGroup", &ChallengeListEntry::_currencyGroup);
    t.Field("CurrencyAmount", &ChallengeListEntry::_currencyText);
    t.Field("SkipButton", &ChallengeListEntry::_skipButton);
    t.Field("AlertBadge", &ChallengeListEntry::_alertBadge);
    t.Field("ClaimButton", &ChallengeListEntry::_claimButton);
}

// There is no MakeRow here, since the rows are part of the layout.
void DescribeChallengesPopup(LayoutOf<ChallengesPopup>& t) {
    t.Inject(&ChallengesPopup::PlayerCache);
    t.Inject(&ChallengesPopup::ServerTime);
    t.Inject(&ChallengesPopup::DataService);
    t.Inject(&ChallengesPopup::ClientAPIService);
    t.Inject(&ChallengesPopup::BlockingMessage);
    t.Inject(&ChallengesPopup::CurrencyView);
    t.Inject(&ChallengesPopup::Formatter);
    t.Inject(&ChallengesPopup::ChallengeProgressChangedSignal);
    t.Inject(&ChallengesPopup::Localization);
    t.OnBuild([](ChallengesPopup& popup, UiBuildContext& context) {
        // The spinner callback takes a target, and the pop-up has one for its replace panel,
        // filled by the ReplaceSpinnerTarget key below.
        popup.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        popup.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                  context.Injected<data::UserSettingsData>());
    });
    // The member is inherited from the pop-up base class. Naming it here lets the layout of this
    // pop-up decide for itself, apart from the redeem pop-up, which has the same key.
    t.Field("AllowExitByExternalTouch", &ChallengesPopup::AllowExitByExternalTouch);
    t.Field("Tabs", &ChallengesPopup::_tabs);
    t.Field("TabAlerts", &ChallengesPopup::_tabAlerts);
    // The key fills a vector, so the layout fixes how many challenges can be on show at once.
    t.Field("Rows", &ChallengesPopup::_rows);
    t.Field("Title", &ChallengesPopup::_titleText);
    t.Field("ResetTimer", &ChallengesPopup::_resetTimerText);
    t.Field("ExitButton", &ChallengesPopup::_exitButton);
    t.Field("ReplacePanel", &ChallengesPopup::_replacePanel);
    t.Field("ReplaceTimer", &ChallengesPopup::_replaceTimerText);
    t.Field("ReplaceConfirm", &ChallengesPopup::_replaceConfirmButton);
    t.Field("ReplaceCancel", &ChallengesPopup::_replaceCancelButton);
    t.Field("ReplaceCost", &ChallengesPopup::_replaceCostText);
    t.Field("ReplaceSpinnerTarget", &ChallengesPopup::_replaceSpinnerTarget);
    t.Field("IntroNextEntryDelay", &ChallengesPopup::_introNextEntryDelay);
}

// Unlike the challenges pop-up, this one makes its rows, because the number of completed
// challenges is not known in advance. RewardsContextHolder has no key and is not injected: the
// badge puts its own there after opening the pop-up.
void DescribeRedeemChallengesPopup(LayoutOf<RedeemChallengesPopup>& t) {
    t.Inject(&RedeemChallengesPopup::PlayerCache);
    t.Inject(&RedeemChallengesPopup::ClientAPIService);
    t.Inject(&RedeemChallengesPopup::RequestActiveMenuSignal);
    t.Inject(&RedeemChallengesPopup::DataService);
    t.Inject(&RedeemChallengesPopup::Formatter);
    t.Inject(&RedeemChallengesPopup::AccruedPlayerStats);
    t.Inject(&RedeemChallengesPopup::ShowStoreFountainSignal);
    t.Inject(&RedeemChallengesPopup::BlockingMessage);
    t.Inject(&RedeemChallengesPopup::Localization);
    t.OnBuild([](RedeemChallengesPopup& popup, UiBuildContext& context) {
        popup.MakeRow = [&popup, layouts = std::weak_ptr<UiLayouts>(context.Injected<UiLayouts>())](
                            engine::Transform& parent) -> ChallengeListEntry* {
            // If the layouts are gone or the instance has no ChallengeListEntry on its root
            // object, the pop-up gets nullptr instead of a row. The pop-up is captured by
            // reference, so this callback must not be used after it.
            const auto held = layouts.lock();
            engine::GameObject* row = held ? held->Instantiate(popup._entryLayout, parent) : nullptr;
            return row != nullptr ? row->GetComponent<ChallengeListEntry>() : nullptr;
        };
        popup.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        popup.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                  context.Injected<data::UserSettingsData>());
    });
    t.Field("AllowExitByExternalTouch", &RedeemChallengesPopup::AllowExitByExternalTouch);
    t.Field("List", &RedeemChallengesPopup::_list).Required();
    t.Layout("Entry", &RedeemChallengesPopup::_entryLayout);
    t.Field("ScrollView", &RedeemChallengesPopup::_scrollView);
    t.Field("ScrollBar", &RedeemChallengesPopup::_scrollBar);
    t.Field("ExitButton", &RedeemChallengesPopup::_exitButton);
    t.Field("SpinnerTarget", &RedeemChallengesPopup::_spinnerTarget);
    SoundField(t, "ClaimSound", &RedeemChallengesPopup::_claimSound);
}

// Clock is left unset, so a badge built from a layout runs on the engine's time. It gets no
// spinner either, as its refresh runs without a press.
void DescribeChallengesBadge(LayoutOf<HomeScreenChallengesBadge>& t) {
    t.Inject(&HomeScreenChallengesBadge::PlayerCache);
    t.Inject(&HomeScreenChallengesBadge::ServerTime);
    t.Inject(&HomeScreenChallengesBadge::ClientAPIService);
    t.Inject(&HomeScreenChallengesBadge::MainMenuActiveSignal);
    t.Inject(&HomeScreenChallengesBadge::LocalPlayerReadySignal);
    t.Inject(&HomeScreenChallengesBadge::OtherMenuClosedSignal);
    t.Inject(&HomeScreenChallengesBadge::Formatter);
    t.Inject(&HomeScreenChallengesBadge::ChallengeProgressChangedSignal);
    t.Inject(&HomeScreenChallengesBadge::Localization);
    t.OnBuild([](HomeScreenChallengesBadge& badge, UiBuildContext& context) {
        const auto overlays = context.Injected<OverlayLayer>();
        // Here the openers are stored as they are, with the pop-up they return, because the badge
        // goes on to choose the tab of one and to hand the rewards context to the other.
        badge.OpenChallenges = OpenProgressionPopup<ChallengesPopup>(overlays);
        badge.OpenRedeem = OpenProgressionPopup<RedeemChallengesPopup>(overlays);
        badge.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                  context.Injected<data::UserSettingsData>());
        // Without a party service the callback stays empty. The badge then does not poll, and its
        // button follows only the ready signal.
        if (const auto party = context.Injected<online::PartyService>())
            badge.SquadReady = [party = std::weak_ptr<online::PartyService>(party)] {
                const auto held = party.lock();
                // A vanished service, a player outside a party and a party without a local member
                // all give an empty value, which counts as not ready, so the button stays usable.
                // The badge calls this in each Tick, so the answer is read afresh and not stored.
                const auto local = held && held->IsLocalPlayerInParty() ? held->LocalMember() : std::nullopt;
                return local.has_value() && local->IsReady();
            };
    });
    t.Field("Body", &HomeScreenChallengesBadge::_bodyText);
    t.Field("Timer", &HomeScreenChallengesBadge::_timerText);
    t.Field("Button", &HomeScreenChallengesBadge::_viewButton);
    t.Field("NewMark", &HomeScreenChallengesBadge::_newChallengesMarker);
    t.Field("UnclaimedMark", &HomeScreenChallengesBadge::_unclaimedChallengesMarker);
    AnimatorField(t, "Animator", &HomeScreenChallengesBadge::_animator);
    t.Field("Progress", &HomeScreenChallengesBadge::_progressText);
    t.Field("ProgressBar", &HomeScreenChallengesBadge::_progressBar);
    SoundField(t, "ButtonSound", &HomeScreenChallengesBadge::_buttonSound);
    // Both the first wait after a refill and the later steps of the carousel use this value; the
    // member's default is 5 seconds.
    t.Field("CarouselCycleTime", &HomeScreenChallengesBadge::_carouselCycleTime);
}

}  // namespace

// The strings are what layouts refer to, and three differ from their class: ValorRoadMenu is
// ValorRoadScreen, SeasonRoadMenu is SeasonRoadScreen and HomeScreenChallengesBadge is
// HomeChallengesBadge. A class can be renamed freely, but changing a string breaks the layouts
// that use it.
void RegisterProgressionComponents(UiComponentRegistry& registry) {
    registry.Declare<ValorRoadEntry>("ValorRoadEntry", &DescribeValorRoadEntry);
    registry.Declare<ValorRoadMenu>("ValorRoadScreen", &DescribeValorRoadScreen);
    registry.Declare<SeasonRoadEntry>("SeasonRoadEntry", &DescribeSeasonRoadEntry);
    registry.Declare<SeasonRoadEntryCouple>("SeasonRoadEntryCouple", &DescribeSeasonRoadRow);
    registry.Declare<SeasonRoadMenu>("SeasonRoadScreen", &DescribeSeasonRoadScreen);
    registry.Declare<SeasonPassPopup>("SeasonPassPopup", &DescribeSeasonPassPopup);
    registry.Declare<NewSeasonPopup>("NewSeasonPopup", &DescribeNewSeasonPopup);
    registry.Declare<ChallengeListEntry>("ChallengeListEntry", &DescribeChallengeListEntry);
    registry.Declare<ChallengesPopup>("ChallengesPopup", &DescribeChallengesPopup);
    registry.Declare<RedeemChallengesPopup>("RedeemChallengesPopup", &DescribeRedeemChallengesPopup);
    registry.Declare<HomeScreenChallengesBadge>("HomeChallengesBadge", &DescribeChallengesBadge);
}

void ProgressionInstaller::InstallBindings(zarvo::IContainer& container) {
    // One formatter serves every challenge text of the run (the menus' and the match's).
    zarvo::BindMade<ChallengeDescriptionFormatter>(container, [](zarvo::IContainer& c) {
        auto formatter = std::make_shared<ChallengeDescriptionFormatter>();
        // The formatter's dependencies come from the same container, so the data service, the
        // localization and the log have to be bound there by the time the formatter is made.
        formatter->DataService = c.Get<data::IDataService>();
        formatter->Localization = c.Get<zarvo::ILocalization>();
        formatter->Logger = c.Get<zarvo::IZarvoLog>();
        return formatter;
    });
    // The alias makes the HUD's interface resolve to the formatter bound above. A separate binding
    // would create a second one.
    zarvo::BindAlias<hud::IChallengeDescriptionFormatter, ChallengeDescriptionFormatter>(container);
    // The context needs nothing from the container. Binding it here, rather than having a screen
    // create one, gives those who inject it the same object.
    zarvo::BindMade<ValorRoadContext>(
        container, [](zarvo::IContainer&) { return std::make_shared<ValorRoadContext>(); });
}

}  // namespace skyrend::ui
