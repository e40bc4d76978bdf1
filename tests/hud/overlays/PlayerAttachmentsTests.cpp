/*
 * Drives a fuel gauge and a chat bubble on a headless engine and reads the outcome from the
 * animator, sprite, transform and label they write to. The gauge tests set the jetpack state and
 * then the fuel, and check visibility, bar height and colour after each change. The chat tests
 * step the engine in tenths of a second, because a message goes away with time. References are
 * wired by hand, and the gauge has to be wired before its object becomes active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/logging/GlobalLogger.h"
#include "hud/overlays/PlayerAttachments.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// Declares the two parameters that the gauge drives and the test reads back.
std::shared_ptr<engine::AnimatorController> GaugeController() {
    return skyrend::test::ControllerWith({{"Percentage", engine::AnimatorParameterType::Float},
                                          {"Active", engine::AnimatorParameterType::Bool}});
}

class FuelGaugeTest : public ::testing::Test {
protected:
    FuelGaugeTest() {
        engine::GameObject& object = engine::GameObject::Create("FuelGauge");
        // Kept inactive while the references are filled in. A gauge added to an active object
        // reports missing references straight away, as the template test below shows, so
        // activation comes last.
        object.SetActive(false);
        gauge = &object.AddComponent<FuelGauge>();
        engine::GameObject& bar = engine::GameObject::Create("Bar");
        bar.GetTransform().SetParent(&object.GetTransform(), false);
        gauge->_fuelOffset = &bar;
        gauge->_fillGauge = &bar.AddComponent<engine::SpriteRenderer>();
        gauge->_animator = &object.AddComponent<engine::Animator>();
        gauge->_animator->SetController(GaugeController());
        object.SetActive(true);
    }
    // The local y scale is the filled share of the bar: 0.99 for a tank that is 99 percent full.
    float BarScale() const { return gauge->_fuelOffset->GetTransform().GetLocalScale().y; }

    // Members are initialised before the constructor body runs, so the engine is there when the
    // body creates its first object.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    FuelGauge* gauge = nullptr;
};

TEST_F(FuelGaugeTest, ShowsOnlyBelowAFullTankAndAnEmptyTankAsAFullBarInTheNoFuelColour) {
    gauge->SetJetpacking(true);
    gauge->SetFuel(1.0f);
    EXPECT_FALSE(gauge->IsActive());
    // Just under full is enough to show the gauge; the threshold is a full tank and not some lower
    // warning level.
    gauge->SetFuel(0.99f);
    EXPECT_TRUE(gauge->IsActive());
    EXPECT_FLOAT_EQ(BarScale(), 0.99f);
    EXPECT_FLOAT_EQ(gauge->_animator->GetFloat("Percentage"), 0.99f);
    EXPECT_TRUE(gauge->_animator->GetBool("Active"));
    EXPECT_EQ(gauge->_fillGauge->color, gauge->_jetpackingColor);

    gauge->SetJetpacking(false);
    gauge->SetFuel(0.0f);
    EXPECT_TRUE(gauge->IsActive());
    // A bar scaled to 0 would leave nothing to see, so the empty tank is drawn at full height and
    // told apart by colour.
    EXPECT_FLOAT_EQ(BarScale(), 1.0f);
    EXPECT_EQ(gauge->_fillGauge->color, gauge->_noFuelColor);
    EXPECT_FALSE(gauge->_animator->GetBool("Active"));
}

// Does without the fixture, which would supply the very references that have to be absent here.
TEST(FuelGaugeTemplate, MissingReferencesAreReportedAndTheGaugeStillWorks) {
    auto engine = test::MakeHeadlessEngine();
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    FuelGauge& gauge = engine::GameObject::Create("FuelGauge").AddComponent<FuelGauge>();
    // Detached before the gauge is used, so the list holds just the start-up reports, compared in
    // their order.
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Fuel image not set!", "Animator not set!"}));
    gauge.SetJetpacking(true);
    gauge.SetFuel(0.5f);
    EXPECT_TRUE(gauge.IsActive());
}

class PlayerChatUITest : public ::testing::Test {
protected:
    PlayerChatUITest() {
        engine::GameObject& object = engine::GameObject::Create("Chat");
        chat = &object.AddComponent<PlayerChatUI>();
        engine::GameObject& label = engine::GameObject::Create("Label");
        engine::ui::EnsureRectTransform(label);
        label.GetTransform().SetParent(&object.GetTransform(), false);
        text = &label.AddComponent<engine::ui::Text>();
        chat->_text = text;
    }
    // Turns seconds into frames of 0.1 s. Adding 0.5 before the cast rounds to the nearest frame:
    // 3.5 gives 35, and a product that lands slightly below 7 still gives 7 frames for 0.7.
    void Seconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 10.0f + 0.5f); ++frame) engine->Step(0.1f);
    }
    // The label can be hidden through its component or through its object, so both have to be on.
    bool Showing() const { return text->IsEnabled() && text->GetGameObject().ActiveSelf(); }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    PlayerChatUI* chat = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(PlayerChatUITest, EachMessageStaysForTheFullDurationAndReplacesTheTypingIndicator) {
    chat->SetTypingEffect(true);
    EXPECT_EQ(text->GetText(), "...");
    chat->SetText("first", engine::Color::White());
    EXPECT_EQ(text->GetText(), "first");
    Seconds(3.0f);
    // Sent while the first message is still up. If the first one's timer ran on, it would take the
    // second message down early.
    chat->SetText("second", {1.0f, 0.9f, 0.2f, 1.0f});
    Seconds(3.5f);  // 6.5 s after the first: the second is still up
    EXPECT_TRUE(Showing());
    EXPECT_EQ(text->GetText(), "second");
    EXPECT_FLOAT_EQ(text->color.g, 0.9f);
    // The second message is now 4.2 s old, against 3.5 s at the previous check, so its time ran
    // out between the two.
    Seconds(0.7f);
    EXPECT_FALSE(Showing());
}

TEST_F(PlayerChatUITest, ABubbleThatIsNotActiveTakesNoTextAndTypingTogglesTheLabel) {
    // Disabling the component is enough to refuse text; its object stays active.
    chat->SetEnabled(false);
    chat->SetText("unseen", engine::Color::White());
    EXPECT_NE(text->GetText(), "unseen");
    chat->SetEnabled(true);

    chat->SetTypingEffect(true);
    EXPECT_TRUE(Showing());
    chat->SetTypingEffect(false);
    EXPECT_FALSE(Showing());
    chat->SetActive(false);
    EXPECT_FALSE(chat->IsActive());
    // Clearing reaches the label even though the bubble was just made inactive.
    chat->ClearChatUI();
    EXPECT_EQ(text->GetText(), "");
}

}  // namespace
}  // namespace skyrend::hud
