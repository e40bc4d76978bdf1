#include "netcode/service/VireoSettings.h"

#include <stdexcept>

#include <sodium.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace vireo {

namespace {

template <class Bytes>
void Wipe(Bytes& bytes) {
    if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
}

}  // namespace

VireoSettings::~VireoSettings() {
    Wipe(_loopbackPrivateKey);
    Wipe(_gameServerPrivateKey);
    if (_loopbackPrivateBytes) Wipe(*_loopbackPrivateBytes);
    if (_gameServerPrivateBytes) Wipe(*_gameServerPrivateBytes);
}

std::optional<std::vector<std::uint8_t>> VireoSettings::DecodeBase64(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        Wipe(bytes);
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

void VireoSettings::SetLoopbackPrivateKeyText(std::string base64) {
    Wipe(_loopbackPrivateKey);
    _loopbackPrivateKey = std::move(base64);
    OnAfterDeserialize();
}

void VireoSettings::SetGameServerPrivateKeyText(std::string base64) {
    Wipe(_gameServerPrivateKey);
    _gameServerPrivateKey = std::move(base64);
    OnAfterDeserialize();
}

void VireoSettings::OnAfterDeserialize() {
    if (_loopbackPrivateBytes) Wipe(*_loopbackPrivateBytes);
    _loopbackPrivateBytes = DecodeBase64(_loopbackPrivateKey);

    if (_gameServerPrivateBytes) Wipe(*_gameServerPrivateBytes);
    _gameServerPrivateBytes.reset();
    std::optional<std::vector<std::uint8_t>> key = DecodeBase64(_gameServerPrivateKey);
    if (key && key->size() == connection::NETCODE_KEY_BYTES) {
        connection::NetcodeKey fixed{};
        std::copy(key->begin(), key->end(), fixed.begin());
        _gameServerPrivateBytes = fixed;
        Wipe(fixed);
    }
    if (key) Wipe(*key);
}

std::shared_ptr<VireoSettings> VireoSettings::FromJson(const nlohmann::json& document,
                                                       const EntityRegistry& classes,
                                                       std::shared_ptr<zarvo::IZarvoLog> logger) {
    if (!document.is_object()) throw std::invalid_argument("The netcode settings are not a JSON object");
    auto settings = std::make_shared<VireoSettings>();
    settings->_protocolID = document.value("ProtocolID", std::uint64_t{0});
    settings->_loopbackPrivateKey = document.value("LoopbackPrivateKey", std::string());
    settings->_gameServerPrivateKey = document.value("GameServerPrivateKey", std::string());
    if (auto it = document.find("ClientNetworkSim"); it != document.end())
        settings->_clientNetworkSim = NetworkSimSettings::FromJson(*it);
    settings->_logSnapshots = document.value("LogSnapshots", false);
    settings->_drawClientDebugOverlay = document.value("DrawClientDebugOverlay", false);
    settings->_drawLoopbackServerDebugOverlay = document.value("DrawLoopbackServerDebugOverlay", false);

    const std::string manifestFile = document.value("EntityManifestFile", std::string());
    if (!manifestFile.empty()) settings->_entityManifestFile = engine::Resources::LoadText(manifestFile);
    const std::string manifestAsset = document.value("EntityManifestAsset", std::string());
    if (!manifestAsset.empty()) {
        if (std::optional<nlohmann::json> asset = engine::Resources::LoadJson(manifestAsset))
            settings->_entityManifestAsset = EntityManifest::FromJson(*asset, classes, logger);
    }
    settings->OnAfterDeserialize();
    return settings;
}

std::shared_ptr<VireoSettings> VireoSettings::Load(const EntityRegistry& classes,
                                                   std::shared_ptr<zarvo::IZarvoLog> logger,
                                                   std::string_view resourcePath) {
    std::optional<nlohmann::json> document = engine::Resources::LoadJson(resourcePath);
    if (!document) {
        if (logger) logger->LogError("Netcode settings could not be found: {0}", std::string(resourcePath));
        return nullptr;
    }
    try {
        return FromJson(*document, classes, logger);
    } catch (const std::exception& e) {
        if (logger) logger->LogError("Netcode settings could not be read: {0}", std::string(e.what()));
        return nullptr;
    }
}

}  // namespace vireo
