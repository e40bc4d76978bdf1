// Every game-server message the client handles, one row each, written as the server writes it, with the
// rows that gate a handler: outside a room, snapshot processing paused, replay, spectating. Then the same
// messages cut short: logged and dropped, nothing fired.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/PlayerDamageMessage.h"
#include "online/client/ClientServiceTestSupport.h"
#include "online/client/SignalJournal.h"

namespace skyrend::online::test {
namespace {

using M = game::SkyrendNetworkMessages;
using W = vireo::IDataWriter;
using Lines = std::vector<std::string>;

// Outside a room; in a room with pilot 1 (this client, Team1) and pilot 2 (Team2); the same with snapshot
// processing paused, in replay mode, or without a local player.
enum class Setup { NoRoom, InRoom, Paused, Replay, Spectating };

// One row drives one test: the setup is applied, the body is written behind the message id and
// delivered, and the journal must then equal the expected lines. An empty list means the message
// is accepted but ignored, which is different from a malformed one.
struct MessageCase {
    // Doubles as the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores. The truncation suite also picks its rows by this text, so a rename here has to
    // be repeated in that list.
    const char* name;
    M id;
    // Writes only what follows the message id. The order and width of the writes are the wire
    // layout under test, so a change to a handler's reads has to be matched here.
    std::function<void(W&)> body;
    Setup setup;
    // Compared as a whole, so order, count and exact text of the lines matter.
    Lines fired;
};

// Expects a fresh fixture, because it only adds state and resets nothing. Players need the room,
// so joining comes first.
void Prepare(ClientServiceFixture& f, Setup setup) {
    if (setup == Setup::NoRoom) return;
    f.JoinRoom();
    // The flag is true for pilot 1 except when spectating, so in that setup neither pilot is added
    // as the local one.
    f.AddPlayer(1, setup != Setup::Spectating, GameTeam::Team1);
    f.AddPlayer(2, false, GameTeam::Team2);
    if (setup == Setup::Spectating) f.service->GameInstance()->ClearLocalPlayer();
    // Replay also stops processing. That makes the kill rows comparable: with processing off the
    // kill is ignored, and turning replay mode on as well lets the same body through.
    if (setup == Setup::Paused || setup == Setup::Replay) f.vireo->Processing = false;
    if (setup == Setup::Replay) f.service->SetReplayMode(true);
}

// Fills the game's own message type and lets it do the writing, so the damage rows don't spell out
// the field layout as the other rows do. The optional arguments stay empty when the row has no
// instigator, weapon or projectile. The entity is 0 unless a row names one, as the robot (55) and
// the survival base (56) do.
void Damage(W& w, game::PlayerDamageForm form, std::uint16_t damage, std::uint16_t player,
            std::optional<std::uint16_t> instigator, std::optional<std::uint16_t> weapon,
            std::optional<game::PlayerDamageMessage::ProjectileHit> projectile, std::uint32_t entity = 0) {
    game::PlayerDamageMessage m;
    m.Form = form;
    m.Damage = damage;
    m.PlayerID = player;
    m.EntityID = entity;
    m.InstigatorID = instigator;
    m.WeaponID = weapon;
    m.Projectile = projectile;
    m.Write(w);
}

// Holds nothing itself. The service fixture is built inside the test body, so no room, player or
// signal state carries over from one row to the next.
class ClientMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ClientMessageTest, FiresWhatTheMessageSays) {
    const MessageCase& c = GetParam();
    ClientServiceFixture f;
    Prepare(f, c.setup);
    // Created and connected after the setup, so signals raised while joining the room or adding
    // players can't end up among the lines. Being declared after the fixture, it is also destroyed
    // before the signals it watches.
    SignalJournal journal;
    journal.WatchAll(f.signals);
    f.vireo->Deliver(game::MessageId(c.id), c.body);
    EXPECT_EQ(journal.Lines, c.fired);
    // Separates a gated message from an unreadable one. ChatOutsideARoom, for instance, writes a
    // single bool and no sender or text, and still must not be logged, so the handler has to leave
    // before it reads the rest.
    EXPECT_EQ(f.log->CountContaining("malformed"), 0);
}

// The two parts differ in size and sign, so swapped axes or a lost minus sign would change the
// expected text.
const Vector2D Half{0.5f, -0.25f};

// Builds a new list on each call, and both suites call it. Values are chosen to differ within a
// row where possible, so that fields read in the wrong order show up in the fired line.
std::vector<MessageCase> ReceivedCases() {
    return {
        MessageCase{"SpectatorList",
                    M::MsgSpectatorList,
                    [](W& w) {
                        // The count comes first and must equal the number of strings after it.
                        // Both names arrive in one signal, not one signal each.
                        w.WriteVarUInt16(2);
                        w.WriteString("ann");
                        w.WriteString("bob");
                    },
                    Setup::NoRoom,
                    {"SpectateListChanged \"ann\";\"bob\";"}},
        MessageCase{"ChatFromPlayer",
                    M::MsgPlayerChat,
                    [](W& w) {
                        // True marks a player as the sender, and id 2 is resolved to pilot 2. No
                        // number follows the text in this form, and the signal's last value is
                        // then 0.
                        w.WriteBool(true);
                        w.WriteUInt16(2);
                        w.WriteString("ace");
                        w.WriteString("hi");
                    },
                    Setup::InRoom,
                    {"ChatMessageReceived p2 \"ace\" \"hi\" 0"}},
        MessageCase{"ChatFromSpectator",
                    M::MsgPlayerChat,
                    [](W& w) {
                        // With false the id is still on the wire but is reported as none. The
                        // sender is known by name and by the extra number after the text, here 77.
                        w.WriteBool(false);
                        w.WriteUInt16(0);
                        w.WriteString("watcher");
                        w.WriteString("hello");
                        w.WriteInt32(77);
                    },
                    Setup::InRoom,
                    {"ChatMessageReceived none \"watcher\" \"hello\" 77"}},
        MessageCase{"ChatOutsideARoom", M::MsgPlayerChat, [](W& w) { w.WriteBool(true); }, Setup::NoRoom, {}},
        MessageCase{"JoinGranted",
                    M::MsgJoinResponse,
                    [](W& w) {
                        // The bool decides what follows: a 16-bit player id when granted, here 2,
                        // or a single byte when denied, as in the next row.
                        w.WriteBool(true);
                        w.WriteUInt16(2);
                    },
                    Setup::InRoom,
                    {"JoinRequestGranted 2"}},
        MessageCase{"JoinDenied",
                    M::MsgJoinResponse,
                    [](W& w) {
                        w.WriteBool(false);
                        w.WriteByte(3);
                    },
                    Setup::InRoom,
                    {"JoinRequestDenied 3"}},
        MessageCase{"SpectateGranted",
                    M::MsgSpectateResponse,
                    [](W& w) { w.WriteBool(true); },
                    Setup::InRoom,
                    {"SpectateRequestGranted"}},
        MessageCase{"SpectateDenied",
                    M::MsgSpectateResponse,
                    [](W& w) { w.WriteBool(false); },
                    Setup::InRoom,
                    {"SpectateRequestDenied"}},
        MessageCase{"AwardAction",
                    M::MsgGetAward,
                    [](W& w) {
                        // The first byte selects the layout. 0 is an action with a kind, a value
                        // and a further 16-bit number; 1 is a medal with only a kind and a value.
                        // Any other value, such as the 5 in AwardUnknownType, is dropped without a
                        // log entry even though nothing follows it.
                        w.WriteByte(0);
                        w.WriteByte(1);  // Assist
                        w.WriteVarInt16(100);
                        w.WriteInt16(2);
                    },
                    Setup::InRoom,
                    {"GameKillAward 1 100 2"}},
        MessageCase{"AwardMedal",
                    M::MsgGetAward,
                    [](W& w) {
                        w.WriteByte(1);
                        w.WriteByte(26);  // FirstBlood
                        w.WriteVarInt16(50);
                    },
                    Setup::InRoom,
                    {"GameMedal 26 50"}},
        MessageCase{"AwardUnknownType", M::MsgGetAward, [](W& w) { w.WriteByte(5); }, Setup::InRoom, {}},
        MessageCase{"SpreeStartWhilePaused",
                    M::MsgSpreeBegin,
                    [](W& w) {
                        // The start of a spree is reported even while processing is paused,
                        // whereas its end is not, as SpreeEndWhilePaused shows.
                        w.WriteUInt16(2);
                        w.WriteByte(3);
                    },
                    Setup::Paused,
                    {"SpreeStarted p2 3"}},
        MessageCase{"SpreeEnd",
                    M::MsgSpreeEnd,
                    [](W& w) {
                        w.WriteUInt16(2);
                        // True announces one more id, the pilot who ended the spree. With false
                        // the message stops here.
                        w.WriteBool(true);
                        w.WriteUInt16(1);
                    },
                    Setup::InRoom,
                    {"SpreeEnded p2 p1"}},
        MessageCase{"SpreeEndWhilePaused",
                    M::MsgSpreeEnd,
                    [](W& w) {
                        // The body is complete, so the silence comes from the pause and not from
                        // missing data.
                        w.WriteUInt16(2);
                        w.WriteBool(false);
                    },
                    Setup::Paused,
                    {}},
        MessageCase{"Kill",
                    M::MsgPlayerKill,
                    [](W& w) {
                        w.WriteUInt16(2);
                        // The expected line reads weapon=0 although 5 is written here.
                        w.WriteInt32(5);
                        // True means a projectile id follows. With false the id is left out and
                        // the line says projectile=none, but the two offset values are written
                        // either way.
                        w.WriteBool(true);
                        w.WriteUInt32(9);
                        w.WriteSingle(Half.X, 0.01f);
                        w.WriteSingle(Half.Y, 0.01f);
                        // This one flag covers two fields, the killer's id and the streak. When it
                        // is false both are absent, and the signal carries none and 0, as in
                        // KillInReplay.
                        w.WriteBool(true);
                        w.WriteUInt16(1);
                        w.WriteUInt16(4);
                    },
                    Setup::InRoom,
                    {"PawnKilled p2 p1 weapon=0 projectile=9 offset=(0.50,-0.25) streak=4"}},
        MessageCase{"KillWhilePaused",
                    M::MsgPlayerKill,
                    [](W& w) {
                        // Byte for byte the same body as KillInReplay, so the setup alone explains
                        // why one fires and the other doesn't.
                        w.WriteUInt16(2);
                        w.WriteInt32(5);
                        w.WriteBool(false);
                        w.WriteSingle(0.0f, 0.01f);
                        w.WriteSingle(0.0f, 0.01f);
                        w.WriteBool(false);
                    },
                    Setup::Paused,
                    {}},
        MessageCase{"KillInReplay",
                    M::MsgPlayerKill,
                    [](W& w) {
                        w.WriteUInt16(2);
                        w.WriteInt32(5);
                        w.WriteBool(false);
                        w.WriteSingle(0.0f, 0.01f);
                        w.WriteSingle(0.0f, 0.01f);
                        w.WriteBool(false);
                    },
                    Setup::Replay,
                    {"PawnKilled p2 none weapon=0 projectile=none offset=(0.00,0.00) streak=0"}},
        MessageCase{"DamageToAPawn",
                    M::MsgPlayerDamage,
                    [](W& w) {
                        // The projectile's offset reaches the signal, but its id 9 doesn't appear
                        // in the line. The weapon prints as 0 although 5 is sent.
                        Damage(w, game::PlayerDamageForm::Pawn, 30, 2, 1, 5,
                               game::PlayerDamageMessage::ProjectileHit{9, {0.3f, 0.1f}});
                    },
                    Setup::InRoom,
                    {"PawnDamaged p2 p1 hit=none damage=30 weapon=0 offset=(0.30,0.10)"}},
        MessageCase{"DamageToARobot",
                    M::MsgPlayerDamage,
                    [](W& w) {
                        // With no instigator, weapon or projectile, the signal falls back to none,
                        // 0 and a zero offset. Pilot 2 is still reported as the one hit, not
                        // entity 55.
                        Damage(w, game::PlayerDamageForm::Robot, 12, 2, std::nullopt, std::nullopt,
                               std::nullopt, 55);
                    },
                    Setup::InRoom,
                    {"PawnDamaged p2 none hit=none damage=12 weapon=0 offset=(0.00,0.00)"}},
        // The base is not (or no longer) known to the client: the report still reads as the base's.
        MessageCase{"DamageToAnUnknownSurvivalBase",
                    M::MsgPlayerDamage,
                    [](W& w) {
                        // Player 0 stands for no pilot, so the first field is none while the
                        // instigator, the damage and the offset still come through.
                        Damage(w, game::PlayerDamageForm::SurvivalBase, 40, 0, 2, 5,
                               game::PlayerDamageMessage::ProjectileHit{9, {0.3f, 0.1f}}, 56);
                    },
                    Setup::InRoom,
                    {"PawnDamaged none p2 hit=none damage=40 weapon=0 offset=(0.30,0.10)"}},
        MessageCase{
            "DamageWhilePaused",
            M::MsgPlayerDamage,
            [](W& w) { Damage(w, game::PlayerDamageForm::Pawn, 30, 2, 1, std::nullopt, std::nullopt); },
            Setup::Paused,
            {}},
        MessageCase{"PickupByTheLocalPlayer",
                    M::MsgPickup,
                    [](W& w) {
                        // The order is player, item, position, a flag, the duration, and a last
                        // flag that tells whether a schedule follows. The duration is written even
                        // when it is 0.
                        w.WriteUInt16(1);
                        w.WriteUInt16(2);  // DoubleDamage
                        w.WriteSingle(1.5f, 0.1f);
                        w.WriteSingle(2.5f, 0.1f);
                        w.WriteBool(true);
                        w.WriteInt16(10);
                        // False ends the message here. With true a double follows, which the
                        // pickup schedule test further down uses.
                        w.WriteBool(false);
                    },
                    Setup::InRoom,
                    {"PickupDespawned p1 item=2 local=true at=(1.50,2.50) duration=10"}},
        MessageCase{"PickupByAnUnknownPlayer",
                    M::MsgPickup,
                    [](W& w) {
                        // No pilot has id 9, yet the signal still fires with none in the player's
                        // place, because the item is gone whoever took it. ChatWindowOfNoPlayer is
                        // the opposite case: an unknown player there silences the message.
                        w.WriteUInt16(9);
                        w.WriteUInt16(0);
                        w.WriteSingle(0.0f, 0.1f);
                        w.WriteSingle(0.0f, 0.1f);
                        w.WriteBool(false);
                        w.WriteInt16(0);
                        w.WriteBool(false);
                    },
                    Setup::InRoom,
                    {"PickupDespawned none item=0 local=false at=(0.00,0.00) duration=0"}},
        MessageCase{"PickupOutsideARoom", M::MsgPickup, [](W& w) { w.WriteUInt16(1); }, Setup::NoRoom, {}},
        MessageCase{"ChatWindow",
                    M::MsgChatWindow,
                    [](W& w) {
                        w.WriteUInt16(2);
                        w.WriteBool(true);
                    },
                    Setup::InRoom,
                    {"ChatWindowToggled p2 true"}},
        MessageCase{"ChatWindowOfNoPlayer",
                    M::MsgChatWindow,
                    [](W& w) {
                        w.WriteUInt16(8);
                        w.WriteBool(true);
                    },
                    Setup::InRoom,
                    {}},
        MessageCase{"JumperHitWithoutAView",
                    M::MsgJumperHit,
                    [](W& w) {
                        // Pilot 2 is in the room and both values can be read in full, so this
                        // covers a well-formed message that has nothing to act on.
                        w.WriteUInt16(2);
                        w.WriteUInt16(3);
                    },
                    Setup::InRoom,
                    {}},
        MessageCase{"Airstrike",
                    M::MsgAirstrikeBegin,
                    [](W& w) { w.WriteUInt16(2); },
                    Setup::InRoom,
                    {"AirstrikeStarted p2"}},
        MessageCase{
            "AirstrikeOutsideARoom", M::MsgAirstrikeBegin, [](W& w) { w.WriteUInt16(2); }, Setup::NoRoom, {}},
        MessageCase{"MapVoteCandidatesMapFirst",
                    M::MsgMapVoteCandidateResponse,
                    [](W& w) {
                        // One candidate, then map, mode and mutator in that order. The values 3, 2
                        // and 1 differ, so reading the mode before the map would print map2/mode3.
                        w.WriteByte(1);
                        w.WriteInt32(3);
                        w.WriteInt32(2);
                        w.WriteInt32(1);
                    },
                    Setup::NoRoom,
                    {"MapVoteCandidateResponse map3/mode2/mut1;"}},
        MessageCase{"MapVotes",
                    M::MsgMapVotesUpdated,
                    [](W& w) {
                        // The count 2 is followed by one byte per candidate, and the tallies keep
                        // their order in the signal.
                        w.WriteByte(2);
                        w.WriteByte(3);
                        w.WriteByte(1);
                    },
                    Setup::NoRoom,
                    {"MapVotesUpdated 3;1;"}},
        MessageCase{
            "BountyCompleted", M::MsgBountyCompleted, [](W&) {}, Setup::InRoom, {"BountyCompleted none"}},
        MessageCase{
            "BountyLost", M::MsgBountyLost, [](W& w) { w.WriteBits(1, 1); }, Setup::InRoom, {"BountyLost 1"}},
        MessageCase{"BountyWithoutATargetView",
                    M::MsgBountyAvailable,
                    [](W& w) {
                        // Pilot 2 exists, but that isn't enough for a signal. The whole body must
                        // still be read without a complaint.
                        w.WriteUInt16(2);
                        w.WriteVarInt32(3);
                        w.WriteDouble(60.0);
                        w.WriteVarInt16(30);
                    },
                    Setup::InRoom,
                    {}},
        MessageCase{"PerkActivated",
                    M::MsgPerkActivated,
                    [](W& w) {
                        // Works without a room because the signal carries the plain ids and no
                        // player has to be looked up.
                        w.WriteUInt16(2);
                        w.WriteUInt16(14);
                    },
                    Setup::NoRoom,
                    {"PerkActivated 2 14"}},
        MessageCase{"EmptyPickupSchedule",
                    M::MsgPickupScheduleList,
                    [](W& w) { w.WriteByte(0); },
                    Setup::InRoom,
                    {"PickupSpawnsCancelled"}},
        MessageCase{"BombPickedUp",
                    M::MsgBombPickedUp,
                    [](W& w) { w.WriteUInt16(2); },
                    Setup::InRoom,
                    {"BombPickedUp p2"}},
        MessageCase{"BombPickedUpOutsideARoom",
                    M::MsgBombPickedUp,
                    [](W& w) { w.WriteUInt16(2); },
                    Setup::NoRoom,
                    {}},
        MessageCase{"BombDroppedOutsideARoom",
                    M::MsgBombDropped,
                    [](W& w) {
                        // Fires outside a room with plain numbers, hence "2 1" and not "p2".
                        // BombPickedUp has to resolve a pilot and so stays silent in the same
                        // setup.
                        w.WriteUInt16(2);
                        w.WriteUInt16(1);
                    },
                    Setup::NoRoom,
                    {"BombDropped 2 1"}},
        MessageCase{"BombReset", M::MsgBombReset, [](W&) {}, Setup::NoRoom, {"BombReset"}},
        MessageCase{"BombExploded",
                    M::MsgBombExploded,
                    [](W& w) {
                        w.WriteSingle(1.25f, 0.01f);
                        w.WriteSingle(2.5f, 0.01f);
                    },
                    Setup::NoRoom,
                    {"BombExploded (1.25,2.50)"}},
        MessageCase{"BombScored",
                    M::MsgBombScored,
                    [](W& w) {
                        w.WriteUInt16(2);
                        // Read but not part of the signal. The row for a score outside a room
                        // leaves it out altogether and must still not count as malformed.
                        w.WriteUInt32(7);
                    },
                    Setup::InRoom,
                    {"BombScored p2"}},
        MessageCase{
            "BombScoredOutsideARoom", M::MsgBombScored, [](W& w) { w.WriteUInt16(2); }, Setup::NoRoom, {}},
        MessageCase{"DestroyUnknownProjectile",
                    M::MsgDestroyProjectile,
                    [](W& w) { w.WriteUInt32(12345); },
                    Setup::InRoom,
                    {}},
        MessageCase{"LoadoutUsed",
                    M::MsgLoadoutUsed,
                    [](W& w) {
                        w.WriteUInt16(2);
                        w.WriteByte(1);
                    },
                    Setup::InRoom,
                    {"LoadoutUsed p2 1"}},
        MessageCase{"TimeScaleChanged",
                    M::MsgTimeScaleChanged,
                    [](W& w) {
                        // Four values with no step argument. No signal is expected, so what this
                        // row checks is that the body is readable and announces nothing.
                        for (float v : {0.25f, 0.0f, 0.0f, 0.0f}) w.WriteSingle(v);
                    },
                    Setup::InRoom,
                    {}},
        MessageCase{"PickupDespawned",
                    M::MsgPickupDespawned,
                    [](W& w) {
                        // The message names no player, so the shared pickup signal is filled with
                        // none, local=false and a duration of 0. The same signal carries real
                        // values when it comes from a pickup.
                        w.WriteUInt16(1);
                        w.WriteSingle(3.0f, 0.1f);
                        w.WriteSingle(4.0f, 0.1f);
                    },
                    Setup::NoRoom,
                    {"PickupDespawned none item=1 local=false at=(3.00,4.00) duration=0"}},
        MessageCase{"OptInsOfTheLocalTeam",
                    M::MsgOptInsUpdated,
                    [](W& w) {
                        // Two entries are written and one is reported: pilot 1 is on the local
                        // team, pilot 2 on the other.
                        w.WriteByte(2);
                        w.WriteUInt16(1);
                        w.WriteByte(1);
                        w.WriteString("SQ1");
                        w.WriteByte(1);
                        // The byte before this one is 1, and the entry goes on with another byte,
                        // a region string and a ranged number. In the second entry the byte in
                        // that place is 2 and nothing follows, so entries differ in length and a
                        // wrong branch would misread all that comes after.
                        w.WriteByte(1);
                        w.WriteString("us-east");
                        w.WriteInt32(40, -1, 65535);
                        w.WriteUInt16(2);
                        w.WriteByte(2);
                        w.WriteString("");
                        w.WriteByte(2);
                    },
                    Setup::InRoom,
                    {"OptInVotesUpdated 1"}},
        MessageCase{"OptInsWhileSpectating",
                    M::MsgOptInsUpdated,
                    [](W& w) { w.WriteByte(0); },
                    Setup::Spectating,
                    {}},
        MessageCase{"Emote",
                    M::MsgEmote,
                    [](W& w) {
                        // Unlike chat from a player, the trailing number is present with the flag
                        // set, and the signal reports both the pilot and that number.
                        w.WriteBool(true);
                        w.WriteUInt16(2);
                        w.WriteUInt16(7);
                        w.WriteString("ace");
                        w.WriteInt32(77);
                    },
                    Setup::InRoom,
                    {"EmojiMessageReceived p2 id=2 emoji=7 \"ace\" user=77"}},
        MessageCase{"ChallengeProgress",
                    M::MsgChallengeProgress,
                    [](W& w) {
                        // A count, then pairs of numbers. Each pair raises its own signal in wire
                        // order, so a count of 2 gives two lines.
                        w.WriteByte(2);
                        w.WriteInt32(11);
                        w.WriteInt32(3);
                        w.WriteInt32(12);
                        w.WriteInt32(4);
                    },
                    Setup::InRoom,
                    {"ChallengeProgressGameplay 11 3", "ChallengeProgressGameplay 12 4"}},
        MessageCase{"PortalByAnotherPlayer",
                    M::MsgPortalHit,
                    [](W& w) {
                        // The portal entered comes first, then the one left. The flag says that a
                        // player's id follows, and one message raises two signals, enter before
                        // exit.
                        w.WriteUInt16(4);
                        w.WriteUInt16(5);
                        w.WriteBool(true);
                        w.WriteUInt16(2);
                    },
                    Setup::InRoom,
                    {"PortalEnter 4 true", "PortalExit 5 true"}},
        MessageCase{"PortalByTheLocalPlayer",
                    M::MsgPortalHit,
                    [](W& w) {
                        w.WriteUInt16(4);
                        w.WriteUInt16(5);
                        w.WriteBool(true);
                        // The only change from the row above is the id. Pilot 1 is the local
                        // player, and for that pilot the server's report raises nothing.
                        w.WriteUInt16(1);
                    },
                    Setup::InRoom,
                    {}},
        MessageCase{"PortalByAProjectile",
                    M::MsgPortalHit,
                    [](W& w) {
                        w.WriteUInt16(4);
                        w.WriteUInt16(5);
                        // With false no player id follows, so the reader must stop here or it
                        // would run off the end.
                        w.WriteBool(false);
                    },
                    Setup::InRoom,
                    {}}};
}

// The row's name becomes the last part of the test's name, so a failure or a filter points at a
// row instead of an index.
INSTANTIATE_TEST_SUITE_P(Received, ClientMessageTest, ::testing::ValuesIn(ReceivedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts with two pilots and no local player, then follows the local player through a granted join
// and a granted return to spectating. The table above checks only the signals of these messages;
// this checks the state they leave behind.
TEST(ClientMessageStateTest, JoinAndSpectateAnswersMoveTheLocalPlayer) {
    ClientServiceFixture f;
    Prepare(f, Setup::Spectating);
    const auto join = vireo::test::WriteOps([](W& w) {
        w.WriteBool(true);
        // Id 2 belongs to a pilot who is already in the room as somebody else's, so the grant has
        // to turn an existing player into the local one.
        w.WriteUInt16(2);
    });
    f.vireo->Deliver(game::MessageId(M::MsgJoinResponse), join);
    EXPECT_TRUE(f.service->LocalPlayerHasJoined());
    // An assertion that ends the test, because the next check dereferences the pointer.
    ASSERT_NE(f.service->GameInstance()->LocalPlayer(), nullptr);
    EXPECT_EQ(f.service->GameInstance()->LocalPlayer()->PlayerID, 2);

    f.vireo->Deliver(game::MessageId(M::MsgSpectateResponse),
                     vireo::test::WriteOps([](W& w) { w.WriteBool(true); }));
    EXPECT_FALSE(f.service->LocalPlayerHasJoined());
    EXPECT_EQ(f.service->GameInstance()->LocalPlayer(), nullptr);
}

// One service lives through all the steps, so their order matters: the bomb messages come first
// while there is still no room, and the pickup needs the room joined afterwards.
TEST(ClientMessageStateTest, BombCountdownAndPickupSchedulesFollowTheirMessages) {
    ClientServiceFixture f;
    f.vireo->Deliver(game::MessageId(M::MsgBombDropped), vireo::test::WriteOps([](W& w) {
                         w.WriteUInt16(2);
                         w.WriteUInt16(1);
                     }));
    EXPECT_TRUE(f.service->IsBombCountingDown());  // even outside a room
    f.vireo->Deliver(game::MessageId(M::MsgBombScored), vireo::test::WriteOps([](W& w) {
                         w.WriteUInt16(2);
                         w.WriteUInt32(1);
                     }));
    EXPECT_TRUE(f.service->IsBombCountingDown());  // a score outside a room changes nothing

    Prepare(f, Setup::InRoom);
    // The clock at delivery becomes the schedule's start time. The other end, 42, comes from the
    // message.
    f.vireo->Time = 12.0;
    // Must be off before the next frame, or the schedule would leave the queue before the waiting
    // could be observed.
    f.vireo->Spawning = false;
    f.vireo->Deliver(game::MessageId(M::MsgPickup), vireo::test::WriteOps([](W& w) {
                         w.WriteUInt16(1);
                         w.WriteUInt16(0);
                         w.WriteSingle(1.0f, 0.1f);
                         w.WriteSingle(2.0f, 0.1f);
                         w.WriteBool(false);
                         w.WriteInt16(0);
                         // True says that a schedule follows, in the form of the double on the
                         // next line.
                         w.WriteBool(true);
                         w.WriteDouble(42.0);
                     }));
    // Stops the test if the queue is empty, since the checks below index its first entry.
    ASSERT_EQ(f.service->QueuedPickupSchedules().size(), 1u);
    EXPECT_EQ(f.service->QueuedPickupSchedules()[0].StartTime, 12.0);
    EXPECT_EQ(f.service->QueuedPickupSchedules()[0].ScheduleTime, 42.0);

    // Watches a single signal and starts after the delivery, so the pickup's own despawn signal
    // can't mix with the lines checked here.
    SignalJournal journal;
    journal.Watch(f.signals.PickupSpawnScheduled, "Scheduled");
    f.Frame(0.0f);
    EXPECT_TRUE(journal.Lines.empty());  // waits while no view objects are spawned
    // Spawning is the only thing changed between the two frames, and both pass zero elapsed time.
    // The schedule is therefore released by this switch and not by time reaching 42.
    f.vireo->Spawning = true;
    f.Frame(0.0f);
    // Item, position, start and schedule time come out as they were queued, in one line. The queue
    // is empty afterwards, so a later frame has nothing to announce again.
    EXPECT_EQ(journal.Lines, (Lines{"Scheduled 0 (1.00,2.00) 12 42"}));
    EXPECT_TRUE(f.service->QueuedPickupSchedules().empty());
}

TEST(ClientMessageStateTest, ListenersComeAndGoWithTheService) {
    ClientServiceFixture f;
    // The exact number of registrations the service makes when it is built. Adding or removing a
    // message handler means changing it, and disposing has to bring it back to 0.
    EXPECT_EQ(f.vireo->Listeners, 34);
    f.service->Dispose();
    EXPECT_EQ(f.vireo->Listeners, 0);
}

// Each message cut after its first 16 bits: the reader runs out, the message is logged and dropped whole.
class TruncatedMessageTest : public ::testing::TestWithParam<MessageCase> {};

// Uses the same setup as the full message, so the gates are open and the handler really gets as
// far as the missing data.
TEST_P(TruncatedMessageTest, IsLoggedAndDroppedWithoutAnEffect) {
    const MessageCase& c = GetParam();
    ClientServiceFixture f;
    Prepare(f, c.setup);
    SignalJournal journal;
    journal.WatchAll(f.signals);
    vireo::test::Bytes payload = ScriptedVireo::Payload(game::MessageId(c.id), c.body);
    // Only valid for rows whose payload is longer than four bytes. A body of a single 16-bit id,
    // such as Airstrike's, would still be whole after this, and a shorter payload would be padded
    // with zeros instead of cut.
    payload.resize(4);  // the id and the first 16 bits of the body
    f.vireo->DeliverPayload(payload);
    // Nothing may fire from the part that was readable. Kill, for example, still has its victim's
    // id, and ChallengeProgress its count of 2.
    EXPECT_TRUE(journal.Lines.empty());
    EXPECT_EQ(f.log->CountContaining("Dropped a malformed message"), 1);
}

INSTANTIATE_TEST_SUITE_P(Received, TruncatedMessageTest, ::testing::ValuesIn([] {
                             std::vector<MessageCase> cut;
                             // Rows with more than 16 bits that their handler goes on to read. The
                             // names are matched by content against the table, and one that
                             // matches no row is skipped without an error, so a misspelt name
                             // quietly loses its test.
                             const std::vector<std::string> names{"SpectatorList",
                                                                  "ChatFromSpectator",
                                                                  "Kill",
                                                                  "DamageToAPawn",
                                                                  "PickupByTheLocalPlayer",
                                                                  "MapVoteCandidatesMapFirst",
                                                                  "OptInsOfTheLocalTeam",
                                                                  "Emote",
                                                                  "ChallengeProgress",
                                                                  "PortalByAnotherPlayer",
                                                                  "BountyWithoutATargetView"};
                             // Keeps the table's order, not the order of the names, and copies the
                             // rows because the table is a temporary that ends with the loop.
                             for (const MessageCase& c : ReceivedCases())
                                 if (std::find(names.begin(), names.end(), c.name) != names.end())
                                     cut.push_back(c);
                             return cut;
                         }()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skyrend::online::test
