/*
 * Describes to the layout builder how the profile, badges and medals screens, their tiles and
 * their graphs are filled in, and binds the view model behind the profile. Each describe function
 * ties layout keys to members of one component, lists the services to inject, and may add a build
 * hook for values that need a decision or a wrapper. RegisterProfileComponents hands these
 * functions to the registry under the names layouts use. ProfileInstaller works apart from them,
 * through the container, and shares with the profile screen the rule that the remote cache is
 * fetched only when a backend client exists.
 */
#include "ui/profile/ProfileComponents.h"

#include <memory>

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "data/caches/AlertService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/overlays/Spinner.h"
#include "ui/profile/CollectionScreens.h"
#include "ui/profile/ProfileGraphs.h"
#include "ui/profile/ProfileView.h"
#include "ui/profile/ProfileViewModel.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Only the look comes from the layout. The points are left out because KillDeathGraph::Graph
// writes them each time it draws.
void DescribeLineSegments(LayoutOf<UiLineSegments>& t) {
    t.Field("Color", &UiLineSegments::color);
    t.Field("Thickness", &UiLineSegments::Thickness);
    // Taken out of raycasts so that a line drawn across the graph does not catch pointer input
    // meant for something else.
    t.OnBuild([](UiLineSegments& line, UiBuildContext&) { line.raycastTarget = false; });
}

// Nodes and handles are paired by index, so both lists must be in the same order: handle 2 takes
// its colour from the value shown on slider 2. The handles and both lines are optional, and
// KillDeathGraph::Graph skips whichever are null.
void DescribeKillDeathGraph(LayoutOf<KillDeathGraph>& t) {
    t.Field("Nodes", &KillDeathGraph::NodeSliders).Required();
    t.Field("Handles", &KillDeathGraph::NodeHandles);
    t.Field("PositiveLine", &KillDeathGraph::PositiveLine);
    t.Field("NegativeLine", &KillDeathGraph::NegativeLine);
}

// One slot of the graph is the same index in all three lists, so they must be equally long and in
// the same order. WinLossGraph::Validate checks the length before drawing, but nothing checks the
// order.
void DescribeWinLossGraph(LayoutOf<WinLossGraph>& t) {
    t.Field("Wins", &WinLossGraph::WinBars).Required();
    t.Field("Losses", &WinLossGraph::LossBars).Required();
    t.Field("Ties", &WinLossGraph::TieBars).Required();
}

// No key here is marked required, so a layout may leave out parts of the panel, and code using
// these members has to allow for null.
void DescribeValorView(LayoutOf<ProfileValorView>& t) {
    t.Inject(&ProfileValorView::Localization);
    t.Field("CurrentValor", &ProfileValorView::CurrentValor);
    t.Field("HighestValor", &ProfileValorView::HighestValor);
    t.Field("CurrentLeague", &ProfileValorView::CurrentLeague);
    t.Field("RequiredValor", &ProfileValorView::RequiredValorPoints);
    t.Field("NotInALeague", &ProfileValorView::NotInALeague);
    t.Field("LeagueActive", &ProfileValorView::LeagueActiveLayout);
    t.Field("LeagueLocked", &ProfileValorView::LeagueLockedLayout);
    t.Field("ValorPoints", &ProfileValorView::ValorPointsLayout);
    t.Field("LeagueIcon", &ProfileValorView::LeagueIcon);
    t.Field("LeagueIconLocked", &ProfileValorView::LeagueIconLocked);
}

// Nothing on this screen is required, so one layout can show fewer statistics or clan controls
// than another. A new widget needs both a member in ProfileView and a key here; the key is the
// name the layout uses, so renaming it means changing the layouts as well.
void DescribeProfileScreen(LayoutOf<ProfileView>& t) {
    t.Include(MenuScreenAs(ScreenId::Profile));
    t.Inject(&ProfileView::BadgeAtlas);
    t.Inject(&ProfileView::MedalsAtlas);
    t.Inject(&ProfileView::RankAtlas);
    t.Inject(&ProfileView::LeagueAtlas);
    t.Inject(&ProfileView::CustomColors);
    t.Inject(&ProfileView::ViewModel);
    t.Inject(&ProfileView::MessageBox);
    t.Inject(&ProfileView::BlockingMessage);
    t.Inject(&ProfileView::DataService);
    t.Inject(&ProfileView::PlayerCache);
    t.Inject(&ProfileView::ClientAPIService);
    t.Inject(&ProfileView::Localization);
    t.Inject(&ProfileView::AlertService);
    // The remote cache depends on a condition, which the plain injections above cannot express, so
    // it is resolved in this hook. Without a backend client the member is left untouched, and
    // ProfileView has to work without it.
    t.OnBuild([](ProfileView& screen, UiBuildContext& context) {
        // The remote cache is made only over a backend client (none is bound offline).
        if (context.Injected<data::IClientAPIService>())
            screen.RemoteCache = context.Injected<data::RemoteCache>();
        // The screen receives a spinner made from the overlay layer instead of the layer itself;
        // the badges screen gets its spinner the same way.
        screen.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
    });
    t.Field("Rank", &ProfileView::_rankText);
    t.Field("RankImage", &ProfileView::_rankImage);
    t.Field("XP", &ProfileView::_xpText);
    t.Field("XPSlider", &ProfileView::_xpSlider);
    t.Field("Player", &ProfileView::_friendUI);
    t.Field("AddFriend", &ProfileView::_addFriendButton);
    t.Field("EditBadge", &ProfileView::_editBadgeButton);
    t.Field("BadgeButton", &ProfileView::_playerBadgeButton);
    t.Field("MedalsButton", &ProfileView::_medalsButton);
    t.Field("BadgesAlert", &ProfileView::_badgesAlertBadge);
    t.Field("MedalsAlert", &ProfileView::_medalsAlertBadge);
    t.Field("FullContent", &ProfileView::_fullUserContent);
    t.Field("Refreshing", &ProfileView::_refreshingFullUserContent);
    t.Field("Valor", &ProfileView::_profileValorView);
    t.Field("AcceptOptions", &ProfileView::_acceptOptionsContainer);
    t.Field("Accept", &ProfileView::_acceptFriendRequestButton);
    t.Field("Dismiss", &ProfileView::_dismissFriendRequestButton);
    t.Field("AlreadyFriends", &ProfileView::_alreadyFriendsLayout);
    t.Field("AddFriendSpinner", &ProfileView::_addFriendSpinnerTarget);
    t.Field("InviteSpinner", &ProfileView::_inviteToClanSpinnerTarget);
    t.Field("KickSpinner", &ProfileView::_kickSpinnerTarget);
    t.Field("Invite", &ProfileView::_inviteOrClanSearchButton);
    t.Field("AdminOptions", &ProfileView::_adminOptionsContainer);
    t.Field("Promote", &ProfileView::_clanPromoteButton);
    t.Field("Kick", &ProfileView::_clanKickButton);
    t.Field("ClanName", &ProfileView::_clanName);
    t.Field("ClanRole", &ProfileView::_clanMemberRole);
    t.Field("ClanTag", &ProfileView::_clanTag);
    t.Field("InClan", &ProfileView::_inClanLayout);
    t.Field("LockClan", &ProfileView::_lockClanLayout);
    t.Field("OutOfClan", &ProfileView::_outOfClanLayout);
    t.Field("BestMedal", &ProfileView::_bestMedalImage);
    t.Field("TopWeapon", &ProfileView::_topWeaponCard);
    t.Field("Rounds", &ProfileView::_roundsText);
    t.Field("Wins", &ProfileView::_winsText);
    t.Field("Losses", &ProfileView::_lossesText);
    t.Field("Ties", &ProfileView::_tiesText);
    t.Field("WinLossGraph", &ProfileView::_winLossGraph);
    t.Field("WinLossRatio", &ProfileView::_avgWinLossRatioText);
    t.Field("Kills", &ProfileView::_killsText);
    t.Field("Assists", &ProfileView::_assistsText);
    t.Field("Deaths", &ProfileView::_deathsText);
    t.Field("Accuracy", &ProfileView::_accuracyText);
    t.Field("KillDeathGraph", &ProfileView::_killDeathGraph);
    t.Field("KillDeathRatio", &ProfileView::_avgKillDeathRatioText);
    t.Field("BestScore", &ProfileView::_bestScoreNumberText);
    t.Field("MostKills", &ProfileView::_mostKillsNumberText);
    t.Field("TopStreak", &ProfileView::_topStreakNumberText);
    t.Field("MostMedals", &ProfileView::_mostMedalsNumberText);
    t.Field("ArmoryCompletion", &ProfileView::_armoryCompletionPercentageText);
    t.Field("ArmorySlider", &ProfileView::_armoryCompletionSlider);
    t.Field("TimePlayed", &ProfileView::_timePlayedText);
    SoundField(t, "ButtonSound", &ProfileView::_buttonPressed);
}

// Only the button is required. The image, marks, borders and spinner may be missing from a tile
// layout and then stay null, so whatever touches them must check first.
void DescribeBadgeEntry(LayoutOf<BadgeEntry>& t) {
    t.Field("Button", &BadgeEntry::Button).Required();
    t.Field("Image", &BadgeEntry::BadgeImage);
    t.Field("EquippedFrame", &BadgeEntry::EquippedFrame);
    t.Field("EquippedText", &BadgeEntry::EquippedText);
    t.Field("Selection", &BadgeEntry::SelectionMark);
    t.Field("Obtained", &BadgeEntry::ObtainedMark);
    t.Field("InnerBorder", &BadgeEntry::InnerBorder);
    t.Field("OuterBorder", &BadgeEntry::OuterBorder);
    t.Field("Spinner", &BadgeEntry::Spinner);
    t.Field("Alert", &BadgeEntry::AlertMark);
}

// Follows the badge tile, with count and name texts added. There are no equipped marks or spinner,
// because selecting a medal sends no request.
void DescribeMedalEntry(LayoutOf<MedalEntry>& t) {
    t.Field("Button", &MedalEntry::Button).Required();
    t.Field("Count", &MedalEntry::CountText);
    t.Field("Name", &MedalEntry::NameText);
    t.Field("Image", &MedalEntry::MedalImage);
    t.Field("Selection", &MedalEntry::SelectionMark);
    t.Field("Obtained", &MedalEntry::ObtainedMark);
    t.Field("Alert", &MedalEntry::AlertMark);
}

// One description serves both category views, since the name and list members live in their common
// base, CollectionCategoryView. A key added here therefore reaches badges and medals alike; one
// meant for a single kind needs its own function.
template <class View>
void DescribeCategory(LayoutOf<View>& t) {
    // The heading may be left out, but not the list root, which the view needs for its tiles.
    t.Field("Name", &View::NameText);
    t.Field("List", &View::ListRoot).Required();
}

// Besides the injected services this screen needs three callables, for the spinner, the service
// check and toasts, which the build hook makes. That keeps BadgesView free of the overlay layer,
// the transport type and the message service.
void DescribeBadgesScreen(LayoutOf<BadgesView>& t) {
    t.Include(MenuScreenAs(ScreenId::Badges));
    t.Inject(&BadgesView::DataService);
    t.Inject(&BadgesView::PlayerCache);
    t.Inject(&BadgesView::BadgeAtlas);
    t.Inject(&BadgesView::ClientAPIService);
    t.Inject(&BadgesView::CustomColors);
    t.Inject(&BadgesView::AlertService);
    t.Inject(&BadgesView::BadgeChangedSignal);
    t.Inject(&BadgesView::Layouts);
    t.Inject(&BadgesView::Localization);
    t.OnBuild([](BadgesView& screen, UiBuildContext& context) {
        screen.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        // Offline (the offline transport, or the offline setting) nothing would answer an equip.
        const auto api = context.Injected<data::IAPIService>();
        // A missing API service and the offline implementation both give false. The transport is
        // examined once, when the screen is built, so one bound later would not be noticed until
        // the screen is built again.
        const bool backend = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr;
        // The setting, unlike the transport, is read on each call through the captured pointer, so
        // switching offline mode takes effect while the screen exists. Without settings the
        // transport alone decides: a backend with null settings counts as available.
        screen.ServiceAvailable = [backend, settings = context.Injected<data::UserSettingsData>()] {
            return backend && !(settings && settings->OfflineMode);
        };
        // Held weakly so that the screen does not keep the message service alive. A toast
        // requested after the service is gone, or when none was injected, is dropped silently.
        screen.Toast = [toast = std::weak_ptr<vireo::IBlockingMessage>(
                            context.Injected<vireo::IBlockingMessage>())](const std::string& text) {
            if (const auto held = toast.lock()) held->Display(text, 1.5f);
        };
    });
    // Required because the tiles are shown inside these views; without them the screen would have
    // only its detail panel.
    t.Field("Categories", &BadgesView::_badgeCategoryViews).Required();
    // This is the name of a layout, not a reference to a built object: tiles are made from it on
    // demand. The member starts as "BadgeEntry".
    t.Layout("Entry", &BadgesView::_entryLayout);
    t.Field("SelectedImage", &BadgesView::_selectedBadgeImage);
    t.Field("InnerBorder", &BadgesView::_innerRarityBorderImage);
    t.Field("OuterBorder", &BadgesView::_outerRarityBorderImage);
    t.Field("Title", &BadgesView::_selectedBadgeTitleText);
    t.Field("Rarity", &BadgesView::_selectedBadgeRarityText);
    t.Field("Completion", &BadgesView::_badgeCompletionText);
    t.Field("EquippedText", &BadgesView::_equippedTextObject);
    // Pressing and equipping have separate sounds because an equip is confirmed only when the
    // server answers, which can be well after the press.
    SoundField(t, "ButtonSound", &BadgesView::_buttonPressAudioEvent);
    SoundField(t, "EquipSound", &BadgesView::_badgeEquippedAudioEvent);
}

// No build hook is needed here: medals are only displayed, so there is no request that would call
// for a spinner, a service check or a toast.
void DescribeMedalsScreen(LayoutOf<MedalsView>& t) {
    t.Include(MenuScreenAs(ScreenId::Medals));
    t.Inject(&MedalsView::DataService);
    t.Inject(&MedalsView::PlayerCache);
    t.Inject(&MedalsView::MedalsAtlas);
    t.Inject(&MedalsView::AlertService);
    t.Inject(&MedalsView::Layouts);
    t.Inject(&MedalsView::Localization);
    t.Field("Categories", &MedalsView::_medalCategoryViews).Required();
    // Works like the badge tile layout, with "MedalEntry" as the starting name.
    t.Layout("Entry", &MedalsView::_entryLayout);
    t.Field("Instructions", &MedalsView::_instructionsText);
    t.Field("SelectedImage", &MedalsView::_selectedMedalImage);
    t.Field("Title", &MedalsView::_selectedMedalTitleText);
    t.Field("Description", &MedalsView::_selectedMedalDescriptionText);
    t.Field("Count", &MedalsView::_selectedMedalCountText);
    t.Field("Completion", &MedalsView::_medalCompletionText);
    SoundField(t, "ButtonSound", &MedalsView::_buttonPressAudioEvent);
}

}  // namespace

// The describe functions are local to this file, so a component missing from this list cannot be
// used by layouts. The strings are the names layouts refer to; renaming a class leaves them valid,
// while changing a string breaks the layouts that use it.
void RegisterProfileComponents(UiComponentRegistry& registry) {
    registry.Declare<BadgeEntry>("BadgeEntry", &DescribeBadgeEntry);
    registry.Declare<MedalEntry>("MedalEntry", &DescribeMedalEntry);
    // The shared template is instantiated once per view type, giving each registration a function
    // with the matching signature.
    registry.Declare<BadgeCategoryView>("BadgeCategory", &DescribeCategory<BadgeCategoryView>);
    registry.Declare<MedalCategoryView>("MedalCategory", &DescribeCategory<MedalCategoryView>);
    registry.Declare<BadgesView>("BadgesScreen", &DescribeBadgesScreen);
    registry.Declare<MedalsView>("MedalsScreen", &DescribeMedalsScreen);
    registry.Declare<UiLineSegments>("LineSegments", &DescribeLineSegments);
    registry.Declare<KillDeathGraph>("KillDeathGraph", &DescribeKillDeathGraph);
    registry.Declare<WinLossGraph>("WinLossGraph", &DescribeWinLossGraph);
    registry.Declare<ProfileValorView>("ProfileValorView", &DescribeValorView);
    registry.Declare<ProfileView>("ProfileScreen", &DescribeProfileScreen);
}

// Binds a single construction recipe for the view model, under its concrete type and its
// interface.
void ProfileInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<ProfileViewModel>(container, [](zarvo::IContainer& c) {
        // The model is created empty and its services are assigned as members, so a service added
        // to ProfileViewModel must also be assigned here or it stays unset.
        auto model = std::make_shared<ProfileViewModel>();
        model->DataService = c.Get<data::IDataService>();
        model->PlayerCache = c.Get<data::PlayerCache>();
        // The remote cache is made only over a backend client (none is bound offline).
        if (c.Get<data::IClientAPIService>()) model->RemoteCache = c.Get<data::RemoteCache>();
        model->Logger = c.Get<zarvo::IZarvoLog>();
        model->ClientAPIService = c.Get<data::ClientAPIService>();
        model->BlockingMessage = c.Get<vireo::IBlockingMessage>();
        // Must stay after the assignments: anything set below this call would still be missing
        // while Initialize runs.
        model->Initialize();
        return model;
    });
    // Lets users depend on IProfileViewModel alone; the alias points to the binding above instead
    // of repeating the recipe.
    zarvo::BindAlias<IProfileViewModel, ProfileViewModel>(container);
}

}  // namespace skyrend::ui
