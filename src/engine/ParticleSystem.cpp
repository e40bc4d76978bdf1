/*
 * Simulates particles on the CPU and writes them out as flat quads. Advance may call Play, then
 * hands over to Simulate, which ages and moves the live particles before it spawns new ones from
 * the rate and the bursts. Start values are drawn in Spawn, which Emit and EmitAt also reach, even
 * while the system isn't playing. Describe and WriteGeometry read the same particle vector.
 * _playing says the clock runs, _emitting that rate and bursts may spawn, and _paused freezes the
 * whole step; _playing outlasts _emitting until the last particle has died.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

namespace {
constexpr float Gravity = 9.81f;
constexpr float DegToRad = 0.017453292519943295f;
}  // namespace

ParticleSystem::ParticleSystem() = default;

// Runs fn on this system first, then depth first on those of the child objects. The walk goes down
// only through objects that hold a ParticleSystem themselves.
template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) {
        return;
    }
    const Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        t.GetChild(i).GetGameObject().ForEachComponent<ParticleSystem>(
            [&](ParticleSystem& child) { child.ForSelfAndChildren(true, fn); });
    }
}

// Seeds the generator once, on the first Play, EmitAt or SetParticles, so a later change of
// randomSeed has no effect. Capacity grows when maxParticles has been raised and is not given
// back; a negative maxParticles counts as 0.
void ParticleSystem::Reserve() {
    if (!_seeded) {
        _seeded = true;
        _random.seed(useAutoRandomSeed ? static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u
                                       : randomSeed);
    }
    const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (_particles.capacity() < cap) {
        _particles.reserve(cap);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.Reserve();
        // A paused system goes on where it stood: clock, emission debt, next burst and _emitting
        // are kept.
        if (ps._paused) {
            ps._paused = false;
            return;
        }
        // On a system that is already playing nothing restarts; emission is just turned on again,
        // for example after StopEmitting while particles are still alive.
        if (!ps._playing) {
            ps._playing = true;
            ps._time = 0.0f;
            ps._emitDebt = 0.0f;
            ps._nextBurst = 0;
        }
        ps._emitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps._emitting = false;
        ps._paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            ps._particles.clear();
            ps._playing = false;
        } else if (ps._particles.empty()) {
            // With particles still alive _playing stays set, and Simulate clears it once they are
            // gone.
            ps._playing = false;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps._particles.clear(); });
}

float ParticleSystem::Random(float lo, float hi) {
    // An empty or reversed range gives lo and draws nothing, so equal min and max settings leave
    // the random sequence where it was.
    if (hi <= lo) {
        return lo;
    }
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
}

Color ParticleSystem::PickStartColor() {
    switch (startColor.kind) {
        case StartColor::Kind::Color:
            return startColor.colorMax;
        case StartColor::Kind::TwoColors:
            return Color::Lerp(startColor.colorMin, startColor.colorMax, Random(0.0f, 1.0f));
        case StartColor::Kind::RandomColor:
            if (startColor.choices.empty()) {
                return startColor.colorMax;
            }
            // With three choices a draw of 0.5 gives 1.5, cut to index 1. The draw can round up to
            // 1.0, which would give index 3, hence the limit of size - 1.
            return startColor
                .choices[std::min(startColor.choices.size() - 1,
                                  static_cast<std::size_t>(Random(0.0f, 1.0f) *
                                                           static_cast<float>(startColor.choices.size())))];
    }
    return startColor.colorMax;
}

void ParticleSystem::Emit(int count) {
    EmitAt(GetTransform().GetPosition(), count);
}

void ParticleSystem::EmitAt(Vector3 position, int count) {
    Reserve();
    Spawn(position, count);
}

// Stops early at maxParticles; a zero or negative count adds none. With a fixed seed the outcome
// depends on the order of the Random calls below, so moving one changes what the others get.
void ParticleSystem::Spawn(Vector3 origin, int count) {
    const Transform& t = GetTransform();
    const Vector3 up = t.GetRotation() * Vector3::Up();
    const float baseAngle = std::atan2(up.y, up.x);
    for (int n = 0; n < count && static_cast<int>(_particles.size()) < maxParticles; ++n) {
        Particle p;
        // An arc of 25 gives at most 12.5 degrees to either side of the up axis, measured in the
        // XY plane.
        const float angle = baseAngle + Random(-0.5f, 0.5f) * arcDegrees * DegToRad;
        const Vector3 dir{std::cos(angle), std::sin(angle), 0.0f};
        p.position = origin + dir * Random(0.0f, radius);
        p.velocity = dir * Random(startSpeedMin, startSpeedMax);
        p.startColor = PickStartColor();
        p.startSize = Random(startSizeMin, startSizeMax);
        // The floor keeps a spawned particle's startLifetime above zero, since WriteGeometry
        // divides by it.
        p.startLifetime =
            std::max(Random(startLifetimeMin, startLifetimeMax) * startLifetimeMultiplier, 1e-4f);
        p.remainingLifetime = p.startLifetime;
        _particles.push_back(p);
        for (const SubEmitter& sub : _subEmitters) {
            if (sub.type == SubEmitterType::Birth && sub.system->IsAlive()) {
                sub.system->EmitAt(p.position, sub.count);
            }
        }
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in) {
    Reserve();
    const std::size_t n = std::min(in.size(), static_cast<std::size_t>(std::max(maxParticles, 0)));
    _particles.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::AddSubEmitter(ParticleSystem& child, SubEmitterType type, int emitCount) {
    if (&child != this) {
        _subEmitters.push_back({&child, type, emitCount});
    }
}

float ParticleSystem::AlphaAt(float lifeFraction) const {
    if (alphaOverLifetime.empty()) {
        return 1.0f;
    }
    if (lifeFraction <= alphaOverLifetime.front().time) {
        return alphaOverLifetime.front().alpha;
    }
    // With keys of alpha 1 at time 0 and alpha 0 at time 1, a fraction of 0.25 gives 0.75. Two
    // keys at the same time make a step: that exact time takes the earlier key, anything after it
    // starts from the later one.
    for (std::size_t i = 1; i < alphaOverLifetime.size(); ++i) {
        const AlphaKey& a = alphaOverLifetime[i - 1];
        const AlphaKey& b = alphaOverLifetime[i];
        if (lifeFraction <= b.time) {
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (lifeFraction - a.time) / span : 1.0f;
            return a.alpha + (b.alpha - a.alpha) * t;
        }
    }
    return alphaOverLifetime.back().alpha;
}

void ParticleSystem::Advance(float deltaTime) {
    // _lastAdvancedFrame starts at -2, so the very first Advance counts as coming back too, even
    // at frame 0, where it is compared with -1.
    const std::int64_t frame = Time::FrameCount();
    // Not advanced last frame: the object was inactive and has just come back.
    if (_lastAdvancedFrame != frame - 1 && playOnAwake) {
        Play(false);
    }
    _lastAdvancedFrame = frame;
    Simulate(deltaTime);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (_paused) {
        return;
    }
    const float dt = std::max(deltaTime, 0.0f) * simulationSpeed;
    // Age and move; dead ones are swapped out (order of particles is not kept).
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // Copied first, because p is overwritten next and may lie past the end after pop_back.
            // i stays put, so the particle moved into this slot is aged in the same step.
            const Vector3 at = p.position;
            p = _particles.back();
            _particles.pop_back();
            for (const SubEmitter& sub : _subEmitters) {
                if (sub.type == SubEmitterType::Death && sub.system->IsAlive()) {
                    sub.system->EmitAt(at, sub.count);
                }
            }
            continue;
        }
        // Velocity changes before position: from rest, with modifier 1 and dt 0.1, vy becomes
        // -0.981 and the particle already drops 0.0981 in this step.
        p.velocity.y -= Gravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Particles emitted by hand while the system isn't playing have still aged above.
    if (!_playing) {
        return;
    }
    const float before = _time;
    _time += dt;
    if (_emitting && emissionEnabled) {
        // The fraction is carried over: rate 10 and dt 0.016 add 0.16 a step, so the seventh step
        // reaches 1.12, spawns one and keeps 0.12. Particles refused at maxParticles are not owed
        // later.
        _emitDebt += rateOverTime * dt;
        const int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Spawn(GetTransform().GetPosition(), whole);
        // Bursts need ascending times, since the loop stops at the first one not yet due.
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= _time) {
            if (bursts[_nextBurst].time >= before || before == 0.0f) {
                Spawn(GetTransform().GetPosition(), bursts[_nextBurst].count);
            }
            ++_nextBurst;
        }
    }
    if (_time >= duration) {
        if (loop) {
            // The overshoot is kept: with duration 5, a clock of 5.02 goes on at 0.02. The floor
            // avoids fmod by zero, which gives NaN.
            _time = std::fmod(_time, std::max(duration, 1e-4f));
            _nextBurst = 0;
        } else {
            _emitting = false;
        }
    }
    if (!_emitting && _particles.empty()) {
        _playing = false;
    }
}

Bounds ParticleSystem::GetBounds() const {
    if (_particles.empty()) {
        return {GetTransform().GetPosition(), {}};
    }
    Bounds b{_particles.front().position, {}};
    float size = 0.0f;
    for (const Particle& p : _particles) {
        b.Encapsulate(p.position);
        size = std::max(size, p.startSize);
    }
    // WriteGeometry draws quads that reach half of startSize from their centre, so the box grows
    // by half of the largest size.
    b.extents = b.extents + Vector3{size, size, 0.0f} * 0.5f;
    return b;
}

bool ParticleSystem::Describe(DrawItem& item) const {
    if (_particles.empty()) {
        return false;
    }
    item.kind = DrawKind::Particles;
    item.bounds = GetBounds();
    return true;
}

void ParticleSystem::WriteGeometry(GeometryWriter& out, const DrawItem&) const {
    const auto n = static_cast<std::uint32_t>(_particles.size());
    // Taken before the new vertices are added, as the indices are offset by it: with base 100,
    // particle 2 starts at vertex 108.
    const std::uint32_t base = out.VertexCount();
    Vertex* v = out.AddVertices(n * 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        const Particle& p = _particles[i];
        const float h = p.startSize * 0.5f;
        Color c = p.startColor;
        // A particle with startLifetime 4 and 3 left is at fraction 0.25.
        c.a *= AlphaAt(1.0f - p.remainingLifetime / p.startLifetime);
        const std::uint32_t rgba = c.ToRgba8();
        const Vector3 o = p.position;
        v[i * 4] = {o.x - h, o.y - h, o.z, 0, 0, rgba};
        v[i * 4 + 1] = {o.x + h, o.y - h, o.z, 1, 0, rgba};
        v[i * 4 + 2] = {o.x + h, o.y + h, o.z, 1, 1, rgba};
        v[i * 4 + 3] = {o.x - h, o.y + h, o.z, 0, 1, rgba};
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        out.AddQuadIndices(base + i * 4);
    }
}

}  // namespace engine
