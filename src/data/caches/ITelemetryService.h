/*
 * An interface through which callers report how a friend request was answered, passing the ids and
 * levels of sender and receiver and the answer as an AnalyticsRequestType.
 */
#pragma once
// The analytics events the caches post.

#include <cstdint>

namespace skyrend::data {

enum class AnalyticsRequestType : std::int32_t { Accept = 0, Reject = 1, Ignore = 2 };

class ITelemetryService {
public:
    virtual ~ITelemetryService() = default;
    virtual void FriendRequestResponse(std::int32_t senderUserID, std::int32_t senderLevelID,
                                       std::int32_t receiverUserID, std::int32_t receiverLevelID,
                                       AnalyticsRequestType type) = 0;
};

}  // namespace skyrend::data
