/*
 * Drives a camera controller through match signals, pawn events and touches, then reads back its
 * state, the camera rig, the listener's depth ratio and the shakes it asked for. A Rig builds the
 * controller over fakes that share one hand-stepped clock, so nothing happens between ticks: a
 * test changes the fakes, fires a signal and calls Run to let time pass. Later fixtures feed
 * touches in two ways, as ready-made events or as fingers queued on a real input system. The last
 * groups cover parallax layers, arena loading and the flight to a spawn point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "BuildPaths.h"
#include "camera/CameraCinematics.h"
#include "camera/CameraController.h"
#include "camera/CameraShaker.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/input/InputSystem.h"
#include "game/entities/PlayerEntity.h"
#include "input/InputTestSupport.h"
#include "presentation/world/ArenaScenes.h"
#include "support/EngineTestSupport.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

using nlohmann::json;
// One simulated frame in seconds. The clock's delta, Run and the fixtures' Step share it, so the
// time that passes on the clock and the delta the controller reads agree.
constexpr float Frame = 1.0f / 60.0f;

// Both smoothness values are fixed at 0.1, so a test that overrides the maxima can check that the
// smoothness was left alone. The object has to be complete, because the merge in Settings replaces
// a nested object as a whole.
json Influence(float h, float v) {
    return {{"_maxHorizontalInfluence", h},
            {"_maxVerticalInfluence", v},
            {"_influenceSmoothnessZoomIn", 0.1},
            {"_influenceSmoothnessZoomOut", 0.1}};
}

// The shipped settings with camera values chosen for the tests.
std::shared_ptr<const app::GameSettings> Settings(float aspectModifier = 0.3f, float scanDistance = 10.0f,
                                                  float playerZoom = 8.0f, float zoomTransition = 0.5f) {
    // Parsing throws when the file is absent or malformed, so a wrong content directory fails the
    // test instead of running it on empty settings.
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "GameSettings.json");
    json document = json::parse(in);
    // The merge overwrites just the keys listed here; the rest of the camera settings keep their
    // shipped values. Expected numbers in the tests, such as the play zoom of 8 or the killer
    // delay of one second, come from this block.
    document["_cameraSettings"].update(
        json{{"_killerZoomCameraSize", 6.0},
             {"_playerZoomCameraSize", playerZoom},
             {"_playerMaxZoomCameraSize", 11.0},
             {"_playerZoomTransitionTime", zoomTransition},
             {"_playerMovementInfluence", Influence(1.0, 1.0)},
             {"_playerAimInfluence", Influence(2.0, 2.0)},
             {"_playerGunfireInfluence", Influence(0.4, 0.4)},
             {"_enemyScanInfluence", Influence(1.5, 1.0)},
             {"_maxEnemyScanDistance", scanDistance},
             {"_aspectRatioZoomModifier", aspectModifier},
             {"_killerFollowDelay", 1.0},
             {"_killerFocusTime", 0.5},
             {"_shakeFeltDistanceModifier", 2.0},
             {"_shakeIntensity", 0.5},
             {"_ratioToSpectateAudioSettings",
              json::array({{{"_mapName", "Canyon"}, {"_cameraZoomSetting", 0.25}}})}});
    // The merged document goes through the game's own reader, so the key names above must match
    // what that reader looks for.
    return std::make_shared<const app::GameSettings>(app::ReadGameSettings(document));
}

// A pilot that is also its own facade, standing at At (its server position too), without a weapon until the
// test gives it one.
class FakePawn final : public online::test::FakeClientPawn, public online::test::InertFacade {
public:
    // The id is what links a death to its killer: Kill passes an instigator whose PlayerID is
    // compared with the listed pawns. The team decides who counts as an enemy in the scan.
    FakePawn(std::uint16_t id, int team) {
        Player = id;
        Team = team;
    }
    // Left empty, the pawn holds no weapon and the look-ahead runs at half strength, the same as
    // for a weapon with a shoot interval below 2.
    std::optional<data::Weapon> Weapon;

    engine::Vector3 ServerPosition() const override { return At; }
    // Just the current slot is answered from the optional; other slots go to the base fake. The
    // returned pointer refers into the optional, so it dangles once a test resets or re-emplaces
    // the weapon.
    const data::Weapon* WeaponIn(online::PawnWeapon slot) const override {
        if (slot != online::PawnWeapon::Current) return FakeClientPawn::WeaponIn(slot);
        return Weapon ? &*Weapon : nullptr;
    }
    bool SupportsEntityType(std::type_index) const override { return false; }
};

// Stands in for the touch service where a test raises events by hand. The accessors hand out the
// public members themselves, so a test can invoke Up or Drag directly and read Up.Count() to learn
// whether the controller is listening.
class FakeTouches final : public input::ITouchInputService {
public:
    engine::Event<const input::InputEventData&> Down, Up, Drag;
    engine::Event<const input::InputEventData&>& TouchDown() override { return Down; }
    engine::Event<const input::InputEventData&>& TouchUp() override { return Up; }
    engine::Event<const input::InputEventData&>& TouchDrag() override { return Drag; }
    bool IsTouching() const override { return false; }
};

using input::test::FakeMenus;

// Game time and real time are the same number here, so these tests do not tell apart which of the
// two a timer uses. The delta is constant and does not follow changes to Now, so whoever moves Now
// has to add one Frame per tick, as Run and Step do.
class SteppedCameraClock final : public ICameraClock {
public:
    double Now = 100.0;
    double GameTime() const override { return Now; }
    double RealTime() const override { return Now; }
    float DeltaTime() const override { return Frame; }
};

// Keeps the requested shakes in order and leaves the view still, so positions can be compared
// without any swing. The end-to-end test passes a real shaker in its place.
class RecordingShaker final : public ICameraShaker {
public:
    std::vector<CameraShake> Shakes;
    void Shake(const CameraShake& shake) override { Shakes.push_back(shake); }
};

using Site = online::ISkyrendClientService::BallSite;

// A controller on a rig with recording collaborators and the match signals.
struct Rig {
    // Everything the controller needs is filled in before it is constructed, and the pawns are
    // listed before Initialize, so the controller starts on a complete match. With joined false it
    // starts as a pure spectator who may pan, zoom and tap. The other arguments swap in another
    // aspect, settings, scene values, a real shaker or a real touch service.
    explicit Rig(bool joined = true, float aspect = 16.0f / 9.0f,
                 std::shared_ptr<const app::GameSettings> settings = Settings(),
                 CameraController::SceneValues scene = {},
                 std::shared_ptr<ICameraShaker> appliedShaker = nullptr, bool realTouches = false)
        : rig(aspect) {
        match->HasJoined = joined;
        match->Info.InRoom = true;
        match->Info.MapAsset = "Canyon";
        // The box is a centre and half extents: the arena reaches from -40 to 40 across and from
        // -20 to 20 up. The overview's half-height of 40 seen in the tests is its full height, 2 x
        // 20.
        match->ArenaAnswers.ArenaBounds = game::AABB2D{{0.0f, 0.0f}, {40.0f, 20.0f}};
        signals.LocalPawnCreated = std::make_shared<online::LocalPawnCreatedSignal>();
        signals.LocalPawnDestroyed = std::make_shared<online::LocalPawnDestroyedSignal>();
        signals.PlayerShotFired = std::make_shared<online::PlayerShotFiredSignal>();
        signals.GameStateChanged = std::make_shared<online::GameStateChangedSignal>();
        signals.LocalPlayerKilled = std::make_shared<online::LocalPlayerKilledSignal>();
        signals.ProjectileDestroyed = std::make_shared<online::ProjectileDestroyedSignal>();
        signals.LocalZombieChanged = std::make_shared<online::LocalZombieChangedSignal>();
        signals.Disconnected = std::make_shared<vireo::DisconnectedSignal>();
        signals.SpectateRequestGranted = std::make_shared<online::SpectateRequestGrantedSignal>();
        signals.ArenaLoaded = std::make_shared<online::ArenaLoadedSignal>();
        signals.PlayerCreated = std::make_shared<online::PlayerCreatedSignal>();
        signals.Touch = touches;
        // The real service replaces the fake in the signals before the controller is built. From
        // then on touches must be queued on `input`; invoking the fake's events would reach
        // nobody.
        if (realTouches) {
            touchService = std::make_shared<input::TouchEventService>(input, nullptr, nullptr, nullptr);
            signals.Touch = touchService;
        }
        signals.Menus = menus;
        // One preset, so index 0 is valid and index 1 is the missing preset that the shake test
        // asks for. Its duration of 0.8 and horizontal strength of 2 are the base of the expected
        // shakes.
        scene.ShakePresets = {
            CameraShakePreset{0.8f, {2.0f, 1.0f}, 12, 45.0f, {1.0f, 1.0f, 1.0f}, 0.1f, false}};
        // A known smoothness, different from the ball cam's, so that tests can see it restored
        // when the ball cam ends.
        rig.HorizontalFollowSmoothness = rig.VerticalFollowSmoothness = 0.05f;
        // A shaker passed in takes the place of the recording one; `shaker->Shakes` then stays
        // empty, and the test has to look at its own shaker.
        controller = std::make_unique<CameraController>(
            rig, std::move(settings), match, clock, scene, signals,
            appliedShaker ? std::move(appliedShaker) : shaker, 1, Components());
        List({&local, &killer, &ally});
        controller->Initialize();
    }

    // The local pawn appears and spawns.
    void Spawn() {
        // The order matters: the controller listens to a pawn's events once it has been told of
        // the pawn, so the ghost change has to follow the creation. The cast picks the client-pawn
        // base that the signal carries, since a FakePawn has more than one base.
        signals.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&local));
        local.Raise(online::PawnEventKind::GhostChanged, false);
    }
    // The clock moves before each tick, so the controller sees the new time. The small tolerance
    // keeps float rounding from adding a tick on short runs: Run(Frame) ticks once and Run(0.05f)
    // three times. A duration of zero does nothing.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += Frame) {
            clock->Now += Frame;
            controller->LateTick();
        }
    }
    // A null instigator and a missing weapon are both meaningful: either one makes the camera stay
    // at the last player position instead of going to a killer.
    void Kill(game::PlayerEntity* instigator, bool withWeapon = true) {
        online::LocalPlayerKilledInfo info;
        info.Instigator = instigator;
        if (withWeapon) info.Weapon = std::make_shared<data::Weapon>();
        signals.LocalPlayerKilled->Fire(info);
    }
    float ViewX() const { return rig.ViewCenter().x; }
    // The service lists these pawns' facades (each pawn is its own facade), in this order.
    void List(std::initializer_list<FakePawn*> pawns) {
        // The list is replaced, not extended, so pawns from an earlier call or from Add disappear
        // from the match.
        match->PawnFacadeList.clear();
        for (FakePawn* pawn : pawns) Add(*pawn);
    }
    // The match keeps a bare pointer. A pawn declared in a test body after the Rig is destroyed
    // before it, so the controller must not tick, or must have been told to forget the pawn, by
    // then.
    void Add(FakePawn& pawn) { match->PawnFacadeList.push_back({nullptr, &pawn}); }
    // The listed bombs: one view object per site, drawn in `bounds` (by index; none past its end).
    void SetBombs(std::vector<Site> sites, std::vector<std::optional<game::AABB2D>> bounds = {}) {
        // The facade list is rebuilt from the resized views, so it holds one pointer per site and
        // none to a view that was dropped. Calling this with fewer sites, or none, shrinks both
        // together.
        match->BombSites = std::move(sites);
        bombViews.resize(match->BombSites.size());
        match->BombFacadeList.clear();
        for (auto& view : bombViews) match->BombFacadeList.push_back({nullptr, &view});
        bombBounds = std::move(bounds);
    }
    // The callbacks capture this Rig and read its members when called, so a test can set
    // `nextBlast` or the bomb bounds just before it fires a signal. For the same reason a Rig has
    // to stay where it was built; a copy or a move would leave them pointing at the old one.
    CameraComponents Components() {
        CameraComponents parts{&cinematic, &pan, &mirror, {}};
        parts.BlastOf = [this](const vireo::IEntityFacade*) { return nextBlast; };
        // The bomb is found by its address in the facade list and its index picks the rectangle.
        // The loop stops at the shorter of the two lists, so a bomb without a given rectangle
        // yields none and cannot be tapped.
        parts.BombBounds = [this](const vireo::IEntityFacade* bomb) -> std::optional<game::AABB2D> {
            for (std::size_t i = 0; i < match->BombFacadeList.size() && i < bombBounds.size(); ++i) {
                if (match->BombFacadeList[i].Facade == bomb) return bombBounds[i];
            }
            return std::nullopt;
        };
        return parts;
    }
    // The rig follows the controller's point on the pawn.
    bool Follows(const online::IClientPawn& pawn) const {
        // A pawn for which the controller has no follow point counts as not followed, so the tests
        // can ask about a pilot that was never a target.
        const IFollowPoint* point = controller->FollowPointOf(pawn);
        return point != nullptr && rig.IsFollowing(*point);
    }

    // Declared first because the cinematic and the pan control below are built on a reference to
    // it and have to be destroyed before it.
    CameraRig rig;
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    // The blast every ended projectile reports; none: its facade has no projectile.
    std::optional<ProjectileBlast> nextBlast;
    // A deque grows at its end without moving its elements, so views can be added without being
    // copyable and pointers to the existing ones stay valid.
    std::deque<online::test::InertFacade> bombViews;
    std::vector<std::optional<game::AABB2D>> bombBounds;
    std::shared_ptr<SteppedCameraClock> clock = std::make_shared<SteppedCameraClock>();
    std::shared_ptr<RecordingShaker> shaker = std::make_shared<RecordingShaker>();
    std::shared_ptr<FakeTouches> touches = std::make_shared<FakeTouches>();
    std::shared_ptr<FakeMenus> menus = std::make_shared<FakeMenus>();
    // Has to precede the touch service and the pan control, which both read fingers from it and
    // must not outlive it.
    engine::InputSystem input;
    // Over `input`, in place of `touches` when asked for.
    std::shared_ptr<input::TouchEventService> touchService;
    CameraCinematics cinematic{rig};
    TouchPanAndZoom pan{rig, &input};
    // The audio listener's follower, the listener starting at the world origin.
    MirrorPosition mirror{{0.0f, 0.0f, 0.0f}};
    CameraControllerSignals signals;
    // The local pawn and the ally share team 1 and the killer is on team 2, so out of the three
    // the killer alone can be picked up by the enemy scan.
    FakePawn local{1, 1}, killer{2, 2}, ally{3, 1};
    // Declared last, so it is destroyed first, while the rig, the signals and the pawns it is
    // connected to still exist.
    std::unique_ptr<CameraController> controller;
};

// Having joined makes no difference to the first state, just to whether touch control is granted.
// The spawn then sets the play zoom at once, before any tick, while the position needs Run to
// settle on the pawn.
TEST(CameraControllerTest, StartsSpectatingWithTouchControlOnlyForAPureSpectatorAndFollowsTheFirstSpawn) {
    for (const bool joined : {true, false}) {
        Rig r(joined);
        EXPECT_EQ(r.controller->State(), CameraState::Spectate);
        EXPECT_EQ(r.controller->SpectateAllowed(), !joined);
        // The overview shows the arena: half-height = the map's height.
        EXPECT_FLOAT_EQ(r.rig.Size(), 40.0f);
    }
    Rig r;
    r.local.At = {12.0f, 3.0f, 0.0f};
    r.killer.At = {-30.0f, 0.0f, 0.0f};  // out of the enemy scan
    r.Spawn();
    EXPECT_EQ(r.controller->State(), CameraState::FollowPlayer);
    EXPECT_FLOAT_EQ(r.rig.Size(), r.controller->PlayerZoomLevel());
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 12.0f, 0.05f);
    r.local.At.x = 5.0f;  // the camera follows the moving pawn
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 5.0f, 0.05f);
}

// Before the first spawn the camera spectates and both round signals leave it there. Once it
// follows the player, Progress changes nothing, Starting parks it at the map centre in state None,
// and GameOver freezes it where the pawn is at that moment.
TEST(CameraControllerTest, RoundStatesMoveTheCameraOnlyOutsideSpectate) {
    Rig r;
    r.signals.GameStateChanged->Fire(game::GameState::Starting);
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);
    r.signals.GameStateChanged->Fire(game::GameState::GameOver);
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);

    r.Spawn();
    r.signals.GameStateChanged->Fire(game::GameState::Progress);
    EXPECT_EQ(r.controller->State(), CameraState::FollowPlayer);
    r.signals.GameStateChanged->Fire(game::GameState::Starting);
    EXPECT_EQ(r.controller->State(), CameraState::None);
    EXPECT_EQ(r.controller->PositionCache().Position.x, r.controller->MapCenter().x);

    // Brings the camera back from None to following the pawn. The pawn moves afterwards without a
    // tick, so the cached 7 shows that GameOver reads the live position and not one remembered
    // from an earlier frame.
    r.local.Raise(online::PawnEventKind::GhostChanged, false);
    r.local.At = {7.0f, -2.0f, 0.0f};
    r.signals.GameStateChanged->Fire(game::GameState::GameOver);
    EXPECT_EQ(r.controller->State(), CameraState::LastPlayerPosition);
    EXPECT_FLOAT_EQ(r.controller->PositionCache().Position.x, 7.0f);
}

// The death spot and the killer are 20 units apart, twice the scan distance of 10, so the enemy
// scan does not pull the view while its position is checked.
TEST(CameraControllerTest, FollowsTheKillerAfterTheDelayFromTheDeathSpot) {
    Rig r;
    r.local.At = {-10.0f, 0.0f, 0.0f};
    r.killer.At = {10.0f, 0.0f, 0.0f};
    r.Spawn();
    r.Run(1.0f);
    game::PlayerEntity instigator;
    instigator.PlayerID = r.killer.Player;
    r.Kill(&instigator);
    EXPECT_EQ(r.controller->State(), CameraState::FollowKiller);
    EXPECT_EQ(r.controller->Killer(), &r.killer);

    r.local.At = {0.0f, 0.0f, 0.0f};  // the dead body is no longer followed
    r.Run(0.9f);
    EXPECT_NEAR(r.ViewX(), -10.0f, 0.05f);
    EXPECT_FALSE(r.Follows(r.killer));
    // The two runs add up to about 1.1 seconds, past the follow delay of 1.0; after the first 0.9
    // the view was still at the death spot. From here the killer is a rig target and the delay
    // routine is finished.
    r.Run(0.2f);
    EXPECT_TRUE(r.Follows(r.killer));
    EXPECT_FALSE(r.controller->FollowKillerRunning());
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 10.0f, 0.05f);
    EXPECT_NEAR(r.rig.Size(), r.controller->KillerZoomLevel(), 0.01f);

    // The killer dying once focused keeps it as the target; the next respawn clears it.
    r.killer.Raise(online::PawnEventKind::Died);
    EXPECT_EQ(r.controller->State(), CameraState::FollowKiller);
    EXPECT_TRUE(r.Follows(r.killer));
    // A ghost change to true is the respawn: it starts the flight to the spawn point and drops the
    // killer as a target.
    r.local.Raise(online::PawnEventKind::GhostChanged, true);
    EXPECT_EQ(r.controller->State(), CameraState::SpawnCinematic);
    EXPECT_FALSE(r.Follows(r.killer));
}

// The counterpart of a death after the focus: half-way through the one-second delay there is
// nothing to focus on yet, so the killer is forgotten. The state stays FollowKiller all the same
// and the view remains on the death spot, even two seconds later when the delay would have run
// out.
TEST(CameraControllerTest, TheKillersDeathDuringTheDelayStopsTheRoutine) {
    Rig r;
    r.local.At = {-10.0f, 0.0f, 0.0f};
    r.Spawn();
    game::PlayerEntity instigator;
    instigator.PlayerID = r.killer.Player;
    r.Kill(&instigator);
    r.Run(0.5f);
    r.killer.Raise(online::PawnEventKind::Died);
    EXPECT_EQ(r.controller->Killer(), nullptr);
    EXPECT_FALSE(r.controller->FollowKillerRunning());
    r.Run(2.0f);
    EXPECT_FALSE(r.Follows(r.killer));
    EXPECT_NEAR(r.ViewX(), -10.0f, 0.05f);
    EXPECT_EQ(r.controller->State(), CameraState::FollowKiller);
}

// An instigator whose id matches no listed pawn leaves the camera in FollowPlayer. Without an
// instigator, or without a weapon, the camera goes to the last player position, even if the killer
// is known.
TEST(CameraControllerTest, DeathsWithoutAKnownKillerOrWithoutInstigatorOrWeapon) {
    struct Case {
        const char* name;
        bool instigator;
        bool knownKiller;
        bool weapon;
        CameraState expected;
    };
    for (const Case& c : {Case{"unknown killer", true, false, true, CameraState::FollowPlayer},
                          Case{"no instigator", false, false, true, CameraState::LastPlayerPosition},
                          Case{"no weapon", true, true, false, CameraState::LastPlayerPosition}}) {
        Rig r;
        r.local.At = {4.0f, 1.0f, 0.0f};
        r.Spawn();
        game::PlayerEntity instigator;
        // 77 is the id of no pawn in the Rig, so the search through the facades comes back empty.
        instigator.PlayerID = c.knownKiller ? r.killer.Player : 77;
        r.Kill(c.instigator ? &instigator : nullptr, c.weapon);
        EXPECT_EQ(r.controller->State(), c.expected) << c.name;
        if (c.expected == CameraState::LastPlayerPosition) {
            EXPECT_FLOAT_EQ(r.controller->PositionCache().Position.x, 4.0f) << c.name;
        }
    }
}

// Each state is forced directly and the disconnect is fired right after it, so no tick has a
// chance to move the state on. A running killer routine has to be stopped too, or it would later
// turn the camera away from the last position.
TEST(CameraControllerTest, ADisconnectEndsInLastPlayerPositionFromAnyState) {
    for (const auto state : {CameraState::Spectate, CameraState::FollowPlayer, CameraState::FollowKiller,
                             CameraState::SpawnCinematic, CameraState::None}) {
        Rig r;
        r.Spawn();
        r.controller->ChangeState(state, false);
        r.signals.Disconnected->Fire(vireo::ConnectionStatus{}, "gone");
        EXPECT_EQ(r.controller->State(), CameraState::LastPlayerPosition) << CameraStateName(state);
        EXPECT_FALSE(r.controller->FollowKillerRunning());
    }
}

// In a replay the local pawn's events are part of the recording. The flag has to be set before
// Spawn, since the creation of the pawn is already one of the events to be ignored.
TEST(CameraControllerTest, ReplaySpectatingIgnoresTheLocalPawnsSpawnAndDeath) {
    Rig r;
    r.match->InReplay = true;
    r.Spawn();
    game::PlayerEntity instigator;
    instigator.PlayerID = r.killer.Player;
    r.Kill(&instigator);
    r.local.Raise(online::PawnEventKind::GhostChanged, true);
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);
}

TEST(CameraControllerTest, ZoomLevelsFollowTheAspectAndTheZombieScale) {
    struct Case {
        float aspect;
        float modifier;
        float factor;
    };
    for (const Case& c :
         {Case{16.0f / 9.0f, 0.3f, 1.0f}, Case{4.0f / 3.0f, 0.3f, 1.0f + 0.4444444f * 0.3f},
          Case{4.0f / 3.0f, 0.0f, 1.0f}, Case{21.0f / 9.0f, 0.5f, 1.0f - 0.5555556f * 0.5f}}) {
        Rig r(true, c.aspect, Settings(c.modifier));
        EXPECT_NEAR(r.controller->KillerZoomLevel(), 6.0f * c.factor, 1e-4f) << c.aspect;
        EXPECT_NEAR(r.controller->PlayerZoomLevel(), 8.0f * c.factor, 1e-4f) << c.aspect;
        EXPECT_NEAR(r.controller->PlayerMaxZoomLevel(), 11.0f * c.factor, 1e-4f) << c.aspect;
        // Being a zombie multiplies the play zoom and its maximum by 1.25 and leaves the killer
        // zoom alone. The enemy influence works in full heights, twice the half-height, so at 16:9
        // its upper limit goes from 22 to 27.5.
        r.signals.LocalZombieChanged->Fire(true);
        EXPECT_NEAR(r.controller->PlayerZoomLevel(), 8.0f * c.factor * 1.25f, 1e-4f);
        EXPECT_NEAR(r.controller->KillerZoomLevel(), 6.0f * c.factor, 1e-4f);
        EXPECT_NEAR(r.controller->EnemyZoomInfluence().MaxScreenHeight, 22.0f * c.factor * 1.25f, 1e-3f);
        r.signals.LocalZombieChanged->Fire(false);
        EXPECT_NEAR(r.controller->PlayerZoomLevel(), 8.0f * c.factor, 1e-4f);
    }
}

// The threshold includes its own value: an interval of 2.0 gives the full look-ahead, 1.99 half of
// it, and so does having no weapon. Only the aim is scaled this way; the velocity target reaches 1
// in each case.
TEST(CameraControllerTest, LookAheadWaitsForTheSpawnCooldownAndScalesByTheWeaponsInterval) {
    struct Case {
        std::optional<float> shootInterval;
        float factor;
    };
    for (const Case& c : {Case{2.0f, 1.0f}, Case{1.99f, 0.5f}, Case{std::nullopt, 0.5f}}) {
        Rig r;
        if (c.shootInterval) {
            r.local.Weapon.emplace();
            r.local.Weapon->ShootInterval = *c.shootInterval;
        }
        r.local.Aiming = true;
        r.local.Velocity = {0.0f, 3.0f, 0.0f};
        r.Spawn();
        // The cooldown ends somewhere between this check at 0.45 seconds and the next at 0.55.
        // Until then the targets are zero, although the pawn is aiming and moving from the start.
        r.Run(0.45f);
        EXPECT_EQ(r.controller->AimInfluence().TargetOffset(), engine::Vector3{});
        EXPECT_EQ(r.controller->VelocityInfluence().TargetOffset(), engine::Vector3{});
        r.Run(0.1f);
        EXPECT_NEAR(r.controller->AimInfluence().TargetOffset().x, c.factor, 1e-3f);
        EXPECT_NEAR(r.controller->AimInfluence().TargetOffset().y, 0.0f, 1e-3f);
        EXPECT_NEAR(r.controller->VelocityInfluence().TargetOffset().y, 1.0f, 1e-4f);
        EXPECT_NEAR(r.controller->VelocityZoomInfluence().Magnitude(), 3.0f, 1e-4f);
        // A teleport restarts the cooldown; the targets stay as they were.
        r.local.Aiming = false;
        // Aiming was switched off just before, so a live target would drop. That it keeps its
        // value 0.3 seconds later shows that the cooldown stops the updates and does not clear the
        // targets.
        r.local.Raise(online::PawnEventKind::TeleportChanged, true);
        r.Run(0.3f);
        EXPECT_NEAR(r.controller->AimInfluence().TargetOffset().x, c.factor, 1e-3f);
    }
}

// The pull is recoil x the configured maximum: 2.0 x 0.4 = 0.8 with one round of ammo, halved to
// 0.4 with two. It is written into the influence's maximum, while the target offset is a unit
// vector pointing against the aim.
TEST(CameraControllerTest, RecoilPullsAgainstTheAimForOneTwentiethOfASecond) {
    struct Case {
        std::int32_t ammo;
        float pull;
    };
    for (const Case& c : {Case{1, 2.0f * 0.4f}, Case{2, 2.0f * 0.4f * 0.5f}}) {
        Rig r;
        r.local.Weapon.emplace();
        r.local.Weapon->Recoil = 2.0f;
        r.local.Weapon->Ammo = c.ammo;
        r.Spawn();
        r.Run(0.6f);
        r.signals.PlayerShotFired->Fire(static_cast<online::IClientPawn*>(&r.killer));  // not ours
        EXPECT_FLOAT_EQ(r.controller->GunfireInfluence().Settings.MaxHorizontal, 0.4f);
        r.signals.PlayerShotFired->Fire(static_cast<online::IClientPawn*>(&r.local));
        EXPECT_FLOAT_EQ(r.controller->GunfireInfluence().Settings.MaxHorizontal, c.pull) << c.ammo;
        r.Run(Frame);
        EXPECT_NEAR(r.controller->GunfireInfluence().TargetOffset().x, -1.0f, 1e-3f);
        // Three more ticks after the first make four frames, about 0.067 seconds, which is past
        // the twentieth of a second that the pull lasts. The offset is then exactly zero.
        r.Run(0.05f);
        EXPECT_EQ(r.controller->GunfireInfluence().TargetOffset(), engine::Vector3{});
    }
}

// Distances are measured from the local pawn. The enemy has to be nearer than 10, so the killer at
// exactly 10 does not count, and the ally at 2 is passed over for its team.
TEST(CameraControllerTest, EnemyScanCountsLivingEnemiesStrictlyInsideTheDistance) {
    Rig r;
    r.Spawn();
    r.Run(0.6f);
    EXPECT_EQ(r.controller->EnemyScanInfluence().TargetOffset(), engine::Vector3{});
    EXPECT_FLOAT_EQ(r.controller->EnemyZoomInfluence().Magnitude(), 0.0f);

    r.killer.At = {10.0f, 0.0f, 0.0f};  // exactly at the scan distance
    r.ally.At = {2.0f, 0.0f, 0.0f};     // same team
    r.Run(Frame);
    EXPECT_EQ(r.controller->EnemyScanInfluence().TargetOffset(), engine::Vector3{});

    // An enemy on top of the pawn is skipped instead of dividing by zero.
    FakePawn onTop{4, 2}, near{5, 2};
    near.At = {5.0f, 0.0f, 0.0f};
    r.Add(onTop);
    r.Add(near);
    r.Run(Frame);
    const engine::Vector3 scan = r.controller->EnemyScanInfluence().TargetOffset();
    EXPECT_FALSE(std::isnan(scan.x));
    // With the pawn on top skipped, the near enemy alone sets the target: 5 / 11, about 0.4545, as
    // the offset is divided by the largest play zoom and not by the scan distance.
    EXPECT_NEAR(scan.x, 5.0f / r.controller->PlayerMaxZoomLevel(), 1e-4f);
    EXPECT_NEAR(r.controller->EnemyZoomInfluence().Magnitude(), 0.25f, 1e-4f);

    // A ghosted enemy is treated like a dead one, so the pull ends on the next tick.
    near.Ghosted = true;
    r.Run(Frame);
    EXPECT_EQ(r.controller->EnemyScanInfluence().TargetOffset(), engine::Vector3{});
}

// The felt distance is the settings' modifier of 2 x the blast radius. With a radius of 4 that is
// 8, and a blast exactly that far away already shakes nothing.
TEST(CameraControllerTest, ExplosionsShakeByDistanceAndNeverDuringTheSpawnCinematic) {
    Rig r;
    r.Spawn();
    r.Run(0.1f);
    const float felt = 2.0f * 4.0f;  // modifier × radius
    // At the blast: the preset's whole duration and strength × intensity × the settings' intensity.
    r.controller->PerformShake({0.0f, 0.0f, 0.0f}, 4.0f, 2.0f, 0);
    ASSERT_EQ(r.shaker->Shakes.size(), 1u);
    EXPECT_FLOAT_EQ(r.shaker->Shakes[0].Duration, 0.8f);
    EXPECT_FLOAT_EQ(r.shaker->Shakes[0].Strength.x, 2.0f * 2.0f * 0.5f);
    // The pawn stands on the blast, so the direction between them has no length. The angle must
    // still be a number, or the shake built on it would move the view to an undefined place.
    EXPECT_FALSE(std::isnan(r.shaker->Shakes[0].InitialAngle));

    r.controller->PerformShake({felt, 0.0f, 0.0f}, 4.0f, 2.0f, 0);  // at the felt radius
    r.controller->PerformShake({1.0f, 0.0f, 0.0f}, 4.0f, 2.0f, 1);  // no such preset
    r.controller->PerformShake({1.0f, 0.0f, 0.0f}, 0.0f, 2.0f, 0);  // no radius
    EXPECT_EQ(r.shaker->Shakes.size(), 1u);

    // Half the felt distance keeps three quarters of the duration: 0.8 x 0.75 = 0.6 seconds.
    r.controller->PerformShake({felt * 0.5f, 0.0f, 0.0f}, 4.0f, 2.0f, 0);
    ASSERT_EQ(r.shaker->Shakes.size(), 2u);
    EXPECT_FLOAT_EQ(r.shaker->Shakes[1].Duration, 0.8f * 0.75f);
    // The shake starts pointing from the blast (right of the pawn) towards the pawn.
    EXPECT_NEAR(r.shaker->Shakes[1].InitialAngle, 180.0f, 1.0f);

    // The local pawn's own projectile: radius and intensity × 1.5.
    r.nextBlast = ProjectileBlast{{10.0f, 0.0f, 0.0f}, 4.0f, 32.0f, r.local.Player};
    // The blast is 10 units away and an ordinary radius of 4 is felt up to 8. It shakes because it
    // is the pawn's own: 4 x 1.5 = 6, felt up to 12.
    r.signals.ProjectileDestroyed->Fire(nullptr);
    ASSERT_EQ(r.shaker->Shakes.size(), 3u);
    r.local.Raise(online::PawnEventKind::GhostChanged, true);
    // A tenth of a second into a flight of half a second, so the cinematic is still playing when
    // the same blast is reported again.
    r.Run(0.1f);
    r.signals.ProjectileDestroyed->Fire(nullptr);
    EXPECT_EQ(r.shaker->Shakes.size(), 3u);

    // A projectile without entity is reported and shakes nothing.
    engine::test::LogCapture log;
    // An empty blast is what the callback returns for a facade without a projectile. The log
    // capture has to exist before the signal fires to see the error.
    r.nextBlast.reset();
    r.signals.ProjectileDestroyed->Fire(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Projectile entity is null"));
}

// The flight takes the transition time of 0.5 seconds, so 0.6 is enough to end it. The pawn moves
// after the flight has begun; a target fixed at the start would leave the view at -6 instead of 9.
TEST(CameraControllerTest, TheSpawnCinematicEndsOnTheLivePawn) {
    Rig r;
    r.local.At = {-6.0f, 0.0f, 0.0f};
    r.Spawn();
    r.local.Raise(online::PawnEventKind::GhostChanged, true);
    EXPECT_EQ(r.controller->State(), CameraState::SpawnCinematic);
    EXPECT_TRUE(r.controller->SpawnCinematicPlaying());
    r.local.At = {9.0f, 0.0f, 0.0f};  // the pawn has moved since the spawn point was taken
    r.Run(0.6f);
    EXPECT_FALSE(r.controller->SpawnCinematicPlaying());
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 9.0f, 0.05f);
    EXPECT_NEAR(r.rig.Size(), r.controller->PlayerZoomLevel(), 0.01f);
}

// Moving the dead pawn to -10 at once is what separates the two behaviours: a view still following
// it would travel there, while a held one stays at 10.
TEST(CameraControllerTest, ASpectatedPawnsDeathHoldsTheSpotUntilAFifthOfASecondAfterItsRespawn) {
    Rig r(false);
    r.killer.At = {10.0f, 0.0f, 0.0f};
    r.controller->FollowSpectate(r.killer);
    r.Run(2.0f);
    EXPECT_NEAR(r.ViewX(), 10.0f, 0.05f);

    r.killer.Raise(online::PawnEventKind::Died);
    r.killer.At = {-10.0f, 0.0f, 0.0f};
    r.Run(2.0f);
    EXPECT_NEAR(r.ViewX(), 10.0f, 0.05f);

    r.killer.Raise(online::PawnEventKind::Respawned);
    // At 0.15 seconds after the respawn the pilot is not yet followed, and 0.1 later it is. The
    // wait of 0.2 lies between the two checks.
    r.Run(0.15f);
    EXPECT_FALSE(r.Follows(r.killer));
    r.Run(0.1f);
    EXPECT_TRUE(r.Follows(r.killer));
    r.Run(0.5f);  // half-way through the blend
    EXPECT_GT(r.ViewX(), -9.0f);
    EXPECT_LT(r.ViewX(), 9.0f);
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), -10.0f, 0.05f);

    // Dying again holds the new spot; the first spawn of the local pawn ends the spectating.
    r.killer.Raise(online::PawnEventKind::Died);
    EXPECT_FALSE(r.Follows(r.killer));
    // The local pawn's spawn takes the camera back and forgets the spectated pilot along with its
    // events, so the respawn raised afterwards must not schedule another follow.
    r.Spawn();
    EXPECT_EQ(r.controller->State(), CameraState::FollowPlayer);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
    r.killer.Raise(online::PawnEventKind::Respawned);  // no longer heard
    r.Run(0.5f);
    EXPECT_FALSE(r.Follows(r.killer));
}

TEST(CameraControllerTest, NarrowViewsTiltAndLiftTheMapCentreAndThePlayerOffset) {
    struct Case {
        float maxAtWidth;
        float visibleWidth;
        float tilt;
    };
    // Tilt 10° at most, none at a width of 40 and above, the whole tilt 20 below that.
    for (const Case& c : {Case{20.0f, 45.0f, 0.0f}, Case{20.0f, 40.0f, 0.0f}, Case{20.0f, 30.0f, 5.0f},
                          Case{20.0f, 15.0f, 10.0f}, Case{0.0f, 30.0f, 10.0f}, Case{0.0f, 45.0f, 0.0f}}) {
        // Between the two widths the tilt grows in a straight line: at 30, with limits of 20 and
        // 40, it is 10 x (40 - 30) / 20 = 5 degrees, and at 15 it is capped at 10. A lower limit
        // of 0 gives no slope; the whole tilt applies as soon as the view is narrower than 40.
        CameraController::SceneValues scene;
        scene.TiltMaxDegrees = 10.0f;
        scene.TiltMaxAtScreenWidth = c.maxAtWidth;
        scene.TiltNoneAtScreenWidth = 40.0f;
        Rig r(true, 16.0f / 9.0f, Settings(), scene);
        r.local.At = {0.0f, 0.0f, 0.0f};
        r.Spawn();
        // The rig's zoom is a half-height, so the wanted width is divided by twice the aspect: 30
        // / 3.5556 = 8.4375. It has to come after Spawn, which sets the play zoom.
        r.rig.Zoom(c.visibleWidth / (2.0f * 16.0f / 9.0f), 0.0f, CameraEase::InOut);
        r.Run(Frame);
        EXPECT_NEAR(r.controller->CameraTilt(), c.tilt, 1e-3f) << c.maxAtWidth << " " << c.visibleWidth;
        // Both lifts are proportional to the tilt. At 5 degrees the map centre rises by 2.5 and
        // the point followed on the player by 3.75, the pawn itself standing at height 0.
        EXPECT_NEAR(r.controller->MapCenter().y, c.tilt * 0.5f, 1e-3f);
        EXPECT_NEAR(r.controller->PlayerOffset().FollowPosition().y, c.tilt * 0.75f, 1e-3f);
        EXPECT_FLOAT_EQ(r.rig.TiltDegrees, r.controller->CameraTilt()) << "the view turns by the tilt";
    }
}

TEST(CameraControllerTest, AGoneLocalPawnLeavesItsLastPlaceAndANewOneIsFollowed) {
    Rig r;
    r.local.At = {6.0f, 2.0f, 0.0f};
    r.killer.At = {30.0f, 0.0f, 0.0f};  // out of the enemy scan
    r.Spawn();
    r.Run(1.0f);
    // The camera must stop reading the pawn here. Its position is changed right after, and the
    // view stays at 6 instead of going to -20. The state does not change, so a later pawn is taken
    // up without a new spawn event.
    r.signals.LocalPawnDestroyed->Fire();
    r.local.At = {-20.0f, 0.0f, 0.0f};
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 6.0f, 0.05f);
    EXPECT_EQ(r.controller->State(), CameraState::FollowPlayer);
    r.local.Raise(online::PawnEventKind::GhostChanged, true);  // no longer heard
    EXPECT_EQ(r.controller->State(), CameraState::FollowPlayer);

    FakePawn next{9, 1};
    next.At = {-4.0f, 0.0f, 0.0f};
    r.Add(next);
    r.signals.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&next));
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), -4.0f, 0.05f);
    // `next` is declared after the Rig and so is destroyed first. The controller has to let go of
    // it here, or it would still refer to a dead pawn while being torn down.
    r.controller->ForgetPawn(&next);
}

// Free spectating ends just for the local player and not in a replay. Ending it takes away the
// touch listener, the spectated pilot and the pan control together, while the state stays Spectate
// until a pawn spawns.
TEST(CameraControllerTest, TheLocalPlayerJoiningEndsFreeSpectating) {
    struct Case {
        const char* name;
        bool local, replay, ends;
    };
    for (const Case& c :
         {Case{"the local player", true, false, true}, Case{"another player", false, false, false},
          Case{"the local player in a replay", true, true, false}}) {
        SCOPED_TRACE(c.name);
        Rig r(/*joined=*/false);
        r.controller->FollowSpectate(r.killer);
        r.match->InReplay = c.replay;
        FakePawn player{9, 1};  // stands in for the player's facade
        // This view is what marks the created facade as the local player; without it the same
        // signal is about somebody else.
        if (c.local) r.match->LocalPlayerView = &player;
        r.signals.PlayerCreated->Fire(static_cast<vireo::IEntityFacade*>(&player));

        EXPECT_EQ(r.controller->SpectateAllowed(), !c.ends);
        EXPECT_EQ(r.touches->Up.Count() > 0, !c.ends) << "taps no longer pick";
        EXPECT_EQ(r.controller->SpectatedPawn(), c.ends ? nullptr : &r.killer);
        EXPECT_EQ(r.Follows(r.killer), !c.ends);
        EXPECT_EQ(r.pan.AllowPan, !c.ends);
        EXPECT_EQ(r.pan.AllowZoom, !c.ends);
        EXPECT_EQ(r.controller->State(), CameraState::Spectate);
    }
}

// Panning needs both permission to spectate and no open menu. The case of a joined player with a
// closed menu guards against a menu's closing handing the controls to someone who is playing.
TEST(CameraControllerTest, AMenuShownOrHiddenLetsOnlyAFreeSpectatorWithoutAnOpenMenuPanAndZoom) {
    struct Case {
        const char* name;
        bool spectateAllowed, menuOpen, on;
    };
    for (const Case& c : {Case{"free spectator, no menu", true, false, true},
                          Case{"free spectator, a menu open", true, true, false},
                          Case{"joined player, no menu", false, false, false},
                          Case{"joined player, a menu open", false, true, false}}) {
        SCOPED_TRACE(c.name);
        Rig r(/*joined=*/!c.spectateAllowed);
        ASSERT_EQ(r.controller->SpectateAllowed(), c.spectateAllowed);
        // The opposite first, so each flag is seen to be written.
        r.pan.Enabled = r.pan.AllowPan = r.pan.AllowZoom = !c.on;
        // Show raises the visibility event, and the flags are checked without a tick, so they have
        // to be written by the event's handler.
        r.menus->Show(input::MenuType::Chat, c.menuOpen);
        EXPECT_EQ(r.pan.Enabled, c.on);
        EXPECT_EQ(r.pan.AllowPan, c.on);
        EXPECT_EQ(r.pan.AllowZoom, c.on);
    }
    // The controller hears the event for its whole life only.
    Rig r(/*joined=*/false);
    EXPECT_TRUE(r.menus->MenuVisibilityEvent.HasListeners());
    // Destroying the controller must remove its listener; a menu shown later would otherwise call
    // into a dead object.
    r.controller.reset();
    EXPECT_FALSE(r.menus->MenuVisibilityEvent.HasListeners());
}

TEST(CameraControllerTest, ClearingTheSpectatedPawnReturnsToTheLocalPawnOrFollowsNothing) {
    for (const bool hasPawn : {true, false}) {
        SCOPED_TRACE(hasPawn ? "with a local pawn" : "without one");
        Rig r(/*joined=*/false);
        // The pawn exists but has not spawned. Knowing it is enough for the return to
        // FollowPlayer.
        if (hasPawn) r.signals.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&r.local));
        r.controller->FollowSpectate(r.killer);
        r.controller->ClearSpectate();
        EXPECT_FALSE(r.Follows(r.killer));
        EXPECT_EQ(r.controller->State(), hasPawn ? CameraState::FollowPlayer : CameraState::Spectate);
        EXPECT_EQ(r.rig.IsFollowing(r.controller->PlayerOffset()), hasPawn);
        // One target and not two: the spectated pilot has to be removed when the local pawn's
        // point is added, or the rig would hold both.
        EXPECT_EQ(r.rig.TargetCount(), hasPawn ? 1u : 0u);
        if (hasPawn) {
            EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
        }
    }
}

// Overrides go through the same aspect factor as the configured values: at 4:3 the factor is
// 1.1333, so a play zoom of 5 gives 5.667. The killer zoom and the velocity influence cannot be
// overridden and keep their settings.
TEST(CameraControllerTest, CameraSettingsOverrideThePlayZoomAndTheInfluencesUntilReverted) {
    struct Case {
        const char* name;
        float aspect, factor;
    };
    for (const Case& c : {Case{"16:9", 16.0f / 9.0f, 1.0f},
                          Case{"4:3", 4.0f / 3.0f, 1.0f + (16.0f / 9.0f - 4.0f / 3.0f) * 0.3f}}) {
        SCOPED_TRACE(c.name);
        Rig r(/*joined=*/false, c.aspect);
        r.Run(0.1f);
        const float a = c.factor;
        // In order: play zoom, largest play zoom, then the maxima for gunfire, aim and enemy scan.
        // The last argument, 123, shows up in none of the values checked below.
        r.controller->SetCameraSettings(5.0f, 9.0f, 0.7f, 0.3f, 0.9f, 123.0f);
        EXPECT_NEAR(r.controller->PlayerZoomLevel(), a * 5.0f, 1e-4f);
        EXPECT_NEAR(r.controller->PlayerMaxZoomLevel(), a * 9.0f, 1e-4f);
        EXPECT_NEAR(r.controller->KillerZoomLevel(), a * 6.0f, 1e-4f) << "not overridden";
        // Holds a reference to the controller's influence, not a copy, so the check reads the
        // values as they are after the override or the revert.
        struct Maxima {
            const CameraPositionInfluence& influence;
            float horizontal, vertical;
        };
        const auto expectMaxima = [](const std::vector<Maxima>& all) {
            for (const Maxima& m : all) {
                EXPECT_FLOAT_EQ(m.influence.Settings.MaxHorizontal, m.horizontal);
                EXPECT_FLOAT_EQ(m.influence.Settings.MaxVertical, m.vertical);
                EXPECT_FLOAT_EQ(m.influence.Settings.SmoothnessAtRest, 0.1f) << "the smoothness stays";
            }
        };
        expectMaxima({{r.controller->AimInfluence(), 0.3f, 0.3f},
                      {r.controller->GunfireInfluence(), 0.7f, 0.7f},
                      {r.controller->EnemyScanInfluence(), 0.9f, 0.9f},
                      {r.controller->VelocityInfluence(), 1.0f, 1.0f}});
        for (const CameraZoomInfluence* zoom :
             {&r.controller->EnemyZoomInfluence(), &r.controller->VelocityZoomInfluence()}) {
            // The zoom influences keep full screen heights, twice the half-heights passed in: 5
            // and 9 become 10 and 18 before the aspect factor.
            EXPECT_NEAR(zoom->MinScreenHeight, a * 10.0f, 1e-4f);
            EXPECT_NEAR(zoom->MaxScreenHeight, a * 18.0f, 1e-4f);
        }
        // Just over a second lets the zoom finish. A spectator's view rests at 1.1 times the play
        // zoom, so at 16:9 it reaches 5.5 here and 8.8 after the revert.
        r.Run(1.05f);
        EXPECT_NEAR(r.rig.Size(), 1.1f * a * 5.0f, 0.01f) << "spectating, the view takes the new zoom";

        r.controller->RevertCameraSettings();
        EXPECT_NEAR(r.controller->PlayerZoomLevel(), a * 8.0f, 1e-4f);
        EXPECT_NEAR(r.controller->PlayerMaxZoomLevel(), a * 11.0f, 1e-4f);
        expectMaxima({{r.controller->AimInfluence(), 2.0f, 2.0f},
                      {r.controller->GunfireInfluence(), 0.4f, 0.4f},
                      {r.controller->EnemyScanInfluence(), 1.5f, 1.0f}});
        r.Run(1.05f);
        EXPECT_NEAR(r.rig.Size(), 1.1f * a * 8.0f, 0.01f);
    }
}

// The first grant takes a playing camera into free spectating and removes its targets. The second
// arrives when it is already there and must leave it in the overview with its permission intact.
TEST(CameraControllerTest, ASecondSpectateGrantReentersFreeSpectating) {
    Rig r;
    r.Spawn();
    r.signals.SpectateRequestGranted->Fire();
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);
    EXPECT_TRUE(r.controller->SpectateAllowed());
    EXPECT_EQ(r.rig.TargetCount(), 0u);
    r.signals.SpectateRequestGranted->Fire();
    EXPECT_TRUE(r.controller->SpectateAllowed());
    EXPECT_FLOAT_EQ(r.rig.Size(), 40.0f);
}

}  // namespace
}  // namespace skyrend::presentation::test

namespace skyrend::presentation::test {
namespace {

// The shaker is real here and is created before the Rig, because the rig is given a bare pointer
// to it as its view offset and must not outlive it. The same object is passed to the controller,
// so what the controller asks for is what moves the view.
TEST(CameraEndToEndTest, TheViewFollowsAMovingPawnAndANearbyBlastShakesItUntilTheShakeFades) {
    auto applied = std::make_shared<CameraShaker>(5);
    Rig r(true, 16.0f / 9.0f, Settings(), {}, applied);
    r.rig.SetViewOffset(applied.get());
    r.killer.At = r.ally.At = {-30.0f, 0.0f, 0.0f};  // out of the enemy scan
    r.local.At = {5.0f, 3.0f, 0.0f};
    r.Spawn();
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 5.0f, 0.05f);

    // The pawn flies right for a second; the view trails it closely and catches up once it stops.
    for (int i = 0; i < 60; ++i) {
        // Sixty steps carry the pawn 7 units, from 5 to 12. In each frame the view may neither run
        // ahead of it nor fall a whole unit behind.
        r.local.At.x += 7.0f / 60.0f;
        r.Run(Frame);
        EXPECT_LE(r.ViewX(), r.local.At.x + 1e-3f);
        EXPECT_GT(r.ViewX(), r.local.At.x - 1.0f);
    }
    r.Run(1.0f);
    EXPECT_NEAR(r.ViewX(), 12.0f, 0.05f);

    // A blast beside the pawn, heard through the projectile's end, shakes the view around the followed
    // place, harder at first than near the end, and the view is back on it when the shake is over.
    r.nextBlast = ProjectileBlast{{14.0f, 3.0f, 0.0f}, 4.0f, 32.0f, r.killer.Player};
    // The blast is 2 units from the pawn at (12, 3) and its radius of 4 is felt up to 8. It
    // belongs to the killer, so the bonus for the pawn's own projectiles does not apply.
    r.signals.ProjectileDestroyed->Fire(nullptr);
    ASSERT_TRUE(applied->IsShaking());
    float early = 0.0f, late = 0.0f, elapsed = 0.0f;
    while (applied->IsShaking()) {
        r.Run(Frame);
        elapsed += Frame;
        // The view's centre contains the shake and the rig's own position does not, so the
        // difference is the swing alone, whatever the following does meanwhile.
        const float swing = (r.rig.ViewCenter() - r.rig.LocalPosition()).Magnitude();
        if (elapsed < 0.25f) early = std::max(early, swing);
        if (elapsed > 0.6f) late = std::max(late, swing);
        // Bounds the loop: a shake that did not end would fail here after two simulated seconds
        // instead of hanging the run.
        ASSERT_LT(elapsed, 2.0f);
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, 0.5f * early);
    EXPECT_EQ(r.rig.ViewCenter(), r.rig.LocalPosition());
    EXPECT_NEAR(r.ViewX(), 12.0f, 0.05f);
}

// The ball cam borrows the rig's smoothness and has to give it back on each way out, here through
// a spawn and through following a pilot. The bomb at (10, 4) is the place the view should settle
// on, at 1.1 times the play zoom, which is 8.8.
TEST(CameraBallCamTest, TheBallCamSpectatesAtItsOwnSmoothnessAndLeavingSpectateRestoresTheRigs) {
    Rig r;
    r.Spawn();
    r.SetBombs({{{10.0f, 4.0f, 0.0f}, true}});
    r.controller->DoBallCam();
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);
    EXPECT_TRUE(r.controller->IsBallCam());
    EXPECT_FLOAT_EQ(r.rig.HorizontalFollowSmoothness, CameraController::BallCamSmoothness);
    EXPECT_FLOAT_EQ(r.rig.VerticalFollowSmoothness, CameraController::BallCamSmoothness);
    r.Run(3.0f);
    EXPECT_NEAR(r.rig.Size(), 1.1f * r.controller->PlayerZoomLevel(), 1e-3f);
    EXPECT_NEAR(r.ViewX(), 10.0f, 0.05f);
    EXPECT_NEAR(r.rig.ViewCenter().y, 4.0f, 0.05f);
    // Asked again while running, it still remembers the smoothness from before.
    r.controller->DoBallCam();
    r.local.Raise(online::PawnEventKind::GhostChanged, false);  // spawned: the camera follows the pawn again
    EXPECT_EQ(r.controller->State(), CameraState::FollowPlayer);
    EXPECT_FALSE(r.controller->IsBallCam());
    // The ball cam was started twice. Had the second start saved the smoothness again, it would
    // have saved the ball cam's own value, and that value would be restored here instead of 0.05.
    EXPECT_FLOAT_EQ(r.rig.HorizontalFollowSmoothness, 0.05f);
    EXPECT_FLOAT_EQ(r.rig.VerticalFollowSmoothness, 0.05f);

    // Following a pawn ends watching the ball as well.
    r.controller->DoBallCam();
    r.controller->FollowSpectate(r.killer);
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);
    EXPECT_FALSE(r.controller->IsBallCam());
    EXPECT_FLOAT_EQ(r.rig.HorizontalFollowSmoothness, 0.05f);
    EXPECT_FLOAT_EQ(r.rig.VerticalFollowSmoothness, 0.05f);
}

// The world rectangle of half-size 1 around the point a 1280 x 720 screen shows at (x, y) (the view
// spans the screen).
game::AABB2D Under(const CameraRig& rig, float x, float y) {
    // A pixel becomes a share of the screen measured from its middle, then of the visible size.
    // (640, 360) is the view's centre and x = 1000 lies 0.28125 of the width to its right. Larger
    // y is higher up. The result holds for the view as it is now, so it has to be computed again
    // after the view moves.
    const engine::Vector2 view = rig.VisibleSize(), c = rig.ViewCenter();
    return {{c.x + (x / 1280.0f - 0.5f) * view.x, c.y + (y / 720.0f - 0.5f) * view.y}, {1.0f, 1.0f}};
}

// A free spectator's taps on a 1280 x 720 screen over the arena overview.
class CameraSpectatorTouchTest : public ::testing::Test {
protected:
    // The resolution has to match the 1280 x 720 used by Under, or the taps and the rectangles
    // would not meet. The short run lets the overview take effect before a test places anything.
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720, engine::Screen::GetFullScreenMode());
        r.Run(0.1f);
    }
    // The world rectangle around the point shown at a screen position (the view spans the screen).
    game::AABB2D Under(float x, float y) const { return test::Under(r.rig, x, y); }
    // Raises the touch-up alone, with the same start and end position, so the distance travelled
    // is zero and the event passes as a tap.
    void Tap(float x, float y) {
        input::InputEventData e;
        e.Position = e.StartPosition = {x, y};
        e.Count = 1;
        r.touches->Up.Invoke(e);
    }
    // Raises a single drag event whose start stays at 300 and whose length is dx. No touch-up
    // follows, so a test has to send the one that ends the drag itself, with Tap.
    void Drag(float dx) {
        input::InputEventData e;
        e.StartPosition = {300.0f, 300.0f};
        e.Position = {300.0f + dx, 300.0f};
        r.touches->Drag.Invoke(e);
    }

    // Declared before the Rig, so the screen exists while the rig and the controller are built and
    // until they are gone.
    engine::Engine engine;  // the screen
    Rig r{/*joined=*/false};
};

TEST_F(CameraSpectatorTouchTest, ATapOnTheBallOrItsCarrierWatchesTheBallAndATapOnAPawnFollowsIt) {
    ASSERT_TRUE(r.controller->SpectateAllowed());
    // The bomb's position and the rectangle it is drawn in are separate; a tap is matched against
    // the rectangle, which is placed under (200, 200).
    r.SetBombs({{{0.0f, 0.0f, 0.0f}, false}}, {Under(200.0f, 200.0f)});
    r.killer.Body = Under(1000.0f, 400.0f);
    r.ally.Body = Under(600.0f, 600.0f);
    r.ally.Alive = false;  // the dead are not picked

    Tap(640.0f, 100.0f);
    EXPECT_FALSE(r.controller->IsBallCam()) << "nothing there";
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
    // The dead ally is drawn right under this tap, so being hit is not enough to be followed.
    Tap(600.0f, 600.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);

    Tap(200.0f, 200.0f);
    EXPECT_TRUE(r.controller->IsBallCam());
    EXPECT_FLOAT_EQ(r.rig.HorizontalFollowSmoothness, CameraController::BallCamSmoothness);

    // Following a pilot ends the ball cam, so the next check cannot pass on a state left from the
    // tap before.
    r.controller->FollowSpectate(r.local);  // somewhere else first
    r.local.CarryingBomb = true;
    r.local.BombBox = Under(100.0f, 650.0f);
    // The tap hits the box of the bomb that the local pawn carries, and the camera goes to the
    // ball instead of staying with the carrier.
    Tap(100.0f, 650.0f);
    EXPECT_TRUE(r.controller->IsBallCam()) << "the carrier's bomb";

    r.killer.Body = Under(1000.0f, 400.0f);  // the view may have moved
    Tap(1000.0f, 400.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), &r.killer);
    EXPECT_FALSE(r.controller->IsBallCam());
    EXPECT_EQ(r.controller->State(), CameraState::Spectate);
}

TEST_F(CameraSpectatorTouchTest, ALongDragLetsGoAndTheTapEndingItPicksNothing) {
    r.killer.Body = Under(640.0f, 360.0f);
    Tap(640.0f, 360.0f);
    ASSERT_EQ(r.controller->SpectatedPawn(), &r.killer);
    Drag(40.0f);  // 1600 square pixels: still a tap
    EXPECT_EQ(r.controller->SpectatedPawn(), &r.killer);
    // Starts from the same point as the drag before, so its length is 50 and not 90: 2500 square
    // pixels, over the limit that 40 x 40 = 1600 stayed under. The pilot is let go in the middle
    // of the drag, before the finger lifts.
    Drag(50.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
    r.killer.Body = Under(640.0f, 360.0f);
    // This first touch-up after the long drag is swallowed although the pilot lies right under it;
    // the same tap repeated picks him. The swallowing therefore has to last for one touch-up and
    // then reset.
    Tap(640.0f, 360.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr) << "the drag's own touch-up";
    Tap(640.0f, 360.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), &r.killer);

    r.controller->DoBallCam();
    Drag(-60.0f);
    EXPECT_FALSE(r.controller->IsBallCam()) << "a drag lets go of the ball as well";
}

// The rectangle covers the whole arena, so a tap that was heard would certainly pick the killer.
TEST_F(CameraSpectatorTouchTest, OnlyAFreeSpectatorHearsTouches) {
    const game::AABB2D everywhere{{0.0f, 0.0f}, {1000.0f, 1000.0f}};
    Rig joined(/*joined=*/true);
    joined.Run(0.1f);
    joined.killer.Body = everywhere;
    input::InputEventData e;
    e.Position = e.StartPosition = {640.0f, 360.0f};
    joined.touches->Up.Invoke(e);
    EXPECT_EQ(joined.controller->SpectatedPawn(), nullptr) << "a player waiting to spawn";

    // The spectator joins and plays: leaving the free overview stops listening, also when the view
    // comes back to the ball.
    r.Spawn();
    ASSERT_EQ(r.controller->State(), CameraState::FollowPlayer);
    // The state is Spectate again, but this player may no longer spectate freely. The touch
    // listener must depend on that permission and not on the state.
    r.controller->DoBallCam();
    ASSERT_EQ(r.controller->State(), CameraState::Spectate);
    r.killer.Body = everywhere;
    Tap(640.0f, 360.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
    EXPECT_TRUE(r.controller->IsBallCam());
}

// The order of the search decides when several places hold the ball: a live, unghosted carrier,
// then a loose ball, then a capture point, then a spawner. The flag of a site says whether it has
// the ball.
TEST(CameraBallCamTest, TheBallsHolderIsSearchedCarrierLooseBallCapturePointThenBattleBallSpawner) {
    const engine::Vector3 carrier{1.0f, 1.0f, 0.0f}, ball{2.0f, 2.0f, 0.0f}, point{3.0f, 3.0f, 0.0f},
        spawner{4.0f, 4.0f, 0.0f}, idleSpawner{5.0f, 5.0f, 0.0f};
    struct Case {
        const char* name;
        bool carrying, alive, ghosted;
        std::vector<Site> bombs, points, spawners;
        // Set just where the mode respawns balls; without a value the spawners are not considered,
        // even one that holds a ball. An idle spawner is watched when the time left is above 0 and
        // below 6 seconds: 3 counts, 0 and 6 do not.
        std::optional<double> respawnLeft;
        std::optional<engine::Vector3> expected;  // none: the view stays where it was
    };
    const std::vector<Site> allPoints{{{9.0f, 9.0f, 0.0f}, false}, {point, true}};
    const std::vector<Site> allSpawners{{idleSpawner, false}, {spawner, true}};
    const std::vector<Case> cases{
        {"a live carrier first", true, true, false, {{ball, true}}, allPoints, allSpawners, 0.0, carrier},
        {"a dead carrier is passed over",
         true,
         false,
         false,
         {{ball, true}},
         allPoints,
         allSpawners,
         0.0,
         ball},
        {"a ghosted carrier is passed over",
         true,
         true,
         true,
         {{ball, true}},
         allPoints,
         allSpawners,
         0.0,
         ball},
        {"the capture point holding the ball", false, true, false, {}, allPoints, allSpawners, 0.0, point},
        {"battle-ball: the spawner holding a ball", false, true, false, {}, {}, allSpawners, 0.0, spawner},
        {"battle-ball: a ball due within 6 s",
         false,
         true,
         false,
         {},
         {},
         {{idleSpawner, false}},
         3.0,
         idleSpawner},
        {"battle-ball: a ball due in 6 s is not yet",
         false,
         true,
         false,
         {},
         {},
         {{idleSpawner, false}},
         6.0,
         std::nullopt},
        {"battle-ball: no ball due", false, true, false, {}, {}, {{idleSpawner, false}}, 0.0, std::nullopt},
        {"another mode has no spawners to watch",
         false,
         true,
         false,
         {},
         {},
         allSpawners,
         std::nullopt,
         std::nullopt},
        {"a capture point without the ball is not a holder",
         false,
         true,
         false,
         {},
         {{point, false}},
         {},
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.ally.At = carrier;
        // The ball cam starts before the match is filled in, so `before` is the place the view
        // keeps when the search finds nothing. The single tick below then does the searching.
        r.controller->DoBallCam();
        const engine::Vector3 before = r.controller->PositionCache().Position;
        r.ally.CarryingBomb = c.carrying;
        r.ally.Alive = c.alive;
        r.ally.Ghosted = c.ghosted;
        r.SetBombs(c.bombs);
        r.match->CapturePointSites = c.points;
        r.match->BombSpawnerSites = c.spawners;
        r.match->Info.BombRespawnTimeLeft = c.respawnLeft;
        r.controller->LateTick();
        EXPECT_EQ(r.controller->PositionCache().Position, c.expected.value_or(before));
    }
}

// Each layer is shifted by its speed x the camera's distance from the map centre, added to its own
// position. With the centre at (0, 0) and the camera at (6, -2), the layer of speed 0.5 at (0, -4)
// goes to (3, -5).
TEST(CameraParallaxTest, LayersFollowTheViewByTheirSpeedAndScaleWithItsZoom) {
    engine::Engine engine;
    Rig r;
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    engine::GameObject& root = engine::GameObject::Create("Arena");
    auto& view = root.AddComponent<ArenaView>();
    struct Layer {
        float speed;
        engine::Vector3 at, scale;
    };
    const std::vector<Layer> layers{{0.0f, {1.0f, 2.0f, -3.0f}, {1.0f, 1.0f, 1.0f}},
                                    {0.5f, {0.0f, -4.0f, -2.0f}, {2.0f, 3.0f, 1.0f}},
                                    {1.0f, {5.0f, 5.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}};
    for (const Layer& layer : layers) {
        engine::Transform& t = engine::GameObject::Create("Layer").GetTransform();
        t.SetParent(&root.GetTransform(), false);
        t.SetLocalPosition(layer.at);
        t.SetLocalScale(layer.scale);
        view._parallaxLayers.push_back({&t, layer.speed, {}, {1.0f, 1.0f, 1.0f}});
    }
    auto& follower = root.AddComponent<ArenaParallaxFollower>();
    follower._arena = &view;
    // Deliberately far from the controller's centre, so using this fallback while a camera is
    // attached would put the layers about 100 units off.
    follower._mapCenter = {100.0f, 100.0f};  // the gameplay camera's map centre wins
    auto slot = std::make_shared<GameplayCameraSlot>();
    slot->Attach(*r.controller);
    follower._camera = slot;
    const engine::Vector2 center = r.controller->MapCenter();
    const engine::Vector3 c{6.0f, -2.0f, -10.0f};
    cameraObject.GetTransform().SetPosition(c);
    const float play = r.controller->PlayerZoomLevel();
    for (const float size : {play, 0.5f * play}) {
        SCOPED_TRACE(size);
        camera.orthographicSize = size;
        engine.Step(Frame);
        // The zoom ratio is proportional to the camera's size, so the second pass at half the play
        // size halves it. A layer takes part by its speed: g is 1 at speed 0 and the whole ratio
        // at speed 1.
        const float ratio = CameraController::ZoomScale * size / play;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Layer& layer = layers[i];
            const engine::Transform& t = *view._parallaxLayers[i].Transform;
            const float g = 1.0f + (ratio - 1.0f) * layer.speed;
            EXPECT_NEAR(t.GetLocalPosition().x, (c.x - center.x) * layer.speed + layer.at.x, 1e-4f);
            EXPECT_NEAR(t.GetLocalPosition().y, (c.y - center.y) * layer.speed + layer.at.y, 1e-4f);
            EXPECT_FLOAT_EQ(t.GetLocalPosition().z, layer.at.z) << "the renderer sorts by the depth";
            EXPECT_NEAR(t.GetLocalScale().x, g * layer.scale.x, 1e-4f);
            EXPECT_NEAR(t.GetLocalScale().y, g * layer.scale.y, 1e-4f);
            EXPECT_FLOAT_EQ(t.GetLocalScale().z, layer.scale.z);
            // A layer of speed 0 is compared exactly, not within a tolerance: it must not drift at
            // all, at either zoom.
            if (layer.speed == 0.0f) {
                EXPECT_EQ(t.GetLocalPosition(), layer.at);
                EXPECT_EQ(t.GetLocalScale(), layer.scale);
            }
        }
    }
}

// The third argument makes the play zoom 0. The ratio is a division by that zoom, so there is no
// answer to give and the caller receives none instead of an infinite scale.
TEST(CameraParallaxTest, WithoutAPlayZoomLevelThereIsNoZoomRatioAndOnlyItsOwnCameraLeavesTheSlot) {
    Rig unzoomed(true, 16.0f / 9.0f, Settings(0.3f, 10.0f, 0.0f));
    EXPECT_EQ(unzoomed.controller->ParallaxZoomRatio(5.0f), std::nullopt);
    Rig next;
    GameplayCameraSlot slot;
    EXPECT_EQ(slot.MapBoundsCenter(), std::nullopt) << "no camera, no answers";
    EXPECT_EQ(slot.ParallaxZoomRatio(5.0f), std::nullopt);
    slot.Attach(*unzoomed.controller);
    slot.Attach(*next.controller);  // the next scene's camera came in before the last one went
    // The old camera leaves after the new one has arrived. Detaching has to compare the camera
    // with the one attached; clearing the slot blindly would cut off the new scene's camera.
    slot.Detach(*unzoomed.controller);
    EXPECT_EQ(slot.Attached(), next.controller.get());
    slot.Detach(*next.controller);
    EXPECT_EQ(slot.Attached(), nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test

namespace skyrend::presentation::test {
namespace {

using engine::TouchPhase;

// The new arena differs from the Rig's in both centre and size, so anything kept from the old one
// shows. The player in play is the hard case: he loses his follow target and goes back to
// spectating, but does not gain the right to tap.
TEST(CameraArenaLoadedTest, ANewArenaIsShownWholeFromItsSpawnPointWithItsSpectateAudioRatio) {
    struct Case {
        const char* name;
        bool joined, playing;
    };
    for (const Case c : {Case{"a player in play", true, true}, Case{"a player waiting", true, false},
                         Case{"a pure spectator", false, false}}) {
        SCOPED_TRACE(c.name);
        Rig r(c.joined);
        if (c.playing) {
            r.Spawn();
            r.Run(0.2f);
            ASSERT_EQ(r.controller->State(), CameraState::FollowPlayer);
        }
        // Set away from 0.25 beforehand, so the check below proves that loading the arena writes
        // the ratio.
        r.mirror.RatioZ = 1.0f;
        r.match->ArenaAnswers.ArenaBounds = game::AABB2D{{100.0f, 50.0f}, {30.0f, 15.0f}};
        r.match->CameraSpawn = online::Vector2D{110.0f, 45.0f};
        r.signals.ArenaLoaded->Fire();

        EXPECT_EQ(r.controller->State(), CameraState::Spectate);
        EXPECT_EQ(r.controller->SpectateAllowed(), !c.joined);
        EXPECT_EQ(r.rig.TargetCount(), 0u);
        EXPECT_EQ(r.controller->MapCenter(), (engine::Vector2{100.0f, 50.0f}));
        // The centre plus and minus the half extents: 50 +/- 15 gives 65 and 35, and 100 +/- 30
        // gives 70 and 130.
        const CameraRig::Boundaries& b = r.rig.NumericBoundaries;
        EXPECT_TRUE(b.Enabled);
        EXPECT_EQ((std::vector<float>{b.Top, b.Bottom, b.Left, b.Right}),
                  (std::vector<float>{65.0f, 35.0f, 70.0f, 130.0f}));
        EXPECT_FLOAT_EQ(r.rig.Size(), 30.0f) << "half-height = the arena's height";
        EXPECT_EQ(r.rig.LocalPosition(), (engine::Vector2{110.0f, 45.0f}));
        EXPECT_FLOAT_EQ(r.mirror.RatioZ, 0.25f);
        EXPECT_FLOAT_EQ(r.controller->SpectateAudioRatio(), 0.25f);
        // Spectating, the view stays on the arena (wider than it, so centred) and the listener's depth
        // keeps the arena's ratio.
        r.Run(1.0f);
        // The half-height of 30 shows 60 units of an arena 30 high, so there is no room to move
        // and the view is held at the centre, though the rig was placed at (110, 45).
        EXPECT_EQ(r.rig.ViewCenter(), (engine::Vector2{100.0f, 50.0f}));
        EXPECT_FLOAT_EQ(r.mirror.RatioZ, 0.25f);
        EXPECT_EQ(r.touches->Up.Count() > 0, !c.joined) << "only a pure spectator taps";
    }
}

// The Rig starts on Canyon, so 0.25 is already in place. With no map name it stays and an error is
// logged; a map without an entry in the settings sets it to 0 silently.
TEST(CameraArenaLoadedTest, TheSpectateAudioRatioComesFromTheSessionsMapRecord) {
    struct Case {
        const char* name;
        std::optional<std::string> asset;
        float ratio;
        bool error;
    };
    for (const Case& c : {Case{"no map record: the ratio stays", std::nullopt, 0.25f, true},
                          Case{"an arena without a ratio", std::string("Harbour"), 0.0f, false},
                          Case{"the configured arena", std::string("Canyon"), 0.25f, false}}) {
        SCOPED_TRACE(c.name);
        Rig r;
        // Created after the Rig, so messages from building the controller do not count.
        engine::test::LogCapture log;
        r.match->Info.MapAsset = c.asset;
        r.signals.ArenaLoaded->Fire();
        EXPECT_FLOAT_EQ(r.controller->SpectateAudioRatio(), c.ratio);
        EXPECT_FLOAT_EQ(r.mirror.RatioZ, c.ratio);
        EXPECT_EQ(
            log.Contains(engine::LogType::Error, "Map object was null during InitSpectateModeZoomSetting"),
            c.error);
    }
}

// The second call passes index 0 and so goes in front of the first. The timeline is one second to
// a, half a second held there, one second on to b: 2.5 seconds in total, of which the runs below
// cover 0.5, 1.5 and 2.6.
TEST(CameraCinematicsTest, FliesToEachTargetInTurnHoldsThereAndStaysWhereTheLastEnds) {
    CameraRig rig;
    rig.Zoom(10.0f, 0.0f, CameraEase::InOut);
    FollowPoint a, b;
    a.Position = {10.0f, 0.0f, 0.0f};
    b.Position = {10.0f, 20.0f, 0.0f};
    CameraCinematics cinematic(rig);
    cinematic.AddTarget(b, 1.0f, 0.0f, 4.0f, CameraEase::InOut, {}, {});
    cinematic.AddTarget(a, 1.0f, 0.5f, 6.0f, CameraEase::InOut, {}, {}, 0);
    ASSERT_EQ(cinematic.Targets().size(), 2u);
    ASSERT_EQ(cinematic.Targets()[0].Point, &a) << "inserted in front";
    cinematic.Play();
    const auto run = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) {
            // The cinematic moves first and the rig takes up the result in the same frame; the
            // other way round the view would lag by one frame.
            cinematic.Update(Frame);
            rig.Update(Frame);
        }
    };
    run(0.5f);  // halfway to a: the in-out ease is at half
    EXPECT_NEAR(rig.LocalPosition().x, 5.0f, 0.2f);
    EXPECT_NEAR(rig.Size(), 8.0f, 0.1f);
    run(1.0f);  // at a, holding
    EXPECT_TRUE(cinematic.IsPlaying());
    EXPECT_NEAR(rig.LocalPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(rig.LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(rig.Size(), 6.0f, 1e-3f);
    run(1.1f);  // on to b
    EXPECT_FALSE(cinematic.IsPlaying());
    EXPECT_NEAR(rig.LocalPosition().y, 20.0f, 1e-3f);
    EXPECT_NEAR(rig.Size(), 4.0f, 1e-3f);
    run(1.0f);
    EXPECT_NEAR(rig.LocalPosition().y, 20.0f, 1e-3f) << "the view stays where the flight ended";

    // Clearing the targets during a flight stops it, and playing an empty list does not start one.
    cinematic.Play();
    cinematic.ClearTargets();
    EXPECT_FALSE(cinematic.IsPlaying()) << "nowhere left to go";
    cinematic.Play();
    EXPECT_FALSE(cinematic.IsPlaying());
}

// Two things run over the same half second: the view flies in from the overview, and the depth
// ratio of the listener rises from the arena's 0.25 to 1. With the camera at a depth of -10 the
// listener goes from -2.5 to -10.
TEST(CameraSpawnCinematicTest, TheFlightZoomsToPlaySizeOnTheLivePawnAndTheListenerSinksToTheCamerasDepth) {
    Rig r;
    FollowPoint camera;
    camera.Position = {0.0f, 0.0f, -10.0f};
    r.mirror.SetMirrorTarget(&camera);
    r.mirror.MirrorZ = true;
    EXPECT_FLOAT_EQ(r.mirror.Follow({}).z, -2.5f)
        << "spectating, the listener hears from a quarter of the depth";

    // The plain spawn is skipped on purpose: the ghost change to true comes first, so the flight
    // starts from the overview's size of 40 and not from play size.
    r.signals.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&r.local));
    r.local.At = {12.0f, 3.0f, 0.0f};
    r.local.Raise(online::PawnEventKind::GhostChanged, true);
    ASSERT_EQ(r.controller->State(), CameraState::SpawnCinematic);
    ASSERT_TRUE(r.controller->SpawnCinematicPlaying());
    ASSERT_EQ(r.cinematic.Targets().size(), 1u);
    EXPECT_FLOAT_EQ(r.cinematic.Targets()[0].Zoom, r.controller->PlayerZoomLevel());
    r.Run(Frame);
    EXPECT_EQ(r.cinematic.Targets()[0].Point, &r.controller->PlayerOffset()) << "flies to the live pawn";

    // Halfway through the 0.5 s flight the quintic ease-out has covered 31/32 of the zoom from the
    // overview (40) to play size (8).
    r.Run(0.25f - Frame);
    // The ease at half time is 1 - 0.5^5 = 31/32, so the size is 40 - 31 = 9, with a single unit
    // left to go.
    EXPECT_NEAR(r.rig.Size(), 40.0f - 32.0f * 31.0f / 32.0f, 0.3f);
    EXPECT_GT(r.mirror.RatioZ, 0.25f);
    EXPECT_LT(r.mirror.RatioZ, 1.0f);
    r.Run(0.3f);
    EXPECT_FALSE(r.controller->SpawnCinematicPlaying());
    EXPECT_FLOAT_EQ(r.rig.Size(), r.controller->PlayerZoomLevel());
    EXPECT_NEAR(r.ViewX(), 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.mirror.RatioZ, 1.0f);
    EXPECT_FLOAT_EQ(r.mirror.Follow({}).z, -10.0f);

    // Spectating again, the listener is back at the arena's depth ratio.
    r.signals.SpectateRequestGranted->Fire();
    EXPECT_FLOAT_EQ(r.mirror.RatioZ, 0.25f);
}

// A transition time of 0 must not be used as a divisor. One tick brings the zoom, the position and
// the listener's ratio to their end values.
TEST(CameraSpawnCinematicTest, WithoutATransitionTimeTheFlightAndTheListenersDepthArriveAtOnce) {
    Rig r(true, 16.0f / 9.0f, Settings(0.3f, 10.0f, 8.0f, /*zoomTransition=*/0.0f));
    r.signals.LocalPawnCreated->Fire(static_cast<online::IClientPawn*>(&r.local));
    r.local.At = {-5.0f, 2.0f, 0.0f};
    r.local.Raise(online::PawnEventKind::GhostChanged, true);
    r.Run(Frame);
    EXPECT_FALSE(r.controller->SpawnCinematicPlaying());
    EXPECT_FLOAT_EQ(r.rig.Size(), r.controller->PlayerZoomLevel());
    EXPECT_NEAR(r.ViewX(), -5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.mirror.RatioZ, 1.0f);
}

// A free spectator's fingers on a 1280 x 720 screen, queued on the input system and raised by the touch
// event service, frame by frame.
class CameraSpectatorPanTest : public ::testing::Test {
protected:
    struct Finger {
        int id;
        TouchPhase phase;
        float x, y;
    };
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720, engine::Screen::GetFullScreenMode());
        r.Run(0.1f);
    }
    // The order is that of a frame: fingers are queued, the input system takes them in at the new
    // time, the touch service turns them into events, and the controller ticks last. A finger
    // queued after BeginFrame would not be seen until the next Step.
    void Step(std::initializer_list<Finger> fingers) {
        for (const Finger& f : fingers) r.input.QueueTouch(f.id, f.phase, {f.x, f.y});
        r.clock->Now += Frame;
        r.input.BeginFrame(r.clock->Now);
        r.touchService->Tick(static_cast<float>(r.clock->Now));
        r.controller->LateTick();
    }
    // One finger from (x0, 360) to (x1, 360) and off.
    void Drag(float x0, float x1) {
        Step({{0, TouchPhase::Began, x0, 360.0f}});
        Step({{0, TouchPhase::Moved, x1, 360.0f}});
        Step({{0, TouchPhase::Ended, x1, 360.0f}});
    }
    void Tap(float x, float y) {
        Step({{0, TouchPhase::Began, x, y}});
        Step({{0, TouchPhase::Ended, x, y}});
    }
    // World units per pixel at the present zoom: the full height, twice the size, over 720 pixels.
    // At size 40 it is 0.1111 and at 10 it is 0.0278, so a test has to read it again after a
    // pinch.
    float PerPixel() const { return 2.0f * r.rig.Size() / 720.0f; }

    engine::Engine engine;  // the screen
    Rig r{/*joined=*/false, 16.0f / 9.0f, Settings(), {}, nullptr, /*realTouches=*/true};
};

// Zooming follows the change in the distance between the fingers. From 200 to 400 pixels apart at
// size 40, the size drops by 200 x 0.1111 = 22.2 to about 17.8.
TEST_F(CameraSpectatorPanTest, APinchZoomsBetweenPlaySizeAndTheOverviewAndOneFingerPansWithinTheArena) {
    Step({{0, TouchPhase::Began, 540.0f, 360.0f}, {1, TouchPhase::Began, 740.0f, 360.0f}});
    const float start = r.rig.Size();
    float perPixel = PerPixel();
    Step({{0, TouchPhase::Moved, 440.0f, 360.0f}, {1, TouchPhase::Moved, 840.0f, 360.0f}});
    EXPECT_NEAR(r.rig.Size(), start - 200.0f * perPixel, 1e-3f) << "fingers apart zoom in";
    EXPECT_LT(r.pan.LastZoomAmount(), 0.0f);
    Step({{0, TouchPhase::Moved, 0.0f, 0.0f}, {1, TouchPhase::Moved, 1280.0f, 720.0f}});
    EXPECT_FLOAT_EQ(r.rig.Size(), r.controller->PlayerZoomLevel()) << "no closer than play size";
    // Pinched in, lifted, and pinched in again from wide apart.
    Step({{0, TouchPhase::Moved, 620.0f, 360.0f}, {1, TouchPhase::Moved, 660.0f, 360.0f}});
    Step({{0, TouchPhase::Ended, 620.0f, 360.0f}, {1, TouchPhase::Ended, 660.0f, 360.0f}});
    Step({{0, TouchPhase::Began, 0.0f, 360.0f}, {1, TouchPhase::Began, 1280.0f, 360.0f}});
    // The fingers close from 1280 to 40 pixels, far more than needed, so the limit has to hold the
    // size at 40. They had to be lifted and set down again to get that much travel.
    Step({{0, TouchPhase::Moved, 620.0f, 360.0f}, {1, TouchPhase::Moved, 660.0f, 360.0f}});
    EXPECT_FLOAT_EQ(r.rig.Size(), 40.0f) << "no wider than the overview";
    perPixel = PerPixel();
    // From 40 to 310 pixels apart is 270 x 0.1111 = 30 units, which brings the size to 10, a round
    // number for the panning below.
    Step({{0, TouchPhase::Moved, 485.0f, 360.0f}, {1, TouchPhase::Moved, 795.0f, 360.0f}});
    EXPECT_NEAR(r.rig.Size(), 40.0f - 270.0f * perPixel, 1e-3f);
    ASSERT_NEAR(r.rig.Size(), 10.0f, 1e-3f);
    Step({{0, TouchPhase::Ended, 485.0f, 360.0f}, {1, TouchPhase::Ended, 795.0f, 360.0f}});
    EXPECT_FLOAT_EQ(r.pan.LastZoomAmount(), 0.0f);
    EXPECT_FLOAT_EQ(r.rig.Size(), 10.0f);

    // One finger drags the world with it: right moves the view left.
    ASSERT_EQ(r.rig.ViewCenter(), (engine::Vector2{0.0f, 0.0f}));
    perPixel = PerPixel();
    Drag(640.0f, 740.0f);
    // The world sticks to the finger: 100 pixels to the right at 0.0278 move the view 2.78 units
    // to the left.
    EXPECT_NEAR(r.rig.ViewCenter().x, -100.0f * perPixel, 1e-3f);
    EXPECT_NEAR(r.rig.ViewCenter().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r.rig.Size(), 10.0f) << "one finger does not zoom";
    // Far right: the view stops at the arena's left edge (x -40), and a drag back moves it at once.
    for (int i = 0; i < 4; ++i) Drag(0.0f, 1280.0f);
    // At size 10 the view is 17.78 to each side, so its centre stops at -40 + 17.78 = -22.22.
    const float halfWidth = r.rig.VisibleSize().x * 0.5f;
    EXPECT_NEAR(r.rig.ViewCenter().x, -40.0f + halfWidth, 1e-3f);
    // The four drags went well past the edge. If that surplus were stored, this short drag back
    // would first have to work it off; instead the view moves by the full 2.78 units.
    Drag(1280.0f, 1180.0f);
    EXPECT_NEAR(r.rig.ViewCenter().x, -40.0f + halfWidth + 100.0f * perPixel, 1e-3f);

    // An open menu takes the fingers.
    r.menus->Open = true;
    const engine::Vector2 before = r.rig.ViewCenter();
    Drag(640.0f, 900.0f);
    EXPECT_EQ(r.rig.ViewCenter(), before);
}

// Joining takes the pan control away and the grant has to give it back in working order, so the
// gestures are checked by how far the view moves and not by the flags alone.
TEST_F(CameraSpectatorPanTest, AfterJoiningASpectateGrantPinchesAndPansAgainAndAMenuHoldsThemWhileOpen) {
    FakePawn player{9, 1};  // stands in for the player's facade
    r.match->LocalPlayerView = &player;
    r.signals.PlayerCreated->Fire(static_cast<vireo::IEntityFacade*>(&player));
    ASSERT_FALSE(r.controller->SpectateAllowed());
    r.signals.SpectateRequestGranted->Fire();
    r.Run(0.1f);

    // Fingers pinched `spread` pixels apart, then a one-finger drag: whether the view zoomed in and moved
    // as far as the fingers did.
    const auto gestures = [this](bool work, float spread) {
        // At a spread of 200 the fingers go from 40 to 240 pixels apart, so the size should fall
        // by 200 pixels' worth. The scale is read before the pinch and again before the drag,
        // because the pinch changes it.
        const float size = r.rig.Size();
        const float perPixel = PerPixel();
        const float left = 620.0f - spread * 0.5f, right = 660.0f + spread * 0.5f;
        Step({{0, TouchPhase::Began, 620.0f, 360.0f}, {1, TouchPhase::Began, 660.0f, 360.0f}});
        Step({{0, TouchPhase::Moved, left, 360.0f}, {1, TouchPhase::Moved, right, 360.0f}});
        Step({{0, TouchPhase::Ended, left, 360.0f}, {1, TouchPhase::Ended, right, 360.0f}});
        EXPECT_NEAR(r.rig.Size(), work ? size - spread * perPixel : size, 1e-3f);
        const engine::Vector2 before = r.rig.ViewCenter();
        const float dragPerPixel = PerPixel();
        Drag(640.0f, 740.0f);
        EXPECT_NEAR(r.rig.ViewCenter().x, work ? before.x - 100.0f * dragPerPixel : before.x, 1e-3f);
    };
    {
        SCOPED_TRACE("granted");
        gestures(true, 200.0f);
    }
    {
        SCOPED_TRACE("a menu shown");
        r.menus->Show(input::MenuType::NavigationBar, true);
        gestures(false, 200.0f);
    }
    {
        SCOPED_TRACE("the menu hidden");
        r.menus->Show(input::MenuType::NavigationBar, false);
        // A smaller spread than before: the view is already at 17.78, where 200 pixels are worth
        // 9.88 and would run into the play size of 8. 100 pixels take it to about 12.8, clear of
        // the limit.
        gestures(true, 100.0f);
    }
}

// Forgetting a pilot has to compare him with the one being followed; another pilot's facade going
// away changes nothing. When it is the followed one, the target is removed and panning starts at
// once, with no drag needed to let go first.
TEST_F(CameraSpectatorPanTest, AFollowedPilotWhoseFacadeGoesLeavesTheViewFreeToPan) {
    r.killer.Body = Under(r.rig, 640.0f, 360.0f);
    Tap(640.0f, 360.0f);
    ASSERT_EQ(r.controller->SpectatedPawn(), &r.killer);
    ASSERT_FALSE(r.pan.Panning());
    r.Run(1.5f);
    r.controller->ForgetPawn(&r.ally);
    EXPECT_EQ(r.controller->SpectatedPawn(), &r.killer) << "another pilot's facade";
    EXPECT_FALSE(r.pan.Panning());
    r.controller->ForgetPawn(&r.killer);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
    EXPECT_TRUE(r.pan.Panning());
    EXPECT_EQ(r.rig.TargetCount(), 0u);
    const float perPixel = PerPixel();
    const float before = r.rig.ViewCenter().x;
    Step({{0, TouchPhase::Began, 640.0f, 360.0f}});
    Step({{0, TouchPhase::Moved, 740.0f, 360.0f}});
    EXPECT_NEAR(r.rig.ViewCenter().x, before - 100.0f * perPixel, 1e-3f) << "one finger pans at once";
}

// While a pilot is followed, a drag has to get past 2000 square pixels to let go: 30 pixels are
// 900 and hold, 60 are 3600 and release. The remaining 100 pixels of the same drag then pan the
// view.
TEST_F(CameraSpectatorPanTest, AFollowedPilotHoldsTheViewUntilALongDragAndAPinchKeepsDragsOffUntilItsEnd) {
    r.killer.Body = Under(r.rig, 640.0f, 360.0f);
    Tap(640.0f, 360.0f);
    ASSERT_EQ(r.controller->SpectatedPawn(), &r.killer);
    EXPECT_FALSE(r.pan.Panning());
    r.Run(1.5f);
    const engine::Vector2 held = r.rig.ViewCenter();

    // A short drag neither pans nor lets go; past 2000 square pixels the pilot is let go and the rest of
    // the drag pans.
    Step({{0, TouchPhase::Began, 640.0f, 360.0f}});
    Step({{0, TouchPhase::Moved, 670.0f, 360.0f}});
    EXPECT_EQ(r.controller->SpectatedPawn(), &r.killer);
    EXPECT_EQ(r.rig.ViewCenter(), held);
    Step({{0, TouchPhase::Moved, 700.0f, 360.0f}});
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
    EXPECT_TRUE(r.pan.Panning());
    EXPECT_EQ(r.rig.TargetCount(), 0u);
    const float perPixel = PerPixel();
    const float letGo = r.rig.ViewCenter().x;
    Step({{0, TouchPhase::Moved, 800.0f, 360.0f}});
    EXPECT_NEAR(r.rig.ViewCenter().x, letGo - 100.0f * perPixel, 1e-3f);
    // The pilot is put right under the lifting finger, so the touch-up would pick him again if the
    // long drag did not suppress it.
    r.killer.Body = Under(r.rig, 800.0f, 360.0f);
    Step({{0, TouchPhase::Ended, 800.0f, 360.0f}});
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr) << "the drag's own touch-up picks nothing";

    // Following again, a pinch: until a tenth of a second after its fingers lift, drags cannot let go.
    r.killer.Body = Under(r.rig, 640.0f, 360.0f);
    Tap(640.0f, 360.0f);
    ASSERT_EQ(r.controller->SpectatedPawn(), &r.killer);
    Step({{0, TouchPhase::Began, 400.0f, 360.0f}, {1, TouchPhase::Began, 880.0f, 360.0f}});
    Step({{0, TouchPhase::Moved, 300.0f, 360.0f}, {1, TouchPhase::Moved, 980.0f, 360.0f}});
    Step({{0, TouchPhase::Ended, 300.0f, 360.0f}, {1, TouchPhase::Ended, 980.0f, 360.0f}});
    // Three frames, about 0.05 seconds after the pinch ended, so this drag of 120 pixels falls
    // within the tenth of a second and is ignored. The same drag after another 0.15 seconds lets
    // go of the pilot.
    Drag(640.0f, 760.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), &r.killer) << "within 0.1 s of the pinch";
    r.Run(0.15f);
    Drag(640.0f, 760.0f);
    EXPECT_EQ(r.controller->SpectatedPawn(), nullptr);
}

}  // namespace
}  // namespace skyrend::presentation::test
