/*
 * Tests a RobotView that is wired up by hand: the fixture builds a small model, fills the view's
 * members with doubles, then calls Initialize and Configure. The weapon, sound and effect doubles
 * write into one shared trace, so a test can compare the order of calls across all three as a list
 * of strings. The trail double keeps its own history, and animation is read back from the
 * animator's parameters. The tests step the engine frame by frame where a result depends on time,
 * as the trail burst and the explosion do.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/ai/SentryRobot.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/robots/RobotTestSupport.h"
#include "presentation/robots/RobotView.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldTestSupport.h"

namespace skyrend::presentation::test {
namespace {

// Writes one line per call into the fixture's trace, so the order in which the view uses its
// weapon can be compared as text. It holds the trace by reference, which must therefore outlive
// it.
class TraceWeapon final : public IRobotWeapon {
public:
    explicit TraceWeapon(Trace& trace) : _trace(trace) {}
    // Makes the first ConfigureWeapon answer true and later ones false, whatever records are
    // passed. That imitates a weapon which is handed the same records again.
    bool Fresh = true;
    bool ConfigureWeapon(const WeaponRecord&, const WeaponVisualRecord&, game::GameTeam team) override {
        _trace.push_back("configure team " + std::to_string(static_cast<int>(team)));
        return std::exchange(Fresh, false);
    }
    void LoadWeapon() override { _trace.push_back("load"); }
    void SetRobotOwner(game::SentryRobotBase* robot) override {
        _trace.push_back(robot != nullptr ? "owner" : "no owner");
    }
    void PlayFireSoundEffect(bool local) override {
        _trace.push_back(local ? "fire sound local" : "fire sound");
    }
    void DisplayMuzzleEffect(float angle, bool local) override {
        _trace.push_back("muzzle " + Rounded(angle) + (local ? " local" : ""));
    }
    void DisplayLightningEffect(float angle, bool friendly) override {
        _trace.push_back("lightning " + Rounded(angle) + (friendly ? " friendly" : " enemy"));
    }
    // Left silent so that stepping frames adds nothing to the trace.
    void Tick(float) override {}

private:
    Trace& _trace;
};

// Keeps the changes of the trail's state rather than the calls: a repeated value is dropped, so
// setting true in each of six frames leaves a single true. The tests can then compare whole lists
// without knowing how often the state is set.
class TraceTrail final : public BaseProjectileTrail {
public:
    std::vector<bool> States;

protected:
    void SetTrailStateImplementation(bool enable) override {
        if (States.empty() || States.back() != enable) States.push_back(enable);
    }
    void ResetTrailImplementation() override {}
    void ClearTrailImplementation() override {}
    void UpdateTrailImplementation() override {}
    void DoTravel(float, engine::Transform*, engine::Vector2) override {}
};

// The single Idle state has no transitions, so no transition uses up a trigger once it is set.
// That lets a test read a trigger back after the call that raised it.
std::shared_ptr<engine::AnimatorController> Parameters() {
    return engine::AnimatorController::FromJson(nlohmann::json::parse(R"({"parameters": [
        {"name": "reset", "type": "Trigger"}, {"name": "Spawn", "type": "Trigger"},
        {"name": "Explode", "type": "Trigger"}, {"name": "Enemy", "type": "Bool"},
        {"name": "Hit", "type": "Trigger"}, {"name": "HitOther", "type": "Trigger"},
        {"name": "IsEnteringPortal", "type": "Bool"}],
        "clips": [{"name": "Idle", "length": 1}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Idle"}]})"));
}

// The names given here, Create, Despawn and Boom, are the ones that appear in the expected traces.
app::RobotVisualData Record() {
    return nlohmann::json{{"_id", 5},
                          {"_createAudioEvent", {{"_name", "Create"}}},
                          {"_despawnAudioEvent", {{"_name", "Despawn"}}},
                          {"_explosionEffect", {{"name", "Boom"}}}}
        .get<app::RobotVisualData>();
}

// The local player is put in Team1, the other two in Team2, so the player called owner is an enemy
// of the local player unless a test passes other teams to SetTeamColor.
constexpr std::uint16_t LocalID = 1;
constexpr std::uint16_t OtherID = 2;
constexpr std::uint16_t OwnerID = 3;

class RobotViewTest : public ::testing::Test {
protected:
    // The order matters: the members are filled first, then Initialize runs, then Configure passes
    // the record, the robot's network id and the owner's name. The root stands at (3, 4), which is
    // the position the despawn and explosion traces must show, while animator and trail sit on the
    // child body.
    RobotViewTest() {
        local = &match.AddPlayer(LocalID, game::GameTeam::Team1);
        other = &match.AddPlayer(OtherID, game::GameTeam::Team2);
        owner = &match.AddPlayer(OwnerID, game::GameTeam::Team2);
        match.Core->SetLocalPlayer(LocalID);
        fakeMatch->Core = match.Core.get();
        robot = &match.Add<game::SentryRobot>();

        engine::GameObject& root = engine::GameObject::Create("Robot");
        root.GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
        engine::GameObject& body = engine::GameObject::Create("Body");
        body.GetTransform().SetParent(&root.GetTransform(), false);
        animator = &body.AddComponent<engine::Animator>();
        animator->SetController(Parameters());
        view = &root.AddComponent<RobotView>();
        view->_animator = animator;
        trail = &body.AddComponent<TraceTrail>();
        view->_projectileTrail = trail;
        view->ContainerLogger = match.Log;
        view->Weapon = std::make_shared<TraceWeapon>(trace);
        view->Sounds = std::make_shared<RecordingSounds>(trace);
        view->Effects = std::make_shared<TraceEffects>(trace);
        view->PawnDamaged = damaged;
        view->UserSettings = settings;
        view->Parts = parts;
        view->ClientService = fakeMatch;
        view->Initialize();
        view->Configure(&record, robot->NetworkID().Value, "owner");
    }

    // Reads a trigger as a bool, true while it is set and not yet reset.
    bool Triggered(int parameter) const { return animator->GetBool(parameter); }

    // Declared first so that it is destroyed last, as the doubles made in the constructor write
    // into it.
    Trace trace;
    TraceTrail* trail = nullptr;
    TrailFixture engine;
    ClientMatch match;
    app::RobotVisualData record = Record();
    std::shared_ptr<online::test::FakeClientService> fakeMatch =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<online::PawnDamagedSignal> damaged = std::make_shared<online::PawnDamagedSignal>();
    std::shared_ptr<PawnDisplaySettings> settings = std::make_shared<PawnDisplaySettings>();
    std::shared_ptr<RobotParts> parts = std::make_shared<RobotParts>();
    game::PlayerEntity* local = nullptr;
    game::PlayerEntity* other = nullptr;
    game::PlayerEntity* owner = nullptr;
    game::SentryRobot* robot = nullptr;
    engine::Animator* animator = nullptr;
    RobotView* view = nullptr;
};

TEST_F(RobotViewTest, ConfigureNamesTheTagAndTheSpawnPlaysItsSoundAndAnimation) {
    ASSERT_NE(parts->NameTag, nullptr);
    EXPECT_EQ(parts->NameTag->Name, "owner");
    EXPECT_EQ(parts->NameTag->GetTransform().GetParent(), &view->GetTransform());

    view->PlaySpawnSound(true);
    EXPECT_EQ(trace, (Trace{"play Create on Robot"})) << "on the model, not on the local player's output";
    EXPECT_TRUE(Triggered(RobotView::ResetParam));
    EXPECT_TRUE(Triggered(RobotView::SpawnParam));
    EXPECT_TRUE(animator->GetBool(RobotView::EnemyParam));

    // Passes null records twice. The double answers true and then false, so the second round must
    // skip the load but still hand over the owner.
    view->CreateWeapon(nullptr, nullptr, *robot);
    view->CreateWeapon(nullptr, nullptr, *robot);
    // Skips the first entry, the spawn sound checked above, and compares what the two CreateWeapon
    // calls added.
    EXPECT_EQ(Trace(trace.begin() + 1, trace.end()),
              (Trace{"configure team 0", "load", "owner", "configure team 0", "owner"}))
        << "a weapon configured twice with the same records is loaded once";
}

TEST_F(RobotViewTest, HitReactionsTellTheLocalPlayersHitsFromOthers) {
    struct Case {
        const char* Name;
        game::PlayerEntity* Victim;
        game::PlayerEntity* Instigator;
        std::int32_t Damage;
        bool ThisRobot;
        // Empty when neither hit trigger may be set.
        std::optional<int> Expected;
    };
    game::SentryRobot& another = match.Add<game::SentryRobot>();
    const std::vector<Case> cases = {
        {"the local player", owner, local, 10, true, RobotView::HitParam},
        {"another player", owner, other, 10, true, RobotView::HitOtherParam},
        {"its own owner", owner, owner, 10, true, std::nullopt},
        {"a zero-damage hit", owner, local, 0, true, std::nullopt},
        {"another robot hit", owner, local, 10, false, std::nullopt},
        {"no instigator", owner, nullptr, 10, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A set trigger would stay set into the next case, so both are cleared before each hit.
        animator->ResetTrigger(RobotView::HitParam);
        animator->ResetTrigger(RobotView::HitOtherParam);
        online::DamageInfo info;
        info.HitEntity = c.ThisRobot ? static_cast<vireo::GameEntity*>(robot) : &another;
        info.Damage = c.Damage;
        damaged->Fire(c.Victim, c.Instigator, info);
        // An empty optional equals no parameter, so for the cases without a reaction both lines
        // expect false. For another player's hit, Expected is HitOtherParam: the first line
        // expects false and the second true.
        EXPECT_EQ(Triggered(RobotView::HitParam), c.Expected == RobotView::HitParam);
        EXPECT_EQ(Triggered(RobotView::HitOtherParam), c.Expected == RobotView::HitOtherParam);
    }
}

TEST_F(RobotViewTest, TheNameTagFollowsTheSideAndTheModeAndTheSetting) {
    using T = game::GameTeam;
    struct Case {
        const char* Name;
        T Team, LocalTeam;
        bool Owned, Survival, Names;
        bool Friendly, Shown;
    };
    // The rows amount to two rules. The robot is friendly if the local player owns it or if its
    // team is the local one, with Team1 standing in when the local team is None. The tag is shown
    // if names are on and the robot is friendly or the mode is not survival: an enemy in survival
    // gives false, the same enemy outside it gives true.
    const std::vector<Case> cases = {
        {"an enemy in survival", T::Team2, T::Team1, false, true, true, false, false},
        {"a team mate's in survival", T::Team1, T::Team1, false, true, true, true, true},
        {"the local player's own", T::Team2, T::Team1, true, true, true, true, true},
        {"an enemy outside survival", T::Team2, T::Team1, false, false, true, false, true},
        {"names switched off", T::Team1, T::Team1, false, false, false, true, false},
        {"a spectator sees the first team as friends", T::Team1, T::None, false, true, true, true, true},
        {"a spectator sees the second team as enemies", T::Team2, T::None, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        settings->PlayerNames = c.Names;
        view->SetTeamColor(c.Team, c.LocalTeam, c.Owned, c.Survival);
        EXPECT_EQ(view->IsFriendlyToLocalPlayer(), c.Friendly);
        EXPECT_EQ(parts->NameTag->Friendly, c.Friendly);
        EXPECT_EQ(parts->NameTag->Active, c.Shown);
    }
}

TEST_F(RobotViewTest, AShotFiresThroughTheWeaponAndBurstsTheTrailForAFewFrames) {
    // Equal teams make the robot friendly, which is where the friendly ending of the lightning
    // entry comes from.
    view->SetTeamColor(game::GameTeam::Team1, game::GameTeam::Team1, false, false);
    view->FireWeapon(60.0f);
    EXPECT_EQ(trace, (Trace{"fire sound", "muzzle 60", "lightning 60 friendly"}));
    for (int frame = 0; frame < 6; ++frame) engine.Frame();  // 0.1 s
    // A frame is 1/60 s, so six frames are 0.1 s and the burst is still on; after twelve, 0.2 s,
    // it has ended. The list also shows that the trail was not switched off before the shot, since
    // a leading false would have been recorded.
    EXPECT_EQ(trail->States, (std::vector<bool>{true}));
    for (int frame = 0; frame < 6; ++frame) engine.Frame();  // 0.2 s
    EXPECT_EQ(trail->States, (std::vector<bool>{true, false})) << "0.16 s after the shot";
}

TEST_F(RobotViewTest, TheExplosionPlaysOutWhileTheModelGoes) {
    view->PlaySpawnSound(false);
    view->SetHealth(40, 100);
    EXPECT_EQ(parts->HealthBar->Health, 40);
    // Drops the spawn sound's entry, so the list below starts with the despawn.
    trace.clear();
    view->PlayDespawnSound();
    view->Explode();
    // The number after stop tells which played sound is ended, here the first one, the spawn
    // sound. Despawn sound and effect are placed at a position instead of on the model, so they
    // don't depend on an object that is about to go.
    EXPECT_EQ(trace, (Trace{"stop 1", "play Despawn at 3,4", "effect Boom at 3,4 turn 0"}));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_TRUE(Triggered(RobotView::ExplodeParam));
    EXPECT_FALSE(parts->NameTag->Active);
    EXPECT_FALSE(parts->HealthBar->Active);
    EXPECT_EQ(trail->States.back(), false);

    // The facade's release destroys the model; the detached body plays out for 4 s.
    const engine::ObjectRef<engine::Animator> body = animator;
    // Explode has taken the body out of the root, otherwise destroying the root would take the
    // body with it.
    EXPECT_EQ(animator->GetTransform().GetParent(), nullptr);
    engine::Object::Destroy(view->GetGameObject());
    // Destroy is carried out with the frame, so one has to pass before the body's survival means
    // anything.
    engine.Frame();
    EXPECT_TRUE(body);
    // 250 frames are about 4.17 s, just over the 4 s the body is kept.
    for (int frame = 0; frame < 250; ++frame) engine.Frame();
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace skyrend::presentation::test
