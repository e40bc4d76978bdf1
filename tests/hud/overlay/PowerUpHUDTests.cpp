// The power-up icons: activation, countdown and exit of an icon, the width the row reports for the chat,
// and which HUD phases and answers remove which power-ups.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "foundation/util/LUTUtility.h"
#include "game/entities/SpawnItemType.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/overlay/PowerUpHUD.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using State = PowerUpHUDElement::State;

// Builds the row from the shipped layout and drives it by direct calls. Time passes only through
// Advance on a single icon, so the others stand still unless a test advances them too.
class PowerUpHUDTest : public ::testing::Test {
protected:
    // The width recorder is attached before Initialize so that no report is missed. The Spawned
    // phase comes last because pickups are ignored in other phases.
    void SetUp() override {
        hud = PowerUpHudInstaller::Build(root, HudLayouts::Own());
        ASSERT_NE(hud, nullptr);
        hud->OccupiedWidthChangedSignal = width;
        width->Register(&widths, &Widths::On);
        hud->Initialize();
        hud->OnGameplayUIStateChanged(GameplayUIState::Spawned);
    }
    void TearDown() override {
        // A failed assertion in SetUp still leads here, possibly with no row built.
        if (hud != nullptr) hud->Dispose();
    }

    PowerUpHUDElement& Icon(PowerUpType type) { return *hud->Element(type); }
    void Pickup(game::SpawnItemType type, std::int16_t seconds) {
        hud->OnPickupDespawned(online::PickupDespawnInfo(nullptr, type, true, {}, seconds));
    }
    // Advances in quarter-second steps, so expiry falls on a step as it would on a frame. The
    // small margin keeps rounding from adding a step: 15 seconds are exactly 60 steps.
    void Advance(PowerUpType type, float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f) Icon(type).Advance(0.25f);
    }

    struct Widths {
        std::vector<float> Seen;
        void On(const float& width) { Seen.push_back(width); }
    } widths;
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& root = engine::GameObject::Create("hud");
    PowerUpHUD* hud = nullptr;
    std::shared_ptr<online::PowerUpHUDOccupiedSpaceChangedSignal> width =
        std::make_shared<online::PowerUpHUDOccupiedSpaceChangedSignal>();
};

// Follows one icon from pickup to inactive. The width is reported twice: when the icon appears,
// and when its one-second exit has ended, not when the time runs out.
TEST_F(PowerUpHUDTest, ADoubleDamagePickupCountsDownThenExitsAndGivesItsWidthBackASecondLater) {
    Pickup(game::SpawnItemType::DoubleDamage, 15);
    EXPECT_EQ(widths.Seen, std::vector<float>{85.0f});
    PowerUpHUDElement& icon = Icon(PowerUpType::DoubleDamage);
    // 15 - 0.016 leaves 14.984 seconds, which is cut to 0:14.
    icon.Advance(0.016f);
    EXPECT_EQ(icon.CounterText->GetText(), "0:14") << "cut to whole seconds from the first frame";
    // Together with the first 0.016 this makes 15.016 seconds, so the time runs out in the last
    // step and the exit has only just begun. The two half seconds below then complete it.
    Advance(PowerUpType::DoubleDamage, 15.0f);
    EXPECT_EQ(icon.CurrentState(), State::Deactivating) << "expired";
    EXPECT_TRUE(icon.Animator->GetBool("DeactivateNegative"));
    icon.Advance(0.5f);
    EXPECT_EQ(icon.CurrentState(), State::Deactivating);
    icon.Advance(0.5f);
    EXPECT_EQ(icon.CurrentState(), State::Inactive);
    EXPECT_EQ(widths.Seen, (std::vector<float>{85.0f, 0.0f}));
}

// Each icon adds 85 to the width, so two give 170. A repeated pickup must leave that total alone
// both while the icon runs and while it is leaving.
TEST_F(PowerUpHUDTest, ASecondPickupChangesNothingWhileActiveAndRestartsOneOnItsWayOutWithoutMoreWidth) {
    Pickup(game::SpawnItemType::Invisibility, 10);
    Pickup(game::SpawnItemType::DoubleDamage, 10);
    EXPECT_EQ(widths.Seen, (std::vector<float>{85.0f, 170.0f}));
    // 4.01 seconds in all leave 5.99 of the 10, shown as 0:05. A restart at the second pickup
    // would show 0:09, and adding the times 0:15.
    Icon(PowerUpType::DoubleDamage).Advance(4.0f);
    Pickup(game::SpawnItemType::DoubleDamage, 10);
    Icon(PowerUpType::DoubleDamage).Advance(0.01f);
    EXPECT_EQ(Icon(PowerUpType::DoubleDamage).CounterText->GetText(), "0:05")
        << "neither restarted nor extended";

    hud->RemovePowerUp(PowerUpType::DoubleDamage, PowerUpDeactivationReason::Fail);
    ASSERT_EQ(Icon(PowerUpType::DoubleDamage).CurrentState(), State::Deactivating);
    // The icon is still in its exit and has not given its width back, so starting it again needs
    // no new report.
    Pickup(game::SpawnItemType::DoubleDamage, 10);
    EXPECT_EQ(Icon(PowerUpType::DoubleDamage).CurrentState(), State::ActiveOrActivating) << "started again";
    EXPECT_EQ(widths.Seen, (std::vector<float>{85.0f, 170.0f})) << "the width stays";
    EXPECT_EQ(hud->ActivePowerUpCount(), 2);
}

// Runs both icons into each way of ending and compares which of them leave. Only death treats the
// two differently.
TEST_F(PowerUpHUDTest, DeathKeepsTheBountyTheRoundsEndAndSpectatingRemoveAllAndPickupsCountOnlyWhileSpawned) {
    struct Case {
        GameplayUIState Phase;  // none: spectating granted
        bool Spectate;
        State DoubleDamage, Bounty;
    };
    const std::vector<Case> cases{
        {GameplayUIState::Dead, false, State::Deactivating, State::ActiveOrActivating},
        {GameplayUIState::RoundOver, false, State::Deactivating, State::Deactivating},
        {GameplayUIState::Spawned, true, State::Deactivating, State::Deactivating},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Phase));
        hud->OnGameplayUIStateChanged(GameplayUIState::Spawned);
        // Two seconds are more than the one-second exit, so both icons are inactive again before
        // the next pickup.
        for (PowerUpType type : {PowerUpType::DoubleDamage, PowerUpType::Bounty}) {
            Icon(type).Advance(2.0f);  // any exit from the last case ends
        }
        Pickup(game::SpawnItemType::DoubleDamage, 30);
        hud->OnBountyAvailable(nullptr, 1, 0.0, 0);  // no total duration: endless
        // The counter text is written by Advance, so a short step is needed before it can be read.
        Icon(PowerUpType::Bounty).Advance(0.1f);
        EXPECT_EQ(Icon(PowerUpType::Bounty).CounterText->GetText(), PowerUpHUDElement::InfinityText);
        if (c.Spectate) {
            hud->OnSpectateRequestGranted();
        } else {
            hud->OnGameplayUIStateChanged(c.Phase);
        }
        EXPECT_EQ(Icon(PowerUpType::DoubleDamage).CurrentState(), c.DoubleDamage);
        EXPECT_EQ(Icon(PowerUpType::Bounty).CurrentState(), c.Bounty);
        // The row's visibility is separate from the icons' states: after death the bounty stays
        // active in a row with alpha 0, and after a granted spectate request the row stays visible
        // while its icons leave.
        EXPECT_FLOAT_EQ(hud->RowGroup->alpha,
                        c.Spectate || c.Phase == GameplayUIState::Spawned ? 1.0f : 0.0f);
    }
    // A pickup taken in another phase is not shown later.
    hud->OnGameplayUIStateChanged(GameplayUIState::Dead);
    Icon(PowerUpType::Invisibility).Advance(2.0f);
    // Taken while dead, so it is dropped at once: the icon stays inactive.
    Pickup(game::SpawnItemType::Invisibility, 10);
    EXPECT_EQ(Icon(PowerUpType::Invisibility).CurrentState(), State::Inactive);
}

// The remaining time is the expiration minus the network time, and it has to be brought into range
// before it becomes whole seconds for the counter.
TEST_F(PowerUpHUDTest, ABountyTimeOffTheNetworkThatIsNotANumberOrOutOfRangeCountsWithinRange) {
    struct Case {
        double Expiration;
        std::string Counter;
        State After;  // a second later: one with no time left has gone
    };
    // Not-a-number and the hugely negative time both count as no time left. The hugely positive
    // one is held at a billion seconds, and its text is built with the same utility so that the
    // format need not be repeated here.
    const std::vector<Case> cases{
        {std::numeric_limits<double>::quiet_NaN(), "0:00", State::Inactive},
        {1.0e300, zarvo::LUTUtility::GetMinuteAndSecondsString(1'000'000'000), State::ActiveOrActivating},
        {-1.0e300, "0:00", State::Inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expiration);
        Icon(PowerUpType::Bounty).Advance(2.0f);  // the last case's exit ends
        // The bounty of the second case is still running after the advance above, so it is removed
        // explicitly, and the next two seconds let that exit finish.
        hud->RemovePowerUp(PowerUpType::Bounty, PowerUpDeactivationReason::Fail);
        Icon(PowerUpType::Bounty).Advance(2.0f);
        hud->NetworkTime = [] { return 100.0; };
        // The total of 30 is not zero, so the bounty counts as timed and not as endless. With the
        // clock fixed at 100, the expiration alone sets the time left.
        hud->OnBountyAvailable(nullptr, 1, c.Expiration, 30);
        // A step of zero length writes the counter without using up time. With nothing left it
        // also begins the exit, which is why one more second is enough to reach Inactive.
        Icon(PowerUpType::Bounty).Advance(0.0f);
        EXPECT_EQ(Icon(PowerUpType::Bounty).CounterText->GetText(), c.Counter);
        Icon(PowerUpType::Bounty).Advance(1.0f);
        EXPECT_EQ(Icon(PowerUpType::Bounty).CurrentState(), c.After);
    }
}

}  // namespace
}  // namespace skyrend::hud
