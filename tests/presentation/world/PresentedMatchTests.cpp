// A whole offline match drawn through the shipped manifest, the world templates and the projectile pools:
// the bots' shots fly as pooled views that move and go back to their pool, the map's pickups are drawn
// where the match put them, and their previews show before they spawn.

#include "presentation/world/PresentedMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/IPickup.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/projectiles/ProjectilePool.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/PickupFacade.h"
#include "presentation/world/PickupVisualService.h"
#include "presentation/world/PortalJumperFacades.h"

namespace skyrend::presentation::test {
namespace {

// Each frame is 1/60 s of the room's, the network's and the engine's time; the waits count those seconds.
constexpr online::test::LoopbackMatchOptions SteppedMatch{.DurationSeconds = 60, .Stepped = true};

// The pooled views bound to a flying shot.
std::vector<ProjectileFacade*> FlyingViews(const ProjectilePool& pool) {
    std::vector<ProjectileFacade*> flying;
    for (const auto& [weapon, factory] : pool.Depot()->Depot()) {
        for (ProjectileFacade* view : factory->Objects()) {
            if (view != nullptr && view->Active() && view->ProjectileEntity() != nullptr)
                flying.push_back(view);
        }
    }
    return flying;
}

// The log's warnings and errors, one line each, for a failure's message.
std::string Warnings(const skyrend::test::RecordingLog& log) {
    std::string lines;
    for (const auto& entry : log.Entries()) {
        if (entry.Level >= zarvo::LogLevel::Warning) lines += entry.Text.substr(0, 200) + "\n";
    }
    return lines;
}

// What the client core holds of the map's pickups, and whether they have facades, for a failure's message.
std::string PickupsSeen(online::test::LoopbackMatch& match) {
    std::vector<game::HealthPickup*> health;
    if (auto* core = match.Service->GameInstance()) core->GetEntitiesOfType(health);
    std::string seen = std::to_string(health.size()) + " health pickups in the client core";
    for (game::HealthPickup* pickup : health) {
        const vireo::IEntityFacade* facade = match.Netcode->GetEntityFacade(*pickup);
        seen += facade != nullptr ? ", with a facade" : ", without a facade";
        seen += " (spawn id " + std::to_string(pickup->SpawnID()) + ")";
    }
    return seen + "\n";
}

TEST(PresentedMatchTest, TheBotsShotsFlyAsPooledViewsThatGoBackAndTheMapsPickupsAreDrawn) {
    PresentedMatch presented{SteppedMatch, {}};
    online::test::LoopbackMatch& match = presented.match;
    ASSERT_TRUE(match.ArenasLoaded);
    ASSERT_TRUE(match.ConnectAndStart(20.0)) << ::testing::PrintToString(match.Content.log->Lines());
    // The gameplay scene's injector lets the netcode service make the entities' facades once it is up.
    match.Netcode->SetSpawnFacades(true);

    // The shots: a pooled view binds a bot's projectile, is drawn moving along its flight and goes back
    // to its pool when the shot ends.
    auto pool = match.Container.Get<ProjectilePool>();
    ASSERT_NE(pool, nullptr);
    ProjectileFacade* view = nullptr;
    bool moved = false;
    // A shot fired point-blank may end within a frame or two, before its view has moved: the next one is
    // watched then, up to 20.
    for (int shots = 0; shots < 20 && !moved; ++shots) {
        ASSERT_TRUE(match.FrameUntil(
            [&] {
                const std::vector<ProjectileFacade*> flying = FlyingViews(*pool);
                view = flying.empty() ? nullptr : flying.front();
                return view != nullptr && view->Visible();
            },
            20.0))
            << "no shot was shown\n"
            << Warnings(*match.Content.log);
        const game::ProjectileEntity* shot = view->ProjectileEntity();
        const engine::Vector3 first = view->GetTransform().GetPosition();
        ASSERT_TRUE(match.FrameUntil(
            [&] {
                if (view->ProjectileEntity() != shot) return true;
                const engine::Vector3 now = view->GetTransform().GetPosition();
                moved = moved || std::hypot(now.x - first.x, now.y - first.y) > 0.1f;
                return false;
            },
            20.0))
            << "the view never let its shot go";
    }
    EXPECT_TRUE(moved) << "the view followed its shot";
    EXPECT_EQ(view->ProjectileEntity(), nullptr);
    ASSERT_TRUE(match.FrameUntil([&] { return !view->Active(); }, 5.0)) << "the view went back to its pool";

    // The pickups: every pickup entity the client service lists has a template-made facade whose body the
    // frame draws at the pickup's place.
    ASSERT_TRUE(match.FrameUntil([&] { return !match.Service->PickupFacades().empty(); }, 30.0))
        << "the map's pickups came (10 s or more into the match)\n"
        << PickupsSeen(match) << Warnings(*match.Content.log);
    match.FrameUntil(
        [&] {
            for (const online::FacadeEntry& entry : match.Service->PickupFacades()) {
                auto* pickup = dynamic_cast<PickupFacade*>(entry.Facade);
                const auto* body = pickup != nullptr && pickup->GetTransform().ChildCount() > 0
                                       ? pickup->GetTransform()
                                             .GetChild(0)
                                             .GetGameObject()
                                             .GetComponent<engine::SpriteRenderer>()
                                       : nullptr;
                if (body == nullptr || body->GetSprite() == nullptr) return false;
            }
            return true;
        },
        5.0);
    // A frame draws before the netcode service makes that frame's facades: the pickups of the next frame's
    // drawing are those listed before it that are still there after it.
    const std::vector<online::FacadeEntry> listed(match.Service->PickupFacades().begin(),
                                                  match.Service->PickupFacades().end());
    match.Frame();
    const engine::RenderFrame* frame = presented.LastFrame();
    ASSERT_NE(frame, nullptr);
    int checked = 0;
    for (const online::FacadeEntry& entry : match.Service->PickupFacades()) {
        if (std::find(listed.begin(), listed.end(), entry) == listed.end()) continue;
        ++checked;
        auto* pickup = dynamic_cast<PickupFacade*>(entry.Facade);
        ASSERT_NE(pickup, nullptr) << "a pickup's facade comes from its template";
        ASSERT_EQ(pickup->GetTransform().ChildCount(), 1u);
        const engine::GameObject& body = pickup->GetTransform().GetChild(0).GetGameObject();
        const engine::DrawItem* drawn = TrailFixture::ItemOf(*frame, body);
        ASSERT_NE(drawn, nullptr) << "the pickup's body is in the recorded frame";
        ASSERT_NE(drawn->sprite, nullptr);
        EXPECT_TRUE(drawn->sprite->name.starts_with("Pickup_")) << drawn->sprite->name;
        ASSERT_NE(pickup->Entity(), nullptr);
        const game::Vector2D at = pickup->Entity()->Position();
        EXPECT_NEAR(body.GetTransform().GetPosition().x, at.X, 0.5f);
        EXPECT_NEAR(body.GetTransform().GetPosition().y, at.Y, 0.5f);
    }
    EXPECT_GT(checked, 0);
}

// The map's scheduled pickups show their previews before they spawn, loaded from their published records
// without a failed load.
TEST(PresentedMatchTest, TheMapsScheduledPickupsShowTheirPreviewsBeforeTheySpawn) {
    PresentedMatch presented{SteppedMatch, {}};
    online::test::LoopbackMatch& match = presented.match;
    PickupVisualService& previews = presented.ShowPickupPreviews();
    ASSERT_TRUE(match.ConnectAndStart(20.0)) << ::testing::PrintToString(match.Content.log->Lines());
    match.Netcode->SetSpawnFacades(true);
    const auto shown = [&previews] {
        for (const auto& [type, pool] : previews.Depot().Depot())
            for (const ScheduledPickupObject* preview : pool->Objects())
                if (preview != nullptr && preview->Active()) return true;
        return false;
    };
    EXPECT_TRUE(match.FrameUntil(shown, 30.0)) << Warnings(*match.Content.log);
    for (const auto& entry : match.Content.log->Entries()) {
        EXPECT_EQ(entry.Text.find("Could not load pickup"), std::string::npos) << entry.Text;
        EXPECT_EQ(entry.Text.find("pickUpVisualData is null"), std::string::npos) << entry.Text;
    }
}

// The gameplay scene goes (back to the menus) while the room still sends snapshots: every facade that
// went with it leaves the netcode service's table, so no later snapshot reaches a destroyed facade.
TEST(PresentedMatchTest, FacadesThatGoWithTheirSceneLeaveTheNetcodeServicesTable) {
    PresentedMatch presented{SteppedMatch, {}};
    online::test::LoopbackMatch& match = presented.match;
    ASSERT_TRUE(match.ArenasLoaded);
    ASSERT_TRUE(match.ConnectAndStart(20.0)) << ::testing::PrintToString(match.Content.log->Lines());
    match.Netcode->SetSpawnFacades(true);
    const auto facadeOf = [&](vireo::INetworkedEntity& entity) {
        return match.Netcode->GetEntityFacade(entity);
    };
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            for (vireo::INetworkedEntity* entity : match.Client->NetworkedEntities()) {
                if (entity != nullptr && dynamic_cast<JumperFacade*>(facadeOf(*entity)) != nullptr)
                    return true;
            }
            return false;
        },
        20.0))
        << "the map's jumpers get their facades";

    std::vector<vireo::GameEntityReference<vireo::GameEntity>> orphaned;
    for (vireo::INetworkedEntity* entity : match.Client->NetworkedEntities()) {
        auto* component = entity != nullptr ? dynamic_cast<engine::Component*>(facadeOf(*entity)) : nullptr;
        if (component == nullptr) continue;
        orphaned.emplace_back(dynamic_cast<vireo::GameEntity*>(entity));
        engine::Object::Destroy(component->GetGameObject());
    }
    ASSERT_FALSE(orphaned.empty());
    match.Netcode->SetSpawnFacades(false);
    for (int frame = 0; frame < 30; ++frame) match.Frame();
    for (const auto& reference : orphaned) {
        if (vireo::GameEntity* entity = reference.Get()) {
            EXPECT_EQ(facadeOf(*entity), nullptr) << typeid(*entity).name();
        }
    }
}

}  // namespace
}  // namespace skyrend::presentation::test
