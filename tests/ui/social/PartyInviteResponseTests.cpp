// The squad response pop-up of the composed menus: a squad invite arriving on the home screen opens it
// through the home event queue; its answers go to a local HTTP server with recorded replies.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/audio/MusicSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SquadPayloads.h"
#include "online/party/PartyService.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/PartyInviteResponse.h"

#include "../progression/ProgressionTestSupport.h"
#include "SquadTestSupport.h"

namespace skyrend::ui {
namespace {

using data::test::CannedReply;

// Runs the composed menus against the local server and counts what the pop-up sends. Since a
// pop-up gets its client in Shown, a test has to call that before it answers an invite.
class ComposedPartyResponse : public test::ComposedRoadTest {
protected:
    void SetUp() override {
        // The start screen is read when the menus load, so it is chosen before the scene is. The
        // frames after that let the home screen settle before any invite is delivered.
        _project.Get<app::StartScreenContext>()->StartScreen = ScreenId::Home;
        LoadMenusScene();
        for (int i = 0; i < 30; ++i) Frame();
        Connect();
        server.Route("POST", backend->Versioned("/api/party/reject-invite"),
                     CannedReply{200, R"({"success": true, "data": {}})"});
        party = _project.Get<online::PartyService>();
        ASSERT_NE(party, nullptr);
    }

    // An invite from user 31 to squad "s-1", as the notification service delivers it.
    void Invited() { test::DeliverSquadInvite(_project, "<i>Kite</i>"); }
    // Returns null if the overlays are missing, no menu is open or the open one is of another
    // type. It also points the pop-up it finds at the local server's client, so that its answers
    // can be counted.
    PartyInviteResponseMenu* Shown() const {
        const auto overlays = _project.Get<OverlayLayer>();
        OtherMenu* open = overlays && overlays->Menus != nullptr ? overlays->Menus->OpenMenu() : nullptr;
        auto* popup = dynamic_cast<PartyInviteResponseMenu*>(open);
        if (popup != nullptr && backend) popup->ClientApiService = backend->client;
        return popup;
    }
    int Rejects() const {
        int count = 0;
        // Counted by path, so other requests to the same server do not disturb the result.
        for (const auto& request : server.Requests())
            count += request.Path == backend->Versioned("/api/party/reject-invite") ? 1 : 0;
        return count;
    }

    std::shared_ptr<online::PartyService> party;
};

TEST_F(ComposedPartyResponse, AnInviteOnTheHomeScreenOpensThePopupAndOneRejectIsSentWhateverCloses) {
    Invited();
    Frame();
    PartyInviteResponseMenu* popup = Shown();
    ASSERT_NE(popup, nullptr) << "the home event queue opens it";
    EXPECT_FALSE(popup->IsJoinRequest());
    EXPECT_EQ(popup->DisplayedUserID(), 31);
    // The pop-up takes the invite out of the party service when it opens, so the queue cannot
    // offer the same one twice.
    EXPECT_FALSE(party->IncomingPartyInvite().has_value()) << "taken to be answered";

    ASSERT_NE(popup->_rejectButton, nullptr);
    popup->_rejectButton->onClick.Invoke();  // reject, then the close hook
    ASSERT_TRUE(FrameUntil([&] { return Rejects() == 1; }));
    // Zero or one reject would look alike if read too early; these frames give a second request
    // time to arrive before the count is checked again.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Rejects(), 1) << "the close after the reject sends nothing more";
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(ComposedPartyResponse, LeavingTheHomeScreenGivesTheInviteBackUnansweredAndItIsOfferedAgain) {
    Invited();
    Frame();
    PartyInviteResponseMenu* popup = Shown();
    ASSERT_NE(popup, nullptr);
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, ScreenId::Armory,
                                                       nullptr);
    ASSERT_TRUE(FrameUntil([&] { return Controller()->CurrentScreen() == ScreenId::Armory; }));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Rejects(), 0);
    // The pop-up closed without an answer, so the invite it had taken is back in the service,
    // still for squad "s-1".
    ASSERT_TRUE(party->IncomingPartyInvite().has_value());
    EXPECT_EQ(party->IncomingPartyInvite()->PartyID, "s-1");
}

TEST_F(ComposedPartyResponse, AnAcceptedInviteIsNeverRejectedAndAWithdrawnOneShowsItsReason) {
    Invited();
    Frame();
    PartyInviteResponseMenu* popup = Shown();
    ASSERT_NE(popup, nullptr);
    bool accepted = false;
    struct Heard {
        bool* flag;
        void On() { *flag = true; }
    } heard{&accepted};
    // Held in a local so that unregistering does not go through the pop-up after it has been
    // closed. The listener is a local too and must be unregistered before it goes out of scope.
    const auto signal = popup->InviteAccepted;
    ASSERT_NE(signal, nullptr);
    signal->Register(&heard, &Heard::On);
    popup->Accept();
    // Closing is what sends a reject for an unanswered invite. After Accept it must send none.
    popup->Close();
    for (int i = 0; i < 10; ++i) Frame();
    signal->UnRegister(&heard, &Heard::On);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Rejects(), 0);

    Invited();
    Frame();
    // Fetched again, because the earlier pointer belongs to the pop-up that was closed.
    popup = Shown();
    ASSERT_NE(popup, nullptr);
    data::PartyInviteCancelledData cancelled;
    // The same squad as the invite on show, so the cancellation applies to this pop-up and closes
    // it.
    cancelled.Party = "s-1";
    cancelled.Reason = "party.invitecancelled";
    _project.Get<data::RTNEventReceivedSignal>()->Fire("cancel-party-invite", cancelled);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(ToastText().empty());
    EXPECT_EQ(Rejects(), 0) << "a withdrawn invite is not refused";
}

}  // namespace
}  // namespace skyrend::ui
