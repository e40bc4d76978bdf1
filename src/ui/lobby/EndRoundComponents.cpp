/*
 * Builds the end-of-round components from the JSON fields of a layout's nodes.
 * RegisterEndRoundComponents ties each type name to a builder, which adds its component, reads
 * plain values and takes services from the build context at once. References to other nodes and
 * their components are mostly left to a deferred step, because their targets may be added by
 * builders that run later. Sounds and row templates become callables that hold their service
 * weakly, so they can outlast the build without keeping it alive. The screen builder joins the
 * parts: it makes the view model over the same services and binds the reveal views that the other
 * builders added.
 */
#include "ui/lobby/EndRoundComponents.h"

#include <memory>
#include <string>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/MusicSignals.h"
#include "app/boot/Telemetry.h"
#include "app/scenes/MenuPlay.h"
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
#include "online/client/ISkyrendClientService.h"
#include "online/matchmaking/MatcherService.h"
#include "online/party/PartyService.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/lobby/EndRoundRewardsScreen.h"
#include "ui/menus/MenuComponents.h"
#include "ui/showcase/MenuPilotStage.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

// A published sound event by the name a field gives, played through the audio service.
AnimationSound Sound(const Context& context, const json& fields, std::string_view key) {
    // The name is resolved once, while the component is built. A missing field value, an unknown
    // event or an absent library or audio service all give an empty AnimationSound, so a layout
    // may leave any sound out.
    const std::string name = Context::String(fields, key);
    const auto events = context.Injected<app::AudioEventLibrary>();
    const auto audio = context.Injected<app::AudioService>();
    auto event = events && !name.empty() ? events->Find(name) : nullptr;
    if (!event || !audio) return {};
    // The closure keeps its own handle on the event, so the pointer passed to Play stays valid for
    // as long as the sound can be played. The service is held weakly, so a component with a sound
    // does not prolong its life.
    return [event, weak = std::weak_ptr<app::AudioService>(audio)] {
        // The lock pins the service for the length of the call; once the service is gone the sound
        // is silently skipped.
        if (const auto held = weak.lock())
            held->Play(event.get(), static_cast<engine::Transform*>(nullptr), false);
    };
}

// Makes the layout a "Template" field names under a parent.
RowFactory Template(const Context& context, const json& fields) {
    // Only the name is read here; the layout itself is looked up on each call of the factory, so a
    // wrong name does not show while the view is being built. Without a name or a layout service
    // the factory is empty.
    const std::string name = Context::String(fields, "Template");
    const auto layouts = context.Injected<UiLayouts>();
    if (name.empty() || !layouts) return {};
    return
        [name, weak = std::weak_ptr<UiLayouts>(layouts)](engine::Transform& parent) -> engine::GameObject* {
            // A null return means the layout service no longer exists, or that Instantiate itself
            // gave nothing, so callers cannot tell the two apart.
            const auto held = weak.lock();
            return held ? held->Instantiate(name, parent) : nullptr;
        };
}

// Gives the transform under which a view puts its rows, or null when the "Content" field leads to
// no node.
engine::Transform* ContentField(const Context& context, const json& fields) {
    engine::GameObject* content = context.NodeField(fields, "Content");
    return content != nullptr ? &content->GetTransform() : nullptr;
}

// The lookup asks for the concrete TriggerAnimator, though views hold it as the UiAnimator base. A
// node with another kind of UiAnimator would not be matched by type, so a new animator class needs
// a change here.
UiAnimator* AnimatorField(const Context& context, const json& fields, std::string_view key) {
    return context.ComponentField<TriggerAnimator>(fields, key);
}

// Fills the two maps from trigger name to nodes. With "Shows": {"Open": ["A", 3, "B"]}, the
// trigger Open gets two nodes, for A and B, and the number is passed over. Unlike the other
// builders it resolves its nodes at once, with no deferred step.
void BuildTriggerAnimator(engine::GameObject& object, const json& fields, Context& context) {
    auto& animator = object.AddComponent<TriggerAnimator>();
    for (const char* key : {"Shows", "Hides"}) {
        const auto found = fields.find(key);
        // Either map may be left out of the layout; a value that is not an object counts as
        // absent, and its map gets no triggers.
        if (found == fields.end() || !found->is_object()) continue;
        // The key is wrapped in a string_view to compare its characters; comparing the bare const
        // char* with the literal would compare addresses.
        auto& into = std::string_view(key) == "Shows" ? animator.Shows : animator.Hides;
        for (const auto& [trigger, paths] : found->items()) {
            // Indexing creates the entry before the value is checked, so a trigger whose value is
            // not an array still exists in the map, with an empty node list.
            auto& nodes = into[trigger];
            if (!paths.is_array()) continue;
            for (const auto& path : paths)
                if (path.is_string()) nodes.push_back(context.Node(path.get<std::string>()));
        }
    }
}

void BuildSlider(engine::GameObject& object, const json& fields, Context& context) {
    auto& slider = object.AddComponent<AE_AnimateSlider>();
    slider._levelPrefix = Context::String(fields, "LevelPrefix");
    slider._tickAudio = Sound(context, fields, "TickSound");
    slider.Localization = context.Injected<zarvo::ILocalization>();
    // The pattern of all deferred steps here: the component and the context are captured by
    // reference, so both must still exist when the step runs, while the fields are copied because
    // the caller's JSON need not last that long.
    context.Defer([&slider, &context, fields] {
        slider._baseXPSlider = context.ComponentField<engine::ui::Slider>(fields, "BaseSlider");
        slider._xpSlider = context.ComponentField<engine::ui::Slider>(fields, "XPSlider");
        slider._levelText = context.ComponentField<engine::ui::Text>(fields, "Level");
        slider._xpText = context.ComponentField<engine::ui::Text>(fields, "XP");
        slider._animator = AnimatorField(context, fields, "Animator");
    });
}

void BuildValorView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<EndRoundValorView>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    view.Log = context.Injected<zarvo::IZarvoLog>();
    context.Defer([&view, &context, fields] {
        view._headerText = context.ComponentField<engine::ui::Text>(fields, "Header");
        view._valorGainedText = context.ComponentField<engine::ui::Text>(fields, "ValorGained");
        view._animator = AnimatorField(context, fields, "Animator");
    });
}

void BuildRankView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<EndRoundRankView>();
    view.DataService = context.Injected<data::IDataService>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    // The component's own initial value is passed as the fallback, so the default is kept in one
    // place, the class, and a layout without "RackUpDuration" leaves it unchanged.
    view._xpRackUpDuration = Context::Number(fields, "RackUpDuration", view._xpRackUpDuration);
    context.Defer([&view, &context, fields] {
        view._xpSlider = context.ComponentField<AE_AnimateSlider>(fields, "Slider");
        view._animator = AnimatorField(context, fields, "Animator");
        view._bonusTextAnimator = AnimatorField(context, fields, "BonusAnimator");
        view._bonusTextObject = context.NodeField(fields, "Bonus");
        view._bonusTypeText = context.ComponentField<engine::ui::Text>(fields, "BonusType");
        view._bonusAmountText = context.ComponentField<engine::ui::Text>(fields, "BonusAmount");
    });
}

void BuildWeaponEntry(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<EndRoundWeaponEntry>();
    entry.Log = context.Injected<zarvo::IZarvoLog>();
    context.Defer([&entry, &context, fields] {
        entry._xpSlider = context.ComponentField<AE_AnimateSlider>(fields, "Slider");
        entry._xpGainedText = context.ComponentField<engine::ui::Text>(fields, "XPGained");
        entry._animator = AnimatorField(context, fields, "Animator");
    });
}

void BuildWeaponRankView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<EndRoundWeaponRankView>();
    view.DataService = context.Injected<data::IDataService>();
    // The view makes its weapon cards later through this factory, parented to a transform such as
    // _contentRoot, so the card is a layout of its own and is not built along with the view.
    view._template = Template(context, fields);
    context.Defer([&view, &context, fields] {
        view._contentRoot = ContentField(context, fields);
        view._animator = AnimatorField(context, fields, "Animator");
        view._placeholder = context.NodeField(fields, "Placeholder");
    });
}

void BuildShardEntry(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<ShardBonusEntry>();
    context.Defer([&entry, &context, fields] {
        entry._titleText = context.ComponentField<engine::ui::Text>(fields, "Title");
        entry._shardText = context.ComponentField<engine::ui::Text>(fields, "Shards");
        entry._shardLayout = context.NodeField(fields, "ShardLayout");
    });
}

void BuildShardView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<EndRoundShardView>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    view.Log = context.Injected<zarvo::IZarvoLog>();
    view._template = Template(context, fields);
    view._tickSound = Sound(context, fields, "TickSound");
    // The two tick sounds are independent: a layout that names just one leaves the other empty,
    // with no fallback between them.
    view._doublerTickSound = Sound(context, fields, "DoublerTickSound");
    context.Defer([&view, &context, fields] {
        view._contentRoot = ContentField(context, fields);
        view._animator = AnimatorField(context, fields, "Animator");
        view._totalText = context.ComponentField<engine::ui::Text>(fields, "Total");
        view._doublerText = context.ComponentField<engine::ui::Text>(fields, "Doubler");
        view._exhaustedLarge = context.NodeField(fields, "ExhaustedLarge");
        view._exhaustedSmall = context.NodeField(fields, "ExhaustedSmall");
    });
}

void BuildOptInEntry(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<OptInEntry>();
    entry.Log = context.Injected<zarvo::IZarvoLog>();
    context.Defer([&entry, &context, fields] {
        entry._nameText = context.ComponentField<engine::ui::Text>(fields, "Name");
        entry._passHolderEffect = context.NodeField(fields, "PassHolder");
        entry._localMarker = context.NodeField(fields, "Local");
        entry._animator = AnimatorField(context, fields, "Animator");
    });
}

void BuildOptInView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<OptInView>();
    view.Log = context.Injected<zarvo::IZarvoLog>();
    view._template = Template(context, fields);
    context.Defer([&view, &context, fields] {
        view._contentRoot = ContentField(context, fields);
        view._animator = AnimatorField(context, fields, "Animator");
    });
}

// Makes a new model on each call, so each screen that is built owns its own. Injected can come
// back empty, as the checks in Sound and Template show, and nothing is checked here, so an absent
// service reaches the model as null.
std::shared_ptr<EndRoundRewardsViewModel> MakeModel(const Context& context) {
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
    // Initialize comes last because the services are plain fields: anything assigned after it
    // would not be there while it runs. Add new services above this line.
    model->Initialize();
    return model;
}

void BuildScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& screen = object.AddComponent<EndRoundRewardsMenu>();
    ReadMenuScreen(screen, ScreenId::EndRoundRewards, fields, context);
    // Set after ReadMenuScreen, so it holds whatever that call took from the fields.
    screen._hideNavigation = true;
    screen._startMatchmakingAtTimeElapsed =
        Context::Integer(fields, "StartMatchmakingAt", screen._startMatchmakingAtTimeElapsed);
    screen._quitPressedSound = Sound(context, fields, "QuitSound");
    screen._playAgainPressedSound = Sound(context, fields, "PlayAgainSound");
    screen._generalButtonSound = Sound(context, fields, "ButtonSound");
    screen.ViewModel = MakeModel(context);
    screen.ScoreboardData = context.Injected<hud::ScoreboardData>();
    screen.MatcherService = context.Injected<online::MatcherService>();
    screen.BlockingMessage = context.Injected<::vireo::IBlockingMessage>();
    screen.HideEndRoundPlayAgainSignal = context.Injected<online::HideEndRoundPlayAgainSignal>();
    screen.MainMenuActiveSignal = context.Injected<app::MainMenuActiveSignal>();
    screen.EndRoundActiveSignal = context.Injected<app::EndRoundActiveSignal>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.Log = context.Injected<zarvo::IZarvoLog>();
    screen.TelemetryService = context.Injected<app::ITelemetryService>();
    // The menus' own stage: not one that a screen carries (the podium's slots).
    screen.Showcase = []() -> MenuAvatarShowcase* {
        // The search runs on each call, not at build time, so it sees the stages that exist at
        // that moment. The first stage without a MenuView on itself or above it wins, and its
        // Showcase is returned even if that is null.
        for (MenuPilotStage* stage : engine::FindObjectsOfType<MenuPilotStage>()) {
            // The climb starts at the stage's own object and ends at the first MenuView or past
            // the root. For a stage under a podium slot under a screen it reaches the screen, sets
            // the flag and the stage is skipped.
            bool onScreen = false;
            for (engine::Transform* at = &stage->GetGameObject().GetTransform(); at != nullptr && !onScreen;
                 at = at->GetParent())
                onScreen = at->GetGameObject().GetComponent<MenuView>() != nullptr;
            if (!onScreen) return stage->Showcase;
        }
        // Reached when there are no stages, or when each one sits on or under a screen.
        return nullptr;
    };
    // Offline play again: the local game's own start on its button.
    if (engine::GameObject* local = context.NodeField(fields, "LocalPlayAgain")) {
        // The component is added during the build, so _localPlayAgain is set before any deferred
        // step runs. A layout without the "LocalPlayAgain" node leaves that pointer as the class
        // initialises it.
        auto& play = local->AddComponent<app::MenuPlay>();
        play.Local = true;
        play.Keys = false;
        screen._localPlayAgain = &play;
        // The click is hooked up later because the node's Button may not have been added yet. The
        // handler refers to the MenuPlay by reference, which works because both components sit on
        // the same object; moving one elsewhere would tie the handler to another object's
        // lifetime.
        context.Defer([&play, local] {
            if (auto* button = local->GetComponent<engine::ui::Button>())
                button->onClick.Add([&play] { play.Press(); });
        });
    }
    // The reveal views are bound by their component types, so "Valor", "Rank", "Weapons", "Shards"
    // and "OptIn" must lead to nodes that carry the matching registered components.
    context.Defer([&screen, &context, fields] {
        screen._playAgainButton = context.ComponentField<engine::ui::Button>(fields, "PlayAgain");
        screen._cancelPlayAgainButton = context.ComponentField<engine::ui::Button>(fields, "Cancel");
        screen._layoutToggleButton = context.ComponentField<engine::ui::Button>(fields, "LayoutToggle");
        screen._exitButton = context.ComponentField<engine::ui::Button>(fields, "Exit");
        screen._playAgainText = context.ComponentField<engine::ui::Text>(fields, "PlayAgainLabel");
        screen._playAgainSlider = context.ComponentField<engine::ui::Slider>(fields, "PlayAgainSlider");
        screen._timerObject = context.NodeField(fields, "Timer");
        screen._timerText = context.ComponentField<engine::ui::Text>(fields, "TimerLabel");
        screen._exitText = context.ComponentField<engine::ui::Text>(fields, "ExitLabel");
        screen._layoutToggleText = context.ComponentField<engine::ui::Text>(fields, "LayoutToggleLabel");
        screen._contentAnimator = AnimatorField(context, fields, "ContentAnimator");
        screen._bottomTrayAnimator = AnimatorField(context, fields, "BottomTray");
        screen._valorView = context.ComponentField<EndRoundValorView>(fields, "Valor");
        screen._rankView = context.ComponentField<EndRoundRankView>(fields, "Rank");
        screen._weaponRankView = context.ComponentField<EndRoundWeaponRankView>(fields, "Weapons");
        screen._shardView = context.ComponentField<EndRoundShardView>(fields, "Shards");
        screen._optInView = context.ComponentField<OptInView>(fields, "OptIn");
        screen._mainPanel = context.ComponentField<engine::ui::CanvasGroup>(fields, "MainPanel");
        screen._scoreboardPanel = context.ComponentField<engine::ui::CanvasGroup>(fields, "ScoreboardPanel");
        screen._scoreboardText = context.ComponentField<engine::ui::Text>(fields, "Scoreboard");
    });
}

// Builder for components that take nothing from the layout. It keeps the unused parameters so that
// its address fits the same Register call as the other builders.
template <class T>
void Plain(engine::GameObject& object, const json&, Context&) {
    object.AddComponent<T>();
}

}  // namespace

// The strings are the type names that layouts use, so renaming one breaks the layouts that mention
// it even though the code still compiles. They need not equal the class: "EndRoundRewardsScreen"
// adds an EndRoundRewardsMenu. The builders capture nothing, so the registry can keep them after
// this call returns.
void RegisterEndRoundComponents(UiComponentRegistry& registry) {
    registry.Register("TriggerAnimator", &BuildTriggerAnimator);
    registry.Register("AE_AnimateSlider", &BuildSlider);
    registry.Register("AE_AnimateNumber",
                      [](engine::GameObject& object, const json& fields, Context& context) {
                          auto& number = object.AddComponent<AE_AnimateNumber>();
                          // Start and End both fall back to 0, so a layout can give just the end
                          // value to count up from zero.
                          number.startValue = Context::Integer(fields, "Start", 0);
                          number.endValue = Context::Integer(fields, "End", 0);
                          number.prefix = Context::String(fields, "Prefix");
                          number._tickAudio = Sound(context, fields, "TickSound");
                          context.Defer([&number, &context, fields] {
                              number.text = context.ComponentField<engine::ui::Text>(fields, "Text");
                          });
                      });
    registry.Register("AE_SequenceDone", &Plain<AE_SequenceDone>);
    registry.Register("AE_DisableSelf", &Plain<AE_DisableSelf>);
    registry.Register("AE_WeaponCenter",
                      [](engine::GameObject& object, const json& fields, Context& context) {
                          auto& center = object.AddComponent<AE_WeaponCenter>();
                          context.Defer([&center, &context, fields] {
                              // Each node is tested before its transform is taken, so a layout may
                              // give one, both or neither; the pointer for an absent node keeps
                              // its initial value.
                              if (engine::GameObject* anchor = context.NodeField(fields, "Anchor"))
                                  center._anchor = &anchor->GetTransform();
                              if (engine::GameObject* picture = context.NodeField(fields, "Blueprint"))
                                  center._blueprint = &picture->GetTransform();
                          });
                      });
    registry.Register("EndRoundValorView", &BuildValorView);
    registry.Register("EndRoundRankView", &BuildRankView);
    registry.Register("EndRoundWeaponEntry", &BuildWeaponEntry);
    registry.Register("EndRoundWeaponRankView", &BuildWeaponRankView);
    registry.Register("ShardBonusEntry", &BuildShardEntry);
    registry.Register("EndRoundShardView", &BuildShardView);
    registry.Register("OptInEntry", &BuildOptInEntry);
    registry.Register("OptInView", &BuildOptInView);
    registry.Register("EndRoundRewardsScreen", &BuildScreen);
}

}  // namespace skyrend::ui
