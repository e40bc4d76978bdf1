/*
 * Describes the social rows, panels, screens and pop-ups to the UI layout system: which names a
 * layout may use, which member each name fills, and which services are handed in.
 * RegisterSocialScreenComponents is the way in; it pairs each component's layout name with one of
 * the Describe functions. Inject and Field cover direct assignments, while OnBuild callbacks
 * handle what needs a condition, a fallback or a wrapped call. The member names are free to
 * change, but the quoted names are shared with the layouts and have to change together with them.
 */
#include "ui/social/SocialScreenComponents.h"

#include <memory>

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IVireoService.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/leaderboard/LeaderboardRows.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/social/ClanTag.h"
#include "ui/social/FriendInvitePopup.h"
#include "ui/social/NameChangeMenu.h"
#include "ui/social/SocialMenu.h"
#include "ui/social/SocialRows.h"
#include "ui/social/SocialSearch.h"
#include "ui/social/SocialShare.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// The remote cache is made only over a backend client (none is bound offline).
std::shared_ptr<data::RemoteCache> OnlineRemoteCache(UiBuildContext& context) {
    // The client is asked for first, so offline the cache is not even requested. Everything filled
    // from here can therefore be null and has to be tested before use.
    return context.Injected<data::IClientAPIService>() ? context.Injected<data::RemoteCache>() : nullptr;
}

// The names a layout may give as a tab button's target. They are plain text apart from the
// enumerators, so renaming an enumerator leaves the layouts valid, while a new tab needs its own
// entry here.
std::vector<std::pair<std::string, SocialMenuTab>> TabChoices() {
    return {{"MainTabFriends", SocialMenuTab::MainTabFriends},
            {"MainTabClan", SocialMenuTab::MainTabClan},
            {"FriendsList", SocialMenuTab::FriendsList},
            {"FriendsSuggested", SocialMenuTab::FriendsSuggested},
            {"FriendsInvites", SocialMenuTab::FriendsInvites},
            {"ClanMembersList", SocialMenuTab::ClanMembersList},
            {"ClanSuggested", SocialMenuTab::ClanSuggested},
            {"ClanRequests", SocialMenuTab::ClanRequests},
            {"ClanInvites", SocialMenuTab::ClanInvites},
            {"ChooseAutomatically", SocialMenuTab::ChooseAutomatically}};
}

// No part is marked required, in line with the row's rule that any reference may be missing.
// Several names differ from their members: "PopUpButton" fills EntryPopUpButton and "RankText"
// fills LeaderboardRankText, so search for the quoted name when tracing a layout.
void DescribePlayerEntry(LayoutOf<SocialPlayerListEntry>& t) {
    t.Inject(&SocialPlayerListEntry::_customColors);
    t.Inject(&SocialPlayerListEntry::BadgeAtlas);
    t.Inject(&SocialPlayerListEntry::ClanAtlas);
    t.Inject(&SocialPlayerListEntry::LeagueAtlas);
    t.Inject(&SocialPlayerListEntry::Localization);
    t.Field("Name", &SocialPlayerListEntry::PlayerName);
    t.Field("Level", &SocialPlayerListEntry::PlayerLevel);
    t.Field("Valor", &SocialPlayerListEntry::PlayerValor);
    t.Field("RoleText", &SocialPlayerListEntry::_clanRoleText);
    t.Field("RankText", &SocialPlayerListEntry::LeaderboardRankText);
    t.Field("StatusText", &SocialPlayerListEntry::_presenceStatusText);
    t.Field("RequestText", &SocialPlayerListEntry::RequestText);
    t.Field("Badge", &SocialPlayerListEntry::PlayerBadge);
    t.Field("BadgeRarity", &SocialPlayerListEntry::_badgeRarityImage);
    t.Field("League", &SocialPlayerListEntry::_leagueImage);
    // Unlike the pointers around them, the three colours start with usable values in the row
    // itself.
    t.Field("InBattleColor", &SocialPlayerListEntry::_inBattleColor);
    t.Field("OfflineColor", &SocialPlayerListEntry::_offlineColor);
    t.Field("OnlineColor", &SocialPlayerListEntry::_onlineColor);
    t.Field("SpectateButton", &SocialPlayerListEntry::SpectateButton);
    // Despite its name, _spectateGameButton is a plain game object; the part that can be pressed
    // is SpectateButton. The layout name says "Group" to keep the two apart.
    t.Field("SpectateGroup", &SocialPlayerListEntry::_spectateGameButton);
    t.Field("RejectButton", &SocialPlayerListEntry::RejectButton);
    t.Field("AcceptButton", &SocialPlayerListEntry::AcceptButton);
    t.Field("AddFriendButton", &SocialPlayerListEntry::AddFriendButton);
    t.Field("PopUpButton", &SocialPlayerListEntry::EntryPopUpButton);
    t.Field("ProfileButton", &SocialPlayerListEntry::ProfileButton);
    t.Field("RemoveFriendButton", &SocialPlayerListEntry::RemoveFriendButton);
    t.Field("ClanTag", &SocialPlayerListEntry::Tag);
    t.Field("ClanTagGroup", &SocialPlayerListEntry::ClanTagGroup);
    t.Field("StatusContainer", &SocialPlayerListEntry::StatusContainer);
    t.Field("ClanMemberRole", &SocialPlayerListEntry::ClanMemberRole);
    t.Field("RequestContainer", &SocialPlayerListEntry::RequestContainer);
    t.Field("RejectAcceptContainer", &SocialPlayerListEntry::RejectAcceptContainer);
    t.Field("SendFriendRequestContainer", &SocialPlayerListEntry::SendFriendRequestContainer);
    t.Field("LeaderboardRanking", &SocialPlayerListEntry::LeaderboardRanking);
    t.Field("PresenceStatus", &SocialPlayerListEntry::PresenceStatus);
    t.Field("PopUpMenu", &SocialPlayerListEntry::PopUpMenu);
    t.Field("Spinner", &SocialPlayerListEntry::Spinner);
    t.Field("RankMark", &SocialPlayerListEntry::RankMark);
    t.Field("LocalMark", &SocialPlayerListEntry::LocalMark);
}

// Shares many names with the player row, such as "Valor", "RankText" and "LocalMark", but not all:
// the presence line is "PresenceText" here and "StatusText" there. Check the names when a layout
// block is copied from one row to the other.
void DescribeClanEntry(LayoutOf<SocialClanListEntry>& t) {
    t.Inject(&SocialClanListEntry::_customColors);
    t.Inject(&SocialClanListEntry::ClanAtlas);
    t.Field("Name", &SocialClanListEntry::_nameText);
    t.Field("Valor", &SocialClanListEntry::_clanValorText);
    t.Field("MemberCount", &SocialClanListEntry::MemberCountText);
    t.Field("PresenceText", &SocialClanListEntry::PresenceText);
    t.Field("InviteText", &SocialClanListEntry::InviteText);
    t.Field("RankText", &SocialClanListEntry::LeaderboardRankText);
    t.Field("ClanTag", &SocialClanListEntry::_clanTag);
    t.Field("RequestContainer", &SocialClanListEntry::RequestContainer);
    t.Field("MembersContainer", &SocialClanListEntry::MembersContainers);
    t.Field("LeaderboardRanking", &SocialClanListEntry::LeaderboardRanking);
    t.Field("AcceptButton", &SocialClanListEntry::_acceptButton);
    t.Field("RejectButton", &SocialClanListEntry::_rejectButton);
    t.Field("ProfileButton", &SocialClanListEntry::_clanProfileButton);
    t.Field("Spinner", &SocialClanListEntry::Spinner);
    t.Field("RankMark", &SocialClanListEntry::RankMark);
    t.Field("LocalMark", &SocialClanListEntry::LocalMark);
}

void DescribeTabToggle(LayoutOf<SocialMenuTabToggle>& t) {
    // Takes its value from TabChoices instead of a number, so layouts do not depend on the enum's
    // numbering. The toggle itself starts at FriendsList.
    t.Enum("Target", &SocialMenuTabToggle::TargetTab, TabChoices());
    t.Field("Text", &SocialMenuTabToggle::TabText);
    // The only part the toggle cannot do without; text, panel and selected mark may be left out.
    t.Field("Button", &SocialMenuTabToggle::_button).Required();
    t.Field("Panel", &SocialMenuTabToggle::_panel);
    t.Field("Selected", &SocialMenuTabToggle::_selectedMark);
}

void DescribeResultsList(LayoutOf<SocialSearchResultsList>& t) {
    t.Inject(&SocialSearchResultsList::Layouts);
    // These two cannot be plain injections: the cache depends on a backend client being bound, and
    // the spinner is made from the overlay layer instead of being injected itself.
    t.OnBuild([](SocialSearchResultsList& list, UiBuildContext& context) {
        list.RemoteCache = OnlineRemoteCache(context);
        list.BusySpinner = OverlaySpinner(context.Injected<OverlayLayer>());
    });
    t.Inject(&SocialSearchResultsList::RequestActiveMenuSignal);
    t.Inject(&SocialSearchResultsList::PlayerCache);
    t.Inject(&SocialSearchResultsList::DataService);
    t.Inject(&SocialSearchResultsList::Message);
    t.Inject(&SocialSearchResultsList::Localization);
    t.Field("ShowRankings", &SocialSearchResultsList::ShowLeaderboardRankings);
    t.Field("Pinned", &SocialSearchResultsList::PinnedParent);
    t.Field("Players", &SocialSearchResultsList::PlayerList);
    t.Field("Clans", &SocialSearchResultsList::ClanList);
    t.Field("Survival", &SocialSearchResultsList::SurvivalList);
    t.Field("GameModes", &SocialSearchResultsList::GameModeList);
    // One row layout for each of the four lists above: "Players" goes with "PlayerRow", "Clans"
    // with "ClanRow", "Survival" with "SurvivalRow" and "GameModes" with "GameModeRow". A new kind
    // of list needs both entries.
    t.Layout("PlayerRow", &SocialSearchResultsList::PlayerRowLayout);
    t.Layout("ClanRow", &SocialSearchResultsList::ClanRowLayout);
    t.Layout("SurvivalRow", &SocialSearchResultsList::SurvivalRowLayout);
    t.Layout("GameModeRow", &SocialSearchResultsList::GameModeRowLayout);
}

void DescribeSearch(LayoutOf<SocialSearch>& t) {
    // Goes through OnlineRemoteCache for the same reason as the results list: offline the panel is
    // built with a null cache.
    t.OnBuild(
        [](SocialSearch& panel, UiBuildContext& context) { panel.RemoteCache = OnlineRemoteCache(context); });
    t.Inject(&SocialSearch::APIService);
    t.Inject(&SocialSearch::Message);
    t.Inject(&SocialSearch::Localization);
    // Results, input and search button are the required core of the panel. The list views, the
    // empty view and the texts are optional.
    t.Field("Results", &SocialSearch::Results).Required();
    t.Field("Input", &SocialSearch::Input).Required();
    t.Field("SearchButton", &SocialSearch::SearchButton).Required();
    t.Field("PlayerListView", &SocialSearch::PlayerListView);
    t.Field("ClanListView", &SocialSearch::ClanListView);
    t.Field("EmptyView", &SocialSearch::EmptyView);
    t.Field("EmptyText", &SocialSearch::EmptyText);
    t.Field("Header", &SocialSearch::HeaderText);
    SoundField(t, "ButtonSound", &SocialSearch::_buttonSound);
}

// The screen adds just one part of its own to the included menu screen description: the search
// panel, which is required because everything to do with searching is described there.
void DescribeSearchScreen(LayoutOf<SocialSearchMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::SocialSearch));
    t.Field("Panel", &SocialSearchMenu::_panel).Required();
}

// Services are split between two owners: those injected here go to the screen, those set in the
// build callback go to its model. A service needed by both has to be supplied in both places.
void DescribeSocialScreen(LayoutOf<SocialMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::Social));
    t.Inject(&SocialMenu::Layouts);
    t.Inject(&SocialMenu::DataService);
    t.Inject(&SocialMenu::ServerTime);
    t.Inject(&SocialMenu::ClanAtlas);
    t.Inject(&SocialMenu::Palette);
    t.OnBuild([](SocialMenu& screen, UiBuildContext& context) {
        // Taken by reference, so the assignments below reach the screen's own model; a copy would
        // be filled and then lost.
        SocialMenuModel& model = screen.Model();
        model.PlayerCache = context.Injected<data::PlayerCache>();
        model.RemoteCache = OnlineRemoteCache(context);
        model.APIService = context.Injected<data::ClientAPIService>();
        model.Toast = context.Injected<IMenuToast>();
        model.MessageBox = context.Injected<app::IMessageBox>();
        model.Localization = context.Injected<zarvo::ILocalization>();
        model.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
        model.Share = context.Injected<platform::INativeShareService>();
        // Without a native share service the model gets a FriendLinkToast, so Share is never left
        // null. The fallback takes model.Toast as it is at this moment, so the toast has to be
        // assigned before this line.
        if (!model.Share) model.Share = std::make_shared<FriendLinkToast>(model.Toast);
        // Without settings the link base keeps the value the model started with.
        if (const auto settings = context.Injected<data::APISettings>())
            model.ShareLinkBase = settings->ShareLinkBaseAddress;
        model.BusySpinner = OverlaySpinner(context.Injected<OverlayLayer>());
        // JoinServer is assigned only when the service is bound, so whoever calls it must first
        // check that it is set.
        if (const auto vireo = context.Injected<vireo::IVireoService>())
            model.JoinServer = [weak =
                                    std::weak_ptr<vireo::IVireoService>(vireo)](const std::string& server) {
                if (const auto held = weak.lock()) held->ConnectWithServerID(server);
            };
    });
    t.Field("MainTabs", &SocialMenu::_mainTabButtons);
    t.Field("SubTabs", &SocialMenu::_subTabButtons);
    t.Field("Badge", &SocialMenu::_inviteAlertBadge);
    t.Field("BadgeText", &SocialMenu::_inviteAlertBadgeText);
    t.Field("Spinner", &SocialMenu::_spinnerTarget);
    t.Field("FriendsPanel", &SocialMenu::_friendsPanel);
    t.Field("ClanlessPanel", &SocialMenu::_clanlessPanel);
    t.Field("InClanPanel", &SocialMenu::_inClanPanel);
    t.Field("TopButtons", &SocialMenu::_topButtonsContainer);
    t.Field("ClanName", &SocialMenu::_clanNameText);
    t.Field("ClanMotto", &SocialMenu::_clanMottoText);
    t.Field("ClanMembers", &SocialMenu::_clanMembersText);
    t.Field("ClanTag", &SocialMenu::_clanTag);
    t.Field("SearchButtonText", &SocialMenu::_leftPanelSearchButtonText);
    t.Field("ListPanel", &SocialMenu::_scrollListPanel);
    t.Field("ClanLocked", &SocialMenu::_clanPanelLockedLayout);
    t.Field("Header", &SocialMenu::_scrollHeaderText);
    t.Field("Empty", &SocialMenu::_emptyList);
    t.Field("EmptyText", &SocialMenu::_emptyListText);
    t.Field("EmptyButton", &SocialMenu::_emptyListButon);
    t.Field("EmptyButtonText", &SocialMenu::_emptyListButonText);
    t.Field("EmptyFriendPicture", &SocialMenu::_emptyFriendSprite);
    t.Field("EmptyClanPicture", &SocialMenu::_emptyClanSprite);
    // The two lists are the only parts this function itself marks as required. Their surrounding
    // views, the empty state and the buttons may be absent, so code using those has to allow for
    // null.
    t.Field("Players", &SocialMenu::_playerList).Required();
    t.Field("Clans", &SocialMenu::_clanList).Required();
    t.Field("PlayersView", &SocialMenu::_playerView);
    t.Field("ClansView", &SocialMenu::_clanView);
    // The row layouts for the two required lists. They are given by the screen's layout, so a
    // row's look can be changed there without touching this code.
    t.Layout("PlayerRow", &SocialMenu::_playerRowLayout);
    t.Layout("ClanRow", &SocialMenu::_clanRowLayout);
    t.Field("SearchButton", &SocialMenu::_leftPanelSearchButton);
    t.Field("ShareButton", &SocialMenu::_leftPanelShareInviteButton);
    t.Field("EditClanButton", &SocialMenu::_editClanInfoButton);
    t.Field("CreateClanButton", &SocialMenu::_createClanButton);
    t.Field("LeaveClanButton", &SocialMenu::_leaveClanButton);
    t.Field("AddFriendsButton", &SocialMenu::_addFriendsButton);
    SoundField(t, "ButtonSound", &SocialMenu::_buttonPressed);
    t.Field("ClanScreenButton", &SocialMenu::_clanScreenButton);
    t.Field("FriendReward", &SocialMenu::_friendRewardParent);
    t.Layout("FriendRewardLayout", &SocialMenu::_friendRewardLayout);
}

// Unlike the social screen, the pop-up has no model in between: its services, share link and parts
// are all set on the pop-up itself.
void DescribeInviteFriendsPopup(LayoutOf<InviteFriendsPopup>& t) {
    t.Field("AllowExitByExternalTouch", &InviteFriendsPopup::AllowExitByExternalTouch);
    t.Inject(&InviteFriendsPopup::RequestActiveMenuSignal);
    t.Inject(&InviteFriendsPopup::PlayerCache);
    t.Inject(&InviteFriendsPopup::ClientAPIService);
    t.Inject(&InviteFriendsPopup::Toast);
    t.Inject(&InviteFriendsPopup::Localization);
    t.OnBuild([](InviteFriendsPopup& popup, UiBuildContext& context) {
        popup.Share = context.Injected<platform::INativeShareService>();
        // Same fallback as in the social screen, but here the toast comes from the Inject entry
        // above and not from this callback. It relies on popup.Toast being filled by the time the
        // callback runs, so that entry should stay ahead of it.
        if (!popup.Share) popup.Share = std::make_shared<FriendLinkToast>(popup.Toast);
        if (const auto settings = context.Injected<data::APISettings>())
            popup.ShareLinkBase = settings->ShareLinkBaseAddress;
    });
    // Sending is the one part the pop-up insists on; close button, background and incentive can be
    // left out.
    t.Field("Send", &InviteFriendsPopup::_sendInviteButton).Required();
    t.Field("Close", &InviteFriendsPopup::_closeButton);
    t.Field("Background", &InviteFriendsPopup::_backgroundImage);
    t.Field("Incentive", &InviteFriendsPopup::_inviteIncentive);
    SoundField(t, "ButtonSound", &InviteFriendsPopup::_buttonPressed);
}

void DescribeNameChangeScreen(LayoutOf<NameChangeMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::NameChange));
    t.Inject(&NameChangeMenu::PlayerCache);
    t.Inject(&NameChangeMenu::ClientAPIService);
    t.Inject(&NameChangeMenu::DataService);
    t.Inject(&NameChangeMenu::Toast);
    t.Inject(&NameChangeMenu::Localization);
    t.OnBuild([](NameChangeMenu& screen, UiBuildContext& context) {
        // The overlay's spinner, separate from the "ConfirmSpinner" part below, which belongs to
        // the screen's own layout.
        screen.BusySpinner = OverlaySpinner(context.Injected<OverlayLayer>());
        // Lets the screen ask for the clan rename's confirmation without holding the overlay layer
        // itself. The layer is captured weakly and looked up again at each call, so the screen
        // does not keep it alive; the pointer handed on is null when no layer was bound or it has
        // since gone.
        screen.OpenClanNameConfirmation = [layer =
                                               std::weak_ptr<OverlayLayer>(context.Injected<OverlayLayer>())](
                                              const ClanNameChangeConfirmContext& confirm) {
            OpenClanNameChangePopup(layer.lock(), confirm);
        };
    });
    t.Field("Header", &NameChangeMenu::_header);
    t.Field("Instruction", &NameChangeMenu::_instruction);
    // Name field and confirm button are required, since a rename needs a text and a way to submit
    // it. Header, instruction, spinner and price are optional.
    t.Field("Name", &NameChangeMenu::_nameField).Required();
    t.Field("Confirm", &NameChangeMenu::_confirmButton).Required();
    t.Field("ConfirmSpinner", &NameChangeMenu::_confirmSpinner);
    t.Field("Price", &NameChangeMenu::_priceLabel);
}

// Has no named parts; all it is given is the signal for requesting another menu.
void DescribeNameChangeButton(LayoutOf<NameChangeButton>& t) {
    t.Inject(&NameChangeButton::RequestActiveMenuSignal);
}

}  // namespace

// The Describe functions are local to this source, so a component missing from this list cannot be
// used in a layout. Call it before building layouts that use these names. Some differ from the
// class: SocialMenu is "SocialScreen", SocialSearchMenu is "SocialSearchScreen", NameChangeMenu is
// "NameChangeScreen", and the two rows drop "List".
void RegisterSocialScreenComponents(UiComponentRegistry& registry) {
    registry.Declare<SocialPlayerListEntry>("SocialPlayerEntry", &DescribePlayerEntry);
    registry.Declare<SocialClanListEntry>("SocialClanEntry", &DescribeClanEntry);
    registry.Declare<SocialMenuTabToggle>("SocialMenuTabToggle", &DescribeTabToggle);
    registry.Declare<SocialSearchResultsList>("SocialSearchResultsList", &DescribeResultsList);
    registry.Declare<SocialSearch>("SocialSearch", &DescribeSearch);
    registry.Declare<SocialSearchMenu>("SocialSearchScreen", &DescribeSearchScreen);
    registry.Declare<SocialMenu>("SocialScreen", &DescribeSocialScreen);
    registry.Declare<InviteFriendsPopup>("InviteFriendsPopup", &DescribeInviteFriendsPopup);
    registry.Declare<NameChangeMenu>("NameChangeScreen", &DescribeNameChangeScreen);
    registry.Declare<NameChangeButton>("NameChangeButton", &DescribeNameChangeButton);
}

}  // namespace skyrend::ui
