#include "ui/home/LobbyComponents.h"

#include <memory>
#include <random>
#include <string>
#include <utility>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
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
#include "ui/overlays/OverlaysInstaller.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/ScrollCarousel.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

constexpr const char* HowToPlayLayout = "HowToPlayPopup";
constexpr const char* JetRunnerPopupLayout = "JetRunnerPopup";
constexpr const char* NewsFeedLayout = "NewsFeedPopup";
constexpr const char* AboutLayout = "AboutPopup";

}  // namespace

MenuSound SoundField(const Context& context, const json& fields, std::string_view key) {
    const auto found = fields.find(key);
    return found != fields.end() && found->is_string() ? UiSoundValue(*found, context) : MenuSound{};
}

namespace {

// The server's Unix seconds, none while its clock is unknown; nothing without the server clock.
std::function<std::optional<std::int64_t>()> ServerNow(const Context& context) {
    const auto time = context.Injected<data::ServerTime>();
    if (!time) return {};
    return [weak = std::weak_ptr<data::ServerTime>(time)]() -> std::optional<std::int64_t> {
        std::int64_t now = 0;
        const auto held = weak.lock();
        return held && held->TryGetServerTime(now) ? std::optional<std::int64_t>(now) : std::nullopt;
    };
}

std::vector<std::string> TipKeys() {
    const localization::ILocalizationPackage* package = Loc::BoundPackage();
    return package != nullptr ? package->GetCategoryKeys(MatchmakingSearchModel::TipsCategory)
                              : std::vector<std::string>{};
}

}  // namespace

// The run's pop-up layer, resolved when first used (it is made from layouts itself), with the play flow's
// pop-ups registered on it once.
std::shared_ptr<OtherMenuSystem> Popups(zarvo::IContainer& container) {
    // The layer owns the system; its record tells a system already given the layouts from a new one.
    static std::weak_ptr<OverlayLayer> registered;
    const std::shared_ptr<OverlayLayer> layer = container.Get<OverlayLayer>();
    std::shared_ptr<OtherMenuSystem> popups = container.Get<OtherMenuSystem>();
    if (popups && layer && registered.lock() != layer) {
        popups->RegisterMenu<HowToPlayTutorialPopup>(HowToPlayLayout);
        popups->RegisterMenu<JetRunnerPopup>(JetRunnerPopupLayout);
        popups->RegisterMenu<NewsFeedView>(NewsFeedLayout);
        popups->RegisterMenu<SkillzInfoPopup>(AboutLayout);
        registered = layer;
    }
    return popups;
}

namespace {

void BuildSearchScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<MatchmakingSearchView>();
    ReadMenuScreen(view, ScreenId::MatchmakingSearching, fields, context);
    view._tipSeconds = Context::Number(fields, "TipSeconds", view._tipSeconds);
    view._countBlock = context.NodeField(fields, "CountBlock");
    view._matchFoundAudioEvent = SoundField(context, fields, "MatchFoundSound");
    view._howToPlayPressedAudioEvent = SoundField(context, fields, "HowToPlaySound");
    view.Matcher = context.Injected<online::MatcherService>();
    view.MatcherStateChanged = context.Injected<online::MatcherStateChangedSignal>();
    view.MatcherTicketPolled = context.Injected<online::MatcherTicketPolledSignal>();
    view.ModelServices.ExitPressed = context.Injected<online::MatchmakingExitButtonPressedSignal>();
    view.ModelServices.ExitDisable = context.Injected<online::MatchmakingExitDisableSignal>();
    view.ModelServices.Localization = context.Injected<zarvo::ILocalization>();
    view.ModelServices.Log = context.Injected<zarvo::IZarvoLog>();
    view.ModelServices.Random =
        [random = std::make_shared<std::mt19937>(std::random_device{}())](int maxInclusive) {
            return std::uniform_int_distribution<int>(0, maxInclusive)(*random);
        };
    view.Tips = TipKeys();
    if (zarvo::IContainer* container = context.Services().Container) {
        Popups(*container);
        view.ClosePopup = [container] {
            if (const auto popups = Popups(*container)) popups->Close();
        };
        view.OpenHowToPlay = [container] {
            if (const auto popups = Popups(*container)) popups->Open<HowToPlayTutorialPopup>();
        };
        view.OpenJetRunner = [container] {
            if (const auto popups = Popups(*container)) popups->Open<JetRunnerPopup>();
        };
    }
    context.Defer([&view, &context, fields] {
        view._howToPlayButton = context.ComponentField<engine::ui::Button>(fields, "HowToPlay");
        view._exitButton = context.ComponentField<engine::ui::Button>(fields, "Exit");
        view._jetRunnerButton = context.ComponentField<engine::ui::Button>(fields, "JetRunner");
        view._titleText = context.ComponentField<engine::ui::Text>(fields, "Title");
        view._playerCountText = context.ComponentField<engine::ui::Text>(fields, "PlayerCount");
        view._timeElapsedText = context.ComponentField<engine::ui::Text>(fields, "TimeElapsed");
        view._tipText = context.ComponentField<engine::ui::Text>(fields, "Tip");
        view._tipCanvasGroup = context.ComponentField<engine::ui::CanvasGroup>(fields, "Tip");
    });
}

void BuildMapVoteButton(engine::GameObject& object, const json& fields, Context& context) {
    auto& tile = object.AddComponent<MapVoteButton>();
    tile._mutatorBlock = context.NodeField(fields, "MutatorBlock");
    tile._chosenMark = context.NodeField(fields, "Chosen");
    context.Defer([&tile, &object, &context, fields] {
        tile._button = object.GetComponent<engine::ui::Button>();
        tile._voteCount = context.ComponentField<engine::ui::Text>(fields, "Votes");
        tile._mapText = context.ComponentField<engine::ui::Text>(fields, "Map");
        tile._modeText = context.ComponentField<engine::ui::Text>(fields, "Mode");
        tile._mutatorText = context.ComponentField<engine::ui::Text>(fields, "Mutator");
    });
}

void BuildMapVoteView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<MapVoteView>();
    view._mutatorCard = context.NodeField(fields, "MutatorCard");
    view._playerVotedAudio = SoundField(context, fields, "PlayerVotedSound");
    view._otherplayersVotedAudio = SoundField(context, fields, "OtherPlayersVotedSound");
    view._mapVoteResultAudio = SoundField(context, fields, "ResultSound");
    view._mutatorSfx = SoundField(context, fields, "MutatorSound");
    view.Localization = context.Injected<zarvo::ILocalization>();
    view.Data = context.Injected<data::IDataService>();
    const std::vector<engine::GameObject*> tiles = context.NodeListField(fields, "Tiles");
    context.Defer([&view, &context, fields, tiles] {
        for (engine::GameObject* tile : tiles) view._voteButtons.push_back(At<MapVoteButton>(tile));
        view._titleText = context.ComponentField<engine::ui::Text>(fields, "Title");
        view._subtitleText = context.ComponentField<engine::ui::Text>(fields, "Subtitle");
        view._mutatorNameText = context.ComponentField<engine::ui::Text>(fields, "MutatorName");
        view._mutatorDescriptionText = context.ComponentField<engine::ui::Text>(fields, "MutatorDescription");
    });
}

void BuildMapVotingScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& screen = object.AddComponent<MapVotingMenu>();
    ReadMenuScreen(screen, ScreenId::MapVoting, fields, context);
    screen.Signals = MapVoteSignals{context.Injected<online::GameTimerChangedSignal>(),
                                    context.Injected<online::GameStateChangedSignal>(),
                                    context.Injected<online::MapChangedSignal>(),
                                    context.Injected<online::MutatorChangedSignal>(),
                                    context.Injected<online::SendMapVoteCandidateRequestSignal>(),
                                    context.Injected<online::MapVoteCandidateResponseSignal>(),
                                    context.Injected<online::SendMapVoteSignal>(),
                                    context.Injected<online::MapVotesUpdatedSignal>()};
    screen.Results = context.Injected<online::MapVotingResults>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.Client = context.Injected<online::ISkyrendClientService>();
    screen.Data = context.Injected<data::IDataService>();
    screen.TelemetryService = context.Injected<app::ITelemetryService>();
    context.Defer([&screen, &context, fields] {
        screen._mapVoteView = context.ComponentField<MapVoteView>(fields, "View");
    });
}

void BuildMapVotingResults(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<MapVotingResultsView>();
    view._mapVotingLayout = context.NodeField(fields, "VotingLayout");
    view._standardLayout = context.NodeField(fields, "StandardLayout");
    view.Results = context.Injected<online::MapVotingResults>();
    view.Client = context.Injected<online::ISkyrendClientService>();
    view.Data = context.Injected<data::IDataService>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    context.Defer([&view, &context, fields] {
        view._mapVoteView = context.ComponentField<MapVoteView>(fields, "View");
    });
}

void BuildVersusScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& screen = object.AddComponent<VersusMenu>();
    ReadMenuScreen(screen, ScreenId::VersusMode, fields, context);
    screen.PlayerCache = context.Injected<data::PlayerCache>();
    screen.Data = context.Injected<data::IDataService>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.ServerNow = ServerNow(context);
    if (const auto party = context.Injected<online::PartyService>()) {
        const std::weak_ptr<online::PartyService> weak = party;
        screen.CanControlPlayMode = [weak] {
            const auto held = weak.lock();
            return !held || held->CanControlPlayMode();
        };
        screen.PartyCount = [weak] {
            const auto held = weak.lock();
            return held ? held->PartyCount() : 0;
        };
    }
    screen._newEventsBadge = context.NodeField(fields, "NewEventsBadge");
    screen._activeEventMutatorObject = context.NodeField(fields, "ActiveEventMutator");
    screen._activeEventRewardBlock = context.NodeField(fields, "ActiveEventReward");
    context.Defer([&screen, &context, fields] {
        using zarvo::GameModeType;
        const std::pair<const char*, GameModeType> cards[] = {
            {"TeamDeathmatch", GameModeType::TeamDeathmatch},
            {"FuelFrenzy", GameModeType::FuelFrenzy},
            {"BattleBall", GameModeType::BattleBall},
            {"FreeForAll", GameModeType::FreeForAll}};
        for (const auto& [key, mode] : cards) {
            engine::GameObject* card = context.NodeField(fields, key);
            if (card == nullptr) continue;
            screen._cards.push_back(
                {mode, card->GetComponent<engine::ui::Button>(), FindUiNode(*card, "Selected")});
        }
        screen._standardSelect = context.ComponentField<engine::ui::Button>(fields, "StandardSelect");
        screen._eventSelect = context.ComponentField<engine::ui::Button>(fields, "EventSelect");
        screen._activeEventTitle = context.ComponentField<engine::ui::Text>(fields, "ActiveEventTitle");
        screen._activeEventMutatorText =
            context.ComponentField<engine::ui::Text>(fields, "ActiveEventMutatorText");
        screen._activeEventRewardText =
            context.ComponentField<engine::ui::Text>(fields, "ActiveEventRewardText");
        screen._nextEventTimerText = context.ComponentField<engine::ui::Text>(fields, "NextEventTimer");
        screen._nextEventTitle = context.ComponentField<engine::ui::Text>(fields, "NextEventTitle");
    });
}

void BuildCustomGamesScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& screen = object.AddComponent<CustomGamesView>();
    ReadMenuScreen(screen, ScreenId::CustomGames, fields, context);
    screen.Data = context.Injected<data::IDataService>();
    screen.PlayerCache = context.Injected<data::PlayerCache>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.Log = context.Injected<zarvo::IZarvoLog>();
    screen.RequestingGame = context.Injected<vireo::RequestingGameSignal>();
    screen.RequestingGameFailed = context.Injected<online::RequestingGameFailedSignal>();
    screen.ConnectionFailed = context.Injected<vireo::ConnectionFailedSignal>();
    if (const auto message = context.Injected<BlockingMessage>())
        screen.Toast = [weak = std::weak_ptr<BlockingMessage>(message)](const std::string& text) {
            if (const auto held = weak.lock()) held->Display(text, 1.5f);
        };
    context.Defer([&screen, &context, fields] {
        screen._regionView = context.ComponentField<IteratingListView>(fields, "Region");
        screen._gameModeView = context.ComponentField<IteratingListView>(fields, "Mode");
        screen._playerCountView = context.ComponentField<IteratingListView>(fields, "PlayerCount");
        screen._gameMapView = context.ComponentField<IteratingListView>(fields, "Map");
        screen._allowSpectatorsButton = context.ComponentField<engine::ui::Toggle>(fields, "Spectators");
        screen._createGameButton = context.ComponentField<engine::ui::Button>(fields, "Create");
        screen._codeEntry = context.ComponentField<engine::ui::InputField>(fields, "Code");
        screen._joinGameButton = context.ComponentField<engine::ui::Button>(fields, "Join");
        screen._sessionParametersView =
            context.ComponentField<DynamicSessionParametersView>(fields, "Settings");
    });
}

void BuildJetRunnerPopup(engine::GameObject& object, const json& fields, Context& context) {
    auto& popup = object.AddComponent<JetRunnerPopup>();
    popup.AllowExitByExternalTouch = Context::Bool(fields, "AllowExitByExternalTouch", false);
    popup._cellSize = Context::Number(fields, "CellSize", popup._cellSize);
    context.Defer([&popup, &context, fields] {
        popup._closeButton = context.ComponentField<engine::ui::Button>(fields, "Close");
        popup._mainTimer = context.ComponentField<engine::ui::Text>(fields, "Timer");
        popup._highScoreTimer = context.ComponentField<engine::ui::Text>(fields, "HighScore");
        if (engine::GameObject* pilot = context.NodeField(fields, "Pilot"))
            popup._pilot = &engine::ui::EnsureRectTransform(*pilot);
        if (engine::GameObject* board = context.NodeField(fields, "Board")) {
            popup._board = &engine::ui::EnsureRectTransform(*board);
            // A press held on the board is thrust.
            if (auto* button = board->GetComponent<PressedButton>()) {
                button->PointerDown.Add([&popup] { popup.SetTouchDown(true); });
                button->PointerUp.Add([&popup] { popup.SetTouchDown(false); });
            }
        }
    });
}

void BuildHowToPlayPopup(engine::GameObject& object, const json& fields, Context& context) {
    auto& popup = object.AddComponent<HowToPlayTutorialPopup>();
    popup.AllowExitByExternalTouch = Context::Bool(fields, "AllowExitByExternalTouch", false);
    popup._closeButtonAudioEvent = SoundField(context, fields, "CloseSound");
    context.Defer([&popup, &context, fields] {
        popup._closeButton = context.ComponentField<engine::ui::Button>(fields, "Close");
        popup._tutorial = context.ComponentField<HowToPlayTutorial>(fields, "Tutorial");
    });
}

void BuildHowToPlayTutorial(engine::GameObject& object, const json& fields, Context& context) {
    auto& tutorial = object.AddComponent<HowToPlayTutorial>();
    tutorial._autoScrolls = Context::Bool(fields, "AutoScrolls", true);
    tutorial._generalButtonPressed = SoundField(context, fields, "ArrowSound");
    tutorial._indexDots = context.NodeListField(fields, "Dots");
    const std::vector<engine::GameObject*> pages = context.NodeListField(fields, "Pages");
    for (engine::GameObject* page : pages)
        if (page != nullptr) tutorial._contents.push_back(&engine::ui::EnsureRectTransform(*page));
    context.Defer([&tutorial, &context, fields] {
        tutorial._carousel = context.ComponentField<ScrollCarousel>(fields, "Carousel");
        tutorial._leftArrowButton = context.ComponentField<engine::ui::Button>(fields, "Left");
        tutorial._rightArrowButton = context.ComponentField<engine::ui::Button>(fields, "Right");
    });
}

// The pictures' transport, one for as long as a feed holds it.
std::shared_ptr<data::HttpTransport> NewsTransport() {
    static std::weak_ptr<data::HttpTransport> shared;
    std::shared_ptr<data::HttpTransport> transport = shared.lock();
    if (!transport) {
        data::HttpTransportOptions options;
        options.MaxReplyBytes = NewsPictureDownload::MaxPictureBytes;
        transport = std::make_shared<data::HttpTransport>(options);
        shared = transport;
    }
    return transport;
}

void BuildNewsFeedPopup(engine::GameObject& object, const json& fields, Context& context) {
    auto& feed = object.AddComponent<NewsFeedView>();
    feed.AllowExitByExternalTouch = Context::Bool(fields, "AllowExitByExternalTouch", true);
    feed._newsOpenAudioEvent = SoundField(context, fields, "OpenSound");
    feed._newsCloseAudioEvent = SoundField(context, fields, "CloseSound");
    feed.DiscordURL = Context::String(fields, "DiscordUrl");
    feed.TwitterURL = Context::String(fields, "TwitterUrl");
    feed.Data = context.Injected<data::IDataService>();
    feed.PlayerCache = context.Injected<data::PlayerCache>();
    feed.Api = context.Injected<data::ClientAPIService>();
    feed.Localization = context.Injected<zarvo::ILocalization>();
    feed.Log = context.Injected<zarvo::IZarvoLog>();
    feed.ServerNow = ServerNow(context);
    feed.Transport = NewsTransport();
    feed.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
    const std::vector<engine::GameObject*> entries = context.NodeListField(fields, "Entries");
    context.Defer([&feed, &context, fields, entries] {
        for (engine::GameObject* entry : entries)
            if (entry != nullptr) feed._entries.push_back(entry->GetComponent<NewsEntryView>());
        feed._discordButton = context.ComponentField<engine::ui::Button>(fields, "Discord");
        feed._twitterButton = context.ComponentField<engine::ui::Button>(fields, "Twitter");
        feed._closeButton = context.ComponentField<engine::ui::Button>(fields, "Close");
    });
}

void BuildAboutPopup(engine::GameObject& object, const json& fields, Context& context) {
    auto& popup = object.AddComponent<SkillzInfoPopup>();
    popup.AllowExitByExternalTouch = Context::Bool(fields, "AllowExitByExternalTouch", true);
    popup.VisitURL = Context::String(fields, "VisitUrl");
    popup.OpenAddress = [](const std::string& url) { engine::Platform::OpenUrl(url); };
    context.Defer([&popup, &context, fields] {
        popup._visitButton = context.ComponentField<engine::ui::Button>(fields, "Visit");
        popup._exitButton = context.ComponentField<engine::ui::Button>(fields, "Exit");
    });
}

void BuildNewsEntry(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<NewsEntryView>();
    context.Defer([&entry, &context, fields] {
        entry._createdText = context.ComponentField<engine::ui::Text>(fields, "Created");
        entry._bodyText = context.ComponentField<engine::ui::Text>(fields, "Body");
        entry._image = context.ComponentField<engine::ui::Image>(fields, "Image");
        entry._imageCanvasGroup = context.ComponentField<engine::ui::CanvasGroup>(fields, "Image");
        entry._linkButton = context.ComponentField<engine::ui::Button>(fields, "Link");
    });
}

void BuildSurvivalScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& screen = object.AddComponent<SurvivalMenu>();
    ReadMenuScreen(screen, ScreenId::Survival, fields, context);
    screen.Data = context.Injected<data::IDataService>();
    screen.PlayerCache = context.Injected<data::PlayerCache>();
    screen.Localization = context.Injected<zarvo::ILocalization>();
    screen.Log = context.Injected<zarvo::IZarvoLog>();
    if (const auto party = context.Injected<online::PartyService>())
        screen.Squad = [weak = std::weak_ptr<online::PartyService>(party)] {
            SurvivalSquad squad;
            const auto held = weak.lock();
            if (!held) return squad;
            squad.InParty = held->IsLocalPlayerInParty();
            squad.CanControlPlayMode = held->CanControlPlayMode();
            bool first = true;
            for (const auto& user : held->Users()) {
                if (first || user.HighestStageUnlocked < squad.LowestStageUnlocked)
                    squad.LowestStageUnlocked = user.HighestStageUnlocked;
                first = false;
            }
            return squad;
        };
    const auto api = context.Injected<data::ClientAPIService>();
    const auto message = context.Injected<BlockingMessage>();
    if (api)
        screen.CollectStageReward =
            [api = std::weak_ptr<data::ClientAPIService>(api),
             message = std::weak_ptr<BlockingMessage>(message)](std::function<void(bool)> done) {
                const auto held = api.lock();
                if (!held) return done(false);
                held->CollectStageReward([done, message](const data::CollectStageRewardResponse& response) {
                    if (!response.Success())
                        if (const auto toast = message.lock()) toast->DisplayServerError(response);
                    done(response.Success());
                });
            };
    const std::vector<engine::GameObject*> entries = context.NodeListField(fields, "Entries");
    context.Defer([&screen, entries] {
        for (engine::GameObject* node : entries) {
            if (node == nullptr) continue;
            SurvivalMenu::StageEntry entry;
            entry.Name = At<engine::ui::Text>(node, "Name");
            entry.UpgradeCap = At<engine::ui::Text>(node, "Cap");
            entry.Waves = At<engine::ui::Text>(node, "Waves");
            entry.LockedText = At<engine::ui::Text>(node, "LockedText");
            entry.LockIcon = FindUiNode(*node, "Lock");
            entry.Button = node->GetComponent<engine::ui::Button>();
            entry.Progress = At<engine::ui::Slider>(node, "Progress");
            for (const char* path : {"Rewards/Reward0", "Rewards/Reward1"}) {
                engine::GameObject* reward = FindUiNode(*node, path);
                if (reward == nullptr) continue;
                entry.Rewards.push_back(
                    {reward->GetComponent<engine::ui::Button>(), At<engine::ui::Text>(reward, "Waves"),
                     At<engine::ui::Text>(reward, "Amount"), FindUiNode(*reward, "Locked"),
                     FindUiNode(*reward, "Ready"), FindUiNode(*reward, "Done")});
            }
            screen._stageEntries.push_back(std::move(entry));
        }
    });
}

}  // namespace

void RegisterLobbyComponents(UiComponentRegistry& registry) {
    registry.Register("MatchmakingSearchScreen", &BuildSearchScreen);
    registry.Register("MapVotingScreen", &BuildMapVotingScreen);
    registry.Register("MapVoteView", &BuildMapVoteView);
    registry.Register("MapVoteButton", &BuildMapVoteButton);
    registry.Register("MapVotingResults", &BuildMapVotingResults);
    registry.Register("VersusScreen", &BuildVersusScreen);
    registry.Register("CustomGamesScreen", &BuildCustomGamesScreen);
    registry.Register("JetRunnerPopup", &BuildJetRunnerPopup);
    registry.Register("HowToPlayPopup", &BuildHowToPlayPopup);
    registry.Register("HowToPlayTutorial", &BuildHowToPlayTutorial);
    registry.Register("NewsFeedPopup", &BuildNewsFeedPopup);
    registry.Register("NewsEntry", &BuildNewsEntry);
    registry.Register("AboutPopup", &BuildAboutPopup);
    registry.Register("SurvivalScreen", &BuildSurvivalScreen);
}

}  // namespace skyrend::ui
