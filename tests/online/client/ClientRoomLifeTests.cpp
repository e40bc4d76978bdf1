// The service's life across rooms: the room data it keeps, what losing the server clears, and the scene
// change that ends a spectator's visit.

#include <gtest/gtest.h>

#include "game/core/SessionEntity.h"
#include "online/client/ClientServiceTestSupport.h"

namespace skyrend::online::test {
namespace {

using M = game::SkyrendNetworkMessages;

// Plays the arrival of a session entity. The returned reference stays good after the move because
// only ownership changes hands, not the object.
game::SessionEntity& SpawnSession(ClientServiceFixture& f, bool custom) {
    auto session = vireo::ObjectPool<game::SessionEntity>::Get();
    game::SessionEntity& raw = *session;
    raw.IsCustom = custom;
    raw.MapID = 3;
    // The entity has to be in Owned before the signal fires, because TakeEntity looks for it
    // there.
    f.link->Owned[&raw] = vireo::PooledCast<vireo::INetworkedEntity>(std::move(session));
    f.signals.EntitySpawned->Fire(std::ref(static_cast<vireo::INetworkedEntity&>(raw)));
    return raw;
}

TEST(ClientRoomLifeTest, TheRoomDataIsKeptAndLosingTheServerClearsTheMatchState) {
    ClientServiceFixture f;
    RoomData room;
    room.ServerID = "srv-9";
    room.ServerCode = "QWER";
    room.CustomRejoining = true;
    room.RejoinTeam = 2;
    // Set to a real result first, so that Invalid after the join proves that joining resets it.
    f.roundStats->RoundResult = RoundResult::Won;
    f.JoinRoom(room);
    EXPECT_EQ(f.service->ServerID(), "srv-9");
    EXPECT_EQ(f.service->ServerCode(), "QWER");
    EXPECT_TRUE(f.service->IsRejoining());
    EXPECT_EQ(f.service->RejoinTeam(), GameTeam::Team2);
    EXPECT_EQ(f.roundStats->RoundResult, RoundResult::Invalid);

    // A join request clears the rejoin offer.
    f.service->OnRequestJoin(std::uint8_t(GameTeam::Team2));
    EXPECT_FALSE(f.service->IsRejoining());

    // The answer to a join is a flag and, when it is true, the 16-bit id of the player granted.
    f.vireo->Deliver(game::MessageId(M::MsgJoinResponse), [](vireo::IDataWriter& w) {
        w.WriteBool(true);
        w.WriteUInt16(4);
    });
    ASSERT_TRUE(f.service->LocalPlayerHasJoined());
    f.matchmaking->IsMatchRestored = true;
    // Neither this nor IsMatchRestored is at its reset value, so the checks after the disconnect
    // cannot pass by chance.
    f.timeScale = 0.25f;
    f.signals.Disconnected->Fire(vireo::ConnectionStatus::TimedOut, std::string("connection.timedout"));
    EXPECT_EQ(f.service->GameInstance(), nullptr);
    EXPECT_FALSE(f.service->LocalPlayerHasJoined());
    EXPECT_EQ(f.service->ServerID(), "");
    EXPECT_TRUE(f.service->OptInVotes().empty());
    EXPECT_EQ(f.timeScale, 1.0f);
    EXPECT_FALSE(f.matchmaking->IsMatchRestored);
    // A one-second frame would run eight steps in a connected room; with the game gone it runs
    // none.
    EXPECT_EQ(f.Frame(1.0f), 0);
}

// One scene change away from gameplay, and the number of disconnects it must cause.
struct SceneCase {
    const char* name;
    bool custom;
    bool joined;
    const char* to;
    int disconnects;
};

class MenuReturnTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(MenuReturnTest, OnlyASpectatorOfAPublicMatchIsDisconnectedOnReturningToTheMenus) {
    const SceneCase& c = GetParam();
    ClientServiceFixture f;
    f.JoinRoom();
    SpawnSession(f, c.custom);
    // Without this answer the client stays a spectator, although it is in the room.
    if (c.joined) {
        f.vireo->Deliver(game::MessageId(M::MsgJoinResponse), [](vireo::IDataWriter& w) {
            w.WriteBool(true);
            w.WriteUInt16(1);
        });
    }
    // The scene being left comes first, the scene being entered second.
    f.scenes->Changed.Raise(std::string(vireo::GameplaySceneName), std::string(c.to));
    EXPECT_EQ(f.vireo->Disconnects, c.disconnects);
}

// The first row is the only one that disconnects. Each other row differs from it in a single
// condition, so a failure points at the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuReturnTest,
                         ::testing::Values(SceneCase{"PublicSpectator", false, false, "Menus", 1},
                                           SceneCase{"CustomSpectator", true, false, "Menus", 0},
                                           SceneCase{"JoinedPlayer", false, true, "Menus", 0},
                                           SceneCase{"ToAnotherScene", false, false, "Loading", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClientRoomLifeTest, AMapChangeDuringAReplayDelaysItOnlyForANewMap) {
    ClientServiceFixture f;
    f.JoinRoom();
    // Gives the game a session on map 3, which the map ids fired below are measured against.
    SpawnSession(f, false);
    f.service->SetReplayMode(true);
    f.signals.MapChanged->Fire(3);  // the session's map: no delay
    EXPECT_EQ(f.service->ReplayDelay(), 0.0f);
    // 7 differs from the session's map 3, so the full delay is set.
    f.signals.MapChanged->Fire(7);
    EXPECT_EQ(f.service->ReplayDelay(), SkyrendClientService::MapChangeReplayDelay);
}

}  // namespace
}  // namespace skyrend::online::test
