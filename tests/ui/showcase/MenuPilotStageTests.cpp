// The menus' pilot stage against recording pilots: the screens that show it, the one load on the first
// arrival home, the drop that ends in the landing (the weapon warped in), the right stick and drags that
// turn the pilot after the landing lock, and where a pilot stands on the floor.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RecordingPilots.h"
#include "ShowcaseTestSupport.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "ui/menus/ScreenIds.h"
#include "ui/showcase/MenuPilotStage.h"

namespace skyrend::ui::test {
namespace {

struct StageRig : Journal {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    std::shared_ptr<Weapons> weapons = std::make_shared<Weapons>(this);
    std::shared_ptr<Pilots> pilots = std::make_shared<Pilots>(this, weapons);
    std::shared_ptr<app::MenuChangedSignal> changed = std::make_shared<app::MenuChangedSignal>();
    engine::GameObject& host = engine::GameObject::Create("Routines");
    engine::GameObject& object = engine::GameObject::Create("PilotStage");
    MenuAvatarShowcase* showcase = nullptr;
    MenuPilotStage* stage = nullptr;
    float stick = 0.0f;

    StageRig() {
        object.SetActive(false);  // wakes with its references set, as a layout builds it
        auto* starter = &host.AddComponent<zarvo::CoroutineStarter>();
        showcase = &object.AddComponent<MenuAvatarShowcase>();
        showcase->Routines =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        showcase->Pilots = pilots;
        stage = &object.AddComponent<MenuPilotStage>();
        stage->Showcase = showcase;
        stage->MenuChangedSignal = changed;
        stage->ProfilePilot = [] { return StagePilot{.AvatarID = 7, .WeaponID = 31}; };
        stage->RightStick = [this] { return stick; };
        object.SetActive(true);
    }
    void Show(ScreenId screen, bool showsPilot = false) {
        changed->Fire(app::MenuChangeData{.NewScreen = screen, .ShowPlayerAvatar = showsPilot});
    }
    bool Shown() const { return stage->PilotRoot()->GetGameObject().ActiveSelf(); }
    // Home, with the pilot and then its weapon arrived.
    MenuAvatar& ArriveHome() {
        Show(ScreenId::Home);
        Frames(1);
        MenuAvatar& pilot = pilots->Arrive();
        Frames(1);
        weapons->Arrive();
        return pilot;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.016f);
    }
};

TEST(MenuPilotStage, HomeLoadsThePilotOnceAndItLandsWithItsWeaponOnlyOnScreensThatShowIt) {
    StageRig s;
    EXPECT_FALSE(s.Shown()) << "nothing before a screen";
    s.Show(ScreenId::Home);
    EXPECT_TRUE(s.Shown());
    s.Frames(1);
    EXPECT_EQ(s.Calls, (std::vector<std::string>{"load pilot 7"}));
    MenuAvatar& pilot = s.pilots->Arrive();
    s.Frames(2);
    s.weapons->Arrive();
    s.Frames(2);
    EXPECT_EQ(pilot.Transform().GetParent(), s.stage->PilotRoot())
        << "the pilot stands under the stage's root";
    EXPECT_TRUE(s.stage->Landing()) << "it drops in";
    EXPECT_FALSE(pilot.IsVisible) << "the weapon waits for the touchdown";
    s.Frames(40);  // 0.64 s
    EXPECT_FALSE(s.stage->Landing());
    EXPECT_TRUE(pilot.IsVisible) << "the landing's end warps the weapon in";
    ASSERT_NE(pilot.Weapon(), nullptr);
    EXPECT_TRUE(pilot.Weapon()->ActiveSelf());

    s.Show(ScreenId::PlayMode);
    EXPECT_FALSE(s.Shown()) << "a screen that does not show the pilot hides it";
    s.Show(ScreenId::Armory, true);
    EXPECT_TRUE(s.Shown()) << "one that shows the pilot shows it";
    s.Show(ScreenId::Home);
    s.Frames(2);
    EXPECT_EQ(s.Calls, (std::vector<std::string>{"load pilot 7", "load weapon 31"})) << "loaded once";
    EXPECT_EQ(s.showcase->Avatar(), &pilot);
}

TEST(MenuPilotStage, TheRightStickAndDragsTurnThePilotOnceTheLandingLockEnds) {
    StageRig s;
    MenuAvatar& pilot = s.ArriveHome();
    s.Frames(2);
    s.stick = 0.5f;
    s.Frames(1);
    EXPECT_EQ(pilot.Spin().Speed(), 0.0f) << "locked right after the landing";
    s.stick = 0.0f;
    s.Frames(180);  // past 2.8 s
    s.stick = 0.1f;
    s.Frames(1);
    EXPECT_EQ(pilot.Spin().Speed(), 0.0f) << "inside the dead zone";
    s.stick = 0.5f;
    s.Frames(1);
    // Set this frame, then decelerated by the model's own update of the same frame at most once.
    EXPECT_NEAR(pilot.Spin().Speed(), -1.5f, 1.5f * 0.1f + 1e-4f) << "stick times 3, negated";
    s.stick = 0.0f;

    engine::ui::PointerEventData drag;
    drag.position = {100.0f, 50.0f};
    const float before = pilot.Spin().Speed();
    s.stage->OnBeginDrag(drag);
    drag.position = {200.0f, 50.0f};
    s.stage->OnDrag(drag);
    EXPECT_LT(pilot.Spin().Speed(), before) << "a drag to the right turns it the other way";
    s.stage->OnEndDrag(drag);
}

// One pointer owns a drag: a second pointer's drag neither turns the pilot nor ends the first's, and the
// stick is not read while a drag runs.
TEST(MenuPilotStage, ThePointerThatBeganADragOwnsItAndTheStickWaitsForItsEnd) {
    StageRig s;
    MenuAvatar& pilot = s.ArriveHome();
    s.Frames(180);  // past the landing lock
    engine::ui::PointerEventData first, second;
    first.pointerId = 0;
    second.pointerId = 1;
    first.position = second.position = {100.0f, 50.0f};
    s.stage->OnBeginDrag(first);
    s.stage->OnBeginDrag(second);
    second.position = {400.0f, 50.0f};
    s.stage->OnDrag(second);
    EXPECT_EQ(pilot.Spin().Speed(), 0.0f) << "the second pointer's drag turns nothing";
    s.stage->OnEndDrag(second);
    s.stick = 0.5f;
    s.Frames(1);
    EXPECT_EQ(pilot.Spin().Speed(), 0.0f) << "the first drag still runs: no stick";
    first.position = {200.0f, 50.0f};
    s.stage->OnDrag(first);
    const float dragged = pilot.Spin().Speed();
    EXPECT_LT(dragged, 0.0f) << "the owner's drag turns it";
    s.stage->OnEndDrag(first);
    s.Frames(1);
    EXPECT_NEAR(pilot.Spin().Speed(), -1.5f, 1.5f * 0.1f + 1e-4f) << "the stick once the drag ended";
}

TEST(MenuPilotStage, APilotStandsWithItsFeetOnTheFloorAtTheAskedHeight) {
    struct Case {
        float minY, height, stand;
        float wantY, wantScale;
    };
    const engine::Vector3 floor{1.0f, 2.0f, 0.0f};
    for (const Case& c : std::vector<Case>{{-1.0f, 2.0f, 3.0f, 3.5f, 1.5f},  // centred rig
                                           {0.0f, 4.0f, 2.0f, 2.0f, 0.5f},   // feet at its root
                                           {-3.0f, 1.0f, 1.0f, 5.0f, 1.0f}}) {
        const auto at = PlaceOnFloor(floor, c.stand, c.minY, c.height);
        ASSERT_TRUE(at.has_value());
        EXPECT_FLOAT_EQ(at->Position.x, 1.0f);
        EXPECT_FLOAT_EQ(at->Position.y, c.wantY);
        EXPECT_FLOAT_EQ(at->Scale, c.wantScale);
        EXPECT_FLOAT_EQ(c.minY * at->Scale + at->Position.y, floor.y) << "the feet touch the floor";
    }
    EXPECT_FALSE(PlaceOnFloor(floor, 2.0f, 0.0f, 0.0f)) << "nothing drawn";
    EXPECT_FALSE(PlaceOnFloor(floor, 0.0f, 0.0f, 1.0f)) << "no room";
    EXPECT_FALSE(PlaceOnFloor(floor, 2.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f));
}

}  // namespace
}  // namespace skyrend::ui::test
