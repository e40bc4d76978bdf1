/*
 * Drives the HUD's phase service through the signals it listens to and checks the sequence of
 * phases it fires back. The fixture assigns fakes and fresh signals, registers a recorder and only
 * then calls Initialize. From there a test fires signals for input and calls Tick for time, since
 * the end of the intro and the return to the menus are both noticed on a tick. Phases wanted while
 * the intro plays are held back, so most tests first end the intro through the helpers. Tests that
 * need another match setup build a service of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"
#include "hud/state/GameplayUIStateService.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

using game::GameState;
using S = GameplayUIState;
using online::test::FakeClientService;
using test::FakeIntro;
using test::FakePawn;
using test::FakeSceneLoader;

// Keeps every fired phase in order, so comparing the whole vector also catches a phase that is
// repeated or fired when nothing should be.
struct PhaseRecorder {
    std::vector<S> Fired;
    void On(S state) { Fired.push_back(state); }
};

// The records of perk 0 (a fresh perk's id) and weapon 7.
std::shared_ptr<skyrend::test::FakeVisualData> Records() {
    auto records = std::make_shared<skyrend::test::FakeVisualData>();
    // Ids left out matter too: weapon 9 has no record, which the loadout test relies on to reach
    // the error log.
    records->Add(records->Perks, 0);
    records->Add(records->Weapons, 7);
    return records;
}

class GameplayUIStateServiceTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last: the pawns are components on scene objects and need
    // a running engine.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<FakeIntro> intro = std::make_shared<FakeIntro>();
    std::shared_ptr<FakeClientService> match = std::make_shared<FakeClientService>();
    std::shared_ptr<FakeSceneLoader> loader = std::make_shared<FakeSceneLoader>();
    std::shared_ptr<vireo::MatchmakingContext> matchmaking = std::make_shared<vireo::MatchmakingContext>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    PhaseRecorder phases;
    // Seconds that one Tick is worth in the fixture. At 0.5, a delay of 7 s takes 14 ticks to
    // pass.
    float unscaledDelta = 0.5f;
    GameplayUIStateService service;

    void SetUp() override {
        service.Logger = log;
        service.StateChangedSignal = std::make_shared<GameplayUIStateChangeSignal>();
        service.LocalPawnCreatedSignal = std::make_shared<online::LocalPawnCreatedSignal>();
        service.JoinGameDeniedSignal = std::make_shared<online::JoinRequestDeniedSignal>();
        service.GameStateChangedSignal = std::make_shared<online::GameStateChangedSignal>();
        service.SpectateRequestGrantedSignal = std::make_shared<online::SpectateRequestGrantedSignal>();
        service.SpectateRequestDeniedSignal = std::make_shared<online::SpectateRequestDeniedSignal>();
        service.LoadoutConfirmedSignal = std::make_shared<online::LoadoutConfirmedSignal>();
        service.ShowLoadoutSignal = std::make_shared<GameplayShowLoadoutSignal>();
        service.ShowLoadingScreen = std::make_shared<online::ShowLoadingScreenSignal>();
        service.GameplayActiveSignal = std::make_shared<GameplayActiveSignal>();
        service.SceneLoader = loader;
        service.Match = match;
        service.ModeIntroView = intro;
        service.MatchmakingContext = matchmaking;
        // Replaces the clock, so tests advance time by calling Tick alone, without stepping the
        // engine. The lambda reads the member on each call, so a changed value counts from the
        // next tick.
        service.UnscaledDeltaTime = [this] { return unscaledDelta; };
        // Registered before Initialize, so a phase fired during initialization would be recorded
        // as well.
        service.StateChangedSignal->Register(&phases, &PhaseRecorder::On);
        service.Initialize();
    }
    void TearDown() override { service.Dispose(); }

    void AnnouncePawn(FakePawn& pawn) { service.LocalPawnCreatedSignal->Fire(&pawn); }
    void Round(GameState state) { service.GameStateChangedSignal->Fire(state); }
    void EndIntro() {
        // Clearing the flag notifies nobody; the service finds out on the Tick that follows. That
        // tick also spends unscaledDelta, which counts towards a return already running.
        intro->Playing = false;
        service.Tick();
    }
    // Enters normal play past the intro.
    FakePawn& Spawned() {
        FakePawn& pawn = test::MakePawn();
        AnnouncePawn(pawn);
        EndIntro();
        // Drops the intro and the phase entered after it, so a test compares just what it causes
        // itself.
        phases.Fired.clear();
        return pawn;
    }
    // Ticks until the loader is asked; the unscaled seconds that passed before the request.
    float SecondsUntilMenus(int maxTicks = 40) {
        float elapsed = 0.0f;
        for (int i = 0; i < maxTicks && loader->Loads.empty(); ++i) {
            service.Tick();
            // The tick that makes the request is left out: with 0.5 s ticks and 4.5 s to go, nine
            // ticks add up to 4.5 and the tenth asks the loader. The tick limit ends the loop if
            // no request comes.
            if (loader->Loads.empty()) elapsed += unscaledDelta;
        }
        return elapsed;
    }
};

// The trigger is the loading screen going away: showing it fires no phase, hiding it fires the
// first one. Practice and a restored match go straight to Pending, while a public match gets the
// intro in its place.
TEST_F(GameplayUIStateServiceTest, TheFirstChangePlaysTheIntroOnceExceptInPracticeOrARestoredMatch) {
    struct Case {
        const char* name;
        bool practice;
        bool restored;
        std::vector<S> firstFired;
        int shows;
    };
    const std::vector<Case> cases = {
        {"public match", false, false, {S::Intro}, 1},
        {"practice", true, false, {S::Pending}, 0},
        {"restored ticket", false, true, {S::Pending}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, because the intro plays once per service and an earlier
        // case would use it up.
        GameplayUIStateService fresh;
        PhaseRecorder recorder;
        auto freshIntro = std::make_shared<FakeIntro>();
        auto freshMatch = std::make_shared<FakeClientService>();
        freshMatch->Info.HasGameMode = true;
        freshMatch->Info.IsPractice = c.practice;
        auto context = std::make_shared<vireo::MatchmakingContext>();
        context->IsMatchRestored = c.restored;
        // Just the signals this path touches are assigned; the others keep their defaults.
        fresh.StateChangedSignal = std::make_shared<GameplayUIStateChangeSignal>();
        fresh.StateChangedSignal->Register(&recorder, &PhaseRecorder::On);
        fresh.ShowLoadingScreen = std::make_shared<online::ShowLoadingScreenSignal>();
        fresh.ModeIntroView = freshIntro;
        fresh.Match = freshMatch;
        fresh.MatchmakingContext = context;
        fresh.Initialize();

        fresh.ShowLoadingScreen->Fire(true);
        EXPECT_TRUE(recorder.Fired.empty());
        fresh.ShowLoadingScreen->Fire(false);
        EXPECT_EQ(recorder.Fired, c.firstFired);
        EXPECT_EQ(freshIntro->Shows, c.shows);
        fresh.Dispose();
    }
}

// Four targets arrive during the intro: Ghosted from the pawn, then a granted spectate request, a
// denied join and the loadout. Each replaces the one before, so SelectLoadout is entered and the
// other three are never fired.
TEST_F(GameplayUIStateServiceTest, OnlyTheLastTargetDeferredDuringTheIntroIsEntered) {
    FakePawn& pawn = test::MakePawn();
    // Set directly and before the announcement, so the service has to read it from the pawn; no
    // ghost event is raised.
    pawn.Ghosted = true;
    AnnouncePawn(pawn);  // starts the intro, Ghosted waits
    service.SpectateRequestGrantedSignal->Fire();
    service.JoinGameDeniedSignal->Fire(game::JoinGameStatus{});
    service.ShowLoadoutSignal->Fire();
    service.Tick();  // still playing
    EXPECT_EQ(service.State(), S::Intro);

    EndIntro();
    EXPECT_EQ(phases.Fired, (std::vector<S>{S::Intro, S::SelectLoadout}));
    EXPECT_EQ(intro->Shows, 1);
}

TEST_F(GameplayUIStateServiceTest, AnIntroEndingWithoutATargetLeavesNoPhaseAndFiresNothing) {
    // Even a change to None starts the intro, but it leaves no phase to enter afterwards.
    service.ChangeUIState(S::None);
    EndIntro();
    EXPECT_EQ(service.State(), S::None);
    EXPECT_EQ(phases.Fired, (std::vector<S>{S::Intro}));
}

TEST_F(GameplayUIStateServiceTest, DeathAndTheRoundStateFollowTheLifeOfTheLocalPawn) {
    FakePawn& pawn = Spawned();
    pawn.SetGhosted(true);
    pawn.Die();  // no Dead while ghosted
    EXPECT_EQ(service.State(), S::Ghosted);

    // Alive is restored by hand, which raises no event, so the return to Spawned comes from the
    // ghost change alone.
    pawn.Alive = true;
    pawn.SetGhosted(false);
    pawn.Die();
    Round(GameState::Progress);  // a dead player stays on the death screen
    Round(GameState::Overtime);
    EXPECT_EQ(service.State(), S::Dead);
    // Unlike Progress and Overtime, SuddenDeath does move a dead player on, to SelectLoadout.
    // Showing the loading screen next adds no phase.
    Round(GameState::SuddenDeath);  // the pawn is still dead
    service.ShowLoadingScreen->Fire(true);
    EXPECT_EQ(phases.Fired, (std::vector<S>{S::Ghosted, S::Spawned, S::Dead, S::SelectLoadout}));

    Round(GameState::Starting);  // no rule
    // Skirmish also leads to SelectLoadout, which is already the current phase, so the count stays
    // at four.
    Round(GameState::Skirmish);  // the same phase again fires nothing
    EXPECT_EQ(phases.Fired.size(), 4u);
}

// The delay depends on survival, the screen on the pawn and the kind of session. The last case is
// a custom game too, yet without its pawn it goes to Home, so the missing pawn outranks the
// session.
TEST_F(GameplayUIStateServiceTest, RoundOverIsFinalAndReturnsToTheMenusAfterItsDelayOfUnscaledTime) {
    struct Case {
        const char* name;
        bool survival;
        bool custom;
        bool pawnPresent;
        float delay;
        vireo::ScreenId screen;
    };
    const std::vector<Case> cases = {
        {"public match", false, false, true, 7.0f, vireo::ScreenId::EndOfRoundShowcase},
        {"custom game", false, true, true, 7.0f, vireo::ScreenId::EndRoundRewards},
        {"survival", true, false, true, 4.0f, vireo::ScreenId::EndOfRoundShowcase},
        {"pawn destroyed", false, true, false, 7.0f, vireo::ScreenId::Home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayUIStateService fresh;
        auto freshLoader = std::make_shared<FakeSceneLoader>();
        auto freshMatch = std::make_shared<FakeClientService>();
        freshMatch->Info.HasGameMode = true;
        freshMatch->Info.IsPractice = true;  // no intro
        freshMatch->Info.IsSurvival = c.survival;
        freshMatch->Info.IsCustomSession = c.custom;
        std::vector<bool> active;
        struct ActiveRecorder {
            std::vector<bool>* Out;
            void On(bool a) { Out->push_back(a); }
        } activeRecorder{&active};
        fresh.LocalPawnCreatedSignal = std::make_shared<online::LocalPawnCreatedSignal>();
        fresh.GameStateChangedSignal = std::make_shared<online::GameStateChangedSignal>();
        fresh.SpectateRequestGrantedSignal = std::make_shared<online::SpectateRequestGrantedSignal>();
        fresh.GameplayActiveSignal = std::make_shared<GameplayActiveSignal>();
        fresh.GameplayActiveSignal->Register(&activeRecorder, &ActiveRecorder::On);
        fresh.SceneLoader = freshLoader;
        fresh.Match = freshMatch;
        fresh.Initialize();  // the engine's own unscaled clock

        FakePawn& pawn = test::MakePawn();
        fresh.LocalPawnCreatedSignal->Fire(&pawn);
        fresh.GameStateChangedSignal->Fire(GameState::GameOver);
        EXPECT_EQ(fresh.State(), S::RoundOver);
        // Entering RoundOver announces inactive gameplay exactly once, and the spawn before it
        // announced nothing.
        EXPECT_EQ(active, std::vector<bool>{false});
        // Either signal would change the phase earlier in a match; after RoundOver both are
        // ignored.
        fresh.SpectateRequestGrantedSignal->Fire();
        fresh.GameStateChangedSignal->Fire(GameState::Skirmish);
        EXPECT_EQ(fresh.State(), S::RoundOver);
        // Destroyed after RoundOver was entered, and the screen still changes to Home: it is
        // picked when the menus are requested, not when the round ends.
        if (!c.pawnPresent) engine::Object::Destroy(pawn.GetGameObject());

        // With a scale of 0 scaled time stands still, so the loop can reach the delay only through
        // unscaled time.
        engine::Time::SetTimeScale(0.0f);  // a paused game still leaves
        float elapsed = 0.0f;
        for (int i = 0; i < 40 && freshLoader->Loads.empty(); ++i) {
            // Step comes before Tick because this service reads the engine's clock, which Step
            // advances. For 7 s, 28 rounds of 0.25 s pass and the 29th makes the request; for 4 s
            // it is the 17th.
            engine->Step(0.25f);
            fresh.Tick();
            if (freshLoader->Loads.empty()) elapsed += 0.25f;
        }
        EXPECT_FLOAT_EQ(elapsed, c.delay);
        EXPECT_EQ(freshLoader->Loads, std::vector<vireo::ScreenId>{c.screen});
        // The time scale is static, so it would carry over into the next case and other tests.
        engine::Time::SetTimeScale(1.0f);
        engine->Step(0.25f);
        fresh.Dispose();
    }
}

TEST_F(GameplayUIStateServiceTest, TheReturnWaitsForABusyLoaderAndIsNotRepeatedOnceLoading) {
    Spawned();
    Round(GameState::GameOver);
    loader->Loading = true;  // another load is running
    // 20 ticks of 0.5 s are 10 s, well past the 7 s delay, so only the busy loader holds the
    // request back.
    for (int i = 0; i < 20; ++i) service.Tick();
    EXPECT_TRUE(loader->Loads.empty());
    loader->Loading = false;
    service.Tick();
    // The fake loader reports loading as soon as it is asked, so this second tick must not ask
    // again.
    service.Tick();
    EXPECT_EQ(loader->Loads, std::vector<vireo::ScreenId>{vireo::ScreenId::EndOfRoundShowcase});
}

TEST_F(GameplayUIStateServiceTest, GameOverDuringTheIntroCountsTheReturnFromTheGameOver) {
    AnnouncePawn(test::MakePawn());
    // Half a second of intro before the game over, which must not count; if it did, 4 s would
    // remain below instead of 4.5.
    service.Tick();
    Round(GameState::GameOver);                  // deferred
    for (int i = 0; i < 4; ++i) service.Tick();  // the intro plays 2 s more
    EndIntro();
    EXPECT_EQ(phases.Fired, (std::vector<S>{S::Intro, S::RoundOver}));
    // Four ticks and the one in EndIntro make 2.5 s since the game over, although RoundOver itself
    // was entered only at the end of them.
    EXPECT_FLOAT_EQ(SecondsUntilMenus(), 7.0f - 2.5f);
}

TEST_F(GameplayUIStateServiceTest, ALocalPawnWithAPerkAnnouncesItsIconThenItsData) {
    auto visual = Records();
    service.VisualDataService = visual;
    service.SetPerkIconSignal = std::make_shared<SetPerkIconSignal>();
    service.PerkDataSignal = std::make_shared<UpdatePerkDataSignal>();
    struct Order {
        std::vector<std::string> Seen;
        // Addresses are kept rather than values, so the test proves that the very record and the
        // pawn's own perk are passed on.
        const void* Icon = nullptr;
        const void* Data = nullptr;
        void OnIcon(std::shared_ptr<const app::PerkVisualData> p) {
            Seen.push_back("icon");
            Icon = p.get();
        }
        void OnData(std::shared_ptr<const data::Perk> p) {
            Seen.push_back("data");
            Data = p.get();
        }
    } order;
    service.SetPerkIconSignal->Register(&order, &Order::OnIcon);
    service.PerkDataSignal->Register(&order, &Order::OnData);

    FakePawn& plain = test::MakePawn();
    AnnouncePawn(plain);
    EXPECT_TRUE(order.Seen.empty());
    FakePawn& withPerk = test::MakePawn();
    // A default perk has id 0, which matches the perk record added by Records.
    withPerk.EquippedPerk = std::make_shared<data::Perk>();
    AnnouncePawn(withPerk);
    EXPECT_EQ(order.Seen, (std::vector<std::string>{"icon", "data"}));
    EXPECT_EQ(order.Icon, visual->GetPerk(0));
    EXPECT_EQ(order.Data, withPerk.EquippedPerk.get());
}

TEST_F(GameplayUIStateServiceTest, AConfirmedLoadoutShowsItsWeaponOrLogsAMissingOne) {
    service.VisualDataService = Records();
    service.UpdateWeaponImageSignal = std::make_shared<UpdateWeaponImageSignal>();
    struct Images {
        std::vector<bool> Primary;
        void On(bool p, std::shared_ptr<const app::WeaponVisualData>) { Primary.push_back(p); }
    } images;
    service.UpdateWeaponImageSignal->Register(&images, &Images::On);

    service.LoadoutConfirmedSignal->Fire(7, false);
    // Id 0 stands for no weapon: it sends no image and, unlike the unknown id 9, logs nothing.
    service.LoadoutConfirmedSignal->Fire(0, true);
    EXPECT_EQ(log->Entries().size(), 0u);
    service.LoadoutConfirmedSignal->Fire(9, true);
    EXPECT_EQ(images.Primary, std::vector<bool>{false});
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "weaponData could not be found 9"), 1);
    // Confirming a loadout only updates the weapon image; it neither changes the phase nor starts
    // the intro.
    EXPECT_EQ(service.State(), S::None);
}

}  // namespace
}  // namespace skyrend::hud
