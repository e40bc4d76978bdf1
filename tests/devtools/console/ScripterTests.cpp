/*
 * Checks the debug console's buttons without a running game: a test wires fakes into the
 * scripter's public members, runs a handler and looks at what came out. Chat commands arrive
 * through a signal in the fixture's list of sent texts, refusals in a recording log, recordings in
 * the fake client's call list, and menu, reload and squad chat effects at small listeners local to
 * a test. Members have to be set before the press that uses them, and a listener local to a test
 * is unregistered before it goes out of scope. A few tests call the scripter's static helpers
 * directly, with fixed input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/content/TestSettingsRecords.h"
#include "data/caches/ApplicationSignals.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/Weapon.h"
#include "devtools/console/ExpectedButtons.h"
#include "devtools/console/SkyrendDebugScripter.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "online/party/PartyChatSignals.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"
#include "ui/purchase/PurchaseContexts.h"
#include "ui/rewards/BountyBox.h"

namespace skyrend::devtools {
namespace {

using test::ExpectedButtons;

// Shared set-up: a scripter with a chat signal, a log and a client, but not yet in a match. Tests
// that need a pawn and players call InMatch first; the others rely on its absence.
class ScripterTest : public ::testing::Test {
protected:
    // The three player IDs differ, so a sent text that carries an ID shows which of the pawn and
    // the two players it was meant for.
    ScripterTest() {
        scripter.SendChatMessage = std::make_shared<vireo::SendChatMessageSignal>();
        scripter.SendChatMessage->Register(this, &ScripterTest::OnSent);
        scripter.Logger = log;
        scripter.ClientService = client;
        first.PlayerID = 3;
        second.PlayerID = 9;
        pawn.Player = 7;
    }
    // Runs before any member is destroyed, so the signal never holds a listener whose list is
    // gone. It goes through scripter.SendChatMessage, so a test must leave that signal in place.
    ~ScripterTest() override { scripter.SendChatMessage->UnRegister(this, &ScripterTest::OnSent); }

    void OnSent(const std::string& text) { sent.push_back(text); }
    // The client gets raw pointers to fixture members, which live as long as the test does.
    void InMatch() {
        client->LocalPawn = &pawn;
        client->PlayerList = {&first, &second};
    }
    // Runs the first script with this exact name and returns. An unknown name is a non-fatal
    // failure: the test goes on, so a misspelt button shows up here as well as in the later
    // checks.
    void Press(std::string_view name) {
        for (const DebugScript& script : scripter.Scripts())
            if (script.Name == name) return script.Handler();
        ADD_FAILURE() << "no button " << name;
    }

    // The scene buttons (game UI, jet trails) look through the engine's objects.
    engine::InputSystem input;
    // Built from the input system, so it is declared after it and destroyed before it.
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<online::test::FakeClientService> client =
        std::make_shared<online::test::FakeClientService>();
    online::test::FacadePawn pawn;
    game::PlayerEntity first, second;
    SkyrendDebugScripter scripter;
    std::vector<std::string> sent;
};

// The labels are favourites' keys in the settings file: every name, category and place is fixed, and each
// button sends exactly its texts.
TEST_F(ScripterTest, EveryButtonHasItsLabelCategoryAndPlaceAndSendsItsTexts) {
    InMatch();
    const std::vector<DebugScript>& scripts = scripter.Scripts();
    // Fatal on a mismatch, because the loop indexes both lists by the same place.
    ASSERT_EQ(scripts.size(), ExpectedButtons().size());
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const test::ExpectedButton& expected = ExpectedButtons()[i];
        SCOPED_TRACE(expected.Name);
        EXPECT_EQ(scripts[i].Name, expected.Name) << "place " << i;
        EXPECT_EQ(scripts[i].Category, expected.Category);
        sent.clear();
        scripts[i].Handler();
        // Compares the whole list, so a missing, extra or reordered text fails, and a button
        // without texts must send nothing.
        EXPECT_EQ(sent, std::vector<std::string>(expected.Texts.begin(), expected.Texts.end()));
    }
}

// Without a pawn the own-pawn buttons (the ones that read a pawn without checking, too) refuse in the log
// and send nothing; without players the everyone buttons send nothing. None of them fails.
TEST_F(ScripterTest, WithoutAPawnOrPlayersTheMatchButtonsRefuseOrSendNothing) {
    struct Case {
        std::string_view Button;
        // How many log lines must equal the NoLocalPlayer text. EnableGodAndQuad expects 2 from a
        // single press; the everyone and player UI buttons expect 0, as they do not refuse.
        int Refusals;
    };
    const Case cases[] = {{"GiveXP", 1},
                          {"EnableGodAndQuad", 2},
                          {"FireFuelCells", 1},
                          {"SetInvisible", 1},
                          {"GiveSeeker", 1},
                          {"GiveKillingSpree", 1},
                          {"ExoMeleePerk", 1},
                          {"ForceBounty", 1},
                          {"RefreshSecondaryCooldown", 1},
                          {"GiveEveryoneXP", 0},
                          {"EveryoneGodModeEnable", 0},
                          {"GiveEveryoneSeeker", 0},
                          {"HidePlayerUI", 0},
                          {"ShowPlayerUI", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        log->Clear();
        sent.clear();
        Press(c.Button);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(log->Count(zarvo::LogLevel::Log, std::string(SkyrendDebugScripter::NoLocalPlayer)),
                  c.Refusals);
    }
}

TEST_F(ScripterTest, TenSecondsLeftAddsWhatLeavesTenSecondsAndNothingWithoutAMatch) {
    // The amount is 10 minus the seconds left: 300 gives -290, 4 gives 6, and 12.5 gives -2.5, so
    // fractions are kept and the sign may go either way.
    const std::pair<double, std::string> cases[] = {
        {300.0, "/sv_add_time -290"}, {4.0, "/sv_add_time 6"}, {12.5, "/sv_add_time -2.5"}};
    for (const auto& [left, text] : cases) {
        scripter.SecondsLeft = [left = left] { return std::optional<double>(left); };
        sent.clear();
        Press("TenSecondsLeft");
        EXPECT_EQ(sent, std::vector<std::string>{text}) << left;
    }
    // An empty optional stands for no match, which differs from a match with 0 seconds left.
    scripter.SecondsLeft = [] { return std::optional<double>(); };
    sent.clear();
    Press("TenSecondsLeft");
    EXPECT_TRUE(sent.empty());
}

TEST_F(ScripterTest, CreateNewAccountMakesAFreshTestPrefixAndReloadsEachTime) {
    auto settings = std::make_shared<app::TestAccountSettings>();
    auto reload = std::make_shared<data::ApplicationReloadSignal>();
    int reloads = 0;
    struct Counter {
        int* count;
        void On() { ++*count; }
    } counter{&reloads};
    reload->Register(&counter, &Counter::On);
    scripter.TestAccountSettings = settings;
    scripter.ApplicationReloadSignal = reload;

    Press("CreateNewAccount");
    // Copied out before the second press, which replaces the prefix in the same settings object.
    const std::string firstPrefix = settings->UniqueAccountPrefix();
    Press("CreateNewAccount");
    EXPECT_EQ(firstPrefix.size(), 26u);
    EXPECT_EQ(settings->UniqueAccountPrefix().size(), 26u);
    EXPECT_NE(settings->UniqueAccountPrefix(), firstPrefix);
    // npos means that no character falls outside lowercase hex digits and hyphens.
    EXPECT_EQ(firstPrefix.find_first_not_of("0123456789abcdef-"), std::string::npos) << firstPrefix;
    EXPECT_EQ(settings->GetDeviceIDType(), app::DeviceIDType::TestUniqueID);
    EXPECT_EQ(reloads, 2);
    reload->UnRegister(&counter, &Counter::On);
}

// A random value picks each of `count` entries equally often, the last one too.
TEST(ScripterPick, ARandomValuePicksUniformlyOverEveryEntry) {
    // The indices fit the value times the count, rounded down and held inside the list: 0.34 * 3 =
    // 1.02 gives 1 and 0.999 * 3 = 2.997 gives 2. At the edges, 1.0 * 3 = 3 would be one past the
    // end and gives 2, and -0.2 gives 0.
    const struct {
        double Random;
        std::size_t Count;
        std::size_t Index;
    } cases[] = {{0.0, 3, 0}, {0.34, 3, 1}, {0.67, 3, 2}, {0.999, 3, 2},
                 {1.0, 3, 2}, {0.5, 1, 0},  {-0.2, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SkyrendDebugScripter::PickIndex(c.Random, c.Count), c.Index)
            << c.Random << " of " << c.Count;
}

TEST_F(ScripterTest, AModBountyDrawsOnlyAmongTheModsAndOpensNothingWithoutOne) {
    auto data = std::make_shared<data::DataService>(log);
    auto staticData = std::make_shared<data::StaticData>();
    // Weapons is empty until emplaced, so the list has to exist before the loop can append to it.
    staticData->Weapons.emplace();
    // Of these four only 1023 and 1050 count as mods, so a draw over the whole list would also
    // yield 1 or 13.
    for (const int id : {1, 13, 1023, 1050}) {
        auto weapon = std::make_shared<data::Weapon>();
        weapon->ID = id;
        staticData->Weapons->push_back(weapon);
    }
    data->Configure(staticData);
    scripter.DataService = data;
    auto context = std::make_shared<ui::BountyOpenContext>(nullptr, data, log);
    scripter.BountyOpenContext = context;
    scripter.RequestActiveMenuSignal = std::make_shared<app::RequestActiveMenuSignal>();
    struct Pushes {
        std::vector<vireo::ScreenId> screens;
        void On(app::ScreenTransitionType type, vireo::ScreenId id, const void*) {
            if (type == app::ScreenTransitionType::Push) screens.push_back(id);
        }
    } pushes;
    scripter.RequestActiveMenuSignal->Register(&pushes, &Pushes::On);
    double random = 0.0;
    // Captured by reference, so each turn of the loop sets the next draw by assigning to random.
    // With two mods, 0.49 * 2 = 0.98 picks the first and 0.5 * 2 = 1 the second.
    scripter.Random = [&random] { return random; };
    // The mods halve [0, 1]: the last one comes up for half the values, not only for 1.
    for (const auto& [r, id] :
         {std::pair{0.0, 1023}, std::pair{0.49, 1023}, std::pair{0.5, 1050}, std::pair{1.0, 1050}}) {
        random = r;
        scripter.OpenModBounty();
        EXPECT_EQ(context->RewardID(), id) << r;
        EXPECT_EQ(context->RewardType(), ui::BountyRewardType::Mod);
    }
    // One push for each of the four draws, all to the same screen.
    EXPECT_EQ(pushes.screens, std::vector<vireo::ScreenId>(4, vireo::ScreenId::BountyBoxOpen));
    scripter.RequestActiveMenuSignal->UnRegister(&pushes, &Pushes::On);

    auto none = std::make_shared<data::StaticData>();
    none->Weapons.emplace();
    data->Configure(none);
    // Cleared after Configure, so the comparison below sees only what opening the bounty logs.
    log->Clear();
    scripter.OpenModBounty();
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"No mod weapon in the static data"});
}

// The shipped asset (pack Medium) opens the confirmation of bundle 36, simulated, without a coin fountain;
// each pack size has its id, and a document that is not the asset gives no bundle.
TEST_F(ScripterTest, TheTestBundleIsTheSimulatedAssetsBundleUnderItsPackSizesID) {
    scripter.RequestActiveMenuSignal = std::make_shared<app::RequestActiveMenuSignal>();
    // The signal passes its context as an untyped pointer, so the cast is made only for the screen
    // whose context has this type. The pointer is kept without ownership.
    struct Opened {
        const ui::ConfirmPurchaseContext* context = nullptr;
        void On(app::ScreenTransitionType, vireo::ScreenId id, const void* c) {
            if (id == vireo::ScreenId::PurchaseConfirmation)
                context = static_cast<const ui::ConfirmPurchaseContext*>(c);
        }
    } opened;
    scripter.RequestActiveMenuSignal->Register(&opened, &Opened::On);
    Press("PurchaseTestBundle");
    ASSERT_NE(opened.context, nullptr);
    ASSERT_TRUE(opened.context->BundleData);
    EXPECT_EQ(opened.context->BundleData->ID, 36);
    EXPECT_TRUE(opened.context->BundleData->IsSimulatedBundle);
    EXPECT_FALSE(opened.context->ShowCoinFountain);
    // Fatal, because the checks below index up to the third item.
    ASSERT_EQ(opened.context->BundleData->Items.size(), 3u);
    EXPECT_EQ(opened.context->BundleData->Items[0].Amount, 500);
    EXPECT_EQ(opened.context->BundleData->Items[2].ItemTypeID, 12);
    scripter.RequestActiveMenuSignal->UnRegister(&opened, &Opened::On);

    const std::pair<int, int> packs[] = {{0, 1}, {1, 35}, {2, 36}, {3, 37}};
    for (const auto& [pack, id] : packs) {
        // An empty item array is still a valid bundle; only the pack size decides the ID here.
        const auto bundle = SkyrendDebugScripter::SimulatedBundle(
            {{"_packType", pack}, {"_bundleItems", nlohmann::json::array()}});
        ASSERT_TRUE(bundle) << pack;
        EXPECT_EQ(bundle->ID, id);
    }
    // Three ways to be refused: an array in place of an object, a pack size of 9 with no items,
    // and a known pack size whose items are a number.
    for (const nlohmann::json& bad : {nlohmann::json::array(), nlohmann::json{{"_packType", 9}},
                                      nlohmann::json{{"_packType", 1}, {"_bundleItems", 3}}})
        EXPECT_FALSE(SkyrendDebugScripter::SimulatedBundle(bad)) << bad.dump();
}

TEST_F(ScripterTest, SquadChatTestsFireOnlyWhileThePartyIsConnected) {
    auto signal = std::make_shared<online::DebugSquadChatSignal>();
    std::vector<online::SquadChatDebugMode> fired;
    struct Recorder {
        std::vector<online::SquadChatDebugMode>* fired;
        void On(online::SquadChatDebugMode mode) { fired->push_back(mode); }
    } recorder{&fired};
    signal->Register(&recorder, &Recorder::On);
    scripter.ClearSquadChatSignal = signal;
    bool connected = false;
    // Asks the flag at each press, so setting connected to true below takes effect without
    // rewiring the scripter.
    scripter.PartyConnected = [&connected] { return connected; };

    // Pressed while disconnected, it is dropped and not kept for later: the final list holds one
    // Clear, from the second press.
    Press("ClearSquadChat");
    EXPECT_TRUE(fired.empty());
    connected = true;
    Press("ClearSquadChat");
    Press("TestSquadChatDupeFilter");
    Press("StressTestSquadChat");
    EXPECT_EQ(fired, (std::vector<online::SquadChatDebugMode>{online::SquadChatDebugMode::Clear,
                                                              online::SquadChatDebugMode::DupeTest,
                                                              online::SquadChatDebugMode::StressTest}));
    signal->UnRegister(&recorder, &Recorder::On);
}

TEST_F(ScripterTest, ARecordingIsNamedByTheLocalTimeWithTheSecondsUnpadded) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so these fields mean 2 January 2027.
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // Captures a copy, so the later change of tm_sec does not reach the scripter; the last check
    // passes the changed time directly.
    scripter.LocalTime = [local] { return local; };
    Press("StartRecording");
    // Month, day, hour and minute are padded to two digits, but second 7 stays a single digit.
    EXPECT_EQ(client->Calls, std::vector<std::string>{"BeginRecording Recording-2027-01-02_09-05-7"});
    local.tm_sec = 42;
    EXPECT_EQ(SkyrendDebugScripter::RecordingName(local), "Recording-2027-01-02_09-05-42");
}

}  // namespace
}  // namespace skyrend::devtools
