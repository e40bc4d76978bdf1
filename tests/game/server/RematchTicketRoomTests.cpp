// The rematch ticket in a running room with the real match services: the ticket goes to the server's API
// service, and its answer reaches the voters still in the room, however many have left in the meantime.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/server/MatchServices.h"
#include "game/server/RematchOptIn.h"
#include "game/server/RematchTicket.h"
#include "game/server/RoomTestSupport.h"
#include "game/server/SkyrendMatchRules.h"

namespace skyrend::game::server_test {
namespace {

using M = SkyrendNetworkMessages;

struct TicketAnswer {
    const char* Name;
    int Status;
    nlohmann::json Body;
    bool Delivered;  // the ticket id reaches the voter; otherwise he is disconnected
};

class RematchTicketRoomTest : public ::testing::TestWithParam<TicketAnswer> {
protected:
    void SetUp() override {
        fx.ServicesFactory = [] { return std::make_unique<MatchServices>(); };
        room = fx.Create(RoomFixture::Custom());
        ASSERT_NE(room, nullptr);
        ann = Join(21, "ann");
        bob = Join(22, "bob");
    }
    std::shared_ptr<FakeClient> Join(std::uint32_t id, const std::string& alias) {
        auto client = fx.Connect(id);
        const auto user = User(std::int32_t(id), alias);
        client->Send(MessageId(M::MsgRequestJoin), JoinBody(GameTeam::Team1, &user));
        fx.Advance(2);
        return client;
    }
    // Both players vote Yes and their team completes: the room posts the ticket.
    void VoteYesAndComplete() {
        fx.OnRoom(*room, [&] {
            SkyrendGameCore& core = *room->GameInstance();
            auto& rules = dynamic_cast<SkyrendMatchRules&>(core.Rules());
            for (const FakeClient* client : {ann.get(), bob.get()}) {
                rules.OptIn().SetOptInForPlayer(core, room->PlayerOf(*client),
                                                OptInVoteData{OptInVote::Yes, {}, GameTeam::Team1, {}},
                                                false);
            }
            rules.OptIn().CompleteTeamOptIn(core, GameTeam::Team1);
        });
    }
    std::optional<data::APIRequest> TicketRequest() {
        for (const auto& request : fx.f.api->Requests()) {
            if (request.EndPoint == RematchTicket::TicketsPath) return request;
        }
        return std::nullopt;
    }

    RoomFixture fx{true};
    std::shared_ptr<SkyrendRoom> room;
    std::shared_ptr<FakeClient> ann, bob;
};

TEST_P(RematchTicketRoomTest, AVoterWhoLeftBeforeTheAnswerIsSkippedAndTheOthersGetIt) {
    VoteYesAndComplete();
    const auto request = TicketRequest();
    ASSERT_TRUE(request.has_value());
    ASSERT_EQ(request->MakeBody().at("users").size(), 2u);

    // Bob's client is gone for good before the matchmaker answers.
    fx.Leave(bob);
    const std::weak_ptr<FakeClient> gone = bob;
    bob.reset();
    ASSERT_TRUE(gone.expired());

    FakeAPIService::Answer(*request, GetParam().Status, GetParam().Body);
    fx.Advance(2);

    const auto ids = ann->Received(MessageId(M::MsgMatchmakingTicketID));
    const auto reasons = ann->DisconnectReasons();
    if (GetParam().Delivered) {
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(MessageReader(ids[0])->ReadString(), "T-7");
        EXPECT_TRUE(reasons.empty());
    } else {
        EXPECT_TRUE(ids.empty());
        EXPECT_EQ(reasons, std::vector<std::string>{RematchTicket::FailureReason});
    }
    EXPECT_FALSE(room->IsTornDown());
}

INSTANTIATE_TEST_SUITE_P(Answers, RematchTicketRoomTest,
                         ::testing::Values(TicketAnswer{"Ticket", 200, {{"uid", "T-7"}}, true},
                                           TicketAnswer{
                                               "Failure", 500, {{"message", "matcher down"}}, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::game::server_test
