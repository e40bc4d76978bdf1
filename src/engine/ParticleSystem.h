#pragma once
// Particle systems: emission over time and in bursts, start values (lifetime, speed, size,
// colour), gravity, simulation speed, colour over life (alpha keys), sub-emitters on birth and
// death, and a live-particle read/write interface. Each system is also the renderer of its
// particles (sorting, material "Particles/Alpha Blended" by default). Simulation runs on the
// scaled frame time, before rendering; the random sequence comes from `randomSeed` unless
// `useAutoRandomSeed`. Particle storage is sized once to maxParticles.

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor = Color::White();
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

// A colour, or a random one between two, or a random one of a set.
struct StartColor {
    enum class Kind { Color, TwoColors, RandomColor };
    Kind kind = Kind::Color;
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    std::vector<Color> choices;
};

struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1 of the particle's life
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class SubEmitterType { Birth, Death };

class ParticleSystem final : public Renderer {
public:
    ParticleSystem();

    // Main
    float duration = 5.0f;
    bool loop = true;
    float startLifetimeMin = 5.0f;
    float startLifetimeMax = 5.0f;
    float startLifetimeMultiplier = 1.0f;
    float startSpeedMin = 5.0f;
    float startSpeedMax = 5.0f;
    float startSizeMin = 1.0f;
    float startSizeMax = 1.0f;
    StartColor startColor;
    float gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    // Also when its object becomes active again.
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useWorldSpace = true;
    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;
    // Emission
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    std::vector<Burst> bursts;
    // Shape: start directions spread over `arcDegrees` around the object's up axis, from points
    // within `radius`.
    float arcDegrees = 25.0f;
    float radius = 0.0f;
    // Colour over lifetime: alpha keys, sorted by time (empty: alpha unchanged).
    std::vector<AlphaKey> alphaOverLifetime;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause() { _paused = true; }
    void Clear(bool withChildren = true);
    // Emits now, at the system's position (ignores the emission flag).
    void Emit(int count);
    void EmitAt(Vector3 position, int count);
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsEmitting() const { return _playing && _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles with the first `count` of `in` (capped at maxParticles).
    void SetParticles(std::span<const Particle> in);
    float Time() const { return _time; }

    void AddSubEmitter(ParticleSystem& child, SubEmitterType type, int emitCount);
    // Advances by dt seconds now (tests; the engine calls it once per frame).
    void Simulate(float deltaTime);

    Bounds GetBounds() const override;
    // The alpha over lifetime at `lifeFraction` of a particle's life (1 without keys).
    float AlphaAt(float lifeFraction) const;

protected:
    bool Describe(DrawItem& item) const override;
    void WriteGeometry(GeometryWriter& out, const DrawItem& item) const override;
    void Advance(float deltaTime) override;
    std::string_view DefaultShaderName() const override { return "Particles/Alpha Blended"; }

private:
    struct SubEmitter {
        ParticleSystem* system;
        SubEmitterType type;
        int count;
    };
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void Reserve();
    void Spawn(Vector3 origin, int count);
    float Random(float lo, float hi);
    Color PickStartColor();

    std::vector<Particle> _particles;
    std::vector<SubEmitter> _subEmitters;
    std::mt19937 _random;
    bool _seeded = false;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    std::size_t _nextBurst = 0;
    std::int64_t _lastAdvancedFrame = -2;
};

}  // namespace engine
