/*
 * Checks how an AwardMedal slides along its queue, where each place is 100 units wide. Move takes
 * the medal one place down and engine steps carry it there, after which it reports through
 * ShiftFinished. The fixture collects those reports, so the tests can count them as well as read
 * where the medal came to rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/feed/AwardMedal.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

class AwardMedalTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::vector<AwardMedal*> finished;
    void OnShiftFinished(AwardMedal* medal) { finished.push_back(medal); }

    AwardMedal& MakeMedal(int queue) {
        engine::GameObject& object = engine::GameObject::Create("medal");
        engine::ui::EnsureRectTransform(object);
        AwardMedal& medal = object.AddComponent<AwardMedal>();
        // Added before Initialize, so a report made during it would be counted too.
        medal.ShiftFinished.Add(this, &AwardMedalTest::OnShiftFinished);
        medal.Initialize(nullptr, "Rampage", queue, game::AwardMedalType::Rampage);
        return medal;
    }
    static engine::ui::RectTransform& Rect(AwardMedal& medal) {
        return *medal.GetGameObject().GetComponent<engine::ui::RectTransform>();
    }
};

TEST_F(AwardMedalTest, AMovedMedalSlidesTenPercentAFrameIntoTheNextPlaceThenReportsOnce) {
    AwardMedal& medal = MakeMedal(2);
    EXPECT_FLOAT_EQ(Rect(medal).GetAnchoredPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(Rect(medal).GetAnchoredPosition().y, AwardMedal::MedalY);
    engine->Step(0.016f);

    medal.Move();
    // The place changes within Move itself; only the position lags behind.
    EXPECT_EQ(medal.QueuePosition(), 1);
    // 100 units left to go shrink by 10 % a frame until within 3: 90, 81, ... after n frames 100 * 0.9^n.
    const int frames = static_cast<int>(std::ceil(std::log(3.0 / 100.0) / std::log(0.9)));
    // log(0.03) / log(0.9) is about 33.3, so 34 frames, which leave 100 * 0.9^34 = 2.8 units. The
    // three extra frames would bring out a second report.
    for (int i = 0; i < frames + 3; ++i) engine->Step(0.016f);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], &medal);
    EXPECT_NEAR(Rect(medal).GetAnchoredPosition().x, 100.0f, 3.0f);
    EXPECT_GT(Rect(medal).GetAnchoredPosition().x, 100.0f);  // the slide stops short, never overshoots
    EXPECT_FLOAT_EQ(Rect(medal).GetAnchoredPosition().y, AwardMedal::MedalY);
}

TEST_F(AwardMedalTest, AMedalAlreadyNearItsTargetFinishesAtOnce) {
    AwardMedal& medal = MakeMedal(1);
    engine->Step(0.016f);
    // Place 0 lies at x = 0, so 1.5 is already within 3 and the medal stays there without
    // snapping.
    Rect(medal).SetAnchoredPosition({1.5f, AwardMedal::MedalY});
    medal.Move();
    engine->Step(0.016f);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_FLOAT_EQ(Rect(medal).GetAnchoredPosition().x, 1.5f);
}

TEST_F(AwardMedalTest, AMoveDuringTheSlideExtendsItAndTheMedalReportsOnceAtTheEnd) {
    AwardMedal& medal = MakeMedal(3);
    engine->Step(0.016f);
    medal.Move();
    for (int i = 0; i < 5; ++i) engine->Step(0.016f);
    medal.Move();
    // After five steps the medal is near 200 + 59 = 259 and the target is now 100. The remaining
    // 159 units take about 38 steps, well inside 80.
    for (int i = 0; i < 80; ++i) engine->Step(0.016f);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(medal.QueuePosition(), 1);
    EXPECT_NEAR(Rect(medal).GetAnchoredPosition().x, 100.0f, 3.0f);
}

}  // namespace
}  // namespace skyrend::hud
