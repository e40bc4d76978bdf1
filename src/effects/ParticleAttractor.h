#pragma once
// A reward shown as a burst of small icons: they spring out from a source point, then fly, accelerating,
// into a target (a currency counter, an XP bar) that may move, each arrival firing
// ParticleLifetimeCompleteSignal. The attractor drives one particle emitter by hand, particle by particle,
// in two phases of half a particle's drawn lifetime each. The emitter is expected to emit only through
// Explode and to stop playing once its particles are gone. An emitter that simulates in world space flies
// its particles between world points; one that simulates locally (a fountain drawn by the UI, see
// AttractorParticles) flies them in its own space, towards the target's position seen from it.
// Pooled; main thread only.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "app/audio/MusicSignals.h"
#include "effects/FountainUse.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/Factories.h"
#include "foundation/signals/Signal.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/ISceneLoader.h"

namespace skyrend::presentation {

using app::RequestActiveMenuSignal;
class CoinFountainStartedSignal : public zarvo::Signal<> {};
class CoinFountainEndedSignal : public zarvo::Signal<> {};

// The "+amount" text that rises where a reward comes from.
class IPopTextFactory {
public:
    virtual ~IPopTextFactory() = default;
    virtual void CreateNewPopText(const std::string& text, engine::Vector3 position,
                                  const std::shared_ptr<engine::Sprite>& sprite, bool closeOnMenuChange) = 0;
};

class ParticleAttractor final : public zarvo::MonoPoolable {
public:
    enum class ParticleType : std::int32_t {
        Xp = 0,
        Coin = 1,
        Paragon = 2,
        Shard = 3,
        Valor = 4,
        BlueprintCommon = 5,
        BlueprintRare = 6,
        BlueprintEpic = 7,
        BlueprintLegendary = 8,
    };
    enum class AttractorState : std::int32_t { Exploding = 0, Attracting = 1, Dead = 2 };

    // Amounts from Min to Max show Amount particles.
    struct EmissionRateTier {
        int Min = 0;
        int Max = 0;
        int Amount = 0;
    };

    struct ParticleData {
        static constexpr int DefaultEmissionRate = 15;

        ParticleType Type = ParticleType::Xp;
        engine::ParticleSystem* ParticleSystem = nullptr;
        std::shared_ptr<const app::AudioEvent> AudioEvent;  // optional
        std::shared_ptr<engine::Sprite> Sprite;             // shown in the pop-up text
        std::vector<EmissionRateTier> Tiers;

        // The first tier, in list order, that holds `amount`; DefaultEmissionRate when none does.
        int GetEmissionRate(int amount) const;
    };

    struct CustomParticleData {
        float CurrentLifetime = 0.0f;
        float MaxLifetime = 0.0f;
        float TimeStamp = 0.0f;
        bool Dead = false;
        engine::Vector3 Position;
        AttractorState State = AttractorState::Exploding;
    };

    class ParticleLifetimeCompleteSignal : public zarvo::Signal<ParticleType> {};

    using AttractorEvent = vireo::MulticastEvent<ParticleAttractor*>;

    // The fountain has finished / the first particle has reached the target. Release drops every handler.
    AttractorEvent& ParticleAttractorCompleteEvent() { return *_completeEvent; }
    AttractorEvent& InitialParticleDeathEvent() { return *_initialDeathEvent; }

    // Designer references.
    engine::Transform* DefaultAttractor = nullptr;  // moved to fixed destinations
    std::vector<ParticleData> ParticleReferences;   // one per type
    // How far the burst springs out before the flight, in the emitter's simulation units.
    float ExplodeDistance = 0.05f;

    // Injected; any may be missing.
    std::shared_ptr<ParticleLifetimeCompleteSignal> ParticleLifetimeComplete;
    std::shared_ptr<CoinFountainStartedSignal> CoinFountainStarted;
    std::shared_ptr<CoinFountainEndedSignal> CoinFountainEnded;
    std::shared_ptr<RequestActiveMenuSignal> RequestActiveMenu;
    IPopTextFactory* TextPopupFactory = nullptr;
    app::AudioService* AudioService = nullptr;

    bool IsPlaying() const;
    void StartCoinFountain(engine::Vector3 sourcePosition, engine::Vector3 destPosition, int amount,
                           ParticleType particleType, bool stopOnMenuChange);
    void StartCoinFountain(engine::Vector3 sourcePosition, engine::Transform* toFollow, int amount,
                           ParticleType particleType, bool stopOnMenuChange);
    void Explode(int particleCount);
    void StopCoinFountain();
    void FireInitialParticleDeathEvent() { _initialDeathEvent->Raise(this); }

    void Create() override;
    void Release() override;
    // How many times the pool has handed this fountain out (Create); a use ends at Release.
    std::uint32_t Use() const { return _use; }

    const std::vector<CustomParticleData>& CustomData() const { return _customParticleData; }

protected:
    void LateUpdate() override;

private:
    // The component's own Start stays as it is; this one begins a fountain.
    using zarvo::MonoPoolable::Start;
    void Start(engine::Vector3 sourcePosition, int amount, ParticleType particleType, bool stopOnMenuChange);
    void UpdateParticle(int index, engine::Particle& particle, CustomParticleData& data,
                        engine::Vector3 origin, engine::Vector3 target, float deltaTime);
    void OnRequestActiveMenu(app::ScreenTransitionType transition, vireo::ScreenId screen,
                             const void* context);
    engine::ParticleSystem* Emitter() const {
        return _particleData != nullptr ? _particleData->ParticleSystem : nullptr;
    }

    std::unique_ptr<AttractorEvent> _completeEvent = std::make_unique<AttractorEvent>();
    std::unique_ptr<AttractorEvent> _initialDeathEvent = std::make_unique<AttractorEvent>();
    std::vector<engine::Particle> _particles;
    int _particleCount = 0;
    std::vector<CustomParticleData> _customParticleData;
    bool _doAttract = false;
    bool _firstIsDead = false;
    bool _stopOnMenuChange = false;
    bool _listening = false;
    int _startFrameCount = 0;
    const ParticleData* _particleData = nullptr;
    engine::ObjectRef<engine::Transform> _attractor;
    std::minstd_rand _random{0x5eed};
    std::uint32_t _use = 0;
};

// A fountain's emitter drawn by the UI: every live particle a square of its size showing the sprite, in
// the particle's colour, at its position in the emitter's own space (the emitter simulates locally on the
// graphic's object). An emitter switched off as a renderer (so no camera draws it as well) is advanced
// here, once a frame. Draws through buffers it keeps.
class AttractorParticles final : public engine::ui::Graphic {
public:
    engine::ParticleSystem* Emitter = nullptr;
    std::shared_ptr<engine::Sprite> Sprite;

    void PopulateMesh(engine::ui::UiMesh& mesh) const override;
    const engine::Texture* MainTexture() const override;
    bool HitTest(engine::Vector2) const override { return false; }

protected:
    void Update() override;

private:
    mutable std::vector<engine::Particle> _live;
};

}  // namespace skyrend::presentation
