/*
 * Drives ChatMenuController and its rows in a headless engine, with a fake view whose fields the
 * tests set to play the user. Text typed into the view goes out through the send signal only after
 * the view has closed and frames have run, so most tests change a field, step frames and then look
 * at what was recorded. The fixtures build on one another: the first wires the view and signals,
 * the next adds text lines, a keyboard and match info, and the last adds emoji lines. Time passes
 * only through stepped frames of 0.1 s, so display times appear as frame counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/entities/PlayerEntity.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatHistory.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"

namespace skyrend::hud {
namespace {

// Shown has two writers: the controller through Display, and the tests, which clear it by hand to
// imitate the end of editing. Nothing here clears Typed, so it keeps its text until a test
// replaces it.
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

// Keeps every line in order rather than just the last, so comparing Lines with a one-element
// vector checks the text and that it was sent once.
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

    // The view and signals are set before the first frame runs. Derived fixtures call this first
    // because it creates chat, so the fields they add are set after that frame.
    void SetUp() override {
        chat = &engine::GameObject::Create("chat").AddComponent<ChatMenuController>();
        chat->View = &view;
        chat->SendChatMessageSignal = send;
        chat->HideChatMenu = hide;
        send->Register(&sent, &Sent::On);
        Frames(1);
    }
    // Ten frames make one second. Tests of display times step somewhat past the limit instead of
    // landing on it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.1f);
    }
    // Opens the chat, types, and closes the view as the end of editing does.
    void TypeAndSend(const std::string& text) {
        chat->Display(true);
        Frames(1);
        // The text must be in place before the frames that follow the closing, because that is
        // when it is sent.
        view.Typed = text;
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
    chat->MenuClosed.Add(&counter, &Counter::On);

    chat->Display(true);
    Frames(5);
    EXPECT_TRUE(view.Shown);
    EXPECT_TRUE(view.InputShown);
    EXPECT_TRUE(chat->IsProcessingInput());
    // Half a second with text present and the view still open must send nothing: closing is the
    // trigger, not typing.
    view.Typed = "gg";
    Frames(5);
    EXPECT_TRUE(sent.Lines.empty());

    view.Shown = false;
    // More frames than one send needs, so that a repeated send would show up as a second entry in
    // Lines.
    Frames(3);
    EXPECT_EQ(sent.Lines, std::vector<std::string>{"gg"});
    EXPECT_FALSE(view.InputShown);
    EXPECT_FALSE(chat->IsProcessingInput());
    EXPECT_EQ(closed, 1);
}

TEST_F(ChatMenuControllerTest, ALineIsSentAsItsFirst80CharactersNeverSplittingOne) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // one code point, a surrogate pair in UTF-16
    const std::string ae = "\xC3\xA4";             // one code point of two bytes
    // 160 bytes for 80 characters, so a limit counted in bytes would cut this line in half.
    std::string twoByteEighty;
    for (int i = 0; i < 80; ++i) twoByteEighty += ae;
    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> expected;
    };
    // The emoji case tells the ways of counting apart: 79 letters and the emoji are 83 bytes and
    // 81 UTF-16 units but exactly 80 characters, so the emoji stays whole and only the y is
    // dropped. The empty case expects no send at all, not a send of an empty string.
    const std::vector<Case> cases = {
        {"81 letters", std::string(81, 'x'), {std::string(80, 'x')}},
        {"80th character of four bytes", std::string(79, 'x') + emoji + "y", {std::string(79, 'x') + emoji}},
        {"80 two-byte characters", twoByteEighty + ae, {twoByteEighty}},
        {"short", "hi " + emoji, {"hi " + emoji}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so lines sent by the case before must go first.
        sent.Lines.clear();
        TypeAndSend(c.typed);
        EXPECT_EQ(sent.Lines, c.expected);
        EXPECT_FALSE(chat->IsProcessingInput());
    }
}

TEST_F(ChatMenuControllerTest, TheSettingsScreenClosesTheInputWithoutSendingAndKeepsTheChatClosed) {
    chat->Display(true);
    Frames(1);
    view.Typed = "half a line";
    // The results are checked without stepping a frame, so the handler has to close the view and
    // the input during Fire itself.
    hide->Fire(true);
    EXPECT_FALSE(view.Shown);
    EXPECT_FALSE(view.InputShown);
    // The view is now closed with text still in Typed, the same state that sends a line after
    // normal editing. These frames show that a forced close does not send it.
    Frames(3);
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

    // The markup and ann take 31 characters and the z's 40 more, 71 in all. The expected text
    // keeps one z, so the cap is 32 characters, with the tags counted as ordinary text and the
    // colon added after the cut.
    const std::string name = "<color=red>ann</color><size=90>" + std::string(40, 'z');
    entry.InitEntry(emoji, 10.0f, name, engine::Color{0, 1, 0, 1});
    // Shown as one plain run: no tag took effect, and the text reads as typed (less what the escaping
    // adds that is not drawn), cut to the name cap.
    const std::vector<engine::TextRun> runs = engine::RichText::Parse(entry.ChatText->GetText(), true);
    // An assertion because runs[0] is read next. A tag that took effect would change the style
    // midway and split the text into several runs.
    ASSERT_EQ(runs.size(), 1u);
    std::string shown(runs[0].text);
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    for (auto at = shown.find(zeroWidthSpace); at != std::string::npos; at = shown.find(zeroWidthSpace)) {
        shown.erase(at, zeroWidthSpace.size());
    }
    EXPECT_EQ(shown, "<color=red>ann</color><size=90>z:");
    EXPECT_EQ(entry.Image->sprite, emoji->DefaultSprite);
    EXPECT_FLOAT_EQ(entry.Duration(), 10.0f);
    EXPECT_TRUE(entry.Visible()) << "a line with a display time shows";
    // InitEntry sets the duration but does not start the countdown; a row added through the chat
    // with its input closed does have a running timer, as the emoji test checks.
    EXPECT_FALSE(entry.TimerRunning());
}

// The history: lines made from the entry template, a keyboard whose Return opens the input, and the match.
class ChatHistoryTest : public ChatMenuControllerTest {
protected:
    void SetUp() override {
        ChatMenuControllerTest::SetUp();
        // The row's width of 900 matches ChatEntryInitialWidth below, which is the width the
        // power-up test expects to get back.
        chat->MakeEntry = [this]() -> ChatEntry* {
            engine::GameObject& line = engine::GameObject::Create("line");
            engine::ui::EnsureRectTransform(line).SetSizeDelta({900.0f, 40.0f});
            auto& entry = line.AddComponent<ChatEntry>();
            entry.ChatText = &line.AddComponent<engine::ui::Text>();
            return &entry;
        };
        chat->ChatEntryInitialWidth = 900.0f;
        chat->Keyboard = &keys;
        // The lambda reads info at each call, so a test can change a field such as PublicVersus
        // and then call OnMatchEntered again.
        chat->Match = [this] { return info; };
        chat->SendChatWindowToggledSignal = toggled;
        toggled->Register(&toggles, &Toggles::On);
        info.Connected = true;
        // Lines from user 7 count as the local user's own; the tests use 9 for somebody else.
        info.LocalUserID = 7;
    }
    void Add(int n) {
        for (int i = 0; i < n; ++i)
            chat->AddEntry("line " + std::to_string(i), engine::Color::White(), 10.0f);
    }
    // Goes through the history from oldest to newest and skips hidden rows, so a comparison checks
    // order as well as visibility.
    std::vector<std::string> VisibleLines() const {
        std::vector<std::string> lines;
        for (const ChatEntry* entry : chat->History())
            if (entry->Visible()) lines.push_back(entry->ChatText->GetText());
        return lines;
    }
    // Queued keys take effect at BeginFrame, so the chat is asked between the press and the
    // release. Feeding the release afterwards lets the next call count as a new press.
    void PressReturn() {
        keys.QueueKey(engine::KeyCode::Return, true);
        keys.BeginFrame(0.0f);
        chat->CheckChatKey();
        keys.QueueKey(engine::KeyCode::Return, false);
        keys.BeginFrame(0.0f);
    }

    struct Toggles {
        std::vector<bool> Seen;
        void On(const bool& open) { Seen.push_back(open); }
    } toggles;
    engine::InputSystem keys;
    ChatMatchInfo info;
    std::shared_ptr<online::SendChatWindowToggledSignal> toggled =
        std::make_shared<online::SendChatWindowToggledSignal>();
};

TEST_F(ChatHistoryTest, TheEleventhLineEvictsTheOldestAndOnlyTheNewestFourShowUntilTheInputOpens) {
    // One more than MaxChatlines, which is ten, so exactly one line is evicted.
    Add(11);
    ASSERT_EQ(chat->History().size(), ChatMenuController::MaxChatlines);
    EXPECT_EQ(chat->History().front()->ChatText->GetText(), "line 1") << "line 0 was evicted";
    EXPECT_EQ(chat->Pool().size(), 11u) << "the new line is taken before the oldest goes back";
    EXPECT_EQ(VisibleLines(), (std::vector<std::string>{"line 7", "line 8", "line 9", "line 10"}));

    // Open, every held line shows with its timer held; closed again, they run out after their time.
    chat->Display(true);
    EXPECT_EQ(VisibleLines().size(), 10u);
    // Fifteen seconds, longer than the lines' ten, so a timer that kept running would have hidden
    // them.
    Frames(150);
    EXPECT_EQ(VisibleLines().size(), 10u) << "timers paused while open";
    view.Shown = false;
    Frames(2);
    EXPECT_FALSE(VisibleLines().empty());
    // With the two frames above this makes 11.2 s since the view closed, past the full ten seconds
    // that the paused timers still had.
    Frames(110);
    EXPECT_TRUE(VisibleLines().empty()) << "ten seconds after closing";
}

TEST_F(ChatHistoryTest, ReceivedLinesAreColouredByKindAndCommandsShowWithPlayerChatOff) {
    struct Case {
        const char* name;
        bool chatOn;
        game::PlayerEntity* player;
        std::string text;
        std::int32_t userID;
        std::optional<engine::Color> colour;  // none: dropped
    };
    // No case passes a player, so the own colour can come only from the user id: 7 gets it and 9
    // does not.
    const engine::Color command{0.3f, 0.6f, 1.0f, 1.0f}, own{1.0f, 0.85f, 0.2f, 1.0f};
    const std::vector<Case> cases{
        {"another player's line", true, nullptr, "hello", 9, engine::Color::White()},
        {"the local user's line without its player", true, nullptr, "hello", 7, own},
        {"a command with chat off", false, nullptr, "  /sv_pause", 9, command},
        {"white space only counts as a command", false, nullptr, "   ", 9, command},
        {"an ordinary line with chat off", false, nullptr, "hello", 9, std::nullopt},
        {"an empty line", true, nullptr, "", 9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = chat->History().size();
        // The setting outlasts a message, so each case sets it again instead of inheriting the
        // last one.
        chat->OnShowPlayerChatMessage(c.chatOn);
        chat->OnMessageReceived(c.player, "ann", c.text, c.userID);
        // Four of the six cases add a line, which stays below the limit of ten, so no eviction
        // disturbs the count.
        ASSERT_EQ(chat->History().size(), before + (c.colour ? 1u : 0u));
        if (c.colour) {
            EXPECT_EQ(chat->History().back()->ChatText->color, *c.colour);
            // The expected text is built from the whole message: leading blanks do not stop a
            // command from being recognised, and they are not removed here.
            EXPECT_EQ(chat->History().back()->ChatText->GetText(), zarvo::PlayerText::Chat("ann: " + c.text));
        }
    }
}

TEST_F(ChatHistoryTest,
       ReturnOpensTheInputOnlyOutsidePublicVersusMatchesAndTheWindowSignalFollowsEveryDisplay) {
    info.PublicVersus = true;
    chat->OnMatchEntered();
    PressReturn();
    EXPECT_FALSE(view.Shown) << "no Return in a public versus match";

    info.PublicVersus = false;
    chat->OnMatchEntered();
    PressReturn();
    Frames(1);
    EXPECT_TRUE(view.Shown);
    // A single entry also proves that the Return refused in the public versus match fired nothing.
    EXPECT_EQ(toggles.Seen, std::vector<bool>{true});
    view.Shown = false;
    Frames(2);
    // The chat is already closed. The three entries expected are the opening, the end of editing
    // and this repeated close, so a listener must cope with the same value twice in a row.
    chat->Display(false);
    EXPECT_EQ(toggles.Seen, (std::vector<bool>{true, false, false})) << "closing again fires again";
}

TEST_F(ChatHistoryTest, PowerUpIconsNarrowEveryPooledLineBy85UnitsEach) {
    Add(3);
    // Two icons of 85 units take 170, leaving 900 - 170 = 730.
    chat->OnPowerUpHUDOccupiedSpaceChanged(170.0f);
    Add(1);  // a line made later takes the current width too
    for (const ChatEntry* entry : chat->Pool())
        EXPECT_FLOAT_EQ(entry->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetSizeDelta().x,
                        730.0f);
    // The width is worked out from the initial one, not from the current one: taking 0 from the
    // narrowed 730 would never bring back 900.
    chat->OnPowerUpHUDOccupiedSpaceChanged(0.0f);
    EXPECT_FLOAT_EQ(
        chat->Pool().front()->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetSizeDelta().x,
        900.0f);
}

TEST_F(ChatHistoryTest, PlayersJoiningAndLeavingAreAnnouncedOutsidePublicVersusMatchesUntilTheRoomIsLeft) {
    localization::LocalizationPackage package;
    ASSERT_TRUE(package
                    .LoadLanguage("@language en\n"
                                  "gameplay.joinedteam = {[0]} joined team {[1]}\n"
                                  "gameplay.joinedgame = {[0]} joined\n"
                                  "gameplay.leftgame = {[0]} left\n"
                                  "gameplay.alpha = Alpha\n"
                                  "gameplay.bravo = Bravo\n",
                                  "t")
                    .Ok());
    // Makes the package the one Loc looks terms up in while the scope lives. It is declared after
    // the package, so it is destroyed first and never outlasts it.
    Loc::PackageScope scope{package};
    game::PlayerEntity ann;
    ann.PlayerName = "<b>ann</b>";
    ann.Team = game::GameTeam::Team2;
    // Team is left at its default, so the notice for bo comes from the joinedgame term, which
    // names no team.
    game::PlayerEntity bo;
    bo.PlayerName = "bo";
    // A name that happens to be a term key is still the player's name.
    game::PlayerEntity termed;
    termed.PlayerName = "gameplay.bravo";
    termed.Team = game::GameTeam::Team1;

    info.PublicVersus = true;
    chat->OnMatchEntered();
    chat->OnEntitySpawned(ann);
    EXPECT_TRUE(chat->History().empty()) << "no notices in a public versus match";

    info.PublicVersus = false;
    chat->OnMatchEntered();
    chat->OnEntitySpawned(ann);
    chat->OnEntitySpawned(bo);
    chat->OnEntityDespawned(bo);
    chat->OnEntitySpawned(termed);
    chat->OnEntityDespawned(termed);
    std::vector<std::string> lines;
    for (const ChatEntry* entry : chat->History()) lines.push_back(entry->ChatText->GetText());
    // Team1 reads as Alpha and Team2 as Bravo. The markup in ann's name is escaped, and the last
    // name is not looked up, or it would read Bravo.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "> " + zarvo::PlayerText::Name("<b>ann</b>") + " joined team Bravo", "> bo joined",
                         "> bo left", "> gameplay.bravo joined team Alpha", "> gameplay.bravo left"}));

    // Leaving empties the history at once and also turns the notices off, although info still
    // describes a match that allows them.
    chat->OnLeftRoom();
    EXPECT_TRUE(chat->History().empty());
    chat->OnEntitySpawned(bo);
    EXPECT_TRUE(chat->History().empty()) << "no notices after leaving until the next match";
}

// Emoji lines, made from the emoji entry template: the sender's name and the emoji's label on its badge.
class ChatEmojiTest : public ChatHistoryTest {
protected:
    void SetUp() override {
        ChatHistoryTest::SetUp();
        chat->MakeAnimatedEntry = [this]() -> AnimatedChatEntry* {
            engine::GameObject& line = engine::GameObject::Create("emoji line");
            engine::ui::EnsureRectTransform(line).SetSizeDelta({900.0f, 40.0f});
            auto& entry = line.AddComponent<AnimatedChatEntry>();
            entry.ChatText = &line.AddComponent<engine::ui::Text>();
            engine::GameObject& badge = engine::GameObject::Create("badge");
            engine::ui::EnsureRectTransform(badge);
            // The badge is a child of the line with its own Text, so the emoji's label stays apart
            // from the sender's name in ChatText.
            badge.GetTransform().SetParent(&line.GetTransform(), false);
            entry.EmojiLabel = &badge.AddComponent<engine::ui::Text>();
            return &entry;
        };
        // Only a label is set and no sprite, so these tests cover the row that has no picture to
        // show.
        gg->Label = "GG";
    }
    std::shared_ptr<AnimatedEmoji> gg = std::make_shared<AnimatedEmoji>();
};

TEST_F(ChatEmojiTest, EmojiLinesJoinTheHistoryInTheSendersColourEvenWhileTheSettingsHideTheChat) {
    chat->AddEmojiEntry(nullptr, "me", gg, 7);
    chat->AddEmojiEntry(nullptr, "<b>bo</b>", gg, 9);
    chat->AddEmojiEntry(nullptr, "nobody", nullptr, 9);
    ASSERT_EQ(chat->History().size(), 2u) << "no line without an emoji";
    // The history holds plain ChatEntry pointers. The cast gives null for a text row, which the
    // assertion below catches before either pointer is used.
    const auto* mine = dynamic_cast<const AnimatedChatEntry*>(chat->History()[0]);
    const auto* theirs = dynamic_cast<const AnimatedChatEntry*>(chat->History()[1]);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->ChatText->GetText(), "me:");
    EXPECT_EQ(mine->EmojiLabel->GetText(), "GG") << "the label stands in for a picture";
    EXPECT_NE(mine->ChatText->color, theirs->ChatText->color) << "the local user's colour by the user id";
    EXPECT_EQ(theirs->ChatText->GetText(), zarvo::PlayerText::Name("<b>bo</b>") + ":");
    EXPECT_TRUE(mine->TimerRunning()) << "counting while the input is closed";

    // The settings screen hides the chat's lines; new text lines come hidden, an emoji line shows.
    hide->Fire(true);
    chat->AddEntry("hidden", engine::Color::White(), 10.0f);
    chat->AddEmojiEntry(nullptr, "bo", gg, 9);
    // These two lines stay hidden as well, so the visible list below holds only the emoji line
    // that came between hidden ones.
    Add(2);
    EXPECT_EQ(VisibleLines(), std::vector<std::string>{"bo:"});
    hide->Fire(false);
    // Four newer lines use up all the visible places, so the emoji line drops out of view while
    // staying in the history.
    Add(4);
    EXPECT_EQ(VisibleLines(), (std::vector<std::string>{"line 0", "line 1", "line 2", "line 3"}))
        << "at most four show, of either kind";
    // Two emoji lines, one hidden line, another emoji line, then two and four text lines make
    // exactly ten, so nothing has been evicted yet.
    EXPECT_EQ(chat->History().size(), ChatMenuController::MaxChatlines);
}

// The lines outlive the scene in the project's history: the next scene's chat shows them with the time they
// had left; joining or leaving a room empties it.
TEST_F(ChatEmojiTest, TheNextScenesChatShowsTheLinesWithTheTimeTheyHadLeftUntilARoomIsJoinedOrLeft) {
    auto history = std::make_shared<ChatHistory>();
    history->JoinedRoomSignal = std::make_shared<vireo::JoinedRoomSignal>();
    history->LeftRoomSignal = std::make_shared<vireo::LeftRoomSignal>();
    // Called once both room signals are set, since the history empties itself in answer to them.
    history->Initialize();
    chat->ProjectHistory = history;
    chat->AddEntry("early", engine::Color::White(), 10.0f);
    Frames(40);  // 4 s
    chat->AddEmojiEntry(nullptr, "me", gg, 7);
    Add(4);  // five lines after "early": it is hidden
    engine::Object::Destroy(chat->GetGameObject());
    // Destroy takes effect during the frame, and with it the chat hands its lines over to the
    // project's history.
    Frames(1);
    ASSERT_EQ(history->Lines.size(), 6u);
    // A line out of view is handed over too, with its hidden state, so the next chat does not
    // bring it back.
    EXPECT_FALSE(history->Lines[0].Shown);
    EXPECT_EQ(history->Lines[1].Owner, "me");
    EXPECT_EQ(history->Lines[1].Emoji, gg);

    ChatMenuController& next = engine::GameObject::Create("next chat").AddComponent<ChatMenuController>();
    next.View = &view;
    next.MakeEntry = chat->MakeEntry;
    next.MakeAnimatedEntry = chat->MakeAnimatedEntry;
    // Set before the first frame, because that is when the new chat takes the lines over.
    next.ProjectHistory = history;
    // The chat and the history share this signal, so one Fire further down empties both.
    next.LeftRoomSignal = history->LeftRoomSignal;
    Frames(1);
    ASSERT_EQ(next.History().size(), 6u);
    EXPECT_TRUE(history->Lines.empty()) << "the scene's chat holds them now";
    std::vector<std::string> shown;
    for (const ChatEntry* entry : next.History())
        if (entry->Visible()) shown.push_back(entry->ChatText->GetText());
    // The emoji line is held but hidden: four newer lines fill the visible places, just as in the
    // scene before.
    EXPECT_EQ(shown, (std::vector<std::string>{"line 0", "line 1", "line 2", "line 3"}));
    EXPECT_EQ(dynamic_cast<const AnimatedChatEntry*>(next.History()[1])->EmojiLabel->GetText(), "GG");
    Frames(60);  // the lines added at 4 s had 10 s; 6 s on, 4 s are left
    EXPECT_TRUE(next.History()[5]->Visible());
    // Five more seconds, which outlasts the four that were left. Had the new scene restarted the
    // timers at ten seconds, the line would still be showing.
    Frames(50);
    EXPECT_FALSE(next.History()[5]->Visible()) << "its time ran out";

    history->LeftRoomSignal->Fire();
    EXPECT_TRUE(next.History().empty()) << "the scene's chat hears the room left";
    // The history gave its lines to the chat, so one is put in by hand to give the signal
    // something to clear.
    history->Lines.push_back({"kept", engine::Color::White(), 10.0f, 0.0f, true, nullptr, {}});
    vireo::DataReader reader;
    history->JoinedRoomSignal->Fire(vireo::DataReader::ReaderState{}, std::ref(reader));
    EXPECT_TRUE(history->Lines.empty()) << "a room joined starts empty";
    history->Lines.push_back({"kept", engine::Color::White(), 10.0f, 0.0f, true, nullptr, {}});
    history->LeftRoomSignal->Fire();
    EXPECT_TRUE(history->Lines.empty());
    history->Dispose();
}

}  // namespace
}  // namespace skyrend::hud
