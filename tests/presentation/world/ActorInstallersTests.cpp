#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Container.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/ActorInstallers.h"

namespace skyrend::presentation::test {
namespace {

// An animator driver as a view's installer makes it: the model's animator given, the facade's angle signal
// resolved through the cross-link.
class AngleDriver final : public IActorAnimator {
public:
    AngleDriver(std::shared_ptr<ActorAngleChangedSignal> angle, engine::Animator* animator)
        : Animator(animator), _angle(std::move(angle)) {
        if (_angle) _angle->AddListener({this, &AngleDriver::OnAngle});
    }
    ~AngleDriver() override { Dispose(); }

    void PauseAnimation() override {}
    void ShotFired() override {}
    void Dispose() override {
        if (_angle) _angle->RemoveListener({this, &AngleDriver::OnAngle});
        _angle.reset();
        Disposed = true;
    }

    static void Describe(zarvo::TypeBuilder<AngleDriver>& t) {
        t.Name("Test.AngleDriver").Constructor<std::shared_ptr<ActorAngleChangedSignal>, engine::Animator*>();
    }

    engine::Animator* Animator;
    std::vector<float> Angles;
    bool Disposed = false;

private:
    void OnAngle(const float& degrees) { Angles.push_back(degrees); }
    std::shared_ptr<ActorAngleChangedSignal> _angle;
};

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
    EXPECT_EQ(driver->Angles.size(), 1u);
}

}  // namespace
}  // namespace skyrend::presentation::test
