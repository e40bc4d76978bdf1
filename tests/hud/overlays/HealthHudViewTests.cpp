/*
 * Checks the health overlay through three outputs: the Dead flag on its animator, the low-pass
 * cutoff of a real mixer, and image alphas over engine frames. Health signals drive the first two
 * while a round is in progress; a round's start or end, a respawn, spectating and disposal clear
 * them. The dead tint follows the animator's state rather than the health signal.
 * PlayerHealthDisplay is tested separately at the end, with fades of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/overlays/HealthHudView.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"
#include "support/QuietAudio.h"

namespace skyrend::hud {
namespace {

class HealthHudViewTest : public ::testing::Test, public skyrend::test::QuietAudio {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("HealthHud");
    engine::Animator& animator = object.AddComponent<engine::Animator>();
    HealthHudView& view = object.AddComponent<HealthHudView>();
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();

    void SetUp() override {
        animator.SetController(
            skyrend::test::ControllerWith({{"Dead", engine::AnimatorParameterType::Bool}}));
        // Starts disabled, in line with the rule DeadShown checks: the animator is enabled exactly
        // while Dead is set.
        animator.SetEnabled(false);
        view.Animator = &animator;
        view.HealthChangedSignal = std::make_shared<presentation::PlayerHealthChangedSignal>();
        view.LocalPlayerCreated = std::make_shared<online::LocalPawnCreatedSignal>();
        view.GameStateChangedSignal = std::make_shared<online::GameStateChangedSignal>();
        view.GameplayUIStateChangeSignal = std::make_shared<GameplayUIStateChangeSignal>();
        view.AudioService = service;
        // Health is ignored unless the round is running, so the fixture starts with a game mode in
        // progress.
        match->Info.HasGameMode = true;
        match->Info.State = game::GameState::Progress;
        view.Match = match;
    }

    bool DeadShown() const {
        EXPECT_EQ(animator.IsEnabled(), animator.GetBool("Dead"))
            << "the overlay's animator runs only while dead";
        return animator.GetBool("Dead");
    }
    // The health fraction the mixer got, from the low-pass cutoff it drives.
    float Fraction() {
        float cutoff = 0.0f;
        EXPECT_TRUE(audio.Mixer().GetFloat("LowHealthFilter", cutoff));
        // Undoes the mapping from fraction to cutoff, with 600 for no health and 22000 for full. A
        // quarter of health gives 600 + 0.25 * 21400 = 5950, which comes back as 0.25.
        return (cutoff - 600.0f) / (22000.0f - 600.0f);
    }
};

TEST_F(HealthHudViewTest, HealthZeroShowsTheDeadOverlayAndEveryChangeSetsTheMixersHealthFraction) {
    view.Initialize();
    struct Case {
        std::int32_t health, maxHealth;
        bool dead;
        float fraction;
    };
    // Without a maximum the health value alone decides: 0 counts as dead with fraction 0, and
    // anything above 0, here 30, as full.
    const std::vector<Case> cases = {
        {50, 200, false, 0.25f},
        {0, 200, true, 0.0f},
        {200, 200, false, 1.0f},
        // No maximum: no division (it would hand NaN or infinity to the mixer).
        {0, 0, true, 0.0f},
        {30, 0, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " of " << c.maxHealth);
        view.HealthChangedSignal->Fire(c.health, c.maxHealth);
        EXPECT_EQ(DeadShown(), c.dead);
        const float fraction = Fraction();
        EXPECT_FALSE(std::isnan(fraction));
        EXPECT_NEAR(fraction, c.fraction, 1e-4f);
    }
}

TEST_F(HealthHudViewTest, TheDeadTintFadesInWhileDeadAndGoesAtOnceWithTheOverlay) {
    auto& tint = engine::GameObject::Create("DeadTint").AddComponent<engine::ui::Image>();
    tint.SetEnabled(false);
    auto& look = object.AddComponent<DeadOverlayTint>();
    look.Animator = &animator;
    look.Tint = &tint;
    view.Initialize();
    const auto step = [this](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) engine->Step(0.1f);
    };
    // While the player is alive the tint must stay off even though its component is running.
    step(0.1f);
    EXPECT_FALSE(tint.IsEnabled());

    view.HealthChangedSignal->Fire(0, 100);
    step(0.3f);
    ASSERT_TRUE(tint.IsEnabled());
    // Half the alpha after 0.3 seconds means a fade of 0.6 seconds, which is also why one step of
    // 0.1 gives a sixth at the end of the test.
    EXPECT_NEAR(tint.color.a, DeadOverlayTint::ShownAlpha * 0.5f, 1e-3f);
    // 0.9 seconds since the death, past the end of the fade, so the alpha has to stop at
    // ShownAlpha.
    step(0.6f);
    EXPECT_NEAR(tint.color.a, DeadOverlayTint::ShownAlpha, 1e-5f);

    view.HealthChangedSignal->Fire(100, 100);  // respawned: the overlay hides
    step(0.1f);
    EXPECT_FALSE(tint.IsEnabled());
    view.HealthChangedSignal->Fire(0, 100);  // the next death fades in from clear again
    step(0.1f);
    EXPECT_NEAR(tint.color.a, DeadOverlayTint::ShownAlpha / 6.0f, 1e-3f);
}

TEST_F(HealthHudViewTest, TheRoundsStartAndEndResetTheFilterAndIgnoreHealthUntilTheRoundRunsAgain) {
    for (game::GameState state : {game::GameState::Starting, game::GameState::GameOver}) {
        SCOPED_TRACE(static_cast<int>(state));
        view.Initialize();
        // The round change must find something to clear, so the overlay is brought up and the
        // filter lowered first.
        view.HealthChangedSignal->Fire(0, 100);
        ASSERT_TRUE(DeadShown());
        view.GameStateChangedSignal->Fire(state);
        EXPECT_FALSE(DeadShown());
        EXPECT_NEAR(Fraction(), 1.0f, 1e-4f);
        view.HealthChangedSignal->Fire(0, 100);
        EXPECT_FALSE(DeadShown());
        EXPECT_NEAR(Fraction(), 1.0f, 1e-4f);
        view.GameStateChangedSignal->Fire(game::GameState::Progress);
        view.Dispose();
        // The second pass starts from a disposed view, so it gets new signals and the audio
        // service again before Initialize runs.
        view.HealthChangedSignal = std::make_shared<presentation::PlayerHealthChangedSignal>();
        view.GameStateChangedSignal = std::make_shared<online::GameStateChangedSignal>();
        view.AudioService = service;
    }
    // A view made while the round is starting ignores health from the start.
    match->Info.State = game::GameState::Starting;
    // No state signal is fired here, so the view has to read the round's state from the match
    // during Initialize.
    view.Match = match;
    view.Initialize();
    view.HealthChangedSignal->Fire(0, 100);
    EXPECT_FALSE(DeadShown());
}

TEST_F(HealthHudViewTest, ARespawnOrSpectatingRemovesTheOverlayAndDisposalResetsTheFilter) {
    view.Initialize();
    test::FakeViewPawn& pawn = engine::GameObject::Create("pawn").AddComponent<test::FakeViewPawn>();
    // Announcing the pawn is what lets the view hear its respawn.
    view.LocalPlayerCreated->Fire(&pawn);
    view.HealthChangedSignal->Fire(0, 100);
    ASSERT_TRUE(DeadShown());
    pawn.Respawn();
    EXPECT_FALSE(DeadShown());

    view.HealthChangedSignal->Fire(0, 100);
    // The Dead phase must leave the overlay up; Spectating is the phase that removes it.
    view.GameplayUIStateChangeSignal->Fire(GameplayUIState::Dead);
    EXPECT_TRUE(DeadShown());
    view.GameplayUIStateChangeSignal->Fire(GameplayUIState::Spectating);
    EXPECT_FALSE(DeadShown());

    // Lowers the filter to a tenth, so that its return to 1 on Dispose can be seen.
    view.HealthChangedSignal->Fire(10, 100);
    // A copy is kept so the signal can still be fired after Dispose, to show that the view no
    // longer listens.
    auto health = view.HealthChangedSignal;
    view.Dispose();
    EXPECT_NEAR(Fraction(), 1.0f, 1e-4f);
    health->Fire(0, 100);
    pawn.Respawn();
    EXPECT_FALSE(DeadShown());
    EXPECT_NEAR(Fraction(), 1.0f, 1e-4f);
}

TEST_F(HealthHudViewTest, TheHealthImagesFadeOverHalfASecondAndAFadeInRestartsFromZero) {
    std::vector<engine::ui::Graphic*> images;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& image = engine::GameObject::Create("image");
        engine::ui::EnsureRectTransform(image);
        images.push_back(&image.AddComponent<engine::ui::Image>());
    }
    engine::GameObject& holder = engine::GameObject::Create("display");
    holder.SetActive(false);
    PlayerHealthDisplay& display = holder.AddComponent<PlayerHealthDisplay>();
    // The images are assigned while the holder is inactive, so the display wakes with its list
    // already filled.
    display.Images = images;
    holder.SetActive(true);

    // Without a fade the images are disabled at once, before any step.
    display.Hide(false);
    EXPECT_FALSE(images[0]->IsEnabled());
    display.Show(true);
    engine->Step(0.1f);
    EXPECT_TRUE(images[0]->IsEnabled());
    engine->Step(0.1f);
    EXPECT_GT(images[1]->color.a, 0.0f);
    // Two steps are 0.2 of the 0.5-second fade, so the alpha is 0.4 at most.
    EXPECT_LT(images[1]->color.a, 0.5f);
    display.Hide(true);  // fading out from 1
    engine->Step(0.1f);
    engine->Step(0.1f);
    // Two steps down from 1 leave about 0.6. A fade from the alpha reached before, 0.4 at most,
    // would be below 0.5 here.
    EXPECT_GT(images[0]->color.a, 0.5f);
    display.Show(true);  // restarts from 0
    engine->Step(0.1f);
    // One step from 0 gives 0.2 at most, while going on from about 0.6 would fail this check.
    EXPECT_LT(images[0]->color.a, 0.25f);
    // Nine steps, or 0.9 seconds, since Show: the fade is over and the alpha must be exactly 1,
    // with no overshoot.
    for (int i = 0; i < 8; ++i) engine->Step(0.1f);
    EXPECT_FLOAT_EQ(images[0]->color.a, 1.0f);
    EXPECT_FLOAT_EQ(images[1]->color.a, 1.0f);
}

}  // namespace
}  // namespace skyrend::hud
