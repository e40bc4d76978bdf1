// The emojis on the end-of-round podium as the game composes it: an emoji the match's server relays plays in
// the bubble of the slot whose player the server names by user id, replaced in the same bubble by the next
// one and given back to its pool when the podium goes; the podium's picker sends its emoji to the match.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "online/client/GameSignals.h"
#include "support/ComposedMenus.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/social/EmojiViews.h"

#include "SquadTestSupport.h"

namespace skyrend::ui {
namespace {

class ComposedPodiumEmojis : public skyrend::test::ComposedMenusTest {
protected:
    void SetUp() override {
        // Four players of a free-for-all: two on the podium, the most kills first.
        _project.Get<FinishedMatchRecord>()->Match = test::FreeForAllOfFour();
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        screen =
            dynamic_cast<EndOfRoundShowcaseMenu*>(Controller()->GetMenuById(ScreenId::EndOfRoundShowcase));
        ASSERT_NE(screen, nullptr);
        screen->DeltaTime = [] { return 0.0f; };  // the podium stays
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::EndOfRoundShowcase, nullptr);
        Frame();
        ASSERT_TRUE(screen->Visible());
        ASSERT_GE(screen->_placementInfo.size(), 2u);
    }
    EmojiChatBubble* Bubble(std::size_t slot) const { return screen->_placementInfo[slot].ChatBubble; }
    void Relay(std::int32_t userID, std::uint16_t emojiID) {
        online::EmojiMessageReceivedInfo info;
        info.UserID = userID;
        info.EmojiID = emojiID;
        info.Alias = "P1";  // the name is not what finds the slot
        _project.Get<online::EmojiMessageReceivedSignal>()->Fire(info);
    }

    EndOfRoundShowcaseMenu* screen = nullptr;
};

TEST_F(ComposedPodiumEmojis, ARelayedEmojiPlaysOnItsSendersSlotAndGoesBackToItsPoolOnce) {
    ASSERT_NE(Bubble(0), nullptr);
    ASSERT_NE(Bubble(1), nullptr);
    EXPECT_EQ(Bubble(0)->ID, 703) << "the winner's user id";
    EXPECT_EQ(Bubble(1)->ID, 702);
    EXPECT_EQ(Bubble(2)->ID, 0) << "an empty slot carries nobody";

    Relay(702, 2);
    ASSERT_NE(Bubble(1)->CurrentEmoji(), nullptr);
    EXPECT_EQ(Bubble(1)->CurrentEmoji()->ID, 2);
    EXPECT_EQ(Bubble(0)->CurrentEmoji(), nullptr);
    const std::shared_ptr<AnimatedEmojiFactory> factory = screen->EmojiFactory;
    ASSERT_NE(factory, nullptr);
    const int shown = factory->ActiveEmojis();
    Relay(702, 3);
    EXPECT_EQ(Bubble(1)->CurrentEmoji()->ID, 3) << "the same bubble";
    EXPECT_EQ(factory->ActiveEmojis(), shown) << "the one it replaced went back";
    Relay(701, 1);  // a player off the podium
    Relay(0, 1);    // no user
    EXPECT_EQ(factory->ActiveEmojis(), shown);

    // Leaving the podium gives the shown emoji back.
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::PopToRoot, ScreenId::Back,
                                                       nullptr);
    Frame();
    EXPECT_EQ(Bubble(1)->CurrentEmoji(), nullptr);
    EXPECT_EQ(factory->ActiveEmojis(), shown - 1);
}

TEST_F(ComposedPodiumEmojis, ThePickerSendsItsEmojiToTheMatchAndCloses) {
    ASSERT_NE(screen->_emojiButton, nullptr);
    ASSERT_EQ(screen->_emojiButtons.size(), 4u);
    test::SentEmojis sent(_project);
    screen->_emojiButton->onClick.Invoke();
    EXPECT_TRUE(screen->_emojiMenu->ActiveSelf());
    screen->_emojiButtons[3]->onClick.Invoke();
    EXPECT_EQ(sent.Ids, (std::vector<std::int32_t>{4}));
    EXPECT_FALSE(screen->_emojiMenu->ActiveSelf());
}

}  // namespace
}  // namespace skyrend::ui
