// The pawn view's hurt and death: hit reactions, the death-time reset, kill confirmation and where blood
// decals are laid (the ring itself is BloodDecalRing).

#include "presentation/pawns/PawnDeathSequence.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "app/content/GameSettings.h"
#include "app/content/IVisualDataService.h"
#include "effects/AE_BurstParticles.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/MathUtility.h"
#include "game/core/MathUtils.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PawnWidgets.h"
#include "presentation/pawns/PullIfBound.h"
#include "presentation/projectiles/ProjectileFacade.h"

namespace skyrend::presentation {

namespace {

// The effects animator's parameters of hurt and death, hashed once.
struct HurtParams {
    int Hit = engine::Animator::StringToHash("Hit");
    int HitMelee = engine::Animator::StringToHash("HitMelee");
    int HitOwner = engine::Animator::StringToHash("HitOwner");
    int HitOther = engine::Animator::StringToHash("HitOther");
    int HitShield = engine::Animator::StringToHash("HitShield");
    int HitAngle = engine::Animator::StringToHash("HitAngle");
    int KillConfirmed = engine::Animator::StringToHash("KillConfirmed");
    int EnteredPortal = engine::Animator::StringToHash("EnteredPortal");

    static const HurtParams& Get() {
        // Built on the first call and shared by all views afterwards, so the strings are hashed
        // once and not on each hit.
        static const HurtParams params;
        return params;
    }
};

// 180 / pi, for the radians that the hit angle and the contact decals start from.
constexpr float DegreesPerRadian = 57.29577951308232f;
// Contacts whose normal points further down than this are ceilings: blood does not stick there.
constexpr float CeilingNormalY = -0.7f;

}  // namespace

double PawnDeathSequence::Now() const {
    return ScaledTimeOf(_clock.get());
}

// Looked up at each use because the container is the view's own field and may be absent; a null
// result makes the callers skip only their animator step.
engine::Animator* PawnDeathSequence::EffectsAnimator() const {
    return _effectsContainer ? _effectsContainer->EffectsAnimator() : nullptr;
}

// ---- lifecycle ----

void PawnDeathSequence::Pull(zarvo::IContainer& c) {
    PullIfBound(c, VisualData);
    PullIfBound(c, Effects);
    PullIfBound(c, ActorDied);
    PullIfBound(c, PawnDamaged);
    PullIfBound(c, PlayerHealthChanged);
    PullIfBound(c, ShowGore);
    PullIfBound(c, ShowDecals);
}

void PawnDeathSequence::Initialize(const PawnDisplaySettings* settings) {
    // Null leaves both flags as they are, which is on unless a settings signal has already changed
    // them.
    if (settings == nullptr) return;
    _showGore = settings->ShowGore;
    _showDecals = settings->ShowDecals;
}

// Dispose drops these signal pointers without unregistering, so Listen(false) has to run before
// it, while there is still something to unregister from.
void PawnDeathSequence::Listen(bool add) {
    using D = PawnDeathSequence;
    zarvo::ListenIfBound(PlayerHealthChanged, {this, &D::OnLocalHealthChanged}, add);
    zarvo::ListenIfBound(PawnDamaged, {this, &D::OnServerPlayerDamaged}, add);
    zarvo::ListenIfBound(ShowGore, {this, &D::OnShowGoreChanged}, add);
    zarvo::ListenIfBound(ShowDecals, {this, &D::OnShowDecalsChanged}, add);
}

void PawnDeathSequence::InitializePlayerData(std::int32_t visualID, IPawnViewParts* parts) {
    // Read again on each call, so another visualID brings its own death sounds, while the decal
    // ring below is made only once and kept.
    if (VisualData) _deathSounds = DeathAudioOf(*VisualData, visualID);
    if (!_bloodDecals.Made() && parts != nullptr) _bloodDecals.Make(*parts);
    ListenRagdoll(true);
}

// _listenedRagdoll remembers which ragdoll the four tokens belong to, because _ragdoll is a public
// field and can be changed between calls. Calling with true again for the same ragdoll adds
// nothing.
void PawnDeathSequence::ListenRagdoll(bool add) {
    if (add) {
        if (_ragdoll == _listenedRagdoll) return;
        // Leaves the previous ragdoll first; its tokens are about to be overwritten and could not
        // be removed afterwards. With _ragdoll now null, the call ends as a plain unsubscribe.
        ListenRagdoll(false);
        if (_ragdoll == nullptr) return;
        _listenedRagdoll = _ragdoll;
        // The handlers capture this, so they must be removed before this object goes; Dispose does
        // that.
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
    // Removed from the remembered ragdoll, not from _ragdoll, which may already point to another
    // one or to nothing.
    _listenedRagdoll->RagdollDespawnBegin().Remove(_ragdollDespawnBeginToken);
    _listenedRagdoll->RagdollDespawnComplete().Remove(_ragdollDespawnCompleteToken);
    _listenedRagdoll->RagdollCollision().Remove(_ragdollCollisionToken);
    _listenedRagdoll->GibCollision().Remove(_gibCollisionToken);
    _listenedRagdoll = nullptr;
}

void PawnDeathSequence::Dispose() {
    ListenRagdoll(false);
    StopJetpackDeathSounds();
    _bloodDecals.Clear();
    _ragdoll = nullptr;
    PawnDamaged.reset();
    PlayerHealthChanged.reset();
    ShowGore.reset();
    ShowDecals.reset();
}

// The jet is put out only when Fall lit it and EndJetpackDeath has not run, so a spawn without
// such a death leaves the jet alone.
void PawnDeathSequence::EndOnSpawn(bool isInitialSpawn) {
    // Also without a ragdoll: a burning death must not leave the next life without outline and shadow.
    _hideShadowsOnDeath = false;
    // A death whose projectile went without exploding never ended: its jet goes out with the new life.
    if (std::exchange(_jetpackDeathJetShown, false)) ShowJet(false);
    if (_ragdoll == nullptr) return;
    if (isInitialSpawn) _ragdoll->SetAnimatorToCullUpdates();
    _ragdoll->ToggleRagdoll(false, {}, false);
}

void PawnDeathSequence::ShowJet(bool show) {
    if (_jetpack != nullptr) _jetpack->Display(show, _state.Local, _state.Friendly);
}

// Null without a ragdoll, so the caller must check before using the body.
engine::RigidBody* PawnDeathSequence::JetpackDeathBody() const {
    return _ragdoll != nullptr ? _ragdoll->RootRigidBody() : nullptr;
}

void PawnDeathSequence::EndJetpackDeath(game::Vector2D position) {
    if (_renderer != nullptr) _renderer->SetEnabled(false);
    if (_ragdoll != nullptr) _ragdoll->EndJetpackDeath({position.X, position.Y, 0.0f});
    StopJetpackDeathSounds();
    // Clearing the flag gives the jet back to the normal fuel and flag handling, and keeps the
    // next EndOnSpawn from switching it off a second time.
    _jetpackDeathJetShown = false;
    ShowJet(false);
}

void PawnDeathSequence::StopJetpackDeathSounds() {
    if (!_sounds) return;
    // Each handle is swapped for NoSound as it is stopped, so a second call cannot stop an old
    // handle again.
    _sounds->Stop(std::exchange(_jetpackDeathVOHandle, app::ISoundPlayer::NoSound));
    _sounds->Stop(std::exchange(_jetpackDeathSFXHandle, app::ISoundPlayer::NoSound));
}

// ---- death ----

namespace {

// A death starts the ragdoll when the body does not go through a portal and was not dead on loading.
bool StartsRagdoll(const IRagdoll* ragdoll, const ActorDeathInfo& deathInfo) {
    // BeginDeath and Fall ask this with the same death info, so a main renderer that BeginDeath
    // leaves on belongs to a body that Fall really drops.
    return ragdoll != nullptr && !deathInfo.IsTeleported && !deathInfo.IsInitialLoad;
}

}  // namespace

// Called once a frame. A push of 0.25 goes 0.125, 0.0625, 0.03125, 0.015625, and the fifth call
// reaches 0.0078, under 0.01, and snaps to zero. Without the snap the offset would linger as ever
// smaller fractions. Both axes must be under the limit.
void PawnDeathSequence::SettleKnockback() {
    if (_knockback.X == 0.0f && _knockback.Y == 0.0f) return;
    _knockback = {_knockback.X * 0.5f, _knockback.Y * 0.5f};
    if (std::abs(_knockback.X) < 0.01f && std::abs(_knockback.Y) < 0.01f) _knockback = {};
}

bool PawnDeathSequence::BeginDeath(const ActorDeathInfo& deathInfo) {
    // With gore off a gibbing death is treated as a plain one: the shadows stay and the whole body
    // falls. With gore on the result is false even though Fall still starts the ragdoll, which
    // then breaks into gibs.
    const bool goreGib = deathInfo.IsGibbed && _showGore;
    // Only ever set here, never cleared, since SetKilledInfo may have set it for the same death;
    // EndOnSpawn clears it.
    if (goreGib) _hideShadowsOnDeath = true;
    // The main renderer stays on only for a body that falls as a ragdoll: without one, a body left on
    // would hang frozen where the pawn died.
    return StartsRagdoll(_ragdoll, deathInfo) && !goreGib;
}

void PawnDeathSequence::PlayJetpackDeathSounds(const ActorDeathInfo& deathInfo) {
    if (!deathInfo.IsJetpackDeath || !_sounds) return;
    const engine::Vector3 position = _host.GetTransform().GetPosition();
    // Stops a pair still playing from an earlier death; its handles are overwritten next, and
    // nothing could stop those sounds afterwards.
    StopJetpackDeathSounds();
    if (_jetpackDeathVOAudio) _jetpackDeathVOHandle = _sounds->PlayAt(*_jetpackDeathVOAudio, position, false);
    if (_jetpackDeathSFXAudio)
        _jetpackDeathSFXHandle = _sounds->PlayAt(*_jetpackDeathSFXAudio, position, false);
}

void PawnDeathSequence::Fall(const ActorDeathInfo& deathInfo) {
    if (!StartsRagdoll(_ragdoll, deathInfo)) return;
    // Neither the velocity nor the gibbing is passed on for a jetpack death: the body hangs until
    // EndJetpackDeath bursts it.
    if (deathInfo.IsJetpackDeath) {
        _ragdoll->StartJetpackDeath();
        // Cleared with the other effects before; the dead pilot is flung jetting.
        if (_jetpack != nullptr) {
            ShowJet(true);
            // Remembered so that JetpackDeathJetShown keeps other jet updates away, and so that
            // EndOnSpawn can put the jet out if the projectile never explodes.
            _jetpackDeathJetShown = true;
        }
    } else {
        // Repeats the gore test of BeginDeath, so the ragdoll gibs exactly when the main renderer
        // was switched off for it.
        _ragdoll->StartRagdoll(deathInfo.PawnVelocity, deathInfo.IsGibbed && _showGore);
    }
}

void PawnDeathSequence::SetKilledInfo(const online::KillInfo& killInfo) {
    // Kept when a gibbing death already hid them (the kill information may come after the death).
    _hideShadowsOnDeath = _hideShadowsOnDeath || killInfo.IsBurningDeath();
    if (_ragdoll != nullptr) _ragdoll->TriggerDeathStyle(killInfo);
    const engine::Vector3 position = _host.GetTransform().GetPosition();
    // Needs a weapon with a positive ID; a kill without one gets no effect but still gets its
    // death sound below.
    if (killInfo.Weapon && killInfo.Weapon->ID > 0 && VisualData && Effects) {
        if (auto effect = KillEffectOf(*VisualData, killInfo.Weapon->ID))
            Effects->Play(effect, position, engine::Quaternion::Identity(), _state.Local, true);
    }
    if (!_sounds) return;
    // The local pawn has its own death sound. When the chosen one is missing nothing plays; there
    // is no fallback to the other.
    const std::shared_ptr<const app::AudioEvent>& sound =
        _state.Local ? _deathSounds.LocalPlayerDeath : _deathSounds.Death;
    if (sound) _sounds->PlayAt(*sound, position, false);
}

void PawnDeathSequence::PlayKillConfirmed() {
    if (engine::Animator* animator = EffectsAnimator()) animator->SetTrigger(HurtParams::Get().KillConfirmed);
}

void PawnDeathSequence::PlayEnterPortalEffect() {
    if (engine::Animator* animator = EffectsAnimator()) animator->SetTrigger(HurtParams::Get().EnteredPortal);
}

// ---- hurt ----

void PawnDeathSequence::OnServerPlayerDamaged(game::PlayerEntity* const& victim,
                                              game::PlayerEntity* const& instigator,
                                              const online::DamageInfo& damageInfo) {
    // Damage without an instigator and damage a player does to itself cause no reaction.
    if (victim == nullptr || instigator == nullptr || victim == instigator) return;
    // The signal is not sorted by pawn, so only the view whose owner is the victim goes on. Hits
    // that carry a HitEntity and hits under 1 damage are dropped too.
    if (victim->PlayerID != _state.Owner || damageInfo.HitEntity != nullptr || damageInfo.Damage < 1) return;
    const HurtParams& p = HurtParams::Get();
    engine::Animator* animator = EffectsAnimator();
    // The melee sound and trigger come on top of the reactions below, not in their place.
    if (damageInfo.Weapon && damageInfo.Weapon->IsMelee) {
        if (_sounds && _meleeHitAudio) _sounds->Play(*_meleeHitAudio, _host.GetTransform(), false);
        if (animator != nullptr) animator->SetTrigger(p.HitMelee);
    }

    // The hit's direction for the effects: 0 up, growing clockwise.
    const game::Vector2D offset = damageInfo.HitOffset;
    const float length = std::sqrt(offset.X * offset.X + offset.Y * offset.Y);
    // A zero offset has no direction; the guard avoids dividing by zero, and the hit then causes
    // no push.
    const game::Vector2D n =
        length > 0.0f ? game::Vector2D{offset.X / length, offset.Y / length} : game::Vector2D{};
    // An offset straight up gives 90 - 90 = 0, to the right 90 - 0 = 90, straight down 90 + 90 =
    // 180, and to the left -90 before wrapping.
    if (animator != nullptr)
        animator->SetFloat(p.HitAngle,
                           game::MathUtils::WrapAngle(90.0f - std::atan2(n.Y, n.X) * DegreesPerRadian));
    // Pushed away from the hit, mostly sideways; the tick settles it.
    const float strength = -0.25f * std::min(static_cast<float>(damageInfo.Damage) * 0.005f + 0.5f, 1.0f);
    // A hit of 20 damage has strength -0.25 * 0.6 = -0.15: from the right it pushes by -0.15 in X,
    // from above by only -0.0375 in Y. The strength stops growing at 100 damage. The value
    // replaces the old push, so quick hits do not add up.
    _knockback = {n.X * strength, n.Y * strength * 0.25f};

    const bool byLocalPlayer = instigator->IsOwner();
    const bool onLocalPlayer = victim->IsOwner();
    if (byLocalPlayer && !onLocalPlayer) {
        if (animator != nullptr) animator->SetTrigger(p.Hit);
        // Placed at the state's LastSeenAt, unlike the melee and shield sounds, which use the
        // host's transform.
        if (_sounds && _hitConfirmAudio) _sounds->PlayAt(*_hitConfirmAudio, _state.LastSeenAt, false);
    } else if (onLocalPlayer && !byLocalPlayer) {
        if (animator != nullptr) animator->SetTrigger(p.HitOwner);
    } else if (animator != nullptr) {
        // Left for hits between two players who are both not the local one.
        animator->SetTrigger(p.HitOther);
    }
    if (_status.IsAnyShielded()) {
        if (animator != nullptr) animator->SetTrigger(p.HitShield);
        if (_sounds && _shieldHitAudio) _sounds->Play(*_shieldHitAudio, _host.GetTransform(), false);
    }
    // Teammates of the local player get no hit on their bar. Invisibility is passed to the bar,
    // which decides what to show.
    if (IHealthBarMeter* bar = _widgets.HealthBar(); bar != nullptr && !victim->CompareTeam(_state.LocalTeam))
        bar->RegisterHit(_status.IsInvisible());
}

void PawnDeathSequence::OnLocalHealthChanged(const std::int32_t& health, const std::int32_t&) {
    const std::int32_t lost = _health - health;
    // Stored before the checks below, so the next loss is measured from the current health even
    // when this change stays silent. The first value is compared with 0 and so counts as a gain,
    // not as damage.
    _health = health;
    if (!_state.Local || !_sounds || !_settings || lost <= 0) return;
    const app::GameplaySettings& thresholds = _settings->GameplaySettings();
    const std::shared_ptr<const app::AudioEvent>* sound = nullptr;
    // Tested from the highest threshold down, as a heavy loss also meets the lower ones. A tier
    // whose sound is missing stays silent and does not fall back to a lower tier.
    if (lost >= thresholds.HighDamageAudioThreshhold())
        sound = &_highDamageAudio;
    else if (lost >= thresholds.MediumDamageAudioThreshhold())
        sound = &_mediumDamageAudio;
    else if (lost >= thresholds.LowDamageAudioThreshhold())
        sound = &_lowDamageAudio;
    if (sound != nullptr && *sound) _sounds->PlayAt(**sound, _host.GetTransform().GetPosition(), false);
}

void PawnDeathSequence::OnHealthSet(std::int32_t health, float distanceFromGround) {
    // Healing raises the reference. From 100, a drop to 70 lays nothing (30 lost), a further drop
    // to 60 lays one decal (40 lost) and counting restarts at 60. One hit from 100 to 10 also
    // makes a single step.
    if (_bloodHealthSpawnAmount < health) _bloodHealthSpawnAmount = health;
    // One decal per 40 damage counted from the highest health since the last one, and always on death.
    if (_bloodHealthSpawnAmount - health <= BloodDamageSpawnRequirement - 1 &&
        (health >= 1 || _bloodHealthSpawnAmount <= 0))
        return;
    // Moves even if the ground is too far or decals are off, so that damage is not made up for
    // later. After death it is 0 or less, and setting zero health again lays nothing until the
    // health has risen.
    _bloodHealthSpawnAmount = health;
    std::mt19937& rand = _random;
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(rand);
    // Upright or turned by half a circle at even odds, each with about 10 degrees of scatter.
    // Drawn ahead of the distance check because the backsplash uses it too.
    const int yaw = r > 0.5f ? std::uniform_int_distribution<int>(-10, 9)(rand)
                             : std::uniform_int_distribution<int>(170, 189)(rand);
    const int pitch = std::uniform_int_distribution<int>(80, 89)(rand);
    const engine::Vector3 position = _host.GetTransform().GetPosition();
    if (distanceFromGround < 2.0f)
        SpawnBloodDecal(position,
                        engine::Quaternion::Euler(static_cast<float>(pitch), 0.0f, static_cast<float>(yaw)),
                        health < 1 ? BloodDecalType::FloorDeath : BloodDecalType::FloorSpill);
    // The backsplash has no distance check, so a pawn dying high in the air still leaves one.
    if (health < 1) {
        const int tilt = std::uniform_int_distribution<int>(10, 19)(rand);
        SpawnBloodDecal({position.x, position.y - 1.0f, position.z},
                        engine::Quaternion::Euler(static_cast<float>(tilt), 0.0f, static_cast<float>(yaw)),
                        BloodDecalType::Backsplash);
    }
}

// ---- ragdoll ----

void PawnDeathSequence::OnRagdollDespawnBegin(IRagdoll&) {
    // From here FadeOutline follows the ragdoll's fade.
    _ragdollIsDespawning = true;
    if (engine::Animator* animator = EffectsAnimator()) animator->SetEnabled(false);
}

void PawnDeathSequence::OnRagdollDespawnComplete(IRagdoll&) {
    _ragdollIsDespawning = false;
    // Goes together with clearing the flag: FadeOutline stops fading from here on, so a body still
    // drawn could show its full outline again.
    if (_renderer != nullptr) _renderer->SetEnabled(false);
}

void PawnDeathSequence::OnRagdollCollision(engine::Vector3 position, engine::Vector3 normal) {
    SpawnContactDecal(position, normal, BloodDecalType::FloorDeath);
}

void PawnDeathSequence::OnGibCollision(engine::Vector3 position, engine::Vector3 normal) {
    SpawnContactDecal(position, normal, BloodDecalType::Gib);
}

void PawnDeathSequence::SpawnContactDecal(engine::Vector3 position, engine::Vector3 normal,
                                          BloodDecalType type) {
    // Drops normals within about 45 degrees of straight down; floors (y = 1) and walls (y = 0)
    // pass.
    if (normal.y < CeilingNormalY) return;
    // The projector looks into the surface, rolled at random a quarter turn either way.
    std::mt19937& rand = _random;
    const float a = zarvo::MathUtility::GetAngle(-normal.x, -normal.y) * DegreesPerRadian;
    const bool positive = std::uniform_real_distribution<double>(0.0, 1.0)(rand) > 0.5;
    // Gives 80 to 99 or -100 to -81, both ends included, so neighbouring stains do not look alike.
    const int roll = positive ? std::uniform_int_distribution<int>(80, 99)(rand)
                              : std::uniform_int_distribution<int>(-100, -81)(rand);
    SpawnBloodDecal(position, engine::Quaternion::Euler(-a + 90.0f, 90.0f, static_cast<float>(roll)), type);
}

engine::Color PawnDeathSequence::FadeOutline(engine::Color colour) const {
    // Hidden shadows win over any fade.
    if (_hideShadowsOnDeath) return {0.0f, 0.0f, 0.0f, 0.0f};
    if (!_ragdollIsDespawning || _ragdoll == nullptr) return colour;
    // The outline fades out three times as fast as the body.
    const float keep = 1.0f - std::min(3.0f * _ragdoll->FadePercent(), 1.0f);
    // At a body fade of 0.1 the outline keeps 0.7, and from one third on it keeps nothing; the min
    // above stops the factor from going negative. Alpha is scaled along with the colour.
    return {colour.r * keep, colour.g * keep, colour.b * keep, colour.a * keep};
}

// ---- blood decals ----

void PawnDeathSequence::SpawnBloodDecal(engine::Vector3 position, engine::Quaternion rotation,
                                        BloodDecalType type) {
    // Checked only when laying: switching gore or decals off stops new decals and leaves those
    // already down to fade.
    if (!_showGore || !_showDecals) return;
    _bloodDecals.Lay(position, rotation, type, Now());
}

void PawnDeathSequence::LateTick(double now) {
    _bloodDecals.Tick(now);
}

}  // namespace skyrend::presentation
