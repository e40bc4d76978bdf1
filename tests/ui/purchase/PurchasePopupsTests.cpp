// The partner promotion's pop-up against a local HTTP server with recorded replies: a granted claim closes
// it; only the server's own refusal says the promotion was already redeemed (and closes it); a claim lost on
// the way (a server error without an answer, a dropped connection) toasts the server's error and keeps the
// pop-up, whose next collect goes out again.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "support/TestHttpServer.h"
#include "ui/overlays/BackendRig.h"
#include "ui/purchase/PurchasePopups.h"

namespace skyrend::ui {
namespace {

const std::string ChromaPath = test::BackendRig::Versioned("/api/user/chroma");

TEST(RazerPromotionPopup, OnlyTheServersOwnRefusalSaysThePromotionWasRedeemed) {
    const struct {
        const char* name;
        int status;
        std::string body;
        bool drop;
        bool closes;
        const char* toast;  // none: nothing shown
    } cases[] = {
        {"granted", 200, R"({"success": true, "inventory": [{"path": "profile.gold", "amount": 5}]})", false,
         true, nullptr},
        {"refused by the server", 400, R"({"success": false, "error": {"message": "api/alreadyredeemed"}})",
         false, true, RazerPromotionPopup::AlreadyRedeemedText},
        {"a server error without an answer", 503, "", false, false, "HTTP/1.1 503"},
        {"a dropped connection", 200, R"({"success": true, "inventory": )", true, false, "api/responseerror"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BackendRig rig;
        std::optional<data::test::TestHttpServer> dropping;
        if (c.drop) {
            dropping.emplace();
            dropping->Route(
                "POST", ChromaPath,
                data::test::CannedReply{200, c.body, "application/json", data::test::Stall::DuringBody});
            rig.settings->APIURL = dropping->BaseUrl() + "/";
            rig.api->ReloadSettings();
        } else {
            rig.server.Route("POST", ChromaPath, test::Json(c.status, c.body));
        }
        auto& object = engine::GameObject::Create("Partner");
        object.SetActive(false);
        auto& collect = object.AddComponent<engine::ui::Button>();
        auto& popup = object.AddComponent<RazerPromotionPopup>();
        popup._collectButton = &collect;
        popup.APIService = rig.client;
        popup.BlockingMessage = rig.toasts;
        std::vector<std::string> events;
        popup.Spinner = [&](bool on, SpinnerTarget*) { events.push_back(on ? "spin" : "stop"); };
        popup.Closing = [&] { events.push_back("close"); };
        object.SetActive(true);

        collect.onClick.Invoke();
        collect.onClick.Invoke();  // a second press while the claim is out sends nothing
        if (c.drop) {
            ASSERT_TRUE(rig.StepUntil([&] { return !dropping->Requests().empty(); }));
            dropping.reset();
        }
        ASSERT_TRUE(rig.StepUntil([&] { return !popup.Collecting(); }));
        const std::vector<std::string> expected = c.closes ? std::vector<std::string>{"spin", "stop", "close"}
                                                           : std::vector<std::string>{"spin", "stop"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(rig.toasts->Shown,
                  c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        if (c.closes) continue;
        // Kept for another try.
        if (c.drop) {
            rig.settings->APIURL = rig.server.BaseUrl() + "/";
            rig.api->ReloadSettings();
        }
        rig.server.Route("POST", ChromaPath, test::Json(200, R"({"success": true, "inventory": []})"));
        collect.onClick.Invoke();
        ASSERT_TRUE(rig.StepUntil([&] { return !popup.Collecting(); }));
        EXPECT_EQ(events.back(), "close");
    }
}

}  // namespace
}  // namespace skyrend::ui
