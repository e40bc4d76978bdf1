/*
 * Turns the facade's calls and the match's signals into what a robot's model shows and plays.
 * PullInject fetches the collaborators, Initialize subscribes to the signals and creates the name
 * tag and health bar, and Configure and SetTeamColor then store the identity and side that later
 * calls read. SetTeamColor has to come before CreateWeapon, which passes the stored team on. After
 * that, FireWeapon starts a timer that Update turns into the firing trail. Explode clears the
 * shared visible flag, which hides the tag and bar and stops the trail handling, and OnDestroy
 * undoes the subscriptions.
 */
#include "presentation/robots/RobotView.h"

#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/ai/SentryRobotBase.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/projectiles/ProjectileTrails.h"

namespace skyrend::presentation {

namespace {

// Destroys its object once its time has run out.
class DestroyAfter final : public engine::MonoBehaviour {
public:
    // Has to be set right after the component is added: left at zero, the object is destroyed on
    // the first update.
    float Remaining = 0.0f;

protected:
    void Update() override {
        Remaining -= engine::Time::DeltaTime();
        if (Remaining <= 0.0f) engine::Object::Destroy(GetGameObject());
    }
};

}  // namespace

// The strings have to match the parameter names in the animator controller letter for letter,
// including the lower case of "reset", because a hash of a different spelling addresses a
// different parameter.
const int RobotView::ResetParam = engine::Animator::StringToHash("reset");
const int RobotView::SpawnParam = engine::Animator::StringToHash("Spawn");
const int RobotView::ExplodeParam = engine::Animator::StringToHash("Explode");
const int RobotView::EnemyParam = engine::Animator::StringToHash("Enemy");
const int RobotView::HitParam = engine::Animator::StringToHash("Hit");
const int RobotView::HitOtherParam = engine::Animator::StringToHash("HitOther");
const int RobotView::EnteringPortalParam = engine::Animator::StringToHash("IsEnteringPortal");

void RobotView::PullInject(zarvo::IContainer& container) {
    ContainerLogger = container.Get<zarvo::IZarvoLog>();
    Weapon = container.Get<IRobotWeapon>();
    Effects = container.Get<IProjectileEffects>();
    Sounds = container.Get<app::ISoundPlayer>();
    CustomColors = container.Get<zarvo::CustomColors>();
    PawnDamaged = container.Get<online::PawnDamagedSignal>();
    UserSettings = container.Get<PawnDisplaySettings>();
    ShowAlias = container.Get<ShowAliasSignal>();
    ShowHealthBars = container.Get<ShowHealthBarsSignal>();
    Parts = container.Get<IPawnViewParts>();
    ClientService = container.Get<online::ISkyrendClientService>();
}

// Runs its body once, whether the context or Configure calls it first; without the flag a second
// call would create another name tag and health bar. Missing collaborators are logged and setup
// goes on, since the later steps check for null themselves.
void RobotView::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _createSoundID = app::ISoundPlayer::NoSound;
    _visible = true;
    if (_animator == nullptr && ContainerLogger) ContainerLogger->LogError("_animator not injected!", {});
    if (!PawnDamaged && ContainerLogger) ContainerLogger->LogError("_playerDamagedSignal not injected!", {});
    Listen(true);
    if (Parts) {
        _aliasTextInstance = Parts->CreateNameTag(Transform());
        _healthBarMeter = Parts->CreateHealthBar(Transform());
    } else if (ContainerLogger) {
        ContainerLogger->LogError("Resource service is not valid!", {});
    }
    // The new parts take their first visibility from the player's settings here, without waiting
    // for a settings signal.
    RefreshHealthBarVisibility();
    RefreshAliasVisibility();
}

void RobotView::Listen(bool on) {
    // Repeating the current state does nothing, so a listener is not added twice and OnDestroy may
    // call this even if Initialize never ran.
    if (on == _listening) return;
    _listening = on;
    // A listener is identified by this object and the method, so the value built here on removal
    // matches the one built earlier for adding.
    const online::PawnDamagedSignal::ListenerType damaged(this, &RobotView::OnPlayerDamaged);
    const ShowAliasSignal::ListenerType alias(this, &RobotView::OnShowAlias);
    const ShowHealthBarsSignal::ListenerType bars(this, &RobotView::OnShowHealthBars);
    if (PawnDamaged) on ? PawnDamaged->AddListener(damaged) : PawnDamaged->RemoveListener(damaged);
    if (ShowAlias) on ? ShowAlias->AddListener(alias) : ShowAlias->RemoveListener(alias);
    if (ShowHealthBars) on ? ShowHealthBars->AddListener(bars) : ShowHealthBars->RemoveListener(bars);
}

void RobotView::AttachTo(engine::Transform& parent) {
    // The parent is set without keeping the world position, then position and rotation are zeroed,
    // so the model sits exactly on its parent. The local scale is left as the model has it.
    Transform().SetParent(&parent, false);
    Transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Transform().SetLocalRotation(engine::Quaternion::Identity());
}

void RobotView::Configure(const app::RobotVisualData* visual, std::uint32_t networkID,
                          const std::string& ownerName) {
    // The facade configures a model it has just adopted: the model settles its parts first.
    Initialize();
    // The record is borrowed, not copied: it has to outlive this view, because the spawn, despawn
    // and explosion steps read it later.
    _visuals = visual;
    // OnPlayerDamaged compares this id with the entity that was hit to tell this robot from the
    // others.
    _networkID = networkID;
    if (_aliasTextInstance) {
        _aliasTextInstance->Transform().SetParent(&Transform(), true);
        _aliasTextInstance->SetOwnerName(ownerName);
    }
    RefreshAliasVisibility();
}

void RobotView::SetTeamColor(game::GameTeam team, game::GameTeam localTeam, bool ownedByLocalPlayer,
                             bool isSurvival) {
    // These fields are kept for later calls: the team goes to the weapon, friendliness colours the
    // lightning and decides on the name tag, and ownership goes to the explosion effect.
    _team = team;
    _ownedByLocalPlayer = ownedByLocalPlayer;
    _isSurvival = isSurvival;
    _isFriendlyToLocalPlayer = ownedByLocalPlayer || game::GameTeamExtensions::Compare(team, localTeam);
    // Example: for a spectator, localTeam is None, so a Team1 robot ends up friendly through the
    // fallback below even though nobody local owns it.
    const bool spectating = localTeam == game::GameTeam::None;
    // A spectator sees the first team as the friendly side.
    if (!_isFriendlyToLocalPlayer && spectating)
        _isFriendlyToLocalPlayer = game::GameTeamExtensions::Compare(team, game::GameTeam::Team1);
    if (_aliasTextInstance) {
        _aliasTextInstance->SetTeamColor(_isFriendlyToLocalPlayer, ownedByLocalPlayer);
    } else if (ContainerLogger) {
        ContainerLogger->Log("Failed to set Robot View Alias Text Color because reference was null.", {});
    }
    if (_healthBarMeter)
        _healthBarMeter->SetTeamColor(_isFriendlyToLocalPlayer, false, spectating, isSurvival);
    // Friendliness and survival mode both decide whether the tag shows, so it has to be refreshed
    // after they change.
    RefreshAliasVisibility();
}

void RobotView::CreateWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& weaponVisual,
                             game::SentryRobotBase& robot) {
    if (!Weapon) return;
    // The weapon's assets are loaded only when ConfigureWeapon returns true; the owner is set in
    // either case.
    if (Weapon->ConfigureWeapon(weapon, weaponVisual, _team)) Weapon->LoadWeapon();
    Weapon->SetRobotOwner(&robot);
}

void RobotView::PlaySpawnSound(bool isEnemy) {
    if (_visuals != nullptr && _visuals->CreateAudioEvent() && Sounds)
        _createSoundID = Sounds->Play(*_visuals->CreateAudioEvent(), Transform(), false);
    if (_animator != nullptr) {
        _animator->SetTrigger(ResetParam);
        // The side and the two triggers are set in the same call, so the animator has the Enemy
        // value when it acts on Spawn.
        _animator->SetBool(EnemyParam, isEnemy);
        _animator->SetTrigger(SpawnParam);
    }
    RefreshAliasVisibility();
}

void RobotView::StopSpawnSound() {
    // NoSound covers both a sound that has not been started and a record without a spawn event, so
    // the facade may call this at any time.
    if (_createSoundID != app::ISoundPlayer::NoSound && Sounds) Sounds->Stop(_createSoundID);
}

void RobotView::PlayDespawnSound() {
    // The looping or still running spawn sound is tied to this view's transform and is ended
    // first; the despawn sound is given a plain position, so it does not depend on the view
    // staying alive.
    StopSpawnSound();
    if (_visuals != nullptr && _visuals->DespawnAudioEvent() && Sounds)
        Sounds->PlayAt(*_visuals->DespawnAudioEvent(), Transform().GetPosition(), false);
}

void RobotView::FireWeapon(float angle) {
    if (Weapon) {
        Weapon->PlayFireSoundEffect(false);
        Weapon->DisplayMuzzleEffect(angle, false);
        Weapon->DisplayLightningEffect(angle, _isFriendlyToLocalPlayer);
    }
    // The timer is set again, not added to, so shots less than 0.16 seconds apart keep the trail
    // on without a gap and it ends 0.16 seconds after the last one.
    _trailBurstTimer = MinimumTrailEffectDuration;
}

void RobotView::Explode() {
    // Cleared first because both refreshes below read it, and because Update must stop driving a
    // trail that may sit on the object detached here.
    _visible = false;
    SetEnteringPortal(false);
    if (_animator != nullptr) {
        _animator->SetTrigger(ExplodeParam);
        // The animator's object plays the explosion out on its own: the view goes with the facade's release.
        engine::GameObject& exploding = _animator->GetGameObject();
        // If the animator sat on the view's own object, the timer would destroy the view itself,
        // which is the facade's to release. The detached object keeps its world position and is
        // destroyed after 4 seconds.
        if (&exploding != &GetGameObject()) {
            exploding.GetTransform().SetParent(nullptr, true);
            exploding.AddComponent<DestroyAfter>().Remaining = ExplodedModelLifetime;
        }
        if (_visuals != nullptr && _visuals->ExplosionEffect() && Effects)
            Effects->Play(_visuals->ExplosionEffect(), Transform().GetPosition(),
                          engine::Quaternion::Identity(), _ownedByLocalPlayer, false);
        _trailBurstTimer = 0.0f;
    }
    // Switched off directly, since Update returns before its trail step once the view is no longer
    // visible.
    if (_projectileTrail != nullptr) _projectileTrail->SetTrailState(false);
    RefreshAliasVisibility();
    RefreshHealthBarVisibility();
}

void RobotView::SetHealth(std::int32_t health, std::int32_t maxHealth) {
    if (_healthBarMeter) _healthBarMeter->SetHealth(health, maxHealth);
}

void RobotView::SetEnteringPortal(bool entering) {
    if (_animator != nullptr) _animator->SetBool(EnteringPortalParam, entering);
}

void RobotView::RefreshHealthBarVisibility() {
    if (!_healthBarMeter || !UserSettings) return;
    _healthBarMeter->SetActive(_visible && UserSettings->ShowHealthBars);
}

// In survival, enemy robots carry no name tag.
void RobotView::RefreshAliasVisibility() {
    // Without settings the tag is left as it was created. In survival an enemy's tag is hidden and
    // a friendly one follows the PlayerNames setting; outside survival both sides follow it.
    if (!_aliasTextInstance || !UserSettings) return;
    _aliasTextInstance->SetActive(_visible && UserSettings->PlayerNames &&
                                  !(_isSurvival && !_isFriendlyToLocalPlayer));
}

void RobotView::OnPlayerDamaged(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                                const online::DamageInfo& info) {
    // The signal reports damage across the match, so most of this method is a filter:
    // self-inflicted damage, a missing player, a hit on another entity and damage below 1 cause no
    // reaction.
    if (victim == instigator || victim == nullptr || instigator == nullptr) return;
    if (info.HitEntity == nullptr || info.HitEntity->NetworkID().Value != _networkID || info.Damage < 1)
        return;
    if (_animator == nullptr) return;
    game::SkyrendGameCore* core = ClientService ? ClientService->GameInstance() : nullptr;
    // The local player is looked up on each hit; without a running game it stays null and the hit
    // counts as someone else's.
    const game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
    const bool byLocalPlayer = local != nullptr && instigator == local && victim != local;
    _animator->SetTrigger(byLocalPlayer ? HitParam : HitOtherParam);
}

void RobotView::Update() {
    // The weapon is ticked before the visibility check, so its timing goes on after the robot has
    // exploded.
    if (Weapon) Weapon->Tick(engine::Time::DeltaTime());
    if (_projectileTrail == nullptr || !_visible) return;
    // The state is set before the timer is reduced, so even a frame longer than 0.16 seconds shows
    // the trail once. With frames of 0.05 seconds the timer reads 0.16, 0.11, 0.06 and 0.01 with
    // the trail on, then -0.04 with it off.
    _projectileTrail->SetTrailState(_trailBurstTimer > 0.0f);
    if (_trailBurstTimer > 0.0f) _trailBurstTimer -= engine::Time::DeltaTime();
}

void RobotView::OnDestroy() {
    // The listeners hold a pointer to this view, so they have to go first: a signal raised later
    // would call into a destroyed object.
    Listen(false);
    _aliasTextInstance.reset();
    _healthBarMeter.reset();
    // The weapon is shared, so dropping this pointer need not end it; it is disposed explicitly
    // when it supports that. With no weapon the cast yields null and the step is skipped.
    if (auto* disposable = dynamic_cast<zarvo::IDisposable*>(Weapon.get())) disposable->Dispose();
    Weapon.reset();
    Effects.reset();
    Sounds.reset();
    VisualAsset::OnDestroy();
}

}  // namespace skyrend::presentation
