// The pawn view's status effects: each state flag's look on the effects animator and its looping sound,
// the weapons' status looks under invisibility, the carried bomb, shields, the kill-streak glow, bounties,
// the auto-aim marker, and the ghost a player sees while a pawn waits to enter play.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "effects/JetpackEffect.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "presentation/pawns/PawnViewRig.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/pawns/PublishedPilots.h"
#include "presentation/pawns/StatusEffects.h"
#include "presentation/world/BombFacade.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

using skyrend::test::RecordingSounds;

// A weapon that remembers its status looks.
class StatusWeapon final : public IPawnWeapon {
public:
    // These mirror the last call each setter received, so a test reads the look as it stands now
    // and not whether it was ever different.
    bool DoubleDamage = false, DoubleDamageInvisible = false, TriggerHappy = false, Tinted = false;
    // The count separates a weapon that was told to switch double damage off from one that was
    // told nothing. DoubleDamage is false in both cases, so the flag alone cannot show it.
    int DoubleDamageCalls = 0;
    engine::Event<> Loaded;
    void ShowWeapon(bool) override {}
    void UpdateFiringTrailEffect(bool) override {}
    void FireMuzzleFlash(float, bool, bool) override {}
    void CancelChargeSound() override {}
    void SetTrailFriendly(bool) override {}
    void SetOwner(game::PawnEntity*) override {}
    engine::Event<>& WeaponLoaded() override { return Loaded; }
    void SetDoubleDamageEffect(bool active, bool isInvisible) override {
        DoubleDamage = active;
        DoubleDamageInvisible = isInvisible;
        ++DoubleDamageCalls;
    }
    void SetTriggerHappyEffect(bool active) override { TriggerHappy = active; }
    // The colour itself is dropped. Tinted says that a tint came after the last ResetColor, not
    // which tint it was.
    void SetTint(const engine::Color&) override { Tinted = true; }
    void ResetColor() override { Tinted = false; }
};

// The event carries nothing but its name, and the tests tell plays apart by that name. Two sounds
// that a test has to distinguish therefore need different names.
AudioEventRef Sound(const std::string& name) {
    auto sound = std::make_shared<app::AudioEvent>();
    sound->_name = name;
    return sound;
}

// One pawn view with recording sounds and weapons; the engine allows one at a time.
struct StatusRig {
    // `extraFlagSounds` come after the usual flag sounds.
    explicit StatusRig(std::vector<PawnFlagAudio> extraFlagSounds = {}) {
        // Everything up to the end of this constructor is handed over ahead of Initialize, which
        // reads the designer data. A sound record pushed into the view later needs another
        // Initialize to be read.
        view.Sounds = sounds;
        view.Status.StatusLog = log;
        view.Weapons.PrimaryWeapon = primary;
        view.Weapons.SecondaryWeapon = secondary;
        view.Status.StatusSounds.ShieldAudio = Sound("shield");
        view.Status.StatusSounds.ShieldBreakAudio = Sound("shieldBreak");
        view.Status.StatusSounds.BombTossAudio = Sound("bombToss");
        view.Status.StatusSounds.BombPickedUpFriendlyAudio = Sound("bombFriendly");
        view.Status.StatusSounds.BombPickedUpEnemyAudio = Sound("bombEnemy");
        view.Status.StatusSounds.BountyLostAudio = Sound("bountyLost");
        view.Status.StatusSounds.BountyLostVOAudio = Sound("bountyLostVO");
        // Each record's name ends in the flag's number, so a test can rebuild it. IsStunned is
        // absent and serves as the flag without a record. IsSuperShield is present, so its silence
        // cannot come from a missing record.
        for (PawnFlag flag : {PawnFlag::OnFire, PawnFlag::IsSuperSpeed, PawnFlag::IsSuperShield,
                              PawnFlag::Jump, PawnFlag::IsCarryingBomb})
            view.Status._flaggedEffects.push_back(
                {flag, Sound("flag" + std::to_string(static_cast<int>(flag)))});
        // An extra for a flag listed above becomes that flag's second record. The duplicate test
        // gets its two OnFire records this way.
        for (PawnFlagAudio& extra : extraFlagSounds) view.Status._flaggedEffects.push_back(std::move(extra));
        // Designer data is read when the view starts.
        view.Initialize();
    }

    // The effects animator with the pilot's real controller, so every status parameter exists.
    engine::Animator& Effects() {
        engine::Animator& animator = *rig.parts->Effects->Animator;
        // The controller is assigned only when it differs, so calling Effects() between a flag and
        // its check does not assign it again. The tests can then read parameters through this
        // method as often as they like.
        if (animator.Controller() != controller) animator.SetController(controller);
        return animator;
    }
    // The controller goes in before the set-up writes its parameters.
    void SetUpOther(game::GameTeam team, game::GameTeam localTeam = game::GameTeam::Team1) {
        // Effects() dereferences parts->Effects without a check, so the call that makes the
        // container stands ahead of it. The spawn comes last and leaves the pawn in play: its
        // first argument, the ghosted one, is false.
        view.InitializePlayerVFXContainer();
        Effects();
        rig.SetUpOther(team, localTeam);
        rig.spawned->Fire(false, false, false);
    }
    // Keeps the order of SetUpOther, but the spawn passes true as its second argument, as the
    // local pilot's spawns do throughout these tests.
    void SetUpLocal() {
        view.InitializePlayerVFXContainer();
        Effects();
        rig.SetUpLocal();
        rig.spawned->Fire(false, true, false);
    }
    void Flag(PawnFlag flag, bool on) { rig.flags->Fire(flag, on); }

    // Members are initialised in the order they are declared, and `view` binds to *rig.view.
    // Moving `rig` below it would bind the reference through a rig that does not exist yet.
    PawnViewRig rig;
    PawnView& view = *rig.view;
    std::shared_ptr<engine::AnimatorController> controller = PublishedEffectsController();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<StatusWeapon> primary = std::make_shared<StatusWeapon>();
    std::shared_ptr<StatusWeapon> secondary = std::make_shared<StatusWeapon>();
};

TEST(PawnViewStatusTest, EachStateFlagSetsItsEffectParameterOnAndOff) {
    StatusRig r;
    struct Case {
        PawnFlag Flag;
        const char* Parameter;
    };
    const Case cases[] = {
        {PawnFlag::OnFire, "OnFire"},
        {PawnFlag::IsStunned, "Stunned"},
        {PawnFlag::IsSuperSpeed, "SuperSpeed"},
        {PawnFlag::IsSelfHeal, "SelfHeal"},
        {PawnFlag::IsExoMelee, "ExoMeleeActive"},
        {PawnFlag::IsExoReflector, "ExoReflectorActive"},
        {PawnFlag::IsEnteringSurvivalBase, "EnteringSurvivalBase"},
        {PawnFlag::IsInvisible, "Invisible"},
        {PawnFlag::IsDoubleDamage, "DoubleDamage"},
    };
    r.SetUpOther(game::GameTeam::Team1);
    // One rig serves all rows. Each flag goes off again before the next goes on, so a row starts
    // with the earlier parameters back at false.
    for (const Case& c : cases) {
        r.Flag(c.Flag, true);
        EXPECT_TRUE(r.Effects().GetBool(c.Parameter)) << c.Parameter;
        r.Flag(c.Flag, false);
        EXPECT_FALSE(r.Effects().GetBool(c.Parameter)) << c.Parameter;
    }

    // Stun and the exo effects show only on a shown pawn; burning is kept for when it shows again.
    r.view.Show(false, false, false);
    // The loop above left all three flags off. The true for OnFire below can therefore only come
    // from this firing, made while the pawn is hidden.
    for (PawnFlag flag : {PawnFlag::IsStunned, PawnFlag::IsExoMelee, PawnFlag::OnFire}) r.Flag(flag, true);
    EXPECT_FALSE(r.Effects().GetBool("Stunned"));
    EXPECT_FALSE(r.Effects().GetBool("ExoMeleeActive"));
    EXPECT_TRUE(r.Effects().GetBool("OnFire"));
}

TEST(PawnViewStatusTest, TheJetpackFollowsItsFlagOnOtherPilotsAndOnTheLocalOneOnlyWhenFueled) {
    struct Case {
        bool Local, Fueled, Shows;
    };
    // The first row has no Fueled mutator and still shows the jetpack, so the mutator matters for
    // the local pilot alone in this table. Row two against row three isolates it: same pilot, only
    // the mutator changes.
    const Case cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        // The rig lives inside the loop body, so it is destroyed before the next row builds its
        // own. The ghost's rig further down is likewise made after the last of these is gone.
        StatusRig f;
        auto& jetpack = engine::GameObject::Create("Jetpack").AddComponent<effects::JetpackEffect>();
        f.view.JetpackEffect = &jetpack;
        // The mutator is in place before the set-up and the flag, so both see the same match.
        f.rig.match->SetMutator(c.Fueled ? game::MutatorType::Fueled : game::MutatorType::None);
        c.Local ? f.SetUpLocal() : f.SetUpOther(game::GameTeam::Team2);
        f.Flag(PawnFlag::Jetpacking, true);
        EXPECT_EQ(jetpack.Showing(), c.Shows) << "local " << c.Local << " fueled " << c.Fueled;
        f.Flag(PawnFlag::Jetpacking, false);
        EXPECT_FALSE(jetpack.Showing());
    }
    StatusRig ghost;
    auto& jetpack = engine::GameObject::Create("Jetpack").AddComponent<effects::JetpackEffect>();
    ghost.view.JetpackEffect = &jetpack;
    ghost.SetUpOther(game::GameTeam::Team2);
    // SetUpOther has already spawned the pawn in play. This second spawn, with its first argument
    // true, turns it into a ghost before the flag arrives.
    ghost.rig.spawned->Fire(true, false, false);
    ghost.Flag(PawnFlag::Jetpacking, true);
    EXPECT_FALSE(jetpack.Showing()) << "a ghost's jetpack is not shown";
}

// A flag with a sound record would be expected to play it, so this test pins the exception from
// all sides: animator, sounds, weapons and visibility.
TEST(PawnViewStatusTest, TheSuperShieldFlagChangesNothingAndPlaysNothing) {
    StatusRig r;
    r.SetUpOther(game::GameTeam::Team2);
    for (bool on : {true, false}) {
        r.Flag(PawnFlag::IsSuperShield, on);
        EXPECT_FALSE(r.Effects().GetBool("HasSuperShield"));
        EXPECT_TRUE(r.sounds->Plays.empty()) << "its record has a sound, yet the flag plays none";
        EXPECT_TRUE(r.sounds->Stopped.empty());
    }
    // Zero calls is a stronger check than DoubleDamage being false: the flag did not even make the
    // view refresh the weapon's look.
    EXPECT_EQ(r.primary->DoubleDamageCalls, 0);
    EXPECT_TRUE(r.view.IsVisible());
}

TEST(PawnViewStatusTest, FlagSoundsPlayAtThePawnAndSomeOnlyOnTheLocalPilot) {
    struct Case {
        bool Local;
        PawnFlag Flag;
        bool Plays;
    };
    // Super speed has a record in the rig and is still silent on another pilot, which separates a
    // sound kept for the local pilot from a flag that has no record at all, like the last row's.
    const Case cases[] = {
        {false, PawnFlag::OnFire, true},        {true, PawnFlag::OnFire, true},
        {false, PawnFlag::IsSuperSpeed, false}, {true, PawnFlag::IsSuperSpeed, true},
        {false, PawnFlag::Jump, true},          {false, PawnFlag::IsStunned, false},  // no record
    };
    for (const Case& c : cases) {
        StatusRig f;
        c.Local ? f.SetUpLocal() : f.SetUpOther(game::GameTeam::Team2);
        f.Flag(c.Flag, true);
        // This has to be an ASSERT, because the check below reads Plays[0] and would index an
        // empty vector if the sound were missing.
        ASSERT_EQ(f.sounds->Plays.size(), c.Plays ? 1u : 0u)
            << static_cast<int>(c.Flag) << " local " << c.Local;
        if (c.Plays) {
            EXPECT_EQ(f.sounds->Plays[0].Local, c.Local) << "the local output is the local pilot's";
        }
        f.Flag(c.Flag, false);
        // A flag that played nothing has no handle to give back, so its off must not stop anything
        // either.
        EXPECT_EQ(f.sounds->Stopped.size(), c.Plays ? 1u : 0u) << static_cast<int>(c.Flag);
    }
}

TEST(PawnViewStatusTest, ADuplicateFlagSoundIsLoggedAndTheFirstRecordPlays) {
    StatusRig r({{PawnFlag::OnFire, Sound("secondFire")}});
    const std::string onFire = std::to_string(static_cast<int>(PawnFlag::OnFire));
    std::vector<std::string> warnings;
    // Initialize ran in the rig's constructor, so the warning is already in the log here. Other
    // levels are skipped so that the comparison pins exactly one warning.
    for (const auto& entry : r.log->Entries())
        if (entry.Level == zarvo::LogLevel::Warning) warnings.push_back(entry.Text);
    EXPECT_EQ(warnings, std::vector<std::string>{"Flaged effects has a duplicate: " + onFire});
    r.SetUpOther(game::GameTeam::Team2);
    r.Flag(PawnFlag::OnFire, true);
    ASSERT_EQ(r.sounds->Plays.size(), 1u);
    // The extra record was pushed after the usual ones, so "flag" plus the number is the first
    // OnFire record and "secondFire" the one that is ignored.
    EXPECT_EQ(r.sounds->Plays[0].Name, "flag" + onFire);
}

TEST(PawnViewStatusTest, AFlagOnTwiceStopsTheEarlierLoopBeforeTheLaterAndItsOffStopsTheLater) {
    StatusRig r;
    r.SetUpOther(game::GameTeam::Team2);
    r.Flag(PawnFlag::OnFire, true);
    r.Flag(PawnFlag::OnFire, true);
    // Both plays must exist before their handles are read. The trace is: on plays the first, on
    // again stops the first and plays the second, off stops the second, and another off finds
    // nothing.
    ASSERT_EQ(r.sounds->Plays.size(), 2u);
    EXPECT_EQ(r.sounds->Stopped, std::vector<int>{r.sounds->Plays[0].Handle}) << "no loop is left playing";
    r.Flag(PawnFlag::OnFire, false);
    // The list keeps the order of the stops, so it also proves that the off went to the later loop
    // and did not stop the first handle a second time.
    EXPECT_EQ(r.sounds->Stopped, (std::vector<int>{r.sounds->Plays[0].Handle, r.sounds->Plays[1].Handle}));
    r.Flag(PawnFlag::OnFire, false);
    EXPECT_EQ(r.sounds->Stopped.size(), 2u) << "a second off has nothing left to stop";
}

TEST(PawnViewStatusTest, AnInvisibleEnemyHidesItsWeaponGlowsAndShowsThemAgainWhenSeen) {
    StatusRig r;
    r.SetUpOther(game::GameTeam::Team2);
    // Both glows are on before the pawn turns invisible, and one is checked on each weapon, so the
    // false values that follow are a change and not the starting state.
    r.Flag(PawnFlag::IsDoubleDamage, true);
    r.Flag(PawnFlag::IsTriggerHappy, true);
    ASSERT_TRUE(r.primary->DoubleDamage);
    ASSERT_TRUE(r.secondary->TriggerHappy);

    r.Flag(PawnFlag::IsInvisible, true);
    for (const StatusWeapon* w : {r.primary.get(), r.secondary.get()}) {
        EXPECT_FALSE(w->DoubleDamage);
        EXPECT_FALSE(w->TriggerHappy);
        EXPECT_TRUE(w->Tinted);
    }
    EXPECT_FALSE(r.rig.parts->NameTag->Active) << "nor its name";
    // Turning on while invisible shows nothing either.
    r.Flag(PawnFlag::IsDoubleDamage, false);
    // The flag goes off and on again while hidden, so the glow expected at the end rests on the
    // flag's latest state, not on the look the weapon had when invisibility began.
    r.Flag(PawnFlag::IsDoubleDamage, true);
    EXPECT_FALSE(r.primary->DoubleDamage);

    r.Flag(PawnFlag::IsInvisible, false);
    for (const StatusWeapon* w : {r.primary.get(), r.secondary.get()}) {
        EXPECT_TRUE(w->DoubleDamage);
        // Once seen, the glow must return in its plain form. A true here would mean the weapon was
        // refreshed with the old invisibility state.
        EXPECT_FALSE(w->DoubleDamageInvisible);
        EXPECT_TRUE(w->TriggerHappy);
        EXPECT_FALSE(w->Tinted);
    }
}

// Being invisible takes the glow from an enemy's weapons but merely changes its form on the local
// pilot's own. The second argument of SetDoubleDamageEffect carries that form, and it has to
// switch back when the invisibility ends.
TEST(PawnViewStatusTest, TheLocalPilotKeepsHisDoubleDamageGlowInItsInvisibleForm) {
    StatusRig r;
    r.SetUpLocal();
    r.Flag(PawnFlag::IsDoubleDamage, true);
    r.Flag(PawnFlag::IsTriggerHappy, true);
    r.Flag(PawnFlag::IsInvisible, true);
    EXPECT_TRUE(r.primary->DoubleDamage);
    EXPECT_TRUE(r.primary->DoubleDamageInvisible);
    EXPECT_TRUE(r.secondary->TriggerHappy);
    EXPECT_TRUE(r.Effects().GetBool("DoubleDamage"));
    r.Flag(PawnFlag::IsInvisible, false);
    EXPECT_TRUE(r.primary->DoubleDamage);
    EXPECT_FALSE(r.primary->DoubleDamageInvisible);
}

TEST(PawnViewStatusTest, TheBombBackpackTakesTheCarriersSideColour) {
    struct Case {
        bool Local;
        game::GameTeam Team, LocalTeam;
        // A pointer to the colour getter lets the row name a colour while the value is read from
        // that row's own rig. Null stands for plain white, used for the local carrier.
        const engine::Color& (zarvo::CustomColors::*Colour)() const;
        const char* Sound;
    };
    // The colours go by side and not by team number. In the third row a Team2 carrier seen by a
    // Team2 player gets ScoreboardTeam1, the friendly colour, and in the fourth a Team1 carrier
    // gets ScoreboardTeam2.
    const Case cases[] = {
        // A spectator (no team) sees the first team as the friendly one.
        {false, game::GameTeam::Team1, game::GameTeam::None, &zarvo::CustomColors::ScoreboardTeam1,
         "bombFriendly"},
        {false, game::GameTeam::Team2, game::GameTeam::None, &zarvo::CustomColors::ScoreboardTeam2,
         "bombEnemy"},
        {false, game::GameTeam::Team2, game::GameTeam::Team2, &zarvo::CustomColors::ScoreboardTeam1,
         "bombFriendly"},
        {false, game::GameTeam::Team1, game::GameTeam::Team2, &zarvo::CustomColors::ScoreboardTeam2,
         "bombEnemy"},
        {true, game::GameTeam::Team1, game::GameTeam::Team1, nullptr, "bombFriendly"},
    };
    for (const Case& c : cases) {
        StatusRig f;
        engine::GameObject& pack = engine::GameObject::Create("Backpack");
        auto& backpack = pack.AddComponent<BombBackpack>();
        BombHighlight& highlight = AddBombHighlight(pack.GetTransform(), {}, 1.0f, 0);
        backpack._bombHighlight = &highlight;
        // The pack starts inactive, so finding it active later proves that the flag switched it
        // on.
        pack.SetActive(false);
        f.view.Status._bombBackpack = &backpack;
        if (c.Local) {
            f.SetUpLocal();
        } else {
            f.SetUpOther(c.Team, c.LocalTeam);
        }
        f.Flag(PawnFlag::IsCarryingBomb, true);
        EXPECT_TRUE(pack.ActiveSelf());
        // The standard smart pointers have no ->* operator, so the raw pointer is taken to call
        // through the pointer to member.
        const engine::Color expected =
            c.Colour != nullptr ? (f.rig.colors.get()->*c.Colour)() : engine::Color::White();
        EXPECT_FLOAT_EQ(highlight.Color().r, expected.r) << c.Sound << " local " << c.Local;
        EXPECT_FLOAT_EQ(highlight.Color().b, expected.b) << c.Sound << " local " << c.Local;
        EXPECT_FLOAT_EQ(highlight.Color().a, 1.0f);
        const std::vector<std::string> played = f.sounds->Names();
        ASSERT_GE(played.size(), 1u);
        // The carrying flag also has its own record in the rig, so more than one sound plays. The
        // side's pick-up sound must be the first of them, and the toss, checked below, the last.
        EXPECT_EQ(played.front(), c.Sound);
        EXPECT_EQ(f.sounds->Plays.front().Local, c.Local);

        f.Flag(PawnFlag::IsCarryingBomb, false);
        EXPECT_FALSE(pack.ActiveSelf());
        EXPECT_EQ(f.sounds->Names().back(), "bombToss") << "a shown carrier that drops it tosses it";
        EXPECT_EQ(f.sounds->Stopped.size(), 1u) << "the flag's own sound is stopped";
    }
}

TEST(PawnViewStatusTest, TheLocalShieldHumsWhileUpAndEveryShieldBreaksAudibly) {
    StatusRig r;
    r.SetUpLocal();
    // From no shield to 0.5 is a new shield and starts the hum. The later step from 0.5 to 0.3
    // changes the strength alone, so a second hum there would stack on the first.
    r.view.Status.OnPlayerShieldChanged(0.5f);
    EXPECT_TRUE(r.Effects().GetBool("HasShield"));
    EXPECT_FLOAT_EQ(r.Effects().GetFloat("ShieldStrength"), 0.5f);
    EXPECT_EQ(r.sounds->Names(), std::vector<std::string>{"shield"});
    r.view.Status.OnPlayerShieldChanged(0.3f);
    EXPECT_EQ(r.sounds->Plays.size(), 1u) << "a weaker shield is no new shield";
    r.view.Status.OnPlayerShieldChanged(0.0f);
    EXPECT_FALSE(r.Effects().GetBool("HasShield"));
    EXPECT_EQ(r.sounds->StoppedAll, std::vector<std::string>{"shield"});
    EXPECT_EQ(r.sounds->Names().back(), "shieldBreak");
    // The break is not played on the local output, even though the shield belongs to the local
    // pilot.
    EXPECT_FALSE(r.sounds->Plays.back().Local);

    r.view.Status.OnPlayerShieldChanged(1.0f);
    // The shield was raised again just above, so there is one to break, and the count is taken
    // after that hum. Nothing may be added by the suppressed break that follows.
    const std::size_t before = r.sounds->Plays.size();
    r.view.Status.SetShieldEffect(0.0f, true);
    EXPECT_EQ(r.sounds->Plays.size(), before) << "a suppressed break is silent";
    EXPECT_FALSE(r.view.Status.IsShielded());
}

TEST(PawnViewStatusTest, TheKillStreakGlowLengthensWithTheChargeUpToTen) {
    StatusRig r;
    engine::GameObject& glow = engine::GameObject::Create("Glow");
    auto& emitter = glow.AddComponent<engine::ParticleSystem>();
    emitter.startLifetimeMultiplier = 2.0f;
    r.view.Status._killStreakEmitter = &emitter;
    // The emitter is handed over after the rig's constructor had already run Initialize, so the
    // view is initialised again to take it in with its lifetime of 2.
    r.view.Initialize();
    r.SetUpOther(game::GameTeam::Team2);
    const float ratio = r.rig.gameSettings->PlayerSettings().KillStreakParticleExtendRatio();

    r.view.Status.OnPerkChargeChanged(4, 14, 3);
    EXPECT_TRUE(r.view.Status.KillStreakIsOn());
    EXPECT_TRUE(glow.ActiveSelf());
    // The charge is capped at 10 and counted from the threshold of 3, which gives 7 steps, each
    // adding ratio times the base lifetime. With a ratio of 0.1 that would be 2 + 0.1 * 2 * 7 =
    // 3.4.
    EXPECT_FLOAT_EQ(emitter.startLifetimeMultiplier, 2.0f + ratio * 2.0f * 7.0f) << "14 counts as 10";
    r.view.Status.OnPerkChargeChanged(4, 10, 3);
    // The second update gives the same value as the first, so the lifetime is worked out from the
    // original 2 and does not grow on top of its last result.
    EXPECT_FLOAT_EQ(emitter.startLifetimeMultiplier, 2.0f + ratio * 2.0f * 7.0f);
    r.view.Status.OnPerkChargeChanged(9, 1, 3);
    EXPECT_TRUE(r.view.Status.KillStreakIsOn()) << "another player's charge";

    // A charge of 2 is below the threshold of 3, and this time the id is the pawn's own, so the
    // glow goes out and the emitter stops.
    r.view.Status.OnPerkChargeChanged(4, 2, 3);
    EXPECT_FALSE(r.view.Status.KillStreakIsOn());
    EXPECT_FALSE(glow.ActiveSelf());
    EXPECT_FALSE(emitter.emissionEnabled);
    r.rig.spawned->Fire(true, false, false);
    // A charge of 5 would be enough for a pawn in play, so the ghosted spawn just before is what
    // keeps the glow off.
    r.view.Status.OnPerkChargeChanged(4, 5, 3);
    EXPECT_FALSE(r.view.Status.KillStreakIsOn()) << "a ghost has no glow";
}

TEST(PawnViewStatusTest, ABountyMarkerShowsOnTheTargetAndAnUnknownLossIsLogged) {
    StatusRig r;
    r.SetUpOther(game::GameTeam::Team2);
    r.view.Status.ShowBountyTarget(4, true);
    EXPECT_TRUE(r.Effects().GetBool("Bounty"));
    r.view.Status.OnBountyLost(game::BountyLostStatus::BountyLeft);
    EXPECT_FALSE(r.Effects().GetBool("Bounty"));
    EXPECT_EQ(r.sounds->Names(), (std::vector<std::string>{"bountyLost", "bountyLostVO"}));
    EXPECT_EQ(r.sounds->Plays[0].Where, RecordingSounds::Placement::Unplaced);
    EXPECT_EQ(r.view.Status.BountyTargetID(), -1);

    r.view.Status.ShowBountyTarget(4, true);
    // The value is cast from a number to reach the branch for an unrecognised status. It logs and
    // plays nothing, yet the target must still be cleared, or the marker would outlive the bounty.
    r.view.Status.OnBountyLost(static_cast<game::BountyLostStatus>(2));
    // Exactly one entry also means that the recognised loss above logged nothing.
    ASSERT_EQ(r.log->Entries().size(), 1u);
    EXPECT_EQ(r.log->Entries()[0].Format, "Unsupported {0}: {1}");
    EXPECT_EQ(r.log->Entries()[0].Args, (std::vector<std::string>{"BountyLostStatus", "2"}));
    EXPECT_EQ(r.sounds->Plays.size(), 2u) << "an unknown loss plays nothing";
    EXPECT_EQ(r.view.Status.BountyTargetID(), -1);

    // Another pilot's bounty, or a dead target: every view remembers the target, none shows a marker.
    r.view.Status.ShowBountyTarget(9, true);
    EXPECT_EQ(r.view.Status.BountyTargetID(), 9);
    // The id is the pawn's own, so the second argument alone keeps the marker off.
    r.view.Status.ShowBountyTarget(4, false);
    EXPECT_FALSE(r.Effects().GetBool("Bounty"));
    r.view.Status.OnSpectateRequestGranted();
    EXPECT_EQ(r.view.Status.BountyTargetID(), -1);
}

TEST(PawnViewStatusTest, TheAutoAimMarkerFollowsTheTarget) {
    StatusRig r;
    r.SetUpOther(game::GameTeam::Team2);
    r.view.Status.OnAutoAimTargetUpdated(4);
    EXPECT_TRUE(r.view.Status.IsTargeted());
    EXPECT_TRUE(r.Effects().GetBool("Targeted"));
    r.view.Status.OnAutoAimTargetUpdated(9);
    EXPECT_FALSE(r.Effects().GetBool("Targeted"));
    // The marker is put back first, so the empty target below has something to clear. Id 9 had
    // already taken it away.
    r.view.Status.OnAutoAimTargetUpdated(4);
    r.view.Status.OnAutoAimTargetUpdated(std::nullopt);
    EXPECT_FALSE(r.view.Status.IsTargeted());
}

TEST(PawnViewStatusTest, AGhostedPawnIsSeenThroughItsEffectsContainerUntilItSpawnsForReal) {
    StatusRig r;
    auto parts = std::make_shared<PilotViewParts>(r.rig.colors, nullptr);
    parts->SetEffectsController(r.controller);
    r.view.Parts = parts;
    r.view.InitializePlayerVFXContainer();
    r.view.InitializePlayerData(5, 4);
    r.view.SetTeamColor(game::GameTeam::Team2, game::GameTeam::Team1);
    auto* container = r.view.EffectsContainer();
    ASSERT_NE(container, nullptr);
    // The view hands out the container as an interface, so a cast to the behaviour is needed to
    // reach its game object and, through that, the concrete component with the ghost.
    auto* effects = dynamic_cast<zarvo::ZarvoBehaviour*>(container);
    ASSERT_NE(effects, nullptr);
    PlayerEffectsContainer* real = effects->GetGameObject().GetComponent<PlayerEffectsContainer>();
    ASSERT_NE(real, nullptr);
    ASSERT_NE(real->_ghost, nullptr);

    r.rig.spawned->Fire(true, false, true);  // the warm-up: every pawn waits as a ghost
    // No engine frame runs in this test, so each change to the pawn is followed by a Refresh by
    // hand before the ghost is read.
    real->Refresh(0.1f);
    EXPECT_FALSE(r.view.Renderer->IsEnabled()) << "the body stays hidden while ghosted";
    EXPECT_TRUE(real->_ghost->IsEnabled());
    EXPECT_GT(real->_ghost->color.a, 0.2f);

    r.view.Show(false, false, false);
    real->Refresh(0.1f);
    EXPECT_FALSE(real->_ghost->IsEnabled()) << "a hidden ghost is not drawn";

    r.rig.spawned->Fire(false, false, false);
    real->Refresh(0.1f);
    EXPECT_TRUE(r.view.Renderer->IsEnabled());
    EXPECT_FALSE(real->_ghost->IsEnabled()) << "a pawn in play is no ghost";
}

}  // namespace
}  // namespace skyrend::presentation::test
