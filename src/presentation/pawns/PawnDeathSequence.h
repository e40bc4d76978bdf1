#pragma once
// The pawn view's hurt and death: the hit reactions (the knock-back among them) and the local pilot's hurt
// sounds, its part of the death (the body falling as a ragdoll, hanging on a jetpack-death projectile or
// hidden, the death sounds), the kill information's effect and sounds, the ragdoll's despawn and the blood
// decals laid where blood falls and its contacts land, and the end of a death at the next spawn. Owned by
// the view, which hands it its lifecycle (pull, initialize, listen, the facade's set-up, death, spawn,
// health, late tick, dispose) and, at construction, its state (side, owner) and the collaborators it
// uses: the view's object, effects container, sounds, jetpack effect, main renderer, settings, clock and
// random numbers, and the status effects and widgets a hit reads. The view runs the death across its
// parts. Every collaborator may be absent and then skips only its own step.

#include <cstdint>
#include <memory>
#include <random>

#include "app/audio/ISoundPlayer.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/BloodDecalRing.h"
#include "presentation/pawns/PawnDeathParts.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PawnViewState.h"
#include "presentation/world/SettingsSignals.h"

namespace engine {
class Animator;
class Component;
class Renderer;
}  // namespace engine
namespace skyrend::app {
class GameSettings;
}
namespace skyrend::effects {
class JetpackEffect;
}
namespace zarvo {
class IContainer;
}

namespace skyrend::presentation {

class IPresentationClock;
class IProjectileEffects;
class PawnStatusEffects;
class PawnWidgets;

class PawnDeathSequence {
public:
    // One decal per this much damage, counted from the highest health since the last one.
    static constexpr int BloodDamageSpawnRequirement = 40;

    // `host` is the view (its object); `effectsContainer`, `sounds`, `jetpack`, `renderer`, `settings` and
    // `clock` are the view's fields, read when used (any may be absent); `random` is the view's.
    PawnDeathSequence(const engine::Component& host, const PawnViewState& state,
                      const PawnPart<IPlayerEffectsContainer>& effectsContainer,
                      const std::shared_ptr<app::ISoundPlayer>& sounds,
                      effects::JetpackEffect* const& jetpack, engine::Renderer* const& renderer,
                      const std::shared_ptr<const app::GameSettings>& settings,
                      const std::shared_ptr<IPresentationClock>& clock, std::mt19937& random,
                      const PawnStatusEffects& status, const PawnWidgets& widgets)
        : _host(host),
          _state(state),
          _effectsContainer(effectsContainer),
          _sounds(sounds),
          _jetpack(jetpack),
          _renderer(renderer),
          _settings(settings),
          _clock(clock),
          _random(random),
          _status(status),
          _widgets(widgets) {}
    PawnDeathSequence(const PawnDeathSequence&) = delete;
    PawnDeathSequence& operator=(const PawnDeathSequence&) = delete;

    // ---- designer references (set by the pilot's template) ----
    // The body a death falls as; none: the body is hidden at death.
    IRagdoll* _ragdoll = nullptr;
    // Designer sounds; a missing one is not played.
    std::shared_ptr<const app::AudioEvent> _lowDamageAudio;
    std::shared_ptr<const app::AudioEvent> _mediumDamageAudio;
    std::shared_ptr<const app::AudioEvent> _highDamageAudio;
    std::shared_ptr<const app::AudioEvent> _hitConfirmAudio;
    std::shared_ptr<const app::AudioEvent> _meleeHitAudio;
    std::shared_ptr<const app::AudioEvent> _shieldHitAudio;
    std::shared_ptr<const app::AudioEvent> _jetpackDeathVOAudio;
    std::shared_ptr<const app::AudioEvent> _jetpackDeathSFXAudio;

    // ---- collaborators (any may be absent) ----
    std::shared_ptr<app::IVisualDataService> VisualData;
    std::shared_ptr<IProjectileEffects> Effects;
    std::shared_ptr<ActorDiedSignal> ActorDied;
    std::shared_ptr<online::PawnDamagedSignal> PawnDamaged;
    std::shared_ptr<PlayerHealthChangedSignal> PlayerHealthChanged;
    // Fired by the gameplay settings views.
    std::shared_ptr<ShowGoreSignal> ShowGore;
    std::shared_ptr<ShowDecalsSignal> ShowDecals;

    // ---- lifecycle (driven by the view) ----
    void Pull(zarvo::IContainer& container);
    // Gore and decals start as the user's settings say (both on without settings).
    void Initialize(const PawnDisplaySettings* settings);
    void Listen(bool add);
    // The avatar's death sounds, the decal ring (from `parts`, when given) and the ragdoll's events.
    void InitializePlayerData(std::int32_t visualID, IPawnViewParts* parts);
    // A spawn ends the death: ragdoll off, outline and shadow back, a jetpack death's jet out.
    void EndOnSpawn(bool isInitialSpawn);
    // The facade set the health: a decal falls per BloodDamageSpawnRequirement lost, and two at death; the
    // floor's decals only within 2 of the ground.
    void OnHealthSet(std::int32_t health, float distanceFromGround);
    // Fades the decals on the view's clock.
    void LateTick(double now);
    // Leaves the ragdoll and the signals, stops the death sounds and gives the decals back.
    void Dispose();

    // ---- the settings ----
    void OnShowGoreChanged(const bool& value) { _showGore = value; }
    void OnShowDecalsChanged(const bool& value) { _showDecals = value; }

    // ---- hurt ----
    void OnServerPlayerDamaged(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                               const online::DamageInfo& damageInfo);
    // The local player's health (every view hears it; only the local pawn's sounds).
    void OnLocalHealthChanged(const std::int32_t& health, const std::int32_t& maxHealth);

    // ---- hit knock-back: a hit pushes the model off its place; it settles by halving every frame ----
    game::Vector2D Knockback() const { return _knockback; }
    void SetKnockback(game::Vector2D offset) { _knockback = offset; }
    void SettleKnockback();

    // ---- death, in the order the view runs it ----
    // Whether the main renderer stays on (a body falling as a ragdoll); a gibbing death with gore on hides
    // the shadows and the outline.
    bool BeginDeath(const ActorDeathInfo& deathInfo);
    // A jetpack death's voice and sound, at the pawn.
    void PlayJetpackDeathSounds(const ActorDeathInfo& deathInfo);
    // The body falls as a ragdoll, or hangs jetting for a jetpack death.
    void Fall(const ActorDeathInfo& deathInfo);
    void SetKilledInfo(const online::KillInfo& killInfo);
    void PlayKillConfirmed();
    void PlayEnterPortalEffect();
    engine::RigidBody* JetpackDeathBody() const;
    // The hanging body bursts into gibs at `position`; the main body, the jet and the death sounds end.
    void EndJetpackDeath(game::Vector2D position);

    // ---- the ragdoll and the blood ----
    void OnRagdollDespawnBegin(IRagdoll& doll);
    void OnRagdollDespawnComplete(IRagdoll& doll);
    void OnRagdollCollision(engine::Vector3 position, engine::Vector3 normal);
    void OnGibCollision(engine::Vector3 position, engine::Vector3 normal);
    // Lays the next decal of the ring; nothing without the ring or with gore or decals switched off.
    void SpawnBloodDecal(engine::Vector3 position, engine::Quaternion rotation, BloodDecalType type);

    // ---- state ----
    // The outline of the dead body: gone with the shadows, fading three times as fast as the despawning body.
    engine::Color FadeOutline(engine::Color colour) const;
    IBloodDecalProjector* BloodDecal(int slot) const { return _bloodDecals.Decal(slot); }
    bool RagdollIsDespawning() const { return _ragdollIsDespawning; }
    bool HidesShadowsOnDeath() const { return _hideShadowsOnDeath; }
    // The jet burns on while the body hangs on the jetpack-death projectile: fuel and flag edges leave it.
    bool JetpackDeathJetShown() const { return _jetpackDeathJetShown; }

private:
    void ListenRagdoll(bool add);
    void StopJetpackDeathSounds();
    void SpawnContactDecal(engine::Vector3 position, engine::Vector3 normal, BloodDecalType type);
    void ShowJet(bool show);
    double Now() const;
    engine::Animator* EffectsAnimator() const;

    const engine::Component& _host;
    const PawnViewState& _state;
    const PawnPart<IPlayerEffectsContainer>& _effectsContainer;
    const std::shared_ptr<app::ISoundPlayer>& _sounds;
    effects::JetpackEffect* const& _jetpack;
    engine::Renderer* const& _renderer;
    const std::shared_ptr<const app::GameSettings>& _settings;
    const std::shared_ptr<IPresentationClock>& _clock;
    std::mt19937& _random;
    const PawnStatusEffects& _status;
    const PawnWidgets& _widgets;
    game::Vector2D _knockback;
    BloodDecalRing _bloodDecals;
    bool _showGore = true;
    bool _showDecals = true;
    bool _hideShadowsOnDeath = false;
    bool _ragdollIsDespawning = false;
    std::int32_t _health = 0;
    std::int32_t _bloodHealthSpawnAmount = 0;
    PawnDeathAudio _deathSounds;
    int _jetpackDeathVOHandle = app::ISoundPlayer::NoSound;
    int _jetpackDeathSFXHandle = app::ISoundPlayer::NoSound;
    bool _jetpackDeathJetShown = false;
    IRagdoll* _listenedRagdoll = nullptr;
    engine::EventToken _ragdollDespawnBeginToken = 0;
    engine::EventToken _ragdollDespawnCompleteToken = 0;
    engine::EventToken _ragdollCollisionToken = 0;
    engine::EventToken _gibCollisionToken = 0;
};

}  // namespace skyrend::presentation
