/*
 * Matches a list of on-screen graphs to the running traffic monitors and refreshes the connection
 * figures beside them. The setting and game-over signals change two flags, and Apply turns those
 * into visibility, dropping the graphs when hidden. While enabled, FixedUpdate drains each monitor
 * into its NetworkGraph and hands the picture to a row, whose TextureImage draws it; Update counts
 * frames and writes the text.
 */
#include "devtools/console/NetworkMonitorGraph.h"

#include <cmath>
#include <cstdio>

#include "app/audio/MusicSignals.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "netcode/client/GameClient.h"
#include "netcode/commands/NetworkMonitor.h"
#include "netcode/service/VireoSignals.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::devtools {

namespace {

engine::Color ToColour(const GraphPixel& pixel) {
    return {pixel.R / 255.0f, pixel.G / 255.0f, pixel.B / 255.0f, pixel.A / 255.0f};
}

// Seconds with group separators and three decimals: "1,234.500".
std::string GroupedSeconds(double seconds) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.3f", std::abs(seconds));
    std::string text(digits);
    const std::size_t point = text.find('.');
    // Works from the decimal point leftward, so an inserted comma never shifts a position still to
    // be visited: 1234567.000 becomes 1234,567.000 and then 1,234,567.000. The sign is added
    // afterwards and so is never counted as a digit.
    for (std::size_t i = point; i > 3; i -= 3) text.insert(i - 3, ",");
    return seconds < 0.0 ? "-" + text : text;
}

}  // namespace

void TextureImage::PopulateMesh(engine::ui::UiMesh& mesh) const {
    mesh.SetTexture(texture.get());
    mesh.AddQuad(Rect().GetRect(), engine::Rect{0, 0, 1, 1}, color);
}

const engine::Texture* TextureImage::MainTexture() const {
    return texture.get();
}

void NetworkMonitorGraphRow::Show(const NetworkGraph& graph, const std::string& name, int bytesPerSecond) {
    if (_image != nullptr) {
        // The texture is made once and reused, since its size is fixed; later calls only replace
        // its pixels. Point filtering keeps the one-pixel columns sharp when the image is
        // stretched.
        if (!_image->texture) {
            _image->texture = std::make_shared<engine::Texture2D>(NetworkGraph::Width, NetworkGraph::Height);
            _image->texture->SetFilterMode(engine::FilterMode::Point);
        }
        _colours.resize(graph.Pixels().size());
        for (std::size_t i = 0; i < _colours.size(); ++i) _colours[i] = ToColour(graph.Pixels()[i]);
        _image->texture->SetPixels(_colours);
        _image->texture->Apply();
    }
    if (_label != nullptr) _label->SetText(name + "\n" + std::to_string(bytesPerSecond) + " bytes/s");
}

void NetworkMonitorGraph::Awake() {
    if (UserSettingsData) _isToggledOn = UserSettingsData->GameplaySettings.NetworkMonitor;
    if (ToggleNetworkMonitorSignal)
        ToggleNetworkMonitorSignal->Register(this, &NetworkMonitorGraph::OnToggleNetworkMonitor);
    if (GameplayActiveSignal) GameplayActiveSignal->Register(this, &NetworkMonitorGraph::OnGameplayActive);
    _lastUpdateAvg = engine::Time::UnscaledTime();
    Apply();
}

void NetworkMonitorGraph::OnDestroy() {
    if (ToggleNetworkMonitorSignal)
        ToggleNetworkMonitorSignal->UnRegister(this, &NetworkMonitorGraph::OnToggleNetworkMonitor);
    if (GameplayActiveSignal) GameplayActiveSignal->UnRegister(this, &NetworkMonitorGraph::OnGameplayActive);
}

void NetworkMonitorGraph::OnToggleNetworkMonitor(bool isOn) {
    _isToggledOn = isOn;
    Apply();
}

void NetworkMonitorGraph::OnGameplayActive(bool isActive) {
    // Only the end of gameplay matters here. Nothing in this class sets the flag back to true, so
    // after game over the setting alone cannot bring this instance's graphs back.
    if (isActive) return;
    _isInGameplay = false;
    Apply();
}

void NetworkMonitorGraph::Apply() {
    const bool show = Shown();
    // The rows go before the component is disabled, and the list is emptied with them, so a later
    // showing builds new graphs from the fixed step.
    if (!show) Release();
    SetEnabled(show);
    if (_graphs != nullptr) _graphs->GetGameObject().SetActive(show);
    if (_figures != nullptr) _figures->GetGameObject().SetActive(show);
}

void NetworkMonitorGraph::Release() {
    for (Monitor& monitor : _monitors)
        if (engine::IsAlive(monitor.Row)) engine::Object::Destroy(monitor.Row->GetGameObject());
    _monitors.clear();
}

void NetworkMonitorGraph::Update() {
    ++_frameCountAvg;
    const float now = engine::Time::UnscaledTime();
    if (now - _lastUpdateAvg > 1.0f) {
        // Divides by the time that really passed, not by one second: 61 frames in 1.02 s give
        // 59.8, shown as 59.
        _averageFps = static_cast<float>(_frameCountAvg) / (now - _lastUpdateAvg);
        _lastUpdateAvg = now;
        _frameCountAvg = 0;
    }
    if (_figures == nullptr) return;
    _text = "FPS:\t" + std::to_string(static_cast<int>(_averageFps));
    if (GameClient) {
        _text += "\nTime:\t" + GroupedSeconds(GameClient->NetworkTime());
        if (const double drift = GameClient->NetworkTimeDrift(); drift != 0.0)
            _text += " (" + GroupedSeconds(drift) + ")";
        _text += "\nRTT:\t" + std::to_string(static_cast<int>(GameClient->RTT())) + "ms";
    }
    _figures->SetText(_text);
}

void NetworkMonitorGraph::FixedUpdate() {
    // Mark and sweep: every entry starts unseen, the walk below marks those whose monitor is still
    // active, and the loop after it removes the rest.
    for (Monitor& monitor : _monitors) monitor.Seen = false;
    vireo::NetworkMonitor::ForEachActiveMonitor([this](vireo::NetworkMonitor& source) {
        auto found = std::find_if(_monitors.begin(), _monitors.end(),
                                  [&](const Monitor& monitor) { return monitor.Source == &source; });
        if (found == _monitors.end()) {
            _monitors.push_back(
                {&source, source.Name(), 0, std::make_unique<NetworkGraph>(), nullptr, false});
            // push_back may move the whole vector, so the iterator is taken again before it is
            // used.
            found = std::prev(_monitors.end());
        }
        _drained.clear();
        source.DrainBytesPerFrame(_drained);
        std::int64_t bytes = 0;
        for (const std::int32_t frame : _drained) bytes += frame;
        found->Graph->Step(bytes);
        found->BytesPerSecond = source.TotalBytesPerSecond();
        found->Seen = true;
    });
    // A stopped monitor's graph goes; the rows are made outside the monitors' list lock.
    for (auto it = _monitors.begin(); it != _monitors.end();) {
        if (!it->Seen) {
            if (engine::IsAlive(it->Row)) engine::Object::Destroy(it->Row->GetGameObject());
            it = _monitors.erase(it);
            continue;
        }
        // A row that could not be made stays null and is tried again on the next step; the graph
        // has been collecting its history meanwhile.
        if (it->Row == nullptr && Layouts && _graphs != nullptr)
            if (engine::GameObject* made = Layouts->Instantiate(_rowLayout, *_graphs))
                it->Row = made->GetComponent<NetworkMonitorGraphRow>();
        if (engine::IsAlive(it->Row)) it->Row->Show(*it->Graph, it->Name, it->BytesPerSecond);
        ++it;
    }
}

}  // namespace skyrend::devtools
