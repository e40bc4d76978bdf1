/*
 * Steps one director by hand through a whole playback, with an activation track on a second object
 * and a curve track that writes to a local. Time advances through Update on the animation system
 * given to the director, so the expectations follow from the steps before them. The stop counter
 * tells a pause, which leaves it alone, from the two ways of reaching the end.
 */
#include <gtest/gtest.h>

#include "engine/animation/PlayableDirector.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

TEST(PlayableDirectorTest, PlaysActivatesEvaluatesAndStops) {
    Engine engine;
    AnimationSystem system;
    GameObject& host = GameObject::Create("PackOpening");
    GameObject& flash = GameObject::Create("Flash");
    flash.SetActive(false);
    PlayableDirector& director = host.AddComponent<PlayableDirector>(&system);
    director.SetDuration(2.0);
    director.AddActivationTrack(flash, 0.5, 1.5);
    float glow = -1.0f;
    director.AddCurveTrack(AnimationCurve::Linear(0, 0, 2, 1), [&](float v) { glow = v; });
    int stops = 0;
    director.stopped.Add([&](PlayableDirector&) { ++stops; });

    director.Play();
    system.Update(0.6f, 0.6f);
    EXPECT_TRUE(flash.ActiveSelf());
    EXPECT_NEAR(glow, 0.3f, 1e-5f);
    EXPECT_NEAR(director.Time(), 0.6, 1e-6);

    director.Pause();
    system.Update(1.0f, 1.0f);
    EXPECT_NEAR(director.Time(), 0.6, 1e-6);
    director.Play();
    // Time goes from 0.6 to 1.6, past the 1.5 end of the activation span yet short of the 2.0
    // duration.
    system.Update(1.0f, 1.0f);
    EXPECT_FALSE(flash.ActiveSelf());
    EXPECT_LT(director.Time(), director.Duration());
    EXPECT_EQ(stops, 0);

    director.JumpToEnd();  // a tap skips the rest
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(glow, 1.0f);
    EXPECT_EQ(director.State(), PlayState::Stopped);

    director.Play();  // from the start again, then runs out by itself
    EXPECT_DOUBLE_EQ(director.Time(), 0.0);
    // The 2.5 step overshoots, and time is held at the 2.0 duration.
    system.Update(2.5f, 2.5f);
    EXPECT_EQ(stops, 2);
    EXPECT_DOUBLE_EQ(director.Time(), 2.0);
}

}  // namespace
}  // namespace engine::test
