#include "ui/home/HomeComponents.h"

#include "app/scenes/MenuPlay.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/ILoopbackService.h"
#include "online/party/PartyService.h"
#include "ui/home/HomeAction.h"
#include "ui/home/HomeMeters.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

template <class T>
std::shared_ptr<T> Injected(const Context& context) {
    zarvo::IContainer* container = context.Services().Container;
    return container != nullptr ? container->Get<T>() : nullptr;
}

template <class T>
T* At(const Context& context, const json& fields, std::string_view key) {
    engine::GameObject* node = context.NodeField(fields, key);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

void BuildHomeScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<HomeView>();
    ReadMenuScreen(view, fields, context);
    view.PlayerCache = Injected<data::PlayerCache>(context);
    view.DataService = Injected<data::IDataService>(context);
    view.AccruedPlayerStats = Injected<data::AccruedPlayerStats>(context);
    view.Localization = Injected<zarvo::ILocalization>(context);
    context.Defer([&view, &context, fields] {
        view._shardMeter = At<ShardMeter>(context, fields, "ShardMeter");
        view._playShardView = At<PlayShardView>(context, fields, "PlayShards");
        view._actionView = At<HomeActionView>(context, fields, "ActionBar");
        view._valorView = At<ValorView>(context, fields, "Valor");
    });
}

void BuildActionBar(engine::GameObject& object, const json& fields, Context& context) {
    auto& buttons = object.AddComponent<HomeActionButtonView>();
    auto& view = object.AddComponent<HomeActionView>();
    buttons.Localization = Injected<zarvo::ILocalization>(context);
    view._buttonView = &buttons;
    context.Defer([&buttons, &view, &context, fields] {
        buttons._playButton = At<engine::ui::Button>(context, fields, "Play");
        buttons._playButtonText = At<engine::ui::Text>(context, fields, "PlayLabel");
        buttons._playModeButton = At<engine::ui::Button>(context, fields, "PlayMode");
        buttons._playModeTitle = At<engine::ui::Text>(context, fields, "PlayModeTitle");
        buttons._playModeSubtitle = At<engine::ui::Text>(context, fields, "PlayModeSubtitle");
        buttons._leaveButton = At<engine::ui::Button>(context, fields, "Leave");
        buttons._loopbackButton = At<engine::ui::Button>(context, fields, "Loopback");
        if (zarvo::IContainer* container = context.Services().Container) view.Bind(*container);
        if (view.Model) {
            for (engine::GameObject* node : context.NodeListField(fields, "ReadyInteractables"))
                if (auto* control = node->GetComponent<engine::ui::Selectable>())
                    view.Model->ReadyInteractables.push_back(control);
        }
    });
}

void BuildPlayShards(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<PlayShardView>();
    view.ServerTime = Injected<data::ServerTime>(context);
    view.Localization = Injected<zarvo::ILocalization>(context);
    context.Defer([&view, &context, fields] {
        view._shardText = At<engine::ui::Text>(context, fields, "Count");
        view._readyInText = At<engine::ui::Text>(context, fields, "Timer");
    });
}

void BuildShardMeter(engine::GameObject& object, const json& fields, Context& context) {
    auto& meter = object.AddComponent<ShardMeter>();
    meter.DataService = Injected<data::IDataService>(context);
    meter.PlayerCache = Injected<data::PlayerCache>(context);
    meter.AccruedPlayerStats = Injected<data::AccruedPlayerStats>(context);
    meter.Localization = Injected<zarvo::ILocalization>(context);
    meter._tweenDuration = Context::Number(fields, "Duration", meter._tweenDuration);
    meter._packCountLayout = context.NodeField(fields, "PackCountLayout");
    context.Defer([&meter, &context, fields] {
        meter._openButton = At<engine::ui::Button>(context, fields, "Button");
        meter._seasonText = At<engine::ui::Text>(context, fields, "Season");
        meter._shardText = At<engine::ui::Text>(context, fields, "Shards");
        meter._tierNumber = At<engine::ui::Text>(context, fields, "Tier");
        meter._packCountText = At<engine::ui::Text>(context, fields, "PackCount");
        meter._shardSlider = At<engine::ui::Slider>(context, fields, "Slider");
    });
}

void BuildValorMeter(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<ValorView>();
    view.DataService = Injected<data::IDataService>(context);
    view.PlayerCache = Injected<data::PlayerCache>(context);
    view.Localization = Injected<zarvo::ILocalization>(context);
    view._tweenDuration = Context::Number(fields, "Duration", view._tweenDuration);
    context.Defer([&view, &context, fields] {
        view._valorButton = At<engine::ui::Button>(context, fields, "Button");
        view._valor = At<engine::ui::Text>(context, fields, "Valor");
        view._leagueText = At<engine::ui::Text>(context, fields, "League");
        view._milestoneSlider = At<engine::ui::Slider>(context, fields, "Slider");
        view._collectAlertBadgeText = At<engine::ui::Text>(context, fields, "AlertCount");
    });
}

void BuildToggleButton(engine::GameObject& object, const json& fields, Context& context) {
    auto& toggle = object.AddComponent<ToggleButton>();
    toggle._isToggled = Context::Bool(fields, "IsToggled", true);
    toggle._mark = context.NodeField(fields, "Mark");
    context.Defer(
        [&toggle, &context, fields] { toggle._button = At<engine::ui::Button>(context, fields, "Button"); });
}

void BuildMatchSettings(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<DynamicSessionParametersView>();
    view.Editor = std::make_unique<MatchSettingsEditor>(Injected<zarvo::ILocalization>(context),
                                                        Injected<zarvo::IZarvoLog>(context));
    context.Defer([&view, &context, fields] {
        view._durationView = At<IteratingListView>(context, fields, "Duration");
        view._powerupView = At<IteratingListView>(context, fields, "Powerups");
        view._objectiveView = At<IteratingListView>(context, fields, "Objective");
        view._fuelCapView = At<IteratingListView>(context, fields, "FuelCap");
        view._mutatorView = At<IteratingListView>(context, fields, "Mutator");
        view._objectiveText = At<engine::ui::Text>(context, fields, "ObjectiveLabel");
        view._fillBotsButton = At<ToggleButton>(context, fields, "FillBots");
        view._pauseOnDisconnectButton = At<ToggleButton>(context, fields, "PauseOnDisconnect");
    });
}

void BuildLoopbackScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<LoopbackMenu>();
    ReadMenuScreen(view, fields, context);
    view.DataService = Injected<data::IDataService>(context);
    view.BuildSettings = Injected<data::BuildSettings>(context);
    view.Localization = Injected<zarvo::ILocalization>(context);
    if (const auto loopback = Injected<vireo::ILoopbackService>(context))
        view.CanHostMap = [loopback](std::int32_t map) { return loopback->CanHostMap(map); };
    context.Defer([&view, &context, fields] {
        view._mapSelector = At<IteratingListView>(context, fields, "Map");
        view._modeSelector = At<IteratingListView>(context, fields, "Mode");
        view._sessionParametersView = At<DynamicSessionParametersView>(context, fields, "Settings");
        // Create stores the settings and starts the local match as the in-process server's flow does.
        engine::GameObject* create = context.NodeField(fields, "Create");
        if (create == nullptr) return;
        auto& play = create->AddComponent<app::MenuPlay>();
        play.Local = true;
        play.Keys = false;  // the gamepad's south button and Return work the pickers
        play.Label = At<engine::ui::Text>(context, fields, "CreateLabel");
        if (auto* button = create->GetComponent<engine::ui::Button>()) {
            button->onClick.Add([&view, &play] {
                view.StoreParameters();
                play.Press();
            });
        }
    });
}

void BuildPlayModeScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<PlayModeMenu>();
    ReadMenuScreen(view, fields, context);
    view.DataService = Injected<data::IDataService>(context);
    view.PlayerCache = Injected<data::PlayerCache>(context);
    view.ServerTime = Injected<data::ServerTime>(context);
    view.PartyService = Injected<online::PartyService>(context);
    view.Localization = Injected<zarvo::ILocalization>(context);
    view._versusSelected = context.NodeField(fields, "VersusSelected");
    view._survivalSelected = context.NodeField(fields, "SurvivalSelected");
    view._customSelected = context.NodeField(fields, "CustomSelected");
    view._selectionDisabled = context.NodeField(fields, "SelectionDisabled");
    view._newEventsBadge = context.NodeField(fields, "NewEvents");
    context.Defer([&view, &context, fields] {
        view._versusButton = At<engine::ui::Button>(context, fields, "Versus");
        view._survivalButton = At<engine::ui::Button>(context, fields, "Survival");
        view._customButton = At<engine::ui::Button>(context, fields, "Custom");
        view._versusSubtitle = At<engine::ui::Text>(context, fields, "VersusSubtitle");
        view._survivalSubtitle = At<engine::ui::Text>(context, fields, "SurvivalSubtitle");
        view._customSubtitle = At<engine::ui::Text>(context, fields, "CustomSubtitle");
        view._versusDescription = At<engine::ui::Text>(context, fields, "VersusDescription");
        view._survivalDescription = At<engine::ui::Text>(context, fields, "SurvivalDescription");
        view._customDescription = At<engine::ui::Text>(context, fields, "CustomDescription");
    });
}

}  // namespace

void RegisterHomeComponents(UiComponentRegistry& registry) {
    registry.Register("HomeScreen", &BuildHomeScreen);
    registry.Register("HomeActionBar", &BuildActionBar);
    registry.Register("PlayShards", &BuildPlayShards);
    registry.Register("ShardMeter", &BuildShardMeter);
    registry.Register("ValorMeter", &BuildValorMeter);
    registry.Register("ToggleButton", &BuildToggleButton);
    registry.Register("MatchSettingsPanel", &BuildMatchSettings);
    registry.Register("LoopbackScreen", &BuildLoopbackScreen);
    registry.Register("PlayModeScreen", &BuildPlayModeScreen);
}

}  // namespace skyrend::ui
