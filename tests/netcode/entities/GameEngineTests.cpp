// The entity engine's three-pass tick, registration, rewinding, weak references and text commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "netcode/entities/EntityTable.h"
#include "netcode/entities/GameEngine.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/io/ExpectError.h"
#include "support/RecordingDebugDrawer.h"
#include "support/RecordingLog.h"
#include "support/ToyEntities.h"

namespace vireo {
namespace {

using test::ExpectError;
using test::RewindingToy;
using test::ToyEntity;

// GoogleTest builds a new fixture for each test, so engine, table and log start fresh. The object
// pools are shared by the whole process and do not.
class GameEngineTest : public ::testing::Test {
protected:
    skyrend::test::RecordingLog log;
    EntityTable table;
    // Built from log and table, which must therefore be declared above it: members are constructed
    // in declaration order and destroyed in reverse, so the engine goes first. The null argument
    // is the debug drawer.
    GameEngine engine{log, nullptr, GameContext::Server, table};
    ToyEntity prototype;

    // Clones the prototype into the engine, which owns the result. The prototype itself is never
    // registered, so it does not appear among the entities.
    ToyEntity& Add(bool enable = true) { return engine.Instantiate(prototype, enable); }
};

// 0.25 and 0.5 have exact binary forms, so the two steps add up without rounding.
TEST_F(GameEngineTest, EmptyTickOnlyAdvancesTime) {
    engine.Tick(0.25f);
    engine.Tick(0.25f);
    EXPECT_DOUBLE_EQ(engine.NetworkTime, 0.5);
    EXPECT_TRUE(engine.Entities().empty());
}

TEST_F(GameEngineTest, EntityRegisteredDuringPreUpdateWaitsForTheNextTick) {
    ToyEntity& spawner = Add();
    ToyEntity* spawned = nullptr;
    spawner.OnPreUpdate = [&](ToyEntity&) {
        // The callback runs again in the second tick; without the null check it would spawn
        // another toy there and overwrite the pointer.
        if (spawned == nullptr) spawned = &Add();
    };
    engine.Tick(0.1f);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->PreUpdates, 0);
    EXPECT_EQ(spawned->Updates, 0);
    // Start does not wait as the updates do: it has already run by the end of the tick in which
    // the entity was registered.
    EXPECT_EQ(spawned->Starts, 1);
    engine.Tick(0.1f);
    EXPECT_EQ(spawned->PreUpdates, 1);
    EXPECT_EQ(spawned->Updates, 1);
    EXPECT_EQ(spawner.Updates, 2);
}

TEST_F(GameEngineTest, DestroyedInPreUpdateIsSkippedAndReleasedThatTick) {
    ToyEntity& victim = Add();
    ToyEntity& killer = Add();
    ToyEntity& disabled = Add(false);
    killer.OnPreUpdate = [&](ToyEntity&) { victim.Destroy(); };
    // The victim's pre-update ran before the killer's: it misses only its update.
    engine.Tick(0.1f);
    // Three were registered and one was destroyed: removal happens within the same tick, not at
    // the start of the next.
    EXPECT_EQ(engine.Entities().size(), 2u);
    EXPECT_TRUE(victim.IsPooled());  // back in its pool (its object stays alive while idle)
    EXPECT_EQ(killer.Updates, 1);
    // A disabled entity gets no pre-update but keeps its place in the list.
    EXPECT_EQ(disabled.PreUpdates, 0);
    // The removal closes the gap without reordering the survivors.
    EXPECT_EQ(engine.Entities()[0].get(), &killer);
    EXPECT_EQ(engine.Entities()[1].get(), &disabled);
}

TEST_F(GameEngineTest, DestroyTwiceWarnsOnce) {
    ToyEntity& entity = Add();
    entity.Destroy();
    // No tick has run in between, so the entity is still in the engine's list and the second call
    // reaches the same life of the object. It only logs; the disposal count stays at 1.
    entity.Destroy();
    EXPECT_EQ(entity.Disposals, 1);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Warning, "Attempted to destroy GameEntity more than once"), 1);
}

TEST_F(GameEngineTest, InstantiateCopiesIdentityButNotTheNetworkID) {
    prototype.SetName("Toy");
    prototype.SetGUID("g-1");
    prototype.SetSpawnID(4);
    prototype.Label = "designer";
    // A value other than empty is needed here, or the check for an empty id on the clone would
    // pass even if ids were copied.
    prototype.SetNetworkID({9});
    ToyEntity& clone = Add(false);
    EXPECT_EQ(clone.Name(), "Toy");
    EXPECT_EQ(clone.GUID(), "g-1");
    EXPECT_EQ(clone.SpawnID(), 4u);
    EXPECT_EQ(clone.Label, "designer");
    EXPECT_TRUE(clone.NetworkID().IsEmpty());
    EXPECT_FALSE(clone.Enabled());
    EXPECT_EQ(clone.Engine(), &engine);
    EXPECT_EQ(clone.Context(), GameContext::Server);
    EXPECT_EQ(clone.Logger(), &log);
    // The cast to the interface hides the prototype's class from the compiler, so the mismatch
    // with RewindingToy can only come out at run time, as an exception.
    ExpectError(
        [&] { engine.Instantiate<RewindingToy>(static_cast<const INetworkedEntity&>(prototype), true); },
        ErrorKind::InvalidCast, "Specified cast is not valid.");
}

TEST_F(GameEngineTest, RegisterAcceptsOnlyGameEntities) {
    // Fulfils the whole entity interface without deriving from GameEntity, so implementing the
    // interface is shown not to be enough. The bodies are inert stubs.
    class Foreign final : public INetworkedEntity, public IPoolable {
    public:
        std::uint32_t SpawnID() const override { return 0; }
        void SetSpawnID(std::uint32_t) override {}
        const std::string& GUID() const override { return _text; }
        void SetGUID(std::string) override {}
        const std::string& Name() const override { return _text; }
        void SetName(std::string) override {}
        bool SilenceDestruction() const override { return false; }
        NetworkEntityID NetworkID() const override { return {}; }
        void SetNetworkID(NetworkEntityID) override {}
        SequenceNumber LastReceivedSnapshot() const override { return {}; }
        void SetLastReceivedSnapshot(SequenceNumber) override {}
        Pooled<ISerializable> CreateState() const override { return nullptr; }
        Pooled<ISerializable> GetState(const IServerClient*, bool) override { return nullptr; }
        void SetState(const ISerializable&, double) override {}
        void OnSilentDespawn() override {}
        Pooled<INetworkedEntity> Clone() const override { return nullptr; }
        void Destroy() override {}
        void OnSpawn() override {}
        void OnDespawn() override {}
        bool IsRelevantTo(const IServerClient*) const override { return true; }
        std::int32_t GetUpdatePriority(const IServerClient*) const override { return 0; }
        void Reset() override {}

    private:
        // GUID and Name return references, so they need a string that outlives the call.
        std::string _text;
    };
    ExpectError([&] { engine.Register(AdoptUnpooled<INetworkedEntity>(std::make_unique<Foreign>()), true); },
                ErrorKind::InvalidOperation,
                "Attempted to register non-GameEntity-derived type with game engine");
    // The same interface type is accepted once the object behind it is a GameEntity. Registering
    // with true enables it and runs its Start before the call returns.
    GameEntity& registered = engine.Register(Pooled<INetworkedEntity>(ObjectPool<ToyEntity>::Get()), true);
    EXPECT_TRUE(registered.Enabled());
    EXPECT_EQ(static_cast<ToyEntity&>(registered).Starts, 1);
}

TEST_F(GameEngineTest, FindByIDSearchesInRegistrationOrder) {
    ToyEntity& unspawned = Add();
    ToyEntity& spawned = Add();
    spawned.SetNetworkID({5});
    // An entity that was never given an id matches id 0, so a search for 0 does not come back
    // empty: it finds the first registered entity without an id.
    EXPECT_EQ(engine.FindByID({0}), &unspawned);
    EXPECT_EQ(engine.FindByID<ToyEntity>({5}), &spawned);
    EXPECT_EQ(engine.FindByID({6}), nullptr);
    // As with the table's typed lookups, an id that exists on an entity of another class throws,
    // whereas the unknown id 6 gives null.
    ExpectError([&] { engine.FindByID<RewindingToy>({5}); }, ErrorKind::InvalidCast,
                "Specified cast is not valid.");
    // Null counts as destroyed, so callers can pass a pointer that was never set.
    EXPECT_TRUE(engine.IsEntityDestroyed(nullptr));
}

TEST_F(GameEngineTest, RewindWithoutHistoryDisablesUntilRestore) {
    RewindingToy rewindPrototype;
    RewindingToy& young = engine.Instantiate(rewindPrototype, true);
    RewindingToy& old = engine.Instantiate(rewindPrototype, true);
    young.History = {5.0, 6.0};
    old.History = {1.0, 2.0, 3.0};
    // Time 2.5 lies between the 2.0 and 3.0 that old has recorded, so old can be rewound. The
    // earliest entry of young is 5.0, so it has no state for that time and is switched off
    // instead.
    engine.Rewind(2.5);
    EXPECT_TRUE(old.Rewound);
    EXPECT_TRUE(old.Enabled());
    EXPECT_FALSE(young.Enabled());
    // This mark accompanies the switch-off; Restore clears it and enables the entity again.
    EXPECT_TRUE(young.WasDisabled());
    engine.Restore();
    EXPECT_TRUE(young.Enabled());
    EXPECT_FALSE(young.WasDisabled());
    EXPECT_FALSE(old.Rewound);
}

// The kind lists follow the engine's list: registration order, entities registered after the first ask (and
// during a Start that asks), destroyed ones kept until the removal pass, and objects reused from a pool.
TEST_F(GameEngineTest, KindListsKeepEngineOrderThroughSpawnsAndTheRemovalPass) {
    RewindingToy rewindPrototype;
    // Starts from an empty vector each time because AppendOfKind adds to what is already there.
    const auto rewindables = [&] {
        std::vector<IRewindableEntity*> found;
        engine.AppendOfKind<IRewindableEntity>(found);
        return found;
    };
    // Works out the answer the slow way, by casting each entity in the engine's list, as the
    // yardstick for the kind lists.
    const auto expected = [&] {
        std::vector<IRewindableEntity*> found;
        for (const auto& entity : engine.Entities()) {
            if (auto* rewindable = dynamic_cast<IRewindableEntity*>(entity.get()))
                found.push_back(rewindable);
        }
        return found;
    };
    RewindingToy& first = engine.Instantiate(rewindPrototype, true);
    Add();
    // Registered disabled, and still expected in the kind list: kinds do not depend on being
    // enabled.
    RewindingToy& second = engine.Instantiate(rewindPrototype, false);
    EXPECT_EQ(rewindables(), expected());
    ASSERT_EQ(rewindables().size(), 2u);

    std::vector<ToyEntity*> toysSeenInTick;
    ToyEntity& asking = Add();
    asking.OnPreUpdate = [&](ToyEntity&) {
        // Limits the spawn and the question to the first pre-update. The spawn comes first, so the
        // kind list for toys is first asked for in the middle of a tick and has to include the
        // newcomer.
        if (toysSeenInTick.empty()) {
            ToyEntity& spawned = Add();
            engine.AppendOfKind<ToyEntity>(toysSeenInTick);
            EXPECT_EQ(toysSeenInTick.back(), &spawned);  // listed as soon as it is registered
        }
    };
    // Registered after rewindables were first asked for, so an existing kind list has to be
    // extended.
    RewindingToy& third = engine.Instantiate(rewindPrototype, true);
    EXPECT_EQ(rewindables(), expected());

    // A second kind `second` is of, beside the toys' kind it is not of.
    const auto rewindingToys = [&] {
        std::vector<RewindingToy*> found;
        engine.AppendOfKind<RewindingToy>(found);
        return found;
    };
    EXPECT_EQ(rewindingToys(), (std::vector<RewindingToy*>{&first, &second, &third}));

    second.Destroy();
    EXPECT_EQ(rewindables().size(), 3u) << "a destroyed entity is listed until the removal pass";
    // One tick does two things here: asking's pre-update spawns a toy and fills toysSeenInTick,
    // and the removal pass drops second from the lists it was in.
    engine.Tick(0.1f);
    EXPECT_EQ(rewindables(), (std::vector<IRewindableEntity*>{&first, &third}));
    EXPECT_EQ(rewindingToys(), (std::vector<RewindingToy*>{&first, &third}));
    // The three are the toy added between first and second, asking itself, and the one it spawned.
    // The rewinding toys are not ToyEntity objects.
    EXPECT_EQ(toysSeenInTick.size(), 3u);
    std::vector<ToyEntity*> toysLeft;
    engine.AppendOfKind<ToyEntity>(toysLeft);
    EXPECT_EQ(toysLeft, toysSeenInTick) << "the removal pass leaves the kinds the destroyed entity is not of";

    RewindingToy& reused = engine.Instantiate(rewindPrototype, true);  // most likely the pooled object again
    EXPECT_EQ(rewindables(), expected());
    // Even if the object is the one second used before, it is listed at the end as a new
    // registration and not at its old place.
    EXPECT_EQ(rewindables().back(), &reused);

    std::vector<ToyEntity*> toys;
    // Given two kinds, the call lists only entities that are of both.
    engine.AppendOfKind<ToyEntity, IRewindableEntity>(toys);
    EXPECT_TRUE(toys.empty()) << "no toy is rewindable";
}

// An entity's remembered kinds answer as dynamic_cast does, also once its object is reused as a new entity.
TEST_F(GameEngineTest, EntityKindsAnswerAsACastDoesAcrossPoolReuse) {
    RewindingToy rewindPrototype;
    // Destroy and the tick at the end of each round return both objects to their pools, so later
    // rounds can get the same objects back as new entities.
    for (int life = 0; life < 3; ++life) {
        RewindingToy& rewinding = engine.Instantiate(rewindPrototype, true);
        ToyEntity& toy = Add();
        // Asks twice, so that a remembered answer is checked as well as the first one.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(rewinding.As<IRewindableEntity>(), dynamic_cast<IRewindableEntity*>(&rewinding));
            // Asked through the base reference, so the static type gives nothing away and the
            // answer has to come from the object's own class.
            EXPECT_EQ(static_cast<GameEntity&>(rewinding).As<RewindingToy>(), &rewinding);
            EXPECT_EQ(static_cast<const GameEntity&>(toy).As<IRewindableEntity>(), nullptr);
            EXPECT_EQ(static_cast<GameEntity&>(toy).As<ToyEntity>(), &toy);
            EXPECT_EQ(static_cast<GameEntity&>(toy).As<RewindingToy>(), nullptr);
        }
        rewinding.Destroy();
        toy.Destroy();
        engine.Tick(0.1f);
    }
}

// A kind is cast once for each class of object: every object of that class alive at once, and its kind list
// entry, still answers with its own part.
TEST_F(GameEngineTest, ObjectsOfOneClassAliveAtOnceEachAnswerWithTheirOwnPart) {
    RewindingToy rewindPrototype;
    std::vector<IRewindableEntity*> parts;
    std::vector<ToyEntity*> plain;
    for (int i = 0; i < 3; ++i) {
        RewindingToy& rewinding = engine.Instantiate(rewindPrototype, true);
        // The part lies away from the object's start, so an answer kept as an address would show.
        ASSERT_NE(static_cast<void*>(static_cast<IRewindableEntity*>(&rewinding)),
                  static_cast<void*>(&rewinding));
        // The implicit conversion stores the address of the interface part, which differs from the
        // object's address.
        parts.push_back(&rewinding);
        plain.push_back(&Add());
    }
    for (IRewindableEntity* part : parts) {
        // Steps back from the interface part to the whole object. The cast is unchecked and holds
        // because parts contains only RewindingToy objects.
        auto& rewinding = static_cast<RewindingToy&>(*part);
        EXPECT_EQ(rewinding.As<IRewindableEntity>(), part);
        EXPECT_EQ(static_cast<GameEntity&>(rewinding).As<ToyEntity>(), nullptr);
    }
    // A negative answer is shared by a class as well, and must hold for all the toys created in
    // between.
    for (ToyEntity* t : plain) EXPECT_EQ(static_cast<GameEntity&>(*t).As<IRewindableEntity>(), nullptr);
    std::vector<IRewindableEntity*> listed;
    engine.AppendOfKind<IRewindableEntity>(listed);
    EXPECT_EQ(listed, parts);
    // One adopted after the kind list was made is listed from the class's answer.
    parts.push_back(&engine.Instantiate(rewindPrototype, true));
    // Without clearing, the next call would append to the three entries already present and list
    // them twice.
    listed.clear();
    engine.AppendOfKind<IRewindableEntity>(listed);
    EXPECT_EQ(listed, parts);
}

TEST(GameEngineDebugOverlayTest, EveryEntityDrawsFromWhiteInListOrderAndNoDrawerDrawsNothing) {
    skyrend::test::RecordingLog log;
    EntityTable table;
    test::RecordingDebugDrawer drawer;
    // Built here and not taken from the fixture, whose engine has no drawer.
    GameEngine engine{log, &drawer, GameContext::Server, table};
    ToyEntity prototype;
    ToyEntity& red = engine.Instantiate(prototype, true);
    ToyEntity& plain = engine.Instantiate(prototype, true);
    engine.Instantiate(prototype, false);  // disabled entities are drawn too
    red.OnDrawDebugOverlay = [](ToyEntity& e) {
        e.DebugDrawer()->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
        e.DebugDrawer()->DrawCircle(1.0f, 2.0f, 3.0f);
    };
    plain.OnDrawDebugOverlay = [](ToyEntity& e) { e.DebugDrawer()->DrawCircle(4.0f, 5.0f, 6.0f); };
    engine.DrawDebugOverlay();
    const std::string white = test::RecordingDebugDrawer::White;
    // White is set anew before each of the three entities, so the red chosen by the first does not
    // carry over to the second. The disabled one draws nothing of its own but still causes the
    // last white.
    EXPECT_EQ(drawer.Calls, (std::vector<std::string>{white, "color 1 0 0 1", "circle 1 2 3", white,
                                                      "circle 4 5 6", white}));

    GameEngine blind{log, nullptr, GameContext::Server, table};
    int drawn = 0;
    // Without a drawer the callback is not run at all. The callbacks above use DebugDrawer()
    // without a null check and depend on that.
    blind.Instantiate(prototype, true).OnDrawDebugOverlay = [&](ToyEntity&) { ++drawn; };
    blind.DrawDebugOverlay();
    EXPECT_EQ(drawn, 0);
}

TEST_F(GameEngineTest, ReferencesNeverReachADestroyedOrReusedObject) {
    ToyEntity& entity = Add();
    entity.SetNetworkID({7});
    // The reference goes by the id the entity has now, 7, as well as by its present life. Changing
    // X touches neither, while changing the id to 8 cuts the reference off.
    GameEntityReference<ToyEntity> reference(&entity);
    entity.X = 42;  // only state changed
    EXPECT_EQ(reference.Get(), &entity);
    entity.SetNetworkID({8});  // despawned and spawned again under another id
    EXPECT_EQ(reference.Get(), nullptr);

    ToyEntity& other = Add();
    other.SetNetworkID({3});
    GameEntityReference<ToyEntity> otherReference(&other);
    // Destroy alone ends the reference; it does not wait for the removal pass of the next tick.
    other.Destroy();
    EXPECT_EQ(otherReference.Get(), nullptr);
    engine.Tick(0.1f);  // released to the pool
    // The pool may return the very object that other was. With id 3 set again, address and id
    // could both match, so only the ended life tells the two apart.
    ToyEntity& reused = Add();
    reused.SetNetworkID({3});  // even a reuse that happens to get the same id is not the old entity
    EXPECT_EQ(otherReference.Get(), nullptr);
    EXPECT_EQ(GameEntityReference<ToyEntity>(nullptr).Get(), nullptr);
}

// An incarnation's token takes one block of the reserved storage however many references share it, and the
// block comes back only when the last reference lets go, after the incarnation ended.
TEST_F(GameEngineTest, LifeTokensTakeReservedStorageAndGiveItBackWhenTheLastReferenceLetsGo) {
    // The argument is the total wanted idle, not an addition. Counting from the current number
    // makes the outcome independent of blocks left by earlier tests.
    GameEntity::ReserveLifeTokens(GameEntity::IdleLifeTokens() + 2);
    // Read after reserving, as the baseline for the counts that follow.
    const std::size_t idle = GameEntity::IdleLifeTokens();
    ToyEntity& entity = Add();
    {
        // Both references live in this inner scope, so its closing brace releases them together,
        // before the count is read again.
        GameEntityReference<ToyEntity> first(&entity);
        GameEntityReference<ToyEntity> second(&entity);
        // Two references cost one block: the count is idle - 1, not idle - 2.
        EXPECT_EQ(GameEntity::IdleLifeTokens(), idle - 1);
        EXPECT_EQ(first.Get(), &entity);
        entity.Destroy();
        engine.Tick(0.1f);  // back to its pool: the token ends, the references still hold its block
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(second.Get(), nullptr);
        // The entity's life is over, but the references still need the block to learn that, so it
        // is not yet idle.
        EXPECT_EQ(GameEntity::IdleLifeTokens(), idle - 1);
    }
    EXPECT_EQ(GameEntity::IdleLifeTokens(), idle);
    // The next incarnation gets a token of its own.
    ToyEntity& reused = Add();
    GameEntityReference<ToyEntity> reference(&reused);
    EXPECT_EQ(reference.Get(), &reused);
    EXPECT_EQ(GameEntity::IdleLifeTokens(), idle - 1);
}

// A pooled entity comes back as a new one with no name, though its name's storage is kept for the next
// clone's copy.
TEST_F(GameEngineTest, ARenewedEntityHasNoNameButKeepsItsStorage) {
    // At 35 characters the name exceeds the short-string buffer of the common standard libraries,
    // so it needs allocated storage whose capacity can be recognised later.
    prototype.SetName("a name longer than any short string");
    ToyEntity& clone = Add();
    EXPECT_EQ(clone.Name(), prototype.Name());
    clone.Destroy();
    engine.Tick(0.1f);
    // Sized before the loop, since each Get lowers the idle count. The loop empties the pool
    // because it is not known which idle object was the clone.
    std::vector<Pooled<ToyEntity>> idle(ObjectPool<ToyEntity>::IdleCount());
    for (Pooled<ToyEntity>& entity : idle) entity = ObjectPool<ToyEntity>::Get();
    const bool renewedOne = std::any_of(idle.begin(), idle.end(), [&](const Pooled<ToyEntity>& entity) {
        // An empty string with room for the long name shows the kept storage; one that never held
        // such a name has a smaller capacity.
        return entity->Name().capacity() >= prototype.Name().size();
    });
    EXPECT_TRUE(renewedOne);
    for (const Pooled<ToyEntity>& entity : idle) EXPECT_EQ(entity->Name(), "");
}

// A kind given room hands out its clones and states from idle objects.
TEST(GameEntityPoolTest, AReservedKindClonesAndMakesStatesFromIdleObjects) {
    const ToyEntity prototype;
    // The pools are shared with other tests, so the targets are set relative to what is idle now.
    // Adding 3 and 5 instead of equal numbers makes it easier to notice if the two arguments were
    // swapped.
    const std::size_t entities = ObjectPool<ToyEntity>::IdleCount() + 3;
    const std::size_t states = ObjectPool<test::ToyState>::IdleCount() + 5;
    prototype.ReservePooled(entities, states);
    EXPECT_EQ(ObjectPool<ToyEntity>::IdleCount(), entities);
    EXPECT_EQ(ObjectPool<test::ToyState>::IdleCount(), states);
    // Clone and state are kept in variables: as temporaries they would return to their pools at
    // once, and the idle counts below would not drop.
    const Pooled<INetworkedEntity> clone = prototype.Clone();
    const Pooled<ISerializable> state = prototype.CreateState();
    EXPECT_EQ(ObjectPool<ToyEntity>::IdleCount(), entities - 1);
    EXPECT_EQ(ObjectPool<test::ToyState>::IdleCount(), states - 1);
    prototype.ReservePooled(1, 1);  // tops up, never trims
    EXPECT_EQ(ObjectPool<ToyEntity>::IdleCount(), entities - 1);
}

TEST_F(GameEngineTest, SetStateRefusesAnotherStateClass) {
    ToyEntity& entity = Add();
    test::MarkerState wrong;
    // The class is checked when the state is handed over, and a mismatch throws instead of being
    // read as a ToyState.
    ExpectError([&] { entity.SetState(wrong, 0.0); }, ErrorKind::InvalidCast, "Specified cast is not valid.");
    test::ToyState right;
    right.X = 11;
    entity.SetState(right, 1.0);
    EXPECT_EQ(entity.X, 11);
}

// Commands of both roles, as a match core binds them to its engine.
class MatchCommands {
public:
    // Records the parsed argument as text, so a comparison shows both which command ran and what
    // it received.
    void AddBot(std::int32_t count) { Calls.push_back("AddBot(" + std::to_string(count) + ")"); }
    void Pause() { Calls.push_back("Pause()"); }
    void Freeze() { Calls.push_back("Freeze()"); }
    // Stands for a command whose own body throws; its message has to turn up in the log.
    void Fail() { throw std::runtime_error("no bots left"); }

    static void Describe(zarvo::TypeBuilder<MatchCommands>& t) {
        t.Name("Match.Commands");
        // Bound without a context, so it runs in both roles, whereas the next two name the one
        // role they belong to.
        t.Method("AddBot", &MatchCommands::AddBot, Command("sv_add_bot"));
        t.Method("Pause", &MatchCommands::Pause, Command("sv_pause", CommandContext::Server));
        t.Method("Freeze", &MatchCommands::Freeze, Command("cl_freeze_input", CommandContext::Client));
        t.Method("Fail", &MatchCommands::Fail, Command("sv_fail"));
    }

    std::vector<std::string> Calls;
};

struct EngineCommandCase {
    GameContext Role;
    std::vector<std::string> Calls;  // of "/sv_add_bot 2", "/sv_pause", "/cl_freeze_input" in that order
};

// Also supplies the suffix of the generated test names, where GoogleTest allows only letters,
// digits and underscores.
const char* RoleName(GameContext role) {
    return role == GameContext::Server ? "Server" : "Client";
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// EngineCommandCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EngineCommandCase& c, std::ostream* os) {
    *os << RoleName(c.Role);
}

class GameEngineCommandTest : public ::testing::TestWithParam<EngineCommandCase> {
protected:
    skyrend::test::RecordingLog log;
    EntityTable table;
    // GetParam is already usable here because GoogleTest sets the parameter before it constructs
    // the fixture.
    GameEngine engine{log, nullptr, GetParam().Role, table};
    MatchCommands commands;
};

TEST_P(GameEngineCommandTest, RunsTheCommandsOfItsRoleAndQuietlyIgnoresTheOthers) {
    engine.BindCommands(commands);
    for (const char* line : {"/sv_add_bot 2", "/sv_pause", "/cl_freeze_input"}) engine.ExecuteCommand(line);
    EXPECT_EQ(commands.Calls, GetParam().Calls);
    commands.Calls.clear();
    // The second form takes the bare name without a slash and the arguments as separate strings;
    // "5" is still converted to the integer that AddBot expects.
    engine.ExecuteCommand("sv_add_bot", {"5"});
    EXPECT_EQ(commands.Calls, std::vector<std::string>{"AddBot(5)"});
    // A command of the other role is known but skipped, and that leaves no warning, unlike a
    // command that fails.
    EXPECT_TRUE(log.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Roles, GameEngineCommandTest,
                         ::testing::Values(EngineCommandCase{GameContext::Server, {"AddBot(2)", "Pause()"}},
                                           EngineCommandCase{GameContext::Client, {"AddBot(2)", "Freeze()"}}),
                         [](const auto& info) { return std::string(RoleName(info.param.Role)); });

TEST(GameEngineCommandFailureTest, EveryFailureIsLoggedAsAWarningAndNothingEscapes) {
    skyrend::test::RecordingLog log;
    EntityTable table;
    GameEngine engine{log, nullptr, GameContext::Server, table};
    MatchCommands commands;
    engine.BindCommands(commands);
    EXPECT_TRUE(engine.IsCommandString("  /sv_pause"));
    // Blanks may precede the slash, but other text may not, so chat that merely mentions a command
    // is not taken for one.
    EXPECT_FALSE(engine.IsCommandString("hello /sv_pause"));

    // These calls fail in different ways: text that is no number, a missing argument, an exception
    // from the command itself, a line that is no command, and a number of 5000 digits that cannot
    // fit std::int32_t.
    engine.ExecuteCommand("/sv_add_bot two");
    engine.ExecuteCommand("sv_add_bot", {});
    engine.ExecuteCommand("/sv_fail");
    engine.ExecuteCommand("hello /sv_pause");
    engine.ExecuteCommand("/sv_add_bot " + std::string(5000, '1'));
    // The entries quote the command as it was given, then the reason. Called by bare name,
    // sv_add_bot therefore appears without a slash.
    const std::vector<std::string> expected = {
        "Failed to execute command /sv_add_bot two: Invalid parameters",
        "Failed to execute command sv_add_bot: Invalid parameters",
        "Failed to execute command /sv_fail: no bots left",
        "Failed to execute command hello /sv_pause: Attempted to invoke command with non-command string",
    };
    const std::vector<skyrend::test::RecordingLog::Entry> entries = log.Entries();
    // Four exact texts plus the oversized number make five entries. ASSERT stops here on a
    // mismatch, because the loop and back() below rely on the entries being there.
    ASSERT_EQ(entries.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].Level, zarvo::LogLevel::Warning);
        EXPECT_EQ(entries[i].Text, expected[i]);
    }
    EXPECT_EQ(entries.back().Level, zarvo::LogLevel::Warning);
    // Only the beginning is compared, which leaves open how much of the 5000 digits is logged and
    // how the text ends.
    EXPECT_TRUE(entries.back().Text.starts_with("Failed to execute command /sv_add_bot 111"))
        << entries.back().Text;
    // The invalid calls were refused before AddBot ran, so nothing was recorded with a half-parsed
    // count.
    EXPECT_TRUE(commands.Calls.empty());

    // Binding a name twice is the binder's programming error, raised to the caller.
    MatchCommands again;
    // A different object with the same command names is enough to collide. In contrast to failures
    // while executing, this one is thrown and not logged.
    EXPECT_THROW(engine.BindCommands(again), NetcodeError);
}

}  // namespace
}  // namespace vireo
