/*
 * Checks how shield, double damage, invisibility, weapon and wave pickups are collected, what they
 * give, and how they are cloned and spawned. A fixture builds a server world with the pickup
 * templates and two pawns that may collect. Pickups are instantiated from a template, placed and
 * spawned, then touched during a tick or handed to a pawn directly. Tests whose rows leave an
 * effect on a pawn build a new fixture per row. Double damage timing is read against the engine's
 * NetworkTime, which the test moves by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/arena/ItemSpawnAnchor.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/WaveContinuePickup.h"
#include "game/entities/WeaponPickup.h"
#include "game/modes/ModeSpawnRules.h"

namespace skyrend::game::test {
namespace {

// A human's pawn and a bot's pawn on the server, both able to collect.
struct PickupMatch {
    // The members below are initialised before this body runs, so both pawns already exist when
    // the loop switches collecting on. The templates must be registered before a test instantiates
    // one by name. The durations 12 and 8 are the values that later tests expect to find on
    // clones.
    PickupMatch() {
        world.AddTemplate<ShieldPickup>("ShieldPickup");
        world.AddTemplate<DoubleDamagePickup>("DoubleDamagePickup")->Duration = 12.0f;
        world.AddTemplate<InvisibilityPickup>("InvisibilityPickup")->Duration = 8.0f;
        world.AddTemplate<WeaponPickup>("WeaponPickup");
        world.AddTemplate<WaveContinuePickup>("WaveContinuePickup");
        world.Core->Session->PickUpSize = 0.5f;
        // A start time other than zero keeps an absolute end time distinct from a duration: 3 s of
        // effect ends at 13, not at 3.
        world.Core->Engine().NetworkTime = 10.0;
        for (PawnEntity* pawn : {&humanPawn, &botPawn}) {
            pawn->SetCanCollectPickups(true);
            pawn->SuppressRespawn = true;
        }
    }

    template <class T>
    T& Place(const char* name, Vector2D at) {
        T& pickup = world.Core->Instantiate<T>(name);
        pickup.PlaceAt(at);
        world.Core->Spawn(pickup);
        return pickup;
    }

    PawnWorld world{true};
    PlayerEntity& human = world.AddHuman("human", GameTeam::None, 0);
    TestBot& bot = world.AddBot("bot", GameTeam::None);
    PawnEntity& humanPawn = world.MakePawn(human, {0.0f, 0.6f});
    // The bot stands 70 units from the human. Pickups placed at x = -30 lie 30 and 40 units from
    // them, so neither pawn touches one by standing still.
    PawnEntity& botPawn = world.MakePawn(bot, {-70.0f, 0.6f});
};

class CombatPickups : public ::testing::Test, protected PickupMatch {};

struct PickupCase {
    const char* Name;
    const char* Template;
    std::function<void(PawnEntity&)> Prepare;
    bool UseBot;
    bool Taken;
    // Left empty where the pickup is expected to stay; the loop tests it first, since calling an
    // empty std::function throws.
    std::function<bool(const PawnEntity&)> Effect;
};

TEST(CombatPickupsTest, TouchTakesTheTimedKindsOnlyWhereTheyHaveAnEffect) {
    const auto nothing = [](PawnEntity&) {};
    const PickupCase cases[] = {
        {"shield fills", "ShieldPickup", nothing, false, true,
         [](const PawnEntity& p) { return p.Shield() == 50; }},
        {"full shield leaves it", "ShieldPickup",
         [](PawnEntity& p) { p.ReceiveMessage(FillShieldsMessage{50}); }, false, false, nullptr},
        {"double damage starts", "DoubleDamagePickup", nothing, false, true,
         [](const PawnEntity& p) { return p.DoubleDamageEnabled(); }},
        {"double damage running leaves it", "DoubleDamagePickup",
         [](PawnEntity& p) { p.ReceiveMessage(DoubleDamageMessage{5.0f}); }, false, false, nullptr},
        {"invisibility starts", "InvisibilityPickup", nothing, false, true,
         [](const PawnEntity& p) { return p.IsInvisible; }},
        {"already invisible leaves it", "InvisibilityPickup",
         [](PawnEntity& p) { p.ReceiveMessage(InvisibilityMessage{5.0f}); }, false, false, nullptr},
        {"bots take timed kinds too", "ShieldPickup", nothing, true, true,
         [](const PawnEntity& p) { return p.Shield() == 50; }},
        {"no collecting, no shield", "ShieldPickup", [](PawnEntity& p) { p.SetCanCollectPickups(false); },
         false, false, nullptr},
        {"no collecting, no double damage", "DoubleDamagePickup",
         [](PawnEntity& p) { p.SetCanCollectPickups(false); }, false, false, nullptr},
        {"no collecting, no invisibility", "InvisibilityPickup",
         [](PawnEntity& p) { p.SetCanCollectPickups(false); }, false, false, nullptr},
        {"weapons need the interact press", "WeaponPickup", nothing, false, false, nullptr},
        {"wave markers need the interact press", "WaveContinuePickup", nothing, false, false, nullptr},
    };
    for (const PickupCase& c : cases) {
        // A shield or a running effect stays on the pawn, so sharing one match would let one row
        // decide the result of the next.
        PickupMatch fresh;
        PawnEntity& pawn = c.UseBot ? fresh.botPawn : fresh.humanPawn;
        c.Prepare(pawn);
        // The template name picks the concrete kind, so the static type here is just the common
        // base. PlaceAt is reached by a cross-cast to IPickup, which throws std::bad_cast if the
        // entity does not implement it.
        auto& pickup = fresh.world.Core->Instantiate<vireo::GameEntity>(c.Template);
        dynamic_cast<IPickup&>(pickup).PlaceAt(pawn.Position());
        fresh.world.Core->Spawn(pickup);
        fresh.world.Core->Tick(PawnWorld::Dt);
        EXPECT_EQ(pickup.IsDestroyed(), c.Taken) << c.Name;
        if (c.Effect) {
            EXPECT_TRUE(c.Effect(pawn)) << c.Name;
        }
    }
}

// CanPickUp is asked directly, without a tick and with the pawn far away, so what is tested is who
// may collect and not whether someone is in reach.
TEST_F(CombatPickups, ManualKindsAreForHumanPawnsThatMayCollect) {
    struct Case {
        const char* Name;
        bool Bot;
        bool CanCollect;
        bool Expected;
    };
    for (const Case& c : {Case{"human", false, true, true}, Case{"bot", true, true, false},
                          Case{"human who may not collect", false, false, false}}) {
        PawnEntity& pawn = c.Bot ? botPawn : humanPawn;
        pawn.SetCanCollectPickups(c.CanCollect);
        WeaponPickup& weapon = Place<WeaponPickup>("WeaponPickup", {-30.0f, 0.6f});
        WaveContinuePickup& wave = Place<WaveContinuePickup>("WaveContinuePickup", {-30.0f, 0.6f});
        EXPECT_EQ(weapon.CanPickUp(pawn), c.Expected) << c.Name;
        EXPECT_EQ(wave.CanPickUp(pawn), c.Expected) << c.Name;
        EXPECT_FALSE(weapon.AutoPickup() || wave.AutoPickup()) << c.Name;
        pawn.SetCanCollectPickups(true);
    }
}

TEST(CombatPickupsTest, ADroppedDoubleDamageGivesWhatIsLeftOfItsLifeAndAnAnchoredOneItsFullDuration) {
    struct Case {
        const char* Name;
        bool Anchored;
        double DespawnIn;
        float Expected;
    };
    // Lives outside the loop so that it outlasts each match whose pickup is given its address.
    ItemSpawnAnchor anchor;
    for (const Case& c : {Case{"dropped, 3 s before despawning", false, 3.0, 3.0f},
                          Case{"from an anchor, whatever its age", true, 3.0, 12.0f}}) {
        PickupMatch fresh;
        auto& pickup = fresh.world.Core->Instantiate<DoubleDamagePickup>("DoubleDamagePickup");
        pickup.PlaceAt({-30.0f, 0.6f});
        // The despawn time is absolute. With the clock at 10 the pickup would despawn at 13, which
        // leaves 3 s for the dropped row; the anchored row gets the same time and must still give
        // the template's 12 s.
        pickup.SetDespawnTime(fresh.world.Core->NetworkTime() + c.DespawnIn);
        if (c.Anchored) pickup.SetSourceAnchor(&anchor);
        fresh.world.Core->Spawn(pickup);
        pickup.OnPickedUp(fresh.humanPawn);
        EXPECT_TRUE(pickup.IsDestroyed()) << c.Name;
        // The effect runs out exactly at now + the duration the pickup gave.
        fresh.world.Core->Engine().NetworkTime += c.Expected - 0.05;
        fresh.world.Core->Tick(PawnWorld::Dt);
        EXPECT_TRUE(fresh.humanPawn.DoubleDamageEnabled()) << c.Name;
        // The two checks bracket the end of the effect. In the dropped row the clock is first put
        // to 10 + 3 - 0.05 = 12.95, with the effect still running, and this step carries it past
        // 13.
        fresh.world.Core->Engine().NetworkTime += 0.1;
        fresh.world.Core->Tick(PawnWorld::Dt);
        EXPECT_FALSE(fresh.humanPawn.DoubleDamageEnabled()) << c.Name;
    }
}

TEST_F(CombatPickups, EveryKindClonesFromItsTemplateAndReturnsToItsOwnPool) {
    DoubleDamagePickup& first = world.Core->Instantiate<DoubleDamagePickup>("DoubleDamagePickup");
    InvisibilityPickup& invisible = world.Core->Instantiate<InvisibilityPickup>("InvisibilityPickup");
    EXPECT_EQ(first.Duration, 12.0f);
    EXPECT_EQ(invisible.Duration, 8.0f);
    EXPECT_EQ(first.PickupType(), SpawnItemType::DoubleDamage);
    EXPECT_EQ(invisible.PickupType(), SpawnItemType::Invisibility);
    EXPECT_EQ(world.Core->Instantiate<ShieldPickup>("ShieldPickup").PickupType(), SpawnItemType::Shields);
    EXPECT_EQ(world.Core->Instantiate<WeaponPickup>("WeaponPickup").PickupType(), SpawnItemType::Weapon);
    EXPECT_EQ(world.Core->Instantiate<WaveContinuePickup>("WaveContinuePickup").PickupType(),
              SpawnItemType::WaveContinue);
    // Changes the clone on purpose: the last check proves that a later clone gets 12 from the
    // template again and not this 1.
    first.Duration = 1.0f;
    world.Core->Spawn(first);
    first.OnPickedUp(humanPawn);
    // The pool is shared by the whole process, so the test compares with a count taken just before
    // the tick. OnPickedUp has destroyed the entity by now, but its return to the pool waits for
    // the tick.
    const std::size_t idle = vireo::ObjectPool<DoubleDamagePickup>::IdleCount();
    world.Core->Tick(PawnWorld::Dt);  // the engine releases destroyed entities to their pools
    EXPECT_EQ(vireo::ObjectPool<DoubleDamagePickup>::IdleCount(), idle + 1);
    EXPECT_EQ(world.Core->Instantiate<DoubleDamagePickup>("DoubleDamagePickup").Duration, 12.0f);
}

TEST_F(CombatPickups, TheSpawnersFindTheNewKindsTemplates) {
    // Keeps each anchor alive, at a fixed address, beyond the loop pass that used it.
    std::vector<std::unique_ptr<ItemSpawnAnchor>> anchors;
    for (SpawnItemType type :
         {SpawnItemType::Shields, SpawnItemType::DoubleDamage, SpawnItemType::Invisibility}) {
        auto anchor = std::make_unique<ItemSpawnAnchor>();
        anchor->ItemType = static_cast<std::int32_t>(type);
        anchor->Position = {-30.0f, 0.6f};
        ModeSpawnRules rules;
        vireo::GameEntity* spawned = rules.SpawnPickup(*world.Core, *anchor);
        ASSERT_NE(spawned, nullptr) << static_cast<int>(type);
        EXPECT_EQ(dynamic_cast<IPickup*>(spawned)->PickupType(), type);
        anchors.push_back(std::move(anchor));
    }
    for (const auto& entry : world.Log.Entries()) {
        EXPECT_EQ(entry.Text.find("Missing pickup template"), std::string::npos) << entry.Text;
    }
}

}  // namespace
}  // namespace skyrend::game::test
