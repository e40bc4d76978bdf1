// The deep links' backend against a local HTTP server with recorded replies: a confirmed key redemption and
// friend and clan codes reach their endpoints with their codes, their answers come back as toasts (accepted
// or the backend's refusal), and a profile link opens the profile the search found.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BackendRig.h"
#include "app/boot/MessageBox.h"
#include "support/RecordingLog.h"
#include "ui/overlays/DeepLinkServices.h"

namespace skyrend::ui::test {
namespace {

// The menu's link dispatch over the real backend services. The rig is the base class, so its
// client, cache and log exist before these members are built, and are destroyed after them.
struct Links : BackendRig {
    std::shared_ptr<DeepLinkContext> context = std::make_shared<DeepLinkContext>();
    std::shared_ptr<BackendDeepLinkServices> services = std::make_shared<BackendDeepLinkServices>();
    std::shared_ptr<Yes> player = std::make_shared<Yes>();
    // Built from the three members above and the rig's log, so it has to stay below them.
    MenuDeepLinks links{context, services, player, log};
    std::vector<std::string> opened;
    int done = 0;

    Links() {
        services->Api = client;
        services->PlayerCache = cache;
        services->Toasts = toasts;
        // Records the screen's number and the id, with "-" when there is none: a profile opened
        // for user 77 reads "5 77".
        services->Open = [this](LinkTransition, LinkScreen screen, std::optional<std::int32_t> id) {
            opened.push_back(std::to_string(static_cast<int>(screen)) + " " +
                             (id ? std::to_string(*id) : "-"));
        };
    }
    // Raises the pending flag by hand, since the records are set without the parser, then steps
    // until the completion callback has run. Use it once per fixture: done is not reset, so a
    // second run would start at 1 and could return before its own answer.
    void Run() {
        context->HasPendingDeeplink = true;
        links.ProcessDeepLink([this] { ++done; });
        ASSERT_TRUE(StepUntil([this] { return done == 1; }));
    }
    // Gives the body of the first request to this path, or a JSON null when none arrived, which
    // callers test with is_null. A body that is not JSON makes the parse throw and fails the test.
    nlohmann::json BodyOf(const std::string& path) const {
        for (const auto& request : server.Requests())
            if (request.Path == Versioned(path)) return nlohmann::json::parse(request.Body);
        return nullptr;
    }
};

TEST(BackendDeepLinkServices, ConfirmedCodesReachTheirEndpointsAndTheAnswersAreReported) {
    const struct {
        const char* name;
        std::function<void(DeepLinkContext&)> link;
        const char* path;
        int status;
        const char* reply;
        const char* toast;
    } cases[] = {
        {"key redeemed", [](DeepLinkContext& c) { c.RedeemKey = RedeemKeyDeepLink{"gift-1"}; },
         "/api/user/key/redeem", 200, R"({"success": true, "inventory": []})", "Key redeemed"},
        {"friend code accepted",
         [](DeepLinkContext& c) {
             c.AcceptCode = AcceptCodeDeepLink{AcceptCodeType::Friend, "F00D"};
         },
         "/api/friend/link/accept", 200, R"({"success": true, "data": {}})", "Friend code accepted"},
        {"friend code refused",
         [](DeepLinkContext& c) {
             c.AcceptCode = AcceptCodeDeepLink{AcceptCodeType::Friend, "F00D"};
         },
         "/api/friend/link/accept", 200, R"({"success": false, "error": {"message": "Link expired"}})",
         "Link expired"},
        {"clan code accepted",
         [](DeepLinkContext& c) {
             c.AcceptCode = AcceptCodeDeepLink{AcceptCodeType::Clan, "C1AN"};
         },
         "/api/clan/link/accept", 200, R"({})", "Clan code accepted"},
    };
    // A new rig for each case, so toasts, requests and log lines cannot carry over from the case
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Links l;
        l.server.Route("POST", BackendRig::Versioned(c.path), Json(c.status, c.reply));
        c.link(*l.context);
        l.Run();
        // The verdict comes from the body, not the status: the refused friend code also answers
        // 200, but its "success": false turns the toast into the backend's "Link expired". The
        // clan reply is an empty object and still counts as accepted.
        EXPECT_EQ(l.toasts->Shown, (std::vector<std::string>{c.toast}));
        const nlohmann::json body = l.BodyOf(c.path);
        ASSERT_FALSE(body.is_null()) << "the request reached " << c.path;
        const std::string sent = body.dump();
        // Each case puts a single code in its link, so finding one of the three shows that the
        // code travelled in the body.
        EXPECT_TRUE(sent.find("gift-1") != std::string::npos || sent.find("F00D") != std::string::npos ||
                    sent.find("C1AN") != std::string::npos)
            << sent;
        // The links' own lines name the kind only (the transport's request lines are the data layer's).
        int linkLines = 0;
        for (const std::string& line : l.log->Texts()) {
            // Matching at position 0 keeps just the lines that begin with "Deep link".
            if (line.rfind("Deep link", 0) != 0) continue;
            ++linkLines;
            for (const char* code : {"gift-1", "F00D", "C1AN"})
                EXPECT_EQ(line.find(code), std::string::npos) << "never logged: " << line;
        }
        // Without at least one such line, the check above would pass with nothing looked at.
        EXPECT_GE(linkLines, 1);
    }
}

TEST(BackendDeepLinkServices, AProfileLinkOpensTheProfileTheSearchFound) {
    Links l;
    // The first result has a null user, so the look-up must pass over it and take 77 from the
    // second.
    l.server.Route("POST", BackendRig::Versioned("/api/user/search"),
                   Json(200, R"([{"user": null}, {"user": {"user_id": 77, "alias": "Ace"}}])"));
    l.context->Screen = ScreenDeepLink{LinkScreen::Profile, LinkTransition::PopToRoot, "ace"};
    l.Run();
    EXPECT_EQ(l.opened, (std::vector<std::string>{"5 77"}));
    EXPECT_TRUE(l.player->Boxes.empty()) << "a look-up asks nothing";
}

}  // namespace
}  // namespace skyrend::ui::test
