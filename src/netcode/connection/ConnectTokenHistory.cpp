#include "netcode/connection/ConnectTokenHistory.h"

#include <algorithm>

#include "netcode/connection/MiscUtils.h"

namespace vireo::connection {

ConnectTokenHistory::ConnectTokenHistory(std::size_t entries) : _entries(std::max<std::size_t>(entries, 1)) {}

void ConnectTokenHistory::Clear() {
    std::fill(_entries.begin(), _entries.end(), Entry{});
}

bool ConnectTokenHistory::FindOrAddConnectToken(std::span<const std::uint8_t> mac, const Endpoint& sender,
                                                double time, const InUse& inUse) {
    const bool v6 = sender.IsIPv6();
    for (auto& entry : _entries) {
        if (entry.used && MiscUtils::CompareHMACConstantTime(entry.mac, mac)) {
            auto& slot = v6 ? entry.endpointV6 : entry.endpointV4;
            if (!slot || (*slot != sender && inUse && !inUse(*slot))) {
                slot = sender;
                return true;
            }
            return *slot == sender;
        }
    }
    auto oldest = std::min_element(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.used != b.used) {
            return !a.used;
        }
        return a.time < b.time;
    });
    *oldest = Entry{};
    std::copy_n(mac.begin(), std::min(mac.size(), oldest->mac.size()), oldest->mac.begin());
    (v6 ? oldest->endpointV6 : oldest->endpointV4) = sender;
    oldest->time = time;
    oldest->used = true;
    return true;
}

}  // namespace vireo::connection
