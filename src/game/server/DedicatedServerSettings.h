#pragma once
// The settings file of the dedicated server executable: the construction settings of the game server,
// where its content lives, and the matchmaking records of the rooms it creates at start. The connect-token
// key is a deployment secret: it comes from the file or from the environment, never from a built-in value,
// and no text of this type ever holds it.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/webservices/MatchmakingRecords.h"
#include "game/server/SkyrendServer.h"

namespace skyrend::game {

// A settings file the server cannot start from; the message names the setting and never a secret.
class DedicatedServerSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DedicatedServerSettings {
    static constexpr const char* PrivateKeyVariable = "SKYREND_SERVER_PRIVATE_KEY";
    static constexpr const char* APITokenVariable = "SKYREND_SERVER_API_TOKEN";
    static constexpr std::size_t PrivateKeyBytes = 32;
    // Client slots are allocated when the server is made, and a room tells its players apart by 16-bit
    // ids: more slots than this are refused.
    static constexpr std::int32_t MaxConnectionsLimit = 4096;

    // The construction settings the file gives (slots, tick rate, offline and tournament flags, region, game
    // version, protocol id, key, bind address, port range); the services are the executable's to add.
    SkyrendServerSettings Server;
    // The backend's base address; required unless OfflineMode.
    std::string APIURL;
    // Holds StaticData/ and Arena/; empty: the built-in content folder.
    std::filesystem::path ContentDir;
    // When set, the bound port is written there once the server listens.
    std::filesystem::path PortFile;
    std::vector<data::ServerInfo> Rooms;
    // One line for each top-level key the file has that the server does not know, for the log.
    std::vector<std::string> Warnings;

    // `environmentKey` is the value of PrivateKeyVariable (null when unset); it is used only when the file
    // has no "PrivateKey". A key is 64 hexadecimal digits. The bind addresses are IP literals.
    static DedicatedServerSettings Read(const nlohmann::json& file, const char* environmentKey);
    // A path that is missing or not a regular file is refused by name.
    static DedicatedServerSettings ReadFile(const std::filesystem::path& path, const char* environmentKey);
    static std::vector<std::uint8_t> ParseKey(std::string_view hex);
};

}  // namespace skyrend::game
