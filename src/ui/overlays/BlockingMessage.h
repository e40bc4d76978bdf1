#pragma once
// The toast: a short text over the whole UI that hides itself after a given time, fading out over its
// last second at most. A new Display replaces the shown text and restarts its times (no queue). Every
// toast text is shown as written, never as markup (it often carries a player's name or a server's text).
// A failed game request's text is toasted; a scene change hides the toast at once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/webservices/APIResponse.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/ITween.h"
#include "netcode/service/IBlockingMessage.h"

namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
class Response;
}
namespace skyrend::online {
class RequestingGameFailedSignal;
}
namespace vireo {
class ISceneLoader;
}
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class BlockingMessage final : public zarvo::ZarvoBehaviour, public vireo::IBlockingMessage {
public:
    static constexpr float DefaultMessageDuration = 1.5f;
    static constexpr const char* ResponseErrorTerm = "api/responseerror";

    // Designer data.
    engine::ui::Graphic* Background = nullptr;
    engine::ui::Graphic* DropShadow = nullptr;
    engine::ui::Text* TextRef = nullptr;

    // Set before Initialize; any may be missing.
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<online::RequestingGameFailedSignal> RequestingGameFailedSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    // Game time in seconds; the engine's scaled time unless set.
    std::function<float()> Clock;

    void Display(const std::string& message, float displayTime) override;
    void DisplayServerError(const data::Response& response);
    void DisplayServerError(const data::APIResponseBase& response);
    // Hides the toast at once.
    void Hide();

    void Initialize();
    void Dispose();

    bool Shown() const;
    float Opacity() const { return _opacity; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float Now() const;
    void SetOpacity(float alpha);
    void OnRequestingGameFailed(const std::optional<std::string>& text);
    void OnSceneChanged(const std::string& from, const std::string& to);

    float _fadeOutDuration = 0.0f;
    float _fadeOutStartTime = 0.0f;
    float _messageEndTime = 0.0f;
    float _opacity = 1.0f;
    std::unique_ptr<zarvo::ITween<float>> _warningTween;
    bool _initialized = false;
};

}  // namespace skyrend::ui
