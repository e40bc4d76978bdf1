/*
 * Fires emoji messages at the controller and inspects the bubble that appears on the sender's
 * pawn. The Senders lookup turns a message into a game object, or null when nothing may be shown,
 * and the emoji id picks a word or a picture. The fixture swaps in a lookup driven by a flag, so
 * the bubble is tested apart from the question of who can be seen. The real lookup is then tested
 * alone against a fake client. Time passes only when a test steps the headless engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "game/entities/PawnEntity.h"
#include "game/netstate/PawnEntityNetState.h"
#include "hud/overlays/EmojiBubble.h"
#include "hud/state/HudStateTestSupport.h"
#include "presentation/pawns/PawnFacade.h"
#include "support/online/FakeClientService.h"

#include "../../presentation/world/ClientMatch.h"

namespace skyrend::hud {
namespace {

constexpr float Dt = 0.1f;

// An emoji relayed by the server pops up over its sender's pilot, in one bubble kept with the pawn.
class AnimatedEmojiControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The inputs are set before Initialize, which takes no arguments and so relies on what the
        // fields already hold. The lookup reads the visible flag when called, so a test can hide
        // the sender between two messages.
        controller.EmojiMessageReceived = received;
        controller.GameSettings = settings;
        controller.Senders = [this](const online::EmojiMessageReceivedInfo&) {
            return visible ? &pawn : nullptr;
        };
        controller.Initialize();
    }
    void TearDown() override { controller.Dispose(); }

    void Send(std::uint16_t emoji) {
        online::EmojiMessageReceivedInfo info;
        info.PlayerID = 3;
        info.EmojiID = emoji;
        received->Fire(info);
    }
    void Frames(float seconds) {
        // The margin absorbs the rounding that builds up when 0.1 is added repeatedly: 2.0 seconds
        // gives 20 steps, not 21.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Dt) engine->Step(Dt);
    }
    EmojiChatBubble* Bubble() const {
        return dynamic_cast<EmojiChatBubble*>(presentation::EmojiBubbleOn(pawn));
    }
    bool Shown() const { return Bubble() != nullptr && Bubble()->Bubble->ActiveSelf(); }

    // Members are built in declaration order, so the engine exists before the pawn is created and
    // is destroyed after the controller.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<online::EmojiMessageReceivedSignal> received =
        std::make_shared<online::EmojiMessageReceivedSignal>();
    std::shared_ptr<app::GameSettings> settings = std::make_shared<app::GameSettings>();
    engine::GameObject& pawn = engine::GameObject::Create("pawn");
    bool visible = true;
    AnimatedEmojiController controller;
};

TEST_F(AnimatedEmojiControllerTest, APickedEmojiShowsOverTheSendersPilotAndAReplyReplacesItInTheSameBubble) {
    Send(2);
    ASSERT_NE(Bubble(), nullptr);
    EXPECT_EQ(&Bubble()->GetTransform().GetParent()->GetGameObject(), &pawn) << "it rides with the pawn";
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Bubble()->Label->GetText(), "WOW");
    EXPECT_EQ(Bubble()->Emoji(), 2);

    EmojiChatBubble* first = Bubble();
    // Using up 2 seconds before the reply gives the timer check its meaning: at the later Shown()
    // check 4 seconds have passed since the first emoji but 2 since the second. Another 1.5 closes
    // the bubble, so an emoji lasts between 2 and 3.5 seconds, and a timer left running from the
    // first would have closed it too early.
    Frames(2.0f);
    Send(4);
    EXPECT_EQ(Bubble(), first) << "the pawn keeps its bubble";
    EXPECT_EQ(Bubble()->Label->GetText(), "NICE");
    Frames(2.0f);
    EXPECT_TRUE(Shown()) << "a new emoji stays its full time";
    Frames(1.5f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Bubble()->Emoji(), std::nullopt);
}

TEST_F(AnimatedEmojiControllerTest, AnEmojiWithAPictureShowsItInPlaceOfItsWord) {
    const auto picture = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4});
    // Id 2 has a word as well (WOW above), so this shows that a picture wins over the word.
    controller.Pictures = [picture](std::int32_t id) { return id == 2 ? picture : nullptr; };
    Send(2);
    ASSERT_NE(Bubble(), nullptr);
    ASSERT_NE(Bubble()->Picture, nullptr);
    EXPECT_EQ(Bubble()->Picture->sprite, picture);
    EXPECT_TRUE(Bubble()->Picture->GetGameObject().ActiveSelf());
    EXPECT_EQ(Bubble()->Label->GetText(), "");
    Send(4);  // no picture: the word
    // The picture object still exists but is switched off; left on, it would be drawn together
    // with the word.
    EXPECT_FALSE(Bubble()->Picture->GetGameObject().ActiveSelf());
    EXPECT_EQ(Bubble()->Label->GetText(), "NICE");
}

TEST_F(AnimatedEmojiControllerTest, AnUnknownEmojiClosesTheBubbleAndAnUnseenSenderGetsNone) {
    Send(1);
    ASSERT_TRUE(Shown());
    Send(9);
    EXPECT_FALSE(Shown());

    visible = false;  // dead, ghosted, or no longer the sender's pawn
    Send(1);
    EXPECT_FALSE(Shown());
}

// The running game's lookup: the sender's listed pawn lends its object while it shows the sender's live,
// visible pilot.
TEST(ClientEmojiSendersTest, TheSendersLivePawnLendsItsObject) {
    presentation::test::ClientMatch match;  // outlives the engine and the facade with it
    auto engine = test::MakeHeadlessEngine();
    game::PlayerEntity& sender = match.AddPlayer(3, game::GameTeam::Team1);
    game::PlayerEntity& other = match.AddPlayer(4, game::GameTeam::Team2);
    game::PawnEntity& pawn = match.Add<game::PawnEntity>();
    auto& facade = engine::GameObject::Create("pawn").AddComponent<presentation::PawnFacade>();
    facade.SetEntity(pawn);
    online::test::FakeClientPawn outsideTheScene;
    auto client = std::make_shared<online::test::FakeClientService>();
    client->PawnFacadeList = {{&pawn, &facade}};
    // Made before the loop while the client changes inside it, so the lookup has to read the
    // client at each call instead of keeping what it saw here.
    const EmojiSenderLookup senders = ClientEmojiSenders(client);

    struct Case {
        const char* Name;
        std::uint16_t Health;
        bool Ghosted;
        game::PlayerEntity* Sender;
        online::IClientPawn* Pawn;
        bool Shown;
    };
    // Every rejected row changes one input of the accepted first row, so a wrong result points at
    // a single condition.
    const Case cases[] = {
        {"the sender's live pilot", 100, false, &sender, &facade, true},
        {"a dead pilot", 0, false, &sender, &facade, false},
        {"a ghosted pilot", 100, true, &sender, &facade, false},
        {"no longer the sender's pilot", 100, false, &other, &facade, false},
        {"a pawn outside the scene", 100, false, &sender, &outsideTheScene, false},
        {"no pawn", 100, false, &sender, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        game::PawnEntityNetState state;
        state.OwnerID = 3;
        state.Health = c.Health;
        state.MaxHealth = 100;
        state.IsGhosted = c.Ghosted;
        pawn.SetState(state, 0.0);
        client->PawnFacadeOfPlayer = {{3, c.Pawn}};
        online::EmojiMessageReceivedInfo info;
        info.PlayerID = 3;
        // For the row with the other player, PlayerID and the pawn's OwnerID both stay 3 and only
        // this pointer names player 4; that mismatch alone must give null.
        info.Player = c.Sender;
        info.EmojiID = 1;
        EXPECT_EQ(senders(info), c.Shown ? &facade.GetGameObject() : nullptr);
    }
}

TEST(EmojiLabelTest, ThePickersFourEmojisHaveTheirWordsAndNoOtherIdHasOne) {
    // 1 and 4 are the ends of the valid range, 0 and 5 the first ids outside it.
    EXPECT_EQ(EmojiLabel(1), "GG");
    EXPECT_EQ(EmojiLabel(4), "NICE");
    EXPECT_EQ(EmojiLabel(0), std::nullopt);
    EXPECT_EQ(EmojiLabel(5), std::nullopt);
}

}  // namespace
}  // namespace skyrend::hud
