// The home screen's event queue against a scripted set of home services: which single event one run
// presents, in the queue's order; the account question and its answers; the deep link one frame after the
// queue reaches it; the tutorial and pop-up gates; the squad requests; and the rating prompt.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "engine/text/TextLayout.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/RecordingLog.h"
#include "ui/overlays/DeepLinks.h"
#include "ui/overlays/MenuEventController.h"

namespace skyrend::ui {
namespace {

// Queries answer from plain fields that a test sets, and actions append a line to Calls. Most
// actions change no other state, so a test that wants an event to count as done must alter the
// field itself before it resumes the queue.
struct Home final : IHomeEvents {
    std::vector<std::string> Calls;
    bool Tutorial = false, TutorialToPlay = false, Popup = false, Box = false;
    bool Viewed = false;
    std::vector<OfferSlot> Slots;
    std::int32_t LastViewed = 0;
    bool AccountService = true, Prompted = false, Signed = false;
    std::optional<PlatformAccount> Account;
    std::optional<AccountStatus> SwitchAnswer = AccountStatus::Existing;
    bool CanReload = true;
    bool InviteFriends = false, PartyResponse = false, Reminder = false;
    std::string History;

    bool TutorialRunning() const override { return Tutorial; }
    // Works once: it swaps "to play" for "running", so TutorialRunning() answers true from then
    // on, as it would after a real start. With nothing to play it returns false and records
    // nothing.
    bool PlayTutorialFor(std::int32_t screen) override {
        if (!TutorialToPlay) return false;
        Calls.push_back("tutorial " + std::to_string(screen));
        TutorialToPlay = false;
        Tutorial = true;
        return true;
    }
    bool PopupOpen() const override { return Popup; }
    bool MessageBoxVisible() const override { return Box; }
    bool StoreViewed() const override { return Viewed; }
    std::vector<OfferSlot> OfferSlots() const override { return Slots; }
    std::int32_t LastViewedOfferBundle() const override { return LastViewed; }
    // Records the slot's index, not its bundle number, and leaves LastViewed as it was.
    void OpenOfferPopup(std::size_t slot) override { Calls.push_back("offer " + std::to_string(slot)); }
    bool HasAccountService() const override { return AccountService; }
    bool HasPromptedPlatformLogin() const override { return Prompted; }
    // Only a found account counts as prompted. Without one the flag stays false and the question
    // remains open for a later arrival.
    std::optional<PlatformAccount> PromptPlatformLogin() override {
        if (Account) Prompted = true;
        return Account;
    }
    bool SignedIn() const override { return Signed; }
    void OpenAccountVerification(const std::string& id) override { Calls.push_back("verify " + id); }
    // Answers inside the call, before it returns, so a test can check what follows the answer
    // right after it presses the button.
    void SwitchAccount(const PlatformAccount& account,
                       std::function<void(std::optional<AccountStatus>)> answered) override {
        Calls.push_back("switch " + account.Alias);
        answered(SwitchAnswer);
    }
    // A refused reload leaves no line in Calls; the false result is the only sign of it, and the
    // controller has to go on with its queue.
    bool ReloadApplication() override {
        if (CanReload) Calls.push_back("reload");
        return CanReload;
    }
    bool NeedInviteFriends() const override { return InviteFriends; }
    void OpenInviteFriends() override { Calls.push_back("invite friends"); }
    bool HasPartyResponse() const override { return PartyResponse; }
    void OpenPartyResponse() override { Calls.push_back("party response"); }
    bool ReminderDue() const override { return Reminder; }
    void ShowReminder() override { Calls.push_back("reminder"); }
    bool PreReleaseBuild() const override { return false; }
    std::string WinLossHistory() const override { return History; }
    void ShowRatingPrompt() override { Calls.push_back("rate"); }
};

// Stands in for the box by keeping the callbacks of the latest Show(). A test answers by calling
// Confirm or Cancel itself, and a second Show() replaces both. Type, labels and the last flag are
// dropped.
struct Player final : app::IMessageBox {
    std::vector<std::string> Boxes;
    app::MessageCallbackHandler Confirm, Cancel;
    void Show(const std::string& title, const std::string& text, app::MessageBoxType,
              std::optional<std::string>, std::optional<std::string>, app::MessageCallbackHandler confirm,
              app::MessageCallbackHandler cancel, bool) override {
        Boxes.push_back(title + ": " + text);
        Confirm = std::move(confirm);
        Cancel = std::move(cancel);
    }
    void Close() override {}
};

// Only OpenScreen() leaves a trace; the searches and requests take their answer callbacks and do
// not call them. The raw pointer leads into Home's Calls, so link actions and home actions share
// one order, and Home must outlive this object's use.
struct LinkServices final : IDeepLinkServices {
    std::vector<std::string>* calls;
    explicit LinkServices(std::vector<std::string>* c) : calls(c) {}
    void SearchProfile(const std::string&, SearchAnswer) override {}
    void SearchClan(const std::string&, SearchAnswer) override {}
    void OpenScreen(LinkTransition, LinkScreen screen, std::optional<std::int32_t>) override {
        // Screens are recorded by number, so Leaderboard appears as "link screen 15" below.
        calls->push_back("link screen " + std::to_string(static_cast<int>(screen)));
    }
    void JoinSquad(const std::string&, Answer) override {}
    void ConnectToServer(const std::string&) override {}
    void ConnectWithCode(const std::string&) override {}
    void RedeemKey(const std::string&, Answer) override {}
    void AcceptFriendCode(const std::string&, Answer) override {}
    void AcceptClanCode(const std::string&, Answer) override {}
    bool OwnsPartnerWeapon() const override { return true; }
    void OpenPartnerPopup() override {}
    void Toast(const std::string&) override {}
    void ShowServerError(int) override {}
};

// The first placeholder receives the account's alias and the second its level, so level 12 gives
// "(level 12)?" at the end.
constexpr const char* Catalogue =
    "@language en\n"
    "kestroid.loginpopup.title = Your account\n"
    "kestroid.loginpopup.existingdescription = Sign in as {[1]} (level {[2]})?\n";

// The controller comes last because its initializer reads the members above it; moved up, it would
// copy pointers that are not yet constructed. The controller and MenuDeepLinks get the same link
// context, so a link that a test leaves in links is seen by both.
struct Queue {
    localization::LocalizationPackage package;
    Loc::PackageScope scope{package};
    bool loaded = package.LoadLanguage(Catalogue, "t").Ok();
    std::shared_ptr<Home> home = std::make_shared<Home>();
    std::shared_ptr<Player> player = std::make_shared<Player>();
    std::shared_ptr<DeepLinkContext> links = std::make_shared<DeepLinkContext>();
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    MenuEventController controller{
        home,
        player,
        links,
        std::make_shared<MenuDeepLinks>(links, std::make_shared<LinkServices>(&home->Calls), player, log),
        log,
        [this] { home->Calls.push_back("finished"); }};
    // Reports a change to the home screen, which starts a run of the queue. The last value is
    // false here; only the rating test passes true.
    void ArriveHome(std::int32_t from = 2) {
        controller.OnMenuChanged({from, MenuEventController::HomeScreen, false});
    }
};

using Slot = IHomeEvents::OfferSlot;

TEST(MenuEventController, OneRunPresentsTheFirstWaitingEventInTheQueuesOrder) {
    const struct {
        const char* name;
        std::function<void(Queue&)> state;
        // The single call expected, or an empty string for none. "finished" is the call made when
        // the queue runs out with nothing presented.
        const char* shown;
    } cases[] = {
        {"nothing waits", [](Queue&) {}, "finished"},
        {"an offer pop-up first",
         [](Queue& q) {
             // Slot 2 is the one to open. Slot 0 differs from it in the first flag and slot 1 in
             // the third, and each difference is enough to be passed over. The invitation waits as
             // well, yet must not show in this run.
             q.home->Slots = {{true, 5, true, true}, {false, 6, false, true}, {false, 7, true, true}};
             q.home->InviteFriends = true;
         },
         "offer 2"},
        {"the offer already viewed: go on in the same run",
         [](Queue& q) {
             // The slot that opened above now carries the bundle number last viewed, 7, so it is
             // passed over without ending the run.
             q.home->Slots = {{false, 7, true, true}};
             q.home->LastViewed = 7;
             q.home->InviteFriends = true;
         },
         "invite friends"},
        {"the store viewed: no offer",
         [](Queue& q) {
             // LastViewed is still 0 here, so only the viewed store can hold back this slot.
             q.home->Viewed = true;
             q.home->Slots = {{false, 7, true, true}};
         },
         "finished"},
        {"invite friends before a deep link",
         [](Queue& q) {
             // Both wait at once, so the result shows their order and not merely that an
             // invitation is presented.
             q.home->InviteFriends = true;
             q.links->HasPendingDeeplink = true;
         },
         "invite friends"},
        {"a squad response", [](Queue& q) { q.home->PartyResponse = true; }, "party response"},
        {"the reminder last", [](Queue& q) { q.home->Reminder = true; }, "reminder"},
        {"a running tutorial holds everything", [](Queue& q) { q.home->Tutorial = true; }, ""},
        {"a tutorial to play plays instead", [](Queue& q) { q.home->TutorialToPlay = true; }, "tutorial 1"},
        {"an open pop-up holds the queue", [](Queue& q) { q.home->Popup = true; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new queue for each row, because the controller and Home both carry state from one run
        // to the next.
        Queue q;
        c.state(q);
        q.ArriveHome();
        // Comparing the whole list proves that one run presents one thing: a second event, or a
        // "finished" after an event, would fail. An empty expected text stands for an empty list.
        EXPECT_EQ(q.home->Calls, (*c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}));
    }
}

TEST(MenuEventController, TheAccountQuestionComesOnceAndItsAnswersLeadOn) {
    {
        SCOPED_TRACE("declined: the next event at once, and the question never again");
        Queue q;
        // The values are the flag that leads to verification, the account's id, its level and its
        // alias. The alias carries tags so that the test can see whether they take effect in the
        // box.
        q.home->Account = IHomeEvents::PlatformAccount{false, "", 12, "<b>Ace</b>"};
        q.home->Reminder = true;
        q.ArriveHome();
        ASSERT_EQ(q.player->Boxes.size(), 1u);
        const std::string& box = q.player->Boxes[0];
        // rfind() from position 0 tests the start of the text. The alias in the middle is not
        // compared, since making its tags inert may change its characters.
        ASSERT_EQ(box.rfind("Your account: Sign in as ", 0), 0u) << box;
        EXPECT_NE(box.find(" (level 12)?"), std::string::npos) << box;
        for (const engine::TextRun& run : engine::RichText::Parse(box, true))
            EXPECT_FALSE(run.bold) << "the alias reaches the box inert as markup: " << box;
        // Declining resumes the queue within the callback, so the reminder is there without a tick
        // or another arrival.
        q.player->Cancel();
        EXPECT_EQ(q.home->Calls, (std::vector<std::string>{"reminder"}));
        // Home reports the login as prompted by now, so a second arrival must add no box although
        // the account is still there.
        q.ArriveHome();
        EXPECT_EQ(q.player->Boxes.size(), 1u);
    }
    {
        SCOPED_TRACE("an offer first: the question is skipped for the run");
        Queue q;
        q.home->Account = IHomeEvents::PlatformAccount{false, "", 12, "Ace"};
        q.home->Slots = {{false, 7, true, true}};
        q.ArriveHome();
        // Home does not mark the offer as viewed by itself. Without this line the closing menu
        // would find the same offer waiting again.
        q.home->LastViewed = 7;
        // Closing the pop-up continues the run that opened it and does not start a new one. The
        // account question lies behind that point, so the run ends in "finished" with no box.
        q.controller.OnOtherMenuClosed();
        EXPECT_TRUE(q.player->Boxes.empty());
        EXPECT_EQ(q.home->Calls, (std::vector<std::string>{"offer 0", "finished"}));
    }
    // A reload ends the matter, so no "finished" follows it. Where none can be made the queue goes
    // on instead. The Current row allows a reload and expects none, which shows that this answer
    // does not ask for it.
    const struct {
        std::optional<AccountStatus> answer;
        bool canReload;
        std::vector<std::string> calls;
    } switches[] = {
        {AccountStatus::Existing, true, {"switch Ace", "reload"}},
        {AccountStatus::Register, false, {"switch Ace", "finished"}},
        {AccountStatus::Current, true, {"switch Ace", "finished"}},
    };
    for (const auto& s : switches) {
        Queue q;
        q.home->Account = IHomeEvents::PlatformAccount{false, "", 12, "Ace"};
        q.home->SwitchAnswer = s.answer;
        q.home->CanReload = s.canReload;
        q.ArriveHome();
        q.player->Confirm();
        EXPECT_EQ(q.home->Calls, s.calls);
    }
    Queue failed;
    // With the first flag set, confirming opens the verification for id "P-1" in place of a
    // switch. The queue stays put behind that screen, so "finished" is not recorded.
    failed.home->Account = IHomeEvents::PlatformAccount{true, "P-1", 12, ""};
    failed.ArriveHome();
    failed.player->Confirm();
    EXPECT_EQ(failed.home->Calls, (std::vector<std::string>{"verify P-1"}));
}

TEST(MenuEventController, ADeepLinkRunsOneFrameAfterTheQueueReachesItAndTheQueueGoesOn) {
    Queue q;
    // Invitation, link and squad response all wait at the same time, so the three calls at the end
    // show the whole order.
    q.links->Screen = ScreenDeepLink{LinkScreen::Leaderboard, LinkTransition::Push, {}};
    q.links->HasPendingDeeplink = true;
    q.home->PartyResponse = true;
    q.home->InviteFriends = true;
    q.ArriveHome();
    EXPECT_EQ(q.home->Calls, (std::vector<std::string>{"invite friends"}));
    // Home keeps the invitation due until a test clears it; left set, it could be presented again
    // when the queue resumes.
    q.home->InviteFriends = false;
    q.controller.OnOtherMenuClosed();
    // The closed menu lets the queue reach the link, and this tick carries it out. The squad
    // response follows in the same tick, with no further menu change.
    q.controller.Tick();
    EXPECT_EQ(q.home->Calls,
              (std::vector<std::string>{"invite friends", "link screen 15", "party response"}));
    q.controller.Tick();
    EXPECT_EQ(q.home->Calls.size(), 3u) << "carried out once";
}

TEST(MenuEventController, SquadRequestsWaitForAFreeHomeScreenAndRatingsFollowGoodStreaks) {
    Queue q;
    q.ArriveHome();
    // Arriving with nothing waiting records "finished"; it is cleared so that the checks below see
    // only what the requests cause.
    q.home->Calls.clear();
    q.home->Box = true;
    q.controller.OnPartyRequestReceived();
    EXPECT_TRUE(q.home->Calls.empty()) << "not over the message box";
    q.home->Box = false;
    // The request that came under the message box is not replayed when the box goes away; a new
    // one opens the pop-up. PartyResponse stays false throughout, so the request alone is the
    // cause.
    q.controller.OnPartyRequestReceived();
    EXPECT_EQ(q.home->Calls, (std::vector<std::string>{"party response"}));

    // Both histories hold three wins and one loss. Only "WWWL", with its three wins in a row,
    // brings the prompt; in "WWLW" the loss breaks the streak.
    for (const auto& [history, rated] : {std::pair{"WWLW", false}, std::pair{"WWWL", true}}) {
        Queue r;
        r.home->History = history;
        r.controller.ProcessRateBoxEvents(
            {MenuEventController::EndRoundRewardsScreen, MenuEventController::HomeScreen, false});
        // The comparison is made first and its bool checked against the expected one, so the same
        // line covers both outcomes.
        EXPECT_EQ(r.home->Calls == std::vector<std::string>{"rate"}, rated) << history;
    }
    Queue unlock;
    // The history is empty here, so no streak can be the reason: the true in the last place is
    // enough for the prompt.
    unlock.controller.ProcessRateBoxEvents({35, 2, true});
    EXPECT_EQ(unlock.home->Calls, (std::vector<std::string>{"rate"}));
}

}  // namespace
}  // namespace skyrend::ui
