// The pawn view's hurt and death: hit reactions, the death-time reset, kill confirmation and where blood
// decals are laid (the ring itself is BloodDecalRing).

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/content/GameSettings.h"
#include "effects/AE_BurstParticles.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/MathUtility.h"
#include "game/core/MathUtils.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PullIfBound.h"

namespace skyrend::presentation {

namespace {

// The effects animator's parameters of hurt and death, hashed once.
struct HurtParams {
    // Only the hashes are used from here on, so each string has to match the name of a parameter
    // in the effects animator exactly, case included.
    int Hit = engine::Animator::StringToHash("Hit");
    int HitMelee = engine::Animator::StringToHash("HitMelee");
    int HitOwner = engine::Animator::StringToHash("HitOwner");
    int HitOther = engine::Animator::StringToHash("HitOther");
    int HitShield = engine::Animator::StringToHash("HitShield");
    int HitAngle = engine::Animator::StringToHash("HitAngle");
    int KillConfirmed = engine::Animator::StringToHash("KillConfirmed");
    int EnteredPortal = engine::Animator::StringToHash("EnteredPortal");

    static const HurtParams& Get() {
        // Built on the first call and kept for the life of the program, so no string is hashed
        // during start-up or again for a later hit.
        static const HurtParams params;
        return params;
    }
};

constexpr float DegreesPerRadian = 57.29577951308232f;
// Contacts whose normal points further down than this are ceilings: blood does not stick there.
constexpr float CeilingNormalY = -0.7f;

}  // namespace

// ---- lifecycle hooks ----

void PawnView::PullDeathCollaborators(zarvo::IContainer& c) {
    // The last three are the signals that ListenDeath subscribes to, so pulling has to come before
    // listening.
    PullIfBound(c, Sounds);
    PullIfBound(c, DeathVisuals);
    PullIfBound(c, XPCoinFactory);
    PullIfBound(c, BountyIndicatorFactory);
    PullIfBound(c, ActorDied);
    PullIfBound(c, PawnDamaged);
    PullIfBound(c, PlayerHealthChanged);
}

// Adding and removing share this one list, which keeps the two in step: a handler put here is also
// taken off. Listening has to end before DisposeDeath, which lets go of the three signals and
// leaves nothing to unsubscribe from.
void PawnView::ListenDeath(bool add) {
    zarvo::ListenIfBound(ActorDied, {this, &PawnView::OnActorDiedSignal}, add);
    zarvo::ListenIfBound(PlayerHealthChanged, {this, &PawnView::OnLocalHealthChanged}, add);
    zarvo::ListenIfBound(PawnDamaged, {this, &PawnView::OnServerPlayerDamaged}, add);
}

// Can run again for the same view: the death sounds are replaced by those of the new visual, the
// decals are made once, and ListenRagdoll does nothing while the ragdoll is the same.
void PawnView::InitializeDeath(std::int32_t visualID) {
    if (DeathVisuals) _deathSounds = DeathVisuals->DeathAudio(visualID);
    if (!_bloodDecals.Made() && Parts) _bloodDecals.Make(*Parts);
    ListenRagdoll(true);
}

// Moves the four subscriptions to the current ragdoll. _listenedRagdoll remembers which doll the
// tokens belong to, so they are removed from that one even after _ragdoll has changed. Going from
// doll A to doll B, the inner call takes the handlers off A before B gets them; with no new doll,
// A is dropped and nothing is listened to.
void PawnView::ListenRagdoll(bool add) {
    if (add) {
        // Without this a repeated call would subscribe twice and overwrite the tokens needed to
        // remove the first set.
        if (_ragdoll == _listenedRagdoll) return;
        ListenRagdoll(false);
        if (_ragdoll == nullptr) return;
        _listenedRagdoll = _ragdoll;
        // The handlers capture this, so they must be off the ragdoll before the view goes;
        // DisposeDeath sees to that.
        _ragdollDespawnBeginToken =
            _ragdoll->RagdollDespawnBegin().Add([this](IRagdoll& doll) { OnRagdollDespawnBegin(doll); });
        _ragdollDespawnCompleteToken = _ragdoll->RagdollDespawnComplete().Add(
            [this](IRagdoll& doll) { OnRagdollDespawnComplete(doll); });
        _ragdollCollisionToken =
            _ragdoll->RagdollCollision().Add([this](engine::Vector3 position, engine::Vector3 normal) {
                OnRagdollCollision(position, normal);
            });
        _gibCollisionToken = _ragdoll->GibCollision().Add(
            [this](engine::Vector3 position, engine::Vector3 normal) { OnGibCollision(position, normal); });
        return;
    }
    if (_listenedRagdoll == nullptr) return;
    _listenedRagdoll->RagdollDespawnBegin().Remove(_ragdollDespawnBeginToken);
    _listenedRagdoll->RagdollDespawnComplete().Remove(_ragdollDespawnCompleteToken);
    _listenedRagdoll->RagdollCollision().Remove(_ragdollCollisionToken);
    _listenedRagdoll->GibCollision().Remove(_gibCollisionToken);
    // Makes a second removal a no-op and lets a later add subscribe to the same doll again.
    _listenedRagdoll = nullptr;
}

void PawnView::DisposeDeath() {
    ListenRagdoll(false);
    StopJetpackDeathSounds();
    Status.EndKillStreakMusic();
    _bloodDecals.Clear();
    _ragdoll = nullptr;
    ActorDied.reset();
    PawnDamaged.reset();
    PlayerHealthChanged.reset();
}

// Undoes what a death leaves behind. OnActorDiedSignal raises the jet flag and EndJetpackDeath
// lowers it, so a jet that has already been ended is not switched off here a second time.
void PawnView::EndDeathOnSpawn(bool isInitialSpawn) {
    // Also without a ragdoll: a burning death must not leave the next life without outline and shadow.
    _hideShadowsOnDeath = false;
    // A death whose projectile went without exploding never ended: its jet goes out with the new life.
    if (std::exchange(_jetpackDeathJetShown, false) && JetpackEffect != nullptr)
        JetpackEffect->Display(false, _isLocalPlayer, _isFriendlyToLocalPlayer);
    if (_ragdoll == nullptr) return;
    if (isInitialSpawn) _ragdoll->SetAnimatorToCullUpdates();
    _ragdoll->ToggleRagdoll(false, {}, false);
}

// Gives the root body whether or not a jetpack death is under way, and null without a ragdoll, so
// a caller has to check the result.
engine::RigidBody* PawnView::JetpackDeathBody() const {
    return _ragdoll != nullptr ? _ragdoll->RootRigidBody() : nullptr;
}

// Ends the flight of a jetpack death: body, sounds and jet go together, and each step stands alone
// when a part is missing. Lowering the jet flag tells the next spawn that there is nothing left to
// put out.
void PawnView::EndJetpackDeath(game::Vector2D position) {
    if (Renderer != nullptr) Renderer->SetEnabled(false);
    if (_ragdoll != nullptr) _ragdoll->EndJetpackDeath({position.X, position.Y, 0.0f});
    StopJetpackDeathSounds();
    _jetpackDeathJetShown = false;
    if (JetpackEffect != nullptr) JetpackEffect->Display(false, _isLocalPlayer, _isFriendlyToLocalPlayer);
}

void PawnView::StopJetpackDeathSounds() {
    if (!Sounds) return;
    // Each handle is swapped for NoSound as it is stopped, so a later call, such as the one on
    // dispose, cannot stop a sound through an old handle.
    Sounds->Stop(std::exchange(_jetpackDeathVOHandle, app::ISoundPlayer::NoSound));
    Sounds->Stop(std::exchange(_jetpackDeathSFXHandle, app::ISoundPlayer::NoSound));
}

// ---- death ----

void PawnView::OnActorDiedSignal(const ActorDeathInfo& deathInfo) {
    // With gore switched off, a gibbing death is treated as an ordinary one and the body falls
    // whole.
    const bool goreGib = deathInfo.IsGibbed && _showGore;
    if (goreGib) _hideShadowsOnDeath = true;
    if (effects::AE_BurstParticles* footstep = _footstepEffect.Get()) footstep->SetEnabled(false);
    Status.EndOnDeath();

    if (deathInfo.IsTeleported) PlayEnterPortalEffect();
    Weapons.EndOnDeath();
    if (deathInfo.IsJetpackDeath && Sounds) {
        const engine::Vector3 position = Transform().GetPosition();
        // The handles are about to be overwritten; sounds still playing from an earlier jetpack
        // death could not be stopped afterwards.
        StopJetpackDeathSounds();
        if (_jetpackDeathVOAudio)
            _jetpackDeathVOHandle = Sounds->PlayAt(*_jetpackDeathVOAudio, position, false);
        if (_jetpackDeathSFXAudio)
            _jetpackDeathSFXHandle = Sounds->PlayAt(*_jetpackDeathSFXAudio, position, false);
    }
    if (JetpackEffect != nullptr) JetpackEffect->ClearJetPack();
    if (IShadowProjector* shadow = _shadow.Projector()) shadow->SetActive(false);
    Status.StopKillStreakGlow();

    // The main renderer stays on only for a body that falls as a ragdoll: without one, a body left on
    // would hang frozen where the pawn died.
    const bool startsRagdoll = _ragdoll != nullptr && !deathInfo.IsTeleported && !deathInfo.IsInitialLoad;
    // A gibbing death with gore on still starts the ragdoll below, but the whole body must not be
    // drawn along with its pieces, so startsRagdoll is true and this is false. An ordinary death
    // has both true; a teleport or an initial load has both false.
    const bool ragdollActive = startsRagdoll && !goreGib;
    Show(false, true, ragdollActive);
    if (_effectsContainer) _effectsContainer->HideViewDirection();
    if (startsRagdoll) {
        if (deathInfo.IsJetpackDeath) {
            _ragdoll->StartJetpackDeath();
            // Cleared with the other effects above; the dead pilot is flung jetting.
            if (JetpackEffect != nullptr) {
                JetpackEffect->Display(true, _isLocalPlayer, _isFriendlyToLocalPlayer);
                _jetpackDeathJetShown = true;
            }
        } else
            _ragdoll->StartRagdoll(deathInfo.PawnVelocity, goreGib);
    }
    Widgets.EndOnDeath();
}

void PawnView::SetKilledInfo(const online::KillInfo& killInfo) {
    _killInfo = killInfo;
    // Kept when a gibbing death already hid them (the kill information may come after the death).
    _hideShadowsOnDeath = _hideShadowsOnDeath || killInfo.IsBurningDeath();
    if (_ragdoll != nullptr) _ragdoll->TriggerDeathStyle(killInfo);
    const engine::Vector3 position = Transform().GetPosition();
    // Weapons with an ID of zero or less have no kill effect looked up.
    if (killInfo.Weapon && killInfo.Weapon->ID > 0 && DeathVisuals) {
        if (auto effect = DeathVisuals->KillEffect(killInfo.Weapon->ID))
            DeathVisuals->PlayEffect(effect, position, _isLocalPlayer, true);
    }
    Status.EndKillStreakMusic();
    if (!Sounds) return;
    // The local player's own death has its own sound. Either one may be empty, which is why it is
    // checked before it is played.
    const std::shared_ptr<const app::AudioEvent>& sound =
        _isLocalPlayer ? _deathSounds.LocalPlayerDeath : _deathSounds.Death;
    if (sound) Sounds->PlayAt(*sound, position, false);
}

void PawnView::PlayKillConfirmed() {
    if (engine::Animator* animator = EffectsAnimator()) animator->SetTrigger(HurtParams::Get().KillConfirmed);
}

void PawnView::PlayXPEffect(game::Vector2D victimPosition) {
    if (!XPCoinFactory) {
        if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->LogError("XPCoinFactory is null!", {});
        return;
    }
    StartPlayerSeekingEffect(victimPosition, XPCoinFactory->Spawn());
}

void PawnView::PlayEnterPortalEffect() {
    if (engine::Animator* animator = EffectsAnimator()) animator->SetTrigger(HurtParams::Get().EnteredPortal);
}

// ---- hurt ----

void PawnView::OnServerPlayerDamaged(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                                     const online::DamageInfo& damageInfo) {
    // Damage without a known instigator, or done by a pawn to itself, shows no hit reaction at
    // all.
    if (victim == nullptr || instigator == nullptr || victim == instigator) return;
    // Reacts just to damage on this view's own pawn, not to a hit on some other entity, and not to
    // damage of zero or less.
    if (victim->PlayerID != _ownerID || damageInfo.HitEntity != nullptr || damageInfo.Damage < 1) return;
    const HurtParams& p = HurtParams::Get();
    engine::Animator* animator = EffectsAnimator();
    if (damageInfo.Weapon && damageInfo.Weapon->IsMelee) {
        if (Sounds && _meleeHitAudio) Sounds->Play(*_meleeHitAudio, Transform(), false);
        if (animator != nullptr) animator->SetTrigger(p.HitMelee);
    }

    // The hit's direction for the effects: 0 up, growing clockwise.
    const game::Vector2D offset = damageInfo.HitOffset;
    const float length = std::sqrt(offset.X * offset.X + offset.Y * offset.Y);
    // A zero offset stays a zero vector instead of dividing by zero. The angle is then 90 before
    // wrapping and the knockback is nil.
    const game::Vector2D n =
        length > 0.0f ? game::Vector2D{offset.X / length, offset.Y / length} : game::Vector2D{};
    // An offset straight up (0, 1) has an atan2 of 90 degrees and gives 0; one to the right (1, 0)
    // gives 90; one straight down gives 180.
    if (animator != nullptr)
        animator->SetFloat(p.HitAngle,
                           game::MathUtils::WrapAngle(90.0f - std::atan2(n.Y, n.X) * DegreesPerRadian));
    // Pushed away from the hit, mostly sideways; the tick settles it.
    const float strength = -0.25f * std::min(static_cast<float>(damageInfo.Damage) * 0.005f + 0.5f, 1.0f);
    // Strength grows with damage up to a cap: 20 damage gives 0.6 and a push of 0.15, while 100 or
    // more gives the full 0.25. A hit from the right at 20 damage moves the model by -0.15 in X;
    // vertical pushes are cut to a quarter.
    _knockbackOffset = {n.X * strength, n.Y * strength * 0.25f};

    const bool byLocalPlayer = instigator->IsOwner();
    const bool onLocalPlayer = victim->IsOwner();
    // Exactly one of three triggers is set. When neither side is the local player, or both count
    // as owned, the hit falls through to HitOther.
    if (byLocalPlayer && !onLocalPlayer) {
        if (animator != nullptr) animator->SetTrigger(p.Hit);
        if (Sounds && _hitConfirmAudio) Sounds->PlayAt(*_hitConfirmAudio, _lastKnownPosition, false);
    } else if (onLocalPlayer && !byLocalPlayer) {
        if (animator != nullptr) animator->SetTrigger(p.HitOwner);
    } else if (animator != nullptr) {
        animator->SetTrigger(p.HitOther);
    }
    // Comes on top of the triggers above, so a shielded melee hit sets HitMelee, one of the three,
    // and HitShield.
    if (Status.IsAnyShielded()) {
        if (animator != nullptr) animator->SetTrigger(p.HitShield);
        if (Sounds && _shieldHitAudio) Sounds->Play(*_shieldHitAudio, Transform(), false);
    }
    if (IHealthBarMeter* bar = Widgets.HealthBar(); bar != nullptr && !victim->CompareTeam(_localPlayerTeam))
        bar->RegisterHit(Status.IsInvisible());
}

void PawnView::OnLocalHealthChanged(const std::int32_t& health, const std::int32_t&) {
    const std::int32_t lost = _health - health;
    // Stored before any early return, so the next loss is measured from the right value. Going
    // from 100 to 70 is a loss of 30; healing from 70 to 90 gives -20 and stays silent.
    _health = health;
    if (!_isLocalPlayer || !Sounds || !GameSettings || lost <= 0) return;
    const app::GameplaySettings& thresholds = GameSettings->GameplaySettings();
    const std::shared_ptr<const app::AudioEvent>* sound = nullptr;
    // Tested from the highest down so that one sound plays, which relies on the thresholds being
    // in that order. With 50, 25 and 10, for instance, a loss of 30 plays the medium sound and a
    // loss of 5 none.
    if (lost >= thresholds.HighDamageAudioThreshhold())
        sound = &_highDamageAudio;
    else if (lost >= thresholds.MediumDamageAudioThreshhold())
        sound = &_mediumDamageAudio;
    else if (lost >= thresholds.LowDamageAudioThreshhold())
        sound = &_lowDamageAudio;
    // A null pointer means the loss was under every threshold; an empty target means that level
    // has no sound set.
    if (sound != nullptr && *sound) Sounds->PlayAt(**sound, Transform().GetPosition(), false);
}

// ---- ragdoll ----

void PawnView::OnRagdollDespawnBegin(IRagdoll&) {
    _ragdollIsDespawning = true;
    if (engine::Animator* animator = EffectsAnimator()) animator->SetEnabled(false);
}

void PawnView::OnRagdollDespawnComplete(IRagdoll&) {
    _ragdollIsDespawning = false;
    // The death left the main renderer on for the falling body; it has to go off once the ragdoll
    // is done.
    if (Renderer != nullptr) Renderer->SetEnabled(false);
}

void PawnView::OnRagdollCollision(engine::Vector3 position, engine::Vector3 normal) {
    SpawnContactDecal(position, normal, BloodDecalType::FloorDeath);
}

void PawnView::OnGibCollision(engine::Vector3 position, engine::Vector3 normal) {
    SpawnContactDecal(position, normal, BloodDecalType::Gib);
}

void PawnView::SpawnContactDecal(engine::Vector3 position, engine::Vector3 normal, BloodDecalType type) {
    // For a unit normal, 1 is a floor, 0 a wall and -1 a flat ceiling, so this rejects surfaces
    // whose normal lies within about 45 degrees of straight down.
    if (normal.y < CeilingNormalY) return;
    // The projector looks into the surface, rolled at random a quarter turn either way.
    const float a = zarvo::MathUtility::GetAngle(-normal.x, -normal.y) * DegreesPerRadian;
    const bool positive = std::uniform_real_distribution<double>(0.0, 1.0)(_rand) > 0.5;
    // Both ends are included, giving 80 to 99 or -100 to -81, so the roll is never near zero. The
    // numbers are drawn before the gore settings are looked at, so those settings do not alter the
    // random sequence.
    const int roll = positive ? std::uniform_int_distribution<int>(80, 99)(_rand)
                              : std::uniform_int_distribution<int>(-100, -81)(_rand);
    SpawnBloodDecal(position, engine::Quaternion::Euler(-a + 90.0f, 90.0f, static_cast<float>(roll)), type);
}

// ---- blood decals ----

void PawnView::SpawnBloodDecal(engine::Vector3 position, engine::Quaternion rotation, BloodDecalType type) {
    // Both settings must be on for a new decal; TickDecals does not look at them, so decals
    // already laid keep being ticked.
    if (!_showGore || !_showDecals) return;
    _bloodDecals.Lay(position, rotation, type, Now());
}

void PawnView::TickDecals() {
    // Has to use the same clock as the time passed to Lay, or the ring would compare unrelated
    // times.
    _bloodDecals.Tick(Now());
}

}  // namespace skyrend::presentation
