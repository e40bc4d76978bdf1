#pragma once
// The in-match network monitor: one scrolling traffic graph per started traffic monitor of the netcode
// engine, from the bottom left upward, each with its name and bytes per second, and a column of connection
// figures (frame rate, network time and drift, round-trip time). Shown to any player while the network
// monitor setting is on and the match is being played; game over hides it and frees its textures, so the
// graphs start afresh. Built from the "NetworkMonitorGraph" layout in the gameplay scene; each graph is a
// "NetworkMonitorGraphRow". The graphs advance on the engine's fixed step and drain each monitor's per-frame
// byte counts under that monitor's own lock.

#include <memory>
#include <string>
#include <vector>

#include "devtools/console/NetworkGraph.h"
#include "engine/Color.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Texture2D;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine
namespace skyrend::app {
class GameplayActiveSignal;
}
namespace skyrend::data {
class UserSettingsData;
}
namespace skyrend::ui {
class UiLayouts;
}
namespace vireo {
class GameClient;
class NetworkMonitor;
class ToggleNetworkMonitorSignal;
}  // namespace vireo

namespace skyrend::devtools {

// A texture drawn over the graphic's rect.
class TextureImage final : public engine::ui::Graphic {
public:
    std::shared_ptr<engine::Texture2D> texture;
    void PopulateMesh(engine::ui::UiMesh& mesh) const override;
    const engine::Texture* MainTexture() const override;
    bool HitTest(engine::Vector2) const override { return false; }
};

// One monitor's graph on screen.
class NetworkMonitorGraphRow final : public zarvo::ZarvoBehaviour {
public:
    TextureImage* _image = nullptr;
    engine::ui::Text* _label = nullptr;

    // Draws the graph on this row's texture (made on first use).
    void Show(const NetworkGraph& graph, const std::string& name, int bytesPerSecond);

private:
    std::vector<engine::Color> _colours;
};

class NetworkMonitorGraph final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* Layout = "NetworkMonitorGraph";
    static constexpr int SortingOrder = 800;

    // Layout fields.
    engine::Transform* _graphs = nullptr;
    engine::ui::Text* _figures = nullptr;
    std::string _rowLayout = "NetworkMonitorGraphRow";
    // Injected.
    std::shared_ptr<ui::UiLayouts> Layouts;
    std::shared_ptr<vireo::GameClient> GameClient;
    std::shared_ptr<vireo::ToggleNetworkMonitorSignal> ToggleNetworkMonitorSignal;
    std::shared_ptr<app::GameplayActiveSignal> GameplayActiveSignal;
    std::shared_ptr<data::UserSettingsData> UserSettingsData;

    void OnToggleNetworkMonitor(bool isOn);
    void OnGameplayActive(bool isActive);
    bool Shown() const { return _isToggledOn && _isInGameplay; }
    std::size_t GraphCount() const { return _monitors.size(); }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Monitor {
        const vireo::NetworkMonitor* Source = nullptr;
        std::string Name;
        int BytesPerSecond = 0;
        std::unique_ptr<NetworkGraph> Graph;
        NetworkMonitorGraphRow* Row = nullptr;
        bool Seen = false;
    };

    void Apply();
    void Release();

    std::vector<Monitor> _monitors;
    std::vector<std::int32_t> _drained;
    float _lastUpdateAvg = 0.0f;
    int _frameCountAvg = 0;
    float _averageFps = 0.0f;
    bool _isToggledOn = false;
    bool _isInGameplay = true;
    std::string _text;
};

}  // namespace skyrend::devtools
