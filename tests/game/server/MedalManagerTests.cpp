/*
 * Checks which medals a death earns, for whom, and at which exact limits. Kill sends a death
 * through KillScoring, which also moves streaks and nemesis state, while tests of a single rule
 * call the MedalManager directly to leave that state alone. Either way the awards reach
 * RulesMatch, and the tests compare them in award order. Many tests switch to Skirmish first,
 * because a kill during Progress could add first blood to the expected list.
 */
#include <gtest/gtest.h>

#include "game/core/KillScoring.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MatchRulesTestSupport.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;
using A = AwardMedalType;
using Medals = std::vector<AwardMedalType>;

class MedalManagerTest : public ::testing::Test {
protected:
    // Reports the death without damaging a pawn, so the same victim can die many times in a row
    // with no respawn. A null instigator is a death caused by nobody.
    void Kill(PlayerEntity& victim, PlayerEntity* instigator, IProjectile* projectile = nullptr,
              WeaponRef weapon = {}) {
        KillScoring::NotifyPlayerDeath(*match.World.Core,
                                       PlayerDeathInfo{&victim, instigator, projectile, weapon});
    }
    std::vector<std::vector<std::uint8_t>> Bodies(M type) const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const SentMessage& m : match.World.Room.SentOfType(MessageId(type))) out.push_back(m.Body);
        return out;
    }
    MedalManager& Manager() { return match.Rules->Medals(); }

    // Must stay first: members are initialized in order of declaration, and the players and then
    // their pawns are made from it.
    RulesMatch match;
    PlayerEntity& killer = match.World.AddHuman("killer", GameTeam::None, 0);
    PlayerEntity& victim = match.World.AddHuman("victim", GameTeam::None, 1);
    PlayerEntity& other = match.World.AddHuman("other", GameTeam::None, 2);
    PawnEntity& killerPawn = match.Pawn(killer, {-10.0f, 0.6f});
    PawnEntity& victimPawn = match.Pawn(victim, {10.0f, 0.6f});
    PawnEntity& otherPawn = match.Pawn(other, {0.0f, 0.6f});
};

TEST_F(MedalManagerTest, AStreakBeginsItsSpreeOnceAndPaysOnlyAtItsExactCounts) {
    std::vector<Medals> perKill;
    std::size_t spreeBegins = 0;
    // The loop never ticks the core, so all seven kills share one network time and no kill chain
    // closes. That is why the second kill earns nothing here rather than a DoubleKill.
    for (int kill = 1; kill <= 7; ++kill) {
        match.Clear();
        Kill(victim, &killer);
        perKill.push_back(match.MedalsOf(killer));
        spreeBegins += Bodies(M::MsgSpreeBegin).size();
        if (kill == 3) {
            const auto begin = Bodies(M::MsgSpreeBegin);
            ASSERT_EQ(begin.size(), 1u);
            auto reader = vireo::DataReader::Get(begin[0], static_cast<std::int32_t>(begin[0].size()));
            EXPECT_EQ(reader->ReadUInt16(), killer.PlayerID);
            EXPECT_EQ(reader->ReadByte(), 3);
        }
    }
    EXPECT_EQ(spreeBegins, 1u);
    EXPECT_TRUE(killer.IsOnKillSpree);
    // Kill 1 takes first blood; kill 3 also makes the killer the victim's nemesis.
    EXPECT_EQ(perKill[0], (Medals{A::FirstBlood}));
    EXPECT_EQ(perKill[1], Medals{});
    EXPECT_EQ(perKill[2], (Medals{A::KillingSpree, A::Nemesis}));
    EXPECT_EQ(perKill[3], Medals{});
    EXPECT_EQ(perKill[4], Medals{});
    EXPECT_EQ(perKill[5], (Medals{A::Rampage}));
    EXPECT_EQ(perKill[6], Medals{});
    EXPECT_EQ(victim.Nemesis(), &killer);

    // The victim ends the spree and pays its nemesis back.
    match.Clear();
    // One kill settles two scores: Killjoy for ending the spree, Payback for killing the nemesis.
    // The end message then carries the spree's owner, true, and the id of the player who ended it.
    Kill(killer, &victim);
    EXPECT_EQ(match.MedalsOf(victim), (Medals{A::Killjoy, A::Payback}));
    EXPECT_FALSE(killer.IsOnKillSpree);
    EXPECT_EQ(victim.Nemesis(), nullptr);
    const auto end = Bodies(M::MsgSpreeEnd);
    ASSERT_EQ(end.size(), 1u);
    auto reader = vireo::DataReader::Get(end[0], static_cast<std::int32_t>(end[0].size()));
    EXPECT_EQ(reader->ReadUInt16(), killer.PlayerID);
    EXPECT_TRUE(reader->ReadBool());
    EXPECT_EQ(reader->ReadUInt16(), victim.PlayerID);
}

TEST_F(MedalManagerTest, ASpreeEndedByNobodyPaysNoKilljoy) {
    // Sets up the spree by hand, so no earlier kill adds medals or messages to the record.
    killer.KillStreak = 4;
    killer.IsOnKillSpree = true;
    Kill(killer, nullptr);
    const auto end = Bodies(M::MsgSpreeEnd);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0], WrittenBytes([&](vireo::IDataWriter& w) {
                  w.WriteUInt16(killer.PlayerID);
                  w.WriteBool(false);
              }))
        << "no killer id follows";
    for (const auto& [who, id] : match.Medals) EXPECT_NE(id, static_cast<std::int32_t>(A::Killjoy));
}

TEST_F(MedalManagerTest, FirstBloodNeedsARoundInProgressAnInstigatorAndComesBackAfterReset) {
    match.World.Core->GameMode()->SetState(GameState::Skirmish);
    Kill(victim, &killer);
    EXPECT_EQ(match.MedalsOf(killer), Medals{}) << "skirmish";
    match.World.Core->GameMode()->SetState(GameState::Progress);
    Kill(victim, nullptr);
    EXPECT_EQ(match.MedalsOf(victim), Medals{}) << "a death without an instigator";
    // The round's first blood is still open after the death without an instigator, so this kill
    // takes it, and the victim gets BadLuck.
    Kill(victim, &other);
    EXPECT_EQ(match.MedalsOf(other), (Medals{A::FirstBlood}));
    EXPECT_EQ(match.MedalsOf(victim), (Medals{A::BadLuck}));
    match.Clear();
    Kill(victim, &killer);
    EXPECT_EQ(match.MedalsOf(killer), Medals{}) << "one first blood a round";
    match.Rules->ResetMedals();
    match.Clear();
    // The killer has two kills above, so the next could make a streak of three and start a spree.
    // The target is `other` for a similar reason: a third kill of `victim` could add Nemesis.
    killer.KillStreak = 0;  // keep the streak medals out of this
    Kill(other, &killer);
    EXPECT_EQ(match.MedalsOf(killer), (Medals{A::FirstBlood}));
}

TEST_F(MedalManagerTest, KillChainsCloseThreeSecondsAfterTheLastKill) {
    struct Case {
        std::int32_t Kills;
        double SecondsSinceLastKill;
        bool Closed;
        Medals Awarded;
    };
    // The chain closes at 3.0 seconds exactly and is still open at 2.9. Closing and paying are
    // separate: chains of 1 and 8 close without a medal. With the clock at 100, the limit case
    // passes 97.0, which a double holds exactly.
    for (const Case& c :
         {Case{1, 5.0, true, {}}, Case{2, 2.9, false, {}}, Case{2, 3.0, true, {A::DoubleKill}},
          Case{4, 10.0, true, {A::UltraKill}}, Case{7, 3.5, true, {A::Grindhouse}}, Case{8, 3.5, true, {}}}) {
        match.Clear();
        const double now = match.World.Core->NetworkTime();
        EXPECT_EQ(Manager().CheckAndAwardConsecutiveKills(killer, c.Kills, now - c.SecondsSinceLastKill),
                  c.Closed)
            << c.Kills << " kills";
        EXPECT_EQ(match.MedalsOf(killer), c.Awarded) << c.Kills << " kills";
    }
    match.Clear();
    EXPECT_TRUE(Manager().CheckAndAwardConsecutiveKills(killer, 3, 0.0))
        << "a last kill time of 0 closes at once";
    EXPECT_EQ(match.MedalsOf(killer), (Medals{A::TripleKill}));
}

TEST_F(MedalManagerTest, ProjectileMedalsFollowTheWeaponAndTheShot) {
    Manager().Reset();
    match.World.Core->GameMode()->SetState(GameState::Skirmish);  // keep first blood out of the way
    struct Case {
        const char* Name;
        WeaponTraits Traits;
        float Distance;
        std::int32_t KillCount;
        bool StuckToVictim;
        Medals Awarded;
    };
    // The limit of 28 is inclusive, and an exploding weapon turns Longshot into HailMary. The
    // special weapon would meet both the distance and the two-kill rule, yet gets nothing. The
    // multi-kill medals come at exactly two kills, so the third victim adds none. A distance of 1
    // keeps long shots out of the other rows.
    const Case cases[] = {
        {"long shot of exactly 28", {}, 28.0f, 1, false, {A::Longshot}},
        {"just short", {}, 27.9f, 1, false, {}},
        {"exploding long shot", {.Exploding = true}, 30.0f, 1, false, {A::HailMary}},
        {"special weapon", {.WeaponTypeID = 0, .Exploding = true}, 40.0f, 2, false, {}},
        {"two kills", {}, 1.0f, 2, false, {A::Clusterluck}},
        {"two kills penetrating", {.Penetrating = true}, 1.0f, 2, false, {A::Skewered}},
        {"two kills sticky", {.Sticky = true}, 1.0f, 2, false, {A::TrickShot}},
        {"third victim", {}, 1.0f, 3, false, {}},
        {"stuck to the victim", {.Sticky = true}, 1.0f, 1, true, {A::Stuck}},
    };
    for (const Case& c : cases) {
        match.Clear();
        FakeProjectile shot;
        shot.Weapon = MakeWeapon(c.Traits);
        shot.Start = {0.0f, 0.0f};
        shot.Now = {0.0f, c.Distance};
        shot.Kills = c.KillCount;
        shot.Shooter = &killer;
        if (c.StuckToVictim) shot.Stuck = &victimPawn;
        // Calling the manager directly leaves the killer's streak and the shot's kill count as
        // set, so nine deaths in a row bring no spree or nemesis medal.
        Manager().OnPlayerDied(PlayerDeathInfo{&victim, &killer, &shot, shot.Weapon});
        EXPECT_EQ(match.MedalsOf(killer), c.Awarded) << c.Name;
    }
}

TEST_F(MedalManagerTest, AStickyBombReturnedToItsShooterIsAHotPotatoForTheCarrier) {
    match.World.Core->GameMode()->SetState(GameState::Skirmish);
    FakeProjectile shot;
    shot.Weapon = MakeWeapon({.WeaponTypeID = 0, .Sticky = true});  // special weapons count here too
    shot.Shooter = &victim;
    // The medal goes to the owner of the pawn the projectile is stuck to, here `other`, who is
    // neither the victim nor an instigator.
    shot.Stuck = &otherPawn;
    Manager().OnPlayerDied(PlayerDeathInfo{&victim, nullptr, &shot, shot.Weapon});
    EXPECT_EQ(match.MedalsOf(other), (Medals{A::HotPotato}));

    match.Clear();
    shot.Stuck = &victimPawn;  // stuck to the shooter's own pawn
    Manager().OnPlayerDied(PlayerDeathInfo{&victim, nullptr, &shot, shot.Weapon});
    EXPECT_EQ(match.MedalsOf(victim), Medals{});
}

TEST_F(MedalManagerTest, TimingMedalsHaveTheirBoundaries) {
    match.World.Core->GameMode()->SetState(GameState::Skirmish);
    const double now = match.World.Core->NetworkTime();
    struct Case {
        const char* Name;
        double KillerDiedAgo;  // < 0: the killer is alive
        double VictimRespawnedAgo;
        Medals KillerGets, VictimGets;
    };
    // Both limits are tested from each side: FromTheGrave still counts at 0.25 seconds after the
    // killer's death, while TooSoon no longer counts at 4.0 seconds after the victim's respawn. A
    // negative KillerDiedAgo restores full health, undoing the death of the rows before.
    for (const Case& c :
         {Case{"from the grave at 0.25 s", 0.25, 100.0, {A::FromTheGrave}, {}},
          Case{"too late for the grave", 0.26, 100.0, {}, {}}, Case{"too soon", -1.0, 3.9, {}, {A::TooSoon}},
          Case{"4 s after respawn is not too soon", -1.0, 4.0, {}, {}}}) {
        match.Clear();
        killerPawn.SetHealth(c.KillerDiedAgo >= 0.0 ? 0.0f : 100.0f);
        killerPawn.TimeDied = now - std::max(c.KillerDiedAgo, 0.0);
        victimPawn.ScheduledRespawnTime = now - c.VictimRespawnedAgo;
        // Each row starts without kill history, so repeated kills of one victim cannot add medals
        // of their own.
        killer.ClearKillList();
        victim.ClearRecentKillers();
        Manager().OnPlayerDied(PlayerDeathInfo{&victim, &killer, nullptr, nullptr});
        EXPECT_EQ(match.MedalsOf(killer), c.KillerGets) << c.Name;
        EXPECT_EQ(match.MedalsOf(victim), c.VictimGets) << c.Name;
    }
}

TEST_F(MedalManagerTest, TheThirdDeathWithoutAKillerMindsTheGap) {
    match.World.Core->GameMode()->SetState(GameState::Skirmish);
    std::vector<Medals> perDeath;
    for (int death = 1; death <= 4; ++death) {
        // Clears only the recorded awards. The victim's run of deaths goes on, so the medal comes
        // at exactly the third and not again at the fourth.
        match.Clear();
        Kill(victim, nullptr);
        perDeath.push_back(match.MedalsOf(victim));
    }
    EXPECT_EQ(perDeath, (std::vector<Medals>{{}, {}, {A::MindTheGap}, {}}));
}

TEST_F(MedalManagerTest, ThreeIncendiaryKillsWithinThreeSeconds) {
    match.World.Core->GameMode()->SetState(GameState::Skirmish);
    PlayerEntity& fourth = match.World.AddHuman("fourth", GameTeam::None, 3);
    match.Pawn(fourth, {20.0f, 0.6f});
    const WeaponRef fire = MakeWeapon({.Incendiary = true});
    const WeaponRef plain = MakeWeapon({});
    struct Case {
        const char* Name;
        std::vector<WeaponRef> Weapons;  // the killer's equipped weapon at each kill
        bool Awarded;
    };
    for (const Case& c :
         {Case{"all incendiary", {fire, fire, fire}, true}, Case{"one plain", {fire, plain, fire}, false}}) {
        killer.ClearKillList();
        match.Clear();
        PlayerEntity* targets[] = {&victim, &other, &fourth};
        // Three different victims keep Nemesis out, and with no tick in between the kills fall
        // within the three seconds. The weapon is equipped before each kill because the one held
        // at that moment counts.
        for (std::size_t i = 0; i < 3; ++i) {
            killerPawn.SetPrimaryWeapon(c.Weapons[i]);
            Kill(*targets[i], &killer, nullptr, c.Weapons[i]);
        }
        const Medals got = match.MedalsOf(killer);
        // Counts one medal instead of comparing the whole list, since three kills in a row may
        // also earn streak medals.
        EXPECT_EQ(std::count(got.begin(), got.end(), A::PorkChopSandwhiches), c.Awarded ? 1 : 0) << c.Name;
    }
}

}  // namespace
}  // namespace skyrend::game::test
