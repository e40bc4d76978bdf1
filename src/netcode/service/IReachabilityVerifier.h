#pragma once
// The platform's internet reachability verifier: reports of a verified (or lost) connection to the
// internet, and the kind of network the device is on.

#include <cstdint>

#include "netcode/messages/MulticastEvent.h"

namespace vireo {

enum class ReachabilityStatus : std::int32_t {
    Offline = 0,
    PendingVerification = 1,
    Error = 2,
    Mismatch = 3,
    Verified = 4
};
enum class DeviceReachability : std::int32_t {
    NotReachable = 0,
    CarrierDataNetwork = 1,
    LocalAreaNetwork = 2
};

class IReachabilityVerifier {
public:
    virtual ~IReachabilityVerifier() = default;
    virtual MulticastEvent<ReachabilityStatus>& StatusChanged() = 0;
    virtual DeviceReachability Reachability() const = 0;
    // The latest status, as StatusChanged last reported it.
    virtual ReachabilityStatus Status() const = 0;
};

}  // namespace vireo
