#include <gtest/gtest.h>

#include <vector>

#include "game/entities/FlameEntity.h"
#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {
namespace {

class Flames : public ::testing::Test {
protected:
    // A template comes from the pool with whatever tunables an earlier test left on it.
    static FlameEntity* DefaultTunables(FlameEntity* flame) {
        flame->BaseDamage = 0;
        flame->DamageInterval = 0.25f;
        flame->Heat = 0.2f;
        flame->Lifetime = 5.0f;
        flame->Radius = 1.0f;
        return flame;
    }

    PawnWorld world{true};
    FlameEntity* flameTemplate = DefaultTunables(world.AddTemplate<FlameEntity>("Flame"));
    PlayerEntity& owner = world.AddHuman("owner", GameTeam::Team1, 0);
    PlayerEntity& mate = world.AddHuman("mate", GameTeam::Team1, 1);
    PlayerEntity& enemy = world.AddHuman("enemy", GameTeam::Team2, 2);

    FlameEntity& Burn(Vector2D at) {
        FlameEntity& flame = world.Core->Instantiate<FlameEntity>("Flame");
        flame.SetOwner(&owner);
        flame.SetPosition(at);
        world.Core->Spawn(flame);
        return flame;
    }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) world.Core->Tick(PawnWorld::Dt);
    }
};

TEST_F(Flames, OnePassPerIntervalHitsOnlyForeignPawnsInRange) {
    flameTemplate->BaseDamage = 10;
    flameTemplate->Heat = 0.0f;
    PawnEntity& own = world.MakePawn(owner, {0.0f, 0.5f});
    PawnEntity& friendly = world.MakePawn(mate, {0.5f, 0.5f});
    PawnEntity& foe = world.MakePawn(enemy, {-0.9f, 0.5f});  // just inside the radius
    Burn({0.0f, 0.5f});
    Ticks(1);  // the first pass runs on the first tick
    EXPECT_EQ(foe.Health(), 90);
    Ticks(7);  // 0.233 s after the first pass: none yet
    EXPECT_EQ(foe.Health(), 90);
    Ticks(1);  // 0.267 s: the second pass
    EXPECT_EQ(foe.Health(), 80);
    EXPECT_EQ(own.Health(), 100);
    EXPECT_EQ(friendly.Health(), 100);
}

TEST_F(Flames, AnIntervalBelowTheTickGivesOnePassPerTickUntilTheLifetimeEnds) {
    flameTemplate->BaseDamage = 1;
    flameTemplate->Heat = 0.0f;
    flameTemplate->DamageInterval = 0.001f;
    flameTemplate->Lifetime = 0.3f;
    PawnEntity& foe = world.MakePawn(enemy, {0.0f, 0.5f});
    FlameEntity& flame = Burn({0.0f, 0.5f});
    Ticks(5);
    EXPECT_EQ(foe.Health(), 95);
    Ticks(10);  // 0.5 s: gone after 0.3 s
    EXPECT_TRUE(flame.IsDestroyed());
    const std::int32_t burnt = foe.Health();
    EXPECT_LT(burnt, 95);
    Ticks(5);
    EXPECT_EQ(foe.Health(), burnt);
}

TEST_F(Flames, AFlameWithoutOwnerHurtsNobody) {
    flameTemplate->BaseDamage = 10;
    PawnEntity& foe = world.MakePawn(enemy, {0.0f, 0.5f});
    FlameEntity& flame = Burn({0.0f, 0.5f});
    flame.SetOwner(nullptr);
    Ticks(3);
    EXPECT_EQ(foe.Health(), 100);
}

// The bots keep out of fire by reading the core's list of live flames, not by scanning every entity.
TEST_F(Flames, TheCoreListsEachFlameFromItsStartUntilItGoesBackToItsPool) {
    flameTemplate->Lifetime = 0.1f;
    FlameEntity& brief = Burn({0.0f, 0.5f});
    flameTemplate->Lifetime = 5.0f;
    FlameEntity& lasting = Burn({5.0f, 0.5f});
    const auto listed = [this] {
        const auto hazards = world.Core->FireHazards();
        return std::vector<FlameEntity*>(hazards.begin(), hazards.end());
    };
    EXPECT_EQ(listed(), (std::vector<FlameEntity*>{&brief, &lasting}));
    Ticks(5);  // the brief one expired and the engine returned it to its pool
    EXPECT_EQ(listed(), (std::vector<FlameEntity*>{&lasting}));
    FlameEntity& next = Burn({9.0f, 0.5f});
    EXPECT_EQ(listed(), (std::vector<FlameEntity*>{&lasting, &next}));
}

}  // namespace
}  // namespace skyrend::game::test
