/*
 * Drives the presence reports and the connection indicator with hand-written fakes, without a
 * server or a screen. PresenceService is fed menu, match, pause and disconnect events, either by
 * direct calls or through its signals, and what it decides to send ends up in the fake
 * environment's Sent list. The tests compare that whole list, so a report too many fails them just
 * as a missing one does. The indicator is polled with Tick and judged by what it last told its two
 * images.
 */
#include <gtest/gtest.h>

#include "online/notifications/ConnectionStatusUI.h"
#include "online/notifications/PresenceService.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

using data::UserPresenceStatus;
using game::GameState;

// Holds what the service asks for in public fields. The service and the test share this object, so
// a changed field counts from the next report on. An empty Now stands for a server time that is
// not known.
class FakePresenceEnvironment : public IPresenceEnvironment {
public:
    std::optional<std::int64_t> Now = 1'000;
    std::optional<std::string> Server;
    std::optional<MatchSettings> Match;
    std::int32_t Party = 1;
    std::vector<data::SetUserPresencePayload> Sent;
    std::optional<std::int64_t> ServerTimeMS() const override { return Now; }
    std::optional<std::string> ServerID() const override { return Server; }
    std::optional<MatchSettings> Settings() const override { return Match; }
    std::int32_t PartyCount() const override { return Party; }
    void SetPresence(const data::SetUserPresencePayload& payload) override { Sent.push_back(payload); }
};

class PresenceTest : public ::testing::Test {
protected:
    // Reduces the sent payloads to their statuses in sending order, so that one comparison covers
    // order, repeats and omissions.
    std::vector<UserPresenceStatus> Statuses() const {
        std::vector<UserPresenceStatus> out;
        for (const auto& p : environment->Sent) out.push_back(p.Status);
        return out;
    }
    // The environment and the log have to stay above presence: members are initialised in the
    // order of declaration, and presence is constructed from these two pointers.
    std::shared_ptr<FakePresenceEnvironment> environment = std::make_shared<FakePresenceEnvironment>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    PresenceService presence{environment, log};
};

// Checks the two static tables without a service. Idle, MapVote and GameOver are the states that
// do not count as a running match; the rest do, from Skirmish to SuddenDeath.
TEST(PresenceTables, StatusByScreenAndBroadcastableStates) {
    const std::pair<MenuScreen, UserPresenceStatus> screens[] = {
        {MenuScreen::EndRoundRewards, UserPresenceStatus::EndRoundResults},
        {MenuScreen::EndOfRoundShowcase, UserPresenceStatus::EndRoundResults},
        {MenuScreen::MapVoting, UserPresenceStatus::Matchmaking},
        {MenuScreen::MatchmakingSearching, UserPresenceStatus::Matchmaking},
        {MenuScreen::Other, UserPresenceStatus::InMenus}};
    for (const auto& [screen, status] : screens) EXPECT_EQ(PresenceService::GetStatus(screen), status);
    const std::pair<GameState, bool> states[] = {
        {GameState::Idle, false},       {GameState::MapVote, false}, {GameState::Skirmish, true},
        {GameState::Starting, true},    {GameState::Progress, true}, {GameState::Overtime, true},
        {GameState::SuddenDeath, true}, {GameState::GameOver, false}};
    for (const auto& [state, broadcastable] : states) {
        EXPECT_EQ(PresenceService::IsBroadcastableState(state), broadcastable) << static_cast<int>(state);
    }
}

// Init sends InMenus, and MapVote adds nothing. Starting then sends InGame, Progress and Overtime
// are swallowed because the match is already announced, and GameOver sends EndRoundResults: three
// payloads for six calls.
TEST_F(PresenceTest, AMatchSendsInGameOnceThenResultsAndAgainAfterADisconnect) {
    presence.Init();
    environment->Server = "srv-1";
    environment->Match = IPresenceEnvironment::MatchSettings{3, true, false};
    for (GameState state : {GameState::MapVote, GameState::Starting, GameState::Progress, GameState::Overtime,
                            GameState::GameOver}) {
        presence.OnGameStateChanged(state);
    }
    EXPECT_EQ(Statuses(),
              (std::vector<UserPresenceStatus>{UserPresenceStatus::InMenus, UserPresenceStatus::InGame,
                                               UserPresenceStatus::EndRoundResults}));
    // Entry 1 is the InGame report. Its server, mode and custom flag come from the environment,
    // not from the event, so both fields must be filled before the state changes.
    EXPECT_EQ(environment->Sent[1].ServerID, "srv-1");
    EXPECT_EQ(environment->Sent[1].GameModeID, 3);
    EXPECT_TRUE(environment->Sent[1].IsCustom);
    presence.OnDisconnected();
    presence.OnGameStateChanged(GameState::Skirmish);
    // If the service still took this for the match it had already announced, the last entry would
    // remain EndRoundResults.
    EXPECT_EQ(environment->Sent.back().Status, UserPresenceStatus::InGame);
}

// A report goes out when it differs from the last one or is forced. The name event finds nothing
// changed and sends nothing, the two menu changes send one each, and the pause and resume together
// add exactly one: 1, 3, then 4 payloads.
TEST_F(PresenceTest, SendsOnlyChangesUnlessForcedAndNothingWithoutServerTime) {
    presence.Init();
    presence.OnNameOrBadgeChanged();
    EXPECT_EQ(environment->Sent.size(), 1u);
    presence.OnMenuChanged(MenuScreen::MatchmakingSearching);
    presence.OnMenuChanged(MenuScreen::Other);
    EXPECT_EQ(Statuses(),
              (std::vector<UserPresenceStatus>{UserPresenceStatus::InMenus, UserPresenceStatus::Matchmaking,
                                               UserPresenceStatus::InMenus}));
    environment->Now = 2'000;
    presence.OnApplicationPaused(true);
    presence.OnApplicationPaused(false);
    ASSERT_EQ(environment->Sent.size(), 4u);
    EXPECT_EQ(environment->Sent.back().Timestamp, 2'000);
    // Forcing does not get round the missing server time: the update is dropped with one logged
    // error, and the list stays at four.
    environment->Now.reset();
    presence.UpdatePresence(true);
    EXPECT_EQ(environment->Sent.size(), 4u);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Failed to send presence due to ServerTime fail."), 1);
}

// Visible starts as true, so a hidden image proves that SetVisible(false) was called. Color stays
// empty until the indicator sets one.
class FakeImage : public IStatusImage {
public:
    bool Visible = true;
    std::optional<engine::Color> Color;
    void SetVisible(bool visible) override { Visible = visible; }
    void SetColor(const engine::Color& color) override { Color = color; }
};

class FakeConnection : public IConnectionState {
public:
    bool Connecting = false;
    bool Connected = false;
    bool IsConnecting() const override { return Connecting; }
    bool IsConnected() const override { return Connected; }
};

// Init subscribes to the signals it was given, and Dispose lets go of all of them.
TEST_F(PresenceTest, TheSignalsDriveTheReportsFromInitUntilDispose) {
    // The signals are listed in the order of the struct's members. The copy given to the service
    // shares the same objects, so firing them here reaches it.
    PresenceService::Signals signals{
        std::make_shared<vireo::DisconnectedSignal>(), std::make_shared<GameStateChangedSignal>(),
        std::make_shared<MenuScreenChangedSignal>(),   std::make_shared<data::ApplicationPausedSignal>(),
        std::make_shared<data::NameChangedSignal>(),   std::make_shared<data::BadgeChangedSignal>()};
    // Init is what subscribes, so the signals have to be in place before it runs.
    presence.Events = signals;
    signals.MenuChanged->Fire(MenuScreen::MatchmakingSearching);
    EXPECT_TRUE(environment->Sent.empty()) << "nothing before Init";
    presence.Init();
    signals.MenuChanged->Fire(MenuScreen::MatchmakingSearching);
    signals.GameStateChanged->Fire(GameState::Skirmish);
    signals.Disconnected->Fire(vireo::ConnectionStatus::Disconnected, "");
    environment->Server = "srv-2";
    signals.GameStateChanged->Fire(GameState::Starting);  // a new match after the disconnect
    // The party count is part of the payload. It is changed before the name and badge events
    // because an event that leaves the payload as it was would send nothing.
    environment->Party = 2;
    signals.NameChanged->Fire("Kite");
    environment->Party = 3;
    signals.BadgeChanged->Fire(4);
    signals.Paused->Fire(true);
    signals.Paused->Fire(false);  // resumed: forced, the same payload again
    // Seven reports: Init, the menu, Skirmish, Starting on the new server, the name, the badge and
    // the resume. The disconnect and the pause send none themselves, but the disconnect lets
    // Starting announce a match again.
    EXPECT_EQ(Statuses(),
              (std::vector<UserPresenceStatus>{UserPresenceStatus::InMenus, UserPresenceStatus::Matchmaking,
                                               UserPresenceStatus::InGame, UserPresenceStatus::InGame,
                                               UserPresenceStatus::InGame, UserPresenceStatus::InGame,
                                               UserPresenceStatus::InGame}));
    EXPECT_EQ(environment->Sent[3].ServerID, "srv-2");
    EXPECT_EQ(environment->Sent[4].PartyCount, 2);
    EXPECT_EQ(environment->Sent[5].PartyCount, 3);
    EXPECT_EQ(environment->Sent[6].PartyCount, 3);
    presence.Dispose();
    signals.MenuChanged->Fire(MenuScreen::Other);
    signals.NameChanged->Fire("Wren");
    EXPECT_EQ(environment->Sent.size(), 7u);
}

// In production both images are hidden, although neither service is connected. Elsewhere an image
// is hidden while its service is connected, shown in ConnectingColor while it is connecting, and
// shown in ConnectedColor when it is neither.
TEST(ConnectionStatusIndicator, ShowsWhatIsMissingOutsideProductionOnly) {
    FakeImage rtnImage;
    FakeImage partyImage;
    auto rtn = std::make_shared<FakeConnection>();
    auto party = std::make_shared<FakeConnection>();
    ConnectionStatusUI ui;
    // The two colours differ in green alone, which is why the checks below read just that channel:
    // 1 for connecting, 0 for the other.
    ui.ConnectingColor = engine::Color{1, 1, 0, 1};
    ui.ConnectedColor = engine::Color{1, 0, 0, 1};
    ui.RTNStatusImage = &rtnImage;
    ui.PartyStatusImage = &partyImage;
    ui.RTNService = rtn;
    ui.PartyService = party;
    ui.Environment = data::EnvironmentTarget::prod;
    ui.Awake();
    ui.Tick();
    EXPECT_FALSE(rtnImage.Visible);
    EXPECT_FALSE(partyImage.Visible);

    ui.Environment = data::EnvironmentTarget::dev;
    rtn->Connected = true;
    party->Connecting = true;  // a setup that timed out and keeps waiting
    ui.Tick();
    EXPECT_FALSE(rtnImage.Visible);
    EXPECT_TRUE(partyImage.Visible);
    EXPECT_EQ(partyImage.Color->g, 1.0f);
    party->Connecting = false;
    ui.Tick();
    EXPECT_TRUE(partyImage.Visible);
    EXPECT_EQ(partyImage.Color->g, 0.0f);
}

}  // namespace
}  // namespace skyrend::online::test
