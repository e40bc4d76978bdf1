/*
 * Plays scripted button sequences on the full-auto, burst and charge triggers in quarter-second
 * steps and compares the queued shots, by step and charge, with lists worked out by hand. A fake
 * magazine supplies ammunition and a starting delay, and its count shows what the trigger spent.
 * Most tests go through a table runner that builds a fresh magazine and trigger per case, so no
 * timer or charge carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entities/BurstTriggerBehavior.h"
#include "game/entities/ChargeTriggerBehavior.h"
#include "game/entities/FullAutoTriggerBehavior.h"

namespace skyrend::game {
namespace {

// A magazine the triggers draw from.
class Magazine final : public IAmmoSource {
public:
    explicit Magazine(int ammo = 100, float delay = 0.0f) : Ammo(ammo), Delay(delay) {}
    bool HasAmmo() const override { return Ammo > 0; }
    // Has no floor: a trigger that fires without asking HasAmmo drives the count below zero, and
    // the ammunition check in ExpectShots then fails.
    void ConsumeAmmo() override { --Ammo; }
    float ShotTimerDelay() const override { return Delay; }
    void SetShotTimerDelay(float seconds) override { Delay = seconds; }

    int Ammo;
    float Delay;
};

// Equality compares the charge exactly, which works because the expected charges (0, 0.5, 1) and
// the step length are exact in binary.
struct Shot {
    int Step;
    float Charge;
    bool operator==(const Shot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shot& shot) {
    return out << "{step " << shot.Step << ", charge " << shot.Charge << "}";
}

constexpr float Dt = 0.25f;  // binary-exact steps keep the timers exact

// Plays one button state per character (F held, C held with fire-cancel, x fire-cancel only, . released)
// and lists the shots queued at each step.
std::vector<Shot> Play(BaseTriggerBehavior& trigger, const std::string& buttons) {
    std::vector<Shot> shots;
    for (int step = 0; step < static_cast<int>(buttons.size()); ++step) {
        const char b = buttons[static_cast<std::size_t>(step)];
        // Both states are set before Update, so a press in step 0 can already fire in step 0.
        // Draining after each update ties a shot to its step and keeps the queue from filling up.
        trigger.SetFiringState(b == 'F' || b == 'C');
        trigger.SetFireCancellingState(b == 'C' || b == 'x');
        trigger.Update(Dt);
        float charge = 0.0f;
        while (trigger.DequeueProjectile(charge)) shots.push_back({step, charge});
    }
    return shots;
}

struct TriggerCase {
    const char* Name;
    int Ammo;
    float ShotTimerDelay;
    std::string Buttons;
    std::vector<Shot> Expected;
};

// Plays every case on a fresh trigger of kind T set up by `tune`; each shot spends one unit.
template <class T, std::size_t N, class Tune>
void ExpectShots(const TriggerCase (&cases)[N], Tune tune) {
    for (const TriggerCase& c : cases) {
        Magazine magazine(c.Ammo, c.ShotTimerDelay);
        T trigger(magazine);
        tune(trigger);
        // Comes after `tune`, so that whatever Reset prepares is based on the tuned settings
        // rather than the defaults.
        trigger.Reset();
        EXPECT_EQ(Play(trigger, c.Buttons), c.Expected) << c.Name;
        // Also catches ammunition spent without a shot, for example by a charge that was
        // cancelled.
        EXPECT_EQ(magazine.Ammo, c.Ammo - static_cast<int>(c.Expected.size())) << c.Name;
    }
}

// An interval of 0.5 s is two steps, hence shots at 0, 2 and 4. With a 0.5 s delay the press step
// counts too, so the first shot comes in step 1; the new press in step 4 starts the delay again
// and has no time left to fire.
TEST(TriggerBehaviorTest, FullAutoFiresOncePerIntervalWhileHeld) {
    const TriggerCase cases[] = {
        {"held", 100, 0.0f, "FFFFF", {{0, 1}, {2, 1}, {4, 1}}},
        {"cancel holds fire", 100, 0.0f, "CCFF", {{2, 1}}},
        {"runs dry", 1, 0.0f, "FFFFF", {{0, 1}}},
        {"reaction delay after each press", 100, 0.5f, "FFF.F", {{1, 1}}},
        {"released", 100, 0.0f, "F..F", {{0, 1}, {3, 1}}},
    };
    ExpectShots<FullAutoTriggerBehavior>(cases, [](FullAutoTriggerBehavior& t) { t.FiringInterval = 0.5f; });
}

// Three shots one step apart end at step 2. The next burst needs 0.25 + 0.5 = 0.75 s, three steps,
// and so begins at step 5.
TEST(TriggerBehaviorTest, BurstFinishesAfterReleaseAndRestsBetweenBursts) {
    const TriggerCase cases[] = {
        {"released after the first shot", 100, 0.0f, "F.......", {{0, 1}, {1, 1}, {2, 1}}},
        {"held: next burst after interval plus burst interval",
         100,
         0.0f,
         "FFFFFFFF",
         {{0, 1}, {1, 1}, {2, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {"running dry ends the burst", 2, 0.0f, "FFFF", {{0, 1}, {1, 1}}},
        {"cancelled before it began", 100, 0.0f, "CC..", {}},
    };
    ExpectShots<BurstTriggerBehavior>(cases, [](BurstTriggerBehavior& t) {
        t.FiringInterval = 0.25f;
        t.BurstAmount = 3;
        t.BurstInterval = 0.5f;
    });
}

TEST(TriggerBehaviorTest, BurstMultiplierStretchesBothIntervals) {
    Magazine magazine;
    BurstTriggerBehavior trigger(magazine);
    trigger.FiringInterval = 0.25f;
    trigger.BurstAmount = 2;
    trigger.BurstInterval = 0.25f;
    // The multiplier scales time, not rate: a larger value means slower fire.
    trigger.Multiplier = 2.0f;
    // Shots 0.5 apart within a burst, then 0.5 + 0.5 to the next one.
    EXPECT_EQ(Play(trigger, "FFFFFFFF"), (std::vector<Shot>{{0, 1}, {2, 1}, {6, 1}}));
}

// The shot belongs to the release step. "FFF." is held 0.75 s, so its charge is (0.75 - 0.5) /
// (1.0 - 0.5) = 0.5. Exactly the minimum still fires, with charge 0.
TEST(TriggerBehaviorTest, ChargeFiresOnReleaseWithTheChargeReached) {
    // MinCharge 0.5, MaxCharge 1.0: the charge grows from 0 at 0.5 s held to 1 at 1 s.
    const TriggerCase cases[] = {
        {"released below the minimum", 100, 0.0f, "F...", {}},
        {"released at the minimum", 100, 0.0f, "FF..", {{2, 0.0f}}},
        {"released halfway", 100, 0.0f, "FFF.", {{3, 0.5f}}},
        {"released beyond the maximum", 100, 0.0f, "FFFFFF.", {{6, 1.0f}}},
        {"cancel while charging discards", 100, 0.0f, "FFCC.", {}},
        {"release while cancelling discards", 100, 0.0f, "FFFx", {}},
        {"no ammunition", 0, 0.0f, "FFF.", {}},
    };
    ExpectShots<ChargeTriggerBehavior>(cases, [](ChargeTriggerBehavior& t) {
        t.MinCharge = 0.5f;
        t.MaxCharge = 1.0f;
        t.FiringInterval = 0.25f;
    });
}

TEST(TriggerBehaviorTest, ChargeGoesOffByItselfAtTheLongestHold) {
    Magazine magazine;
    ChargeTriggerBehavior trigger(magazine);
    trigger.MinCharge = 0.5f;
    trigger.MaxCharge = 1.0f;
    // The fourth held step reaches 1.0 s, so the shot leaves in step 3 with the button still down.
    // With this limit left at its default, the previous test holds for six steps and fires on
    // release only.
    trigger.MaxRelease = 1.0f;
    trigger.FiringInterval = 0.25f;
    const std::vector<Shot> shots = Play(trigger, "FFFFF.");
    ASSERT_EQ(shots, (std::vector<Shot>{{3, 1.0f}}));  // the release after it finds nothing charged
    EXPECT_EQ(magazine.Ammo, 99);
}

// In "F.FFF." the first press lasts 0.25 s, under the doubled minimum of 0.5 s, and is dropped.
// The second lasts 0.75 s and gives 0.5; had the first press carried over, the total of 1 s would
// give a full charge.
TEST(TriggerBehaviorTest, ChargeTimesFollowTheirSpanAndTheMultiplier) {
    struct Case {
        const char* Name;
        float MinCharge, MaxCharge, Multiplier;
        std::string Buttons;
        std::vector<Shot> Expected;
    };
    const Case cases[] = {
        // Rather than 0/0 charges, a span of zero fires full shots.
        {"no charging span is full", 0.25f, 0.25f, 1.0f, "F.", {{1, 1.0f}}},
        {"the multiplier scales both times: minimum 0.5 s, full at 1 s",
         0.25f,
         0.5f,
         2.0f,
         "F.FFF.",
         {{5, 0.5f}}},
    };
    for (const Case& c : cases) {
        Magazine magazine;
        ChargeTriggerBehavior trigger(magazine);
        trigger.MinCharge = c.MinCharge;
        trigger.MaxCharge = c.MaxCharge;
        trigger.Multiplier = c.Multiplier;
        EXPECT_EQ(Play(trigger, c.Buttons), c.Expected) << c.Name;
    }
}

TEST(TriggerBehaviorTest, UndrainedShotsStayBounded) {
    // Holds far more than 100 updates can spend at one shot each, so the queue limit is what stops
    // the count, not an empty magazine.
    Magazine magazine(1000);
    FullAutoTriggerBehavior trigger(magazine);
    trigger.SetFiringState(true);
    for (int i = 0; i < 100; ++i) trigger.Update(Dt);
    int queued = 0;
    float charge = 0.0f;
    while (trigger.DequeueProjectile(charge)) ++queued;
    EXPECT_EQ(queued, static_cast<int>(BaseTriggerBehavior::MaxQueuedShots));
}

TEST(TriggerBehaviorTest, DummySourceNeverRunsDry) {
    DummyAmmoSource source;
    for (int i = 0; i < 1000; ++i) source.ConsumeAmmo();
    EXPECT_TRUE(source.HasAmmo());
}

}  // namespace
}  // namespace skyrend::game
