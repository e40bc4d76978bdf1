/*
 * Runs a HUD element's enter, exit, fade and scale animations frame by frame in a headless engine
 * and checks the state they leave behind. The fixture sets the tweeners before initialising the
 * element; each test then starts an animation, lets frames pass and reads visibility, alpha,
 * anchored position or scale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/Tweeners.h"
#include "hud/controls/AnimateUIElement.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

constexpr float Dt = 0.1f;

// Counts the Activate calls and passes them on, so a test can tell that no call was made even
// where visibility would look the same.
class Element final : public AnimateUIElement {
public:
    int Activations = 0;
    void Activate(bool show) override {
        ++Activations;
        AnimateUIElement::Activate(show);
    }
};

class AnimateUIElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
        // Set before Initialize, so that the tests find 40 as the starting x and can measure moves
        // from it.
        rect.SetAnchoredPosition({40.0f, 20.0f});
        element = &object.AddComponent<Element>();
        element->CanvasGroup = &object.AddComponent<engine::ui::CanvasGroup>();
        element->ScaleTween = std::make_shared<zarvo::Vector3Tweener>();
        element->Fade = std::make_shared<zarvo::FloatTweener>();
        element->PositionTween = std::make_shared<zarvo::Vector3Tweener>();
        element->Initialize();
    }
    // Frames of the engine with the element ticked in each, as the frame ticker does.
    void Frames(float seconds) {
        // The small margin keeps float rounding from adding a frame: 0.3 seconds gives three
        // steps, at t = 0, 0.1 and 0.2.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Dt) {
            engine->Step(Dt);
            element->Tick();
        }
    }
    engine::Vector2 Anchored() const {
        return object.GetComponent<engine::ui::RectTransform>()->GetAnchoredPosition();
    }

    // Comes before object because members are initialised in declaration order, so the engine
    // exists when Create runs.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("element");
    Element* element = nullptr;
};

TEST_F(AnimateUIElementTest, ItStartsHiddenAndAnExitEndingAtZeroHidesItWithoutWritingTheEndValue) {
    EXPECT_FALSE(element->Visible());
    EXPECT_EQ(element->StartingPosition().x, 40.0f);
    element->Activate(true);
    // The position is an offset from the starting place: x would run from 40 to 140.
    element->Exit({100.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 1.0f}, 0.5f, zarvo::EasingTypes::LinearNone);
    EXPECT_TRUE(element->IsAnimating());
    Frames(0.3f);
    EXPECT_TRUE(element->Visible());
    EXPECT_GT(Anchored().x, 40.0f);
    Frames(0.4f);
    EXPECT_FALSE(element->IsAnimating());
    EXPECT_FALSE(element->Visible());
    // The last running frame's values stay: not quite transparent, not quite at the end.
    EXPECT_GT(element->CanvasGroup->alpha, 0.0f);
    EXPECT_LT(Anchored().x, 140.0f);
}

TEST_F(AnimateUIElementTest, AFadeEndingAboveZeroLeavesItShown) {
    element->Alpha(0.0f, 1.0f, 0.3f, zarvo::EasingTypes::LinearNone);
    Frames(0.5f);
    EXPECT_TRUE(element->Visible());
}

TEST_F(AnimateUIElementTest, EnterScalesOverOneSecondWhateverItsTimeAndComesBackToItsPlace) {
    element->Exit({100.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.2f, zarvo::EasingTypes::LinearNone);
    Frames(0.3f);
    // Asks for 0.1 seconds and linear easing, yet the scale still runs after 0.5 seconds and
    // follows cubic-out: 1 - 0.5^3 = 0.875 at half time, where linear would give 0.5.
    element->Enter({0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.1f, zarvo::EasingTypes::LinearNone);
    EXPECT_TRUE(element->Visible());
    EXPECT_EQ(element->CanvasGroup->alpha, 1.0f);
    EXPECT_EQ(Anchored().x, 40.0f);
    Frames(0.5f);
    EXPECT_TRUE(element->IsAnimating());
    const float half = object.GetTransform().GetLocalScale().x;
    EXPECT_GT(half, 0.5f);  // cubic-out is past half way at half time
    EXPECT_LT(half, 1.0f);
    Frames(0.6f);
    EXPECT_FALSE(element->IsAnimating());
}

TEST_F(AnimateUIElementTest, AnInactiveElementIgnoresEnterAndExitAndAMissingTweenMeansNoAnimation) {
    object.SetActive(false);
    const int activations = element->Activations;
    element->Enter({0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, zarvo::EasingTypes::LinearNone);
    element->Exit({1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, zarvo::EasingTypes::LinearNone);
    EXPECT_FALSE(element->IsAnimating());
    EXPECT_EQ(element->Activations, activations);
    object.SetActive(true);

    // The object is active again, so the missing position tween alone must keep the animation from
    // starting, even though only a scale is asked for.
    element->PositionTween = nullptr;
    element->Scale({0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, zarvo::EasingTypes::LinearNone);
    EXPECT_FALSE(element->IsAnimating());
}

}  // namespace
}  // namespace skyrend::hud
