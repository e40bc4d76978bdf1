/*
 * Turns game events into log lines that start with "Telemetry event" and an event name, rendering
 * numbers and enum values as text first. Enum values become words through two tables indexed by
 * the enum's number. Purchases take another path: a handler is registered on a shared signal,
 * which calls it back, and the result is logged like the rest. A null logger turns the event
 * methods into no-ops, and a null signal means no purchases are heard.
 */
#include "app/boot/Telemetry.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "data/staticdata/RecordJson.h"
#include "data/webservices/StoreSignals.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

namespace {

// The position is the numeric value of FTUEStep, so the order must follow the enum: OpenStore is 9
// and sits in the tenth place. A new step needs its name here and a larger array size, since
// missing initialisers would leave empty names rather than fail to compile.
constexpr std::array<std::string_view, 28> StepNames{"AutoMatchmakeFirstGame",
                                                     "FirstLoadoutSelect",
                                                     "FinishFirstGame",
                                                     "LeaveFirstEoR",
                                                     "CollectShards",
                                                     "OpenShardPack",
                                                     "TapThroughShardPackItem",
                                                     "ContinueShardPack",
                                                     "ContinueDailyItem",
                                                     "OpenStore",
                                                     "CollectDailyItem",
                                                     "TapThroughDailyItem",
                                                     "BuyParagonPack",
                                                     "TapThroughParagonPack",
                                                     "ContinueParagonPack",
                                                     "DailyItemPopup",
                                                     "EnterName",
                                                     "PressPlay",
                                                     "FreePlayMapChoose",
                                                     "FreePlayLoadoutSelect",
                                                     "FinishFreePlay",
                                                     "OpenValorRoad",
                                                     "CollectValorRoadReward",
                                                     "TapThroughValorRoadReward",
                                                     "ContinueValorRoadReward",
                                                     "OpenClan",
                                                     "OpenRecommendedClan",
                                                     "CreateClan"};

// Indexed by TelemetryPackType in the same way, so Buster = 2 picks the third name.
constexpr std::array<std::string_view, 4> PackTypeNames{"Shard", "Micro", "Buster", "Megaton"};

// N is deduced from the table, so the bound follows its size. The returned view points at a string
// literal and stays valid for the whole run.
template <std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, std::int32_t value) {
    // With the four pack names, 3 gives "Megaton", while 4 and -1 give "Unknown" without touching
    // the array.
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)]
                                                             : std::string_view("Unknown");
}

// What a bundle costs in the currency it was bought with.
std::int32_t PriceIn(const data::StoreBundleData& bundle, zarvo::CurrencyType currency) {
    // There is no default label, so a compiler can warn when a new currency has no case here.
    switch (currency) {
        case zarvo::CurrencyType::paragon:
            return bundle.PriceParagon;
        case zarvo::CurrencyType::gold:
            return bundle.PriceGold;
        case zarvo::CurrencyType::shards:
            return bundle.PriceShards;
        case zarvo::CurrencyType::Invalid:
            break;
    }
    // Reached for Invalid and for numbers outside the enum; the purchase is still logged, with a
    // price of 0.
    return 0;
}

}  // namespace

std::string_view FTUEStepName(FTUEStep step) {
    return NameIn(StepNames, static_cast<std::int32_t>(step));
}

std::string_view TelemetryPackTypeName(TelemetryPackType type) {
    return NameIn(PackTypeNames, static_cast<std::int32_t>(type));
}

LoggingTelemetryService::~LoggingTelemetryService() {
    // The signal is shared and may outlive this service. It was given a raw `this`, so the handler
    // has to be taken off before the object goes.
    if (_purchases) _purchases->UnRegister(this, &LoggingTelemetryService::OnPurchasedWithGameCurrency);
}

void LoggingTelemetryService::Boot(std::int32_t milliseconds) {
    if (_logger) _logger->Log("Telemetry event BOOT ms={0}", {std::to_string(milliseconds)});
}

void LoggingTelemetryService::MapVote(const std::string& gameMode, const std::string& mapName) {
    if (_logger) _logger->Log("Telemetry event MAP_VOTE mode: {0} map: {1}", {gameMode, mapName});
}

void LoggingTelemetryService::TutorialStarted() {
    if (_logger) _logger->Log("Telemetry event TUTORIAL_STARTED", {});
}

// Sent once per step rather than at the end of the tutorial: EnterName logs "s: EnterName".
void LoggingTelemetryService::TutorialCompleted(FTUEStep step) {
    if (_logger)
        _logger->Log("Telemetry event FTUE_STEP_COMPLETED s: {0}", {std::string(FTUEStepName(step))});
}

void LoggingTelemetryService::TutorialFinished() {
    if (_logger) _logger->Log("Telemetry event FTUE_FINISH", {});
}

void LoggingTelemetryService::PackOpen(std::int32_t bundleID, std::int32_t categoryID,
                                       TelemetryPackType packType,
                                       const std::vector<data::PackItemData>& items) {
    // Leaves before the items are serialised, so no JSON is built when there is nowhere to write
    // it.
    if (!_logger) return;
    // Starting from an explicit array makes an empty pack print as [] instead of null.
    nlohmann::json list = nlohmann::json::array();
    for (const data::PackItemData& item : items) list.push_back(data::WriteRecord(item));
    _logger->Log("Telemetry event PACK_OPEN b: {0} c: {1} type: {2} i: {3}",
                 {std::to_string(bundleID), std::to_string(categoryID),
                  std::string(TelemetryPackTypeName(packType)), list.dump()});
}

void LoggingTelemetryService::ClanJoinRequest(std::int32_t clanID, std::int32_t fromUserID,
                                              std::int32_t fromUserLevel) {
    if (_logger)
        _logger->Log("Telemetry event CLAN_JOIN_REQUEST c: {0} u: {1} l: {2}",
                     {std::to_string(clanID), std::to_string(fromUserID), std::to_string(fromUserLevel)});
}

// Replaces the signal listened to; passing null just stops listening.
void LoggingTelemetryService::HearPurchases(std::shared_ptr<data::PurchasedWithGameCurrencySignal> signal) {
    // The old signal must be left before the pointer is overwritten, as afterwards nothing here
    // could reach it to unregister. Passing the current signal again therefore takes the handler
    // off and puts it back.
    if (_purchases) _purchases->UnRegister(this, &LoggingTelemetryService::OnPurchasedWithGameCurrency);
    _purchases = std::move(signal);
    if (_purchases) _purchases->Register(this, &LoggingTelemetryService::OnPurchasedWithGameCurrency);
}

// Called by the signal, not directly. The item list is unnamed because the event reports just the
// bundle, the currency and the price in that currency: a bundle with PriceGold 500 bought with
// gold logs "p: 500", whatever its other prices are.
void LoggingTelemetryService::OnPurchasedWithGameCurrency(
    const std::shared_ptr<const data::StoreBundleData>& bundle, const std::vector<data::StoreBundleItemData>&,
    const zarvo::CurrencyType& currency) {
    if (!_logger || !bundle) return;
    _logger->Log(
        "Telemetry event GAME_CUR_PURCHASE bId: {0} c: {1} p: {2}",
        {std::to_string(bundle->ID), zarvo::ToString(currency), std::to_string(PriceIn(*bundle, currency))});
}

}  // namespace skyrend::app
