/*
 * Checks pickups on a server core with two pawns standing almost together, and in client worlds
 * that mirror or mark them. Place puts a pickup into the match and Tick advances it; a collection
 * or an expiry is then read from the messages the fake room recorded, with ReadPickupMessage
 * decoding the collection. A hurt pawn is often the trigger, as a health pickup is left alone by a
 * pawn at full health. Tests that watch a pickup expire or fall first move both pawns far to the
 * left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/arena/ItemSpawnAnchor.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/PerkChargePickup.h"
#include "game/entities/UpgradePickup.h"
#include "game/modes/ModeSpawnRules.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;

// Decoded fields in the order they are read. The duration number is there whether or not
// HasDuration is set, while the respawn time follows only a true HasRespawn.
struct Message22 {
    std::uint16_t PlayerID = 0;
    std::uint16_t Type = 0;
    float X = 0.0f, Y = 0.0f;
    bool HasDuration = false;
    // Starts at -1, so the 0 a test finds was really read from the message.
    std::int16_t Duration = -1;
    bool HasRespawn = false;
    double RespawnTime = 0.0;
};

Message22 ReadPickupMessage(const SentMessage& sent) {
    vireo::Pooled<vireo::DataReader> r =
        vireo::DataReader::Get(sent.Body, static_cast<std::int32_t>(sent.Body.size()));
    Message22 m;
    m.PlayerID = r->ReadUInt16();
    m.Type = r->ReadUInt16();
    // Coordinates travel in steps of 0.1, which puts them off by up to 0.05; the tests allow
    // 0.051.
    m.X = r->ReadSingle(0.1f);
    m.Y = r->ReadSingle(0.1f);
    m.HasDuration = r->ReadBool();
    m.Duration = r->ReadInt16();
    m.HasRespawn = r->ReadBool();
    if (m.HasRespawn) m.RespawnTime = r->ReadDouble();
    EXPECT_LT(r->BitsRemaining(), 32);  // word padding only
    return m;
}

class Pickups : public ::testing::Test {
protected:
    Pickups() {
        world.AddTemplate<HealthPickup>("HealthPickup");
        world.AddTemplate<FuelCellPickup>("FuelCellPickup");
        world.AddTemplate<UpgradePickup>("UpgradePickup");
        world.AddTemplate<PerkChargePickup>("PerkChargePickup");
        world.Core->Session->PickUpSize = 0.5f;
        for (PawnEntity* pawn : {&firstPawn, &secondPawn}) {
            pawn->SetCanCollectPickups(true);
            pawn->SuppressRespawn = true;
        }
    }

    template <class T>
    T& Place(const char* name, Vector2D at) {
        T& pickup = world.Core->Instantiate<T>(name);
        // Placed before it is spawned, so it enters the match at `at`. The pickup is not ticked
        // here, which leaves room to set its despawn time, anchor or motion first.
        pickup.PlaceAt(at);
        world.Core->Spawn(pickup);
        return pickup;
    }

    void Tick(int ticks = 1) {
        // Each tick is 1/30 s, so 15 ticks make half a second.
        for (int i = 0; i < ticks; ++i) world.Core->Tick(PawnWorld::Dt);
    }

    std::vector<SentMessage> Sent(M type) const { return world.Room.SentOfType(MessageId(type)); }

    PawnWorld world{true};
    PlayerEntity& first = world.AddHuman("first", GameTeam::None, 0);
    PlayerEntity& second = world.AddHuman("second", GameTeam::None, 1);
    // The first pawn is made before the second, and the list order test counts on that. The pawns
    // stand 0.3 apart, so a pickup near x 0 touches both.
    PawnEntity& firstPawn = world.MakePawn(first, {0.0f, 0.6f});
    PawnEntity& secondPawn = world.MakePawn(second, {0.3f, 0.6f});
};

TEST_F(Pickups, TheFirstQualifyingPawnInListOrderCollects) {
    // A null Collector means that nobody takes the pickup; Hovering then lists the pawns expected
    // to touch it, in order.
    struct Case {
        const char* Name;
        float FirstHealth, SecondHealth;
        PawnEntity* Collector;
        std::vector<PawnEntity*> Hovering;
    };
    for (const Case& c :
         {Case{"both hurt", 50, 50, &firstPawn, {}}, Case{"first at full health", 100, 50, &secondPawn, {}},
          Case{"first dead", 0, 50, &secondPawn, {}},
          Case{"both at full health", 100, 100, nullptr, {&firstPawn, &secondPawn}}}) {
        // The cases share one world, so old messages are dropped and both healths are set again.
        world.Room.Sent.clear();
        firstPawn.SetHealth(c.FirstHealth);
        secondPawn.SetHealth(c.SecondHealth);
        HealthPickup& pickup = Place<HealthPickup>("HealthPickup", {0.1f, 0.6f});
        Tick();
        const auto announced = Sent(M::MsgPickup);
        if (c.Collector == nullptr) {
            EXPECT_FALSE(pickup.IsDestroyed()) << c.Name;
            EXPECT_TRUE(announced.empty()) << c.Name;
            std::vector<IPlayableEntity*> expected(c.Hovering.begin(), c.Hovering.end());
            EXPECT_EQ(pickup.HoveringEntities(), expected) << c.Name;
            world.Core->Despawn(pickup);
            pickup.Destroy();
            Tick();
            continue;
        }
        EXPECT_TRUE(pickup.IsDestroyed()) << c.Name;
        ASSERT_EQ(announced.size(), 1u) << c.Name;
        EXPECT_EQ(ReadPickupMessage(announced[0]).PlayerID, c.Collector->Owner()->PlayerID) << c.Name;
        EXPECT_EQ(c.Collector->Health(), 100) << c.Name;
        // The pawn that missed out must keep the health it was given: one pickup serves one pawn.
        PawnEntity* other = c.Collector == &firstPawn ? &secondPawn : &firstPawn;
        EXPECT_EQ(other->Health(),
                  static_cast<std::int32_t>(other == &firstPawn ? c.FirstHealth : c.SecondHealth))
            << c.Name;
        Tick();
    }
}

TEST_F(Pickups, Message22CarriesDurationAndRespawnOnlyWhenTheyApply) {
    firstPawn.SetHealth(50.0f);
    HealthPickup& dropped = Place<HealthPickup>("HealthPickup", {0.0f, 0.6f});
    dropped.Drop(Vector2D::Zero, -1.0, 0.0f, 0);
    // Asleep, it stays where it was placed, which the y of 0.6 below depends on.
    dropped.SetSleeping(true);
    Tick();
    ASSERT_EQ(Sent(M::MsgPickup).size(), 1u);
    Message22 m = ReadPickupMessage(Sent(M::MsgPickup)[0]);
    EXPECT_EQ(m.Type, static_cast<std::uint16_t>(SpawnItemType::Health));
    EXPECT_NEAR(m.X, 0.0f, 0.051f);
    EXPECT_NEAR(m.Y, 0.6f, 0.051f);
    EXPECT_FALSE(m.HasDuration);
    EXPECT_EQ(m.Duration, 0);
    EXPECT_FALSE(m.HasRespawn);

    world.Room.Sent.clear();
    ItemSpawnAnchor anchor;
    anchor.RespawnTime = 15.0f;
    // The first pickup healed the pawn, so it is hurt again; at full health it would leave the
    // second one lying.
    firstPawn.SetHealth(50.0f);
    HealthPickup& anchored = Place<HealthPickup>("HealthPickup", {0.0f, 0.6f});
    anchored.SetSourceAnchor(&anchor);
    // Travels as a whole number with the fraction cut off: 7.9 arrives as 7.
    anchored.Duration = 7.9f;
    Tick();
    ASSERT_EQ(Sent(M::MsgPickup).size(), 1u);
    m = ReadPickupMessage(Sent(M::MsgPickup)[0]);
    EXPECT_TRUE(m.HasDuration);
    EXPECT_EQ(m.Duration, 7);
    EXPECT_TRUE(m.HasRespawn);
    // Tick has moved the clock on by one step since the respawn time was worked out, so that step
    // comes off before the 15 s are added.
    EXPECT_NEAR(m.RespawnTime, world.Core->NetworkTime() - PawnWorld::Dt + 15.0, 1e-9);
}

TEST_F(Pickups, ExpiresAtItsDespawnTimeAndNeverWithoutOne) {
    firstPawn.PlaceAt({-50.0f, 0.6f}, 0.0f);
    secondPawn.PlaceAt({-60.0f, 0.6f}, 0.0f);
    HealthPickup& forever = Place<HealthPickup>("HealthPickup", {10.0f, 1.01f});
    HealthPickup& timed = Place<HealthPickup>("HealthPickup", {20.0f, 1.01f});
    timed.SetDespawnTime(world.Core->NetworkTime() + 1.0);
    // 25 ticks are 0.83 s, just short of the 1 s set above; 10 more make 1.17 s.
    Tick(25);
    EXPECT_FALSE(timed.IsDestroyed());
    Tick(10);
    EXPECT_TRUE(timed.IsDestroyed());
    const auto despawned = Sent(M::MsgPickupDespawned);
    ASSERT_EQ(despawned.size(), 1u);
    vireo::Pooled<vireo::DataReader> r =
        vireo::DataReader::Get(despawned[0].Body, static_cast<std::int32_t>(despawned[0].Body.size()));
    EXPECT_EQ(r->ReadUInt16(), static_cast<std::uint16_t>(SpawnItemType::Health));
    EXPECT_NEAR(r->ReadSingle(0.1f), 20.0f, 0.051f);
    EXPECT_NEAR(r->ReadSingle(0.1f), 1.0f, 0.051f);
    // Three more seconds pass for the pickup without a despawn time. An expiry has its own
    // message, so no collection may have been announced.
    Tick(90);
    EXPECT_FALSE(forever.IsDestroyed());
    EXPECT_TRUE(Sent(M::MsgPickup).empty());
}

TEST_F(Pickups, AFuelCellWaitsHalfASecondBeforeItCanBeTaken) {
    FuelCellPickup& cell = Place<FuelCellPickup>("FuelCellPickup", {0.0f, 0.6f});
    Tick(14);  // 0.467 s
    EXPECT_FALSE(cell.IsDestroyed());
    EXPECT_EQ(cell.HoveringEntities().size(), 2u);
    EXPECT_EQ(cell.ClosestPlayer(GameTeam::None), &first);
    // 16 ticks are 0.533 s, past the half second. Both pawns touched the cell during the wait, and
    // the first, right on top of it, gets it.
    Tick(2);
    EXPECT_TRUE(cell.IsDestroyed());
    EXPECT_EQ(firstPawn.FuelCells(), 1);
}

TEST_F(Pickups, ADroppedPickupFallsBouncesAndComesToRestOnTheFloor) {
    firstPawn.PlaceAt({-50.0f, 0.6f}, 0.0f);
    secondPawn.PlaceAt({-60.0f, 0.6f}, 0.0f);
    HealthPickup& pickup = Place<HealthPickup>("HealthPickup", {0.0f, 6.0f});
    pickup.Drop({2.0f, 0.0f}, -1.0, 0.0f, 0);
    bool bounced = false;
    for (int i = 0; i < 90; ++i) {
        Tick();
        // The drop starts with no vertical speed, so an upward velocity can only come from a
        // bounce.
        bounced |= pickup.Velocity().Y > 0.0f;
    }
    EXPECT_TRUE(bounced);
    // Sweep radius PickUpSize + 0.5 over the floor at y 0, kept 0.01 off it.
    EXPECT_NEAR(pickup.Position().Y, 1.01f, 0.03f);
    EXPECT_GT(pickup.Position().X, 0.0f);
    EXPECT_LT(std::abs(pickup.Velocity().X), 1e-3f);
    // Gravity keeps planning a move, so only a pickup that plans none falls asleep, after half a second.
    EXPECT_FALSE(pickup.Sleeping());
    // Without gravity and with zero velocity the next pickup plans no move: it is awake after 14
    // ticks (0.467 s) and asleep after 17 (0.567 s).
    world.Core->Session->Gravity = 0.0f;
    HealthPickup& still = Place<HealthPickup>("HealthPickup", {10.0f, 5.0f});
    still.Drop(Vector2D::Zero, -1.0, 0.0f, 0);
    Tick(14);
    EXPECT_FALSE(still.Sleeping());
    Tick(3);
    EXPECT_TRUE(still.Sleeping());
}

TEST_F(Pickups, TheNetworkStateCarriesThePrecisePlaceAndVelocityWhileAwake) {
    ItemDataEntity& item =
        world.Core->Instantiate<ItemDataEntity>(world.AddTemplate<ItemDataEntity>("ItemData"));
    world.Core->Spawn(item);
    UpgradePickup& pickup = Place<UpgradePickup>("UpgradePickup", {1.23456f, 2.5f});
    pickup.Drop({3.0f, -4.0f}, -1.0, 0.0f, 2);
    pickup.SetWasDropped(true);
    pickup.SetLinkedEntity(&item);
    const vireo::Pooled<PickupEntityNetState> awake = pickup.BuildEntityState(nullptr);
    EXPECT_EQ(awake->LinkedEntityID, item.NetworkID().Value);
    EXPECT_EQ(awake->VisualID, 2);

    PawnWorld client(false);
    client.AddTemplate<UpgradePickup>("UpgradePickup");
    UpgradePickup& mirror = client.Core->Instantiate<UpgradePickup>("UpgradePickup");
    mirror.ApplyEntityState(*awake, 0.0);
    // The tolerance of 1e-5 is far finer than the 0.1 steps of the pickup message, as the state
    // carries the place unrounded to that grid.
    EXPECT_NEAR(mirror.Position().X, 1.23456f, 1e-5f);
    EXPECT_NEAR(mirror.Position().Y, 2.5f, 1e-5f);
    EXPECT_FALSE(mirror.Sleeping());
    EXPECT_TRUE(mirror.WasDropped());
    EXPECT_NEAR(mirror.Velocity().X, 3.0f, 1e-5f);
    EXPECT_EQ(mirror.LinkedEntity(), nullptr);  // no such entity on this client

    pickup.SetSleeping(true);
    // A velocity set after falling asleep acts as a marker: were it applied, the mirror would read
    // 9 instead of the 3 it had.
    pickup.SetVelocity({9.0f, 9.0f});
    mirror.ApplyEntityState(*pickup.BuildEntityState(nullptr), 0.1);
    EXPECT_TRUE(mirror.Sleeping());
    EXPECT_NEAR(mirror.Velocity().X, 3.0f, 1e-5f);  // a sleeping state leaves the velocity
}

TEST_F(Pickups, TheDownInputTakesOnlyTheFirstHoveredPickupThatAcceptsThePawn) {
    secondPawn.PlaceAt({-50.0f, 0.6f}, 0.0f);
    // Collecting is off during the tick, so the pickups record the pawn as hovering while it can
    // take neither.
    firstPawn.SetCanCollectPickups(false);
    UpgradePickup& taken = Place<UpgradePickup>("UpgradePickup", {0.0f, 0.6f});
    UpgradePickup& left = Place<UpgradePickup>("UpgradePickup", {0.2f, 0.6f});
    Tick();
    ASSERT_EQ(left.HoveringEntities(), std::vector<IPlayableEntity*>{&firstPawn});
    firstPawn.SetCanCollectPickups(true);
    PlayerInputState down;
    down.MoveDown = true;
    struct Step {
        const char* Name;
        PlayerInputState Input;
        bool Replay;
        bool Taken;
    };
    // The order counts, as the last step uses the pickup up: an idle frame and a replayed down
    // press must leave it alone first.
    for (const Step& step : {Step{"no down input", PlayerInputState{}, false, false},
                             Step{"a replayed frame", down, true, false}, Step{"down", down, false, true}}) {
        firstPawn.ProcessInputFrame(step.Input, InputFrameMeta{}, PawnWorld::Dt, step.Replay);
        EXPECT_EQ(taken.IsDestroyed(), step.Taken) << step.Name;
        EXPECT_FALSE(left.IsDestroyed()) << step.Name;
    }
    ASSERT_EQ(Sent(M::MsgPickup).size(), 1u);
    EXPECT_EQ(ReadPickupMessage(Sent(M::MsgPickup)[0]).PlayerID, first.PlayerID);
}

TEST(PickupClientTest, OnlyMarksWhetherTheLocalPawnTouchesIt) {
    PawnWorld client(false);
    client.AddTemplate<HealthPickup>("HealthPickup");
    client.Core->Session->PickUpSize = 0.5f;
    PlayerEntity& local = client.AddHuman("local", GameTeam::None, 0);
    client.Core->SetLocalPlayer(local.PlayerID);
    PawnEntity& pawn = client.MakePawn(local, {0.0f, 0.6f});
    pawn.SetHealth(50.0f);
    HealthPickup& pickup = client.Core->Instantiate<HealthPickup>("HealthPickup");
    struct Case {
        const char* Name;
        Vector2D At;
        float Health;
        bool Touching;
    };
    // The dead case uses the same spot as the touching one, so health alone decides it.
    for (const Case& c :
         {Case{"touching", {0.5f, 0.6f}, 50.0f, true}, Case{"apart", {5.0f, 0.6f}, 50.0f, false},
          Case{"dead", {0.5f, 0.6f}, 0.0f, false}}) {
        pickup.PlaceAt(c.At);
        pawn.SetHealth(c.Health);
        client.Core->Tick(PawnWorld::Dt);
        EXPECT_EQ(pickup.IsIntersectingLocalPlayer, c.Touching) << c.Name;
        EXPECT_FALSE(pickup.IsDestroyed()) << c.Name;
        EXPECT_EQ(pawn.Health(), static_cast<std::int32_t>(c.Health)) << "clients never collect: " << c.Name;
    }
}

TEST_F(Pickups, KindsAcceptOnlyTheCollectorsTheyServe) {
    TestBot& bot = world.AddBot("bot", GameTeam::None);
    PawnEntity& botPawn = world.MakePawn(bot, {30.0f, 0.6f});
    UpgradePickup& upgrade = Place<UpgradePickup>("UpgradePickup", {30.0f, 0.6f});
    PerkChargePickup& charge = Place<PerkChargePickup>("PerkChargePickup", {50.0f, 0.6f});
    firstPawn.SetCanCollectPickups(true);
    // Permission is given to the bot too, so its refusal comes from being a bot. CanPickUp does
    // not look at distance: the first pawn is about 30 away from the upgrade it accepts.
    botPawn.SetCanCollectPickups(true);
    EXPECT_TRUE(upgrade.CanPickUp(firstPawn));
    EXPECT_FALSE(upgrade.CanPickUp(botPawn));  // bots take no upgrades
    firstPawn.SetCanCollectPickups(false);
    EXPECT_FALSE(upgrade.CanPickUp(firstPawn));
    EXPECT_FALSE(charge.CanPickUp(firstPawn));
}

TEST_F(Pickups, SpawnersAndDeathDropsMakeRealPickups) {
    ItemSpawnAnchor anchor;
    anchor.ItemType = static_cast<std::int32_t>(SpawnItemType::Health);
    anchor.Position = {70.0f, 30.0f};
    ModeSpawnRules rules;
    // The cast gives null for another type as well as for no pickup, so the assertion below covers
    // both.
    auto* spawned = dynamic_cast<HealthPickup*>(rules.SpawnPickup(*world.Core, anchor));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->SourceAnchor(), &anchor);
    EXPECT_FALSE(spawned->WasDropped());
    EXPECT_TRUE(spawned->Sleeping());

    world.Core->Session->MutatorType = MutatorType::Transfusion;
    // The 500 damage kills the pawn, and with this mutator on the session it leaves a health
    // pickup behind.
    firstPawn.ReceiveMessage(DamageMessage(500, 0.0f, false, &second, nullptr, nullptr, {}));
    std::vector<HealthPickup*> pickups;
    world.Core->GetEntitiesOfType(pickups);
    ASSERT_EQ(pickups.size(), 2u);
    // The spawner's pickup came first and the drop second, so index 1 is the drop.
    HealthPickup& drop = *pickups[1];
    EXPECT_TRUE(drop.WasDropped());
    EXPECT_FALSE(drop.Sleeping());
    // No tick has run since the death, so the clock still shows the moment of the drop.
    EXPECT_DOUBLE_EQ(drop.DespawnTime(), world.Core->NetworkTime() + PawnEntity::PickupDropDuration);
    EXPECT_FLOAT_EQ(drop.Duration, 10.0f);
    EXPECT_EQ(drop.SourceAnchor(), nullptr);
}

}  // namespace
}  // namespace skyrend::game::test
