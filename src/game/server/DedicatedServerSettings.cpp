/*
 * Turns the JSON settings of the server executable into a DedicatedServerSettings, or throws a
 * DedicatedServerSettingsError for the first problem found. ReadFile vets the path, parses the
 * text and hands the result to Read, which sets defaults, overlays the keys that are present, and
 * then checks settings that depend on one another. The key text is decoded by ParseKey, and the
 * room records are range-checked before they are converted. Unknown top-level keys do not stop the
 * start; they are gathered as warnings at the very end.
 */
#include "game/server/DedicatedServerSettings.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "netcode/connection/Endpoint.h"

namespace skyrend::game {

namespace {

// The top-level keys the server reads; any other is warned about.
constexpr std::array KnownKeys = {
    "MaxConnections",
    "Tickrate",
    "OfflineMode",
    "APIURL",
    "Region",
    "GameVersion",
    "ProtocolID",
    "PrivateKey",
    "IPv4",
    "IPv6",
    "PortMin",
    "PortMax",
    "IsSkillzServer",
    "ContentDir",
    "PortFile",
    "Rooms",
    "ReceiveQueueCapacity",
};

// Looks at top-level names only, so a stray key inside a room record is not reported. A setting
// newly read in Read must also be added to KnownKeys, or files that use it are told it is ignored.
std::vector<std::string> UnknownKeyWarnings(const nlohmann::json& file) {
    std::vector<std::string> warnings;
    for (const auto& [key, value] : file.items()) {
        if (std::find(KnownKeys.begin(), KnownKeys.end(), std::string_view(key)) == KnownKeys.end())
            warnings.push_back("Unknown setting \"" + key + "\" is ignored");
    }
    return warnings;
}

// A bind address: an IPv4 or IPv6 literal, as the transport takes it (no host name is looked up).
void CheckAddress(const std::string& address, const char* key) {
    if (!vireo::connection::Endpoint::Parse(address)) {
        throw DedicatedServerSettingsError(std::string("Setting \"") + key +
                                           "\" must be an IP address such as 0.0.0.0 or ::");
    }
}

// Leaves `out` untouched when the key is absent or null, so whatever the caller put there
// beforehand acts as the default. The library's type error is rethrown as a settings error that
// names the key.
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

// A whole number within [min, max]: a value the field's type cannot hold is refused rather than wrapped.
template <class T>
void ReadInteger(const nlohmann::json& file, const char* key, T& out, T min = std::numeric_limits<T>::min(),
                 T max = std::numeric_limits<T>::max()) {
    // A missing or null key keeps the current value, and that default is not held against min and
    // max.
    const auto found = file.find(key);
    if (found == file.end() || found->is_null()) return;
    // Text, booleans, arrays and objects stop here. A fraction such as 2.5 is a number and passes,
    // but matches neither branch below, so it gets the whole-number message instead.
    if (!found->is_number())
        throw DedicatedServerSettingsError(std::string("Setting \"") + key + "\" has the wrong type");
    std::optional<T> value;
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // Read as int64, 18446744073709551615 would turn into -1 and could pass for a small number.
    if (found->is_number_unsigned()) {
        const auto read = found->get<std::uint64_t>();
        if (std::in_range<T>(read)) value = static_cast<T>(read);
    } else if (found->is_number_integer()) {
        const auto read = found->get<std::int64_t>();
        if (std::in_range<T>(read)) value = static_cast<T>(read);
    }
    // An empty value means a fraction or a number outside T. For a 32-bit field, 4294967297 ends
    // here, where a bare cast would have made it 1; 70000 as a port fits the type but fails max.
    if (!value || *value < min || *value > max) {
        throw DedicatedServerSettingsError(std::string("Setting \"") + key +
                                           "\" must be a whole number from " + std::to_string(min) + " to " +
                                           std::to_string(max));
    }
    out = *value;
}

// The whole numbers of a room record, which would otherwise wrap as they are read; `where` names the record.
void CheckRecordNumbers(const nlohmann::json& record, const std::string& where) {
    // A record of the wrong shape is passed over here and below, since the conversion to
    // ServerInfo in Read has the say on shapes; this pass looks only at number ranges.
    if (!record.is_object()) return;
    const auto check = [](const nlohmann::json& value, const std::string& name) {
        // The value is wrapped in a one-entry object under its full path, so that ReadInteger does
        // the 32-bit check and its message names the spot, such as Rooms[0].teams[1].members[2].
        // The number read is thrown away.
        std::int32_t ignored = 0;
        ReadInteger(nlohmann::json{{name, value}}, name.c_str(), ignored);
    };
    for (const char* key : {"teamSize", "numTeams", "hostUid"}) {
        if (const auto found = record.find(key); found != record.end()) check(*found, where + "." + key);
    }
    const auto teams = record.find("teams");
    if (teams == record.end() || !teams->is_array()) return;
    for (std::size_t t = 0; t < teams->size(); ++t) {
        const nlohmann::json& team = (*teams)[t];
        if (!team.is_object()) continue;
        const std::string at = where + ".teams[" + std::to_string(t) + "]";
        if (const auto id = team.find("id"); id != team.end()) check(*id, at + ".id");
        const auto members = team.find("members");
        if (members == team.end() || !members->is_array()) continue;
        for (std::size_t m = 0; m < members->size(); ++m)
            check((*members)[m], at + ".members[" + std::to_string(m) + "]");
    }
}

// Returns 0 to 15, or -1 for a character that is not a hexadecimal digit; callers must test for -1
// before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Two digits make one byte, the high one first: "3f" gives 3 * 16 + 15 = 63. The length is checked
// before the loop, which keeps the index 2 * i + 1 inside the text. Neither message quotes the
// input, because it is a secret.
std::vector<std::uint8_t> DedicatedServerSettings::ParseKey(std::string_view hex) {
    if (hex.size() != 2 * PrivateKeyBytes) {
        throw DedicatedServerSettingsError("The private key must be 64 hexadecimal digits");
    }
    std::vector<std::uint8_t> key(PrivateKeyBytes);
    for (std::size_t i = 0; i < PrivateKeyBytes; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            throw DedicatedServerSettingsError("The private key must be 64 hexadecimal digits");
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return key;
}

// Stops at the first refusal, so a file with several mistakes reports them one run at a time, and
// no half-filled settings are returned.
DedicatedServerSettings DedicatedServerSettings::Read(const nlohmann::json& file,
                                                      const char* environmentKey) {
    if (!file.is_object()) throw DedicatedServerSettingsError("The settings file must hold a JSON object");
    DedicatedServerSettings s;
    SkyrendServerSettings& server = s.Server;
    // These defaults must be set before the reads below, which leave a field alone when its key is
    // absent; set later, they would overwrite the file's values.
    server.MaxConnections = 16;
    server.Region = "NA";
    constexpr std::int32_t MaxPort = 65535;
    // Each queued datagram holds a packet-sized array: the top keeps the queue within a few hundred MB.
    constexpr std::size_t MinReceiveQueue = 64;
    constexpr std::size_t MaxReceiveQueue = 262144;
    // T is deduced from the field and the bounds together, so a bound must have exactly the
    // field's type or the call does not compile.
    ReadInteger(file, "MaxConnections", server.MaxConnections, 1, MaxConnectionsLimit);
    ReadInteger(file, "Tickrate", server.Tickrate, 1);
    ReadOptional(file, "OfflineMode", server.OfflineMode);
    ReadOptional(file, "Region", server.Region);
    ReadInteger(file, "GameVersion", server.GameVersion);
    ReadInteger(file, "ProtocolID", server.ProtocolID);
    ReadOptional(file, "IPv4", server.IPv4);
    ReadOptional(file, "IPv6", server.IPv6);
    ReadInteger(file, "PortMin", server.PortMin, 0, MaxPort);
    ReadInteger(file, "PortMax", server.PortMax, 0, MaxPort);
    ReadOptional(file, "IsSkillzServer", server.IsSkillzServer);
    ReadInteger(file, "ReceiveQueueCapacity", server.ReceiveQueueCapacity, MinReceiveQueue, MaxReceiveQueue);
    ReadOptional(file, "APIURL", s.APIURL);
    std::string contentDir, portFile, key;
    ReadOptional(file, "ContentDir", contentDir);
    ReadOptional(file, "PortFile", portFile);
    ReadOptional(file, "PrivateKey", key);
    s.ContentDir = contentDir;
    s.PortFile = portFile;

    // The IPv4 text goes unchecked only when it is empty and an IPv6 address is given.
    if (server.IPv6.empty() || !server.IPv4.empty()) CheckAddress(server.IPv4, "IPv4");
    if (!server.IPv6.empty()) CheckAddress(server.IPv6, "IPv6");
    // Compares the final values, so a file that gives only one port is held against the other's
    // default. Equal ports are allowed and give a range of one.
    if (server.PortMin > server.PortMax) {
        throw DedicatedServerSettingsError(
            "Settings \"PortMin\" and \"PortMax\" must be a port range within 0..65535");
    }
    if (!server.OfflineMode && s.APIURL.empty()) {
        throw DedicatedServerSettingsError("Setting \"APIURL\" is required unless \"OfflineMode\" is true");
    }
    // An empty "PrivateKey" counts as absent. The null test has to come first, as a std::string
    // cannot be built from a null pointer.
    if (key.empty() && environmentKey != nullptr) key = environmentKey;
    if (key.empty()) {
        throw DedicatedServerSettingsError(
            std::string("No private key: set \"PrivateKey\" or the environment variable ") +
            PrivateKeyVariable);
    }
    server.PrivateKey = ParseKey(key);

    const auto rooms = file.find("Rooms");
    if (rooms == file.end() || !rooms->is_array() || rooms->empty()) {
        throw DedicatedServerSettingsError("Setting \"Rooms\" must list at least one server record");
    }
    for (std::size_t i = 0; i < rooms->size(); ++i) {
        const nlohmann::json& room = (*rooms)[i];
        // Must run before the conversion below, which would narrow an oversized number without
        // complaint.
        CheckRecordNumbers(room, "Rooms[" + std::to_string(i) + "]");
        try {
            s.Rooms.push_back(room.get<data::ServerInfo>());
        } catch (const nlohmann::json::exception& e) {
            throw DedicatedServerSettingsError(std::string("A record of \"Rooms\" does not read: ") +
                                               e.what());
        }
    }
    // Reached only when the settings hold, so a refused file yields no warnings.
    s.Warnings = UnknownKeyWarnings(file);
    return s;
}

DedicatedServerSettings DedicatedServerSettings::ReadFile(const std::filesystem::path& path,
                                                          const char* environmentKey) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing path also sets the error code; it is let through here to get its own message
    // below. Other failures, such as a parent folder without access, are reported with the
    // system's text.
    if (error && error != std::errc::no_such_file_or_directory) {
        throw DedicatedServerSettingsError("Cannot open the settings file " + path.string() + ": " +
                                           error.message());
    }
    if (!std::filesystem::exists(status))
        throw DedicatedServerSettingsError("The settings file " + path.string() + " does not exist");
    // On some platforms a directory opens as a stream and fails only when read, which would
    // surface as a JSON error. The status follows symbolic links, so a link to a regular file is
    // accepted.
    if (!std::filesystem::is_regular_file(status))
        throw DedicatedServerSettingsError("The settings file " + path.string() + " is not a regular file");
    std::ifstream in(path);
    if (!in) throw DedicatedServerSettingsError("Cannot open the settings file " + path.string());
    nlohmann::json file;
    try {
        file = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw DedicatedServerSettingsError("The settings file " + path.string() +
                                           " is not JSON: " + e.what());
    }
    // Valid JSON that is not an object, such as a bare list, gets this far and is refused by Read.
    return Read(file, environmentKey);
}

}  // namespace skyrend::game
