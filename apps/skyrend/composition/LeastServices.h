#pragma once
// Least forms of services whose subsystems are not built yet, for the data layer's caches:
//  - CatalogueLocalization: the term catalogue's texts ("{0}"-style parameters become its positional
//    values); a key without a term gives the key.
//  - LoggingCacheTelemetry: the caches' analytics events written to the log.

#include <memory>
#include <string>
#include <vector>

#include "data/caches/ITelemetryService.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/Reflection.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::app {

class CatalogueLocalization final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters) const override;
};

class LoggingCacheTelemetry final : public data::ITelemetryService {
public:
    std::shared_ptr<zarvo::IZarvoLog> Logger;  // injected

    void FriendRequestResponse(std::int32_t senderUserID, std::int32_t senderLevelID,
                               std::int32_t receiverUserID, std::int32_t receiverLevelID,
                               data::AnalyticsRequestType type) override;

    static void Describe(zarvo::TypeBuilder<LoggingCacheTelemetry>& t) {
        t.Name("Skyrend.LoggingCacheTelemetry")
            .Base<data::ITelemetryService>()
            .Inject("Logger", &LoggingCacheTelemetry::Logger);
    }
};

}  // namespace skyrend::app
