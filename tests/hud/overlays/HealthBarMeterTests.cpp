/*
 * Drives a HealthBarMeter built by hand and reads its sliders, colours and scale. SetHealth and
 * SetShields set the targets and Step moves the animations towards them, while hit age is measured
 * on a separate clock the tests advance themselves. The tests go through the fill layout, the
 * drain after a hit, a zero maximum, when an enemy's bar is visible, the low-health pulse, the
 * stencil material, and the handing back of the bar.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/logging/GlobalLogger.h"
#include "hud/overlays/HealthBarMeter.h"
#include "hud/state/HudStateTestSupport.h"
#include "rendering/RenderIds.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// Moves only when a test changes Now. Bar->Step(dt) does not advance it, so a test can age a hit
// by 3 seconds without running 3 seconds of animation. Both times return the same value, so it
// does not matter which one the meter reads.
class ManualClock final : public presentation::IPresentationClock {
public:
    double Now = 100.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

constexpr float BarWidth = 2.0f;
constexpr float CanvasScale = 0.01f;

class HealthBarMeterTest : public ::testing::Test {
protected:
    HealthBarMeterTest() {
        engine::GameObject& object = engine::GameObject::Create("HealthBar");
        // Inactive while the parts are created and assigned, so the meter does not wake with null
        // sliders; it is activated at the end of the constructor.
        object.SetActive(false);
        // As on a pawn: the meter's canvas scaled from canvas units to world units.
        object.GetTransform().SetLocalScale({CanvasScale, CanvasScale, 1.0f});
        engine::ui::EnsureRectTransform(object);
        bar = &object.AddComponent<HealthBarMeter>();
        bar->_canvas = &object.AddComponent<engine::ui::Canvas>();
        engine::GameObject& frame = Child(object, "Bar");
        bar->_barTransform = frame.GetComponent<engine::ui::RectTransform>();
        // The width of a bar without shields, against which the tests measure every wider one.
        bar->_barTransform->SetSizeWithCurrentAnchors(0, BarWidth);
        bar->_tweenSlider = &Child(frame, "Drain").AddComponent<engine::ui::Slider>();
        bar->_shieldSlider = &Child(frame, "Shield").AddComponent<engine::ui::Slider>();
        bar->_superShieldSlider = &Child(frame, "SuperShield").AddComponent<engine::ui::Slider>();
        bar->_healthSlider = &Child(frame, "Health").AddComponent<engine::ui::Slider>();
        bar->_healthFillImage = &Child(frame, "HealthFill").AddComponent<engine::ui::Image>();
        bar->_tweenFillImage = &Child(frame, "DrainFill").AddComponent<engine::ui::Image>();
        bar->_customColors = colors;
        bar->Clock = clock;
        // The drain covers its whole way in 1 / 2 = 0.5 seconds, whatever the size of the hit.
        bar->_tPerSecond = 2.0f;
        bar->_showEnemyHitDuration = 2.0f;
        bar->_disappearDuration = 0.5f;
        bar->_shieldBarScaleWidth = 0.5f;
        bar->_lowHealthThreshold = 30;
        bar->_lowHealthPulseSpeed = 0.5f;
        object.SetActive(true);
    }
    // The child gets its RectTransform before it is parented, so it can be laid out as a UI
    // element from the start.
    static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        engine::ui::EnsureRectTransform(child);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
    float Width() const { return bar->_barTransform->GetRect().width; }
    bool Shown() const { return bar->_canvas->IsEnabled(); }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<const zarvo::CustomColors> colors =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    HealthBarMeter* bar = nullptr;
};

TEST_F(HealthBarMeterTest, StackedFillsAndTheWidthFollowWholeBarsOfShield) {
    struct Case {
        int maxShield;
        float width;
    };
    // With 100 health and a scale width of 0.5, a shield of 100 adds half a bar width, 200 adds
    // two halves, and 50 adds nothing because it does not make a whole bar.
    for (const Case& c : std::vector<Case>{{100, BarWidth * 1.5f}, {50, BarWidth}, {200, BarWidth * 2.0f}}) {
        SCOPED_TRACE(c.maxShield);
        bar->SetHealth(100, 100);
        // Shields go back to zero first, so each case widens the bar from its plain state and not
        // from the previous case.
        bar->SetShields(0, 0, 0, 0);
        bar->SetShields(c.maxShield, c.maxShield, 0, 0);
        EXPECT_FLOAT_EQ(Width(), c.width);
        EXPECT_EQ(bar->MaxTotal(), 100 + c.maxShield);
    }
    // 100 health of 100, 50 shield of 100, 25 super shield of 50: fills end at 100, 150 and 175 of 250.
    bar->SetShields(0, 0, 0, 0);
    bar->SetShields(50, 100, 25, 50);
    EXPECT_FLOAT_EQ(bar->_healthSlider->value(), 100.0f / 250.0f);
    EXPECT_FLOAT_EQ(bar->_shieldSlider->value(), 150.0f / 250.0f);
    EXPECT_FLOAT_EQ(bar->_superShieldSlider->value(), 175.0f / 250.0f);
}

TEST_F(HealthBarMeterTest, AHitDrainsFromTheOldTotalAndHealingNeverDrains) {
    bar->SetHealth(100, 100);
    bar->SetHealth(60, 100);
    EXPECT_EQ(bar->DisplayedTotal(), 100);
    EXPECT_FLOAT_EQ(bar->_tweenSlider->value(), 1.0f);
    // 0.25 seconds at 2 per second is t = 0.5, so the total shown lies halfway between 100 and 60,
    // at 80.
    bar->Step(0.25f);  // half way at 2 per second
    EXPECT_EQ(bar->DisplayedTotal(), 80);
    EXPECT_FLOAT_EQ(bar->_tweenSlider->value(), 0.8f);
    bar->Step(0.25f);
    // The drain ended with the step before; this extra one shows that it stays ended. The drain
    // slider then goes to 0 instead of resting at 0.6.
    bar->Step(0.1f);
    EXPECT_EQ(bar->DisplayedTotal(), 60);
    EXPECT_FLOAT_EQ(bar->_tweenSlider->value(), 0.0f);

    bar->SetHealth(90, 100);
    bar->Step(0.1f);
    EXPECT_EQ(bar->DisplayedTotal(), 90);
    EXPECT_FLOAT_EQ(bar->_tweenSlider->value(), 0.0f);

    // A shield appearing rescales at once, without a drain.
    bar->SetHealth(40, 100);
    // The drop from 90 to 40 has just started a drain. The shield cuts it short, and the total
    // shown jumps straight to 40 + 30 = 70.
    bar->SetShields(30, 100, 0, 0);
    EXPECT_EQ(bar->DisplayedTotal(), 70);
    EXPECT_FLOAT_EQ(Width(), BarWidth * 1.5f);
}

TEST_F(HealthBarMeterTest, AZeroMaximumIsRefusedAndNoFractionDividesByZero) {
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    // The refused call leaves the maximum at its initial 0, so the steps that follow run with a
    // total of 0 and would divide by it.
    bar->SetHealth(50, 0);
    bar->SetShields(0, 0, 0, 0);
    bar->Step(0.1f);
    // The log is a local variable, so it must be taken out of the global logger before the test
    // returns.
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Cannot set max health to zero!"});
    EXPECT_EQ(bar->MaxTotal(), 0);
    EXPECT_FLOAT_EQ(bar->_healthSlider->value(), 0.0f);
    EXPECT_FLOAT_EQ(Width(), BarWidth);
}

TEST_F(HealthBarMeterTest, EnemyBarsShowAfterAHitAndCollapseWithoutAReason) {
    bar->SetTeamColor(false, false, false, false);
    bar->SetHealth(0, 100);  // dead, then a fresh spawn at full health: gone at once
    bar->SetHealth(100, 100);
    clock->Now += 3.0;
    // One step of 0.1 closes the bar although the disappear duration is 0.5, so a fresh spawn
    // skips the collapse animation.
    bar->Step(0.1f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(bar->VerticalScale(), 0.0f);

    bar->RegisterHit(false);
    bar->SetHealth(80, 100);
    bar->Step(0.1f);
    EXPECT_TRUE(Shown());
    // 3 seconds exceed the 2-second hit duration, so the hit no longer counts and the missing 20
    // health alone keeps the bar up.
    clock->Now += 3.0;
    bar->Step(0.1f);  // hurt: still a reason
    EXPECT_TRUE(Shown());

    // Invisible and not recently hit: collapses even when hurt, over the disappear duration.
    bar->RegisterHit(true);
    clock->Now += 3.0;
    // 0.25 of the 0.5-second duration has passed, so the height is halved. The canvas stays
    // enabled until the height reaches 0, which takes the second step of 0.25.
    bar->Step(0.25f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(bar->VerticalScale(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetTransform().GetLocalScale().y, 0.5f * CanvasScale)
        << "squashed on its canvas scale";
    EXPECT_FLOAT_EQ(bar->GetTransform().GetLocalScale().x, CanvasScale);
    bar->Step(0.25f);
    EXPECT_FALSE(Shown());

    // A friend's bar always shows.
    bar->SetTeamColor(true, false, false, false);
    // Unlike the collapse, the return is not animated: a single short step restores the full
    // height.
    bar->Step(0.1f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bar->VerticalScale(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetTransform().GetLocalScale().y, CanvasScale) << "back at the canvas's own size";
}

TEST_F(HealthBarMeterTest, TheLocalBarPulsesBelowTheThresholdAndRestarts) {
    bar->SetTeamColor(true, true, false, false);
    // Slower than the fixture's 0.5, so the colour passes through many shades before it restarts.
    bar->_lowHealthPulseSpeed = 0.9f;
    const engine::Color own = colors->LocalPlayerAlias().Text;
    // A step multiplies the green by 0.9 and restarts once it falls below 0.1. With too dark an
    // own colour the first step would already restart, and the checks below would mean nothing.
    ASSERT_GE(own.g * 0.9f, 0.1f);
    bar->SetHealth(100, 100);
    bar->SetHealth(20, 100);
    bar->Step(0.1f);
    EXPECT_FLOAT_EQ(bar->_healthFillImage->color.g, own.g * 0.9f);
    // Stops when one more step would take the green below 0.1. Even from 1.0 that needs about 21
    // steps, so the limit of 50 only ends the loop if the colour stops changing.
    for (int frame = 0; frame < 50 && bar->_healthFillImage->color.g * 0.9f >= 0.1f; ++frame) bar->Step(0.1f);
    EXPECT_LT(bar->_healthFillImage->color.g, own.g);
    bar->Step(0.1f);  // below 0.1: back to the own colour
    EXPECT_FLOAT_EQ(bar->_healthFillImage->color.g, own.g);
    bar->Step(0.1f);
    EXPECT_LT(bar->_healthFillImage->color.g, own.g);
    bar->SetHealth(90, 100);  // healed above the threshold: the own colour again
    bar->Step(0.1f);
    EXPECT_FLOAT_EQ(bar->_healthFillImage->color.g, own.g);
}

TEST_F(HealthBarMeterTest, StencilGoesToOneMaterialCopyPerGraphic) {
    bar->SetStencilInfo(10, 3);
    const engine::Material* first = &bar->_healthFillImage->GetMaterialCopy();
    // Setting the same stencil again must reuse the material copy; a new copy per call would pile
    // up materials and break the pointer check.
    bar->SetStencilInfo(10, 3);
    EXPECT_EQ(&bar->_healthFillImage->GetMaterialCopy(), first);
    EXPECT_EQ(first->GetFloat(presentation::ShaderIDs::StencilRefValue), 10.0f);
    EXPECT_EQ(first->GetFloat(presentation::ShaderIDs::CompareFunction), 3.0f);
    EXPECT_FALSE(first->HasProperty(presentation::ShaderIDs::StencilCompareFunction));
}

TEST(HealthBarMeterAsAPart, AViewHandsItBackAndItsObjectGoes) {
    auto engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("HealthBar");
    // An ObjectRef can be asked whether its object still lives, which a plain reference cannot do
    // once the object is destroyed.
    const engine::ObjectRef<engine::GameObject> held = &object;
    presentation::PawnPart<presentation::IHealthBarMeter> part(&object.AddComponent<HealthBarMeter>());
    part.reset();
    engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace skyrend::hud
