/*
 * Checks the home screen's squad display at two levels. The plain functions that plan the slots,
 * suggest a friend and choose a status text are run on tables of cases without an engine. The
 * display itself is then built from the shipped layout in a headless engine, where the fixture
 * hands it a chat context, a pause signal and a toast before activating it and stepping the first
 * frame. From there the tests drive it through signals, calls and engine steps, and read the state
 * of its entries and pedestals. The last test swaps in recording pilots and weapons and has to
 * take them out again before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../showcase/RecordingPilots.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Installers.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/social/ChatContext.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/PartyPedestal.h"

#include "../overlays/OverlayTestSupport.h"

namespace skyrend::ui {
namespace {

using online::PartyInviteTuple;
using online::PartyMemberStatus;
using online::PartyUserStatePayload;

// The local player's id. The planner leaves this user out of the slots, which are for the others.
constexpr std::int32_t Local = 42;

PartyUserStatePayload Member(std::int32_t id, PartyMemberStatus status = PartyMemberStatus::MainMenu,
                             bool ready = false) {
    PartyUserStatePayload member;
    member.UserID = id;
    member.IsInitialized = true;
    member.Status = status;
    member.Alias = "m" + std::to_string(id);
    // A member counts as ready when its server pings are present, even if they are empty; there is
    // no separate ready flag to set.
    if (ready) member.GameServerPings.emplace();
    return member;
}

std::vector<PartySlotKind> Kinds(const std::vector<PartySlot>& slots) {
    std::vector<PartySlotKind> kinds;
    for (const PartySlot& slot : slots) kinds.push_back(slot.Kind);
    return kinds;
}

// With three slots, the first case skips 42 and gives member 7, then the invited 55, then friend
// 9. In the third case 7, 8 and 55 fill the slots, so friend 9 is dropped. In the last one 42 is
// skipped in the middle of the list and 4 no longer fits. Empty slots carry the id 0.
TEST(PartySlotsTest, MembersThenInvitesThenTheSuggestionThenEmptySlotsUpToTheLastSlot) {
    using K = PartySlotKind;
    const PartyFriend friendOnline{9, "Wren", 300, true};
    struct Case {
        const char* name;
        std::vector<PartyUserStatePayload> users;
        std::vector<PartyInviteTuple> invites;
        std::optional<PartyFriend> suggestion;
        std::vector<K> kinds;
        std::vector<std::int32_t> ids;
    };
    const std::vector<Case> cases{
        {"a squad of two with the other member's invite",
         {Member(Local), Member(7)},
         {{55, 7}},
         friendOnline,
         {K::Member, K::Pending, K::Recommendation},
         {7, 55, 9}},
        {"alone, no friend online", {}, {}, std::nullopt, {K::Default, K::Default, K::Default}, {0, 0, 0}},
        {"the suggestion only while a slot is free",
         {Member(Local), Member(7), Member(8)},
         {{55, 7}},
         friendOnline,
         {K::Member, K::Member, K::Pending},
         {7, 8, 55}},
        {"more members than slots stop at the last slot",
         {Member(1), Member(Local), Member(2), Member(3), Member(4)},
         {{55, 1}},
         friendOnline,
         {K::Member, K::Member, K::Member},
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<PartySlot> slots = PlanPartySlots(3, c.users, Local, c.invites, c.suggestion);
        // Comparing whole lists also checks the number of slots. The loop below is bounded by both
        // sizes, so a wrong count is reported here without reading past the end.
        EXPECT_EQ(Kinds(slots), c.kinds) << c.name;
        for (std::size_t i = 0; i < slots.size() && i < c.ids.size(); ++i)
            EXPECT_EQ(slots[i].UserID, c.ids[i]) << c.name << " slot " << i;
    }
}

// Friend 1 has the most valor, 900, but is offline; 4 and 5 are excluded. That leaves 2 and 3 with
// 400 and 6 with 100, and the tie goes to 2 because it comes first.
TEST(PartySlotsTest, TheSuggestionIsTheOnlineFriendWithMostValorNotInvitedNorInTheSquadTheEarliestOfEquals) {
    const std::vector<PartyFriend> friends{
        {1, "offline", 900, false}, {2, "first", 400, true},  {3, "second", 400, true},
        {4, "invited", 800, true},  {5, "member", 700, true}, {6, "low", 100, true},
    };
    const auto excluded = [](std::int32_t id) { return id == 4 || id == 5; };
    const std::optional<PartyFriend> best = SuggestedFriendToInvite(friends, excluded);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->UserID, 2);
    // With nobody online there is no suggestion at all, rather than an offline friend.
    EXPECT_FALSE(SuggestedFriendToInvite({{1, "offline", 900, false}}, excluded));
}

// A missing key has two meanings, told apart by the flag: MainMenu and ChatTypingEnded show no
// line on purpose, while AvatarEquipped is reported as unsupported. The first row is ready as well
// as matchmaking and must still give the matchmaking text.
TEST(PartyStatusTest, MatchmakingBeatsReadyWhichBeatsTheStatusAndSomeStatusesShowNoLine) {
    struct Case {
        PartyMemberStatus status;
        bool ready;
        std::optional<std::string_view> key;
        bool unsupported;
    };
    for (const Case c :
         {Case{PartyMemberStatus::Matchmaking, true, "partymemberstatus.matchmaking", false},
          Case{PartyMemberStatus::MainMenu, true, "general.ready", false},
          Case{PartyMemberStatus::MainMenu, false, std::nullopt, false},
          Case{PartyMemberStatus::ChatTypingEnded, false, std::nullopt, false},
          Case{PartyMemberStatus::Offline, false, "userstatus.offline", false},
          Case{PartyMemberStatus::ChatTypingStarted, false, "squadchat.typing", false},
          Case{PartyMemberStatus::Settings, false, "partymemberstatus.changingsettings", false},
          Case{PartyMemberStatus::AvatarEquipped, false, std::nullopt, true}}) {
        // Reset for each case, so a flag raised by one status cannot carry over to the next.
        bool unsupported = false;
        EXPECT_EQ(PartyStatusKey(Member(7, c.status, c.ready), &unsupported), c.key)
            << static_cast<int>(c.status);
        EXPECT_EQ(unsupported, c.unsupported) << static_cast<int>(c.status);
    }
}

// The squad display of the shipped home screen, built through the game's own layouts.
class HomeSquadDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &test::MakeCanvas("Canvas");
        home = layouts->Instantiate("HomeScreen", canvas->GetTransform());
        ASSERT_NE(home, nullptr);
        display = At<PartyDisplayView>(home, "Squad");
        ASSERT_NE(display, nullptr);
        // The display gets its collaborators by hand here. They must be set before the object is
        // activated and stepped, since it uses them when it starts.
        display->ChatContext = chat;
        display->ApplicationPausedSignal = paused;
        display->Toast = toast;
        home->SetActive(true);       // as the menus show it
        engine->Step(1.0f / 60.0f);  // the display starts itself before its first frame
    }

    struct RecordingToast final : vireo::IBlockingMessage {
        std::vector<std::string> Shown;
        void Display(const std::string& text, float) override { Shown.push_back(text); }
    };

    // Declared before the other members, so it is built first and destroyed last among them. The
    // raw pointers further down refer to objects living in this engine and are not deleted by the
    // fixture.
    std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        return std::make_unique<engine::Engine>(std::move(config));
    }();
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    std::shared_ptr<ChatContext> chat = std::make_shared<ChatContext>();
    std::shared_ptr<data::ApplicationPausedSignal> paused = std::make_shared<data::ApplicationPausedSignal>();
    std::shared_ptr<RecordingToast> toast = std::make_shared<RecordingToast>();
    engine::GameObject* canvas = nullptr;
    engine::GameObject* home = nullptr;
    PartyDisplayView* display = nullptr;
};

TEST_F(HomeSquadDisplayTest, WithoutASquadEverySlotIsEmptyWithItsInviteButtonAndThePilotsBubblesAreTheChats) {
    ASSERT_EQ(display->_entries.size(), 3u);
    // One more pedestal than entries: index 0 is the local player's, and the three entries are for
    // the other members.
    EXPECT_EQ(display->_avatarPedestals.size(), 4u);
    ASSERT_EQ(chat->MenusChatBubbles.size(), 4u) << "the pilots' bubbles are the chat's";
    for (PartyEntry* entry : display->_entries) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Look(), "Idle");
        ASSERT_NE(entry->_inviteButton, nullptr);
        EXPECT_TRUE(entry->_inviteButton->GetGameObject().ActiveSelf());
    }
    for (EmojiChatBubble* bubble : chat->MenusChatBubbles) EXPECT_EQ(bubble->ID, 0) << "no squad: nobody's";
}

TEST_F(HomeSquadDisplayTest, AResumeRefreshesOnceAfterTheDelayAndNotBefore) {
    // Starting up may already have refreshed the display, so the test compares with this count and
    // not with zero.
    const int before = display->Refreshes();
    paused->Fire(true);
    EXPECT_FALSE(display->AutoRefresh());
    display->RefreshAll();
    EXPECT_EQ(display->Refreshes(), before) << "paused: nothing refreshes";
    paused->Fire(false);
    // 5 x 0.18 = 0.9 seconds must still be too early. Three more steps of 0.1 reach 1.2, by which
    // time exactly one refresh has happened, so the delay lies between those two.
    for (int frame = 0; frame < 5; ++frame) engine->Step(0.18f);  // 0.9 s
    EXPECT_EQ(display->Refreshes(), before);
    for (int frame = 0; frame < 3; ++frame) engine->Step(0.1f);
    EXPECT_EQ(display->Refreshes(), before + 1);
    EXPECT_TRUE(display->AutoRefresh());
}

TEST_F(HomeSquadDisplayTest, TheBubbleMenuTogglesAndOneOpensAtATimeWithTheTouchAreaShownWhileOneIsOpen) {
    PartyEntry& first = *display->_entries[0];
    PartyEntry& second = *display->_entries[1];
    first.UserID = 7;
    display->OnBubbleMenuOpenPressed(first);
    EXPECT_TRUE(first.IsBubbleMenuActive());
    EXPECT_TRUE(display->_menusTouchArea->GetGameObject().ActiveSelf());
    // Pressing the second entry closes the first and opens its own menu; pressing the same entry
    // again closes it. The touch area goes away with the last open menu.
    display->OnBubbleMenuOpenPressed(second);
    EXPECT_FALSE(first.IsBubbleMenuActive());
    EXPECT_TRUE(second.IsBubbleMenuActive());
    display->OnBubbleMenuOpenPressed(second);
    EXPECT_FALSE(second.IsBubbleMenuActive());
    EXPECT_FALSE(display->_menusTouchArea->GetGameObject().ActiveSelf());
}

TEST_F(HomeSquadDisplayTest, AMemberFillsItsSlotWithTheAliasEscapedAndItsStatusAndOfflinePedestal) {
    PartyEntry& slot = *display->_entries[0];
    PartyUserStatePayload member = Member(7, PartyMemberStatus::Offline);
    member.Alias = "<b>Kite</b>";
    slot.SetPlayer(nullptr, member, true, false, false, false);
    slot.SetStatus("Offline", true);
    EXPECT_EQ(slot.Look(), "Filled");
    ASSERT_NE(slot._infoView, nullptr);
    ASSERT_NE(slot._infoView->_nameText, nullptr);
    // The alias must not reach the label as raw markup, or the player could style their own name.
    // The check is that the tag is gone, not how it was escaped.
    EXPECT_EQ(slot._infoView->_nameText->GetText().find("<b>"), std::string::npos);
    EXPECT_FALSE(slot._inviteButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slot._kickButton->GetGameObject().ActiveSelf()) << "only the host kicks";
    EXPECT_TRUE(slot._hostImage->ActiveSelf());
    PartyPedestal& pedestal = *display->_avatarPedestals[1];
    pedestal.InitPedestal(3, true, false);
    EXPECT_TRUE(pedestal.Offline());
    // Once locked, a pedestal ignores new settings: the call with rarity 2 below leaves the 3 from
    // before. Initializing the local player's pedestal with true unlocks index 0 again.
    display->DisableAndLockAllPedestals();
    pedestal.InitPedestal(2, false, false);
    EXPECT_EQ(pedestal.Rarity(), 3) << "locked after a take-off";
    display->InitLocalPlayerPedestal(true);
    EXPECT_FALSE(display->_avatarPedestals[0]->Locked());
}

TEST_F(HomeSquadDisplayTest, AMemberWithoutAPrimaryWeaponStandsEmptyHandedAndOneWithItHoldsIt) {
    // These recorders are locals, while the display lives in the fixture and outlasts them. The
    // pilots keep a pointer to the journal, so the showcases must let go of them before the test
    // body ends.
    test::Journal journal;
    auto weapons = std::make_shared<test::Weapons>(&journal);
    auto pilots = std::make_shared<test::Pilots>(&journal, weapons);
    engine::GameObject& host = engine::GameObject::Create("Routines");
    auto* starter = &host.AddComponent<zarvo::CoroutineStarter>();
    for (PartyEntry* entry : display->_entries) {
        ASSERT_NE(entry->_menuAvatarShowcase, nullptr);
        entry->_menuAvatarShowcase->Pilots = pilots;
        // The component belongs to its GameObject, so this shared pointer gets a deleter that does
        // nothing; a normal one would delete it a second time.
        entry->_menuAvatarShowcase->Routines =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
    }
    PartyUserStatePayload bare = Member(7, PartyMemberStatus::MainMenu);
    bare.AvatarID = 3;
    // Zero means no primary weapon. It must not be passed on as an id to load, which the journal
    // would show as "load weapon 0".
    bare.PrimaryWeaponID = 0;
    display->_entries[0]->SetPlayer(nullptr, bare, false, false, false, false);
    PartyUserStatePayload armed = Member(8, PartyMemberStatus::MainMenu);
    armed.AvatarID = 4;
    armed.PrimaryWeaponID = 31;
    display->_entries[1]->SetPlayer(nullptr, armed, false, false, false, false);
    for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60.0f);
    // Loads stay pending until Arrive delivers them. The steps after it let the routines go on,
    // and they may ask for something further, so this repeats until nothing is pending.
    while (!pilots->Pending.empty()) {
        pilots->Arrive();
        for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60.0f);
    }
    const auto asked = [&](const std::string& call) {
        return std::count(journal.Calls.begin(), journal.Calls.end(), call);
    };
    EXPECT_EQ(asked("load weapon 0"), 0) << ::testing::PrintToString(journal.Calls);
    EXPECT_EQ(asked("load weapon 31"), 1) << ::testing::PrintToString(journal.Calls);
    // The pilots go back while the recorders that lent them are still here.
    for (PartyEntry* entry : display->_entries) {
        entry->_menuAvatarShowcase->CleanUpAvatar();
        entry->_menuAvatarShowcase->Pilots = nullptr;
    }
}

}  // namespace
}  // namespace skyrend::ui
