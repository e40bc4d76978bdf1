/*
 * Describes how the lobby's screens, pop-ups and tiles are put together from layouts: which keys
 * fill which members, which services are injected and which callbacks are set.
 * RegisterLobbyComponents ties each description to a component name and is the way in for the
 * rest. The callbacks reach services through weak pointers or look them up in the container when
 * called, so a view does not keep the party, the server clock or the overlay layer alive. Popups
 * also registers the pop-up types on the run's menu system, which the search screen's buttons then
 * open by type.
 */
#include "ui/home/LobbyComponents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/boot/Telemetry.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/UserResponses.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/matchmaking/MatcherService.h"
#include "online/party/PartyService.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/CustomGames.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/HowToPlay.h"
#include "ui/home/JetRunner.h"
#include "ui/home/LobbyScreens.h"
#include "ui/home/MapVotingResultsView.h"
#include "ui/home/NewsFeed.h"
#include "ui/home/PlayModeScreens.h"
#include "ui/home/Survival.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/ScrollCarousel.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

// Popups passes these names to RegisterMenu, one for each pop-up type. The component names
// declared in RegisterLobbyComponents are spelled the same but are separate literals, so a rename
// here does not carry over there.
constexpr const char* HowToPlayLayout = "HowToPlayPopup";
constexpr const char* JetRunnerPopupLayout = "JetRunnerPopup";
constexpr const char* NewsFeedLayout = "NewsFeedPopup";
constexpr const char* AboutLayout = "AboutPopup";

// The server's Unix seconds, none while its clock is unknown; nothing without the server clock.
std::function<std::optional<std::int64_t>()> ServerNow(const UiBuildContext& context) {
    const auto time = context.Injected<data::ServerTime>();
    // Without the service the returned function is itself empty, and calling it would throw
    // std::bad_function_call. A holder has to test it first, which is a different case from a
    // clock that answers with no value.
    if (!time) return {};
    // The function may outlive the clock service, so it holds a weak pointer and locks it on each
    // call. It gives no value both when the service is gone and when the service can't tell the
    // time yet.
    return [weak = std::weak_ptr<data::ServerTime>(time)]() -> std::optional<std::int64_t> {
        std::int64_t now = 0;
        const auto held = weak.lock();
        return held && held->TryGetServerTime(now) ? std::optional<std::int64_t>(now) : std::nullopt;
    };
}

std::vector<std::string> TipKeys() {
    // The keys come from whichever package is bound at this moment. The search screen copies them
    // once while it is built, so a package bound later does not change that screen's tips.
    const localization::ILocalizationPackage* package = Loc::BoundPackage();
    return package != nullptr ? package->GetCategoryKeys(MatchmakingSearchModel::TipsCategory)
                              : std::vector<std::string>{};
}

// A node field read as two of its components (a label or picture and the canvas group that fades it).
template <class T, class A, class B>
void ComponentsField(LayoutOf<T>& t, std::string key, A* T::*first, B* T::*second) {
    // The two member pointers are captured by value, because the callback runs after this function
    // has returned. One layout key thus fills two members from the same node, and the layout can't
    // point them at different nodes.
    t.CustomLinked(std::move(key), "node",
                   [first, second](T& component, const json& value, UiBuildContext& context) {
                       engine::GameObject* node = UiNodeValue(value, context);
                       component.*first = At<A>(node);
                       component.*second = At<B>(node);
                   });
}

}  // namespace

// The run's pop-up layer, resolved when first used (it is made from layouts itself), with the play flow's
// pop-ups registered on it once.
std::shared_ptr<OtherMenuSystem> Popups(zarvo::IContainer& container) {
    // The layer owns the system; its record tells a system already given the layouts from a new one.
    static std::weak_ptr<OverlayLayer> registered;
    // The layer and the system are fetched on each call, so a caller gets what the container holds
    // now and not an object remembered from an earlier run.
    const std::shared_ptr<OverlayLayer> layer = container.Get<OverlayLayer>();
    std::shared_ptr<OtherMenuSystem> popups = container.Get<OtherMenuSystem>();
    // When the recorded layer has died, lock() gives null, which differs from a live layer, so the
    // new one gets its registrations. A raw address would not do as a record, since a new layer
    // could be created at the old one's address. With no layer nothing is registered, but the
    // system is still returned.
    if (popups && layer && registered.lock() != layer) {
        popups->RegisterMenu<HowToPlayTutorialPopup>(HowToPlayLayout);
        popups->RegisterMenu<JetRunnerPopup>(JetRunnerPopupLayout);
        popups->RegisterMenu<NewsFeedView>(NewsFeedLayout);
        popups->RegisterMenu<SkillzInfoPopup>(AboutLayout);
        // From here on, calls for this layer skip the block above. The record is weak so that this
        // static does not keep a finished run's layer alive.
        registered = layer;
    }
    return popups;
}

namespace {

// Fills the matchmaking search screen in three ways: injected members, layout fields, and a build
// step for what neither can express, such as the random source, the tip keys and the pop-up
// callbacks.
void DescribeSearchScreen(LayoutOf<MatchmakingSearchView>& t) {
    t.Include(MenuScreenAs(ScreenId::MatchmakingSearching));
    t.Inject(&MatchmakingSearchView::Matcher);
    t.Inject(&MatchmakingSearchView::MatcherStateChanged);
    t.Inject(&MatchmakingSearchView::MatcherTicketPolled);
    t.Field("TipSeconds", &MatchmakingSearchView::_tipSeconds);
    t.Field("CountBlock", &MatchmakingSearchView::_countBlock);
    SoundField(t, "MatchFoundSound", &MatchmakingSearchView::_matchFoundAudioEvent);
    SoundField(t, "HowToPlaySound", &MatchmakingSearchView::_howToPlayPressedAudioEvent);
    t.OnBuild([](MatchmakingSearchView& view, UiBuildContext& context) {
        view.ModelServices.ExitPressed = context.Injected<online::MatchmakingExitButtonPressedSignal>();
        view.ModelServices.ExitDisable = context.Injected<online::MatchmakingExitDisableSignal>();
        view.ModelServices.Localization = context.Injected<zarvo::ILocalization>();
        view.ModelServices.Log = context.Injected<zarvo::IZarvoLog>();
        // The draw includes both ends, so a caller with n items passes n - 1. The engine is shared
        // between copies of this function, which therefore continue one sequence instead of
        // repeating the same draws.
        view.ModelServices.Random =
            [random = std::make_shared<std::mt19937>(std::random_device{}())](int maxInclusive) {
                return std::uniform_int_distribution<int>(0, maxInclusive)(*random);
            };
        view.Tips = TipKeys();
        zarvo::IContainer* container = context.Services().Container;
        // Without a container the three pop-up callbacks below are not assigned; the services,
        // random source and tips above are already in place.
        if (container == nullptr) return;
        // The result is dropped on purpose: the call is made so that the pop-ups are registered
        // before a button asks to open one.
        Popups(*container);
        // The container is captured as a plain pointer, so it has to outlive the screen's
        // callbacks. The menu system is looked up again at each press, and a press does nothing
        // when there is none.
        view.ClosePopup = [container] {
            if (const auto popups = Popups(*container)) popups->Close();
        };
        view.OpenHowToPlay = [container] {
            if (const auto popups = Popups(*container)) popups->Open<HowToPlayTutorialPopup>();
        };
        // The type alone selects the pop-up; its layout was tied to it by RegisterMenu in Popups.
        // A new pop-up opened this way needs a registration there as well.
        view.OpenJetRunner = [container] {
            if (const auto popups = Popups(*container)) popups->Open<JetRunnerPopup>();
        };
    });
    t.Field("HowToPlay", &MatchmakingSearchView::_howToPlayButton);
    t.Field("Exit", &MatchmakingSearchView::_exitButton);
    t.Field("JetRunner", &MatchmakingSearchView::_jetRunnerButton);
    t.Field("Title", &MatchmakingSearchView::_titleText);
    t.Field("PlayerCount", &MatchmakingSearchView::_playerCountText);
    t.Field("TimeElapsed", &MatchmakingSearchView::_timeElapsedText);
    // The tip's node is expected to carry both the text and the canvas group, since this one key
    // sets the two members.
    ComponentsField(t, "Tip", &MatchmakingSearchView::_tipText, &MatchmakingSearchView::_tipCanvasGroup);
}

void DescribeMapVoteButton(LayoutOf<MapVoteButton>& t) {
    t.Field("MutatorBlock", &MapVoteButton::_mutatorBlock);
    t.Field("Chosen", &MapVoteButton::_chosenMark);
    // The tile is the button on its own node.
    t.OnLinked([](MapVoteButton& tile, UiBuildContext&) {
        // The button is taken from the tile's own node, so the layout has no key for it and a
        // tile's node needs a Button component for this member to be set.
        tile._button = tile.GetGameObject().GetComponent<engine::ui::Button>();
    });
    t.Field("Votes", &MapVoteButton::_voteCount);
    t.Field("Map", &MapVoteButton::_mapText);
    t.Field("Mode", &MapVoteButton::_modeText);
    t.Field("Mutator", &MapVoteButton::_mutatorText);
}

void DescribeMapVoteView(LayoutOf<MapVoteView>& t) {
    t.Inject(&MapVoteView::Localization);
    t.Inject(&MapVoteView::Data);
    t.Field("MutatorCard", &MapVoteView::_mutatorCard);
    SoundField(t, "PlayerVotedSound", &MapVoteView::_playerVotedAudio);
    SoundField(t, "OtherPlayersVotedSound", &MapVoteView::_otherplayersVotedAudio);
    SoundField(t, "ResultSound", &MapVoteView::_mapVoteResultAudio);
    SoundField(t, "MutatorSound", &MapVoteView::_mutatorSfx);
    // The tiles are separate components with their own description, DescribeMapVoteButton; this
    // key links the view to them.
    t.Field("Tiles", &MapVoteView::_voteButtons);
    t.Field("Title", &MapVoteView::_titleText);
    t.Field("Subtitle", &MapVoteView::_subtitleText);
    t.Field("MutatorName", &MapVoteView::_mutatorNameText);
    t.Field("MutatorDescription", &MapVoteView::_mutatorDescriptionText);
}

void DescribeMapVotingScreen(LayoutOf<MapVotingMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::MapVoting));
    t.Inject(&MapVotingMenu::Results);
    t.Inject(&MapVotingMenu::Localization);
    t.Inject(&MapVotingMenu::Client);
    t.Inject(&MapVotingMenu::Data);
    t.Inject(&MapVotingMenu::TelemetryService);
    t.OnBuild([](MapVotingMenu& screen, UiBuildContext& context) {
        // The signals are given by position, so their order must follow the members of
        // MapVoteSignals. A signal added in the middle of that type needs its entry at the same
        // place here.
        screen.Signals = MapVoteSignals{context.Injected<online::GameTimerChangedSignal>(),
                                        context.Injected<online::GameStateChangedSignal>(),
                                        context.Injected<online::MapChangedSignal>(),
                                        context.Injected<online::MutatorChangedSignal>(),
                                        context.Injected<online::SendMapVoteCandidateRequestSignal>(),
                                        context.Injected<online::MapVoteCandidateResponseSignal>(),
                                        context.Injected<online::SendMapVoteSignal>(),
                                        context.Injected<online::MapVotesUpdatedSignal>()};
    });
    // The screen holds the signals and services, while the tiles and texts belong to the linked
    // view, described in DescribeMapVoteView.
    t.Field("View", &MapVotingMenu::_mapVoteView);
}

void DescribeMapVotingResults(LayoutOf<MapVotingResultsView>& t) {
    t.Inject(&MapVotingResultsView::Results);
    t.Inject(&MapVotingResultsView::Client);
    t.Inject(&MapVotingResultsView::Data);
    t.Inject(&MapVotingResultsView::Localization);
    // Both layouts and the view are marked Required, so these keys must be kept in step with the
    // layout when either side is renamed.
    t.Field("VotingLayout", &MapVotingResultsView::_mapVotingLayout).Required();
    t.Field("StandardLayout", &MapVotingResultsView::_standardLayout).Required();
    t.Field("View", &MapVotingResultsView::_mapVoteView).Required();
}

// A mode card: its button and its "Selected" mark; the cards are kept in the order they are declared.
void ModeCardField(LayoutOf<VersusMenu>& t, std::string key, zarvo::GameModeType mode) {
    // The mode is fixed where the key is declared and captured by the callback, so the layout
    // decides which node is the card but not which mode it stands for.
    t.CustomLinked(std::move(key), "node",
                   [mode](VersusMenu& screen, const json& value, UiBuildContext& context) {
                       engine::GameObject* card = UiNodeValue(value, context);
                       // A missing node adds no card, and the cards after it move up by one. A
                       // card's mode is therefore the reliable way to find it, not its index.
                       if (card == nullptr) return;
                       // The button comes from the card's own node and the mark from a node below
                       // it named "Selected", so that name is part of the layout's contract.
                       screen._cards.push_back(
                           {mode, card->GetComponent<engine::ui::Button>(), FindUiNode(*card, "Selected")});
                   });
}

void DescribeVersusScreen(LayoutOf<VersusMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::VersusMode));
    t.Inject(&VersusMenu::PlayerCache);
    t.Inject(&VersusMenu::Data);
    t.Inject(&VersusMenu::Localization);
    t.OnBuild([](VersusMenu& screen, UiBuildContext& context) {
        // Inside this lambda the plain name is the helper function above, and the member of the
        // same name receives its result, which is empty when there is no server clock.
        screen.ServerNow = ServerNow(context);
        const auto party = context.Injected<online::PartyService>();
        // Without a party service the two party callbacks are not assigned, while the clock set
        // above stays.
        if (!party) return;
        const std::weak_ptr<online::PartyService> weak = party;
        screen.CanControlPlayMode = [weak] {
            const auto held = weak.lock();
            // Once the party service is gone the player counts as free to choose the mode, and the
            // count below falls to 0. The null test comes first so that the call is not made on a
            // null pointer.
            return !held || held->CanControlPlayMode();
        };
        screen.PartyCount = [weak] {
            const auto held = weak.lock();
            return held ? held->PartyCount() : 0;
        };
    });
    t.Field("NewEventsBadge", &VersusMenu::_newEventsBadge);
    t.Field("ActiveEventMutator", &VersusMenu::_activeEventMutatorObject);
    t.Field("ActiveEventReward", &VersusMenu::_activeEventRewardBlock);
    // The four declarations fix the order of the cards on the screen object: team deathmatch, fuel
    // frenzy, battle ball, free for all. Moving a line changes that order.
    ModeCardField(t, "TeamDeathmatch", zarvo::GameModeType::TeamDeathmatch);
    ModeCardField(t, "FuelFrenzy", zarvo::GameModeType::FuelFrenzy);
    ModeCardField(t, "BattleBall", zarvo::GameModeType::BattleBall);
    ModeCardField(t, "FreeForAll", zarvo::GameModeType::FreeForAll);
    t.Field("StandardSelect", &VersusMenu::_standardSelect);
    t.Field("EventSelect", &VersusMenu::_eventSelect);
    t.Field("ActiveEventTitle", &VersusMenu::_activeEventTitle);
    t.Field("ActiveEventMutatorText", &VersusMenu::_activeEventMutatorText);
    t.Field("ActiveEventRewardText", &VersusMenu::_activeEventRewardText);
    t.Field("NextEventTimer", &VersusMenu::_nextEventTimerText);
    t.Field("NextEventTitle", &VersusMenu::_nextEventTitle);
}

void DescribeCustomGamesScreen(LayoutOf<CustomGamesView>& t) {
    t.Include(MenuScreenAs(ScreenId::CustomGames));
    t.Inject(&CustomGamesView::Data);
    t.Inject(&CustomGamesView::PlayerCache);
    t.Inject(&CustomGamesView::Localization);
    t.Inject(&CustomGamesView::Log);
    t.Inject(&CustomGamesView::RequestingGame);
    t.Inject(&CustomGamesView::RequestingGameFailed);
    t.Inject(&CustomGamesView::ConnectionFailed);
    t.OnBuild([](CustomGamesView& screen, UiBuildContext& context) {
        // Without an overlay layer the toast callback is not assigned, so the screen has to cope
        // with an empty function.
        if (const auto overlays = context.Injected<OverlayLayer>())
            screen.Toast = [weak = std::weak_ptr<OverlayLayer>(overlays)](const std::string& text) {
                // The toast is looked up for each message through the weak pointer, and a message
                // is dropped when no toast is found.
                if (BlockingMessage* toast = OverlayToast(weak)) toast->Display(text, 1.5f);
            };
    });
    t.Field("Region", &CustomGamesView::_regionView);
    t.Field("Mode", &CustomGamesView::_gameModeView);
    t.Field("PlayerCount", &CustomGamesView::_playerCountView);
    t.Field("Map", &CustomGamesView::_gameMapView);
    t.Field("Spectators", &CustomGamesView::_allowSpectatorsButton);
    t.Field("Create", &CustomGamesView::_createGameButton);
    t.Field("Code", &CustomGamesView::_codeEntry);
    t.Field("Join", &CustomGamesView::_joinGameButton);
    // The session settings are a view of their own, linked here like the region, mode, player
    // count and map lists.
    t.Field("Settings", &CustomGamesView::_sessionParametersView);
}

void DescribeJetRunnerPopup(LayoutOf<JetRunnerPopup>& t) {
    t.Field("AllowExitByExternalTouch", &OtherMenu::AllowExitByExternalTouch);
    // This value sets both the drawing scale and the board's width in units, so it also moves the
    // pilot's start. A board 1200 wide holds 30 units at 40 and 20 at 60, which puts the pilot at
    // 9.9 or 6.6.
    t.Field("CellSize", &JetRunnerPopup::_cellSize);
    t.Field("Close", &JetRunnerPopup::_closeButton);
    t.Field("Timer", &JetRunnerPopup::_mainTimer);
    t.Field("HighScore", &JetRunnerPopup::_highScoreTimer);
    t.Field("Pilot", &JetRunnerPopup::_pilot).Required();
    t.Field("Board", &JetRunnerPopup::_board).Required();
    // A press held on the board is thrust.
    t.OnLinked([](JetRunnerPopup& popup, UiBuildContext&) {
        // A board without a PressedButton is accepted too: touch thrust is then not connected, but
        // the Space key and gamepad still work because Thrust reads them directly.
        if (popup._board == nullptr) return;
        if (auto* button = popup._board->GetGameObject().GetComponent<PressedButton>()) {
            // The handlers capture the pop-up by reference, so it must live as long as the button
            // can raise these events. They just set a flag that Thrust reads in the next Update,
            // so a press does not move the pilot by itself.
            button->PointerDown.Add([&popup] { popup.SetTouchDown(true); });
            button->PointerUp.Add([&popup] { popup.SetTouchDown(false); });
        }
    });
}

void DescribeHowToPlayPopup(LayoutOf<HowToPlayTutorialPopup>& t) {
    t.Field("AllowExitByExternalTouch", &OtherMenu::AllowExitByExternalTouch);
    SoundField(t, "CloseSound", &HowToPlayTutorialPopup::_closeButtonAudioEvent);
    t.Field("Close", &HowToPlayTutorialPopup::_closeButton);
    // The pages, arrows and dots belong to the tutorial component, described separately below; the
    // pop-up adds the closing button and its sound.
    t.Field("Tutorial", &HowToPlayTutorialPopup::_tutorial).Required();
}

void DescribeHowToPlayTutorial(LayoutOf<HowToPlayTutorial>& t) {
    t.Field("AutoScrolls", &HowToPlayTutorial::_autoScrolls);
    SoundField(t, "ArrowSound", &HowToPlayTutorial::_generalButtonPressed);
    t.Field("Dots", &HowToPlayTutorial::_indexDots);
    t.Field("Pages", &HowToPlayTutorial::_contents);
    // The carousel is the one field of the tutorial marked Required; the arrows, dots and texts
    // are declared without that mark.
    t.Field("Carousel", &HowToPlayTutorial::_carousel).Required();
    t.Field("Left", &HowToPlayTutorial::_leftArrowButton);
    t.Field("Right", &HowToPlayTutorial::_rightArrowButton);
    // The texts come in three sets, for touch, desktop and gamepad, so a control hint added to one
    // set usually has counterparts in the others.
    t.Field("TouchTexts", &HowToPlayTutorial::_touchTexts);
    t.Field("DesktopTexts", &HowToPlayTutorial::_desktopTexts);
    t.Field("GamepadTexts", &HowToPlayTutorial::_gamepadTexts);
}

// The pictures' transport, one for as long as a feed holds it.
std::shared_ptr<data::HttpTransport> NewsTransport() {
    // A weak pointer lets feeds that exist at the same time share one transport, yet frees it with
    // the last holder. The next request then finds nothing to lock and makes a new one.
    static std::weak_ptr<data::HttpTransport> shared;
    std::shared_ptr<data::HttpTransport> transport = shared.lock();
    if (!transport) {
        data::HttpTransportOptions options;
        // The reply limit is the picture size limit, so the transport is cut to picture downloads.
        // The feed's other requests have their own service, injected as Api.
        options.MaxReplyBytes = NewsPictureDownload::MaxPictureBytes;
        transport = std::make_shared<data::HttpTransport>(options);
        shared = transport;
    }
    return transport;
}

void DescribeNewsFeedPopup(LayoutOf<NewsFeedView>& t) {
    t.Field("AllowExitByExternalTouch", &OtherMenu::AllowExitByExternalTouch, true);
    SoundField(t, "OpenSound", &NewsFeedView::_newsOpenAudioEvent);
    SoundField(t, "CloseSound", &NewsFeedView::_newsCloseAudioEvent);
    t.Field("DiscordUrl", &NewsFeedView::DiscordURL);
    t.Field("TwitterUrl", &NewsFeedView::TwitterURL);
    t.Inject(&NewsFeedView::Data);
    t.Inject(&NewsFeedView::PlayerCache);
    t.Inject(&NewsFeedView::Api);
    t.Inject(&NewsFeedView::Localization);
    t.Inject(&NewsFeedView::Log);
    t.OnBuild([](NewsFeedView& feed, UiBuildContext& context) {
        // This can be an empty function when the server clock is not available, as on the versus
        // screen.
        feed.ServerNow = ServerNow(context);
        feed.Transport = NewsTransport();
        // The view calls a function it was given instead of the platform, so what happens to a
        // link can be replaced without touching the view.
        feed.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
    });
    t.Field("Entries", &NewsFeedView::_entries);
    t.Field("Discord", &NewsFeedView::_discordButton);
    t.Field("Twitter", &NewsFeedView::_twitterButton);
    t.Field("Close", &NewsFeedView::_closeButton);
}

void DescribeAboutPopup(LayoutOf<SkillzInfoPopup>& t) {
    t.Field("AllowExitByExternalTouch", &OtherMenu::AllowExitByExternalTouch, true);
    t.Field("VisitUrl", &SkillzInfoPopup::VisitURL);
    // This pop-up needs no injected service: the address comes from the layout, and the build step
    // adds the function that opens it.
    t.OnBuild([](SkillzInfoPopup& popup, UiBuildContext&) {
        popup.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
    });
    t.Field("Visit", &SkillzInfoPopup::_visitButton);
    t.Field("Exit", &SkillzInfoPopup::_exitButton);
}

void DescribeNewsEntry(LayoutOf<NewsEntryView>& t) {
    t.Field("Created", &NewsEntryView::_createdText);
    t.Field("Body", &NewsEntryView::_bodyText);
    // The picture and the group that fades it must sit on one node, as with the search screen's
    // tip.
    ComponentsField(t, "Image", &NewsEntryView::_image, &NewsEntryView::_imageCanvasGroup);
    t.Field("Link", &NewsEntryView::_linkButton);
}

// A stage row's labels, lock, button, progress and milestone rewards, found below its node by name.
SurvivalMenu::StageEntry StageEntryAt(engine::GameObject& node) {
    SurvivalMenu::StageEntry entry;
    // The child names are fixed here and not set in the layout's own keys, so renaming "Name",
    // "Cap" or another of these nodes in a row needs the same change in this function.
    entry.Name = At<engine::ui::Text>(&node, "Name");
    entry.UpgradeCap = At<engine::ui::Text>(&node, "Cap");
    entry.Waves = At<engine::ui::Text>(&node, "Waves");
    entry.LockedText = At<engine::ui::Text>(&node, "LockedText");
    entry.LockIcon = FindUiNode(node, "Lock");
    // The whole row acts as the button, so the component is looked for on the row's node and not
    // below it.
    entry.Button = node.GetComponent<engine::ui::Button>();
    entry.Progress = At<engine::ui::Slider>(&node, "Progress");
    for (const char* path : {"Rewards/Reward0", "Rewards/Reward1"}) {
        engine::GameObject* reward = FindUiNode(node, path);
        // A row may have fewer than two rewards. If Reward0 is missing and Reward1 exists, Reward1
        // becomes the first element, so an index in the list need not match the number in the
        // node's name.
        if (reward == nullptr) continue;
        // The values are given by position: button, waves text, amount text, then the locked,
        // ready and done marks. The last three are the same kind of pointer, so swapping them
        // would still compile.
        entry.Rewards.push_back({reward->GetComponent<engine::ui::Button>(),
                                 At<engine::ui::Text>(reward, "Waves"),
                                 At<engine::ui::Text>(reward, "Amount"), FindUiNode(*reward, "Locked"),
                                 FindUiNode(*reward, "Ready"), FindUiNode(*reward, "Done")});
    }
    return entry;
}

void DescribeSurvivalScreen(LayoutOf<SurvivalMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::Survival));
    t.Inject(&SurvivalMenu::Data);
    t.Inject(&SurvivalMenu::PlayerCache);
    t.Inject(&SurvivalMenu::Localization);
    t.Inject(&SurvivalMenu::Log);
    t.OnBuild([](SurvivalMenu& screen, UiBuildContext& context) {
        // Without a party service the squad callback is not assigned. With one, each call builds a
        // fresh snapshot, so the screen sees the party as it is at that moment.
        if (const auto party = context.Injected<online::PartyService>())
            screen.Squad = [weak = std::weak_ptr<online::PartyService>(party)] {
                SurvivalSquad squad;
                const auto held = weak.lock();
                // When the service has gone since the screen was built, the answer is a squad with
                // its default values.
                if (!held) return squad;
                squad.InParty = held->IsLocalPlayerInParty();
                squad.CanControlPlayMode = held->CanControlPlayMode();
                bool first = true;
                for (const auto& user : held->Users()) {
                    // The first user's stage replaces the default whatever it is; without that
                    // flag a low default would win over real values. Stages 4, 2 and 5 give 4,
                    // then 2, and stay at 2. A party with no users keeps the default.
                    if (first || user.HighestStageUnlocked < squad.LowestStageUnlocked)
                        squad.LowestStageUnlocked = user.HighestStageUnlocked;
                    first = false;
                }
                return squad;
            };
        // Collecting a reward needs the client API, so without it the callback is not assigned,
        // while the rest of the screen is still set up.
        if (const auto api = context.Injected<data::ClientAPIService>())
            screen.CollectStageReward = SurvivalMenu::CollectThrough(api, context.Injected<OverlayLayer>());
    });
    t.CustomLinked("Entries", "nodes", [](SurvivalMenu& screen, const json& value, UiBuildContext& context) {
        // Rows are added in the order of the layout's list. A null node is skipped and the later
        // rows move up, so the list should name existing nodes if its positions are to match the
        // stages.
        for (engine::GameObject* node : UiNodeListValue(value, context))
            if (node != nullptr) screen._stageEntries.push_back(StageEntryAt(*node));
    });
}

}  // namespace

// Declares the fourteen component types of the lobby under their names. The type in angle brackets
// has to match the one its description function takes, and a new component needs both a
// description and a line here. Tiles and nested views such as MapVoteButton, NewsEntry and
// HowToPlayTutorial are declared beside the screens that link to them.
void RegisterLobbyComponents(UiComponentRegistry& registry) {
    registry.Declare<MatchmakingSearchView>("MatchmakingSearchScreen", &DescribeSearchScreen);
    registry.Declare<MapVotingMenu>("MapVotingScreen", &DescribeMapVotingScreen);
    registry.Declare<MapVoteView>("MapVoteView", &DescribeMapVoteView);
    registry.Declare<MapVoteButton>("MapVoteButton", &DescribeMapVoteButton);
    registry.Declare<MapVotingResultsView>("MapVotingResults", &DescribeMapVotingResults);
    registry.Declare<VersusMenu>("VersusScreen", &DescribeVersusScreen);
    registry.Declare<CustomGamesView>("CustomGamesScreen", &DescribeCustomGamesScreen);
    registry.Declare<JetRunnerPopup>("JetRunnerPopup", &DescribeJetRunnerPopup);
    registry.Declare<HowToPlayTutorialPopup>("HowToPlayPopup", &DescribeHowToPlayPopup);
    registry.Declare<HowToPlayTutorial>("HowToPlayTutorial", &DescribeHowToPlayTutorial);
    registry.Declare<NewsFeedView>("NewsFeedPopup", &DescribeNewsFeedPopup);
    registry.Declare<NewsEntryView>("NewsEntry", &DescribeNewsEntry);
    registry.Declare<SkillzInfoPopup>("AboutPopup", &DescribeAboutPopup);
    registry.Declare<SurvivalMenu>("SurvivalScreen", &DescribeSurvivalScreen);
}

}  // namespace skyrend::ui
