/*
 * Checks the network-state records bit by bit: random round trips, recorded bytes, exact sizes,
 * rounding, class rules and cut input. The Shake overloads feed most of it. Each draws new values
 * for a record's wire fields from a seeded FieldShaker, and a derived record shakes its base part
 * first, so a seed and a call order together fix the values. The flags IsOwner, IsTeamBased and
 * IsAwake decide which groups of fields travel, so many tests pin them after shaking. Tests then
 * write a full form or a delta against a base, and compare sizes, bytes or the decoded record.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/MathUtils.h"
#include "game/netstate/ActorEntityNetState.h"
#include "game/netstate/GameModeBattleBallNetState.h"
#include "game/netstate/GameModeNetState.h"
#include "game/netstate/GameModeSurvivalNetState.h"
#include "game/netstate/NetStateTestSupport.h"
#include "game/netstate/PawnEntityNetState.h"
#include "game/netstate/PickupEntityNetState.h"
#include "game/netstate/PlayableEntityNetState.h"
#include "game/netstate/PlayerEntityNetState.h"
#include "game/netstate/PropEntityNetState.h"
#include "game/netstate/SessionEntityNetState.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game::test {
namespace {

// --- fillers: every wire field of each level ---------------------------------------------------------

void Shake(PropEntityNetState& s, FieldShaker& f) {
    // The order of these calls is part of the recorded images. Int takes one draw for its coin and
    // two more when the field changes, so a field added, removed or moved here shifts the values
    // of the fields after it.
    f.Int(s.VisualID);
    f.Int(s._PosX);
    f.Int(s._PosY);
    // The bounds are inclusive and in thousandths of a degree, so 360000 is a full turn, a value
    // that SetAngle(360) also stores.
    f.Int(s._Angle, 0, 360000);
}

// The cast selects the PropEntityNetState overload. Without it the call would resolve to this same
// function and recurse forever.
void Shake(PlayableEntityNetState& s, FieldShaker& f) {
    Shake(static_cast<PropEntityNetState&>(s), f);
    f.Int(s.OwnerID);
    f.Bool(s.IsOwner);
    f.Int(s.LastProcessedInputSequence);
    f.Bool(s.LastInputIsExtrapolated);
    f.Int(s.InputQueueCount);
}

// Shakes the base part, then the pawn's own 50 fields: 8 of 16 bits, 5 of 8 bits, 23 flags, 7
// fixed-point values, 6 times and the radius.
void Shake(PawnEntityNetState& s, FieldShaker& f) {
    Shake(static_cast<PlayableEntityNetState&>(s), f);
    // Lists of member pointers let one loop cover the fields of one type. The order within a list
    // is the order of the draws, so sorting it would change the values recorded for the pawn
    // images.
    for (std::uint16_t PawnEntityNetState::*u16 :
         {&PawnEntityNetState::Health, &PawnEntityNetState::MaxHealth, &PawnEntityNetState::PrimaryWeaponID,
          &PawnEntityNetState::SecondaryWeaponID, &PawnEntityNetState::PrimaryAmmo,
          &PawnEntityNetState::SecondaryAmmo, &PawnEntityNetState::KillerID,
          &PawnEntityNetState::KillerWeaponID}) {
        f.Int(s.*u16);
    }
    // The element type decides the default range that Int draws from, here 0 to 255, which is why
    // each width has its own list.
    for (std::uint8_t PawnEntityNetState::*u8 :
         {&PawnEntityNetState::Shield, &PawnEntityNetState::SuperShield, &PawnEntityNetState::ReflectorCharge,
          &PawnEntityNetState::ShotSequence, &PawnEntityNetState::NumCarriedFuelCells}) {
        f.Int(s.*u8);
    }
    for (bool PawnEntityNetState::*flag : {&PawnEntityNetState::IsGibbed,
                                           &PawnEntityNetState::SelectedWeapon,
                                           &PawnEntityNetState::IsWeaponHoldingFire,
                                           &PawnEntityNetState::IsWeaponOverheated,
                                           &PawnEntityNetState::OnFire,
                                           &PawnEntityNetState::IsStunned,
                                           &PawnEntityNetState::IsCarryingBomb,
                                           &PawnEntityNetState::MoveLeft,
                                           &PawnEntityNetState::MoveRight,
                                           &PawnEntityNetState::Jetpacking,
                                           &PawnEntityNetState::WasGrounded,
                                           &PawnEntityNetState::IsDodging,
                                           &PawnEntityNetState::IsGhosted,
                                           &PawnEntityNetState::IsInvisible,
                                           &PawnEntityNetState::IsDoubleDamage,
                                           &PawnEntityNetState::IsJetpackDeath,
                                           &PawnEntityNetState::IsPerkActive,
                                           &PawnEntityNetState::IsTeleporting,
                                           &PawnEntityNetState::IsZombie,
                                           &PawnEntityNetState::IsEnteringSurvivalBase,
                                           &PawnEntityNetState::IsDowned,
                                           &PawnEntityNetState::WasSliding,
                                           &PawnEntityNetState::WasTouchingJumper}) {
        f.Bool(s.*flag);
    }
    for (std::int32_t PawnEntityNetState::*fixed :
         {&PawnEntityNetState::_VelX, &PawnEntityNetState::_VelY, &PawnEntityNetState::_Fuel,
          &PawnEntityNetState::_CorrectionPosX, &PawnEntityNetState::_CorrectionPosY,
          &PawnEntityNetState::_CorrectionVelX, &PawnEntityNetState::_CorrectionVelY}) {
        // No bounds are given, so these take any 32-bit value, negative ones and both extremes
        // included.
        f.Int(s.*fixed);
    }
    for (double PawnEntityNetState::*time :
         {&PawnEntityNetState::DownedEndTime, &PawnEntityNetState::RespawnTime,
          &PawnEntityNetState::PerkEndTime, &PawnEntityNetState::TimeSinceLastDodge,
          &PawnEntityNetState::TimeSinceLastPortal, &PawnEntityNetState::TimeSinceLastStun}) {
        f.Double(s.*time);
    }
    // Whole steps of the delta form's 0.001, so a changed radius arrives exactly as sent.
    std::int32_t radiusSteps = 0;
    f.Int(radiusSteps, 0, 5000);
    // Zero means either that the coin left the steps alone or that 0 was drawn, and in both cases
    // the radius keeps its old value. A draw of 350 gives 0.35.
    if (radiusSteps != 0) s.Radius = static_cast<float>(radiusSteps) * 0.001f;
}

void Shake(GameModeNetState& s, FieldShaker& f) {
    // 31 is the largest phase that fits the five bits it has in the full form. A larger value
    // would not come back from a full round trip.
    f.Int(s.GamePhase, 0u, 31u);
    f.Int(s.PauseState, 0u, 3u);
    f.Int(s.Round);
    f.Double(s.GameTime);
    f.Bool(s.TimerStopped);
    f.Int(s._SubmergedHeight);
    f.Bool(s.IsTeamBased);
    f.Int(s.Team1Score);
    f.Int(s.Team2Score);
    f.Double(s.PauseTime);
}

// The four survival fields are drawn after the whole shared mode part, so a new field in the
// shared overload changes the survival and battle-ball images as well.
void Shake(GameModeSurvivalNetState& s, FieldShaker& f) {
    Shake(static_cast<GameModeNetState&>(s), f);
    f.Int(s.Wave);
    f.Int(s.EnemiesLeft);
    f.Int(s.Variants, 0, 15);
    f.Double(s.SurvivedTime);
}

void Shake(GameModeBattleBallNetState& s, FieldShaker& f) {
    Shake(static_cast<GameModeNetState&>(s), f);
    f.Double(s.BombRespawnTime);
}

void Shake(PickupEntityNetState& s, FieldShaker& f) {
    Shake(static_cast<PropEntityNetState&>(s), f);
    f.Int(s.LinkedEntityID);
    f.Int(s._PrecisePosX);
    f.Int(s._PrecisePosY);
    f.Bool(s.IsDropped);
    f.Bool(s.IsAwake);
    f.Int(s._VelX);
    f.Int(s._VelY);
}

void Shake(PlayerEntityNetState& s, FieldShaker& f) {
    f.Int(s.ControlledEntity);
    f.Int(s.Team, 0u, 15u);  // four bits in the full form
    f.Int(s.Kills);
    f.Int(s.Deaths);
    f.Int(s.Assists);
    f.Int(s.Score);
    f.Int(s.Suicides);
    f.Int(s.Caps);
    f.Int(s.Grabs);
    f.Int(s.Drops);
    f.Int(s.DamageDealt);
    f.Int(s.SpreeCount);
    f.String(s.Name);
    f.Int(s.PlayerID);
    f.Int(s.UserID);
    f.Int(s.BadgeID);
    f.Bool(s.IsPassHolder);
    f.String(s.ClanTag);
    f.Int(s.ClanTagSymbol);
    f.Int(s.ClanTagColor1);
    f.Int(s.ClanTagColor2);
    f.Int(s.Rank);
    f.Int(s.AvatarID);
    f.Int(s.JetpackID);
    f.Int(s.WeaponID);
    f.Int(s.Perk1ID);
    f.Int(s.Perk2ID);
    f.Int(s.Perk3ID);
    f.Int(s.PerkCharge);
    f.Bool(s.IsReady);
    // Each array element gets its own coin, so a delta can carry some loadout slots and skip
    // others.
    for (auto& id : s.LoadoutWeaponIDs) f.Int(id);
    for (auto& id : s.LoadoutUpgradeLevelIDs) f.Int(id);
    f.Bool(s.IsOwner);
}

void Shake(SessionEntityNetState& s, FieldShaker& f) {
    f.Bool(s.IsCustom);
    f.Bool(s.IsPrivate);
    f.Bool(s.AllowSpectatorsPastSkirmish);
    // These are pointers into this one record, not member pointers, and the list order is again
    // the draw order.
    for (std::int32_t* field :
         {&s.Tickrate, &s._Timestep, &s.CustomGameHostUserID, &s.MinPlayers, &s.MaxPlayers, &s.MaxSpectators,
          &s.MutatorID, &s.ModeID, &s.MaxRounds, &s.TimeLimitSeconds, &s.GoalLimit, &s.GoalType, &s.MapID}) {
        f.Int(*field);
    }
}

// The shared round trip with this file's shakers, through flag and owner flips.
template <class S>
void ExpectShakenRoundTrips(std::uint32_t seed) {
    // The lambda is needed because Shake is an overload set and cannot be deduced as a template
    // argument. Inside it, the type of s picks the overload.
    ExpectSequenceRoundTrips<S>(seed, [](S& s, FieldShaker& f) { Shake(s, f); });
}

// The sequences leave the flags to chance, so groups guarded by a flag appear, disappear and
// change between steps. The prop and shared mode levels have no entry of their own and are covered
// through the records derived from them.
TEST(NetStateWire, RandomFullAndDeltaSequencesRoundTrip) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ExpectShakenRoundTrips<PlayableEntityNetState>(seed);
        ExpectShakenRoundTrips<PawnEntityNetState>(seed);
        ExpectShakenRoundTrips<GameModeSurvivalNetState>(seed);
        ExpectShakenRoundTrips<GameModeBattleBallNetState>(seed);
        ExpectShakenRoundTrips<PickupEntityNetState>(seed);
        ExpectShakenRoundTrips<PlayerEntityNetState>(seed);
        ExpectShakenRoundTrips<SessionEntityNetState>(seed);
    }
}

// --- recorded wire images -------------------------------------------------------------------------------

template <class S>
WireImage Image(
    std::uint32_t seed, void (*pin)(S&, S&) = [](S&, S&) {}) {
    // The pin runs after all shaking, so it cannot disturb the draws: cases with the same seed
    // differ only in what their pin sets. It is a plain function pointer, so lambdas passed for it
    // must not capture.
    return RecordedImage<S>(
        seed, [](S& s, FieldShaker& f) { Shake(s, f); }, pin);
}

// Sets who owns the base and its successor. A delta depends on both: an owner after an owner can
// send changes, while an owner after another client has no owner fields to compare against.
template <class S>
void Owners(S& base, S& next, bool baseOwner, bool nextOwner) {
    base.IsOwner = baseOwner;
    next.IsOwner = nextOwner;
}

// Each entry gives the full form of the successor and then its delta against the base. The full
// form does not depend on the base, which is why the first two playable cases share one full image
// and differ only in the delta.
TEST(NetStateWire, RecordsKeepTheirRecordedBytes) {
    using Playable = PlayableEntityNetState;
    using Pawn = PawnEntityNetState;
    using Mode = GameModeNetState;
    using Pickup = PickupEntityNetState;
    // The actor case passes ShakeActor because there is no Shake for that class here. Calling
    // Shake on an actor would quietly pick the prop overload and leave OwnerID and IsOwner at
    // their defaults.
    ExpectRecordedImages({
        {"prop",
         Image<PropEntityNetState>(21),
         {"c35e2eb8e002cc5141bcb0ec00000080", "1037745b9e6c5e600018e04e"}},
        {"actor",
         RecordedImage<ActorEntityNetState>(22, ShakeActor),
         {"6aef07faa282e2d48160302e8076134000000050", "7b8150e7a038b5da2d7eacbe68373b3800000005"}},
        {"playable, owner after owner",
         Image<Playable>(23, [](Playable& b, Playable& n) { Owners(b, n, true, true); }),
         {"5d0188e78255d86233b876aa003ad6813b60353400588587", "5f5aa0df3f4fed3762ca39ec00008000"}},
        {"playable, owner after other",
         Image<Playable>(23, [](Playable& b, Playable& n) { Owners(b, n, false, true); }),
         {"5d0188e78255d86233b876aa003ad6813b60353400588587", "5f5aa0df3f4fed3778b839ec00008055"}},
        {"playable, other client",
         Image<Playable>(23, [](Playable& b, Playable& n) { Owners(b, n, true, false); }),
         {"5d0188e78255d86233b876aa003ad68120603534", "5f5aa0df3f4fed37000038ec"}},
        {"pawn, owner after owner",
         Image<Pawn>(24, [](Pawn& b, Pawn& n) { Owners(b, n, true, true); }),
         {"df01d0ba03cc4ae1afa9f5ff8e1000417c3c821ecf1c70965701149807d47eca500a707e328f541148300032d2179dd64f"
          "a0be30f05a5b6f1508f4693ef11681d0110ce07761010891120ce0bd0f80b4f47627a07e0a08fd07b46efe2e11bb4bc6aa"
          "860efed5028d858172dd08602c4a76c6732418004a056d7a6c1d08005247748c061ca03e50cb00000020",
          "870164f51507d0bb01b7c0555a491541826de6caf23bdff364faf900dc27de52013a820140f06b00fae9edeeef9e1a10a5"
          "174867079788dd188b5209f11c09022075d49a68c0810003d5b1c700000000"}},
        {"pawn, owner after other",
         Image<Pawn>(24, [](Pawn& b, Pawn& n) { Owners(b, n, false, true); }),
         {"df01d0ba03cc4ae1afa9f5ff8e1000417c3c821ecf1c70965701149807d47eca500a707e328f541148300032d2179dd64f"
          "a0be30f05a5b6f1508f4693ef11681d0110ce07761010891120ce0bd0f80b4f47627a07e0a08fd07b46efe2e11bb4bc6aa"
          "860efed5028d858172dd08602c4a76c6732418004a056d7a6c1d08005247748c061ca03e50cb00000020",
          "870164f5551e8fa005dc02576b2555040bb6992bc8ef7ccf91e9e703e03ef14608d0110ce0776101b491120ca0bd0f80fd"
          "f47627fe7e0a084b07b46e0e2e11bb8dc6aa86ddfed5024a8581722408602c0576c6731d18004a476d7a6c1c080052cb74"
          "8c0620a03e50"}},
        {"pawn, other client",
         Image<Pawn>(24, [](Pawn& b, Pawn& n) { Owners(b, n, true, false); }),
         {"df01d0ba03cc4ae1afa9f5ff8e10004139e02c090228309fa8fd94af14e0fc0e1ea922a0600064642f3aad91407d61a4b5"
          "b6de9e10e8d3e00020022b",
          "800164f5b805aeaa4aaa080a6c3357d6dff99e17d3cf079000008022"}},
        {"mode, teams after teams",
         Image<Mode>(25, [](Mode& b, Mode& n) { b.IsTeamBased = n.IsTeamBased = true; }),
         {"1f06004ef9c00028f2ff25dd7d012d68761f301d6ee00e2046090210000008cb", "93a90a82000000c0"}},
        {"mode, teams after none",
         Image<Mode>(25,
                     [](Mode& b, Mode& n) {
                         // The base carries no scores on the wire, so the delta has to hold both
                         // in full instead of as changes.
                         b.IsTeamBased = false;
                         n.IsTeamBased = true;
                     }),
         {"1f06004ef9c00028f2ff25dd7d012d68761f301d6ee00e2046090210000008cb", "d3d10b820062f70100000080"}},
        {"mode, no teams",
         Image<Mode>(25,
                     [](Mode& b, Mode& n) {
                         // With teams switched off in the successor, the scores drop out of both
                         // forms, which is why this full image is shorter than the two before it.
                         b.IsTeamBased = true;
                         n.IsTeamBased = false;
                     }),
         {"1f06004ef9c00028f2ff25dd5b012d680840b881202c1b25", "00000882"}},
        {"survival mode",
         Image<GameModeSurvivalNetState>(26),
         {"bbacd2364d2602cf23c100e3ad3ebf5379c1f66bb878b7a4000000000300000084569bc27b9f3905a501067c4100a8e400"
          "31ea1a",
          "774b9a036cddba8b006050dd"}},
        {"battle-ball mode",
         Image<GameModeBattleBallNetState>(27),
         {"af8fdf11f38405b22d4100f9f6608243aa0021270317b0a9004f387911d40602000000000000000000000000",
          "ffff7ffdff7fff879efdc3ff31d0381cb8804d553ce1e41b501b080000000044"}},
        {"pickup, awake after awake",
         Image<Pickup>(28, [](Pickup& b, Pickup& n) { b.IsAwake = n.IsAwake = true; }),
         {"0001cc856264bc790271da40b47f9bb55c28aa61057510492e28a58ee9cbb6d073535d01000002d8",
          "fda82d2ceb82667071528db9f682e7f7485fb685cf4d750d00000860"}},
        {"pickup, awake after asleep",
         Image<Pickup>(28,
                       [](Pickup& b, Pickup& n) {
                           // Waking up brings the velocity back into the delta in full, whatever
                           // velocity the sleeping base still holds in memory.
                           b.IsAwake = false;
                           n.IsAwake = true;
                       }),
         {"0001cc856264bc790271da40b47f9bb55c28aa61057510492e28a58ee9cbb6d073535d01000002d8",
          "fda82d2ceb82667071528db9ed82e7f790be6c0b3d37d51500002080"}},
        {"pickup, asleep",
         Image<Pickup>(28,
                       [](Pickup& b, Pickup& n) {
                           // Falling asleep ends the record after the shared pickup fields: no
                           // velocity in the full form and none in the delta.
                           b.IsAwake = true;
                           n.IsAwake = false;
                       }),
         {"0001cc856264bc790271da40b47f9bb55c28aa61057510492c28a58e", "fda82d2ceb82667071528db9c082e7f7"}},
        {"player",
         Image<PlayerEntityNetState>(29,
                                     [](PlayerEntityNetState& b, PlayerEntityNetState& n) {
                                         // Both texts are pinned so the image does not hang on
                                         // which sample text was drawn, one of them 300 characters
                                         // long. The name differs and the tag is equal, so the
                                         // delta shows a sent text and a skipped one. The tag
                                         // holds a two-byte UTF-8 character.
                                         b.Name = "Ace";
                                         n.Name = "Bo";
                                         b.ClanTag = n.ClanTag = "\xC3\xBCn";
                                     }),
         {"d2aa98f3d6d084071470ef1fdbb90990eabcd0ddff202f6fc0ca5cb920400e60c6ba6f426c516702a9e283e6c00176296e"
          "bcc360feba27007ad5413ccc00ffb1405f9dd8de55dc4d010031c0bf0dde63d4014024132601024a9b5bd407aeb1073fd4"
          "a1222f036abb0000029e",
          "fbd7b0293e9206dc009991fd4208244f3c3d2f6f4f21d00e8378fc7514e57d9cfb582918cdf0ede0b9e300f57d709c00aa"
          "1678af52f90f8002e8bc0300000000"}},
        {"session",
         Image<SessionEntityNetState>(30),
         {"db6d49bfa4f71590a63fa06f1f10fe63d2298d21efe79703d678078b8081c06e977539174f29de00673e107e2050543ea9"
          "492b03fa9c089a00049a80",
          "b8b7e9a234b202b547c0a7f0c2ef29c5ded3dc072a2b02fe2bb08f6e00ca43ef00000018"}},
    });
}

// --- sizes of records identical to their base ----------------------------------------------------------

struct SizeCase {
    const char* Name;
    // Deferred, so the measuring runs inside the checking loop and not while the table is built.
    std::function<std::int32_t()> Bits;
    std::int32_t Expected;
};

// Measures a record against itself, so what remains is the bits an unchanged record costs. The
// shaken values do not matter, but the flags do, because they choose which groups are present;
// setup therefore runs last and overrides them.
template <class S>
std::int32_t UnchangedBits(std::function<void(S&)> setup = {}) {
    FieldShaker shaker(7);
    S state;
    Shake(state, shaker);
    if (setup) setup(state);
    return DeltaBits(state, state);
}

// The counts follow from the field groups. A prop has 4 fields, OwnerID and IsOwner make 6, and
// the three input fields sent to an owner make 9. A pawn adds 34 of its own fields for other
// clients and 16 more for its owner, so 6 + 34 = 40 and 40 + 3 + 16 = 59. A new wire field must
// raise the matching number by one.
TEST(NetStateWire, RecordsEqualToTheirBaseCostOneBitPerField) {
    const std::vector<SizeCase> cases{
        {"prop", [] { return UnchangedBits<PropEntityNetState>(); }, 4},
        {"actor",
         [] {
             // A default record will do here, as only equality with itself counts. The owner flag
             // is set to show that an actor has no further owner group: the cost stays at 6.
             ActorEntityNetState s;
             s.IsOwner = true;
             return DeltaBits(s, s);
         },
         6},
        {"playable, other client",
         [] { return UnchangedBits<PlayableEntityNetState>([](auto& s) { s.IsOwner = false; }); }, 6},
        {"playable, owner",
         [] { return UnchangedBits<PlayableEntityNetState>([](auto& s) { s.IsOwner = true; }); }, 9},
        {"pawn, other client",
         [] { return UnchangedBits<PawnEntityNetState>([](auto& s) { s.IsOwner = false; }); }, 40},
        {"pawn, owner", [] { return UnchangedBits<PawnEntityNetState>([](auto& s) { s.IsOwner = true; }); },
         40 + 3 + 16},
        {"player", [] { return UnchangedBits<PlayerEntityNetState>(); }, 44},
        {"mode, team based",
         [] { return UnchangedBits<GameModeNetState>([](auto& s) { s.IsTeamBased = true; }); }, 10},
        {"mode, no teams",
         [] { return UnchangedBits<GameModeNetState>([](auto& s) { s.IsTeamBased = false; }); }, 8},
        {"battle ball",
         [] { return UnchangedBits<GameModeBattleBallNetState>([](auto& s) { s.IsTeamBased = true; }); }, 11},
        {"survival",
         [] { return UnchangedBits<GameModeSurvivalNetState>([](auto& s) { s.IsTeamBased = false; }); }, 12},
        {"session", [] { return UnchangedBits<SessionEntityNetState>(); }, 16},
        {"pickup, asleep",
         [] { return UnchangedBits<PickupEntityNetState>([](auto& s) { s.IsAwake = false; }); }, 9},
        {"pickup, awake",
         [] { return UnchangedBits<PickupEntityNetState>([](auto& s) { s.IsAwake = true; }); }, 11},
    };
    // The comparison works on measured bits, not on bytes, so a single stray bit is noticed.
    for (const SizeCase& c : cases) EXPECT_EQ(c.Bits(), c.Expected) << c.Name;
}

// --- fixed point --------------------------------------------------------------------------------------

TEST(NetStateWire, PositionsRoundHalvesToEven) {
    struct Case {
        float Value;
        std::int32_t Encoded;
    };
    // Positions are stored in hundredths. 0.005 scales to 0.5 and goes to 0, 0.015 to 1.5 and goes
    // to 2, 0.025 to 2.5 and also goes to 2, and -12.345 to -1234.5 and goes to -1234. Rounding
    // halves away from zero would give 1, 2, 3 and -1235.
    for (const Case c : {Case{0.005f, 0}, Case{0.015f, 2}, Case{0.025f, 2}, Case{-12.345f, -1234}}) {
        PropEntityNetState s;
        s.SetPosX(c.Value);
        EXPECT_EQ(s._PosX, c.Encoded) << c.Value;
    }
    PropEntityNetState s;
    s.SetPosY(-12.345f);
    // The getter returns the rounded value, so a position read back can differ from the one set by
    // up to half a hundredth.
    EXPECT_FLOAT_EQ(s.PosY(), -12.34f);
}

TEST(NetStateWire, AnglesAreWrappedAndKeepTheirUpperEnd) {
    PropEntityNetState s;
    // Wrapping is the caller's job: WrapAngle turns -90 into 270, stored as 270000 thousandths.
    s.SetAngle(MathUtils::WrapAngle(-90.0f));
    EXPECT_EQ(s._Angle, 270000);
    // A full turn is kept as it is and not folded to 0, so the stored range includes both ends.
    s.SetAngle(360.0f);
    EXPECT_EQ(s._Angle, 360000);
    EXPECT_FLOAT_EQ(s.Angle(), 360.0f);
    // An angle below the range raises an error instead of being wrapped or clamped.
    EXPECT_THROW(s.SetAngle(-90.0f), vireo::NetcodeError);
}

// The step to a second byte comes at 127, although seven bits could still hold that value. The
// size checks below rely on this limit when they count one or two groups.
TEST(NetStateWire, VarUInt16GrowsAbove126) {
    vireo::DataWriteMeasurer small, large;
    small.WriteVarUInt16(126);
    large.WriteVarUInt16(127);
    EXPECT_EQ(small.BitsWritten(), 8);
    EXPECT_EQ(large.BitsWritten(), 16);
}

// --- flag-guarded groups -------------------------------------------------------------------------------

TEST(NetStateWire, ModeScoresTravelInFullWhenTheModeBecomesTeamBased) {
    GameModeNetState before;
    GameModeNetState after = before;
    after.IsTeamBased = true;
    after.Team1Score = -3;
    after.Team2Score = 5;
    // The 8 is what an unchanged record without teams costs, so the flip of IsTeamBased adds
    // nothing: its bit is its value. The scores get no change bits here because they are sent in
    // full.
    EXPECT_EQ(DeltaBits(after, before), 8 + 9 + 9);  // sign bit and one VarUInt16 group per score
    GameModeNetState read;
    DecodeDelta(DeltaBytes(after, before), before, read);
    EXPECT_EQ(read.Team1Score, -3);
    EXPECT_EQ(read.Team2Score, 5);

    GameModeNetState over;
    over.GamePhase = 7;
    const auto bytes = FullBytes(over);
    // The stream fills 32-bit words from the highest bit down and stores each word with its lowest
    // byte first, so the first bits written are found at the top of bytes[3].
    const std::uint32_t word = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
    // The phase is the first thing in the record: the upper five bits of the word spell 7.
    EXPECT_EQ(word >> 27, 0b00111u);
}

TEST(NetStateWire, PickupVelocityFollowsOnlyWhileAwake) {
    PickupEntityNetState asleep;
    asleep.SetPrecisePosition({1.5f, -2.25f});
    asleep._VelX = 77;  // stale: not on the wire while asleep
    PickupEntityNetState awake = asleep;
    awake.IsAwake = true;
    awake.SetVelocity({0.5f, -0.125f});
    // The 9 is the cost of an unchanged sleeping pickup, and the velocity adds no change bits.
    // Each part has a sign bit and groups of 8 bits with 7 bits of value: 50000 needs three
    // groups, so 1 + 24 = 25, and 12500 fits in two, so 1 + 16 = 17.
    EXPECT_EQ(DeltaBits(awake, asleep), 9 + 25 + 17);  // VarInt32s of 50000 and -12500

    PickupEntityNetState read;
    DecodeDelta(DeltaBytes(awake, asleep), asleep, read);
    EXPECT_FLOAT_EQ(read.Velocity().X, 0.5f);
    EXPECT_FLOAT_EQ(read.Velocity().Y, -0.125f);
    // The precise position was not sent, since it equals the base. It must come out of the base
    // record, not from the default values of the record being read into.
    EXPECT_FLOAT_EQ(read.PrecisePosition().Y, -2.25f);
}

TEST(NetStateWire, PlayerTeamTakesFourBitsInFullAndTheWholeValueInDeltas) {
    PlayerEntityNetState team1;
    team1.Team = 1;
    PlayerEntityNetState team2 = team1;
    team2.Team = 2;
    // One 8-bit group for the new value on top of the 44 bits of an unchanged player. The delta
    // does not use the four-bit form.
    EXPECT_EQ(DeltaBits(team2, team1), 44 + 8);
    const auto bytes = FullBytes(team2);
    // The first 8 bits of the stream lie in bytes[3] because of the byte order within a word, so
    // the team's four bits are the upper half of bytes[2].
    EXPECT_EQ(bytes[2] >> 4, 0b0010);  // right after the 8 bits of controlled entity 0
    PlayerEntityNetState clan = team1;
    // Changes only a text, so the team has to be carried over from the base when the delta is
    // read.
    clan.ClanTag = "ZZ";
    PlayerEntityNetState read;
    DecodeDelta(DeltaBytes(clan, team1), team1, read);
    EXPECT_EQ(read.ClanTag, "ZZ");
    EXPECT_EQ(read.Team, 1u);
}

// --- pawn ---------------------------------------------------------------------------------------------

TEST(NetStateWire, PawnOwnerBlocksTravelInFullWhenOwnershipBegins) {
    PawnEntityNetState other;
    other.Health = 100;
    // Copied after Health is set, so health is equal in both records and adds nothing to the
    // delta.
    PawnEntityNetState mine = other;
    mine.IsOwner = true;
    mine.LastProcessedInputSequence = 5;
    mine.PrimaryAmmo = 30;
    mine.SetFuel(12.5f);
    mine.SetCorrectionPosition({-3.21f, 4.5f});
    mine.KillerID = 2;
    // The two full forms differ just by the owner blocks, which makes this the cost of those
    // blocks in full. The sum below holds only while every field set on mine, KillerID included,
    // belongs to an owner block; a shared field would add its own bits to the delta.
    const std::int32_t blocks = FullBits(mine) - FullBits(other);
    EXPECT_EQ(DeltaBits(mine, other), 40 + blocks);

    PawnEntityNetState read;
    DecodeDelta(DeltaBytes(mine, other), other, read);
    EXPECT_EQ(FullBytes(read), FullBytes(mine));
    EXPECT_EQ(read.PrimaryAmmo, 30);
    EXPECT_FLOAT_EQ(read.Fuel(), 12.5f);
    // Corrections are kept in units of 0.00001: -3.21 becomes -321000.
    EXPECT_EQ(read._CorrectionPosX, -321000);
}

TEST(NetStateWire, PawnRadiusIsRawInFullAndThousandthsInDeltas) {
    PawnEntityNetState first;
    first.Radius = 0.35f;
    PawnEntityNetState received;
    DecodeFull(FullBytes(first), received);
    // Compared exactly, since the full form carries the float's own bits and must not round it.
    EXPECT_EQ(received.Radius, 0.35f);

    PawnEntityNetState tiny = first;
    tiny.Radius = 0.3504f;
    // Both radii are compared in thousandths: 350.4 rounds to 350, the same step as 0.35, so the
    // cost is that of an unchanged pawn.
    EXPECT_EQ(DeltaBits(tiny, first), 40);  // same step: not sent
    PawnEntityNetState afterTiny;
    DecodeDelta(DeltaBytes(tiny, first), received, afterTiny);
    // The receiver stays at 0.35 while the sender holds 0.3504. A radius can drift apart by less
    // than one step without being sent.
    EXPECT_EQ(afterTiny.Radius, 0.35f);

    PawnEntityNetState grown = first;
    grown.Radius = 0.4004f;
    PawnEntityNetState afterGrowth;
    DecodeDelta(DeltaBytes(grown, first), received, afterGrowth);
    // 0.4004 is sent as step 400 and arrives as 0.4. This loss is why the pawn's Shake uses whole
    // steps: a random float would break the byte comparison of the round trips.
    EXPECT_FLOAT_EQ(afterGrowth.Radius, 0.4f);
}

// Covers the different scales: hundredths for velocity and position, thousandths for fuel, and
// hundred-thousandths for corrections.
TEST(NetStateWire, PawnFixedPointPrecisions) {
    PawnEntityNetState s;
    s.SetVelocity({1.005f, -2.5f});
    s.SetFuel(42.5f);
    s.SetCorrectionVelocity({0.00002f, 21474.0f});
    EXPECT_EQ(s._VelY, -250);
    EXPECT_EQ(s._Fuel, 42500);
    EXPECT_EQ(s._CorrectionVelX, 2);
    // 21474 times 100000 is 2147400000, just below the 32-bit limit of 2147483647, so the value
    // still fits. Tolerance is needed because floats of this size are about 0.002 apart.
    EXPECT_NEAR(s.CorrectionVelY(), 21474.0f, 0.01f);
    s.SetCorrectionPosX(30000.0f);  // beyond the correction range: saturates instead of wrapping
    EXPECT_EQ(s._CorrectionPosX, std::numeric_limits<std::int32_t>::max());
    s.SetPosX(30000.0f);
    // The same 30000 fits an ordinary position, whose coarser scale gives only 3000000.
    EXPECT_EQ(s._PosX, 3000000);
}

// --- class checks, pools, clones ----------------------------------------------------------------------

TEST(NetStateWire, DeltaBaseMustBeOfTheRecordsClassOrDerived) {
    GameModeNetState mode;
    GameModeSurvivalNetState survival;
    GameModeBattleBallNetState ball;
    // A base of a derived class is accepted, as it has all the fields the record compares. The
    // cast is needed because DeltaBits deduces one type from both arguments.
    EXPECT_NO_THROW(DeltaBits(mode, static_cast<const GameModeNetState&>(survival)));
    // Written out with try and catch, not EXPECT_THROW, so that the error itself can be examined
    // after it is caught.
    try {
        vireo::DataWriteMeasurer measurer;
        survival.DeltaSerialize(static_cast<const vireo::ISerializable&>(mode), measurer);
        ADD_FAILURE() << "a base record of a base class was accepted";
    } catch (const vireo::NetcodeError& e) {
        EXPECT_EQ(e.Kind(), vireo::ErrorKind::InvalidOperation);
        EXPECT_STREQ(e.what(), "");
    }
    // Sharing a parent class is not enough: a battle-ball base has no survival fields to compare
    // against.
    EXPECT_THROW(
        {
            vireo::DataWriteMeasurer measurer;
            survival.DeltaSerialize(static_cast<const vireo::ISerializable&>(ball), measurer);
        },
        vireo::NetcodeError);
}

TEST(NetStateWire, ClonesFromAUsedPoolCopyEveryFieldBehindClearFlags) {
    {
        // The inner block ends the life of this handle and leaves a used record in the pool, with
        // values that Clone must overwrite if it is handed that record.
        auto used = vireo::ObjectPool<PickupEntityNetState>::Get();
        used->_VelX = 999;
        used->LinkedEntityID = 5;
    }
    PickupEntityNetState source;
    source.IsAwake = false;
    source._VelX = 12;
    source._VelY = -4;
    source.VisualID = 3;
    const vireo::Pooled<vireo::ISerializable> copy = source.Clone();
    const auto& typed = dynamic_cast<const PickupEntityNetState&>(*copy);
    // The velocity is checked directly because it is not on the wire while the pickup sleeps, so
    // the byte comparison below could not notice a clone that lost it.
    EXPECT_EQ(typed._VelX, 12);
    EXPECT_EQ(typed._VelY, -4);
    // The source holds 0 here and the used record held 5, so a copy that skipped default values
    // would show up.
    EXPECT_EQ(typed.LinkedEntityID, 0u);
    EXPECT_EQ(FullBytes(typed), FullBytes(source));
    // The clone must keep the full class of its source, even though it is handed out as an
    // ISerializable.
    EXPECT_NE(dynamic_cast<const GameModeSurvivalNetState*>(GameModeSurvivalNetState{}.Clone().get()),
              nullptr);
}

// A snapshot's copy reuses its old records: in place for a record of exactly the same class only.
TEST(NetStateWire, AssignsInPlaceOnlyBetweenRecordsOfOneClass) {
    FieldShaker shaker(29);
    PlayerEntityNetState source, target;
    Shake(source, shaker);
    // Too long for the usual in-object string storage, so the assignment has to copy text held on
    // the heap, not just the bytes of the object.
    source.Name = "A pilot whose name is longer than a short string";
    Shake(target, shaker);
    EXPECT_TRUE(target.AssignFrom(source));
    EXPECT_EQ(FullBytes(target), FullBytes(source));

    PickupEntityNetState pickup;
    PropEntityNetState prop;
    Shake(pickup, shaker);
    Shake(prop, shaker);
    // Taken before the refused assignments, to prove at the end that a refusal leaves the target's
    // wire fields unchanged.
    const auto pickupBytes = FullBytes(pickup);
    const auto propBytes = FullBytes(prop);
    EXPECT_FALSE(pickup.AssignFrom(prop));    // a base-class record
    EXPECT_FALSE(prop.AssignFrom(pickup));    // a derived-class record
    EXPECT_FALSE(pickup.AssignFrom(source));  // an unrelated one
    EXPECT_EQ(FullBytes(pickup), pickupBytes);
    EXPECT_EQ(FullBytes(prop), propBytes);
}

// --- deltas inside a message -----------------------------------------------------------------------------

// A delta read from where a snapshot's earlier entries leave it, at each bit of a first and a second word,
// with more data after it or none: the record and what follows it come out as written. The record read into
// holds other values, as a pooled one does.
template <class S>
void ExpectDeltaReadsFromEveryBit(const S& base, const S& next, const S& stale) {
    // Ten bits, 0x2D5 being below 1024. If the reader stopped too early or too late, these bits
    // would most likely come out as another value.
    constexpr std::uint32_t Marker = 0x2D5u;
    // Covers every start position in two 32-bit words, since a reader that takes whole words at a
    // time can behave differently at each of them.
    for (std::int32_t lead = 0; lead < 64; ++lead) {
        for (const bool followed : {true, false}) {
            SCOPED_TRACE(testing::Message() << "lead " << lead << (followed ? ", followed" : ", last"));
            const auto write = [&](vireo::IDataWriter& w) {
                // Filler goes out in chunks of at most 16 bits: a lead of 37 is written as 16, 16
                // and 5, and skipped below in the same way.
                for (std::int32_t left = lead; left > 0; left -= 16) w.WriteBits(0xA5C3u, std::min(left, 16));
                next.DeltaSerialize(static_cast<const vireo::ISerializable&>(base), w);
            };
            const auto bytes = WrittenBytes([&](vireo::IDataWriter& w) {
                write(w);
                if (followed) w.WriteBits(Marker, 10);
            });
            // Texts begin on a byte: the record's length depends on where it starts.
            vireo::DataWriteMeasurer measurer;
            // Measures the lead and the record but not the marker, which is the position the
            // reader must have reached after decoding.
            write(measurer);
            auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
            for (std::int32_t left = lead; left > 0; left -= 16) reader->ReadBits(std::min(left, 16));
            // Starting from other values shows up any field that the decoder forgets to take from
            // the base when its change bit is clear.
            S decoded = stale;
            decoded.DeltaDeserialize(static_cast<const vireo::ISerializable&>(base), *reader);
            ASSERT_EQ(FullBytes(decoded), FullBytes(next));
            // Equal fields are not enough: reading one bit too many or too few would spoil the
            // next record in a message.
            ASSERT_EQ(reader->BitsRead(), measurer.BitsWritten());
            if (followed) {
                ASSERT_EQ(reader->ReadBits(10), Marker);
            }
        }
    }
}

template <class S>
struct OneChangeCase {
    const char* Name;
    // Applied to a copy of the base. It has to alter a field on the wire, or the case merely
    // repeats the unchanged one.
    std::function<void(S&)> Change;
};

// Each record against a base it equals, differs from in one field (at the start, inside and at the end of its
// runs of mostly unchanged fields, and in a field whose bit is its value) or in half its fields.
template <class S>
void ExpectDeltasReadFromEveryBit(std::uint32_t seed, std::function<void(S&)> pin,
                                  const std::vector<OneChangeCase<S>>& changes) {
    FieldShaker shaker(seed);
    S base, stale;
    Shake(base, shaker);
    // Shaken twice so that fewer fields keep their default: about a quarter instead of half.
    Shake(stale, shaker);
    Shake(stale, shaker);
    // The pin goes on every shaken record, but not after a single change, so a change that flips a
    // pinned flag would keep its flip.
    pin(base);
    pin(stale);
    ExpectDeltaReadsFromEveryBit(base, base, stale);
    for (const OneChangeCase<S>& c : changes) {
        SCOPED_TRACE(c.Name);
        S next = base;
        c.Change(next);
        ExpectDeltaReadsFromEveryBit(base, next, stale);
    }
    S shaken = base;
    Shake(shaken, shaker);
    // Pinned again, because the shake just before may have flipped the flag that this run is meant
    // to hold.
    pin(shaken);
    ExpectDeltaReadsFromEveryBit(base, shaken, stale);
}

TEST(NetStateWire, DeltasReadFromEveryBitOfAWord) {
    using Player = PlayerEntityNetState;
    using Pawn = PawnEntityNetState;
    // The type is named because it cannot be deduced from lambdas that still have to become
    // std::function. The changes work for any drawn base: the name grows by a character, and "Tag"
    // is not among the shaker's sample texts.
    ExpectDeltasReadFromEveryBit<Player>(
        41, [](Player&) {},
        {
            {"controlled entity", [](Player& s) { s.ControlledEntity += 3; }},
            {"score", [](Player& s) { s.Score = std::uint16_t(s.Score + 200); }},
            {"name", [](Player& s) { s.Name += "!"; }},
            {"pass holder", [](Player& s) { s.IsPassHolder = !s.IsPassHolder; }},
            {"clan tag", [](Player& s) { s.ClanTag = "Tag"; }},
            {"perk charge", [](Player& s) { ++s.PerkCharge; }},
            {"ready", [](Player& s) { s.IsReady = !s.IsReady; }},
            {"last upgrade", [](Player& s) { ++s.LoadoutUpgradeLevelIDs[5]; }},
            {"owner", [](Player& s) { s.IsOwner = !s.IsOwner; }},
        });
    // Used for both runs below. None of the changes touches IsOwner, so each run stays within its
    // ownership form.
    const std::vector<OneChangeCase<Pawn>> pawnChanges{
        {"owner id", [](Pawn& s) { ++s.OwnerID; }},
        {"health", [](Pawn& s) { s.Health = std::uint16_t(s.Health + 1); }},
        {"shot sequence", [](Pawn& s) { ++s.ShotSequence; }},
        {"moving left", [](Pawn& s) { s.MoveLeft = !s.MoveLeft; }},
        {"downed", [](Pawn& s) { s.IsDowned = !s.IsDowned; }},
        {"downed end", [](Pawn& s) { s.DownedEndTime += 1.5; }},
        {"fuel cells", [](Pawn& s) { ++s.NumCarriedFuelCells; }},
        {"radius", [](Pawn& s) { s.Radius = 0.25f; }},
    };
    // The two runs cover a pawn without the owner blocks and one with them, where the same fields
    // are followed by more data.
    ExpectDeltasReadFromEveryBit<Pawn>(
        42, [](Pawn& s) { s.IsOwner = false; }, pawnChanges);
    ExpectDeltasReadFromEveryBit<Pawn>(
        43, [](Pawn& s) { s.IsOwner = true; }, pawnChanges);
}

// --- malformed records ---------------------------------------------------------------------------------

TEST(NetStateWire, CutRecordsAreErrors) {
    FieldShaker shaker(11);
    PlayerEntityNetState player;
    Shake(player, shaker);
    player.Name = "Pilot";
    // Teams are on so that the scores are part of the record that gets cut.
    GameModeSurvivalNetState mode;
    mode.IsTeamBased = true;
    PickupEntityNetState pickup;
    pickup.IsAwake = true;
    // The lambdas refer to the records above and run in the loop at the end, so those records must
    // stay alive and unchanged until then.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"player",
         [&] {
             auto b = FullBytes(player);
             // Eight bytes are two whole words, more than the unused bits that can fill up the
             // last word, so real data is missing.
             b.resize(b.size() - 8);
             PlayerEntityNetState r;
             DecodeFull(b, r);
         }},
        {"player delta",
         [&] {
             // Written and read against equal default players, so the missing bytes are the only
             // thing wrong with the delta.
             auto b = DeltaBytes(player, PlayerEntityNetState{});
             b.resize(b.size() - 8);
             PlayerEntityNetState r;
             DecodeDelta(b, PlayerEntityNetState{}, r);
         }},
        {"mode",
         [&] {
             auto b = FullBytes(mode);
             b.resize(b.size() - 8);
             GameModeSurvivalNetState r;
             DecodeFull(b, r);
         }},
        {"pickup",
         [&] {
             auto b = FullBytes(pickup);
             // Leaves 32 bits, too few for an awake pickup, so reading must fail partway through
             // the record.
             b.resize(4);
             PickupEntityNetState r;
             DecodeFull(b, r);
         }},
    };
    // The error has to be a NetcodeError; a different exception, or a decode that ends normally,
    // fails the case.
    for (const auto& [name, decode] : cases) EXPECT_THROW(decode(), vireo::NetcodeError) << name;
}

}  // namespace
}  // namespace skyrend::game::test
