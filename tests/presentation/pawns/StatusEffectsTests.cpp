/*
 * Checks the effects drawn on a pilot: stencil and tint on materials, the flame and the shield,
 * the container that turns animator parameters into visible sprites, the jetpack light, the
 * objective arrow and the carried bomb. The simpler effects are wired by hand through their
 * fields. The container tests build theirs through PilotViewParts with a small atlas and the
 * published controller, set parameters on its animator and call Refresh to apply them. The arrow
 * and bomb tests stand in for the match and the sprite loading with small classes, so each case
 * decides what is pointed at and when a sprite arrives.
 */
#include "presentation/pawns/StatusEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RoomConfig.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/pawns/PublishedPilots.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectiveArrow.h"
#include "presentation/world/WorldSprites.h"
#include "rendering/Lights.h"
#include "support/EngineTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

class StatusEffectsTest : public ::testing::Test {
protected:
    // Each renderer gets a new material for the given shader, so two renderers with the same
    // shader still do not share one.
    engine::SpriteRenderer& RendererWith(const char* shader) {
        auto& renderer = engine::GameObject::Create(shader).AddComponent<engine::SpriteRenderer>();
        renderer.SetSharedMaterial(std::make_shared<engine::Material>(shader));
        return renderer;
    }

    TrailFixture engine;
};

TEST_F(StatusEffectsTest, TheStencilGoesOnEachRenderersOwnMaterialWhereItsShaderHasIt) {
    engine::SpriteRenderer& stencilled = RendererWith("Custom/ColorWithStencil");
    engine::SpriteRenderer& plain = RendererWith("Sprites/Default");
    // Taken before the container changes anything, because afterwards the renderer has a material
    // of its own and the shared one could no longer be told apart.
    const std::shared_ptr<engine::Material> shared = stencilled.GetSharedMaterial();
    auto& container = engine::GameObject::Create("Effects").AddComponent<PlayerEffectsContainer>();
    container._renderers = {&stencilled, &plain};

    container.SetStencilInfo(10, 3);  // the blackout's look: reference 10, compare Equal
    EXPECT_FLOAT_EQ(stencilled.GetMaterial().GetFloat("_StencilRefValue"), 10.0f);
    EXPECT_FALSE(stencilled.GetMaterial().HasProperty("_CompareFunction"))
        << "its shader has no such property";
    EXPECT_FLOAT_EQ(shared->GetFloat("_StencilRefValue"), 1.0f) << "the shared material is left alone";
    EXPECT_FALSE(plain.GetMaterial().HasProperty("_StencilRefValue"));

    // Hiding reaches each renderer in the list, also the one whose shader has no stencil.
    container.Show(false);
    EXPECT_FALSE(stencilled.IsEnabled());
    EXPECT_FALSE(plain.IsEnabled());
    container.Show(true);
    EXPECT_TRUE(plain.IsEnabled());
}

// The container keeps its crosshairs in a list apart from its other renderers, and the tint must
// reach only that list. Both renderers use the same shader here, so the shader cannot be what
// makes the difference.
TEST_F(StatusEffectsTest, TheCrosshairTintGoesOnEachTargetCrosshairsOwnMaterialOnly) {
    engine::SpriteRenderer& crosshair = RendererWith("Sprites/Default");
    engine::SpriteRenderer& body = RendererWith("Sprites/Default");
    const std::shared_ptr<engine::Material> shared = crosshair.GetSharedMaterial();
    auto& container = engine::GameObject::Create("Effects").AddComponent<PlayerEffectsContainer>();
    container._renderers = {&body};
    container._targetCrosshair = {&crosshair};

    const engine::Color tint{0.2f, 0.9f, 0.4f, 0.5f};
    container.SetTargetCrosshairTint(tint);
    EXPECT_EQ(crosshair.GetMaterial().GetColor("_TintColor"), tint);
    EXPECT_FALSE(shared->HasProperty("_TintColor")) << "the shared material is left alone";
    EXPECT_FALSE(body.GetMaterial().HasProperty("_TintColor")) << "only the crosshair is tinted";
}

TEST_F(StatusEffectsTest, AFlameShowsOnceAndHidesAndSitsAboveItsParent) {
    engine::GameObject& object = engine::GameObject::Create("Flame");
    auto& flame = object.AddComponent<FlameEffect>();
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    // The renderer starts disabled and the animator stopped, so the first Display(true) has a real
    // change to make.
    renderer.SetEnabled(false);
    auto& animator = object.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // The state carries the name hash that the status effects play; a state with another hash
    // would not be found when the flame is shown.
    controller->states.push_back({"Burn", SpriteStatusEffect::AnimationState, -1, 1.0f, {}});
    animator.SetController(controller);
    animator.Stop();
    flame._renderer = &renderer;
    flame._animator = &animator;

    flame.Display(true);
    EXPECT_TRUE(renderer.IsEnabled());
    EXPECT_FALSE(animator.IsStopped());
    // Read after the first show, which may set it. The view can call Display again and again, and
    // a flame already shown must not be set up anew each time or it would flicker.
    const bool mirrored = renderer.flipX;
    for (int i = 0; i < 20; ++i) flame.Display(true);
    EXPECT_EQ(renderer.flipX, mirrored) << "showing a shown flame changes nothing";
    flame.Display(false);
    EXPECT_FALSE(renderer.IsEnabled());
    EXPECT_TRUE(animator.IsStopped());

    // The flame takes its alpha in percent, so 40 becomes 0.4. The shield in the next test reads
    // the same kind of call as an amount of shield instead.
    flame.ChangeAlpha(40.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.4f);

    engine::GameObject& pilot = engine::GameObject::Create("Pilot");
    pilot.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    // The flame moves to one unit above its new parent, so a pilot at (3, 0) gives a flame at (3,
    // 1).
    flame.Parent(&pilot.GetTransform());
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().x, 3.0f);
}

// The alpha is the amount divided by the room's maximum: 25 of 50 gives 0.5. Without a
// configuration or with a maximum of 0 there is nothing to divide by, and the alpha keeps its last
// value.
TEST_F(StatusEffectsTest, TheShieldsAlphaIsItsShareOfTheFullShield) {
    engine::GameObject& object = engine::GameObject::Create("Shield");
    auto& shield = object.AddComponent<ShieldEffect>();
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    shield._spriteRenderer = &renderer;
    shield.ChangeAlpha(25.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 1.0f) << "nothing without the room's configuration";
    auto room = std::make_shared<data::RoomConfig>();
    room->ShieldMax = 50.0f;
    shield.RoomConfig = room;
    shield.ChangeAlpha(25.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.5f);
    // The shield holds this same configuration object, so the change reaches it without being set
    // again.
    room->ShieldMax = 0.0f;
    shield.ChangeAlpha(10.0f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.5f) << "no full shield: no share to show";
}

// The effects atlas's sprites the container uses, each a plain square.
std::shared_ptr<engine::SpriteAtlas> EffectsAtlas() {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    // The sprites are looked up by these names, so they have to match the ones the container asks
    // for. All of them share one small texture, because the tests look at visibility and colour
    // and not at the picture.
    for (const char* name : {"Flame", "Spark", "ShieldBubble", "Ember", "HitMarker"}) {
        auto sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
        sprite->name = name;
        atlas->Add(sprite);
    }
    return atlas;
}

// The renderer of the container's child named `name`; none without one.
engine::SpriteRenderer* Child(PlayerEffectsContainer& container, const std::string& name) {
    // Looks at direct children only and does not search deeper. The container's sprites are named
    // after the parameters that show them, which lets the tests use one string for both.
    engine::Transform& root = container.GetTransform();
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        if (root.GetChild(i).GetGameObject().GetName() == name)
            return root.GetChild(i).GetGameObject().GetComponent<engine::SpriteRenderer>();
    return nullptr;
}

class EffectsContainerTest : public StatusEffectsTest {
protected:
    // The atlas and the controller are handed over before the container is made, because it is
    // built from them. The container itself is reached through the object of its animator, and it
    // is shown at the end since a hidden pawn draws no effects.
    EffectsContainerTest() {
        parts.SetEffectsAtlas(EffectsAtlas());
        parts.SetEffectsController(PublishedEffectsController());
        part = parts.CreateEffectsContainer(engine::GameObject::Create("Pilot").GetTransform());
        animator = part->EffectsAnimator();
        container = animator->GetGameObject().GetComponent<PlayerEffectsContainer>();
        part->Show(true);
    }
    // False for a sprite that is missing as well as for one that is off, so a test should also see
    // it drawn once before it relies on a false.
    bool Drawn(const char* name) {
        engine::SpriteRenderer* renderer = Child(*container, name);
        return renderer != nullptr && renderer->IsEnabled();
    }

    PilotViewParts parts{nullptr, nullptr};
    PawnPart<IPlayerEffectsContainer> part;
    engine::Animator* animator = nullptr;
    PlayerEffectsContainer* container = nullptr;
};

TEST_F(EffectsContainerTest, EachMainStateShowsItsSpriteWhileItsParameterIsOn) {
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(container, nullptr);
    const char* states[] = {"OnFire", "Stunned", "HasShield", "HasSuperShield", "DoubleDamage", "Targeted"};
    for (const char* state : states) {
        // Refresh applies the animator's parameters to the sprites. With a time of 0 nothing that
        // moves over time goes forward, so only the parameters decide the result.
        container->Refresh(0.0f);
        EXPECT_FALSE(Drawn(state)) << state;
        animator->SetBool(state, true);
        container->Refresh(0.0f);
        EXPECT_TRUE(Drawn(state)) << state;
        // Hiding and showing the pawn works at once, without a Refresh in between, and the
        // parameter stays on all the while.
        part->Show(false);
        EXPECT_FALSE(Drawn(state)) << state << " on a hidden pawn";
        part->Show(true);
        // Turned off again so that the next state is tested alone.
        animator->SetBool(state, false);
    }

    animator->SetBool("HasShield", true);
    // The expected 0.45 is the strength of 0.5 times 0.9, the alpha of a full shield.
    animator->SetFloat("ShieldStrength", 0.5f);
    container->Refresh(0.0f);
    EXPECT_FLOAT_EQ(Child(*container, "HasShield")->color.a, 0.45f) << "a half shield at half its alpha";
}

// Being invisible alone does not hide the effects. Together with the enemy flag they are not drawn
// at all; for an ally they stay on at a lower alpha, so that friends can still follow him.
TEST_F(EffectsContainerTest, AnInvisibleEnemysEffectsAreNotDrawnAndAnAllysFade) {
    animator->SetBool("OnFire", true);
    animator->SetBool("Invisible", true);
    animator->SetBool("Enemy", true);
    container->Refresh(0.0f);
    EXPECT_FALSE(Drawn("OnFire"));
    animator->SetBool("Enemy", false);
    container->Refresh(0.0f);
    EXPECT_TRUE(Drawn("OnFire"));
    EXPECT_FLOAT_EQ(Child(*container, "OnFire")->color.a, PlayerEffectsContainer::InvisibleAlpha);
}

TEST_F(EffectsContainerTest, TheGhostShimmersOnlyWhileGhostedAndShownAndHidesTheStatusSprites) {
    animator->SetBool("OnFire", true);
    animator->SetBool("Ghosted", true);
    // Start at the opposite ends, so the first frame replaces both. The 90 frames are 1.5 s, in
    // which the alpha must move by more than 0.2 without ever going down to 0.2.
    float lowest = 1.0f, highest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        container->Refresh(1.0f / 60.0f);
        ASSERT_TRUE(container->_ghost->IsEnabled());
        lowest = std::min(lowest, container->_ghost->color.a);
        highest = std::max(highest, container->_ghost->color.a);
    }
    EXPECT_GT(lowest, 0.2f) << "always seen";
    EXPECT_GT(highest - lowest, 0.2f) << "and it shimmers";
    EXPECT_FALSE(Drawn("OnFire")) << "a ghost waits out of play";

    // The ghost has to vanish with the pawn at once, before any further Refresh. Once the
    // parameter is off, a Refresh turns the ghost off and brings back the flame, whose parameter
    // was on the whole time.
    part->Show(false);
    EXPECT_FALSE(container->_ghost->IsEnabled());
    part->Show(true);
    animator->SetBool("Ghosted", false);
    container->Refresh(0.0f);
    EXPECT_FALSE(container->_ghost->IsEnabled());
    EXPECT_TRUE(Drawn("OnFire"));
}

// Without an atlas there are no pictures for the status sprites and none are made, but the ghost
// brings its own sprite. The animator must still play the spawn state, since other parts can
// depend on it.
TEST_F(EffectsContainerTest, WithoutTheAtlasOnlyTheGhostIsMade) {
    PilotViewParts bare(nullptr, nullptr);
    bare.SetEffectsController(PublishedEffectsController());
    PawnPart<IPlayerEffectsContainer> made =
        bare.CreateEffectsContainer(engine::GameObject::Create("P").GetTransform());
    auto* plain = made->EffectsAnimator()->GetGameObject().GetComponent<PlayerEffectsContainer>();
    EXPECT_TRUE(plain->_statusSprites.empty());
    ASSERT_NE(plain->_ghost, nullptr);
    EXPECT_NE(plain->_ghost->GetSprite(), nullptr) << "the ghost draws its own shimmer";
    made->EffectsAnimator()->SetTrigger("Spawn");
    made->EffectsAnimator()->Update(0.1f);
    EXPECT_EQ(made->EffectsAnimator()->GetCurrentStateInfo().nameHash,
              engine::Animator::StringToHash("Spawn"));
}

TEST_F(EffectsContainerTest, TheSpawnBurstIsBoundBeforeTheControllerLooksForItAndFlashesOnSpawn) {
    // Starts listening before the container is made, because a curve without its target is
    // reported while the controller is bound. The fixture's own container was built earlier, so a
    // second one is made here.
    engine::test::LogCapture log;
    PawnPart<IPlayerEffectsContainer> made =
        parts.CreateEffectsContainer(engine::GameObject::Create("P").GetTransform());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "every curve of the controller finds its binding";
    made->Show(true);
    auto* effects = made->EffectsAnimator()->GetGameObject().GetComponent<PlayerEffectsContainer>();
    engine::SpriteRenderer* burst = Child(*effects, "SpawnBurst");
    ASSERT_NE(burst, nullptr);
    // The burst is driven by the controller's curves: 0.05 s after the trigger it must be more
    // than half visible.
    made->EffectsAnimator()->SetTrigger("Spawn");
    made->EffectsAnimator()->Update(0.05f);
    EXPECT_GT(burst->color.a, 0.5f);
    EXPECT_TRUE(burst->IsEnabled());
}

TEST_F(EffectsContainerTest, ThePilotsJetpackLightRisesWhileHeIsShownAndFadesOutOfTheLightsAsHeIsHidden) {
    engine::GameObject::Create("Lights").AddComponent<LightController>().SetCamera(
        engine::Camera::AllCameras().front());
    AnimatedPointLight* light = container->_playerLight.Get();
    ASSERT_NE(light, nullptr);
    // Every light is registered, lit or dark. The active list asked for below holds only the ones
    // that currently shine, so a light that has faded out is missing from the second list but not
    // from the first.
    const auto registered = LightController::Lights();
    EXPECT_NE(std::find(registered.begin(), registered.end(), light), registered.end());
    EXPECT_EQ(light->LightType(), engine::LightType::Point);
    auto active = [light] {
        const auto list = LightController::ActiveLights();
        return std::find(list.begin(), list.end(), light) != list.end();
    };
    // The blend time in whole frames. The cast cuts off a fraction, and the two extra frames make
    // sure that the blend has ended.
    const int blendFrames =
        static_cast<int>(PilotViewParts::PlayerLightBlendSeconds / TrailFixture::FrameTime) + 2;
    for (int frame = 0; frame < blendFrames; ++frame) engine.Frame();
    EXPECT_FLOAT_EQ(light->Intensity(), PilotViewParts::PlayerLightIntensity);
    EXPECT_TRUE(active());

    // The view repeats its visibility: the fade is not restarted by each repeat.
    part->Show(false);
    // Hides the pilot again in each frame, as the view does. If each call began the fade anew, the
    // light would never reach 0 within these frames.
    for (int frame = 0; frame < blendFrames; ++frame) {
        part->Show(false);
        engine.Frame();
    }
    EXPECT_FLOAT_EQ(light->Intensity(), 0.0f);
    EXPECT_FALSE(active()) << "a dark light leaves the uploaded ones";

    // Shown again, the same light has to return to the active list, so going dark did not remove
    // it for good.
    part->Show(true);
    for (int frame = 0; frame < blendFrames; ++frame) engine.Frame();
    EXPECT_TRUE(active());
}

// A local Team1 pilot in a running round beside the enemy's capture point at (10, 0); what the arrow points
// at is set by each case.
class ArrowScene final : public online::IViewportProjection {
public:
    // These three are filled in by a case before the scene is asked for; left alone they mean no
    // bomb carried, none lying about and nobody carrying one.
    bool CarryingBomb = false;
    std::vector<engine::Vector2> Bombs;
    std::vector<ObjectiveCarrier> Carriers;

    // Builds the scene from the current fields on each call and returns a reference to the one
    // kept in this object, so the next call overwrites what an earlier one returned.
    const ObjectiveScene& Scene(bool isLocalPlayer) {
        _scene = {.HasLocalPawn = true,
                  .IsLocalPlayer = isLocalPlayer,
                  .PawnAlive = true,
                  .RoundInProgress = true,
                  .CarryingBomb = CarryingBomb,
                  .PawnTeam = game::GameTeam::Team1,
                  .CapturePoints = _points,
                  .Bombs = Bombs,
                  .Carriers = Carriers};
        return _scene;
    }
    // Gives the same point for each position. With a viewport that runs from 0 to 1, an x of 1.5
    // lies beyond the right edge, so a target always counts as off the screen.
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D) const override {
        return game::Vector2D{1.5f, 0.5f};
    }

private:
    std::vector<ObjectiveCapturePoint> _points{{game::GameTeam::Team2, false, {10.0f, 0.0f}}};
    ObjectiveScene _scene;
};

// The arrow's head takes the enemy's colour on the way to the enemy point, the local side's towards an
// ally carrying the bomb and stays white towards a loose bomb: its animator plays the published arrow
// controller, which the arrow's "Red" and "Blue" drive.
TEST_F(StatusEffectsTest, TheObjectiveArrowsHeadIsTintedByItsControllerForTheTeamItPointsAt) {
    const zarvo::CustomColors palette = zarvo::CustomColors::Load();
    // Copies the palette's colour channel by channel into the engine's type, so that it can be
    // compared with the renderer's colour.
    const auto colour = [](const engine::Color& c) { return engine::Color{c.r, c.g, c.b, c.a}; };
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the cases capture nothing; each one changes
        // only the scene it is given.
        void (*Set)(ArrowScene&);
        engine::Color Head;
    };
    const Case cases[] = {
        {"carrying the bomb to the enemy point", [](ArrowScene& m) { m.CarryingBomb = true; },
         colour(palette.Red())},
        {"an ally carries the bomb",
         [](ArrowScene& m) {
             m.Carriers = {{7, game::GameTeam::Team1, engine::Vector2{0.0f, 8.0f}}};
         },
         colour(palette.Blue())},
        {"an enemy carries the bomb",
         [](ArrowScene& m) {
             m.Carriers = {{8, game::GameTeam::Team2, engine::Vector2{0.0f, -8.0f}}};
         },
         colour(palette.Red())},
        {"a loose bomb",
         [](ArrowScene& m) {
             m.Bombs = {{-6.0f, 2.0f}};
         },
         engine::Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new scene, parts and container, so neither a bomb nor an animator state
        // is left over from the one before.
        auto match = std::make_shared<ArrowScene>();
        c.Set(*match);
        PilotViewParts parts(std::make_shared<zarvo::CustomColors>(palette), nullptr);
        parts.SetObjectiveMatch(std::make_shared<online::test::FakeClientService>());
        parts.SetEffectsAtlas(EffectsAtlas());
        parts.SetEffectsController(
            PilotEffectsControllers{PublishedEffectsController(),
                                    PublishedController(PilotContentNames::EffectsBundle,
                                                        PilotContentNames::ObjectiveArrowController),
                                    nullptr});
        // Begins before the container is made, so that a curve of the arrow's controller without a
        // target is caught as a warning.
        engine::test::LogCapture log;
        PawnPart<IPlayerEffectsContainer> part =
            parts.CreateEffectsContainer(engine::GameObject::Create("Pilot").GetTransform());
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "every curve finds its binding";
        // Only the local player's arrow is tested, and the scene passed to Step below says the
        // same about its pawn.
        part->MarkObjectiveArrowLocal();
        engine::Transform* object = FindNamed(part->EffectsAnimator()->GetTransform(), "ObjectiveArrow");
        ASSERT_NE(object, nullptr);
        auto* arrow = object->GetGameObject().GetComponent<BombObjectiveArrow>();
        ASSERT_NE(arrow, nullptr);
        engine::Animator* animator = arrow->_arrowAnimator.Get();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->Controller());
        // The arrow first sets its parameters from the scene and the animator then plays them, so
        // the order inside the loop matters. Twenty frames of 1/30 s give the controller about
        // 0.67 s to reach the final colour.
        for (int frame = 0; frame < 20; ++frame) {
            arrow->Step(match->Scene(true), game::GameTeam::Team1, *match, 1.0f / 30.0f);
            animator->Update(1.0f / 30.0f);
        }
        // The colour is read from the renderer and not from the parameters, so it shows what the
        // controller's curves really wrote.
        const engine::Color head =
            arrow->_arrow->GetGameObject().GetComponent<engine::SpriteRenderer>()->color;
        EXPECT_NEAR(head.r, c.Head.r, 1e-3f);
        EXPECT_NEAR(head.g, c.Head.g, 1e-3f);
        EXPECT_NEAR(head.b, c.Head.b, 1e-3f);
    }
}

// A sprite source that holds each request until the test answers it.
class HeldSprites final : public ISpriteSource {
public:
    // Notes the request as atlas/sprite and keeps the callback without calling it, so a test can
    // look at the state before the sprite is there and then deliver it.
    void LoadSprite(const std::string& atlasTag, const std::string& spriteName, Arrived arrived) override {
        Asked.push_back(atlasTag + "/" + spriteName);
        Waiting.push_back(std::move(arrived));
    }
    std::vector<std::string> Asked;
    std::vector<Arrived> Waiting;
};

// Every container offers the carried bomb's template: the world atlas's bomb drawn as the "Body" its model's
// animator scales, over a highlight the view colours, each shown while the bomb's object is.
TEST_F(StatusEffectsTest, TheCarriedBombDrawsTheWorldsBombAsItsModelsBodyOverAHighlight) {
    // No sprite is delivered until the test calls the kept callback, so all the checks on the
    // structure below run while the bomb still has no picture.
    auto sprites = std::make_shared<HeldSprites>();
    PilotViewParts parts(nullptr, nullptr);
    parts.SetWorldSprites(sprites);
    const PawnPart<IPlayerEffectsContainer> container =
        parts.CreateEffectsContainer(engine::GameObject::Create("Pilot").GetTransform());
    const engine::Prefab* pack = container->BombBackpackTemplate();
    ASSERT_NE(pack, nullptr);
    // The container only offers a template, so the checks run on an instance, the way a carried
    // bomb is made.
    engine::GameObject& made = engine::Object::Instantiate(*pack);
    const auto* backpack = made.GetComponent<BombBackpack>();
    ASSERT_NE(backpack, nullptr);
    ASSERT_NE(backpack->Model(), nullptr);
    ASSERT_NE(backpack->Highlight(), nullptr);
    const engine::SpriteRenderer* glow = backpack->Highlight()->_image.Get();
    ASSERT_NE(glow, nullptr);
    // Exactly one request for the picture, taken from the world's atlas.
    EXPECT_EQ(sprites->Asked, std::vector<std::string>{"Gameplay/Bomb"});
    auto* body = dynamic_cast<engine::SpriteRenderer*>(backpack->Model()->Renderer());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetGameObject().GetName(), "Body");
    engine::Animator* animator = backpack->Model()->_animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(body->GetTransform().GetParent(), &animator->GetTransform()) << "the curves' path is \"Body\"";
    EXPECT_LT(glow->GetSortingOrder(), body->GetSortingOrder()) << "the highlight is under the drawing";

    auto texture = std::make_shared<engine::Texture2D>(8, 8);
    const std::shared_ptr<engine::Sprite> drawing =
        engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 16.0f);
    ASSERT_EQ(sprites->Waiting.size(), 1u);
    // Answers the request after the bomb was made. The late sprite must still reach the body of
    // this instance.
    sprites->Waiting.front()(drawing);
    EXPECT_EQ(body->GetSprite(), drawing);
    // Looks for the body in the list of what was drawn, which proves more than an enabled
    // renderer. It must be there while the bomb's object is active and gone in the first frame
    // after that object is turned off.
    const engine::RenderFrame& shown = engine.Frame();
    EXPECT_NE(TrailFixture::ItemOf(shown, body->GetGameObject()), nullptr);
    made.SetActive(false);
    const engine::RenderFrame& hidden = engine.Frame();
    EXPECT_EQ(TrailFixture::ItemOf(hidden, body->GetGameObject()), nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test
