// Entities and their view objects as the client service follows them: the local player and pawn, the
// facade lists by kind, the session record's room configuration and the predicted shots' views.

#include <gtest/gtest.h>

#include "data/staticdata/StaticData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "game/core/PlayerDamageMessage.h"
#include "game/core/SessionEntity.h"
#include "game/entities/BombEntity.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/netstate/BombCapturePointNetState.h"
#include "game/netstate/PawnEntityNetState.h"
#include "online/client/ClientServiceTestSupport.h"
#include "online/client/ProjectilePlayerHit.h"
#include "online/client/SignalJournal.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::online::test {
namespace {

using Lines = std::vector<std::string>;

// Any view object; as a projectile's, it records the hits it is asked to show.
class TestFacade final : public vireo::IEntityFacade, public IProjectilePlayerHit {
public:
    std::vector<std::string>* Out = nullptr;
    vireo::INetworkedEntity* Entity = nullptr;
    // The position and normal of each hit, in the order they were reported.
    std::vector<std::pair<Vector2D, Vector2D>> Hits;
    void PlayerHit(Vector2D position, Vector2D normal) override { Hits.emplace_back(position, normal); }
    // Accepting any type lets this one class stand in for the view of a player, flame, pickup,
    // ball or shot.
    bool SupportsEntityType(std::type_index) const override { return true; }
    void SetEntity(vireo::INetworkedEntity& entity) override { Entity = &entity; }
    void OnEntitySpawned() override {}
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override {
        if (Out) Out->push_back("despawned");
    }
};

// A pawn's view object as the presentation makes it: it presents the client's pawn model.
class TestPawnFacade final : public InertFacade, public FakeClientPawn {};

// The signals carry entities as references to the networked interface, so the entity is cast to it
// before being wrapped.
vireo::EntityRef Ref(vireo::GameEntity& entity) {
    return std::ref(static_cast<vireo::INetworkedEntity&>(entity));
}

class ClientEntitiesTest : public ::testing::Test {
protected:
    ClientEntitiesTest() {
        // The room is joined before the journal starts watching, so the signals of joining do not
        // show up in a test's lines.
        f.JoinRoom();
        journal.WatchAll(f.signals);
    }
    // Hands an entity over as the game client would: the id is set and the entity put among the
    // link's owned ones before the signal fires, because the service takes it from there. The
    // returned reference stays usable after the move, since the object keeps its address and just
    // its owner changes.
    template <class T>
    T& Spawn(std::uint32_t networkID) {
        auto entity = vireo::ObjectPool<T>::Get();
        T& raw = *entity;
        raw.SetNetworkID(vireo::NetworkEntityID{networkID});
        f.link->Owned[&raw] = vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity));
        f.signals.EntitySpawned->Fire(Ref(raw));
        return raw;
    }
    // A pawn the local player (id 1) owns, taken over by the core.
    game::PawnEntity& SpawnOwnedPawn(std::uint32_t networkID) {
        auto& pawn = Spawn<game::PawnEntity>(networkID);
        auto state = vireo::ObjectPool<game::PawnEntityNetState>::Get();
        state->IsOwner = true;
        state->OwnerID = 1;
        // Ownership arrives as a net state after the spawn, so the pawn is first taken over and
        // then learns that player 1 owns it.
        static_cast<vireo::INetworkedEntity&>(pawn).SetState(*state, 0.0);
        return pawn;
    }

    // Declared before the journal and therefore destroyed after it, so the watched signals outlive
    // their watcher.
    ClientServiceFixture f;
    SignalJournal journal;
};

TEST_F(ClientEntitiesTest, TheOwnedPawnsViewIsAnnouncedAsLocalBeforeItIsListed) {
    PlayerEntity* player = f.AddPlayer(1, true, GameTeam::Team1);
    EXPECT_EQ(f.service->LocalPlayer(), player);
    auto& pawn = SpawnOwnedPawn(7);
    EXPECT_TRUE(f.link->Owned.empty()) << "the core took the pawn over";
    TestPawnFacade facade;
    // The service looks the view up by entity, so it must be entered here before the signal that
    // announces it.
    f.vireo->Facades[&pawn] = &facade;
    // Drops the lines left by adding the player and spawning the pawn, so the comparison below
    // sees just what the view causes.
    journal.Lines.clear();

    f.signals.PostFacadeSpawned->Fire(Ref(pawn));
    EXPECT_EQ(journal.Lines, (Lines{"LocalPawnCreated ptr", "PawnFacadeCreated ptr"}));
    EXPECT_EQ(f.service->LocalPawnFacade(), &facade);
    ASSERT_EQ(f.service->PawnFacades().size(), 1u);
    EXPECT_EQ(f.service->PawnFacades()[0], (PawnEntry{&pawn, &facade}));
    // The lookup goes by player id, 1, not by the pawn's network id, 7.
    EXPECT_EQ(f.service->GetPlayerFacade(1), &facade);

    journal.Lines.clear();
    f.signals.EntityFacadeRemoved->Fire(Ref(pawn));
    EXPECT_EQ(journal.Lines, (Lines{"LocalPawnDestroyed"}));
    EXPECT_EQ(f.service->LocalPawnFacade(), nullptr);
    EXPECT_TRUE(f.service->PawnFacades().empty());
}

TEST_F(ClientEntitiesTest, APawnsViewObjectPresentingNoPawnIsLoggedAndNeitherListedNorAnnounced) {
    f.AddPlayer(1, true, GameTeam::Team1);
    auto& pawn = SpawnOwnedPawn(7);
    TestFacade facade;
    f.vireo->Facades[&pawn] = &facade;
    journal.Lines.clear();

    f.signals.PostFacadeSpawned->Fire(Ref(pawn));
    // The general creation line still appears; what is missing, compared with a proper pawn view,
    // is the local one before it.
    EXPECT_EQ(journal.Lines, (Lines{"PawnFacadeCreated ptr"}));
    EXPECT_EQ(f.service->LocalPawnFacade(), nullptr);
    EXPECT_TRUE(f.service->PawnFacades().empty());
    EXPECT_EQ(f.service->GetPlayerFacade(1), nullptr);
    EXPECT_TRUE(f.log->Contains("presents no client pawn")) << ::testing::PrintToString(f.log->Lines());
}

TEST_F(ClientEntitiesTest, PlayerViewsComeAndGoOnceAndFlamesAreNotListed) {
    PlayerEntity* player = f.AddPlayer(2, false, GameTeam::Team2);
    // Player 2 was added as not local, so there is still no local player.
    EXPECT_EQ(f.service->LocalPlayer(), nullptr);
    TestFacade facade;
    f.vireo->Facades[player] = &facade;
    journal.Lines.clear();
    f.signals.PostFacadeSpawned->Fire(Ref(*player));
    EXPECT_EQ(f.service->PlayerFacades().size(), 1u);
    f.signals.EntityFacadeRemoved->Fire(Ref(*player));
    f.signals.EntityFacadeRemoved->Fire(Ref(*player));  // not listed any more: nothing
    // Two removals were fired but one destroyed line is written, because the second finds nothing
    // to take off the list.
    EXPECT_EQ(journal.Lines, (Lines{"PlayerCreated ptr", "PlayerDestroyed ptr"}));
    EXPECT_TRUE(f.service->PlayerFacades().empty());

    auto& flame = Spawn<game::FlameEntity>(30);
    TestFacade flameView;
    f.vireo->Facades[&flame] = &flameView;
    journal.Lines.clear();
    f.signals.PostFacadeSpawned->Fire(Ref(flame));
    f.signals.EntityFacadeRemoved->Fire(Ref(flame));
    // Neither the arrival nor the removal of a flame's view writes a line.
    EXPECT_TRUE(journal.Lines.empty());
    EXPECT_TRUE(f.service->PawnFacades().empty());
    EXPECT_TRUE(f.service->PickupFacades().empty());
}

TEST_F(ClientEntitiesTest, APickupViewIsAnnouncedWithWhetherAPawnDroppedIt) {
    struct Case {
        std::uint32_t id;
        bool dropped;
        const char* line;
    };
    const Case cases[] = {{40, false, "PickupSpawned 0 (3.00,-4.50) false"},
                          {41, true, "PickupSpawned 0 (3.00,-4.50) true"}};
    // The views outlive their loop round because the service still lists them when the size is
    // checked at the end. Holding them by pointer also keeps their addresses fixed when the vector
    // grows.
    std::vector<std::unique_ptr<TestFacade>> views;
    for (const Case& c : cases) {
        auto& pickup = Spawn<game::HealthPickup>(c.id);
        // Position and dropped flag are set before the signal, since the announced line already
        // contains both.
        pickup.PlaceAt({3.0f, -4.5f});
        pickup.SetWasDropped(c.dropped);
        views.push_back(std::make_unique<TestFacade>());
        f.vireo->Facades[&pickup] = views.back().get();
        journal.Lines.clear();
        f.signals.PostFacadeSpawned->Fire(Ref(pickup));
        EXPECT_EQ(journal.Lines, Lines{c.line}) << c.id;
    }
    EXPECT_EQ(f.service->PickupFacades().size(), 2u);
}

TEST_F(ClientEntitiesTest, AReportedHitEndsTheShotsViewUnlessTheWeaponPenetrates) {
    f.AddPlayer(1, true, GameTeam::Team1);
    f.AddPlayer(2, false, GameTeam::Team2);
    // The last field is how many hits the view should be shown: 1 for a plain shot, 0 for a
    // penetrating one or one without a view.
    struct Case {
        const char* name;
        bool penetrating;
        bool hasView;
        bool paused;
        std::size_t hits;
    };
    // The hit shows even while snapshots are held back: only the damage report waits for them.
    const Case cases[] = {{"Plain", false, true, false, 1},
                          {"WhilePaused", false, true, true, 1},
                          {"Penetrating", true, true, false, 0},
                          {"NoView", false, false, false, 0}};
    // Raised before each spawn, so the four shots get the ids 61 to 64 and none is mistaken for an
    // earlier one.
    std::uint32_t id = 60;
    for (const Case& c : cases) {
        auto& shot = Spawn<game::ProjectileEntity>(++id);
        auto weapon = std::make_shared<data::Weapon>();
        weapon->IsPenetrating = c.penetrating;
        shot.SetWeaponInfo(weapon);
        shot.SetPosition({4.0f, 2.5f});
        TestFacade view;
        if (c.hasView) f.vireo->Facades[&shot] = &view;
        // Set anew for each case, so the pause of the second does not carry over into the third.
        f.vireo->Processing = !c.paused;
        journal.Lines.clear();
        // Sends the damage report as written bytes, so the service reads it as it would one from
        // the network. The report names the shot by its network id, which is how the hit finds its
        // way to the right view.
        f.vireo->Deliver(game::MessageId(game::SkyrendNetworkMessages::MsgPlayerDamage),
                         [&](vireo::IDataWriter& w) {
                             game::PlayerDamageMessage m;
                             m.Damage = 20;
                             m.PlayerID = 2;
                             m.InstigatorID = 1;
                             m.Projectile = game::PlayerDamageMessage::ProjectileHit{id, {0.5f, 0.0f}};
                             m.Write(w);
                         });
        // Asserted rather than expected, because the lines below read the first hit and must not
        // run on an empty list.
        ASSERT_EQ(view.Hits.size(), c.hits) << c.name;
        if (c.hits == 1) {
            // The expected point and normal are taken from the shot itself, not from the pair of
            // numbers in the message.
            EXPECT_EQ(view.Hits[0].first, shot.Position()) << c.name;
            EXPECT_EQ(view.Hits[0].second, shot.CalculateNormalDirection()) << c.name;
        }
        // The damage line depends on the pause alone: the penetrating shot and the one without a
        // view still write theirs.
        EXPECT_EQ(journal.Lines.size(), c.paused ? 0u : 1u) << c.name;
        // The view is local to this round, so its entry is removed before the pointer goes stale.
        f.vireo->Facades.erase(&shot);
    }
}

TEST_F(ClientEntitiesTest, AnEntityOutsideARoomStaysWithTheGameClient) {
    f.signals.LeftRoom->Fire();
    // One frame of zero length runs between leaving the room and the spawn.
    f.Frame(0.0f);
    auto entity = vireo::ObjectPool<PlayerEntity>::Get();
    PlayerEntity& raw = *entity;
    f.link->Owned[&raw] = vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity));
    f.signals.EntitySpawned->Fire(Ref(raw));
    // A spawn inside a room empties this list; here the entity remains in it, so the link is still
    // its owner.
    EXPECT_EQ(f.link->Owned.size(), 1u);
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, "Trying to spawn entity when not in room"), 1);
}

// Does not use the fixture above, whose constructor already joins a room: here the static data has
// to be configured before the join.
TEST(ClientSessionTest, TheSessionRecordGetsTheRoomConfigurationOfTheRoomData) {
    ClientServiceFixture f;
    auto data = std::make_shared<data::StaticData>();
    auto config = std::make_shared<data::RoomConfig>();
    config->ID = 6;
    config->JumpForce = 12.5f;
    data->Configs = std::vector<std::shared_ptr<data::RoomConfig>>{config};
    f.dataService->Configure(data);
    RoomData room;
    // The same id as the configuration made above, which is what ties the room to its jump force
    // of 12.5.
    room.RoomConfigID = 6;
    f.JoinRoom(room);
    auto session = vireo::ObjectPool<game::SessionEntity>::Get();
    game::SessionEntity& raw = *session;
    f.link->Owned[&raw] = vireo::PooledCast<vireo::INetworkedEntity>(std::move(session));
    f.signals.EntitySpawned->Fire(Ref(raw));
    // Read through the reference taken before the move; the record was filled during the spawn
    // signal itself.
    EXPECT_EQ(raw.RoomConfigID, 6);
    EXPECT_FLOAT_EQ(raw.JumpForce, 12.5f);
}

TEST_F(ClientEntitiesTest, InputStallWithoutALivePawnReportsReconnected) {
    // No player or pawn has been added at this point, which is the case under test.
    journal.Lines.clear();
    f.service->OnClientInputDelayed(true);
    EXPECT_EQ(journal.Lines, (Lines{"Reconnected"}));
}

// A view object that is a scene component, standing where its object stands.
class SceneView final : public engine::MonoBehaviour, public InertFacade {};

// The battle-ball objects as drawn: each listed view object's position, whether its entity holds the ball
// (a spawner does while a ball of no team is listed), in list order; a view that is no scene object is
// skipped. The local player's view object is the one of the owned player.
TEST_F(ClientEntitiesTest, BallSitesAreTheListedViewsPlacesAndWhatTheirEntitiesHold) {
    // The views of this test are real scene objects, so an engine has to exist before the first is
    // created and outlive the last use.
    engine::Engine engine;
    // Creates a scene object at the given place, enters it as the entity's view and only then
    // fires the signal, since the service looks the view up while handling it.
    const auto view = [&](vireo::GameEntity& entity, engine::Vector3 at) -> SceneView& {
        auto& component = engine::GameObject::Create("view").AddComponent<SceneView>();
        component.GetTransform().SetPosition(at);
        f.vireo->Facades[&entity] = &component;
        f.signals.PostFacadeSpawned->Fire(Ref(entity));
        return component;
    };
    auto& ball = Spawn<game::BombEntity>(50);
    view(ball, {1.0f, 2.0f, 0.0f});
    auto& unseen = Spawn<game::BombEntity>(51);
    TestFacade notInTheScene;
    // This view has no place in the scene. Its ball is still listed, giving two bomb facades below
    // but one bomb site.
    f.vireo->Facades[&unseen] = &notInTheScene;
    f.signals.PostFacadeSpawned->Fire(Ref(unseen));
    auto& holding = Spawn<game::BombCapturePointEntity>(52);
    game::BombCapturePointNetState held;
    held.HasBomb = true;
    static_cast<vireo::INetworkedEntity&>(holding).SetState(held, 0.0);
    view(holding, {-5.0f, 0.0f, 0.0f});
    // Given no state at all, so it stands for a capture point that holds nothing.
    auto& empty = Spawn<game::BombCapturePointEntity>(53);
    view(empty, {5.0f, 0.0f, 0.0f});
    auto& spawner = Spawn<game::BombSpawnerEntity>(54);
    view(spawner, {0.0f, 8.0f, 0.0f});

    using Kind = ISkyrendClientService::BallSiteKind;
    using Sites = std::vector<ISkyrendClientService::BallSite>;
    // Copies the returned span into a vector, which can be compared with an expected list in one
    // step.
    const auto sites = [&](Kind kind) {
        const auto span = f.service->BallSites(kind);
        return Sites(span.begin(), span.end());
    };
    EXPECT_EQ(f.service->BombFacades().size(), 2u);
    EXPECT_EQ(sites(Kind::Bomb), (Sites{{{1.0f, 2.0f, 0.0f}, true}}));
    EXPECT_EQ(sites(Kind::CapturePoint), (Sites{{{-5.0f, 0.0f, 0.0f}, true}, {{5.0f, 0.0f, 0.0f}, false}}));
    EXPECT_EQ(sites(Kind::BombSpawner), (Sites{{{0.0f, 8.0f, 0.0f}, true}})) << "a loose ball";
    // The teams are set directly on the entities and no signal follows, so the changed answer
    // below shows that the sites are worked out when asked for. Both balls get a team, including
    // the one that is not drawn.
    ball.Team = GameTeam::Team1;
    unseen.Team = GameTeam::Team2;
    EXPECT_EQ(sites(Kind::BombSpawner), (Sites{{{0.0f, 8.0f, 0.0f}, false}})) << "every ball has a team";
    f.signals.EntityFacadeRemoved->Fire(Ref(ball));
    // The other ball is still listed, but its view has no place, so no site remains.
    EXPECT_TRUE(sites(Kind::Bomb).empty());

    // The other player is added and shown first, so the local view has to be found by its player
    // and not by its place in the list.
    PlayerEntity* other = f.AddPlayer(2, false, GameTeam::Team2);
    PlayerEntity* local = f.AddPlayer(1, true, GameTeam::Team1);
    SceneView& otherView = view(*other, {});
    SceneView& localView = view(*local, {});
    EXPECT_TRUE(f.service->IsLocalPlayerFacade(&localView));
    EXPECT_FALSE(f.service->IsLocalPlayerFacade(&otherView));
    // A null view is answered with false even though a local player exists.
    EXPECT_FALSE(f.service->IsLocalPlayerFacade(nullptr));
}

}  // namespace
}  // namespace skyrend::online::test
