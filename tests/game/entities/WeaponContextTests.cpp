/*
 * Steps a weapon context by hand, on a server or a client core, and checks how it turns weapon
 * data into triggers, shots, refills and delays. A fake holder supplies aim, latency and shot
 * numbers, and a fixed random source makes the scatter predictable. The core itself is not ticked:
 * tests move its network time directly, since queued shots come out according to that clock. A
 * weapon's numbers are set before it is handed to Reset, which arms the context with them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/CoreTestSupport.h"
#include "game/core/IRandom.h"
#include "game/entities/BurstTriggerBehavior.h"
#include "game/entities/ChargeTriggerBehavior.h"
#include "game/entities/FullAutoTriggerBehavior.h"
#include "game/entities/WeaponContext.h"

namespace skyrend::game::test {
namespace {

// Equals the ShootInterval of MakeWeapon, so at multiplier 1 a held full-auto trigger fires in
// every step.
constexpr float Dt = 0.25f;

// Answers the context's questions from plain fields that a test may change at any time. Rtt is in
// milliseconds and BackTime in seconds: a round trip of 200 counts as 0.1 s each way.
class FakeHolder final : public IAimingEntity {
public:
    Vector2D Velocity;
    Vector2D Muzzle{1.0f, 2.0f};
    float Aim = 30.0f;
    std::uint8_t LastShotID = 0;
    bool Playable = true;
    float Rtt = 0.0f;
    std::int32_t Queue = 0;
    float BackTime = 0.1f;

    Vector2D HolderVelocity() const override { return Velocity; }
    // The angle goes back through the reference and the position as the result; the weapon is
    // ignored.
    Vector2D GetShootPos(const data::Weapon*, float& angle) override {
        angle = Aim;
        return Muzzle;
    }
    // Increments first, so the first shot of a fresh holder has ID 1.
    std::uint8_t GetNextShotID() override { return ++LastShotID; }
    bool IsOwnedPlayable() const override { return Playable; }
    float RoundTripTime() override { return Rtt; }
    std::int32_t HolderInputQueueCount() const override { return Queue; }
    float RewindInterpolationBackTime() const override { return BackTime; }
};

class FixedRandom final : public IRandom {
public:
    // The middle value gives no scatter and no sway; 0 gives the low end of the range.
    double Value = 0.5;
    void SetSeed(std::uint32_t) override {}
    std::uint32_t NextUInt() override { return 0; }
    std::int32_t NextInt() override { return 0; }
    double NextDouble() override { return Value; }
};

// A full-auto primary weapon firing every step; cases tune the rest.
std::shared_ptr<data::Weapon> MakeWeapon(bool primary = true) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = 7;
    weapon->WeaponTypeID = 1;
    auto type = std::make_shared<data::WeaponType>();
    type->IsPrimary = primary;
    weapon->WeaponType = type;
    weapon->Ammo = 10;
    weapon->ShootAmount = 1;
    weapon->ShootInterval = Dt;
    weapon->ShootCooldown = 0.5f;
    weapon->ShootCooldownDelay = 1.0f;
    weapon->Force = 40.0f;
    weapon->ForceBase = 10.0f;
    return weapon;
}

// A weapon context on a server core (or a client core) with a fake holder, stepped by hand.
struct FiringRange {
    // On a server the core of the match is used directly. A client core is built beside it on the
    // same data, arenas and table, so both kinds see the same content. `core` only points to
    // whichever of the two is in use and owns neither.
    explicit FiringRange(bool server = true) {
        if (server) {
            core = match.Core.get();
        } else {
            clientCore = std::make_unique<SkyrendGameCore>(match.Data, match.Arenas, &client, nullptr, log,
                                                           nullptr, match.Table);
            core = clientCore.get();
        }
        context = std::make_unique<WeaponContext>(*core, holder, rng);
    }

    double Now() const { return core->NetworkTime(); }

    // One step: the button, the update, and every shot that is due.
    std::vector<WeaponQueuedProjectile> Step(bool fire) {
        // The clock moves before the update, so a shot scheduled for the present moment is already
        // due when the queue is drained below. Tests that need exact times or a filled queue call
        // SetFire and Update themselves instead.
        core->Engine().NetworkTime += Dt;
        context->SetFire(fire);
        context->Update(Dt);
        std::vector<WeaponQueuedProjectile> shots;
        WeaponQueuedProjectile shot;
        while (context->DequeueProjectile(shot)) shots.push_back(shot);
        return shots;
    }

    // The order of the members matters: they are destroyed in reverse, so the context goes first,
    // while the core, holder and random source it was built on still exist.
    ServerMatch match;
    FakeClient client;
    RecordingLog log;
    std::unique_ptr<SkyrendGameCore> clientCore;
    SkyrendGameCore* core = nullptr;
    FakeHolder holder;
    FixedRandom rng;
    std::unique_ptr<WeaponContext> context;
};

// A positive ShootCharge wins even though the burst amount is 3. Without it, an amount above one
// gives a burst, and a burst of one is plain full-auto.
TEST(WeaponContextTest, TheWeaponsNumbersChooseTheTrigger) {
    struct Case {
        const char* Name;
        float ShootCharge;
        std::int32_t BurstAmount;
        bool Charge, Burst;
    };
    for (const Case& c : {Case{"charged", 1.0f, 3, true, false}, Case{"burst", 0.0f, 3, false, true},
                          Case{"single burst is full-auto", 0.0f, 1, false, false}}) {
        FiringRange range;
        auto weapon = MakeWeapon();
        weapon->ShootCharge = c.ShootCharge;
        weapon->BurstAmount = c.BurstAmount;
        range.context->Reset(weapon);
        const BaseTriggerBehavior* trigger = range.context->TriggerBehavior();
        EXPECT_EQ(dynamic_cast<const ChargeTriggerBehavior*>(trigger) != nullptr, c.Charge) << c.Name;
        EXPECT_EQ(dynamic_cast<const BurstTriggerBehavior*>(trigger) != nullptr, c.Burst) << c.Name;
        EXPECT_EQ(dynamic_cast<const FullAutoTriggerBehavior*>(trigger) != nullptr, !c.Charge && !c.Burst)
            << c.Name;
        EXPECT_EQ(range.context->AmmoRemaining(), 10) << c.Name;
    }
}

TEST(WeaponContextTest, WithoutAWeaponNothingHappens) {
    FiringRange range;
    // Two ways to end up unarmed: an explicit null weapon, and re-arming while there is none. Both
    // must be harmless.
    range.context->Reset(nullptr);
    range.context->Reset();
    EXPECT_TRUE(range.Step(true).empty());
    EXPECT_EQ(range.context->AmmoRemaining(), 0);
    WeaponQueuedProjectile shot;
    // A stale value put in beforehand. The failed dequeue must overwrite it, so a caller who
    // ignores the result does not fire with old data.
    shot.Force = 3.0f;
    EXPECT_FALSE(range.context->DequeueProjectile(shot));
    EXPECT_EQ(shot.Force, 0.0f);
}

// Several projectiles are spaced by the inaccuracy around the aim: five at 10 degrees run from -20
// to 20, whatever the random value. A single one scatters by (random - 0.5) x 10, so 0.75 gives
// 2.5. Sway shifts the fan by (random - 0.5) x sway x speed: 0.2 x 0.5 x 5 = 0.5, the speed being
// the length of (3, 4).
TEST(WeaponContextTest, ShotsFanEvenlyOrScatterAtRandomAndSwayWithSpeed) {
    struct Case {
        const char* Name;
        std::int32_t Amount;
        double Random;
        float Sway;
        Vector2D Velocity;
        std::vector<float> Offsets;
    };
    const Case cases[] = {
        {"five in a fan", 5, 0.9, 0.0f, {}, {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}},
        {"one at the low end", 1, 0.0, 0.0f, {}, {-5.0f}},
        {"one at random", 1, 0.75, 0.0f, {}, {2.5f}},
        {"a fan swaying with speed 5", 3, 0.7, 0.5f, {3.0f, 4.0f}, {-9.5f, 0.5f, 10.5f}},
    };
    for (const Case& c : cases) {
        FiringRange range;
        auto weapon = MakeWeapon();
        weapon->ShootAmount = c.Amount;
        weapon->ShootInaccuracy = 10.0f;
        weapon->ShootSway = c.Sway;
        range.rng.Value = c.Random;
        range.holder.Velocity = c.Velocity;
        range.context->Reset(weapon);
        const auto shots = range.Step(true);
        ASSERT_EQ(shots.size(), c.Offsets.size()) << c.Name;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(shots[i].AngleOffset, c.Offsets[i], 1e-4f) << c.Name << " #" << i;
            // Each projectile of a fan takes its own ID from the holder, although the whole fan
            // costs one unit of ammunition.
            EXPECT_EQ(shots[i].ShotID, i + 1) << c.Name;
            EXPECT_EQ(shots[i].Force, 40.0f) << c.Name;
            EXPECT_EQ(shots[i].ShootAngle, 30.0f) << c.Name;
            EXPECT_EQ(shots[i].ShootPos, Vector2D(1.0f, 2.0f)) << c.Name;
        }
        EXPECT_EQ(range.context->AmmoRemaining(), 9) << c.Name << ": one unit per trigger shot";
    }
}

// Charging starts at ShootDelay and is full at ShootCharge, both measured from the press: (0.5 -
// 0.25) / (0.75 - 0.25) = 0.5. The force is then 10 + 0.5 x (40 - 10) = 25. If ShootCharge were a
// span added after the delay, the charge would be a third and the force 20.
TEST(WeaponContextTest, ChargedShotsGetTheirForceBetweenBaseAndFull) {
    FiringRange range;
    auto weapon = MakeWeapon();
    weapon->ShootDelay = 0.25f;
    weapon->ShootCharge = 0.75f;
    range.context->Reset(weapon);
    range.Step(true);
    range.Step(true);
    const auto shots = range.Step(false);  // held 0.5 s: half charged
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].Force, 25.0f);
}

struct RefillCase {
    const char* Name;
    bool Primary;
    std::int32_t Ammo;
    float Multiplier, RegenMultiplier;
    bool Overheats;
    // Seconds from the emptying shot until the magazine is full; refills one unit at a time unless it
    // overheated, when it comes back whole at exactly this time.
    float FullAfter;
};

// An emptied primary is blocked for 0.5 x 4 = 2 s and then comes back full; with a single shot it
// waits just the 0.25 s shot interval. A secondary waits 1 s and then gains one unit per 0.5 s, so
// three units take at most 1 + 3 x 0.5 = 2.5 s. In the last case the multipliers 0.5 and 2 cancel
// out, which leaves that time unchanged.
TEST(WeaponContextTest, EmptiedWeaponsOverheatOrRefillUnitByUnit) {
    // ShootCooldown 0.5, ShootCooldownDelay 1, ShootInterval 0.25.
    const RefillCase cases[] = {
        {"primary overheats: cooldown x ammo", true, 4, 1.0f, 1.0f, true, 2.0f},
        {"primary, faster multiplier", true, 4, 0.5f, 1.0f, true, 1.0f},
        {"primary, slower regeneration", true, 4, 1.0f, 1.5f, true, 3.0f},
        {"one-shot primary: the shot interval", true, 1, 1.0f, 1.0f, true, 0.25f},
        {"secondary: delay, then a unit per cooldown", false, 3, 1.0f, 1.0f, false, 2.5f},
        {"one-shot secondary", false, 1, 1.0f, 1.0f, false, 1.5f},
        {"secondary, both multipliers", false, 3, 0.5f, 2.0f, false, 2.5f},
    };
    for (const RefillCase& c : cases) {
        FiringRange range;
        auto weapon = MakeWeapon(c.Primary);
        weapon->Ammo = c.Ammo;
        range.context->Reset(weapon);
        // Both multipliers are set after Reset, because arming with a weapon puts the trigger back
        // to multiplier 1.
        range.context->SetMultiplier(c.Multiplier);
        range.context->SetRegenMultiplier(c.RegenMultiplier);
        // The shot interval is stretched by the multiplier too: hold until the magazine is empty.
        int steps = 0;
        while (range.context->HasAmmo() && steps++ < 100) range.Step(true);
        // The loop above gives up after 100 steps, so a magazine that never empties fails here
        // instead of hanging the test. The refill loop below has a 10 s limit for the same reason.
        ASSERT_EQ(range.context->AmmoRemaining(), 0) << c.Name;
        EXPECT_EQ(range.context->IsOverheated(), c.Overheats) << c.Name;
        // Starts at the emptying shot, because the firing loop ends right after the step that
        // spent the last unit.
        float elapsed = 0.0f;
        std::int32_t previous = 0;
        while (range.context->AmmoRemaining() < c.Ammo && elapsed < 10.0f) {
            range.Step(false);
            elapsed += Dt;
            const std::int32_t now = range.context->AmmoRemaining();
            if (c.Overheats) {
                // An overheated magazine may be empty or full but never in between.
                EXPECT_TRUE(now == 0 || now == c.Ammo) << c.Name << " at " << elapsed;
            } else {
                EXPECT_LE(now - previous, 1) << c.Name << " at " << elapsed;
                EXPECT_FALSE(range.context->IsOverheated()) << c.Name;
            }
            previous = now;
        }
        if (c.Overheats) {
            EXPECT_FLOAT_EQ(elapsed, c.FullAfter) << c.Name;
        } else {
            // The step that ends the wait already counts toward the first unit.
            const float unit = 0.5f * c.Multiplier * c.RegenMultiplier;
            // The refill may finish up to one unit early. For three units of 0.5 s, anything above
            // 2.0 s and up to 2.5 s passes.
            EXPECT_GT(elapsed, c.FullAfter - unit) << c.Name;
            EXPECT_LE(elapsed, c.FullAfter) << c.Name;
        }
        EXPECT_FALSE(range.context->IsOverheated()) << c.Name;
    }
}

// Uses a secondary weapon, since a primary does not refill unit by unit. The second shot comes 1 s
// after the first, just as the wait would end. Three more idle steps make only 0.75 s, so nothing
// is refilled and 3 - 2 = 1 unit is left; the fourth step completes the second.
TEST(WeaponContextTest, EveryShotRestartsTheRegenerationWait) {
    FiringRange range;
    auto weapon = MakeWeapon(false);
    weapon->Ammo = 3;
    range.context->Reset(weapon);
    range.Step(true);  // 2 left; refilling starts 1 s later
    for (int i = 0; i < 3; ++i) range.Step(false);
    EXPECT_FALSE(range.context->IsRecharging());
    range.Step(true);  // the wait ends in this step, and the shot begins it again
    for (int i = 0; i < 3; ++i) range.Step(false);
    EXPECT_FALSE(range.context->IsRecharging());
    EXPECT_EQ(range.context->AmmoRemaining(), 1);
    range.Step(false);
    EXPECT_TRUE(range.context->IsRecharging());
}

// On a client, Wait and SimDelay add up to half the round trip. At 400 ms that is 0.2 s: the
// explosive weapon makes up 0.15 s by simulation, its cap, and waits the other 0.05 s. A server,
// or a holder without input, has neither.
TEST(WeaponContextTest, ClientShotsWaitForTheServerLessACappedSimulationDelay) {
    struct Case {
        const char* Name;
        bool Server;
        bool Playable;
        float Rtt;
        bool Explosive;
        float SimDelay, Wait;
    };
    const Case cases[] = {
        {"200 ms, ordinary", false, true, 200.0f, false, 0.025f, 0.075f},
        {"200 ms, explosive", false, true, 200.0f, true, 0.1f, 0.0f},
        {"400 ms, explosive: capped", false, true, 400.0f, true, 0.15f, 0.05f},
        {"400 ms, ordinary", false, true, 400.0f, false, 0.075f, 0.125f},
        {"server fires at once", true, true, 200.0f, false, 0.0f, 0.0f},
        {"holder without input", false, false, 200.0f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FiringRange range(c.Server);
        range.holder.Rtt = c.Rtt;
        range.holder.Playable = c.Playable;
        auto weapon = MakeWeapon();
        if (c.Explosive) {
            weapon->DamageRadius = 2.0f;
            weapon->HitKnockback = 10.0f;
        }
        range.context->Reset(weapon);
        // A round starting time, set after Reset and before firing, so that ScheduledFireTime - 10
        // is the wait itself.
        range.core->Engine().NetworkTime = 10.0;
        range.context->SetFire(true);
        range.context->Update(Dt);
        WeaponQueuedProjectile shot;
        if (c.Wait > 0.0f) {
            EXPECT_FALSE(range.context->DequeueProjectile(shot)) << c.Name;
            // Just past the due time, to stay clear of rounding. No further Update is needed:
            // dequeuing compares the schedule with the clock by itself.
            range.core->Engine().NetworkTime = 10.0 + c.Wait + 1e-4;
        }
        ASSERT_TRUE(range.context->DequeueProjectile(shot)) << c.Name;
        EXPECT_NEAR(shot.SimDelayTime, c.SimDelay, 1e-5f) << c.Name;
        EXPECT_NEAR(shot.ScheduledFireTime - 10.0, c.Wait, 1e-5) << c.Name;
    }
}

TEST(WeaponContextTest, RewindTimeIsHalfTheRoundTripPlusInterpolationAndTwoSteps) {
    FiringRange range;
    range.holder.Rtt = 200.0f;
    range.holder.Queue = 2;
    range.holder.BackTime = 0.1f;
    const float step = range.core->Timestep();
    EXPECT_NEAR(range.context->GetClientFiringDelay(), 0.1f + 2.0f * step, 1e-6f);
    // One 0.1 is half of the 200 ms round trip and the other is the interpolation time. The firing
    // delay above contains a single 0.1 plus the two steps, so the rewind is longer by exactly 0.1
    // s.
    EXPECT_NEAR(range.context->GetServerRewindTime(), 0.1f + 0.1f + 2.0f * step, 1e-6f);
    range.holder.Playable = false;
    EXPECT_EQ(range.context->GetServerRewindTime(), 0.0f);
    EXPECT_EQ(range.context->GetClientFiringDelay(), 0.0f);
}

TEST(WeaponContextTest, ReceivedAmmoOlderThanTheLastLocalChangeIsIgnored) {
    FiringRange range(false);
    range.context->Reset(MakeWeapon());
    range.core->Engine().NetworkTime = 5.0;
    range.context->SetFire(true);
    range.context->Update(Dt);  // shot at 5.0: 9 left
    // Taking this value would give back the unit just fired, because it was sent before the shot.
    EXPECT_FALSE(range.context->UpdateAmmo(10, 4.9));
    EXPECT_EQ(range.context->AmmoRemaining(), 9);
    // Equal times count as new enough, so on a tie the received value wins.
    EXPECT_TRUE(range.context->UpdateAmmo(6, 5.0));
    EXPECT_EQ(range.context->AmmoRemaining(), 6);
}

// The multiplier lives in two places, the context and its trigger. SetMultiplier writes both,
// while Reset with a weapon returns only the trigger to 1. Four steps then fire four shots.
TEST(WeaponContextTest, ANewWeaponFiresAtMultiplierOneUntilTheMultiplierIsSetAgain) {
    FiringRange range;
    range.context->Reset(MakeWeapon());
    range.context->SetMultiplier(2.0f);
    EXPECT_EQ(range.context->TriggerBehavior()->Multiplier, 2.0f);
    range.context->Reset(MakeWeapon());
    EXPECT_EQ(range.context->TriggerBehavior()->Multiplier, 1.0f);
    EXPECT_EQ(range.context->Multiplier(), 2.0f);  // regeneration keeps the context's value
    int shots = 0;
    for (int i = 0; i < 4; ++i) shots += static_cast<int>(range.Step(true).size());
    EXPECT_EQ(shots, 4);
    range.context->SetMultiplier(2.0f);
    // Re-arming without a weapon argument keeps the trigger's multiplier. The interval is 0.5 s,
    // so four steps fire in the first and third only.
    range.context->Reset();
    shots = 0;
    for (int i = 0; i < 4; ++i) shots += static_cast<int>(range.Step(true).size());
    EXPECT_EQ(shots, 2);
}

TEST(WeaponContextTest, ReArmingRefillsAndClearsOverheatAndQueue) {
    FiringRange range(false);
    // Half of this is 0.2 s, more than the simulation delay covers, and the clock is not moved
    // here, so the single shot stays queued until Reset drops it.
    range.holder.Rtt = 400.0f;  // shots wait in the queue
    auto weapon = MakeWeapon();
    weapon->Ammo = 1;
    range.context->Reset(weapon);
    range.context->SetFire(true);
    range.context->Update(Dt);
    ASSERT_TRUE(range.context->IsOverheated());
    ASSERT_EQ(range.context->QueuedShots(), 1u);
    range.context->Reset();
    EXPECT_FALSE(range.context->IsOverheated());
    EXPECT_EQ(range.context->QueuedShots(), 0u);
    EXPECT_EQ(range.context->AmmoRemaining(), 1);
}

}  // namespace
}  // namespace skyrend::game::test
