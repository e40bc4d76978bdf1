// The pawn view's status effects: the reaction to each state flag with its looping sound, the effects
// animator's parameters for each state of the pawn, the carried bomb, shields, perks, the kill-streak glow,
// fuel cells, bounties and the auto-aim target marker.

#include <algorithm>
#include <string>

#include "app/audio/AudioService.h"
#include "app/content/GameSettings.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/animation/Animator.h"
#include "foundation/signals/FireIfBound.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PlayerFacade.h"
#include "presentation/world/BombFacade.h"

namespace skyrend::presentation {

namespace {

// The effects animator's parameters of the status effects, hashed once.
struct StatusParams {
    // Each string has to match a parameter name of the effects animator, since the setters below
    // reach the parameters only through these hashes.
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

    // The hashes are computed on the first call, and later calls return the same object.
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

// Replaces the alpha with 1, so a translucent palette colour still gives a solid highlight on the
// bomb.
engine::Color Opaque(const engine::Color& c) {
    return {c.r, c.g, c.b, 1.0f};
}

}  // namespace

// ---- set-up ----

void PawnView::InitializeStatus() {
    // The map holds indices into _flaggedEffects and is rebuilt from scratch here. The sound
    // handles are reset without stopping anything, so this belongs before the first looping sound
    // starts.
    _flagEffectMap.clear();
    for (std::size_t i = 0; i < _flaggedEffects.size(); ++i) {
        _flaggedEffects[i].EffectAudioId = app::ISoundPlayer::NoSound;
        // The first record of a flag wins.
        if (!_flagEffectMap.try_emplace(_flaggedEffects[i].Flag, i).second)
            LogStatus(zarvo::LogLevel::Warning, "Flaged effects has a duplicate: {0}",
                      {zarvo::ToLogText(static_cast<std::int32_t>(_flaggedEffects[i].Flag))});
    }
    // The emitter's own lifetime is kept before OnPerkChargeChanged starts to overwrite it. Taken
    // later, the base could already include an extension and the glow would grow from there.
    if (_killStreakEmitter != nullptr) _killStreakBaseLifetime = _killStreakEmitter->startLifetimeMultiplier;
}

namespace {

template <class T>
void PullStatusIfBound(zarvo::IContainer& container, std::shared_ptr<T>& field) {
    // A type the container does not hold leaves the field as it was, so a missing binding does not
    // wipe a value set earlier.
    if (auto bound = container.Get<T>()) field = std::move(bound);
}

}  // namespace

void PawnView::PullStatus(zarvo::IContainer& c) {
    PullStatusIfBound(c, Sounds);
    PullStatusIfBound(c, ShieldChanged);
    PullStatusIfBound(c, SuperShieldChanged);
    PullStatusIfBound(c, ReflectorChanged);
    PullStatusIfBound(c, PerkChargeChanged);
    PullStatusIfBound(c, KillStreakChanged);
    PullStatusIfBound(c, FuelCellsChanged);
    PullStatusIfBound(c, PerkActivated);
    PullStatusIfBound(c, BountyAvailable);
    PullStatusIfBound(c, BountyCompleted);
    PullStatusIfBound(c, BountyLost);
    PullStatusIfBound(c, SpectateRequestGranted);
}

// One list serves both subscribing and unsubscribing, so a signal added here is also removed with
// add set to false. The signal fields are filled by PullStatus, which therefore has to run before
// the view starts listening.
void PawnView::ListenStatus(bool add) {
    zarvo::ListenIfBound(ShieldChanged, {this, &PawnView::OnPlayerShieldChanged}, add);
    zarvo::ListenIfBound(SuperShieldChanged, {this, &PawnView::OnPlayerSuperShieldChanged}, add);
    zarvo::ListenIfBound(ReflectorChanged, {this, &PawnView::OnPlayerReflectorChanged}, add);
    zarvo::ListenIfBound(PerkChargeChanged, {this, &PawnView::OnPerkChargeChanged}, add);
    zarvo::ListenIfBound(KillStreakChanged, {this, &PawnView::OnKillStreakChanged}, add);
    zarvo::ListenIfBound(FuelCellsChanged, {this, &PawnView::OnFuelCellsChanged}, add);
    zarvo::ListenIfBound(PerkActivated, {this, &PawnView::OnPerkActivated}, add);
    zarvo::ListenIfBound(BountyAvailable, {this, &PawnView::OnBountyAvailable}, add);
    zarvo::ListenIfBound(BountyCompleted, {this, &PawnView::OnBountyCompleted}, add);
    zarvo::ListenIfBound(BountyLost, {this, &PawnView::OnBountyLost}, add);
    zarvo::ListenIfBound(SpectateRequestGranted, {this, &PawnView::OnSpectateRequestGranted}, add);
}

// ---- sounds ----

PawnFlagAudio* PawnView::FlagAudio(PawnFlag flag) {
    // Returns null for a flag without a record. The pointer leads into _flaggedEffects itself, so
    // callers can store the sound handle through it, but must not keep it across a change of that
    // list.
    const auto found = _flagEffectMap.find(flag);
    return found != _flagEffectMap.end() && found->second < _flaggedEffects.size()
               ? &_flaggedEffects[found->second]
               : nullptr;
}

// Hands over the pawn's position at the moment of the call, while PlayFollowing hands over the
// Transform itself. Both give NoSound when the sound player or the event is missing, which the
// flag records read as nothing playing.
int PawnView::PlayAtPawn(const AudioEventRef& sound, bool localOutput) {
    return Sounds && sound ? Sounds->PlayAt(*sound, Transform().GetPosition(), localOutput)
                           : app::ISoundPlayer::NoSound;
}

int PawnView::PlayFollowing(const AudioEventRef& sound, bool localOutput) {
    return Sounds && sound ? Sounds->Play(*sound, Transform(), localOutput) : app::ISoundPlayer::NoSound;
}

// A sound and its voice-over: both or neither.
void PawnView::PlayUnplaced(const AudioEventRef& first, const AudioEventRef& second) {
    if (!Sounds || !first || !second) return;
    Sounds->PlayUnplaced(*first, false);
    Sounds->PlayUnplaced(*second, false);
}

void PawnView::TurnOffEffectAudio(PawnFlag flag) {
    PawnFlagAudio* record = FlagAudio(flag);
    // A flag that has no record or no running sound ends here, so turning a flag off twice is
    // harmless. The handle is cleared after the stop to keep that true.
    if (record == nullptr || record->EffectAudioId == app::ISoundPlayer::NoSound) return;
    if (Sounds) Sounds->Stop(record->EffectAudioId);
    record->EffectAudioId = app::ISoundPlayer::NoSound;
}

void PawnView::LogStatus(zarvo::LogLevel level, std::string_view format, const zarvo::LogArgs& args) const {
    // Only Warning is told apart: every other level is written as an error. The injected StatusLog
    // is preferred, and the view's own log functions serve when there is none.
    const bool warning = level == zarvo::LogLevel::Warning;
    if (StatusLog)
        warning ? StatusLog->LogWarning(format, args) : StatusLog->LogError(format, args);
    else
        warning ? LogWarning(format, args) : LogError(format, args);
}

// ---- the flags ----

void PawnView::OnPawnFlagChanged(const PawnFlag& flag, const bool& value) {
    // The visible reaction runs first and for every flag, including those whose sound is skipped
    // below. The super shield leaves here because SetSuperShieldEffect handles its sound, and the
    // local-only flags leave on other players' pawns before a loop is started or stopped.
    OnStatusFlagChanged(flag, value);
    if (flag == PawnFlag::IsSuperShield || (LocalSoundOnly(flag) && !_isLocalPlayer)) return;
    if (!value) {
        TurnOffEffectAudio(flag);
        return;
    }
    PawnFlagAudio* record = FlagAudio(flag);
    if (record == nullptr || !record->EffectAudio || !Sounds) return;
    // A second on would lose the earlier loop's handle and leave it playing: it stops first.
    TurnOffEffectAudio(flag);
    record->EffectAudioId = PlayAtPawn(record->EffectAudio, _isLocalPlayer);
}

void PawnView::OnStatusFlagChanged(PawnFlag flag, bool value) {
    switch (flag) {
        // The new state is recorded even when the trail is left alone, as it is for the local
        // pilot outside the Fueled mutator or while the death jet is shown.
        case PawnFlag::Jetpacking:
            _isJetpacking = value;
            // The local pilot's trail follows its fuel, except under the mutator that shows every jetpack.
            if (JetpackEffect != nullptr && !_jetpackDeathJetShown &&
                (!_isLocalPlayer || MatchNow().Mutator() == game::MutatorType::Fueled))
                JetpackEffect->Display(_isJetpacking && _visible && !_isGhosted, false,
                                       _isFriendlyToLocalPlayer);
            break;
        case PawnFlag::WeaponHoldingFire:
        case PawnFlag::WeaponOverheating:
            OnWeaponFlagChanged(flag, value);
            break;
        case PawnFlag::IsInvisible:
            _isInvisible = value;
            SetInvisibilityEffect(value);
            break;
        case PawnFlag::IsDoubleDamage:
            // The local pilot's double damage is always applied, with the invisible form chosen by
            // _isInvisible. Another player's is applied only while that pawn can be seen.
            if (_isLocalPlayer)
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
            // On an invisible pawn of another player the effect is held back but the flag is still
            // recorded. If trigger-happy starts during invisibility, SetInvisibilityEffect(false)
            // later finds _isTriggerHappy set and turns the effect on.
            if (_isLocalPlayer || !_isInvisible) SetTriggerHappyEffect(value);
            _isTriggerHappy = value;
            break;
        case PawnFlag::IsCarryingBomb:
            SetCarryingBombEffect(value);
            // SetCarryingBombEffect plays only the pick-up sound, so the toss is played here. A
            // hidden or ghosted pawn loses the bomb silently.
            if (!value && _visible && !_isGhosted) PlayAtPawn(StatusSounds.BombTossAudio, _isLocalPlayer);
            break;
        case PawnFlag::FireCancel:
            _isFireCancel = value;
            break;
        case PawnFlag::IsDowned:
            _isDowned = value;
            // The downed time restarts on both edges, so a second downing does not continue from
            // the first one's count.
            _downedTime = 0.0f;
            RefreshHealthBarVisibility();
            break;
        case PawnFlag::IsExoMelee:
            SetExoMeleeActiveEffect(value);
            break;
        case PawnFlag::IsExoReflector:
            SetExoReflectorActiveEffect(value);
            break;
        case PawnFlag::IsTeleporting:
            SetTeleportEffect(value);
            break;
        case PawnFlag::IsZombie:
            SetZombieEffect(value);
            break;
        case PawnFlag::IsEnteringSurvivalBase:
            SetEnterSurvivalBaseEffect(value);
            break;
        // These flags change nothing in this switch, but OnPawnFlagChanged still runs a looping
        // sound for any of the movement flags that has a record.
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

void SetBoolIfAnimated(engine::Animator* animator, int parameter, bool value) {
    if (animator != nullptr) animator->SetBool(parameter, value);
}

}  // namespace

void PawnView::SetOnFireEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().OnFire, active);
}

void PawnView::SetStunEffect(bool active) {
    // Visibility is read only at this call: a stun that begins on a hidden pawn sets the parameter
    // to false. Switching off passes through whether the pawn is shown or not. The two exo effects
    // follow the same rule.
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().Stunned, active && _visible);
}

void PawnView::SetExoMeleeActiveEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().ExoMeleeActive, active && _visible);
}

void PawnView::SetExoReflectorActiveEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().ExoReflectorActive, active && _visible);
}

void PawnView::SetSelfHealEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().SelfHeal, active);
}

void PawnView::SetSuperSpeedEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().SuperSpeed, active);
}

void PawnView::SetOverheadBountyEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().Bounty, active);
}

void PawnView::SetEnterSurvivalBaseEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().EnteringSurvivalBase, active);
}

void PawnView::SetTargeted(bool active) {
    // The state is kept beside the animator's parameter so that OnAutoAimTargetUpdated can tell a
    // change from a repeat.
    _isTargeted = active;
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().Targeted, active);
}

void PawnView::SetDownedEffect(bool) {
    RefreshHealthBarVisibility();
}

void PawnView::SetDoubleDamageEffect(bool active, bool isInvisible) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().DoubleDamage, active);
    SetDoubleDamageWeapon(active, isInvisible);
}

// Kept apart from the animator's parameter so that SetInvisibilityEffect can hide or restore the
// weapon glow alone. Both weapons are set, not just the one in hand, so a weapon switch needs no
// further call. Either slot may be empty.
void PawnView::SetDoubleDamageWeapon(bool active, bool isInvisible) {
    for (const std::shared_ptr<IPawnWeapon>& weapon : {PrimaryWeapon, SecondaryWeapon}) {
        if (!weapon) continue;
        weapon->SetDoubleDamageEffect(active, isInvisible);
        weapon->SetIsDoubleDamage(active);
    }
}

engine::Transform* PawnView::BombTransform() const {
    return _bombBackpack != nullptr ? &_bombBackpack->GetTransform() : nullptr;
}

// The backpack and its model can each be missing, and either gap gives null.
engine::Renderer* PawnView::BombRenderer() const {
    const BombModel* model = _bombBackpack != nullptr ? _bombBackpack->Model() : nullptr;
    return model != nullptr ? model->Renderer() : nullptr;
}

void PawnView::SetTriggerHappyEffect(bool active) {
    for (const std::shared_ptr<IPawnWeapon>& weapon : {PrimaryWeapon, SecondaryWeapon})
        if (weapon) weapon->SetTriggerHappyEffect(active);
}

void PawnView::SetInvisibilityEffect(bool active) {
    SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().Invisible, active);
    if (JetpackEffect != nullptr) JetpackEffect->SetTranslucent(active);
    for (const std::shared_ptr<IPawnWeapon>& weapon : {PrimaryWeapon, SecondaryWeapon}) {
        if (!weapon) continue;
        weapon->SetIsInvisible(active);
        // The tint falls back to white when no custom colours are bound. Leaving invisibility goes
        // through ResetColor, so no earlier colour has to be remembered here.
        if (active)
            weapon->SetTint(CustomColors ? CustomColors->InvisibilityTint() : engine::Color::White());
        else
            weapon->ResetColor();
    }
    if (_isLocalPlayer) {
        // The local player keeps seeing his own double-damage weapons, in their invisible form.
        SetDoubleDamageWeapon(_isDoubleDamage, active);
    } else {
        // An invisible enemy shows neither glow.
        if (_isDoubleDamage) SetDoubleDamageWeapon(!active, false);
        // The recorded flags are only read, never changed, so the effects can return. A
        // trigger-happy enemy turning invisible gets SetTriggerHappyEffect(false), and on becoming
        // visible again gets true without a new flag signal.
        if (_isTriggerHappy) SetTriggerHappyEffect(!active);
    }
    RefreshAliasVisibility();
}

void PawnView::SetTeleportEffect(bool isTeleporting) {
    Show(!isTeleporting, false, false);
}

void PawnView::SetZombieEffect(bool isZombie) {
    // The flag is stored before Show runs, so Show works with the new value. Passing _visible
    // keeps the pawn shown or hidden as it already was.
    _isZombie = isZombie;
    Show(_visible, false, false);
}

std::optional<game::AABB2D> PawnView::BombBounds() const {
    // There are bounds only while the bomb is carried and its model exists. Otherwise the caller
    // gets an empty result, not an empty rectangle.
    if (!_isCarryingBomb || _bombBackpack == nullptr || _bombBackpack->Model() == nullptr)
        return std::nullopt;
    return DrawnRect(_bombBackpack->Model()->Renderer());
}

void PawnView::SetCarryingBombEffect(bool active) {
    _isCarryingBomb = active;
    if (_bombBackpack != nullptr) _bombBackpack->GetGameObject().SetActive(active);
    // Dropping the bomb needs only the hidden backpack. The colour, the sound and the model's
    // pick-up below belong to taking it.
    if (!active) return;
    engine::Color colour = engine::Color::White();
    AudioEventRef sound = StatusSounds.BombPickedUpFriendlyAudio;
    bool localOutput = false;
    // The local pilot keeps the white highlight and the friendly sound and differs only in the
    // output. For a spectator, whose team is None, a Team1 carrier gets the first scoreboard
    // colour and the friendly sound, and a Team2 carrier the second colour and the enemy sound.
    if (_isLocalPlayer) {
        localOutput = true;
    } else if (_team == _localPlayerTeam ||
               (_localPlayerTeam == game::GameTeam::None && _team == game::GameTeam::Team1)) {
        // A spectator has no team and sees the first team as the friendly one.
        if (CustomColors) colour = CustomColors->ScoreboardTeam1();
    } else {
        if (CustomColors) colour = CustomColors->ScoreboardTeam2();
        sound = StatusSounds.BombPickedUpEnemyAudio;
    }
    // The sound comes before the backpack check, so a view without a backpack still announces the
    // pick-up.
    PlayAtPawn(sound, localOutput);
    if (_bombBackpack == nullptr) return;
    if (BombHighlight* highlight = _bombBackpack->Highlight()) {
        const engine::Color c = Opaque(colour);
        highlight->SetColor({c.r, c.g, c.b, c.a});
    }
    if (BombModel* model = _bombBackpack->Model()) model->Pickup();
}

void PawnView::SetShieldEffect(float ratio, bool suppressShieldBreak) {
    const bool has = ratio > 0.0f;
    if (engine::Animator* animator = EffectsAnimator()) {
        animator->SetBool(StatusParams::Get().HasShield, has);
        animator->SetFloat(StatusParams::Get().ShieldStrength, ratio);
    }
    // Sounds belong to gaining or losing the shield, not to its strength. A drop from 1.0 to 0.4
    // only updates the animator, while 0.4 to 0 counts as a loss and plays the break sound unless
    // it is suppressed.
    if (has != _isShielded) {
        if (_isLocalPlayer && has) {
            PlayFollowing(StatusSounds.ShieldAudio, true);
            // The state is stored here as well, because the return skips the assignment at the
            // end. Without it the next ratio would count as another gain and start the sound
            // again.
            _isShielded = has;
            return;
        }
        // No handle is kept for the shield sound, so it is stopped by its event. Another player's
        // pawn never started it and goes straight to the break sound.
        if (_isLocalPlayer && Sounds && StatusSounds.ShieldAudio) Sounds->StopAll(*StatusSounds.ShieldAudio);
        if (!has && !suppressShieldBreak) PlayFollowing(StatusSounds.ShieldBreakAudio, false);
    }
    _isShielded = has;
}

void PawnView::SetSuperShieldEffect(float ratio) {
    const bool has = ratio > 0.0f;
    if (engine::Animator* animator = EffectsAnimator()) {
        animator->SetBool(StatusParams::Get().HasSuperShield, has);
        animator->SetFloat(StatusParams::Get().SuperShieldStrength, ratio);
    }
    // Only the local pilot hears the super shield, and only when it appears or ends. The state is
    // still recorded for every pawn below.
    if (_isLocalPlayer && has != _isSuperShielded && StatusSounds.SuperShieldAudio) {
        if (has)
            PlayFollowing(StatusSounds.SuperShieldAudio, true);
        else if (Sounds)
            Sounds->StopAll(*StatusSounds.SuperShieldAudio);
    }
    _isSuperShielded = has;
}

void PawnView::PlayCollectBountyEffect() {
    if (engine::Animator* animator = EffectsAnimator())
        animator->SetTrigger(StatusParams::Get().CollectBounty);
}

void PawnView::PlaySpawnEffect() {
    // A trigger fires once and needs no call to switch it off. The sound does not depend on the
    // animator and plays without one.
    if (engine::Animator* animator = EffectsAnimator()) animator->SetTrigger(StatusParams::Get().Spawn);
    PlayFollowing(StatusSounds.SpawnAudio, _isLocalPlayer);
}

// ---- reflector, perks, kill streak, fuel cells ----

void PawnView::OnPlayerReflectorChanged(const float& ratio) {
    if (engine::Animator* animator = EffectsAnimator()) {
        animator->SetFloat(StatusParams::Get().ReflectorCharge, ratio);
        // A rise in the ratio is what sets ReflectorFired: 0.3 to 0.6 sets it, while 0.6 to 0.2
        // only updates the charge. The previous ratio is stored even without an animator, so each
        // comparison is with the last signal.
        if (ratio > _previousReflectorChargeRatio) animator->SetTrigger(StatusParams::Get().ReflectorFired);
    }
    _previousReflectorChargeRatio = ratio;
}

void PawnView::OnPerkActivated(const std::int32_t& playerID, const std::int32_t&) {
    if (playerID != _ownerID) return;
    if (engine::Animator* animator = EffectsAnimator())
        animator->SetTrigger(StatusParams::Get().PerkActivated);
}

void PawnView::OnPerkChargeChanged(const std::int32_t& playerID, const std::int32_t& perkCharge,
                                   const std::int32_t& perkTierRequirement) {
    if (playerID != _ownerID || _killStreakEmitter == nullptr) return;
    engine::ParticleSystem& emitter = *_killStreakEmitter;
    // Hiding, ghosting or a charge below the tier requirement all switch the glow off. Stopping
    // with a clear removes particles already in the air, children included, instead of letting
    // them live out their time.
    if (!_visible || perkCharge < perkTierRequirement || _isGhosted) {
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
    if (GameSettings) {
        // With a requirement of 4 and a charge of 7 this is 3, so a base lifetime of 1.0 and an
        // extend ratio of 0.1 give 1.3. A charge of 14 counts as 10 and gives 1.6. At exactly the
        // requirement the base is used unchanged. The result is computed from the stored base each
        // time, so repeated signals do not add up.
        const auto above =
            static_cast<float>(std::min(perkCharge, MaxGlowingPerkCharge) - perkTierRequirement);
        emitter.startLifetimeMultiplier =
            _killStreakBaseLifetime +
            GameSettings->PlayerSettings().KillStreakParticleExtendRatio() * _killStreakBaseLifetime * above;
    }
}

void PawnView::OnKillStreakChanged(const std::int32_t& playerID, const std::int32_t& streak) {
    // The music follows one streak only, so the owner must match and the pawn must be the local
    // player's.
    if (playerID == _ownerID && _isLocalPlayer && Music) Music->SetLocalPlayerKillStreak(streak);
}

void PawnView::OnFuelCellsChanged(const std::int32_t& cells) {
    if (_cellCounter) _cellCounter->SetNumCells(cells);
}

// ---- bounties ----

namespace {

// A null facade or one of another kind makes the cast null, which callers receive as no player.
game::PlayerEntity* BountyPlayer(vireo::IEntityFacade* facade) {
    auto* player = dynamic_cast<PlayerFacade*>(facade);
    return player != nullptr ? player->Entity() : nullptr;
}

}  // namespace

void PawnView::OnBountyAvailable(vireo::IEntityFacade* const& targetPlayer, const std::int32_t&,
                                 const double&, const std::int32_t&) {
    game::PlayerEntity* target = BountyPlayer(targetPlayer);
    if (target == nullptr) return;
    // A target without a living pawn is still passed on, marked as not alive, so that its id is
    // recorded.
    const auto* pawn = dynamic_cast<const game::PawnEntity*>(target->ControlledEntity());
    ShowBountyTarget(target->PlayerID, pawn != nullptr && pawn->IsAlive());
}

void PawnView::ShowBountyTarget(std::int32_t targetID, bool targetAlive) {
    // The id is stored before the owner is compared, so every view knows the current target.
    // OnBountyLost and OnSpectateRequestGranted later compare it with their own owner.
    _bountyTargetID = targetID;
    if (targetID != _ownerID || !targetAlive) return;
    if (_isInvisible) SetBoolIfAnimated(EffectsAnimator(), StatusParams::Get().Invisible, true);
    SetOverheadBountyEffect(true);
    PlayUnplaced(StatusSounds.BountyActiveAudio, StatusSounds.BountyActiveVOAudio);
}

// OnBountyCompleted: PawnViewSeekers.cpp (the local pilot's collect flight).

void PawnView::OnBountyLost(const game::BountyLostStatus& status) {
    // Only the target's own view removes the marker and plays the announcement, so it is not
    // repeated by every pawn's view. The id is cleared in all of them afterwards.
    if (_bountyTargetID == _ownerID) {
        SetOverheadBountyEffect(false);
        switch (status) {
            case game::BountyLostStatus::BountyLeft:
                PlayUnplaced(StatusSounds.BountyLostAudio, StatusSounds.BountyLostVOAudio);
                break;
            case game::BountyLostStatus::BountyExpired:
                PlayUnplaced(StatusSounds.BountyExpiredAudio, StatusSounds.BountyExpiredVOAudio);
                break;
            default:
                // An unknown status is logged and has no sound, but the marker is already off and
                // the target is still cleared.
                LogStatus(zarvo::LogLevel::Error, "Unsupported {0}: {1}",
                          {"BountyLostStatus", std::to_string(static_cast<int>(status))});
                break;
        }
    }
    _bountyTargetID = -1;
}

void PawnView::OnSpectateRequestGranted() {
    // Going over to spectating drops the bounty marker without any announcement, unlike a lost
    // bounty.
    if (_bountyTargetID == _ownerID) SetOverheadBountyEffect(false);
    _bountyTargetID = -1;
}

// ---- auto-aim target ----

void PawnView::OnAutoAimTargetUpdated(const std::optional<std::int32_t>& targetPlayerID) {
    // Without an animator nothing is recorded either, so _isTargeted does not claim a marker that
    // was never set.
    if (EffectsAnimator() == nullptr) return;
    // Only changes reach the animator. For owner 3, a first target of 3 switches the marker on, a
    // repeated 3 does nothing, and a target of 5 or none switches it off.
    if (_isTargeted && (!targetPlayerID || *targetPlayerID != _ownerID))
        SetTargeted(false);
    else if (!_isTargeted && targetPlayerID && *targetPlayerID == _ownerID)
        SetTargeted(true);
}

}  // namespace skyrend::presentation
