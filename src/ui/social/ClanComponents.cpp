/*
 * Declares the clan screens, panels and pop-up, and the friend reward panel, to the component
 * registry, so that layouts can build them by name. Each Describe function ties layout names to a
 * class's members and lists the services to inject; RegisterClanComponents pairs each function
 * with its public name. Services that depend on a condition, or are put together from several
 * others, are set in OnBuild callbacks, which receive the build context. Two helpers keep that
 * shared wiring the same across components: BackendRemoteCache and Feedback.
 */
#include "ui/social/ClanComponents.h"

#include <memory>

#include "app/boot/MessageBox.h"
#include "app/boot/Telemetry.h"
#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanMenu.h"
#include "ui/social/ClanNameChange.h"
#include "ui/social/ClanRoster.h"
#include "ui/social/ClanTag.h"
#include "ui/social/ClanTagEdit.h"
#include "ui/social/FriendReward.h"
#include "ui/social/SocialSearch.h"
#include "ui/store/StorePurchases.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Only over a backend client is there a remote cache to ask (none is bound offline).
std::shared_ptr<data::RemoteCache> BackendRemoteCache(UiBuildContext& context) {
    // The client interface serves only as the test here. A null result is a normal outcome, so the
    // components given it have to cope without a remote cache.
    return context.Injected<data::IClientAPIService>() ? context.Injected<data::RemoteCache>() : nullptr;
}

// The braces fill ClanFeedback by position: toast, localization, spinner. Reordering its members
// means reordering these too. The spinner is not injected itself but obtained from the overlay
// layer.
ClanFeedback Feedback(UiBuildContext& context) {
    return {context.Injected<IMenuToast>(), context.Injected<zarvo::ILocalization>(),
            OverlaySpinner(context.Injected<OverlayLayer>())};
}

// Needs no OnBuild step, as its three services are plain injections. The quoted names are the
// contract with the layouts: a member can be renamed freely, but a changed string has to change in
// the layouts as well.
void DescribeInfoPanel(LayoutOf<ClanInfoPanel>& t) {
    t.Inject(&ClanInfoPanel::CustomColors);
    t.Inject(&ClanInfoPanel::ClanAtlas);
    t.Inject(&ClanInfoPanel::Localization);
    t.Field("Number", &ClanInfoPanel::_clanNumber);
    t.Field("Name", &ClanInfoPanel::_clanName);
    t.Field("Valor", &ClanInfoPanel::_valor);
    t.Field("Description", &ClanInfoPanel::_description);
    t.Field("MinValor", &ClanInfoPanel::_minValor);
    t.Field("Type", &ClanInfoPanel::_clanType);
    t.Field("Tag", &ClanInfoPanel::_clanTag);
}

void DescribeJoin(LayoutOf<ClanJoin>& t) {
    t.Inject(&ClanJoin::RequestActiveMenuSignal);
    t.Inject(&ClanJoin::PlayerCache);
    // Set here rather than with Inject because the cache is given only when a backend client is
    // present, a condition Inject has no place for.
    t.OnBuild(
        [](ClanJoin& panel, UiBuildContext& context) { panel.RemoteCache = BackendRemoteCache(context); });
    t.Field("Waiting", &ClanJoin::_waitingLayout);
    t.Field("Suggested", &ClanJoin::_suggestedList);
    t.Field("Search", &ClanJoin::_searchButton);
    t.Field("Create", &ClanJoin::_createButton);
}

// The largest set of services among these components, since the roster also carries the join,
// invitation, leave and edit controls.
void DescribeRoster(LayoutOf<ClanRoster>& t) {
    t.Inject(&ClanRoster::Layouts);
    t.Inject(&ClanRoster::RequestActiveMenuSignal);
    t.Inject(&ClanRoster::PlayerCache);
    t.Inject(&ClanRoster::TelemetryService);
    t.Inject(&ClanRoster::ClientAPIService);
    t.Inject(&ClanRoster::DataService);
    t.Inject(&ClanRoster::MessageBox);
    // Both values need the build context: the cache for its backend test, the feedback because it
    // is put together from three services.
    t.OnBuild([](ClanRoster& roster, UiBuildContext& context) {
        roster.RemoteCache = BackendRemoteCache(context);
        roster.Feedback = Feedback(context);
    });
    t.Field("Info", &ClanRoster::_infoPanel);
    // Join, accept, decline and leave each pair a button with a spinner of their own, so a new
    // action of this kind needs two entries. Edit has a button only.
    t.Field("Join", &ClanRoster::_joinButton);
    t.Field("JoinText", &ClanRoster::_joinText);
    t.Field("JoinSpinner", &ClanRoster::_joinSpinner);
    t.Field("Invitation", &ClanRoster::_invitationPanel);
    t.Field("Accept", &ClanRoster::_acceptButton);
    t.Field("AcceptSpinner", &ClanRoster::_acceptSpinner);
    t.Field("Decline", &ClanRoster::_declineButton);
    t.Field("DeclineSpinner", &ClanRoster::_declineSpinner);
    t.Field("Leave", &ClanRoster::_leaveButton);
    t.Field("LeaveSpinner", &ClanRoster::_leaveSpinner);
    t.Field("Edit", &ClanRoster::_editButton);
    t.Field("Members", &ClanRoster::_memberList);
    // Declared with Layout rather than Field: the name refers to a layout used as the template for
    // a member row, not to a node already in the panel.
    t.Layout("MemberRow", &ClanRoster::_memberRowLayout);
    t.Field("MemberCount", &ClanRoster::_memberCount);
    // Sounds are declared through SoundField instead of Field, here and on the edit screen.
    SoundField(t, "ButtonSound", &ClanRoster::_buttonSound);
}

// Takes no services and has no build step, so the picker gets nothing here but its layout
// references.
void DescribePicker(LayoutOf<ClanPicker>& t) {
    t.Field("Previous", &ClanPicker::_previous);
    t.Field("Next", &ClanPicker::_next);
    t.Field("Label", &ClanPicker::_label);
    t.Field("Image", &ClanPicker::_image);
    t.Field("Highlight", &ClanPicker::_highlight);
}

void DescribeClanScreen(LayoutOf<ClanMenu>& t) {
    // Brings in the declaration menu screens share, under this screen's id; the other three
    // screens here do the same with theirs. The id has to be the screen's own, as it is what sets
    // these otherwise equal includes apart.
    t.Include(MenuScreenAs(ScreenId::Clan));
    t.Inject(&ClanMenu::PlayerCache);
    t.Inject(&ClanMenu::Layouts);
    // The nodes for the screen's disabled, locked, join and roster states are all marked Required,
    // unlike the optional references of the panels above.
    t.Field("Disabled", &ClanMenu::_disabledLayout).Required();
    t.Field("Locked", &ClanMenu::_lockedLayout).Required();
    t.Field("JoinLayout", &ClanMenu::_joinLayout).Required();
    t.Field("RosterLayout", &ClanMenu::_rosterLayout).Required();
    // Easily confused with JoinLayout above: that entry fills _joinLayout, this one fills
    // _clanJoin. In the same way, RosterLayout is a field while Roster names a template layout.
    t.Field("Join", &ClanMenu::_clanJoin).Required();
    t.Layout("Roster", &ClanMenu::_rosterTemplate);
}

// Uses the same Roster template entry as the clan screen, but with a single content node in place
// of the several state nodes.
void DescribeRosterScreen(LayoutOf<ClanRosterMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::ClanRoster));
    t.Inject(&ClanRosterMenu::Layouts);
    t.Field("Content", &ClanRosterMenu::_content).Required();
    t.Layout("Roster", &ClanRosterMenu::_rosterTemplate);
}

void DescribeEditScreen(LayoutOf<ClanEditMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::ClanEdit));
    t.Inject(&ClanEditMenu::ClanAtlas);
    t.Inject(&ClanEditMenu::CustomColors);
    t.Inject(&ClanEditMenu::PlayerCache);
    t.Inject(&ClanEditMenu::DataService);
    t.OnBuild([](ClanEditMenu& screen, UiBuildContext& context) {
        screen.RemoteCache = BackendRemoteCache(context);
        screen.Feedback = Feedback(context);
        // Without a currency view bound, RefreshCurrency is not assigned, so it may be empty when
        // the screen comes to use it.
        if (const auto currency = context.Injected<IStoreCurrencyView>())
            screen.RefreshCurrency = [weak = std::weak_ptr<IStoreCurrencyView>(currency)] {
                // The screen holds the view weakly, so the callback does not keep it alive.
                // Locking keeps it alive for the length of the call, and once the view is gone the
                // callback does nothing.
                if (const auto held = weak.lock()) held->Refresh(true);
            };
    });
    t.Field("Header", &ClanEditMenu::_header);
    // The name has two forms: an input under CreateName, and the EditName container with its label
    // and change button. Changing how names are shown means looking at both.
    t.Field("CreateName", &ClanEditMenu::_createNameInput);
    t.Field("EditName", &ClanEditMenu::_editNameContainer);
    t.Field("EditNameLabel", &ClanEditMenu::_editNameLabel);
    t.Field("ChangeName", &ClanEditMenu::_changeNameButton);
    t.Field("Motto", &ClanEditMenu::_mottoInput);
    t.Field("Tag", &ClanEditMenu::_tagPreview);
    t.Field("CustomizeTag", &ClanEditMenu::_tagCustomizeButton);
    t.Field("Type", &ClanEditMenu::_clanTypePicker);
    t.Field("MinValor", &ClanEditMenu::_valorPicker);
    // The one node this screen marks as Required.
    t.Field("Confirm", &ClanEditMenu::_confirmButton).Required();
    t.Field("ConfirmSpinner", &ClanEditMenu::_confirmSpinner);
    t.Field("Price", &ClanEditMenu::_priceLabel);
    SoundField(t, "CreateSound", &ClanEditMenu::_createClanSound);
    SoundField(t, "ButtonSound", &ClanEditMenu::_buttonSound);
}

// Has no remote cache, unlike the edit screen; its OnBuild step sets the client and the feedback.
void DescribeTagEditScreen(LayoutOf<ClanTagEditMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::ClanTagEdit));
    t.Inject(&ClanTagEditMenu::ClanAtlas);
    t.Inject(&ClanTagEditMenu::CustomColors);
    t.Inject(&ClanTagEditMenu::DataService);
    t.Inject(&ClanTagEditMenu::PlayerCache);
    t.OnBuild([](ClanTagEditMenu& screen, UiBuildContext& context) {
        // The change is bought only over a backend client.
        if (context.Injected<data::IClientAPIService>())
            screen.ClientAPIService = context.Injected<data::ClientAPIService>();
        // Outside the backend test, so messages and the spinner are wired offline too.
        screen.Feedback = Feedback(context);
    });
    t.Field("Preview", &ClanTagEditMenu::_preview);
    t.Field("Confirm", &ClanTagEditMenu::_confirmButton).Required();
    t.Field("Symbol", &ClanTagEditMenu::_symbolCarousel);
    t.Field("Primary", &ClanTagEditMenu::_primaryCarousel);
    t.Field("Secondary", &ClanTagEditMenu::_secondaryCarousel);
    t.Field("PrimaryStrike", &ClanTagEditMenu::_primaryStrikethrough);
    t.Field("SecondaryStrike", &ClanTagEditMenu::_secondaryStrikethrough);
    // Required along with the confirm button; the preview, carousels, strike marks and cost may be
    // left out of a layout.
    t.Field("Text", &ClanTagEditMenu::_tagInput).Required();
    t.Field("Cost", &ClanTagEditMenu::_costLabel);
    t.Field("ConfirmSpinner", &ClanTagEditMenu::_confirmSpinner);
}

// Injects nothing and has no build step, so only layout references are set here.
void DescribeFriendReward(LayoutOf<FriendRewardPanel>& t) {
    t.Field("Slider", &FriendRewardPanel::_slider);
    t.Field("Animators", &FriendRewardPanel::_rewardAnimators);
    t.Field("Buttons", &FriendRewardPanel::_rewardButtons);
    t.Field("ReadyMarks", &FriendRewardPanel::_readyMarks);
    t.Field("DoneMarks", &FriendRewardPanel::_doneMarks);
    t.Field("Description", &FriendRewardPanel::_description);
}

void DescribeNameChangePopup(LayoutOf<ClanNameChangePopup>& t) {
    // A public setting of the pop-up, given by the layout through the same Field call as the node
    // references.
    t.Field("AllowExitByExternalTouch", &ClanNameChangePopup::AllowExitByExternalTouch);
    t.Inject(&ClanNameChangePopup::PlayerCache);
    t.Inject(&ClanNameChangePopup::DataService);
    t.Inject(&ClanNameChangePopup::RequestActiveMenuSignal);
    t.OnBuild([](ClanNameChangePopup& popup, UiBuildContext& context) {
        // The rename is sent only over a backend client.
        if (context.Injected<data::IClientAPIService>())
            popup.ClientAPIService = context.Injected<data::ClientAPIService>();
        // Set whether or not there is a client, as on the tag screen.
        popup.Feedback = Feedback(context);
    });
    t.Field("ConfirmSpinner", &ClanNameChangePopup::_confirmSpinner);
    t.Field("Name", &ClanNameChangePopup::_nameLabel);
    t.Field("Cost", &ClanNameChangePopup::_costLabel);
    t.Field("Close", &ClanNameChangePopup::_closeButton);
    t.Field("Confirm", &ClanNameChangePopup::_confirmButton).Required();
}

}  // namespace

// The Describe functions are local to this unit, so this is the one way they reach the registry.
// The four screens are registered under names that differ from their classes, such as ClanMenu as
// "ClanScreen"; layouts go by the quoted name. A new component needs both its Describe function
// and a line here.
void RegisterClanComponents(UiComponentRegistry& registry) {
    registry.Declare<ClanInfoPanel>("ClanInfoPanel", &DescribeInfoPanel);
    registry.Declare<ClanJoin>("ClanJoin", &DescribeJoin);
    registry.Declare<ClanRoster>("ClanRoster", &DescribeRoster);
    registry.Declare<ClanPicker>("ClanPicker", &DescribePicker);
    registry.Declare<ClanMenu>("ClanScreen", &DescribeClanScreen);
    registry.Declare<ClanRosterMenu>("ClanRosterScreen", &DescribeRosterScreen);
    registry.Declare<ClanEditMenu>("ClanEditScreen", &DescribeEditScreen);
    registry.Declare<ClanTagEditMenu>("ClanTagEditScreen", &DescribeTagEditScreen);
    registry.Declare<FriendRewardPanel>("FriendRewardPanel", &DescribeFriendReward);
    registry.Declare<ClanNameChangePopup>("ClanNameChangePopup", &DescribeNameChangePopup);
}

}  // namespace skyrend::ui
