/*
 * Builds cloak rings, airstrike voices and detachable projectile pieces by hand and checks what a
 * player would see or hear of them. A ring test adds players to the match, picks the local one,
 * spawns a ring whose state arrives through Deliver, and reads the tint back from the renderer.
 * The goo and ribbon tests attach a piece to a parent, detach it, and compare parent, placement
 * and scale around both calls. The fixture gives every test a fresh engine and match. The local
 * player has to be set before a ring is spawned, because its side and tint are read right after
 * the first delivery.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/CustomColors.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/netstate/CloakRingNetState.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/SceneSlot.h"
#include "presentation/world/WorldObjects.h"
#include "presentation/world/WorldTemplates.h"
#include "presentation/world/WorldTestSupport.h"
#include "rendering/RevealTrigger.h"
#include "rendering/TargetCamera.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
namespace {

class WorldObjectsTest : public ::testing::Test {
protected:
    // An empty id clears the local player, which is how the tests play a spectator.
    void SetLocal(std::optional<std::uint16_t> id) {
        if (id)
            match.Core->SetLocalPlayer(*id);
        else
            match.Core->ClearLocalPlayer();
    }

    // Wires up only the renderer and the palette, and does so before the entity and its state
    // arrive, since the first delivery already tints the ring. The empty optional says that there
    // is no earlier state.
    CloakRingFacade& SpawnRing(std::uint16_t ownerID) {
        game::CloakRingEntity& ring = match.Add<game::CloakRingEntity>();
        engine::GameObject& object = engine::GameObject::Create("Ring");
        auto& facade = object.AddComponent<CloakRingFacade>();
        facade._renderer = &object.AddComponent<engine::SpriteRenderer>();
        facade.CustomColors = colors;
        facade.SetEntity(ring);
        game::CloakRingNetState state;
        state.OwnerID = ownerID;
        Deliver(facade, ring, std::optional<game::CloakRingNetState>{}, state, true);
        return facade;
    }

    // Looks in the renderer's property block, where the facade puts the tint, and not in the
    // material. A block without a usable _Color gives Clear.
    static engine::Color Tint(const CloakRingFacade& facade) {
        engine::MaterialPropertyBlock block;
        facade._renderer->GetPropertyBlock(block);
        return engine::AsColor(block.Sheet().Find("_Color")).value_or(engine::Color::Clear());
    }
    // Copies the palette's colour channel by channel, as it has to become an engine colour before
    // it can be compared with Tint.
    engine::Color Friendly() const {
        const engine::Color c = colors->FriendlyAlias().Text;
        return {c.r, c.g, c.b, c.a};
    }
    engine::Color Enemy() const {
        const engine::Color c = colors->EnemyAlias().Text;
        return {c.r, c.g, c.b, c.a};
    }

    // Declared before the match, so the engine is built first and destroyed last.
    TrailFixture engine;
    ClientMatch match;
    // The facades and the expected colours use this same palette, so the comparisons do not depend
    // on the values it loads.
    std::shared_ptr<const zarvo::CustomColors> colors =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
};

TEST_F(WorldObjectsTest, ACloakRingIsFriendlyToItsOwnerAndTeamAndToSpectatorsOnTeamOne) {
    match.AddPlayer(1, game::GameTeam::Team1);
    match.AddPlayer(2, game::GameTeam::Team1);
    match.AddPlayer(3, game::GameTeam::Team2);
    match.AddPlayer(4, game::GameTeam::None);
    struct Case {
        std::optional<std::uint16_t> Local;
        std::uint16_t Owner;
        bool Friendly;
    };
    // A row holds the viewer, the ring's owner and the expected side. Player 4 has no team, so {4,
    // 4} can be friendly through ownership alone. The two rows without a viewer take the side of
    // team one: the ring of 2 is friendly, the ring of 3 is not.
    const std::vector<Case> cases = {
        {1, 1, true},
        {1, 2, true},
        {1, 3, false},
        {4, 4, true} /* owned without a team */,
        {4, 3, false},
        {std::nullopt, 2, true},
        {std::nullopt, 3, false},
    };
    for (const Case& c : cases) {
        // A spectator is printed as 0, an id that no player here has.
        SCOPED_TRACE(std::to_string(c.Local.value_or(0)) + " sees the ring of " + std::to_string(c.Owner));
        SetLocal(c.Local);
        const CloakRingFacade& ring = SpawnRing(c.Owner);
        EXPECT_EQ(ring.IsFriendlyToLocalPlayer(), c.Friendly);
        EXPECT_EQ(Tint(ring), c.Friendly ? Friendly() : Enemy());
    }
}

TEST_F(WorldObjectsTest, ACloakRingIsRecolouredWhenTheLocalPlayerChangesTeam) {
    game::PlayerEntity& local = match.AddPlayer(1, game::GameTeam::Team1);
    match.AddPlayer(2, game::GameTeam::Team2);
    SetLocal(1);
    CloakRingFacade& ring = SpawnRing(2);
    EXPECT_FALSE(ring.IsFriendlyToLocalPlayer());
    // The team is written straight into the entity and nothing tells the ring, so the next
    // snapshot has to notice the change.
    local.Team = game::GameTeam::Team2;
    ring.OnSnapshotReceived();
    EXPECT_TRUE(ring.IsFriendlyToLocalPlayer());
    EXPECT_EQ(Tint(ring), Friendly());
    // Marks the ring as an enemy's although its owner and the viewer now share a team. The
    // following snapshot brings the same teams as the one before and must leave that mark alone;
    // if it recoloured every time, the ring would be friendly again.
    ring.SetTeamColor(game::GameTeam::Team2, game::GameTeam::Team1, false);
    ring.OnSnapshotReceived();
    EXPECT_FALSE(ring.IsFriendlyToLocalPlayer()) << "the same team again does not recolour";
}

TEST_F(WorldObjectsTest, TheCloakRingTemplatesCoverHidesAnEnemyRingFromAViewerOutsideIt) {
    match.AddPlayer(1, game::GameTeam::Team1);
    match.AddPlayer(2, game::GameTeam::Team1);
    match.AddPlayer(3, game::GameTeam::Team2);
    SetLocal(1);
    RegisterWorldTemplates();
    // The scene hands the templates' covers the gameplay camera.
    auto camera = std::make_shared<TargetCamera>();
    camera->At = {30.0f, 0.0f, 0.0f};
    zarvo::Container scene;
    scene.Bind<IGameplayCameraView>().AsSingle(camera);
    // The camera is bound before the slot is made, and both come before the first spawn, because a
    // cover gets its camera from the scene.
    SceneSlot slot{scene};

    // A ring of `owner` at the origin, made from its template.
    float reach = 0.0f;
    const auto spawn = [&](std::uint16_t owner) {
        engine::GameObject& object =
            engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath("CloakRing")));
        auto& facade = *object.GetComponent<CloakRingFacade>();
        facade.CustomColors = colors;
        game::CloakRingEntity& ring = match.Add<game::CloakRingEntity>();
        // Each spawn overwrites the radius, so the check on the first ring's cover counts on both
        // rings having the same one.
        reach = ring.CollisionRadius;
        facade.SetEntity(ring);
        game::CloakRingNetState state;
        state.OwnerID = owner;
        Deliver(facade, ring, std::optional<game::CloakRingNetState>{}, state, true);
        return facade._revealTrigger.Get();
    };
    RevealTrigger* const enemyCover = spawn(3);
    RevealTrigger* const ownCover = spawn(2);
    ASSERT_NE(enemyCover, nullptr) << "the template makes the ring's cover";
    ASSERT_NE(ownCover, nullptr);
    RevealTrigger& enemy = *enemyCover;
    RevealTrigger& own = *ownCover;
    ASSERT_NE(enemy._meshToHide, nullptr);
    EXPECT_FLOAT_EQ(enemy._triggerRadius, reach);
    EXPECT_FLOAT_EQ(enemy._meshToHide->GetTransform().GetLocalScale().x, enemy._triggerRadius);
    // The look of a cover is told by the alpha of the material it wears now, compared with the
    // alphas of its own two materials.
    const auto alpha = [](const RevealTrigger& cover) {
        return cover._meshToHide->GetSharedMaterial()->GetMainColor().a;
    };
    const float opaque = enemy._opaqueMaterial->GetMainColor().a;
    const float seeThrough = enemy._transparentMaterial->GetMainColor().a;
    // With equal alphas the checks below could not tell a hidden ring from one seen through.
    ASSERT_GT(opaque, seeThrough);
    // Steps whole frames until the time is covered, which leaves the cover time to reach its
    // resting look.
    const auto run = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += TrailFixture::FrameTime) engine.Frame();
    };

    run(1.0f);
    EXPECT_FLOAT_EQ(alpha(enemy), opaque) << "the viewer is outside the enemy ring";
    EXPECT_FLOAT_EQ(alpha(own), seeThrough) << "the own side sees through its ring";
    // The rings stand at the origin, so the radius has to lie between 2 and 30 for this place to
    // be inside and the other outside.
    camera->At = {2.0f, 0.0f, 0.0f};
    run(1.0f);
    EXPECT_FLOAT_EQ(alpha(enemy), seeThrough) << "the viewer is inside the ring";
    camera->At = {30.0f, 0.0f, 0.0f};
    run(1.0f);
    EXPECT_FLOAT_EQ(alpha(enemy), opaque);
}

TEST_F(WorldObjectsTest, TheAirstrikeVoiceFollowsWhoCalledIt) {
    game::PlayerEntity& self = match.AddPlayer(1, game::GameTeam::Team1);
    game::PlayerEntity& mate = match.AddPlayer(2, game::GameTeam::Team1);
    game::PlayerEntity& enemy = match.AddPlayer(3, game::GameTeam::Team2);
    auto signal = std::make_shared<online::AirstrikeStartedSignal>();
    auto voices = std::make_shared<RecordingSounds>();
    auto coreMatch = std::make_shared<online::test::FakeClientService>();
    // A bare pointer: the core still belongs to the fixture's match.
    coreMatch->Core = match.Core.get();
    auto& sounds = engine::GameObject::Create("Airstrike").AddComponent<AirstrikeSounds>();
    // Three different names, so that the recorded lines show which voice was chosen.
    sounds._airstrikeInboundVO = Sound("inbound");
    sounds._friendlyAirstrikeInboundVO = Sound("friendly");
    sounds._enemyAirstrikeInboundVO = Sound("enemy");
    sounds.AirstrikeStarted = signal;
    sounds.AudioService = voices;
    sounds.ClientService = coreMatch;
    sounds.Initialize();

    // The four calls give the four lines below in this order: the player's own strike plays the
    // plain voice as local, a teammate's the friendly one, an opponent's the enemy one, and a
    // spectator hears the plain voice, not local.
    SetLocal(1);
    signal->Fire(&self);
    signal->Fire(&mate);
    signal->Fire(&enemy);
    SetLocal(std::nullopt);
    signal->Fire(&enemy);
    EXPECT_EQ(voices->Lines(), (std::vector<std::string>{"play inbound at 0,0 local", "play friendly at 0,0",
                                                         "play enemy at 0,0", "play inbound at 0,0"}));
    // Disposing ends the listening, so the next call adds no fifth play.
    sounds.Dispose();
    signal->Fire(&self);
    EXPECT_EQ(voices->Plays.size(), 4u);
}

TEST_F(WorldObjectsTest, AGooFragmentLeavesInPlaceAndReturnsToItsParentsOrigin) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    // Away from the origin, so a piece that did not move to its parent would still be at x = 0.
    parent.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    engine::GameObject& object = engine::GameObject::Create("Goo");
    auto& goo = object.AddComponent<DetachableGooFragment>();
    goo._particleSystem = &object.AddComponent<engine::ParticleSystem>();
    goo.Attach(parent.GetTransform());
    EXPECT_EQ(object.GetTransform().GetParent(), &parent.GetTransform());
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().x, 5.0f);
    EXPECT_TRUE(goo._particleSystem->IsEmitting());

    goo.Detach();
    EXPECT_EQ(object.GetTransform().GetParent(), nullptr);
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().x, 5.0f) << "keeps its world placement";
    EXPECT_FALSE(goo._particleSystem->IsEmitting());
}

// A piece whose ribbon child has `scale`, woken with its references set, as a template gives it.
template <class Piece>
Piece& MakeRibbonPiece(engine::Vector3 scale, RibbonTrail** ribbon) {
    engine::GameObject& object = engine::GameObject::Create("Piece");
    // Kept inactive until the ribbon is assigned: a piece that wakes without one logs a missing
    // link, as the bare pieces in the last test do.
    object.SetActive(false);
    auto& piece = object.AddComponent<Piece>();
    engine::GameObject& trail = engine::GameObject::Create("Ribbon");
    trail.GetTransform().SetParent(&object.GetTransform(), false);
    trail.GetTransform().SetLocalScale(scale);
    *ribbon = &trail.AddComponent<RibbonTrail>();
    piece._ribbonTrail = *ribbon;
    object.SetActive(true);
    return piece;
}

TEST_F(WorldObjectsTest, ARibbonTrailStaysBehindInactiveAndReturnsClearedAtItsScaleEveryTime) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    parent.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    RibbonTrail* ribbon = nullptr;
    auto& piece = MakeRibbonPiece<DetachableRibbonTrail>({2.0f, 2.0f, 2.0f}, &ribbon);
    engine::Transform& trail = ribbon->GetTransform();
    // Several rounds, because a scale or a segment left over from one detaching would only show at
    // the next attaching.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        piece.Attach(parent.GetTransform());
        EXPECT_EQ(trail.GetParent(), &piece.GetTransform());
        EXPECT_TRUE(ribbon->GetGameObject().ActiveSelf());
        EXPECT_EQ(ribbon->SegmentCount(), 0) << "cleared";
        EXPECT_FLOAT_EQ(trail.GetLocalScale().x, 2.0f);
        EXPECT_FLOAT_EQ(trail.GetPosition().x, 5.0f);
        // Four steps take the parent from x = 5 to 9, which draws segments and gives the place
        // where the ribbon must stay after detaching.
        for (int step = 1; step <= 4; ++step) {
            parent.GetTransform().SetPosition({5.0f + static_cast<float>(step), 1.0f, 0.0f});
            engine.Frame();
        }
        EXPECT_GT(ribbon->SegmentCount(), 0);

        piece.Detach();
        EXPECT_EQ(trail.GetParent(), nullptr);
        EXPECT_FALSE(ribbon->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(trail.GetLocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(trail.GetPosition().x, 9.0f) << "left where it was";
        // Back at 5, so that a ribbon still lying at 9 fails the position check of the next round.
        parent.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    }
    // Still 2 although the detached ribbon now has scale 1, so the remembered scale was not
    // overwritten by the reset one.
    EXPECT_FLOAT_EQ(piece.OriginalScale().x, 2.0f);
}

TEST_F(WorldObjectsTest, AVenomShotClearsItsRibbonAndPiecesWithoutARibbonSaySo) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    RibbonTrail* ribbon = nullptr;
    auto& venom = MakeRibbonPiece<DetachableVenomProjectile>({1.0f, 1.0f, 1.0f}, &ribbon);
    // Any scale but one would do; it makes the reset by Attach visible.
    venom.GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
    venom.Attach(parent.GetTransform());
    EXPECT_FLOAT_EQ(venom.GetTransform().GetLocalScale().x, 1.0f);
    venom.Detach();
    EXPECT_EQ(venom.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(ribbon->SegmentCount(), 0);

    skyrend::test::RecordingLog log;
    // Both pieces wake as they are added to active objects, so the log has to be in place before
    // that. It is taken out again before the local recorder goes away.
    zarvo::GlobalLogger::Set(&log);
    auto& bare = engine::GameObject::Create("Bare").AddComponent<DetachableRibbonTrail>();
    engine::GameObject::Create("BareVenom").AddComponent<DetachableVenomProjectile>();
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Ribbon Trail is not linked in the inspector",
                                                     "Ribbon Trail is not linked in the inspector"}));
    // Neither call may touch the missing ribbon; the test passes by getting through them.
    bare.Attach(parent.GetTransform());
    bare.Detach();
}

}  // namespace
}  // namespace skyrend::presentation::test
