#pragma once
// The netcode settings, read from the resource "Netcode/VireoSettings": the loopback protocol id, the
// connect-token keys as Base64 text, the entity manifest text and asset (by resource path), the client's
// network-simulator settings and the logging and overlay switches.
//
// Keys are secrets: they are decoded here, never logged, and wiped with the settings. The game-server key
// must equal the dedicated servers'; a missing or malformed one makes every matchmade connect fail.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/Defines.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/service/EntityManifest.h"
#include "netcode/service/NetworkSimSettings.h"

namespace vireo {

class VireoSettings {
public:
    static constexpr std::string_view ResourcePath = "Netcode/VireoSettings";

    VireoSettings() = default;
    ~VireoSettings();
    VireoSettings(const VireoSettings&) = delete;
    VireoSettings& operator=(const VireoSettings&) = delete;

    std::uint64_t ProtocolID() const { return _protocolID; }
    // The decoded loopback key text: empty for the empty text, none when the text is not Base64.
    const std::optional<std::vector<std::uint8_t>>& LoopbackPrivateKey() const {
        return _loopbackPrivateBytes;
    }
    // None when the text is empty, not Base64 or does not decode to exactly 32 bytes.
    const std::optional<connection::NetcodeKey>& GameServerPrivateKey() const {
        return _gameServerPrivateBytes;
    }
    const std::optional<std::string>& EntityManifestFile() const { return _entityManifestFile; }
    const std::shared_ptr<EntityManifest>& EntityManifestAsset() const { return _entityManifestAsset; }
    const NetworkSimSettings& ClientNetworkSim() const { return _clientNetworkSim; }
    bool LogSnapshots() const { return _logSnapshots; }
    void SetLogSnapshots(bool log) { _logSnapshots = log; }
    bool DrawClientDebugOverlay() const { return _drawClientDebugOverlay; }
    bool DrawLoopbackServerDebugOverlay() const { return _drawLoopbackServerDebugOverlay; }

    // Setters for code-built settings; each runs the decoding step of its field.
    void SetProtocolID(std::uint64_t id) { _protocolID = id; }
    void SetLoopbackPrivateKeyText(std::string base64);
    void SetGameServerPrivateKeyText(std::string base64);
    void SetEntityManifestFile(std::optional<std::string> text) { _entityManifestFile = std::move(text); }
    void SetEntityManifestAsset(std::shared_ptr<EntityManifest> asset) {
        _entityManifestAsset = std::move(asset);
    }
    void SetClientNetworkSim(NetworkSimSettings settings) { _clientNetworkSim = settings; }

    // Reads a settings document. "EntityManifestFile" and "EntityManifestAsset" name resources (loaded
    // here; a missing resource leaves the field unset). Throws std::invalid_argument or a JSON error for
    // a member of the wrong shape.
    static std::shared_ptr<VireoSettings> FromJson(const nlohmann::json& document,
                                                   const EntityRegistry& classes,
                                                   std::shared_ptr<zarvo::IZarvoLog> logger);
    // The resource, or null (logged) when it is missing or unreadable.
    static std::shared_ptr<VireoSettings> Load(const EntityRegistry& classes,
                                               std::shared_ptr<zarvo::IZarvoLog> logger,
                                               std::string_view resourcePath = ResourcePath);

    // Standard Base64 with padding; none for anything else.
    static std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

private:
    void OnAfterDeserialize();

    std::uint64_t _protocolID = 0;
    std::string _loopbackPrivateKey;
    std::string _gameServerPrivateKey;
    std::optional<std::string> _entityManifestFile;
    std::shared_ptr<EntityManifest> _entityManifestAsset;
    NetworkSimSettings _clientNetworkSim;
    bool _logSnapshots = false;
    bool _drawClientDebugOverlay = false;
    bool _drawLoopbackServerDebugOverlay = false;
    std::optional<std::vector<std::uint8_t>> _loopbackPrivateBytes;
    std::optional<connection::NetcodeKey> _gameServerPrivateBytes;
};

}  // namespace vireo
