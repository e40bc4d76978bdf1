/*
 * Checks what the camera can learn about projectiles and pawns from their presentation objects.
 * Projectile data is read through a facade once it has an entity. CameraPawns reads its list from
 * a shared fake service, so the test changes that list or destroys a pawn and then watches Pawns,
 * PawnOf and the callback given to Refresh. The last test covers the rectangle of a drawn pawn
 * view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera/CameraPawns.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/entities/ProjectileEntity.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "support/online/FakeClientService.h"

#include "../presentation/pawns/PawnViewRig.h"

namespace skyrend::presentation::test {
namespace {

TEST(CameraPawnsTest, AnEndedProjectileIsReadFromItsFacadeWhileTheFacadeHasItsEntity) {
    game::ProjectileEntity entity;  // outlives the facade, which lets go of it when destroyed
    engine::Engine engine;
    auto& facade = engine::GameObject::Create("Shot").AddComponent<ProjectileFacade>();
    EXPECT_FALSE(BlastOfProjectileFacade(nullptr));
    EXPECT_FALSE(BlastOfProjectileFacade(&facade)) << "a facade without its projectile tells nothing";

    entity.SetInstigatorID(7);
    facade.SetEntity(entity);
    // The position is set on the facade's transform and the instigator on the entity, so the
    // result has to combine the two sources.
    facade.GetTransform().SetLocalPosition({3.0f, -2.0f, 0.0f});
    const auto explosion = BlastOfProjectileFacade(&facade);
    ASSERT_TRUE(explosion);
    EXPECT_EQ(explosion->Position, (engine::Vector3{3.0f, -2.0f, 0.0f}));
    EXPECT_EQ(explosion->InstigatorID, 7);
    EXPECT_FLOAT_EQ(explosion->DamageRadius, facade.DamageRadius());
    EXPECT_FLOAT_EQ(explosion->HitKnockback, facade.HitKnockback());
}

// The service's pawns are the camera's pawns, in the service's order; a destroyed one is skipped at once and
// reported by the next refresh, as is one the service no longer lists.
TEST(CameraPawnsTest, PawnsAreTheListedPawnsUntilDestroyedOrNoLongerListed) {
    engine::Engine engine;
    auto service = std::make_shared<online::test::FakeClientService>();
    auto& first = engine::GameObject::Create("First").AddComponent<PawnFacade>();
    auto& second = engine::GameObject::Create("Second").AddComponent<PawnFacade>();
    // The second pawn is listed first, so following creation order instead of the service's order
    // would fail the comparison below.
    service->PawnFacadeList = {{nullptr, &second}, {nullptr, &first}};
    CameraPawns match(service);
    // The list is never cleared between refreshes, so it also shows repeated reports: it goes from
    // empty to {first} and then to {first, second}, with each pawn appearing once.
    std::vector<const online::IClientPawn*> removed;
    const auto refresh = [&] {
        match.Refresh([&](const online::IClientPawn* pawn) { removed.push_back(pawn); });
    };
    // These addresses are taken while both pawns are alive. After the destruction firstPawn serves
    // purely as an identity to compare, and must not be dereferenced.
    const online::IClientPawn* firstPawn = &first;
    const online::IClientPawn* secondPawn = &second;

    ASSERT_EQ(match.PawnOf(&first), firstPawn) << "announced before any refresh";
    EXPECT_EQ(match.PawnOf(nullptr), nullptr);
    refresh();
    EXPECT_EQ(std::vector<online::IClientPawn*>(match.Pawns().begin(), match.Pawns().end()),
              (std::vector<online::IClientPawn*>{&second, &first}));
    const PawnPoint point(*match.PawnOf(&first));

    // Immediate destruction takes effect without an engine step. The service's list is left
    // untouched, so the pawn must drop out because it is gone and not because it is no longer
    // listed.
    engine::Object::DestroyImmediate(first.GetGameObject());
    EXPECT_EQ(point.Pawn(), nullptr) << "the camera's point lets go of it";
    EXPECT_EQ(match.PawnOf(&first), nullptr);
    ASSERT_EQ(match.Pawns().size(), 1u) << "skipped before the refresh";
    EXPECT_EQ(match.Pawns()[0], secondPawn);
    EXPECT_TRUE(removed.empty());
    refresh();
    EXPECT_EQ(removed, (std::vector<const online::IClientPawn*>{firstPawn}));

    // The second pawn is still alive here, so this covers the other way out: removal from the
    // service's list.
    service->PawnFacadeList.clear();
    refresh();
    EXPECT_EQ(removed, (std::vector<const online::IClientPawn*>{firstPawn, secondPawn}));
    EXPECT_TRUE(match.Pawns().empty());
}

// What a spectator's tap hits of a pilot: the rectangle its view's model is drawn in.
TEST(PawnViewTapBoundsTest, APilotIsTappableWhereItsModelIsDrawnAndOnlyWhileDrawn) {
    PawnViewRig rig;  // with its engine
    // The cast is not checked at run time, so it relies on the rig's view having a SpriteRenderer
    // as its Renderer.
    auto& model = static_cast<engine::SpriteRenderer&>(*rig.view->Renderer);
    model.drawMode = engine::SpriteDrawMode::Sliced;
    model.size = {2.0f, 3.0f};
    rig.facade->GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    // The spawn signal makes the view visible; BodyBounds gives a rectangle from then until the
    // view is hidden again.
    rig.spawned->Fire(false, false, false);
    const auto body = rig.view->BodyBounds();
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->Center.X, 5.0f, 1e-4f);
    EXPECT_NEAR(body->Center.Y, 1.0f, 1e-4f);
    // Extents are half sizes: a model of 2 by 3 gives 1 and 1.5 around the facade's position.
    EXPECT_NEAR(body->Extents.X, 1.0f, 1e-4f);
    EXPECT_NEAR(body->Extents.Y, 1.5f, 1e-4f);
    EXPECT_FALSE(rig.view->BombBounds()) << "no bomb carried";

    rig.view->Show(false, false, false);
    EXPECT_FALSE(rig.view->BodyBounds()) << "hidden";
}

}  // namespace
}  // namespace skyrend::presentation::test
