#include "game/server/DedicatedServerSettings.h"

#include <fstream>
#include <limits>

namespace skyrend::game {

namespace {

template <class T>
void ReadOptional(const nlohmann::json& file, const char* key, T& out) {
    const auto found = file.find(key);
    if (found == file.end() || found->is_null()) return;
    try {
        out = found->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw DedicatedServerSettingsError(std::string("Setting \"") + key + "\" has the wrong type");
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::uint8_t> DedicatedServerSettings::ParseKey(std::string_view hex) {
    if (hex.size() != 2 * PrivateKeyBytes) {
        throw DedicatedServerSettingsError("The private key must be 64 hexadecimal digits");
    }
    std::vector<std::uint8_t> key(PrivateKeyBytes);
    for (std::size_t i = 0; i < PrivateKeyBytes; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) throw DedicatedServerSettingsError("The private key must be 64 hexadecimal digits");
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return key;
}

DedicatedServerSettings DedicatedServerSettings::Read(const nlohmann::json& file, const char* environmentKey) {
    if (!file.is_object()) throw DedicatedServerSettingsError("The settings file must hold a JSON object");
    DedicatedServerSettings s;
    SkyrendServerSettings& server = s.Server;
    server.MaxConnections = 16;
    server.Region = "NA";
    ReadOptional(file, "MaxConnections", server.MaxConnections);
    ReadOptional(file, "Tickrate", server.Tickrate);
    ReadOptional(file, "OfflineMode", server.OfflineMode);
    ReadOptional(file, "Region", server.Region);
    ReadOptional(file, "GameVersion", server.GameVersion);
    ReadOptional(file, "ProtocolID", server.ProtocolID);
    ReadOptional(file, "IPv4", server.IPv4);
    ReadOptional(file, "IPv6", server.IPv6);
    ReadOptional(file, "PortMin", server.PortMin);
    ReadOptional(file, "PortMax", server.PortMax);
    ReadOptional(file, "IsSkillzServer", server.IsSkillzServer);
    ReadOptional(file, "APIURL", s.APIURL);
    std::string contentDir, portFile, key;
    ReadOptional(file, "ContentDir", contentDir);
    ReadOptional(file, "PortFile", portFile);
    ReadOptional(file, "PrivateKey", key);
    s.ContentDir = contentDir;
    s.PortFile = portFile;

    if (server.MaxConnections < 1) throw DedicatedServerSettingsError("Setting \"MaxConnections\" must be at least 1");
    if (server.Tickrate < 1) throw DedicatedServerSettingsError("Setting \"Tickrate\" must be at least 1");
    const auto validPort = [](std::int32_t port) { return port >= 0 && port <= 65535; };
    if (!validPort(server.PortMin) || !validPort(server.PortMax) || server.PortMin > server.PortMax) {
        throw DedicatedServerSettingsError("Settings \"PortMin\" and \"PortMax\" must be a port range within 0..65535");
    }
    if (!server.OfflineMode && s.APIURL.empty()) {
        throw DedicatedServerSettingsError("Setting \"APIURL\" is required unless \"OfflineMode\" is true");
    }
    if (key.empty() && environmentKey != nullptr) key = environmentKey;
    if (key.empty()) {
        throw DedicatedServerSettingsError(std::string("No private key: set \"PrivateKey\" or the environment variable ") +
                                           PrivateKeyVariable);
    }
    server.PrivateKey = ParseKey(key);

    const auto rooms = file.find("Rooms");
    if (rooms == file.end() || !rooms->is_array() || rooms->empty()) {
        throw DedicatedServerSettingsError("Setting \"Rooms\" must list at least one server record");
    }
    for (const nlohmann::json& room : *rooms) {
        try {
            s.Rooms.push_back(room.get<ServerInfo>());
        } catch (const nlohmann::json::exception& e) {
            throw DedicatedServerSettingsError(std::string("A record of \"Rooms\" does not read: ") + e.what());
        }
    }
    return s;
}

DedicatedServerSettings DedicatedServerSettings::ReadFile(const std::filesystem::path& path,
                                                          const char* environmentKey) {
    std::ifstream in(path);
    if (!in) throw DedicatedServerSettingsError("Cannot open the settings file " + path.string());
    nlohmann::json file;
    try {
        file = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw DedicatedServerSettingsError("The settings file " + path.string() + " is not JSON: " + e.what());
    }
    return Read(file, environmentKey);
}

}  // namespace skyrend::game
