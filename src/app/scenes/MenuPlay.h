#pragma once
// The menus' one action until the menu framework exists: "Play" starts an offline match against bots on
// the in-process server (the netcode service's loopback flow; the scene loader takes over once the room
// names its map). Its button, Return / keypad Enter and the gamepad's south button press it. A press while
// a start is under way is ignored; a failed connection makes it pressable again.

#include <memory>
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
}  // namespace vireo

namespace skyrend::app {

class MenuPlay : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* PlayText = "Play";
    static constexpr const char* StartingText = "Starting...";

    // The label that shows the button's state; may be null.
    engine::ui::Text* Label = nullptr;

    // Starts the match unless one is being started.
    void Press();
    bool Starting() const { return _starting; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Resolve();
    void OnConnectionFailed(vireo::ConnectionStatus status, const std::string& reason);
    void Show(const char* text);

    std::shared_ptr<vireo::IVireoService> _netcode;
    std::shared_ptr<vireo::ConnectionFailedSignal> _failed;
    bool _resolved = false;
    bool _starting = false;
};

}  // namespace skyrend::app
