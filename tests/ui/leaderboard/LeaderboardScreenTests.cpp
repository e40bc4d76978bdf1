// The leaderboard screen built from its layout over a leaderboard context the test answers: the tab chosen
// before any data arrives is the one shown once it does, a repeated record is not rebuilt, and the boards
// are shown by the shared result list (pinned local row, survival rows sized by their squad).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/GameModeLeaderboardData.h"
#include "data/webservices/LeaderboardData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/ILocalization.h"
#include "ui/layout/UiLayouts.h"
#include "ui/leaderboard/LeaderboardRows.h"
#include "ui/leaderboard/LeaderboardView.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/social/SocialRows.h"
#include "ui/social/SocialSearch.h"
#include "ui/store/StoreTestSupport.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {
namespace {

// Hands its record to the listeners on every update, once the test has given it data.
class ScriptedContext final : public ILeaderboardContext {
public:
    // Listeners get this object by reference, so its address stays the same from one update to the
    // next even when a test changes its contents.
    LeaderboardContextData Data;
    // While false, an update is counted but no listener hears of it, which to the screen looks
    // like a request still under way.
    bool Answering = false;
    int Updates = 0;
    std::vector<std::pair<int, LeaderboardReceivedHandler>> Listeners;

    // Must match the UserID that BoardRig gives the cached profile, or the context and the result
    // list would disagree about who the local player is.
    std::int32_t LocalUserID() const override { return 5; }
    LeaderboardContextData& CachedLeaderboardData() override { return Data; }
    bool IsNewSeason() const override { return false; }
    void SetIsNewSeason(bool) override {}
    int RegisterForLeaderboardUpdates(LeaderboardReceivedHandler handler) override {
        Listeners.emplace_back(static_cast<int>(Listeners.size()) + 1, std::move(handler));
        return Listeners.back().first;
    }
    void UnRegisterForLeaderboardUpdates(int token) override {
        std::erase_if(Listeners, [token](const auto& entry) { return entry.first == token; });
    }
    void UpdateLeaderboard() override {
        ++Updates;
        if (!Answering) return;
        // Iterates over a copy because a handler may register or unregister during the call, which
        // would invalidate iterators into the member vector.
        const auto listeners = Listeners;
        for (const auto& [token, handler] : listeners) handler(Data);
    }
    bool LastRequestFailed() const override { return false; }
};

struct BoardRig : test::BackendRig {
    zarvo::Container container;
    std::shared_ptr<ScriptedContext> context = std::make_shared<ScriptedContext>();
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    LeaderboardView* screen = nullptr;

    BoardRig() {
        // The single stage becomes the single side bar row on the survival tab, and the season has
        // the id that GiveData uses.
        dataService->Configure(data::ParseRecord<data::StaticData>(R"({
            "seasons": [{"id": 1, "name": "seasons/name.season1", "description": "", "date_start": 0, "date_end": 2000000000}],
            "stages": [{"id": 1, "name": "stages/name.stage1", "description": "", "map_id": 20, "waves_to_advance": 10,
                        "upgrade_level_cap": 3, "difficulty": 1}]})"));
        // The services are bound under their interface types, and before the layouts are
        // instantiated further down, so that the screen's objects can find them in the container.
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(dataService));
        container.Bind<ILeaderboardContext>().AsSingle(std::shared_ptr<ILeaderboardContext>(context));
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<test::KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        // The local player, the context's player 5, as the result list sees them.
        cache->UserData->Profile->UserID = 5;
        cache->UserData->Profile->Alias = "Me";
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        engine::GameObject* root = layouts->Instantiate("LeaderboardScreen", canvas.GetTransform());
        // A missing layout leaves screen null and does not crash the constructor. A test that
        // wants a clear failure checks for that first.
        screen = root != nullptr ? root->GetComponent<LeaderboardView>() : nullptr;
        // The result list gets its player cache by hand, because the container above has no
        // binding for one.
        if (screen != nullptr && screen->_resultList != nullptr) screen->_resultList->PlayerCache = cache;
    }
    void In() { screen->TransitionIn({.NewScreen = ScreenId::Leaderboard}); }
    void Out() { screen->TransitionOut({.OldScreen = ScreenId::Leaderboard, .NewScreen = ScreenId::Home}); }
    // Fills the record but notifies nobody. The screen sees it at the next update, which is either
    // an explicit one or the one made on entering the screen.
    void GiveData(std::int64_t timestamp) {
        context->Data.SeasonData = std::make_shared<data::SeasonData>();
        context->Data.SeasonData->ID = 1;
        context->Data.ReceivedTimestamp = timestamp;
        context->Answering = true;
    }
};

TEST(LeaderboardScreen, TheTabChosenBeforeAnyDataIsTheOneShownWhenItArrives) {
    BoardRig r;
    ASSERT_NE(r.screen, nullptr);
    r.In();
    EXPECT_TRUE(r.screen->_loadingGroup->ActiveSelf());
    // Pressed with no record to show, so the screen can do no more than remember the choice.
    r.screen->_survivalTab->InvokeEvents();
    EXPECT_TRUE(r.screen->_loadingGroup->ActiveSelf()) << "no data: still loading";
    r.Out();
    r.In();  // a refresh without data keeps the tab

    r.GiveData(100);
    // The screen entered before the data existed, so the record has to be delivered by an explicit
    // update.
    r.context->UpdateLeaderboard();
    EXPECT_EQ(r.screen->MainTab(), LeaderboardView::SurvivalTabIndex);
    EXPECT_FALSE(r.screen->_loadingGroup->ActiveSelf()) << "not left on the loading view";
    EXPECT_TRUE(r.screen->_subTabRow->ActiveSelf());
    // The message would be logged if the screen built its boards with the index -1, that is, with
    // no tab chosen.
    EXPECT_EQ(r.log->Count(zarvo::LogLevel::Error, "Unknown tab index: -1"), 0);
    ASSERT_EQ(r.screen->_sideBar->Rows().size(), 1u);
    EXPECT_TRUE(r.screen->_sideBar->Rows()[0]->Selected()) << "the first stage is selected";
}

TEST(LeaderboardScreen, AReenteredScreenRebuildsOnceAndIgnoresTheSameRecordAgain) {
    BoardRig r;
    r.GiveData(100);
    r.In();
    // Set straight after entering, so the transition itself asks for an update. The screen keeps a
    // pointer to the context's record and not a copy.
    ASSERT_EQ(r.screen->Data(), &r.context->Data);
    r.screen->OnSideBarTabSelected(2);  // the clan board
    ASSERT_EQ(r.screen->_sideBar->SelectedID(), 2);
    r.Out();
    r.In();
    EXPECT_EQ(r.screen->_sideBar->SelectedID(), 2) << "the board chosen is kept across visits";
    EXPECT_TRUE(r.screen->_notInClanEntry->ActiveSelf()) << "no clan of one's own";
    // Picks a different row after the rebuild, so that a second rebuild would have a choice to
    // overwrite.
    r.screen->OnSideBarTabSelected(1);
    r.context->UpdateLeaderboard();  // the same record again
    EXPECT_EQ(r.screen->_sideBar->SelectedID(), 1) << "not rebuilt over the player's choice";
    // Two entries and one exit leave one listener, so the exit in between did remove the first
    // registration.
    EXPECT_TRUE(r.context->Listeners.size() == 1u);
    r.Out();
    EXPECT_TRUE(r.context->Listeners.empty()) << "registered only while in view";
}

TEST(LeaderboardScreen, EitherGamepadShoulderSwitchesToTheOtherMainTab) {
    BoardRig r;
    r.GiveData(100);
    engine::InputSystem input;
    r.screen->Input = &input;
    r.In();
    // The pad has to be connected, and a frame begun, before its buttons can be seen as pressed.
    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    input.BeginFrame(0.0);
    std::vector<int> tabs;
    double now = 0.0;
    // Right goes from tab 0 to 1 and left goes back to 0. The second left starts on tab 0 and
    // wraps round to 1, which shows that both shoulders work at either end.
    for (const auto shoulder : {engine::GamepadButton::RightShoulder, engine::GamepadButton::LeftShoulder,
                                engine::GamepadButton::LeftShoulder}) {
        // Press and release each get a frame of their own, followed by a step in which the screen
        // can react. Without the release, the second left shoulder in a row would still be held
        // and would not count as a new press.
        input.QueueGamepadButton(1, shoulder, true);
        input.BeginFrame(now += 0.016);
        r.Step(1);
        input.QueueGamepadButton(1, shoulder, false);
        input.BeginFrame(now += 0.016);
        r.Step(1);
        tabs.push_back(r.screen->MainTab());
    }
    EXPECT_EQ(tabs, (std::vector<int>{1, 0, 1}));
}

std::shared_ptr<data::ProfileData> Pilot(std::int32_t id, std::int32_t valor) {
    auto profile = std::make_shared<data::ProfileData>();
    profile->UserID = id;
    profile->Alias = "Pilot" + std::to_string(id);
    profile->Valor = valor;
    return profile;
}

// Returns "?" when the row or its text is missing, so a comparison fails readably without
// dereferencing null. It differs from "--", which the pinned row itself shows for a player who is
// not on the board.
std::string Place(ui::SocialPlayerListEntry* row) {
    return row != nullptr && row->LeaderboardRankText != nullptr ? row->LeaderboardRankText->GetText() : "?";
}

TEST(LeaderboardScreen, ThePlayerBoardIsSortedByValorWithTheLocalPlayerPinnedAtTheirPlace) {
    BoardRig r;
    r.GiveData(100);
    // Given out of order, with players 5 and 9 tied at 300. Sorting gives 8, 5, 9, 7: the tie
    // keeps the given order, which puts the local player in place 2.
    r.context->Data.Users = {Pilot(7, 100), Pilot(5, 300), Pilot(8, 500), Pilot(9, 300)};
    r.In();
    SocialSearchResultsList* list = r.screen->_resultList;
    ASSERT_NE(list, nullptr);
    std::vector<std::int32_t> order;
    // The four rows match the four players given, so the pinned row is not among them. A row
    // without a profile would show up as 0.
    for (SocialPlayerListEntry* row : list->PlayerRows())
        order.push_back(row->Profile ? row->Profile->UserID : 0);
    EXPECT_EQ(order, (std::vector<std::int32_t>{8, 5, 9, 7}))
        << "highest valor first, ties in the given order";
    ASSERT_NE(list->PinnedPlayer(), nullptr);
    EXPECT_TRUE(list->PinnedPlayer()->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Place(list->PinnedPlayer()), "2");
    // Compares pointers. The board has its own record for player 5, with the alias "Pilot5", and
    // the pinned row must not take that one.
    EXPECT_EQ(list->PinnedPlayer()->Profile, r.cache->UserData->Profile) << "the player cache's own record";

    // A later record without the player: the pinned row says so; the clan board hides it.
    r.context->Data.Users = {Pilot(7, 100)};
    // The record is the same object as before, so a new timestamp goes with the new contents to
    // mark it as a later answer, not a repeat.
    r.context->Data.ReceivedTimestamp = 200;
    r.context->UpdateLeaderboard();
    EXPECT_EQ(Place(list->PinnedPlayer()), "--");
    r.screen->OnSideBarTabSelected(LeaderboardRules::ClanValorSideBarIndex);
    EXPECT_FALSE(list->PinnedPlayer()->GetGameObject().ActiveInHierarchy());
}

TEST(LeaderboardScreen, SurvivalRowsAreAsTallAsTheirSquadAndKeepTheBoardsOrder) {
    BoardRig r;
    r.GiveData(100);
    const auto squad = [](std::int32_t score, std::size_t size) {
        auto ranking = std::make_shared<data::SurvivalRankingData>();
        ranking->Score = score;
        ranking->Users.emplace();
        // The users are left blank because only their number affects the row's height.
        for (std::size_t i = 0; i < size; ++i)
            ranking->Users->push_back(std::make_shared<data::UserProfile>());
        return ranking;
    };
    auto board = std::make_shared<data::SurvivalLeaderboardData>();
    board->StageID = 1;
    board->PlayerCount = 3;
    // The lower score comes first, so sorting by score would swap the two rows and fail the order
    // check below.
    board->Rankings = {squad(10, 3), squad(40, 3)};
    r.context->Data.Survival = {board};
    r.In();
    r.screen->_survivalTab->InvokeEvents();
    // The board is found by stage and squad size, so the trio tab has to match the board's
    // PlayerCount of 3.
    r.screen->OnSubTabPressed(SocialMenuTab::SurvivalTrio);
    const auto rows = r.screen->_resultList->SurvivalRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->ScoreText->GetText(), "10") << "as the board gives them, not re-sorted";
    for (SocialSurvivalListEntry* row : rows) {
        const auto* rect = row->GetGameObject().GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_FLOAT_EQ(rect->GetRect().height, row->GetRectHeight(3));
    }
    // The check above compares the row with its own formula, which a constant height would also
    // pass. This one requires the height to grow with the squad.
    EXPECT_GT(rows[0]->GetRectHeight(3), rows[0]->GetRectHeight(1));
    EXPECT_FALSE(r.screen->_resultList->PinnedPlayer()->GetGameObject().ActiveInHierarchy())
        << "no pinned row on a ranking board";
}

}  // namespace
}  // namespace skyrend::ui
