/*
 * Tells the layout builder how to fill the end-of-round screen and its parts. Registration pairs a
 * type name with a describing function, which lists the layout fields and the members they go to,
 * the services to inject, and what to run while the component is built or once it is linked. The
 * part views take mostly plain fields, while the screen also receives a view model and callbacks
 * that look up the chat, the menus' stage and the pop-up layer when called. The quoted names are
 * what layouts write, so renaming one here means changing the layouts that use it.
 */
#include "ui/endround/EndRoundComponents.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/boot/Telemetry.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/matchmaking/MatcherService.h"
#include "online/party/PartyService.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/PartyInviteResponse.h"
#include "ui/social/SquadComponents.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

// A "Template" field: the layout made under a parent for each row.
template <class T, class C>
requires std::derived_from<T, C>
void TemplateField(LayoutOf<T>& t, RowFactory C::*member) {
    // The member may belong to a base class C, so a row factory declared on a shared base can be
    // filled for a derived view T.
    t.Custom("Template", "layout", [member](T& view, const json& value, UiBuildContext& context) {
        const std::string name = value.get<std::string>();
        const auto layouts = context.Injected<UiLayouts>();
        // An empty name, or a build without layouts, leaves the factory as the view had it.
        if (name.empty() || !layouts) return;
        // Rows are made at each call, not here. The factory holds the layouts weakly, so a view
        // does not keep them alive, and it returns null once they are gone; callers have to expect
        // that.
        view.*member = [name, weak = std::weak_ptr<UiLayouts>(layouts)](
                           engine::Transform& parent) -> engine::GameObject* {
            const auto held = weak.lock();
            return held ? held->Instantiate(name, parent) : nullptr;
        };
    });
}

// A trigger's nodes by its name, from an object of trigger names and arrays of node paths (a path with no
// node stays as null).
void ReadTriggerNodes(std::map<std::string, std::vector<engine::GameObject*>, std::less<>>& into,
                      const json& value, const UiBuildContext& context) {
    // A value that is not an object is ignored. With {"Win": ["A", 5], "Lose": 3}, Win gets one
    // entry, for the path A, and Lose gets an empty list.
    if (!value.is_object()) return;
    for (const auto& [trigger, paths] : value.items()) {
        // Creates the trigger's entry before its paths are looked at, so a trigger without usable
        // paths is still known. Nodes are added to what the entry already holds.
        auto& nodes = into[trigger];
        if (!paths.is_array()) continue;
        for (const auto& path : paths)
            if (path.is_string()) nodes.push_back(context.Node(path.get<std::string>()));
    }
}

// Both fields have the same shape and go through ReadTriggerNodes; the keys inside them are
// trigger names chosen by the layout.
void DescribeTriggerAnimator(LayoutOf<TriggerAnimator>& t) {
    t.Custom("Shows", "any", [](TriggerAnimator& animator, const json& value, UiBuildContext& context) {
        ReadTriggerNodes(animator.Shows, value, context);
    });
    t.Custom("Hides", "any", [](TriggerAnimator& animator, const json& value, UiBuildContext& context) {
        ReadTriggerNodes(animator.Hides, value, context);
    });
}

// BaseSlider and XPSlider fill two separate members, as do Level and XP, so a layout has to name
// the right node for each.
void DescribeSlider(LayoutOf<AE_AnimateSlider>& t) {
    t.Inject(&AE_AnimateSlider::Localization);
    t.Field("LevelPrefix", &AE_AnimateSlider::_levelPrefix);
    SoundField(t, "TickSound", &AE_AnimateSlider::_tickAudio);
    t.Field("BaseSlider", &AE_AnimateSlider::_baseXPSlider);
    t.Field("XPSlider", &AE_AnimateSlider::_xpSlider);
    t.Field("Level", &AE_AnimateSlider::_levelText);
    t.Field("XP", &AE_AnimateSlider::_xpText);
    AnimatorField(t, "Animator", &AE_AnimateSlider::_animator);
}

// Start, End and Prefix are plain values written in the layout; the sound goes through SoundField,
// as the other tick sounds do.
void DescribeNumber(LayoutOf<AE_AnimateNumber>& t) {
    t.Field("Start", &AE_AnimateNumber::startValue);
    t.Field("End", &AE_AnimateNumber::endValue);
    t.Field("Prefix", &AE_AnimateNumber::prefix);
    SoundField(t, "TickSound", &AE_AnimateNumber::_tickAudio);
    t.Field("Text", &AE_AnimateNumber::text);
}

void DescribeWeaponCenter(LayoutOf<AE_WeaponCenter>& t) {
    t.Field("Anchor", &AE_WeaponCenter::_anchor);
    t.Field("Blueprint", &AE_WeaponCenter::_blueprint);
}

void DescribeValorView(LayoutOf<EndRoundValorView>& t) {
    t.Inject(&EndRoundValorView::Localization);
    t.Inject(&EndRoundValorView::Log);
    t.Field("Header", &EndRoundValorView::_headerText);
    t.Field("ValorGained", &EndRoundValorView::_valorGainedText);
    AnimatorField(t, "Animator", &EndRoundValorView::_animator);
}

// There are two animators, the view's own and the bonus text's, and a layout wires them apart from
// the Bonus object and its two labels.
void DescribeRankView(LayoutOf<EndRoundRankView>& t) {
    t.Inject(&EndRoundRankView::DataService);
    t.Inject(&EndRoundRankView::Localization);
    t.Field("RackUpDuration", &EndRoundRankView::_xpRackUpDuration);
    t.Field("Slider", &EndRoundRankView::_xpSlider);
    AnimatorField(t, "Animator", &EndRoundRankView::_animator);
    AnimatorField(t, "BonusAnimator", &EndRoundRankView::_bonusTextAnimator);
    t.Field("Bonus", &EndRoundRankView::_bonusTextObject);
    t.Field("BonusType", &EndRoundRankView::_bonusTypeText);
    t.Field("BonusAmount", &EndRoundRankView::_bonusAmountText);
}

void DescribeWeaponEntry(LayoutOf<EndRoundWeaponEntry>& t) {
    t.Inject(&EndRoundWeaponEntry::Log);
    t.Field("Slider", &EndRoundWeaponEntry::_xpSlider);
    t.Field("XPGained", &EndRoundWeaponEntry::_xpGainedText);
    AnimatorField(t, "Animator", &EndRoundWeaponEntry::_animator);
}

// Template names a layout and not a node of this one: rows are instantiated from it through the
// factory TemplateField builds.
void DescribeWeaponRankView(LayoutOf<EndRoundWeaponRankView>& t) {
    t.Inject(&EndRoundWeaponRankView::DataService);
    TemplateField(t, &EndRoundWeaponRankView::_template);
    t.Field("Content", &EndRoundWeaponRankView::_contentRoot);
    AnimatorField(t, "Animator", &EndRoundWeaponRankView::_animator);
    t.Field("Placeholder", &EndRoundWeaponRankView::_placeholder);
}

void DescribeShardEntry(LayoutOf<ShardBonusEntry>& t) {
    t.Field("Title", &ShardBonusEntry::_titleText);
    t.Field("Shards", &ShardBonusEntry::_shardText);
    t.Field("ShardLayout", &ShardBonusEntry::_shardLayout);
}

// The tick sounds and the exhausted members come in pairs, so a layout sets DoublerTickSound apart
// from TickSound and ExhaustedSmall apart from ExhaustedLarge.
void DescribeShardView(LayoutOf<EndRoundShardView>& t) {
    t.Inject(&EndRoundShardView::Localization);
    t.Inject(&EndRoundShardView::Log);
    TemplateField(t, &EndRoundShardView::_template);
    SoundField(t, "TickSound", &EndRoundShardView::_tickSound);
    SoundField(t, "DoublerTickSound", &EndRoundShardView::_doublerTickSound);
    t.Field("Content", &EndRoundShardView::_contentRoot);
    AnimatorField(t, "Animator", &EndRoundShardView::_animator);
    t.Field("Total", &EndRoundShardView::_totalText);
    t.Field("Doubler", &EndRoundShardView::_doublerText);
    t.Field("ExhaustedLarge", &EndRoundShardView::_exhaustedLarge);
    t.Field("ExhaustedSmall", &EndRoundShardView::_exhaustedSmall);
}

void DescribeOptInEntry(LayoutOf<OptInEntry>& t) {
    t.Inject(&OptInEntry::Log);
    t.Field("Name", &OptInEntry::_nameText);
    t.Field("PassHolder", &OptInEntry::_passHolderEffect);
    t.Field("Local", &OptInEntry::_localMarker);
    t.Field("Bubble", &OptInEntry::_chatBubble);
    AnimatorField(t, "Animator", &OptInEntry::_animator);
}

void DescribeOptInView(LayoutOf<OptInView>& t) {
    t.Inject(&OptInView::Log);
    TemplateField(t, &OptInView::_template);
    // Stores the function instead of calling it, so the emoji factory is looked up when the view
    // asks, not while the layout is being built.
    t.OnBuild([](OptInView& view, UiBuildContext&) { view.FindEmojiFactory = &SceneEmojiFactory; });
    t.Field("Content", &OptInView::_contentRoot);
    AnimatorField(t, "Animator", &OptInView::_animator);
}

// Fills a fresh model with services from the build's context. What Injected returns is assigned
// unchecked, so a service that is not bound has to be handled by the model.
std::shared_ptr<EndRoundRewardsViewModel> MakeModel(const UiBuildContext& context) {
    auto model = std::make_shared<EndRoundRewardsViewModel>();
    model->SkyrendClientService = context.Injected<online::ISkyrendClientService>();
    model->PlayerCache = context.Injected<data::PlayerCache>();
    model->RoundStats = context.Injected<online::RoundEndStats>();
    model->Logger = context.Injected<zarvo::IZarvoLog>();
    model->VireoService = context.Injected<::vireo::IVireoService>();
    model->DataService = context.Injected<data::IDataService>();
    model->MatcherService = context.Injected<online::MatcherService>();
    model->OptInVotesUpdatedSignal = context.Injected<online::OptInVotesUpdatedSignal>();
    model->DisconnectedSignal = context.Injected<::vireo::DisconnectedSignal>();
    model->RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
    model->PartyService = context.Injected<online::PartyService>();
    // Has to come after the assignments: run earlier, it would start on a model without the
    // services above.
    model->Initialize();
    return model;
}

// The menus' own stage: not one that a screen carries (the podium's slots).
MenuAvatarShowcase* MenusShowcase() {
    // Climbs from each stage's own object through its parents and stops as soon as a MenuView is
    // met. For a stage under a slot under a screen, the third object checked is the screen, and
    // the stage is passed over.
    for (MenuPilotStage* stage : engine::FindObjectsOfType<MenuPilotStage>()) {
        bool onScreen = false;
        for (engine::Transform* at = &stage->GetGameObject().GetTransform(); at != nullptr && !onScreen;
             at = at->GetParent())
            onScreen = at->GetGameObject().GetComponent<MenuView>() != nullptr;
        // The first stage with no screen above it wins, and its Showcase is returned as it stands,
        // null included.
        if (!onScreen) return stage->Showcase;
    }
    return nullptr;
}

void DescribeScreen(LayoutOf<EndRoundRewardsMenu>& t) {
    // Brings in the shared description of a menu screen under this id; the entries below add what
    // belongs to this screen.
    t.Include(MenuScreenAs(ScreenId::EndRoundRewards));
    t.Inject(&EndRoundRewardsMenu::ScoreboardData);
    t.Inject(&EndRoundRewardsMenu::MatcherService);
    t.Inject(&EndRoundRewardsMenu::BlockingMessage);
    t.Inject(&EndRoundRewardsMenu::HideEndRoundPlayAgainSignal);
    t.Inject(&EndRoundRewardsMenu::MainMenuActiveSignal);
    t.Inject(&EndRoundRewardsMenu::EndRoundActiveSignal);
    t.Inject(&EndRoundRewardsMenu::Localization);
    t.Inject(&EndRoundRewardsMenu::Log);
    t.Inject(&EndRoundRewardsMenu::TelemetryService);
    t.Inject(&EndRoundRewardsMenu::InGameAnimatedEmojiButtonPressed);
    t.Inject(&EndRoundRewardsMenu::EmojiMessageReceivedSignal);
    t.Inject(&EndRoundRewardsMenu::PartyInviteAccepted);
    // The screen hides the navigation whatever its layout says.
    t.OnBuild([](EndRoundRewardsMenu& screen, UiBuildContext&) {
        screen._hideNavigation = true;
        // The lookup is stored as a function, so it searches the scenes as they are when the
        // screen calls it.
        screen.FindMatchChat = &SceneMatchChat;
    });
    t.Field("StartMatchmakingAt", &EndRoundRewardsMenu::_startMatchmakingAtTimeElapsed);
    SoundField(t, "QuitSound", &EndRoundRewardsMenu::_quitPressedSound);
    SoundField(t, "PlayAgainSound", &EndRoundRewardsMenu::_playAgainPressedSound);
    SoundField(t, "ButtonSound", &EndRoundRewardsMenu::_generalButtonSound);
    t.OnBuild([](EndRoundRewardsMenu& screen, UiBuildContext& context) {
        // A model bound in the build's container (a developer preview's) stands in for the screen's own.
        screen.ViewModel = context.Injected<IEndRoundRewardsViewModel>();
        // MakeModel, which also initializes, runs only when no model is bound. A bound one is used
        // as found and gets no Initialize call here.
        if (!screen.ViewModel) screen.ViewModel = MakeModel(context);
        // Also a function: the stages are searched when the screen asks, so the build does not
        // depend on a stage being there already.
        screen.Showcase = &MenusShowcase;
        // The pop-up layer as it is when the squad news runs (made after the screens).
        if (zarvo::IContainer* container = context.Services().Container) {
            // Captures the container as a plain pointer, so the container must outlive the screen.
            // A build without a container sets neither of these two callbacks.
            screen.OpenPartyResponse = [container] {
                OpenPartyResponsePopup(container->Get<OverlayLayer>());
            };
            screen.PopupOpen = [container] {
                // Three things are needed in turn: a layer, living menus in it and an open menu. A
                // missing layer simply means no pop-up is open.
                const auto overlays = container->Get<OverlayLayer>();
                return overlays && overlays->Menus != nullptr && engine::IsAlive(overlays->Menus) &&
                       overlays->Menus->OpenMenu() != nullptr;
            };
        }
    });
    // Offline play again: the local game's own start on its button.
    t.Custom("LocalPlayAgain", "node",
             [](EndRoundRewardsMenu& screen, const json& value, UiBuildContext& context) {
                 // A value that leads to no node leaves _localPlayAgain untouched, and the linking
                 // step below then finds nothing to wire.
                 engine::GameObject* local = UiNodeValue(value, context);
                 if (local == nullptr) return;
                 // The component is added by code, so the layout names just the node and does not
                 // list LocalMatchStart on it.
                 auto& play = local->AddComponent<LocalMatchStart>();
                 screen._localPlayAgain = &play;
             });
    // Reads the pointer stored by the field above, so it has to run after the fields have been
    // read.
    t.OnLinked([](EndRoundRewardsMenu& screen, UiBuildContext&) {
        LocalMatchStart* play = screen._localPlayAgain;
        if (play == nullptr) return;
        // A node without a Button keeps its LocalMatchStart but gets no click from here. The
        // callback captures a plain pointer; the button and its target sit on the same game
        // object.
        if (auto* button = play->GetGameObject().GetComponent<engine::ui::Button>())
            button->onClick.Add([play] { play->Press(); });
    });
    // Buttons and their labels are separate fields: PlayAgain goes with PlayAgainLabel, Exit with
    // ExitLabel and LayoutToggle with LayoutToggleLabel. Pointing a button at another node does
    // not carry its label along.
    t.Field("PlayAgain", &EndRoundRewardsMenu::_playAgainButton);
    t.Field("Cancel", &EndRoundRewardsMenu::_cancelPlayAgainButton);
    t.Field("LayoutToggle", &EndRoundRewardsMenu::_layoutToggleButton);
    t.Field("Exit", &EndRoundRewardsMenu::_exitButton);
    t.Field("PlayAgainLabel", &EndRoundRewardsMenu::_playAgainText);
    t.Field("PlayAgainSlider", &EndRoundRewardsMenu::_playAgainSlider);
    t.Field("Timer", &EndRoundRewardsMenu::_timerObject);
    t.Field("TimerLabel", &EndRoundRewardsMenu::_timerText);
    t.Field("ExitLabel", &EndRoundRewardsMenu::_exitText);
    t.Field("LayoutToggleLabel", &EndRoundRewardsMenu::_layoutToggleText);
    AnimatorField(t, "ContentAnimator", &EndRoundRewardsMenu::_contentAnimator);
    AnimatorField(t, "BottomTray", &EndRoundRewardsMenu::_bottomTrayAnimator);
    // These point at the part views, whose own fields are filled by their describing functions
    // above and not through the screen.
    t.Field("Valor", &EndRoundRewardsMenu::_valorView);
    t.Field("Rank", &EndRoundRewardsMenu::_rankView);
    t.Field("Weapons", &EndRoundRewardsMenu::_weaponRankView);
    t.Field("Shards", &EndRoundRewardsMenu::_shardView);
    t.Field("OptIn", &EndRoundRewardsMenu::_optInView);
    t.Field("MainPanel", &EndRoundRewardsMenu::_mainPanel);
    t.Field("ScoreboardPanel", &EndRoundRewardsMenu::_scoreboardPanel);
    t.Field("Scoreboard", &EndRoundRewardsMenu::_scoreboardText);
    t.Field("ChatButton", &EndRoundRewardsMenu::_chatButton);
    t.Field("EmojiButton", &EndRoundRewardsMenu::_emojiMenuButton);
    t.Field("EmojiMenu", &EndRoundRewardsMenu::_emojiMenu);
    t.Field("Emojis", &EndRoundRewardsMenu::_emojiButtons);
}

// A component without fields.
template <class T>
void NoFields(LayoutOf<T>&) {}

}  // namespace

// A name is what a layout writes for the type and has to match the component table too:
// UiLayoutsInstaller logs a builder that the table does not list.
void RegisterEndRoundComponents(UiComponentRegistry& registry) {
    registry.Declare<TriggerAnimator>("TriggerAnimator", &DescribeTriggerAnimator);
    registry.Declare<AE_AnimateSlider>("AE_AnimateSlider", &DescribeSlider);
    registry.Declare<AE_AnimateNumber>("AE_AnimateNumber", &DescribeNumber);
    // A layout can add this component and the next by name, but there is nothing to set on either.
    registry.Declare<AE_SequenceDone>("AE_SequenceDone", &NoFields<AE_SequenceDone>);
    registry.Declare<AE_DisableSelf>("AE_DisableSelf", &NoFields<AE_DisableSelf>);
    registry.Declare<AE_WeaponCenter>("AE_WeaponCenter", &DescribeWeaponCenter);
    registry.Declare<EndRoundValorView>("EndRoundValorView", &DescribeValorView);
    registry.Declare<EndRoundRankView>("EndRoundRankView", &DescribeRankView);
    registry.Declare<EndRoundWeaponEntry>("EndRoundWeaponEntry", &DescribeWeaponEntry);
    registry.Declare<EndRoundWeaponRankView>("EndRoundWeaponRankView", &DescribeWeaponRankView);
    registry.Declare<ShardBonusEntry>("ShardBonusEntry", &DescribeShardEntry);
    registry.Declare<EndRoundShardView>("EndRoundShardView", &DescribeShardView);
    registry.Declare<OptInEntry>("OptInEntry", &DescribeOptInEntry);
    registry.Declare<OptInView>("OptInView", &DescribeOptInView);
    // The one entry whose name differs from its class: layouts write EndRoundRewardsScreen and get
    // an EndRoundRewardsMenu.
    registry.Declare<EndRoundRewardsMenu>("EndRoundRewardsScreen", &DescribeScreen);
}

}  // namespace skyrend::ui
