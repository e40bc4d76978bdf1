
#include <algorithm>
#include <string>

#include "app/audio/AudioService.h"
#include "app/content/GameSettings.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/animation/Animator.h"
#include "foundation/signals/FireIfBound.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PawnView.h"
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

engine::Color Opaque(const engine::Color& c) {
    return {c.r, c.g, c.b, 1.0f};
}

}  // namespace

// ---- set-up ----

void PawnStatusEffects::Initialize() {
    _flagEffectMap.clear();
    for (std::size_t i = 0; i < _flaggedEffects.size(); ++i) {
        _flaggedEffects[i].EffectAudioId = app::ISoundPlayer::NoSound;
        // The first record of a flag wins.
        if (!_flagEffectMap.try_emplace(_flaggedEffects[i].Flag, i).second)
            LogStatus(zarvo::LogLevel::Warning, "Flaged effects has a duplicate: {0}",
                      {zarvo::ToLogText(static_cast<std::int32_t>(_flaggedEffects[i].Flag))});
    }
    if (_killStreakEmitter != nullptr) _killStreakBaseLifetime = _killStreakEmitter->startLifetimeMultiplier;
}

void PawnStatusEffects::Pull(zarvo::IContainer& c) {
    PullIfBound(c, Music);
    PullIfBound(c, ShieldChanged);
    PullIfBound(c, SuperShieldChanged);
    PullIfBound(c, ReflectorChanged);
    PullIfBound(c, PerkChargeChanged);
    PullIfBound(c, KillStreakChanged);
    PullIfBound(c, FuelCellsChanged);
    PullIfBound(c, PerkActivated);
    PullIfBound(c, BountyAvailable);
    PullIfBound(c, BountyCompleted);
    PullIfBound(c, BountyLost);
    PullIfBound(c, SpectateRequestGranted);
    PullIfBound(c, AutoAimTargetChanged);
}

void PawnStatusEffects::Listen(bool add) {
    zarvo::ListenIfBound(ShieldChanged, {this, &PawnStatusEffects::OnPlayerShieldChanged}, add);
    zarvo::ListenIfBound(SuperShieldChanged, {this, &PawnStatusEffects::OnPlayerSuperShieldChanged}, add);
    zarvo::ListenIfBound(ReflectorChanged, {this, &PawnStatusEffects::OnPlayerReflectorChanged}, add);
    zarvo::ListenIfBound(PerkChargeChanged, {this, &PawnStatusEffects::OnPerkChargeChanged}, add);
    zarvo::ListenIfBound(KillStreakChanged, {this, &PawnStatusEffects::OnKillStreakChanged}, add);
    zarvo::ListenIfBound(FuelCellsChanged, {this, &PawnStatusEffects::OnFuelCellsChanged}, add);
    zarvo::ListenIfBound(PerkActivated, {this, &PawnStatusEffects::OnPerkActivated}, add);
    zarvo::ListenIfBound(BountyAvailable, {this, &PawnStatusEffects::OnBountyAvailable}, add);
    zarvo::ListenIfBound(BountyCompleted, {this, &PawnStatusEffects::OnBountyCompleted}, add);
    zarvo::ListenIfBound(BountyLost, {this, &PawnStatusEffects::OnBountyLost}, add);
    zarvo::ListenIfBound(SpectateRequestGranted, {this, &PawnStatusEffects::OnSpectateRequestGranted}, add);
    zarvo::ListenIfBound(AutoAimTargetChanged, {this, &PawnStatusEffects::OnAutoAimTargetUpdated}, add);
}

engine::Animator* PawnStatusEffects::Animator() const {
    return _view.EffectsAnimator();
}

// ---- the view's lifecycle ----

void PawnStatusEffects::OnShown(bool shown) {
    if (_killStreakEmitter != nullptr)
        _killStreakEmitter->GetGameObject().SetActive(shown && _killstreakIsOn);
    if (_bombBackpack != nullptr) _bombBackpack->GetGameObject().SetActive(shown && _isCarryingBomb);
}

void PawnStatusEffects::OnSpawned(bool ghosted) {
    if (ghosted) PlaySpawnEffect();
    // The death took the bounty marker off; a target that comes back carries it again.
    if (_bountyTargetID == _view._ownerID) SetOverheadBountyEffect(true);
}

void PawnStatusEffects::EndOnDeath() {
    _killstreakIsOn = false;
    _isDoubleDamage = false;
    _isJetpacking = false;
    SetOnFireEffect(false);
    SetDoubleDamageEffect(false, false);
    SetCarryingBombEffect(false);
    SetShieldEffect(0.0f, true);
    SetSuperShieldEffect(0.0f);
    SetInvisibilityEffect(false);
    SetOverheadBountyEffect(false);
    SetStunEffect(false);
    SetExoMeleeActiveEffect(false);
    SetExoReflectorActiveEffect(false);
    SetSuperSpeedEffect(false);
    SetTriggerHappyEffect(false);
    SetSelfHealEffect(false);
    SetTargeted(false);
    SetEnterSurvivalBaseEffect(false);
}

void PawnStatusEffects::StopKillStreakGlow() {
    if (_killStreakEmitter == nullptr) return;
    _killStreakEmitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    _killStreakEmitter->emissionEnabled = false;
}

void PawnStatusEffects::EndKillStreakMusic() {
    if (_view._isLocalPlayer && Music) Music->SetLocalPlayerKillStreak(0);
}

void PawnStatusEffects::StopFlagSounds() {
    for (PawnFlagAudio& record : _flaggedEffects) {
        if (record.EffectAudioId == app::ISoundPlayer::NoSound) continue;
        if (_view.Sounds) _view.Sounds->Stop(record.EffectAudioId);
        record.EffectAudioId = app::ISoundPlayer::NoSound;
    }
}

void PawnStatusEffects::MakeBombBackpack(const engine::Prefab* pack, engine::Transform* bone) {
    if (_bombBackpack == nullptr && pack != nullptr && bone != nullptr) {
        engine::GameObject& made = engine::Object::Instantiate(*pack, bone);
        _bombBackpack = made.GetComponent<BombBackpack>();
        if (_bombBackpack == nullptr) engine::Object::Destroy(made);
    }
    if (_bombBackpack != nullptr) {
        _bombBackpack->GetGameObject().SetActive(false);
        _bombModelOriginalPosition = _bombBackpack->GetTransform().GetLocalPosition();
    }
}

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
    const auto found = _flagEffectMap.find(flag);
    return found != _flagEffectMap.end() && found->second < _flaggedEffects.size()
               ? &_flaggedEffects[found->second]
               : nullptr;
}

int PawnStatusEffects::PlayAtPawn(const AudioEventRef& sound, bool localOutput) {
    return _view.Sounds && sound ? _view.Sounds->PlayAt(*sound, _view.Transform().GetPosition(), localOutput)
                                 : app::ISoundPlayer::NoSound;
}

int PawnStatusEffects::PlayFollowing(const AudioEventRef& sound, bool localOutput) {
    return _view.Sounds && sound ? _view.Sounds->Play(*sound, _view.Transform(), localOutput)
                                 : app::ISoundPlayer::NoSound;
}

// A sound and its voice-over: both or neither.
void PawnStatusEffects::PlayUnplaced(const AudioEventRef& first, const AudioEventRef& second) {
    if (!_view.Sounds || !first || !second) return;
    _view.Sounds->PlayUnplaced(*first, false);
    _view.Sounds->PlayUnplaced(*second, false);
}

void PawnStatusEffects::TurnOffEffectAudio(PawnFlag flag) {
    PawnFlagAudio* record = FlagAudio(flag);
    if (record == nullptr || record->EffectAudioId == app::ISoundPlayer::NoSound) return;
    if (_view.Sounds) _view.Sounds->Stop(record->EffectAudioId);
    record->EffectAudioId = app::ISoundPlayer::NoSound;
}

void PawnStatusEffects::LogStatus(zarvo::LogLevel level, std::string_view format,
                                  const zarvo::LogArgs& args) const {
    const bool warning = level == zarvo::LogLevel::Warning;
    if (StatusLog)
        warning ? StatusLog->LogWarning(format, args) : StatusLog->LogError(format, args);
    else
        warning ? _view.LogWarning(format, args) : _view.LogError(format, args);
}

// ---- the flags ----

void PawnStatusEffects::OnPawnFlagChanged(PawnFlag flag, bool value) {
    OnStatusFlagChanged(flag, value);
    if (flag == PawnFlag::IsSuperShield || (LocalSoundOnly(flag) && !_view._isLocalPlayer)) return;
    if (!value) {
        TurnOffEffectAudio(flag);
        return;
    }
    PawnFlagAudio* record = FlagAudio(flag);
    if (record == nullptr || !record->EffectAudio || !_view.Sounds) return;
    // A second on would lose the earlier loop's handle and leave it playing: it stops first.
    TurnOffEffectAudio(flag);
    record->EffectAudioId = PlayAtPawn(record->EffectAudio, _view._isLocalPlayer);
}

void PawnStatusEffects::OnStatusFlagChanged(PawnFlag flag, bool value) {
    switch (flag) {
        case PawnFlag::Jetpacking:
            _isJetpacking = value;
            // The local pilot's trail follows its fuel, except under the mutator that shows every jetpack.
            if (_view.JetpackEffect != nullptr && !_view.Death.JetpackDeathJetShown() &&
                (!_view._isLocalPlayer || _view.MatchNow().Mutator() == game::MutatorType::Fueled))
                _view.JetpackEffect->Display(_isJetpacking && _view._visible && !_view._isGhosted, false,
                                             _view._isFriendlyToLocalPlayer);
            break;
        case PawnFlag::IsInvisible:
            _isInvisible = value;
            SetInvisibilityEffect(value);
            break;
        case PawnFlag::IsDoubleDamage:
            if (_view._isLocalPlayer)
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
            if (_view._isLocalPlayer || !_isInvisible) SetTriggerHappyEffect(value);
            _isTriggerHappy = value;
            break;
        case PawnFlag::IsCarryingBomb:
            SetCarryingBombEffect(value);
            if (!value && _view._visible && !_view._isGhosted)
                PlayAtPawn(StatusSounds.BombTossAudio, _view._isLocalPlayer);
            break;
        case PawnFlag::FireCancel:
            _isFireCancel = value;
            break;
        case PawnFlag::IsDowned:
            _isDowned = value;
            _downedTime = 0.0f;
            _view.Widgets.RefreshHealthBarVisibility();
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
        case PawnFlag::WeaponHoldingFire:  // the view's weapons
        case PawnFlag::WeaponOverheating:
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

void PawnStatusEffects::SetOnFireEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().OnFire, active);
}

void PawnStatusEffects::SetStunEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().Stunned, active && _view._visible);
}

void PawnStatusEffects::SetExoMeleeActiveEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().ExoMeleeActive, active && _view._visible);
}

void PawnStatusEffects::SetExoReflectorActiveEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().ExoReflectorActive, active && _view._visible);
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
    _isTargeted = active;
    SetBoolIfAnimated(Animator(), StatusParams::Get().Targeted, active);
}

void PawnStatusEffects::SetDownedEffect(bool) {
    _view.Widgets.RefreshHealthBarVisibility();
}

void PawnStatusEffects::SetDoubleDamageEffect(bool active, bool isInvisible) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().DoubleDamage, active);
    SetDoubleDamageWeapon(active, isInvisible);
}

void PawnStatusEffects::SetDoubleDamageWeapon(bool active, bool isInvisible) {
    for (const std::shared_ptr<IPawnWeapon>& weapon :
         {_view.Weapons.PrimaryWeapon, _view.Weapons.SecondaryWeapon}) {
        if (!weapon) continue;
        weapon->SetDoubleDamageEffect(active, isInvisible);
        weapon->SetIsDoubleDamage(active);
    }
}

engine::Transform* PawnStatusEffects::BombTransform() const {
    return _bombBackpack != nullptr ? &_bombBackpack->GetTransform() : nullptr;
}

engine::Renderer* PawnStatusEffects::BombRenderer() const {
    const BombModel* model = _bombBackpack != nullptr ? _bombBackpack->Model() : nullptr;
    return model != nullptr ? model->Renderer() : nullptr;
}

void PawnStatusEffects::SetTriggerHappyEffect(bool active) {
    for (const std::shared_ptr<IPawnWeapon>& weapon :
         {_view.Weapons.PrimaryWeapon, _view.Weapons.SecondaryWeapon})
        if (weapon) weapon->SetTriggerHappyEffect(active);
}

void PawnStatusEffects::SetInvisibilityEffect(bool active) {
    SetBoolIfAnimated(Animator(), StatusParams::Get().Invisible, active);
    if (_view.JetpackEffect != nullptr) _view.JetpackEffect->SetTranslucent(active);
    for (const std::shared_ptr<IPawnWeapon>& weapon :
         {_view.Weapons.PrimaryWeapon, _view.Weapons.SecondaryWeapon}) {
        if (!weapon) continue;
        weapon->SetIsInvisible(active);
        if (active)
            weapon->SetTint(_view.CustomColors ? _view.CustomColors->InvisibilityTint()
                                               : engine::Color::White());
        else
            weapon->ResetColor();
    }
    if (_view._isLocalPlayer) {
        // The local player keeps seeing his own double-damage weapons, in their invisible form.
        SetDoubleDamageWeapon(_isDoubleDamage, active);
    } else {
        // An invisible enemy shows neither glow.
        if (_isDoubleDamage) SetDoubleDamageWeapon(!active, false);
        if (_isTriggerHappy) SetTriggerHappyEffect(!active);
    }
    _view.Widgets.RefreshAliasVisibility();
}

void PawnStatusEffects::SetTeleportEffect(bool isTeleporting) {
    _view.Show(!isTeleporting, false, false);
}

void PawnStatusEffects::SetZombieEffect(bool isZombie) {
    _isZombie = isZombie;
    _view.Show(_view._visible, false, false);
}

std::optional<game::AABB2D> PawnStatusEffects::BombBounds() const {
    if (!_isCarryingBomb || _bombBackpack == nullptr || _bombBackpack->Model() == nullptr)
        return std::nullopt;
    return DrawnRect(_bombBackpack->Model()->Renderer());
}

void PawnStatusEffects::SetCarryingBombEffect(bool active) {
    _isCarryingBomb = active;
    if (_bombBackpack != nullptr) _bombBackpack->GetGameObject().SetActive(active);
    if (!active) return;
    engine::Color colour = engine::Color::White();
    AudioEventRef sound = StatusSounds.BombPickedUpFriendlyAudio;
    bool localOutput = false;
    if (_view._isLocalPlayer) {
        localOutput = true;
    } else if (_view._team == _view._localPlayerTeam ||
               (_view._localPlayerTeam == game::GameTeam::None && _view._team == game::GameTeam::Team1)) {
        // A spectator has no team and sees the first team as the friendly one.
        if (_view.CustomColors) colour = _view.CustomColors->ScoreboardTeam1();
    } else {
        if (_view.CustomColors) colour = _view.CustomColors->ScoreboardTeam2();
        sound = StatusSounds.BombPickedUpEnemyAudio;
    }
    PlayAtPawn(sound, localOutput);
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
        if (_view._isLocalPlayer && has) {
            PlayFollowing(StatusSounds.ShieldAudio, true);
            _isShielded = has;
            return;
        }
        if (_view._isLocalPlayer && _view.Sounds && StatusSounds.ShieldAudio)
            _view.Sounds->StopAll(*StatusSounds.ShieldAudio);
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
    if (_view._isLocalPlayer && has != _isSuperShielded && StatusSounds.SuperShieldAudio) {
        if (has)
            PlayFollowing(StatusSounds.SuperShieldAudio, true);
        else if (_view.Sounds)
            _view.Sounds->StopAll(*StatusSounds.SuperShieldAudio);
    }
    _isSuperShielded = has;
}

void PawnStatusEffects::PlayCollectBountyEffect() {
    if (engine::Animator* animator = Animator()) animator->SetTrigger(StatusParams::Get().CollectBounty);
}

void PawnStatusEffects::PlaySpawnEffect() {
    if (engine::Animator* animator = Animator()) animator->SetTrigger(StatusParams::Get().Spawn);
    PlayFollowing(StatusSounds.SpawnAudio, _view._isLocalPlayer);
}

// ---- reflector, perks, kill streak, fuel cells ----

void PawnStatusEffects::OnPlayerReflectorChanged(const float& ratio) {
    if (engine::Animator* animator = Animator()) {
        animator->SetFloat(StatusParams::Get().ReflectorCharge, ratio);
        if (ratio > _previousReflectorChargeRatio) animator->SetTrigger(StatusParams::Get().ReflectorFired);
    }
    _previousReflectorChargeRatio = ratio;
}

void PawnStatusEffects::OnPerkActivated(const std::int32_t& playerID, const std::int32_t&) {
    if (playerID != _view._ownerID) return;
    if (engine::Animator* animator = Animator()) animator->SetTrigger(StatusParams::Get().PerkActivated);
}

void PawnStatusEffects::OnPerkChargeChanged(const std::int32_t& playerID, const std::int32_t& perkCharge,
                                            const std::int32_t& perkTierRequirement) {
    if (playerID != _view._ownerID || _killStreakEmitter == nullptr) return;
    engine::ParticleSystem& emitter = *_killStreakEmitter;
    if (!_view._visible || perkCharge < perkTierRequirement || _view._isGhosted) {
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
    if (_view.GameSettings) {
        const auto above =
            static_cast<float>(std::min(perkCharge, MaxGlowingPerkCharge) - perkTierRequirement);
        emitter.startLifetimeMultiplier =
            _killStreakBaseLifetime + _view.GameSettings->PlayerSettings().KillStreakParticleExtendRatio() *
                                          _killStreakBaseLifetime * above;
    }
}

void PawnStatusEffects::OnKillStreakChanged(const std::int32_t& playerID, const std::int32_t& streak) {
    if (playerID == _view._ownerID && _view._isLocalPlayer && Music) Music->SetLocalPlayerKillStreak(streak);
}

void PawnStatusEffects::OnFuelCellsChanged(const std::int32_t& cells) {
    if (ICellCounter* counter = _view.Widgets.CellCounter()) counter->SetNumCells(cells);
}

// ---- bounties ----

namespace {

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
    ShowBountyTarget(target->PlayerID, pawn != nullptr && pawn->IsAlive());
}

void PawnStatusEffects::ShowBountyTarget(std::int32_t targetID, bool targetAlive) {
    _bountyTargetID = targetID;
    if (targetID != _view._ownerID || !targetAlive) return;
    if (_isInvisible) SetBoolIfAnimated(Animator(), StatusParams::Get().Invisible, true);
    SetOverheadBountyEffect(true);
    PlayUnplaced(StatusSounds.BountyActiveAudio, StatusSounds.BountyActiveVOAudio);
}

void PawnStatusEffects::OnBountyCompleted(vireo::IEntityFacade* const& bountyTarget) {
    if (_view._isLocalPlayer) {
        const auto* target = dynamic_cast<PlayerFacade*>(bountyTarget);
        const game::PlayerEntity* player = target != nullptr ? target->Entity() : nullptr;
        if (const auto* pawn =
                player != nullptr ? dynamic_cast<const game::PawnEntity*>(player->ControlledPawn()) : nullptr)
            _view.Seekers.PlayBountyKillEffect(pawn->Position());
    } else if (_bountyTargetID == _view._ownerID) {
        SetOverheadBountyEffect(false);
        PlayUnplaced(StatusSounds.BountyAcquiredAudio, StatusSounds.BountyAcquiredVOAudio);
    }
    _bountyTargetID = -1;
}

void PawnStatusEffects::OnBountyLost(const game::BountyLostStatus& status) {
    if (_bountyTargetID == _view._ownerID) {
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
    if (_bountyTargetID == _view._ownerID) SetOverheadBountyEffect(false);
    _bountyTargetID = -1;
}

// ---- auto-aim target ----

void PawnStatusEffects::OnAutoAimTargetUpdated(const std::optional<std::int32_t>& targetPlayerID) {
    if (Animator() == nullptr) return;
    if (_isTargeted && (!targetPlayerID || *targetPlayerID != _view._ownerID))
        SetTargeted(false);
    else if (!_isTargeted && targetPlayerID && *targetPlayerID == _view._ownerID)
        SetTargeted(true);
}

}  // namespace skyrend::presentation
