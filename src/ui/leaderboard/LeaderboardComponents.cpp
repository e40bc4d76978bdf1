/*
 * Connects the leaderboard's classes to the layout system and the container. Each Describe
 * function ties the names a layout uses to members of one class and lists the services to inject;
 * RegisterLeaderboardComponents then declares each class under its layout name with its function.
 * Apart from that, LeaderboardInstaller builds the data context the screen takes in through its
 * Context member, filling it from the container and giving it a test for whether a backend can
 * answer.
 */
#include "ui/leaderboard/LeaderboardComponents.h"

#include <memory>

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/leaderboard/LeaderboardContext.h"
#include "ui/leaderboard/LeaderboardRows.h"
#include "ui/leaderboard/LeaderboardView.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/Spinner.h"
#include "ui/social/SocialSearch.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// The names in quotes are what layouts write, so changing one means changing the layouts that use
// it; the member behind it can be renamed freely.
void DescribeTopRank(LayoutOf<TopRankWidget>& t) {
    t.Field("Text", &TopRankWidget::Text);
    t.Field("Background", &TopRankWidget::Background);
}

// Tab is the one required field, as it is the button that raises EntrySelected. Populate tests
// Thumbnail and TopRank for null, so a row layout can do without them.
void DescribeSideBarEntry(LayoutOf<SocialSideBarListEntry>& t) {
    t.Field("Tab", &SocialSideBarListEntry::Tab).Required();
    t.Field("Selected", &SocialSideBarListEntry::SelectedMark);
    t.Field("Title", &SocialSideBarListEntry::Title);
    t.Field("Thumbnail", &SocialSideBarListEntry::Thumbnail);
    t.Field("VersusFallback", &SocialSideBarListEntry::VersusFallbackSprite);
    t.Field("VersusIcon", &SocialSideBarListEntry::VersusIcon);
    t.Field("SurvivalIcon", &SocialSideBarListEntry::SurvivalIcon);
    t.Field("TopRank", &SocialSideBarListEntry::TopRank);
}

// Layouts and RowLayout work as a pair: the side bar instantiates the layout named by "Row" under
// List whenever it has more tabs than rows. The root of that layout must carry a
// SocialSideBarListEntry, since the side bar looks for the component on the object it gets back.
void DescribeSideBar(LayoutOf<SocialMenuSideBarContent>& t) {
    t.Inject(&SocialMenuSideBarContent::Layouts);
    t.Field("List", &SocialMenuSideBarContent::ListRoot).Required();
    t.Layout("Row", &SocialMenuSideBarContent::RowLayout);
}

// BadgeAtlas turns the profile's BadgeID into a sprite when the row is filled. Note which value
// lands where: Populate writes the win ratio to the "Wins" label and the score to the "Ratio"
// label.
void DescribeGameModeEntry(LayoutOf<SocialGameModeListEntry>& t) {
    t.Inject(&SocialGameModeListEntry::BadgeAtlas);
    t.Inject(&SocialGameModeListEntry::Logger);
    t.Field("Rank", &SocialGameModeListEntry::LeaderboardRankText);
    t.Field("Name", &SocialGameModeListEntry::PlayerName);
    t.Field("Level", &SocialGameModeListEntry::PlayerLevel);
    t.Field("Badge", &SocialGameModeListEntry::PlayerBadge);
    t.Field("ClanTag", &SocialGameModeListEntry::ClanTag);
    t.Field("Games", &SocialGameModeListEntry::GamesText);
    t.Field("Wins", &SocialGameModeListEntry::WinsText);
    t.Field("Ratio", &SocialGameModeListEntry::RatioText);
    t.Field("PlayerMark", &SocialGameModeListEntry::PlayerMark);
    t.Field("ProfileButton", &SocialGameModeListEntry::EntryPopUpButton);
    t.Field("Spinner", &SocialGameModeListEntry::Spinner);
}

// The four slot lists run in parallel: index k in each belongs to the same player. Slots decides
// how many players can be shown, and a shorter list of badges, names or clan tags just leaves that
// part out for the later slots.
void DescribeSurvivalEntry(LayoutOf<SocialSurvivalListEntry>& t) {
    t.Inject(&SocialSurvivalListEntry::BadgeAtlas);
    t.Field("Rank", &SocialSurvivalListEntry::LeaderboardRankText);
    t.Field("Waves", &SocialSurvivalListEntry::WavesText);
    t.Field("Time", &SocialSurvivalListEntry::TimeText);
    t.Field("Score", &SocialSurvivalListEntry::ScoreText);
    t.Field("PlayerMark", &SocialSurvivalListEntry::PlayerMark);
    t.Field("Slots", &SocialSurvivalListEntry::Slots);
    t.Field("SlotBadges", &SocialSurvivalListEntry::SlotBadges);
    t.Field("SlotNames", &SocialSurvivalListEntry::SlotNames);
    t.Field("SlotClanTags", &SocialSurvivalListEntry::SlotClanTags);
}

void DescribeCountdown(LayoutOf<SeasonCountdownClock>& t) {
    t.Inject(&SeasonCountdownClock::Localization);
    t.Field("Text", &SeasonCountdownClock::TimeText);
}

// "Clock" is the SeasonCountdownClock component, while "Countdown" is a separate member,
// CountdownLayout, so a layout names the two on their own.
void DescribeSeasonView(LayoutOf<SeasonView>& t) {
    t.Inject(&SeasonView::DataService);
    t.Inject(&SeasonView::Localization);
    t.Field("Type", &SeasonView::TypeText);
    t.Field("Name", &SeasonView::NameText);
    t.Field("Countdown", &SeasonView::CountdownLayout);
    t.Field("Clock", &SeasonView::Clock);
    t.Field("InfoButton", &SeasonView::InfoButton);
    t.Field("InfoDialog", &SeasonView::InfoDialog);
    t.Field("InfoText", &SeasonView::InfoText);
}

// Starts from the shared menu screen description for ScreenId::Leaderboard and adds what this
// screen needs. SideBar and Results are the two required parts.
void DescribeLeaderboardScreen(LayoutOf<LeaderboardView>& t) {
    t.Include(MenuScreenAs(ScreenId::Leaderboard));
    t.Inject(&LeaderboardView::Context);
    t.Inject(&LeaderboardView::ServerTime);
    // Done in a build step and not with Inject because the request is conditional: the remote
    // cache is asked for only when a backend client is bound. Without one, screen.RemoteCache is
    // left as it was. The installer below applies the same condition to the context.
    t.OnBuild([](LeaderboardView& screen, UiBuildContext& context) {
        if (context.Injected<data::IClientAPIService>())
            screen.RemoteCache = context.Injected<data::RemoteCache>();
    });
    t.Inject(&LeaderboardView::PlayerCache);
    t.Inject(&LeaderboardView::DataService);
    t.Inject(&LeaderboardView::MapThumbAtlas);
    t.Inject(&LeaderboardView::GameModeSpriteAtlas);
    t.Inject(&LeaderboardView::Localization);
    t.Inject(&LeaderboardView::Toast);
    t.Field("VersusTab", &LeaderboardView::_versusTab);
    t.Field("SurvivalTab", &LeaderboardView::_survivalTab);
    t.Field("VersusSelected", &LeaderboardView::_versusSelected);
    t.Field("SurvivalSelected", &LeaderboardView::_survivalSelected);
    t.Field("SubTabs", &LeaderboardView::_subTabs);
    t.Field("SubTabsSelected", &LeaderboardView::_subTabSelected);
    t.Field("Content", &LeaderboardView::_mainContent);
    t.Field("Loading", &LeaderboardView::_loadingGroup);
    t.Field("SubTabRow", &LeaderboardView::_subTabRow);
    t.Field("Season", &LeaderboardView::_seasonView);
    t.Field("SideBarHeader", &LeaderboardView::_sideBarHeader);
    t.Field("SideBar", &LeaderboardView::_sideBar).Required();
    t.Field("Results", &LeaderboardView::_resultList).Required();
    t.Field("NoContents", &LeaderboardView::_noContentsGroup);
    t.Field("NotInClan", &LeaderboardView::_notInClanEntry);
    SoundField(t, "MainTabSound", &LeaderboardView::_mainTabSound);
    SoundField(t, "SideBarTabSound", &LeaderboardView::_sideBarTabSound);
    SoundField(t, "SubTabSound", &LeaderboardView::_subTabSound);
}

}  // namespace

// The quoted names often differ from the class names, for example SocialGameModeListEntry is
// "LeaderboardGameModeEntry"; layouts must use the quoted one.
void RegisterLeaderboardComponents(UiComponentRegistry& registry) {
    registry.Declare<TopRankWidget>("TopRankWidget", &DescribeTopRank);
    registry.Declare<SocialSideBarListEntry>("LeaderboardSideBarEntry", &DescribeSideBarEntry);
    registry.Declare<SocialMenuSideBarContent>("LeaderboardSideBar", &DescribeSideBar);
    registry.Declare<SocialGameModeListEntry>("LeaderboardGameModeEntry", &DescribeGameModeEntry);
    registry.Declare<SocialSurvivalListEntry>("LeaderboardSurvivalEntry", &DescribeSurvivalEntry);
    registry.Declare<SeasonCountdownClock>("SeasonCountdownClock", &DescribeCountdown);
    registry.Declare<SeasonView>("SeasonView", &DescribeSeasonView);
    registry.Declare<LeaderboardView>("LeaderboardScreen", &DescribeLeaderboardScreen);
}

// Each context is bound as its concrete class with a maker, then aliased to its interface, so
// callers can depend on ILeaderboardContext or ISeasonContext alone.
void LeaderboardInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<LeaderboardContext>(container, [](zarvo::IContainer& c) {
        auto context = std::make_shared<LeaderboardContext>();
        // The services are stored without a test, because LeaderboardContext checks each one for
        // null before it uses it.
        context->ClientAPIService = c.Get<data::ClientAPIService>();
        context->PlayerCache = c.Get<data::PlayerCache>();
        context->ServerTime = c.Get<data::ServerTime>();
        context->DataService = c.Get<data::IDataService>();
        // The remote cache is made only over a backend client (none is bound offline).
        if (c.Get<data::IClientAPIService>()) context->RemoteCache = c.Get<data::RemoteCache>();
        context->Logger = c.Get<zarvo::IZarvoLog>();
        // Offline (the offline transport, or the offline setting) nothing would answer.
        const auto api = c.Get<data::IAPIService>();
        // Settled once, when the context is made: false if no transport is bound or if the bound
        // one is an OfflineAPIService.
        const bool backend = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr;
        // The settings object is captured, not its flag, so OfflineMode is read on each call and a
        // change takes effect at the next refresh. With a backend and no settings object the
        // answer is true; without a backend it is false whatever the setting says.
        context->ServiceAvailable = [backend, settings = c.Get<data::UserSettingsData>()] {
            return backend && !(settings && settings->OfflineMode);
        };
        return context;
    });
    zarvo::BindAlias<ILeaderboardContext, LeaderboardContext>(container);
    // Starts with no reward notice: LastSeasonData returns null until SetLastSeasonData is called.
    zarvo::BindMade<SeasonContext>(container,
                                   [](zarvo::IContainer&) { return std::make_shared<SeasonContext>(); });
    zarvo::BindAlias<ISeasonContext, SeasonContext>(container);
}

}  // namespace skyrend::ui
