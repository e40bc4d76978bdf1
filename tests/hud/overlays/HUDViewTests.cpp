/*
 * Wires a HUDView to recording gauges, a fake pawn and hand-fired signals, then checks what the
 * view writes to them. The UI phase, the HUD setting and the in-game menu together decide whether
 * the weapon buttons show. Weapon signals reach the primary or secondary gauge, a carried bomb
 * overrides the secondary, and the pawn's dodges and respawns drive the dodge gauge over engine
 * frames. Fields and signals must be in place before Initialize, while the pawn may be known by
 * then or announced later. The last test takes the signals from a container instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/di/Container.h"
#include "hud/overlays/HUDView.h"
#include "hud/state/GameplayUISignalInstaller.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/QuietAudio.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud {
namespace {

constexpr float Dt = 0.1f;

// Records the last values written. Fill starts at -1, which no test sends, so a gauge the view
// never touched can be told from one set to 0.
struct Gauge final : IChargeGauge {
    float Fill = -1.0f;
    bool Enabled = false;
    void SetFillAmount(float ratio) override { Fill = ratio; }
    void SetEnabled(bool enabled) override { Enabled = enabled; }
};

struct Streak final : IKillStreakDisplay {
    bool Visible = false;
    void SetVisible(bool visible) override { Visible = visible; }
};

class HUDViewTest : public ::testing::Test, public skyrend::test::QuietAudio {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("HUD");
    engine::ui::CanvasGroup& buttons =
        engine::GameObject::Create("buttons").AddComponent<engine::ui::CanvasGroup>();
    Gauge dodge, primary, secondary;
    Streak streak;
    app::AudioEvent readySound = skyrend::test::QuietAudio::Sound("dodge-ready");
    test::FakeViewPawn& pawn = engine::GameObject::Create("pawn").AddComponent<test::FakeViewPawn>();
    std::shared_ptr<online::test::FakeClientService> client =
        std::make_shared<online::test::FakeClientService>();
    HUDView& view = object.AddComponent<HUDView>();

    void SetUp() override {
        view.WeaponButtonsRootCanvas = &buttons;
        view.DodgeCharge = &dodge;
        view.PrimaryCharge = &primary;
        view.SecondaryCharge = &secondary;
        view.KillStreakView = &streak;
        // The sound is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing; a normal one would delete memory that was not allocated by new.
        view.DodgeReadySfx =
            std::shared_ptr<const app::AudioEvent>(&readySound, [](const app::AudioEvent*) {});
        view.AudioService = service;
        view.StateChangeSignal = std::make_shared<GameplayUIStateChangeSignal>();
        view.ShowHUDSignal = std::make_shared<ShowHUDSignal>();
        view.InGameMenuToggledSignal = std::make_shared<InGameMenuToggledSignal>();
        view.LocalPawnCreatedSignal = std::make_shared<online::LocalPawnCreatedSignal>();
        view.UpdateWeaponFillSignal = std::make_shared<input::UpdateWeaponFillSignal>();
        view.WeaponCooldownChangedSignal = std::make_shared<input::WeaponCooldownChangedSignal>();
        view.LocalCarryingBombChangedSignal = std::make_shared<online::LocalCarryingBombChangedSignal>();
        view.SkyrendClientService = client;
    }
    // The time scale is global to the engine, so a test that slows it to 0.5 would otherwise slow
    // the tests after it.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // The pawn is given to the client first because Initialize hooks up a pawn that is already
    // there; one that comes later has to be announced through LocalPawnCreatedSignal.
    void InitializeWithPawn() {
        client->LocalPawn = &pawn;
        view.Initialize();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(Dt);
    }
    // Checks as well as reports: alpha, interactable and blocksRaycasts must change together, and
    // the kill streak must follow them. A mixed state fails the test and returns false. Buttons
    // that were invisible but still blocked raycasts would swallow input meant for what lies
    // behind them.
    bool ButtonsShown() const {
        const bool shown = buttons.alpha == 1.0f && buttons.interactable && buttons.blocksRaycasts;
        const bool hidden = buttons.alpha == 0.0f && !buttons.interactable && !buttons.blocksRaycasts;
        EXPECT_TRUE(shown || hidden) << "the button root is half shown";
        EXPECT_EQ(streak.Visible, shown);
        return shown;
    }
};

TEST_F(HUDViewTest, ButtonsShowOnlyWhileSpawnedWithTheHudSettingOnAndTheMenuClosed) {
    struct Case {
        GameplayUIState phase;
        bool showHUD;
        bool menuOpen;
        bool shown;
    };
    // One row has all three conditions met. The others break one condition each, so no single
    // input can show the buttons by itself.
    const std::vector<Case> cases = {
        {GameplayUIState::Spawned, true, false, true},        {GameplayUIState::Spawned, false, false, false},
        {GameplayUIState::Spawned, true, true, false},        {GameplayUIState::Dead, true, false, false},
        {GameplayUIState::SelectLoadout, true, false, false}, {GameplayUIState::Ghosted, true, false, false},
    };
    view.PerkReadyVfx = &engine::GameObject::Create("perk").AddComponent<engine::ParticleSystem>();
    view.Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(c.phase) << " showHUD " << c.showHUD
                                        << " menu " << c.menuOpen);
        // From the shown state, each input in turn.
        view.ShowHUDSignal->Fire(true);
        view.InGameMenuToggledSignal->Fire(false);
        view.StateChangeSignal->Fire(GameplayUIState::Spawned);
        ASSERT_TRUE(ButtonsShown());
        view.StateChangeSignal->Fire(c.phase);
        view.ShowHUDSignal->Fire(c.showHUD);
        view.InGameMenuToggledSignal->Fire(c.menuOpen);
        EXPECT_EQ(ButtonsShown(), c.shown);
        // The perk effect is hidden through the alpha of its start colour, which must follow the
        // same decision as the buttons.
        EXPECT_EQ(view.PerkReadyVfx->startColor.colorMin.a, c.shown ? 1.0f : 0.0f);
    }
    // Closing the menu after the phase moved on does not bring the buttons back.
    view.StateChangeSignal->Fire(GameplayUIState::Spawned);
    // The menu opens while spawned and closes while dead, so the view has to decide again from the
    // current phase instead of restoring what it showed before the menu opened.
    view.InGameMenuToggledSignal->Fire(true);
    view.StateChangeSignal->Fire(GameplayUIState::Dead);
    view.InGameMenuToggledSignal->Fire(false);
    EXPECT_FALSE(ButtonsShown());
}

TEST_F(HUDViewTest, WeaponFillsAndCooldownsDriveTheGauges) {
    InitializeWithPawn();
    struct Step {
        bool cooldown;  // else an ammo fill
        bool isPrimary;
        float fill;
        bool enabledAfter;
    };
    // The first step expects the enabled state to be kept, which can only be seen if the gauges
    // start out enabled.
    primary.Enabled = secondary.Enabled = true;
    // The steps run in order and build on each other. For the secondary, 0.5 keeps it enabled, 0
    // disables it, and a second 0.5 leaves it disabled, because an ammo fill does not enable a
    // gauge again; a cooldown of 1 does. The last step sends 1.5, which counts as full and reaches
    // the gauge unclamped.
    const std::vector<Step> steps = {
        {false, false, 0.5f, true},   // a positive fill below 1 keeps the enabled state
        {false, false, 0.0f, false},  // exactly 0 disables
        {false, false, 0.5f, false}, {true, false, 0.99f, false},  // a cooldown below 1 disables
        {true, false, 1.0f, true},                                 // a full cooldown enables
        {false, true, 0.0f, false},  {true, true, 0.4f, false},   {true, true, 1.5f, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.cooldown ? "cooldown " : "fill ")
                                        << (s.isPrimary ? "primary " : "secondary ") << s.fill);
        if (s.cooldown) {
            view.WeaponCooldownChangedSignal->Fire(s.isPrimary, s.fill);
        } else {
            view.UpdateWeaponFillSignal->Fire(s.isPrimary, s.fill);
        }
        const Gauge& gauge = s.isPrimary ? primary : secondary;
        EXPECT_EQ(gauge.Fill, s.fill);
        EXPECT_EQ(gauge.Enabled, s.enabledAfter);
    }
}

TEST_F(HUDViewTest, TheBombShowsTheSecondaryGaugeFullAndDroppingItRestoresTheLastValue) {
    InitializeWithPawn();
    view.UpdateWeaponFillSignal->Fire(false, 0.25f);
    // The pawn's flag and the signal are changed together, flag first, so a view that reads either
    // one sees the bomb.
    pawn.CarryingBomb = true;
    view.LocalCarryingBombChangedSignal->Fire(true);
    EXPECT_EQ(secondary.Fill, 1.0f);
    EXPECT_TRUE(secondary.Enabled);

    view.UpdateWeaponFillSignal->Fire(false, 0.0f);       // ignored while carrying
    view.WeaponCooldownChangedSignal->Fire(false, 0.6f);  // remembered, not shown
    EXPECT_EQ(secondary.Fill, 1.0f);
    EXPECT_TRUE(secondary.Enabled);
    view.WeaponCooldownChangedSignal->Fire(true, 0.3f);  // the primary gauge is unaffected by the bomb
    EXPECT_EQ(primary.Fill, 0.3f);

    // The gauge returns to 0.6, the cooldown heard while the bomb was carried, and not to the 0.25
    // from before it. As 0.6 is below 1, the gauge also loses the enabled state the bomb gave it.
    pawn.CarryingBomb = false;
    view.LocalCarryingBombChangedSignal->Fire(false);
    EXPECT_EQ(secondary.Fill, 0.6f);
    EXPECT_FALSE(secondary.Enabled);
}

TEST_F(HUDViewTest, ADodgeRefillsTheDodgeGaugeOverTheRechargeTimeAndARepeatedDodgeRestartsIt) {
    InitializeWithPawn();
    pawn.Dodge();
    EXPECT_EQ(dodge.Fill, 0.0f);
    EXPECT_FALSE(dodge.Enabled);
    Frames(5);
    // Five frames of 0.1 bring the gauge to about half, so a full refill takes about one second.
    // The tolerance allows for one frame more or less.
    EXPECT_NEAR(dodge.Fill, 0.5f, 0.11f);

    pawn.Dodge();  // restart from 0
    EXPECT_EQ(dodge.Fill, 0.0f);
    // 13 frames after the first dodge but 8 after the second. A first refill still running would
    // have filled the gauge and played the ready sound by now, which is why the active sound count
    // must be 0.
    Frames(8);  // the first refill would have ended by now
    EXPECT_LT(dodge.Fill, 1.0f);
    EXPECT_FALSE(dodge.Enabled);
    EXPECT_EQ(service->ActiveCount(), 0);
    // 12 frames after the second dodge, past the one-second refill.
    Frames(4);
    EXPECT_EQ(dodge.Fill, 1.0f);
    EXPECT_TRUE(dodge.Enabled);
    EXPECT_EQ(service->ActiveCount(), 1);  // the ready sound, once
}

TEST_F(HUDViewTest, TheDodgeRefillRunsOnScaledTimeAndARespawnEndsItWithFullGauges) {
    InitializeWithPawn();
    engine::Time::SetTimeScale(0.5f);
    pawn.Dodge();
    // 12 frames are 1.2 seconds of real time but 0.6 at half speed. A refill on unscaled time
    // would already have finished.
    Frames(12);
    EXPECT_LT(dodge.Fill, 1.0f);
    EXPECT_FALSE(dodge.Enabled);

    primary.Fill = secondary.Fill = 0.2f;
    pawn.Respawn();
    for (const Gauge* gauge : {&dodge, &primary, &secondary}) {
        EXPECT_EQ(gauge->Fill, 1.0f);
        EXPECT_TRUE(gauge->Enabled);
    }
    // A marker value: a refill still running would overwrite it. 30 frames at half speed are 1.5
    // scaled seconds, enough for the old refill to end and play its sound.
    dodge.Fill = 0.3f;
    Frames(30);
    EXPECT_EQ(dodge.Fill, 0.3f) << "the stopped refill went on";
    EXPECT_EQ(service->ActiveCount(), 0);
}

TEST_F(HUDViewTest, ALocalPawnAnnouncedLaterGetsTheHandlersAndADodgeWithoutOneLeavesTheGauge) {
    view.Initialize();  // no local pawn yet
    dodge.Fill = 0.7f;
    // The pawn exists but neither the client nor a signal has named it as the local one, so its
    // dodge has no listener in the view.
    pawn.Dodge();
    EXPECT_EQ(dodge.Fill, 0.7f);

    view.LocalPawnCreatedSignal->Fire(&pawn);
    pawn.Dodge();
    EXPECT_EQ(dodge.Fill, 0.0f);

    // The pawn dies one frame into the refill started above. The marker 0.7 therefore checks two
    // things over the next 15 frames: the direct call starts no refill, and the old one no longer
    // writes to the gauge.
    engine::GameObject::Destroy(pawn.GetGameObject());
    Frames(1);
    dodge.Fill = 0.7f;
    view.OnLocalPawnDodged();  // the pawn is gone: nothing to refill
    Frames(15);
    EXPECT_EQ(dodge.Fill, 0.7f);
}

TEST_F(HUDViewTest, ADestroyedViewHearsNothingMore) {
    InitializeWithPawn();
    // The signals are copied out first because the view's own members must not be read once it is
    // destroyed. The copies also keep the signals alive, so firing them would reach any handler
    // the view had left behind.
    auto fill = view.UpdateWeaponFillSignal;
    auto state = view.StateChangeSignal;
    auto showHUD = view.ShowHUDSignal;
    engine::GameObject::Destroy(object);
    Frames(1);
    fill->Fire(true, 0.0f);
    state->Fire(GameplayUIState::Spawned);
    showHUD->Fire(false);
    pawn.Dodge();
    Frames(2);
    EXPECT_EQ(primary.Fill, -1.0f);
    EXPECT_EQ(dodge.Fill, -1.0f);
    // A view that still listened would have set alpha to 0 on ShowHUD false.
    EXPECT_EQ(buttons.alpha, 1.0f);
}

TEST(HUDViewInjectionTest, TheHudInstallerBindsTheSignalsTheViewHears) {
    auto engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    // These three are bound by the test itself; the UI and weapon signals fetched further down
    // come from the installer.
    container.BindSelf<online::LocalPawnCreatedSignal>();
    container.BindSelf<online::LocalCarryingBombChangedSignal>();
    container.BindSelf<online::GameStateChangedSignal>();
    engine::GameObject& hud = engine::GameObject::Create("HUD");
    hud.AddComponent<GameplayUISignalInstaller>().InstallBindings(container);
    Gauge secondary;
    auto& buttons = engine::GameObject::Create("buttons").AddComponent<engine::ui::CanvasGroup>();
    HUDView& view = hud.AddComponent<HUDView>();
    view.SecondaryCharge = &secondary;
    view.WeaponButtonsRootCanvas = &buttons;
    // Injection has to come before Initialize, which needs the signals. Firing through the
    // container below works only if the view was given the same instances the container hands out.
    view.PullInject(container);
    view.Initialize();

    container.Get<GameplayUIStateChangeSignal>()->Fire(GameplayUIState::Spawned);
    container.Get<ShowHUDSignal>()->Fire(false);
    EXPECT_EQ(buttons.alpha, 0.0f);
    container.Get<input::WeaponCooldownChangedSignal>()->Fire(false, 1.0f);
    EXPECT_TRUE(secondary.Enabled);
    container.Get<input::UpdateWeaponFillSignal>()->Fire(false, 0.0f);
    EXPECT_FALSE(secondary.Enabled);
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
