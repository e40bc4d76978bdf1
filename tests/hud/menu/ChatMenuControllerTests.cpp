/*
 * Drives the chat menu through whole frames with a fake view, and checks one row of the chat log
 * by itself. Opening the chat starts an input that waits over several frames for the view to
 * close; only then is the typed line cut to length and sent over the signal. The fixture plays the
 * player: it opens the chat, sets the typed text and hides the view. The hide signal ends the
 * input without sending and blocks opening until it is fired again with false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "hud/menu/AnimatedChatEntry.h"
#include "hud/menu/ChatMenuController.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

// Plain flags stand for the chat view. The controller sets them through Display and ShowInput, and
// a test clears Shown directly to act as the end of editing.
class FakeChatView final : public IChatMenuView {
public:
    bool Shown = false;
    bool InputShown = false;
    std::string Typed;
    bool Visible() const override { return Shown; }
    void Display(bool show) override { Shown = show; }
    void ShowInput(bool show) override { InputShown = show; }
    std::string GetChatMessage() const override { return Typed; }
};

struct Sent {
    std::vector<std::string> Lines;
    void On(const std::string& line) { Lines.push_back(line); }
};

class ChatMenuControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    FakeChatView view;
    Sent sent;
    std::shared_ptr<vireo::SendChatMessageSignal> send = std::make_shared<vireo::SendChatMessageSignal>();
    std::shared_ptr<HideChatMenuSignal> hide = std::make_shared<HideChatMenuSignal>();
    ChatMenuController* chat = nullptr;

    void SetUp() override {
        chat = &engine::GameObject::Create("chat").AddComponent<ChatMenuController>();
        chat->View = &view;
        chat->SendChatMessageSignal = send;
        chat->HideChatMenu = hide;
        send->Register(&sent, &Sent::On);
        // A frame passes only after the view and signals are assigned, so the component's first
        // step finds them in place.
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.1f);
    }
    // Opens the chat, types, and closes the view as the end of editing does.
    void TypeAndSend(const std::string& text) {
        chat->Display(true);
        // The frame lets the input start waiting on the open view before the text is set and the
        // view closed.
        Frames(1);
        view.Typed = text;
        // Closing the view is what sends the line. The text has to be set before this, as it is
        // read once the view is seen to be closed.
        view.Shown = false;
        Frames(2);
    }
};

TEST_F(ChatMenuControllerTest, TheInputWaitsWhileTheViewIsOpenThenSendsOnceAndCloses) {
    int closed = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&closed};
    // MenuClosed is counted rather than flagged, so that a second closing in the frames after the
    // send would show.
    chat->MenuClosed.Add(&counter, &Counter::On);

    chat->Display(true);
    Frames(5);
    EXPECT_TRUE(view.Shown);
    EXPECT_TRUE(view.InputShown);
    EXPECT_TRUE(chat->IsProcessingInput());
    view.Typed = "gg";
    // The text is already there, yet nothing may go out while the view is open, however many
    // frames pass.
    Frames(5);
    EXPECT_TRUE(sent.Lines.empty());

    view.Shown = false;
    Frames(3);
    EXPECT_EQ(sent.Lines, std::vector<std::string>{"gg"});
    EXPECT_FALSE(view.InputShown);
    EXPECT_FALSE(chat->IsProcessingInput());
    EXPECT_EQ(closed, 1);
}

// The limit counts code points, not bytes or UTF-16 units. For 79 letters and the emoji that makes
// 80 characters in 83 bytes, all kept, and only the y is dropped. For 81 two-byte characters, 160
// of the 162 bytes remain.
TEST_F(ChatMenuControllerTest, ALineIsSentAsItsFirst80CharactersNeverSplittingOne) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // one code point, a surrogate pair in UTF-16
    const std::string ae = "\xC3\xA4";             // one code point of two bytes
    std::string twoByteEighty;
    for (int i = 0; i < 80; ++i) twoByteEighty += ae;
    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"81 letters", std::string(81, 'x'), {std::string(80, 'x')}},
        {"80th character of four bytes", std::string(79, 'x') + emoji + "y", {std::string(79, 'x') + emoji}},
        {"80 two-byte characters", twoByteEighty + ae, {twoByteEighty}},
        {"short", "hi " + emoji, {"hi " + emoji}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one controller, so each also proves that the one before left it ready to
        // open again. An empty line ends the input but sends nothing.
        sent.Lines.clear();
        TypeAndSend(c.typed);
        EXPECT_EQ(sent.Lines, c.expected);
        EXPECT_FALSE(chat->IsProcessingInput());
    }
}

// Hiding differs from an ordinary close: the view is closed here too, but the half-typed line must
// not be sent.
TEST_F(ChatMenuControllerTest, TheSettingsScreenClosesTheInputWithoutSendingAndKeepsTheChatClosed) {
    chat->Display(true);
    Frames(1);
    view.Typed = "half a line";
    hide->Fire(true);
    EXPECT_FALSE(view.Shown);
    EXPECT_FALSE(view.InputShown);
    Frames(3);
    // While the hide signal stands at true, Open has no effect, even several frames later.
    chat->Open();
    Frames(3);
    EXPECT_FALSE(view.Shown);
    EXPECT_TRUE(sent.Lines.empty());

    hide->Fire(false);
    TypeAndSend("back");
    EXPECT_EQ(sent.Lines, std::vector<std::string>{"back"});
}

TEST_F(ChatMenuControllerTest, AnEmojiRowShowsTheOwnersNameAsTypedAndCappedAndTheEmojisImage) {
    engine::GameObject& row = engine::GameObject::Create("row");
    engine::ui::EnsureRectTransform(row);
    AnimatedChatEntry& entry = row.AddComponent<AnimatedChatEntry>();
    engine::GameObject& label = engine::GameObject::Create("label");
    engine::ui::EnsureRectTransform(label);
    entry.ChatText = &label.AddComponent<engine::ui::Text>();
    engine::GameObject& image = engine::GameObject::Create("image");
    engine::ui::EnsureRectTransform(image);
    entry.Image = &image.AddComponent<engine::ui::Image>();
    auto emoji = std::make_shared<AnimatedEmoji>();
    emoji->DefaultSprite = std::make_shared<engine::Sprite>();

    // The name holds markup on purpose: a closed colour tag, a size tag left open, and enough
    // letters to run past the cap.
    const std::string name = "<color=red>ann</color><size=90>" + std::string(40, 'z');
    entry.InitEntry(emoji, 10.0f, name, engine::Color{0, 1, 0, 1});
    // Shown as one plain run: no tag took effect, and the text reads as typed (less what the escaping
    // adds that is not drawn), cut to the name cap.
    const std::vector<engine::TextRun> runs = engine::RichText::Parse(entry.ChatText->GetText(), true);
    ASSERT_EQ(runs.size(), 1u);
    std::string shown(runs[0].text);
    // Escaping puts this invisible character into the text. It is removed before comparing, so the
    // check is on what a reader sees.
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    for (auto at = shown.find(zeroWidthSpace); at != std::string::npos; at = shown.find(zeroWidthSpace)) {
        shown.erase(at, zeroWidthSpace.size());
    }
    // The tags count towards the cap like any other letters: 11 + 3 + 8 + 9 make 31 characters, so
    // one z fits to give 32. The colon is added after the cut.
    EXPECT_EQ(shown, "<color=red>ann</color><size=90>z:");
    EXPECT_EQ(entry.Image->sprite, emoji->DefaultSprite);
    EXPECT_FLOAT_EQ(entry.Duration(), 10.0f);
}

}  // namespace
}  // namespace skyrend::hud
