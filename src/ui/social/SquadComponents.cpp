#include "ui/social/SquadComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/content/Atlases.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "data/webservices/SocialResponses.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/ISceneLoader.h"
#include "online/party/PartyService.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/composition/HomeEvents.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/overlays/Spinner.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/social/ChatContext.h"
#include "ui/social/ClanTag.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/PartyInvite.h"
#include "ui/social/PartyInviteResponse.h"
#include "ui/social/PartyJoin.h"
#include "ui/social/PartyPedestal.h"

namespace skyrend::ui {

namespace {

// Opens pop-up T on the run's pop-up layer, registering the squad pop-ups with a new layer once.
template <class T>
void OpenSquadPopup(const std::shared_ptr<OverlayLayer>& overlays);

void DescribeAnimatedEmoji(LayoutOf<AnimatedEmoji>& t) {
    t.Field("Picture", &AnimatedEmoji::Picture);
    t.Field("Duration", &AnimatedEmoji::Duration);
    t.Field("PopTime", &AnimatedEmoji::PopTime);
    t.Field("PopScale", &AnimatedEmoji::PopScale);
}

void DescribeEmojiChatBubble(LayoutOf<EmojiChatBubble>& t) {
    t.Field("Bubble", &EmojiChatBubble::Bubble);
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
    t.OnBuild([](PartyDisplayView& view, UiBuildContext& context) {
        // The cache of other players needs the backend client.
        if (context.Injected<data::IClientAPIService>())
            view.RemoteCache = context.Injected<data::RemoteCache>();
        const auto spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        if (spinner) view.Spin = [spinner](SpinnerTarget* target, bool on) { spinner(on, target); };
        view.SendFriendRequest = [&view](std::int32_t userID, std::int32_t levelID,
                                         std::function<void(bool)> answered) {
            if (!view.RemoteCache) {
                if (answered) answered(false);
                return;
            }
            const auto local = view.PlayerCache && view.PlayerCache->UserData
                                   ? view.PlayerCache->UserData->Profile
                                   : nullptr;
            UserUtils::AddFriend(
                view.Toast.get(),
                [remote = view.RemoteCache](std::int32_t id,
                                            data::ResponseHandler<data::RequestFriendResponse> reply) {
                    remote->SendFriendRequest(id, std::move(reply));
                },
                {local ? local->UserID : 0, local ? local->LevelID : 0}, nullptr, userID, levelID,
                [answered = std::move(answered)](const data::RequestFriendResponse& response) {
                    if (answered) answered(response.Success());
                });
        };
        // The invite pop-up; without the squad service the press says the service is not available.
        // The pop-up layer as it is when pressed (the screens are made before it).
        if (zarvo::IContainer* container = context.Services().Container)
            view.OpenInvite = [container] {
                OpenSquadPopup<PartyInviteMenu>(container->Get<OverlayLayer>());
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
}

void DescribePartyJoin(LayoutOf<PartyJoinMenu>& t) {
    t.Inject(&PartyJoinMenu::PartyService);
    t.Inject(&PartyJoinMenu::Message);
    t.Field("Input", &PartyJoinMenu::_inputField);
    t.Field("Join", &PartyJoinMenu::_joinWithCodeButton);
    t.Field("X", &PartyJoinMenu::_xButton);
    t.Field("SpinnerTarget", &PartyJoinMenu::_spinnerTarget);
    t.OnBuild([](PartyJoinMenu& popup, UiBuildContext& context) {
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
        if (context.Injected<data::IClientAPIService>())
            popup.RemoteCache = context.Injected<data::RemoteCache>();
        const auto layouts = context.Injected<UiLayouts>();
        popup.MakeRow =
            [weak = std::weak_ptr<UiLayouts>(layouts)](engine::Transform& parent) -> PartyInviteEntry* {
            const auto held = weak.lock();
            return held ? At<PartyInviteEntry>(held->Instantiate(PartyInviteMenu::RowLayout, parent))
                        : nullptr;
        };
        if (zarvo::IContainer* container = context.Services().Container)
            popup.OpenJoinWithCode = [container] {
                OpenSquadPopup<PartyJoinMenu>(container->Get<OverlayLayer>());
            };
    });
}

// Opens pop-up T on the run's pop-up layer, registering the squad pop-ups with a new layer once.
template <class T>
void OpenSquadPopup(const std::shared_ptr<OverlayLayer>& overlays) {
    static std::weak_ptr<OverlayLayer> registered;
    if (!overlays || overlays->Menus == nullptr || !engine::IsAlive(overlays->Menus)) return;
    if (registered.lock() != overlays) {
        overlays->Menus->RegisterMenu<PartyInviteResponseMenu>(PartyInviteResponseMenu::Layout);
        overlays->Menus->RegisterMenu<PartyInviteMenu>(PartyInviteMenu::Layout);
        overlays->Menus->RegisterMenu<PartyJoinMenu>(PartyJoinMenu::Layout);
        registered = overlays;
    }
    overlays->Menus->Open<T>();
}

engine::Prefab LayoutTemplate(const std::shared_ptr<UiLayouts>& layouts, std::string_view layout) {
    return engine::Prefab(std::string(layout),
                          [layouts, layout = std::string(layout)](engine::GameObject& copy) {
                              if (layouts) layouts->InstantiateOnto(layout, copy, UiRootRect::Apply);
                          });
}

}  // namespace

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
}

std::shared_ptr<AnimatedEmojiFactory> MakeEmojiFactory(std::shared_ptr<UiLayouts> layouts) {
    std::vector<engine::Prefab> emojis;
    for (const std::string_view layout : EmojiLayouts) emojis.push_back(LayoutTemplate(layouts, layout));
    return std::make_shared<AnimatedEmojiFactory>(std::move(emojis),
                                                  LayoutTemplate(layouts, EmojiBubbleLayout));
}

void WireSquadHomeEvents(ServiceHomeEvents& events, zarvo::IContainer& container) {
    const std::weak_ptr<online::PartyService> party = container.Get<online::PartyService>();
    events.PartyResponseWaiting = [party] {
        const auto held = party.lock();
        return held && (!held->IncomingAskToJoins().empty() || held->IncomingPartyInvite().has_value());
    };
    events.OpenPartyResponseMenu = [overlays = std::weak_ptr<OverlayLayer>(container.Get<OverlayLayer>())] {
        OpenSquadPopup<PartyInviteResponseMenu>(overlays.lock());
    };
}

void InstallSquadProjectBindings(zarvo::IContainer& container) {
    container.BindSelf<PartyInviteAcceptedSignal>();
}

void InstallSquadBindings(zarvo::IContainer& container) {
    container.BindSelf<ChatContext>();
    zarvo::BindMade<AnimatedEmojiFactory>(container, [](zarvo::IContainer&) {
        std::shared_ptr<UiLayouts> layouts;
        if (zarvo::ProjectContext::Ready())
            layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
        return MakeEmojiFactory(std::move(layouts));
    }).NonLazy();
}

}  // namespace skyrend::ui
