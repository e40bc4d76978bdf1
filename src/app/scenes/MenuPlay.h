#pragma once
// The menus' one action until the menu framework exists: "Play" starts a match. Online it matchmakes on
// the player's selected playlist (the matchmaking service pings the regions, files a ticket and connects to
// the server it is given); offline it starts a match against bots on the in-process server (the netcode
// service's loopback flow). The scene loader takes over once the room names its map. Its button, Return /
// keypad Enter and the gamepad's south button press it (the keys not while the message box shows: they
// answer the box). A press while a start is under way is ignored. A start that fails (the search fails,
// the connection fails, or the server lets the player go before the match began) says so in the message
// box and makes it pressable again; a search the player cancelled only makes it pressable again.

#include <memory>
#include <optional>
#include <string>

#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/client/ConnectionStatus.h"

namespace engine {
class InputSystem;
}
namespace engine::ui {
class Text;
}
namespace vireo {
class IVireoService;
class ConnectionFailedSignal;
class DisconnectedSignal;
}  // namespace vireo
namespace zarvo {
class ILocalization;
}
namespace skyrend::data {
class PlayerCache;
}
namespace skyrend::online {
class RequestingGameFailedSignal;
}

namespace skyrend::app {

class MessageBox;

class MenuPlay : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* PlayText = "Play";
    static constexpr const char* StartingText = "Starting...";
    // The terms of the failed start's box.
    static constexpr const char* FailedTitle = "general.connectiontitle";
    static constexpr const char* FailedText = "matchmaking.fail.connectserver";
    static constexpr const char* FailedButton = "fatal.buttonaction";

    // The label that shows the button's state; may be null.
    engine::ui::Text* Label = nullptr;
    // True: the press always starts the local match, whatever the backend.
    bool Local = false;
    // False: only its button presses it (a screen whose other controls take the same keys).
    bool Keys = true;

    // Starts the match unless one is being started.
    void Press();
    bool Starting() const { return _starting; }
    // True when the project's backend is online: a press matchmakes.
    bool Online() const { return _online; }

protected:
    // Wakes with its label set (the layout sets its fields first) and resolves its services at once.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Resolve();
    void OnConnectionFailed(vireo::ConnectionStatus status, const std::string& reason);
    void OnDisconnected(vireo::ConnectionStatus status, const std::string& reason);
    void OnSearchFailed(std::optional<std::string> reason);
    // Ends the start; with a text the message box says the start failed (that text, else the fixed one).
    void Fail(const std::string& reason, std::optional<std::string> shown = std::string());
    void Show(const char* text);
    std::string Term(const char* key) const;

    std::shared_ptr<vireo::IVireoService> _netcode;
    std::shared_ptr<vireo::ConnectionFailedSignal> _failed;
    std::shared_ptr<vireo::DisconnectedSignal> _disconnected;
    std::shared_ptr<online::RequestingGameFailedSignal> _searchFailed;
    std::shared_ptr<data::PlayerCache> _playerCache;
    std::shared_ptr<MessageBox> _box;
    std::shared_ptr<zarvo::ILocalization> _localization;
    bool _resolved = false;
    bool _starting = false;
    bool _online = false;
};

}  // namespace skyrend::app
