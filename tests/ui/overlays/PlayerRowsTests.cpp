// Player rows: presence as flags and as the status line, the same-game test, the friend label, a friend
// request's toasts (accepted, already sent, not found) and the row's alias inert as markup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/webservices/SocialResponses.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "ui/overlays/PlayerRows.h"

namespace skyrend::ui {
namespace {

using data::UserPresenceData;
using Status = data::UserPresenceStatus;

// Checks how presence, friendship and a friend request become flags, text, colours and toasts on a
// player row. Presence builds the input records, and Row supplies a headless engine, the palette
// and one label for the code under test to write into. The UserUtils tests run tables of cases
// against that label or against recorded toasts, and the last test drives the FriendUI component
// through the same label and a dot image. Text is compared as term keys, so no translation is
// involved.
UserPresenceData Presence(Status status, std::string server = "", bool isPrivate = false,
                          bool isCustom = false) {
    UserPresenceData p;
    p.Status = status;
    p.ServerID = std::move(server);
    p.IsPrivate = isPrivate;
    p.IsCustom = isCustom;
    return p;
}

// Copies channel by channel because the palette's colour type differs from the one labels and
// images store, and the expectations compare the latter.
engine::Color Palette(const zarvo::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Members initialise in declaration order, so the engine is up before label's initialiser creates
// a game object. The label is a reference: the row does not own the component.
struct Row {
    // The lambda is called on the spot, which lets a default member initialiser fill a config
    // whose backend has to be moved in.
    std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        return std::make_unique<engine::Engine>(std::move(config));
    }();
    zarvo::CustomColors colors = zarvo::CustomColors::Load();
    engine::ui::Text& label = engine::GameObject::Create("Status").AddComponent<engine::ui::Text>();
};

TEST(UserUtils, PresenceBecomesFlagsAndAStatusLine) {
    Row row;
    // A marker colour put on the label before each case. A case that expects it back proves that
    // no colour was written.
    const engine::Color unchanged{0.1f, 0.2f, 0.3f, 1.0f};
    // Offline carries the server "s1" on purpose: the status decides, so the row still reads as
    // neither online nor in a game.
    const struct {
        const char* name;
        std::optional<UserPresenceData> presence;
        // The two flags are not the same: matchmaking is online but not in a game, and InGame with
        // an empty server ID also gives inGame false.
        bool online, inGame;
        const char* line;  // the label before is "before"
        engine::Color color;
    } cases[] = {
        {"no record", std::nullopt, false, false, "userstatus.offline", engine::Color::White()},
        {"offline", Presence(Status::Offline, "s1"), false, false, "userstatus.offline",
         engine::Color::White()},
        {"in menus", Presence(Status::InMenus), true, false, "userstatus.inmenus",
         Palette(row.colors.FriendOnlineColor())},
        {"matchmaking", Presence(Status::Matchmaking), true, false, "social.findingamatch",
         Palette(row.colors.FriendInGameColor())},
        {"round end", Presence(Status::EndRoundResults), true, false, "social.inroundend",
         Palette(row.colors.FriendInGameColor())},
        {"in a private match", Presence(Status::InGame, "s1", true), true, true, "userstatus.privatematch",
         Palette(row.colors.FriendInGameColor())},
        {"in a custom match", Presence(Status::InGame, "s1", false, true), true, true,
         "userstatus.custommatch", Palette(row.colors.FriendInGameColor())},
        {"in game without a server: left as it was", Presence(Status::InGame), true, false, "before",
         unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing record is passed as a null pointer, which the functions must accept. Otherwise
        // the pointer refers into the table, which outlives the loop.
        const UserPresenceData* presence = c.presence ? &*c.presence : nullptr;
        const OnlineStatus status = UserUtils::GetOnlineStatus(presence);
        EXPECT_EQ(status.Online, c.online);
        EXPECT_EQ(status.InGame, c.inGame);
        // The label is shared by the cases, so its text and colour are reset first; otherwise the
        // last case could not tell "left alone" from the previous case's result.
        row.label.SetText("before");
        row.label.color = unchanged;
        UserUtils::SetOnlineText(&row.label, &row.colors, "Duel", presence);
        EXPECT_EQ(row.label.GetText(), c.line);
        EXPECT_EQ(row.label.color, c.color);
    }

    // Being in the same game takes a record and a matching, non-empty server ID: "s1" matches "s1"
    // but not "s2", and two empty IDs do not count as equal.
    const UserPresenceData there = Presence(Status::InGame, "s1");
    const UserPresenceData nowhere = Presence(Status::InMenus);
    EXPECT_TRUE(UserUtils::IsInSameGame(&there, "s1"));
    EXPECT_FALSE(UserUtils::IsInSameGame(&there, "s2"));
    EXPECT_FALSE(UserUtils::IsInSameGame(&nowhere, "")) << "an empty server id never matches";
    EXPECT_FALSE(UserUtils::IsInSameGame(nullptr, "s1"));

    // Friendship wins over a sent request: the first tuple sets both flags and still expects the
    // friend label.
    for (const auto& [isFriend, sent, label] :
         {std::tuple{true, true, "general.friend"}, std::tuple{false, true, "party.friendrequestsent"},
          std::tuple{false, false, "party.addasfriend"}}) {
        UserUtils::SetFriendText(&row.label, isFriend, sent);
        EXPECT_EQ(row.label.GetText(), label);
    }
}

// Keeps the messages in the order shown and ignores the float argument, so a test can check both
// the text and the number of toasts.
struct Toasts final : IMenuToast {
    std::vector<std::string> Shown;
    void Display(const std::string& message, float) override { Shown.push_back(message); }
};

// The request function passed in answers synchronously, so toast, telemetry and callback have all
// happened when AddFriend returns and can be checked without stepping an engine.
TEST(UserUtils, AFriendRequestIsAnsweredWithItsToastBeforeTheCallersCallback) {
    const struct {
        const char* name;
        // A failure that still carries data means the request was already sent. Without data the
        // status decides: 404 gives the not-found toast, 500 the general error. Telemetry is
        // counted for the accepted case alone.
        bool apiSuccess, hasData;
        int status;
        const char* toast;
        int telemetry;
    } cases[] = {
        {"accepted", true, true, 200, "friend.add.success", 1},
        {"refused with data", false, true, 200, "friend.add.alreadysent", 0},
        {"not found", false, false, 404, "friend.add.couldnotfind", 0},
        {"other failure", false, false, 500, "api/responseerror", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Toasts toasts;
        std::vector<std::string> order;
        int telemetry = 0;
        UserUtils::AddFriend(
            &toasts,
            [&](std::int32_t userID, data::ResponseHandler<data::RequestFriendResponse> answered) {
                EXPECT_EQ(userID, 9);
                data::RequestFriendResponse response;
                response.APISuccess = c.apiSuccess;
                // The response is completed before it is handed over, since the handler reads its
                // outcome during the call.
                response.Initialize(c.hasData, c.status);
                answered(response);
            },
            {42, 7},
            [&](std::int32_t from, std::int32_t fromLevel, std::int32_t to, std::int32_t toLevel) {
                ++telemetry;
                // The sender's pair {42, 7} comes first and the target's 9 and 3 follow, so
                // swapped arguments would fail here.
                EXPECT_EQ(std::tuple(from, fromLevel, to, toLevel), std::tuple(42, 7, 9, 3));
            },
            9, 3,
            [&](const data::RequestFriendResponse&) {
                // Reading the last toast inside the callback records the order: an accepted
                // request yields "callback after friend.add.success", which requires the toast to
                // be there already.
                order.push_back("callback after " + toasts.Shown.back());
            });
        EXPECT_EQ(toasts.Shown, (std::vector<std::string>{c.toast}));
        EXPECT_EQ(order, (std::vector<std::string>{std::string("callback after ") + c.toast}));
        EXPECT_EQ(telemetry, c.telemetry);
    }
}

TEST(FriendUI, TheAliasIsInertAsMarkupAndTheDotFollowsThePresence) {
    Row row;
    engine::GameObject& block = engine::GameObject::Create("Friend");
    FriendUI& ui = block.AddComponent<FriendUI>();
    // The references are wired by hand before Populate, which writes the name and the dot through
    // them.
    ui.NameText = &row.label;
    engine::ui::Image& dot = engine::GameObject::Create("Dot").AddComponent<engine::ui::Image>();
    ui.OnlineStatusImage = &dot;
    ui.CustomColors = std::make_shared<zarvo::CustomColors>(row.colors);
    // The two true flags stand for online and in a game, so the dot below is expected in the
    // in-game colour.
    ui.Populate(nullptr, "<color=#ff0000>Boss</color>", true, true);
    // The check parses the label as rich text instead of comparing strings: the alias may keep its
    // visible characters as long as no run takes a colour from them.
    for (const engine::TextRun& run : engine::RichText::Parse(row.label.GetText(), true))
        EXPECT_FALSE(run.color.has_value()) << "an alias cannot colour the row";
    EXPECT_TRUE(dot.GetGameObject().ActiveSelf());
    EXPECT_EQ(dot.color, Palette(row.colors.FriendInGameColor()));
    ui.SetOnline(true, false);
    EXPECT_EQ(dot.color, Palette(row.colors.FriendOnlineColor()));
    // Going offline hides the dot without recolouring it, so the colour expected afterwards is the
    // one left by the previous SetOnline call.
    ui.SetOnline(false, false);
    EXPECT_FALSE(dot.GetGameObject().ActiveSelf());
    EXPECT_EQ(dot.color, Palette(row.colors.FriendOnlineColor())) << "a hidden dot keeps its colour";
}

}  // namespace
}  // namespace skyrend::ui
