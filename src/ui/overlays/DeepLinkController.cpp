/*
 * Brings links from several sources into ProcessDeepLink, which weighs them against the current
 * scene. Scene changes set two flags, one that drops links and one that lets a pending link
 * restart the application. Tick has to run regularly for links from the socket to arrive.
 */
#include "ui/overlays/DeepLinkController.h"

#include <nlohmann/json.hpp>

#include "app/scenes/SceneNames.h"
#include "data/caches/ApplicationSignals.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/ISceneLoader.h"
#include "platform/deeplinks/LinkSocket.h"
#include "platform/thirdparty/ThirdPartyServices.h"
#include "ui/overlays/DeepLinks.h"

namespace skyrend::ui {

DeepLinkController::DeepLinkController() = default;

// Unsubscribes before the object goes, as the scene and push handlers hold a plain pointer to it.
DeepLinkController::~DeepLinkController() {
    Dispose();
}

void DeepLinkController::Initialize() {
    if (_listening) return;
    _listening = true;
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &DeepLinkController::OnSceneChanged);
    if (PushOpened) PushOpened->Register(this, &DeepLinkController::OnPushNotificationOpened);
}

void DeepLinkController::Dispose() {
    if (_listening && SceneLoader)
        SceneLoader->SceneChanged().Remove({this, &DeepLinkController::OnSceneChanged});
    if (_listening && PushOpened) PushOpened->UnRegister(this, &DeepLinkController::OnPushNotificationOpened);
    _listening = false;
    // Outside the flag's check, because ListenForSecondStarts can open the socket without
    // Initialize having run.
    if (_socket) _socket->Close();
}

void DeepLinkController::OnSceneChanged(const std::string&, const std::string& to) {
    _inGameplay = to == app::scenes::Gameplay;
    // Entering Boot leaves both flags false, Gameplay sets only the first, and any other scene
    // sets only this one.
    _forceRestart = to != app::scenes::Boot && to != app::scenes::Gameplay;
}

void DeepLinkController::ProcessDeepLink(std::string_view link) {
    if (!Parser || !Context) {
        if (Logger) Logger->LogError("DeepLinkContext is null");
        return;
    }
    if (_inGameplay) return;
    Parser->ProcessDeepLink(link);
    // Read after parsing, so a link that leaves nothing pending does not restart the application.
    if (Context->HasPendingDeeplink && _forceRestart && ApplicationReloadSignal)
        ApplicationReloadSignal->Fire();
}

void DeepLinkController::OpenDeepLink(std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object check below. The key is checked before it is read, since indexing a const object
    // by a missing key is undefined.
    const nlohmann::json message = nlohmann::json::parse(json, nullptr, false);
    if (!message.is_object() || !message.contains("link") || !message["link"].is_string()) {
        if (Logger) Logger->LogError("Could not deserialize deepLink");
        return;
    }
    ProcessDeepLink(message["link"].get<std::string>());
}

bool DeepLinkController::ListenForSecondStarts(const std::filesystem::path& path) {
    // Kept across calls, so a failed attempt can be repeated on the same socket object.
    if (!_socket) _socket = std::make_unique<platform::LinkSocket>();
    std::string error;
    if (_socket->Listen(path, error)) return true;
    if (Logger) Logger->LogWarning("Links of later starts are not taken: {0}", error);
    return false;
}

void DeepLinkController::Tick() {
    if (_socket) _socket->Poll([this](const std::string& link) { ProcessDeepLink(link); });
}

}  // namespace skyrend::ui
