/*
 * Runs a reward fountain from its start to its return to the pool. Both StartCoinFountain
 * overloads choose a target and meet in Start, which picks the particle data and calls Explode to
 * emit the burst and set up one record per live particle. LateUpdate then copies the particles
 * out, moves them through UpdateParticle and writes them back, matching particles to records by
 * index. The end is always noticed in LateUpdate, by the emitter no longer playing; it raises the
 * completion events and releases the fountain. FountainUse guards callers against a reused
 * fountain, and AttractorParticles draws an emitter as UI quads.
 */
#include "effects/ParticleAttractor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/Time.h"
#include "foundation/util/LUTUtility.h"

namespace skyrend::presentation {

namespace {

// Cubic ease-in: c * (t / d)^3 + b.
float EaseIn(float t, float b, float c, float d) {
    // Slow at first, then fast: halfway through the time only an eighth of the change c is done.
    // At t equal to d the result is exactly b + c, and d must not be zero.
    const float x = t / d;
    return c * x * x * x + b;
}

constexpr float DirectionStep = std::numbers::pi_v<float> / 6.0f;  // 30 degrees per particle index

}  // namespace

// Both bounds are inclusive, so an amount on a bound shared by two tiers goes to the one listed
// first.
int ParticleAttractor::ParticleData::GetEmissionRate(int amount) const {
    for (const EmissionRateTier& tier : Tiers) {
        if (tier.Min <= amount && amount <= tier.Max) return tier.Amount;
    }
    return DefaultEmissionRate;
}

bool ParticleAttractor::IsPlaying() const {
    const engine::ParticleSystem* emitter = Emitter();
    return engine::IsAlive(emitter) && emitter->IsPlaying();
}

void ParticleAttractor::StartCoinFountain(engine::Vector3 sourcePosition, engine::Vector3 destPosition,
                                          int amount, ParticleType particleType, bool stopOnMenuChange) {
    // A fixed destination is turned into a transform to follow, so LateUpdate needs only one way
    // of finding its target.
    if (DefaultAttractor != nullptr) DefaultAttractor->SetPosition(destPosition);
    _attractor = DefaultAttractor;
    Start(sourcePosition, amount, particleType, stopOnMenuChange);
}

// The transform's position is read again on each late tick, so particles in flight bend towards a
// target that moves.
void ParticleAttractor::StartCoinFountain(engine::Vector3 sourcePosition, engine::Transform* toFollow,
                                          int amount, ParticleType particleType, bool stopOnMenuChange) {
    _attractor = toFollow;
    Start(sourcePosition, amount, particleType, stopOnMenuChange);
}

void ParticleAttractor::Start(engine::Vector3 sourcePosition, int amount, ParticleType particleType,
                              bool stopOnMenuChange) {
    // The pointer refers to an element of ParticleReferences, so that list must not be resized
    // while a fountain runs. A type with no entry leaves it null: the text still appears, without
    // a sprite, but there is no emitter to burst.
    _particleData = nullptr;
    for (const ParticleData& data : ParticleReferences) {
        if (data.Type == particleType) {
            _particleData = &data;
            break;
        }
    }
    _stopOnMenuChange = stopOnMenuChange;
    if (TextPopupFactory != nullptr) {
        TextPopupFactory->CreateNewPopText("+" + zarvo::LUTUtility::GetIntStringFromLUT(amount),
                                           sourcePosition,
                                           _particleData != nullptr ? _particleData->Sprite : nullptr, true);
    }
    _firstIsDead = false;
    engine::ParticleSystem* emitter = Emitter();
    // An emitter that is still playing is not moved, because LateUpdate takes the origin of
    // world-space particles from its position on each tick.
    if (engine::IsAlive(emitter) && !emitter->IsPlaying()) {
        emitter->GetTransform().SetPosition(sourcePosition);
        // The fixed destination is our own child: it must stay put while the fountain object moves.
        if (_attractor.Get() == DefaultAttractor && DefaultAttractor != nullptr)
            DefaultAttractor->SetParent(nullptr, true);
    }
    if (CoinFountainStarted) CoinFountainStarted->Fire();
    if (AudioService != nullptr && _particleData != nullptr && _particleData->AudioEvent) {
        AudioService->Play(_particleData->AudioEvent.get(), nullptr, false);
    }
    Explode(_particleData != nullptr ? _particleData->GetEmissionRate(amount)
                                     : ParticleData::DefaultEmissionRate);
}

void ParticleAttractor::Explode(int particleCount) {
    // Set before the emitter is checked, so a fountain that has a target but no live emitter still
    // reaches its normal end in LateUpdate.
    _doAttract = true;
    engine::ParticleSystem* emitter = Emitter();
    if (!engine::IsAlive(emitter)) return;
    // LateUpdate treats an emitter that is not playing as a finished fountain, so it has to be
    // playing before the next late tick.
    if (!emitter->IsPlaying()) emitter->Play();
    if (emitter->useWorldSpace)
        emitter->Emit(particleCount);
    else
        emitter->EmitAt({}, particleCount);
    // The buffer only grows. It is sized by the live count, not by particleCount, since particles
    // of an earlier burst may still be present.
    if (_particles.size() < static_cast<std::size_t>(emitter->ParticleCount())) {
        _particles.resize(static_cast<std::size_t>(emitter->ParticleCount()));
    }
    _particleCount = emitter->GetParticles(_particles);
    // Every live particle gets a fresh record, including those left from an earlier burst, which
    // begin their outward phase again from the origin.
    _customParticleData.assign(static_cast<std::size_t>(_particleCount), CustomParticleData{});
    // Different durations spread the arrivals out. Records advance at twice real time, so a value
    // of 1.5 means 0.75 seconds outward and 0.75 seconds towards the target.
    std::uniform_real_distribution<float> lifetime(1.0f, 2.0f);
    for (CustomParticleData& data : _customParticleData) data.MaxLifetime = lifetime(_random);
}

// Only empties the emitter. The completion events and the release follow from the next LateUpdate,
// which finds it no longer playing.
void ParticleAttractor::StopCoinFountain() {
    if (engine::ParticleSystem* emitter = Emitter(); engine::IsAlive(emitter)) {
        emitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void ParticleAttractor::LateUpdate() {
    if (!_doAttract) return;
    engine::Transform* target = _attractor.Get();
    if (target == nullptr) {
        LogError("Attractor cannot be followed, it's null!");
        return;
    }
    // Counts late ticks that had a target; OnRequestActiveMenu uses it to tell a running fountain
    // from one that has only just begun.
    ++_startFrameCount;
    if (!IsPlaying()) {
        // Raised before Release, which swaps in an empty event and so drops the handlers waiting
        // for this call.
        _completeEvent->Raise(this);
        if (CoinFountainEnded) CoinFountainEnded->Fire();
        _doAttract = false;
        Release();
        return;
    }
    // IsPlaying has just confirmed that the emitter exists and is alive, so it can be dereferenced
    // here.
    engine::ParticleSystem& emitter = *Emitter();
    if (_particles.size() < static_cast<std::size_t>(emitter.ParticleCount())) {
        _particles.resize(static_cast<std::size_t>(emitter.ParticleCount()));
    }
    _particleCount = emitter.GetParticles(_particles);
    const engine::Transform& space = emitter.GetTransform();
    // Origin and destination must be in the space the particles are simulated in: world points for
    // a world-space emitter, otherwise the emitter's own space, where the burst starts at zero.
    const engine::Vector3 origin = emitter.useWorldSpace ? space.GetPosition() : engine::Vector3{};
    const engine::Vector3 destination =
        emitter.useWorldSpace ? target->GetPosition() : space.InverseTransformPoint(target->GetPosition());
    const float deltaTime = engine::Time::DeltaTime();
    // Particles beyond the last burst's data keep what the emitter does with them.
    const int tracked = std::min(_particleCount, static_cast<int>(_customParticleData.size()));
    for (int i = 0; i < tracked; ++i) {
        UpdateParticle(i, _particles[static_cast<std::size_t>(i)],
                       _customParticleData[static_cast<std::size_t>(i)], origin, destination, deltaTime);
    }
    // An empty list counts as all arrived, so a burst that produced no particles ends here too.
    const bool allArrived = std::all_of(_customParticleData.begin(), _customParticleData.end(),
                                        [](const CustomParticleData& data) { return data.Dead; });
    if (allArrived) {
        emitter.Clear();  // the emitter stops; the next late tick ends the fountain
        return;
    }
    // The loop changed only the copies in _particles; writing them back is what moves the
    // particles on screen.
    emitter.SetParticles(
        std::span<const engine::Particle>(_particles.data(), static_cast<std::size_t>(_particleCount)));
}

// Places the particle from the time reached so far, then advances that time, so each phase draws
// its exact end point on one tick before the next phase begins. Only x and y are written; z stays
// with the emitter.
void ParticleAttractor::UpdateParticle(int index, engine::Particle& particle, CustomParticleData& data,
                                       engine::Vector3 origin, engine::Vector3 target, float deltaTime) {
    const float t = data.CurrentLifetime;
    const float T = data.MaxLifetime;
    if (data.State == AttractorState::Exploding) {
        // Twelve directions make a full circle, so in a burst of 15 the particles 12, 13 and 14
        // leave along the same lines as 0, 1 and 2.
        const float angle = static_cast<float>(index) * DirectionStep;
        particle.position.x = origin.x + EaseIn(t, 0.0f, ExplodeDistance * std::cos(angle), T);
        particle.position.y = origin.y + EaseIn(t, 0.0f, ExplodeDistance * std::sin(angle), T);
    } else {
        particle.position.x = data.Position.x + EaseIn(t, 0.0f, target.x - data.Position.x, T);
        particle.position.y = data.Position.y + EaseIn(t, 0.0f, target.y - data.Position.y, T);
    }
    // Checked after the position is set, so an arrived particle stays on a moving target but
    // cannot fire its arrival twice.
    if (data.Dead) return;
    if (data.CurrentLifetime < T) {
        data.CurrentLifetime += deltaTime * 2.0f;
    } else if (data.State == AttractorState::Exploding) {
        data.TimeStamp = particle.remainingLifetime;
        // The flight starts from where the outward phase ended, so there is no jump between the
        // two.
        data.Position = particle.position;
        data.CurrentLifetime = 0.0f;
        data.State = AttractorState::Attracting;
    } else {
        if (!_firstIsDead) {
            _firstIsDead = true;
            FireInitialParticleDeathEvent();
        }
        if (ParticleLifetimeComplete) ParticleLifetimeComplete->Fire(_particleData->Type);
        // The arrived particle stays in the emitter, transparent, until all have arrived: the emitter
        // swaps a removed particle with its last one, which would hand its data to another particle.
        particle.startColor = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        data.Dead = true;
    }
    // Without this cap the cubic would overshoot. With T at 1.0, a time of 0.98 plus 0.03 is cut
    // back to 1.0, which lands exactly on the end point.
    if (data.CurrentLifetime > T) data.CurrentLifetime = T;
}

void ParticleAttractor::Create() {
    MonoPoolable::Create();
    // A new number for each hand-out makes every FountainUse taken during an earlier use go stale.
    ++_use;
    _startFrameCount = 0;
    if (RequestActiveMenu && !_listening) {
        RequestActiveMenu->Register(this, &ParticleAttractor::OnRequestActiveMenu);
        _listening = true;
    }
}

// Also ends a fountain early: _doAttract is cleared, so no completion event follows. Unregistering
// here matches the registration in Create, and _listening keeps the two paired.
void ParticleAttractor::Release() {
    _completeEvent = std::make_unique<AttractorEvent>();
    _initialDeathEvent = std::make_unique<AttractorEvent>();
    StopCoinFountain();
    if (DefaultAttractor != nullptr) DefaultAttractor->SetParent(nullptr, true);
    if (RequestActiveMenu && _listening) {
        RequestActiveMenu->UnRegister(this, &ParticleAttractor::OnRequestActiveMenu);
        _listening = false;
    }
    _doAttract = false;
    MonoPoolable::Release();
}

void ParticleAttractor::OnRequestActiveMenu(app::ScreenTransitionType, vireo::ScreenId, const void*) {
    // A menu request that arrives before the first late tick is ignored, so the menu change that
    // comes with a reward does not wipe it out.
    if (_startFrameCount > 0 && _stopOnMenuChange) StopCoinFountain();
}

FountainUse::FountainUse(ParticleAttractor* fountain)
    : _fountain(fountain), _use(fountain != nullptr ? fountain->Use() : 0) {}

// Gives the fountain only while the use it was taken in lasts. A handle taken at use 3 returns
// null once the fountain is inactive, and still does when the pool hands it out again as use 4.
ParticleAttractor* FountainUse::Get() const {
    ParticleAttractor* fountain = _fountain.Get();
    return fountain != nullptr && fountain->Active() && fountain->Use() == _use ? fountain : nullptr;
}

// The handle empties itself afterwards, so a second Stop does nothing.
void FountainUse::Stop() {
    if (ParticleAttractor* fountain = Get()) fountain->StopCoinFountain();
    *this = FountainUse();
}

void AttractorParticles::Update() {
    if (engine::IsAlive(Emitter) && !Emitter->IsEnabled()) Emitter->Simulate(engine::Time::DeltaTime());
}

const engine::Texture* AttractorParticles::MainTexture() const {
    return Sprite ? Sprite->GetTexture().get() : nullptr;
}

void AttractorParticles::PopulateMesh(engine::ui::UiMesh& mesh) const {
    if (!engine::IsAlive(Emitter)) return;
    // The maximum is clamped at zero before the cast, since a negative value would turn into a
    // huge unsigned size.
    if (_live.size() < static_cast<std::size_t>(std::max(Emitter->maxParticles, 0)))
        _live.resize(static_cast<std::size_t>(Emitter->maxParticles));
    const int count = Emitter->GetParticles(_live);
    const engine::Rect uv = Sprite ? Sprite->UvRect() : engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < count; ++i) {
        const engine::Particle& p = _live[static_cast<std::size_t>(i)];
        const engine::Color c = p.startColor * color;
        if (c.a <= 0.0f) continue;  // arrived, waiting for the others
        // Quads are placed by their corner, so half the size is taken off to centre them: size 20
        // at (100, 50) covers 90 to 110 by 40 to 60.
        const float h = p.startSize * 0.5f;
        mesh.AddQuad({p.position.x - h, p.position.y - h, p.startSize, p.startSize}, uv, c);
    }
}

}  // namespace skyrend::presentation
