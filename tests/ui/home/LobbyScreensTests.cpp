// The lobby's screens as the game composes them (the "Menus" scene with the shipped layouts): matchmaking
// opens the search screen with the matcher's title and its exit asks the matcher to cancel; the round's
// map vote opens the voting screen, which asks for candidates, shows them on its tiles, casts one vote and
// shows the counts. And the vote's messages (candidates asked, listed, a vote cast and counted) over a
// real public room on loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Mutator.h"
#include "data/staticdata/NewsData.h"
#include "data/staticdata/Stage.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/util/UIUtilities.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "support/online/LoopbackMatchFixture.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/CustomGames.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/HowToPlay.h"
#include "ui/home/JetRunner.h"
#include "ui/home/LobbyScreens.h"
#include "ui/home/MatchSettings.h"
#include "ui/home/NewsFeed.h"
#include "ui/home/PlayModeScreens.h"
#include "ui/home/Survival.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/ScrollCarousel.h"

namespace skyrend::ui {
namespace {

using S = ScreenId;

using skyrend::test::TextAt;

bool ShownAt(engine::GameObject& root, const char* path) {
    engine::GameObject* node = FindUiNode(root, path);
    return node != nullptr && node->ActiveSelf();
}

void Click(engine::GameObject& root, const char* path) {
    engine::GameObject* node = FindUiNode(root, path);
    ASSERT_NE(node, nullptr) << path;
    node->GetComponent<engine::ui::Button>()->onClick.Invoke();
}

class ComposedLobby : public skyrend::test::ComposedMenusTest {
protected:
    // Loads the "Menus" scene and answers its screen `id` as a V (none when it is not one).
    template <class V>
    V* LoadMenus(S id) {
        LoadMenusScene();
        const auto controller = Controller();
        return controller ? dynamic_cast<V*>(controller->GetMenuById(id)) : nullptr;
    }

public:
    void OnExit() { ++exits; }
    void OnRequest() { ++requests; }
    void OnVote(const std::int32_t& index) { votes.push_back(index); }

protected:
    int exits = 0;
    int requests = 0;
    std::vector<std::int32_t> votes;
};

TEST_F(ComposedLobby, MatchmakingShowsTheSearchScreenAndTheRoundsVoteTheVotingScreen) {
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    MenuView* search = controller->GetMenuById(S::MatchmakingSearching);
    MenuView* voting = controller->GetMenuById(S::MapVoting);
    ASSERT_TRUE(dynamic_cast<MatchmakingSearchView*>(search));
    ASSERT_TRUE(dynamic_cast<MapVotingMenu*>(voting));
    EXPECT_FALSE(search->Visible() || voting->Visible());

    // Matching opens the search screen over Home with the matcher's state as its title.
    const auto exit = _project.Get<online::MatchmakingExitButtonPressedSignal>();
    exit->Register(this, &ComposedLobby::OnExit);
    _project.Get<online::MatcherStateChangedSignal>()->Fire(online::MatcherState::Matching);
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), S::MatchmakingSearching);
    EXPECT_TRUE(search->Visible());
    engine::GameObject& searchRoot = search->GetGameObject();
    EXPECT_EQ(TextAt(searchRoot, "Title"), "Searching for players...");
    EXPECT_TRUE(ShownAt(searchRoot, "ExitButton"));
    // Without a ticket: no players found and no runner.
    EXPECT_EQ(TextAt(searchRoot, "Count/Label"), "");
    EXPECT_FALSE(ShownAt(searchRoot, "JetRunnerButton"));
    Click(searchRoot, "ExitButton");
    EXPECT_EQ(exits, 1);
    // The gamepad's B asks the same; the screen hides the navigation, so it stays.
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    Frame();
    _input.QueueGamepadButton(1, engine::GamepadButton::East, true);
    Frame();
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(controller->CurrentScreen(), S::MatchmakingSearching);
    exit->UnRegister(this, &ComposedLobby::OnExit);

    // The round's vote opens the voting screen, which asks for the candidates and lists them.
    const auto request = _project.Get<online::SendMapVoteCandidateRequestSignal>();
    const auto send = _project.Get<online::SendMapVoteSignal>();
    request->Register(this, &ComposedLobby::OnRequest);
    send->Register(this, &ComposedLobby::OnVote);
    _project.Get<online::GameStateChangedSignal>()->Fire(game::GameState::MapVote);
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), S::MapVoting);
    EXPECT_FALSE(search->Visible());
    EXPECT_EQ(requests, 1);
    engine::GameObject& voteRoot = voting->GetGameObject();
    EXPECT_EQ(TextAt(voteRoot, "Vote/Title"), "Vote for the Next Map");
    const auto data = _project.Get<data::IDataService>();
    ASSERT_TRUE(data);
    std::vector<online::MapVoteCandidate> candidates;
    for (const auto& map : *data->Maps()) {
        if (candidates.size() == 2) break;
        candidates.push_back({2, map->ID, 0});
    }
    ASSERT_EQ(candidates.size(), 2u);
    _project.Get<online::MapVoteCandidateResponseSignal>()->Fire(candidates);
    const auto loc = _project.Get<zarvo::ILocalization>();
    EXPECT_EQ(TextAt(voteRoot, "Vote/Tiles/Tile0/Map"),
              loc->Translate(data->GetMap(candidates[0].MapID)->Name));
    EXPECT_EQ(TextAt(voteRoot, "Vote/Tiles/Tile1/Mode"), loc->Translate(data->GetGameMode(2)->Name));
    EXPECT_TRUE(ShownAt(voteRoot, "Vote/Tiles/Tile1"));
    EXPECT_FALSE(ShownAt(voteRoot, "Vote/Tiles/Tile2"));

    // One vote per screen: the second press sends nothing.
    Click(voteRoot, "Vote/Tiles/Tile1");
    Click(voteRoot, "Vote/Tiles/Tile0");
    EXPECT_EQ(votes, std::vector<std::int32_t>{1});
    _project.Get<online::MapVotesUpdatedSignal>()->Fire({0, 3});
    EXPECT_EQ(TextAt(voteRoot, "Vote/Tiles/Tile1/Votes"), "3");
    EXPECT_TRUE(dynamic_cast<MapVotingMenu*>(voting)->Model()->LocalVoteIndex() == 1);
    request->UnRegister(this, &ComposedLobby::OnRequest);
    send->UnRegister(this, &ComposedLobby::OnVote);
}

// The search screen's pop-ups: how-to-play pages stepped by the arrows, the runner played with Space, and a
// found match closes the open one.
TEST_F(ComposedLobby, TheSearchScreensPopUpsOpenPlayAndCloseWhenAMatchIsFound) {
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    const auto popups = _project.Get<OtherMenuSystem>();
    ASSERT_TRUE(popups);
    const auto state = _project.Get<online::MatcherStateChangedSignal>();
    state->Fire(online::MatcherState::Matching);
    Frame();
    engine::GameObject& search = controller->GetMenuById(S::MatchmakingSearching)->GetGameObject();

    Click(search, "HowToPlayButton");
    Frame();
    auto* guide = dynamic_cast<HowToPlayTutorialPopup*>(popups->OpenMenu());
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->_tutorial, nullptr);
    EXPECT_EQ(guide->_tutorial->LitIndex(), 0);
    EXPECT_FALSE(guide->_tutorial->_leftArrowButton->IsEnabled());
    guide->_tutorial->PressRight();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(guide->_tutorial->LitIndex(), 1);
    EXPECT_TRUE(guide->_tutorial->_leftArrowButton->IsEnabled());
    // The surplus dot is hidden.
    EXPECT_FALSE(FindUiNode(guide->GetGameObject(), "Panel/Tutorial/Dots/Dot4")->ActiveSelf());

    Click(search, "JetRunnerButton");
    Frame();
    auto* runner = dynamic_cast<JetRunnerPopup*>(popups->OpenMenu());
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(runner->Simulation(), nullptr);
    _input.QueueKey(engine::KeyCode::Space, true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(runner->Simulation()->Jetpacking());
    EXPECT_GT(runner->Simulation()->Time(), 0.1f);
    _input.QueueKey(engine::KeyCode::Space, false);

    state->Fire(online::MatcherState::GettingServer);
    EXPECT_EQ(popups->OpenMenu(), nullptr);
    EXPECT_FALSE(ShownAt(search, "HowToPlayButton"));
    EXPECT_EQ(TextAt(search, "Title"),
              _project.Get<zarvo::ILocalization>()->Translate("matchmaking.loading"));
}

// The news feed as the pop-up layer opens it: one row per entry up to its rows, each with its age and text;
// a link to anything but an http or https address is not offered; the newest entry is marked seen.
TEST_F(ComposedLobby, TheNewsFeedShowsItsEntriesAndOffersOnlyWebLinks) {
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto data = _project.Get<data::IDataService>();
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(data && cache);
    auto user = std::make_shared<data::UserData>();
    user->Profile = std::make_shared<data::ProfileData>();
    user->Preferences = std::make_shared<data::RemoteUserPreferences>();
    cache->UserData = user;
    const std::int64_t now = 1800000000;
    data->SetNews({{"Season two is here https://news.example.org/s2", "", "https://news.example.org/s2",
                    static_cast<std::int32_t>(now - 434)},
                   {"Patch notes", "http://pictures.example.org/p.png", "javascript:alert(1)",
                    static_cast<std::int32_t>(now - 25)},
                   {"Old news", "", "intent://scan", 0}});
    const auto popups = _project.Get<OtherMenuSystem>();
    ASSERT_TRUE(popups);
    auto* feed = popups->Open<NewsFeedView>();
    ASSERT_NE(feed, nullptr);
    std::vector<std::string> opened;
    feed->OpenAddress = [&opened](const std::string& url) { opened.push_back(url); };
    feed->ServerNow = [now] { return std::optional<std::int64_t>(now); };
    feed->ToggleNewsFeed();
    EXPECT_TRUE(feed->Visible());
    engine::GameObject& root = feed->GetGameObject();
    const auto loc = _project.Get<zarvo::ILocalization>();
    EXPECT_TRUE(ShownAt(root, "Panel/Entries/Entry2"));
    EXPECT_FALSE(ShownAt(root, "Panel/Entries/Entry3"));
    EXPECT_EQ(TextAt(root, "Panel/Entries/Entry0/Body"), "Season two is here");
    EXPECT_EQ(TextAt(root, "Panel/Entries/Entry0/Created"),
              zarvo::UIUtilities::ToDisplayTime(420, *loc) + " " + loc->Translate("squadchat.ago"));
    EXPECT_EQ(TextAt(root, "Panel/Entries/Entry2/Created"), "");
    EXPECT_TRUE(ShownAt(root, "Panel/Entries/Entry0/Link"));
    EXPECT_FALSE(ShownAt(root, "Panel/Entries/Entry1/Link"));
    EXPECT_FALSE(ShownAt(root, "Panel/Entries/Entry2/Link"));
    EXPECT_FALSE(ShownAt(root, "Panel/Entries/Entry0/Image"));
    Click(root, "Panel/Entries/Entry0/Link");
    Click(root, "Panel/Discord");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://news.example.org/s2", "https://discord.gg/skyrend"}))
        << "the layout's community address";
    EXPECT_EQ(user->Preferences->LastViewedNewsID, now - 434);
    // A picture over plain http is refused without a download; the row keeps its text.
    for (int i = 0; i < 3; ++i) Frame();
    auto* entry = FindUiNode(root, "Panel/Entries/Entry1")->GetComponent<NewsEntryView>();
    EXPECT_FALSE(entry->PictureShown());
    EXPECT_FALSE(entry->PictureLoading());
    EXPECT_EQ(TextAt(root, "Panel/Entries/Entry1/Body"), "Patch notes");
}

// The home screen's links as the game composes them: news (shown only while there is news, its mark cleared
// once opened), how to play and about open their pop-ups, the about pop-up's visit and exit, and the
// community page, opened only while its address is a web one; each press plays the button sound. Escape on
// the home screen asks whether to quit: cancel leaves everything as it was, confirm quits.
// The news from the backend (a local HTTP server with recorded replies): the home screen asks for it on
// arrival and shows its news button once the answer holds news; a failed answer leaves the button hidden
// and the next arrival asks again.
TEST_F(ComposedLobby, TheHomeScreenAsksForTheNewsOnArrivalAndShowsItsButtonWhenThereIsNews) {
    data::test::TestHttpServer server;
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    _project.Get<app::StartScreenContext>()->StartScreen = S::Survival;
    auto* home = LoadMenus<HomeView>(S::Home);
    ASSERT_NE(home, nullptr);
    const auto controller = Controller();
    ASSERT_EQ(controller->CurrentScreen(), S::Survival);
    ui::test::ComposedBackend backend(_project, server, log);
    int asked = 0;
    server.Route("POST", backend.Versioned("/api/static/news"), [&asked](const data::test::ReceivedRequest&) {
        return ++asked == 1 ? data::test::CannedReply{500, R"({"status": 500, "message": "api/internal"})"}
                            : data::test::CannedReply{200, R"({"success": true, "data": {
                                  "news": [{"text": "Season two is here", "media": "", "url": "",
                                            "created_at": 1800000000}],
                                  "events": []}})"};
    });
    home->RequestNews = HomeView::NewsThrough(backend.client);
    engine::GameObject& root = home->GetGameObject();
    const auto arriveAndAwait = [&](int requests) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::Home, nullptr);
        return skyrend::test::WaitUntil(
            [&] {
                Frame();
                backend.Pump();
                return asked == requests && !home->NewsPending();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(arriveAndAwait(1));
    EXPECT_FALSE(ShownAt(root, "Links/News")) << "the failed answer holds no news";
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::Survival, nullptr);
    ASSERT_TRUE(arriveAndAwait(2));
    EXPECT_TRUE(ShownAt(root, "Links/News"));
    ASSERT_EQ(_project.Get<data::IDataService>()->News().size(), 1u);
    EXPECT_EQ(_project.Get<data::IDataService>()->News()[0].Text, "Season two is here");
    // Answered, the news is not asked for again.
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::Survival, nullptr);
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::Home, nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(server.Requests().size(), 2u);
}

// The texts of the shown objects under `object`.
void ShownTexts(const engine::GameObject& object, std::vector<std::string>& texts) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* text = object.GetComponent<engine::ui::Text>()) texts.push_back(text->GetText());
    const engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        ShownTexts(transform.GetChild(i).GetGameObject(), texts);
}

// The x of an object's left edge on the screen.
float LeftEdge(const engine::GameObject& object) {
    return object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners()[0].x;
}

// How to Play as the home screen opens it on the desktop: its pages speak of the keyboard and mouse, of the
// gamepad once a pad drives the menus, never of a touch stick; after an arrow, a wheel notch or a drag its
// carousel rests with a whole page in the view.
TEST_F(ComposedLobby, HowToPlaySpeaksOfTheControlsInUseAndItsCarouselRestsOnAPage) {
    auto* home = LoadMenus<HomeView>(S::Home);
    ASSERT_NE(home, nullptr);
    const auto popups = _project.Get<OtherMenuSystem>();
    const auto loc = _project.Get<zarvo::ILocalization>();
    ASSERT_TRUE(popups && loc);
    Click(home->GetGameObject(), "Links/HowToPlay");
    auto* guide = dynamic_cast<HowToPlayTutorialPopup*>(popups->OpenMenu());
    ASSERT_TRUE(guide != nullptr && guide->_tutorial != nullptr && guide->_tutorial->_carousel != nullptr);
    HowToPlayTutorial& tutorial = *guide->_tutorial;
    ScrollCarousel& carousel = *tutorial._carousel;
    Frame();

    // The texts shown on the pages.
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (const engine::ui::RectTransform* page : tutorial._contents)
            ShownTexts(page->GetGameObject(), texts);
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, std::string_view want) {
        return std::find(texts.begin(), texts.end(), want) != texts.end();
    };
    std::vector<std::string> texts = shown();
    for (const std::string& text : texts) EXPECT_EQ(text.find("stick"), std::string::npos) << text;
    EXPECT_TRUE(has(texts, loc->Translate("tutorial.desktopjetpacktext"))) << "the keys that fly";
    EXPECT_TRUE(has(texts, loc->Translate("tutorial.desktopaimingtext"))) << "the mouse that aims";
    EXPECT_FALSE(has(texts, loc->Translate("tutorial.jetpacktext1"))) << "the touch stick";

    // The page in view: its left edge on the view's, and the carousel still.
    const engine::GameObject& view = carousel.GetGameObject();
    const auto expectAtRest = [&](const char* after) {
        for (int i = 0; i < 120; ++i) Frame();
        EXPECT_FALSE(carousel.IsScrolling()) << after;
        const int index = carousel.CurrentIndex;
        ASSERT_TRUE(index >= 0 && index < static_cast<int>(tutorial._contents.size())) << after;
        EXPECT_NEAR(LeftEdge(tutorial._contents[static_cast<std::size_t>(index)]->GetGameObject()),
                    LeftEdge(view), 1.0f)
            << after << ": page " << index << " stands half out of the view";
        EXPECT_EQ(tutorial.LitIndex(), index) << after;
    };
    expectAtRest("opening");
    tutorial.PressRight();
    expectAtRest("the right arrow");
    EXPECT_EQ(carousel.CurrentIndex, 1);

    const auto corners = view.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    _input.QueueMousePosition(middle);
    Frame();
    _input.QueueMouseWheel({0.0f, -1.0f});
    expectAtRest("a wheel notch down");
    EXPECT_EQ(carousel.CurrentIndex, 2);
    _input.QueueMouseWheel({0.0f, 1.0f});
    expectAtRest("a wheel notch up");
    EXPECT_EQ(carousel.CurrentIndex, 1);

    // A slow drag of a third of a page to the left, let go: back on the nearest page.
    const float width = corners[2].x - corners[0].x;
    _input.QueueMouseButton(0, true);
    Frame();
    for (int step = 1; step <= 20; ++step) {
        _input.QueueMousePosition({middle.x - width / 3.0f * static_cast<float>(step) / 20.0f, middle.y});
        Frame();
    }
    for (int i = 0; i < 30; ++i) Frame();
    _input.QueueMouseButton(0, false);
    expectAtRest("a drag");

    // A pad that drives the menus: the gamepad's texts.
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    Frame();
    _input.QueueGamepadButton(1, engine::GamepadButton::West, true);
    Frame();
    _input.QueueGamepadButton(1, engine::GamepadButton::West, false);
    Frame();
    texts = shown();
    EXPECT_TRUE(has(texts, loc->Translate("tutorial.gamepadjetpacktext")));
    EXPECT_TRUE(has(texts, loc->Translate("tutorial.gamepadaimingtext")));
    EXPECT_FALSE(has(texts, loc->Translate("tutorial.desktopjetpacktext")));
    popups->Close();
}

TEST_F(ComposedLobby, TheHomeScreensLinksOpenTheNewsHowToPlayAndAboutPopUpsAndTheCommunityPage) {
    const auto data = _project.Get<data::IDataService>();
    ASSERT_TRUE(data);
    data->SetNews({{"Season two is here", "", "", 1800000000}});
    auto* home = LoadMenus<HomeView>(S::Home);
    ASSERT_NE(home, nullptr);
    const auto controller = Controller();
    const auto popups = _project.Get<OtherMenuSystem>();
    ASSERT_TRUE(popups);
    engine::GameObject& root = home->GetGameObject();
    for (const char* link : {"Links/News", "Links/HowToPlay", "Links/About", "Links/Community"})
        EXPECT_TRUE(ShownAt(root, link)) << link;
    EXPECT_TRUE(ShownAt(root, "Links/News/Alert"));
    int sounds = 0;
    home->_generalButtonPressed = [&sounds] { ++sounds; };
    std::vector<std::string> opened;
    home->OpenAddress = [&opened](const std::string& url) { opened.push_back(url); };

    Click(root, "Links/News");
    auto* feed = dynamic_cast<NewsFeedView*>(popups->OpenMenu());
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->Visible()) << "opened and toggled open";
    EXPECT_FALSE(ShownAt(root, "Links/News/Alert"));
    popups->Close();

    Click(root, "Links/HowToPlay");
    EXPECT_NE(dynamic_cast<HowToPlayTutorialPopup*>(popups->OpenMenu()), nullptr);
    popups->Close();

    Click(root, "Links/About");
    auto* about = dynamic_cast<SkillzInfoPopup*>(popups->OpenMenu());
    ASSERT_NE(about, nullptr);
    std::vector<std::string> visited;
    about->OpenAddress = [&visited](const std::string& url) { visited.push_back(url); };
    Click(about->GetGameObject(), "Panel/Visit");
    EXPECT_EQ(visited, std::vector<std::string>{about->VisitURL});
    Click(about->GetGameObject(), "Panel/Exit");
    EXPECT_EQ(popups->OpenMenu(), nullptr);

    Click(root, "Links/Community");
    EXPECT_EQ(opened, std::vector<std::string>{"https://discord.gg/skyrend"}) << "the content's address";
    EXPECT_EQ(sounds, 4);
    // Only a web address is opened.
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "intent://scan", ""}) {
        home->DiscordURL = address;
        Click(root, "Links/Community");
    }
    EXPECT_EQ(opened.size(), 1u);

    // Without news the news button goes the next time the screen comes in.
    data->SetNews({});
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, S::Settings, nullptr);
    Frame();
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Pop, S::Back, nullptr);
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    EXPECT_FALSE(ShownAt(root, "Links/News"));

    int quits = 0;
    home->QuitApplication = [&quits] { ++quits; };
    const auto box = _project.Get<app::MessageBox>();
    ASSERT_TRUE(box);
    const auto escape = [this] {
        _input.QueueKey(engine::KeyCode::Escape, true);
        Frame();
        _input.QueueKey(engine::KeyCode::Escape, false);
        Frame();
    };
    const auto loc = _project.Get<zarvo::ILocalization>();
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        escape();
        ASSERT_TRUE(box->Shown());
        EXPECT_EQ(box->Current()->Title, loc->Translate("quitpopup.title"));
        EXPECT_EQ(box->Current()->Description, loc->Translate("quitpopup.description"));
        EXPECT_EQ(box->Current()->Type, app::MessageBoxType::ConfirmCancelX);
        // It asks about quitting the game, not about a match.
        EXPECT_EQ(box->Current()->ConfirmText, "Quit");
        for (const std::string& text : {box->Current()->Title, box->Current()->Description})
            EXPECT_EQ(text.find("match"), std::string::npos) << text;
        if (confirm)
            box->Confirm();
        else
            box->Cancel();
        EXPECT_FALSE(box->Shown());
        EXPECT_EQ(quits, confirm ? 1 : 0);
        EXPECT_EQ(controller->CurrentScreen(), S::Home);
    }
}

// The versus screen: the ticks are the stored ones, unticking every mode disables the standard choice, a
// squad's host cannot offer free for all, and the standard choice stores the playlist and goes home.
TEST_F(ComposedLobby, TheVersusScreenStoresTheStandardPlaylistWithItsTicksAndGoesHome) {
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    cache->SaveVersusModeSelection({zarvo::GameModeType::TeamDeathmatch, zarvo::GameModeType::FreeForAll});
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    auto* versus = dynamic_cast<VersusMenu*>(controller->GetMenuById(S::VersusMode));
    ASSERT_NE(versus, nullptr);
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::VersusMode, nullptr);
    EXPECT_EQ(controller->CurrentScreen(), S::VersusMode);
    engine::GameObject& root = versus->GetGameObject();
    EXPECT_TRUE(ShownAt(root, "Modes/TeamDeathmatch/Selected"));
    EXPECT_FALSE(ShownAt(root, "Modes/FuelFrenzy/Selected"));
    EXPECT_TRUE(ShownAt(root, "Modes/FreeForAll/Selected"));
    const auto standard = FindUiNode(root, "StandardSelect")->GetComponent<engine::ui::Button>();
    Click(root, "Modes/TeamDeathmatch");
    Click(root, "Modes/FreeForAll");
    EXPECT_FALSE(standard->IsInteractable());
    Click(root, "Modes/BattleBall");
    EXPECT_TRUE(standard->IsInteractable());
    Click(root, "StandardSelect");
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    EXPECT_EQ(cache->GetPlayModeSelection(), data::PlayModeType::Versus);
    EXPECT_EQ(cache->GetVersusPlaylistSelection(), VersusMenu::StandardPlaylistID);
    EXPECT_EQ(cache->GetVersusModeSelection(),
              std::vector<zarvo::GameModeType>{zarvo::GameModeType::BattleBall});

    // In a squad of two only free for all is closed; without control nothing is.
    versus->PartyCount = [] { return 2; };
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::VersusMode, nullptr);
    EXPECT_FALSE(FindUiNode(root, "Modes/FreeForAll")->GetComponent<engine::ui::Button>()->IsInteractable());
    EXPECT_TRUE(FindUiNode(root, "Modes/FuelFrenzy")->GetComponent<engine::ui::Button>()->IsInteractable());
    // Without a running event the event choice stores the standard playlist.
    Click(root, "Event/EventSelect");
    EXPECT_EQ(cache->GetVersusPlaylistSelection(), VersusMenu::StandardPlaylistID);
    versus->CanControlPlayMode = [] { return false; };
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::VersusMode, nullptr);
    EXPECT_FALSE(FindUiNode(root, "Modes/FuelFrenzy")->GetComponent<engine::ui::Button>()->IsInteractable());
    EXPECT_FALSE(ShownAt(root, "Modes/BattleBall/Selected"));
    EXPECT_FALSE(standard->IsInteractable());
}

// The custom-games screen: a join code other than five letters or digits gets the toast and stores
// nothing; a good one is stored with the last own setup and the menus go home; a game request locks the
// controls until it fails.
TEST_F(ComposedLobby, TheCustomGamesScreenRefusesABadCodeStoresAGoodOneAndLocksWhileRequesting) {
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    cache->SaveCustomModeSelection({{"GameModeID", 2}, {"MapID", 3}, {"MaxPlayerCount", 6}});
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    auto* custom = dynamic_cast<CustomGamesView*>(controller->GetMenuById(S::CustomGames));
    ASSERT_NE(custom, nullptr);
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::CustomGames, nullptr);
    engine::GameObject& root = custom->GetGameObject();
    // The stored setup is on the pickers; a team mode counts its players per side.
    EXPECT_EQ(TextAt(root, "Create/PlayerCount/Value"), "3v3");
    const auto map = _project.Get<data::IDataService>()->GetMap(3);
    ASSERT_TRUE(map);
    EXPECT_EQ(TextAt(root, "Create/Map/Value"), _project.Get<zarvo::ILocalization>()->Translate(map->Name));
    auto* code = FindUiNode(root, "Join/Code")->GetComponent<engine::ui::InputField>();
    ASSERT_NE(code, nullptr);
    for (const char* bad : {"AB12", "AB-12"}) {
        code->SetTextWithoutNotify(bad);
        Click(root, "Join/JoinButton");
    }
    // The run's toast says so.
    const auto overlays = _project.Get<OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Message && overlays->Message->TextRef);
    EXPECT_TRUE(overlays->Message->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(overlays->Message->TextRef->GetText(), "This code is not valid");
    EXPECT_EQ(controller->CurrentScreen(), S::CustomGames);
    EXPECT_FALSE(cache->GetCustomGameModeSelection().contains("ServerCode"));

    auto* create = FindUiNode(root, "Create/CreateButton")->GetComponent<engine::ui::Button>();
    _project.Get<vireo::RequestingGameSignal>()->Fire();
    EXPECT_FALSE(create->IsInteractable());
    _project.Get<online::RequestingGameFailedSignal>()->Fire(std::optional<std::string>());
    EXPECT_TRUE(create->IsInteractable());

    code->SetTextWithoutNotify("AB12c");
    Click(root, "Join/JoinButton");
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    EXPECT_EQ(cache->GetPlayModeSelection(), data::PlayModeType::Custom);
    const nlohmann::json stored = cache->GetCustomGameModeSelection();
    EXPECT_EQ(stored["ServerCode"], "AB12c");
    EXPECT_EQ(stored["MapID"], 3);
    // Coming back empties the code field.
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::CustomGames, nullptr);
    EXPECT_EQ(code->text(), "");
}

// The custom games' match settings: the panel offers the visible mutators the player's valor reaches, starts
// on the chosen mode's defaults, locks with the other controls while a game is requested, and a create
// stores what it shows.
TEST_F(ComposedLobby, TheCustomGamesMatchSettingsOfferTheReachableMutatorsAndAreStoredOnCreate) {
    const auto cache = _project.Get<data::PlayerCache>();
    const auto data = _project.Get<data::IDataService>();
    ASSERT_TRUE(cache && data);
    // No player record yet: no valor.
    ASSERT_FALSE(cache->UserData);
    auto* custom = LoadMenus<CustomGamesView>(S::CustomGames);
    ASSERT_NE(custom, nullptr);
    const auto controller = Controller();
    DynamicSessionParametersView* panel = custom->_sessionParametersView;
    ASSERT_NE(panel, nullptr) << "the screen carries the match settings panel";
    ASSERT_TRUE(panel->Editor);
    std::size_t reachable = 1;  // "none" first
    std::size_t visible = 1;
    for (const auto& row : *data->Mutators()) {
        reachable += row->IsVisible && row->ValorRequired <= 0 ? 1 : 0;
        visible += row->IsVisible ? 1 : 0;
    }
    EXPECT_EQ(panel->Editor->MutatorTexts().size(), reachable);
    EXPECT_LT(reachable, visible) << "the shipped data gates some mutators by valor";

    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::CustomGames, nullptr);
    engine::GameObject& root = custom->GetGameObject();
    auto* duration = FindUiNode(root, "Settings/Duration")->GetComponent<IteratingListView>();
    ASSERT_NE(duration, nullptr);
    auto* next = duration->NextButton;
    _project.Get<vireo::RequestingGameSignal>()->Fire();
    EXPECT_FALSE(next->IsInteractable()) << "locked with the other controls";
    _project.Get<online::RequestingGameFailedSignal>()->Fire(std::optional<std::string>());
    EXPECT_TRUE(next->IsInteractable());

    const nlohmann::json defaults = SessionParametersJson(panel->Parameters());
    duration->MoveNext();
    const nlohmann::json chosen = SessionParametersJson(panel->Parameters());
    EXPECT_NE(chosen, defaults);
    Click(root, "Create/CreateButton");
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    EXPECT_EQ(cache->GetCustomGameModeSelection()["SessionParameters"], chosen);
}

// The local game offers survival only where a survival stage is played: choosing it leaves the stages'
// maps in the map picker, and another mode brings every map back.
TEST_F(ComposedLobby, TheLocalGameOffersSurvivalOnlyOnTheStagesMaps) {
    const auto data = _project.Get<data::IDataService>();
    const auto build = _project.Get<data::BuildSettings>();
    ASSERT_TRUE(data && build);
    auto* local = LoadMenus<LoopbackMenu>(S::Loopback);
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->_modeSelector && local->_mapSelector);
    std::set<std::string> stageMaps;
    for (const auto& stage : *data->Stages()) stageMaps.insert(data->GetMap(stage->MapID)->Asset);
    const auto modeAt = [&](std::int32_t id) {
        const auto& modes = local->GameModes();
        return int(std::find_if(modes.begin(), modes.end(), [id](const auto& m) { return m->ID == id; }) -
                   modes.begin());
    };
    // The picker shows the maps' asset names.
    const auto offeredMaps = [&] {
        std::set<std::string> offered;
        for (int i = 0; i < local->_mapSelector->IteratorCount(); ++i) {
            local->_mapSelector->SetIterator(i, true);
            offered.insert(local->_mapSelector->TextRef->GetText());
        }
        return offered;
    };
    // Every map taken as hostable (no arena is read here): the stage rule alone.
    local->CanHostMap = nullptr;
    local->_modeSelector->SetIterator(modeAt(std::int32_t(data::LoopbackGameMode::Survival)), false);
    EXPECT_EQ(offeredMaps(), stageMaps);
    local->_modeSelector->SetIterator(modeAt(std::int32_t(data::LoopbackGameMode::TeamDeathmatch)), false);
    EXPECT_EQ(local->_mapSelector->IteratorCount(), int(data->Maps()->size()));
    // A survival match plays its waves until the base falls: there is no goal to choose.
    local->_modeSelector->SetIterator(modeAt(std::int32_t(data::LoopbackGameMode::Survival)), false);
    EXPECT_FALSE(FindUiNode(local->GetGameObject(), "Panel/Settings/Objective")->ActiveSelf());
    local->StoreParameters();
    ASSERT_TRUE(build->DynamicSessionParameters);
    EXPECT_FALSE(build->DynamicSessionParameters->contains("GoalLimit"));
}

// The survival screen: after a collection every entry shows what the updated player cache holds, not
// what was pressed (the backend chooses the milestone it grants); an unlocked stage is the play choice.
TEST_F(ComposedLobby, AfterACollectTheSurvivalRowsReReadThePlayerCache) {
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    auto user = std::make_shared<data::UserData>();
    user->Profile = std::make_shared<data::ProfileData>();
    user->Stages.emplace();
    for (const auto& [id, wave] : std::vector<std::pair<int, int>>{{1, 10}, {2, 6}}) {
        auto stage = std::make_shared<data::PlayerStageData>();
        stage->ID = id;
        stage->HighestWave = wave;
        user->Stages->push_back(stage);
    }
    cache->UserData = user;
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    auto* survival = dynamic_cast<SurvivalMenu*>(controller->GetMenuById(S::Survival));
    ASSERT_NE(survival, nullptr);
    // The backend grants the first milestone whichever collectable entry was pressed.
    survival->CollectStageReward = [user](const SurvivalMenu::CollectAnswer& done) {
        user->Profile->LastStageRewardID = 1;
        done(true, {});
    };
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::Survival, nullptr);
    using R = SurvivalRewardState;
    ASSERT_GE(survival->Rows().size(), 3u);
    EXPECT_EQ(survival->Rows()[0].Rewards, (std::vector<R>{R::Collectable, R::Collectable}));
    EXPECT_EQ(survival->Rows()[1].Rewards, (std::vector<R>{R::Collectable, R::Locked}));
    engine::GameObject& root = survival->GetGameObject();
    Click(root, "Stages/Stage1/Rewards/Reward0");
    EXPECT_EQ(survival->Rows()[0].Rewards, (std::vector<R>{R::Collected, R::Collectable}));
    EXPECT_EQ(survival->Rows()[1].Rewards, (std::vector<R>{R::Collectable, R::Locked}));
    EXPECT_TRUE(ShownAt(root, "Stages/Stage1/Rewards/Reward0/Ready"));
    EXPECT_TRUE(ShownAt(root, "Stages/Stage0/Rewards/Reward0/Done"));
    // A locked stage is not pressable; an unlocked one is stored and the menus go home.
    EXPECT_FALSE(FindUiNode(root, "Stages/Stage2")->GetComponent<engine::ui::Button>()->IsInteractable());
    _project.Get<app::RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, S::Survival, nullptr);
    Click(root, "Stages/Stage1");
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    EXPECT_EQ(cache->GetPlayModeSelection(), data::PlayModeType::Survival);
    EXPECT_EQ(cache->GetSurvivalStageSelection(), 2);
}

// What the vote screen's model hears and says over the client service of a public loopback room.
struct RoomVote {
    void OnCandidates(const std::vector<online::MapVoteCandidate>& c) { candidates = c; }
    void OnVotes(const std::vector<std::int32_t>& v) { counts = v; }
    std::vector<online::MapVoteCandidate> candidates;
    std::vector<std::int32_t> counts;
};

TEST(MapVoteOverALoopbackRoom, CandidatesAskedListedAndOneVoteCounted) {
    online::test::LoopbackMatch match({.Stepped = true, .PublicRoom = true});
    ASSERT_TRUE(match.ArenasLoaded);
    zarvo::IContainer& c = match.Container;
    MapVoteSignals signals{c.Get<online::GameTimerChangedSignal>(),
                           c.Get<online::GameStateChangedSignal>(),
                           c.Get<online::MapChangedSignal>(),
                           c.Get<online::MutatorChangedSignal>(),
                           c.Get<online::SendMapVoteCandidateRequestSignal>(),
                           c.Get<online::MapVoteCandidateResponseSignal>(),
                           c.Get<online::SendMapVoteSignal>(),
                           c.Get<online::MapVotesUpdatedSignal>()};
    RoomVote heard;
    signals.MapVoteCandidateResponse->Register(&heard, &RoomVote::OnCandidates);
    signals.MapVotesUpdated->Register(&heard, &RoomVote::OnVotes);
    MapVotingModel model(signals, c.Get<online::MapVotingResults>(), nullptr, nullptr);
    model.Initialize(game::GameState::Idle);

    match.ConnectToLoopbackRoomOf(online::test::LoopbackMatch::LoopbackConnectPlayerCount);
    // Joined once the room's mode replicates; its first vote went before the player was in.
    ASSERT_TRUE(match.FrameUntil([&] { return match.Service->GameModeState().has_value(); }, 60.0))
        << ::testing::PrintToString(match.Content.log->Lines());
    match.BeginServerMapVote();
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::MapVote); }, 2.0));
    // Message 26 out, 27 back: the room's candidates, each a map of the room's arenas.
    model.SetVisible(true);
    model.OnMenuActive();
    ASSERT_TRUE(match.FrameUntil([&] { return !model.Candidates().empty(); }, 2.0));
    EXPECT_LE(model.Candidates().size(), 4u);
    EXPECT_EQ(heard.candidates.size(), model.Candidates().size());
    for (const online::MapVoteCandidate& candidate : model.Candidates()) {
        EXPECT_TRUE(match.Content.data->GetMap(candidate.MapID)) << candidate.MapID;
        EXPECT_TRUE(match.Content.data->GetGameMode(candidate.ModeID)) << candidate.ModeID;
    }
    // Message 29 out, 30 back: the local vote is counted on the last candidate.
    const auto last = static_cast<std::int32_t>(model.Candidates().size()) - 1;
    model.OnMapVotePressed(last);
    model.OnMapVotePressed(0);
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            return static_cast<std::int32_t>(model.Votes().size()) > last &&
                   model.Votes()[static_cast<std::size_t>(last)] == 1;
        },
        2.0));
    std::int32_t total = 0;
    for (std::int32_t count : model.Votes()) total += count;
    EXPECT_EQ(total, 1);
    EXPECT_EQ(model.Votes().size(), model.Candidates().size());
    model.Dispose();
    signals.MapVoteCandidateResponse->UnRegister(&heard, &RoomVote::OnCandidates);
    signals.MapVotesUpdated->UnRegister(&heard, &RoomVote::OnVotes);
}

}  // namespace
}  // namespace skyrend::ui
