#pragma once
// The player's gameplay settings that the netcode service reads at every connection.

namespace vireo {

class IGameplaySettings {
public:
    virtual ~IGameplaySettings() = default;
    // Whether the traffic monitor is shown during a match.
    virtual bool NetworkMonitor() const = 0;
};

}  // namespace vireo
