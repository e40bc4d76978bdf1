#pragma once
// The pawn view's hurt and death: the hit reactions and the local pilot's hurt sounds, the death itself
// (effects ended, the body falling as a ragdoll, hanging on a jetpack-death projectile or hidden), the kill
// information's effect and sounds, the ragdoll's despawn and the blood decals laid where blood falls and
// its contacts land, and the end of a death at the next spawn. Owned by the view, which hands it its
// lifecycle (pull, initialize, listen, the facade's set-up, spawn, health, late tick, dispose); it reads the
// view's side, owner, shown state and sounds and drives the other parts at death. Every collaborator may
// be absent and then skips only its own step.

#include <cstdint>
#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/BloodDecalRing.h"
#include "presentation/pawns/PawnDeathParts.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/world/SettingsSignals.h"

namespace zarvo {
class IContainer;
}

namespace skyrend::presentation {

class IProjectileEffects;
class PawnView;

class PawnDeathSequence {
public:
    // One decal per this much damage, counted from the highest health since the last one.
    static constexpr int BloodDamageSpawnRequirement = 40;

    explicit PawnDeathSequence(PawnView& view) : _view(view) {}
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
    // Gore and decals start as the user's settings say.
    void Initialize();
    void Listen(bool add);
    // The avatar's death sounds, the decal ring and the ragdoll's events.
    void InitializePlayerData(std::int32_t visualID);
    // A spawn ends the death: ragdoll off, outline and shadow back, a jetpack death's jet out.
    void EndOnSpawn(bool isInitialSpawn);
    // The facade set the health: a decal falls per BloodDamageSpawnRequirement lost, and two at death.
    void OnHealthSet(std::int32_t health);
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

    // ---- death ----
    void OnActorDiedSignal(const ActorDeathInfo& deathInfo);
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

    PawnView& _view;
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
