/*
 * Forwards translations to the term catalogue and friend-request events to the log, each with a
 * fallback: the key itself for a missing term, and no output without a logger.
 */
#include "skyrend/composition/LeastServices.h"

#include <span>

#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::app {

std::string CatalogueLocalization::Translate(std::string_view key,
                                             const std::vector<std::string>& parameters) const {
    // The span only views the caller's vector. The optional keeps a missing term apart from a term
    // whose text is empty.
    const std::optional<std::string> text = Loc::Translate(key, std::span<const std::string>(parameters));
    return text ? *text : std::string(key);
}

void LoggingCacheTelemetry::FriendRequestResponse(std::int32_t senderUserID, std::int32_t senderLevelID,
                                                  std::int32_t receiverUserID, std::int32_t receiverLevelID,
                                                  data::AnalyticsRequestType type) {
    if (Logger) {
        Logger->Log(
            "Telemetry event FRIEND_REQUEST sender: {0} level: {1} receiver: {2} level: {3} type: {4}",
            senderUserID, senderLevelID, receiverUserID, receiverLevelID, type);
    }
}

}  // namespace skyrend::app
