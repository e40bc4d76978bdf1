// The search query against a local HTTP server answering "/api/user/search" and "/api/clan/search" with
// recorded replies: which names go out, what a hit list, an empty answer, a 404 and a failure lead to, and
// that a failed player search can be sent again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/RemoteCache.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/SocialReplies.h"
#include "ui/overlays/BackendRig.h"
#include "ui/social/SocialSearch.h"

namespace skyrend::ui {
namespace {

// Each server-backed case builds a SearchRig, routes one path, picks a kind with SetKind and calls
// Search. The answer arrives while the backend is stepped: a callback appends a line to seen, or a
// key lands in the toast list. Tests therefore wait with Answered or AnsweredByToast, passing the
// count from before the search, and only then read seen, LastSearch or the number of requests
// sent. The last case uses a bare query with nothing but a toast sink.
const std::string UserSearch = test::BackendRig::Versioned("/api/user/search");
const std::string ClanSearch = test::BackendRig::Versioned("/api/clan/search");

// The second hit has no clan, so the "players 2" lines below also depend on a player without one
// being kept.
constexpr const char* TwoHits = R"([
    {"user": {"user_id": 7, "alias": "Ace", "valor": 40}, "clan": {"clan_id": 3, "name": "Hawks", "valor": 9}},
    {"user": {"user_id": 8, "alias": "Acer", "valor": 90}}])";

struct SearchRig {
    test::BackendRig backend;
    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    SocialSearchQuery query;
    std::vector<std::string> seen;  // "players 2", "clans 1", "nothing"
    std::vector<std::int32_t> players;

    SearchRig() {
        remote->APIService = backend.client;
        remote->PlayerCache = backend.cache;
        remote->Logger = backend.log;
        query.APIService = backend.client;
        query.RemoteCache = remote;
        query.Toast = backend.toasts;
        // The three callbacks capture this, so a rig must stay where it was built; a copy's query
        // would still write to the first rig's lists.
        query.PlayersFound = [this](const SocialSearchQuery::Users& users) {
            seen.push_back("players " + std::to_string(users.size()));
            for (const auto& hit : users) players.push_back(hit->User->UserID);
        };
        query.ClansFound = [this](const SocialSearchQuery::Clans& clans) {
            seen.push_back("clans " + std::to_string(clans.size()));
        };
        query.NothingFound = [this] { seen.push_back("nothing"); };
    }
    std::size_t Sent(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : backend.server.Requests()) n += request.Path == path;
        return n;
    }
    // before is the length of seen ahead of the search: 0 for a test's first answer, 1 for its
    // second. The assertion ends this helper alone, so a timeout is recorded and the test goes on.
    void Answered(std::size_t before) {
        ASSERT_TRUE(backend.StepUntil([&] { return seen.size() > before; }));
    }
    void AnsweredByToast(std::size_t toasts) {
        ASSERT_TRUE(backend.StepUntil([&] { return backend.toasts->Shown.size() > toasts; }));
    }
};

TEST(SocialSearch, PlayerNamesAreCheckedThenSentOnceAndTheHitsHandedOver) {
    SearchRig r;
    r.backend.server.Route("POST", UserSearch, test::Json(200, TwoHits));
    r.query.SetKind(SocialMenuContext::Player);

    // True here does not mean a request went out: an empty name and one of two characters are
    // turned away with a toast, while the three of "Ace" pass.
    EXPECT_TRUE(r.query.Search(""));
    EXPECT_TRUE(r.query.Search("Ac"));
    EXPECT_EQ(r.backend.toasts->Shown,
              (std::vector<std::string>{"social.enterplayername", "social.enterminchars"}));

    EXPECT_TRUE(r.query.Search("Ace"));
    EXPECT_FALSE(r.query.Search("Ace")) << "the name on its way is not sent again, and plays no sound";
    r.Answered(0);
    EXPECT_FALSE(r.query.Search("Ace")) << "nor once it was answered";
    // Five searches so far, one request: two were refused for their length and two were repeats.
    EXPECT_EQ(r.Sent(UserSearch), 1u);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"players 2"}));
    EXPECT_EQ(r.query.LastSearch(), "Ace");

    // Another kind forgets the last name.
    r.query.SetKind(SocialMenuContext::Clan);
    r.query.SetKind(SocialMenuContext::Player);
    EXPECT_TRUE(r.query.Search("Ace"));
    r.Answered(1);
    EXPECT_EQ(r.Sent(UserSearch), 2u);
}

TEST(SocialSearch, EmptyAnswersAnd404ShowTheEmptyViewOtherFailuresToastAndMayBeRetried) {
    SearchRig r;
    int status = 200;
    std::string body = "[]";
    // status and body are captured by reference and read for each request, so assigning to them
    // changes the next reply under the same route.
    r.backend.server.Route("POST", UserSearch, [&](const data::test::ReceivedRequest&) {
        return data::test::CannedReply{status, body, "application/json", data::test::Stall::None};
    });
    r.query.SetKind(SocialMenuContext::Player);

    // No hit: the toast and then the empty view.
    r.query.Search("Nobody");
    r.Answered(0);
    EXPECT_EQ(r.seen.back(), "nothing");
    EXPECT_EQ(r.backend.toasts->Shown.back(), "social.usernotfound");

    // A 404 goes straight to the empty view.
    status = 404;
    body = R"({"status": 404, "message": "not found"})";
    // Taken before the 404 to show that it adds no toast; for the same reason the count still
    // serves as the starting point for the 500 below.
    const std::size_t toasts = r.backend.toasts->Shown.size();
    r.query.Search("Missing");
    r.Answered(1);
    EXPECT_EQ(r.seen.back(), "nothing");
    EXPECT_EQ(r.backend.toasts->Shown.size(), toasts);

    // A server failure toasts, keeps what is shown and lets the same name go out again.
    status = 500;
    body = R"({"status": 500, "message": "api/responseerror"})";
    r.query.Search("Retry");
    // A failure calls none of the three callbacks, so seen stays at two entries and the toast is
    // what there is to wait for.
    r.AnsweredByToast(toasts);
    EXPECT_EQ(r.backend.toasts->Shown.back(), "general.servicenotavailable");
    EXPECT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.query.LastSearch(), "Nobody") << "a failed search (the 404 too) is not remembered";

    status = 200;
    body = TwoHits;
    r.query.Search("Retry");
    r.Answered(2);
    EXPECT_EQ(r.seen.back(), "players 2");
    EXPECT_EQ(r.Sent(UserSearch), 4u);
    EXPECT_EQ(r.query.LastSearch(), "Retry");
}

TEST(SocialSearch, ClanNamesGoOutEveryTimeAndTheHitsAreCached) {
    SearchRig r;
    r.backend.server.Route("POST", ClanSearch,
                           test::Json(200, R"({"clans": [{"clan_id": 3, "name": "Hawks", "valor": 9}]})"));
    r.query.SetKind(SocialMenuContext::Clan);
    EXPECT_TRUE(r.query.Search(""));
    EXPECT_EQ(r.backend.toasts->Shown, (std::vector<std::string>{"social.enterclanname"}));
    r.query.Search("Hawks");
    r.Answered(0);
    r.query.Search("Hawks");
    r.Answered(1);
    EXPECT_EQ(r.Sent(ClanSearch), 2u) << "clan names have no repeat guard";
    EXPECT_EQ(r.seen, (std::vector<std::string>{"clans 1", "clans 1"}));
    ASSERT_NE(r.remote->GetClan(3), nullptr);
    EXPECT_EQ(r.remote->GetClan(3)->Clan->Name, "Hawks");
}

TEST(SocialSearch, WithoutABackendASearchAnswersAsAFailedCall) {
    test::Toasts toasts;
    // The deleter does nothing because toasts lives on the stack; it is declared before the query
    // and so outlives it.
    auto shared = std::shared_ptr<test::Toasts>(&toasts, [](test::Toasts*) {});
    SocialSearchQuery query;
    query.Toast = shared;
    query.SetKind(SocialMenuContext::Player);
    query.Search("Ace");
    query.SetKind(SocialMenuContext::Clan);
    query.Search("Hawks");
    // Read straight after the calls with nothing stepped, so the failure is reported from inside
    // Search.
    EXPECT_EQ(toasts.Shown,
              (std::vector<std::string>{"general.servicenotavailable", "general.servicenotavailable"}));
    EXPECT_FALSE(query.Waiting());
}

}  // namespace
}  // namespace skyrend::ui
