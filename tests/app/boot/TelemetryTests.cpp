// The least telemetry service writes each event to the log: the tutorial steps by name under "s", an
// opened pack with its bundle, category, kind and items; and it reports every game-currency purchase the
// signal announces exactly once, until it goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/Telemetry.h"
#include "data/webservices/StoreSignals.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

// Drives a LoggingTelemetryService against a RecordingLog and compares the recorded texts with the
// exact lines expected, so a changed word or order fails here. The first test builds a new service
// for each table row, then checks one PACK_OPEN line by its parts, as the item list is searched
// for fragments and not compared whole. The second puts the service in an inner scope, fires a
// shared purchase signal while it lives and once more after it is destroyed, and reads the log,
// which outlives it.
TEST(LoggingTelemetryTest, EachEventIsOneLogLineWithTheStepsByName) {
    data::PackItemData gold;
    gold.Type = data::StoreBundleItemType::Gold;
    gold.ID = 7;
    gold.Amount = 250;
    data::PackItemData weapon;
    weapon.Type = data::StoreBundleItemType::Weapon;
    weapon.ID = 12;
    weapon.Amount = 1;

    // act is a plain function pointer, so a row's lambda can capture nothing and gets the service
    // and the items as arguments.
    struct Case {
        const char* name;
        void (*act)(ITelemetryService&, const std::vector<data::PackItemData>&);
        std::string line;
    };
    const Case cases[] = {
        {"FirstStep",
         [](ITelemetryService& t, const auto&) { t.TutorialCompleted(FTUEStep::AutoMatchmakeFirstGame); },
         "Telemetry event FTUE_STEP_COMPLETED s: AutoMatchmakeFirstGame"},
        {"MapChoice",
         [](ITelemetryService& t, const auto&) { t.TutorialCompleted(FTUEStep::FreePlayMapChoose); },
         "Telemetry event FTUE_STEP_COMPLETED s: FreePlayMapChoose"},
        {"LastStep", [](ITelemetryService& t, const auto&) { t.TutorialCompleted(FTUEStep::CreateClan); },
         "Telemetry event FTUE_STEP_COMPLETED s: CreateClan"},
        {"StepOutsideTheTable",
         [](ITelemetryService& t, const auto&) { t.TutorialCompleted(static_cast<FTUEStep>(28)); },
         "Telemetry event FTUE_STEP_COMPLETED s: Unknown"},
        {"Started", [](ITelemetryService& t, const auto&) { t.TutorialStarted(); },
         "Telemetry event TUTORIAL_STARTED"},
        {"Finished", [](ITelemetryService& t, const auto&) { t.TutorialFinished(); },
         "Telemetry event FTUE_FINISH"},
        {"MapVote", [](ITelemetryService& t, const auto&) { t.MapVote("TDM", "map.bastion"); },
         "Telemetry event MAP_VOTE mode: TDM map: map.bastion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a new log for each row, the comparison below also proves that the event wrote no
        // second line.
        const auto log = std::make_shared<test::RecordingLog>();
        LoggingTelemetryService telemetry(log);
        c.act(telemetry, {gold, weapon});
        EXPECT_EQ(log->Texts(), std::vector<std::string>{c.line});
    }

    const auto log = std::make_shared<test::RecordingLog>();
    LoggingTelemetryService telemetry(log);
    telemetry.PackOpen(36, 4, TelemetryPackType::Buster, {gold, weapon});
    ASSERT_EQ(log->Texts().size(), 1u);
    const std::string line = log->Texts().front();
    // rfind from position 0 can match at the very start only, so the line must begin with this
    // text; find would accept it anywhere.
    EXPECT_EQ(line.rfind("Telemetry event PACK_OPEN b: 36 c: 4 type: Buster i: [", 0), 0u) << line;
    const auto gold7 = line.find("\"id\":7");
    const auto weapon12 = line.find("\"id\":12");
    // These two checks have to stand beside the order check: npos is the largest value, so a
    // missing weapon alone would still pass as coming after the gold.
    EXPECT_NE(gold7, std::string::npos) << line;
    EXPECT_NE(weapon12, std::string::npos) << line;
    EXPECT_LT(gold7, weapon12) << "the items in their order";
    EXPECT_NE(line.find("\"amount\":250"), std::string::npos) << line;
}

TEST(LoggingTelemetryTest, EachGameCurrencyPurchaseIsReportedOnceUntilTheServiceGoes) {
    const auto signal = std::make_shared<data::PurchasedWithGameCurrencySignal>();
    const auto log = std::make_shared<test::RecordingLog>();
    auto pack = std::make_shared<data::StoreBundleData>();
    pack->ID = 36;
    pack->PriceParagon = 80;
    pack->PriceGold = 900;
    {
        LoggingTelemetryService telemetry(log);
        telemetry.HearPurchases(signal);
        telemetry.HearPurchases(signal);  // heard again: still one report per purchase
        // The price follows the currency paid: the same bundle reports 80 from PriceParagon here
        // and 900 from PriceGold on the next fire.
        signal->Fire(pack, pack->Items, zarvo::CurrencyType::paragon);
        signal->Fire(pack, pack->Items, zarvo::CurrencyType::gold);
        signal->Fire(nullptr, {}, zarvo::CurrencyType::gold);  // no bundle: nothing to report
        EXPECT_EQ(log->Texts(),
                  (std::vector<std::string>{"Telemetry event GAME_CUR_PURCHASE bId: 36 c: paragon p: 80",
                                            "Telemetry event GAME_CUR_PURCHASE bId: 36 c: gold p: 900"}));
    }
    signal->Fire(pack, pack->Items, zarvo::CurrencyType::gold);
    EXPECT_EQ(log->Texts().size(), 2u) << "a gone service hears nothing";
}

}  // namespace
}  // namespace skyrend::app
