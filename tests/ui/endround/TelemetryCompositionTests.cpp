// The game's telemetry as the project composes it: made with the project, it reports every purchase made
// with game currency once, whichever screen made it, and nothing before the player is authenticated. In a
// development build the events go to the project's logger, which writes to the standard error stream,
// where the reports are counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/boot/Telemetry.h"
#include "data/webservices/StoreSignals.h"
#include "platform/telemetry/TelemetryService.h"
#include "support/ComposedMenus.h"

namespace skyrend::ui {
namespace {

class ComposedTelemetry : public skyrend::test::ComposedMenusTest {};

std::size_t Occurrences(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

TEST_F(ComposedTelemetry, EachGameCurrencyPurchaseIsReportedOnce) {
    LoadMenusScene();
    const auto signal = _project.Get<data::PurchasedWithGameCurrencySignal>();
    ASSERT_TRUE(signal);
    const auto telemetry = _project.Get<platform::TelemetryService>();
    ASSERT_TRUE(telemetry);
    ASSERT_EQ(_project.Get<app::ITelemetryService>().get(),
              static_cast<app::ITelemetryService*>(telemetry.get()));
    auto pack = std::make_shared<data::StoreBundleData>();
    pack->ID = 36;
    pack->PriceGold = 900;
    pack->PriceParagon = 80;
    testing::internal::CaptureStderr();
    signal->Fire(pack, pack->Items, zarvo::CurrencyType::gold);
    telemetry->OnUserAuthenticated(5);
    signal->Fire(pack, pack->Items, zarvo::CurrencyType::gold);
    signal->Fire(pack, pack->Items, zarvo::CurrencyType::paragon);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(written, R"(engine GAME_CUR_PURCHASE user 5 {"bId":36,"c":"GOLD","ca":0,"p":900})"),
              1u)
        << written;
    EXPECT_EQ(
        Occurrences(written, R"(engine GAME_CUR_PURCHASE user 5 {"bId":36,"c":"PARAGON","ca":0,"p":80})"), 1u)
        << written;
    EXPECT_EQ(Occurrences(written, "engine GAME_CUR_PURCHASE user"), 2u) << "none before the authentication";
}

}  // namespace
}  // namespace skyrend::ui
