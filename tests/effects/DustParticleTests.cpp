/*
 * Plays dust puffs on a headless engine and checks which sides show, when a puff finishes and how
 * often it reports that. The fixture builds one controller with a single half-second smoke clip,
 * which the puffs share, and steps time in tenths of a second. Puffs are either assembled by hand
 * with MakeDust or taken from the factory's pool, and their completion handler feeds one shared
 * counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/DustParticle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/AnimatorController.h"
#include "engine/headless/HeadlessBackend.h"

namespace skyrend::presentation {
namespace {

using Effect = DustParticle::ParticleEffectType;

class DustParticleTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::AnimatorController> controller = std::make_shared<engine::AnimatorController>();
    DustParticle* dust = nullptr;
    int completed = 0;
    void OnComplete(DustParticle*) { ++completed; }
    // The handler is bound to the fixture, so completed sums the reports of the puffs registered
    // in a test, not those of one puff.
    void CountCompletions(DustParticle& d) {
        d.OnAnimationCompleteHandler.Add(this, &DustParticleTest::OnComplete);
    }

    void SetUp() override {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        // The config owns its backend through a unique_ptr, so it has to be moved into the engine.
        engine = std::make_unique<engine::Engine>(std::move(config));
        engine::AnimationClip clip;
        clip.name = "Smoke";
        clip.length = 0.5f;
        controller->clips.push_back(clip);
        engine::AnimatorState state;
        state.name = std::string(DustParticle::StateName);
        // The hash is computed from the same name the state carries, so the two agree if StateName
        // changes.
        state.hash = engine::AnimatorHash(state.name);
        // An index into controller->clips: 0 is the smoke clip pushed just above.
        state.clip = 0;
        controller->states.push_back(state);
    }
    DustParticle& MakeDust() {
        engine::GameObject& object = engine::GameObject::Create("dust");
        DustParticle& d = object.AddComponent<DustParticle>();
        // Each side is a child object with its own renderer and animator, and the child's name
        // decides which pair of the puff's fields it fills.
        for (const char* side : {"left", "right"}) {
            engine::GameObject& child = engine::GameObject::Create(side);
            child.GetTransform().SetParent(&object.GetTransform(), false);
            auto& renderer = child.AddComponent<engine::SpriteRenderer>();
            auto& animator = child.AddComponent<engine::Animator>();
            animator.SetController(controller);
            (std::string(side) == "left" ? d.LeftRenderer : d.RightRenderer) = &renderer;
            (std::string(side) == "left" ? d.LeftAnimator : d.RightAnimator) = &animator;
        }
        CountCompletions(d);
        return d;
    }
    void Frames(int n) {
        // One step is 0.1 s, so the 0.5 s clip lasts about five steps.
        for (int i = 0; i < n; ++i) engine->Step(0.1f);
    }
};

TEST_F(DustParticleTest, EachSideShowsItsSpritesAndThePuffEndsOnceAfterItsClip) {
    struct Case {
        Effect type;
        bool left;
        bool right;
    };
    for (const Case c :
         {Case{Effect::Left, true, false}, Case{Effect::Right, false, true}, Case{Effect::Air, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Puffs of earlier cases are not destroyed and report to the same counter, so it starts
        // again from zero for each case.
        completed = 0;
        DustParticle& d = MakeDust();
        Frames(1);
        d.ShowEffect(c.type);
        EXPECT_EQ(d.LeftRenderer->IsEnabled(), c.left);
        EXPECT_EQ(d.RightRenderer->IsEnabled(), c.right);
        EXPECT_EQ(d.LeftAnimator->IsEnabled(), c.left);
        EXPECT_EQ(d.RightAnimator->IsEnabled(), c.right);
        // Four steps reach 0.4 s, short of the clip's end; the three below reach 0.7 s, past it.
        Frames(4);
        EXPECT_FALSE(d.IsFinished());
        Frames(3);
        EXPECT_TRUE(d.IsFinished());
        // For Air two animators play the clip to its end, yet the puff must report once.
        EXPECT_EQ(completed, 1);
        // Another 0.5 s, a full clip length, in which a repeated end would raise the count.
        Frames(5);
        EXPECT_EQ(completed, 1);
    }
    // Three puffs share one controller: its clip carries one end event.
    ASSERT_EQ(controller->clips[0].Events().size(), 1u);
    EXPECT_EQ(controller->clips[0].Events()[0].functionName, "ToggleSprite");
    EXPECT_FLOAT_EQ(controller->clips[0].Events()[0].time, 0.5f);
}

TEST_F(DustParticleTest, WithoutAllFourReferencesNothingPlays) {
    DustParticle& d = MakeDust();
    // One missing reference is enough to stop the whole effect, even though the left side is still
    // complete.
    d.RightAnimator = nullptr;
    Frames(1);
    d.ShowEffect(Effect::Air);
    // Ten steps are 1 s, twice the clip's length, so a puff that had started would have reported
    // by now.
    Frames(10);
    EXPECT_FALSE(d.IsPlayed());
    EXPECT_EQ(completed, 0);
}

TEST_F(DustParticleTest, ThePoolsOwnPuffHasBothSidesAndPlaysOneOfThemToItsEnd) {
    DustParticleFactory pool(&DustParticleTemplate(), 2);
    DustParticle* puff = pool.Spawn();
    ASSERT_NE(puff, nullptr);
    // An assertion, not an expectation, because the lines below dereference these four pointers.
    ASSERT_TRUE(puff->LeftRenderer && puff->RightRenderer && puff->LeftAnimator && puff->RightAnimator);
    EXPECT_FALSE(puff->LeftRenderer->IsEnabled() || puff->RightRenderer->IsEnabled()) << "off until played";
    ASSERT_NE(puff->LeftRenderer->GetSprite(), nullptr);
    // The content gives its animators the smoke controller.
    puff->LeftAnimator->SetController(controller);
    puff->RightAnimator->SetController(controller);
    CountCompletions(*puff);
    Frames(1);
    puff->ShowEffect(Effect::Right);
    EXPECT_FALSE(puff->LeftRenderer->IsEnabled());
    EXPECT_TRUE(puff->RightRenderer->IsEnabled());
    Frames(7);
    EXPECT_TRUE(puff->IsFinished());
    EXPECT_EQ(completed, 1);
    pool.Despawn(puff);
}

}  // namespace
}  // namespace skyrend::presentation
