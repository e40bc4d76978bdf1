#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/WeaponPickup.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/PickupFacade.h"

namespace skyrend::presentation::test {
namespace {

using Trace = std::vector<std::string>;

class PickupFacadeTest : public ::testing::Test {
protected:
    PickupFacadeTest() { _hover->AddListener({this, &PickupFacadeTest::OnHover}); }
    ~PickupFacadeTest() override { _hover->RemoveListener({this, &PickupFacadeTest::OnHover}); }

    void OnHover(const bool& hovering, vireo::GameEntity* const& entity) {
        _hovers.push_back(std::string(hovering ? "on" : "off") + (entity == _entity ? "" : " (other)"));
    }

    PickupFacade& MakeFacade(game::HealthPickup& entity) {
        engine::GameObject& object = engine::GameObject::Create("HealthPickup");
        object.GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
        auto& facade = object.AddComponent<PickupFacade>();
        facade.PostGameTick = _tick;
        facade.PickupHover = _hover;
        facade.VisualTemplate = &_visualTemplate;
        facade.Initialize();
        facade.SetEntity(entity);
        _entity = &entity;
        return facade;
    }

    TrailFixture _engine;
    ClientMatch _match;
    std::shared_ptr<online::PostGameTickSignal> _tick = std::make_shared<online::PostGameTickSignal>();
    std::shared_ptr<online::PickupHoverSignal> _hover = std::make_shared<online::PickupHoverSignal>();
    const engine::Prefab _visualTemplate{"HealthVisual", [](engine::GameObject& root) {
                                             engine::GameObject& model = engine::GameObject::Create("Model");
                                             model.GetTransform().SetParent(&root.GetTransform(), false);
                                             root.AddComponent<PickupVisualController>()._pickupActive =
                                                 &model;
                                         }};
    Trace _hovers;
    vireo::GameEntity* _entity = nullptr;
};

TEST_F(PickupFacadeTest, EveryKindOfPickupButNotTheBaseNorOtherEntities) {
    const PickupFacade& facade = engine::GameObject::Create("Facade").AddComponent<PickupFacade>();
    EXPECT_TRUE(facade.SupportsEntityType(typeid(game::HealthPickup)));
    EXPECT_TRUE(facade.SupportsEntityType(typeid(game::WeaponPickup)));
    EXPECT_FALSE(facade.SupportsEntityType(typeid(game::PickupEntity<game::HealthPickup>)));
    EXPECT_FALSE(facade.SupportsEntityType(typeid(game::PawnEntity)));
}

TEST_F(PickupFacadeTest, HoverIsReportedEveryStepAndItsEndOnce) {
    auto& entity = _match.Add<game::HealthPickup>();
    PickupFacade& facade = MakeFacade(entity);
    facade.OnEntitySpawned();
    for (const bool over : {true, true, false, false, true}) {
        entity.IsIntersectingLocalPlayer = over;
        _tick->Fire(0.033f);
    }
    EXPECT_EQ(_hovers, (Trace{"on", "on", "off", "on"}));
    facade.OnEntityDespawned();
    EXPECT_EQ(_hovers, (Trace{"on", "on", "off", "on", "off"})) << "a despawn ends the hover";
    _engine.Frame();
    _tick->Fire(0.033f);
    EXPECT_EQ(_hovers.size(), 5u) << "the destroyed facade no longer listens";
}

TEST_F(PickupFacadeTest, TheVisualSpawnsAtThePickupAndOutlivesItsFacade) {
    auto& entity = _match.Add<game::HealthPickup>();
    entity.PlaceAt({3.0f, 4.0f});
    entity.SetWasDropped(true);
    PickupFacade& facade = MakeFacade(entity);
    facade.OnEntitySpawned();
    const engine::Vector3 at = facade.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y, 4.0f);
    EXPECT_FLOAT_EQ(at.z, 0.5f) << "z comes from the template";
    const engine::ObjectRef<PickupVisualController> visual = facade.Visual();
    ASSERT_TRUE(visual);
    EXPECT_EQ(visual->GetTransform().GetParent(), &facade.GetTransform());
    EXPECT_TRUE(visual->_pickupActive->ActiveSelf()) << "a dropped pickup shows its model at once";

    const engine::ObjectRef<PickupFacade> facadeRef = &facade;
    facade.OnEntityDespawned();
    _engine.Frame();
    EXPECT_FALSE(facadeRef);
    ASSERT_TRUE(visual);
    EXPECT_TRUE(visual->WaitingToDespawn());
    EXPECT_EQ(visual->GetTransform().GetParent(), nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test
