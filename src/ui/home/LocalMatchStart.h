#pragma once
// The local game's start: a match against bots on the in-process server (the netcode service's loopback
// flow), on the local game screen's create button and the end of round's offline play again. The scene
// loader takes over once the room names its map. A press while a start is under way is ignored. A start
// that fails (the connection fails, or the server lets the player go before the match began) says so in
// the message box and makes it pressable again; a map the in-process server cannot host says so ("This map
// cannot be played offline") instead of naming a connection problem. Matchmaking is the home screen's play
// flow (HomeActionModel), not this.

#include <memory>
#include <string>

#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/client/ConnectionStatus.h"
#include "netcode/service/IVireoService.h"

namespace engine::ui {
class Text;
}
namespace vireo {
class ConnectionFailedSignal;
class DisconnectedSignal;
}  // namespace vireo
namespace zarvo {
class ILocalization;
}
namespace skyrend::app {
class MessageBox;
}

namespace skyrend::ui {

class LocalMatchStart : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* PlayText = "Play";
    static constexpr const char* StartingText = "Starting...";
    // The terms of the failed start's box.
    static constexpr const char* FailedTitle = "general.connectiontitle";
    static constexpr const char* FailedText = "matchmaking.fail.connectserver";
    static constexpr const char* FailedButton = "fatal.buttonaction";
    // The terms of the box of a map that cannot be played offline.
    static constexpr const char* MapOfflineTitle = "matchmaking.fail.mapofflinetitle";
    static constexpr const char* MapOfflineText = vireo::IVireoService::MapOfflineKey;

    // The label that shows the button's state; may be null.
    engine::ui::Text* Label = nullptr;

    // Starts the match unless one is being started.
    void Press();
    bool Starting() const { return _starting; }
    // True when the project has a backend to matchmake with (not the offline API service).
    bool Online() const { return _online; }

protected:
    // Wakes with its label set (the layout sets its fields first) and resolves its services at once.
    void Awake() override;
    void OnDestroy() override;

private:
    void Resolve();
    void OnConnectionFailed(vireo::ConnectionStatus status, const std::string& reason);
    void OnDisconnected(vireo::ConnectionStatus status, const std::string& reason);
    // Ends the start; the message box says it failed.
    void Fail(const std::string& reason);
    void Show(const char* text);
    std::string Term(const char* key) const;

    std::shared_ptr<vireo::IVireoService> _netcode;
    std::shared_ptr<vireo::ConnectionFailedSignal> _failed;
    std::shared_ptr<vireo::DisconnectedSignal> _disconnected;
    std::shared_ptr<app::MessageBox> _box;
    std::shared_ptr<zarvo::ILocalization> _localization;
    bool _resolved = false;
    bool _starting = false;
    bool _online = false;
};

}  // namespace skyrend::ui
