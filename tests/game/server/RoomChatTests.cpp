// Chat, emotes and console lines through a real room: stand-in clients send messages 10 and 51, the room's
// thread runs in virtual time, and what each client receives is read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MatchServices.h"
#include "game/server/RoomChat.h"
#include "game/server/RoomTestSupport.h"
#include "netcode/commands/Command.h"

namespace skyrend::game::server_test {
namespace {

using M = SkyrendNetworkMessages;

// Members stand in the order ChatsOf reads them, and the expected values are brace-initialised by
// position, so reordering them would change what those lists mean. The defaulted comparison lets
// whole vectors be checked at once, covering content, count and order.
struct ChatRelay {
    bool FromPlayer = false;
    std::uint16_t PlayerID = 0;
    std::string Alias;
    std::string Text;
    std::int32_t UserID = 0;
    bool operator==(const ChatRelay&) const = default;
};

// Unlike a chat relay, the emote id comes before the alias here.
struct EmoteRelay {
    bool FromPlayer = false;
    std::uint16_t PlayerID = 0;
    std::uint16_t EmoteID = 0;
    std::string Alias;
    std::int32_t UserID = 0;
    bool operator==(const EmoteRelay&) const = default;
};

// Decodes the chat messages a client has received, in the order Received returns them. The reads
// have to match the relay's byte layout, since a skipped or swapped field would shift everything
// after it.
std::vector<ChatRelay> ChatsOf(FakeClient& client) {
    std::vector<ChatRelay> out;
    for (const auto& message : client.Received(MessageId(M::MsgPlayerChat))) {
        auto r = MessageReader(message);
        ChatRelay relay;
        relay.FromPlayer = r->ReadBool();
        relay.PlayerID = r->ReadUInt16();
        relay.Alias = r->ReadString();
        relay.Text = r->ReadString();
        relay.UserID = r->ReadInt32();
        out.push_back(relay);
    }
    return out;
}

std::vector<EmoteRelay> EmotesOf(FakeClient& client) {
    std::vector<EmoteRelay> out;
    for (const auto& message : client.Received(MessageId(M::MsgEmote))) {
        auto r = MessageReader(message);
        EmoteRelay relay;
        relay.FromPlayer = r->ReadBool();
        relay.PlayerID = r->ReadUInt16();
        relay.EmoteID = r->ReadUInt16();
        relay.Alias = r->ReadString();
        relay.UserID = r->ReadInt32();
        out.push_back(relay);
    }
    return out;
}

// A client's chat line; a spectator's carries the user id it claims.
std::function<void(vireo::DataWriter&)> Line(bool fromPlayer, std::uint16_t playerID, std::string text,
                                             std::int32_t claimedUserID = 999) {
    // Captured by copy because the returned function runs later, inside Send, when the parameters
    // are gone. A player's line ends after the text; only a spectator's goes on with the claimed
    // id.
    return [=](vireo::DataWriter& w) {
        w.WriteBool(fromPlayer);
        w.WriteUInt16(playerID);
        w.WriteString(text);
        if (!fromPlayer) w.WriteInt32(claimedUserID);
    };
}

std::function<void(vireo::DataWriter&)> Emote(bool fromPlayer, std::uint16_t playerID,
                                              std::uint16_t emoteID) {
    return [=](vireo::DataWriter& w) {
        w.WriteBool(fromPlayer);
        w.WriteUInt16(playerID);
        w.WriteUInt16(emoteID);
        // Written for players and spectators alike, unlike in a chat line. The relays are expected
        // to carry 31 or 21, so a 999 coming back would mean the claim had been believed.
        w.WriteInt32(999);
    };
}

// An offline custom room with the real match services; clients arrive as spectators. Its clock stands past
// the first second, so every user's first line is free of the rate limit.
class RoomChatTest : public ::testing::Test {
protected:
    explicit RoomChatTest(bool inProcess = false) : fx(true, false, inProcess) {}

    void SetUp() override {
        room = fx.Create(RoomFixture::Custom());
        // A fatal failure here leaves SetUp before the null room is dereferenced, and GoogleTest
        // then skips the test body.
        ASSERT_NE(room, nullptr);
        fx.OnRoom(*room, [&] {
            auto services = std::make_unique<MatchServices>();
            // Commands are bound before the services are handed over, because the move on the next
            // line leaves this pointer null.
            services->BindCommands(*room, room->GameInstance()->Engine());
            room->SetServices(std::move(services));
        });
        fx.AdvanceSeconds(1.0);
    }

    // Sends no join request, so the client stays a spectator. Its alias, id and admin right come
    // from the record adopted by the server, not from anything its lines say.
    std::shared_ptr<FakeClient> Spectator(std::uint32_t id, const std::string& alias, bool admin = false) {
        auto client = fx.Connect(id);
        auto record = std::make_shared<data::ServerUserData>(User(std::int32_t(id), alias));
        record->IsAdmin = admin ? 1 : 0;
        fx.f.server->AdoptUserData(*client, record);
        return client;
    }
    // A player whose record comes from its join request, as offline clients send it.
    std::shared_ptr<FakeClient> Player(std::uint32_t id, const std::string& alias, std::uint16_t& playerID) {
        auto client = fx.Connect(id);
        const auto user = User(std::int32_t(id), alias);
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team1, &user));
        // The join is handled on the room's side, so ticks must pass before the response can be
        // read. If none came, at(0) throws and the test fails instead of reading past the end.
        fx.Advance(2);
        playerID = ReadJoinResponse(client->Received(MessageId(M::MsgJoinResponse)).at(0)).PlayerID;
        return client;
    }
    // Advances one tick after sending, so successive calls reach the room in separate ticks. That
    // tick counts towards the intervals the rate limit tests measure.
    void Say(FakeClient& client, const std::function<void(vireo::DataWriter&)>& line) {
        client.Send(MessageId(M::MsgPlayerChat), line);
        fx.Advance(1);
    }
    // Reads the session through OnRoom, as the value belongs to the room's thread. Tests use it to
    // tell whether a command really ran.
    float FuelRegen() {
        return fx.OnRoom(*room, [&] { return room->GameInstance()->Session->FuelRegenAmount; });
    }
    int Warned(const std::string& text) const { return fx.f.log->Count(zarvo::LogLevel::Warning, text); }

    RoomFixture fx;
    std::shared_ptr<SkyrendRoom> room;
};

TEST_F(RoomChatTest, ASpectatorsLinesAreRelayedWithItsRecordAndRateLimitedPerUser) {
    auto sam = Spectator(21, "sam");
    auto tia = Spectator(22, "tia");
    Say(*sam, Line(false, 0, "hi"));
    const ChatRelay first{false, 0, "sam", "hi", 21};  // the record's alias and id, not the claimed 999
    EXPECT_EQ(ChatsOf(*sam), std::vector<ChatRelay>{first});
    EXPECT_EQ(ChatsOf(*tia), std::vector<ChatRelay>{first});

    // A tick is 1/30 s. The first Say used one and this adds 11, so the second line goes out 12
    // ticks, or 0.4 s, after the first. Two more Say calls and 4 ticks bring the last line to 18
    // ticks, or 0.6 s. It is accepted although only 0.2 s have passed since the refused one, so a
    // refused line doesn't restart the wait.
    fx.Advance(11);
    Say(*sam, Line(false, 0, "0.4 s later"));
    Say(*tia, Line(false, 0, "mine"));  // another user's slot is its own
    fx.Advance(4);
    Say(*sam, Line(false, 0, "0.6 s later"));
    std::vector<std::string> texts;
    for (const ChatRelay& relay : ChatsOf(*tia)) texts.push_back(relay.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"hi", "mine", "0.6 s later"}));
    EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Log, "sam: 0.6 s later"), 1);
}

TEST_F(RoomChatTest, ARelayedLineIsCutToItsCapOnACodePointBoundary) {
    auto sam = Spectator(21, "sam");
    auto tia = Spectator(22, "tia");
    // This is 80 code points but 83 bytes. The cap counts code points: the whole last character
    // survives and the added b, the 81st, is dropped. Counting bytes would have split the
    // character.
    const std::string eighty = std::string(79, 'a') + "\xF0\x9F\x98\x80";  // the 80th code point has 4 bytes
    Say(*sam, Line(false, 0, eighty + "b"));
    Say(*tia, Line(false, 0, std::string(79, 'c') + "\xC3"));  // a sequence its sender cut short
    std::vector<std::string> texts;
    for (const ChatRelay& relay : ChatsOf(*sam)) texts.push_back(relay.Text);
    // The lone lead byte comes back as U+FFFD, three bytes in UTF-8, so receivers get valid text.
    // It still counts as one code point, which keeps that line at 80.
    EXPECT_EQ(texts, (std::vector<std::string>{eighty, std::string(79, 'c') + "\xEF\xBF\xBD"}));
}

TEST_F(RoomChatTest, ALineMustComeFromThePlayersOwnClientOrFromASpectator) {
    std::uint16_t annID = 0;
    std::uint16_t bobID = 0;
    auto ann = Player(31, "ann", annID);
    auto bob = Player(32, "bob", bobID);
    Say(*ann, Line(true, annID, "gg"));
    // Both false claims follow the accepted line within two ticks, well inside the rate limit.
    // Their warnings are expected all the same, so the ownership checks have to come before the
    // limit is applied.
    Say(*ann, Line(true, bobID, "i am bob"));
    Say(*ann, Line(false, 0, "i am a spectator"));
    // A player's chat relay carries user id 0 and is identified by its player id, whereas a
    // spectator's carries the id from its record.
    EXPECT_EQ(ChatsOf(*bob), (std::vector<ChatRelay>{{true, annID, "ann", "gg", 0}}));
    EXPECT_EQ(Warned("Dropping chat message: player " + std::to_string(bobID) + " owner mismatches sender"),
              1);
    EXPECT_EQ(Warned("Dropping chat message: player is not spectator"), 1);
}

TEST_F(RoomChatTest, LinesWithoutAUserRecordOrCutShortAreDropped) {
    auto ghost = fx.Connect(41);  // offline and without an alias: a server record with no user data
    auto sam = Spectator(21, "sam");
    Say(*ghost, Line(false, 0, "boo"));
    Say(*sam, [](vireo::DataWriter& w) {
        w.WriteBool(false);
        w.WriteUInt16(0);
        w.WriteVarUInt32(1000);  // a text longer than the message
    });
    EXPECT_TRUE(ChatsOf(*sam).empty());
    int malformed = 0;
    // Entries are matched by prefix, so the wording after it may vary.
    for (const auto& e : fx.f.log->Entries()) {
        malformed += e.Level == zarvo::LogLevel::Warning &&
                     e.Text.starts_with("[SERVER] Dropped a malformed chat message");
    }
    EXPECT_EQ(malformed, 1);
    EXPECT_EQ(sam->MalformedDropped, 0);
}

TEST_F(RoomChatTest, EmotesAreRelayedOncePerSecondAndOnlyForTheirOwnPlayer) {
    std::uint16_t annID = 0;
    auto ann = Player(31, "ann", annID);
    auto sam = Spectator(21, "sam");
    auto ghost = fx.Connect(41);
    // All three are sent before the clock moves and so arrive together. Only ann's is relayed: sam
    // names a player he doesn't own, and ghost has no user record, which is logged as an error.
    ann->Send(MessageId(M::MsgEmote), Emote(true, annID, 7));
    sam->Send(MessageId(M::MsgEmote), Emote(true, annID, 8));  // names ann's player
    ghost->Send(MessageId(M::MsgEmote), Emote(false, 0, 9));
    fx.Advance(1);
    // With the tick before it this makes 27 ticks, or 0.9 s, too soon for ann's second emote. The
    // next 6 ticks reach 33, or 1.1 s, measured from the accepted emote and not from the refused
    // one.
    fx.Advance(26);
    ann->Send(MessageId(M::MsgEmote), Emote(true, annID, 10));  // 0.9 s after the first
    fx.Advance(1);
    fx.Advance(5);
    ann->Send(MessageId(M::MsgEmote), Emote(true, annID, 11));  // 1.1 s after the first
    sam->Send(MessageId(M::MsgEmote), Emote(false, 0, 12));
    fx.Advance(1);
    EXPECT_EQ(EmotesOf(*sam),
              (std::vector<EmoteRelay>{
                  {true, annID, 7, "ann", 31}, {true, annID, 11, "ann", 31}, {false, 0, 12, "sam", 21}}));
    EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Error, "User Data was null when attempting to use an emoji."),
              1);
    EXPECT_EQ(fx.f.log->Count(zarvo::LogLevel::Log, "ann: Using Emoji ID 7"), 1);
}

TEST_F(RoomChatTest, ATargetedLineReachesOnlyItsClient) {
    auto sam = Spectator(21, "sam");
    auto tia = Spectator(22, "tia");
    // The sender is just a name here: the relay arrives with no player id and user id 0.
    fx.OnRoom(*room, [&] { RoomChat::SendTargetedChatMessage(*room, *tia, "Server", "welcome"); });
    EXPECT_TRUE(ChatsOf(*sam).empty());
    EXPECT_EQ(ChatsOf(*tia), (std::vector<ChatRelay>{{false, 0, "Server", "welcome", 0}}));
}

TEST_F(RoomChatTest, ANonAdministratorsCommandIsNeitherRunNorRelayed) {
    std::uint16_t annID = 0;
    auto ann = Player(31, "ann", annID);
    auto sam = Spectator(21, "sam");
    Say(*ann, Line(true, annID, "/sv_kill " + std::to_string(annID)));
    Say(*sam, Line(false, 0, "/sv_change_fuel_regen 42"));
    // An administrator's command takes effect one tick after its line is handled, so waiting
    // longer than that makes the missing effect meaningful.
    fx.Advance(2);
    // Sam would receive ann's line as well as his own, so one empty list covers both.
    EXPECT_TRUE(ChatsOf(*sam).empty());
    EXPECT_NE(FuelRegen(), 42.0f);
    EXPECT_EQ(Warned("Client attempted to run command without auth: ann"), 1);
    EXPECT_EQ(Warned("Client attempted to run command without auth: sam"), 1);
}

TEST_F(RoomChatTest, AnAdministratorsCommandRunsInTheNextTickAndIsRelayed) {
    auto boss = Spectator(21, "boss", true);
    Say(*boss, Line(false, 0, "/sv_change_fuel_regen 42"));
    // Say's tick accepts the line and queues the command; this one executes it.
    fx.Advance(1);
    EXPECT_EQ(FuelRegen(), 42.0f);
    EXPECT_EQ(ChatsOf(*boss), (std::vector<ChatRelay>{{false, 0, "boss", "/sv_change_fuel_regen 42", 21}}));
    // Comes only two ticks after the first command, an interval at which an ordinary line would be
    // refused, yet it must still run to produce the warning. The argument is not a number, so
    // execution fails and is logged.
    Say(*boss, Line(false, 0, "/sv_change_fuel_regen many"));
    fx.Advance(1);
    EXPECT_EQ(Warned("Failed to execute command /sv_change_fuel_regen many: Invalid parameters"), 1);
}

// A command that queues itself once more the first time it runs.
struct Requeue {
    SkyrendRoom* Room = nullptr;
    int Runs = 0;
    void Again() {
        // The counter is raised before the test, so run 1 queues another and run 2 doesn't.
        // Without this condition the command would requeue itself forever.
        if (++Runs == 1) Room->EnqueueCommand("/test_requeue");
    }
    static void Describe(zarvo::TypeBuilder<Requeue>& t) {
        t.Name("Test.Requeue");
        // The name is registered without the slash that chat lines and EnqueueCommand put in front
        // of it.
        t.Method("Again", &Requeue::Again, vireo::Command("test_requeue", vireo::CommandContext::Server));
    }
};

TEST_F(RoomChatTest, ACommandMayQueueAnotherWhichRunsInTheNextTick) {
    static Requeue requeue;  // bound to the room's engine, so it outlives the room
    // A static keeps its values when the test is repeated in one process, so the counter and the
    // room pointer are set afresh before binding.
    requeue = Requeue{room.get(), 0};
    fx.OnRoom(*room, [&] { room->GameInstance()->Engine().BindCommands(requeue); });
    auto boss = Spectator(21, "boss", true);
    Say(*boss, Line(false, 0, "/test_requeue"));
    // Say's own tick queues the command, the first of these runs it and the second runs the one it
    // queued, giving two runs.
    fx.Advance(2);
    EXPECT_EQ(fx.OnRoom(*room, [&] { return requeue.Runs; }), 2);
}

// Global cheats let anyone's line run, but only on the in-process server.
struct CheatsCase {
    const char* Name;
    bool InProcess;
    bool Runs;
};

class RoomChatCheatsTest : public RoomChatTest, public ::testing::WithParamInterface<CheatsCase> {
protected:
    // GetParam is static and its value is set before the fixture is built, so it can already be
    // used while the base class is being constructed.
    RoomChatCheatsTest() : RoomChatTest(GetParam().InProcess) {}
};

TEST_P(RoomChatCheatsTest, GlobalCheatsRunEveryonesCommandsOnlyInProcess) {
    // SetUp has already created the room by now, so the switch has to take effect on a running
    // one. Sam is no administrator, which leaves the switch as the only thing that could let his
    // command through.
    fx.f.server->SetGlobalCheatsEnable(true);
    auto sam = Spectator(21, "sam");
    Say(*sam, Line(false, 0, "/sv_change_fuel_regen 42"));
    fx.Advance(1);
    EXPECT_EQ(FuelRegen() == 42.0f, GetParam().Runs);
    EXPECT_EQ(ChatsOf(*sam).size(), GetParam().Runs ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Servers, RoomChatCheatsTest,
                         ::testing::Values(CheatsCase{"InProcess", true, true},
                                           CheatsCase{"Dedicated", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::game::server_test
