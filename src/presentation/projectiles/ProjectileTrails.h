#pragma once
// The trails weapons draw along their shots: a stretched tracer sprite for bullets, a flickering textured
// beam for lightning guns, a fading trail line for fragments and a particle stream for generators and
// flamethrowers. One contract, IProjectileTrail, and one base, BaseProjectileTrail. Weapon views switch a
// trail on and off and tell it whether it belongs to a friend; an owner that moves a trail uses the rest
// of the contract. Fades run in the trail's own frame update and allocate nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/Color.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "foundation/di/Factories.h"

namespace engine {
class Animator;
}

namespace skyrend::presentation {

class IProjectileTrail {
public:
    virtual ~IProjectileTrail() = default;
    virtual bool Cleared() const = 0;
    virtual void UpdateTrail() = 0;
    virtual void SetTrailPosition(engine::Vector3 position) = 0;
    // Euler angles in degrees.
    virtual void SetTrailRotation(engine::Vector3 rotation) = 0;
    virtual void SetTrailScale(engine::Vector3 scale) = 0;
    virtual void SetStartPosition(engine::Vector2 position) = 0;
    virtual void SetTrailState(bool enable) = 0;
    virtual void AttachTrailToProjectile(engine::Transform* anchor) = 0;
    virtual void ClearTrail() = 0;
    virtual void ResetTrail() = 0;
    virtual void Travel(float distance, engine::Transform* destination, engine::Vector2 destinationPoint) = 0;
};

class BaseProjectileTrail : public zarvo::MonoPoolable, public IProjectileTrail {
public:
    bool _attachToProjectile = false;
    bool _attachToWeapon = false;

    bool Cleared() const override { return _cleared; }
    void UpdateTrail() override { UpdateTrailImplementation(); }
    void SetTrailScale(engine::Vector3 scale) override;
    void SetStartPosition(engine::Vector2 position) override { _startPosition = position; }
    void SetTrailState(bool enable) override;
    void AttachTrailToProjectile(engine::Transform* anchor) override;
    void ClearTrail() override;
    void ResetTrail() override { ResetTrailImplementation(); }
    void Travel(float distance, engine::Transform* destination, engine::Vector2 destinationPoint) override {
        DoTravel(distance, destination, destinationPoint);
    }

    virtual void SetIsFriendly(bool friendly) { (void)friendly; }
    // World position of the trail's node.
    void SetTrailPosition(engine::Vector3 position) override;
    // Local rotation (0, 0, rotation.z): x and y are ignored.
    void SetTrailRotation(engine::Vector3 rotation) override;

    bool UpdatingTrail() const { return _updateTrail; }

protected:
    virtual void ResetTrailImplementation() = 0;
    virtual void ClearTrailImplementation() = 0;
    virtual void UpdateTrailImplementation() = 0;
    virtual void SetTrailStateImplementation(bool enable) = 0;
    virtual void DoTravel(float distance, engine::Transform* destination,
                          engine::Vector2 destinationPoint) = 0;

    bool _updateTrail = false;
    engine::Vector2 _startPosition{};
    bool _cleared = false;
};

// Trails that step through frames of a texture or sprite list.
class MultiTexturedTrail : public BaseProjectileTrail {
public:
    float AnimationSpeed = 1.0f;
    int CurrentFrame() const { return _currentFrame; }

protected:
    // While updating: time += frame time x speed; frame = time rounded half to even, modulo the count.
    void UpdateTrailImplementation() override;
    void SetFrameCount(int count) { _frameCount = count; }
    void ResetAnimation() {
        _animationTime = 0.0f;
        _currentFrame = 0;
    }

private:
    float _animationTime = 0.0f;
    int _currentFrame = 0;
    int _frameCount = 0;
};

class BulletTracerTrail final : public MultiTexturedTrail {
public:
    // The tracer sprite is 8 units tall: 0.125 stretches it to the travelled distance, at most 1.5 times.
    static constexpr float LengthPerUnit = 0.125f;
    static constexpr float MaxLengthRatio = 1.5f;
    static constexpr float FadeTime = 0.3f;
    static constexpr float LongFadeTime = 0.75f;

    engine::SpriteRenderer* _spriteRenderer = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> _tracerSprites;

    bool Fading() const { return _fading; }

protected:
    void Awake() override;
    void Update() override;
    void ResetTrailImplementation() override;
    void ClearTrailImplementation() override;
    void UpdateTrailImplementation() override;
    void SetTrailStateImplementation(bool enable) override;
    void DoTravel(float distance, engine::Transform* destination, engine::Vector2 destinationPoint) override;

private:
    float _lengthRatio = 0.0f;
    bool _fading = false;
    float _fadeElapsed = 0.0f;
    float _fadeTime = FadeTime;
    engine::Color _fadeColor = engine::Color::White();
};

// A hit of a 2D ray: where, and how far from the ray's origin.
struct TrailRayHit {
    engine::Vector2 point{};
    float distance = 0.0f;
};

// The 2D ray casts the lightning beam needs: up to hits.size() hits, nearest first.
class ITrailRaycaster {
public:
    virtual ~ITrailRaycaster() = default;
    virtual int Raycast(engine::Vector2 origin, engine::Vector2 direction, float distance, int layerMask,
                        std::span<TrailRayHit> hits) = 0;
};

class LightningTrail final : public MultiTexturedTrail {
public:
    static constexpr float ControlPointPositionOffSet = 350.0f;  // pixels at 32 per unit
    static constexpr float ControlPointSpacing = ControlPointPositionOffSet / 32.0f;
    static constexpr int ControlPointCount = 3;
    static constexpr float LightningBoltSway = 30.0f;  // degrees
    static constexpr float LightningBoltDelay = 0.4f;  // seconds of fade
    static constexpr float RayLength = 10000.0f;
    static constexpr int RayLayerMask = 2816;  // layers 8, 9 and 11
    static constexpr int MaxPathPoints = 33;

    engine::LineRenderer* _lineRenderer = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> _trailTextures;
    std::shared_ptr<ITrailRaycaster> Raycaster;

    void SetTrailPosition(engine::Vector3) override {}
    void SetTrailRotation(engine::Vector3 rotation) override;
    void SetSeed(std::uint32_t seed) { _rand.seed(seed); }

    bool Firing() const { return _firing; }
    bool Fading() const { return _fading; }
    engine::Vector2 DestinationPoint() const { return _destinationPoint; }

protected:
    void Awake() override;
    void Update() override;
    void ResetTrailImplementation() override;
    void ClearTrailImplementation() override;
    void UpdateTrailImplementation() override;
    void SetTrailStateImplementation(bool enable) override;
    void DoTravel(float, engine::Transform*, engine::Vector2) override {}

private:
    void SetLine(int count);

    std::array<TrailRayHit, 2> _hits{};
    std::array<engine::Vector3, MaxPathPoints> _pathPoints{};
    bool _firing = false;
    bool _fading = false;
    float _fadeElapsed = 0.0f;
    engine::Vector2 _destinationPoint{};
    engine::MaterialPropertyBlock _block;
    std::mt19937 _rand{std::random_device{}()};
};

class FragmentTrail final : public BaseProjectileTrail {
public:
    static constexpr float FadeTime = 0.3f;

    engine::TrailRenderer* _trailRenderer = nullptr;
    bool Fading() const { return _fading; }

protected:
    void Awake() override;
    void Update() override;
    void ResetTrailImplementation() override {}
    void ClearTrailImplementation() override;
    void UpdateTrailImplementation() override {}
    void SetTrailStateImplementation(bool enable) override;
    void DoTravel(float, engine::Transform*, engine::Vector2) override {}

private:
    engine::Color _startColor = engine::Color::White();
    engine::Color _endColor = engine::Color::White();
    bool _fading = false;
    float _fadeElapsed = 0.0f;
    float _fadeStartAlpha = 1.0f;
};

class GeneratorTrail : public BaseProjectileTrail {
public:
    engine::ParticleSystem* _particleSystem = nullptr;
    // The system holds its maximum particle count.
    bool IsAtMaxLife() const;

protected:
    void Awake() override;
    void ResetTrailImplementation() override {}
    void ClearTrailImplementation() override;
    void UpdateTrailImplementation() override {}
    void SetTrailStateImplementation(bool enable) override;
    void DoTravel(float, engine::Transform*, engine::Vector2) override {}
};

// A flame started by one shot streams for at least _trailMinSeconds: the weapon view reports the state
// every frame and only an off-report after that long stops it.
class FlameThrowerTrail final : public GeneratorTrail {
public:
    float _trailMinSeconds = 0.5f;

    void SetIsFriendly(bool friendly) override;
    void SetTrailPosition(engine::Vector3) override {}
    bool Shooting() const { return _isShooting; }

protected:
    void UpdateTrailImplementation() override;
    void SetTrailStateImplementation(bool enable) override;

private:
    bool _isShooting = false;
    float _duration = 0.0f;
};

// What a projectile's trail-off needs of its facade: the optional trail animator, whether the facade
// thins its trails, its trail renderers, how long the trails linger, and the clearing of every ribbon
// trail and trail renderer it has.
struct TrailOffParts {
    static constexpr float DespawnTrailWidth = 0.0625f;

    engine::Animator* trailAnimator = nullptr;
    bool scaleTrails = false;
    std::span<engine::TrailRenderer* const> trailRenderers;
    float timeTilDespawn = 0.0f;
    std::function<void()> clearTrails;
};

// The linger of a released projectile's trails, stepped by its owner each frame: a facade keeps one, so
// releasing a projectile starts nothing new.
class TrailFade {
public:
    // Freezes the trail animator and thins the trails (as the parts say).
    void Start(const TrailOffParts& parts);
    // One frame of `deltaTime` seconds; true once the linger has passed, and the fade is over.
    bool Step(float deltaTime);
    bool Running() const { return _running; }

private:
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    bool _running = false;
};

// A released projectile lets its own trails linger, frozen and thinned, for the facade's time before
// the object is put away; one that is not active is put away at once. The facade is free again after.
void ReleaseTrails(zarvo::MonoPoolable& facade, TrailOffParts parts);
engine::Routine TrailOff(zarvo::MonoPoolable& facade, TrailOffParts parts);

}  // namespace skyrend::presentation
