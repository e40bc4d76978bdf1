// Where a handed link goes by the scene it arrives in (stored before any scene and in the boot, stored and
// restarting elsewhere, dropped in a match), the platform's JSON message, and a new link clearing what an
// earlier one left.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/caches/ApplicationSignals.h"
#include "support/RecordingLog.h"
#include "ui/overlays/DeepLinkController.h"
#include "ui/overlays/DeepLinks.h"

namespace skyrend::ui {
namespace {

// A controller over a real parser, with reload requests counted instead of carried out. Parser and
// controller share one context, so a test reads there what a link left behind.
struct Links {
    std::shared_ptr<DeepLinkContext> context = std::make_shared<DeepLinkContext>();
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    DeepLinkController controller;
    int reloads = 0;

    void OnReload() { ++reloads; }
    Links() {
        controller.Parser = std::make_shared<DeepLinkParser>(context, log, "links.skyrend.test", "skyrend");
        controller.Context = context;
        controller.ApplicationReloadSignal = reload;
        controller.Logger = log;
        // The signal is registered with this object's address, so the destructor takes it back
        // with the same pair. A copy would have the count but no registration of its own, which is
        // why copying is deleted.
        reload->Register(this, &Links::OnReload);
    }
    ~Links() { reload->UnRegister(this, &Links::OnReload); }
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;
};

TEST(DeepLinkController, ALinkIsStoredDroppedOrRestartsByTheSceneItArrivesIn) {
    const struct {
        const char* scene;  // "" before the first scene change
        bool stored;
        bool restarts;
    } cases[] = {{"", true, false}, {"Boot", true, false}, {"Menus", true, true}, {"Gameplay", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Links links;
        // The empty name skips the call, so the controller gets the link without having heard of
        // any scene.
        if (*c.scene != '\0') links.controller.OnSceneChanged("Before", c.scene);
        // The kind is in capitals and the code in small letters, and the link still has to be
        // recognised. From "Menus" it leaves a squad record and one reload; from "Gameplay" it
        // leaves neither.
        links.controller.ProcessDeepLink("skyrend://SQUAD/ab12");
        EXPECT_EQ(links.context->JoinParty.has_value(), c.stored);
        EXPECT_EQ(links.reloads, c.restarts ? 1 : 0);
    }
}

TEST(DeepLinkController, ThePlatformsMessageCarriesTheLinkAndAnUnreadableOneIsLogged) {
    Links links;
    links.controller.OpenDeepLink(R"({"link": "skyrend://store"})");
    EXPECT_TRUE(links.context->Screen.has_value());
    // Three ways to be unreadable: text that is not JSON, a link that is a number, and an array
    // where an object is expected.
    for (const char* bad : {"not json", R"({"link": 7})", R"(["skyrend://store"])"}) {
        links.controller.OpenDeepLink(bad);
        // Lines() puts the level in front of the text, hence the leading "Error: ".
        EXPECT_EQ(links.log->Lines().back(), "Error: Could not deserialize deepLink") << bad;
    }
}

TEST(DeepLinkController, ANewLinkClearsWhatAnEarlierOneLeft) {
    Links links;
    links.controller.ProcessDeepLink("skyrend://squad/AB12");
    links.controller.ProcessDeepLink("skyrend://store");
    EXPECT_FALSE(links.context->JoinParty.has_value()) << "the earlier squad join is not carried out later";
    EXPECT_TRUE(links.context->Screen.has_value());
    // The '!' gets this code refused, so nothing new is stored. The clearing has to happen for
    // refused links too, or the store screen from the link before would still be waiting.
    links.controller.ProcessDeepLink("skyrend://squad/bad!code");
    EXPECT_FALSE(links.context->Screen.has_value()) << "a refused link leaves nothing of an earlier one";
    EXPECT_FALSE(links.context->HasPendingDeeplink);
}

}  // namespace
}  // namespace skyrend::ui
