// The match's chat over the end-of-round screens as the game composes the menus: the lines the match's chat
// left in the project's history are the menus' chat's lines; the podium's and the rewards screen's chat
// buttons open it over the screen and close it (sending what was typed); leaving a screen with the chat open
// closes it without sending, a closed one keeps its lines showing on the next end-of-round screen, and home
// draws no chat; an emoji the podium hears becomes an emoji line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatHistory.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/menus/MenuController.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"

#include "../progression/ProgressionTestSupport.h"
#include "../social/SquadTestSupport.h"

namespace skyrend::ui {
namespace {

// What the chat tells the match: the lines sent and the window's openings and closings.
struct MatchEar {
    explicit MatchEar(zarvo::IContainer& project)
        : lines(project.Get<vireo::SendChatMessageSignal>()),
          window(project.Get<online::SendChatWindowToggledSignal>()) {
        if (lines) lines->Register(this, &MatchEar::OnLine);
        if (window) window->Register(this, &MatchEar::OnWindow);
    }
    ~MatchEar() {
        if (lines) lines->UnRegister(this, &MatchEar::OnLine);
        if (window) window->UnRegister(this, &MatchEar::OnWindow);
    }
    MatchEar(const MatchEar&) = delete;
    MatchEar& operator=(const MatchEar&) = delete;
    void OnLine(std::string line) { Sent.push_back(std::move(line)); }
    void OnWindow(bool open) { Window.push_back(open); }

    std::shared_ptr<vireo::SendChatMessageSignal> lines;
    std::shared_ptr<online::SendChatWindowToggledSignal> window;
    std::vector<std::string> Sent;
    std::vector<bool> Window;
};

class ComposedEndRoundChat : public test::ComposedRoadTest {
protected:
    void SetUp() override {
        // As the match's chat leaves its lines when the gameplay scene goes: one still showing.
        hud::ChatLineRecord line;
        line.Text = "Vex: gg wp";
        line.Duration = 10.0f;
        line.Timer = 2.0f;
        line.Shown = true;
        _project.Get<hud::ChatHistory>()->Lines = {line};
        _project.Get<FinishedMatchRecord>()->Match = test::FreeForAllOfFour();
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        for (int i = 0; i < 5; ++i) Frame();
        chat = FromScene<EndRoundChat>();
        ASSERT_TRUE(chat && chat->Chat != nullptr) << "the menus' chat";
        view = dynamic_cast<hud::ChatMenuView*>(chat->Chat->View);
        ASSERT_TRUE(view != nullptr && view->Layer != nullptr && view->Input != nullptr);
    }
    void Push(ScreenId id) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, id, nullptr);
        Frame();
    }
    void Home() {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::PopToRoot,
                                                           ScreenId::Back, nullptr);
        ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Home; }));
    }
    bool Drawn() const { return view->Layer->alpha > 0.5f; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const hud::ChatEntry* entry : chat->Chat->History())
            texts.push_back(entry->ChatText != nullptr ? entry->ChatText->GetText() : "");
        return texts;
    }

    std::shared_ptr<EndRoundChat> chat;
    hud::ChatMenuView* view = nullptr;
};

TEST_F(ComposedEndRoundChat, ThePodiumsButtonOpensTheMatchsHistoryAndLeavingClosesItUnsent) {
    EXPECT_EQ(Texts(), std::vector<std::string>{"Vex: gg wp"}) << "the match's line";
    EXPECT_FALSE(Drawn()) << "not over the home screen";
    auto* podium =
        dynamic_cast<EndOfRoundShowcaseMenu*>(Controller()->GetMenuById(ScreenId::EndOfRoundShowcase));
    ASSERT_TRUE(podium != nullptr && podium->_chatButton != nullptr);
    podium->DeltaTime = [] { return 0.0f; };  // the podium stays
    MatchEar ear(_project);
    Push(ScreenId::EndOfRoundShowcase);
    ASSERT_TRUE(podium->Visible());
    EXPECT_TRUE(Drawn());

    // Open, typed and closed with the button: the line goes to the match.
    podium->_chatButton->onClick.Invoke();
    Frame();
    EXPECT_TRUE(chat->Open());
    EXPECT_TRUE(view->Panel->ActiveSelf());
    EXPECT_TRUE(chat->Chat->History().front()->Visible());
    view->Input->SetTextWithoutNotify("well played");
    podium->_chatButton->onClick.Invoke();
    Frame();
    Frame();
    EXPECT_FALSE(chat->Open());
    EXPECT_EQ(ear.Sent, std::vector<std::string>{"well played"});

    // An emoji the podium hears is a line of the chat, named as it arrived.
    online::EmojiMessageReceivedInfo emoji;
    emoji.UserID = 702;
    emoji.EmojiID = 2;
    emoji.Alias = "P2";
    _project.Get<online::EmojiMessageReceivedSignal>()->Fire(emoji);
    ASSERT_EQ(chat->Chat->History().size(), 2u);
    const auto* line = dynamic_cast<const hud::AnimatedChatEntry*>(chat->Chat->History().back());
    ASSERT_TRUE(line != nullptr && line->Emoji() != nullptr);
    EXPECT_EQ(line->Emoji()->EmojiID, 2);
    EXPECT_EQ(line->OwnerName(), "P2");
    emoji.EmojiID = 9;  // no such emoji: no line
    _project.Get<online::EmojiMessageReceivedSignal>()->Fire(emoji);
    EXPECT_EQ(chat->Chat->History().size(), 2u);

    // Open when the screen goes: closed with it, what was typed not sent, the match told it closed.
    podium->_chatButton->onClick.Invoke();
    Frame();
    view->Input->SetTextWithoutNotify("half a thou");
    Home();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(chat->Open());
    EXPECT_FALSE(view->Panel->ActiveSelf());
    EXPECT_FALSE(Drawn());
    EXPECT_EQ(ear.Sent, std::vector<std::string>{"well played"});
    EXPECT_EQ(ear.Window, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(chat->Chat->History().size(), 2u) << "the history stays for the next match";
}

TEST_F(ComposedEndRoundChat, TheRewardsScreensButtonOpensTheSameChatWhichClosesWithTheScreen) {
    auto* rewards = dynamic_cast<EndRoundRewardsMenu*>(Controller()->GetMenuById(ScreenId::EndRoundRewards));
    auto* podium =
        dynamic_cast<EndOfRoundShowcaseMenu*>(Controller()->GetMenuById(ScreenId::EndOfRoundShowcase));
    ASSERT_TRUE(rewards != nullptr && rewards->_chatButton != nullptr && podium != nullptr);
    podium->DeltaTime = [] { return 10.0f; };  // the podium moves on at once
    Push(ScreenId::EndOfRoundShowcase);
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::EndRoundRewards; }));
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(chat->Chat->History().front()->Visible()) << "the match's line still shows after the podium";
    rewards->_chatButton->onClick.Invoke();
    Frame();
    EXPECT_TRUE(chat->Open());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Vex: gg wp"});
    Home();
    EXPECT_FALSE(chat->Open());
    EXPECT_FALSE(Drawn());
}

}  // namespace
}  // namespace skyrend::ui
