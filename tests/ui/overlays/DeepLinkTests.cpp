// Deep links: what the parser accepts and refuses (strict codes; logs naming the kind, never the codes), and
// the dispatch of a pending link: each acting link waits for the player's confirmation naming what it acts
// on, a declined one does nothing, answers are reported, and every record is cleared once carried out.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "support/RecordingLog.h"
#include "ui/overlays/DeepLinks.h"

namespace skyrend::ui {
namespace {

using test::RecordingLog;

// A parser with a context and log of its own, so each link starts with nothing stored. The parser
// is built from the other two and must stay below them.
struct Parsed {
    std::shared_ptr<DeepLinkContext> context = std::make_shared<DeepLinkContext>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    DeepLinkParser parser{context, log, "links.skyrend.test", "skyrend"};
};

// Flattens the stored records into one line for comparison; an empty string means that none is
// set. HasPendingDeeplink, OpenPartnerPopup and a game link's server are not included, so tests
// that care about the first two check them separately.
std::string Describe(const DeepLinkContext& c) {
    std::string out;
    // Written as screen number, slash, transition number, then the context if there is one: a
    // profile link gives "screen 5/2 ace_pilot", the store just "screen 3/2".
    if (c.Screen) {
        out += "screen " + std::to_string(static_cast<int>(c.Screen->ID)) + "/" +
               std::to_string(static_cast<int>(c.Screen->TransitionType));
        if (c.Screen->Context) out += " " + *c.Screen->Context;
    }
    if (c.JoinParty) out += "squad " + c.JoinParty->InviteCode;
    if (c.Game) out += "play " + c.Game->SessionCode;
    if (c.AcceptCode)
        out += (c.AcceptCode->Type == AcceptCodeType::Friend ? "friend " : "clan ") + c.AcceptCode->Code;
    if (c.RedeemKey) out += "redeem " + c.RedeemKey->Key;
    return out;
}

// Shows the stored form of each kind as well as its record. Squad, play, friend and clan codes
// come out in capitals ("ab12CD" as "AB12CD"), while keys and names come out in small letters
// ("Gift-2027" as "gift-2027"). An empty record marks a link that must be refused.
TEST(DeepLinkParser, RecognisedLinksFillTheirRecord) {
    const struct {
        const char* link;
        const char* record;
    } cases[] = {
        {"skyrend://squad/ab12CD", "squad AB12CD"},
        {"https://links.skyrend.test/play/%23X", ""},  // '%' is no code character
        {"https://links.skyrend.test/play/#r00m7", "play R00M7"},
        {"skyrend://friendcode/f00d", "friend F00D"},
        {"skyrend://clancode/c1an", "clan C1AN"},
        {"skyrend://redeem/Gift-2027", "redeem gift-2027"},
        {"skyrend://profile/Ace_Pilot", "screen 5/2 ace_pilot"},
        {"skyrend://clan/Sky Wolves", "screen 26/2 sky wolves"},
        {"skyrend://weaponselection", "screen 2/2"},
        {"skyrend://leaderboard", "screen 15/0"},
        {"skyrend://store", "screen 3/2"},
        {"https://links.skyrend.test/open?squad=QW3&x=y", "squad QW3"},
    };
    for (const auto& c : cases) {
        Parsed p;
        const bool stored = p.parser.ProcessDeepLink(c.link);
        EXPECT_EQ(Describe(*p.context), c.record) << c.link;
        // The return value, the record and the pending flag have to agree: a non-empty expectation
        // means stored and pending, an empty one means neither.
        EXPECT_EQ(stored, *c.record != '\0') << c.link;
        EXPECT_EQ(p.context->HasPendingDeeplink, stored) << c.link;
    }
}

TEST(DeepLinkParser, MalformedCodesAreRefusedAndTheLogNamesOnlyTheKind) {
    // One character over the limit, the shortest code that is refused for its length.
    const std::string longCode(DeepLinkRules::MaxCodeLength + 1, 'A');
    const struct {
        std::string link;
        const char* warning;
    } cases[] = {
        {"skyrend://squad/AB;DROP", "Deep link refused (squad): bad code"},
        {"skyrend://squad/" + longCode, "Deep link refused (squad): bad code"},
        {"skyrend://squad", "Deep link refused (squad): missing code"},
        {"skyrend://friendcode/a%20b", "Deep link refused (friendcode): bad code"},
        {"skyrend://play/#", "Deep link refused (play): bad code"},
        {"skyrend://redeem/k$y", "Deep link refused (redeem): bad key"},
        {"skyrend://profile/<b>x</b>", "Deep link refused (profile): bad name"},
        {"skyrend://selfdestruct/now", "Deep link refused (unknown): unrecognised kind"},
        {"other://squad/AB12", "Deep link refused (unknown): not a link of this application"},
        {"skyrend://squad/" + std::string(DeepLinkRules::MaxLinkLength, 'A'),
         "Deep link refused (unknown): too long"},
    };
    for (const auto& c : cases) {
        Parsed p;
        EXPECT_FALSE(p.parser.ProcessDeepLink(c.link)) << c.link;
        EXPECT_FALSE(p.context->HasPendingDeeplink) << c.link;
        EXPECT_EQ(Describe(*p.context), "") << c.link;
        // Compares the whole log, so a refusal writes exactly one line. The over-long link is
        // reported as "unknown" although it begins with squad, because its length is refused
        // before its kind is reported.
        EXPECT_EQ(p.log->Texts(), (std::vector<std::string>{c.warning})) << c.link;
    }
    // The link itself is well formed, so the gameplay flag is what gets it refused.
    Parsed during;
    EXPECT_FALSE(during.parser.ProcessDeepLink("skyrend://squad/AB12", /*inGameplay=*/true));
    EXPECT_FALSE(during.context->HasPendingDeeplink) << "ignored during a match";
}

// Records what the services were asked, answering each request as the case says.
struct Services final : IDeepLinkServices {
    // One line per request in the order made, with its argument, such as "search user ace"
    // followed by "open 5 77".
    std::vector<std::string> Calls;
    // One switch for the join, redeem and accept answers. The searches do not look at it; they
    // answer with Found.
    bool Succeed = true;
    // The id both searches report; resetting it plays a search that found nobody.
    std::optional<std::int32_t> Found = 77;

    void SearchProfile(const std::string& alias, SearchAnswer answer) override {
        Calls.push_back("search user " + alias);
        // Answers before returning, as the other requests here do, so a whole dispatch finishes
        // inside ProcessDeepLink and the tests need no waiting.
        answer(Found, std::nullopt);
    }
    void SearchClan(const std::string& name, SearchAnswer answer) override {
        Calls.push_back("search clan " + name);
        answer(Found, std::nullopt);
    }
    void OpenScreen(LinkTransition, LinkScreen screen, std::optional<std::int32_t> id) override {
        Calls.push_back("open " + std::to_string(static_cast<int>(screen)) +
                        (id ? " " + std::to_string(*id) : ""));
    }
    void JoinSquad(const std::string& code, Answer answer) override {
        Calls.push_back("join " + code);
        // The text has two meanings: on success the name that goes into "Joined Nova's squad", on
        // failure the reason that is shown as it stands.
        answer(Succeed, Succeed ? "Nova" : "Squad is full");
    }
    void ConnectToServer(const std::string& id) override { Calls.push_back("connect server " + id); }
    void ConnectWithCode(const std::string& code) override { Calls.push_back("connect code " + code); }
    void RedeemKey(const std::string& key, Answer answer) override {
        Calls.push_back("redeem " + key);
        // The same text is passed either way. It must not surface on success, where the toast
        // reads "Key redeemed", and appears in the failure box otherwise.
        answer(Succeed, "api.keyused");
    }
    void AcceptFriendCode(const std::string& code, Answer answer) override {
        Calls.push_back("accept friend " + code);
        answer(Succeed, "Code expired");
    }
    void AcceptClanCode(const std::string& code, Answer answer) override {
        Calls.push_back("accept clan " + code);
        answer(Succeed, "Code expired");
    }
    bool OwnsPartnerWeapon() const override { return false; }
    void OpenPartnerPopup() override { Calls.push_back("partner popup"); }
    void Toast(const std::string& text) override { Calls.push_back("toast " + text); }
    void ShowServerError(int status) override { Calls.push_back("server error " + std::to_string(status)); }
};

// The player's answers, in order: each shown box is recorded by its title and text and answered.
struct Player final : app::IMessageBox {
    // Used up from the front, one per box. Once the list is empty each further box is confirmed,
    // which is how the failure box of the refused key gets its answer.
    std::vector<bool> Answers;
    std::vector<std::string> Boxes;
    void Show(const std::string& title, const std::string& text, app::MessageBoxType,
              std::optional<std::string>, std::optional<std::string>, app::MessageCallbackHandler confirm,
              app::MessageCallbackHandler cancel, bool) override {
        Boxes.push_back(title + ": " + text);
        const bool yes = Answers.empty() || Answers.front();
        // The answer is removed before a handler runs, because a handler may show the next box
        // from inside this call. With {false, true}, declining the squad leads on to the friend
        // code box, which must find true at the front and not the used false.
        if (!Answers.empty()) Answers.erase(Answers.begin());
        if (yes && confirm) confirm();
        // A refusal has to be passed on as well: the dispatch still has to finish and report
        // completion after a declined box.
        if (!yes && cancel) cancel();
    }
    void Close() override {}
};

// Runs each link through a fresh dispatch and compares the boxes shown and the services called,
// both as complete ordered lists. An unexpected question or an extra call therefore fails as
// surely as a missing one.
TEST(MenuDeepLinks, EachLinkActsOnlyAfterAConfirmationNamingItAndIsClearedOnceCarriedOut) {
    const struct {
        const char* name;
        std::function<void(DeepLinkContext&)> link;
        // Given to the boxes in order, and left empty where no question is expected.
        std::vector<bool> answers;
        // Whether the services accept the request; the declined cases never get that far.
        bool succeed;
        std::vector<std::string> boxes;
        std::vector<std::string> calls;
    } cases[] = {
        {"squad, confirmed",
         [](DeepLinkContext& c) { c.JoinParty = JoinPartyDeepLink{"AB12"}; },
         {true},
         true,
         {"Join squad: Join the squad with the invite code AB12?"},
         {"join AB12", "toast Joined Nova's squad"}},
        {"squad, declined",
         [](DeepLinkContext& c) { c.JoinParty = JoinPartyDeepLink{"AB12"}; },
         {false},
         true,
         {"Join squad: Join the squad with the invite code AB12?"},
         {}},
        {"squad refused by the squad service",
         [](DeepLinkContext& c) { c.JoinParty = JoinPartyDeepLink{"AB12"}; },
         {true},
         false,
         {"Join squad: Join the squad with the invite code AB12?"},
         {"join AB12", "toast Squad is full"}},
        {"game by code",
         [](DeepLinkContext& c) {
             // With an empty server the dispatch falls back on the code, in the question and in
             // the connection.
             c.Game = GameDeepLink{"R00M", ""};
         },
         {true},
         true,
         {"Join match: Join the match with the code R00M?"},
         {"connect code R00M"}},
        {"game by server, declined",
         [](DeepLinkContext& c) {
             // Both a code and a server are set, and the question names the server: the server
             // takes precedence over the code.
             c.Game = GameDeepLink{"R00M", "eu-3"};
         },
         {false},
         true,
         {"Join match: Join the match on the server eu-3?"},
         {}},
        {"key",
         [](DeepLinkContext& c) { c.RedeemKey = RedeemKeyDeepLink{"gift-1"}; },
         {true},
         true,
         {"Redeem key: Redeem the key this link carries?"},
         {"redeem gift-1", "toast Key redeemed"}},
        {"key refused",
         [](DeepLinkContext& c) { c.RedeemKey = RedeemKeyDeepLink{"gift-1"}; },
         {true},
         false,
         {"Redeem key: Redeem the key this link carries?", "boot.redeemfailed: api.keyused"},
         {"redeem gift-1"}},
        {"friend code",
         [](DeepLinkContext& c) {
             c.AcceptCode = AcceptCodeDeepLink{AcceptCodeType::Friend, "F00D"};
         },
         {true},
         true,
         {"Friend code: Accept the friend code F00D?"},
         {"accept friend F00D", "toast Friend code accepted"}},
        {"clan code refused",
         [](DeepLinkContext& c) {
             c.AcceptCode = AcceptCodeDeepLink{AcceptCodeType::Clan, "C1"};
         },
         {true},
         false,
         {"Clan code: Accept the clan code C1?"},
         {"accept clan C1", "toast Code expired"}},
        {"profile: no question, it only looks",
         [](DeepLinkContext& c) {
             // The name has to be turned into an id first, so the search for "ace" comes before
             // the screen opens with the 77 it found.
             c.Screen = ScreenDeepLink{LinkScreen::Profile, LinkTransition::PopToRoot, "ace"};
         },
         {},
         true,
         {},
         {"search user ace", "open 5 77"}},
        {"store screen",
         [](DeepLinkContext& c) {
             c.Screen = ScreenDeepLink{LinkScreen::Store, LinkTransition::Push, {}};
         },
         {},
         true,
         {},
         {"open 3"}},
        {"squad first, then the code link, each asked",
         [](DeepLinkContext& c) {
             // Two records in one context. Declining the squad must not drop the friend code,
             // which is still asked about and accepted.
             c.JoinParty = JoinPartyDeepLink{"AB12"};
             c.AcceptCode = AcceptCodeDeepLink{AcceptCodeType::Friend, "F00D"};
         },
         {false, true},
         true,
         {"Join squad: Join the squad with the invite code AB12?",
          "Friend code: Accept the friend code F00D?"},
         {"accept friend F00D", "toast Friend code accepted"}},
        {"partner launch",
         [](DeepLinkContext& c) { c.OpenPartnerPopup = true; },
         {},
         true,
         {},
         {"partner popup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = std::make_shared<DeepLinkContext>();
        auto services = std::make_shared<Services>();
        auto player = std::make_shared<Player>();
        auto log = std::make_shared<RecordingLog>();
        services->Succeed = c.succeed;
        // Set before the dispatch, because the boxes are answered while it runs.
        player->Answers = c.answers;
        c.link(*context);
        context->HasPendingDeeplink = true;
        MenuDeepLinks links(context, services, player, log);
        int done = 0;
        links.ProcessDeepLink([&done] { ++done; });
        EXPECT_EQ(player->Boxes, c.boxes);
        EXPECT_EQ(services->Calls, c.calls);
        // Completion is reported once per dispatch, not once per record, and also when the player
        // declined.
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Describe(*context), "") << "every record is cleared once carried out";
        // Describe leaves these two flags out, so they are checked here.
        EXPECT_FALSE(context->HasPendingDeeplink || context->OpenPartnerPopup);
        for (const std::string& line : log->Texts()) {
            for (const char* code : {"AB12", "R00M", "eu-3", "gift-1", "F00D", "C1"})
                EXPECT_EQ(line.find(code), std::string::npos)
                    << "logs name the kind, never the code: " << line;
        }

        // A later link of another kind does not repeat the old action.
        services->Calls.clear();
        // The context and dispatcher are reused on purpose. The player's answers are used up by
        // now, so a record left from the first link would be confirmed and show up as a second
        // call beside "open 15".
        context->Screen = ScreenDeepLink{LinkScreen::Leaderboard, LinkTransition::Push, {}};
        context->HasPendingDeeplink = true;
        // The completion callback may be left out.
        links.ProcessDeepLink();
        EXPECT_EQ(services->Calls, (std::vector<std::string>{"open 15"}));
    }
}

TEST(MenuDeepLinks, ALookUpThatFindsNobodySaysSoAndProcessingNoLinkIsAnError) {
    auto context = std::make_shared<DeepLinkContext>();
    auto services = std::make_shared<Services>();
    auto player = std::make_shared<Player>();
    auto log = std::make_shared<RecordingLog>();
    MenuDeepLinks links(context, services, player, log);
    // The search now answers with no id and no error text, which has to be told apart from a
    // failed request.
    services->Found.reset();
    context->Screen = ScreenDeepLink{LinkScreen::ClanRoster, LinkTransition::PopToRoot, "wolves"};
    context->HasPendingDeeplink = true;
    links.ProcessDeepLink();
    // Not finding the clan is told in a box and not a toast, and no screen is opened: the search
    // remains the one call.
    EXPECT_EQ(player->Boxes, (std::vector<std::string>{"Error: Could not find clan 'wolves'"}));
    EXPECT_EQ(services->Calls, (std::vector<std::string>{"search clan wolves"}));

    // The first run cleared the pending flag, so this one finds no link to carry out and must log
    // that instead of repeating the search.
    links.ProcessDeepLink();
    EXPECT_EQ(log->Texts().back(), "Invalid state, trying to process empty deeplink");
}

}  // namespace
}  // namespace skyrend::ui
