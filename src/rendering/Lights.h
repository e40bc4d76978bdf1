#pragma once
// The game lights its sprites and meshes in its own shaders: every light is a ZarvoLight wrapping an
// engine light that is switched off at once; the LightController culls point lights to the camera's
// view each frame and uploads the active lights to global shader arrays of 18 entries. The light
// lists belong to the running engine, so lights may register before any controller exists.

#include <memory>
#include <random>
#include <vector>

#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/ObjectRef.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/Reflection.h"
#include "foundation/util/Tweeners.h"
#include "rendering/SceneCameraProvider.h"

namespace skyrend::presentation {

class ILight {
public:
    virtual ~ILight() = default;
    virtual bool Enable() const = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual engine::Color Color() const = 0;
    // World position, w 0.
    virtual engine::Vector4 Position() const = 0;
    virtual float Range() const = 0;
    virtual engine::LightType LightType() const = 0;
    virtual float Intensity() const = 0;
    virtual engine::Transform& LightTransform() = 0;
    virtual engine::Bounds AABB() const = 0;
    virtual void SetAABB(engine::Bounds box) = 0;
    virtual bool WasActive() const = 0;
    virtual void SetWasActive(bool active) = 0;
};

class ZarvoLight : public zarvo::ZarvoBehaviour, public ILight {
public:
    // Designer-set: the wrapped engine light (a light without one never registers).
    engine::Light* _light = nullptr;

    bool Enable() const override { return IsEnabled(); }
    void SetEnable(bool enable) override { SetEnabled(enable); }
    engine::Color Color() const override;
    void SetColor(engine::Color color);
    engine::Vector4 Position() const override;
    float Range() const override;
    void SetRange(float range);
    engine::LightType LightType() const override { return _lightType; }
    void SetLightType(engine::LightType type) { _lightType = type; }
    float Intensity() const override;
    void SetIntensity(float intensity);
    engine::Transform& LightTransform() override { return GetTransform(); }
    engine::Bounds AABB() const override;
    void SetAABB(engine::Bounds box) override { _aabb = box; }
    bool WasActive() const override { return _wasActive; }
    void SetWasActive(bool active) override { _wasActive = active; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::LightType _lightType = engine::LightType::Point;
    engine::Bounds _aabb;
    bool _wasActive = false;
};

// A light with colour and intensity blends for flashes (explosions, muzzle flashes).
class AnimatedPointLight : public ZarvoLight {
public:
    bool _hideAutomatically = false;
    engine::Color _startColor{1.0f, 0.92f, 0.016f, 1.0f};
    engine::Color _endColor = engine::Color::White();
    float _blendTime = 0.06f;
    float _maxIntensity = 9.0f;
    float _startIntensity = 0.0f;
    zarvo::EasingTypes _easingType = zarvo::EasingTypes::LinearIn;

    virtual void ShowLight(bool hideAutomatically);
    virtual void HideLight();
    bool Blending() const { return _blending; }

protected:
    void Awake() override;
    void Update() override;
    // One frame of the running blends.
    void BlendStep();
    bool ColorBlendRunning() const;

    bool _blending = false;
    zarvo::ColorTweener _colorTweener;
    zarvo::FloatTweener _intensityTweener;
    bool _tweenersMade = false;
};

// An animated light that flickers while it burns.
class FlameLight final : public AnimatedPointLight {
public:
    enum class FlameLightState { Enter = 0, Exit = 1, Flickering = 2, Off = 3 };
    static constexpr float FlickerAmplitude = 0.75f;
    static constexpr float FlickerSpeed = 1.5f;

    void ShowLight(bool hideAutomatically) override;
    void HideLight() override;
    FlameLightState State() const { return _flameLightCurrentState; }

protected:
    void Awake() override;
    void Update() override;

private:
    FlameLightState _flameLightCurrentState = FlameLightState::Off;
    float _flickerElapsedTime = 0.0f;
    std::minstd_rand _random;
};

// The light controller's contract: set up once the scene cameras are delay-injected.
class ILightController : public zarvo::IDelayedInitialize {};

// Culls and uploads the lights of the running engine; one per scene.
class LightController final : public zarvo::ZarvoBehaviour, public ILightController {
public:
    static constexpr int MaxLights = 18;
    static constexpr float CullThreshold = 0.25f;

    // Delay-injected source of the scene camera (optional).
    std::shared_ptr<ISceneCameraProvider> SceneCameras;

    static void AddLight(ILight& light);
    static void RemoveLightFromActiveList(ILight& light);
    static void RemoveLightFromMasterList(ILight& light);

    void DelayedInitialize() override;
    void SetCamera(engine::Camera* camera) { _currentCamera = camera; }

    // For tests and tools: the registered and the uploaded lights, in order.
    static std::vector<ILight*> Lights();
    static std::vector<ILight*> ActiveLights();

    static void Describe(zarvo::BuilderOf<LightController> auto& t) {
        t.Name("Skyrend.LightController").template Base<ILightController>();
        t.DelayInject("SceneCameras", &LightController::SceneCameras);
    }

protected:
    void Start() override;
    // After the camera has moved for the frame.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CullPointLights(const engine::Camera& camera);
    void Upload(engine::Vector3 cameraPosition);

    engine::ObjectRef<engine::Camera> _currentCamera;
};

}  // namespace skyrend::presentation
