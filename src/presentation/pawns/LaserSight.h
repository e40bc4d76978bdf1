#pragma once
// The local pilot's aiming preview: the path its weapon's shot would take, drawn from the muzzle along the
// aim. The curve's launch magnitude, gravity and time scale go to the trajectory's shader block; a line
// trajectory is also given the curve's points, sampled from the same values.

#include <array>
#include <memory>

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::data {
class Weapon;
}

namespace skyrend::presentation {

class ILaserSight {
public:
    virtual ~ILaserSight() = default;
    virtual void ToggleLaserSight(bool enable) = 0;
    // `start` is the muzzle in world units, `charge` and `ammoPercent` are 0..1, `angle` is y-up degrees.
    virtual void UpdateTrajectory(const data::Weapon& weaponInfo, engine::Vector2 start, float charge,
                                  float ammoPercent, float angle) = 0;
};

class LaserSight final : public zarvo::ZarvoBehaviour, public ILaserSight {
public:
    static constexpr int PointCount = 24;

    // ---- designer data ----
    engine::ObjectRef<engine::Renderer> _trajectory;
    engine::Color _reloadingColor{1.0f, 0.3f, 0.25f, 0.6f};
    engine::Color _readyColor{1.0f, 1.0f, 1.0f, 0.6f};
    float _muzzleWidth = 0.08f;
    float _gravityMultiplier = 1.0f;
    float _timeScaleMultiplier = 1.0f;
    float _magnitudeMultiplier = 1.0f;
    float _minLength = 2.0f;
    float _maxLength = 14.0f;

    void ToggleLaserSight(bool enable) override;
    void UpdateTrajectory(const data::Weapon& weaponInfo, engine::Vector2 start, float charge,
                          float ammoPercent, float angle) override;

    // What was last written to the shader block.
    float Magnitude() const { return _magnitude; }
    float TimeScale() const { return _timeScale; }
    float Gravity() const { return _gravity; }

protected:
    void Awake() override;

private:
    void Apply(engine::Color colour);
    void WriteLine(float angle, engine::Color colour);

    engine::Transform* _trajectoryTransform = nullptr;
    engine::MaterialPropertyBlock _shaderBlock;
    float _magnitude = 0.0f;
    float _timeScale = 0.0f;
    float _gravity = 0.0f;
    std::array<engine::Vector3, PointCount> _points{};
};

// The sight that pawn views are given, one for all of them. Its object lives in the scene of the match;
// when that scene has gone, the next use makes the sight again on a new object.
class SceneLaserSight final : public ILaserSight {
public:
    SceneLaserSight() = default;
    ~SceneLaserSight() override;
    SceneLaserSight(const SceneLaserSight&) = delete;
    SceneLaserSight& operator=(const SceneLaserSight&) = delete;

    void ToggleLaserSight(bool enable) override;
    void UpdateTrajectory(const data::Weapon& weaponInfo, engine::Vector2 start, float charge,
                          float ammoPercent, float angle) override;
    // The live sight, drawing its trajectory with a line; made when there is none.
    LaserSight& Sight();

private:
    engine::ObjectRef<LaserSight> _sight;
};

}  // namespace skyrend::presentation
