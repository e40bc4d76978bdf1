/*
 * Connects the squad, chat and party widgets to the layouts that build them and to the services
 * they use. The Describe functions pair layout names with members and injected services, and their
 * build hooks add callbacks that a plain field cannot express; RegisterSquadComponents publishes
 * them under the component names. The install functions bind the chat controllers, the row pool
 * and the emoji factory, whose makers look up their services from the container when they run.
 * Callbacks that may outlast a service mostly hold it weakly and do nothing, or give a neutral
 * answer, once it is gone.
 */
#include "ui/social/SquadComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "data/webservices/SocialResponses.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/DevelopmentBuild.h"
#include "foundation/util/ILocalization.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/party/PartyService.h"
#include "platform/share/NativeShare.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/composition/HomeEvents.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuBackInput.h"
#include "ui/menus/MenuComponents.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/social/ChatContext.h"
#include "ui/social/ClanTag.h"
#include "ui/social/EmojiControllers.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/MenuTopBar.h"
#include "ui/social/MenuTopBarChat.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/PartyInvite.h"
#include "ui/social/PartyInviteResponse.h"
#include "ui/social/PartyJoin.h"
#include "ui/social/PartyPedestal.h"
#include "ui/social/PartyTestScreen.h"
#include "ui/social/SquadChat.h"

namespace skyrend::ui {

namespace {

// Opens pop-up T on the run's pop-up layer, registering the squad pop-ups with a new layer once.
template <class T>
T* OpenSquadPopup(const std::shared_ptr<OverlayLayer>& overlays);

using FriendRequestSender =
    std::function<void(std::int32_t userID, std::int32_t levelID, std::function<void(bool)> answered)>;

// A friend request from a squad control, with its toasts; the owner's services are read when it is sent
// (the owner holds the sender, so the references outlive it).
FriendRequestSender FriendRequests(const std::shared_ptr<IMenuToast>& toast,
                                   const std::shared_ptr<data::RemoteCache>& remoteCache,
                                   const std::shared_ptr<data::PlayerCache>& playerCache) {
    // The captures are references to the caller's own shared pointers, so a service assigned after
    // this call is still seen at the first press. Pass members of exactly these pointer types: an
    // argument that needed a conversion would bind to a temporary that dies when this function
    // returns. The owner must also stay at its address, since a moved owner would leave the
    // references behind.
    return [&toast, &remoteCache, &playerCache](std::int32_t userID, std::int32_t levelID,
                                                std::function<void(bool)> answered) {
        // Without the cache no request goes out and no toast is shown, yet the caller is still
        // answered, at once and with false. A control that waits for the answer is therefore not
        // left waiting.
        if (!remoteCache) {
            if (answered) answered(false);
            return;
        }
        // The profile is null when the cache, its user data or the profile itself is absent; the
        // call below then passes 0 for both the local user id and the local level id.
        const auto local = playerCache && playerCache->UserData ? playerCache->UserData->Profile : nullptr;
        // The toast goes in as a raw pointer, so AddFriend does not share its ownership, and it
        // may be null. The request itself is handed over as a function, which keeps AddFriend
        // independent of the remote cache.
        UserUtils::AddFriend(
            toast.get(),
            [remote = remoteCache](std::int32_t id,
                                   data::ResponseHandler<data::RequestFriendResponse> reply) {
                // The function has its own shared reference to the cache, so sending does not
                // depend on the owner's member still being set by then.
                remote->SendFriendRequest(id, std::move(reply));
            },
            {local ? local->UserID : 0, local ? local->LevelID : 0}, nullptr, userID, levelID,
            [answered = std::move(answered)](const data::RequestFriendResponse& response) {
                // Reduces the whole response to one success flag; a caller that passed an empty
                // function is skipped, because calling an empty std::function throws.
                if (answered) answered(response.Success());
            });
    };
}

// Each string is the name by which a layout supplies the member beside it, so renaming a string
// means changing the layouts too, while renaming the member alone does not. The same holds for the
// describe functions that follow.
void DescribeAnimatedEmoji(LayoutOf<AnimatedEmoji>& t) {
    t.Field("Picture", &AnimatedEmoji::Picture);
    t.Field("Duration", &AnimatedEmoji::Duration);
    t.Field("PopTime", &AnimatedEmoji::PopTime);
    t.Field("PopScale", &AnimatedEmoji::PopScale);
}

void DescribeEmojiChatBubble(LayoutOf<EmojiChatBubble>& t) {
    t.Field("Bubble", &EmojiChatBubble::Bubble);
    // The layout name is shorter than the member's: layouts say Anchor, the code says EmojiAnchor.
    t.Field("Anchor", &EmojiChatBubble::EmojiAnchor);
    t.Field("CloseTime", &EmojiChatBubble::CloseTime);
}

void DescribePartyMemberInfo(LayoutOf<PartyMemberInfoView>& t) {
    t.Field("Badge", &PartyMemberInfoView::_badgeImage);
    t.Field("BadgeEffect", &PartyMemberInfoView::_badgeImageEffect);
    t.Field("Name", &PartyMemberInfoView::_nameText);
    t.Field("Rank", &PartyMemberInfoView::_rankText);
    t.Field("Valor", &PartyMemberInfoView::_valorText);
    t.Field("ClanTag", &PartyMemberInfoView::_clanTag);
    t.Field("RarityOutline", &PartyMemberInfoView::_rarityOutline);
}

void DescribePartyCounter(LayoutOf<PartyCounter>& t) {
    t.Inject(&PartyCounter::Logger);
    t.Field("Lights", &PartyCounter::_memberAnimators);
}

void DescribePartyPedestal(LayoutOf<PartyPedestal>& t) {
    // Required marks the plate as a field the layout has to supply, unlike the plain fields, which
    // carry no such mark.
    t.Field("Plate", &PartyPedestal::Plate).Required();
}

void DescribePartyEntry(LayoutOf<PartyEntry>& t) {
    t.Field("Animator", &PartyEntry::_animator);
    t.Field("StatusAnimator", &PartyEntry::_statusAnimator);
    t.Field("Showcase", &PartyEntry::_menuAvatarShowcase);
    t.Field("Name", &PartyEntry::_nameText);
    t.Field("Invite", &PartyEntry::_inviteButton);
    t.Field("Info", &PartyEntry::_infoView);
    t.Field("Host", &PartyEntry::_hostImage);
    t.Field("Status", &PartyEntry::_statusText);
    t.Field("Bubble", &PartyEntry::_bubbleRoot);
    t.Field("BubbleToggle", &PartyEntry::_bubbleToggle);
    t.Field("AddFriend", &PartyEntry::_addFriendButton);
    t.Field("FriendText", &PartyEntry::_friendText);
    t.Field("AddFriendSpinner", &PartyEntry::_addFriendSpinnerTarget);
    t.Field("Profile", &PartyEntry::_profileButton);
    t.Field("Kick", &PartyEntry::_kickButton);
}

void DescribePartyDisplay(LayoutOf<PartyDisplayView>& t) {
    t.Inject(&PartyDisplayView::PartyService);
    t.Inject(&PartyDisplayView::PlayerCache);
    t.Inject(&PartyDisplayView::BadgeAtlas);
    t.Inject(&PartyDisplayView::RequestActiveMenuSignal);
    t.Inject(&PartyDisplayView::DataService);
    t.Inject(&PartyDisplayView::MenuChangedSignal);
    t.Inject(&PartyDisplayView::ApplicationPausedSignal);
    t.Inject(&PartyDisplayView::ChatContext);
    t.Inject(&PartyDisplayView::Logger);
    t.Inject(&PartyDisplayView::Toast);
    t.Field("Entries", &PartyDisplayView::_entries);
    t.Field("Pedestals", &PartyDisplayView::_avatarPedestals);
    t.Field("ChatBubbles", &PartyDisplayView::_chatBubbles);
    t.Field("OwnInfo", &PartyDisplayView::_ownOverheadInfo);
    t.Field("LocalHost", &PartyDisplayView::_localHostImage);
    t.Field("TouchArea", &PartyDisplayView::_menusTouchArea);
    t.Field("ValorFountainLocator", &PartyDisplayView::_valorFountainLocator);
    t.Field("PauseRefreshDelay", &PartyDisplayView::AppPauseViewRefreshDelay);
    SoundField(t, "ButtonSound", &PartyDisplayView::PartyButtonSound);
    SoundField(t, "KickSound", &PartyDisplayView::PartyKickSound);
    // The hook handles what a field or an injection cannot: services that depend on a condition,
    // and callbacks that need the view itself or the container.
    t.OnBuild([](PartyDisplayView& view, UiBuildContext& context) {
        // The cache of other players needs the backend client.
        if (context.Injected<data::IClientAPIService>())
            view.RemoteCache = context.Injected<data::RemoteCache>();
        const auto spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        // The overlay's spinner takes the switch first and the target second, the view's Spin the
        // other way round, so this adapter swaps them: Spin(target, true) becomes spinner(true,
        // target). With no spinner, Spin stays empty.
        if (spinner) view.Spin = [spinner](SpinnerTarget* target, bool on) { spinner(on, target); };
        // The sender keeps references to these three members of the view and is stored in that
        // same view, which gives both the same lifetime.
        view.SendFriendRequest = FriendRequests(view.Toast, view.RemoteCache, view.PlayerCache);
        // The invite pop-up; without the squad service the press says the service is not available.
        // The pop-up layer as it is when pressed (the screens are made before it).
        if (zarvo::IContainer* container = context.Services().Container)
            view.OpenInvite = [container, &view] {
                // The lookup gives null when there is no pop-up layer or its menu system is gone,
                // and the profile hook is then skipped. The container is held as a raw pointer, so
                // it has to outlive the display.
                PartyInviteMenu* popup = OpenSquadPopup<PartyInviteMenu>(container->Get<OverlayLayer>());
                // The profile's context lives with the display, which outlives the pop-up.
                if (popup != nullptr)
                    popup->OpenProfile = [&view](std::int32_t userID) { view.OpenProfile(userID); };
            };
    });
}

void DescribePartyInviteResponse(LayoutOf<PartyInviteResponseMenu>& t) {
    t.Inject(&PartyInviteResponseMenu::PartyService);
    t.Inject(&PartyInviteResponseMenu::RTNEventReceivedSignal);
    t.Inject(&PartyInviteResponseMenu::MenuChangedSignal);
    t.Inject(&PartyInviteResponseMenu::SceneLoader);
    t.Inject(&PartyInviteResponseMenu::ApplicationPausedSignal);
    t.Inject(&PartyInviteResponseMenu::InviteAccepted);
    t.Inject(&PartyInviteResponseMenu::BadgeAtlas);
    t.Inject(&PartyInviteResponseMenu::Toast);
    t.Inject(&PartyInviteResponseMenu::Logger);
    t.Field("Title", &PartyInviteResponseMenu::_titleText);
    t.Field("Accept", &PartyInviteResponseMenu::_acceptButton);
    t.Field("Reject", &PartyInviteResponseMenu::_rejectButton);
    t.Field("X", &PartyInviteResponseMenu::_xButton);
    t.Field("Info", &PartyInviteResponseMenu::_inviteInfo);
    t.Field("Mute", &PartyInviteResponseMenu::_muteToggle);
    t.Field("SpinnerTarget", &PartyInviteResponseMenu::_spinnerTarget);
    SoundField(t, "ButtonSound", &PartyInviteResponseMenu::_partyButtonSfx);
    SoundField(t, "LeaveSound", &PartyInviteResponseMenu::_partyLeaveButtonSfx);
    SoundField(t, "InvitedSound", &PartyInviteResponseMenu::_invitedAudioEvent);
    t.OnBuild([](PartyInviteResponseMenu& popup, UiBuildContext& context) {
        // The spinner is taken from the layer while the pop-up is being built, so the layer must
        // already be available then, unlike in the display's invite press, which looks it up each
        // time.
        popup.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        popup.ClientApiService = context.Injected<data::ClientAPIService>();
    });
}

void DescribePartyInviteButton(LayoutOf<PartyInviteButton>& t) {
    t.Field("Invite", &PartyInviteButton::_inviteButton);
    t.Field("InviteLabel", &PartyInviteButton::_inviteButtonText);
    t.Field("Cancel", &PartyInviteButton::_cancelInviteButton);
    t.Field("CancelLabel", &PartyInviteButton::_cancelInviteButtonText);
}

void DescribePartyInviteEntry(LayoutOf<PartyInviteEntry>& t) {
    t.Field("Badge", &PartyInviteEntry::_badgeImage);
    t.Field("Rank", &PartyInviteEntry::_rankText);
    t.Field("Name", &PartyInviteEntry::_nameText);
    t.Field("Valor", &PartyInviteEntry::_valorText);
    t.Field("Status", &PartyInviteEntry::_statusText);
    t.Field("Counter", &PartyInviteEntry::_partyCounter);
    t.Field("Action", &PartyInviteEntry::_inviteButton);
    t.Field("BubbleToggle", &PartyInviteEntry::_bubbleMenuButton);
    t.Field("Bubble", &PartyInviteEntry::_bubbleMenu);
    t.Field("AddFriend", &PartyInviteEntry::_addFriendButton);
    t.Field("FriendText", &PartyInviteEntry::_friendText);
    t.Field("AddFriendSpinner", &PartyInviteEntry::_addFriendSpinnerTarget);
    t.Field("Profile", &PartyInviteEntry::_profileButton);
    t.Field("Spectate", &PartyInviteEntry::_spectateButton);
}

void DescribePartyJoin(LayoutOf<PartyJoinMenu>& t) {
    t.Inject(&PartyJoinMenu::PartyService);
    t.Inject(&PartyJoinMenu::Message);
    t.Field("Input", &PartyJoinMenu::_inputField);
    t.Field("Join", &PartyJoinMenu::_joinWithCodeButton);
    t.Field("X", &PartyJoinMenu::_xButton);
    t.Field("SpinnerTarget", &PartyJoinMenu::_spinnerTarget);
    t.OnBuild([](PartyJoinMenu& popup, UiBuildContext& context) {
        // Like the invite response, this pop-up keeps the overlay's spinner function as it is,
        // with the switch before the target, so no adapter is needed here.
        popup.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
    });
}

void DescribePartyInvite(LayoutOf<PartyInviteMenu>& t) {
    t.Inject(&PartyInviteMenu::BadgeAtlas);
    t.Inject(&PartyInviteMenu::PartyService);
    t.Inject(&PartyInviteMenu::PlayerCache);
    t.Inject(&PartyInviteMenu::Message);
    t.Inject(&PartyInviteMenu::RequestActiveMenuSignal);
    t.Inject(&PartyInviteMenu::Logger);
    t.Field("Content", &PartyInviteMenu::_contentRoot);
    t.Field("X", &PartyInviteMenu::_xButton);
    t.Field("SharePanel", &PartyInviteMenu::_shareCodePanel);
    t.Field("ShareCode", &PartyInviteMenu::_shareCodeText);
    t.Field("Share", &PartyInviteMenu::_shareCodeButton);
    t.Field("ShareLabel", &PartyInviteMenu::_shareCodeButtonText);
    t.Field("JoinCode", &PartyInviteMenu::_joinCodeButton);
    t.Field("GoToFriends", &PartyInviteMenu::_goToFriendsButton);
    t.Field("Empty", &PartyInviteMenu::_emptyListContent);
    SoundField(t, "ButtonSound", &PartyInviteMenu::_partyButtonSfx);
    t.OnBuild([](PartyInviteMenu& popup, UiBuildContext& context) {
        // The same condition as in the squad display: with no backend client the remote cache is
        // not assigned here, and a friend request sent without a cache is answered with false.
        if (context.Injected<data::IClientAPIService>())
            popup.RemoteCache = context.Injected<data::RemoteCache>();
        popup.NativeShareService = context.Injected<platform::INativeShareService>();
        // Without settings the link base keeps the value it was constructed with.
        if (const auto settings = context.Injected<data::APISettings>())
            popup.ShareLinkBase = settings->ShareLinkBaseAddress;
        const auto layouts = context.Injected<UiLayouts>();
        // The pop-up holds the layouts weakly, so an open pop-up does not prolong their life. Code
        // that calls MakeRow must accept null, which it gets when the layouts are gone, and
        // possibly when the built row has no PartyInviteEntry.
        popup.MakeRow =
            [weak = std::weak_ptr<UiLayouts>(layouts)](engine::Transform& parent) -> PartyInviteEntry* {
            const auto held = weak.lock();
            return held ? At<PartyInviteEntry>(held->Instantiate(PartyInviteMenu::RowLayout, parent))
                        : nullptr;
        };
        if (zarvo::IContainer* container = context.Services().Container)
            popup.OpenJoinWithCode = [container] {
                // The layer is looked up at the press and the returned pop-up is ignored, as the
                // join pop-up needs nothing from the invite pop-up. The call compiles ahead of the
                // template's body because the template is declared at the top of the namespace.
                OpenSquadPopup<PartyJoinMenu>(container->Get<OverlayLayer>());
            };
        // The references bind to this pop-up's Message, RemoteCache and PlayerCache, so the sender
        // must not be copied to an object that outlives the pop-up.
        popup.SendFriendRequest = FriendRequests(popup.Message, popup.RemoteCache, popup.PlayerCache);
        const auto spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        // Swaps the arguments for the same reason as in the squad display: rows ask with the
        // target first, the overlay expects the switch first.
        if (spinner) popup.Spin = [spinner](SpinnerTarget* target, bool on) { spinner(on, target); };
        // JoinServer is set only when the service exists, so callers must test it before calling;
        // a service that goes away later turns the call into nothing.
        if (const auto vireo = context.Injected<vireo::IVireoService>())
            popup.JoinServer = [weak =
                                    std::weak_ptr<vireo::IVireoService>(vireo)](const std::string& server) {
                if (const auto held = weak.lock()) held->ConnectWithServerID(server);
            };
    });
}

// Opens pop-up T on the run's pop-up layer, registering the squad pop-ups with a new layer once.
template <class T>
T* OpenSquadPopup(const std::shared_ptr<OverlayLayer>& overlays) {
    static std::weak_ptr<OverlayLayer> registered;
    // A layer object can outlive the menu system it points to, because the menu system is an
    // engine object with its own lifetime. Hence three tests in this order: the layer, the
    // pointer, then whether the engine object is still alive. Callers get null and open nothing.
    if (!overlays || overlays->Menus == nullptr || !engine::IsAlive(overlays->Menus)) return nullptr;
    if (registered.lock() != overlays) {
        overlays->Menus->RegisterMenu<PartyInviteResponseMenu>(PartyInviteResponseMenu::Layout);
        overlays->Menus->RegisterMenu<PartyInviteMenu>(PartyInviteMenu::Layout);
        overlays->Menus->RegisterMenu<PartyJoinMenu>(PartyJoinMenu::Layout);
        registered = overlays;
    }
    // The result belongs to the menu system; callers use it to add hooks and do not delete it.
    return overlays->Menus->Open<T>();
}

void DescribeChatRowTexts(LayoutOf<SquadChatEntry>& t) {
    t.Field("Message", &SquadChatEntry::_messageText);
    t.Field("Alias", &SquadChatEntry::_aliasText);
    t.Field("Time", &SquadChatEntry::_timeStampText);
}

// The three text fields are listed again because DescribeChatRowTexts accepts only the layout of
// the base row. A text field added to the base row has to be added here as well.
void DescribeEmojiChatRow(LayoutOf<EmojiChatEntry>& t) {
    t.Field("Message", &EmojiChatEntry::_messageText);
    t.Field("Alias", &EmojiChatEntry::_aliasText);
    t.Field("Time", &EmojiChatEntry::_timeStampText);
    t.Field("EmojiRoot", &EmojiChatEntry::_emojiRoot);
}

void DescribeChatNotification(LayoutOf<ChatNotification>& t) {
    // The badge's group is mandatory, while the count label is an ordinary field.
    t.Field("Group", &ChatNotification::_canvasGroup).Required();
    t.Field("Count", &ChatNotification::_newMessageCountText);
}

void DescribeSquadChatView(LayoutOf<SquadChatView>& t) {
    t.Inject(&SquadChatView::MenuEmojiMessageSendEvent);
    t.Inject(&SquadChatView::StartTypingSignal);
    t.Field("Content", &SquadChatView::_contentRoot);
    t.Field("Close", &SquadChatView::_closeButton);
    t.Field("Submit", &SquadChatView::_submitMessageButton);
    t.Field("Input", &SquadChatView::_textInputField);
    t.Field("Group", &SquadChatView::_canvasGroup).Required();
    t.Field("TouchArea", &SquadChatView::_externalTouchAreaButton);
    t.Field("Scroll", &SquadChatView::_scrollRect);
    t.Field("EmojiButton", &SquadChatView::_emojiMenuButton);
    t.Field("EmojiMenu", &SquadChatView::_emojiMenu);
    // The order of the buttons in the layout matters: the view numbers emojis from 1, so the first
    // button stands for emoji 1 and the third for emoji 3. Reordering them in the layout changes
    // what a press sends.
    t.Field("Emojis", &SquadChatView::_emojiButtons);
    t.Field("ContentRect", &SquadChatView::_contentRect);
}

void DescribeTopBarChatBubble(LayoutOf<TopBarChatBubble>& t) {
    t.Field("Bubble", &TopBarChatBubble::_bubble);
    t.Field("Message", &TopBarChatBubble::_messageText);
    t.Field("Alias", &TopBarChatBubble::_aliasText);
    t.Field("EmojiRoot", &TopBarChatBubble::_emojiRoot);
}

void DescribeMenuTopBarChat(LayoutOf<MenuTopBarChat>& t) {
    t.Inject(&MenuTopBarChat::PartyService);
    t.Inject(&MenuTopBarChat::PartyConnectionStateChanged);
    t.Inject(&MenuTopBarChat::ToggleSquadChatVisibilitySignal);
    t.Inject(&MenuTopBarChat::SquadChatMessageReceived);
    t.Inject(&MenuTopBarChat::HistoryMessageReceivedEvent);
    t.Inject(&MenuTopBarChat::MenuChangedSignal);
    t.Inject(&MenuTopBarChat::ApplicationPausedSignal);
    t.Inject(&MenuTopBarChat::AlertService);
    t.Field("ChatButton", &MenuTopBarChat::_chatButton);
    t.Field("Badge", &MenuTopBarChat::_chatNotification);
    t.Field("Preview", &MenuTopBarChat::_topBarChatBubble);
    SoundField(t, "OpenSound", &MenuTopBarChat::_chatMenuOpenAudioEvent);
    t.OnBuild([](MenuTopBarChat& bar, UiBuildContext& context) {
        const auto cache = context.Injected<data::PlayerCache>();
        // The cache is held weakly and read on each call, so the bar sees the current preference
        // rather than a copy from build time.
        bar.SeenPartyID = [weak = std::weak_ptr<data::PlayerCache>(cache)]() -> std::optional<std::string> {
            const auto held = weak.lock();
            // Any gap on the way to the preferences gives nullopt, which callers can tell apart
            // from a stored ID that happens to be empty.
            if (!held || !held->UserData || !held->UserData->Preferences) return std::nullopt;
            return held->UserData->Preferences->LastPartyNotificationID;
        };
    });
}

void DescribeMenuTopBar(LayoutOf<MenuTopBar>& t) {
    t.Inject(&MenuTopBar::MenuChangedSignal);
    t.Inject(&MenuTopBar::RequestActiveMenuSignal);
    t.Inject(&MenuTopBar::EnhancedViewToggled);
    t.Inject(&MenuTopBar::TopBarInteractableToggled);
    t.Inject(&MenuTopBar::PurchaseComplete);
    t.Field("Bar", &MenuTopBar::_bar);
    t.Field("SettingsHome", &MenuTopBar::_settingsHomeButton);
    t.Field("SettingsIcon", &MenuTopBar::_settingsIcon);
    t.Field("HomeIcon", &MenuTopBar::_homeIcon);
    t.Field("Back", &MenuTopBar::_backButton);
    t.Field("Currency", &MenuTopBar::_currencyViewCanvas);
    t.Field("CurrencyView", &MenuTopBar::_currencyView);
    t.Field("Chat", &MenuTopBar::_chat);
    t.Field("Interactables", &MenuTopBar::_interactables);
    t.Field("HomeHasOwnBar", &MenuTopBar::_homeHasOwnBar);
    t.OnBuild([](MenuTopBar& bar, UiBuildContext& context) {
        // The message box and the pop-up layer as they are when the gamepad asks (made after the bar).
        if (zarvo::IContainer* container = context.Services().Container)
            bar.Covered = [container] {
                // Both lookups run on each call, because neither object needs to exist when the
                // bar is built; a null result simply counts as not covering.
                const auto box = container->Get<app::MessageBox>();
                const auto overlays = container->Get<OverlayLayer>();
                // True while the message box is visible or a pop-up is open. The order of the
                // tests matters: the menu system is asked for its open menu only after its pointer
                // and its engine object have been checked.
                return (box && box->Visible()) ||
                       (overlays && overlays->Menus != nullptr && engine::IsAlive(overlays->Menus) &&
                        overlays->Menus->OpenMenu() != nullptr);
            };
    });
}

// The test screen's buttons: "Buttons/<operation>" nodes.
constexpr std::array<std::string_view, 11> PartyTestOperations{
    "Join", "Leave", "KillConnection", "ResumeConnection", "Invite",          "CancelInvite",
    "Kick", "Chat",  "Ready",          "Unready",          "LoadoutSelection"};

void DescribePartyTestScreen(LayoutOf<PartyMenu>& t) {
    // Takes over the common description of a menu screen under the PartyTest id, so only the
    // fields particular to this screen are listed below.
    t.Include(MenuScreenAs(ScreenId::PartyTest));
    t.Inject(&PartyMenu::PartyService);
    t.Inject(&PartyMenu::VireoService);
    t.Field("PartyID", &PartyMenu::_joinPartyIDField);
    t.Field("InviteCode", &PartyMenu::_joinInviteCodeField);
    t.Field("UserID", &PartyMenu::_userIDField);
    t.Field("ChatText", &PartyMenu::_chatField);
    t.Field("Users", &PartyMenu::_userListText);
    t.Field("Log", &PartyMenu::_logText);
    t.OnBuild([](PartyMenu& screen, UiBuildContext&) {
        // Each operation name serves both as the key in the button list and as the last part of
        // the node path: Join is looked up at Buttons/Join. A new operation thus needs an entry in
        // the array, a larger array size and a node of that name in the layout.
        for (const std::string_view operation : PartyTestOperations)
            screen._buttons.emplace_back(
                std::string(operation),
                At<engine::ui::Button>(&screen.GetGameObject(), "Buttons/" + std::string(operation)));
    });
}

// There is nothing to fill in; the function exists because a declaration takes a describe
// function, and the declaration is what gives layouts the component's name.
void DescribeDevelopmentOnly(LayoutOf<DevelopmentOnly>&) {}

// Makes a prefab whose contents come from a layout rather than a stored object: the function given
// to it fills a copy with the layout's nodes. The prefab holds the layouts by shared pointer, so
// they live at least as long as the prefab does. The name is copied into a string because the view
// passed in may not last until a copy is filled.
engine::Prefab LayoutTemplate(const std::shared_ptr<UiLayouts>& layouts, std::string_view layout) {
    return engine::Prefab(std::string(layout),
                          [layouts, layout = std::string(layout)](engine::GameObject& copy) {
                              // Without layouts the copy is left as it was, with no components
                              // added, so a spawner may find no row or emoji on it.
                              if (layouts) layouts->InstantiateOnto(layout, copy, UiRootRect::Apply);
                          });
}

}  // namespace

// Declares the components under the names that layouts use. These are not always the type names:
// PartyInviteMenu is known as PartyInvitePopup and PartyMenu as PartyTestScreen, so look here
// before searching the layouts for a type.
void RegisterSquadComponents(UiComponentRegistry& registry) {
    registry.Declare<AnimatedEmoji>("AnimatedEmoji", &DescribeAnimatedEmoji);
    registry.Declare<EmojiChatBubble>("EmojiChatBubble", &DescribeEmojiChatBubble);
    registry.Declare<PartyMemberInfoView>("PartyMemberInfoView", &DescribePartyMemberInfo);
    registry.Declare<PartyCounter>("PartyCounter", &DescribePartyCounter);
    registry.Declare<PartyPedestal>("PartyPedestal", &DescribePartyPedestal);
    registry.Declare<PartyEntry>("PartyEntry", &DescribePartyEntry);
    registry.Declare<PartyDisplayView>("PartyDisplay", &DescribePartyDisplay);
    registry.Declare<PartyInviteResponseMenu>("PartyInviteResponsePopup", &DescribePartyInviteResponse);
    registry.Declare<PartyInviteButton>("PartyInviteButton", &DescribePartyInviteButton);
    registry.Declare<PartyInviteEntry>("PartyInviteEntry", &DescribePartyInviteEntry);
    registry.Declare<PartyInviteMenu>("PartyInvitePopup", &DescribePartyInvite);
    registry.Declare<PartyJoinMenu>("PartyJoinPopup", &DescribePartyJoin);
    registry.Declare<SquadChatEntry>("SquadChatEntry", &DescribeChatRowTexts);
    // The emoji row needs its own declaration although it derives from SquadChatEntry. The row
    // spawner tells emoji rows apart by their real type, so an emoji layout that named the base
    // component would get rows without a way to return their emoji.
    registry.Declare<EmojiChatEntry>("EmojiChatEntry", &DescribeEmojiChatRow);
    registry.Declare<ChatNotification>("ChatNotification", &DescribeChatNotification);
    registry.Declare<SquadChatView>("SquadChatView", &DescribeSquadChatView);
    registry.Declare<TopBarChatBubble>("TopBarChatBubble", &DescribeTopBarChatBubble);
    registry.Declare<MenuTopBarChat>("MenuTopBarChat", &DescribeMenuTopBarChat);
    registry.Declare<MenuTopBar>("MenuTopBar", &DescribeMenuTopBar);
    registry.Declare<PartyMenu>("PartyTestScreen", &DescribePartyTestScreen);
    registry.Declare<DevelopmentOnly>("DevelopmentOnly", &DescribeDevelopmentOnly);
}

std::shared_ptr<AnimatedEmojiFactory> MakeEmojiFactory(std::shared_ptr<UiLayouts> layouts) {
    std::vector<engine::Prefab> emojis;
    // The templates keep the order of EmojiLayouts, so inserting a layout in the middle of that
    // list shifts the index of those after it. The layouts pointer is copied into each template
    // and may be null.
    for (const std::string_view layout : EmojiLayouts) emojis.push_back(LayoutTemplate(layouts, layout));
    return std::make_shared<AnimatedEmojiFactory>(std::move(emojis),
                                                  LayoutTemplate(layouts, EmojiBubbleLayout));
}

void WireSquadHomeEvents(ServiceHomeEvents& events, zarvo::IContainer& container) {
    // Only a weak reference goes into the home events, so they do not keep the squad service
    // alive; if none is bound, the reference is empty from the start.
    const std::weak_ptr<online::PartyService> party = container.Get<online::PartyService>();
    events.PartyResponseWaiting = [party] {
        const auto held = party.lock();
        // True when at least one request to join is waiting or an invite has come in; without the
        // service there is nothing to answer and the result is false.
        return held && (!held->IncomingAskToJoins().empty() || held->IncomingPartyInvite().has_value());
    };
    // The pop-up layer is looked up here, once, and not at the press as in the build hooks above.
    // It therefore has to be available before this wiring runs; otherwise the event finds no layer
    // and opens nothing.
    events.OpenPartyResponseMenu = [overlays = std::weak_ptr<OverlayLayer>(container.Get<OverlayLayer>())] {
        OpenPartyResponsePopup(overlays.lock());
    };
}

void OpenPartyResponsePopup(const std::shared_ptr<OverlayLayer>& overlays) {
    // Null layers are accepted, since OpenSquadPopup tests for them, and a failed opening is not
    // reported to the caller.
    OpenSquadPopup<PartyInviteResponseMenu>(overlays);
}

void InstallSquadProjectBindings(zarvo::IContainer& container) {
    container.BindSelf<PartyInviteAcceptedSignal>();
}

// The chat rows by type, one pool of copies of each row layout.
class SquadChatEntryPool {
public:
    // Passed to the depot separately for each row layout, so it is a figure per type and not for
    // the chat as a whole.
    static constexpr int InitialSize = 10;

    explicit SquadChatEntryPool(std::shared_ptr<UiLayouts> layouts) {
        // The position in ChatRowLayouts becomes the key of the pool and must match the value of
        // SquadChatEntryType: the Status type, 4, uses ChatRowLayouts[4]. Reordering either one
        // alone would hand out the wrong kind of row.
        for (std::size_t i = 0; i < ChatRowLayouts.size(); ++i)
            _templates.push_back(LayoutTemplate(layouts, ChatRowLayouts[i]));
        // A second loop, because the depot is given the address of each template. Had this been
        // done while the vector was still growing, a reallocation would have moved the templates
        // and left the earlier addresses dangling.
        for (std::size_t i = 0; i < _templates.size(); ++i)
            _depot.AddFactory(static_cast<std::int32_t>(i), &_templates[i], InitialSize);
    }
    // Runs before the members are destroyed, so the templates the depot points to still exist
    // while it is disposed.
    ~SquadChatEntryPool() { _depot.Dispose(); }
    // A copied pool would have a depot pointing into the templates of the first one, so copying is
    // ruled out; declaring these also means no implicit move.
    SquadChatEntryPool(const SquadChatEntryPool&) = delete;
    SquadChatEntryPool& operator=(const SquadChatEntryPool&) = delete;

    SquadChatEntry* SpawnChatEntry(SquadChatEntryType type) {
        // The type must be a valid index of ChatRowLayouts, since nothing was added to the depot
        // under other keys.
        return _depot.Spawn(static_cast<std::int32_t>(type));
    }
    void DespawnChatEntry(SquadChatEntryType type, SquadChatEntry& row) {
        // The type must be the one the row was spawned with. Nothing here checks it against the
        // row, and another type would put the row into the wrong pool.
        _depot.Despawn(static_cast<std::int32_t>(type), &row);
    }

private:
    // Must not grow or shrink after the constructor, as the depot keeps addresses of its elements.
    // It is declared before the depot so that it is destroyed after it.
    std::vector<engine::Prefab> _templates;
    zarvo::MonoDepot<SquadChatEntry> _depot;
};

// Binds the chat's objects. The makers resolve their needs through the container only when they
// run, which is why the controllers may ask for the emoji factory although it is bound last; they
// must not run before this function has finished.
void InstallSquadBindings(zarvo::IContainer& container) {
    container.BindSelf<ChatContext>();
    zarvo::BindMade<SquadChatEntryPool>(container, [](zarvo::IContainer&) {
        std::shared_ptr<UiLayouts> layouts;
        // The layouts belong to the project container, not to the one being filled. Before the
        // project context is ready the pool is still made, but with templates that add nothing to
        // their copies.
        if (zarvo::ProjectContext::Ready())
            layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
        return std::make_shared<SquadChatEntryPool>(std::move(layouts));
    });
    zarvo::BindMade<SquadChatController>(container, [](zarvo::IContainer& c) {
        // The view is a scene object, so it is searched for rather than injected. The controller
        // gets a plain pointer that may be null and does not own the view.
        auto* view = engine::FindObjectOfType<SquadChatView>();
        auto controller = std::make_shared<SquadChatController>(view);
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->SquadChatMessageSend = c.Get<online::SquadChatMessageSend>();
        controller->SquadChatMessageReceived = c.Get<online::SquadChatMessageReceived>();
        controller->PlayerCache = c.Get<data::PlayerCache>();
        controller->ToggleSquadChatVisibilitySignal = c.Get<online::ToggleSquadChatVisibilitySignal>();
        controller->ServerTime = c.Get<data::ServerTime>();
        controller->EmojiFactory = c.Get<AnimatedEmojiFactory>();
        controller->HistoryMessageReceivedEvent = c.Get<online::HistoryMessageReceivedEvent>();
        controller->MenuChangedSignal = c.Get<app::MenuChangedSignal>();
        controller->PartyService = c.Get<online::PartyService>();
        controller->RequestChatHisorySignal = c.Get<online::RequestChatHistorySignal>();
        controller->PartyConnectionStateChanged = c.Get<online::PartyConnectionStateChangeSignal>();
        controller->DebugSquadChatSignal = c.Get<online::DebugSquadChatSignal>();
        controller->MenuEmojiMessageSendEvent = c.Get<online::MenuEmojiMessageSendEvent>();
        controller->AlertService = c.Get<data::AlertService>();
        controller->ApplicationPausedSignal = c.Get<data::ApplicationPausedSignal>();
        controller->MatcherStateChanged = c.Get<online::MatcherStateChangedSignal>();
        controller->Localization = c.Get<zarvo::ILocalization>();
        controller->DevelopmentBuild = zarvo::IsDevelopmentBuild;
        // Answers from the squad's current state at the time of the call. Nullopt, for a user not
        // in the squad or a service that is gone, is what lets AliasOf fall back to the name in
        // the payload.
        controller->MemberAlias = [party = std::weak_ptr<online::PartyService>(controller->PartyService)](
                                      std::int32_t userID) -> std::optional<std::string> {
            const auto held = party.lock();
            const auto member = held ? held->GetUserState(userID) : std::nullopt;
            return member ? std::optional<std::string>(member->Alias) : std::nullopt;
        };
        // Without a pool both row functions stay empty, so the controller has to test them before
        // use.
        if (const auto pool = c.Get<SquadChatEntryPool>()) {
            const std::weak_ptr<SquadChatEntryPool> weak = pool;
            // This is the same factory the controller was given, so a row's emoji goes back to the
            // pool it came from.
            const std::weak_ptr<AnimatedEmojiFactory> emojis = controller->EmojiFactory;
            controller->SpawnChatEntry = [weak, emojis](SquadChatEntryType type) -> SquadChatEntry* {
                const auto held = weak.lock();
                SquadChatEntry* row = held ? held->SpawnChatEntry(type) : nullptr;
                // The cast gives null for text and status rows, and also when no row was spawned,
                // so only emoji rows get the hook. It is set again at each spawn, whether the row
                // is new or reused.
                if (auto* emojiRow = dynamic_cast<EmojiChatEntry*>(row))
                    emojiRow->ReturnEmoji = [emojis](AnimatedEmoji*& emoji) {
                        // The emoji pointer is passed by reference, which lets the callee change
                        // the row's own pointer. If the factory has already gone, the emoji is not
                        // returned and the pointer stays as it was.
                        if (const auto factory = emojis.lock()) ReturnEmoji(*factory, emoji);
                    };
                return row;
            };
            controller->DespawnChatEntry = [weak](SquadChatEntryType type, SquadChatEntry& row) {
                // A row handed back after the pool's end is ignored, because the pool disposes of
                // its depot in its destructor.
                if (const auto held = weak.lock()) held->DespawnChatEntry(type, row);
            };
        }
        // The back input closes an open chat before any screen goes back.
        if (const auto back = c.Get<MenuBackInput>())
            controller->BackRegistration = back->Add(MenuBackInput::Order::SquadChat,
                                                     [weak = std::weak_ptr<SquadChatController>(controller)] {
                                                         // The capture is weak because the controller stores
                                                         // this registration itself: a shared one would make
                                                         // the controller keep itself alive.
                                                         const auto held = weak.lock();
                                                         // False lets the back press travel on to the next
                                                         // handler; true, returned below after the chat has
                                                         // been hidden, uses it up. One press thus closes the
                                                         // chat and a second one reaches the screen.
                                                         if (!held || !held->Visible()) return false;
                                                         held->ShowChat(false);
                                                         return true;
                                                     });
        // Making the controller also completes the top bar, whose hooks stay unset until then.
        // That is a reason to create the controller eagerly and not at the first request for it.
        if (auto* bar = engine::FindObjectOfType<MenuTopBarChat>()) {
            bar->EmojiFactory = controller->EmojiFactory;
            bar->SenderAlias = [weak = std::weak_ptr<SquadChatController>(controller)](
                                   const online::PartyChatPayload& payload) {
                const auto held = weak.lock();
                // The bar may outlive the controller; it then shows the name sent with the message
                // instead of the alias from the squad's list.
                return held ? held->AliasOf(payload) : payload.Name;
            };
            bar->ChatVisible = [weak = std::weak_ptr<SquadChatController>(controller)] {
                const auto held = weak.lock();
                // A chat whose controller is gone counts as closed.
                return held && held->Visible();
            };
        }
        return controller;
    }).NonLazy();
    // Squad emojis over the home screen's pilots.
    zarvo::BindMade<MenuEmojiController>(container, [](zarvo::IContainer& c) {
        auto emojis = std::make_shared<MenuEmojiController>();
        emojis->Logger = c.Get<zarvo::IZarvoLog>();
        emojis->EmojiFactory = c.Get<AnimatedEmojiFactory>();
        emojis->SquadChatMessageReceived = c.Get<online::SquadChatMessageReceived>();
        emojis->MenuEmojiMessageSendEvent = c.Get<online::MenuEmojiMessageSendEvent>();
        emojis->ChatContext = c.Get<ChatContext>();
        // The weak reference is copied into both hooks below, so neither keeps the squad service
        // alive and both answer false without it.
        const std::weak_ptr<online::PartyService> party = c.Get<online::PartyService>();
        emojis->IsMember = [party](std::int32_t userID) {
            const auto held = party.lock();
            return held && held->IsInParty(userID);
        };
        emojis->Connected = [party] {
            const auto held = party.lock();
            return held && held->IsConnected();
        };
        // Asking for the chat controller here may cause it to be made first. That works because
        // its maker does not ask for the emoji controller; a lookup in that direction too would
        // close a circle.
        emojis->ChatVisible = [weak = std::weak_ptr<SquadChatController>(c.Get<SquadChatController>())] {
            const auto held = weak.lock();
            return held && held->Visible();
        };
        // Called by hand, and after the hooks are in place, so that initialisation finds the
        // services and hooks set above.
        emojis->Initialize();
        return emojis;
    }).NonLazy();
    zarvo::BindMade<AnimatedEmojiFactory>(container, [](zarvo::IContainer&) {
        std::shared_ptr<UiLayouts> layouts;
        // The same precaution as for the row pool: without a ready project context the factory
        // exists, but its templates leave their copies empty.
        if (zarvo::ProjectContext::Ready())
            layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
        return MakeEmojiFactory(std::move(layouts));
    }).NonLazy();
}

}  // namespace skyrend::ui
