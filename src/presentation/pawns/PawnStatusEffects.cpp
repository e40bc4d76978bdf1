
/*
 * Turns a pawn's state flags and presentation signals into parameters of its effects animator,
 * weapon glows, kill-streak particles, the carried bomb and sounds. Initialize builds the flag
 * lookup the looping sounds rely on, and Pull has to fill the signal fields before Listen can
 * subscribe to them. A flag first goes through its effect setter, then starts or stops its sound.
 * Remembered state such as invisibility, double damage and the bounty target settles what shows
 * when effects overlap or the pawn comes back, and EndOnDeath drives the setters to their off
 * state.
 */
#include <algorithm>
#include <string>

#include "app/audio/AudioService.h"
#include "app/content/GameSettings.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/animation/Animator.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/CustomColors.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "presentation/pawns/PawnSeekers.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PawnWeaponViews.h"
#include "presentation/pawns/PlayerFacade.h"
#include "presentation/pawns/PullIfBound.h"
#include "presentation/world/BombFacade.h"

namespace skyrend::presentation {

namespace {

// The effects animator's parameters of the status effects, hashed once.
struct StatusParams {
    int OnFire = engine::Animator::StringToHash("OnFire");
    int Stunned = engine::Animator::StringToHash("Stunned");
    int ExoMeleeActive = engine::Animator::StringToHash("ExoMeleeActive");
    int ExoReflectorActive = engine::Animator::StringToHash("ExoReflectorActive");
    int SelfHeal = engine::Animator::StringToHash("SelfHeal");
    int SuperSpeed = engine::Animator::StringToHash("SuperSpeed");
    int Bounty = engine::Animator::StringToHash("Bounty");
    int EnteringSurvivalBase = engine::Animator::StringToHash("EnteringSurvivalBase");
    int Targeted = engine::Animator::StringToHash("Targeted");
    int DoubleDamage = engine::Animator::StringToHash("DoubleDamage");
    int Invisible = engine::Animator::StringToHash("Invisible");
    int HasShield = engine::Animator::StringToHash("HasShield");
    int ShieldStrength = engine::Animator::StringToHash("ShieldStrength");
    int HasSuperShield = engine::Animator::StringToHash("HasSuperShield");
    int SuperShieldStrength = engine::Animator::StringToHash("SuperShieldStrength");
    int ReflectorCharge = engine::Animator::StringToHash("ReflectorCharge");
    int ReflectorFired = engine::Animator::StringToHash("ReflectorFired");
    int PerkActivated = engine::Animator::StringToHash("PerkActivated");
    int CollectBounty = engine::Animator::StringToHash("CollectBounty");
    int Spawn = engine::Animator::StringToHash("Spawn");

    // The instance is a function-local static, so the hashing runs at the first call and not
    // during the program's static initialisation.
    static const StatusParams& Get() {
        static const StatusParams params;
        return params;
    }
};

// The kill-streak glow lengthens with the charge up to this much.
constexpr std::int32_t MaxGlowingPerkCharge = 10;

// Flags whose sound starts and stops on the local player's pawn only.
bool LocalSoundOnly(PawnFlag flag) {
    return flag == PawnFlag::IsSuperSpeed || flag == PawnFlag::IsSelfHeal ||
           flag == PawnFlag::IsTriggerHappy || flag == PawnFlag::IsExoMelee;
}

// Forces alpha to 1, so that a palette colour with transparency does not give a see-through
// highlight.
engine::Color Opaque(const engine::Color& c) {
    return {c.r, c.g, c.b, 1.0f};
}

}  // namespace

// ---- set-up ----

void PawnStatusEffects::Initialize() {
    // The map holds indices into _flaggedEffects. For records OnFire, IsStunned, OnFire it becomes
    // OnFire to 0 and IsStunned to 1; the third is logged and its sound is not used.
    _flagEffectMap.clear();
    for (std::size_t i = 0; i < _flaggedEffects.size(); ++i) {
        // The handle is forgotten here, not stopped. Sounds still playing must be ended through
        // StopFlagSounds before a repeated call, or they can no longer be reached.
        _flaggedEffects[i].EffectAudioId = app::ISoundPlayer::NoSound;
        // The first record of a flag wins.
        if (!_flagEffectMap.try_emplace(_flaggedEffects[i].Flag, i).second)
            LogStatus(zarvo::LogLevel::Warning, "Flaged effects has a duplicate: {0}",
                      {zarvo::ToLogText(static_cast<std::int32_t>(_flaggedEffects[i].Flag))});
    }
    // This has to be read before OnPerkChargeChanged lengthens the lifetime, because a later
    // reading would take the lengthened value as the base.
    if (_killStreakEmitter != nullptr) _killStreakBaseLifetime = _killStreakEmitter->startLifetimeMultiplier;
}

void PawnStatusEffects::Pull(zarvo::IContainer& c) {
    PullIfBound(c, Music);
    PullIfBound(c, ShieldChanged);
    PullIfBound(c, SuperShieldChanged);
    PullIfBound(c, ReflectorChanged);
    PullIfBound(c, PerkChargeChanged);
    PullIfBound(c, KillStreakChanged);
    PullIfBound(c, PerkActivated);
    PullIfBound(c, BountyAvailable);
    PullIfBound(c, BountyCompleted);
    PullIfBound(c, BountyLost);
    PullIfBound(c, SpectateRequestGranted);
    PullIfBound(c, AutoAimTargetChanged);
}

// Adding and removing run through the same list of handlers, so a signal added to it is also let
// go when add is false. It works on the fields filled by Pull.
void PawnStatusEffects::Listen(bool add) {
    zarvo::ListenIfBound(ShieldChanged, {this, &PawnStatusEffects::OnPlayerShieldChanged}, add);
    zarvo::ListenIfBound(SuperShieldChanged, {this, &PawnStatusEffects::OnPlayerSuperShieldChanged}, add);
    zarvo::ListenIfBound(ReflectorChanged, {this, &PawnStatusEffects::OnPlayerReflectorChanged}, add);
    zarvo::ListenIfBound(PerkChargeChanged, {this, &PawnStatusEffects::OnPerkChargeChanged}, add);
    zarvo::ListenIfBound(KillStreakChanged, {this, &PawnStatusEffects::OnKillStreakChanged}, add);
    zarvo::ListenIfBound(PerkActivated, {this, &PawnStatusEffects::OnPerkActivated}, add);
    zarvo::ListenIfBound(BountyAvailable, {this, &PawnStatusEffects::OnBountyAvailable}, add);
    zarvo::ListenIfBound(BountyCompleted, {this, &PawnStatusEffects::OnBountyCompleted}, add);
    zarvo::ListenIfBound(BountyLost, {this, &PawnStatusEffects::OnBountyLost}, add);
    zarvo::ListenIfBound(SpectateRequestGranted, {this, &PawnStatusEffects::OnSpectateRequestGranted}, add);
    zarvo::ListenIfBound(AutoAimTargetChanged, {this, &PawnStatusEffects::OnAutoAimTargetUpdated}, add);
}

// Looked up at each call and null while there is no effects container, so callers check the
// result.
engine::Animator* PawnStatusEffects::Animator() const {
    return _effectsContainer ? _effectsContainer->EffectsAnimator() : nullptr;
}

// ---- the view's lifecycle ----

void PawnStatusEffects::OnShown(bool shown) {
    // Being shown brings back only what the remembered state says is on. A bomb carrier that is
    // hidden loses its backpack object and gets it back when shown; a pawn without the bomb does
    // not.
    if (_killStreakEmitter != nullptr)
        _killStreakEmitter->GetGameObject().SetActive(shown && _killstreakIsOn);
    if (_bombBackpack != nullptr) _bombBackpack->GetGameObject().SetActive(shown && _isCarryingBomb);
}

void PawnStatusEffects::OnSpawned(bool ghosted) {
    if (ghosted) PlaySpawnEffect();
    // The death took the bounty marker off; a target that comes back carries it again.
    if (_bountyTargetID == _state.Owner) SetOverheadBountyEffect(true);
}

// Leaves _bountyTargetID as it is although the marker goes off, because OnSpawned compares it with
// the owner to put the marker back.
void PawnStatusEffects::EndOnDeath() {
    _killstreakIsOn = false;
    // Must be cleared before SetInvisibilityEffect(false) below, which gives the weapons their
    // double-damage glow again while this is still true.
    _isDoubleDamage = false;
    _isJetpacking = false;
    SetOnFireEffect(false);
    SetDoubleDamageEffect(false, false);
    SetCarryingBombEffect(false);
    // The true suppresses the break sound, so a pawn that dies with a shield does not sound as if
    // the shield had been shot away.
    SetShieldEffect(0.0f, true);
    SetSuperShieldEffect(0.0f);
    SetInvisibilityEffect(false);
    SetOverheadBountyEffect(false);
    SetStunEffect(false);
    SetExoMeleeActiveEffect(false);
    SetExoReflectorActiveEffect(false);
    SetSuperSpeedEffect(false);
    // Has to follow SetInvisibilityEffect(false): for a remote pawn whose _isTriggerHappy is still
    // set, that call switches this glow on.
    SetTriggerHappyEffect(false);
    SetSelfHealEffect(false);
    SetTargeted(false);
    SetEnterSurvivalBaseEffect(false);
}

void PawnStatusEffects::StopKillStreakGlow() {
    if (_killStreakEmitter == nullptr) return;
    _killStreakEmitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // _killstreakIsOn is left alone, so OnShown may activate the object again; with emission off
    // it gives no new particles until OnPerkChargeChanged enables it.
    _killStreakEmitter->emissionEnabled = false;
}

void PawnStatusEffects::EndKillStreakMusic() {
    // The music follows the local player's streak, so the end of a remote pawn must not reset it.
    if (_state.Local && Music) Music->SetLocalPlayerKillStreak(0);
}

// Clears the handles even when there is no sound player, so a second call finds nothing to stop.
void PawnStatusEffects::StopFlagSounds() {
    for (PawnFlagAudio& record : _flaggedEffects) {
        if (record.EffectAudioId == app::ISoundPlayer::NoSound) continue;
        if (_sounds) _sounds->Stop(record.EffectAudioId);
        record.EffectAudioId = app::ISoundPlayer::NoSound;
    }
}

// Instantiates the pack once; a later call with a backpack present only hides it and reads its
// resting position again. It should therefore not run while PlaceCarriedBomb has the bomb in the
// hand, or that place becomes the resting one.
void PawnStatusEffects::MakeBombBackpack(const engine::Prefab* pack, engine::Transform* bone) {
    if (_bombBackpack == nullptr && pack != nullptr && bone != nullptr) {
        engine::GameObject& made = engine::Object::Instantiate(*pack, bone);
        _bombBackpack = made.GetComponent<BombBackpack>();
        // An instance without the BombBackpack component could not be controlled from here, so it
        // is destroyed and not left hanging from the bone.
        if (_bombBackpack == nullptr) engine::Object::Destroy(made);
    }
    if (_bombBackpack != nullptr) {
        _bombBackpack->GetGameObject().SetActive(false);
        _bombModelOriginalPosition = _bombBackpack->GetTransform().GetLocalPosition();
    }
}

// The hand gives a world position that is copied once, so this has to be called again for the bomb
// to follow a moving hand. On the back the position is local to the bone, and the bone carries it
// along.
void PawnStatusEffects::PlaceCarriedBomb(engine::Transform* hand, bool secondaryEquipped, bool firing) {
    if (!_isCarryingBomb || _bombBackpack == nullptr) return;
    engine::Transform& backpack = _bombBackpack->GetTransform();
    // Thrown from the hand: while the secondary slot fires, the bomb sits in it.
    if (secondaryEquipped && (firing || _isFireCancel) && hand != nullptr)
        backpack.SetPosition(hand->GetPosition());
    else
        backpack.SetLocalPosition(_bombModelOriginalPosition);
}

float PawnStatusEffects::AdvanceDownedBlink(float dt) {
    _downedTime += dt;
    if (_downedTime > 1.0f) _downedTime = 0.0f;
    return 1.0f - _downedTime;
}

// ---- sounds ----

PawnFlagAudio* PawnStatusEffects::FlagAudio(PawnFlag flag) {
    // Null means that the flag has no sound record. The range check covers a _flaggedEffects that
    // has become shorter since Initialize built the indices.
    const auto found = _flagEffectMap.find(flag);
    return found != _flagEffectMap.end() && found->second < _flaggedEffects.size()
               ? &_flaggedEffects[found->second]
               : nullptr;
}

// Uses the pawn's position at the moment of the call. The result is NoSound when the player or the
// event is absent, which callers can store as a handle like any other.
int PawnStatusEffects::PlayAtPawn(const AudioEventRef& sound, bool localOutput) {
    return _sounds && sound ? _sounds->PlayAt(*sound, _host.Transform().GetPosition(), localOutput)
                            : app::ISoundPlayer::NoSound;
}

// Hands over the pawn's transform in place of a point, so the sound can keep to a moving pawn.
int PawnStatusEffects::PlayFollowing(const AudioEventRef& sound, bool localOutput) {
    return _sounds && sound ? _sounds->Play(*sound, _host.Transform(), localOutput)
                            : app::ISoundPlayer::NoSound;
}

// A sound and its voice-over: both or neither.
void PawnStatusEffects::PlayUnplaced(const AudioEventRef& first, const AudioEventRef& second) {
    if (!_sounds || !first || !second) return;
    _sounds->PlayUnplaced(*first, false);
    _sounds->PlayUnplaced(*second, false);
}

// Does nothing for a flag with no record or no playing sound, so callers need not check first.
void PawnStatusEffects::TurnOffEffectAudio(PawnFlag flag) {
    PawnFlagAudio* record = FlagAudio(flag);
    if (record == nullptr || record->EffectAudioId == app::ISoundPlayer::NoSound) return;
    if (_sounds) _sounds->Stop(record->EffectAudioId);
    record->EffectAudioId = app::ISoundPlayer::NoSound;
}

void PawnStatusEffects::LogStatus(zarvo::LogLevel level, std::string_view format,
                                  const zarvo::LogArgs& args) const {
    // Two outcomes exist: a Warning is logged as a warning, and whatever other level is passed
    // comes out as an error.
    const bool warning = level == zarvo::LogLevel::Warning;
    if (StatusLog)
        warning ? StatusLog->LogWarning(format, args) : StatusLog->LogError(format, args);
    else
        warning ? _host.LogWarning(format, args) : _host.LogError(format, args);
}

// ---- the flags ----

void PawnStatusEffects::OnPawnFlagChanged(PawnFlag flag, bool value) {
    // The visual state is applied before the sound conditions below, so a flag without a sound
    // record, or one that is silent for a remote pawn, still takes effect.
    OnStatusFlagChanged(flag, value);
    // The super shield is left out because SetSuperShieldEffect starts and stops its sound from
    // the shield ratio; handling the flag as well would give it two sources.
    if (flag == PawnFlag::IsSuperShield || (LocalSoundOnly(flag) && !_state.Local)) return;
    if (!value) {
        TurnOffEffectAudio(flag);
        return;
    }
    PawnFlagAudio* record = FlagAudio(flag);
    if (record == nullptr || !record->EffectAudio || !_sounds) return;
    // A second on would lose the earlier loop's handle and leave it playing: it stops first.
    TurnOffEffectAudio(flag);
    // If nothing could be played this stores NoSound, and the later off then has nothing to stop.
    record->EffectAudioId = PlayAtPawn(record->EffectAudio, _state.Local);
}

void PawnStatusEffects::OnStatusFlagChanged(PawnFlag flag, bool value) {
    switch (flag) {
        case PawnFlag::Jetpacking:  // the view shows the jet
            _isJetpacking = value;
            break;
        case PawnFlag::IsInvisible:
            _isInvisible = value;
            SetInvisibilityEffect(value);
            break;
        case PawnFlag::IsDoubleDamage:
            // A change on a remote pawn that is invisible is not shown, or the glow would give it
            // away. It is remembered below, and SetInvisibilityEffect lights the weapons when
            // invisibility ends if the flag is still on.
            if (_state.Local)
                SetDoubleDamageEffect(value, _isInvisible);
            else if (!_isInvisible)
                SetDoubleDamageEffect(value, false);
            _isDoubleDamage = value;
            break;
        case PawnFlag::OnFire:
            SetOnFireEffect(value);
            break;
        case PawnFlag::IsStunned:
            SetStunEffect(value);
            break;
        case PawnFlag::IsSuperSpeed:
            SetSuperSpeedEffect(value);
            break;
        case PawnFlag::IsSelfHeal:
            SetSelfHealEffect(value);
            break;
        case PawnFlag::IsTriggerHappy:
            // The same rule as for double damage: a remote invisible pawn shows no glow, while the
            // local player keeps his.
            if (_state.Local || !_isInvisible) SetTriggerHappyEffect(value);
            _isTriggerHappy = value;
            break;
        case PawnFlag::IsCarryingBomb:
            SetCarryingBombEffect(value);
            // The toss sound belongs to the flag change and not to SetCarryingBombEffect, so
            // EndOnDeath can take the bomb away without it. A hidden or ghosted pawn drops it
            // silently too.
            if (!value && _state.Visible && !_state.Ghosted)
                PlayAtPawn(StatusSounds.BombTossAudio, _state.Local);
            break;
        case PawnFlag::FireCancel:
            _isFireCancel = value;
            break;
        case PawnFlag::IsDowned:
            _isDowned = value;
            // Restarted on both changes, so that the blink begins at full strength and not partway
            // through an earlier cycle.
            _downedTime = 0.0f;
            break;
        case PawnFlag::IsExoMelee:
            SetExoMeleeActiveEffect(value);
            break;
        case PawnFlag::IsExoReflector:
            SetExoReflectorActiveEffect(value);
            break;
        case PawnFlag::IsZombie:
            _isZombie = value;
            break;
        case PawnFlag::IsEnteringSurvivalBase:
            SetEnterSurvivalBaseEffect(value);
            break;
        // These flags alter nothing here, yet all but IsSuperShield can still play a sound record
        // in OnPawnFlagChanged. They are listed without a default so that a compiler that checks
        // enum switches can point out a newly added flag.
        case PawnFlag::WeaponHoldingFire:  // the view's weapons
        case PawnFlag::WeaponOverheating:
        case PawnFlag::IsTeleporting:  // the view hides the pawn
        case PawnFlag::Still:
        case PawnFlag::MoveLeft:
        case PawnFlag::MoveRight:
        case PawnFlag::Jump:
        case PawnFlag::Grounded:
        case PawnFlag::IsSuperShield:  // shown through the super-shield signal
            break;
    }
}

// ---- the effect setters ----

namespace {

// Without an animator the value is dropped, not queued for a later one.
void SetBoolIfAnimated(engine::Animator* animator, int parameter, bool value) {
    if (animator != nullptr) animator->SetBool(parameter, value);
}

}  // namespace

void PawnStatusEffects::SetOnFireEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().OnFire, active);
}

void PawnStatusEffects::SetStunEffect(bool active) {
    // Visibility is read at the moment of the call: a stun that starts on a hidden pawn is sent as
    // off. The two exo effects below follow the same rule.
    SetBoolIfAnimated(Animator(), StatusParams::Get().Stunned, active && _state.Visible);
}

void PawnStatusEffects::SetExoMeleeActiveEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().ExoMeleeActive, active && _state.Visible);
}

void PawnStatusEffects::SetExoReflectorActiveEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().ExoReflectorActive, active && _state.Visible);
}

void PawnStatusEffects::SetSelfHealEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().SelfHeal, active);
}

void PawnStatusEffects::SetSuperSpeedEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().SuperSpeed, active);
}

void PawnStatusEffects::SetOverheadBountyEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().Bounty, active);
}

void PawnStatusEffects::SetEnterSurvivalBaseEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().EnteringSurvivalBase, active);
}

void PawnStatusEffects::SetTargeted(bool active) {
    // Kept even without an animator, as OnAutoAimTargetUpdated compares against it to act only on
    // a change.
    _isTargeted = active;
    SetBoolIfAnimated(Animator(), StatusParams::Get().Targeted, active);
}

// Covers both the pawn's own effect and its weapons. SetInvisibilityEffect calls the weapon half
// alone, so going invisible does not touch the animator's DoubleDamage parameter.
void PawnStatusEffects::SetDoubleDamageEffect(bool active, bool isInvisible) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().DoubleDamage, active);
    SetDoubleDamageWeapon(active, isInvisible);
}

void PawnStatusEffects::SetDoubleDamageWeapon(bool active, bool isInvisible) {
    // The braced list copies the shared pointers, which keeps both weapons alive during the loop.
    // Either slot may be empty, and a weapon put in a slot afterwards is not reached by this call.
    for (const std::shared_ptr<IPawnWeapon>& weapon : {_weapons.PrimaryWeapon, _weapons.SecondaryWeapon}) {
        if (!weapon) continue;
        weapon->SetDoubleDamageEffect(active, isInvisible);
        weapon->SetIsDoubleDamage(active);
    }
}

engine::Transform* PawnStatusEffects::BombTransform() const {
    return _bombBackpack != nullptr ? &_bombBackpack->GetTransform() : nullptr;
}

// Does not ask whether the bomb is being carried, so it can return the renderer of a hidden
// backpack; BombBounds does ask.
engine::Renderer* PawnStatusEffects::BombRenderer() const {
    const BombModel* model = _bombBackpack != nullptr ? _bombBackpack->Model() : nullptr;
    return model != nullptr ? model->Renderer() : nullptr;
}

void PawnStatusEffects::SetTriggerHappyEffect(bool active) {
    for (const std::shared_ptr<IPawnWeapon>& weapon : {_weapons.PrimaryWeapon, _weapons.SecondaryWeapon})
        if (weapon) weapon->SetTriggerHappyEffect(active);
}

// Besides the animator, this tints the jetpack and both weapons, then works out again which weapon
// glows may show. The tint falls back to white when there is no colour set.
void PawnStatusEffects::SetInvisibilityEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().Invisible, active);
    if (_jetpack != nullptr) _jetpack->SetTranslucent(active);
    for (const std::shared_ptr<IPawnWeapon>& weapon : {_weapons.PrimaryWeapon, _weapons.SecondaryWeapon}) {
        if (!weapon) continue;
        weapon->SetIsInvisible(active);
        if (active)
            weapon->SetTint(_colours ? _colours->InvisibilityTint() : engine::Color::White());
        else
            weapon->ResetColor();
    }
    // For a remote pawn the remembered flags decide: with double damage on, going invisible passes
    // false and the glow goes off, and coming back passes true and it returns. Without those
    // checks, the end of invisibility would light weapons that have no power-up.
    if (_state.Local) {
        // The local player keeps seeing his own double-damage weapons, in their invisible form.
        SetDoubleDamageWeapon(_isDoubleDamage, active);
    } else {
        // An invisible enemy shows neither glow.
        if (_isDoubleDamage) SetDoubleDamageWeapon(!active, false);
        if (_isTriggerHappy) SetTriggerHappyEffect(!active);
    }
}

std::optional<game::AABB2D> PawnStatusEffects::BombBounds() const {
    // An empty result means there is no bomb to count in the pawn's bounds, which differs from a
    // rectangle of no size.
    if (!_isCarryingBomb || _bombBackpack == nullptr || _bombBackpack->Model() == nullptr)
        return std::nullopt;
    return DrawnRect(_bombBackpack->Model()->Renderer());
}

void PawnStatusEffects::SetCarryingBombEffect(bool active) {
    _isCarryingBomb = active;
    if (_bombBackpack != nullptr) _bombBackpack->GetGameObject().SetActive(active);
    // Dropping ends here. The sound, the highlight colour and the pick-up animation below belong
    // to taking the bomb, and they run at each call with true.
    if (!active) return;
    engine::Color colour = engine::Color::White();
    AudioEventRef sound = StatusSounds.BombPickedUpFriendlyAudio;
    bool localOutput = false;
    if (_state.Local) {
        localOutput = true;
    } else if (_state.Team == _state.LocalTeam ||
               (_state.LocalTeam == game::GameTeam::None && _state.Team == game::GameTeam::Team1)) {
        // A spectator has no team and sees the first team as the friendly one.
        if (_colours) colour = _colours->ScoreboardTeam1();
    } else {
        // The scoreboard colours stand for friend and foe here, not for team numbers: to a local
        // player who is not on Team1, a carrier from his own team gets ScoreboardTeam1 and a Team1
        // carrier gets ScoreboardTeam2 with the enemy sound.
        if (_colours) colour = _colours->ScoreboardTeam2();
        sound = StatusSounds.BombPickedUpEnemyAudio;
    }
    PlayAtPawn(sound, localOutput);
    // Checked after the sound, so a pick-up is heard even when the pawn has no backpack model.
    if (_bombBackpack == nullptr) return;
    if (BombHighlight* highlight = _bombBackpack->Highlight()) {
        const engine::Color c = Opaque(colour);
        highlight->SetColor({c.r, c.g, c.b, c.a});
    }
    if (BombModel* model = _bombBackpack->Model()) model->Pickup();
}

void PawnStatusEffects::SetShieldEffect(float ratio, bool suppressShieldBreak) {
    const bool has = ratio > 0.0f;
    if (engine::Animator* animator = Animator()) {
        animator->SetBool(StatusParams::Get().HasShield, has);
        animator->SetFloat(StatusParams::Get().ShieldStrength, ratio);
    }
    if (has != _isShielded) {
        if (_state.Local && has) {
            PlayFollowing(StatusSounds.ShieldAudio, true);
            _isShielded = has;
            return;
        }
        // The handle was not kept when the sound began, so it is stopped by its event. That is
        // limited to the local pawn, because a remote pawn losing its shield must not cut the
        // local player's sound.
        if (_state.Local && _sounds && StatusSounds.ShieldAudio) _sounds->StopAll(*StatusSounds.ShieldAudio);
        if (!has && !suppressShieldBreak) PlayFollowing(StatusSounds.ShieldBreakAudio, false);
    }
    _isShielded = has;
}

void PawnStatusEffects::SetSuperShieldEffect(float ratio) {
    const bool has = ratio > 0.0f;
    if (engine::Animator* animator = Animator()) {
        animator->SetBool(StatusParams::Get().HasSuperShield, has);
        animator->SetFloat(StatusParams::Get().SuperShieldStrength, ratio);
    }
    // The super shield is heard for the local pawn alone and, unlike the shield, has no break
    // sound. The state below is tracked for remote pawns as well.
    if (_state.Local && has != _isSuperShielded && StatusSounds.SuperShieldAudio) {
        if (has)
            PlayFollowing(StatusSounds.SuperShieldAudio, true);
        else if (_sounds)
            _sounds->StopAll(*StatusSounds.SuperShieldAudio);
    }
    _isSuperShielded = has;
}

void PawnStatusEffects::PlayCollectBountyEffect() {
    if (engine::Animator* animator = Animator()) animator->SetTrigger(StatusParams::Get().CollectBounty);
}

void PawnStatusEffects::PlaySpawnEffect() {
    if (engine::Animator* animator = Animator()) animator->SetTrigger(StatusParams::Get().Spawn);
    PlayFollowing(StatusSounds.SpawnAudio, _state.Local);
}

// ---- reflector, perks, kill streak, fuel cells ----

void PawnStatusEffects::OnPlayerReflectorChanged(const float& ratio) {
    if (engine::Animator* animator = Animator()) {
        animator->SetFloat(StatusParams::Get().ReflectorCharge, ratio);
        // A rising ratio is taken as a firing: 0.3 to 0.8 sets the trigger, 0.8 to 0.5 or an
        // unchanged value does not.
        if (ratio > _previousReflectorChargeRatio) animator->SetTrigger(StatusParams::Get().ReflectorFired);
    }
    // Stored even without an animator, so that one appearing later is not triggered by an old
    // rise.
    _previousReflectorChargeRatio = ratio;
}

void PawnStatusEffects::OnPerkActivated(const std::int32_t& playerID, const std::int32_t&) {
    // The signal carries the id of the player concerned, so a view has to ignore the activations
    // of others.
    if (playerID != _state.Owner) return;
    if (engine::Animator* animator = Animator()) animator->SetTrigger(StatusParams::Get().PerkActivated);
}

void PawnStatusEffects::OnPerkChargeChanged(const std::int32_t& playerID, const std::int32_t& perkCharge,
                                            const std::int32_t& perkTierRequirement) {
    if (playerID != _state.Owner || _killStreakEmitter == nullptr) return;
    engine::ParticleSystem& emitter = *_killStreakEmitter;
    // A hidden or ghosted pawn counts as having no glow. As _killstreakIsOn becomes false, OnShown
    // will not bring it back; that takes another charge signal.
    if (!_state.Visible || perkCharge < perkTierRequirement || _state.Ghosted) {
        _killstreakIsOn = false;
        emitter.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        emitter.Clear(true);
        emitter.emissionEnabled = false;
        emitter.GetGameObject().SetActive(false);
        return;
    }
    _killstreakIsOn = true;
    emitter.GetGameObject().SetActive(true);
    emitter.emissionEnabled = true;
    if (_settings) {
        const auto above =
            static_cast<float>(std::min(perkCharge, MaxGlowingPerkCharge) - perkTierRequirement);
        // Computed from the base and not from the current value, so repeated signals do not add
        // up. With a requirement of 5, a charge of 12 counts as 10 and gives 5 above; a base of 2
        // and a ratio of 0.1 then make 2 + 0.1 * 2 * 5 = 3.
        emitter.startLifetimeMultiplier =
            _killStreakBaseLifetime +
            _settings->PlayerSettings().KillStreakParticleExtendRatio() * _killStreakBaseLifetime * above;
    }
}

void PawnStatusEffects::OnKillStreakChanged(const std::int32_t& playerID, const std::int32_t& streak) {
    if (playerID == _state.Owner && _state.Local && Music) Music->SetLocalPlayerKillStreak(streak);
}

// ---- bounties ----

namespace {

// Null for a null facade, for one that is not a PlayerFacade, and for a player facade without an
// entity.
game::PlayerEntity* BountyPlayer(vireo::IEntityFacade* facade) {
    auto* player = dynamic_cast<PlayerFacade*>(facade);
    return player != nullptr ? player->Entity() : nullptr;
}

}  // namespace

void PawnStatusEffects::OnBountyAvailable(vireo::IEntityFacade* const& targetPlayer, const std::int32_t&,
                                          const double&, const std::int32_t&) {
    game::PlayerEntity* target = BountyPlayer(targetPlayer);
    if (target == nullptr) return;
    const auto* pawn = dynamic_cast<const game::PawnEntity*>(target->ControlledEntity());
    // A target without a living pawn is still passed on, so that its id is known and OnSpawned can
    // show the marker later.
    ShowBountyTarget(target->PlayerID, pawn != nullptr && pawn->IsAlive());
}

void PawnStatusEffects::ShowBountyTarget(std::int32_t targetID, bool targetAlive) {
    // Recorded ahead of the test below, so that views of other pawns know the target too. Only the
    // target's own view goes on, which keeps the announcement from playing once per pawn.
    _bountyTargetID = targetID;
    if (targetID != _state.Owner || !targetAlive) return;
    if (_isInvisible) SetBoolIfAnimated(Animator(), StatusParams::Get().Invisible, true);
    SetOverheadBountyEffect(true);
    PlayUnplaced(StatusSounds.BountyActiveAudio, StatusSounds.BountyActiveVOAudio);
}

void PawnStatusEffects::OnBountyCompleted(vireo::IEntityFacade* const& bountyTarget) {
    // The local pilot's view sends the tokens flying from the victim's position, and shows nothing
    // if the victim has no pawn. In other views, the one belonging to the target takes off its
    // marker and announces the result.
    if (_state.Local) {
        const auto* target = dynamic_cast<PlayerFacade*>(bountyTarget);
        const game::PlayerEntity* player = target != nullptr ? target->Entity() : nullptr;
        if (const auto* pawn =
                player != nullptr ? dynamic_cast<const game::PawnEntity*>(player->ControlledPawn()) : nullptr)
            _seekers.PlayBountyKillEffect(pawn->Position());
    } else if (_bountyTargetID == _state.Owner) {
        SetOverheadBountyEffect(false);
        PlayUnplaced(StatusSounds.BountyAcquiredAudio, StatusSounds.BountyAcquiredVOAudio);
    }
    // Cleared whichever branch ran; otherwise the next spawn of the former target would put the
    // marker back.
    _bountyTargetID = -1;
}

void PawnStatusEffects::OnBountyLost(const game::BountyLostStatus& status) {
    if (_bountyTargetID == _state.Owner) {
        // Taken off before the status is examined, so that an unsupported status, which is just
        // logged, still ends the marker.
        SetOverheadBountyEffect(false);
        switch (status) {
            case game::BountyLostStatus::BountyLeft:
                PlayUnplaced(StatusSounds.BountyLostAudio, StatusSounds.BountyLostVOAudio);
                break;
            case game::BountyLostStatus::BountyExpired:
                PlayUnplaced(StatusSounds.BountyExpiredAudio, StatusSounds.BountyExpiredVOAudio);
                break;
            default:
                LogStatus(zarvo::LogLevel::Error, "Unsupported {0}: {1}",
                          {"BountyLostStatus", std::to_string(static_cast<int>(status))});
                break;
        }
    }
    _bountyTargetID = -1;
}

void PawnStatusEffects::OnSpectateRequestGranted() {
    // Ends the marker without the sounds of a lost or completed bounty.
    if (_bountyTargetID == _state.Owner) SetOverheadBountyEffect(false);
    _bountyTargetID = -1;
}

// ---- auto-aim target ----

void PawnStatusEffects::OnAutoAimTargetUpdated(const std::optional<std::int32_t>& targetPlayerID) {
    // Returning before _isTargeted changes lets a later update still apply the marker once an
    // animator exists.
    if (Animator() == nullptr) return;
    // Acts on changes only. For owner 7, a first target of 7 switches the marker on, a repeated 7
    // does nothing, and 3 or no target switches it off.
    if (_isTargeted && (!targetPlayerID || *targetPlayerID != _state.Owner))
        SetTargeted(false);
    else if (!_isTargeted && targetPlayerID && *targetPlayerID == _state.Owner)
        SetTargeted(true);
}

}  // namespace skyrend::presentation
