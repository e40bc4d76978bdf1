// The squad invite pop-up: each row's button state from the squads of both sides, the button's look per
// state on the shipped row, the join-by-code field, and the pop-ups opened from the home screen's squad
// slots in the composed menus.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserPresenceData.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/DevelopmentBuild.h"
#include "localization/catalogue/Loc.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/PartyInvite.h"
#include "ui/social/PartyJoin.h"
#include "ui/social/PartyTestScreen.h"

#include "../progression/ProgressionTestSupport.h"

namespace skyrend::ui {
namespace {

using L = PartyButtonLayout;
using S = PartyButtonState;

// InviteRowState works on a plain struct of facts, so the whole decision is tested without a
// scene, a cache or a connection. Each case sets only the facts it is about and leaves the others
// at their defaults.
TEST(PartyInviteStateTest, ARowsLayoutFollowsBothSquadsAndTheOutstandingAsk) {
    struct Case {
        const char* name;
        PartyInviteFacts facts;
        L layout;
        std::int32_t size;
    };
    // Every case describes the row of user 9. An outstanding ask is matched against that id:
    // OutgoingAskToJoin = 9 makes this row Joining, while 5 means somebody else was asked and
    // gives JoiningDisabled.
    const auto facts = [](auto&& set) {
        PartyInviteFacts f;
        f.UserID = 9;
        set(f);
        return f;
    };
    // Several facts can hold at once, so the cases also fix which one wins. A squad of 4 gives
    // InFullParty even for the person asked, and a local squad of two turns AskToJoin into
    // CanInvite because the local player is no longer alone. The size is at least 1: a presence
    // count of 0 reads as a squad of one. For a member of the local squad it is the local count,
    // here 3.
    const std::vector<Case> cases{
        {"a friend alone while alone", facts([](auto& f) { f.PresencePartyCount = 0; }), L::CanInvite, 1},
        {"a friend in a squad of two while alone", facts([](auto& f) { f.PresencePartyCount = 2; }),
         L::AskToJoin, 2},
        {"after asking", facts([](auto& f) { f.PresencePartyCount = 2, f.OutgoingAskToJoin = 9; }),
         L::Joining, 2},
        {"another in a squad of three while asking someone else",
         facts([](auto& f) { f.PresencePartyCount = 3, f.OutgoingAskToJoin = 5; }), L::JoiningDisabled, 3},
        {"a friend in a squad of two while in a squad of two",
         facts([](auto& f) { f.PresencePartyCount = 2, f.LocalPartyCount = 2; }), L::CanInvite, 2},
        {"a friend in a full squad, even the one asked",
         facts([](auto& f) { f.PresencePartyCount = 4, f.OutgoingAskToJoin = 9; }), L::InFullParty, 4},
        {"invited by another member", facts([](auto& f) { f.HasPendingInvite = true; }), L::InviteDisabled,
         1},
        {"invited by the local player",
         facts([](auto& f) { f.HasPendingInvite = true, f.InvitedByLocalPlayer = true; }),
         L::InvitedByLocalPlayer, 1},
        {"an invite on its way", facts([](auto& f) { f.Sending = true; }), L::InvitedByLocalPlayer, 1},
        {"a member of the local squad", facts([](auto& f) { f.InLocalParty = true, f.LocalPartyCount = 3; }),
         L::InLocalParty, 3},
    };
    for (const Case& c : cases) {
        const PartyInviteRowState state = InviteRowState(c.facts);
        EXPECT_EQ(state.Layout, c.layout) << c.name;
        EXPECT_EQ(state.SquadSize, c.size) << c.name;
    }
    // Several layouts share one button state. A sent invite stays in Invite and a sent ask stays
    // in AskToJoin, so a pending action keeps the state of the action it came from, and only the
    // layouts that permit nothing fall to Disabled.
    EXPECT_EQ(ButtonStateOf(L::CanInvite), S::Invite);
    EXPECT_EQ(ButtonStateOf(L::InvitedByLocalPlayer), S::Invite);
    EXPECT_EQ(ButtonStateOf(L::Joining), S::AskToJoin);
    for (const L disabled : {L::InviteDisabled, L::JoiningDisabled, L::InFullParty, L::InLocalParty})
        EXPECT_EQ(ButtonStateOf(disabled), S::Disabled);
}

// The function converts one code point at a time. Only the case of a letter changes; a digit or a
// letter that is already upper case comes back as it went in.
TEST(PartyJoinCodeTest, TypedLettersEnterUpperCasedAndOtherCharactersAsTyped) {
    EXPECT_EQ(SquadCodeCharacter(U'a'), U'A');
    EXPECT_EQ(SquadCodeCharacter(U'z'), U'Z');
    EXPECT_EQ(SquadCodeCharacter(U'Q'), U'Q');
    EXPECT_EQ(SquadCodeCharacter(U'7'), U'7');
}

// Fixture that loads the composed menus on the home screen, so that tests press the buttons of the
// shipped layouts. Its lookups return null instead of failing, which leaves it to each test to
// assert the pointer before using it.
class ComposedSquadPopups : public test::ComposedRoadTest {
protected:
    // The start screen is put into its context before the scene is loaded, so that the menus come
    // up on Home. Display looks for the squad slots under that screen.
    void SetUp() override {
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        // Thirty frames let the start of the menus run its course before a test looks up nodes or
        // presses anything.
        for (int i = 0; i < 30; ++i) Frame();
    }
    // Returns the open overlay menu if it is a T. Null covers three cases: there is no overlay
    // system, no menu is open, or the open menu is of another type. A null result therefore proves
    // only that no T is open, not that the screen is free of pop-ups.
    template <class T>
    T* Open() const {
        const auto overlays = _project.Get<OverlayLayer>();
        return dynamic_cast<T*>(overlays && overlays->Menus != nullptr ? overlays->Menus->OpenMenu()
                                                                       : nullptr);
    }
    // Finds the squad view through the node named "Squad" below the home menu, so the test depends
    // on that name in the layout. Without a controller or a home menu it returns null.
    PartyDisplayView* Display() const {
        MenuView* home = Controller() ? Controller()->GetMenuById(ScreenId::Home) : nullptr;
        return home != nullptr ? At<PartyDisplayView>(&home->GetGameObject(), "Squad") : nullptr;
    }
};

// Follows the path from a slot to the invite pop-up and on to the code pop-up. Each press is
// followed by one frame before the overlay system is asked which menu is open.
TEST_F(ComposedSquadPopups, ASlotsInviteOpensTheInvitePopupWhoseJoinButtonOpensTheCodePopup) {
    PartyDisplayView* display = Display();
    ASSERT_NE(display, nullptr);
    // The view opens nothing by itself but goes through this hook, which the composition has to
    // fill. Checking it first tells missing wiring apart from a pop-up that fails to open.
    ASSERT_TRUE(display->OpenInvite);
    display->_entries[2]->_inviteButton->onClick.Invoke();
    Frame();
    const auto overlays = _project.Get<OverlayLayer>();
    ASSERT_TRUE(overlays && overlays->Menus);
    // Applied to the object rather than the pointer, typeid names the dynamic type. If the cast
    // below yields null, the log still shows which menu was open instead. The null test comes
    // first because typeid throws on a dereferenced null pointer.
    std::cerr << "open: "
              << (overlays->Menus->OpenMenu() ? typeid(*overlays->Menus->OpenMenu()).name() : "none") << "\n";
    PartyInviteMenu* invite = Open<PartyInviteMenu>();
    ASSERT_NE(invite, nullptr);
    EXPECT_TRUE(invite->Entries().empty()) << "offline: no friend online";
    ASSERT_NE(invite->_emptyListContent, nullptr);
    // The empty list and its placeholder belong together: with no rows to show, the placeholder
    // must be switched on.
    EXPECT_TRUE(invite->_emptyListContent->ActiveSelf());
    ASSERT_NE(invite->_shareCodeButtonText, nullptr);
    EXPECT_FALSE(invite->_shareCodePanel->ActiveSelf()) << "no squad, no code";

    invite->_joinCodeButton->onClick.Invoke();
    Frame();
    PartyJoinMenu* join = Open<PartyJoinMenu>();
    ASSERT_NE(join, nullptr);
    ASSERT_NE(join->_inputField, nullptr);
    EXPECT_FALSE(join->_joinWithCodeButton->interactable()) << "an empty code joins nothing";
    // No frame runs between setting the text and the next check, so the button has to follow the
    // field's text at once and not wait for an update.
    join->_inputField->SetText("AB12");
    EXPECT_TRUE(join->_joinWithCodeButton->interactable());
}

// Builds a single row from the same layout name the invite pop-up uses, under a bare parent
// object. The looks can then be stepped through without any player data behind the row.
TEST_F(ComposedSquadPopups, TheShippedRowShowsEachStatesLabelAndItsCancelButtonOnlyWhereACancelIsPossible) {
    auto* parent = &engine::GameObject::Create("Rows");
    const auto layouts = _project.Get<UiLayouts>();
    ASSERT_NE(layouts, nullptr);
    auto* row =
        At<PartyInviteEntry>(layouts->Instantiate(PartyInviteMenu::RowLayout, parent->GetTransform()));
    ASSERT_NE(row, nullptr);
    // No pop-up lists this row, so the test has to switch it on itself.
    row->GetGameObject().SetActive(true);
    PartyInviteButton& button = *row->_inviteButton;
    // The two flags are separate because both can be false, but no case has both true: a row
    // offers an action, offers to cancel one, or offers neither. Cancel belongs to
    // InvitedByLocalPlayer and Joining, the two layouts in which the local player has something
    // outstanding.
    struct Case {
        L layout;
        bool interactable, cancel;
    };
    for (const Case c : {Case{L::CanInvite, true, false}, Case{L::InviteDisabled, false, false},
                         Case{L::InvitedByLocalPlayer, false, true}, Case{L::AskToJoin, true, false},
                         Case{L::Joining, false, true}, Case{L::JoiningDisabled, false, false},
                         Case{L::InFullParty, false, false}, Case{L::InLocalParty, false, false}}) {
        // The same row goes through all the layouts in turn, so each call must also undo the one
        // before it. AskToJoin, for example, follows InvitedByLocalPlayer and has to hide the
        // cancel button again.
        row->SetInviteState(c.layout);
        EXPECT_EQ(button._inviteButton->interactable(), c.interactable) << static_cast<int>(c.layout);
        EXPECT_EQ(button._cancelInviteButton->GetGameObject().ActiveSelf(), c.cancel)
            << static_cast<int>(c.layout);
    }
    // The lights are indexed from 0, and a count of 2 lights indexes 0 and 1. Checking indexes 1
    // and 2 therefore tests both sides of the boundary.
    row->SetPartyCount(2);
    ASSERT_NE(row->_partyCounter, nullptr);
    EXPECT_TRUE(row->_partyCounter->_memberAnimators[1]->GetBool("Joined"));
    EXPECT_FALSE(row->_partyCounter->_memberAnimators[2]->GetBool("Joined"));
    row->SetPartyCount(5);  // more than its lights: refused, kept
    EXPECT_TRUE(row->_partyCounter->_memberAnimators[1]->GetBool("Joined"));
}

// Two online friends in the invite pop-up, each row's bubble menu with add friend, profile and spectate.
class ComposedInviteBubbles : public ComposedSquadPopups {
protected:
    // The base set-up runs first because the squad slots used further down exist only once the
    // menus are loaded. The fatal assertions matter too: when one fails here, the test framework
    // skips the test body, so Row is not used on a missing pop-up.
    void SetUp() override {
        ComposedSquadPopups::SetUp();
        Connect();
        remote->APIService = backend->client;
        // The remote cache shares the project's player cache, so both see the same local player.
        remote->PlayerCache = _project.Get<data::PlayerCache>();
        remote->Logger = log;
        // Valor decides the order of the rows: 50 puts Flyer in row 0 and 10 puts Lander in row 1.
        // The two also differ in presence, one in a match on a named server and the other in the
        // menus, which is what the spectate checks rely on.
        Friend(7, "Flyer", 50, Presence(data::UserPresenceStatus::InGame, 2, "srv-1"));
        Friend(8, "Lander", 10, Presence(data::UserPresenceStatus::InMenus));
        Display()->_entries[2]->_inviteButton->onClick.Invoke();
        Frame();
        popup = Open<PartyInviteMenu>();
        ASSERT_NE(popup, nullptr);
        popup->RemoteCache = remote;  // offline the composed pop-up has no cache of other players
        // The pop-up was opened before it had this cache, so it must list its players again now.
        // The assertion below then finds the two friends.
        popup->RefreshPlayerList();
        ASSERT_EQ(popup->Entries().size(), 2u);
    }
    // Adds the friend first and looks the user up afterwards, because the result of the lookup is
    // used without a null check. The presence is copied into an object of its own, so a test can
    // change one friend's presence in place.
    void Friend(std::int32_t id, const std::string& alias, std::int32_t valor,
                data::UserPresenceData presence) {
        auto profile = std::make_shared<data::ProfileData>();
        profile->UserID = id;
        profile->Alias = alias;
        profile->Valor = valor;
        remote->AddFriend(profile);
        remote->GetCachedUser(id)->Presence = std::make_shared<data::UserPresenceData>(presence);
    }
    static data::UserPresenceData Presence(data::UserPresenceStatus status, std::int32_t mode = 0,
                                           std::string server = {}) {
        data::UserPresenceData presence;
        presence.Status = status;
        presence.GameModeID = mode;
        presence.ServerID = std::move(server);
        return presence;
    }
    // Gives the row at a place in the current listing, without a range check. A refresh lists the
    // rows again, so a place may then belong to another player; call this again instead of keeping
    // the reference.
    PartyInviteEntry& Row(std::size_t i) const { return *popup->Entries()[i]; }

    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    // Not owned here: the menu belongs to the composed scene. It stays null until SetUp has opened
    // the pop-up.
    PartyInviteMenu* popup = nullptr;
};

TEST_F(ComposedInviteBubbles, ARowsBubbleMenuOpensAloneAndOffersOnlyWhatThatPersonAllows) {
    PartyInviteEntry& flyer = Row(0);  // most valor first
    PartyInviteEntry& lander = Row(1);
    ASSERT_EQ(flyer.Profile->Alias, "Flyer");
    ASSERT_NE(flyer._bubbleMenuButton, nullptr);
    EXPECT_FALSE(flyer.IsBubbleMenuActive()) << "a listed row starts closed";

    flyer._bubbleMenuButton->onClick.Invoke();
    EXPECT_TRUE(flyer.IsBubbleMenuActive());
    EXPECT_FALSE(flyer._addFriendButton->interactable()) << "already a friend";
    EXPECT_EQ(flyer._friendText->GetText(), Loc::TranslateOrKey("general.friend"));
    EXPECT_TRUE(flyer._spectateButton->interactable()) << "in a match";

    // Only Lander's button is pressed, yet Flyer's menu must close. The rule spans the rows, so a
    // row cannot keep it by looking at its own state alone.
    lander._bubbleMenuButton->onClick.Invoke();
    EXPECT_FALSE(flyer.IsBubbleMenuActive()) << "opening one closes the others";
    EXPECT_TRUE(lander.IsBubbleMenuActive());
    EXPECT_FALSE(lander._spectateButton->interactable()) << "in the menus: nothing to spectate";
    lander._bubbleMenuButton->onClick.Invoke();
    EXPECT_FALSE(lander.IsBubbleMenuActive()) << "a second press closes it";

    // A row given back and listed again comes back closed.
    lander._bubbleMenuButton->onClick.Invoke();
    // Lander's menu was opened once more just above, so it is this refresh that has to close it.
    popup->RefreshPlayerList();
    for (const PartyInviteEntry* row : popup->Entries()) EXPECT_FALSE(row->IsBubbleMenuActive());
}

TEST_F(ComposedInviteBubbles, ProfileOpensThatPlayersProfileScreenAndClosesThePopup) {
    Row(1)._bubbleMenuButton->onClick.Invoke();
    Row(1)._profileButton->onClick.Invoke();
    // The screen change may take several frames, so the test steps until the controller reports it
    // instead of counting frames.
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Profile; }));
    EXPECT_EQ(Open<PartyInviteMenu>(), nullptr);
    const auto& stack = Controller()->Stack();
    ASSERT_FALSE(stack.empty());
    ASSERT_NE(stack.back().Context, nullptr);
    // The context is an untyped pointer, so the reader must cast it to the exact type that was
    // pushed, here a 32-bit user id. The value 8 is Lander, the player of row 1, and not the local
    // player.
    EXPECT_EQ(*static_cast<const std::int32_t*>(stack.back().Context), 8);
}

TEST_F(ComposedInviteBubbles, SpectateJoinsTheFriendsServerOrSaysTheMatchCannotBeSpectated) {
    std::vector<std::string> joined;
    // Replaces the pop-up's way of joining with a recorder, so the test sees the server name that
    // would be joined and no match is entered.
    popup->JoinServer = [&](const std::string& server) { joined.push_back(server); };
    // Without a server named the press stays and says why.
    remote->GetCachedUser(7)->Presence->ServerID.clear();
    // The presence was changed in the cache, not in the row, so the rows are listed again before
    // the press.
    popup->RefreshPlayerList();
    Row(0)._spectateButton->onClick.Invoke();
    EXPECT_TRUE(joined.empty());
    EXPECT_EQ(ToastText(), Loc::TranslateOrKey("social.spectatefailure"));
    ASSERT_NE(Open<PartyInviteMenu>(), nullptr);

    remote->GetCachedUser(7)->Presence->ServerID = "srv-1";
    popup->RefreshPlayerList();
    // Invoking the event directly goes past the pointer handling, so this press reaches a row
    // whose button is not interactable. It still must not join.
    Row(1)._spectateButton->onClick.Invoke();  // in the menus: nothing
    EXPECT_TRUE(joined.empty());
    Row(0)._spectateButton->onClick.Invoke();
    EXPECT_EQ(joined, (std::vector<std::string>{"srv-1"}));
    Frame();
    // Closing belongs to success only. The refused press above had to leave the pop-up open so
    // that the player can choose somebody else.
    EXPECT_EQ(Open<PartyInviteMenu>(), nullptr);
}

// A clan mate who is no friend yet is offered the request; a success lists the rows again, a refusal toasts
// and leaves the row as it was.
TEST_F(ComposedInviteBubbles, AddFriendAsksTheBackendForAClanMateAndListsTheRowsAgainOnSuccess) {
    // The mate is tied to the clan by the shared id 3. A valor of 30 lies between Flyer's 50 and
    // Lander's 10, which is why the new row is expected at index 1.
    auto clan = std::make_shared<data::ClanData>();
    clan->ClanID = 3;
    auto mate = std::make_shared<data::ProfileData>();
    mate->UserID = 9;
    mate->Alias = "Mate";
    mate->Valor = 30;
    mate->ClanID = 3;
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_NE(cache, nullptr);
    if (!cache->UserData) cache->UserData = std::make_shared<data::UserData>();  // offline: none signed in
    // Each level is created only if it is absent, so existing data would be kept.
    if (!cache->UserData->Profile) cache->UserData->Profile = std::make_shared<data::ProfileData>();
    // The clan must be set before user 9 is looked up, because the mate becomes known to the cache
    // through it.
    remote->SetLocalClan(clan, std::vector<std::shared_ptr<data::ProfileData>>{mate});
    remote->GetCachedUser(9)->Presence =
        std::make_shared<data::UserPresenceData>(Presence(data::UserPresenceStatus::InMenus));
    popup->RefreshPlayerList();
    ASSERT_EQ(popup->Entries().size(), 3u);
    PartyInviteEntry& row = Row(1);
    ASSERT_EQ(row.Profile->UserID, 9);
    row._bubbleMenuButton->onClick.Invoke();
    ASSERT_TRUE(row._addFriendButton->interactable());
    EXPECT_EQ(row._friendText->GetText(), Loc::TranslateOrKey("party.addasfriend"));

    // The refusal is routed first and the success only after its toast has appeared, so each press
    // meets exactly one of the two answers.
    server.Route("POST", backend->Versioned("/api/friend/9/add"),
                 test::Json(400, R"({"success": false, "error": {"message": "api/friend.maxFriends"}})"));
    row._addFriendButton->onClick.Invoke();
    ASSERT_TRUE(FrameUntil([&] { return !ToastText().empty(); }));
    EXPECT_TRUE(row.IsBubbleMenuActive()) << "a refusal lists nothing again";

    server.Route("POST", backend->Versioned("/api/friend/9/add"),
                 test::Json(200, R"({"success": true, "data": {"friend_id": 9}})"));
    row._addFriendButton->onClick.Invoke();
    // The menu was open, so finding it closed is the visible sign that the rows were listed again.
    // Row(1) is looked up anew on each step because the listing changes while the test waits.
    ASSERT_TRUE(FrameUntil([&] { return !Row(1).IsBubbleMenuActive(); })) << "listed again on success";
    const auto requests = server.Requests();
    // One request for each press: the refused one is not repeated on its own, and the new listing
    // sends nothing to this server.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests.back().Path.find("/api/friend/9/add"), std::string::npos);
}

// The whole text has to be the number: "7a" leaves a character over and " 7" starts with a space,
// so both are refused. 99999999999 is all digits but exceeds 2147483647, the largest 32-bit id,
// and must yield nothing instead of a wrapped value.
TEST(PartyTestScreenTest, AUserIDIsADecimalIntegerAndNothingElse) {
    EXPECT_EQ(TypedUserID("77"), 77);
    EXPECT_EQ(TypedUserID("-3"), -3);
    for (const char* bad : {"", "7a", " 7", "seven", "99999999999"})
        EXPECT_EQ(TypedUserID(bad), std::nullopt) << bad;
    EXPECT_EQ(PartyUserListText(nullptr), "NOT CONNECTED");
}

// In a development build the home screen's squad test button opens the test screen, whose log keeps the
// 15 newest non-state events, newest on top.
TEST_F(ComposedSquadPopups, TheSquadTestButtonOpensTheTestScreenWhichKeepsTheNewest15Events) {
    // Asserted first so that a run with the wrong build setting fails with this reason and not
    // with a missing button.
    ASSERT_TRUE(zarvo::IsDevelopmentBuild) << "the ci preset is a development build";
    MenuView* home = Controller()->GetMenuById(ScreenId::Home);
    ASSERT_NE(home, nullptr);
    engine::GameObject* button = FindUiNode(home->GetGameObject(), "SquadTestButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ActiveSelf());
    button->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::PartyTest; }));
    auto* screen = dynamic_cast<PartyMenu*>(Controller()->GetMenuById(ScreenId::PartyTest));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->_userListText->GetText(), "NOT CONNECTED");
    // Sixteen events, 0 to 15, are one more than the log holds. The oldest, "0", drops out,
    // leaving 15 entries from "15" at the front to "1" at the back.
    for (int i = 0; i < 16; ++i) screen->OnDebugEvent(online::PartyEventType::Chat, std::to_string(i));
    screen->OnDebugEvent(online::PartyEventType::State, "{}");  // refreshes the members, not logged
    ASSERT_EQ(screen->Logs().size(), 15u);
    // Only the end of each line is compared, so text in front of the message does not matter to
    // the test.
    EXPECT_EQ(screen->Logs().front().substr(screen->Logs().front().size() - 2), "15");
    EXPECT_EQ(screen->Logs().back().substr(screen->Logs().back().size() - 1), "1");
}

}  // namespace
}  // namespace skyrend::ui
