// The rematch ticket on the wire: the match rules build it, the server's real API service posts it to an
// HTTP server on loopback, and the matchmaker's answer reaches the voters' clients on the room thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/settings/APISettings.h"
#include "data/webservices/APIService.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/MatchServices.h"
#include "game/server/RematchOptIn.h"
#include "game/server/RematchTicket.h"
#include "game/server/RematchTicketTestSupport.h"
#include "support/TestHttpServer.h"

namespace skyrend::game::test {
namespace {

using M = SkyrendNetworkMessages;
using nlohmann::json;

// Three Yes voters of Team1 (Level 10, 21 and 3; ann's Valor 300; bob in party "SQ") whose pings are posted
// through the real API service to `Http`. Work the reply hands to the room thread waits in `RoomThread`.
class RematchTicketHttpTest : public ::testing::Test {
protected:
    RematchTicketHttpTest() {
        match.World.Data->Document->Regions =
            std::vector<data::Region>{{1, "eu", "eu.host"}, {2, "us", "us.host"}};
        match.World.Data->Apply();
        api->SetJWTAuthToken("server-jwt");
        RematchTicket::Context ticket;
        ticket.Server = &server;
        ticket.Post = MatchServices::TicketPoster(api, match.World.Data);
        ticket.Dispatch = [this](std::function<void()> work) { RoomThread.push_back(std::move(work)); };
        ticket.Disconnect = [this](const vireo::IServerClient& client, const std::string& reason) {
            Disconnected.emplace_back(&client, reason);
        };
        match.Rules->SetTicketContext(std::move(ticket));
        match.World.Core->GameMode()->SetState(GameState::GameOver);
    }

    // A region the static data does not know is not sent.
    void VoteAndComplete() { VoteForGoldenTicket(match, {{"mars", 5}}); }
    // Pumps the service's dispatcher (the server's thread) until the reply has queued its room work.
    bool AwaitReply() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (RoomThread.empty() && std::chrono::steady_clock::now() < deadline) {
            dispatcher->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !RoomThread.empty();
    }
    std::vector<std::string> TicketIDsSent() const {
        std::vector<std::string> ids;
        for (const auto& sent : match.World.Room.SentOfType(MessageId(M::MsgMatchmakingTicketID))) {
            auto reader = vireo::DataReader::Get(sent.Body, static_cast<std::int32_t>(sent.Body.size()));
            ids.push_back(reader->ReadString());
        }
        return ids;
    }

    // Declared first: the service's transport holds connections to it.
    data::test::TestHttpServer Http;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::APIService> api = std::make_shared<data::APIService>(
        log, nullptr, nullptr,
        std::make_shared<data::APISettings>("StaticData.dat", Http.BaseUrl(), "", 12,
                                            data::AuthenticationType::desktop),
        dispatcher, 5000);
    RulesMatch match;
    data::ServerInfo server = RematchServer();
    std::vector<std::function<void()>> RoomThread;
    std::vector<std::pair<const vireo::IServerClient*, std::string>> Disconnected;
};

TEST_F(RematchTicketHttpTest, TheTicketIsPostedAsTheGoldenDocumentAndItsIdReachesEveryVoter) {
    Http.Route("POST", "/v12/matcher/tickets",
               data::test::CannedReply{200, R"({"uid":"T-42","state":"searching"})"});
    VoteAndComplete();
    ASSERT_TRUE(AwaitReply());

    const auto requests = Http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Header("authorization"), "jwt server-jwt");
    EXPECT_EQ(json::parse(requests[0].Body), json::parse(GoldenTicket)) << requests[0].Body;

    EXPECT_TRUE(TicketIDsSent().empty()) << "sent only from the room thread";
    for (auto& work : RoomThread) work();
    EXPECT_EQ(TicketIDsSent(), (std::vector<std::string>{"T-42", "T-42", "T-42"}));
    EXPECT_TRUE(Disconnected.empty());
}

struct FailedReply {
    const char* Name;
    data::test::CannedReply Reply;
};

class RematchTicketHttpFailureTest : public RematchTicketHttpTest,
                                     public ::testing::WithParamInterface<FailedReply> {};

TEST_P(RematchTicketHttpFailureTest, AReplyWithoutATicketDisconnectsEveryVoter) {
    Http.Route("POST", "/v12/matcher/tickets", GetParam().Reply);
    VoteAndComplete();
    ASSERT_TRUE(AwaitReply());
    for (auto& work : RoomThread) work();
    EXPECT_TRUE(TicketIDsSent().empty());
    ASSERT_EQ(Disconnected.size(), 3u);
    for (const auto& [client, reason] : Disconnected) EXPECT_EQ(reason, "Could not start matchmaking.");
}

INSTANTIATE_TEST_SUITE_P(Replies, RematchTicketHttpFailureTest,
                         ::testing::Values(FailedReply{"ServerError",
                                                       {500, R"({"status":500,"message":"matcher down"})"}},
                                           FailedReply{"NoUid", {200, R"({"state":"searching"})"}},
                                           FailedReply{"UidNotText", {200, R"({"uid":42})"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::game::test
