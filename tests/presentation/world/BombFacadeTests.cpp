/*
 * Drives the facades of the bomb, its capture point and its spawner without a server and watches
 * what they show and play. Tests set the network time, then fire a tick or deliver a snapshot, and
 * read the results from label texts, animator parameters and a recorder of sounds. The signals are
 * shared between the fixture and the facades it makes, so one Fire reaches them all. Facades are
 * filled with their parts and services first, then initialised and given their entity. Most
 * expectations concern edges: a sound or trigger belongs to a change and must not repeat while the
 * state stays the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioEventLibrary.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/CustomColors.h"
#include "game/entities/BombEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/IGameMode.h"
#include "game/netstate/BombCapturePointNetState.h"
#include "game/netstate/BombEntityNetState.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/WorldTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

using Trace = std::vector<std::string>;

// An animator whose triggers and bools stay readable (no transitions consume them).
engine::Animator& AnimatorWith(engine::GameObject& object, const std::vector<std::string>& triggers,
                               const std::vector<std::string>& bools = {}) {
    // Builds a controller holding nothing but one state and the named parameters. With no
    // transition to use up a trigger it stays set until ResetTrigger, so GetBool can read it long
    // after the facade set it.
    auto controller = std::make_shared<engine::AnimatorController>();
    // The animator enters its default state at once, so the controller needs one.
    controller->states.push_back({"Idle", engine::Animator::StringToHash("Idle"), -1, 1.0f, {}});
    for (const std::string& name : triggers)
        controller->parameters.push_back(
            {name, engine::Animator::StringToHash(name), engine::AnimatorParameterType::Trigger, 0.0f});
    for (const std::string& name : bools)
        controller->parameters.push_back(
            {name, engine::Animator::StringToHash(name), engine::AnimatorParameterType::Bool, 0.0f});
    // The component belongs to the object; the returned reference is good as long as that object
    // lives.
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(std::move(controller));
    return animator;
}

class BombFacadeTest : public ::testing::Test {
protected:
    // Makes a complete facade for the bomb. All fields are filled before Initialize and the entity
    // comes last. Each call creates its own object, label and highlight, but signals, colours and
    // the sound recorder are those of the fixture.
    BombFacade& MakeFacade(game::BombEntity& bomb) {
        engine::GameObject& object = engine::GameObject::Create("Bomb");
        auto& facade = object.AddComponent<BombFacade>();
        facade._renderer = &object.AddComponent<engine::SpriteRenderer>();
        facade._countdownText = &engine::GameObject::Create("Count").AddComponent<engine::ui::Text>();
        facade._bombHighlight = &AddBombHighlight(object.GetTransform(), {}, 1.0f, 0);
        // Points at the fixture's prefab, from which the facade gets the model that the tests read
        // through Model().
        facade.VisualTemplate = &_visual;
        // Short names of its own for each sound, so a recorded trace reads as the sequence of
        // events.
        facade._bomb3SecondsAudio = Sound("3");
        facade._bomb2SecondsAudio = Sound("2");
        facade._bomb1SecondsAudio = Sound("1");
        facade._bombSpawnAudio = Sound("spawn");
        facade._bombBounceAudio = Sound("bounce");
        facade.PostGameTick = _tick;
        facade.BombExploded = _exploded;
        facade.BombDropped = _dropped;
        facade.CustomColors = _colors;
        facade.ClientService = std::make_shared<online::test::FakeClientService>();
        facade.AudioService = _sounds;
        facade.Initialize();
        facade.SetEntity(bomb);
        return facade;
    }

    // Delivers a first snapshot: there is no previous state and the last argument says so.
    // IsDropped separates a bomb that was let go by someone from a newly spawned one.
    void Spawn(BombFacade& facade, game::BombEntity& bomb, bool dropped = false, std::uint32_t team = 0) {
        game::BombEntityNetState state;
        state.IsDropped = dropped;
        state.Team = team;
        Deliver(facade, bomb, std::optional<game::BombEntityNetState>{}, state, true);
    }

    // One simulation step at network time `now`.
    void StepAt(double now) {
        // The clock is set before the tick fires, because the listeners work out the time left
        // during the tick.
        _match.Core->Engine().NetworkTime = now;
        _tick->Fire(1.0f / 30.0f);
    }

    // The player has to be in the match before its id can be made the local one. Tests call this
    // partway through when they need the state without a local player first.
    game::PlayerEntity& LocalPlayer(game::GameTeam team) {
        game::PlayerEntity& player = _match.AddPlayer(1, team);
        _match.Core->SetLocalPlayer(1);
        return player;
    }

    // Declared first, so the engine is there before the match and the prefab and is destroyed
    // after them.
    TrailFixture _engine;
    ClientMatch _match;
    std::shared_ptr<online::PostGameTickSignal> _tick = std::make_shared<online::PostGameTickSignal>();
    std::shared_ptr<online::BombExplodedSignal> _exploded = std::make_shared<online::BombExplodedSignal>();
    std::shared_ptr<online::BombDroppedSignal> _dropped = std::make_shared<online::BombDroppedSignal>();
    std::shared_ptr<const zarvo::CustomColors> _colors =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    // Collects the sounds of all facades in one list, in the order in which they were played.
    std::shared_ptr<RecordingSounds> _sounds = std::make_shared<RecordingSounds>();
    // The model carries all four triggers the bomb tests deal with, since a controller holds just
    // the parameters it is given.
    const engine::Prefab _visual{
        "BombVisual", [](engine::GameObject& root) {
            root.AddComponent<PickupVisualController>();
            auto& model = root.AddComponent<BombModel>();
            model._animator = &AnimatorWith(root, {"Reset", "Detonate", "Countdown", "Pickup"});
        }};
};

// With the end at 20, the time left is rounded up for the label: 2.5 s at 17.5 shows 3, 1.5 s at
// 18.5 shows 2, and 0.5 s at 19.5 shows 1.
TEST_F(BombFacadeTest, TheLastThreeSecondsAreCountedOnceEachAndTheModelDetonatesBelowTheWindow) {
    auto& bomb = _match.Add<game::BombEntity>();
    BombFacade& facade = MakeFacade(bomb);
    Spawn(facade, bomb, true);
    bomb.SelfDestructTime = 20.0;
    engine::ui::Text& label = *facade._countdownText.Get();
    engine::Animator& model = *facade.Model()->_animator.Get();

    Trace shown;
    // Records the label only when it differs from the last entry, so many steps with the same
    // number leave one entry. A number that came back later would appear twice and fail the
    // comparison.
    const auto step = [&](double now) {
        StepAt(now);
        if (shown.empty() || shown.back() != label.GetText()) shown.push_back(label.GetText());
    };
    step(15.0);
    EXPECT_EQ(label.GetText(), "") << "more than three seconds left shows nothing";
    // Steps of 0.1 s visit each second about ten times, which would expose a sound played on every
    // step. The loop also runs nearly a second past the end without adding to the list.
    for (double now = 17.5; now < 21.0; now += 0.1) step(now);
    EXPECT_EQ(shown, (Trace{"", "3", "2", "1"}));
    EXPECT_EQ(_sounds->Names(), (Trace{"3", "2", "1"}));
    EXPECT_TRUE(model.GetBool("Detonate"));
    EXPECT_TRUE(model.GetBool("Countdown"));

    // Cleared by hand, because nothing else takes the trigger back; the next check can then see
    // whether the late step set it again.
    model.ResetTrigger("Detonate");
    step(21.5);
    EXPECT_FALSE(model.GetBool("Detonate")) << "after the time has run out";
    // The last number stays on the label after the time is up and is not cleared.
    EXPECT_EQ(label.GetText(), "1");
    EXPECT_EQ(_sounds->Plays.size(), 3u);
}

// Unlike the sounds, this trigger is repeated on each step. With the end at 10, the times leave
// 0.7, 0.5 and 0.1 s, all inside the window.
TEST_F(BombFacadeTest, DetonateIsSetOnEveryStepInsideTheLastWindow) {
    auto& bomb = _match.Add<game::BombEntity>();
    BombFacade& facade = MakeFacade(bomb);
    Spawn(facade, bomb, true);
    bomb.SelfDestructTime = 10.0;
    engine::Animator& model = *facade.Model()->_animator.Get();
    for (const double now : {9.3, 9.5, 9.9}) {
        model.ResetTrigger("Detonate");
        StepAt(now);
        EXPECT_TRUE(model.GetBool("Detonate")) << now;
    }
    model.ResetTrigger("Detonate");
    // The clock goes back on purpose: the answer depends on the time left alone, not on having
    // been inside the window before.
    StepAt(9.1);
    EXPECT_FALSE(model.GetBool("Detonate")) << "0.9 s left is outside the window";
}

// Fresh means not dropped in the first snapshot. The second bomb appears already dropped, so its
// model keeps its state and the list of sounds stays as it was.
TEST_F(BombFacadeTest, OnlyAFreshBombResetsItsModelAndPlaysTheSpawnSound) {
    auto& fresh = _match.Add<game::BombEntity>();
    BombFacade& freshFacade = MakeFacade(fresh);
    Spawn(freshFacade, fresh, false);
    EXPECT_EQ(_sounds->Names(), (Trace{"spawn"}));
    EXPECT_TRUE(freshFacade.Model()->_animator->GetBool("Reset"));

    auto& dropped = _match.Add<game::BombEntity>();
    BombFacade& droppedFacade = MakeFacade(dropped);
    Spawn(droppedFacade, dropped, true);
    EXPECT_EQ(_sounds->Names(), (Trace{"spawn"}));
    EXPECT_FALSE(droppedFacade.Model()->_animator->GetBool("Reset"));

    dropped.Events().OnClientBombBounced.Fire(game::Vector2D{0.0f, 1.0f});
    EXPECT_EQ(_sounds->Names(), (Trace{"spawn", "bounce"}));
    // The entity itself stays in the match, so its event can still be fired; what has to end is
    // the facade's subscription.
    droppedFacade.OnEntityDespawned();
    _engine.Frame();
    dropped.Events().OnClientBombBounced.Fire(game::Vector2D{0.0f, 1.0f});
    EXPECT_EQ(_sounds->Plays.size(), 2u) << "a despawned facade no longer hears its bomb";
}

// The published events reach a facade through its injection (a sound set on the template stays), and each
// plays once at its edge.
TEST_F(BombFacadeTest, ThePublishedSoundsAreGivenByNameAndEachPlaysOnceAtItsEdge) {
    // The events have names and nothing else, which is enough to look them up and recognise them
    // in the trace.
    auto events = std::make_shared<app::AudioEventLibrary>(nlohmann::json::parse(R"({"Events": [
        {"_name": "BombSpawn"}, {"_name": "BombBounce"}, {"_name": "Bomb3Seconds"}, {"_name": "Bomb2Seconds"},
        {"_name": "Bomb1Seconds"}]})"));
    ASSERT_EQ(events->Count(), 5u);
    zarvo::Container container;
    container.Bind<app::AudioEventLibrary>().AsSingle(events);
    BombFacade& injected = engine::GameObject::Create("Injected").AddComponent<BombFacade>();
    const AudioEventRef own = Sound("own");
    // Set before the injection, to show that the injection fills empty slots and leaves a filled
    // one alone.
    injected._bombBounceAudio = own;
    injected.PullInject(container);
    EXPECT_EQ(injected._bombSpawnAudio, events->Find("BombSpawn"));
    EXPECT_EQ(injected._bombBounceAudio, own) << "the template's own sound stays";
    EXPECT_EQ(injected._bomb1SecondsAudio, events->Find("Bomb1Seconds"));

    auto& bomb = _match.Add<game::BombEntity>();
    BombFacade& facade = MakeFacade(bomb);
    // MakeFacade has already put test sounds into these five slots. They are emptied so that the
    // names in the final trace can come only from the library.
    for (AudioEventRef* sound :
         {&facade._bombSpawnAudio, &facade._bombBounceAudio, &facade._bomb3SecondsAudio,
          &facade._bomb2SecondsAudio, &facade._bomb1SecondsAudio})
        sound->reset();
    GiveBombSounds(facade, *events);
    Spawn(facade, bomb, false);
    bomb.Events().OnClientBombBounced.Fire(game::Vector2D{0.0f, 1.0f});
    bomb.SelfDestructTime = 20.0;
    // About seventy steps from 5 s before the end to almost 2 s after it, and still one sound per
    // second of the countdown.
    for (double now = 15.0; now < 22.0; now += 0.1) StepAt(now);
    EXPECT_EQ(_sounds->Names(),
              (Trace{"BombSpawn", "BombBounce", "Bomb3Seconds", "Bomb2Seconds", "Bomb1Seconds"}));
}

TEST_F(BombFacadeTest, TheHighlightShowsTheTeamOnlyWithALocalPlayer) {
    // Takes over red, green and blue and forces alpha to 1, since the highlight is compared as an
    // opaque colour whatever alpha the palette has.
    const auto colour = [](const engine::Color& c) { return engine::Color{c.r, c.g, c.b, 1.0f}; };
    auto& bomb = _match.Add<game::BombEntity>();
    BombFacade& facade = MakeFacade(bomb);
    const BombHighlight& highlight = *facade._bombHighlight.Get();

    // The bomb does have a team here; white comes from the missing local player.
    Spawn(facade, bomb, true, static_cast<std::uint32_t>(game::GameTeam::Team1));
    EXPECT_EQ(highlight.Color(), engine::Color::White()) << "no local player";

    LocalPlayer(game::GameTeam::Team1);
    // The signal brings the new team directly, without another snapshot of the bomb.
    _dropped->Fire(1, game::GameTeam::Team1);
    EXPECT_EQ(highlight.Color(), colour(_colors->ScoreboardTeam1())) << "the local team";
    _dropped->Fire(2, game::GameTeam::Team2);
    EXPECT_EQ(highlight.Color(), colour(_colors->ScoreboardTeam2())) << "the other team";
    _dropped->Fire(2, game::GameTeam::None);
    EXPECT_EQ(highlight.Color(), engine::Color::White()) << "a neutral bomb";

    // The position in the signal is not matched against the bomb, so a facade reacts to an
    // explosion anywhere.
    _exploded->Fire(game::Vector2D{});
    EXPECT_EQ(facade.ShownTeam(), game::GameTeam::None);
    EXPECT_FALSE(facade.GetGameObject().ActiveSelf()) << "an explosion hides every bomb";
}

// Builds on the bomb fixture to reuse its match, sounds and local player, and to make real bomb
// facades for the spawner.
class BombCapturePointTest : public BombFacadeTest {
protected:
    BombCapturePointFacade& MakePoint(game::BombCapturePointEntity& point) {
        engine::GameObject& object = engine::GameObject::Create("Point");
        auto& facade = object.AddComponent<BombCapturePointFacade>();
        // Score is a trigger and stays set once fired, while IsBlueTeam is a bool that the facade
        // writes in both directions.
        facade._animator = &AnimatorWith(object, {"Score"}, {"IsBlueTeam"});
        facade._preExplodeAudio = Sound("pre-explode");
        facade._explodeAudio = Sound("explode");
        facade.AudioService = _sounds;
        facade.LocalPawnCreated = _localPawn;
        facade.SpectateRequestGranted = _spectate;
        facade.Initialize();
        facade.SetEntity(point);
        return facade;
    }
    // Delivers the next state together with the one before it, as the facade finds arrivals and
    // departures by comparing the two. The first call has no previous state and is marked as
    // initial. The memory is kept per fixture, so a test should use it for one point only.
    void Snapshot(BombCapturePointFacade& facade, game::BombCapturePointEntity& point, bool hasBomb,
                  game::GameTeam team = game::GameTeam::Team2) {
        game::BombCapturePointNetState next;
        next.HasBomb = hasBomb;
        next.Team = static_cast<std::uint32_t>(team);
        Deliver(facade, point, _previous, next, !_previous.has_value());
        _previous = next;
    }

    std::shared_ptr<online::LocalPawnCreatedSignal> _localPawn =
        std::make_shared<online::LocalPawnCreatedSignal>();
    std::shared_ptr<online::SpectateRequestGrantedSignal> _spectate =
        std::make_shared<online::SpectateRequestGrantedSignal>();
    std::optional<game::BombCapturePointNetState> _previous;
};

// The bomb is inside, inside, gone, gone. Sounds belong to the first and the third snapshot, where
// the state changes; the repeated ones must stay silent.
TEST_F(BombCapturePointTest, ArrivalScoresOnceAndDepartureExplodesOnce) {
    auto& point = _match.Add<game::BombCapturePointEntity>();
    BombCapturePointFacade& facade = MakePoint(point);
    Snapshot(facade, point, true);
    EXPECT_EQ(_sounds->Names(), (Trace{"pre-explode"}))
        << "a first snapshot with the bomb inside is an arrival";
    EXPECT_TRUE(facade._animator->GetBool("Score"));
    Snapshot(facade, point, true);
    Snapshot(facade, point, false);
    Snapshot(facade, point, false);
    EXPECT_EQ(_sounds->Names(), (Trace{"pre-explode", "explode"}));
}

// Blue means that the point's team equals the local side, and either of the two can change. A
// Team1 point is blue by default, not blue for a Team2 player, blue again while pending and not
// blue once spawned. Moving the point to Team2 then makes it blue for that player.
TEST_F(BombCapturePointTest, BlueIsTheLocalPlayersSide) {
    auto& point = _match.Add<game::BombCapturePointEntity>();
    BombCapturePointFacade& facade = MakePoint(point);
    Snapshot(facade, point, false, game::GameTeam::Team1);
    EXPECT_TRUE(facade._animator->GetBool("IsBlueTeam")) << "without a local player the local side is Team1";
    LocalPlayer(game::GameTeam::Team2);
    // Fired after the local player is set, so that the facade works out the side with Team2
    // already in place.
    _spectate->Fire();
    EXPECT_FALSE(facade._animator->GetBool("IsBlueTeam"));
    facade.OnGameplayUIStateChanged(input::GameplayUIState::Pending);
    EXPECT_TRUE(facade._animator->GetBool("IsBlueTeam")) << "pending shows Team1's side";
    facade.OnGameplayUIStateChanged(input::GameplayUIState::Spawned);
    EXPECT_FALSE(facade._animator->GetBool("IsBlueTeam"));
    Snapshot(facade, point, false, game::GameTeam::Team2);
    EXPECT_TRUE(facade._animator->GetBool("IsBlueTeam")) << "a team change of the point";
}

// The label needs a round in progress, the sounds do not. Both follow the time left until
// BombRespawnTime.
TEST_F(BombCapturePointTest, TheSpawnerCountsOnlyWhileRespawningButPlaysEverySecondFromFive) {
    game::GameModeBattleBall& mode = _match.Add<game::GameModeBattleBall>();
    _match.Core->SetGameMode(&mode);
    auto match = std::make_shared<online::test::FakeClientService>();
    // The spawner reads the mode and the clock through its client service, so the service has to
    // point at the same match the test changes.
    match->Core = _match.Core.get();
    auto& spawner = _match.Add<game::BombSpawnerEntity>();
    engine::GameObject& object = engine::GameObject::Create("Spawner");
    auto& facade = object.AddComponent<BombSpawnerFacade>();
    facade._animator = &AnimatorWith(object, {"SpawnBall", "BallPickup", "Charge"});
    facade._countdownAnimator = &AnimatorWith(engine::GameObject::Create("Count"), {"Count"});
    facade._countdownText = &engine::GameObject::Create("Label").AddComponent<engine::ui::Text>();
    facade._ball5SecondsAudio = Sound("5");
    facade._ball4SecondsAudio = Sound("4");
    facade._ball3SecondsAudio = Sound("3");
    facade._ball2SecondsAudio = Sound("2");
    facade._ball1SecondsAudio = Sound("1");
    facade._ballPrespawnAudio = Sound("prespawn");
    facade.AudioService = _sounds;
    facade.ClientService = match;
    facade.SetEntity(spawner);
    facade.OnEntitySpawned();

    struct Step {
        game::GameState State;
        double Now;
        const char* Label;
    };
    // Time left is 10 minus the step's time, rounded up: 6.5 leaves 3.5 and shows 4, and 6.7
    // leaves 3.3 and shows 4 again without a second sound. At 10.5 the time is over and the label
    // keeps its 1.
    mode.BombRespawnTime = 10.0;
    const std::vector<Step> steps = {
        {game::GameState::Starting, 5.5, ""},  // 5 s left before the round: the sound but no label
        {game::GameState::Progress, 6.5, "4"}, {game::GameState::Progress, 6.7, "4"},
        {game::GameState::Progress, 7.5, "3"}, {game::GameState::Progress, 8.5, "2"},
        {game::GameState::Progress, 9.5, "1"}, {game::GameState::Progress, 10.5, "1"},
    };
    for (const Step& s : steps) {
        static_cast<game::IGameMode&>(mode).SetState(s.State);
        _match.Core->Engine().NetworkTime = s.Now;
        // The spawner is driven by snapshots, not by the tick, so the handler is called directly
        // once state and time are set.
        facade.OnSnapshotReceived();
        EXPECT_EQ(facade._countdownText->GetText(), s.Label) << s.Now;
    }
    // The prespawn sound comes once, between the 3 and the 2. The repeated 4 and the step after
    // the end add nothing.
    EXPECT_EQ(_sounds->Names(), (Trace{"5", "4", "3", "prespawn", "2", "1"}));
}

// Whether the spawner has a bomb is read from the team of the listed bomb: neutral counts as lying
// there, any team as taken.
TEST_F(BombCapturePointTest, TheSpawnerSpawnsOnANeutralBombAndPicksUpWhenItIsTaken) {
    game::GameModeBattleBall& mode = _match.Add<game::GameModeBattleBall>();
    static_cast<game::IGameMode&>(mode).SetState(game::GameState::Progress);
    _match.Core->SetGameMode(&mode);
    auto match = std::make_shared<online::test::FakeClientService>();
    match->Core = _match.Core.get();
    engine::GameObject& object = engine::GameObject::Create("Spawner");
    auto& facade = object.AddComponent<BombSpawnerFacade>();
    engine::Animator& animator = AnimatorWith(object, {"SpawnBall", "BallPickup", "Charge"});
    facade._animator = &animator;
    facade.ClientService = match;

    auto& bomb = _match.Add<game::BombEntity>();
    BombFacade& bombFacade = MakeFacade(bomb);
    // The spawner finds bombs through this list of entity and facade pairs, so the bomb has to be
    // entered before the snapshot.
    match->BombFacadeList.push_back({&bomb, &bombFacade});
    facade.OnSnapshotReceived();
    EXPECT_TRUE(facade.HasBomb());
    EXPECT_TRUE(animator.GetBool("SpawnBall"));

    // Nothing but the entity's field changes and no event is fired; the spawner notices at its
    // next snapshot by comparing with what it saw before.
    bomb.Team = game::GameTeam::Team1;  // carried off
    facade.OnSnapshotReceived();
    EXPECT_FALSE(facade.HasBomb());
    EXPECT_TRUE(animator.GetBool("BallPickup"));
}

}  // namespace
}  // namespace skyrend::presentation::test
