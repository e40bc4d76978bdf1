/*
 * Tests VireoRobotFacade between the states it receives and the model it shows, with fakes on both
 * sides. The fake view and the fake loader write into one shared trace, so a test can compare the
 * exact order of calls across the two. Snapshot delivers a state together with the one before it,
 * and the facade reacts to the difference. The loader keeps each request until the test calls
 * Arrive, which lets a model come before or after a state change, a destruction or a despawn.
 * Angles, ticks and game states travel through signals that the fixture creates and shares with
 * the facade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "game/ai/DroneRobot.h"
#include "game/ai/SentryRobot.h"
#include "game/ai/SuicideRobot.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/netstate/SentryRobotNetState.h"
#include "presentation/pawns/NameTagView.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/robots/RobotFacade.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

using Trace = std::vector<std::string>;

// Views belong to the test, not to the facade or the loader, so each one must outlive the facade's
// use of it.
class FakeRobotView final : public IRobotView {
public:
    explicit FakeRobotView(Trace& trace) : _trace(trace) {}

    // Stays null until AttachTo is called, which is how a test can tell that a model was never
    // shown.
    engine::Transform* Parent = nullptr;

    void AttachTo(engine::Transform& parent) override {
        Parent = &parent;
        _trace.push_back("attach");
    }
    zarvo::GameObjectContext* Context() override { return nullptr; }
    // The owner's name is written each time, but the record is mentioned only when it is missing.
    void Configure(const app::RobotVisualData* visual, std::uint32_t, const std::string& ownerName) override {
        _trace.push_back("configure " + ownerName + (visual != nullptr ? "" : " (no record)"));
    }
    // The robot's team comes first and the local one second: a Team1 robot owned by the local
    // player gives "team 1/1 owned", and one seen by a spectator gives "team 1/0".
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam, bool owned, bool survival) override {
        _trace.push_back("team " + std::to_string(static_cast<int>(team)) + "/" +
                         std::to_string(static_cast<int>(localTeam)) + (owned ? " owned" : "") +
                         (survival ? " survival" : ""));
    }
    void CreateWeapon(const WeaponRecord&, const WeaponVisualRecord&, game::SentryRobotBase&) override {
        _trace.push_back("weapon");
    }
    // Rounding to whole degrees lets traces be compared as strings in spite of small float errors.
    void FireWeapon(float angle) override { _trace.push_back("fire " + std::to_string(std::lround(angle))); }
    void PlaySpawnSound(bool isEnemy) override { _trace.push_back(isEnemy ? "spawn enemy" : "spawn friend"); }
    void StopSpawnSound() override { _trace.push_back("stop spawn"); }
    void PlayDespawnSound() override { _trace.push_back("despawn sound"); }
    void Explode() override { _trace.push_back("explode"); }
    void SetHealth(std::int32_t health, std::int32_t maxHealth) override {
        _trace.push_back("health " + std::to_string(health) + "/" + std::to_string(maxHealth));
    }
    void SetEnteringPortal(bool entering) override {
        _trace.push_back(entering ? "portal on" : "portal off");
    }

private:
    Trace& _trace;
};

// Hands models out when the test says so, and records what comes back.
class FakeRobotVisuals final : public IRobotVisuals {
public:
    static constexpr std::int32_t KnownVisualID = 5;

    explicit FakeRobotVisuals(Trace& trace) : _trace(trace) {}

    // Hands out the address of this object's own record, which ReleaseInGameRobot later compares.
    const app::RobotVisualData* GetRobot(std::int32_t visualID) const override {
        return visualID == KnownVisualID ? &_record : nullptr;
    }
    void LoadRobotInGame(const app::RobotVisualData&, ViewLoaded loaded) override {
        // The callback is only stored. The facade therefore stays without a model until Arrive, as
        // it would during a slow load.
        _pending.push_back(std::move(loaded));
    }
    void ReleaseInGameRobot(const app::RobotVisualData& visual, IRobotView& view) override {
        // Compares addresses, not contents, to show that a model goes back with the very record it
        // was loaded for.
        _trace.push_back(&visual == &_record ? "released" : "released (other record)");
        Released.push_back(&view);
    }
    WeaponVisualRecord GetWeaponVisualData(std::int32_t) const override { return nullptr; }

    std::size_t Pending() const { return _pending.size(); }
    // Answers the oldest request first. There must be one waiting, as front() on an empty vector
    // is undefined.
    void Arrive(IRobotView& view) {
        // The callback is taken out of the list before it runs, so a load requested from inside it
        // can append to the list without harm.
        ViewLoaded loaded = std::move(_pending.front());
        _pending.erase(_pending.begin());
        loaded(&view, true);
    }

    // Keeps every release in order, duplicates included, so that a model given back twice shows up
    // as two entries.
    std::vector<IRobotView*> Released;

private:
    Trace& _trace;
    app::RobotVisualData _record;
    std::vector<ViewLoaded> _pending;
};

constexpr std::uint16_t OwnerID = 3;

// The defaults describe a healthy robot that has not fired, so a test names only the fields it
// wants to differ.
struct RobotSpec {
    std::uint8_t Shot = 0;
    std::uint16_t Health = 100;
    bool Destroyed = false;
    bool Portal = false;
};

// Owner, visual, position and angle are the same in every state; only the fields of the spec can
// make an edge between two snapshots.
game::SentryRobotNetState State(const RobotSpec& spec) {
    game::SentryRobotNetState s;
    s.OwnerID = OwnerID;
    s.VisualID = FakeRobotVisuals::KnownVisualID;
    s.ShotSequence = spec.Shot;
    s.Health = spec.Health;
    s.MaxHealth = 100;
    s.Destroyed = spec.Destroyed;
    s.IsEnteringPortal = spec.Portal;
    s.SetPosX(1.0f);
    s.SetPosY(2.0f);
    s.SetAngle(30.0f);
    return s;
}

// Holds one robot of player 3 with its facade, wired but not yet spawned: the first Snapshot does
// that. No local player is set here, so tests start from a spectator's point of view.
class RobotFacadeTest : public ::testing::Test {
protected:
    RobotFacadeTest() {
        owner = &match.AddPlayer(OwnerID, game::GameTeam::Team1);
        owner->PlayerName = "owner";
        // The fake client service shares the match's core, so both see the same players and the
        // same local player.
        fakeMatch->Core = match.Core.get();
        robot = &match.Add<game::SentryRobot>();
        facade = &engine::GameObject::Create("robot").AddComponent<VireoRobotFacade>();
        // Everything is injected before Initialize, which already checks for the data service, and
        // the entity is set last, before any snapshot.
        facade->ContainerLogger = match.Log;
        facade->DataService = match.Data;
        facade->VisualDataService = visuals;
        facade->ClientService = fakeMatch;
        facade->ActorAngleChanged = angle;
        facade->PostGameTick = tick;
        facade->GameStateChanged = gameState;
        facade->Initialize();
        facade->SetEntity(*robot);
        angle->AddListener({this, &RobotFacadeTest::OnAngle});
    }
    // The facade shares this signal and is destroyed only later, with the engine. Without the
    // removal the signal could still call into a fixture that is gone.
    ~RobotFacadeTest() override { angle->RemoveListener({this, &RobotFacadeTest::OnAngle}); }

    void OnAngle(const float& degrees) { angles.push_back(degrees); }

    // After Snapshot({}) a call with .Shot = 1 delivers the step from 0 to 1. Only the first call
    // has no previous state, and it alone is flagged as the spawn.
    void Snapshot(const RobotSpec& spec) {
        const game::SentryRobotNetState next = State(spec);
        Deliver(*facade, *robot, previous, next, !previous.has_value());
        previous = next;
    }

    // Spawned with its model in; the trace starts empty after it.
    void SpawnWithModel(const RobotSpec& spec = {}) {
        Snapshot(spec);
        visuals->Arrive(view);
        trace.clear();
    }

    // Before the engine: the facades the engine destroys last still report to it.
    Trace trace;
    FakeRobotView view{trace};
    TrailFixture engine;
    ClientMatch match;
    // The fakes keep a reference to the trace, so the trace has to be declared above them.
    std::shared_ptr<FakeRobotVisuals> visuals = std::make_shared<FakeRobotVisuals>(trace);
    std::shared_ptr<online::test::FakeClientService> fakeMatch =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<ActorAngleChangedSignal> angle = std::make_shared<ActorAngleChangedSignal>();
    std::shared_ptr<online::PostGameTickSignal> tick = std::make_shared<online::PostGameTickSignal>();
    std::shared_ptr<online::GameStateChangedSignal> gameState =
        std::make_shared<online::GameStateChangedSignal>();
    std::vector<float> angles;
    game::PlayerEntity* owner = nullptr;
    // The match and the scene own what these point to. Once the facade is destroyed the pointer
    // dangles, so tests that go that far take an ObjectRef first.
    game::SentryRobot* robot = nullptr;
    VireoRobotFacade* facade = nullptr;
    std::optional<game::SentryRobotNetState> previous;
};

TEST_F(RobotFacadeTest, RobotsOfEveryKindAndNothingElse) {
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::SentryRobotBase)));
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::SentryRobot)));
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::DroneRobot)));
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::SuicideRobot)));
    EXPECT_FALSE(facade->SupportsEntityType(typeid(game::PawnEntity)));
    EXPECT_FALSE(facade->SupportsEntityType(typeid(game::FlameEntity)));
}

TEST_F(RobotFacadeTest, TheModelPicksUpHealthAndPortalThatCameBeforeIt) {
    Snapshot({});
    EXPECT_EQ(visuals->Pending(), 1u) << "the spawn loads the model";
    // Three changes arrive while no model is there. Health and portal are states and are caught up
    // on arrival, but the shot is a moment that has passed: the trace below has no "fire" line.
    Snapshot({.Shot = 1, .Health = 40, .Portal = true});
    EXPECT_TRUE(trace.empty()) << "nothing is shown without a model";

    visuals->Arrive(view);
    EXPECT_EQ(view.Parent, &facade->GetTransform());
    EXPECT_EQ(trace, (Trace{"attach", "configure owner", "team 1/0", "weapon", "spawn enemy", "health 40/100",
                            "portal on"}))
        << "a spectator hears every robot as an enemy's";
    EXPECT_EQ(facade->View(), &view);
}

TEST_F(RobotFacadeTest, OneShotPerChangedCounterAtTheRobotsAngle) {
    SpawnWithModel();
    robot->SetAngle(30.0f);  // the client's robot follows its states between snapshots
    // The counter is compared for change, not for growth. From 0 to 3 is one shot and not three, 3
    // to 3 is none, and 3 down to 2 is one again.
    Snapshot({.Shot = 3});
    Snapshot({.Shot = 3});
    Snapshot({.Shot = 2});
    // Vireo 30 degrees is 60 in the view's y-up convention.
    EXPECT_EQ(trace, (Trace{"fire 60", "fire 60"}));
}

TEST_F(RobotFacadeTest, HealthAndPortalEdgesReachTheView) {
    SpawnWithModel();
    // Health equal to the last snapshot's writes nothing, as does the repeated portal state
    // further down, so five snapshots leave three lines.
    Snapshot({.Health = 100});
    Snapshot({.Health = 70});
    Snapshot({.Health = 70, .Portal = true});
    Snapshot({.Health = 70, .Portal = true});
    Snapshot({.Health = 70, .Portal = false});
    EXPECT_EQ(trace, (Trace{"health 70/100", "portal on", "portal off"}));
}

TEST_F(RobotFacadeTest, SpawnSoundAndTeamColourFollowTheLocalPlayer) {
    struct Case {
        const char* Name;
        std::optional<std::uint16_t> LocalID;  // none: spectator
        game::GameTeam LocalTeam;
        Trace Expected;
    };
    const std::vector<Case> cases = {
        {"spectator", std::nullopt, game::GameTeam::None, {"team 1/0", "spawn enemy"}},
        {"owner", OwnerID, game::GameTeam::Team1, {"team 1/1 owned", "spawn friend"}},
        {"team mate", 4, game::GameTeam::Team1, {"team 1/1", "spawn friend"}},
        {"enemy", 5, game::GameTeam::Team2, {"team 1/2", "spawn enemy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture has already added the owner, so only the other local players are new to the
        // match.
        if (c.LocalID && *c.LocalID != OwnerID) match.AddPlayer(*c.LocalID, c.LocalTeam);
        if (c.LocalID)
            match.Core->SetLocalPlayer(*c.LocalID);
        else
            match.Core->ClearLocalPlayer();
        game::SentryRobot& made = match.Add<game::SentryRobot>();
        auto& other = engine::GameObject::Create("robot").AddComponent<VireoRobotFacade>();
        other.VisualDataService = visuals;
        other.SetEntity(made);
        Deliver(other, made, std::optional<game::SentryRobotNetState>{}, State({}), true);
        // Drops what the despawn at the end of the previous case wrote, so that the indexes below
        // count from this model's arrival.
        trace.clear();
        FakeRobotView shown(trace);
        visuals->Arrive(shown);
        // The arrival writes attach, configure, team, weapon and spawn sound in that order. The
        // slice takes entries 2 to 4, of which the first is the team colour and the last the
        // sound.
        const Trace heard(trace.begin() + 2, trace.begin() + 5);
        EXPECT_EQ((Trace{heard[0], heard[2]}), c.Expected);
        // The view is a local of this iteration, so the facade has to give it back before the view
        // goes out of scope.
        other.OnEntityDespawned();
    }
}

TEST_F(RobotFacadeTest, TheDestroyedEdgeExplodesAndGivesTheModelBackOnce) {
    SpawnWithModel();
    Snapshot({.Destroyed = true});
    EXPECT_EQ(trace, (Trace{"despawn sound", "explode", "released"}));
    EXPECT_EQ(facade->View(), nullptr);
    // Shot and health both differ from the snapshot before, so the unchanged trace shows that
    // destruction silences them.
    Snapshot({.Shot = 1, .Health = 0, .Destroyed = true});
    EXPECT_EQ(trace.size(), 3u) << "a destroyed robot shows nothing more";

    // The despawn destroys the facade by the end of the next frame, after which the raw pointer
    // may no longer be used.
    const engine::ObjectRef<VireoRobotFacade> ref = facade;
    facade->OnEntityDespawned();
    engine.Frame();
    EXPECT_EQ(trace.size(), 3u) << "its despawn only destroys the facade";
    EXPECT_FALSE(ref);
    EXPECT_EQ(visuals->Released, (std::vector<IRobotView*>{&view}));
}

TEST_F(RobotFacadeTest, ALiveRobotsDespawnExplodesAndReleasesItsModel) {
    SpawnWithModel();
    facade->OnEntityDespawned();
    // Unlike the destroyed edge, a despawn without one also stops the spawn sound, and does so
    // before anything else.
    EXPECT_EQ(trace, (Trace{"stop spawn", "despawn sound", "explode", "released"}));
    engine.Frame();
    EXPECT_EQ(visuals->Released.size(), 1u) << "the facade's destruction does not release twice";
}

TEST_F(RobotFacadeTest, AModelThatArrivesAfterTheFacadeWentIsReleased) {
    Snapshot({});
    const engine::ObjectRef<VireoRobotFacade> ref = facade;
    facade->OnEntityDespawned();
    engine.Frame();
    // The case only means something if the facade is really gone before the model arrives, hence
    // an assertion that ends the test.
    ASSERT_FALSE(ref);
    visuals->Arrive(view);
    // The loader's callback outlives the facade and has to return the model without it. A single
    // "released" and a null parent show that the view was never attached.
    EXPECT_EQ(trace, (Trace{"released"}));
    EXPECT_EQ(view.Parent, nullptr);
}

// Here the facade still exists, but its robot was destroyed during the load, so the model goes
// straight back with no attach or explosion.
TEST_F(RobotFacadeTest, AModelForADestroyedRobotIsReleasedNotShown) {
    Snapshot({});
    Snapshot({.Destroyed = true});
    visuals->Arrive(view);
    EXPECT_EQ(trace, (Trace{"released"}));
    EXPECT_EQ(facade->View(), nullptr);
}

TEST_F(RobotFacadeTest, TheModelIsDrawnOneStepBehindAndReportsTheAngle) {
    SpawnWithModel();
    EXPECT_FLOAT_EQ(facade->GetTransform().GetPosition().x, 1.0f);
    engine.Frame();
    robot->SetPosition({4.0f, 2.0f});
    robot->SetAngle(30.0f);
    // The tick ends a game step and makes x = 4 the new target. The frame after it is still on the
    // way there from 1, and three more frames reach the target exactly, without running past it.
    tick->Fire(1.0f / 30.0f);
    engine.Frame();
    EXPECT_LT(facade->GetTransform().GetPosition().x, 4.0f) << "one step behind";
    for (int i = 0; i < 3; ++i) engine.Frame();
    const engine::Vector3 at = facade->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    ASSERT_FALSE(angles.empty());
    EXPECT_FLOAT_EQ(angles.back(), 60.0f);
}

TEST_F(RobotFacadeTest, GameOverStopsTheSpawnSound) {
    SpawnWithModel();
    // Skirmish leaves no line, so the one expected entry comes from GameOver alone.
    gameState->Fire(game::GameState::Skirmish);
    gameState->Fire(game::GameState::GameOver);
    EXPECT_EQ(trace, (Trace{"stop spawn"}));
}

// The name tags' controller reaches the match's robots through the client service's robot list.
TEST_F(RobotFacadeTest, TheNameTagControllerRecoloursTheRobotWhenTheLocalPawnAppears) {
    SpawnWithModel();
    auto robots = std::make_shared<online::test::FakeClientService>();
    // The controller gets a client service of its own whose list pairs the entity with its facade;
    // through that pair the signal reaches the robot.
    robots->RobotFacadeList.push_back({robot, facade});
    auto created = std::make_shared<online::LocalPawnCreatedSignal>();
    AliasView names;
    names.LocalPlayerCreated = created;
    names.SkyrendClientService = robots;
    names.Initialize();
    // No pawn to read a team from: the robot is coloured as a spectator sees it.
    created->Fire(nullptr);
    names.Dispose();
    EXPECT_EQ(trace, (Trace{"team 1/0"}));
}

TEST_F(RobotFacadeTest, AMissingDataServiceIsLoggedAtInitialisation) {
    auto& other = engine::GameObject::Create("robot").AddComponent<VireoRobotFacade>();
    // The logger is given but the data service is left out on purpose, since the message needs
    // somewhere to go.
    other.ContainerLogger = match.Log;
    other.Initialize();
    EXPECT_TRUE(match.Log->Contains("Data service not injected!"));
}

}  // namespace
}  // namespace skyrend::presentation::test
