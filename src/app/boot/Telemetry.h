#pragma once
// The analytics events of the boot, the menus and their tutorials (ITelemetryService), the tutorial steps
// and pack kinds they report, and the least form that writes each event to the log until an analytics
// backend exists. The least form also hears every purchase made with game currency.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/PackItemData.h"
#include "foundation/util/GameEnums.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class PurchasedWithGameCurrencySignal;
}

namespace skyrend::app {

// Tutorial steps reported to analytics, by name.
enum class FTUEStep : std::int32_t {
    AutoMatchmakeFirstGame = 0,
    FirstLoadoutSelect = 1,
    FinishFirstGame = 2,
    LeaveFirstEoR = 3,
    CollectShards = 4,
    OpenShardPack = 5,
    TapThroughShardPackItem = 6,
    ContinueShardPack = 7,
    ContinueDailyItem = 8,
    OpenStore = 9,
    CollectDailyItem = 10,
    TapThroughDailyItem = 11,
    BuyParagonPack = 12,
    TapThroughParagonPack = 13,
    ContinueParagonPack = 14,
    DailyItemPopup = 15,
    EnterName = 16,
    PressPlay = 17,
    FreePlayMapChoose = 18,
    FreePlayLoadoutSelect = 19,
    FinishFreePlay = 20,
    OpenValorRoad = 21,
    CollectValorRoadReward = 22,
    TapThroughValorRoadReward = 23,
    ContinueValorRoadReward = 24,
    OpenClan = 25,
    OpenRecommendedClan = 26,
    CreateClan = 27,
};

// The step's name as analytics receives it; "Unknown" outside the table.
std::string_view FTUEStepName(FTUEStep step);

// The kind of an opened pack.
enum class TelemetryPackType : std::int32_t { Shard = 0, Micro = 1, Buster = 2, Megaton = 3 };

std::string_view TelemetryPackTypeName(TelemetryPackType type);

class ITelemetryService {
public:
    virtual ~ITelemetryService() = default;
    virtual void Boot(std::int32_t milliseconds) = 0;
    // A map vote cast: the voted candidate's mode key and map name.
    virtual void MapVote(const std::string& gameMode, const std::string& mapName) = 0;
    // The first automatic match started.
    virtual void TutorialStarted() = 0;
    virtual void TutorialCompleted(FTUEStep step) = 0;
    // Play was pressed at the end of the first-run tutorials.
    virtual void TutorialFinished() = 0;
    virtual void PackOpen(std::int32_t bundleID, std::int32_t categoryID, TelemetryPackType packType,
                          const std::vector<data::PackItemData>& items) = 0;
    // A request to join an invite-only clan was sent: the clan, the requesting player and their level.
    virtual void ClanJoinRequest(std::int32_t clanID, std::int32_t fromUserID,
                                 std::int32_t fromUserLevel) = 0;
};

// Least form until an analytics backend exists: the event goes to the log.
class LoggingTelemetryService : public ITelemetryService {
public:
    explicit LoggingTelemetryService(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {}
    ~LoggingTelemetryService() override;
    LoggingTelemetryService(const LoggingTelemetryService&) = delete;
    LoggingTelemetryService& operator=(const LoggingTelemetryService&) = delete;

    void Boot(std::int32_t milliseconds) override;
    void MapVote(const std::string& gameMode, const std::string& mapName) override;
    void TutorialStarted() override;
    void TutorialCompleted(FTUEStep step) override;
    void TutorialFinished() override;
    void PackOpen(std::int32_t bundleID, std::int32_t categoryID, TelemetryPackType packType,
                  const std::vector<data::PackItemData>& items) override;
    void ClanJoinRequest(std::int32_t clanID, std::int32_t fromUserID, std::int32_t fromUserLevel) override;

    // Reports each purchase the signal announces, until this service goes.
    void HearPurchases(std::shared_ptr<data::PurchasedWithGameCurrencySignal> signal);

private:
    void OnPurchasedWithGameCurrency(const std::shared_ptr<const data::StoreBundleData>& bundle,
                                     const std::vector<data::StoreBundleItemData>& items,
                                     const zarvo::CurrencyType& currency);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::PurchasedWithGameCurrencySignal> _purchases;
};

}  // namespace skyrend::app
