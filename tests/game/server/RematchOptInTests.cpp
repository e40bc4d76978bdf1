/*
 * Drives the opt-in voting after a match and checks the recorded votes, the teams' completion
 * states, the messages sent and the rematch tickets requested. The fixture puts the mode in
 * GameOver and replaces the ticket callbacks with recorders, so a completed team with a host
 * leaves its request in Tickets and the callback awaiting an answer in Replies. A test then plays
 * the matchmaker by calling that reply, and the room thread by running what the reply put into
 * Queued; ids go out and clients are disconnected in that last step.
 */
#include <gtest/gtest.h>

#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/RematchOptIn.h"
#include "game/server/RematchTicket.h"
#include "game/server/RematchTicketTestSupport.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;
using nlohmann::json;

// The pings are present even when the list is empty, unlike the nullopt that the fixture's Vote
// passes.
OptInVoteData Yes(GameTeam team, std::vector<std::pair<std::string, std::int32_t>> pings = {}) {
    return OptInVoteData{OptInVote::Yes, std::move(pings), team, std::nullopt};
}

class RematchOptInTest : public ::testing::Test {
protected:
    RematchOptInTest() {
        // Set directly, before a test adds players. Tests that need the freeze time go back to
        // Progress and call EndGame, so that the state really changes.
        Core().GameMode()->SetState(GameState::GameOver);
        optIn = &match.Rules->OptIn();
        // The context gets the address of `server`, so a test can still change the criteria after
        // construction, as the failed-ticket test does.
        match.Rules->SetTicketContext(
            {&server,
             [this](const data::CreateTicketRequest& request, auto reply) {
                 Tickets.push_back(json(request));
                 Replies.push_back(std::move(reply));
             },
             [this](std::function<void()> work) { Queued.push_back(std::move(work)); },
             [this](const vireo::IServerClient& client, const std::string& reason) {
                 // The client's address is kept for comparing identity with a player's
                 // OwnerClient.
                 Disconnected.emplace_back(&client, reason);
             }});
    }
    SkyrendGameCore& Core() { return *match.World.Core; }
    // Registers the client under the player's user id as well. The party code is filled in after
    // the player was added, so it has to be there before the first Vote, which copies it.
    PlayerEntity& Human(const std::string& name, GameTeam team, std::size_t client,
                        const std::string& party = {}) {
        PlayerEntity& p = match.World.AddHuman(name, team, client);
        p.PartyCode = party;
        match.World.Room.ClientIDs[p.OwnerClient] = static_cast<std::uint32_t>(p.UserID);
        return p;
    }
    // A player without a record reads as Waiting; tests that must tell a missing vote from a
    // recorded one use HasVote.
    OptInVote VoteOf(const PlayerEntity& p) const {
        const OptInVoteData* vote = optIn->VoteOf(p.PlayerID);
        return vote != nullptr ? vote->Vote : OptInVote::Waiting;
    }
    bool HasVote(const PlayerEntity& p) const { return optIn->VoteOf(p.PlayerID) != nullptr; }
    OptInCompletionState State(GameTeam team) { return Core().OptInStatus(team).State; }
    std::size_t Sent(M type) const { return match.World.Room.SentOfType(MessageId(type)).size(); }
    // Votes for the player's own team without any pings. An empty party code becomes nullopt, so a
    // player outside a party is not taken for a member of a party named "".
    void Vote(PlayerEntity& p, OptInVote vote) {
        optIn->SetOptInForPlayer(
            Core(), &p,
            OptInVoteData{vote, std::nullopt, p.Team,
                          p.PartyCode.empty() ? std::nullopt : std::optional(p.PartyCode)},
            true);
    }

    RulesMatch match;
    // Points into match.Rules, which owns it.
    RematchOptIn* optIn = nullptr;
    data::ServerInfo server = RematchServer();
    std::vector<json> Tickets;
    // Replies[i] answers Tickets[i], as one callback fills both. Calling it with text delivers a
    // ticket id, with nullopt a failure.
    std::vector<std::function<void(std::optional<std::string>)>> Replies;
    // Nothing runs this work by itself: a test calls the entries to stand in for the room thread.
    std::vector<std::function<void()>> Queued;
    std::vector<std::pair<const vireo::IServerClient*, std::string>> Disconnected;
};

TEST_F(RematchOptInTest, AYesFromTheOnlyHumanCompletesItsTeamAtOnce) {
    PlayerEntity& red = Human("red", GameTeam::Team1, 0);
    PlayerEntity& blue = Human("blue", GameTeam::Team2, 1);
    Vote(red, OptInVote::Yes);
    EXPECT_EQ(State(GameTeam::Team1), OptInCompletionState::Complete);
    // Teams complete independently: blue has not voted, so Team2 stays Idle and the completion
    // message goes to red's client alone.
    EXPECT_EQ(State(GameTeam::Team2), OptInCompletionState::Idle);
    const auto completed = match.World.Room.SentOfType(MessageId(M::MsgOptInsCompleted));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Target, red.OwnerClient);
    EXPECT_EQ(Tickets.size(), 1u) << "red hosts a ticket";
    EXPECT_FALSE(HasVote(blue));
}

TEST_F(RematchOptInTest, ACountdownCompletesATeamTenSecondsAfterItsFirstYes) {
    PlayerEntity& a = Human("a", GameTeam::Team1, 0);
    PlayerEntity& b = Human("b", GameTeam::Team1, 1);
    PlayerEntity& c = Human("c", GameTeam::Team1, 2);
    Vote(a, OptInVote::Yes);
    EXPECT_EQ(State(GameTeam::Team1), OptInCompletionState::CountingDown);
    // One send is recorded for the vote although three humans are present, whereas the completion
    // message is recorded once for each human of the team.
    EXPECT_EQ(Sent(M::MsgOptInsUpdated), 1u);
    // The band from 9.9 to 10.05 is left unchecked inside the loop, so rounding in the summed
    // steps cannot decide the result.
    for (double t = 0.0; t < 10.05; t += PawnWorld::Dt) {
        Core().Tick(PawnWorld::Dt);  // the tick advances network time by its step
        if (t < 9.9) {
            ASSERT_EQ(State(GameTeam::Team1), OptInCompletionState::CountingDown) << t;
        }
    }
    EXPECT_EQ(State(GameTeam::Team1), OptInCompletionState::Complete);
    EXPECT_FALSE(HasVote(b)) << "no party: no server-made No";
    EXPECT_FALSE(HasVote(c));
    ASSERT_EQ(Tickets.size(), 1u);
    EXPECT_EQ(Tickets[0]["hostUid"], a.UserID);
}

TEST_F(RematchOptInTest, PartyRules) {
    // A party of two listed A then B: A has no vote, B voted Yes. At completion B is voted No for A, then A
    // for B, and no host is left.
    PlayerEntity& a = Human("a", GameTeam::Team1, 0, "P");
    PlayerEntity& b = Human("b", GameTeam::Team1, 1, "P");
    Vote(b, OptInVote::Yes);
    optIn->CompleteTeamOptIn(Core(), GameTeam::Team1);
    EXPECT_EQ(VoteOf(a), OptInVote::No);
    EXPECT_EQ(VoteOf(b), OptInVote::No);
    EXPECT_TRUE(Tickets.empty());
    EXPECT_EQ(Sent(M::MsgOptInsCompleted), 2u) << "both humans of the team are told";

    // A No of a party member opts out its mates on every team; a later Yes of the party is dropped silently.
    PlayerEntity& c = Human("c", GameTeam::Team2, 2, "Q");
    PlayerEntity& d = Human("d", GameTeam::Team3, 3, "Q");
    Vote(c, OptInVote::No);
    EXPECT_EQ(VoteOf(d), OptInVote::No);
    // Emptied so that the zero below counts just what d's dropped Yes would have sent.
    match.World.Room.Sent.clear();
    Vote(d, OptInVote::Yes);
    EXPECT_EQ(VoteOf(d), OptInVote::No);
    EXPECT_EQ(Sent(M::MsgOptInsUpdated), 0u);
}

TEST_F(RematchOptInTest, APlayerWithoutAPartyMayChangeItsVote) {
    PlayerEntity& a = Human("a", GameTeam::Team1, 0);
    // The second human keeps the team incomplete between the two votes; a lone human's first vote
    // would complete it at once.
    Human("b", GameTeam::Team1, 1);
    Vote(a, OptInVote::No);
    Vote(a, OptInVote::Yes);
    EXPECT_EQ(VoteOf(a), OptInVote::Yes);
    // The Yes replaced the No in place of adding a second record.
    EXPECT_EQ(optIn->Votes().size(), 1u);
}

TEST_F(RematchOptInTest, AYesHoldsGameOverForAtLeast21Seconds) {
    // The hold raises a short timer and leaves a longer one alone: 5 becomes 21, 30 stays 30.
    for (const auto& [shown, expected] : {std::pair{5.0, 21.0}, std::pair{30.0, 30.0}}) {
        // A new match for each pair, so neither the vote nor the raised timer carries over.
        RulesMatch fresh;
        fresh.World.Core->GameMode()->SetState(GameState::GameOver);
        IGameMode& mode = *fresh.World.Core->GameMode();
        // AddGameTime takes a difference, so this sets the timer to `shown` exactly: from a timer
        // of 12, the step for 5 is -7.
        mode.AddGameTime(shown - mode.GameTimer());
        PlayerEntity& a = fresh.World.AddHuman("a", GameTeam::Team1, 0);
        // Without a second human the Yes would complete the team, and the case would no longer be
        // about an open vote.
        fresh.World.AddHuman("b", GameTeam::Team1, 1);
        fresh.Rules->OptIn().SetOptInForPlayer(*fresh.World.Core, &a, Yes(GameTeam::Team1), true);
        EXPECT_DOUBLE_EQ(mode.GameTimer(), expected) << shown;
    }
}

TEST_F(RematchOptInTest, LeaversAndReplacedPlayersAreVotedNoAfterTheFreezeOnly) {
    PlayerEntity& stays = Human("stays", GameTeam::Team1, 0);
    PlayerEntity& leaves = Human("leaves", GameTeam::Team1, 1);
    TestBot& standIn = match.World.AddBot("stand-in", GameTeam::Team2);
    // Marks the bot as standing in for a player who was replaced, which is what earns it the No
    // below.
    standIn.Replacement = true;
    // The freeze time comes 10 s into GameOver (the state change sets it).
    Core().GameMode()->SetState(GameState::Progress);
    Core().GameMode()->EndGame();
    const double freeze = Core().OptOutFreezeTime();
    EXPECT_DOUBLE_EQ(freeze, Core().NetworkTime() + SkyrendGameCore::OptOutFreezeDuration);
    while (Core().NetworkTime() < freeze + 0.5) Core().Tick(PawnWorld::Dt);
    EXPECT_EQ(VoteOf(standIn), OptInVote::No);
    EXPECT_EQ(State(GameTeam::Team2), OptInCompletionState::Complete)
        << "a team without humans completes at once";
    Core().RemovePlayer(leaves);
    EXPECT_NE(optIn->VoteOf(leaves.PlayerID), nullptr);
    // Passing the freeze time does not vote for a human who is still in the match.
    EXPECT_FALSE(HasVote(stays));
}

TEST_F(RematchOptInTest, ACustomGameNeverReachesTheFreeze) {
    // Has to precede EndGame, because the change to GameOver is where the freeze time is set.
    Core().Session->IsCustom = true;
    PlayerEntity& leaves = Human("leaves", GameTeam::Team1, 1);
    Core().GameMode()->SetState(GameState::Progress);
    Core().GameMode()->EndGame();
    // Jumps a minute ahead without ticking, well past the ten seconds after which a leaver in an
    // ordinary match gets a vote.
    Core().Engine().NetworkTime += 60.0;
    Core().RemovePlayer(leaves);
    EXPECT_TRUE(optIn->Votes().empty());
}

TEST_F(RematchOptInTest, OptInMessagesInAndOut) {
    PlayerEntity& a = Human("a", GameTeam::Team1, 0, "P");
    Human("b", GameTeam::Team1, 1);
    const auto body = WrittenBytes([](vireo::IDataWriter& w) {
        // The body is one byte, a count of 3, then a region and a ping for each entry. "eu" comes
        // twice on purpose: the later 45 replaces the 40, which leaves two regions.
        w.WriteByte(1);
        w.WriteByte(3);
        for (const auto& [region, ping] : {std::pair{"eu", 40}, std::pair{"us", 120}, std::pair{"eu", 45}}) {
            w.WriteString(region);
            w.WriteInt32(ping, -1, 65535);
        }
    });
    auto reader = vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
    optIn->HandleMsgOptIn(Core(), *a.OwnerClient, *reader);
    const OptInVoteData* vote = optIn->VoteOf(a.PlayerID);
    ASSERT_NE(vote, nullptr);
    ASSERT_TRUE(vote->RegionPings.has_value());
    EXPECT_EQ(*vote->RegionPings,
              (std::vector<std::pair<std::string, std::int32_t>>{{"eu", 45}, {"us", 120}}));

    const auto updated = match.World.Room.SentOfType(MessageId(M::MsgOptInsUpdated));
    ASSERT_EQ(updated.size(), 1u);
    auto out = vireo::DataReader::Get(updated[0].Body, static_cast<std::int32_t>(updated[0].Body.size()));
    EXPECT_EQ(out->ReadByte(), 1);
    EXPECT_EQ(out->ReadUInt16(), a.PlayerID);
    EXPECT_EQ(out->ReadByte(), static_cast<std::uint8_t>(GameTeam::Team1));
    EXPECT_EQ(out->ReadString(), "P");
    EXPECT_EQ(out->ReadByte(), 1);
    // The outgoing count is 2, not 3, because the duplicate region was merged before the vote was
    // sent on.
    EXPECT_EQ(out->ReadByte(), 2);
    EXPECT_EQ(out->ReadString(), "eu");
    EXPECT_EQ(out->ReadInt32(-1, 65535), 45);

    // The second byte promises nine entries but the body ends there, so reading fails partway and
    // the earlier vote must survive with both regions.
    const std::vector<std::uint8_t> cut{1, 9};
    auto broken = vireo::DataReader::Get(cut, 2);
    optIn->HandleMsgOptIn(Core(), *a.OwnerClient, *broken);
    EXPECT_EQ(optIn->VoteOf(a.PlayerID)->RegionPings->size(), 2u) << "a cut message changes nothing";
}

TEST_F(RematchOptInTest, TicketGoldenRequestAndDelivery) {
    VoteForGoldenTicket(match);
    ASSERT_EQ(Tickets.size(), 1u);
    EXPECT_EQ(Tickets[0], json::parse(GoldenTicket)) << Tickets[0].dump(2);

    match.World.Room.Sent.clear();
    // The answer arrives outside the room thread, so it may do no more than queue its work.
    Replies[0]("T-42");
    EXPECT_TRUE(match.World.Room.SentOfType(MessageId(M::MsgMatchmakingTicketID)).empty())
        << "only on the room thread";
    ASSERT_EQ(Queued.size(), 1u);
    Queued[0]();
    const auto ids = match.World.Room.SentOfType(MessageId(M::MsgMatchmakingTicketID));
    // One message for each of the three Yes voters.
    ASSERT_EQ(ids.size(), 3u);
    auto reader = vireo::DataReader::Get(ids[0].Body, static_cast<std::int32_t>(ids[0].Body.size()));
    EXPECT_EQ(reader->ReadString(), "T-42");
}

TEST_F(RematchOptInTest, AFailedTicketDisconnectsTheVotersFromTheRoomThread) {
    // Playlist 2 replaces the 3 of RematchServer, and with it maxSearchTime becomes -1 where the
    // golden ticket has 0.
    server.Criteria = {{"GameServerVersion", 7}, {"Playlist", 2}};
    PlayerEntity& a = Human("a", GameTeam::Team1, 0);
    Vote(a, OptInVote::Yes);
    ASSERT_EQ(Tickets.size(), 1u);
    EXPECT_EQ(Tickets[0]["maxSearchTime"], -1) << "the survival playlist searches without limit";
    Replies[0](std::nullopt);
    EXPECT_TRUE(Disconnected.empty());
    ASSERT_EQ(Queued.size(), 1u);
    Queued[0]();
    ASSERT_EQ(Disconnected.size(), 1u);
    EXPECT_EQ(Disconnected[0].first, a.OwnerClient);
    EXPECT_EQ(Disconnected[0].second, "Could not start matchmaking.");
}

TEST_F(RematchOptInTest, ATeamCompletingWithoutAYesGetsNoTicket) {
    PlayerEntity& a = Human("a", GameTeam::Team1, 0);
    Vote(a, OptInVote::No);
    // A lone No also completes the team and is announced, but with no Yes voter there is no host,
    // so the ticket step ends with the log line below.
    EXPECT_EQ(State(GameTeam::Team1), OptInCompletionState::Complete);
    EXPECT_EQ(Sent(M::MsgOptInsCompleted), 1u);
    EXPECT_TRUE(Tickets.empty());
    EXPECT_EQ(match.World.Log.Count(
                  zarvo::LogLevel::Log,
                  "SkyrendGameCore.CompleteTeamOptIn No ticket host found for team. Not creating a "
                  "ticket."),
              1);
}

}  // namespace
}  // namespace skyrend::game::test
