// The in-game menu's room code and ping labels.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "hud/ingamemenu/RoomCodeView.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"

namespace skyrend::hud {
namespace {

// Each {[0]} takes the first argument, so a code of K7QX reads "Room code: K7QX".
constexpr const char* Catalogue =
    "@language en\n"
    "game.keycode = Room code: {[0]}\n"
    "game.latency = Ping: {[0]}\n";

class RoomCodeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(package.LoadLanguage(Catalogue, "t").Ok());
        view = &RoomCodeView::Build(panel);
        view->PostJoinRoomSignal = joined;
        // The lambdas read the fixture's members at each call, so a test changes the match by
        // assigning code or rtt.
        view->Match.ServerCode = [this] { return code; };
        view->Match.RoundTripTime = [this] { return rtt; };
    }
    // Runs before the members are destroyed, so the view is disposed while the engine and the
    // package still exist.
    void TearDown() override { view->Dispose(); }

    // Member order matters: the engine must exist before panel creates its object, and package
    // before scope refers to it.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    localization::LocalizationPackage package;
    Loc::PackageScope scope{package};
    engine::GameObject& panel = engine::GameObject::Create("panel");
    RoomCodeView* view = nullptr;
    std::shared_ptr<online::PostJoinRoomSignal> joined = std::make_shared<online::PostJoinRoomSignal>();
    std::string code;
    std::optional<float> rtt;
};

TEST_F(RoomCodeViewTest, TheCodeLineNamesTheRoomsCodeOnlyWhenThereIsOne) {
    view->Initialize();
    EXPECT_EQ(view->CodeText->GetText(), "") << "a public match has no code";
    code = "K7QX";
    // The signal makes the view read the code again.
    joined->Fire();
    EXPECT_EQ(view->CodeText->GetText(), "Room code: K7QX");
}

TEST_F(RoomCodeViewTest, ThePingIsHalfTheRoundTripInWholeMillisecondsAndALostMeasurementEmptiesIt) {
    view->Initialize();
    struct Step {
        std::optional<float> Rtt;
        std::string Shown;
    };
    // One view goes through all steps in order. Halves are cut, not rounded: 91.9 / 2 = 45.95
    // shows 45.
    const std::vector<Step> steps{
        {91.0f, "Ping: 45"},
        {91.9f, "Ping: 45"},
        {0.0f, ""},           // no measurement
        {91.0f, "Ping: 45"},  // written again after the gap
        {std::nullopt, ""},
        {30.0f, "Ping: 15"},
        // Off the network: not a number is no measurement, a huge one is held within range.
        {std::numeric_limits<float>::quiet_NaN(), ""},
        {1.0e30f, "Ping: 999999"},
        {std::numeric_limits<float>::infinity(), "Ping: 999999"},
    };
    for (const Step& step : steps) {
        rtt = step.Rtt;
        view->Tick();
        // An absent measurement appears as -1 in the failure message.
        EXPECT_EQ(view->PingText->GetText(), step.Shown) << step.Rtt.value_or(-1.0f);
    }
}

}  // namespace
}  // namespace skyrend::hud
