/*
 * Collects the scene's lights, animates some of them and hands the visible ones to the shaders as
 * global arrays. A ZarvoLight registers itself when enabled and leaves the lists when destroyed.
 * Each LateUpdate, the controller first moves point lights in or out of the active list by what
 * the camera sees, then refreshes and uploads that list. The lists belong to the running engine
 * and are shared by the controller's static and member functions, so code that may run without an
 * engine has to test for one first.
 */
#include "rendering/Lights.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <span>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Shader.h"
#include "engine/Time.h"

namespace skyrend::presentation {

namespace {

using engine::Vector4;

// The running engine's light lists. They are made on demand (by the first light or controller of a
// scene) and dropped with the scene's controller; the sized-arrays flag stays for the run.
struct LightLists {
    bool exists = false;
    // Raw pointers that the lists don't own: a light must be removed before it is destroyed.
    std::vector<ILight*> lights;
    // This list and the five below run in parallel: index i describes the same light in all six,
    // so they must grow and shrink together.
    std::vector<ILight*> active;
    std::vector<Vector4> positions;
    std::vector<Vector4> colors;
    std::vector<float> ranges;
    std::vector<float> types;
    std::vector<float> intensities;
    bool shaderInitialized = false;
};

// Dereferences the current engine unchecked, so callers need one running.
LightLists& Lists() {
    return engine::Engine::Current()->Local<LightLists>();
}

Vector4 ToVector(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The values are a snapshot taken on activation; Upload refreshes them each frame for enabled
// lights.
void Append(LightLists& lists, ILight& light) {
    lists.active.push_back(&light);
    lists.positions.push_back(light.Position());
    lists.colors.push_back(ToVector(light.Color()));
    lists.ranges.push_back(light.Range());
    lists.types.push_back(static_cast<float>(light.LightType()));
    lists.intensities.push_back(light.Intensity());
}

void SizeShaderArrays(LightLists& lists) {
    // The first upload fixes each array's length at 18 for the run.
    lists.shaderInitialized = true;
    const std::size_t n = LightController::MaxLights;
    engine::Shader::SetGlobalVectorArray("LightPositions", std::vector<Vector4>(n));
    engine::Shader::SetGlobalVectorArray("LightColors", std::vector<Vector4>(n));
    engine::Shader::SetGlobalFloatArray("LightRanges", std::vector<float>(n));
    engine::Shader::SetGlobalFloatArray("LightTypes", std::vector<float>(n));
    engine::Shader::SetGlobalFloatArray("LightIntensities", std::vector<float>(n));
}

template <class T>
void EraseAt(std::vector<T>& list, std::size_t index) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

// ZarvoLight

engine::Color ZarvoLight::Color() const {
    return _light != nullptr ? _light->color : engine::Color::Black();
}

void ZarvoLight::SetColor(engine::Color color) {
    if (_light != nullptr) {
        _light->color = color;
    }
}

engine::Vector4 ZarvoLight::Position() const {
    const engine::Vector3 p = GetTransform().GetPosition();
    return {p.x, p.y, p.z, 0.0f};
}

float ZarvoLight::Range() const {
    return _light != nullptr ? _light->range : 0.0f;
}

void ZarvoLight::SetRange(float range) {
    if (_light != nullptr) {
        _light->range = range;
    }
}

float ZarvoLight::Intensity() const {
    return _light != nullptr ? _light->intensity : 0.0f;
}

void ZarvoLight::SetIntensity(float intensity) {
    if (_light != nullptr) {
        _light->intensity = intensity;
    }
}

// The extent is the one stored by OnEnable, while the centre follows the transform, so a moving
// light needs no update here.
engine::Bounds ZarvoLight::AABB() const {
    engine::Bounds box = _aabb;
    box.center = _light != nullptr ? GetTransform().GetPosition() : engine::Vector3{};
    return box;
}

void ZarvoLight::OnEnable() {
    if (_light == nullptr || !engine::IsAlive(_light)) {
        return;
    }
    // Recorded before AddLight, which branches on the light's type.
    _lightType = _light->type;
    if (_lightType == engine::LightType::Point) {
        _aabb = {GetTransform().GetPosition(), engine::Vector3::One() * _light->range};
    }
    // Our shaders do the lighting; the engine's own light stays off.
    _light->SetEnabled(false);
    LightController::AddLight(*this);
}

// Leaves the lists before the base teardown, so the controller never walks a pointer to a
// destroyed light.
void ZarvoLight::OnDestroy() {
    LightController::RemoveLightFromMasterList(*this);
    ZarvoBehaviour::OnDestroy();
}

// AnimatedPointLight

void AnimatedPointLight::Awake() {
    ZarvoLight::Awake();
    _tweenersMade = true;
}

bool AnimatedPointLight::ColorBlendRunning() const {
    return _colorTweener.State() == zarvo::TweenState::Running;
}

// Both blends start together with the same easing and time. The flag decides how the light goes
// out later: cut off at once when set, blended down when not.
void AnimatedPointLight::ShowLight(bool hideAutomatically) {
    // A light culled while dark is switched off; showing it must run its blend again.
    SetEnable(true);
    _intensityTweener.Start(_startIntensity, _maxIntensity, _easingType, _blendTime);
    _colorTweener.Start({_startColor.r, _startColor.g, _startColor.b, _startColor.a},
                        {_endColor.r, _endColor.g, _endColor.b, _endColor.a}, _easingType, _blendTime);
    _blending = true;
    _hideAutomatically = hideAutomatically;
}

// Without automatic hiding, the blend starts from the current intensity and colour, so hiding a
// light halfway through its show causes no jump. A light shown with automatic hiding drops
// straight to 0, and one that has not been through Awake has no blend to start.
void AnimatedPointLight::HideLight() {
    if (_hideAutomatically) {
        SetIntensity(0.0f);
        _blending = false;
        return;
    }
    if (!_tweenersMade) {
        return;
    }
    // Read before the restart below, which replaces the tweener's value.
    const engine::Color from = _colorTweener.Value();
    _intensityTweener.Start(Intensity(), 0.0f, _easingType, _blendTime);
    _colorTweener.Start(from, engine::Color::Black(), _easingType, _blendTime);
    _blending = true;
}

// Advances the light while both blends run. Once either has stopped, an automatically hiding light
// is put out through HideLight; any other light stops blending when both are done and keeps its
// last values.
void AnimatedPointLight::BlendStep() {
    if (!_blending) {
        return;
    }
    const bool intensityRunning = _intensityTweener.State() == zarvo::TweenState::Running;
    if (ColorBlendRunning() && intensityRunning) {
        // Advanced first, so the light ends exactly on the blends' end values.
        _colorTweener.Update(false);
        _intensityTweener.Update(false);
        const engine::Color c = _colorTweener.Value();
        SetColor({c.r, c.g, c.b, c.a});
        SetIntensity(_intensityTweener.Value());
    } else if (_hideAutomatically) {
        HideLight();
    } else if (!ColorBlendRunning() && !intensityRunning) {
        _blending = false;
    }
}

void AnimatedPointLight::Update() {
    BlendStep();
}

// FlameLight

void FlameLight::Awake() {
    AnimatedPointLight::Awake();
    _flameLightCurrentState = FlameLightState::Off;
}

void FlameLight::ShowLight(bool hideAutomatically) {
    AnimatedPointLight::ShowLight(hideAutomatically);
    _flameLightCurrentState = FlameLightState::Enter;
}

void FlameLight::HideLight() {
    _flameLightCurrentState = FlameLightState::Exit;
    AnimatedPointLight::HideLight();
}

// ShowLight enters Enter, the end of the colour blend leads to Flickering, and HideLight moves to
// Exit from any state. Exit lasts until the light is shown again; by then BlendStep returns at
// once, as _blending is false.
void FlameLight::Update() {
    switch (_flameLightCurrentState) {
        case FlameLightState::Enter:
            BlendStep();
            if (!ColorBlendRunning()) {
                _flameLightCurrentState = FlameLightState::Flickering;
            }
            break;
        case FlameLightState::Flickering: {
            // The intensity wanders: each frame adds a random amount, scaled by the sine, to the
            // present value instead of to a fixed base. One frame changes it by at most
            // FlickerAmplitude, and the clamp keeps the walk between 0 and _maxIntensity.
            const float jitter =
                std::uniform_real_distribution<float>(-FlickerAmplitude, FlickerAmplitude)(_random);
            SetIntensity(
                std::clamp(Intensity() + std::sin(_flickerElapsedTime) * jitter, 0.0f, _maxIntensity));
            _flickerElapsedTime += engine::Time::DeltaTime() * FlickerSpeed;
            break;
        }
        case FlameLightState::Exit:
            BlendStep();
            if (!ColorBlendRunning()) {
                _blending = false;
            }
            break;
        case FlameLightState::Off:
            break;
    }
}

// LightController

void LightController::AddLight(ILight& light) {
    LightLists& lists = Lists();
    lists.exists = true;
    if (std::find(lists.lights.begin(), lists.lights.end(), &light) == lists.lights.end()) {
        light.SetEnable(true);
        lists.lights.push_back(&light);
    }
    if (light.LightType() == engine::LightType::Directional &&
        std::find(lists.active.begin(), lists.active.end(), &light) == lists.active.end()) {
        Append(lists, light);
    }
}

// Takes the light out of all six parallel lists at the same index; missing one would shift every
// later light's values onto its neighbour. A light that isn't active is left untouched, including
// its enabled state.
void LightController::RemoveLightFromActiveList(ILight& light) {
    LightLists& lists = Lists();
    const auto at = std::find(lists.active.begin(), lists.active.end(), &light);
    if (at == lists.active.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(at - lists.active.begin());
    EraseAt(lists.active, index);
    EraseAt(lists.positions, index);
    EraseAt(lists.colors, index);
    EraseAt(lists.ranges, index);
    EraseAt(lists.types, index);
    EraseAt(lists.intensities, index);
    light.SetWasActive(false);
    // Switches the light off but leaves it in the master list, so culling can bring it back.
    light.SetEnable(false);
}

void LightController::RemoveLightFromMasterList(ILight& light) {
    engine::Engine* running = engine::Engine::Current();
    // The lists live in the engine, so once it is gone there is nothing to remove the light from.
    if (running == nullptr) {
        return;
    }
    LightLists& lists = Lists();
    std::erase(lists.lights, &light);
    lists.lights.shrink_to_fit();
    RemoveLightFromActiveList(light);
}

// Returns a copy, so a caller can add or remove lights while going through it.
std::vector<ILight*> LightController::Lights() {
    return Lists().lights;
}

std::vector<ILight*> LightController::ActiveLights() {
    return Lists().active;
}

void LightController::Start() {
    LightLists& lists = Lists();
    // A light that registered earlier has already set this flag, and the shader arrays are then
    // not sized here. Upload makes up for that before its first upload.
    if (lists.exists) {
        return;
    }
    lists.exists = true;
    if (!lists.shaderInitialized) {
        SizeShaderArrays(lists);
    }
}

void LightController::DelayedInitialize() {
    if (SceneCameras) {
        _currentCamera = SceneCameras->SceneCamera();
    }
}

void LightController::LateUpdate() {
    // Falls back to the main camera when no scene camera was given or the held one is gone.
    if (!_currentCamera) {
        _currentCamera = engine::Camera::Main();
    }
    engine::Camera* camera = _currentCamera.Get();
    if (camera == nullptr || Lists().lights.empty()) {
        return;
    }
    CullPointLights(*camera);
    Upload(camera->GetTransform().GetPosition());
}

// Acts only on changes: a light that becomes visible is enabled and appended, one that stops being
// visible is removed, and the rest keep their place. Viewport coordinates run from 0 to 1 across
// the screen, and CullThreshold widens that range on each side so lights just outside still count.
void LightController::CullPointLights(const engine::Camera& camera) {
    LightLists& lists = Lists();
    // By index: activating a light re-enables its component, which registers it again (a no-op).
    for (std::size_t i = 0; i < lists.lights.size(); ++i) {
        ILight& light = *lists.lights[i];
        if (light.LightType() != engine::LightType::Point) {
            continue;
        }
        const auto* component = dynamic_cast<const ZarvoLight*>(&light);
        // A dark light counts as invisible and gives up its place in the arrays. A point light
        // that isn't a ZarvoLight is never visible here.
        bool visible = component != nullptr && engine::IsAlive(component) && light.Intensity() > 0.0f;
        if (visible) {
            const Vector4 p = light.Position();
            const engine::Vector3 v = camera.WorldToViewportPoint({p.x, p.y, p.z});
            const float low = -CullThreshold;
            const float high = 1.0f + CullThreshold;
            visible = v.x > low && v.x < high && v.y > low && v.y < high;
        }
        if (visible && !light.WasActive()) {
            light.SetEnable(true);
            light.SetWasActive(true);
            Append(lists, light);
        } else if (!visible && light.WasActive()) {
            RemoveLightFromActiveList(light);
        }
    }
}

void LightController::Upload(engine::Vector3 cameraPosition) {
    LightLists& lists = Lists();
    if (lists.active.empty()) {
        return;
    }
    for (std::size_t i = 0; i < lists.active.size(); ++i) {
        ILight* light = lists.active[i];
        // A disabled light keeps its place and the values last stored for it.
        if (light == nullptr || !light->Enable()) {
            continue;
        }
        if (light->LightType() == engine::LightType::Directional) {
            // A directional light has no useful position, so its slot carries the unit vector
            // opposite to its forward direction. The fourth component is 0 for both kinds, which
            // leaves LightTypes to tell them apart.
            const engine::Vector3 towards =
                (light->LightTransform().GetRotation() * engine::Vector3::Forward() * -1.0f).Normalized();
            lists.positions[i] = {towards.x, towards.y, towards.z, 0.0f};
        } else {
            lists.positions[i] = light->Position();
        }
        lists.colors[i] = ToVector(light->Color());
        lists.ranges[i] = light->Range();
        lists.types[i] = static_cast<float>(light->LightType());
        lists.intensities[i] = light->Intensity();
    }
    if (!lists.shaderInitialized) {
        SizeShaderArrays(lists);
    }
    // The arrays hold 18 lights: the count and the upload stop there.
    const std::size_t count = std::min<std::size_t>(lists.active.size(), MaxLights);
    // Despite its name, this global carries the number of lights sent: 3 active lights give 3.
    engine::Shader::SetGlobalInt("MaxLights", static_cast<int>(count));
    engine::Shader::SetGlobalVectorArray("LightPositions",
                                         std::span<const Vector4>(lists.positions.data(), count));
    engine::Shader::SetGlobalVectorArray("LightColors", std::span<const Vector4>(lists.colors.data(), count));
    engine::Shader::SetGlobalFloatArray("LightRanges", std::span<const float>(lists.ranges.data(), count));
    engine::Shader::SetGlobalFloatArray("LightTypes", std::span<const float>(lists.types.data(), count));
    engine::Shader::SetGlobalFloatArray("LightIntensities",
                                        std::span<const float>(lists.intensities.data(), count));
    engine::Shader::SetGlobalVector("viewPosition",
                                    {cameraPosition.x, cameraPosition.y, cameraPosition.z, 0.0f});
}

void LightController::OnDestroy() {
    if (engine::Engine::Current() != nullptr) {
        LightLists& lists = Lists();
        // The flag outlives the reset because the shader arrays keep their length between scenes,
        // so the next controller must not size them again. Lights destroyed after this point find
        // empty lists, and their removal does nothing.
        const bool sized = lists.shaderInitialized;
        lists = LightLists{};
        lists.shaderInitialized = sized;
    }
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
