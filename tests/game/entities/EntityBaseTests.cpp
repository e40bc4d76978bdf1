/*
 * Tests what the entity base classes give to the entities built on them: which update branches run
 * in a server or client core, how messages, destruction and ownership behave, and how net states
 * are quantised and written. The fixture holds a server match and a client core that share data,
 * log and template table, so one template can be cloned into both. State tests take a state from
 * an entity, or build one, and write it or apply it elsewhere; measured bit counts pin the size of
 * full and delta forms.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/ItemDataEntity.h"
#include "game/entities/PortalEntity.h"
#include "netcode/io/DataWriteMeasurer.h"

namespace skyrend::game {
namespace {

using namespace test;
constexpr float Step = 1.0f / 30.0f;
constexpr const char* NotDespawnedWarning =
    "Tried to destroy entity before despawning it. This is a bad idea and should be fixed.";

// Counts its branches and handles one message type.
class BranchEntity final : public PropEntity<BranchEntity, PropEntityNetState>,
                           public IMessageHandler<FillHealthMessage> {
public:
    int Starts = 0, PreServer = 0, PreClient = 0, Server = 0, Client = 0, Destroys = 0;
    std::int32_t Healed = 0;
    SkyrendGameCore* CoreAtStart = nullptr;
    void ReceiveMessage(const FillHealthMessage& message) override { Healed += message.Amount; }
    vireo::Pooled<PropEntityNetState> StateFor(const vireo::IServerClient* client) {
        return GetEntityState(client, true);
    }
    void Apply(const PropEntityNetState& state) { SetEntityState(state, 0.0); }
    // Instances are recycled, and the tests compare exact counts such as Starts == 1, so counts
    // from an earlier use must not survive. The base part is reset first.
    void Reset() override {
        PropEntity::Reset();
        Starts = PreServer = PreClient = Server = Client = Destroys = 0;
        Healed = 0;
        CoreAtStart = nullptr;
    }

protected:
    void OnStart() override {
        ++Starts;
        CoreAtStart = GameInstance();
    }
    void OnDestroy() override { ++Destroys; }
    void OnPreServerUpdate(float) override { ++PreServer; }
    void OnPreClientUpdate(float) override { ++PreClient; }
    void OnServerUpdate(float) override { ++Server; }
    void OnClientUpdate(float) override { ++Client; }
};

class EntityBaseTest : public ::testing::Test {
protected:
    EntityBaseTest()
        : clientCore(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table) {
        branchTemplate = match.AddTemplate<BranchEntity>("Branch");
    }
    // Order matters: clientCore is built from parts of match and from the address of client, so
    // both must be constructed before it and destroyed after it.
    ServerMatch match;
    FakeClient client;
    SkyrendGameCore clientCore;
    BranchEntity* branchTemplate = nullptr;
};

// Neither entity is spawned; Instantiate alone starts them and puts them into their core's
// updates. The zero sums would show a branch that ran in the wrong role.
TEST_F(EntityBaseTest, EachRoleRunsOnlyItsOwnBranch) {
    BranchEntity& onServer = match.Core->Instantiate<BranchEntity>(branchTemplate);
    BranchEntity& onClient = clientCore.Instantiate<BranchEntity>(branchTemplate);
    EXPECT_EQ(onServer.Starts, 1);
    EXPECT_EQ(onServer.CoreAtStart, match.Core.get());
    EXPECT_TRUE(onServer.Enabled());
    for (int i = 0; i < 3; ++i) {
        match.Core->Tick(Step);
        clientCore.Tick(Step);
    }
    EXPECT_EQ(onServer.PreServer, 3);
    EXPECT_EQ(onServer.Server, 3);
    EXPECT_EQ(onServer.PreClient + onServer.Client, 0);
    EXPECT_EQ(onClient.PreClient, 3);
    EXPECT_EQ(onClient.Client, 3);
    EXPECT_EQ(onClient.PreServer + onClient.Server, 0);
}

TEST_F(EntityBaseTest, MessagesReachOnlyTheirHandlers) {
    BranchEntity& entity = match.Core->Instantiate<BranchEntity>(branchTemplate);
    ILogicalEntity& logical = entity;
    logical.SendMessage(FillHealthMessage{25});
    logical.SendMessage(DoubleDamageMessage{3.0f});  // not handled: nothing happens
    logical.SendMessage(FillHealthMessage{5});
    EXPECT_EQ(entity.Healed, 30);
}

// The first Destroy of a spawned entity logs the warning, runs OnDestroy and clears the network
// ID; the second one does nothing. An entity that was despawned first adds no warning, so the
// count stays at 1.
TEST_F(EntityBaseTest, DestroyingASpawnedEntityWarnsOnce) {
    BranchEntity& spawned = match.Core->Instantiate<BranchEntity>(branchTemplate);
    match.Core->Spawn(spawned);
    spawned.Destroy();
    spawned.Destroy();
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Warning, NotDespawnedWarning), 1);
    EXPECT_EQ(spawned.Destroys, 1);
    EXPECT_TRUE(spawned.NetworkID().IsEmpty());

    BranchEntity& clean = match.Core->Instantiate<BranchEntity>(branchTemplate);
    match.Core->Spawn(clean);
    match.Core->Despawn(clean);
    clean.Destroy();
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Warning, NotDespawnedWarning), 1);
    match.Core->Tick(Step);  // both leave the engine in the removal pass
    std::vector<BranchEntity*> left;
    match.Core->GetEntitiesOfType(left);
    EXPECT_TRUE(left.empty());
}

// Angles travel in thousandths of a degree and positions in hundredths: -90 becomes 270 and then
// 270000, 1.25 becomes 125. The wrap shows in the mirror, which reads 270 and not -90.
TEST_F(EntityBaseTest, PropStateWrapsTheAngleAndKeepsNaNPositions) {
    BranchEntity& prop = match.Core->Instantiate<BranchEntity>(branchTemplate);
    prop.VisualID = 3;
    prop.SetPosition({1.25f, -2.5f});
    prop.SetAngle(-90);
    auto state = prop.StateFor(nullptr);
    EXPECT_EQ(state->_Angle, 270000);
    EXPECT_EQ(state->_PosX, 125);
    EXPECT_EQ(state->_PosY, -250);
    EXPECT_EQ(state->VisualID, 3);

    BranchEntity& mirror = clientCore.Instantiate<BranchEntity>(branchTemplate);
    mirror.Apply(*state);
    EXPECT_EQ(mirror.Position(), Vector2D(1.25f, -2.5f));
    EXPECT_FLOAT_EQ(mirror.Angle(), 270.0f);
    EXPECT_EQ(mirror.VisualID, 3);

    prop.SetAngle(360);
    EXPECT_EQ(prop.StateFor(nullptr)->_Angle, 360000);  // the top of the range is kept, not folded to 0

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN is reported once as an error but still stored, so code that reads the position has to
    // reckon with it.
    prop.SetPosition({nan, 0});
    EXPECT_TRUE(std::isnan(prop.Position().X));
    EXPECT_EQ(
        match.Log.Count(zarvo::LogLevel::Error,
                        "Something tried to assign a NaN position to this PropEntity!! Stack trace: Branch"),
        1);
}

TEST_F(EntityBaseTest, SharedLevelDeltasCostOneBitPerField) {
    PropEntityNetState prop;
    prop.SetPosX(-12.345f);
    EXPECT_EQ(prop._PosX, -1234);  // quotient rounds half to even
    // The scaled values are 0.5, 1.5 and 2.5. Rounding halves to the even neighbour gives 0, 2 and
    // 2, where rounding them up would give 1, 2 and 3.
    for (float value : {0.005f, 0.015f, 0.025f}) {
        PropEntityNetState s;
        s.SetPosX(value);
        EXPECT_EQ(s._PosX, value == 0.005f ? 0 : 2) << value;
    }
    vireo::DataWriteMeasurer propBits;
    // A state written against itself has nothing changed, so each field costs its one flag bit:
    // four for the prop state and six for the actor state, which adds two.
    prop.DeltaSerialize(static_cast<const vireo::ISerializable&>(prop), propBits);
    EXPECT_EQ(propBits.BitsWritten(), 4);
    ActorEntityNetState actor;
    vireo::DataWriteMeasurer actorBits;
    actor.DeltaSerialize(static_cast<const vireo::ISerializable&>(actor), actorBits);
    EXPECT_EQ(actorBits.BitsWritten(), 6);

    ItemDataEntityNetState other;
    // Written as try and catch because the kind of the error is checked too; EXPECT_THROW looks at
    // the type alone.
    try {
        prop.DeltaSerialize(static_cast<const vireo::ISerializable&>(other), propBits);
        FAIL();
    } catch (const vireo::NetcodeError& e) {
        EXPECT_EQ(e.Kind(), vireo::ErrorKind::InvalidOperation);
    }
    // A baseline of a derived state type is accepted, unlike the unrelated type above.
    PlayableEntityNetState derived;
    EXPECT_NO_THROW(prop.DeltaSerialize(static_cast<const vireo::ISerializable&>(derived), propBits));
}

TEST_F(EntityBaseTest, ItemDataTravelsAtHundredths) {
    auto item = vireo::ObjectPool<ItemDataEntity>::Get();
    item->ItemType = static_cast<std::int32_t>(UpgradeItemType::Damage);
    item->MaxHealthIncrease = 20;
    item->DamageMultiplier = 1.25f;
    item->FireRateMultiplier = 0.9f;
    // The values go the whole way from entity to state to bytes and back. 1.25 travels as 125 and
    // 0.9 as 90, so a multiplier with a third decimal would come back rounded.
    const auto state = item->GetState(nullptr, true);
    const auto body = WrittenBytes([&](auto& w) { state->Serialize(w); });
    auto reader = vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
    ItemDataEntityNetState read;
    read.Deserialize(*reader);
    auto mirror = vireo::ObjectPool<ItemDataEntity>::Get();
    mirror->SetState(read, 0.0);
    EXPECT_EQ(mirror->ItemType, 2);
    EXPECT_EQ(mirror->MaxHealthIncrease, 20);
    EXPECT_FLOAT_EQ(mirror->DamageMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(mirror->FireRateMultiplier, 0.9f);
}

// ---- actor and playable bases ----

TEST_F(EntityBaseTest, ActorResolvesItsOwnerByPlayerID) {
    match.Init();
    TestClients clients;
    PlayerEntity& first = match.AddHuman("first", GameTeam::Team1, clients.Handle(0));
    StubPawn& pawn = match.Core->Instantiate<StubPawn>("Pawn");
    pawn.SetOwner(&first);
    EXPECT_EQ(pawn.Owner(), &first);
    EXPECT_TRUE(pawn.IsOwnedBy(clients.Handle(0)));
    EXPECT_FALSE(pawn.IsOwnedBy(nullptr));
    EXPECT_FALSE(pawn.IsOwner());  // a client drives it

    // Copied now because the player is removed below and must not be read after the tick.
    const std::uint16_t id = first.PlayerID;
    match.Core->RemovePlayer(first);
    match.Core->Tick(Step);
    EXPECT_EQ(pawn.Owner(), nullptr);
    // The pawn is never told about this player. It finds it because the ID matches, so the pawn
    // remembers its owner by ID and looks the player up on demand.
    PlayerEntity& successor = match.Core->Instantiate<PlayerEntity>(match.PlayerTemplate);
    successor.InitPlayer("successor", id, 0, 0, 7, GameTeam::Team1, nullptr);
    EXPECT_EQ(pawn.Owner(), &successor);
    EXPECT_TRUE(pawn.IsOwner());  // no client: the server drives it

    pawn.SetOwner(nullptr);
    EXPECT_EQ(pawn.Owner(), nullptr);
    // Without an owner a null client must not match, even though an owner can itself be without a
    // client.
    EXPECT_FALSE(pawn.IsOwnedBy(nullptr));
    EXPECT_FALSE(pawn.IsOwnedBy(clients.Handle(0)));
}

TEST_F(EntityBaseTest, PlayableStateCarriesTheInputBlockForTheOwnerOnly) {
    match.Init();
    TestClients clients;
    PlayerEntity& owner = match.AddHuman("owner", GameTeam::Team1, clients.Handle(0));
    StubPawn& pawn = match.Core->Instantiate<StubPawn>("Pawn");
    EXPECT_EQ(match.Core->Pawns().size(), 1u);
    pawn.SetOwner(&owner);
    pawn.SetPosition({3, 4});
    pawn.SetLastInput(300, true);
    const auto mine = pawn.StateFor(clients.Handle(0));
    const auto theirs = pawn.StateFor(clients.Handle(1));
    EXPECT_TRUE(mine->IsOwner);
    EXPECT_FALSE(theirs->IsOwner);
    EXPECT_EQ(mine->OwnerID, owner.PlayerID);
    EXPECT_EQ(mine->LastProcessedInputSequence, 300);
    EXPECT_EQ(mine->_PosX, 300);  // the frame travels in the same state

    vireo::DataWriteMeasurer ownerFull, otherFull;
    mine->Serialize(ownerFull);
    theirs->Serialize(otherFull);
    // The 25 extra bits are the owner's block: the sequence number in 16, the extrapolated flag in
    // 1 and the queue count in 8.
    EXPECT_EQ(ownerFull.BitsWritten() - otherFull.BitsWritten(), 16 + 1 + 8);  // VarUInt16 of 300 is 16 bits

    // Turning owner: the block in full; staying owner: deltas.
    vireo::DataWriteMeasurer turning, staying;
    // The argument is the baseline. Six bits cover the actor part; then a baseline without the
    // block costs its full 25 bits, 31 in all, while one that has it costs 3 change bits, 9 in
    // all.
    mine->DeltaSerialize(static_cast<const vireo::ISerializable&>(*theirs), turning);
    mine->DeltaSerialize(static_cast<const vireo::ISerializable&>(*mine), staying);
    EXPECT_EQ(turning.BitsWritten(), 6 + 25);
    EXPECT_EQ(staying.BitsWritten(), 6 + 3);
    const auto bytes = WrittenBytes(
        [&](auto& w) { mine->DeltaSerialize(static_cast<const vireo::ISerializable&>(*theirs), w); });
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    PlayableEntityNetState read;
    // Decoding needs the same baseline that the delta was written against.
    read.DeltaDeserialize(static_cast<const vireo::ISerializable&>(*theirs), *reader);
    EXPECT_TRUE(read.IsOwner);
    EXPECT_EQ(read.LastProcessedInputSequence, 300);
    EXPECT_TRUE(read.LastInputIsExtrapolated);

    // The list drops the pawn inside Destroy, without waiting for a tick.
    pawn.Destroy();
    EXPECT_TRUE(match.Core->Pawns().empty());
}

TEST_F(EntityBaseTest, PlayableClonesCopyTunablesAndStatesCloneWhole) {
    auto* pawnTemplate = match.Table.FindByName<StubPawn>("Pawn");
    pawnTemplate->ServerInputBufferMax = 12;
    pawnTemplate->ClientInterpolationBackTime = 0.25f;
    StubPawn& pawn = match.Core->Instantiate<StubPawn>(pawnTemplate);
    EXPECT_EQ(pawn.ServerInputBufferMax, 12);
    EXPECT_EQ(pawn.ClientInterpolationBackTime, 0.25f);
    // The clone has its own values, so putting the template back does not touch it and keeps 12
    // and 0.25 from later users of this template.
    pawnTemplate->ServerInputBufferMax = 8;
    pawnTemplate->ClientInterpolationBackTime = 0.1f;

    PlayableEntityNetState state;
    state.VisualID = 9;
    state.OwnerID = 4;
    state.IsOwner = true;
    state.InputQueueCount = 3;
    const auto copy = state.Clone();
    // The cast to a reference throws if Clone returned a plain base state. Comparing the written
    // bytes below also covers serialized fields that are not listed here.
    const auto& typed = dynamic_cast<const PlayableEntityNetState&>(*copy);
    EXPECT_EQ(typed.VisualID, 9);
    EXPECT_EQ(typed.OwnerID, 4);
    EXPECT_EQ(typed.InputQueueCount, 3);
    EXPECT_EQ(WrittenBytes([&](auto& w) { typed.Serialize(w); }),
              WrittenBytes([&](auto& w) { state.Serialize(w); }));
}

}  // namespace
}  // namespace skyrend::game
