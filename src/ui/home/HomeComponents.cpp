#include "ui/home/HomeComponents.h"

#include "app/boot/MessageBox.h"
#include "app/scenes/MenuPlay.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "hud/feed/CoinFountainFactory.h"
#include "netcode/service/ILoopbackService.h"
#include "online/party/PartyService.h"
#include "ui/home/HomeAction.h"
#include "ui/home/HomeMeters.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/HowToPlay.h"
#include "ui/home/LobbyComponents.h"
#include "ui/home/NewsFeed.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

void BuildHomeScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<HomeView>();
    ReadMenuScreen(view, fields, context);
    view.PlayerCache = context.Injected<data::PlayerCache>();
    view.DataService = context.Injected<data::IDataService>();
    view.AccruedPlayerStats = context.Injected<data::AccruedPlayerStats>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    view.CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
    view._valorFountainSource = context.NodeField(fields, "ValorFountainSource");
    view._generalButtonPressed = SoundField(context, fields, "ButtonSound");
    view.DiscordURL = Context::String(fields, "CommunityUrl");
    view.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
    view._quitButtonPressed = SoundField(context, fields, "QuitSound");
    view.MessageBox = context.Injected<app::MessageBox>();
    view.QuitApplication = [] { engine::Application::Quit(); };
    if (zarvo::IContainer* container = context.Services().Container) {
        view.OpenNewsFeed = [container] {
            if (const auto popups = Popups(*container))
                if (auto* feed = popups->Open<NewsFeedView>()) feed->ToggleNewsFeed();
        };
        view.OpenHowToPlay = [container] {
            if (const auto popups = Popups(*container)) popups->Open<HowToPlayTutorialPopup>();
        };
        view.OpenAbout = [container] {
            if (const auto popups = Popups(*container)) popups->Open<SkillzInfoPopup>();
        };
    }
    view._newsFeedAlert = context.NodeField(fields, "NewsAlert");
    context.Defer([&view, &context, fields] {
        view._newsFeedButton = context.ComponentField<engine::ui::Button>(fields, "News");
        view._howToPlayButton = context.ComponentField<engine::ui::Button>(fields, "HowToPlay");
        view._aboutButton = context.ComponentField<engine::ui::Button>(fields, "About");
        view._discordButton = context.ComponentField<engine::ui::Button>(fields, "Community");
        view._shardMeter = context.ComponentField<ShardMeter>(fields, "ShardMeter");
        view._playShardView = context.ComponentField<PlayShardView>(fields, "PlayShards");
        view._actionView = context.ComponentField<HomeActionView>(fields, "ActionBar");
        view._valorView = context.ComponentField<ValorView>(fields, "Valor");
    });
}

void BuildActionBar(engine::GameObject& object, const json& fields, Context& context) {
    auto& buttons = object.AddComponent<HomeActionButtonView>();
    auto& view = object.AddComponent<HomeActionView>();
    buttons.Localization = context.Injected<zarvo::ILocalization>();
    view._buttonView = &buttons;
    context.Defer([&buttons, &view, &context, fields] {
        buttons._playButton = context.ComponentField<engine::ui::Button>(fields, "Play");
        buttons._playButtonText = context.ComponentField<engine::ui::Text>(fields, "PlayLabel");
        buttons._playModeButton = context.ComponentField<engine::ui::Button>(fields, "PlayMode");
        buttons._playModeTitle = context.ComponentField<engine::ui::Text>(fields, "PlayModeTitle");
        buttons._playModeSubtitle = context.ComponentField<engine::ui::Text>(fields, "PlayModeSubtitle");
        buttons._leaveButton = context.ComponentField<engine::ui::Button>(fields, "Leave");
        buttons._loopbackButton = context.ComponentField<engine::ui::Button>(fields, "Loopback");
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
    view.ServerTime = context.Injected<data::ServerTime>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    context.Defer([&view, &context, fields] {
        view._shardText = context.ComponentField<engine::ui::Text>(fields, "Count");
        view._readyInText = context.ComponentField<engine::ui::Text>(fields, "Timer");
    });
}

void BuildShardMeter(engine::GameObject& object, const json& fields, Context& context) {
    auto& meter = object.AddComponent<ShardMeter>();
    meter.DataService = context.Injected<data::IDataService>();
    meter.PlayerCache = context.Injected<data::PlayerCache>();
    meter.AccruedPlayerStats = context.Injected<data::AccruedPlayerStats>();
    meter.Localization = context.Injected<zarvo::ILocalization>();
    meter._tweenDuration = Context::Number(fields, "Duration", meter._tweenDuration);
    meter._packCountLayout = context.NodeField(fields, "PackCountLayout");
    context.Defer([&meter, &context, fields] {
        meter._openButton = context.ComponentField<engine::ui::Button>(fields, "Button");
        meter._seasonText = context.ComponentField<engine::ui::Text>(fields, "Season");
        meter._shardText = context.ComponentField<engine::ui::Text>(fields, "Shards");
        meter._tierNumber = context.ComponentField<engine::ui::Text>(fields, "Tier");
        meter._packCountText = context.ComponentField<engine::ui::Text>(fields, "PackCount");
        meter._shardSlider = context.ComponentField<engine::ui::Slider>(fields, "Slider");
    });
}

void BuildValorMeter(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<ValorView>();
    view.DataService = context.Injected<data::IDataService>();
    view.PlayerCache = context.Injected<data::PlayerCache>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    view._tweenDuration = Context::Number(fields, "Duration", view._tweenDuration);
    context.Defer([&view, &context, fields] {
        view._valorButton = context.ComponentField<engine::ui::Button>(fields, "Button");
        view._valor = context.ComponentField<engine::ui::Text>(fields, "Valor");
        view._leagueText = context.ComponentField<engine::ui::Text>(fields, "League");
        view._milestoneSlider = context.ComponentField<engine::ui::Slider>(fields, "Slider");
        view._collectAlertBadgeText = context.ComponentField<engine::ui::Text>(fields, "AlertCount");
    });
}

void BuildToggleButton(engine::GameObject& object, const json& fields, Context& context) {
    auto& toggle = object.AddComponent<ToggleButton>();
    toggle._isToggled = Context::Bool(fields, "IsToggled", true);
    toggle._mark = context.NodeField(fields, "Mark");
    context.Defer([&toggle, &context, fields] {
        toggle._button = context.ComponentField<engine::ui::Button>(fields, "Button");
    });
}

void BuildMatchSettings(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<DynamicSessionParametersView>();
    view.Editor = std::make_unique<MatchSettingsEditor>(context.Injected<zarvo::ILocalization>(),
                                                        context.Injected<zarvo::IZarvoLog>());
    context.Defer([&view, &context, fields] {
        view._durationView = context.ComponentField<IteratingListView>(fields, "Duration");
        view._powerupView = context.ComponentField<IteratingListView>(fields, "Powerups");
        view._objectiveView = context.ComponentField<IteratingListView>(fields, "Objective");
        view._fuelCapView = context.ComponentField<IteratingListView>(fields, "FuelCap");
        view._mutatorView = context.ComponentField<IteratingListView>(fields, "Mutator");
        view._objectiveText = context.ComponentField<engine::ui::Text>(fields, "ObjectiveLabel");
        view._fillBotsButton = context.ComponentField<ToggleButton>(fields, "FillBots");
        view._pauseOnDisconnectButton = context.ComponentField<ToggleButton>(fields, "PauseOnDisconnect");
    });
}

void BuildLoopbackScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<LoopbackMenu>();
    ReadMenuScreen(view, fields, context);
    view.DataService = context.Injected<data::IDataService>();
    view.BuildSettings = context.Injected<data::BuildSettings>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    if (const auto loopback = context.Injected<vireo::ILoopbackService>())
        view.CanHostMap = [loopback](std::int32_t map) { return loopback->CanHostMap(map); };
    context.Defer([&view, &context, fields] {
        view._mapSelector = context.ComponentField<IteratingListView>(fields, "Map");
        view._modeSelector = context.ComponentField<IteratingListView>(fields, "Mode");
        view._sessionParametersView =
            context.ComponentField<DynamicSessionParametersView>(fields, "Settings");
        // Create stores the settings and starts the local match as the in-process server's flow does.
        engine::GameObject* create = context.NodeField(fields, "Create");
        if (create == nullptr) return;
        auto& play = create->AddComponent<app::MenuPlay>();
        play.Local = true;
        play.Keys = false;  // the gamepad's south button and Return work the pickers
        play.Label = context.ComponentField<engine::ui::Text>(fields, "CreateLabel");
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
    view.DataService = context.Injected<data::IDataService>();
    view.PlayerCache = context.Injected<data::PlayerCache>();
    view.ServerTime = context.Injected<data::ServerTime>();
    view.PartyService = context.Injected<online::PartyService>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    view._versusSelected = context.NodeField(fields, "VersusSelected");
    view._survivalSelected = context.NodeField(fields, "SurvivalSelected");
    view._customSelected = context.NodeField(fields, "CustomSelected");
    view._selectionDisabled = context.NodeField(fields, "SelectionDisabled");
    view._newEventsBadge = context.NodeField(fields, "NewEvents");
    context.Defer([&view, &context, fields] {
        view._versusButton = context.ComponentField<engine::ui::Button>(fields, "Versus");
        view._survivalButton = context.ComponentField<engine::ui::Button>(fields, "Survival");
        view._customButton = context.ComponentField<engine::ui::Button>(fields, "Custom");
        view._versusSubtitle = context.ComponentField<engine::ui::Text>(fields, "VersusSubtitle");
        view._survivalSubtitle = context.ComponentField<engine::ui::Text>(fields, "SurvivalSubtitle");
        view._customSubtitle = context.ComponentField<engine::ui::Text>(fields, "CustomSubtitle");
        view._versusDescription = context.ComponentField<engine::ui::Text>(fields, "VersusDescription");
        view._survivalDescription = context.ComponentField<engine::ui::Text>(fields, "SurvivalDescription");
        view._customDescription = context.ComponentField<engine::ui::Text>(fields, "CustomDescription");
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
