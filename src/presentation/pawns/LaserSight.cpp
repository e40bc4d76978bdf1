/*
 * Computes a weapon's aiming path and shows it through one renderer, both as shader properties
 * and, when that renderer is a line, as sampled points. UpdateTrajectory turns the weapon's force,
 * gravity and life into magnitude, time scale and gravity, which Apply and WriteLine then read.
 * SceneLaserSight builds the sight on first need and forwards calls to it. Toggling affects the
 * renderer alone, so a path can be updated while hidden.
 */
#include "presentation/pawns/LaserSight.h"

#include <cmath>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Transform.h"

namespace skyrend::presentation {

namespace {

constexpr float DegreesToRadians = 3.14159265358979323846f / 180.0f;
// Above the pilots, so the path reads over them.
constexpr int TrajectorySortingOrder = 40;

}  // namespace

void LaserSight::Awake() {
    ZarvoBehaviour::Awake();
    engine::Renderer* trajectory = _trajectory.Get();
    // Cached at waking, so _trajectory has to be assigned before the object is activated.
    if (trajectory != nullptr) _trajectoryTransform = &trajectory->GetTransform();
    _shaderBlock.Clear();
    _shaderBlock.SetFloat("_Gravity", 0.0f);
    _shaderBlock.SetFloat("_TimeScale", 0.0f);
    _shaderBlock.SetFloat("_Width", _muzzleWidth);
    _shaderBlock.SetFloat("_Flare", 0.0f);
    _shaderBlock.SetFloat("_Magnitude", 0.0f);
    // Until the first update the shader holds zero magnitude and time scale, a path of no length.
    if (trajectory != nullptr) trajectory->SetPropertyBlock(_shaderBlock);
}

void LaserSight::ToggleLaserSight(bool enable) {
    if (engine::Renderer* trajectory = _trajectory.Get()) trajectory->SetEnabled(enable);
}

void LaserSight::UpdateTrajectory(const data::Weapon& weaponInfo, engine::Vector2 start, float charge,
                                  float ammoPercent, float angle) {
    if (_trajectoryTransform != nullptr && _trajectory.Get() != nullptr) {
        _trajectoryTransform->SetLocalPosition({start.x, start.y, 0.0f});
        _trajectoryTransform->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
    // Charge counts only when the weapon has both a base force and gravity: from base 10 to force
    // 30, a charge of 0.5 gives 20 before the multiplier. Other weapons use their full force
    // whatever the charge.
    float magnitude = weaponInfo.ForceBase > 0.0f && weaponInfo.ForceGravity > 0.0f
                          ? _magnitudeMultiplier *
                                (weaponInfo.ForceBase + (weaponInfo.Force - weaponInfo.ForceBase) * charge)
                          : weaponInfo.Force * _magnitudeMultiplier;
    // The fourth power makes this steep: an acceleration of 1.5 multiplies the magnitude by about
    // 5.06. Zero or less leaves it unchanged.
    if (weaponInfo.ForceAcceleration > 0.0f) magnitude *= std::pow(weaponInfo.ForceAcceleration, 4.0f);
    float timeScale = weaponInfo.ExplodeTime * _timeScaleMultiplier;
    // A path of no length cannot be stretched to the bounds: it stays as it is.
    const float length = magnitude * timeScale;
    if (length > 0.0f) {
        // Length is fitted through time alone, so the launch speed and the curve's shape stay
        // true. If the minimum were 6, a length of 4 would stretch the time by 1.5; a path over
        // the maximum is shortened the same way.
        if (length < _minLength)
            timeScale *= _minLength / length;
        else if (length > _maxLength)
            timeScale *= _maxLength / length;
    }
    _magnitude = magnitude;
    _timeScale = timeScale;
    _gravity = weaponInfo.ForceGravity * _gravityMultiplier;
    // Only exactly zero ammo shows the reloading colour; any other fraction counts as ready.
    const engine::Color colour = ammoPercent != 0.0f ? _readyColor : _reloadingColor;
    Apply(colour);
    WriteLine(angle, colour);
}

void LaserSight::Apply(engine::Color colour) {
    _shaderBlock.SetFloat("_Gravity", _gravity);
    _shaderBlock.SetFloat("_TimeScale", _timeScale);
    _shaderBlock.SetFloat("_Width", _muzzleWidth);
    _shaderBlock.SetFloat("_Flare", 0.0f);
    _shaderBlock.SetFloat("_Magnitude", _magnitude);
    _shaderBlock.SetColor("_Color", colour);
    if (engine::Renderer* trajectory = _trajectory.Get()) trajectory->SetPropertyBlock(_shaderBlock);
}

// The path in the trajectory's own frame: x along the aim, gravity pulling towards world down.
void LaserSight::WriteLine(float angle, engine::Color colour) {
    // A renderer of another kind still gets its shader properties from Apply, but has no points to
    // write.
    auto* line = dynamic_cast<engine::LineRenderer*>(_trajectory.Get());
    if (line == nullptr) return;
    const float radians = angle * DegreesToRadians;
    // World down expressed in a frame turned by the angle: at 0 degrees it is (0, -1), at 90
    // degrees (-1, 0), so a shot straight up is slowed along its own axis.
    const float downX = -std::sin(radians);
    const float downY = -std::cos(radians);
    for (int i = 0; i < PointCount; ++i) {
        // Dividing by PointCount - 1 puts the first point at time 0 and the last exactly at
        // _timeScale.
        const float t = _timeScale * static_cast<float>(i) / static_cast<float>(PointCount - 1);
        const float fall = 0.5f * _gravity * t * t;
        _points[static_cast<std::size_t>(i)] = {_magnitude * t + fall * downX, fall * downY, 0.0f};
    }
    // The points are local, so the position and angle given to the transform in UpdateTrajectory
    // place them.
    line->useWorldSpace = false;
    line->SetPositions(_points);
    line->startColor = colour;
    // Same colour with zero alpha, so the path fades out towards its far end.
    line->endColor = {colour.r, colour.g, colour.b, 0.0f};
    line->startWidth = _muzzleWidth;
    line->endWidth = _muzzleWidth;
}

LaserSight& SceneLaserSight::Sight() {
    // Tests the live object rather than a flag, so a sight that no longer exists is built anew.
    if (LaserSight* live = _sight.Get()) return *live;
    engine::GameObject& object = engine::GameObject::Create("LaserSight");
    engine::GameObject& path = engine::GameObject::Create("Trajectory");
    path.GetTransform().SetParent(&object.GetTransform(), false);
    auto& line = path.AddComponent<engine::LineRenderer>();
    line.SetSortingOrder(TrajectorySortingOrder);
    // The path stays hidden until it is toggled on, even if an update creates the sight first.
    line.SetEnabled(false);
    // Inactive while the component is added, so Awake runs at the activation below and finds
    // _trajectory set.
    object.SetActive(false);
    auto& sight = object.AddComponent<LaserSight>();
    sight._trajectory = &line;
    object.SetActive(true);
    _sight = &sight;
    return sight;
}

SceneLaserSight::~SceneLaserSight() {
    // The sight sits on its own object, not under the owner, so it has to be destroyed here; the
    // path goes with it as its child.
    if (LaserSight* sight = _sight.Get()) engine::Object::Destroy(sight->GetGameObject());
}

void SceneLaserSight::ToggleLaserSight(bool enable) {
    // Nothing to switch off before a sight exists.
    if (!enable && !_sight) return;
    Sight().ToggleLaserSight(enable);
}

void SceneLaserSight::UpdateTrajectory(const data::Weapon& weaponInfo, engine::Vector2 start, float charge,
                                       float ammoPercent, float angle) {
    Sight().UpdateTrajectory(weaponInfo, start, charge, ammoPercent, angle);
}

}  // namespace skyrend::presentation
