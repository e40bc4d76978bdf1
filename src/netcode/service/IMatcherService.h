#pragma once
// Matchmaking as the netcode service hands connect requests to it; matchmaking later calls
// IVireoService::Connect with the server's addresses.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/settings/RegionType.h"

namespace vireo {

struct CustomGameParameters {
    // An existing custom server to join; empty or none asks for a new one.
    std::optional<std::string> ServerCode;
    std::uint8_t GameModeID = 0;
    std::uint8_t MapID = 0;
    std::uint8_t MaxPlayerCount = 0;
    bool IsPrivate = false;
    bool AllowSpectators = false;
    skyrend::data::RegionType Region{};
    // The match overrides, in the simulation's own form.
    nlohmann::json SessionParameters = nlohmann::json::object();
};

class IMatcherService {
public:
    virtual ~IMatcherService() = default;
    virtual void StartMatching(std::int32_t playlistID) = 0;
    virtual void CreateCustomGame(const CustomGameParameters& customGameParams) = 0;
    virtual void JoinServerWithServerID(const std::string& serverID) = 0;
    virtual void JoinServerWithServerCode(const std::string& serverCode) = 0;
};

}  // namespace vireo
