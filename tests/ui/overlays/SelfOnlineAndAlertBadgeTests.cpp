// The signed-in-elsewhere guard against the notification signal (its own device, another device, other
// events, data that is no presence update) and the alert badge against the alert service.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "online/matchmaking/MatcherInterfaces.h"
#include "support/NullVireoService.h"
#include "support/RecordingLog.h"
#include "ui/overlays/AutoRefreshingAlertUI.h"
#include "ui/overlays/SelfOnlineController.h"

namespace skyrend::ui {
namespace {

// Checks two listeners: a guard that reacts to "self-online" events from a signal, and a badge
// that follows unread alerts in a service. For the guard, small fakes count disconnects, report a
// connection state and capture the message box, so a fired event can be followed from the signal
// to the box and, through its confirm handler, to the reload signal. For the badge, a rig wires a
// real alert service to the component and reads the result from whether a dot object is active.
struct Vireo final : test::NullVireoService {
    int disconnects = 0;
    void Disconnect() override { ++disconnects; }
};

// The connection state is the one answer a case changes; the remaining overrides return fixed
// values to satisfy the interface.
struct Client final : online::IMatchmakingClient {
    bool connected = true;
    bool Connected() const override { return connected; }
    bool HasLocalPlayer() const override { return true; }
    bool LocalPlayerHasTeam() const override { return true; }
    std::optional<std::int32_t> GameModeState() const override { return std::nullopt; }
    std::optional<std::string> ServerID() const override { return std::nullopt; }
    void SendPingsForMatching(const online::RegionPings&) override {}
    std::optional<std::uint16_t> LocalPlayerID() const override { return std::nullopt; }
};

// Captures the box instead of opening it. The test presses OK later by calling the stored Confirm
// handler.
struct Boxes final : app::IMessageBox {
    std::vector<std::string> Shown;
    bool Native = false;
    app::MessageCallbackHandler Confirm;
    void Show(const std::string& title, const std::string& text, app::MessageBoxType type,
              std::optional<std::string>, std::optional<std::string>, app::MessageCallbackHandler confirm,
              app::MessageCallbackHandler cancel, bool native) override {
        // The suffix is added when the type is Confirm and the cancel handler is empty, so one
        // string comparison covers title, text and the absence of a cancel action.
        Shown.push_back(title + ": " + text +
                        (type == app::MessageBoxType::Confirm && !cancel ? " [only OK]" : ""));
        // Only the latest handler is kept, which is enough because a case shows at most one box.
        Confirm = std::move(confirm);
        Native = native;
    }
    void Close() override {}
};

// A listener is made from an object and a member function, so the counter needs a type of its own.
struct Reloads {
    int count = 0;
    void On() { ++count; }
};

// Wraps an update whose status is fixed, leaving the device ID as the one thing that can differ
// between two records.
online::RTNRecord Presence(const std::string& deviceID) {
    data::UserPresenceUpdate update;
    update.Presence = std::make_shared<data::UserPresenceData>();
    update.Presence->Status = data::UserPresenceStatus::InMenus;
    update.Presence->DeviceId = deviceID;
    return update;
}

// Each case fires one event and then checks the disconnects, the box, the reload after OK and the
// silence after Dispose.
TEST(SelfOnlineController, OnlyTheOwnAccountOnAnotherDeviceEndsTheMatchAndAsksForARestart) {
    const struct {
        // The box and the disconnect are decided separately: another device brings up the box
        // whether or not a match is running, but Disconnect is expected only while connected. The
        // last row shows that the event name is tested too, since the same foreign device under
        // "friend-online" does nothing.
        const char* event;
        online::RTNRecord data;
        bool connected;
        int boxes;
        int disconnects;
    } cases[] = {
        {"self-online", Presence("this-device"), true, 0, 0},
        {"self-online", Presence("other-device"), true, 1, 1},
        {"self-online", Presence("other-device"), false, 1, 0},
        {"self-online", online::RTNRecord{}, false, 1, 0},  // no presence data: elsewhere
        {"friend-online", Presence("other-device"), true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.connected ? " connected" : ""));
        // Everything is built anew for each case, so the counters start at zero and no earlier
        // guard is still registered.
        auto log = std::make_shared<test::RecordingLog>();
        auto reload = std::make_shared<data::ApplicationReloadSignal>();
        Reloads reloads;
        reload->Register(zarvo::Listener<>(&reloads, &Reloads::On));
        auto rtn = std::make_shared<online::RTNEventReceivedSignal>();
        auto boxes = std::make_shared<Boxes>();
        auto vireo = std::make_shared<Vireo>();
        auto client = std::make_shared<Client>();
        client->connected = c.connected;
        // The constructor subscribes to the signal, so the Fire below reaches the guard with no
        // further call. The last argument is the device ID it treats as its own.
        SelfOnlineController guard(log, reload, rtn, boxes, vireo, client, "this-device");
        EXPECT_TRUE(log->Texts().empty());
        rtn->Fire(c.event, c.data);
        EXPECT_EQ(vireo->disconnects, c.disconnects);
        // Stops the test on a wrong count, because Shown[0] is read further down.
        ASSERT_EQ(static_cast<int>(boxes->Shown.size()), c.boxes);
        // Without a box there is no handler to confirm, so the remaining checks do not apply.
        if (c.boxes == 0) continue;
        EXPECT_EQ(boxes->Shown[0], "fatal.account.title: fatal.account.description [only OK]");
        EXPECT_TRUE(boxes->Native);
        // Pressing OK must fire the reload signal exactly once; showing the box alone is not what
        // restarts the application.
        boxes->Confirm();
        EXPECT_EQ(reloads.count, 1);
        guard.Dispose();
        // The same event fired again after Dispose would add a second box if the guard were still
        // registered; the count has to stay at one.
        rtn->Fire(c.event, c.data);
        EXPECT_EQ(boxes->Shown.size(), 1u) << "no longer listening";
    }
    auto log = std::make_shared<test::RecordingLog>();
    // Missing dependencies are reported, not fatal: construction succeeds and logs one message per
    // null argument, in argument order.
    SelfOnlineController bare(log, nullptr, nullptr, nullptr, nullptr, nullptr, "d");
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"_applicationReloadSignal is null!",
                                        "_rtnEventReceivedSignal is null!", "_messageBox is null!",
                                        "_vireoService is null!", "_clientService is null!"}));
}

// Declaration order matters: the engine comes before the game objects, and object before badge,
// whose initialiser adds a component to it.
struct Badge {
    std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        return std::make_unique<engine::Engine>(std::move(config));
    }();
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<data::AlertService> alerts = std::make_shared<data::AlertService>();
    engine::GameObject& object = engine::GameObject::Create("NewBadge");
    engine::GameObject& dot = engine::GameObject::Create("Dot");
    AutoRefreshingAlertUI& badge = object.AddComponent<AutoRefreshingAlertUI>();

    // Takes the alert kinds the badge watches. The user data is given preferences and put in the
    // cache before the alert service is used.
    explicit Badge(std::vector<data::AlertType> watched) {
        auto user = std::make_shared<data::UserData>();
        user->Preferences = std::make_shared<data::RemoteUserPreferences>();
        cache->UserData = user;
        alerts->PlayerCache = cache;
        badge.AlertLayout = &dot;
        badge.AlertTypes = std::move(watched);
        badge.AlertService = alerts;
        // Comes last because the dot, the watched kinds and the service must be in place when the
        // badge subscribes and works out its first state.
        badge.Initialize();
    }
    bool Shown() const { return dot.ActiveSelf(); }
};

TEST(AutoRefreshingAlertUI, ShowsWhileAWatchedAlertIsUnreadAndCatchesUpWhenEnabledAgain) {
    {
        // The inner block destroys this rig, and with it its engine, before the second one is
        // built.
        Badge none({});
        none.alerts->AddAlert(data::AlertType::Weapon, 12);
        EXPECT_FALSE(none.Shown()) << "a badge watching nothing never shows";
    }
    // Two watched kinds are needed to show that the dot depends on either being unread, not on the
    // latest change.
    Badge b({data::AlertType::Weapon, data::AlertType::Perk});
    EXPECT_FALSE(b.Shown());
    b.alerts->AddAlert(data::AlertType::Perk, 3);
    EXPECT_TRUE(b.Shown());
    b.alerts->AddAlert(data::AlertType::Weapon, 12);
    // Perk 3 is removed while weapon 12 is still unread, so hiding the dot on any removal would
    // fail here.
    b.alerts->RemoveAlert(data::AlertType::Perk, 3);
    EXPECT_TRUE(b.Shown()) << "the weapon alert remains";
    b.alerts->RemoveAlert(data::AlertType::Weapon, 12);
    EXPECT_FALSE(b.Shown());

    // Forces a state the badge would not choose itself: nothing watched is unread, so a refresh
    // would hide the dot. That it stays visible after the next alert proves no refresh ran.
    b.dot.SetActive(true);
    b.alerts->AddAlert(data::AlertType::Badge, 5);
    EXPECT_TRUE(b.Shown()) << "an unwatched kind triggers no refresh";
    b.dot.SetActive(false);

    // While disabled the badge must ignore the new weapon alert. Enabling it has to read the
    // service again, since that change will not be announced a second time.
    b.badge.SetEnabled(false);
    b.alerts->AddAlert(data::AlertType::Weapon, 12);
    EXPECT_FALSE(b.Shown());
    b.badge.SetEnabled(true);
    EXPECT_TRUE(b.Shown());
}

}  // namespace
}  // namespace skyrend::ui
