#pragma once
// The connection status indicator on the home screen: in builds whose environment is not a production one,
// an image for the notification connection and one for the squad connection, each shown while its
// connection is being made (in the connecting colour) or is missing (in the other colour) and hidden once it
// is up. The rules are online::ConnectionStatusUI's; this component gives them the scene's images and runs
// them every frame.

#include <memory>

#include "engine/Color.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/notifications/ConnectionStatusUI.h"

namespace engine::ui {
class Image;
}

namespace skyrend::ui {

class ConnectionStatusView final : public zarvo::ZarvoBehaviour {
public:
    // Designer data; either image may be unset.
    engine::Color _connectingColor = engine::Color::Clear();
    engine::Color _connectedColor = engine::Color::Clear();
    engine::ui::Image* _rtnStatusImage = nullptr;
    engine::ui::Image* _partyStatusImage = nullptr;
    // Injected; a missing connection leaves its image hidden.
    std::shared_ptr<online::IConnectionState> RTNService;
    std::shared_ptr<online::IConnectionState> PartyService;
    data::EnvironmentTarget Environment{};

    // Hands the designer data and the connections to the rules and hides both images.
    void Bind();

protected:
    void Update() override;

private:
    // An image of the scene as the status rules see it.
    class SceneImage final : public online::IStatusImage {
    public:
        engine::ui::Image* Image = nullptr;
        void SetVisible(bool visible) override;
        void SetColor(const engine::Color& color) override;
    };

    SceneImage _rtn;
    SceneImage _party;
    online::ConnectionStatusUI _status;
};

}  // namespace skyrend::ui
