// The round state bar and the survival bar: the clock's back-step filter, the score routing of team and
// free-for-all matches, the round-over banner, and the survival bar's waves, enemy marks, variants and base
// health with its damage trail and warning pulse.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "hud/roundstate/RoundClock.h"
#include "hud/roundstate/RoundStateBarView.h"
#include "hud/roundstate/RoundStateInstaller.h"
#include "hud/roundstate/SurvivalStateBarView.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/AnimatorTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud {
namespace {

using game::GameState;
using game::GameTeam;

// The wave title takes two values, the number and the type, so a boss in the fifth wave reads
// "Wave 5: Boss".
constexpr const char* Catalogue =
    "@language en\n"
    "outro.alphawins = Alpha wins\n"
    "outro.bravowins = Bravo wins\n"
    "outro.draw = Draw\n"
    "countdown.roundover = Round over\n"
    "game.survivalwavenumber = Wave {[0]}\n"
    "game.survivalwavestarttitle2 = Wave {[0]}: {[1]}\n"
    "game.survivalboss = Boss\n"
    "game.survivalhorde = Horde\n"
    "mutators/variant.Incendiary = Incendiary\n"
    "mutators/variant.Gooey = Gooey\n"
    "mutators/variant.Speedy = Speedy\n"
    "mutators/variant.Stunning = Stunning\n";

// Counts Show calls apart from the titles, so a test can tell a banner that was only prepared from
// one that was also displayed.
struct FakeBanner final : ITeamCountdown {
    std::vector<std::string> Titles;
    std::vector<bool> Friendly;
    int Shows = 0;
    void Init(std::string title, std::string, bool isFriendly, bool) override {
        Titles.push_back(std::move(title));
        Friendly.push_back(isFriendly);
    }
    void Show() override { ++Shows; }
    bool IsPlaying() const override { return false; }
};

TEST(RoundClockTest, AOneSecondStepBackAfterAOneSecondStepIsNeverShown) {
    struct Case {
        std::vector<double> Times;
        std::vector<std::int32_t> Shown;  // the seconds on the clock after each time
    };
    // Each row runs on a fresh clock. In the first one the third time, 10, would take back the
    // step from 10 to 9 just made, so 9 stays up, and the fourth time agrees with it. In the last
    // row 64.5 rounds up and still shows 65.
    const std::vector<Case> cases{
        {{10.0, 9.0, 10.0, 9.0}, {10, 9, 9, 9}},
        {{10.0, 9.0, 8.0}, {10, 9, 8}},
        // Rounded up: 9.2 seconds left still show 10; a jump of more than a second is always shown.
        {{9.2, 8.7, 11.0}, {10, 9, 11}},
        {{65.0, 64.5, 64.0}, {65, 65, 64}},
    };
    for (const Case& c : cases) {
        RoundClock clock{-1};
        std::int32_t onClock = -1;
        std::vector<std::int32_t> shown;
        for (double t : c.Times) {
            // Step returns no value when the display should stay as it is, so the last shown
            // second is carried forward just as a label would keep its text.
            onClock = clock.Step(t).value_or(onClock);
            shown.push_back(onClock);
        }
        EXPECT_EQ(shown, c.Shown) << ::testing::PrintToString(c.Times);
    }
    // Forgetting the step (a round state change) lets the next one-second step through either way.
    RoundClock clock{-1};
    ASSERT_EQ(clock.Step(10.0), 10);
    ASSERT_EQ(clock.Step(9.0), 9);
    // Without this call the next 10 would be swallowed, as in the first row of the table above.
    clock.ForgetStep();
    EXPECT_EQ(clock.Step(10.0), 10);
}

TEST(RoundClockTest, ATimeThatIsNotANumberKeepsTheClockAndOneOutOfRangeIsHeldWithinIt) {
    constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Time;
        std::optional<std::int32_t> Shown;
    };
    // Converting a double that does not fit into an integer is undefined in C++, so the time has
    // to be brought into range before the conversion. Values too large end at MaxSeconds and
    // values too small at -1, while a time that is not a number yields nothing and leaves the
    // clock alone.
    const std::vector<Case> cases{
        {Nan, std::nullopt}, {1.0e30, RoundClock::MaxSeconds}, {Inf, RoundClock::MaxSeconds}, {-1.0e30, -1},
        {-Inf, -1},
    };
    for (const Case& c : cases) {
        // Starts at 5, which differs from both ends of the range, so reaching either end is a real
        // change.
        RoundClock clock{5};
        EXPECT_EQ(clock.Step(c.Time), c.Shown) << c.Time;
    }
}

// The match, catalogue and banner shared by the two bar fixtures below. Each of them calls this
// SetUp first, changes the match if it needs to, and only then builds and initialises its bar.
class RoundBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(package.LoadLanguage(Catalogue, "t").Ok());
        scores->Info.InRoom = true;
        scores->Info.State = GameState::Skirmish;
        // Makes rounds 1 and 2 breaks between rounds, while round 3 is the end of the match.
        scores->Info.MaxRounds = 3;
        // Puts Team2 on the friendly side and Team1 on the enemy side.
        scores->Info.LocalPlayerTeam = GameTeam::Team2;
    }

    // Adds an animator with the single trigger Add to the label's own object, so a test can read
    // whether the score effect was asked for.
    engine::Animator& AnimatorOn(engine::ui::Text& label) {
        auto& animator = label.GetGameObject().AddComponent<engine::Animator>();
        animator.SetController(
            skyrend::test::ControllerWith({{"Add", engine::AnimatorParameterType::Trigger}}));
        return animator;
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    localization::LocalizationPackage package;
    Loc::PackageScope scope{package};
    engine::GameObject& hud = engine::GameObject::Create("hud");
    std::shared_ptr<online::test::FakeClientService> scores =
        std::make_shared<online::test::FakeClientService>();
    FakeBanner banner;
};

class RoundStateBarTest : public RoundBarTest {
protected:
    void SetUp() override {
        RoundBarTest::SetUp();
        bar = BuildTeamDeathmatchBar(hud);
        ASSERT_NE(bar, nullptr);
        bar->Match = scores;
        bar->TeamCountdown = &banner;
        // Attached between building and Initialize, so the bar has both animators from its first
        // update on.
        bar->FriendlyScoreAnimator = &AnimatorOn(*bar->FriendlyScore);
        bar->EnemyScoreAnimator = &AnimatorOn(*bar->EnemyScore);
        bar->Initialize();
    }
    void TearDown() override { bar->Dispose(); }

    RoundStateBarView* bar = nullptr;
};

TEST_F(RoundStateBarTest, TeamScoresLandOnTheLocalTeamsSideAndOnlyARiseAdds) {
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf()) << "hidden before the round runs";
    bar->OnGameStateChanged(GameState::Progress);
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());

    // Team2 is the local team, so its 4 belongs on the friendly side and Team1's 2 on the enemy
    // side.
    bar->OnTeamScoreChanged(GameTeam::Team2, 4);
    bar->OnTeamScoreChanged(GameTeam::Team1, 2);
    EXPECT_EQ(bar->FriendlyScore->GetText(), "4");
    EXPECT_EQ(bar->EnemyScore->GetText(), "2");
    // The engine is not stepped in this test, so nothing uses up the trigger and it can still be
    // read as set.
    EXPECT_TRUE(bar->FriendlyScoreAnimator->GetBool("Add"));
    // Cleared by hand so that the check after the lower score sees only what that score did.
    bar->FriendlyScoreAnimator->ResetTrigger("Add");
    bar->OnTeamScoreChanged(GameTeam::Team2, 3);
    EXPECT_EQ(bar->FriendlyScore->GetText(), "3");
    EXPECT_FALSE(bar->FriendlyScoreAnimator->GetBool("Add")) << "a lower score is written without the effect";

    // Outside team modes every team score is the player's own.
    scores->Info.IsTeamBased = false;
    // Team1 would be the enemy in a team match. Now its 7 lands on the friendly side, so the mode
    // is looked up when the score arrives.
    bar->OnTeamScoreChanged(GameTeam::Team1, 7);
    EXPECT_EQ(bar->FriendlyScore->GetText(), "7");

    // Entering Starting clears both sides while hidden.
    bar->OnGameStateChanged(GameState::Starting);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    EXPECT_EQ(bar->FriendlyScore->GetText(), "0");
    EXPECT_EQ(bar->EnemyScore->GetText(), "0");
}

TEST_F(RoundStateBarTest, FreeForAllScoresFollowThePawnsAfterADeathAndASideWithoutAPawnKeepsItsText) {
    // The kill scores count kills less suicides, the local player's and the best of the others.
    game::PlayerEntity local, rival, trailing;
    // Fresh pawns: a pooled one may come back marked destroyed by an earlier match.
    auto localPawn = std::make_unique<game::PawnEntity>();
    auto rivalPawn = std::make_unique<game::PawnEntity>();
    // Worked out, the local player stands at 3, the rival at 6 less 1 suicide, which is 5, and the
    // trailing player at 2. The best of the others is therefore 5.
    local.Kills = 3;
    local.Control(localPawn.get());
    rival.Kills = 6;
    rival.Suicides = 1;
    rival.Control(rivalPawn.get());
    trailing.Kills = 2;  // no pawn, and behind
    scores->Info.IsTeamBased = false;
    scores->Local = &local;
    scores->PlayerList = {&trailing, &local, &rival};
    bar->OnGameplayUIStateChanged(GameplayUIState::Spawned);
    EXPECT_EQ(bar->FriendlyScore->GetText(), "0") << "nothing asked for a recount yet";
    // A recount takes two steps in this test: an event, here the change to Intro and later a
    // death, and then UpdateFreeForAll, which brings the labels up to date.
    bar->OnGameplayUIStateChanged(GameplayUIState::Intro);
    bar->UpdateFreeForAll();
    EXPECT_EQ(bar->FriendlyScore->GetText(), "3");
    EXPECT_EQ(bar->EnemyScore->GetText(), "5");

    local.Kills = 4;
    // The trailing player never had a pawn, so after this no one but the local player has one. The
    // enemy side then keeps its text while the friendly side moves on to 4.
    rival.EndControl();  // no other pawn
    bar->OnPawnKilled(nullptr, nullptr, {});
    bar->UpdateFreeForAll();
    EXPECT_EQ(bar->FriendlyScore->GetText(), "4");
    EXPECT_EQ(bar->EnemyScore->GetText(), "5");
}

TEST_F(RoundStateBarTest, ARoundChangeBetweenRoundsAnnouncesTheResultAndOtherRoundChangesDoNot) {
    struct Case {
        GameState State;
        std::int32_t Round, TeamOne, TeamTwo;
        std::vector<std::string> Titles;
    };
    // A result is announced only in the Starting state and for a round above 0 and below the
    // maximum of 3. The two scores pick the text: 3 to 1 gives alpha, 1 to 3 bravo, and 3 to 3 a
    // draw.
    const std::vector<Case> cases{
        {GameState::Starting, 1, 3, 1, {"Alpha wins"}},
        {GameState::Starting, 2, 1, 3, {"Bravo wins"}},
        {GameState::Starting, 1, 3, 3, {"Draw"}},
        {GameState::Progress, 1, 3, 1, {}},
        {GameState::Starting, 0, 3, 1, {}},
        {GameState::Starting, 3, 3, 1, {}},  // the last round
    };
    for (const Case& c : cases) {
        // Emptied by assignment and not replaced, because the bar holds a pointer to this very
        // object.
        banner = FakeBanner{};
        scores->Info.Team1Score = c.TeamOne;
        scores->Info.Team2Score = c.TeamTwo;
        // The state is set before the round, since the round change is judged by the state the bar
        // is in.
        bar->OnGameStateChanged(c.State);
        bar->OnRoundChanged(c.Round);
        EXPECT_EQ(banner.Titles, c.Titles) << c.Round;
        // Every prepared banner must also be shown exactly once, and a case without a title must
        // not show one.
        EXPECT_EQ(banner.Shows, static_cast<int>(c.Titles.size()));
        EXPECT_EQ(banner.Friendly, std::vector<bool>(c.Titles.size(), true)) << "always the friendly variant";
    }
}

TEST_F(RoundStateBarTest, TheClockIsGreyWhileTheTimerIsStopped) {
    // 61 seconds are one minute and one second, and the seconds are padded to two digits.
    bar->OnGameTimerChanged(61.0);
    EXPECT_EQ(bar->ClockText->GetText(), "1:01");
    bar->OnTimerStoppedChanged(true);
    EXPECT_EQ(bar->ClockText->color, RoundClock::StoppedColour);
    bar->OnTimerStoppedChanged(false);
    EXPECT_EQ(bar->ClockText->color, engine::Color::White());
}

class SurvivalStateBarTest : public RoundBarTest {
protected:
    void SetUp() override {
        RoundBarTest::SetUp();
        // The state and the wave are set ahead of Initialize, which takes its first values from
        // them.
        scores->Info.State = GameState::Progress;
        scores->Info.Wave = 0;
        bar = BuildSurvivalBar(hud);
        ASSERT_NE(bar, nullptr);
        bar->Match = scores;
        bar->TeamCountdown = &banner;
        // Lets the damage trail run its full length in one second, so Advance(0.5f) is exactly
        // half of it.
        bar->TPerSecond = 1.0f;
        bar->Initialize();
    }
    void TearDown() override { bar->Dispose(); }

    int VisibleMarks() const {
        int count = 0;
        for (const engine::Animator* mark : bar->EnemyBars) count += mark->GetBool("Visible") ? 1 : 0;
        return count;
    }

    SurvivalStateBarView* bar = nullptr;
};

TEST_F(SurvivalStateBarTest, ANewWaveAnnouncesItsTypeByTheWaveNumberModuloFive) {
    EXPECT_TRUE(banner.Titles.empty()) << "the first wave has no banner";
    // Waves count from zero inside and from one on screen, so the stored wave 0 reads "Wave 1".
    EXPECT_EQ(bar->WaveNumber->GetText(), "Wave 1");
    // A wave whose remainder by five is 4 is a boss: 4, 9 and 14, shown as 5, 10 and 15. The waves
    // 1, 2 and 3 leave other remainders and are hordes.
    for (std::int32_t wave : {1, 2, 3, 4, 9, 14}) bar->OnWaveChanged(wave);
    EXPECT_EQ(banner.Titles, (std::vector<std::string>{"Wave 2: Horde", "Wave 3: Horde", "Wave 4: Horde",
                                                       "Wave 5: Boss", "Wave 10: Boss", "Wave 15: Boss"}));
    EXPECT_EQ(bar->WaveNumber->GetText(), "Wave 15");

    // During the game over a wave change changes nothing, not even the stored wave.
    scores->Info.State = GameState::GameOver;
    bar->OnWaveChanged(15);
    scores->Info.State = GameState::Progress;
    EXPECT_EQ(bar->WaveNumber->GetText(), "Wave 15");
    // Had the call during the game over stored 15, this one would bring nothing new and the count
    // would stay at six.
    bar->OnWaveChanged(15);
    EXPECT_EQ(banner.Titles.size(), 7u) << "15 is still new";
}

TEST_F(SurvivalStateBarTest, EnemyMarksShowTheEnemiesLeftAndVariantsAreNamedInFlagOrder) {
    bar->OnEnemiesLeftChanged(3);
    EXPECT_EQ(VisibleMarks(), 3);
    // The right number is not enough: it must be the first three marks, so they fill from the
    // front.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bar->EnemyBars[static_cast<std::size_t>(i)]->GetBool("Visible"));
    bar->OnEnemiesLeftChanged(0);
    EXPECT_EQ(VisibleMarks(), 0);

    // The flags are given in the opposite order on purpose. The names come out in a fixed order,
    // parted by two spaces, however the flags were combined.
    bar->OnWaveVariantsChanged(game::WaveVariant::Stunning | game::WaveVariant::Goo);
    EXPECT_EQ(bar->VariantLabel->GetText(), "Gooey  Stunning");
    bar->OnWaveVariantsChanged(game::WaveVariant::None);
    EXPECT_EQ(bar->VariantLabel->GetText(), "");
}

TEST_F(SurvivalStateBarTest, DamageRunsATrailDownToTheNewHealthAndHealingShowsNone) {
    EXPECT_FALSE(bar->HealthBarObject->ActiveSelf()) << "hidden until the first health";
    bar->SetHealth(60, 100);
    EXPECT_TRUE(bar->HealthBarObject->ActiveSelf());
    EXPECT_EQ(bar->HealthText->GetText(), "60/100");
    EXPECT_FLOAT_EQ(bar->HealthSlider->value(), 0.6f);

    // The health bar drops to 0.4 at once, while the trail covers the distance from 0.6 over one
    // second: 0.5 at the half, 0.4 at the end. The next advance then resets it to 0.
    bar->SetHealth(40, 100);
    EXPECT_FLOAT_EQ(bar->HealthSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(bar->TweenSlider->value(), 0.6f) << "the trail starts at the old health";
    bar->Advance(0.5f);
    EXPECT_FLOAT_EQ(bar->TweenSlider->value(), 0.5f);
    bar->Advance(0.5f);
    EXPECT_FLOAT_EQ(bar->TweenSlider->value(), 0.4f);
    bar->Advance(0.1f);
    EXPECT_FLOAT_EQ(bar->TweenSlider->value(), 0.0f) << "a finished trail is cleared";

    // A rise from 40 to 60 starts no trail, so the trail slider stays at the 0 it was reset to.
    bar->SetHealth(60, 100);
    EXPECT_FLOAT_EQ(bar->HealthSlider->value(), 0.6f) << "healing fills the bar at once";
    bar->Advance(0.1f);
    EXPECT_FLOAT_EQ(bar->TweenSlider->value(), 0.0f);

    // The fill is health divided by maximum, which has no value for a maximum of 0, so the earlier
    // text must remain.
    bar->SetHealth(10, 0);
    EXPECT_EQ(bar->HealthText->GetText(), "60/100") << "a zero maximum is refused";
}

TEST_F(SurvivalStateBarTest, TheWarningPulsesWhileEnemiesEnterOrTheBaseIsAtOneHealth) {
    // Far above 1, so any pulse in the first half comes from the entering enemies alone.
    bar->SetHealth(50, 100);
    bar->OnEnemyEntering(true);
    EXPECT_FLOAT_EQ(bar->WarningBarImage->color.a, 1.0f);
    bar->Advance(0.2f);
    EXPECT_LT(bar->WarningBarImage->color.a, 1.0f);
    // When the last reason ends, the warning is cleared at once and does not fade out.
    bar->OnEnemyEntering(false);
    EXPECT_FLOAT_EQ(bar->WarningBarImage->color.a, 0.0f);
    bar->Advance(0.2f);
    EXPECT_FLOAT_EQ(bar->WarningBarImage->color.a, 0.0f) << "no pulse without a reason";

    bar->SetHealth(1, 100);
    // Raised by hand because the warning was at 0, where a check for less than 1 would pass
    // without any pulse.
    bar->WarningBarImage->color.a = 1.0f;
    bar->Advance(0.2f);
    EXPECT_LT(bar->WarningBarImage->color.a, 1.0f) << "a base at 1 pulses on its own";
}

}  // namespace
}  // namespace skyrend::hud
