/*
 * Drives a pawn view through hits, deaths, ragdoll events, blood decals and flying pickups, and
 * checks what it shows, plays and logs. A test fires the rig's events or calls the view directly,
 * then reads what the fakes recorded, much of it as short text lines compared whole. DeathRig
 * wires the fakes into the view, and Enemy or Local must then set the pawn up and fire its spawn
 * before a hit or death means anything. Time moves only when a test changes the clock, and Tick or
 * LateTick must follow for a fade, outline or position to catch up. The BloodDecalPart test stands
 * apart: it needs no pawn view and builds the real decal parts itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PawnViewRig.h"
#include "app/audio/AudioEvent.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "effects/JetpackEffect.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "foundation/logging/GlobalLogger.h"
#include "presentation/pawns/BloodDecalPart.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldSprites.h"
#include "support/FakeVisualData.h"
#include "support/QuietAudio.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

using Trace = std::vector<std::string>;

// What the outline reads as while it is hidden; the death tests compare against it exactly, so a
// nearly faded outline would not count as hidden.
constexpr engine::Color Transparent{0.0f, 0.0f, 0.0f, 0.0f};

// Rounds to two decimals, so positions that differ by less than about 0.005 usually compare equal
// as text. The sign of a zero survives: -0.0f prints as -0.00 and would not match 0.00.
std::string Vec(engine::Vector3 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f,%.2f,%.2f)", v.x, v.y, v.z);
    return text;
}

// Goes through the 3D form with depth 0, so a 2D velocity or offset can be compared with text made
// from a Vector3.
std::string Vec(game::Vector2D v) {
    return Vec(engine::Vector3{v.X, v.Y, 0.0f});
}

// Stands in for the body physics. It logs the calls that change it, in order, and moves nothing
// itself; a test plays the ragdoll's part by invoking the four events, which the view reaches
// through the accessors below.
class FakeRagdoll final : public IRagdoll {
public:
    Trace Calls;
    // Follows StartRagdoll and ToggleRagdoll. A jetpack death leaves it as it was, since the body
    // then hangs and is not yet a loose ragdoll.
    bool Showing = false;
    // Raised by the tests, never by the fake: the despawn pair marks the start and end of the
    // body's fade.
    engine::Event<IRagdoll&> DespawnBegin, DespawnComplete;
    // Both carry the contact point first and the surface normal second.
    engine::Event<engine::Vector3, engine::Vector3> Collision, Gib;

    // The last word tells whether the view asked for a body in pieces, which is how the gore
    // setting is checked: a velocity of (5,-2) with gibbing gives "start (5.00,-2.00,0.00)
    // gibbed".
    void StartRagdoll(game::Vector2D velocity, bool isGibbed) override {
        Calls.push_back("start " + Vec(velocity) + (isGibbed ? " gibbed" : " whole"));
        Showing = true;
    }
    void StartJetpackDeath() override { Calls.push_back("jetpack death"); }
    void EndJetpackDeath(engine::Vector3 position) override { Calls.push_back("burst " + Vec(position)); }
    engine::RigidBody* RootRigidBody() const override { return nullptr; }
    // Keeps only whether the death was a burning one; the rest of the kill information leaves no
    // trace in the log.
    void TriggerDeathStyle(const online::KillInfo& info) override {
        Calls.push_back(info.IsBurningDeath() ? "style burning" : "style");
    }
    // The velocity and the last flag are ignored, so a test sees just "on" or "off". A spawn logs
    // "off", which is why tests that care about later calls clear the log first.
    void ToggleRagdoll(bool enabled, game::Vector2D, bool) override {
        Calls.push_back(enabled ? "on" : "off");
        Showing = enabled;
    }
    void SetAnimatorToCullUpdates() override { Calls.push_back("cull"); }
    bool IsShowing() const override { return Showing; }
    float FadePercent() const override { return 0.0f; }
    engine::Transform* RagdollRoot() override { return nullptr; }
    engine::Event<IRagdoll&>& RagdollDespawnBegin() override { return DespawnBegin; }
    engine::Event<IRagdoll&>& RagdollDespawnComplete() override { return DespawnComplete; }
    engine::Event<engine::Vector3, engine::Vector3>& RagdollCollision() override { return Collision; }
    engine::Event<engine::Vector3, engine::Vector3>& GibCollision() override { return Gib; }
};

// Built through the JSON conversion, as a loaded record would be, because the name is a serialized
// field. That name is what the recorded sound lines show, as in "play Death at 2,1".
std::shared_ptr<const app::AudioEvent> Sound(const char* name) {
    return std::make_shared<const app::AudioEvent>(nlohmann::json{{"_name", name}}.get<app::AudioEvent>());
}

// The records a death reads: avatar 5's two death sounds, weapon 7's kill effect, and weapon 8 without one.
std::shared_ptr<skyrend::test::FakeVisualData> DeathRecords() {
    auto records = std::make_shared<skyrend::test::FakeVisualData>();
    records->Add(
        records->Avatars, 5,
        {{"_deathAudio", {{"_name", "Death"}}}, {"_localPlayerDeathAudio", {{"_name", "LocalDeath"}}}});
    // The name given here reaches RecordingEffects, where it becomes the "kill" in "kill effect at
    // (2.00,1.00,0.00) enemy".
    records->Add(records->Weapons, 7, {{"_killEffect", {{"name", "kill"}}}});
    records->Add(records->Weapons, 8);
    return records;
}

// The effects played, by name and place.
class RecordingEffects final : public IProjectileEffects {
public:
    Trace Played;
    // The rotation is dropped, so no test here checks which way an effect faces. The two flags are
    // appended independently, and a line may end in "local enemy".
    void Play(const std::shared_ptr<app::VisualEffectData>& effect, engine::Vector3 position,
              engine::Quaternion, bool local, bool enemy) override {
        Played.push_back(effect->Name() + " effect at " + Vec(position) + (local ? " local" : "") +
                         (enemy ? " enemy" : ""));
    }
};

// The parameters that hits, deaths, spawns and pickups set on the effects animator. A test reads a
// parameter back by name through Triggered, so the names here must match the ones the view sets.
std::shared_ptr<engine::AnimatorController> HurtController() {
    using T = engine::AnimatorParameterType;
    return skyrend::test::ControllerWith({{"Hit", T::Trigger},
                                          {"HitMelee", T::Trigger},
                                          {"HitOwner", T::Trigger},
                                          {"HitOther", T::Trigger},
                                          {"HitShield", T::Trigger},
                                          {"HitAngle", T::Float},
                                          {"KillConfirmed", T::Trigger},
                                          {"EnteredPortal", T::Trigger},
                                          {"CollectBounty", T::Trigger},
                                          {"Spawn", T::Trigger},
                                          {"Enemy", T::Bool},
                                          {"Local", T::Bool},
                                          {"Zombie", T::Bool}});
}

// The id selects the visual record: 7 has a kill effect, 8 has a record without one, and 0 stands
// for no id at all.
std::shared_ptr<data::Weapon> WeaponWith(std::int32_t id, bool melee = false, bool incendiary = false) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    weapon->IsMelee = melee;
    weapon->IsIncendiary = incendiary;
    return weapon;
}

// Outlive the view: the view unsubscribes from its ragdoll and resets the music's kill streak when it is
// disposed.
struct RagdollHolder {
    // Being in DeathRig's first base, these are built before PawnViewRig and destroyed after it.
    // Moving them into DeathRig itself would destroy them before the view, which still reaches for
    // both while it is disposed.
    FakeRagdoll ragdoll;
    skyrend::test::QuietAudio music;
};

// A pawn view with a ragdoll, sounds, visual records and the hurt parameters on its effects animator.
struct DeathRig : RagdollHolder, PawnViewRig {
    // Runs after the member initializers below, so sounds, visuals and effects already exist when
    // they are handed over. Without a ragdoll the view's pointer is left as the rig made it.
    // Nothing is spawned yet: that waits for Enemy or Local.
    explicit DeathRig(bool withRagdoll = true) {
        if (withRagdoll) view->Death._ragdoll = &ragdoll;
        view->Sounds = sounds;
        view->Status.Music = music.service;
        view->Death.VisualData = visuals;
        view->Death.Effects = effects;
        view->Death._hitConfirmAudio = Sound("HitConfirm");
        view->Death._meleeHitAudio = Sound("MeleeHit");
        view->Death._lowDamageAudio = Sound("Low");
        view->Death._mediumDamageAudio = Sound("Medium");
        view->Death._highDamageAudio = Sound("High");
        view->Death._jetpackDeathVOAudio = Sound("JetpackVO");
        view->Death._jetpackDeathSFXAudio = Sound("JetpackSFX");
    }
    // Another player's pawn (id 4), shown and unghosted.
    void Enemy() {
        SetUpOther(game::GameTeam::Team2);
        Shown();
    }
    void Local() {
        SetUpLocal();
        Shown();
    }
    // The controller goes in before the spawn is fired, so the parameters that a spawn sets
    // already exist on the animator.
    void Shown() {
        parts->Effects->Animator->SetController(HurtController());
        spawned->Fire(false, false, false);
    }
    engine::Animator& Effects() const { return *parts->Effects->Animator; }
    // A trigger is read back as a bool: true once the view has set it and nothing has consumed it.
    bool Triggered(const char* trigger) const { return Effects().GetBool(trigger); }

    // The music's kill-streak effect depth on the mixer (0 with no streak).
    float KillStreakDepth() {
        // Starts below any depth the tests expect. If the mixer has no such parameter and writes
        // nothing, -1 comes back and fails both the "equals 0" and the "greater than 0" checks.
        float depth = -1.0f;
        music.audio.Mixer().GetFloat(app::AudioConstants::KillStreakEffectDepth, depth);
        return depth;
    }

    std::shared_ptr<skyrend::test::RecordingSounds> sounds =
        std::make_shared<skyrend::test::RecordingSounds>();
    std::shared_ptr<skyrend::test::FakeVisualData> visuals = DeathRecords();
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
};

class PawnViewDeathTest : public ::testing::Test, protected DeathRig {
protected:
    // Slots count in the order the view created its decals, which is also ring order. An index
    // outside the ring throws instead of reading past the end.
    FakeBloodDecal& Slot(int slot) const { return *parts->BloodDecals.at(slot); }
    // The x position serves as a label: a later look at a slot's x tells which call filled it.
    void Lay(float x, BloodDecalType type = BloodDecalType::FloorSpill) {
        view->Death.SpawnBloodDecal({x, 0.0f, 0.0f}, engine::Quaternion::Identity(), type);
    }
};

// The players of a match: the local player (3), the pawn's owner (4) and a third player (5).
struct Players {
    // The third player shares the owner's team, so a hit from the third on the owner also covers
    // an instigator who is neither the local player nor an opponent of the victim.
    Players() {
        local = &Add(3, game::GameTeam::Team1, true);
        owner = &Add(4, game::GameTeam::Team2, false);
        third = &Add(5, game::GameTeam::Team2, false);
    }
    // The id and team go both into the network state and onto the entity itself, so the two agree
    // whichever one is read. IsOwner travels only in the state, and it is what marks the local
    // player.
    game::PlayerEntity& Add(std::uint16_t id, game::GameTeam team, bool isOwner) {
        game::PlayerEntity& player = match.Add<game::PlayerEntity>();
        game::PlayerEntityNetState state;
        state.PlayerID = id;
        state.Team = static_cast<std::uint32_t>(team);
        state.IsOwner = isOwner;
        static_cast<vireo::INetworkedEntity&>(player).SetState(state, 0.0);
        player.PlayerID = id;
        player.Team = team;
        return player;
    }
    ClientMatch match;
    game::PlayerEntity* local = nullptr;
    game::PlayerEntity* owner = nullptr;
    game::PlayerEntity* third = nullptr;
};

// One value per death, so the flags of ActorDeathInfo are never combined in these tests.
enum DeathKind { Fall, Gibbed, Jetpack, Teleported, OnLoad };

// At most one flag is set, and a plain fall sets none: Death(v, Gibbed) sets IsGibbed alone and
// leaves the other three false.
ActorDeathInfo Death(game::Vector2D velocity, DeathKind kind = Fall) {
    ActorDeathInfo info;
    info.PawnVelocity = velocity;
    info.IsGibbed = kind == Gibbed;
    info.IsJetpackDeath = kind == Jetpack;
    info.IsTeleported = kind == Teleported;
    info.IsInitialLoad = kind == OnLoad;
    return info;
}

// The default offset puts the hit one unit to the pawn's right. The hit entity is left unset; a
// test that wants the damage to belong to something else fills it in afterwards.
online::DamageInfo Damage(std::int32_t damage, game::Vector2D offset = {1.0f, 0.0f},
                          std::shared_ptr<const data::Weapon> weapon = nullptr) {
    online::DamageInfo info;
    info.Damage = damage;
    info.HitOffset = offset;
    info.Weapon = std::move(weapon);
    return info;
}

// ---- the decal ring ----

TEST_F(PawnViewDeathTest, EachDecalTypeTakesItsSizeAndDepthAtTheTemplatesOffset) {
    // Three different, non-zero offsets, so that a swapped or forgotten axis shows up in the
    // positions checked below.
    parts->DecalTemplatePosition = {0.5f, -0.25f, 2.0f};
    Enemy();
    // Case i below is read from slot i, which holds only while there are no more cases than slots:
    // four against six.
    ASSERT_EQ(parts->BloodDecals.size(), 6u);
    for (const FakeBloodDecal* decal : parts->BloodDecals) {
        EXPECT_FALSE(decal->Active);
        EXPECT_FALSE(decal->Enabled);
    }
    struct Case {
        BloodDecalType type;
        float fieldOfView, depth;
    };
    // The size is a factor on the template's field of view. Backsplash alone lies at depth 1, on
    // the wall behind; the other three lie on the arena's plane.
    const std::vector<Case> cases = {{BloodDecalType::FloorSpill, 0.8f, 0.0f},
                                     {BloodDecalType::FloorDeath, 1.0f, 0.0f},
                                     {BloodDecalType::Backsplash, 1.2f, 1.0f},
                                     {BloodDecalType::Gib, 0.7f, 0.0f}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        // The given depth is not used: a decal lies on the arena's plane or on the wall behind.
        view->Death.SpawnBloodDecal({3.0f, 4.0f, 9.0f}, engine::Quaternion::Identity(), cases[i].type);
        const FakeBloodDecal& decal = Slot(static_cast<int>(i));
        // For the first case, x is 3 + 0.5 = 3.5, y is 4 - 0.25 = 3.75 and z is 0 + 2 = 2.
        // Backsplash comes to z 1 + 2 = 3. The 9 passed in as depth appears nowhere.
        EXPECT_EQ(Vec(decal.GetTransform().GetPosition()),
                  Vec(engine::Vector3{3.5f, 3.75f, cases[i].depth + 2.0f}));
        EXPECT_FLOAT_EQ(decal.Fov, FakeBloodDecal::TemplateFieldOfView * cases[i].fieldOfView);
        EXPECT_TRUE(decal.Active);
        EXPECT_TRUE(decal.Enabled);
        EXPECT_EQ(decal.Far, 0.0f) << "the tick fades it in";
        // Tipped 10 degrees about its own left axis.
        EXPECT_LT(engine::Quaternion::Angle(decal.GetTransform().GetRotation(),
                                            engine::Quaternion::AngleAxis(10.0f, {-1.0f, 0.0f, 0.0f})),
                  0.01f);
    }
}

// A decal that is refused must not advance the ring either, or the later positions would be
// shifted by one or two slots.
TEST_F(PawnViewDeathTest, TheSeventhDecalReusesTheFirstSlotAndSwitchedOffDecalsTakeNone) {
    Enemy();
    view->Death.OnShowDecalsChanged(false);
    Lay(100.0f);
    view->Death.OnShowDecalsChanged(true);
    view->Death.OnShowGoreChanged(false);
    Lay(200.0f);
    view->Death.OnShowGoreChanged(true);
    // Checked before the ring is filled: the two calls at x 100 and 200 switched on no projector.
    for (const FakeBloodDecal* decal : parts->BloodDecals) EXPECT_FALSE(decal->Enabled);

    // The calls carry x = 0 to 6. The first six fill slots 0 to 5, and the seventh overwrites slot
    // 0, which therefore ends at 6 while slot 1 still holds 1.
    for (int i = 0; i < 7; ++i) Lay(static_cast<float>(i));
    EXPECT_FLOAT_EQ(Slot(0).GetTransform().GetPosition().x, 6.0f);
    for (int slot = 1; slot < 6; ++slot)
        EXPECT_FLOAT_EQ(Slot(slot).GetTransform().GetPosition().x, static_cast<float>(slot));
    // The cursor goes on from where it stood and does not start over, so the eighth decal lands in
    // slot 1.
    Lay(7.0f);
    EXPECT_FLOAT_EQ(Slot(1).GetTransform().GetPosition().x, 7.0f);
}

// The rig's clock starts at 10, so the four decals are laid at 10.0, 10.5, 11.0 and 11.5. The
// times in the test are chosen so that the push-out of slot 1 can be told apart from the ageing of
// slot 0.
TEST_F(PawnViewDeathTest, DecalsFadeInAndAFourthVisibleOnePushesTheNextInRingOrderOut) {
    Enemy();
    const float full = FakeBloodDecal::TemplateFarClipPlane;
    Lay(0.0f);
    // 0.05 s into a fade-in of 0.1 s, so the far plane stands at half of the template's.
    clock->Now = 10.05;
    view->LateTick();
    EXPECT_NEAR(Slot(0).Far, full * 0.5f, 1e-3f) << "halfway through the 0.1 s fade-in";
    for (int slot = 1; slot < 4; ++slot) {
        clock->Now = 10.0 + 0.5 * slot;
        Lay(static_cast<float>(slot));
    }
    clock->Now = 12.0;
    view->LateTick();  // counts four fully visible decals, changes nothing yet
    for (int slot = 0; slot < 4; ++slot) EXPECT_FLOAT_EQ(Slot(slot).Far, full) << slot;

    // The frame at 12.0 only counted; this one acts on that count. Two LateTicks are therefore
    // needed before a decal starts to go, and dropping either one would shift the fade that
    // follows.
    clock->Now = 12.25;
    view->LateTick();  // the retirement cursor starts at 0 and moves first: slot 1 goes
    // 0.5 s after slot 1 was picked it is at half, and by 13.25, one second after, it is gone.
    clock->Now = 12.75;
    view->LateTick();
    EXPECT_FLOAT_EQ(Slot(1).Far, full * 0.5f);
    for (int slot : {0, 2, 3}) EXPECT_FLOAT_EQ(Slot(slot).Far, full) << slot;

    // Slot 0 was laid at 10.0, is now 3.25 s old and has lost a quarter. Slot 2, laid at 11.0, is
    // 2.25 s old and still full, so it was neither picked nor aged out.
    clock->Now = 13.25;
    view->LateTick();
    EXPECT_FALSE(Slot(1).Enabled);
    EXPECT_FALSE(Slot(1).Active);
    EXPECT_FLOAT_EQ(Slot(0).Far, full * 0.75f) << "slot 0 fades out by its own age";
    EXPECT_FLOAT_EQ(Slot(2).Far, full);
}

TEST_F(PawnViewDeathTest, BodyAndGibContactsStainWallsAndFloorsButNotCeilings) {
    Enemy();
    // Both normals point mostly down, as a ceiling's does. The second also leans a little to the
    // side, so a ceiling need not be exactly level to stay clean.
    ragdoll.Collision.Invoke({1.0f, 2.0f, 0.0f}, {0.0f, -0.8f, 0.0f});
    ragdoll.Gib.Invoke({1.0f, 2.0f, 0.0f}, {0.1f, -0.9f, 0.0f});
    EXPECT_TRUE(parts->Decals.empty());

    ragdoll.Gib.Invoke({-4.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});  // the wall on the left
    ragdoll.Collision.Invoke({2.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    // The event decides the type, not the surface: a gib leaves a Gib stain on the wall and the
    // body a FloorDeath stain on the floor.
    ASSERT_EQ(parts->Decals.size(), 2u);
    EXPECT_EQ(parts->Decals[0].Type, BloodDecalType::Gib);
    EXPECT_EQ(parts->Decals[1].Type, BloodDecalType::FloorDeath);
    // Each projector looks into its surface, whatever its random roll.
    const engine::Vector3 intoWall = Slot(0).GetTransform().GetRotation() * engine::Vector3::Forward();
    const engine::Vector3 intoFloor = Slot(1).GetTransform().GetRotation() * engine::Vector3::Forward();
    EXPECT_LT(intoWall.x, -0.95f);
    EXPECT_LT(intoFloor.y, -0.95f);
}

// ---- hits ----

TEST(PawnViewHits, KnockBackPushesAwayFromTheHitMostlySidewaysAndHitAngleNamesItsSide) {
    struct Case {
        std::int32_t damage;
        game::Vector2D offset;
        game::Vector2D knockback;
        float angle;
    };
    // The offset's length does not count, only its direction; a sideways push is 0.25 times the
    // factor and a vertical one a quarter of that. For 20 damage from above: 0.25 * 0.6 * 0.25 =
    // 0.0375 downwards. The angle runs clockwise from up: above 0, right 90, below 180, left 270.
    const std::vector<Case> cases = {
        {100, {2.0f, 0.0f}, {-0.25f, 0.0f}, 90.0f},  // factor 1
        {20, {0.0f, 3.0f}, {0.0f, -0.0375f}, 0.0f},  // factor 0.6, a quarter upwards
        {20, {-1.0f, 0.0f}, {0.15f, 0.0f}, 270.0f},
        {400, {0.0f, -1.0f}, {0.0f, 0.0625f}, 180.0f},  // capped at 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // A new rig for each case, since the knock-back and HitAngle of one hit would otherwise
        // still be there for the next.
        DeathRig rig;
        Players players;
        rig.Enemy();
        // The victim comes first, then the instigator. This hit on another pawn must leave the
        // view untouched, and it comes before the real one so that any push from it would show as
        // a non-zero offset.
        rig.damaged->Fire(players.third, players.owner, Damage(c.damage, c.offset));
        EXPECT_EQ(Vec(rig.view->KnockbackOffset()), Vec(game::Vector2D{})) << "another pawn's hit";
        rig.damaged->Fire(players.owner, players.third, Damage(c.damage, c.offset));
        EXPECT_NEAR(rig.view->KnockbackOffset().X, c.knockback.X, 1e-5f);
        EXPECT_NEAR(rig.view->KnockbackOffset().Y, c.knockback.Y, 1e-5f);
        EXPECT_NEAR(rig.Effects().GetFloat("HitAngle"), c.angle, 1e-3f);
    }
}

TEST(PawnViewHits, TheLocalPlayersHitIsConfirmedAndEveryOtherHitTellsWhoWasInvolved) {
    struct Case {
        const char* name;
        bool localView;
        // victim, instigator: 0 the view's owner, 1 the local player, 2 a third player, -1 none
        int victim, instigator;
        std::int32_t damage;
        bool melee, hitsOtherEntity;
        Trace triggers, sounds;
        int barHits;
    };
    const Trace none;
    // The last five cases share a rule: a hit without damage, on another entity, by the victim
    // itself or by nobody gives no trigger, sound or bar hit. The melee case shows that HitMelee
    // comes on top of the trigger naming the instigator and does not replace it.
    const std::vector<Case> cases = {
        {"local player hits the enemy",
         false,
         0,
         1,
         30,
         false,
         false,
         {"Hit"},
         {"play HitConfirm at 7,2"},
         1},
        {"the same hit on a third pawn", false, 2, 1, 30, false, false, none, none, 0},
        {"a third player hits the enemy", false, 0, 2, 30, false, false, {"HitOther"}, none, 1},
        {"a melee hit", false, 0, 2, 30, true, false, {"HitMelee", "HitOther"}, {"play MeleeHit on View"}, 1},
        {"the local pawn is hit", true, 1, 2, 30, false, false, {"HitOwner"}, none, 0},
        {"no damage", false, 0, 1, 0, false, false, none, none, 0},
        {"a hit on something else", false, 0, 1, 30, false, true, none, none, 0},
        {"a self hit", false, 0, 0, 30, false, false, none, none, 0},
        {"no instigator", false, 0, -1, 30, false, false, none, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathRig rig;
        Players players;
        c.localView ? rig.Local() : rig.Enemy();
        // The pawn is shown at x 7, then moved to 9 without another Tick. The expected "at 7,2"
        // thus proves that the confirmation sound uses the position last shown, not the current
        // one.
        rig.facade->GetTransform().SetPosition({7.0f, 2.0f, 0.0f});
        rig.view->Tick();  // the position last shown
        rig.facade->GetTransform().SetPosition({9.0f, 2.0f, 0.0f});
        game::PlayerEntity* const viewOwner = c.localView ? players.local : players.owner;
        // Turns the case's numbers into players. In the local view the first two entries are the
        // same player, so victim 1 there is the view's own pawn.
        game::PlayerEntity* const who[] = {viewOwner, players.local, players.third};
        online::DamageInfo info = Damage(c.damage, {1.0f, 0.0f}, WeaponWith(3, c.melee));
        // The victim argument still names the view's owner, so it is this entity alone that makes
        // the view disregard the hit.
        if (c.hitsOtherEntity) info.HitEntity = players.third;
        rig.damaged->Fire(c.victim < 0 ? nullptr : who[c.victim],
                          c.instigator < 0 ? nullptr : who[c.instigator], info);
        Trace fired;
        // The fired triggers are gathered in this list's order, not in the order they were set, so
        // the expected traces must follow it: HitMelee before HitOther. HitShield is looked at as
        // well, and no case may set it.
        for (const char* trigger : {"HitMelee", "Hit", "HitOwner", "HitOther", "HitShield"})
            if (rig.Triggered(trigger)) fired.push_back(trigger);
        EXPECT_EQ(fired, c.triggers);
        EXPECT_EQ(rig.sounds->Lines(), c.sounds);
        EXPECT_EQ(rig.parts->HealthBar->Hits, c.barHits) << "only enemies of the local player";
    }
}

TEST(PawnViewHits, TheLocalPlayersDamageSoundFollowsTheDesignersThresholds) {
    {
        // An enemy's view gets the same health event, here a loss of 90, and has to stay silent.
        DeathRig other;
        other.Enemy();
        other.healthChanged->Fire(100, 100);
        other.healthChanged->Fire(10, 100);
        EXPECT_TRUE(other.sounds->Lines().empty()) << "the local player's health is heard by every view";
    }
    DeathRig rig;
    rig.Local();
    const app::GameplaySettings& t = rig.gameSettings->GameplaySettings();
    // The cases below depend on strictly rising thresholds. If medium equalled high, for instance,
    // a loss of one less than high would no longer reach medium, and the table itself would be
    // wrong.
    ASSERT_LT(t.LowDamageAudioThreshhold(), t.MediumDamageAudioThreshhold());
    ASSERT_LT(t.MediumDamageAudioThreshhold(), t.HighDamageAudioThreshhold());
    struct Case {
        std::int32_t lost;
        std::optional<std::string> sound;
    };
    // A loss equal to a threshold already belongs to the louder step, and one less falls to the
    // step below. The loss of -10 is a gain, from 100 to 110, and plays nothing.
    const std::vector<Case> cases = {
        {t.HighDamageAudioThreshhold(), "High"},          {t.HighDamageAudioThreshhold() - 1, "Medium"},
        {t.MediumDamageAudioThreshhold(), "Medium"},      {t.LowDamageAudioThreshhold(), "Low"},
        {t.LowDamageAudioThreshhold() - 1, std::nullopt}, {-10, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        // Refills health so that the loss is measured from 100. The lines are cleared after it,
        // leaving only the sound of the next change.
        rig.healthChanged->Fire(100, 100);
        rig.sounds->Clear();
        rig.healthChanged->Fire(100 - c.lost, 100);
        EXPECT_EQ(rig.sounds->Lines(), c.sound ? Trace{"play " + *c.sound + " at 0,0"} : Trace{});
    }
}

// ---- deaths ----

TEST(PawnViewDeaths, EachKindOfDeathHidesTheBodyOrHandsItToTheRagdoll) {
    struct Case {
        const char* name;
        ActorDeathInfo info;
        bool gore, withRagdoll;
        Trace ragdoll;
        bool rendererOn, outlineKept;
        Trace triggers;
    };
    const game::Vector2D v{5.0f, -2.0f};
    // The renderer stays on exactly where a ragdoll takes the body over whole, including the
    // hanging jetpack body. Gibbing counts only with gore on; with gore off the body falls whole
    // and keeps its outline. Deaths by teleport and on load make no ragdoll call, and only the
    // teleport sets EnteredPortal.
    const std::vector<Case> cases = {
        {"a fall", Death(v), true, true, {"start (5.00,-2.00,0.00) whole"}, true, true, {}},
        {"gibbed with gore off",
         Death(v, Gibbed),
         false,
         true,
         {"start (5.00,-2.00,0.00) whole"},
         true,
         true,
         {}},
        {"gibbed with gore on",
         Death(v, Gibbed),
         true,
         true,
         {"start (5.00,-2.00,0.00) gibbed"},
         false,
         false,
         {}},
        {"a jetpack death", Death(v, Jetpack), true, true, {"jetpack death"}, true, true, {}},
        {"into the base", Death(v, Teleported), true, true, {}, false, true, {"EnteredPortal"}},
        {"dead on load", Death(v, OnLoad), true, true, {}, false, true, {}},
        {"without a ragdoll", Death(v), true, false, {}, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathRig rig(c.withRagdoll);
        rig.Enemy();
        // Set after the spawn, and the log is cleared after that, so that calls made while setting
        // up do not appear in the compared trace.
        rig.view->Death.OnShowGoreChanged(c.gore);
        rig.ragdoll.Calls.clear();
        rig.died->Fire(c.info);
        EXPECT_EQ(rig.ragdoll.Calls, c.ragdoll);
        EXPECT_EQ(rig.view->Renderer->IsEnabled(), c.rendererOn) << "nothing left standing without a ragdoll";
        EXPECT_FALSE(rig.view->IsVisible());
        EXPECT_FALSE(rig.primary->Shown);
        EXPECT_FALSE(rig.primary->Trail);
        EXPECT_FALSE(rig.parts->NameTag->Active);
        EXPECT_FALSE(rig.parts->HealthBar->Active);
        EXPECT_FALSE(rig.parts->Chat->Active);
        EXPECT_EQ(rig.parts->Chat->Text, "");
        EXPECT_FALSE(rig.parts->Shadow->Active);
        // The effects object counts as hidden while its animator keeps running, as the next check
        // shows; switching the animator off here would cut off what the death has just triggered.
        EXPECT_FALSE(rig.parts->Effects->Shown);
        EXPECT_TRUE(rig.Effects().IsEnabled()) << "the death-time effects play";
        Trace fired;
        if (rig.Triggered("EnteredPortal")) fired.push_back("EnteredPortal");
        EXPECT_EQ(fired, c.triggers);
        // The outline is written during LateTick, so without this call the check would read the
        // colour from before the death.
        rig.view->LateTick();
        EXPECT_EQ(rig.Outline() == Transparent, !c.outlineKept);
    }
}

TEST_F(PawnViewDeathTest, ABurningDeathHidesOutlineAndShadowUntilTheNextSpawn) {
    Enemy();
    // Takes the living pawn's outline as the reference. The assertion that it is not transparent
    // matters: otherwise the later checks for a hidden outline would pass without proving
    // anything.
    view->LateTick();
    const engine::Color own = Outline();
    ASSERT_NE(own, Transparent);
    online::KillInfo kill;
    kill.IsIgnited = true;
    view->SetKilledInfo(kill);  // the kill information may come first
    died->Fire(Death({3.0f, 0.0f}));
    // "off" comes from the spawn in Enemy, the burning style from the kill information and the
    // start from the death. The style is therefore already chosen when the body begins to fall.
    EXPECT_EQ(ragdoll.Calls, (Trace{"off", "style burning", "start (3.00,0.00,0.00) whole"}));
    // Several frames, because Tick and LateTick update the outline and shadow again and could
    // bring them back after a first correct frame.
    for (int frame = 0; frame < 3; ++frame) {
        clock->Now += 0.5;
        view->Tick();
        view->LateTick();
        EXPECT_EQ(Outline(), Transparent);
        // It may follow the falling body, but it draws nothing.
        EXPECT_TRUE(!parts->Shadow->Active || parts->Shadow->Far == 0.0f);
    }

    // The spawn must do no more than put the ragdoll away, hence a trace of exactly one call.
    ragdoll.Calls.clear();
    spawned->Fire(true, false, false);
    EXPECT_EQ(ragdoll.Calls, Trace{"off"});
    clock->Now += 0.5;
    view->Tick();
    view->LateTick();
    EXPECT_EQ(Outline(), own);
    EXPECT_TRUE(parts->Shadow->Active);
    EXPECT_FLOAT_EQ(parts->Shadow->Far, 8.0f);

    // A gibbing death keeps them hidden when plain kill information follows it.
    spawned->Fire(false, false, false);
    died->Fire(Death({}, Gibbed));
    view->SetKilledInfo(online::KillInfo{});
    view->LateTick();
    EXPECT_EQ(Outline(), Transparent);
}

TEST(PawnViewDeaths, TheKillPlaysTheWeaponsKillEffectAndTheAvatarsDeathSound) {
    {
        DeathRig rig;
        rig.Enemy();
        // Gives the music a streak that could be lost. It is checked after the loop, by which time
        // this enemy has been killed four times.
        rig.music.service->SetLocalPlayerKillStreak(4);
        // No Tick follows the move, yet effect and sound are both expected at 2,1, so a kill is
        // placed by the facade's current position, unlike the hit confirmation.
        rig.facade->GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
        struct Case {
            const char* name;
            std::shared_ptr<const data::Weapon> weapon;
            bool effect;
        };
        const std::vector<Case> cases = {{"its kill effect", WeaponWith(7), true},
                                         {"no kill effect in its record", WeaponWith(8), false},
                                         {"no weapon id", WeaponWith(0), false},
                                         {"no weapon", nullptr, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The same view takes all four kills, so both records are emptied to leave just the
            // current one. The death sound is expected even where no kill effect plays.
            rig.effects->Played.clear();
            rig.sounds->Clear();
            online::KillInfo kill;
            kill.Weapon = c.weapon;
            rig.view->SetKilledInfo(kill);
            EXPECT_EQ(rig.effects->Played,
                      c.effect ? Trace{"kill effect at (2.00,1.00,0.00) enemy"} : Trace{});
            EXPECT_EQ(rig.sounds->Lines(), Trace{"play Death at 2,1"});
        }
        EXPECT_GT(rig.KillStreakDepth(), 0.0f) << "only the local player's kill streak is reset";
    }

    DeathRig local;
    local.Local();
    local.music.service->SetLocalPlayerKillStreak(4);
    ASSERT_GT(local.KillStreakDepth(), 0.0f);
    online::KillInfo kill;
    kill.Weapon = WeaponWith(7);
    local.view->SetKilledInfo(kill);
    // For the local player's own pawn both flags are passed, and the death sound is the avatar's
    // separate local one.
    EXPECT_EQ(local.effects->Played, Trace{"kill effect at (0.00,0.00,0.00) local enemy"});
    EXPECT_EQ(local.sounds->Lines(), Trace{"play LocalDeath at 0,0"});
    EXPECT_EQ(local.KillStreakDepth(), 0.0f) << "the music's kill-streak effect is off";
}

TEST_F(PawnViewDeathTest, AJetpackDeathsSoundsStopWhenItEnds) {
    Enemy();
    facade->GetTransform().SetPosition({1.0f, 6.0f, 0.0f});
    died->Fire(Death({}, Jetpack));
    view->EndJetpackDeath({1.0f, 6.0f});
    // The numbers after "stop" are those of the sounds in the order they were played, so both the
    // voice and the effect are ended, in the same order they began.
    EXPECT_EQ(sounds->Lines(),
              (Trace{"play JetpackVO at 1,6", "play JetpackSFX at 1,6", "stop 1", "stop 2"}));
    EXPECT_FALSE(view->Renderer->IsEnabled());
    // The hanging body bursts where the death ended.
    ASSERT_FALSE(ragdoll.Calls.empty());
    EXPECT_EQ(ragdoll.Calls.back(), "burst (1.00,6.00,0.00)");
}

TEST_F(PawnViewDeathTest, TheJetBurnsWhileTheBodyHangsOnTheJetpackDeathAndGoesOutWhereItEnds) {
    // Attached before the pawn is set up and spawned, so the jet is in place when the first flag
    // arrives.
    view->JetpackEffect = &engine::GameObject::Create("Jet").AddComponent<effects::JetpackEffect>();
    Enemy();
    flags->Fire(PawnFlag::Jetpacking, true);
    ASSERT_TRUE(view->JetpackEffect->Showing());
    died->Fire(Death({}, Jetpack));
    EXPECT_TRUE(view->JetpackEffect->Showing()) << "the flung pilot jets";
    // What would put out a living pilot's jet, the cleared flag and then an empty tank, is tried
    // in turn; only EndJetpackDeath may do it now.
    flags->Fire(PawnFlag::Jetpacking, false);
    view->UpdateFuel(0.0f);
    EXPECT_TRUE(view->JetpackEffect->Showing()) << "the dead pawn's flags and fuel leave it burning";
    view->EndJetpackDeath({1.0f, 6.0f});
    EXPECT_FALSE(view->JetpackEffect->Showing());

    // A fall shows no jet.
    spawned->Fire(false, false, false);
    flags->Fire(PawnFlag::Jetpacking, true);
    died->Fire(Death({}, Fall));
    EXPECT_FALSE(view->JetpackEffect->Showing());
}

TEST_F(PawnViewDeathTest, TheRagdollsFadeStopsTheEffectsAndItsEndTurnsTheBodyOff) {
    Enemy();
    died->Fire(Death({1.0f, 1.0f}));
    ASSERT_TRUE(view->Renderer->IsEnabled());
    // The body goes in two steps: the beginning of the fade stops the effects animator, and the
    // end of it turns the renderer off and clears the despawning state.
    ragdoll.DespawnBegin.Invoke(ragdoll);
    EXPECT_TRUE(view->Death.RagdollIsDespawning());
    EXPECT_FALSE(Effects().IsEnabled());
    ragdoll.DespawnComplete.Invoke(ragdoll);
    EXPECT_FALSE(view->Death.RagdollIsDespawning());
    EXPECT_FALSE(view->Renderer->IsEnabled());
}

TEST_F(PawnViewDeathTest, TheKillerSeesTheKillConfirmedAndExperienceFlyOnlyWithACoinPool) {
    Enemy();
    view->PlayKillConfirmed();
    EXPECT_TRUE(Triggered("KillConfirmed"));

    skyrend::test::RecordingLog global;
    // The log lives on this test's stack, so it is installed only around the call and removed
    // before the checks. A failing ASSERT returns at once, and the global logger must not be left
    // pointing at it.
    zarvo::GlobalLogger::Set(&global);
    view->PlayXPEffect({4.0f, 5.0f});
    zarvo::GlobalLogger::ClearIfCurrent(&global);
    ASSERT_EQ(global.Entries().size(), 1u);
    EXPECT_EQ(global.Entries()[0].Level, zarvo::LogLevel::Error);
    EXPECT_EQ(global.Entries()[0].Text, "XPCoinFactory is null!");

    // With the pool, a coin sets off from the victim towards the killer, the local pilot
    // (PawnViewSeekerTests follows its flight).
    view->InitializeLocalPlayerUI();
    auto coins = std::make_shared<effects::XPCoinFactory>(&effects::XPCoinTemplate(), 1);
    coins->Initialize();
    view->Seekers.XPCoinFactory = coins;
    view->PlayXPEffect({4.0f, 5.0f});
    ASSERT_EQ(coins->GetTotalActive(), 1);
    EXPECT_EQ(Vec(coins->Objects()[0]->Transform().GetPosition()), "(4.00,5.00,0.00)");
    coins->Dispose();
}

// ---- the decal a player sees ----

TEST(BloodDecalPartTest, TheStainComesFromTheEffectsAtlasAndFollowsTheProjectorsFadeSizeAndSurface) {
    // Created first and so destroyed last, after the sprites, textures and parts made below.
    engine::Engine engine;
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    for (int i = 0; i < BloodDecalPart::StainCount; ++i) {
        auto stain = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4});
        stain->name = BloodDecalPart::StainName(i);
        atlas->Add(stain);
    }
    PilotViewParts pilot(nullptr, nullptr);
    std::vector<PawnPart<IBloodDecalProjector>> ring;
    // Decals made before the pilot loader hands the atlas over take their stains when it does.
    for (int i = 0; i < 3; ++i) ring.push_back(pilot.CreateBloodDecal());
    // A decal made early has its stain object but no sprite yet; that comes with the atlas.
    EXPECT_EQ(static_cast<BloodDecalPart&>(*ring[0]).Stain()->GetSprite(), nullptr);
    pilot.SetEffectsAtlas(atlas);
    for (int i = 0; i < 2; ++i) ring.push_back(pilot.CreateBloodDecal());
    // Three decals wait for the atlas and two are made after it, yet the count runs on across both
    // groups. With four stains, the fifth decal wraps round: 4 % 4 = 0 gives BloodDecal0 again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<BloodDecalPart&>(*ring[i]).Stain()->GetSprite(),
                  atlas->GetSprite("BloodDecal" + std::to_string(i % 4)))
            << "each decal takes the next stain";
    auto& decal = static_cast<BloodDecalPart&>(*ring[0]);
    EXPECT_EQ(decal.GetTransform().GetParent(), nullptr) << "on the arena, not on the pawn";

    // The far plane drives the fade: a quarter of the template's distance gives an alpha of 0.25,
    // and zero makes the stain invisible.
    decal.SetFarClipPlane(BloodDecalPart::TemplateFarClipPlane * 0.25f);
    EXPECT_FLOAT_EQ(decal.Stain()->color.a, 0.25f);
    decal.SetFarClipPlane(0.0f);
    EXPECT_FLOAT_EQ(decal.Stain()->color.a, 0.0f);
    // The field of view drives the size, as a ratio to the template's: 1.2 times, the Backsplash
    // factor, scales the stain to 1.2.
    decal.SetFieldOfView(BloodDecalPart::TemplateFieldOfView * 1.2f);
    EXPECT_FLOAT_EQ(decal.Stain()->GetTransform().GetLocalScale().x, 1.2f);

    struct Case {
        const char* name;
        engine::Quaternion look;
        float stainDegrees;
    };
    // The projector's look is reduced to the surface it faces. On the left wall the stain turns
    // 270 degrees about forward, which points its up axis along +x, out of the wall. The roll in
    // the third angle must not reach the stain: 180 on the wall behind still gives 0.
    const std::vector<Case> cases = {
        {"on the floor", engine::Quaternion::Euler(85.0f, 0.0f, 7.0f), 0.0f},
        {"on a wall to the left", engine::Quaternion::Euler(-270.0f + 90.0f, 90.0f, 95.0f), 270.0f},
        {"on the wall behind", engine::Quaternion::Euler(15.0f, 0.0f, 180.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decal.GetTransform().SetRotation(c.look);
        decal.SetEnabled(true);
        EXPECT_TRUE(decal.IsEnabled());
        EXPECT_LT(engine::Quaternion::Angle(
                      decal.Stain()->GetTransform().GetRotation(),
                      engine::Quaternion::AngleAxis(c.stainDegrees, engine::Vector3::Forward())),
                  0.5f);
    }
    decal.SetEnabled(false);
    EXPECT_FALSE(decal.Stain()->IsEnabled());
}

// ---- the seekers that fly to the local pilot ----

constexpr float SeekerFrame = 1.0f / 60.0f;

// The local pilot at the origin with a pool of XP coins and of bounty tokens as the gameplay scene binds
// them, and its arrival sounds.
class PawnViewSeekerTest : public ::testing::Test, protected DeathRig {
protected:
    // The pools are initialized before the view can take from them, and both sounds are set before
    // Local spawns the pawn. Being members, the pools themselves already exist when this body
    // runs.
    PawnViewSeekerTest() {
        coins->Initialize();
        bounties->Initialize();
        view->Seekers.XPCoinFactory = coins;
        view->Seekers.BountyIndicatorFactory = bounties;
        view->Seekers._xpAudio = Sound("XP");
        view->Seekers._bountySeekerCollectAudio = Sound("BountyCollect");
        Local();
        view->Tick();  // the pilot's last known position: the origin
    }
    // Runs before the members and the base rig are destroyed, so the pools are disposed of while
    // the engine and the view still exist.
    ~PawnViewSeekerTest() override {
        coins->Dispose();
        bounties->Dispose();
    }
    // One frame on the engine and the view's clock.
    void Frame() {
        // The clock moves first, so that the engine step and the view's Tick both see the time of
        // the new frame.
        clock->Now += SeekerFrame;
        engine.Step(SeekerFrame);
        view->Tick();
    }
    // Frames until `done` holds (at most `limit` seconds); the seconds it took.
    template <class Done>
    float FramesUntil(Done done, float limit = 5.0f) {
        // The condition is tested before each frame, so one that already holds costs no time. If
        // it never holds, the loop ends at the limit and returns about 5 s, which fails the
        // caller's time check instead of hanging.
        float elapsed = 0.0f;
        while (!done() && elapsed < limit) {
            Frame();
            elapsed += SeekerFrame;
        }
        return elapsed;
    }
    static engine::Vector3 At(const effects::PlayerSeeker& seeker) {
        return seeker.Transform().GetPosition();
    }
    // Needs every renderer to be present and switched on, so its negation is true as soon as one
    // is off or gone. Here it hides the rig's own Shown, which Local still calls.
    static bool Shown(const effects::PlayerSeeker& seeker) {
        return std::all_of(seeker._renderers.begin(), seeker._renderers.end(),
                           [](const auto& r) { return r.Get() != nullptr && r->IsEnabled(); });
    }

    // The gameplay scene's pool sizes.
    std::shared_ptr<effects::XPCoinFactory> coins =
        std::make_shared<effects::XPCoinFactory>(&effects::XPCoinTemplate(), 4);
    std::shared_ptr<effects::BountyIndicatorFactory> bounties =
        std::make_shared<effects::BountyIndicatorFactory>(&effects::BountyIndicatorTemplate(), 1);
};

TEST_F(PawnViewSeekerTest, AKillSendsACoinFromThePoolThatFliesToThePilotAndGoesBackAfterItsFade) {
    ASSERT_EQ(coins->Available(), 4);
    view->PlayXPEffect({10.0f, 0.0f});  // 10 units away: a flight of 1 s
    ASSERT_EQ(coins->GetTotalActive(), 1);
    effects::PlayerSeeker& coin = *coins->Objects()[0];
    EXPECT_EQ(coin.PlayerSeekerType(), effects::PlayerSeekerType::XPCoin);
    EXPECT_EQ(Vec(At(coin)), "(10.00,0.00,0.00)");
    EXPECT_TRUE(Shown(coin));
    EXPECT_EQ(view->Seekers.Count(), 1u);

    // It waits at the victim for its delay, then sets off.
    const float waited = FramesUntil([&] { return At(coin).x < 10.0f; });
    EXPECT_NEAR(waited, coin.DelayBeforeSeeking(), 2.5f * SeekerFrame);
    // Being hidden marks the arrival: the weapon effect and the sound checked below belong to this
    // moment, not to the return to the pool.
    const float flown = FramesUntil([&] { return !Shown(coin); });
    EXPECT_NEAR(flown, 1.0f, 2.5f * SeekerFrame);
    EXPECT_NEAR(At(coin).x, 0.0f, 1.0f);                        // its last step falls just short of the pilot
    EXPECT_EQ(primary->Calls, std::vector<std::string>{"xp"});  // the equipped weapon's XP effect
    EXPECT_EQ(sounds->Lines(), Trace{"play XP at 0,0 local"});

    // Hidden, it is still out for a second, then back in the pool and off the view's list.
    EXPECT_TRUE(coin.Active());
    const float faded = FramesUntil([&] { return !coin.Active(); });
    EXPECT_NEAR(faded, PawnSeekers::FadeTime, 2.5f * SeekerFrame);
    EXPECT_EQ(coins->GetTotalActive(), 0);
    EXPECT_EQ(view->Seekers.Count(), 0u);
    EXPECT_EQ(coins->Available(), 4);
}

TEST_F(PawnViewSeekerTest, AFifthCoinInFlightGrowsThePoolAndTheViewsEndReleasesThemAll) {
    for (int i = 0; i < 5; ++i) view->PlayXPEffect({3.0f * static_cast<float>(i), 4.0f});
    // Available includes the coins that are out: all five are active here and it still reads 5. It
    // is the growth from 4 that is being checked, not the number left to take.
    EXPECT_EQ(coins->Available(), 5);
    EXPECT_EQ(coins->PoolSize(), 5);
    EXPECT_EQ(coins->GetTotalActive(), 5);
    EXPECT_EQ(view->Seekers.Count(), 5u);
    Frame();
    // Takes effect at once, in mid-flight and without another frame: the coins are back and the
    // list is empty straight away.
    view->Seekers.StopAll();
    EXPECT_EQ(coins->GetTotalActive(), 0);
    EXPECT_EQ(view->Seekers.Count(), 0u);
    // The stopped flights never come back to move or release a coin taken again.
    view->PlayXPEffect({1.0f, 1.0f});
    // Half a second of frames. The fade alone takes longer than that, so the new coin cannot have
    // finished by itself, and a count of 0 would mean that an old flight had released it.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(coins->GetTotalActive(), 1);
    EXPECT_EQ(view->Seekers.Count(), 1u);
}

TEST_F(PawnViewSeekerTest, TheBountyTokenFliesAfterItsOwnDelayAndIsCollectedAtThePilot) {
    // Moves the pilot off the origin, and the Tick makes this the position last shown; the
    // collecting sound is then expected at 0,2.
    facade->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    view->Tick();
    view->Seekers.PlayBountyKillEffect({30.0f, 2.0f});  // beyond 20 units: 1.5 s
    ASSERT_EQ(bounties->GetTotalActive(), 1);
    effects::PlayerSeeker& token = *bounties->Objects()[0];
    EXPECT_EQ(token.PlayerSeekerType(), effects::PlayerSeekerType::BountyIndicator);
    ASSERT_GT(token.DelayBeforeSeeking(), 0.0f);
    const float waited = FramesUntil([&] { return At(token).x < 30.0f; });
    EXPECT_NEAR(waited, token.DelayBeforeSeeking(), 2.5f * SeekerFrame);
    // Still unset once the token has left, so the trigger found after the flight belongs to the
    // arrival and not to the start.
    EXPECT_FALSE(Triggered("CollectBounty"));
    const float flown = FramesUntil([&] { return !Shown(token); });
    EXPECT_NEAR(flown, 1.5f, 2.5f * SeekerFrame);
    EXPECT_TRUE(Triggered("CollectBounty"));
    EXPECT_EQ(sounds->Lines(), Trace{"play BountyCollect at 0,2 local"});
    // The weapon's XP effect belongs to coins; a token must not set it off.
    EXPECT_TRUE(primary->Calls.empty());
    FramesUntil([&] { return !token.Active(); });
    EXPECT_EQ(bounties->GetTotalActive(), 0);
}

TEST_F(PawnViewSeekerTest, WithoutAPoolOrATargetNothingFlies) {
    skyrend::test::RecordingLog global;
    zarvo::GlobalLogger::Set(&global);
    // Takes away the pool that the fixture bound, leaving the view able to fly seekers but with
    // nothing to send.
    view->Seekers.BountyIndicatorFactory.reset();
    view->Seekers.PlayBountyKillEffect({1.0f, 1.0f});
    // A completed bounty without the target's pilot sends nothing.
    view->Seekers.BountyIndicatorFactory = bounties;
    view->Status.OnBountyCompleted(nullptr);
    zarvo::GlobalLogger::ClearIfCurrent(&global);
    // Both calls ran under this log, so a single entry also shows that the bounty completed
    // without a target was passed over silently.
    ASSERT_EQ(global.Entries().size(), 1u);
    EXPECT_EQ(global.Entries()[0].Text, "BountyIndicatorFactory is null!");
    EXPECT_EQ(bounties->GetTotalActive(), 0);
    EXPECT_EQ(view->Seekers.Count(), 0u);
}

TEST_F(PawnViewDeathTest, AnotherPilotsViewFliesNoCoinAndGivesItBack) {
    Enemy();
    // A pool of one, so a coin that was taken and kept would show directly in the active count.
    auto coins = std::make_shared<effects::XPCoinFactory>(&effects::XPCoinTemplate(), 1);
    coins->Initialize();
    view->Seekers.XPCoinFactory = coins;
    skyrend::test::RecordingLog global;
    zarvo::GlobalLogger::Set(&global);
    view->PlayXPEffect({1.0f, 1.0f});
    zarvo::GlobalLogger::ClearIfCurrent(&global);
    ASSERT_EQ(global.Entries().size(), 1u);
    // The pool is present, so the error is about the view itself: another player's pawn never had
    // InitializeLocalPlayerUI called and has nothing to run the flight on.
    EXPECT_EQ(global.Entries()[0].Text, "_playerSeekingEffectRoutines is null!");
    // Not left taken: the pool would lose it for the rest of the match.
    EXPECT_EQ(coins->GetTotalActive(), 0);
    coins->Dispose();
}

}  // namespace
}  // namespace skyrend::presentation::test
