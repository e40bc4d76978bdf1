/*
 * Ties the play flow's views to the names used in UI layouts. Each Describe function maps field
 * names to member pointers, lists the services a view is given, and attaches callbacks that run
 * while the view is built or linked. Those callbacks fill in hooks on the view, mostly lambdas,
 * through which it reaches popups, the platform and the local match service. A hook stays unset
 * when the service behind it is absent. RegisterHomeComponents passes the Describe functions to
 * the registry, each under its component name.
 */
#include "ui/home/HomeComponents.h"

#include "app/boot/MessageBox.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "hud/feed/CoinFountainFactory.h"
#include "netcode/service/ILoopbackService.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/notifications/RTNService.h"
#include "online/party/PartyService.h"
#include "platform/notifications/NotificationScheduler.h"
#include "ui/home/ConnectionStatusView.h"
#include "ui/home/HomeAction.h"
#include "ui/home/HomeMeters.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/HowToPlay.h"
#include "ui/home/LobbyComponents.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/home/NewsFeed.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/OverlayView.h"
#include "ui/progression/ValorRoadContext.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/social/PartyDisplay.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {

namespace {

// Starts from the fields of DescribeMenuScreen and adds the home screen's own. The child views
// (ShardMeter, PlayShards, ActionBar, Valor, Squad) are plain fields here. The first four have
// their own Describe functions, so a change to their inner fields belongs there.
void DescribeHomeScreen(LayoutOf<HomeView>& t) {
    t.Include(&DescribeMenuScreen);
    t.Inject(&HomeView::PlayerCache);
    t.Inject(&HomeView::DataService);
    t.Inject(&HomeView::AccruedPlayerStats);
    t.Inject(&HomeView::RoadContext);
    t.Inject(&HomeView::Localization);
    t.Inject(&HomeView::MessageBox);
    t.Field("ValorFountainSource", &HomeView::_valorFountainSource);
    t.Field("ChallengeShardFountainSource", &HomeView::_challengeShardFountainSource);
    SoundField(t, "ButtonSound", &HomeView::_generalButtonPressed);
    // Layout names and member names differ here: CommunityUrl fills DiscordURL, just as Community
    // fills _discordButton further down. Search for both names before renaming either.
    t.Field("CommunityUrl", &HomeView::DiscordURL);
    SoundField(t, "QuitSound", &HomeView::_quitButtonPressed);
    t.Field("NewsAlert", &HomeView::_newsFeedAlert);
    t.Field("News", &HomeView::_newsFeedButton);
    t.Field("HowToPlay", &HomeView::_howToPlayButton);
    t.Field("About", &HomeView::_aboutButton);
    t.Field("Community", &HomeView::_discordButton);
    t.Field("ShardMeter", &HomeView::_shardMeter);
    t.Field("PlayShards", &HomeView::_playShardView);
    t.Field("ActionBar", &HomeView::_actionView);
    t.Field("Valor", &HomeView::_valorView);
    t.Field("Squad", &HomeView::_partyDisplayView);
    SoundField(t, "TakeoffSound", &HomeView::_characterTakeoffEvent);
    SoundField(t, "LandingSound", &HomeView::_characterLandingEvent);
    t.Inject(&HomeView::MatcherStateChangedSignal);
    // The hooks below come in three groups: those set in any case, the news request that needs the
    // API service, and the popup openers that need the container.
    t.OnBuild([](HomeView& view, UiBuildContext& context) {
        // The stage is searched for on each call, so the view keeps no pointer to a scene object
        // between calls.
        view.PilotStage = [] { return engine::FindObjectOfType<MenuPilotStage>(); };
        view.CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
        view.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
        view.QuitApplication = [] { engine::Application::Quit(); };
        // Without the API service RequestNews is left as the view has it, and nothing else in this
        // callback depends on it.
        if (const auto api = context.Injected<data::ClientAPIService>()) {
            // Every news reply brings the running event's dates: its reminder follows them.
            view.RequestNews = [request = HomeView::NewsThrough(api),
                                reminders = std::weak_ptr<platform::NotificationScheduler>(
                                    context.Injected<platform::NotificationScheduler>())](
                                   std::function<void(bool)> answered) {
                // The caller's callback is moved into a wrapper, which first reschedules the
                // reminder and then passes the result on unchanged. The scheduler is held weakly,
                // so this hook does not keep it alive. If it is gone when a reply arrives, the
                // reminder is skipped and the caller still gets its answer.
                request([answered = std::move(answered), reminders](bool success) {
                    if (const auto held = reminders.lock()) held->ScheduleNewEventNotification();
                    answered(success);
                });
            };
        }
        // The three popup hooks capture this raw pointer, so the container has to outlive the
        // view. A null container ends the callback here, which means that a hook with no need for
        // the container must be set above this line.
        zarvo::IContainer* container = context.Services().Container;
        if (container == nullptr) return;
        // The popup service is looked up again at each press, and a null result makes the press do
        // nothing. News needs a second step, toggling the feed once it is open, while the other
        // two popups only have to be opened.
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
    });
}

// Describes the button block held inside the action bar. DescribeActionBar takes it in through
// Part, so it has no component name of its own in RegisterHomeComponents.
void DescribeActionButtons(LayoutOf<HomeActionButtonView>& t) {
    t.Inject(&HomeActionButtonView::Localization);
    t.Field("Play", &HomeActionButtonView::_playButton);
    t.Field("PlayLabel", &HomeActionButtonView::_playButtonText);
    t.Field("PlayMode", &HomeActionButtonView::_playModeButton);
    t.Field("PlayModeTitle", &HomeActionButtonView::_playModeTitle);
    t.Field("PlayModeSubtitle", &HomeActionButtonView::_playModeSubtitle);
    t.Field("Leave", &HomeActionButtonView::_leaveButton);
    t.Field("Loopback", &HomeActionButtonView::_loopbackButton);
    t.Field("PartyDebug", &HomeActionButtonView::_partyDebugButton);
    t.Field("JetRunner", &HomeActionButtonView::_jetRunnerbutton);
    t.Field("VersusIcon", &HomeActionButtonView::_versusModeIcon);
    t.Field("SurvivalIcon", &HomeActionButtonView::_survivalModeIcon);
    t.Field("CustomIcon", &HomeActionButtonView::_customModeIcon);
    t.Field("NewEventAlert", &HomeActionButtonView::_newEventAlert);
}

// The display starts switched off. Its input source is taken once, at build time, from the current
// UI system; with no current system, Input keeps the value it had.
void DescribeReadyError(LayoutOf<DisplayErrorOnUIPress>& t) {
    t.Inject(&DisplayErrorOnUIPress::Message);
    t.Inject(&DisplayErrorOnUIPress::MenuIgnoreList);
    t.Field("Ignore", &DisplayErrorOnUIPress::IgnoreObjects);
    t.OnBuild([](DisplayErrorOnUIPress& display, UiBuildContext&) {
        if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) display.Input = ui->Input();
        // Armed by the action bar while the local member is readied up.
        display.SetEnabled(false);
    });
}

// The order of steps matters here: Bind runs in the OnLinked callback, and the ReadyInteractables
// reader depends on the model being there. Keep that reader registered after the callback.
void DescribeActionBar(LayoutOf<HomeActionView>& t) {
    t.Part(&HomeActionView::_buttonView, &DescribeActionButtons);
    // SwapGlow and StatusBand go through a custom reader because the view takes each node by a
    // method call and not as a stored field. A value that yields no node is skipped and the method
    // is not called.
    t.CustomLinked("SwapGlow", "node",
                   [](HomeActionView& view, const nlohmann::json& value, UiBuildContext& context) {
                       if (engine::GameObject* glow = UiNodeValue(value, context)) view.UseSwapGlow(*glow);
                   });
    t.CustomLinked("StatusBand", "node",
                   [](HomeActionView& view, const nlohmann::json& value, UiBuildContext& context) {
                       if (engine::GameObject* band = UiNodeValue(value, context)) view.UseStatusBand(*band);
                   });
    t.Field("ReadyError", &HomeActionView::_readyErrorDisplay);
    t.Field("Squad", &HomeActionView::_partyDisplayView);
    SoundField(t, "PlaySound", &HomeActionView::_playButtonPressed);
    SoundField(t, "LeaveSound", &HomeActionView::_partyLeaveButtonSfx);
    t.OnLinked([](HomeActionView& view, UiBuildContext& context) {
        // Without a container the view is not bound here.
        if (zarvo::IContainer* container = context.Services().Container) view.Bind(*container);
    });
    // What the model makes interactable once the player is ready; read once the model is bound.
    t.CustomLinked("ReadyInteractables", "nodes",
                   [](HomeActionView& view, const nlohmann::json& value, UiBuildContext& context) {
                       // With no model there is nowhere to put the controls, so the list from the
                       // layout is dropped without an error.
                       if (!view.Model) return;
                       // Controls are appended, so entries already in ReadyInteractables stay.
                       // Null entries in the list are left out, which spares the model's code a
                       // null test for those added here.
                       for (engine::ui::Selectable* control :
                            UiFieldReader<std::vector<engine::ui::Selectable*>>::Read(value, context))
                           if (control != nullptr) view.Model->ReadyInteractables.push_back(control);
                   });
}

// The services are assigned by hand in the linked callback and not declared with Inject, which
// keeps them next to the Bind call that follows them.
void DescribeConnectionStatus(LayoutOf<ConnectionStatusView>& t) {
    t.Field("ConnectingColor", &ConnectionStatusView::_connectingColor);
    t.Field("ConnectedColor", &ConnectionStatusView::_connectedColor);
    t.Field("NotificationImage", &ConnectionStatusView::_rtnStatusImage);
    t.Field("SquadImage", &ConnectionStatusView::_partyStatusImage);
    t.OnLinked([](ConnectionStatusView& view, UiBuildContext& context) {
        view.RTNService = context.Injected<online::RTNService>();
        view.PartyService = context.Injected<online::PartyService>();
        // The environment is copied only when build settings exist; otherwise the view keeps its
        // own default.
        if (const auto build = context.Injected<data::BuildSettings>())
            view.Environment = build->EnvironmentTarget;
        // Bind comes last, after both services and the environment are in place. Anything added
        // that Bind should see has to be set above it.
        view.Bind();
    });
}

// Only services and the two labels come from the layout. The numbers arrive through
// PlayShardView::Init. ServerTime drives the refill count, and without it the view shows the
// stored amount and hides the timer.
void DescribePlayShards(LayoutOf<PlayShardView>& t) {
    t.Inject(&PlayShardView::ServerTime);
    t.Inject(&PlayShardView::Localization);
    t.Field("Count", &PlayShardView::_shardText);
    t.Field("Timer", &PlayShardView::_readyInText);
}

// ServerTime and DataService let the meter notice the end of the season. MessageBox and
// ApplicationReloadSignal are then used by a press on the button, which offers a restart in place
// of opening the road.
void DescribeShardMeter(LayoutOf<ShardMeter>& t) {
    t.Inject(&ShardMeter::DataService);
    t.Inject(&ShardMeter::PlayerCache);
    t.Inject(&ShardMeter::AccruedPlayerStats);
    t.Inject(&ShardMeter::Localization);
    t.Inject(&ShardMeter::ServerTime);
    t.Inject(&ShardMeter::MessageBox);
    t.Inject(&ShardMeter::ApplicationReloadSignal);
    SoundField(t, "NewSeasonSound", &ShardMeter::_newSeasonAudioEvent);
    // Length of the count-up, in the unit of the engine's frame time. A value of 0 or less makes
    // the count jump to its end on the first frame.
    t.Field("Duration", &ShardMeter::_tweenDuration);
    t.Field("PackCountLayout", &ShardMeter::_packCountLayout);
    t.Field("Button", &ShardMeter::_openButton);
    t.Field("Season", &ShardMeter::_seasonText);
    t.Field("Shards", &ShardMeter::_shardText);
    t.Field("Tier", &ShardMeter::_tierNumber);
    t.Field("PackCount", &ShardMeter::_packCountText);
    t.Field("Slider", &ShardMeter::_shardSlider);
}

// Milestones and leagues come from DataService, while TweenValor reads the last milestone ID from
// PlayerCache. AlertCount shows how many reached milestones are still to be collected.
void DescribeValorMeter(LayoutOf<ValorView>& t) {
    t.Inject(&ValorView::DataService);
    t.Inject(&ValorView::PlayerCache);
    t.Inject(&ValorView::Localization);
    t.Field("Duration", &ValorView::_tweenDuration);
    t.Field("Button", &ValorView::_valorButton);
    t.Field("Valor", &ValorView::_valor);
    t.Field("League", &ValorView::_leagueText);
    t.Field("Slider", &ValorView::_milestoneSlider);
    t.Field("AlertCount", &ValorView::_collectAlertBadgeText);
}

void DescribeToggleButton(LayoutOf<ToggleButton>& t) {
    t.Field("IsToggled", &ToggleButton::_isToggled);
    t.Field("Mark", &ToggleButton::_mark);
    t.Field("Button", &ToggleButton::_button);
}

void DescribeMatchSettings(LayoutOf<DynamicSessionParametersView>& t) {
    // The editor is created in the build callback and owned by this view alone, so two panels do
    // not share one.
    t.OnBuild([](DynamicSessionParametersView& view, UiBuildContext& context) {
        view.Editor = std::make_unique<MatchSettingsEditor>(context.Injected<zarvo::ILocalization>(),
                                                            context.Injected<zarvo::IZarvoLog>());
    });
    t.Field("Duration", &DynamicSessionParametersView::_durationView);
    t.Field("Powerups", &DynamicSessionParametersView::_powerupView);
    t.Field("Objective", &DynamicSessionParametersView::_objectiveView);
    t.Field("FuelCap", &DynamicSessionParametersView::_fuelCapView);
    t.Field("Mutator", &DynamicSessionParametersView::_mutatorView);
    t.Field("ObjectiveLabel", &DynamicSessionParametersView::_objectiveText);
    t.Field("FillBots", &DynamicSessionParametersView::_fillBotsButton);
    t.Field("PauseOnDisconnect", &DynamicSessionParametersView::_pauseOnDisconnectButton);
}

void DescribeLoopbackScreen(LayoutOf<LoopbackMenu>& t) {
    t.Include(&DescribeMenuScreen);
    t.Inject(&LoopbackMenu::DataService);
    t.Inject(&LoopbackMenu::BuildSettings);
    t.Inject(&LoopbackMenu::Localization);
    t.OnBuild([](LoopbackMenu& view, UiBuildContext& context) {
        // Both hooks capture the service by shared pointer, which keeps it alive for as long as
        // the screen holds them. Without the service the two hooks stay unset.
        if (const auto loopback = context.Injected<vireo::ILoopbackService>()) {
            view.CanHostMap = [loopback](std::int32_t map) { return loopback->CanHostMap(map); };
            view.CanHostMode = [loopback](std::int32_t mode) { return loopback->CanHostMode(mode); };
        }
    });
    t.Field("Map", &LoopbackMenu::_mapSelector);
    t.Field("Mode", &LoopbackMenu::_modeSelector);
    t.Field("Settings", &LoopbackMenu::_sessionParametersView);
    t.Field("CreateLabel", &LoopbackMenu::_createLabel);
    // Create stores the settings and starts the local match as the in-process server's flow does.
    t.CustomLinked("Create", "node",
                   [](LoopbackMenu& view, const nlohmann::json& value, UiBuildContext& context) {
                       // The node named by the layout gets the LocalMatchStart component added at
                       // link time, so the layout does not have to list it. If the value yields no
                       // node, the screen has no create action.
                       engine::GameObject* create = UiNodeValue(value, context);
                       if (create == nullptr) return;
                       auto& play = create->AddComponent<LocalMatchStart>();
                       // Reads the label that the CreateLabel field fills, so that field has to be
                       // resolved before this callback runs. If it is not, the starter gets
                       // whatever the member held.
                       play.Label = view._createLabel;
                       if (auto* button = create->GetComponent<engine::ui::Button>()) {
                           // The handler holds references to the screen and the starter. The
                           // starter sits on the same object as the button, but the screen does
                           // not have to, so it must live as long as the button can be clicked.
                           button->onClick.Add([&view, &play] {
                               // The settings are stored before the press starts the match. In the
                               // other order the match would begin before the player's latest
                               // choices were saved.
                               view.StoreParameters();
                               play.Press();
                           });
                       }
                   });
}

// Versus, Survival and Custom each have the same four fields: the button, its selected mark, a
// subtitle and a description. SelectionDisabled and NewEvents are shared by the screen. Another
// mode would need the full set of four here.
void DescribePlayModeScreen(LayoutOf<PlayModeMenu>& t) {
    t.Include(&DescribeMenuScreen);
    t.Inject(&PlayModeMenu::DataService);
    t.Inject(&PlayModeMenu::PlayerCache);
    t.Inject(&PlayModeMenu::ServerTime);
    t.Inject(&PlayModeMenu::PartyService);
    t.Inject(&PlayModeMenu::Localization);
    t.Field("VersusSelected", &PlayModeMenu::_versusSelected);
    t.Field("SurvivalSelected", &PlayModeMenu::_survivalSelected);
    t.Field("CustomSelected", &PlayModeMenu::_customSelected);
    t.Field("SelectionDisabled", &PlayModeMenu::_selectionDisabled);
    t.Field("NewEvents", &PlayModeMenu::_newEventsBadge);
    t.Field("Versus", &PlayModeMenu::_versusButton);
    t.Field("Survival", &PlayModeMenu::_survivalButton);
    t.Field("Custom", &PlayModeMenu::_customButton);
    t.Field("VersusSubtitle", &PlayModeMenu::_versusSubtitle);
    t.Field("SurvivalSubtitle", &PlayModeMenu::_survivalSubtitle);
    t.Field("CustomSubtitle", &PlayModeMenu::_customSubtitle);
    t.Field("VersusDescription", &PlayModeMenu::_versusDescription);
    t.Field("SurvivalDescription", &PlayModeMenu::_survivalDescription);
    t.Field("CustomDescription", &PlayModeMenu::_customDescription);
}

}  // namespace

// The strings are component names, a separate set from the field names above even where they
// match: PlayShards is both a component here and a field of HomeScreen, while the field Valor goes
// with the component ValorMeter. Renaming a component means changing the layouts that use it.
void RegisterHomeComponents(UiComponentRegistry& registry) {
    registry.Declare<HomeView>("HomeScreen", &DescribeHomeScreen);
    registry.Declare<HomeActionView>("HomeActionBar", &DescribeActionBar);
    registry.Declare<DisplayErrorOnUIPress>("ReadyErrorDisplay", &DescribeReadyError);
    registry.Declare<ConnectionStatusView>("ConnectionStatus", &DescribeConnectionStatus);
    registry.Declare<PlayShardView>("PlayShards", &DescribePlayShards);
    registry.Declare<ShardMeter>("ShardMeter", &DescribeShardMeter);
    registry.Declare<ValorView>("ValorMeter", &DescribeValorMeter);
    registry.Declare<ToggleButton>("ToggleButton", &DescribeToggleButton);
    registry.Declare<DynamicSessionParametersView>("MatchSettingsPanel", &DescribeMatchSettings);
    registry.Declare<LoopbackMenu>("LoopbackScreen", &DescribeLoopbackScreen);
    registry.Declare<PlayModeMenu>("PlayModeScreen", &DescribePlayModeScreen);
}

}  // namespace skyrend::ui
