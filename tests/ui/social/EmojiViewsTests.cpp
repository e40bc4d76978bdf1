/*
 * Runs the emoji factory, the chat bubbles and the squad controller on a headless engine, without
 * a window. The factory makes emojis from numbered templates and counts those in use; a bubble
 * holds one emoji, begins to close when it has played, and reports completion when the closing
 * ends. In these tests time passes only through Advance calls, so the durations are exact. Whoever
 * took an emoji from the factory has to give it back, and the active count shows whether that
 * happened. The last tests cover finding a bubble by user id and the shipped layouts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Graphic.h"
#include "ui/social/ChatContext.h"
#include "ui/social/EmojiControllers.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/SquadComponents.h"

#include "../overlays/OverlayTestSupport.h"

namespace skyrend::ui {
namespace {

// The config takes ownership of the backend and is itself moved into the engine. Callers hold on
// to the result for the whole test, even where they don't name it again, because game objects are
// created without being passed an engine.
std::unique_ptr<engine::Engine> HeadlessEngine() {
    engine::EngineConfig config;
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
    return std::make_unique<engine::Engine>(std::move(config));
}

// The duration is captured by value, since the prefab runs its builder later, after this function
// has returned.
engine::Prefab EmojiTemplate(float duration) {
    return engine::Prefab("Emoji", [duration](engine::GameObject& copy) {
        copy.AddComponent<AnimatedEmoji>().Duration = duration;
    });
}

// Each copy gets an anchor of its own as a child, so bubbles from this template never share the
// place their emoji hangs from.
engine::Prefab BubbleTemplate() {
    return engine::Prefab("Bubble", [](engine::GameObject& copy) {
        engine::GameObject& anchor = engine::GameObject::Create("Anchor");
        anchor.GetTransform().SetParent(&copy.GetTransform(), false);
        copy.AddComponent<EmojiChatBubble>().EmojiAnchor = &anchor.GetTransform();
    });
}

// A factory of three emojis that play for one second.
class EmojiFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { factory.Initialize(); }
    void TearDown() override { factory.Dispose(); }

    static std::vector<engine::Prefab> Templates() {
        return {EmojiTemplate(1.0f), EmojiTemplate(1.0f), EmojiTemplate(1.0f)};
    }

    // Declared before the factory, so the engine is still there when the factory is disposed and
    // destroyed.
    std::unique_ptr<engine::Engine> engine = HeadlessEngine();
    AnimatedEmojiFactory factory{Templates(), BubbleTemplate()};
};

TEST_F(EmojiFactoryTest, IdsAreThePositionsOfTheTemplatesFromOne) {
    for (const std::int32_t id : {1, 2, 3}) {
        AnimatedEmoji* emoji = factory.SpawnEmoji(id);
        ASSERT_NE(emoji, nullptr) << id;
        EXPECT_EQ(emoji->ID, id);
        EXPECT_TRUE(emoji->Playing());
    }
    // The values just outside the range 1 to 3, and a negative one. Each is refused with null, for
    // a bare emoji and for a bubble alike.
    for (const std::int32_t id : {0, 4, -1}) {
        EXPECT_EQ(factory.SpawnEmoji(id), nullptr) << id;
        EXPECT_EQ(factory.SpawnEmojiChatBubble(id), nullptr) << id;
    }
    // Three from the first loop and none from the refused ids.
    EXPECT_EQ(factory.ActiveEmojis(), 3);
}

TEST_F(EmojiFactoryTest, AReturnedEmojiIsDetachedAndHeardByNoOneWhenItIsSpawnedAgain) {
    AnimatedEmoji* emoji = factory.SpawnEmoji(2);
    engine::GameObject& holder = engine::GameObject::Create("holder");
    // Hung under a holder so that the child count can show the return detaching it.
    emoji->GetTransform().SetParent(&holder.GetTransform(), false);
    int heard = 0;
    emoji->EmojiAnimationCompleteEventHandler.Add([&heard](AnimatedEmoji&) { ++heard; });
    // Takes the pointer by reference and clears it, so the caller can't go on using an emoji that
    // is back in the pool.
    ReturnEmoji(factory, emoji);
    EXPECT_EQ(emoji, nullptr);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(factory.ActiveEmojis(), 0);

    AnimatedEmoji* again = factory.SpawnEmoji(2);
    // A whole duration, so the emoji completes and a handler left over from its earlier use would
    // be heard.
    again->Advance(1.0f);
    EXPECT_EQ(heard, 0) << "the old handler went with the return";
}

// The bubble: open with an emoji, closing once it has played, and done (heard once, the emoji still named)
// when the closing has ended.
TEST_F(EmojiFactoryTest, ABubbleClosesAfterItsEmojiAndHandsItBackOnceItsClosingHasEnded) {
    EmojiChatBubble* bubble = factory.SpawnEmojiChatBubble(1);
    ASSERT_NE(bubble, nullptr);
    AnimatedEmoji* shown = bubble->CurrentEmoji();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(&shown->GetTransform().GetParent()->GetGameObject(), &bubble->EmojiAnchor->GetGameObject());
    std::vector<AnimatedEmoji*> done;
    // Records the emoji as seen from inside the handler, because the bubble lets go of it
    // afterwards: the entry is the shown emoji, yet CurrentEmoji is null once Advance returns.
    bubble->EmojiChatBubbleAnimationCompleteEventHandler.Add(
        [&done](EmojiChatBubble& b) { done.push_back(b.CurrentEmoji()); });

    // Half of the one-second duration. The second half, below, makes up the full 1.0 and starts
    // the closing.
    shown->Advance(0.5f);
    EXPECT_TRUE(bubble->Open());
    EXPECT_FALSE(bubble->Closing());
    shown->Advance(0.5f);
    EXPECT_TRUE(bubble->Closing());
    EXPECT_TRUE(done.empty()) << "the closing still plays";
    bubble->Advance(bubble->CloseTime);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], shown);
    EXPECT_EQ(bubble->CurrentEmoji(), nullptr);
    EXPECT_EQ(bubble->EmojiAnchor->ChildCount(), 0u);
    EXPECT_FALSE(bubble->Open());
    // Calls the end of the closing by hand once more; the bubble is already closed, so the list
    // keeps its single entry.
    bubble->EmojiBubbleAnimationEventHandler();
    EXPECT_EQ(done.size(), 1u) << "a second end of closing is not heard";
}

TEST_F(EmojiFactoryTest, ANewEmojiBeforeTheClosingEndsReopensTheBubbleAndTheFirstCompletesNothing) {
    EmojiChatBubble* bubble = factory.SpawnEmojiChatBubble(1);
    AnimatedEmoji* first = bubble->CurrentEmoji();
    int done = 0;
    bubble->EmojiChatBubbleAnimationCompleteEventHandler.Add([&done](EmojiChatBubble&) { ++done; });
    first->Advance(1.0f);
    ASSERT_TRUE(bubble->Closing());

    AnimatedEmoji* second = factory.SpawnEmoji(3);
    bubble->SetEmoji(second);
    EXPECT_FALSE(bubble->Closing());
    EXPECT_TRUE(bubble->Open());
    // Had the first closing gone on counting, this step would have ended it and raised done to 1.
    bubble->Advance(bubble->CloseTime);
    EXPECT_EQ(done, 0) << "the close was cancelled";
    // The bubble never reported the first emoji as finished, so the test, which replaced it,
    // returns it itself.
    ReturnEmoji(factory, first);
    second->Advance(1.0f);
    bubble->Advance(bubble->CloseTime);
    EXPECT_EQ(done, 1);
}

TEST_F(EmojiFactoryTest, ClosingABubbleWithNoneBeforeItsEmojiEndsHandsNothingBack) {
    EmojiChatBubble* bubble = factory.SpawnEmojiChatBubble(2);
    AnimatedEmoji* emoji = bubble->CurrentEmoji();
    int done = 0;
    bubble->EmojiChatBubbleAnimationCompleteEventHandler.Add([&done](EmojiChatBubble&) { ++done; });
    bubble->SetEmoji(nullptr);  // the pilot went
    // A full closing time passes, yet no completion is raised, because the emoji had not finished
    // playing.
    bubble->Advance(bubble->CloseTime);
    EXPECT_FALSE(bubble->Open());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(bubble->CurrentEmoji(), emoji) << "its owner still holds it";
    // Despawning the bubble also gives back the emoji it still held, so the count drops from one
    // to zero.
    factory.DespawnEmojiChatBubble(emoji->ID, bubble);
    EXPECT_EQ(factory.ActiveEmojis(), 0);
}

// A squad emoji in the menus plays over its sender's pilot: the sender is the server's user id, and only a
// member has a bubble.
TEST_F(EmojiFactoryTest,
       ASquadEmojiPlaysInItsMembersBubbleAndAnEmojiOfANonMemberOrWhileTheChatIsOpenDoesNot) {
    // These bubbles don't come from the factory's template, so their anchors are made by hand.
    auto& mine = engine::GameObject::Create("mine").AddComponent<EmojiChatBubble>();
    auto& theirs = engine::GameObject::Create("theirs").AddComponent<EmojiChatBubble>();
    for (EmojiChatBubble* bubble : {&mine, &theirs}) {
        engine::GameObject& anchor = engine::GameObject::Create("Anchor");
        anchor.GetTransform().SetParent(&bubble->GetTransform(), false);
        bubble->EmojiAnchor = &anchor.GetTransform();
    }
    mine.InitBubble(42);
    theirs.InitBubble(7);
    auto context = std::make_shared<ChatContext>();
    context->MenusChatBubbles = {&mine, &theirs};
    // The factory is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; the default one would delete an object it does not own.
    auto shared = std::shared_ptr<AnimatedEmojiFactory>(&factory, [](AnimatedEmojiFactory*) {});
    bool chatOpen = false;
    MenuEmojiController controller;
    controller.EmojiFactory = shared;
    controller.ChatContext = context;
    controller.IsMember = [](std::int32_t id) { return id == 42 || id == 7; };
    // Captured by reference, so setting chatOpen further down takes effect without assigning the
    // callback again.
    controller.ChatVisible = [&chatOpen] { return chatOpen; };
    const auto emoji = [](std::int32_t user, std::int32_t id) {
        online::PartyChatPayload p;
        p.UserID = user;
        p.Name = "Wren";  // the name a payload carries is not who sent it
        p.EventType = online::ChatEventType::Emoji;
        p.EmojiID = id;
        return p;
    };
    controller.OnSquadChatMessageReceived(emoji(7, 1));
    ASSERT_NE(theirs.CurrentEmoji(), nullptr);
    EXPECT_EQ(mine.CurrentEmoji(), nullptr);
    // A second emoji 0.5 s later replaces the first in the same bubble, which stays open.
    theirs.CurrentEmoji()->Advance(0.5f);
    controller.OnSquadChatMessageReceived(emoji(7, 2));
    EXPECT_EQ(theirs.CurrentEmoji()->ID, 2);
    EXPECT_TRUE(theirs.Open());
    EXPECT_FALSE(theirs.Closing());
    EXPECT_EQ(factory.ActiveEmojis(), 1) << "the first went back";
    // The second emoji plays its own full second; the half second the first had played does not
    // count towards it.
    theirs.CurrentEmoji()->Advance(1.0f);
    theirs.Advance(theirs.CloseTime);
    EXPECT_EQ(factory.ActiveEmojis(), 0) << "the second went back when its bubble closed";

    // Two messages blocked for different reasons: 99 is not a member, while 42 is one but writes
    // when the chat is open.
    controller.OnSquadChatMessageReceived(emoji(99, 1));
    chatOpen = true;
    controller.OnSquadChatMessageReceived(emoji(42, 1));
    EXPECT_EQ(mine.CurrentEmoji(), nullptr);
    EXPECT_EQ(factory.ActiveEmojis(), 0);
}

TEST(ChatContextTest, ABubbleIsFoundByTheFirstThatCarriesTheUserID) {
    auto engine = HeadlessEngine();
    auto& a = engine::GameObject::Create("a").AddComponent<EmojiChatBubble>();
    auto& b = engine::GameObject::Create("b").AddComponent<EmojiChatBubble>();
    auto& c = engine::GameObject::Create("c").AddComponent<EmojiChatBubble>();
    a.InitBubble(7);
    b.InitBubble(9);
    c.InitBubble(9);
    ChatContext context;
    // Two bubbles carry 9, so list order decides: b stands before c and is the one found. Nobody
    // carries 8, which gives null.
    context.MenusChatBubbles = {&a, &b, &c};
    EXPECT_EQ(context.GetChatBubbleByUserID(9), &b);
    EXPECT_EQ(context.GetChatBubbleByUserID(7), &a);
    EXPECT_EQ(context.GetChatBubbleByUserID(8), nullptr);
}

// The shipped emojis: each layout makes an emoji of its id with a picture, and the bubble takes them (the
// pictures themselves are the skin's, drawn in the window tests).
TEST(ShippedEmojiTest, EveryEmojiLayoutMakesAnEmojiWithAPictureThatTheShippedBubbleHolds) {
    auto engine = HeadlessEngine();
    const auto layouts = test::ShippedLayouts();
    const auto factory = MakeEmojiFactory(layouts);
    factory->Initialize();
    EXPECT_EQ(factory->EmojiCount(), static_cast<std::int32_t>(EmojiLayouts.size()));
    // Ids start at one and the list of layouts at zero, so id 1 is named by EmojiLayouts[0] in the
    // failure message.
    for (std::int32_t id = 1; id <= factory->EmojiCount(); ++id) {
        AnimatedEmoji* emoji = factory->SpawnEmoji(id);
        ASSERT_NE(emoji, nullptr) << id;
        EXPECT_EQ(emoji->ID, id);
        EXPECT_NE(emoji->Picture, nullptr) << EmojiLayouts[static_cast<std::size_t>(id) - 1];
    }
    EmojiChatBubble* bubble = factory->SpawnEmojiChatBubble(1);
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->EmojiAnchor, nullptr);
    EXPECT_TRUE(bubble->Bubble != nullptr && bubble->Bubble->ActiveSelf());
    // No fixture tears this factory down, so it is disposed here while the engine still exists.
    factory->Dispose();
}

}  // namespace
}  // namespace skyrend::ui
