// The player's requests as they go on the wire: each decoded field by field in the order the game server
// reads it (the offline user record with the room's own reader), and the preconditions that drop a request.

#include <gtest/gtest.h>

#include "game/server/RoomMembership.h"
#include "online/client/ClientServiceTestSupport.h"

namespace skyrend::online::test {
namespace {

using M = game::SkyrendNetworkMessages;

// A loopback service that only says whether it runs.
class RunningLoopback final : public vireo::ILoopbackService {
public:
    // Public so that a test can flip it between two joins on one service. While it is true a join
    // carries the offline user record, and once it is false the join carries the team alone.
    bool Running = true;
    bool IsRunning() const override { return Running; }
    void Start(std::int32_t, const vireo::RoomParameters&, bool, bool,
               const vireo::connection::NetcodeKey&) override {}
    std::optional<vireo::connection::ConnectTokenBytes> GetConnectToken(bool) override {
        return std::nullopt;
    }
};

class ClientRequestsTest : public ::testing::Test {
protected:
    // Checks that exactly one message has gone out since Sent was last cleared, with this id and
    // on the reliable channel. With two or more messages the count check fails but the last one is
    // still returned, so the field checks go on. The reference points into Sent and is dead after
    // the next clear or send.
    const SentMessage& Only(M id) {
        EXPECT_EQ(f.vireo->Sent.size(), 1u);
        // The EXPECT above only records a failure and carries on, and an ASSERT needs a function
        // returning void. The exception keeps back() off an empty vector and is reported by gtest
        // as a failure of this test alone.
        if (f.vireo->Sent.empty()) throw std::runtime_error("nothing sent");
        EXPECT_EQ(f.vireo->Sent.back().ID, game::MessageId(id));
        EXPECT_EQ(f.vireo->Sent.back().Channel, vireo::QoSChannel::Reliable);
        return f.vireo->Sent.back();
    }
    // Body starts behind the header, so the first read yields the first field of the message.
    // Fields have to be read in the order and with the widths they were written in, or the later
    // ones come out shifted.
    static vireo::Pooled<vireo::DataReader> Read(const SentMessage& sent) {
        return vireo::test::ReaderOver(sent.Body);
    }
    // Only the padding of the last 32-bit word is left.
    static void ExpectConsumed(vireo::DataReader& reader) { EXPECT_LT(reader.BitsRemaining(), 32); }

    // gtest builds a new test object for each TEST_F, so every test here starts with an empty
    // Sent, an empty log and no room.
    ClientServiceFixture f;
};

// The leading flag decides the layout. With a local player it is true and the message ends after
// the text; for a spectator it is false and a 32-bit user id follows the text.
TEST_F(ClientRequestsTest, ChatCarriesTheLocalPlayerOrTheSpectatorsUserID) {
    f.JoinRoom();
    f.AddPlayer(3, true, GameTeam::Team1);
    f.service->OnSendChatMessage("gg");
    {
        auto r = Read(Only(M::MsgPlayerChat));
        EXPECT_TRUE(r->ReadBool());
        EXPECT_EQ(r->ReadUInt16(), 3);
        EXPECT_EQ(r->ReadString(), "gg");
        ExpectConsumed(*r);
    }
    // Only() insists on a single message, so the first has to go before the second is sent. The
    // reader over the first message lived in the block above and is already gone.
    f.vireo->Sent.clear();
    // The client stays in the room but no longer has a player, which makes it a spectator for the
    // next line of chat.
    f.service->GameInstance()->ClearLocalPlayer();
    f.service->OnSendChatMessage("hello");
    auto r = Read(Only(M::MsgPlayerChat));
    EXPECT_FALSE(r->ReadBool());
    // The player id keeps its 16 bits even when the flag is false, so the text starts at the same
    // place in both layouts.
    EXPECT_EQ(r->ReadUInt16(), 0);
    EXPECT_EQ(r->ReadString(), "hello");
    EXPECT_EQ(r->ReadInt32(), 0);  // no player cache: user 0
    ExpectConsumed(*r);
}

TEST_F(ClientRequestsTest, AClientCommandRunsHereAndIsStillSentWhileOtherCommandLinesOnlyGoToTheServer) {
    f.JoinRoom();
    // The client command sends a spectate request of its own, before the chat line goes out.
    f.service->OnSendChatMessage("/cl_request_spectate");
    // An ASSERT, because the next two lines index both entries.
    ASSERT_EQ(f.vireo->Sent.size(), 2u);
    EXPECT_EQ(f.vireo->Sent[0].ID, game::MessageId(M::MsgRequestSpectate));
    EXPECT_EQ(f.vireo->Sent[1].ID, game::MessageId(M::MsgPlayerChat));
    f.vireo->Sent.clear();
    // A single message shows that this command triggered no request of its own, and the check
    // below shows that the text travels unchanged, leading blanks included.
    f.service->OnSendChatMessage("  /sv_set_fuel 1 5");
    ASSERT_EQ(f.vireo->Sent.size(), 1u);
    auto r = Read(f.vireo->Sent[0]);
    // The flag and the player id are read only to move the reader on to the text.
    r->ReadBool();
    r->ReadUInt16();
    EXPECT_EQ(r->ReadString(), "  /sv_set_fuel 1 5");
}

// The service writes the record and RoomMembership reads it, so a difference between the two in
// field order or width shows up as a wrong value or as bits left over.
TEST_F(ClientRequestsTest, AJoinToTheLoopbackServerCarriesTheOfflineUserRecordThatTheRoomReads) {
    auto loopback = std::make_shared<RunningLoopback>();
    f.service->LoopbackService = loopback;
    // A reference to the record that CreateOfflineUserData hands out. It has to be filled in
    // before the join request, which is when the record goes into the message.
    data::ServerUserData& user = f.vireo->OfflineUser;
    user.IsAdmin = 1;
    user.UserID = 12345;
    user.Alias = "ace";
    user.LevelID = 4;
    user.Valor = 900;
    user.Perk3ID = 7;
    user.PlayShards = 11;
    // The fields of the second entry hold different numbers, 11 and 21 for the ids, 4 and 5 for
    // the levels, so a swapped pair cannot pass unnoticed.
    user.Loadout = std::vector<data::UserLoadoutData>{{.ID = 1,
                                                       .PrimaryID = 10,
                                                       .SecondaryID = 20,
                                                       .PrimaryUpgradeLevelID = 2,
                                                       .SecondaryUpgradeLevelID = 3},
                                                      {.ID = 2,
                                                       .PrimaryID = 11,
                                                       .SecondaryID = 21,
                                                       .PrimaryUpgradeLevelID = 4,
                                                       .SecondaryUpgradeLevelID = 5}};
    f.service->OnRequestJoin(std::uint8_t(GameTeam::Team2));
    {
        auto r = Read(Only(M::MsgRequestJoin));
        // The team takes four bits and the record follows directly, off any byte boundary. Reading
        // another width here would shift every field of the record.
        EXPECT_EQ(r->ReadBits(4), 2u);
        const data::ServerUserData read = game::RoomMembership::ReadUserData(*r);
        EXPECT_EQ(read.IsAdmin, 1);
        EXPECT_EQ(read.UserID, 12345);
        EXPECT_EQ(read.Alias, "ace");
        EXPECT_EQ(read.LevelID, 4);
        EXPECT_EQ(read.Valor, 900);
        EXPECT_EQ(read.Perk3ID, 7);
        EXPECT_EQ(read.PlayShards, 11);
        // Loadout is optional, so both its presence and its size are asserted before the second
        // entry is indexed.
        ASSERT_TRUE(read.Loadout);
        ASSERT_EQ(read.Loadout->size(), 2u);
        EXPECT_EQ((*read.Loadout)[1].ID, 2);
        EXPECT_EQ((*read.Loadout)[1].PrimaryID, 11);
        EXPECT_EQ((*read.Loadout)[1].PrimaryUpgradeLevelID, 4);
        EXPECT_EQ((*read.Loadout)[1].SecondaryID, 21);
        EXPECT_EQ((*read.Loadout)[1].SecondaryUpgradeLevelID, 5);
        ExpectConsumed(*r);
    }
    // A remote server gets the team alone; no room is needed for either.
    f.vireo->Sent.clear();
    // The same loopback object stays installed, so the shorter message below shows that the
    // service asks IsRunning for each join and does not remember the earlier answer.
    loopback->Running = false;
    f.service->OnRequestJoin(std::uint8_t(GameTeam::None));
    auto r = Read(Only(M::MsgRequestJoin));
    EXPECT_EQ(r->ReadBits(4), 0u);
    // The four team bits leave 28 bits of padding in the word, which is under the limit of 32.
    ExpectConsumed(*r);
}

TEST_F(ClientRequestsTest, MapVoteAndEmoteAndRegionPingsFields) {
    f.JoinRoom();
    // Player 9 is the local player, and both the map vote and the emote must name that id.
    f.AddPlayer(9, true, GameTeam::Team1);
    f.service->OnSendMapVoteSignal(2);
    {
        auto r = Read(Only(M::MsgMapVote));
        EXPECT_EQ(r->ReadInt32(-1, 65535), 9);
        EXPECT_EQ(r->ReadByte(), 2);
        ExpectConsumed(*r);
    }
    f.vireo->Sent.clear();
    f.service->OnAnimatedEmojiButtonPressed(14);
    {
        auto r = Read(Only(M::MsgEmote));
        EXPECT_TRUE(r->ReadBool());
        EXPECT_EQ(r->ReadUInt16(), 9);
        EXPECT_EQ(r->ReadUInt16(), 14);
        // The emote carries this 32-bit field even though the flag is true, whereas a chat line
        // from a local player ends after its text.
        EXPECT_EQ(r->ReadInt32(), 0);
        ExpectConsumed(*r);
    }
    f.vireo->Sent.clear();
    // us-east is listed first, but the argument becomes a std::map sorted by key, so eu-west is
    // expected first on the wire.
    f.service->SendPingsForMatching({{"us-east", 40}, {"eu-west", -1}});
    auto r = Read(Only(M::MsgOptIn));
    EXPECT_EQ(r->ReadByte(), 1);  // Yes
    // The number of regions comes ahead of the name and ping pairs.
    EXPECT_EQ(r->ReadByte(), 2);
    EXPECT_EQ(r->ReadString(), "eu-west");  // in the map's order
    // The range starts at -1, so a ping of -1 arrives as it was given and is not dropped or raised
    // to 0.
    EXPECT_EQ(r->ReadInt32(-1, 65535), -1);
    EXPECT_EQ(r->ReadString(), "us-east");
    EXPECT_EQ(r->ReadInt32(-1, 65535), 40);
    ExpectConsumed(*r);
}

// The region count is one byte: a longer list is cut to 255 entries, and the count says so.
TEST_F(ClientRequestsTest, TheRematchOptInCarriesAtMost255Regions) {
    std::map<std::string, std::int32_t> pings;
    // All keys have four digits, so their string order equals their numeric order and entry i is
    // always 1000 + i. The entries kept are 1000 to 1254, and the last 45, 1255 to 1299, are cut.
    for (int i = 0; i < 300; ++i) pings[std::to_string(1000 + i)] = i;
    f.service->SendPingsForMatching(pings);
    auto r = Read(Only(M::MsgOptIn));
    EXPECT_EQ(r->ReadByte(), 1);
    // Squeezed into a byte without the cut, 300 would read as 44. The loop below relies on the
    // count, hence the ASSERT.
    ASSERT_EQ(r->ReadByte(), 255);
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(r->ReadString(), std::to_string(1000 + i));
        EXPECT_EQ(r->ReadInt32(-1, 65535), i);
    }
    // Shows that the 45 cut entries were not written behind the ones counted.
    ExpectConsumed(*r);
}

// One request made in one situation, with the errors it must log and whether a message goes out.
struct PreconditionCase {
    const char* name;
    bool inRoom;
    // Needs inRoom as well, since AddPlayer makes the player local through GameInstance(), which
    // exists only inside a room.
    bool withLocalPlayer;
    std::function<void(SkyrendClientService&)> request;
    // Each text must be logged exactly once and no other error may appear. An empty list means the
    // request has to stay silent, whether it is sent or dropped.
    std::vector<const char*> errors;
    bool sent;
};

class RequestPreconditionTest : public ::testing::TestWithParam<PreconditionCase> {};

// The fixture is built inside the body because the suite class only supplies the parameter.
TEST_P(RequestPreconditionTest, AFailedPreconditionIsLoggedAndNothingIsSent) {
    const PreconditionCase& c = GetParam();
    ClientServiceFixture f;
    if (c.inRoom) f.JoinRoom();
    if (c.withLocalPlayer) f.AddPlayer(2, true, GameTeam::Team1);
    // Errors logged while joining or adding the player are left out of the total at the end. The
    // counts by text cover the whole log.
    const int errorsBefore = f.log->Count(zarvo::LogLevel::Error);
    c.request(*f.service);
    // Sent is not cleared after the setup, so this also requires that joining a room and adding a
    // player send nothing.
    EXPECT_EQ(f.vireo->Sent.size(), c.sent ? 1u : 0u);
    for (const char* error : c.errors) EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, error), 1) << error;
    // Catches an error that the case does not list: with one text expected, a second error of any
    // wording makes the difference 2.
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error) - errorsBefore, int(c.errors.size()));
}

using S = SkyrendClientService;
// Most requests that miss a room or a player log why. The chat window toggle and the map vote are
// dropped silently without a player, while the map vote candidates and the pings go out even
// without a room. The lambda at the end turns each name into a test name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestPreconditionTest,
    ::testing::Values(
        PreconditionCase{"ChatOutsideARoom",
                         false,
                         false,
                         [](S& s) { s.OnSendChatMessage("hi"); },
                         {"Game not initialized"},
                         false},
        PreconditionCase{"SpectateOutsideARoom",
                         false,
                         false,
                         [](S& s) { s.OnRequestSpectate(); },
                         {"Game not initialized"},
                         false},
        PreconditionCase{"Spectate", true, false, [](S& s) { s.OnRequestSpectate(); }, {}, true},
        PreconditionCase{"TeamChangeWithoutPlayer",
                         true,
                         false,
                         [](S& s) { s.OnRequestTeamChange(GameTeam::Team2); },
                         {"No local player assigned"},
                         false},
        PreconditionCase{
            "TeamChange", true, true, [](S& s) { s.OnRequestTeamChange(GameTeam::Team2); }, {}, true},
        PreconditionCase{"LoadoutOutsideARoom",
                         false,
                         false,
                         [](S& s) { s.OnRequestLoadout(1); },
                         {"Game not initialized"},
                         false},
        PreconditionCase{"LoadoutWithoutPlayer",
                         true,
                         false,
                         [](S& s) { s.OnRequestLoadout(1); },
                         {"No local player assigned"},
                         false},
        PreconditionCase{"Loadout", true, true, [](S& s) { s.OnRequestLoadout(1); }, {}, true},
        PreconditionCase{"ChatWindowWithoutPlayerIsSilent",
                         true,
                         false,
                         [](S& s) { s.SendChatWindowToggled(true); },
                         {},
                         false},
        PreconditionCase{
            "MapVoteWithoutPlayerIsSilent", true, false, [](S& s) { s.OnSendMapVoteSignal(1); }, {}, false},
        PreconditionCase{"ReadyOutsideARoom",
                         false,
                         false,
                         [](S& s) { s.SendMsgPlayerIsReadySet(true); },
                         {"Game not initialized"},
                         false},
        PreconditionCase{"EmoteOutsideARoom",
                         false,
                         false,
                         [](S& s) { s.OnAnimatedEmojiButtonPressed(3); },
                         {"Game not initialized"},
                         false},
        PreconditionCase{"MapVoteCandidatesNeedNoRoom",
                         false,
                         false,
                         [](S& s) { s.SendMapVoteCandidateRequest(); },
                         {},
                         true},
        PreconditionCase{
            "PingsNeedNoRoom", false, false, [](S& s) { s.SendPingsForMatching({}); }, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One call logs both errors, so the checks do not stop at the first that fails. VireoService is
// still null when the fixture is destroyed, so Dispose has to cope with that too.
TEST(RequestWithoutNetcodeTest, ALoadoutRequestReportsEveryFailedPrecondition) {
    ClientServiceFixture f;
    f.service->VireoService = nullptr;
    f.service->OnRequestLoadout(0);
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, "VireoService is null"), 1);
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, "Game not initialized"), 1);
}

}  // namespace
}  // namespace skyrend::online::test
