// The clan screens against a local HTTP server answering the clan and friend endpoints with recorded
// replies: the roster's join, request, invitation and leave (the spinners stop on the answers, never on a
// notification), its refresh of a stale clan with the retry after a failed fetch, the edit screen's
// working copy and checks, the tag editor's checks and purchase, and the friend reward collect.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/RecordJson.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/RecordingTelemetry.h"
#include "ui/overlays/BackendRig.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanNameChange.h"
#include "ui/social/ClanRoster.h"
#include "ui/social/ClanTagEdit.h"
#include "ui/social/FriendReward.h"
#include "ui/social/SocialRules.h"

namespace skyrend::ui {
namespace {

using test::BackendRig;
using test::Json;

// The server time each rig starts from. Tests move on from it by raising the rig's clock, in
// seconds.
constexpr std::int64_t ServerNow = 1790000000;

// Save does nothing, so a change of the settings during a test is kept in memory only.
struct Settings final : data::UserSettingsData {
    void Save() override {}
};

// One fired menu request. Context is the sender's raw pointer and isn't copied, so what it points
// at has to outlive the signal for a test to read it later.
struct Request {
    app::ScreenTransitionType Transition;
    ScreenId Screen;
    const void* Context;
};

struct Screens {
    std::vector<Request> Fired;
    void On(app::ScreenTransitionType transition, vireo::ScreenId screen, const void* context) {
        Fired.push_back({transition, screen, context});
    }
    // Gives the tab only if the very last request went to this screen with a context; otherwise it
    // is empty and compares unequal to any tab. The context is read as a 32-bit integer without a
    // check, so ask only for a screen that gets its tab that way, as the social screen does.
    std::optional<std::int32_t> LastTab(ScreenId screen) const {
        if (Fired.empty() || Fired.back().Screen != screen || Fired.back().Context == nullptr)
            return std::nullopt;
        return *static_cast<const std::int32_t*>(Fired.back().Context);
    }
};

// The player 1 (level 10, valor 500) and the given clan record and inbox.
std::string Player(const std::string& clan = "", const std::string& inbox = "", int valor = 500) {
    // A clan passed in must be the complete record from Clan(), members included, and must have id
    // 9, because the profile's clan_id is fixed to 9 whenever the string isn't empty. Without a
    // clan the id is 0 and the clan key is left out altogether.
    return R"({"profile": {"user_id": 1, "alias": "Me", "level_id": 10, "valor": )" + std::to_string(valor) +
           R"(, "gold": 900, "clan_id": )" + (clan.empty() ? "0" : "9") + "}" +
           (clan.empty() ? "" : R"(, "clan": )" + clan) + R"(, "inbox": [)" + inbox + "]}";
}

// Type 1 is open, 2 invite-only and 3 closed. The name carries markup on purpose, and the default
// minimum valor of 100 lies between the 50 and the 500 that the players in these tests have.
std::string Clan(int id, int type, int owner, const std::string& members, int minValor = 100) {
    return R"({"clan": {"clan_id": )" + std::to_string(id) +
           R"(, "name": "Hawks <b>", "tag": "HWK", "tag_symbol": 4,
      "tag_color1": 1, "tag_color2": 2, "owner_id": )" +
           std::to_string(owner) + R"(, "type": )" + std::to_string(type) + R"(, "min_valor": )" +
           std::to_string(minValor) + R"(}, "members": [)" + members + "]}";
}

// Users 50 and 51 share a valor of 900, so the sorted roster also shows how a tie is settled. None
// of the three is player 1.
constexpr const char* ThreeMembers = R"({"user_id": 50, "alias": "A", "valor": 900},
    {"user_id": 51, "alias": "B", "valor": 900}, {"user_id": 52, "alias": "C", "valor": 1200})";

// An inbox entry from user 50. The id has to be that of the clan the roster shows, or the roster
// has no invitation to offer.
std::string Invite(int clanID) {
    return R"({"id": "i", "type": "clan-invite-received", "user": {"user_id": 50, "alias": "A"},
      "clan": {"clan_id": )" +
           std::to_string(clanID) + "}}";
}

// Wires a real remote cache and player cache to the local server and records what the screens
// send, fire and show. Several callbacks capture the rig's address, so it has to stay in place,
// and outlive any use of the screens made from it. Being declared first, backend is destroyed
// after the other members.
struct ClanRig {
    BackendRig backend;
    // Two separate clocks, both moved by hand: clock drives the server time and with it the age of
    // cached clan data, while running is the time the roster measures its retry pause with. A test
    // can so let data go stale without also ending a pause.
    float clock = 0;
    double running = 0;
    std::shared_ptr<data::ServerTime> serverTime =
        std::make_shared<data::ServerTime>([this] { return clock; });
    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    std::shared_ptr<app::RequestActiveMenuSignal> menus = std::make_shared<app::RequestActiveMenuSignal>();
    Screens screens;
    std::shared_ptr<skyrend::test::RecordingTelemetry> telemetry =
        std::make_shared<skyrend::test::RecordingTelemetry>();
    bool spinning = false;

    explicit ClanRig(const std::string& userData) {
        serverTime->SetServerTimestamp(ServerNow);
        remote->APIService = backend.client;
        remote->PlayerCache = backend.cache;
        remote->Logger = backend.log;
        remote->ServerTime = serverTime;
        backend.cache->UserSettings = std::make_shared<Settings>();
        remote->UserSettings = backend.cache->UserSettings;
        // The player cache is filled before the remote cache is told, since
        // OnLocalUserDataReceived is handed no data. Swapping the two calls would announce user
        // data that isn't there yet.
        backend.cache->UpdateUserData(data::ParseRecord<data::UserData>(userData));
        remote->OnLocalUserDataReceived();
        menus->Register(&screens, &Screens::On);
    }
    // The signal is shared with the screens and can outlive the rig, whereas the listener is a
    // plain member. Without this the signal would keep a pointer to a destroyed object.
    ~ClanRig() { menus->UnRegister(&screens, &Screens::On); }

    ClanFeedback Feedback() {
        // The spinner callback ignores its target, so spinning holds the last switch of whichever
        // spinner was used, not a count of those still on.
        return {backend.toasts, nullptr, [this](bool on, SpinnerTarget*) { spinning = on; }};
    }
    std::size_t Sent(const std::string& path) const {
        std::size_t n = 0;
        // Adds 0 or 1 for each recorded request. Refused calls count too, as the server records a
        // request whatever it answers, and only the path is compared, not the method.
        for (const auto& request : backend.server.Requests())
            n += request.Path == BackendRig::Versioned(path);
        return n;
    }
    nlohmann::json Body(const std::string& path) const {
        // Returns the body of the first request to the path, not the latest. Where a test sends
        // the same call twice, once refused and once accepted, this is the refused one. If nothing
        // was sent the result is a null value.
        for (const auto& request : backend.server.Requests())
            if (request.Path == BackendRig::Versioned(path)) return nlohmann::json::parse(request.Body);
        return nullptr;
    }
    template <class T>
    T& Make(const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        // The object is switched off before the component is added, and the caller switches it on
        // once the dependencies are set. Activating it earlier would let the component start with
        // empty pointers.
        object.SetActive(false);
        engine::ui::EnsureRectTransform(object);
        return object.AddComponent<T>();
    }
    ClanRoster& Roster() {
        ClanRoster& roster = Make<ClanRoster>("Roster");
        roster.RequestActiveMenuSignal = menus;
        roster.PlayerCache = backend.cache;
        roster.RemoteCache = remote;
        roster.ClientAPIService = backend.client;
        roster.MessageBox = std::make_shared<test::Yes>();
        roster.TelemetryService = telemetry;
        roster.Feedback = Feedback();
        roster.RunningTime = [this] { return running; };
        roster.GetGameObject().SetActive(true);
        return roster;
    }
};

TEST(ClanRoster, JoiningAnOpenClanEndsOnTheAnswerWithoutWaitingForTheNotification) {
    // A valor of 50 is under the clan's minimum of 100, so the first press below has to stop on
    // the client.
    ClanRig r(Player("", "", 50));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/7/data"),
                           Json(200, Clan(7, 1, 50, ThreeMembers)));
    ClanRoster& roster = r.Roster();
    roster.Populate(7);
    // Both conditions are needed: a roster can be shown while a request for newer data is still
    // running, and its members could then change under the checks.
    ASSERT_TRUE(r.backend.StepUntil([&] { return roster.Shown() && !roster.RequestingLatest(); }));
    std::vector<std::int32_t> order;
    for (const auto& member : roster.Members()) order.push_back(member->UserID);
    EXPECT_EQ(order, (std::vector<std::int32_t>{52, 50, 51})) << "by valor; equal valor keeps the id order";
    EXPECT_TRUE(roster.Actions().Join);
    EXPECT_EQ(roster.Actions().JoinTerm, "social.joinclan");

    roster.OnJoinPressed();
    EXPECT_EQ(r.backend.toasts->Shown, (std::vector<std::string>{"social.insufficientvalor"}));
    // The valor check comes before the request, so the server hears nothing of the first press.
    EXPECT_EQ(r.Sent("/api/clan/7/join"), 0u);

    // The valor is raised directly in the cached profile and the roster isn't populated again: the
    // press reads the current value, 500 against 100.
    r.backend.cache->UserData->Profile->Valor = 500;
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/7/join"), Json(200, "{}"));
    // The data answer is replaced before the press, so that a fetch made after joining already
    // lists player 1. The membership check at the end of the test rests on this.
    r.backend.server.Route(
        "POST", BackendRig::Versioned("/api/clan/7/data"),
        Json(200, Clan(7, 1, 50, std::string(ThreeMembers) + R"(, {"user_id": 1, "valor": 500})")));
    roster.OnJoinPressed();
    EXPECT_TRUE(r.spinning);
    // The test never delivers a notification, so the screen change, the stopped spinner and the
    // new clan id can come only from the server's answers.
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_FALSE(r.spinning);
    EXPECT_EQ(r.screens.Fired.back().Transition, app::ScreenTransitionType::PopToRoot);
    EXPECT_EQ(r.screens.LastTab(ScreenId::Social), static_cast<std::int32_t>(SocialMenuTab::MainTabClan));
    EXPECT_EQ(r.backend.toasts->Shown.back(), "social.clanjoinedsuccess");
    ASSERT_TRUE(r.backend.cache->UserData->ClanData);
    EXPECT_EQ(r.backend.cache->UserData->Profile->ClanID, 7) << "the clan is the player's own at once";
    ASSERT_NE(r.remote->GetLocalClan(), nullptr);
    EXPECT_TRUE(r.remote->GetLocalClan()->Members.contains(1));
}

TEST(ClanRoster, AnInviteOnlyClanIsAskedAndItsInvitationAnsweredHere) {
    ClanRig r(Player("", Invite(8)));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/8/data"),
                           Json(200, Clan(8, 2, 50, ThreeMembers)));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/8/deny-invite"), Json(200, "{}"));
    ClanRoster& roster = r.Roster();
    roster.Populate(8);
    ASSERT_TRUE(r.backend.StepUntil([&] { return roster.Shown() && !roster.RequestingLatest(); }));
    EXPECT_TRUE(roster.Actions().Invitation);
    EXPECT_FALSE(roster.Actions().Join);
    // Pressed although Join isn't offered: the handler guards itself and answers with a message
    // while the invitation is open. The join route isn't set up until later in the test.
    roster.OnJoinPressed();
    EXPECT_EQ(r.backend.toasts->Shown, (std::vector<std::string>{"api/clan.alreadyRequested"}));

    roster.OnDeclinePressed();
    // This wait relies on the press having switched the spinner on; otherwise it would be
    // satisfied before any answer came.
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.spinning; }));
    EXPECT_FALSE(roster.Actions().Invitation) << "the declined invitation is read";
    EXPECT_TRUE(roster.Actions().Join);
    EXPECT_EQ(roster.Actions().JoinTerm, "social.requestjoinclan");

    // A refusal, then a request that goes through.
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/8/join"),
                           Json(409, R"({"status": 409, "message": "api/clan.full"})"));
    roster.OnJoinPressed();
    // The list of messages is never cleared, so its size marks the progress: one from the early
    // press, two after the refusal, three after the request that goes through.
    ASSERT_TRUE(r.backend.StepUntil([&] { return r.backend.toasts->Shown.size() == 2; }));
    EXPECT_FALSE(r.spinning);
    EXPECT_NE(r.backend.toasts->Shown.back(), "clan.joinrequestsent");
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/8/join"), Json(200, "{}"));
    roster.OnJoinPressed();
    ASSERT_TRUE(r.backend.StepUntil([&] { return r.backend.toasts->Shown.size() == 3; }));
    EXPECT_EQ(r.backend.toasts->Shown.back(), "clan.joinrequestsent");
    // The numbers match clan 8, player 1 and level 10. The refused attempt before it leaves no
    // event.
    EXPECT_EQ(r.telemetry->Calls, (std::vector<std::string>{"clan join request 8 1 10"}))
        << "one event, for the request that went through";
    EXPECT_FALSE(r.spinning);
    EXPECT_TRUE(r.screens.Fired.empty()) << "asking is not joining";
    EXPECT_EQ(r.backend.cache->UserData->Profile->ClanID, 0);
}

TEST(ClanRoster, AcceptingAnInvitationJoinsThatClan) {
    ClanRig r(Player("", Invite(8)));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/8/data"),
                           Json(200, Clan(8, 2, 50, ThreeMembers)));
    // The clan is invite-only, yet accepting makes the player a member at once, unlike a join
    // request, which leaves the clan id at 0.
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/8/accept-invite"), Json(200, "{}"));
    ClanRoster& roster = r.Roster();
    roster.Populate(8);
    ASSERT_TRUE(r.backend.StepUntil([&] { return roster.Shown() && !roster.RequestingLatest(); }));
    roster.OnAcceptPressed();
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_FALSE(r.spinning);
    EXPECT_EQ(r.screens.LastTab(ScreenId::Social), static_cast<std::int32_t>(SocialMenuTab::MainTabClan));
    EXPECT_EQ(r.backend.cache->UserData->Profile->ClanID, 8);
}

TEST(ClanRoster, LeavingAnswersWithTheFriendsListAndALaterClanLossIsReported) {
    // Player 1 owns clan 9 and is in its member list, which is why both Leave and Edit are offered
    // below.
    ClanRig r(Player(Clan(9, 1, 1, R"({"user_id": 1, "valor": 500}, {"user_id": 50, "valor": 900})")));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/leave"), Json(200, "{}"));
    ClanRoster& roster = r.Roster();
    int left = 0;
    roster.ClanLeft.Add([&left] { ++left; });
    roster.Populate(9);
    // No route is set for the clan's data in this test; the roster fills itself from the clan that
    // came with the user data.
    EXPECT_EQ(r.Sent("/api/clan/9/data"), 0u) << "the own clan is cached whole and fresh";
    EXPECT_TRUE(roster.Actions().Leave);
    EXPECT_TRUE(roster.Actions().Edit) << "the founder";
    ASSERT_EQ(roster.Members().size(), 2u);

    roster.OnLeavePressed();
    EXPECT_TRUE(roster.PendingLeave());
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_FALSE(r.spinning);
    EXPECT_FALSE(roster.PendingLeave());
    EXPECT_EQ(r.screens.LastTab(ScreenId::Social), static_cast<std::int32_t>(SocialMenuTab::FriendsList));
    // The player's own leave ends with the change of screen. ClanLeft stays silent through it and
    // is raised only when the remote cache loses its local clan, as the next call brings about.
    EXPECT_EQ(left, 0);

    r.remote->ClearLocalClan();  // the clan went by its notification
    EXPECT_EQ(left, 1);
}

TEST(ClanRoster, AStaleClanIsFetchedAgainAndAFailedFetchIsRetriedLater) {
    ClanRig r(Player(Clan(9, 1, 1, R"({"user_id": 1, "valor": 500})")));
    const std::string data = BackendRig::Versioned("/api/clan/9/data");
    // The failing answer is in place from the start, but isn't used until the clock passes 300
    // seconds.
    r.backend.server.Route("POST", data, Json(500, R"({"status": 500, "message": "api/responseerror"})"));
    ClanRoster& roster = r.Roster();
    roster.Populate(9);
    // One second before the limit the cached clan still counts as fresh, even over several steps;
    // at 301 a single step starts the fetch.
    r.clock = 299;
    r.backend.Step(5);
    EXPECT_FALSE(roster.RequestingLatest()) << "fresh for 300 s";

    r.clock = 301;
    r.backend.Step(1);
    EXPECT_TRUE(roster.RequestingLatest());
    ASSERT_TRUE(r.backend.StepUntil([&] { return !roster.RequestingLatest(); }))
        << "the failure clears the flag";
    EXPECT_EQ(r.Sent("/api/clan/9/data"), 1u);
    // The clan is still stale here, but running hasn't moved from 0, so the pause after the
    // failure holds the next fetch back. Without the pause a failing server would be asked again
    // on every step.
    r.backend.Step(5);
    EXPECT_FALSE(roster.RequestingLatest()) << "no retry before the pause";

    r.backend.server.Route(
        "POST", data,
        Json(200, Clan(9, 1, 1, R"({"user_id": 1, "valor": 500}, {"user_id": 60, "valor": 10})")));
    // The failure came at running time 0, so this is exactly the end of the first pause: reaching
    // the limit is enough, it needn't be exceeded.
    r.running = ClanRoster::FirstRetrySeconds;
    r.backend.Step(1);
    EXPECT_TRUE(roster.RequestingLatest()) << "retried after the pause";
    ASSERT_TRUE(r.backend.StepUntil([&] { return !roster.RequestingLatest(); }));
    EXPECT_EQ(roster.Members().size(), 2u) << "the fetched members";
    // The clock still reads 301. The successful fetch has renewed the clan's age, so no third
    // request follows and the total stays at two.
    r.backend.Step(5);
    EXPECT_FALSE(roster.RequestingLatest()) << "fresh again";
    EXPECT_EQ(r.Sent("/api/clan/9/data"), 2u);
}

struct EditRig : ClanRig {
    using ClanRig::ClanRig;
    ClanEditMenu& Screen() {
        ClanEditMenu& screen = Make<ClanEditMenu>("ClanEdit");
        screen.RequestActiveMenuSignal = menus;
        screen.PlayerCache = backend.cache;
        screen.RemoteCache = remote;
        screen.DataService = backend.dataService;
        screen.Feedback = Feedback();
        screen.GetGameObject().SetActive(true);
        return screen;
    }
    // The context travels as an untyped pointer, so it must be of the type the screen expects,
    // here a ClanEditContext. The change record dies with this call, but the context belongs to
    // the test and has to live on, because the screen writes into it and uses it in later presses.
    static void Enter(MenuView& screen, const void* context) {
        app::MenuChangeData change;
        change.Context = context;
        screen.TransitionIn(change);
    }
};

TEST(ClanEditMenu, ANewClanKeepsItsWorkingCopyAcrossSubScreensAndIsCheckedBeforeItIsSent) {
    EditRig r(Player());
    ClanEditMenu& screen = r.Screen();
    // No input clan means that a new one is being made; the screen then creates the working clan
    // and puts it into the context.
    ClanEditContext context(nullptr);
    EditRig::Enter(screen, &context);
    ASSERT_TRUE(context.WorkingClan);
    // A reference to the clan owned by the context. It stays valid only while the context keeps
    // that same object, which the address comparison after the second Enter confirms.
    data::ClanData& working = *context.WorkingClan;
    EXPECT_TRUE(screen.CreateLayout());
    EXPECT_NE(working.TagColor1, working.TagColor2);
    EXPECT_GE(working.TagSymbol, 1);
    EXPECT_EQ(working.tag, "newname.clan");
    EXPECT_EQ(working.ClanType, data::ClanType::Open);
    EXPECT_EQ(working.MinValor, 0);

    // Checked in order: name, motto, tag; each press plays no request.
    working.tag.clear();
    // Nothing has been entered yet, so all three checks would fail and the name is reported. Each
    // entry made below uncovers the next check.
    screen.OnConfirmPressed();
    screen.OnCreateNameEdited("Hawks");
    screen.OnConfirmPressed();
    screen.OnMottoEdited("Fly high");
    screen.OnConfirmPressed();
    EXPECT_EQ(
        r.backend.toasts->Shown,
        (std::vector<std::string>{"social.enterclanname", "social.enterclanmotto", "clanedit.tagtooshort"}));

    // Back from the tag editor: the entries stay and no new tag is drawn.
    working.tag = "HWK";
    // Written straight into the working clan, which is how the tag editor hands over its result.
    working.TagSymbol = 7;
    working.TagColor1 = 3;
    working.TagColor2 = 4;
    // Both pickers pass positions, not values. Type position 1 becomes type 2, invite-only, and
    // valor position 5 becomes 5 * 100 = 500; these are the values found in the sent request.
    screen.OnClanTypeChanged(1);
    screen.OnMinValorChanged(5);
    EditRig::Enter(screen, &context);
    EXPECT_EQ(context.WorkingClan.get(), &working);
    EXPECT_EQ(working.Name, "Hawks");
    EXPECT_EQ(working.Motto, "Fly high");
    EXPECT_EQ(working.TagSymbol, 7);
    EXPECT_EQ(working.tag, "HWK");

    // The reply nests the complete clan record, members included, under a further "clan" key. The
    // player's new clan id 30 comes from it.
    r.backend.server.Route(
        "POST", BackendRig::Versioned("/api/clan/create"),
        Json(200, R"({"clan": )" + Clan(30, 2, 1, R"({"user_id": 1, "valor": 500})") + "}"));
    screen.OnConfirmPressed();
    EXPECT_TRUE(r.spinning);
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_FALSE(r.spinning);
    EXPECT_EQ(r.screens.LastTab(ScreenId::Social), static_cast<std::int32_t>(SocialMenuTab::MainTabClan));
    const nlohmann::json sent = r.Body("/api/clan/create")["data"];
    EXPECT_EQ(sent["name"], "Hawks");
    EXPECT_EQ(sent["tag"], "HWK");
    EXPECT_EQ(sent["min_valor"], 500);
    EXPECT_EQ(sent["type"], 2);
    EXPECT_EQ(r.backend.cache->UserData->Profile->ClanID, 30);
}

TEST(ClanEditMenu, AnOwnClanIsEditedOnACopyWhoseOddMinimumValorStartsAtZero) {
    EditRig r(Player(Clan(9, 3, 1, R"({"user_id": 1, "valor": 500})", 150)));
    ClanEditMenu& screen = r.Screen();
    // The input is the very clan object held in the player cache. Editing it directly would show
    // unsaved changes elsewhere in the game, so the screen has to work on a copy.
    ClanEditContext context(r.backend.cache->UserData->ClanData->Clan);
    EditRig::Enter(screen, &context);
    EXPECT_FALSE(screen.CreateLayout());
    ASSERT_TRUE(context.WorkingClan);
    EXPECT_NE(context.WorkingClan, context.InputClan);
    // 150 isn't one of the options in steps of 100, so the picker starts at 0 and the working copy
    // takes that value, while the cached clan keeps 150.
    EXPECT_EQ(context.WorkingClan->MinValor, 0);
    EXPECT_EQ(context.InputClan->MinValor, 150) << "the clan as it was";
    EXPECT_EQ(context.WorkingClan->ClanType, data::ClanType::Closed);
    EXPECT_EQ(context.WorkingClan->TagSymbol, 4) << "a clan with a symbol keeps its tag";

    screen.OnMottoEdited("New motto");
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/edit"),
                           Json(422, R"({"status": 422, "message": "api/clan.badMotto"})"));
    screen.OnConfirmPressed();
    // Waits for the message as well as the spinner, so that the refusal has been handled in full
    // before the entries are checked.
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.spinning && !r.backend.toasts->Shown.empty(); }));
    EXPECT_TRUE(r.screens.Fired.empty());
    EXPECT_EQ(context.WorkingClan->Motto, "New motto") << "kept for a correction";
    const nlohmann::json sent = r.Body("/api/clan/edit")["data"];
    EXPECT_EQ(sent["motto"], "New motto");
    // An edit leaves out the name and the tag; those are changed through requests of their own,
    // edit-name and edit-tag.
    EXPECT_FALSE(sent.contains("name"));
    EXPECT_FALSE(sent.contains("tag"));
}

struct TagRig : EditRig {
    using EditRig::EditRig;
    // Hides the edit screen's factory of the same name, so the type of the rig decides which
    // screen a test gets. Enter is inherited and serves both.
    ClanTagEditMenu& Screen() {
        ClanTagEditMenu& screen = Make<ClanTagEditMenu>("ClanTagEdit");
        screen.RequestActiveMenuSignal = menus;
        screen.PlayerCache = backend.cache;
        screen.ClientAPIService = backend.client;
        screen.Feedback = Feedback();
        screen.GetGameObject().SetActive(true);
        return screen;
    }
};

TEST(ClanTagEditMenu, AnOwnClansTagIsCheckedInOrderThenBoughtAndKeptOnRefusal) {
    TagRig r(Player(Clan(9, 1, 1, R"({"user_id": 1, "valor": 500})")));
    ClanEditContext context(r.backend.cache->UserData->ClanData->Clan);
    // The tag editor works on the copy that the edit screen normally makes. As that screen isn't
    // opened here, the test makes the copy itself.
    context.WorkingClan = std::make_shared<data::ClanData>(*context.InputClan);
    ClanTagEditMenu& screen = r.Screen();
    TagRig::Enter(screen, &context);
    // Without a text field the working clan's letters stand for the typed ones.
    screen.OnConfirmPressed();
    // For colours the position is the colour number. Secondary 1 equals the clan's primary 1 and
    // is refused; 5 differs from both the primary and the opening secondary 2, so the next press
    // may send it.
    screen.OnSecondaryColorChanged(1);
    screen.OnConfirmPressed();
    screen.OnSecondaryColorChanged(5);
    EXPECT_EQ(r.backend.toasts->Shown,
              (std::vector<std::string>{"clanedit.nochanges", "clanedit.tagsamecolor"}));

    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/edit-tag"),
                           Json(402, R"({"status": 402, "message": "api/user.notEnoughGold"})"));
    screen.OnConfirmPressed();
    ASSERT_TRUE(r.backend.StepUntil([&] { return r.backend.toasts->Shown.size() == 3; }));
    EXPECT_FALSE(r.spinning);
    EXPECT_EQ(context.WorkingClan->TagColor2, 2) << "refused: the working clan keeps its tag";
    // The cached clan is checked besides the working copy, as the two are separate objects and a
    // purchase has to change both or neither.
    EXPECT_EQ(r.backend.cache->UserData->ClanData->Clan->TagColor2, 2);
    EXPECT_TRUE(r.screens.Fired.empty());

    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/edit-tag"),
                           Json(200, R"({"inventory": []})"));
    // Colour 5 isn't chosen again: the editor keeps the choice after a refusal, so a second press
    // is enough to retry.
    screen.OnConfirmPressed();
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_EQ(r.screens.Fired.back().Transition, app::ScreenTransitionType::Pop);
    EXPECT_EQ(r.backend.toasts->Shown.back(), "social.clantagchanged");
    EXPECT_EQ(context.WorkingClan->TagColor2, 5);
    EXPECT_EQ(r.backend.cache->UserData->ClanData->Clan->TagColor2, 5);
    const nlohmann::json sent = r.Body("/api/clan/edit-tag")["data"];
    EXPECT_EQ(sent["clan_id"], 9);
    EXPECT_EQ(sent["tag"], "HWK");
    EXPECT_EQ(sent["tag_color2"], 5);
}

TEST(ClanTagEditMenu, ANewClansTagIsOnlyWrittenIntoTheWorkingClan) {
    TagRig r(Player());
    ClanEditContext context(nullptr);
    // A clan in the making, with no input clan beside it and a player who has none. This is the
    // case in which a valid tag is applied locally.
    context.WorkingClan = std::make_shared<data::ClanData>();
    context.WorkingClan->tag = "AB";
    context.WorkingClan->TagColor1 = 1;
    ClanTagEditMenu& screen = r.Screen();
    TagRig::Enter(screen, &context);
    screen.OnSymbolChanged(0);
    screen.OnConfirmPressed();
    EXPECT_EQ(r.backend.toasts->Shown, (std::vector<std::string>{"clanedit.tagtooshort"}));
    // Without the brackets "ab<c>d" has four letters, so it passes the length check that "AB"
    // failed.
    screen.OnTagTextChanged("ab<c>d");
    screen.OnConfirmPressed();
    ASSERT_EQ(r.screens.Fired.size(), 1u);
    EXPECT_EQ(context.WorkingClan->TagSymbol, 1) << "carousel position 0 is symbol 1";
    EXPECT_EQ(context.WorkingClan->tag, "ABCD") << "upper-cased, without markup";
    EXPECT_EQ(r.backend.toasts->Shown.size(), 1u) << "no message for a clan being made";
    // No request of any kind was sent, so picking a tag for a new clan costs nothing until the
    // clan itself is created.
    EXPECT_TRUE(r.backend.server.Requests().empty());
}

TEST(ClanNameChangePopup, AConfirmedNameRenamesTheOwnClanAndARefusalKeepsIt) {
    ClanRig r(Player(Clan(9, 1, 1, R"({"user_id": 1, "valor": 500})")));
    ClanNameChangePopup& popup = r.Make<ClanNameChangePopup>("Rename");
    popup.PlayerCache = r.backend.cache;
    popup.ClientAPIService = r.backend.client;
    popup.RequestActiveMenuSignal = r.menus;
    popup.Feedback = r.Feedback();
    popup.GetGameObject().SetActive(true);
    // The popup gets the clan id and the wanted name here and keeps them after a refusal, which
    // lets the second press below send the same name again.
    popup.Show({9, "Falcons"});
    const std::string rename = BackendRig::Versioned("/api/clan/edit-name");

    r.backend.server.Route("POST", rename, Json(409, R"({"status": 409, "message": "api/clan.nameTaken"})"));
    popup.OnConfirmPressed();
    EXPECT_TRUE(r.spinning);
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.backend.toasts->Shown.empty(); }));
    EXPECT_FALSE(r.spinning);
    // The name is written into the cached clan only after the server has accepted it, so a refusal
    // needs nothing undone.
    EXPECT_EQ(r.backend.cache->UserData->ClanData->Clan->Name, "Hawks <b>");
    EXPECT_TRUE(r.screens.Fired.empty());

    r.backend.server.Route("POST", rename, Json(200, R"({"inventory": []})"));
    popup.OnConfirmPressed();
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_EQ(r.screens.Fired.back().Transition, app::ScreenTransitionType::Pop);
    EXPECT_EQ(r.backend.toasts->Shown.back(), "social.clannamechanged");
    EXPECT_EQ(r.backend.cache->UserData->ClanData->Clan->Name, "Falcons");
    const nlohmann::json sent = r.Body("/api/clan/edit-name")["data"];
    EXPECT_EQ(sent["clan_id"], 9);
    EXPECT_EQ(sent["name"], "Falcons");
}

TEST(FriendRewardPanel, ACollectIsSentOnceAtATimeAndOpensTheRewardsWithItsItems) {
    ClanRig r(Player());
    // Three credited and three uncollected installs fill all three steps, so the reward can be
    // collected.
    r.backend.cache->UserData->Profile->InstallsAttributed = 3;
    r.backend.cache->UserData->Profile->InstallsToCollect = 3;
    const std::string collect = BackendRig::Versioned("/api/friend/install/collect");
    FriendRewardPanel& panel = r.Make<FriendRewardPanel>("Reward");
    panel.GetGameObject().SetActive(true);
    // Unlike the screens above, the panel takes its dependencies in one call, after it has been
    // activated.
    panel.Init(r.backend.cache, r.backend.client, r.remote, r.backend.dataService, r.menus);
    EXPECT_EQ(panel.State().Progress, 3);

    r.backend.server.Route("POST", collect,
                           Json(500, R"({"success": false, "message": "api/responseerror"})"));
    panel.OnRewardPressed();
    // The first answer can't have been handled yet, as no step has run in between. The panel is
    // still collecting and drops this press, which keeps one reward from being claimed twice.
    panel.OnRewardPressed();
    EXPECT_TRUE(panel.Collecting());
    ASSERT_TRUE(r.backend.StepUntil([&] { return !panel.Collecting(); }));
    EXPECT_EQ(r.Sent("/api/friend/install/collect"), 1u) << "a double tap sends one request";
    EXPECT_TRUE(r.screens.Fired.empty());
    EXPECT_EQ(r.backend.cache->UserData->Profile->InstallsToCollect, 3) << "a failure changes nothing";

    // The reply carries the new counts. With 3 credited and 0 to collect, all 3 are collected, and
    // a full round of three starts over at progress 0.
    r.backend.server.Route("POST", collect, Json(200, R"({"success": true, "installs_attributed": 3,
        "installs_to_collect": 0, "pack_items": [{"type": 1, "amount": 50}]})"));
    panel.OnRewardPressed();
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.screens.Fired.empty(); }));
    EXPECT_EQ(r.screens.Fired.back().Screen, ScreenId::ItemRewards);
    ASSERT_EQ(panel.RewardsContext().Rewards.size(), 1u);
    EXPECT_EQ(panel.RewardsContext().Size, PackDisplaySize::None) << "a lone paragon item has no pack size";
    EXPECT_EQ(r.backend.cache->UserData->Profile->InstallsToCollect, 0);
    EXPECT_EQ(panel.State().Progress, 0);

    // With InstallsToCollect at 0 the press ends before a request is made, so the panel never
    // enters the collecting state.
    panel.OnRewardPressed();
    EXPECT_FALSE(panel.Collecting()) << "nothing left to collect";
}

}  // namespace
}  // namespace skyrend::ui
