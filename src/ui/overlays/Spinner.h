#pragma once
// The busy indicator. A screen starts the Spinner over the control whose backend request runs (a
// SpinnerTarget says where it goes and what hides meanwhile) together with the SpinnerBlocker, a
// full-screen panel that swallows input and, when tapped, flashes a please-wait text. The spinner never
// locks the menus: a request that is never answered (the offline API drops them) stops it after the API's
// time-out, and the toast says the service is not available. StandaloneSpinner is the self-running pulse.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/ITween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Graphic;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
class ApplicationReloadSignal;
}
namespace vireo {
class ISceneLoader;
}
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class BlockingMessage;
class PressedButton;

class SpinnerTarget : public zarvo::ZarvoBehaviour {
public:
    // Designer data: hidden while the spinner sits here; the element whose centre takes the spinner (the
    // target's own rect when left empty).
    std::vector<engine::GameObject*> ObjectsToHide;
    engine::ui::RectTransform* SpinnerLocatorRef = nullptr;

    engine::ui::RectTransform* SpinnerLocator() const;
    void SetSpinner(bool newIsSpinning);

protected:
    void Awake() override;
};

class SpinnerBlocker : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* PleaseWaitTerm = "general.pleasewait";
    static constexpr const char* MenusScene = "Menus";

    // Designer data.
    PressedButton* Button = nullptr;
    engine::ui::Text* TextRef = nullptr;
    engine::ui::Graphic* BackgroundImage = nullptr;
    float WarningDuration = 1.0f;

    // Set before Initialize; any may be missing.
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    // Game time in seconds; the engine's scaled time unless set.
    std::function<float()> Clock;
    // The active scene's name; the engine's unless set.
    std::function<std::string()> ActiveScene;

    bool ShowSpinnerBlockerMessage = false;

    void SetActive(bool newIsActive, const std::string& warningText = {});
    void Initialize();
    void Dispose();

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float Now() const;
    void OnTapped();
    void OnSceneChanged(const std::string& from, const std::string& to);

    std::unique_ptr<zarvo::ITween<float>> _warningTween;
    float _warningEnd = 0.0f;
    engine::EventToken _tap = 0;
    bool _initialized = false;
};

class Spinner : public zarvo::ZarvoBehaviour {
public:
    // Backend requests are given up after this long (the API client's default time-out).
    static constexpr double DefaultRequestTimeout = 30.0;
    static constexpr const char* ServiceNotAvailableTerm = "general.servicenotavailable";

    // Designer data.
    SpinnerBlocker* Blocker = nullptr;
    engine::Transform* InactiveParent = nullptr;

    // Set before Initialize; any may be missing.
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<zarvo::ILocalization> Localization;
    BlockingMessage* Message = nullptr;
    double RequestTimeout = DefaultRequestTimeout;
    // Real time in seconds; the engine's real time since start unless set.
    std::function<double()> Clock;

    // Starts or stops the spinner over `target` (which may be missing when stopping).
    void SetIsSpinning(bool newIsSpinning, SpinnerTarget* target, bool showSpinnerBlockerMessage);
    bool IsSpinning() const { return _spinning; }

    void Initialize();
    void Dispose();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    double Now() const;
    void PlaceOver(SpinnerTarget& target);
    void OnApplicationReload() { SetIsSpinning(false, nullptr, true); }
    void OnSceneChanged(const std::string& from, const std::string& to);

    bool _spinning = false;
    double _spinningSince = 0.0;
    SpinnerTarget* _target = nullptr;
    bool _initialized = false;
};

class StandaloneSpinner : public zarvo::ZarvoBehaviour {
public:
    std::vector<engine::ui::Graphic*> Images;
    float SpinDuration = 1.0f;
    float MinAlpha = 0.5f;
    float MaxAlpha = 1.0f;

    // The opacity of image `index` of `count` at game time `time`.
    static float Alpha(int index, int count, float time, float spinDuration, float minAlpha, float maxAlpha);

protected:
    void Update() override;
};

}  // namespace skyrend::ui
