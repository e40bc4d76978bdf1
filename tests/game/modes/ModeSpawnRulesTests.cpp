/*
 * Checks how ModeSpawnRules chooses a spawn anchor for a player, and which item anchors and pickup
 * kinds it lets through. The fixture has three anchors at x -60, 0 and 60 and a player, an enemy
 * and a mate; the tests place pawns or sentries near the anchors and see which one comes out
 * lightest. Costs are large next to the random part of a weight, which stays below 1, so the
 * results are predictable. Cases share one world, so they remove their entities before the next
 * case begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ai/ISentryRobot.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/PawnTestSupport.h"
#include "game/modes/ModeSpawnRules.h"

namespace skyrend::game::test {
namespace {

TEST(ModeSpawnRulesTest, ThePowerupSettingFiltersItemKinds) {
    RecordingLog log;
    struct Case {
        PowerupSetting Setting;
        SpawnItemType Type;
        bool Allowed;
    };
    // The last row casts 9, which is none of the settings used above it, to reach the fallback:
    // refuse the item and log it.
    for (const Case c : {Case{PowerupSetting::AllOn, SpawnItemType::DoubleDamage, true},
                         Case{PowerupSetting::DefensiveOnly, SpawnItemType::Health, true},
                         Case{PowerupSetting::DefensiveOnly, SpawnItemType::PerkCharge, false},
                         Case{PowerupSetting::DefensiveOnly, SpawnItemType::FuelCell, true},
                         Case{PowerupSetting::OffensiveOnly, SpawnItemType::Shields, false},
                         Case{PowerupSetting::OffensiveOnly, SpawnItemType::Invisibility, true},
                         Case{PowerupSetting::OffensiveOnly, SpawnItemType::WaveContinue, true},
                         Case{PowerupSetting::AllOff, SpawnItemType::Health, false},
                         Case{static_cast<PowerupSetting>(9), SpawnItemType::Health, false}}) {
        ItemSpawnAnchor anchor;
        anchor.ItemType = static_cast<std::int32_t>(c.Type);
        EXPECT_EQ(ModeSpawnRules::IsSpawnAllowedByPowerupSetting(c.Setting, anchor, log), c.Allowed)
            << static_cast<int>(c.Setting) << " / " << static_cast<int>(c.Type);
    }
    EXPECT_TRUE(log.Contains("Unhandled powerup setting: "));
}

class SpawnChoice : public ::testing::Test {
protected:
    static ArenaLayout Layout() {
        ArenaLayout layout;
        layout.Spawns = {{-60.0f, 0.5f}, {0.0f, 0.5f}, {60.0f, 0.5f}};
        return layout;
    }

    // Member order matters: the world has to exist before the players are added to it.
    PawnWorld world{true, Layout()};
    PlayerEntity& player = world.AddHuman("p", GameTeam::Team1, 0);
    PlayerEntity& enemy = world.AddHuman("e", GameTeam::Team2, 1);
    PlayerEntity& mate = world.AddHuman("m", GameTeam::Team1, 2);
    ModeSpawnRules rules;

    void SetUp() override { rules.Initialize(*world.Core); }

    // Turns null into an x where no anchor stands, so a missing choice fails the comparison
    // instead of crashing the test.
    float X(const PlayerSpawnAnchor* anchor) const {
        return anchor != nullptr ? anchor->Position.X : -999.0f;
    }
};

TEST_F(SpawnChoice, TheLightestFreeAnchorWins) {
    ASSERT_EQ(rules.SpawnAnchors().size(), 3u);
    // Each case places the player's (dead) pawn and another live pawn; the expected anchor is the only one
    // without a cost of 50 or more.
    struct Case {
        const char* Name;
        Vector2D Own;
        PlayerEntity* Other;
        Vector2D OtherAt;
        float Expected;
    };
    // In the first case the own pawn spoils 0 and the enemy, 5 away, spoils -60. In the second the
    // enemy at -40 is 20 from -60 but 40 from 0, so 0 stays cheap. In the third the mate stands
    // right on 60, and in the fourth he is 0.5 from -60.
    for (const Case& c :
         {Case{"away from the death spot and an enemy", {0.0f, 0.5f}, &enemy, {-55.0f, 0.5f}, 60.0f},
          Case{"an enemy 20 away weighs, a far one does not", {60.0f, 0.5f}, &enemy, {-40.0f, 0.5f}, 0.0f},
          Case{"an anchor held by a live pawn is filtered", {-60.0f, 0.5f}, &mate, {60.0f, 0.5f}, 0.0f},
          Case{"a mate within 1 weighs", {0.0f, 0.5f}, &mate, {-60.5f, 0.5f}, 60.0f}}) {
        PawnEntity& own = world.MakePawn(player, c.Own);
        // Zero health turns this pawn into a death spot instead of a live pawn holding the anchor.
        own.SetHealth(0.0f);
        PawnEntity& other = world.MakePawn(*c.Other, c.OtherAt);
        EXPECT_EQ(X(rules.GetSpawnPoint(*world.Core, player)), c.Expected) << c.Name;
        // Both pawns go before the next case, or their costs would carry over into it.
        for (PawnEntity* pawn : {&own, &other}) {
            world.Core->Despawn(*pawn);
            pawn->Destroy();
        }
        world.Core->Tick(PawnWorld::Dt);
    }
}

// A sentry as the spawn choice sees it: where it stands and whose it is.
class StubSentry final : public PropEntity<StubSentry, PropEntityNetState>,
                         public ISentryRobot,
                         public IMoveableEntity,
                         public IOwnableEntity {
public:
    PlayerEntity* OwnerPlayer = nullptr;

    WeaponRef SentryWeapon() const override { return nullptr; }
    Vector2D Position() const override { return PropEntity::Position(); }
    bool IsEnabled() const override { return true; }
    Vector2D Velocity() const override { return {}; }
    void AddForce(const Vector2D&) override {}
    PlayerEntity* Owner() override { return OwnerPlayer; }
    void SetOwner(PlayerEntity* owner) override { OwnerPlayer = owner; }
    bool IsOwnedBy(const vireo::IServerClient*) override { return false; }
    void Reset() override {
        // A reused sentry must not carry over the owner of its earlier use.
        OwnerPlayer = nullptr;
        PropEntity::Reset();
    }
};

TEST_F(SpawnChoice, ASentryOffThePlayersSideWeighsLikeAnEnemy) {
    world.AddTemplate<StubSentry>("Sentry");
    const PlayerSpawnAnchor& anchor = *rules.SpawnAnchors().at(1);  // at x 0
    struct Case {
        const char* Name;
        PlayerEntity* Owner;
        float X;
        float Cost;  // on top of the random part, which is below 1
    };
    // The cost falls with the squared distance and is gone at 30: at 5 it is (1 - 25 / 900) * 300,
    // about 291.7.
    const float fiveAway = (1.0f - 25.0f / 900.0f) * 300.0f;
    for (const Case& c :
         {Case{"an enemy's, 5 away", &enemy, 5.0f, fiveAway},
          Case{"without an owner", nullptr, 5.0f, fiveAway}, Case{"a mate's", &mate, 5.0f, 0.0f},
          Case{"the player's own", &player, 5.0f, 0.0f}, Case{"an enemy's, 30 away", &enemy, 30.0f, 0.0f}}) {
        StubSentry& sentry = world.Core->Instantiate<StubSentry>("Sentry");
        // At the anchor's height, so the distance is the x alone.
        sentry.SetPosition({c.X, anchor.Position.Y});
        sentry.SetOwner(c.Owner);
        world.Core->Spawn(sentry);
        const float w = rules.GetSpawnWeight(*world.Core, player, anchor);
        EXPECT_GE(w, c.Cost) << c.Name;
        EXPECT_LT(w, c.Cost + 1.0f) << c.Name;
        world.Core->Despawn(sentry);
        sentry.Destroy();
        world.Core->Tick(PawnWorld::Dt);
    }
}

// A side larger than its anchors spawning at once (four a side on three team anchors): the last one shares
// the lightest of its side's anchors, quietly, rather than a random anchor that may stand among the enemy.
TEST_F(SpawnChoice, EveryAcceptedAnchorHeldSharesTheLightestOne) {
    const auto ownSide = [this](PlayerEntity&, const PlayerSpawnAnchor& anchor, double) {
        return anchor.Position.X <= 0.0f && rules.FilterSpawnPoint(*world.Core, anchor);
    };
    // These two leave no free anchor on the player's side. The mate's anchor is the cheaper one to
    // share, since an enemy stands on the other.
    world.MakePawn(mate, {-60.0f, 0.5f});
    world.MakePawn(enemy, {0.0f, 0.5f});
    // Repeated because the weight has a random part; a single call could hit -60 by luck.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(X(rules.GetSpawnPoint(*world.Core, player, ownSide)), -60.0f);
    EXPECT_FALSE(world.Log.Contains("Failed to locate a spawn point"));
    // The held anchors stay refused when a free one is left.
    EXPECT_EQ(X(rules.GetSpawnPoint(*world.Core, player)), 60.0f);
}

TEST_F(SpawnChoice, AllOccupiedFallsBackToARandomAnchorAndNoAnchorsGiveNone) {
    // Refuses free anchors too, so none is left even for sharing and the random pick is the last
    // resort.
    const auto accept = [](PlayerEntity&, const PlayerSpawnAnchor&, double) { return false; };
    EXPECT_NE(rules.GetSpawnPoint(*world.Core, player, accept), nullptr);
    EXPECT_TRUE(world.Log.Contains("Failed to locate a spawn point for player p (team: 1)"));
    // Not initialized, so it knows no anchors; the answer is then null rather than a fallback.
    ModeSpawnRules empty;
    EXPECT_EQ(empty.GetSpawnPoint(*world.Core, player), nullptr);
    EXPECT_TRUE(world.Log.Contains("Map has no spawns! Players will be unable to spawn correctly"));
}

// Passing the powerup filter is not enough: FuelCell gets through it under DefensiveOnly, yet
// SpawnPickup returns null for it and logs the kind by name.
TEST_F(SpawnChoice, UnsupportedPickupKindsAreRefused) {
    ItemSpawnAnchor anchor;
    anchor.ItemType = static_cast<std::int32_t>(SpawnItemType::FuelCell);
    EXPECT_EQ(rules.SpawnPickup(*world.Core, anchor), nullptr);
    EXPECT_TRUE(world.Log.Contains("Trying to spawn unsupported pickup type FuelCell"));
}

}  // namespace
}  // namespace skyrend::game::test
