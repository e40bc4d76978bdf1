/*
 * Checks how the installers wire a facade's container to a view's container. The fixture fills the
 * facade container with the actor signals, links the view container to it and binds an animator
 * driver there, so a signal fired on the facade side reaches the driver on the view side. Nothing
 * is made at binding time: CreateNoNLazyObjects builds the driver, and Dispose on the view's
 * container ends its subscription. The pawn tests repeat this with PawnViewInstaller, which also
 * binds weapons and bones when it has them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Container.h"
#include "presentation/pawns/PawnAnimator.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/ActorInstallers.h"
#include "presentation/world/PawnViewInstaller.h"

namespace skyrend::presentation::test {
namespace {

// An animator driver as a view's installer makes it: the model's animator given, the facade's angle signal
// resolved through the cross-link.
class AngleDriver final : public IActorAnimator {
public:
    AngleDriver(std::shared_ptr<ActorAngleChangedSignal> angle, engine::Animator* animator)
        : Animator(animator), _angle(std::move(angle)) {
        // The listener is the pair of object and method, and Dispose has to pass the same pair to
        // take it off again. A null signal is tolerated and leaves the driver without angles.
        if (_angle) _angle->AddListener({this, &AngleDriver::OnAngle});
    }
    ~AngleDriver() override { Dispose(); }

    void PauseAnimation() override {}
    void ShotFired() override {}
    // Runs twice when the container disposes the driver and the destructor follows. Resetting the
    // signal makes the second run skip the removal. Without the removal the signal would keep a
    // pointer to a destroyed driver.
    void Dispose() override {
        if (_angle) _angle->RemoveListener({this, &AngleDriver::OnAngle});
        _angle.reset();
        Disposed = true;
    }

    static void Describe(zarvo::TypeBuilder<AngleDriver>& t) {
        // The argument types are listed in the order of the constructor: the signal first, then
        // the animator.
        t.Name("Test.AngleDriver").Constructor<std::shared_ptr<ActorAngleChangedSignal>, engine::Animator*>();
    }

    engine::Animator* Animator;
    // Keeps each angle heard in order, so a test can tell one delivery from two.
    std::vector<float> Angles;
    bool Disposed = false;

private:
    void OnAngle(const float& degrees) { Angles.push_back(degrees); }
    std::shared_ptr<ActorAngleChangedSignal> _angle;
};

// The constructor body stops before the build step, which lets a test look at the view container
// both before and after its objects are made.
class ActorInstallersTest : public ::testing::Test {
protected:
    ActorInstallersTest() {
        engine::GameObject& model = engine::GameObject::Create("model");
        animator = &model.AddComponent<engine::Animator>();
        engine::GameObject& installers = engine::GameObject::Create("installers");
        installers.AddComponent<ActorFacadeInstaller>().InstallBindings(facade);
        auto& visual = installers.AddComponent<ActorVisualInstaller<AngleDriver>>();
        visual._animator = animator;
        view.CreateCrossLink(&facade);
        visual.InstallBindings(view);
    }

    // Declared first, so the engine exists before the constructor body creates game objects and
    // outlives both containers.
    TrailFixture engine;
    engine::Animator* animator = nullptr;
    zarvo::Container facade;
    zarvo::Container view;
};

TEST_F(ActorInstallersTest, TheFacadesActorSignalsAreOneInstanceEach) {
    EXPECT_EQ(facade.Get<ActorAngleChangedSignal>(), facade.Get<ActorAngleChangedSignal>());
    EXPECT_NE(facade.Get<ActorInclineChangedSignal>(), nullptr);
    EXPECT_NE(facade.Get<ActorSpawnedSignal>(), nullptr);
    EXPECT_NE(facade.Get<ActorDiedSignal>(), nullptr);
    EXPECT_NE(facade.Get<ActorCurrentVelocitySignal>(), nullptr);
    EXPECT_EQ(view.Get<ActorAngleChangedSignal>(), facade.Get<ActorAngleChangedSignal>())
        << "the view resolves the facade's signals through the cross-link";
}

TEST_F(ActorInstallersTest, TheDriverIsMadeWithTheAnimatorWhenTheViewIsBuiltAndHearsTheFacade) {
    // GetCachedInstance is used because Get would itself ask for the driver and could hide that
    // nothing had been made yet.
    EXPECT_FALSE(view.GetCachedInstance(zarvo::TypeIdOf<IActorAnimator>()))
        << "nothing is made before the build";
    view.CreateNoNLazyObjects();
    auto driver = std::dynamic_pointer_cast<AngleDriver>(view.Get<IActorAnimator>());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->Animator, animator);
    EXPECT_EQ(view.Get<IActorAnimator>(), driver) << "one instance";

    facade.Get<ActorAngleChangedSignal>()->Fire(42.0f);
    EXPECT_EQ(driver->Angles, (std::vector<float>{42.0f}));

    view.Dispose();
    EXPECT_TRUE(driver->Disposed) << "the view's container disposes the driver it made";
    facade.Get<ActorAngleChangedSignal>()->Fire(7.0f);
    // The list still holds the single 42 from before the disposal; the 7 was not heard.
    EXPECT_EQ(driver->Angles.size(), 1u);
}

// A pilot view's context as its installer fills it, cross-linked with a facade's.
TEST_F(ActorInstallersTest, APawnViewMakesItsAnimatorAtTheBuildANewWeaponPerRequestAndHandsOutItsBones) {
    engine::GameObject& model = engine::GameObject::Create("pilot");
    auto& body = model.AddComponent<engine::Animator>();
    // Switched off beforehand, so finding it enabled after the spawn signal shows that the pawn's
    // driver turned it on.
    body.SetEnabled(false);
    auto& bones = model.AddComponent<PawnBones>();
    auto& installer = model.AddComponent<PawnViewInstaller>();
    installer._animator = &body;
    installer._actorbones = &bones;
    int made = 0;
    // The counter is captured by reference and ends at 2, one call for each of the two requests
    // below.
    installer._makeWeapon = [&made]() -> std::shared_ptr<IPawnWeapon> {
        ++made;
        return std::make_shared<PilotWeapon>();
    };
    zarvo::Container pilot;
    pilot.CreateCrossLink(&facade);
    installer.InstallBindings(pilot);

    EXPECT_FALSE(pilot.GetCachedInstance(zarvo::TypeIdOf<IActorAnimator>()));
    pilot.CreateNoNLazyObjects();
    ASSERT_TRUE(pilot.GetCachedInstance(zarvo::TypeIdOf<IActorAnimator>())) << "made when the view is built";
    auto animator = std::dynamic_pointer_cast<PawnAnimator>(pilot.Get<IActorAnimator>());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(pilot.Get<IActorAnimator>(), animator) << "one driver";
    // It hears the facade's spawn through the cross-link: the body animator runs from the first spawn on.
    facade.Get<ActorSpawnedSignal>()->Fire(true, true, true);
    EXPECT_TRUE(body.IsEnabled());

    const std::shared_ptr<IPawnWeapon> primary = pilot.Get<IPawnWeapon>();
    const std::shared_ptr<IPawnWeapon> secondary = pilot.Get<IPawnWeapon>();
    ASSERT_TRUE(primary && secondary);
    EXPECT_NE(primary, secondary) << "a weapon view per request";
    EXPECT_EQ(made, 2);
    // The raw pointers are compared to show that the container hands out the component on the
    // model itself and no copy.
    EXPECT_EQ(pilot.Get<IPawnBones>().get(), &bones);
    EXPECT_EQ(pilot.Get<IPawnBones>(), pilot.Get<IPawnBones>()) << "the model's own bones each time";
    pilot.Dispose();
}

// All the installer's fields stay unset here. The animator is still bound, while Get answers null
// for the weapon and the bones.
TEST_F(ActorInstallersTest, APawnViewWithoutBonesOrWeaponMakerLeavesThoseUnbound) {
    auto& installer = engine::GameObject::Create("bare").AddComponent<PawnViewInstaller>();
    zarvo::Container pilot;
    pilot.CreateCrossLink(&facade);
    installer.InstallBindings(pilot);
    pilot.CreateNoNLazyObjects();
    EXPECT_NE(pilot.Get<IActorAnimator>(), nullptr) << "an animator over no model still answers";
    EXPECT_EQ(pilot.Get<IPawnWeapon>(), nullptr);
    EXPECT_EQ(pilot.Get<IPawnBones>(), nullptr);
    pilot.Dispose();
}

}  // namespace
}  // namespace skyrend::presentation::test
