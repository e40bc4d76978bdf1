// The squad chat on scripted payloads: the shipped panel (from the menus' root layout) and row layouts,
// the controller fed as the squad service feeds it, the typing announcements on a manual clock and the
// chat button's unread badge.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/social/MenuTopBarChat.h"
#include "ui/social/SquadChat.h"
#include "ui/social/SquadComponents.h"

#include "../overlays/OverlayTestSupport.h"

namespace skyrend::ui {
namespace {

using online::ChatEventType;
using online::PartyChatPayload;

// Feeds made-up chat events through the fixture's signals into a SquadChatController and reads
// back the rows it places. SetUp builds the shipped layout, hands the view its typing signal and
// the controller its alias, spawn and despawn callbacks, then calls Initialize; TearDown disposes
// the controller. The typing test drives the view by Tick, and the badge test calls the top bar
// directly. Payload turns an empty name into "u" plus the user id, "u7" for user 7, and gives
// emoji events emoji 1 and other events 0.
PartyChatPayload Payload(std::string id, std::int32_t user, ChatEventType type, std::int64_t time,
                         std::string message = "hi", std::string name = "") {
    PartyChatPayload p;
    p.ID = std::move(id);
    p.UserID = user;
    p.Name = name.empty() ? "u" + std::to_string(user) : std::move(name);
    p.EventType = type;
    p.Time = time;
    p.Message = std::move(message);
    p.EmojiID = type == ChatEventType::Emoji ? 1 : 0;
    return p;
}

class SquadChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &test::MakeCanvas("Canvas");
        root = layouts->Instantiate("MenusRoot", canvas->GetTransform());
        ASSERT_NE(root, nullptr);
        view = At<SquadChatView>(root, "SafeArea/SquadChat");
        ASSERT_NE(view, nullptr);
        view->StartTypingSignal = typing;
        controller = std::make_unique<SquadChatController>(view);
        // An id outside members gives nullopt, which makes the row fall back on the name in the
        // payload.
        controller->MemberAlias = [this](std::int32_t id) -> std::optional<std::string> {
            const auto found = members.find(id);
            return found != members.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        // The entry type's numeric value is the index into ChatRowLayouts, so the enum and that
        // table have to keep the same order. A layout without a SquadChatEntry yields null, which
        // is handed on without calling Create.
        controller->SpawnChatEntry = [this](SquadChatEntryType type) {
            auto* row = At<SquadChatEntry>(
                layouts->Instantiate(ChatRowLayouts[static_cast<std::size_t>(type)], canvas->GetTransform()));
            if (row != nullptr) row->Create();
            return row;
        };
        controller->DespawnChatEntry = [this](SquadChatEntryType, SquadChatEntry& row) {
            row.Release();
            ++despawned;
        };
        controller->SquadChatMessageReceived = received;
        controller->HistoryMessageReceivedEvent = history;
        // Comes last, once the signals and callbacks it may use are in place.
        controller->Initialize();
    }
    // Runs before the fixture's members are destroyed, while the view, the signals and the engine
    // are still there.
    void TearDown() override { controller->Dispose(); }

    // The first member, so the engine exists before SetUp makes any object and is destroyed after
    // the controller and the signals.
    std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        return std::make_unique<engine::Engine>(std::move(config));
    }();
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    std::shared_ptr<online::StartTypingSignal> typing = std::make_shared<online::StartTypingSignal>();
    std::shared_ptr<online::SquadChatMessageReceived> received =
        std::make_shared<online::SquadChatMessageReceived>();
    std::shared_ptr<online::HistoryMessageReceivedEvent> history =
        std::make_shared<online::HistoryMessageReceivedEvent>();
    std::map<std::int32_t, std::string> members{{7, "Wren"}, {8, "Kite"}, {9, "Moth"}};
    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    SquadChatView* view = nullptr;
    std::unique_ptr<SquadChatController> controller;
    int despawned = 0;
};

TEST_F(SquadChatTest, MessagesOfOneSenderWithin60sGroupAndAnEmojiOrALongerGapStartsANewRow) {
    struct Case {
        const char* name;
        std::vector<PartyChatPayload> payloads;
        std::size_t rows;
    };
    // The fourth message comes at 1081, 61 s after the one at 1020 and so just past the 60 s
    // limit. In the emoji case the messages at 1000 and 1002 are close enough to group, yet the
    // emoji between them forces a third row.
    const std::vector<Case> cases{
        {"three messages 10 s apart",
         {Payload("a", 7, ChatEventType::Message, 1000), Payload("b", 7, ChatEventType::Message, 1010),
          Payload("c", 7, ChatEventType::Message, 1020)},
         1},
        {"a fourth 61 s after the third",
         {Payload("a", 7, ChatEventType::Message, 1000), Payload("b", 7, ChatEventType::Message, 1010),
          Payload("c", 7, ChatEventType::Message, 1020), Payload("d", 7, ChatEventType::Message, 1081)},
         2},
        {"message, emoji, message",
         {Payload("a", 7, ChatEventType::Message, 1000), Payload("b", 7, ChatEventType::Emoji, 1001),
          Payload("c", 7, ChatEventType::Message, 1002)},
         3},
        {"two senders",
         {Payload("a", 7, ChatEventType::Message, 1000), Payload("b", 8, ChatEventType::Message, 1001)},
         2},
    };
    for (const Case& c : cases) {
        // The cases share one controller and reuse the ids a to d, so rows and placed payloads
        // must both start again from nothing.
        controller->ClearAllChatEntries();
        for (const PartyChatPayload& p : c.payloads) received->Fire(p);
        EXPECT_EQ(controller->Entries().size(), c.rows) << c.name;
        // Grouping lowers the number of rows but loses no payload: the second case places four in
        // two rows.
        EXPECT_EQ(controller->PlacedPayloads(), c.payloads.size()) << c.name;
    }
    controller->ClearAllChatEntries();
    for (const PartyChatPayload& p : cases[0].payloads) received->Fire(p);
    EXPECT_EQ(controller->Entries()[0]->Text(), "hi\n\nhi\n\nhi\n")
        << "grouped paragraphs, a blank line apart";
}

TEST_F(SquadChatTest, AHistoryMergesOnceOldestFirstAboveTheLiveRowWithoutTheMessageAlreadyShown) {
    received->Fire(Payload("live", 7, ChatEventType::Message, 2000, "now"));
    online::ChatHistoryPayload past;
    // Newest first, the newest being the live message.
    past.ChatHistory = {Payload("live", 7, ChatEventType::Message, 2000, "now"),
                        Payload("h2", 8, ChatEventType::Message, 1900, "second"),
                        Payload("h1", 9, ChatEventType::Message, 1800, "first")};
    // Three senders, so nothing groups: the live message is dropped from the history as already
    // shown, and the other two join it to make three rows.
    history->Fire(past);
    ASSERT_EQ(controller->Entries().size(), 3u);
    const engine::Transform* content = view->_contentRoot;
    ASSERT_NE(content, nullptr);
    // Reads the children of the content root, because their order is the order on screen.
    const auto messageAt = [&](std::size_t i) {
        return content->GetChild(i).GetGameObject().GetComponent<SquadChatEntry>()->Text();
    };
    EXPECT_EQ(messageAt(0), "first\n");
    EXPECT_EQ(messageAt(1), "second\n");
    EXPECT_EQ(messageAt(2), "now\n");
    history->Fire(past);
    EXPECT_EQ(controller->Entries().size(), 3u) << "merged once per connection";
}

TEST_F(SquadChatTest, TheHundredthRowGoesBackToItsPoolLeaving99) {
    // The senders alternate because messages one second apart from a single sender would group
    // into one row. That way 100 payloads ask for 100 rows, and the last of them costs one row.
    for (int i = 0; i < 100; ++i)
        received->Fire(
            Payload("m" + std::to_string(i), i % 2 == 0 ? 7 : 8, ChatEventType::Message, 1000 + i));
    EXPECT_EQ(controller->Entries().size(), 99u);
    EXPECT_EQ(despawned, 1);
}

TEST_F(SquadChatTest, ARowShowsTheSendersOwnAliasAndEscapedTextWhateverNameThePayloadCarries) {
    // The payload claims "Wren" but carries user 8, whom members lists as "Kite"; the lookup by id
    // wins.
    received->Fire(Payload("x", 8, ChatEventType::Message, 1000, "<b>look</b>", "Wren"));
    ASSERT_EQ(controller->Entries().size(), 1u);
    SquadChatEntry& row = *controller->Entries()[0];
    ASSERT_NE(row._aliasText, nullptr);
    EXPECT_EQ(row._aliasText->GetText(), "Kite") << "the server's user id names the sender";
    EXPECT_EQ(row.Text().find("<b>"), std::string::npos);
    received->Fire(Payload("y", 44, ChatEventType::Message, 1001, "bye", "Gone"));
    EXPECT_EQ(controller->Entries()[1]->_aliasText->GetText(), "Gone") << "a member who left keeps the name";
}

TEST_F(SquadChatTest, TypingIsAnnouncedOnceAfterTheThrottleAndEndsFiveSecondsAfterTheLastKeystroke) {
    std::vector<bool> announced;
    struct Heard {
        std::vector<bool>* into;
        void On(const bool& typing) { into->push_back(typing); }
    } heard{&announced};
    typing->Register(&heard, &Heard::On);
    // The view's clock only moves by Tick. The keystroke at 1 s is too early, and by the one at 4
    // s a single true has gone out. That last keystroke moves the end to 9 s, so 8.9 s is still
    // typing and 9.1 s sends the false.
    view->Tick(1.0f);
    view->OnInputFieldValueChanged();
    EXPECT_TRUE(announced.empty()) << "within 3 s of the panel being made";
    view->Tick(2.0f);
    view->OnInputFieldValueChanged();
    view->Tick(1.0f);
    view->OnInputFieldValueChanged();
    EXPECT_EQ(announced, std::vector<bool>{true});
    view->Tick(4.9f);
    EXPECT_EQ(announced, std::vector<bool>{true});
    view->Tick(0.2f);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    // heard is a local while the signal belongs to the fixture, so it must be taken off before it
    // goes out of scope.
    typing->UnRegister(&heard, &Heard::On);
}

TEST_F(SquadChatTest, TheChatButtonsBadgeCountsUnreadMessagesUpTo99Plus) {
    // 99 is the last count written out; 120 further down gives the same "99+" as 100.
    EXPECT_EQ(UnreadCountText(99), "99");
    EXPECT_EQ(UnreadCountText(100), "99+");
    auto* bar = At<MenuTopBarChat>(root, "SafeArea/SquadChatButton");
    ASSERT_NE(bar, nullptr);
    bar->UpdateMessageAlerts(120);
    ASSERT_NE(bar->_chatNotification, nullptr);
    EXPECT_TRUE(bar->_chatNotification->Shown());
    EXPECT_EQ(bar->_chatNotification->CountText(), "99+");
    bar->OnChatButtonPressed();
    EXPECT_EQ(bar->PendingMessageCount(), 0);
    EXPECT_FALSE(bar->_chatNotification->Shown());
    // A message while the chat is closed counts and shows its preview for 5 s.
    bar->OnSquadChatMessageReceived(Payload("p", 7, ChatEventType::Message, 1000, "gg"));
    EXPECT_EQ(bar->PendingMessageCount(), 1);
    ASSERT_NE(bar->_topBarChatBubble, nullptr);
    EXPECT_TRUE(bar->_topBarChatBubble->Visible);
    // Exactly 5 s is enough: the preview hides on reaching the limit, not after passing it.
    bar->Advance(5.0f);
    EXPECT_FALSE(bar->_topBarChatBubble->Visible);
}

}  // namespace
}  // namespace skyrend::ui
