/*
 * Checks the map vote at three levels: MapVotingController alone, the messages that list
 * candidates and carry votes, and the match rules that apply the winner. The fixture fills the
 * static data with modes, maps and mutators, then builds a controller on which CreateVoteChoices
 * runs before choices, votes or the winner are read. The message and timing tests install
 * VoteRules, so that BeginMapVote gets its vote from a function the test supplies. Choices are
 * drawn at random, so several tests repeat whole votes and check what must hold for each draw.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/staticdata/GameConfig.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MapVotingController.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/SkyrendServer.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game::test {
namespace {

class MapVotingTest : public ::testing::Test {
protected:
    // `maps` is a comma-separated list of map ids. Nothing is looked up here, so a mode may name a
    // map that is added later or not at all.
    void AddMode(std::int32_t id, const std::string& maps) {
        auto mode = std::make_shared<data::GameMode>();
        mode->ID = id;
        mode->Asset = "TestMode";
        mode->MapList = maps;
        match.World.Data->Add(&data::StaticData::GameModes, mode);
    }
    void AddMap(std::int32_t id, std::int32_t weight) {
        auto map = std::make_shared<data::Map>();
        map->ID = id;
        map->Weight = weight;
        match.World.Data->Add(&data::StaticData::Maps, map);
    }
    void AddMutator(std::int32_t id, std::int32_t weight, std::int32_t valorRequired = 0) {
        auto mutator = std::make_shared<data::Mutator>();
        mutator->ID = id;
        mutator->Weight = weight;
        mutator->ValorRequired = valorRequired;
        match.World.Data->Add(&data::StaticData::Mutators, mutator);
    }
    // Replaces the whole GameConfig with a fresh one, so a value set in it earlier is back at its
    // default.
    void SetMutatorChance(float chance) {
        data::GameConfig config;
        config.MutatorGameChance = chance;
        match.World.Data->Document->GameConfig = config;
        match.World.Data->Apply();
    }
    MapVotingController Controller(std::int32_t playlistID, const std::string& modes,
                                   std::vector<std::int32_t> filter = {}) {
        data::Playlist playlist;
        playlist.ID = playlistID;
        playlist.GameModeList = modes;
        return MapVotingController(*match.World.Core, playlist, std::move(filter));
    }
    // A multiset ignores the order of the choices but keeps how often each mode occurs, so {2, 6,
    // 6, 6} differs from {2, 6}.
    static std::multiset<std::int32_t> ModesOf(const std::vector<MapVoteCandidate>& choices) {
        std::multiset<std::int32_t> modes;
        for (const auto& c : choices) modes.insert(c.ModeID);
        return modes;
    }

    RulesMatch match;
};

TEST_F(MapVotingTest, OneModeOfFiveMapsOffersFourDistinctMaps) {
    for (std::int32_t map = 11; map <= 15; ++map) AddMap(map, 10);
    AddMode(2, "11,12,13,14,15");
    for (int run = 0; run < 20; ++run) {
        auto vote = Controller(7, "2");
        vote.CreateVoteChoices(match.World.Log);
        ASSERT_EQ(vote.VoteChoices().size(), 4u);
        std::set<std::int32_t> maps;
        for (const auto& c : vote.VoteChoices()) maps.insert(c.MapID);
        EXPECT_EQ(maps.size(), 4u);
        EXPECT_EQ(ModesOf(vote.VoteChoices()), (std::multiset<std::int32_t>{2, 2, 2, 2}));
    }
}

TEST_F(MapVotingTest, TwoModesAlternateInRoundsWithoutRepeats) {
    // Weights run from 1 to 3: map 11 gets 1 + 2 = 3, map 12 gets 1 + 0 = 1. They must not upset
    // the alternation.
    for (std::int32_t map = 11; map <= 22; ++map) AddMap(map, 1 + map % 3);
    AddMode(2, "11,12,13,14,15,16");
    AddMode(6, "17,18,19,20,21,22");
    for (int run = 0; run < 20; ++run) {
        auto vote = Controller(7, "2,6");
        vote.CreateVoteChoices(match.World.Log);
        const auto& c = vote.VoteChoices();
        ASSERT_EQ(c.size(), 4u);
        // Choices 0 and 1 are the first round, 2 and 3 the second. Each round holds both modes,
        // but which of them comes first is left open.
        EXPECT_EQ(ModesOf({c[0], c[1]}), (std::multiset<std::int32_t>{2, 6}));
        EXPECT_EQ(ModesOf({c[2], c[3]}), (std::multiset<std::int32_t>{2, 6}));
        std::set<std::pair<std::int32_t, std::int32_t>> pairs;
        for (const auto& choice : c) pairs.insert({choice.ModeID, choice.MapID});
        EXPECT_EQ(pairs.size(), 4u);
    }
}

TEST_F(MapVotingTest, AModeShortOfMapsLeavesTheRestToTheOthers) {
    AddMap(11, 1);
    for (std::int32_t map = 21; map <= 25; ++map) AddMap(map, 1);
    AddMode(2, "11");
    AddMode(6, "21,22,23,24,25");
    auto vote = Controller(7, "2,6");
    vote.CreateVoteChoices(match.World.Log);
    EXPECT_EQ(ModesOf(vote.VoteChoices()), (std::multiset<std::int32_t>{2, 6, 6, 6}));
}

TEST_F(MapVotingTest, BadPlaylistsFailTheBuild) {
    AddMode(2, "11,99");
    AddMap(11, 1);
    struct Case {
        const char* Name;
        std::string Modes;
    };
    for (const Case& c : {Case{"not a number", "2,x"}, Case{"unknown mode", "42"}, Case{"unknown map", "2"},
                          Case{"nothing to offer", "1"}}) {
        // Built outside the throw check, so an exception from the constructor would fail the test:
        // the error has to come from CreateVoteChoices.
        auto vote = Controller(7, c.Modes);
        EXPECT_ANY_THROW(vote.CreateVoteChoices(match.World.Log)) << c.Name;
    }
}

TEST_F(MapVotingTest, VersusPlaylistDropsModesThePlayersCannotFill) {
    for (std::int32_t map = 11; map <= 14; ++map) AddMap(map, 1);
    for (std::int32_t mode : {2, 3, 4}) AddMode(mode, "11,12,13,14");
    AddMode(5, "11");
    // With one human on Team1 and none on Team2, modes 3 and 4 drop out, and mode 2 fills all four
    // slots from its four maps.
    PlayerEntity& a = match.World.AddHuman("a", GameTeam::Team1, 0);
    a.Valor = 50;
    auto vote = Controller(SkyrendServer::DefaultVersusPlaylistID, "2,3,4");
    vote.CreateVoteChoices(match.World.Log);
    EXPECT_EQ(ModesOf(vote.VoteChoices()), (std::multiset<std::int32_t>{2, 2, 2, 2})) << "no human on Team2";

    // Neither id is a mode added here, so the filter yields nothing and the playlist's own modes
    // apply again.
    auto filtered = Controller(SkyrendServer::DefaultVersusPlaylistID, "2", {77, 78});
    filtered.CreateVoteChoices(match.World.Log);
    EXPECT_EQ(match.World.Log.Count(
                  zarvo::LogLevel::Error,
                  "Invalid Game Mode ID list with Play Filter: 77,78 - Reverting to regular behavior."),
              1);
    // One known id is enough to keep the filter. Mode 5 is offered although the playlist lists
    // only mode 2, and its single map makes a vote of one choice.
    auto byFilter = Controller(SkyrendServer::DefaultVersusPlaylistID, "2", {5, 77});
    byFilter.CreateVoteChoices(match.World.Log);
    EXPECT_EQ(ModesOf(byFilter.VoteChoices()), (std::multiset<std::int32_t>{5}));
}

TEST_F(MapVotingTest, MutatorsComeFromTheSessionOrTheDrawButNeverWithDuel) {
    for (std::int32_t map = 11; map <= 14; ++map) AddMap(map, 1);
    AddMode(2, "11,12,13,14");
    AddMode(5, "11");
    AddMutator(8, 5);
    SetMutatorChance(1.0f);
    std::size_t drawn = 0;
    for (int run = 0; run < 30; ++run) {
        auto vote = Controller(7, "2");
        vote.CreateVoteChoices(match.World.Log);
        std::size_t carrying = 0;
        // Adds one for each choice with mutator 8. A single vote may have none, even at a chance
        // of 1; only the total over thirty votes must be above zero.
        for (const auto& c : vote.VoteChoices()) carrying += c.MutatorID == 8;
        EXPECT_LE(carrying, 1u) << "a drawn mutator goes to one choice";
        drawn += carrying;
    }
    EXPECT_GT(drawn, 0u);

    // Mode 5 in the list is enough to keep mutators off the mode 2 choices too, despite the chance
    // of 1 set above.
    for (int run = 0; run < 10; ++run) {
        auto duel = Controller(7, "2,5");
        duel.CreateVoteChoices(match.World.Log);
        for (const auto& c : duel.VoteChoices()) EXPECT_EQ(c.MutatorID, 0) << "a mode list with Duel";
    }

    // A mutator already set on the session bypasses the draw: every choice carries 3, where a
    // drawn one reaches a single choice.
    match.World.Core->Session->MutatorType = static_cast<MutatorType>(3);
    auto preset = Controller(7, "2");
    preset.CreateVoteChoices(match.World.Log);
    for (const auto& c : preset.VoteChoices()) EXPECT_EQ(c.MutatorID, 3);
}

TEST_F(MapVotingTest, FirstVoteStandsTiesAreRandomAndTheWinnerIsFixed) {
    for (std::int32_t map = 11; map <= 14; ++map) AddMap(map, 1);
    AddMode(2, "11,12,13,14");
    std::set<std::int32_t> winners;
    // Choices 0 and 2 tie in each run. Over forty runs a fair pick has a 2 in 2^40 chance of
    // landing on one side throughout.
    for (int run = 0; run < 40; ++run) {
        auto vote = Controller(7, "2");
        vote.CreateVoteChoices(match.World.Log);
        vote.SetVote(1, 0);
        vote.SetVote(1, 3);  // ignored
        vote.SetVote(2, 2);
        vote.SetVote(3, 9);  // stored, never counted
        // Player 1 keeps choice 0, player 2 adds one to choice 2, and index 9 lies outside the
        // four slots.
        EXPECT_EQ(vote.GetVotes(), (std::vector<std::int32_t>{1, 0, 1, 0}));
        const MapVoteCandidate winner = vote.SelectWinningVote();
        EXPECT_TRUE(winner == vote.VoteChoices()[0] || winner == vote.VoteChoices()[2]);
        winners.insert(winner == vote.VoteChoices()[0] ? 0 : 2);
        // Two late votes give choice 1 a clear lead of two to one, so a winner computed afresh
        // would differ.
        vote.SetVote(4, 1);
        vote.SetVote(5, 1);
        EXPECT_EQ(vote.SelectWinningVote(), winner) << "fixed after the first ask";
        // The argument is a player id, not a choice index. Player 2 had voted for choice 2, so
        // that slot falls from 1 to 0.
        vote.ClearVote(2);
        EXPECT_EQ(vote.GetVotes(), (std::vector<std::int32_t>{1, 2, 0, 0}));
    }
    EXPECT_EQ(winners, (std::set<std::int32_t>{0, 2}));
}

// The room's rules with the vote the test wants: a controller over a playlist of its own, or a fixed winner.
class VoteRules final : public SkyrendMatchRules {
public:
    using SkyrendMatchRules::SkyrendMatchRules;
    // Must be set before BeginMapVote: CreateMapVote calls it unchecked, and an empty
    // std::function throws std::bad_function_call.
    std::function<std::unique_ptr<IMapVote>()> Make;
    std::unique_ptr<IMapVote> CreateMapVote(SkyrendGameCore&) override { return Make(); }
};

class FixedVote final : public IMapVote {
public:
    explicit FixedVote(Choice winner) : _winner(winner) {}
    void CreateVoteChoices(zarvo::IZarvoLog&) override {}
    Choice SelectWinningVote() override { return _winner; }
    void ClearVote(std::uint16_t) override {}

private:
    Choice _winner;
};

// The core takes ownership, so the reference is taken before the move empties the pointer, and it
// is usable only while the core keeps these rules. match.Rules is not updated; callers work
// through the returned reference.
VoteRules& InstallVoteRules(RulesMatch& match) {
    auto rules = std::make_unique<VoteRules>(*match.World.Core);
    VoteRules& installed = *rules;
    match.World.Core->SetRules(std::move(rules));
    match.World.Room.Clients = 1;
    return installed;
}

TEST_F(MapVotingTest, VoteMessagesThroughTheRules) {
    for (std::int32_t map = 11; map <= 14; ++map) AddMap(map, 1);
    AddMode(2, "11,12,13,14");
    PlayerEntity& voter = match.World.AddHuman("voter", GameTeam::None, 0);
    match.World.Room.ClientIDs[voter.OwnerClient] = static_cast<std::uint32_t>(voter.UserID);
    VoteRules& rules = InstallVoteRules(match);
    rules.Make = [this] {
        data::Playlist playlist;
        playlist.ID = 7;
        playlist.GameModeList = "2";
        return std::make_unique<MapVotingController>(*match.World.Core, playlist,
                                                     std::vector<std::int32_t>{});
    };
    // Hands the bytes to each listener of the type as if the voter's client had sent them. Each
    // handler gets its own reader, so it starts at the first byte whatever the previous one read.
    const auto deliver = [&](std::uint16_t type, const std::vector<std::uint8_t>& bytes) {
        for (const auto& handler : match.World.Room.Listeners[type]) {
            auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
            handler(*voter.OwnerClient, *reader);
        }
    };
    deliver(MessageId(SkyrendNetworkMessages::MsgRequestMapVoteCandidates), {});
    EXPECT_TRUE(
        match.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgMapVoteCandidateResponse)).empty())
        << "outside MapVote";

    match.World.Core->GameMode()->BeginMapVote();
    auto* controller = dynamic_cast<MapVotingController*>(match.World.Core->VotingController());
    ASSERT_NE(controller, nullptr);
    deliver(MessageId(SkyrendNetworkMessages::MsgRequestMapVoteCandidates), {});
    const auto response =
        match.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgMapVoteCandidateResponse));
    ASSERT_EQ(response.size(), 1u);
    EXPECT_EQ(response[0].Target, voter.OwnerClient);
    auto candidates =
        vireo::DataReader::Get(response[0].Body, static_cast<std::int32_t>(response[0].Body.size()));
    ASSERT_EQ(candidates->ReadByte(), 4);
    for (const MapVoteCandidate& choice : controller->VoteChoices()) {
        EXPECT_EQ(candidates->ReadInt32(), choice.MapID);
        EXPECT_EQ(candidates->ReadInt32(), choice.ModeID);
        EXPECT_EQ(candidates->ReadInt32(), choice.MutatorID);
    }

    const auto voteBody = [](std::int32_t id, std::uint8_t index) {
        return WrittenBytes([&](vireo::IDataWriter& w) {
            w.WriteInt32(id, -1, 65535);
            w.WriteByte(index);
        });
    };
    // The range -1 to 65535 has 65537 values and needs 17 bits; 8 more for the index make 25,
    // rounded up to 4 bytes.
    EXPECT_EQ(voteBody(0, 0).size(), 4u) << "17 bits of id + 1, then a byte";
    // Checked before the valid vote because sent messages pile up in the room, and a later check
    // could not tell the two apart.
    deliver(MessageId(SkyrendNetworkMessages::MsgMapVote),
            voteBody(voter.PlayerID + 1, 1));  // not the sender's
    EXPECT_TRUE(match.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgMapVotesUpdated)).empty());
    deliver(MessageId(SkyrendNetworkMessages::MsgMapVote), voteBody(voter.PlayerID, 1));
    const auto updated = match.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgMapVotesUpdated));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].Target, nullptr);
    EXPECT_EQ(updated[0].Body, WrittenBytes([](vireo::IDataWriter& w) {
                  MapVotingController::WriteVotes(w, std::vector<std::int32_t>{0, 1, 0, 0});
              }));
}

TEST_F(MapVotingTest, AWinningMutatorExtendsTheVoteByTwoAndAHalfSeconds) {
    VoteRules& rules = InstallVoteRules(match);
    rules.Make = [] { return std::make_unique<FixedVote>(IMapVote::Choice{1, 1, 6}); };
    SkyrendGameCore& core = *match.World.Core;
    core.Session->MutatorType = MutatorType::None;
    core.GameMode()->BeginMapVote();
    // Steps by Dt until the span is used up, so a call can overshoot by about a tick. The spans
    // below add up to 6.9, 7.1, 9.4 and 9.8 seconds, which bracket the end of the vote near 7 and
    // of the extension near 9.5 with room for that.
    const auto runFor = [&](double seconds) {
        for (double t = 0.0; t < seconds; t += PawnWorld::Dt)
            core.Tick(PawnWorld::Dt);  // the tick advances time
    };
    runFor(6.9);
    EXPECT_EQ(core.Session->MutatorType, MutatorType::None) << "the vote is still running";
    runFor(0.2);
    EXPECT_EQ(core.Session->MutatorType, static_cast<MutatorType>(6));
    EXPECT_EQ(core.GameMode()->State(), GameState::MapVote) << "held 2.5 s longer";
    runFor(2.3);
    EXPECT_EQ(core.GameMode()->State(), GameState::MapVote);
    runFor(0.4);
    EXPECT_NE(core.GameMode()->State(), GameState::MapVote);
    // The count of one shows that the winner is applied once and not again when the extra time
    // runs out.
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Log, "Selected Mode: 1 Map: 1 Mutator: 6"), 1);
}

}  // namespace
}  // namespace skyrend::game::test
