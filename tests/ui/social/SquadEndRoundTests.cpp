// The squad and the emojis on the end-of-round rewards screen as the game composes it: a squad invite that
// arrives during the reveal opens the response pop-up once the reveal is over (accepting it leaves as exit
// does, refusing it brings the continue buttons); the emojis the match's server relays play on their senders'
// opt-in rows (only where the server's user id of the sender is the row's), each going back to its pool once;
// the screen's emoji picker sends its emojis to the match.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SquadPayloads.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "online/client/GameSignals.h"
#include "online/client/RoundEndStats.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/endround/OptIn.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/PartyInviteResponse.h"

#include "../progression/ProgressionTestSupport.h"
#include "SquadTestSupport.h"

namespace skyrend::ui {
namespace {

class ComposedEndRoundSquad : public test::ComposedRoadTest {
protected:
    EndRoundRewardsMenu* OpenRewards(bool withResults) {
        if (withResults) {
            const auto cache = _project.Get<data::PlayerCache>();
            if (!cache->UserData) cache->UserData = std::make_shared<data::UserData>();
            if (!cache->UserData->Profile) cache->UserData->Profile = std::make_shared<data::ProfileData>();
            cache->UserData->Profile->LevelID = 1;
            const auto stats = _project.Get<online::RoundEndStats>();
            *stats = {};
            stats->RoundResult = online::RoundResult::Won;
            stats->ValorDelta = 10;
            stats->PreviousLevelID = 1;
        }
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        for (int i = 0; i < 10; ++i) Frame();
        auto* screen =
            dynamic_cast<EndRoundRewardsMenu*>(Controller()->GetMenuById(ScreenId::EndRoundRewards));
        if (screen == nullptr) return nullptr;
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::EndRoundRewards, nullptr);
        Frame();
        return screen;
    }
    // An invite from user 31 to squad "s-1", as the notification service delivers it.
    void Invited() { test::DeliverSquadInvite(_project, "Kite"); }
    PartyInviteResponseMenu* Response() const {
        const auto overlays = _project.Get<OverlayLayer>();
        return dynamic_cast<PartyInviteResponseMenu*>(
            overlays && overlays->Menus != nullptr ? overlays->Menus->OpenMenu() : nullptr);
    }
    // As the server relays it: the player id the message names, the sender's user id (player id + 100 here).
    static online::EmojiMessageReceivedInfo Emoji(std::uint16_t playerID, std::uint16_t emojiID,
                                                  std::int32_t senderUserID = 0) {
        online::EmojiMessageReceivedInfo info;
        info.PlayerID = playerID;
        info.EmojiID = emojiID;
        info.UserID = senderUserID != 0 ? senderUserID : playerID + 100;
        info.Alias = "someone";
        return info;
    }
};

TEST_F(ComposedEndRoundSquad, AnInviteDuringTheRevealIsOfferedAfterItAndAcceptingItLeavesAsExitDoes) {
    EndRoundRewardsMenu* screen = OpenRewards(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->HasRoundResults());
    Invited();
    Frame();
    EXPECT_EQ(Response(), nullptr) << "not over the reveal";
    ASSERT_TRUE(FrameUntil([&] { return Response() != nullptr; }));
    EXPECT_FALSE(screen->WaitingForUserInput()) << "the continue buttons wait for the answer";
    PartyInviteResponseMenu* popup = Response();
    popup->Accept();
    popup->Close();
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Home; }));
    EXPECT_TRUE(screen->AcceptedPartyInvite());
    EXPECT_FALSE(FindUiNode(screen->GetGameObject(), "Tray/Buttons")->ActiveSelf())
        << "the continue buttons never came in";
}

TEST_F(ComposedEndRoundSquad, ARefusedInviteBringsTheContinueButtonsAndALaterOneIsOfferedAtOnce) {
    Connect();
    server.Route("POST", backend->Versioned("/api/party/reject-invite"),
                 test::Json(200, R"({"success": true, "data": {}})"));
    EndRoundRewardsMenu* screen = OpenRewards(true);
    ASSERT_NE(screen, nullptr);
    Invited();
    ASSERT_TRUE(FrameUntil([&] { return Response() != nullptr; }));
    PartyInviteResponseMenu* popup = Response();
    popup->ClientApiService = backend->client;
    popup->_rejectButton->onClick.Invoke();
    ASSERT_TRUE(FrameUntil([&] { return screen->WaitingForUserInput(); }));
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::EndRoundRewards);
    EXPECT_EQ(Response(), nullptr);
    EXPECT_FALSE(screen->AcceptedPartyInvite());

    Invited();
    ASSERT_TRUE(FrameUntil([&] { return Response() != nullptr; })) << "offered while the buttons wait";
}

TEST_F(ComposedEndRoundSquad, RelayedEmojisPlayOnTheSendersRowAndEachGoesBackToItsPoolOnce) {
    EndRoundRewardsMenu* screen = OpenRewards(false);
    ASSERT_NE(screen, nullptr);
    OptInView* view = screen->_optInView;
    ASSERT_NE(view, nullptr);
    OptInPlayerData mate, me;
    mate.PlayerID = 3;
    mate.UserID = 103;
    mate.Name = "Kite";
    me.PlayerID = 5;
    me.UserID = 105;
    me.Name = "Me";
    view->Populate({mate, me});
    const std::shared_ptr<AnimatedEmojiFactory> factory = view->EmojiFactory;
    ASSERT_NE(factory, nullptr) << "the menus' emoji pools";
    ASSERT_EQ(view->Rows().size(), 2u);
    EmojiChatBubble* bubble = view->Rows()[0]->ChatBubble();
    ASSERT_NE(bubble, nullptr);
    const int before = factory->ActiveEmojis();

    const auto relayed = _project.Get<online::EmojiMessageReceivedSignal>();
    relayed->Fire(Emoji(3, 2));
    ASSERT_NE(bubble->CurrentEmoji(), nullptr);
    EXPECT_EQ(bubble->CurrentEmoji()->ID, 2);
    EXPECT_TRUE(bubble->Open());
    for (int i = 0; i < 30; ++i) Frame();  // half a second later, the same sender again
    relayed->Fire(Emoji(3, 1));
    EXPECT_EQ(bubble->CurrentEmoji()->ID, 1);
    EXPECT_TRUE(bubble->Open());
    EXPECT_FALSE(bubble->Closing()) << "one bubble, not closed in between";
    EXPECT_EQ(factory->ActiveEmojis(), before + 1) << "the first went back";
    relayed->Fire(Emoji(9, 2));       // no row
    relayed->Fire(Emoji(5, 2, 103));  // the mate naming my player id: plays nowhere
    relayed->Fire(Emoji(5, 7));       // no such emoji
    EXPECT_EQ(factory->ActiveEmojis(), before + 1);
    EXPECT_EQ(view->Rows()[1]->ChatBubble()->CurrentEmoji(), nullptr);

    // Played out and closed: back in its pool.
    ASSERT_TRUE(FrameUntil([&] { return !bubble->Open(); }));
    EXPECT_EQ(factory->ActiveEmojis(), before);

    // A row that goes gives its emoji back first; the emoji lives on in its pool.
    relayed->Fire(Emoji(3, 4));
    AnimatedEmoji* held = bubble->CurrentEmoji();
    ASSERT_NE(held, nullptr);
    view->Populate({me});
    Frame();
    EXPECT_EQ(factory->ActiveEmojis(), before);
    EXPECT_TRUE(engine::IsAlive(held));
}

TEST_F(ComposedEndRoundSquad, TheEmojiPickerSendsItsEmojiToTheMatchAndIsClosedOnceTheServerIsGone) {
    EndRoundRewardsMenu* screen = OpenRewards(false);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->_emojiMenuButton, nullptr);
    ASSERT_EQ(screen->_emojiButtons.size(), 4u);
    test::SentEmojis sent(_project);
    EXPECT_FALSE(screen->_emojiMenu->ActiveSelf());
    screen->_emojiMenuButton->onClick.Invoke();
    EXPECT_TRUE(screen->_emojiMenu->ActiveSelf());
    screen->_emojiButtons[2]->onClick.Invoke();
    EXPECT_EQ(sent.Ids, (std::vector<std::int32_t>{3}));
    EXPECT_FALSE(screen->_emojiMenu->ActiveSelf());

    screen->OnDisconnected();
    EXPECT_FALSE(screen->_emojiMenuButton->interactable());
}

}  // namespace
}  // namespace skyrend::ui
