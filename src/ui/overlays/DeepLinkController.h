#pragma once
// Where the links handed to the running game go: from the command line at start, from a second start
// through the local link socket, and as the platform's JSON message ({"link": "..."}). Each goes through the
// strict parser; in a match ("Gameplay") it is dropped, in the boot scene (and before the first scene) it
// is only stored, and anywhere else a stored link restarts the application softly, so the home screen
// carries it out after the boot.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"

namespace zarvo {
class IZarvoLog;
}
namespace vireo {
class ISceneLoader;
}
namespace skyrend::data {
class ApplicationReloadSignal;
}
namespace skyrend::platform {
class LinkSocket;
class PushNotificationOpenedEvent;
}  // namespace skyrend::platform

namespace skyrend::ui {

class DeepLinkParser;
struct DeepLinkContext;

class DeepLinkController final : public zarvo::IInitialize,
                                 public zarvo::ITickable,
                                 public zarvo::IDisposable {
public:
    // Injected; any may be missing.
    std::shared_ptr<DeepLinkParser> Parser;
    std::shared_ptr<DeepLinkContext> Context;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // The links of opened push notifications.
    std::shared_ptr<platform::PushNotificationOpenedEvent> PushOpened;

    DeepLinkController();
    ~DeepLinkController() override;

    // A link as the platform hands it over.
    void ProcessDeepLink(std::string_view link);
    // The platform's message: a JSON object whose "link" is the link.
    void OpenDeepLink(std::string_view json);
    // Takes the links of later starts from the socket at `path` from now on; false when it cannot listen.
    bool ListenForSecondStarts(const std::filesystem::path& path);

    bool InGameplay() const { return _inGameplay; }
    bool ForceRestart() const { return _forceRestart; }

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    void OnSceneChanged(const std::string& from, const std::string& to);
    void OnPushNotificationOpened(const std::string& link) { ProcessDeepLink(link); }

private:
    bool _inGameplay = false;
    bool _forceRestart = false;
    bool _listening = false;
    std::unique_ptr<platform::LinkSocket> _socket;
};

}  // namespace skyrend::ui
