/*
 * Checks how a pickup facade follows its entity from spawn to despawn: where it stands, the hover
 * it reports and the visual it creates. A step signal makes the facade look at its entity's hover
 * flag, and the fixture records what comes out on the hover signal. Destruction takes effect in an
 * engine frame, so tests run one after a despawn before looking at what is left. The last test
 * adds a pool that keeps the object for the next pickup instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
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
#include "presentation/world/WorldFacadePool.h"

namespace skyrend::presentation::test {
namespace {

using Trace = std::vector<std::string>;

class PickupFacadeTest : public ::testing::Test {
protected:
    PickupFacadeTest() { _hover->AddListener({this, &PickupFacadeTest::OnHover}); }
    // Removal names the same object and method as the constructor. The signal is shared with the
    // facades, so it must not keep a pointer to a fixture that is gone.
    ~PickupFacadeTest() override { _hover->RemoveListener({this, &PickupFacadeTest::OnHover}); }

    // Marks an entity other than the current one, so a plain "on" or "off" in a trace also proves
    // that the right pickup was reported.
    void OnHover(const bool& hovering, vireo::GameEntity* const& entity) {
        _hovers.push_back(std::string(hovering ? "on" : "off") + (entity == _entity ? "" : " (other)"));
    }

    // Sets up the facade in the order it is used: signals and template first, then Initialize,
    // then the entity. OnEntitySpawned is left to the test, which can thus still change the entity
    // beforehand. The height of 0.5 lets a test tell the object's own z from the entity's flat
    // position.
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

    // Declared first and so destroyed last, after the match and the signals.
    TrailFixture _engine;
    ClientMatch _match;
    std::shared_ptr<online::PostGameTickSignal> _tick = std::make_shared<online::PostGameTickSignal>();
    std::shared_ptr<online::PickupHoverSignal> _hover = std::make_shared<online::PickupHoverSignal>();
    // The builder gives each visual its own Model child and registers it as the active part, which
    // is what a test reads to see whether the model is shown.
    const engine::Prefab _visualTemplate{"HealthVisual", [](engine::GameObject& root) {
                                             engine::GameObject& model = engine::GameObject::Create("Model");
                                             model.GetTransform().SetParent(&root.GetTransform(), false);
                                             root.AddComponent<PickupVisualController>()._pickupActive =
                                                 &model;
                                         }};
    Trace _hovers;
    // The entity OnHover expects; a test that attaches another pickup itself must update it.
    vireo::GameEntity* _entity = nullptr;
};

TEST_F(PickupFacadeTest, EveryKindOfPickupButNotTheBaseNorOtherEntities) {
    const PickupFacade& facade = engine::GameObject::Create("Facade").AddComponent<PickupFacade>();
    EXPECT_TRUE(facade.SupportsEntityType(typeid(game::HealthPickup)));
    EXPECT_TRUE(facade.SupportsEntityType(typeid(game::WeaponPickup)));
    // HealthPickup's own base class is refused, so the check does not accept a type merely for
    // belonging to the pickup family.
    EXPECT_FALSE(facade.SupportsEntityType(typeid(game::PickupEntity<game::HealthPickup>)));
    EXPECT_FALSE(facade.SupportsEntityType(typeid(game::PawnEntity)));
}

TEST_F(PickupFacadeTest, HoverIsReportedEveryStepAndItsEndOnce) {
    auto& entity = _match.Add<game::HealthPickup>();
    PickupFacade& facade = MakeFacade(entity);
    facade.OnEntitySpawned();
    // Five steps give four reports: each step over the pickup says "on", the first step off it
    // says "off", and the second step off it is silent.
    for (const bool over : {true, true, false, false, true}) {
        entity.IsIntersectingLocalPlayer = over;
        _tick->Fire(0.033f);
    }
    EXPECT_EQ(_hovers, (Trace{"on", "on", "off", "on"}));
    facade.OnEntityDespawned();
    EXPECT_EQ(_hovers, (Trace{"on", "on", "off", "on", "off"})) << "a despawn ends the hover";
    // The entity's flag is still true, so a facade that went on listening would add a sixth entry
    // at the next step.
    _engine.Frame();
    _tick->Fire(0.033f);
    EXPECT_EQ(_hovers.size(), 5u) << "the destroyed facade no longer listens";
}

TEST_F(PickupFacadeTest, TheVisualSpawnsAtThePickupAndOutlivesItsFacade) {
    auto& entity = _match.Add<game::HealthPickup>();
    // Placed before the spawn, so the facade can take x and y from the entity while z stays at the
    // object's 0.5.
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

    // A checked reference: it turns false once the facade is destroyed, whereas the plain
    // reference must not be used after the frame.
    const engine::ObjectRef<PickupFacade> facadeRef = &facade;
    facade.OnEntityDespawned();
    _engine.Frame();
    EXPECT_FALSE(facadeRef);
    ASSERT_TRUE(visual);
    EXPECT_TRUE(visual->WaitingToDespawn());
    // Without a parent the visual is not destroyed along with the facade's object, and can finish
    // its despawn.
    EXPECT_EQ(visual->GetTransform().GetParent(), nullptr);
}

// The world facade pool keeps a despawned pickup's object and hands it to the next pickup of its template,
// where it is as new: its own place, entity and visual, no hover left from the last life; the last visual
// still plays its despawn away from it.
TEST_F(PickupFacadeTest, AnObjectGivenBackServesTheNextPickupOfItsTemplateAsANewFacade) {
    // Holds the template's name, which is how the pool is told what it is to keep.
    constexpr std::array<std::string_view, 1> pickups = {"HealthPickup"};
    auto pool = std::make_shared<WorldFacadePool>(pickups);
    const engine::Prefab pickupTemplate{"HealthPickup", [&](engine::GameObject& root) {
                                            root.GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
                                            auto& made = root.AddComponent<PickupFacade>();
                                            made.PostGameTick = _tick;
                                            made.PickupHover = _hover;
                                            made.VisualTemplate = &_visualTemplate;
                                            // The facades of the other tests have no pool and are
                                            // destroyed after a despawn; with this one set, the
                                            // object goes back to the pool.
                                            made.FacadePool = pool;
                                            made.Initialize();
                                        }};
    engine::GameObject& object = pool->Take(pickupTemplate);
    auto* facade = object.GetComponent<PickupFacade>();
    ASSERT_NE(facade, nullptr);
    auto& first = _match.Add<game::HealthPickup>();
    first.PlaceAt({3.0f, 4.0f});
    facade->SetEntity(first);
    _entity = &first;
    facade->OnEntitySpawned();
    first.IsIntersectingLocalPlayer = true;
    _tick->Fire(0.033f);
    const engine::ObjectRef<PickupVisualController> firstVisual = facade->Visual();
    ASSERT_TRUE(firstVisual);

    facade->OnEntityDespawned();
    _engine.Frame();
    const engine::ObjectRef<engine::GameObject> kept = &object;
    ASSERT_TRUE(kept) << "the pool keeps the object";
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(pool->Idle(pickupTemplate), 1u);
    EXPECT_EQ(facade->Visual(), nullptr);
    ASSERT_TRUE(firstVisual);
    EXPECT_TRUE(firstVisual->WaitingToDespawn());
    EXPECT_EQ(firstVisual->GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(firstVisual->GetGameObject().ActiveInHierarchy()) << "the despawn effect plays on";
    // The first pickup still claims to be under the player, so an idle facade that reacted to
    // steps would add another "on" here.
    _tick->Fire(0.033f);
    EXPECT_EQ(_hovers, (Trace{"on", "off"}));

    auto& second = _match.Add<game::HealthPickup>();
    second.PlaceAt({-5.0f, 1.0f});
    ASSERT_EQ(&pool->Take(pickupTemplate), &object);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(pool->Idle(pickupTemplate), 0u);
    // The facade pointer taken earlier stays valid because the pool hands out the same object with
    // its component.
    facade->SetEntity(second);
    _entity = &second;
    facade->OnEntitySpawned();
    EXPECT_EQ(facade->Entity(), &second);
    const engine::Vector3 at = facade->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, -5.0f);
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FLOAT_EQ(at.z, 0.5f);
    ASSERT_NE(facade->Visual(), nullptr);
    EXPECT_NE(facade->Visual(), firstVisual.Get());
    EXPECT_EQ(facade->Visual()->GetTransform().GetParent(), &facade->GetTransform());
    // The second pickup is not hovered. If the facade still remembered the first hover, this step
    // would report an extra "off".
    _tick->Fire(0.033f);
    EXPECT_EQ(_hovers, (Trace{"on", "off"})) << "no hover is carried over";

    // The pool has nothing idle now, so this Take has to make another object.
    EXPECT_NE(&pool->Take(pickupTemplate), &object) << "an object in use is not handed out";
    engine::GameObject& stranger = engine::GameObject::Create("Stranger");
    // Give refuses an object that did not come from the pool.
    EXPECT_FALSE(pool->Give(stranger));
}

}  // namespace
}  // namespace skyrend::presentation::test
