#pragma once
// The in-process loopback server as the netcode service starts and joins it.

#include <cstdint>
#include <optional>

#include "netcode/connection/Defines.h"
#include "netcode/service/RoomCreationParameters.h"

namespace vireo {

class ILoopbackService {
public:
    virtual ~ILoopbackService() = default;
    virtual bool IsRunning() const = 0;
    // Starts the server on the loopback addresses with one room made from `parameters`. `privateKey` is
    // the key its connect tokens are sealed with; it stays inside the process.
    virtual void Start(std::int32_t playlistID, const RoomParameters& parameters, bool forceOfflineMode,
                       bool isSkillzServer, const connection::NetcodeKey& privateKey) = 0;
    // Whether a room on this server can be made on the map (its arena is at hand). A loopback game draws
    // its random map among these.
    virtual bool CanHostMap(std::int32_t mapID) const {
        (void)mapID;
        return true;
    }
    // Whether a room on this server can run the game mode of this static id (the server has its template).
    virtual bool CanHostMode(std::int32_t modeID) const {
        (void)modeID;
        return true;
    }
    // A token for the running server; none (logged) when none runs.
    virtual std::optional<connection::ConnectTokenBytes> GetConnectToken(bool offline) = 0;
};

}  // namespace vireo
