/*
 * Drives a PawnView through the signals and direct calls it receives in play and checks what
 * reaches the objects around it: shadow, outline, name tag, health bar, chat, weapons, decals and
 * jet trail. PawnViewRig supplies the match, clock, settings and parts that the tests steer and
 * read. The usual order is match state and settings first, then SetUpOther or SetUpLocal, a spawn,
 * and the event under test. Values worked out per frame are read after Tick or LateTick, and timed
 * ones after the clock has been moved by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PawnViewRig.h"
#include "app/audio/AudioEvent.h"
#include "app/audio/AudioEventLibrary.h"
#include "data/caches/UserSettingsData.h"
#include "effects/JetTrailTemplates.h"
#include "effects/JetpackEffect.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/pawns/PublishedPilots.h"
#include "presentation/world/BombFacade.h"
#include "support/EngineTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

// The rig is a base class, so a test uses its members by their bare names. GoogleTest builds a new
// fixture for each test, so no pawn state carries over.
class PawnViewTest : public ::testing::Test, protected PawnViewRig {};

// A body that falls where the test puts its root and fades as far as the test says.
class FallingBody final : public IRagdoll {
public:
    // The view sets this through the start and toggle calls. The test clears it by hand to say
    // that the body has gone.
    bool Showing = false;
    // A fraction from 0 for a solid body up to 1 for one that has faded out.
    float Fade = 0.0f;
    // Null until a test sets it, which gives the case of a body without a root.
    engine::Transform* Root = nullptr;
    // The fake owns its events and does not raise them itself. A test invokes them to say when the
    // body begins to fade and when it is gone.
    engine::Event<IRagdoll&> DespawnBegin, DespawnComplete;
    engine::Event<engine::Vector3, engine::Vector3> Collision, Gib;

    void StartRagdoll(game::Vector2D, bool) override { Showing = true; }
    void StartJetpackDeath() override { Showing = true; }
    void EndJetpackDeath(engine::Vector3) override {}
    engine::RigidBody* RootRigidBody() const override { return nullptr; }
    void TriggerDeathStyle(const online::KillInfo&) override {}
    void ToggleRagdoll(bool enabled, game::Vector2D, bool) override { Showing = enabled; }
    void SetAnimatorToCullUpdates() override {}
    bool IsShowing() const override { return Showing; }
    float FadePercent() const override { return Fade; }
    engine::Transform* RagdollRoot() override { return Root; }
    engine::Event<IRagdoll&>& RagdollDespawnBegin() override { return DespawnBegin; }
    engine::Event<IRagdoll&>& RagdollDespawnComplete() override { return DespawnComplete; }
    engine::Event<engine::Vector3, engine::Vector3>& RagdollCollision() override { return Collision; }
    engine::Event<engine::Vector3, engine::Vector3>& GibCollision() override { return Gib; }
};

// Outlives the view, which stops listening to its ragdoll when it is disposed.
struct FallingBodyHolder {
    FallingBody body;
};

// Bases are built in the order listed and destroyed in reverse, so FallingBodyHolder has to stay
// ahead of PawnViewRig. Swapped, the body would be gone while the view still has to let go of its
// events.
class PawnViewRagdollTest : public ::testing::Test, protected FallingBodyHolder, protected PawnViewRig {
protected:
    PawnViewRagdollTest() {
        // The body is in place before the set-up and the spawn, so the pawn has its ragdoll from
        // the start of its first life.
        view->Death._ragdoll = &body;
        SetUpOther(game::GameTeam::Team2);
        spawned->Fire(false, false, false);
    }
    engine::Vector3 ShadowAt() { return parts->Shadow->Transform().GetPosition(); }
};

TEST_F(PawnViewRagdollTest, ADeadPawnsShadowStaysUnderItsFallingBodyAndFadesWithIt) {
    // The pawn stands at x 5 and the body's root at x 1, so the shadow's x alone tells which of
    // the two it is under.
    facade->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    engine::GameObject& root = engine::GameObject::Create("RagdollRoot");
    root.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    body.Root = &root.GetTransform();
    // The outline is written in LateTick, so one must run before the reference colour is read.
    view->LateTick();
    const engine::Color own = Outline();
    // The fading checks compare against a multiple of this colour. If it were all zero they would
    // pass whatever the view did.
    ASSERT_NE(own, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));

    died->Fire(ActorDeathInfo{{2.0f, 0.0f}});
    ASSERT_TRUE(body.Showing);
    view->Tick();
    EXPECT_TRUE(parts->Shadow->Active) << "hidden pawn, showing ragdoll";
    EXPECT_FLOAT_EQ(ShadowAt().x, 1.0f);
    EXPECT_FLOAT_EQ(ShadowAt().y, 2.0f);
    EXPECT_FLOAT_EQ(parts->Shadow->Far, 8.0f);
    root.GetTransform().SetPosition({1.5f, 2.5f, 0.0f});
    view->Tick();
    EXPECT_FLOAT_EQ(ShadowAt().x, 1.5f) << "it follows the falling body";

    // Fading: the shadow's reach shrinks with the body, the outline three times as fast.
    body.DespawnBegin.Invoke(body);
    struct Case {
        float fade, far, outline;
    };
    // The reach is 8 * (1 - fade), so a fade of 0.25 gives 6. The outline is 1 - 3 * fade and
    // stops at 0: a fade of 0.25 leaves 0.25, while 0.5 would give -0.5 and counts as 0.
    for (const Case& c : {Case{0.0f, 8.0f, 1.0f}, Case{0.25f, 6.0f, 0.25f}, Case{0.5f, 4.0f, 0.0f}}) {
        SCOPED_TRACE(c.fade);
        body.Fade = c.fade;
        // The view casts for the ground at most every 0.1 s while standing still, so a step of 0.2
        // s keeps that limit from holding back an update.
        clock->Now += 0.2;
        view->Tick();
        view->LateTick();
        EXPECT_FLOAT_EQ(parts->Shadow->Far, c.far);
        EXPECT_NEAR(Outline().r, own.r * c.outline, 1e-5f);
        EXPECT_NEAR(Outline().a, own.a * c.outline, 1e-5f);
    }

    body.Showing = false;  // the body is gone: so is its shadow
    view->Tick();
    EXPECT_FALSE(parts->Shadow->Active);

    // The next life: the shadow sits under the pawn again, at full reach.
    body.DespawnComplete.Invoke(body);
    spawned->Fire(false, false, false);
    clock->Now += 0.2;
    view->Tick();
    view->LateTick();
    EXPECT_TRUE(parts->Shadow->Active);
    EXPECT_FLOAT_EQ(ShadowAt().x, 5.0f);
    EXPECT_FLOAT_EQ(parts->Shadow->Far, 8.0f);
    EXPECT_EQ(Outline(), own);
}

// The root pointer is null while the ragdoll is showing, so the view has to test it before
// following it and fall back to the pawn's own place.
TEST_F(PawnViewRagdollTest, WithoutARootTheShadowStaysAtThePawn) {
    facade->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    died->Fire(ActorDeathInfo{});
    view->Tick();
    EXPECT_TRUE(parts->Shadow->Active);
    EXPECT_FLOAT_EQ(ShadowAt().x, 5.0f);
}

// The hand the bomb is thrown from and the pack it rides on.
class Hand final : public IPawnBones {
public:
    engine::Transform* Prop1() const override { return Bone; }
    engine::Transform* Hips() const override { return nullptr; }
    engine::Transform* Prop2() const override { return nullptr; }
    engine::Transform* Backpack() const override { return Pack; }
    engine::Transform* Spine() const override { return nullptr; }
    // The fixture points these at real transforms. The bones that return null are ones this test
    // gives the view nothing for.
    engine::Transform* Bone = nullptr;
    engine::Transform* Pack = nullptr;
};

// A view whose effects containers offer the carried bomb the pilot's own parts make (its model playing the
// published controller), with a pack bone on the view and a hand away from it.
class PawnViewBombTest : public PawnViewTest {
protected:
    PawnViewBombTest() {
        // Only the third controller, the one for the bomb's model, is supplied, since the bomb is
        // the one part of the pilot these tests animate.
        pilot.SetEffectsController(PilotEffectsControllers{
            nullptr, nullptr,
            PublishedController(PilotContentNames::EffectsBundle, PilotContentNames::BombModelController)});
        parts->BombBackpack =
            pilot.CreateEffectsContainer(engine::GameObject::Create("Pilot").GetTransform())
                ->BombBackpackTemplate();
        pack.GetTransform().SetParent(&view->Transform(), false);
        // The pack and the hand differ in both x and y, so either coordinate shows where the bomb
        // sits.
        pack.GetTransform().SetLocalPosition({-0.3f, 0.4f, 0.0f});
        handBone.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
        bones->Bone = &handBone.GetTransform();
        bones->Pack = &pack.GetTransform();
        view->PlayerBones = bones;
    }
    // Usable only once the set-up has made the bomb, since the pointer is followed without a
    // check. The first test asserts that it is set before calling this.
    engine::GameObject& Bomb() { return view->Status._bombBackpack->GetGameObject(); }

    // Base classes are complete before members are initialised, so `colors` from the rig can be
    // used here.
    PilotViewParts pilot{colors};
    engine::GameObject& pack = engine::GameObject::Create("Backpack");
    engine::GameObject& handBone = engine::GameObject::Create("Hand");
    std::shared_ptr<Hand> bones = std::make_shared<Hand>();
};

TEST_F(PawnViewBombTest, TheCarriedBombIsMadeOnThePackAndSitsInTheHandWhileTheSecondaryFires) {
    ASSERT_NE(parts->BombBackpack, nullptr);
    SetUpOther(game::GameTeam::Team2);
    ASSERT_NE(view->Status._bombBackpack, nullptr) << "made with the effects container";
    engine::GameObject& bomb = Bomb();
    EXPECT_EQ(bomb.GetTransform().GetParent(), &pack.GetTransform()) << "made on the pack";
    // The search takes inactive objects too, which is needed because the bomb is made hidden.
    EXPECT_EQ(facade->GetComponentInChildren<BombBackpack>(true), view->Status._bombBackpack)
        << "the objective arrow finds it under the facade";
    EXPECT_FALSE(bomb.ActiveSelf()) << "made hidden";
    spawned->Fire(false, false, false);
    EXPECT_FALSE(bomb.ActiveSelf()) << "not carried";

    flags->Fire(PawnFlag::IsCarryingBomb, true);
    ASSERT_TRUE(bomb.ActiveSelf());
    const auto bombAt = [&] { return bomb.GetTransform().GetPosition(); };
    struct Case {
        const char* name;
        bool primary, cancelling;
        engine::Vector3 at;
    };
    const engine::Vector3 onPack{-0.3f, 0.4f, 0.0f}, inHand{3.0f, 1.0f, 0.0f};
    // The rows share one bomb and run in order. The bomb is in the hand only while the secondary
    // is equipped and FireCancel is on. The last row comes straight after that one, so it also
    // proves the bomb returns to its place on the pack.
    const std::vector<Case> cases = {
        {"primary equipped", true, false, onPack},
        {"primary cancelling", true, true, onPack},
        {"secondary cancelling", false, true, inHand},
        {"secondary idle: back where it was made", false, false, onPack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->Weapons.OnPlayerWeaponChanged(c.primary, nullptr, nullptr);
        flags->Fire(PawnFlag::FireCancel, c.cancelling);
        // The bomb is moved in LateTick, so the weapon change and the flag have no effect on its
        // position until this call.
        view->LateTick();
        EXPECT_FLOAT_EQ(bombAt().x, c.at.x);
        EXPECT_FLOAT_EQ(bombAt().y, c.at.y);
    }

    view->Show(false, false, false);
    EXPECT_FALSE(bomb.ActiveSelf()) << "hidden with the pawn";
    // Hiding the pawn must not forget that the bomb is carried. Nobody fires the flag again here,
    // and the bomb still has to come back.
    view->Show(true, false, false);
    EXPECT_TRUE(bomb.ActiveSelf()) << "still carried";
    flags->Fire(PawnFlag::IsCarryingBomb, false);
    // The pawn is shown again after the drop, which must not bring the bomb back.
    view->Show(true, false, false);
    EXPECT_FALSE(bomb.ActiveSelf());
}

// An enemy carrier's bomb glows in the enemy's colour and jolts as it is taken: the model's "Pickup" moves
// its controller, which squeezes the drawn body and lets it settle.
TEST_F(PawnViewBombTest, APickupColoursTheHighlightAndJoltsTheBombsBody) {
    SetUpOther(game::GameTeam::Team2);
    spawned->Fire(false, false, false);
    BombModel* model = view->Status._bombBackpack->Model();
    ASSERT_NE(model, nullptr);
    engine::Animator* animator = model->_animator.Get();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    ASSERT_NE(model->Renderer(), nullptr);
    engine::Transform& body = model->Renderer()->GetTransform();
    EXPECT_EQ(body.GetGameObject().GetName(), "Body");
    // One step before the pick-up lets the controller write its resting pose, so `rest` is a
    // sampled scale and not the one the body was built with.
    animator->Update(1.0f / 60.0f);
    const engine::Vector3 rest = body.GetLocalScale();

    flags->Fire(PawnFlag::IsCarryingBomb, true);
    const BombHighlight* highlight = view->Status._bombBackpack->Highlight();
    ASSERT_NE(highlight, nullptr);
    const engine::Color enemy = colors->ScoreboardTeam2();
    EXPECT_FLOAT_EQ(highlight->Color().r, enemy.r);
    EXPECT_FLOAT_EQ(highlight->Color().g, enemy.g);
    EXPECT_FLOAT_EQ(highlight->Color().a, 1.0f);
    // 0.08 s in: the jolt's squeeze.
    for (int i = 0; i < 5; ++i) animator->Update(1.0f / 60.0f);
    EXPECT_EQ(animator->GetCurrentStateInfo().nameHash, engine::Animator::StringToHash("Pickup"));
    EXPECT_FALSE(animator->GetBool("Pickup")) << "the trigger was taken";
    // The squeeze goes both ways: more than 5 percent narrower and more than 5 percent taller than
    // at rest. The margins keep a tiny drift from passing as a jolt.
    EXPECT_LT(body.GetLocalScale().x, rest.x * 0.95f);
    EXPECT_GT(body.GetLocalScale().y, rest.y * 1.05f);
    // The body keeps the jolt's last sampled frame, a step short of its end.
    for (int i = 0; i < 30; ++i) animator->Update(1.0f / 60.0f);
    EXPECT_EQ(animator->GetCurrentStateInfo().nameHash, engine::Animator::StringToHash("Idle"));
    EXPECT_NEAR(body.GetLocalScale().x, rest.x, 0.01f) << "settled";
    EXPECT_NEAR(body.GetLocalScale().y, rest.y, 0.01f);
}

TEST_F(PawnViewTest, TheKillStreakGlowAndTheBountyMarkerComeBackWithThePawn) {
    engine::GameObject& glow = engine::GameObject::Create("Glow");
    view->Status._killStreakEmitter = &glow.AddComponent<engine::ParticleSystem>();
    using P = engine::AnimatorParameterType;
    SetUpOther(game::GameTeam::Team2);
    // A small controller with just these two parameters is enough for this test. It goes in after
    // the set-up, once the effects exist, and before the spawn and the bounty write to it.
    parts->Effects->Animator->SetController(
        skyrend::test::ControllerWith({{"Bounty", P::Bool}, {"Spawn", P::Trigger}}));
    spawned->Fire(false, false, false);
    // A charge of 5 against a threshold of 3 lights the glow.
    view->Status.OnPerkChargeChanged(4, 5, 3);
    ASSERT_TRUE(glow.ActiveSelf());

    flags->Fire(PawnFlag::IsTeleporting, true);
    EXPECT_FALSE(glow.ActiveSelf()) << "hidden while teleporting";
    EXPECT_FALSE(view->IsVisible());
    // No new charge is sent here. The glow comes back from the state the view kept while it was
    // hidden.
    flags->Fire(PawnFlag::IsTeleporting, false);
    EXPECT_TRUE(glow.ActiveSelf()) << "the charge still stands";
    EXPECT_TRUE(view->IsVisible());

    view->Status.ShowBountyTarget(4, true);
    ASSERT_TRUE(parts->Effects->Animator->GetBool("Bounty"));
    // A death treats the two effects differently. The bounty target is remembered and its marker
    // comes back with the next spawn, while the streak is dropped and needs a new charge.
    died->Fire(ActorDeathInfo{});
    EXPECT_FALSE(parts->Effects->Animator->GetBool("Bounty"));
    EXPECT_FALSE(glow.ActiveSelf());
    spawned->Fire(true, false, false);
    EXPECT_TRUE(parts->Effects->Animator->GetBool("Bounty")) << "still the bounty target";
    EXPECT_FALSE(glow.ActiveSelf()) << "a death ends the streak";

    // The target moves to id 9 while this pawn, id 4, is in play. The next death and spawn must
    // not bring back the marker of the old target.
    view->Status.ShowBountyTarget(9, true);  // another pilot is the target now
    died->Fire(ActorDeathInfo{});
    spawned->Fire(false, false, false);
    EXPECT_FALSE(parts->Effects->Animator->GetBool("Bounty"));
}

TEST_F(PawnViewTest, TheFlagSoundsStillPlayingStopWhenTheViewGoes) {
    auto sounds = std::make_shared<skyrend::test::RecordingSounds>();
    view->Sounds = sounds;
    // The records are in the order OnFire, IsStunned, IsDoubleDamage, and the flags are fired the
    // other way round below. That makes the order of the records and the order of the plays
    // different.
    for (PawnFlag flag : {PawnFlag::OnFire, PawnFlag::IsStunned, PawnFlag::IsDoubleDamage}) {
        auto sound = std::make_shared<app::AudioEvent>();
        sound->_name = "flag" + std::to_string(static_cast<int>(flag));
        view->Status._flaggedEffects.push_back({flag, sound});
    }
    view->Initialize();  // designer data is read when the view starts
    SetUpOther(game::GameTeam::Team2);
    spawned->Fire(false, false, false);
    flags->Fire(PawnFlag::IsDoubleDamage, true);  // handle 1
    flags->Fire(PawnFlag::IsStunned, true);       // handle 2
    flags->Fire(PawnFlag::OnFire, true);          // handle 3
    flags->Fire(PawnFlag::IsStunned, false);
    ASSERT_EQ(sounds->Stopped, std::vector<int>{2});

    view->Dispose();
    // Handle 2 was stopped by its own off. The remaining ones follow the records: OnFire has
    // handle 3 and IsDoubleDamage handle 1, so 3 comes before 1.
    EXPECT_EQ(sounds->Stopped, (std::vector<int>{2, 3, 1})) << "the rest, in the designer's order";
    // A second Dispose must find no handle left, so stopping a sound also has to forget it.
    view->Dispose();
    EXPECT_EQ(sounds->Stopped.size(), 3u) << "each sound is stopped once";
}

TEST_F(PawnViewTest, TheJetTrailNeverTurnsWithThePawn) {
    engine::GameObject& trail = engine::GameObject::Create("Trail");
    // As a child of the view the trail would inherit any turn of the pawn, so the view has to undo
    // it each frame.
    trail.GetTransform().SetParent(&view->Transform(), false);
    view->JetpackEffect = &trail.AddComponent<effects::JetpackEffect>();
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    facade->GetTransform().SetEulerAngles({0.0f, 180.0f, 30.0f});
    view->LateTick();
    const engine::Quaternion q = trail.GetTransform().GetRotation();
    // A quaternion and its negative describe the same rotation, so w may be 1 or -1 for no turn at
    // all.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
}

TEST(PawnViewStates, WhatEachStateShows) {
    struct Case {
        const char* name;
        game::GameTeam team;
        bool ghosted;
        PawnFlag flag;
        bool spectating, survival, playerNames, healthBars;
        // model, weapons, name tag, health bar, chat
        bool model, weapons, tag, bar, chat;
    };
    using T = game::GameTeam;
    // The table needs a flag in each row, so Still marks the rows that fire none.
    const PawnFlag none = PawnFlag::Still;
    // The rows against the first show what each state takes away. A ghost loses everything listed;
    // invisibility costs an enemy its name tag, but not a friend or when spectating; a zombie
    // loses tag and bar; a downed pawn loses the bar alone.
    const std::vector<Case> cases = {
        {"shown friend", T::Team1, false, none, false, false, true, true, true, true, true, true, true},
        {"ghosted", T::Team1, true, none, false, false, true, true, false, false, false, false, false},
        {"invisible enemy", T::Team2, false, PawnFlag::IsInvisible, false, false, true, true, true, true,
         false, true, true},
        {"invisible friend", T::Team1, false, PawnFlag::IsInvisible, false, false, true, true, true, true,
         true, true, true},
        {"invisible enemy, spectating", T::Team2, false, PawnFlag::IsInvisible, true, false, true, true, true,
         true, true, true, true},
        {"zombie", T::Team1, false, PawnFlag::IsZombie, false, false, true, true, true, true, false, false,
         true},
        {"downed", T::Team1, false, PawnFlag::IsDowned, false, false, true, true, true, true, true, false,
         true},
        {"survival enemy", T::Team2, false, none, false, true, true, true, true, true, false, true, true},
        {"names off", T::Team1, false, none, false, false, false, true, true, true, false, true, true},
        {"bars off", T::Team1, false, none, false, false, true, false, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PawnViewRig fixture;
        // Match state and settings are all written before the set-up, so the view finds them in
        // place when it builds its widgets.
        fixture.match->SetSpectating(c.spectating);
        fixture.match->Info().IsSurvival = c.survival;
        fixture.settings->PlayerNames = c.playerNames;
        fixture.settings->ShowHealthBars = c.healthBars;
        fixture.SetUpOther(c.team, c.spectating ? T::None : T::Team1);
        // The flag arrives before the spawn, so the spawn has to apply a state that the view
        // already holds and must not reset it.
        if (c.flag != none) fixture.flags->Fire(c.flag, true);
        fixture.spawned->Fire(c.ghosted, false, false);
        EXPECT_EQ(fixture.view->Renderer->IsEnabled(), c.model);
        EXPECT_EQ(fixture.primary->Shown, c.weapons);
        EXPECT_EQ(fixture.secondary->Shown, c.weapons);
        EXPECT_EQ(fixture.parts->NameTag->Active, c.tag);
        EXPECT_EQ(fixture.parts->HealthBar->Active, c.bar);
        EXPECT_EQ(fixture.parts->Chat->Active, c.chat);
        EXPECT_TRUE(fixture.parts->Shadow->Active);  // follows the shown state, ghosted too
    }
}

TEST_F(PawnViewTest, HidingClearsQueuedHitsAndDodgesAndADeathKeepsTheEffectsRunning) {
    SetUpOther(game::GameTeam::Team2);
    spawned->Fire(false, false, false);
    engine::Animator& effects = *parts->Effects->Animator;
    // The trigger is set straight on the animator, as a queued hit that has not been played yet.
    effects.SetTrigger("Hit");
    view->PlayDodgeEffect(false, {1.0f, 1.0f});
    EXPECT_TRUE(effects.GetBool("Dodge"));
    // The direction (1, 1) is halfway between right and up, which makes 45 degrees.
    EXPECT_FLOAT_EQ(parts->Effects->MoveDirection, 45.0f);

    // The second argument says that the pawn has just died. It keeps the animator enabled, where
    // the plain hide a few lines below switches it off.
    view->Show(false, true, false);
    EXPECT_FALSE(effects.GetBool("Hit"));
    EXPECT_FALSE(effects.GetBool("Dodge"));
    EXPECT_FALSE(parts->Effects->Shown);
    EXPECT_TRUE(effects.IsEnabled());  // just died: the death-time effects still play
    EXPECT_FALSE(parts->Shadow->Active);
    view->Show(false, false, false);
    EXPECT_FALSE(effects.IsEnabled());

    view->Show(true, false, false);
    // If the hit were still queued, it would play as soon as the pawn appears, for something that
    // happened before it was hidden.
    EXPECT_FALSE(effects.GetBool("Hit"));
    EXPECT_TRUE(effects.IsEnabled());
    // The team look has to survive the time the animator was disabled.
    EXPECT_TRUE(effects.GetBool("Enemy"));

    // Every ghosted spawn plays the spawn effect again.
    spawned->Fire(true, false, false);
    EXPECT_TRUE(effects.GetBool("Spawn"));
    // The trigger is cleared by hand in between, so the second true can only come from the second
    // spawn.
    effects.ResetTrigger("Spawn");
    spawned->Fire(true, false, false);
    EXPECT_TRUE(effects.GetBool("Spawn"));
}

TEST_F(PawnViewTest, TheFuelGaugeSitsOppositeTheAim) {
    SetUpLocal();
    // A lambda and not a stored value, because the gauge moves between the checks.
    auto x = [&] { return parts->FuelGauge->Transform().GetLocalPosition().x; };
    angles->Fire(90.0f);
    EXPECT_FLOAT_EQ(x(), -0.3f);
    // From 90 to 120 degrees the aim stays on the same side, so the gauge must not jump.
    angles->Fire(120.0f);
    EXPECT_FLOAT_EQ(x(), -0.3f);
    angles->Fire(270.0f);
    EXPECT_FLOAT_EQ(x(), 0.3f);
    // With the gauge moved to x 0, turning to the other side leaves it at 0. The side therefore
    // changes the sign of the gauge's own offset and does not write a fixed 0.3.
    parts->FuelGauge->Transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    angles->Fire(90.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(PawnViewTest, TakingOverAsTheLocalPawnDropsTheTagAndRaisesTheChat) {
    SetUpOther(game::GameTeam::Team1);
    ASSERT_NE(parts->NameTag, nullptr);
    EXPECT_EQ(parts->NameTag->Name, "Rook");
    EXPECT_EQ(parts->Chat->Transform().GetLocalPosition().y, 1.0f);
    // This is called on a pawn that was set up as another pilot, so the view has to give back the
    // tag it already made and not merely skip making one.
    view->InitializeLocalPlayerUI();
    EXPECT_EQ(view->Widgets.NameTag(), nullptr);
    // The chat bubble rises from 1.0 to 1.5.
    EXPECT_FLOAT_EQ(parts->Chat->Transform().GetLocalPosition().y, 1.5f);
    EXPECT_EQ(parts->Chat->Text, "");
    EXPECT_TRUE(parts->Effects->Animator->GetBool("Local"));
    view->UpdateFuel(0.4f);
    EXPECT_FLOAT_EQ(parts->FuelGauge->Fuel, 0.4f);
    view->Show(false, false, false);
    view->UpdateFuel(0.4f);  // hidden: shown as full
    EXPECT_FLOAT_EQ(parts->FuelGauge->Fuel, 1.0f);
}

TEST_F(PawnViewTest, ChatBubbleShowsOnlyOnAShownPawn) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(true, false, false);
    view->SetChatMessage("hi", engine::Color::White());
    EXPECT_FALSE(parts->Chat->Active);
    // The text is stored even though a ghost shows no bubble, so hiding the bubble is not the same
    // as refusing the message.
    EXPECT_EQ(parts->Chat->Text, "hi");
    spawned->Fire(false, false, false);
    view->ToggleTypingEffect(true);
    EXPECT_TRUE(parts->Chat->Active);
    EXPECT_TRUE(parts->Chat->Typing);
    view->ToggleTypingEffect(false);
    EXPECT_FALSE(parts->Chat->Active);
}

TEST_F(PawnViewTest, KnockbackHalvesEveryFrameAndSettlesToZero) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    view->SetKnockback({0.25f, 0.06f});
    // Four halvings of 0.25 give 0.125, 0.0625, 0.03125 and 0.015625.
    for (int frame = 1; frame <= 4; ++frame) view->Tick();
    EXPECT_FLOAT_EQ(view->KnockbackOffset().X, 0.015625f);
    // Tick works out the offset and LateTick puts it on the view's transform, so the position
    // follows only after both.
    view->LateTick();
    EXPECT_FLOAT_EQ(view->Transform().GetLocalPosition().x, 0.015625f);
    view->Tick();
    // The next halving would be 0.0078125. The view sets the offset to exactly 0 instead, so the
    // pawn does not keep a tiny remainder for many frames.
    EXPECT_EQ(view->KnockbackOffset().X, 0.0f);
    EXPECT_EQ(view->KnockbackOffset().Y, 0.0f);
    view->LateTick();
    EXPECT_EQ(view->Transform().GetLocalPosition().x, 0.0f);
}

TEST_F(PawnViewTest, TheGroundRaySizesTheShadowAndReportsTheDistance) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    struct Case {
        std::optional<float> ground;
        bool enabled;
        float size;
        float distance;
    };
    const float max = std::numeric_limits<float>::max();
    // With ground 1 unit below the size is 2 * 0.75 * 1.5 = 2.25, and at 2 units it is 2 * 0.5 =
    // 1. Without ground the shadow is switched off, its size still reads 1, and the distance
    // becomes the largest float, which no real distance exceeds.
    const std::vector<Case> cases = {
        {1.0f, true, 2.0f * 0.75f * 1.5f, 1.0f},
        {2.0f, true, 2.0f * 0.5f, 2.0f},
        {std::nullopt, false, 2.0f * 0.5f, max},
    };
    for (const Case& c : cases) {
        match->Ground = c.ground;
        // More than 0.1 s has to pass, or the view would keep the last row's result and cast no
        // new ray.
        clock->Now += 0.2;
        view->Tick();
        EXPECT_EQ(parts->Shadow->Enabled, c.enabled);
        EXPECT_FLOAT_EQ(parts->Shadow->Size, c.size);
        EXPECT_EQ(view->DistanceFromGround(), c.distance);
        EXPECT_EQ(parts->Shadow->Far, 8.0f);
    }

    // At most one ray per 0.1 s while standing still; moving more than 0.1 casts at once.
    match->Ground = 1.0f;
    const int rays = match->GroundRays;
    // 0.05 s is under the limit and the pawn has not moved, so no ray may be cast.
    clock->Now += 0.05;
    view->Tick();
    EXPECT_EQ(match->GroundRays, rays);
    // The clock stays where it is. The move of 0.2 is what allows this ray.
    facade->GetTransform().SetPosition({0.2f, 0.0f, 0.0f});
    view->Tick();
    EXPECT_EQ(match->GroundRays, rays + 1);

    // Without an arena the shadow keeps its last state.
    match->SetInRoom(false);
    match->Ground.reset();
    // The move would be far enough to cast again, and the ground has been taken away. The distance
    // of 1 kept below shows that the view did not measure at all.
    facade->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    view->Tick();
    EXPECT_TRUE(parts->Shadow->Enabled);
    EXPECT_EQ(view->DistanceFromGround(), 1.0f);
}

TEST(PawnViewStates, OutlineFollowsTheStateOfThePawn) {
    // The expected values are loaded apart from any rig, since each block below builds its own and
    // destroys it at its closing brace before the next one starts.
    const zarvo::CustomColors colors = zarvo::CustomColors::Load();
    skyrend::test::RecordingLog log;
    const engine::Color own = colors.OwnOutline();
    // The width comes from the settings, so the checks hold as multiples of it even when a
    // designer changes the value.
    const float width = app::LoadGameSettings(log)->PlayerSettings().OutlineWidth();
    const engine::Color yellow = colors.YellowName();
    const engine::Color targeted = colors.TargetedOutline();
    {
        SCOPED_TRACE("invisible enemy: own colour at the designer width");
        PawnViewRig f;
        f.SetUpOther(game::GameTeam::Team2);
        f.spawned->Fire(false, false, false);
        f.flags->Fire(PawnFlag::IsInvisible, true);
        // A downed pawn normally gets a wide yellow outline. Firing this on an invisible enemy
        // checks that invisibility wins and the outline does not give its state away.
        f.flags->Fire(PawnFlag::IsDowned, true);
        f.view->LateTick();
        EXPECT_EQ(f.Outline(), own);
        EXPECT_FLOAT_EQ(f.OutlineWidth(), width);
    }
    {
        SCOPED_TRACE("local zombie");
        PawnViewRig f;
        f.SetUpLocal();
        f.spawned->Fire(false, true, false);
        f.flags->Fire(PawnFlag::IsZombie, true);
        f.view->LateTick();
        // The colour is the yellow of the names, but with an alpha of 0.5 in place of its own.
        EXPECT_EQ(f.Outline(), (engine::Color{yellow.r, yellow.g, yellow.b, 0.5f}));
    }
    {
        SCOPED_TRACE("downed friend");
        PawnViewRig f;
        f.SetUpOther(game::GameTeam::Team1);
        f.spawned->Fire(false, false, false);
        f.flags->Fire(PawnFlag::IsDowned, true);
        f.view->LateTick();
        // Compared with the invisible enemy above, the same flag on a visible friend does widen
        // the outline, to three times the designer's width.
        EXPECT_FLOAT_EQ(f.OutlineWidth(), width * 3.0f);
        EXPECT_EQ(f.Outline().r, yellow.r);
        EXPECT_FALSE(f.parts->HealthBar->Active);
    }
    {
        SCOPED_TRACE("enemy charging in a versus-environment mode");
        PawnViewRig f;
        f.match->Info().IsPvE = true;
        // The wall is the length the view ray will report. It has to be set before the first
        // LateTick, which casts that ray.
        f.match->Wall = 12.0f;
        f.SetUpOther(game::GameTeam::Team2);
        f.spawned->Fire(false, false, false);
        f.view->Weapons.ChargeWeapon();
        f.view->OnPlayerAngleChanged(90.0f);
        f.facade->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        f.view->LateTick();
        EXPECT_EQ(f.Outline(), targeted);
        EXPECT_FLOAT_EQ(f.OutlineWidth(), width * 4.0f);  // the pulse restarts at 1
        EXPECT_EQ(f.parts->Effects->ViewLine, 12.0f);
        // The line's alpha moves within a range, so the test checks the limits and not one value:
        // from 0.1 up to but not including 0.3.
        EXPECT_GE(f.parts->Effects->Alpha, 0.1f);
        EXPECT_LT(f.parts->Effects->Alpha, 0.3f);
        // Turning without moving keeps the last length; moving after 0.1 s casts again.
        f.match->Wall = 30.0f;
        // Enough time has passed for a new ray, but the pawn stands still, so the line keeps its
        // 12 even though the wall now reports 30. Both conditions are needed for a cast.
        f.clock->Now += 0.2;
        f.view->OnPlayerAngleChanged(270.0f);
        f.view->LateTick();
        EXPECT_EQ(f.parts->Effects->ViewLine, 12.0f);
        f.facade->GetTransform().SetPosition({1.2f, 0.0f, 0.0f});
        f.view->LateTick();
        EXPECT_EQ(f.parts->Effects->ViewLine, 30.0f);
        // One ray for the first frame and one after the move. The frame that only turned the pawn
        // cast none.
        EXPECT_EQ(f.match->ViewRays, 2);
        // Not in such a mode: no warning.
        f.match->Info().IsPvE = false;
        f.view->LateTick();
        // The length is optional, and an empty one means that no line is shown.
        EXPECT_FALSE(f.parts->Effects->ViewLine);
        EXPECT_EQ(f.Outline(), own);
    }
}

TEST_F(PawnViewTest, BloodDecalsComeEveryFortyDamageFromTheHighestHealthAndOnEveryDeath) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    view->Tick();  // the ground ray: 1 unit below
    // From 100 down to 70 is a loss of 30, short of the 40 that makes a decal. The loss is added
    // up over several hits, so the view has to keep a mark and not compare with the last health
    // alone.
    for (int health = 90; health >= 70; health -= 10) view->SetHealth(health, 100);
    EXPECT_TRUE(parts->Decals.empty());
    view->SetHealth(60, 100);  // 40 below the highest health
    ASSERT_EQ(parts->Decals.size(), 1u);
    EXPECT_EQ(parts->Decals[0].Type, BloodDecalType::FloorSpill);
    EXPECT_EQ(parts->HealthBar->Health, 60);
    // The mark rises to 95 with the healing. Then 60 is 35 below it and 56 is 39, both too little,
    // and 55 makes the full 40.
    view->SetHealth(95, 100);  // healed: counted from 95 now
    view->SetHealth(60, 100);
    view->SetHealth(56, 100);
    EXPECT_EQ(parts->Decals.size(), 1u);
    view->SetHealth(55, 100);
    ASSERT_EQ(parts->Decals.size(), 2u);

    // The mark is 55 after the second decal. Health 0 is the death case, which adds two decals
    // whether or not 40 was reached.
    view->SetHealth(0, 100);  // a death makes both decals whatever the damage
    ASSERT_EQ(parts->Decals.size(), 4u);
    EXPECT_EQ(parts->Decals[2].Type, BloodDecalType::FloorDeath);
    EXPECT_EQ(parts->Decals[3].Type, BloodDecalType::Backsplash);
    EXPECT_FLOAT_EQ(parts->Decals[3].Y, parts->Decals[2].Y - 1.0f);
    // A repeated 0 must not count as another death, or each further update of a dead pawn would
    // lay two more decals.
    view->SetHealth(0, 100);  // the mark is 0 now
    EXPECT_EQ(parts->Decals.size(), 4u);

    // Far from the ground only the backsplash.
    view->SetHealth(100, 100);
    match->Ground = 3.0f;
    // The clock moves past the ray limit so that the Tick measures the new distance of 3. Without
    // that the view would still believe the ground to be 1 unit away and lay the floor decal too.
    clock->Now += 1.0;
    view->Tick();
    view->SetHealth(0, 100);
    ASSERT_EQ(parts->Decals.size(), 5u);
    EXPECT_EQ(parts->Decals[4].Type, BloodDecalType::Backsplash);
}

TEST(PawnViewStates, TeamColoursCountTeamOneAsFriendWhileSpectatingAndMaskEnemiesUnderBlackout) {
    struct Case {
        const char* name;
        game::GameTeam team;
        bool spectating, blackout;
        bool friendly;
        int stencil;
    };
    using T = game::GameTeam;
    // A stencil of -1 means none. It becomes 10 only for an enemy under blackout: the first and
    // third rows have blackout too, but count as friends.
    const std::vector<Case> cases = {
        {"team mate", T::Team1, false, true, true, -1},
        {"enemy under blackout", T::Team2, false, true, false, 10},
        {"spectating team 1", T::Team1, true, true, true, -1},
        {"spectating team 2", T::Team2, true, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PawnViewRig f;
        f.match->SetSpectating(c.spectating);
        f.match->SetMutator(c.blackout ? game::MutatorType::Blackout : game::MutatorType::None);
        // A spectator has no team of his own, so None is passed and the view has to treat Team1 as
        // the friendly side itself.
        f.SetUpOther(c.team, c.spectating ? T::None : T::Team1);
        EXPECT_EQ(f.view->IsFriendlyToLocalPlayer(), c.friendly);
        EXPECT_EQ(f.parts->NameTag->Friendly, c.friendly);
        EXPECT_EQ(f.parts->NameTag->Stencil, c.stencil);
        EXPECT_EQ(f.parts->HealthBar->Stencil, c.stencil);
        EXPECT_EQ(f.parts->Effects->Stencil, c.stencil);
        EXPECT_EQ(f.parts->Effects->Animator->GetBool("Enemy"), !c.friendly);
        if (c.stencil < 0) continue;
        // The pawn's own stencil pair, under the pawn shader's names.
        engine::MaterialPropertyBlock block;
        f.view->Renderer->GetPropertyBlock(block);
        // A missing property reads as -1, which fails the comparison and cannot be mistaken for a
        // match.
        EXPECT_EQ(engine::AsFloat(block.Sheet().Find(ShaderIDs::StencilRefValue)).value_or(-1.0f), 10);
        EXPECT_EQ(engine::AsFloat(block.Sheet().Find(ShaderIDs::StencilCompareFunction)).value_or(-1.0f),
                  static_cast<float>(CompareFunction::Equal));
        // The outline is written to the same renderer in LateTick. If that replaced the property
        // block and did not add to it, the stencil pair would be lost after the first frame.
        f.view->LateTick();  // the outline keeps the stencil pair
        f.view->Renderer->GetPropertyBlock(block);
        EXPECT_EQ(engine::AsFloat(block.Sheet().Find(ShaderIDs::StencilRefValue)).value_or(-1.0f), 10);
    }
}

TEST_F(PawnViewTest, ThePrimaryFiringTrailStaysOnBrieflyAfterAShot) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    // The second argument picks the weapon: true flashes the primary, false the secondary.
    view->ShowMuzzleFlash(false, true);
    EXPECT_EQ(primary->Flashes, 1);
    view->Tick();
    EXPECT_TRUE(primary->Trail);
    // The trail is judged in Tick against the clock, so 0.17 s after the shot the next Tick
    // switches it off without any further call.
    clock->Now += 0.17;
    view->Tick();
    EXPECT_FALSE(primary->Trail);
    view->ShowMuzzleFlash(false, false);
    EXPECT_EQ(secondary->Flashes, 1);
    view->Tick();
    // A shot from the secondary must not light the primary's trail.
    EXPECT_FALSE(primary->Trail);
}

class PawnViewJetTrailTest : public PawnViewTest {
protected:
    PawnViewJetTrailTest() {
        // The recipes have to be registered before Answer loads one by name.
        effects::RegisterJetTrailTemplates();
        engine::GameObject& bones = engine::GameObject::Create("Bones");
        bones.GetTransform().SetParent(&view->GetTransform(), false);
        auto& component = bones.AddComponent<PawnBones>();
        component._backpack = &engine::GameObject::Create("Backpack").GetTransform();
        component._backpack->SetParent(&bones.GetTransform(), false);
        backpack = component._backpack;
        // The component belongs to its game object, so the shared pointer must not delete it.
        // Building it from an empty owner gives a pointer that refers to the bones without owning
        // them.
        view->PlayerBones = std::shared_ptr<const IPawnBones>(std::shared_ptr<void>(), &component);
        // Ids 1 to 3 are known to the fake. A test that needs an unknown id uses 9.
        for (int id : {1, 2, 3}) trails->Add(trails->JetTrails, id);
        view->JetTrails = trails;
    }
    // Answers load `i` with a copy of the registered recipe.
    engine::GameObject& Answer(std::size_t i) {
        // The index counts the loads in the order they were asked for. A load stays open until
        // this is called, which lets a test act while a trail is still on its way.
        return trails->ArriveCopy(
            i, *engine::Resources::LoadPrefab(std::string(effects::JetTrailTemplateNames()[0])));
    }
    using Release = std::pair<std::string, engine::GameObject*>;

    // The trails 1 to 3 have records; the test answers their loads.
    std::shared_ptr<skyrend::test::FakeVisualData> trails = std::make_shared<skyrend::test::FakeVisualData>();
    engine::Transform* backpack = nullptr;
};

TEST_F(PawnViewJetTrailTest, TheChosenTrailHangsOnTheBackpackAndJetsWhileThePilotFlies) {
    SetUpOther(game::GameTeam::Team2);
    spawned->Fire(false, false, false);
    view->AssignJetTrail(3);
    ASSERT_EQ(trails->Loads.size(), 1u);
    EXPECT_EQ(trails->Loads[0].ID, 3);
    EXPECT_EQ(view->JetpackEffect, nullptr) << "nothing until the trail arrives";
    engine::GameObject& copy = Answer(0);
    EXPECT_EQ(&copy.GetTransform().GetParent()->GetGameObject(), &backpack->GetGameObject());
    // The size is set by the view when the copy arrives, not by the recipe.
    EXPECT_FLOAT_EQ(copy.GetTransform().GetLocalScale().x, PawnView::JetTrailScale);
    ASSERT_NE(view->JetpackEffect, nullptr);
    EXPECT_EQ(view->JetpackEffect, copy.GetComponent<effects::JetpackEffect>());

    flags->Fire(PawnFlag::Jetpacking, true);
    EXPECT_TRUE(view->JetpackEffect->Showing());
    // Jetpacking is still on, so this hides the effect and leaves the flag standing. That is why a
    // later fuel update can bring it back without the flag being fired again.
    view->Show(false, false, false);
    EXPECT_FALSE(view->JetpackEffect->Showing()) << "a hidden pilot does not jet";
    view->Show(true, false, false);
    view->UpdateFuel(0.5f);
    EXPECT_TRUE(view->JetpackEffect->Showing()) << "the fuel update shows it again while flying";
    // The same call that shows the effect also ends it: with the flag still on, a fuel of 0
    // switches it off.
    view->UpdateFuel(0.0f);
    EXPECT_FALSE(view->JetpackEffect->Showing()) << "no fuel, no jet";

    view->Dispose();
    ASSERT_EQ(trails->ReleasedCopies.size(), 1u);
    // The release names the record by its id and hands back the very copy that arrived, so the
    // visual data can match it to the load.
    EXPECT_EQ(trails->ReleasedCopies[0], (Release{"AvatarJetTrailInGame 3", &copy}));
    EXPECT_EQ(view->JetpackEffect, nullptr);
}

// A view carries the first trail it is given: a later choice, while the first is on its way or after it
// arrived, loads nothing and gives nothing back.
TEST_F(PawnViewJetTrailTest, ASecondChoiceLoadsNothingWhileTheViewHasATrail) {
    SetUpLocal();
    view->AssignJetTrail(1);
    // The first load has not been answered, so the view has to remember that a trail is under way
    // and not just look for one it already holds.
    view->AssignJetTrail(2);
    ASSERT_EQ(trails->Loads.size(), 1u) << "on its way";
    engine::GameObject& chosen = Answer(0);
    view->AssignJetTrail(2);
    EXPECT_EQ(trails->Loads.size(), 1u) << "arrived";
    EXPECT_TRUE(trails->ReleasedCopies.empty());
    EXPECT_EQ(view->JetpackEffect, chosen.GetComponent<effects::JetpackEffect>());
    // The copy kept is the first choice, id 1, even though id 2 was asked for twice.
    EXPECT_EQ(view->JetTrail(), &chosen);
}

// An id without a record is logged and leaves the view free to take the next choice.
TEST_F(PawnViewJetTrailTest, AnIdWithoutARecordIsLoggedAndTheNextChoiceStillLoads) {
    // The capture has to exist before the call that logs. The exact message is counted among the
    // entries, so other lines in the console do not disturb the check.
    engine::test::LogCapture console;
    SetUpLocal();
    view->AssignJetTrail(9);
    EXPECT_TRUE(trails->Loads.empty());
    const auto entries = console.Entries();
    const auto logged = std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.type == engine::LogType::Error && e.message == "9 no jet trail data found!";
    });
    EXPECT_EQ(logged, 1);
    // Had the view taken id 9 as its trail, this choice would be ignored like a second one. The
    // failed lookup must therefore leave no trace in the view.
    view->AssignJetTrail(2);
    ASSERT_EQ(trails->Loads.size(), 1u);
    EXPECT_EQ(trails->Loads[0].ID, 2);
    view->Dispose();
    ASSERT_EQ(trails->ReleasedCopies.size(), 1u) << "only the loaded record is given back";
    EXPECT_EQ(trails->ReleasedCopies[0].first, "AvatarJetTrailInGame 2");
}

// The record goes back once, when the view lets go of it; a copy arriving after that is only destroyed.
TEST_F(PawnViewJetTrailTest, ATrailArrivingAfterTheViewLetGoIsDestroyedWithoutASecondRelease) {
    struct Case {
        const char* name;
        bool disposed;  // else destroyed without a dispose
    };
    for (const Case c : {Case{"disposed", true}, Case{"destroyed", false}}) {
        SCOPED_TRACE(c.name);
        // Both passes share one fake, so its lists are emptied to make index 0 mean this pass's
        // load again.
        trails->Loads.clear();
        trails->ReleasedCopies.clear();
        // The test makes a view of its own, because in the second pass the whole object is
        // destroyed in the middle of the load.
        engine::GameObject& object = engine::GameObject::Create("LateView");
        PawnView& late = object.AddComponent<PawnView>();
        late.JetTrails = trails;
        late.Initialize();
        late.AssignJetTrail(1);
        if (c.disposed)
            late.Dispose();
        else
            engine::Object::DestroyImmediate(object);
        ASSERT_EQ(trails->ReleasedCopies.size(), 1u);
        // No copy has arrived yet, so the record goes back with a null object.
        EXPECT_EQ(trails->ReleasedCopies[0], (Release{"AvatarJetTrailInGame 1", nullptr}));
        engine::GameObject& stale = Answer(0);
        EXPECT_EQ(trails->ReleasedCopies.size(), 1u) << "given back once";
        // The late copy is checked after a frame has run, since its destruction need not have
        // taken effect when Answer returns.
        engine.Step(0.016f);
        EXPECT_FALSE(engine::IsAlive(&stale));
        // In the other case the view no longer exists, so reading `late` or destroying `object`
        // again would touch a dead object.
        if (c.disposed) {
            EXPECT_EQ(late.JetpackEffect, nullptr);
            engine::Object::DestroyImmediate(object);
            EXPECT_EQ(trails->ReleasedCopies.size(), 1u) << "nothing more at the destruction";
        }
    }
}

// A skin reload: the trail one view lets go of outlives it and hangs, at its size, on the next view's
// backpack, which gives it back once.
TEST_F(PawnViewJetTrailTest, ADetachedTrailOutlivesItsViewAndIsGivenBackByTheViewThatCarriesItLast) {
    SetUpOther(game::GameTeam::Team2);
    view->AssignJetTrail(3);
    EXPECT_FALSE(view->DetachJetTrail()) << "nothing to hand over before the trail arrived";
    engine::GameObject& copy = Answer(0);
    effects::JetpackEffect* effect = view->JetpackEffect;
    ASSERT_NE(effect, nullptr);

    // Detaching gives the caller the object, its effect and the id together. The id is needed
    // later, because the release names the record by it.
    const std::optional<HeldJetTrail> held = view->DetachJetTrail();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Object, &copy);
    EXPECT_EQ(held->Effect, effect);
    EXPECT_EQ(held->JetTrailID, 3);
    EXPECT_EQ(view->JetpackEffect, nullptr);
    // The copy hung on the old view's backpack. It is moved under the facade before that view is
    // disposed, so it no longer depends on the view's own objects.
    copy.GetTransform().SetParent(&facade->GetTransform(), false);
    view->Dispose();
    EXPECT_TRUE(trails->ReleasedCopies.empty()) << "no longer the old view's to give back";

    engine::GameObject& nextObject = engine::GameObject::Create("NextView");
    PawnView& next = nextObject.AddComponent<PawnView>();
    auto& bones = nextObject.AddComponent<PawnBones>();
    bones._backpack = &engine::GameObject::Create("NextBackpack").GetTransform();
    bones._backpack->SetParent(&nextObject.GetTransform(), false);
    // The bones belong to the new object, so this pointer does not own them either.
    next.PlayerBones = std::shared_ptr<const IPawnBones>(std::shared_ptr<void>(), &bones);
    next.JetTrails = trails;
    next.Initialize();
    // Attaching takes the held copy as it is and asks for no load. The duty to give it back passes
    // to this view with it.
    next.AttachJetTrail(*held);
    EXPECT_EQ(copy.GetTransform().GetParent(), bones._backpack);
    // The copy already had its size from the first view. Scaling it by the factor again on each
    // reload would make it change size every time.
    EXPECT_FLOAT_EQ(copy.GetTransform().GetLocalScale().x, PawnView::JetTrailScale) << "not grown again";
    EXPECT_EQ(next.JetpackEffect, effect);
    EXPECT_EQ(trails->Loads.size(), 1u) << "nothing loaded for it";

    next.Dispose();
    ASSERT_EQ(trails->ReleasedCopies.size(), 1u);
    EXPECT_EQ(trails->ReleasedCopies[0], (Release{"AvatarJetTrailInGame 3", &copy}));
    engine::Object::DestroyImmediate(nextObject);
}

// A trail's effect takes the published jetpack sounds by name and keeps one it names itself.
TEST_F(PawnViewJetTrailTest, ATrailsEffectTakesThePublishedSoundsItDoesNotNameItself) {
    // A library of five named events, four of which the effect looks for. UiBack is not one of
    // them.
    const app::AudioEventLibrary events(nlohmann::json::parse(R"({"Events": [{"_name": "LocalPlayerJetpack"},
        {"_name": "EnemyJetpack"}, {"_name": "Dodge"}, {"_name": "MeleeDodge"}, {"_name": "UiBack"}]})"));
    ASSERT_EQ(events.Count(), 5u);
    engine::GameObject& copy = engine::Object::Instantiate(
        *engine::Resources::LoadPrefab(std::string(effects::JetTrailTemplateNames()[0])));
    // The search includes inactive objects, so the effect is found whether or not the recipe
    // starts switched on.
    auto* effect = copy.GetComponentInChildren<effects::JetpackEffect>(true);
    ASSERT_NE(effect, nullptr);
    const app::AudioEvent own;
    // The effect holds a plain pointer to this local event, so the event has to live until the
    // checks are done.
    effect->_dodgeAudio = &own;
    GiveJetpackSounds(*effect, events);
    EXPECT_EQ(effect->_localPlayerJetpackAudio, events.Find("LocalPlayerJetpack").get());
    EXPECT_EQ(effect->_enemyJetpackAudio, events.Find("EnemyJetpack").get());
    EXPECT_EQ(effect->_meleeDodgeAudio, events.Find("MeleeDodge").get());
    EXPECT_EQ(effect->_dodgeAudio, &own) << "its own sound stays";
    engine::Object::Destroy(copy);
}

// The settings signals come from the container: names and health bars are read again from the settings,
// gore and decals follow the payload; a disposed view listens to none of them.
TEST(PawnViewSettings, TheSettingsSignalsOfTheContainerReachTheView) {
    // The callback binds the signals while the rig is being built, so they are in the container
    // when the view looks for them.
    PawnViewRig rig{[](zarvo::IContainer& container) {
        container.BindSelf<ShowAliasSignal>();
        container.BindSelf<ShowHealthBarsSignal>();
        container.BindSelf<ShowGoreSignal>();
        container.BindSelf<ShowDecalsSignal>();
    }};
    zarvo::Container& container = rig.container;
    auto& view = rig.view;
    auto& parts = rig.parts;
    auto& settings = rig.settings;
    rig.SetUpOther(game::GameTeam::Team1);
    rig.spawned->Fire(false, false, false);
    ASSERT_TRUE(parts->NameTag->Active);
    ASSERT_TRUE(parts->HealthBar->Active);

    settings->PlayerNames = false;
    // The payload says true while the setting says false. The tag goes away, so the view read the
    // setting and not the payload.
    container.Get<ShowAliasSignal>()->Fire(true);  // the setting counts, not the payload
    EXPECT_FALSE(parts->NameTag->Active);
    settings->ShowHealthBars = false;
    container.Get<ShowHealthBarsSignal>()->Fire(false);
    EXPECT_FALSE(parts->HealthBar->Active);
    settings->ShowHealthBars = true;
    container.Get<ShowHealthBarsSignal>()->Fire(true);
    EXPECT_TRUE(parts->HealthBar->Active);

    // Asks for a decal and compares the count before and after, so each check stands by itself and
    // earlier decals do not matter.
    const auto decalLaid = [&] {
        const std::size_t laid = parts->Decals.size();
        view->Death.SpawnBloodDecal({0.0f, 0.0f, 0.0f}, engine::Quaternion::Identity(),
                                    BloodDecalType::FloorSpill);
        return parts->Decals.size() > laid;
    };
    ASSERT_TRUE(decalLaid());
    container.Get<ShowDecalsSignal>()->Fire(false);
    EXPECT_FALSE(decalLaid());
    container.Get<ShowDecalsSignal>()->Fire(true);
    // Decals are switched back on first, so only gore is off here. Either setting alone is enough
    // to keep a decal from being laid.
    container.Get<ShowGoreSignal>()->Fire(false);
    EXPECT_FALSE(decalLaid());
    container.Get<ShowGoreSignal>()->Fire(true);
    EXPECT_TRUE(decalLaid());

    view->Dispose();
    // A listener left behind would call into a disposed view the next time the setting changes.
    EXPECT_EQ(container.Get<ShowAliasSignal>()->ListenerCount(), 0u);
    EXPECT_EQ(container.Get<ShowHealthBarsSignal>()->ListenerCount(), 0u);
    EXPECT_EQ(container.Get<ShowGoreSignal>()->ListenerCount(), 0u);
    EXPECT_EQ(container.Get<ShowDecalsSignal>()->ListenerCount(), 0u);
}

// The views follow the user's settings record: read when the view is made, and read again when a settings
// signal fires after the settings screen stored the choice.
TEST(PawnViewSettings, TheUserSettingsRecordReachesTheViewsAndStaysCurrent) {
    struct Record final : data::UserSettingsData {
        void Save() override {}
    };
    auto record = std::make_shared<Record>();
    // The record is changed before the rig is built, so the first checks cover what the view reads
    // when it is made.
    record->GameplaySettings.PlayerNames = false;
    record->GameplaySettings.ShowGore = false;
    PawnViewRig rig{[record](zarvo::IContainer& container) {
        // The record is bound under its base type, the one the display settings ask for, and ahead
        // of them.
        container.Bind<data::UserSettingsData>().AsSingle(std::shared_ptr<data::UserSettingsData>(record));
        container.BindSelf<ShowAliasSignal>();
        BindPawnDisplaySettings(container);
    }};
    ASSERT_NE(rig.view->UserSettings, rig.settings) << "the scene's settings, not the rig's";
    rig.SetUpOther(game::GameTeam::Team1);
    rig.spawned->Fire(false, false, false);
    EXPECT_FALSE(rig.parts->NameTag->Active) << "names are off in the record";
    EXPECT_TRUE(rig.parts->HealthBar->Active);
    const std::size_t laid = rig.parts->Decals.size();
    rig.view->Death.SpawnBloodDecal({0.0f, 0.0f, 0.0f}, engine::Quaternion::Identity(),
                                    BloodDecalType::FloorSpill);
    EXPECT_EQ(rig.parts->Decals.size(), laid) << "gore is off in the record";

    // The record is written first and the signal fired second. In the other order the view would
    // read the old choice and keep the tag hidden.
    record->GameplaySettings.PlayerNames = true;
    rig.container.Get<ShowAliasSignal>()->Fire(true);
    EXPECT_TRUE(rig.parts->NameTag->Active) << "the stored choice is read as the signal reaches the view";

    // Without a record the views show everything.
    zarvo::Container bare;
    BindPawnDisplaySettings(bare);
    const std::shared_ptr<PawnDisplaySettings> defaults = bare.Get<PawnDisplaySettings>();
    ASSERT_NE(defaults, nullptr);
    EXPECT_TRUE(defaults->PlayerNames && defaults->ShowHealthBars && defaults->ShowGore &&
                defaults->ShowDecals);
}

// The local pilot's aim ring takes the crosshair settings when it is made and whenever their signals
// fire: the colour is the palette entry of the setting's index, the visibility the setting, the aim
// assist the payload.
TEST(PawnViewSettings, TheLocalPilotsAimRingFollowsTheCrosshairSettings) {
    PawnViewRig rig{[](zarvo::IContainer& container) {
        container.BindSelf<CrosshairColorChangedSignal>();
        container.BindSelf<ShowCrosshairSignal>();
        container.BindSelf<input::AimAssistSignal>();
        container.BindSelf<input::AutoAimTargetUpdatedSignal>();
    }};
    zarvo::Container& container = rig.container;
    auto& settings = rig.settings;
    const std::vector<engine::Color>& palette = rig.colors->CrosshairColors();
    // Index 2 is used below, so the palette needs at least three entries.
    ASSERT_GE(palette.size(), 3u);
    const auto entry = [&](std::size_t i) {
        return engine::Color{palette[i].r, palette[i].g, palette[i].b, palette[i].a};
    };
    // These are set before SetUpLocal, because the ring takes its first values when it is made and
    // no signal is fired for them. The index 1 keeps the result apart from a default of 0.
    settings->CrosshairColorIndex = 1;
    settings->ShowCrosshair = false;
    settings->AimAssist = false;
    rig.SetUpLocal();
    FakeAimRing* ring = rig.parts->AimRing;
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Color, entry(1));
    EXPECT_EQ(ring->CrosshairShown, false);
    EXPECT_EQ(ring->AimAssist, false);

    const auto halfAlpha = [](engine::Color c) { return engine::Color{c.r, c.g, c.b, 0.5f}; };
    ASSERT_NE(rig.parts->Effects, nullptr);
    EXPECT_EQ(rig.parts->Effects->Tint, halfAlpha(entry(1))) << "the target crosshair, at half alpha";

    settings->CrosshairColorIndex = 2;
    // The index and the payload disagree: the setting points at entry 2 and the signal carries
    // black. The ring goes by the index, while the effects' tint goes by the payload at an alpha
    // of 0.5.
    container.Get<CrosshairColorChangedSignal>()->Fire(engine::Color::Black());
    EXPECT_EQ(ring->Color, entry(2)) << "the palette entry, with its own alpha";
    EXPECT_EQ(rig.parts->Effects->Tint, halfAlpha(engine::Color::Black())) << "the payload's colour";
    // The palette's size is one past its last index, the first value that must be refused. The
    // ring keeps entry 2 and is not turned black by the payload.
    settings->CrosshairColorIndex = static_cast<int>(palette.size());
    container.Get<CrosshairColorChangedSignal>()->Fire(engine::Color::Black());
    EXPECT_EQ(ring->Color, entry(2)) << "an index past the palette keeps the colour";
    settings->ShowCrosshair = true;
    container.Get<ShowCrosshairSignal>()->Fire(false);
    EXPECT_EQ(ring->CrosshairShown, true) << "the setting counts, not the payload";
    // AimAssist in the settings is still false here, so the true on the ring comes from the
    // payload, the opposite of the crosshair's rule just above.
    container.Get<input::AimAssistSignal>()->Fire(true);
    EXPECT_EQ(ring->AimAssist, true);
    EXPECT_EQ(container.Get<input::AutoAimTargetUpdatedSignal>()->ListenerCount(), 1u) << "the lock marker";

    rig.view->Dispose();
    // Disposing must drop the ring's listeners as well as the lock marker's, or a signal would
    // reach a ring whose view is gone.
    EXPECT_EQ(container.Get<CrosshairColorChangedSignal>()->ListenerCount(), 0u);
    EXPECT_EQ(container.Get<ShowCrosshairSignal>()->ListenerCount(), 0u);
    EXPECT_EQ(container.Get<input::AimAssistSignal>()->ListenerCount(), 0u);
    EXPECT_EQ(container.Get<input::AutoAimTargetUpdatedSignal>()->ListenerCount(), 0u);
}

TEST(PawnViewWithoutParts, InitialisesTicksAndDisposesWithNothingBound) {
    // The engine has to exist before the first game object is created. It is declared first, so it
    // is also the last to be destroyed.
    engine::Engine engine;
    PawnView& view = engine::GameObject::Create("View").AddComponent<PawnView>();
    // No parts, sounds, weapons or container have been given to this view. Each call below must
    // therefore check for what it uses, and the test passes when none of them follows a null
    // pointer.
    view.Initialize();
    view.InitializeLocalPlayerUI();
    view.InitializePlayerData(1, 1);
    view.SetTeamColor(game::GameTeam::Team1, game::GameTeam::Team2);
    // Health 0 takes the path of a death, which would lay decals if there were any parts to make
    // them.
    view.SetHealth(0, 100);
    view.OnActorSpawned(false, true, true);
    view.ShowMuzzleFlash(true, true);
    view.Tick();
    view.LateTick();
    view.Show(false, true, false);
    view.Dispose();
    // The view was hidden just before it was disposed, and disposing must not show it again.
    EXPECT_FALSE(view.IsVisible());
}

}  // namespace
}  // namespace skyrend::presentation::test
