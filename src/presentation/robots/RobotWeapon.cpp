/*
 * Turns a robot's weapon records into what is seen and heard at its barrel, the transform the
 * bones give as Prop1. ConfigureWeapon takes the records and LoadWeapon then fetches the bolt's
 * copy; WeaponLoaded is raised once that copy is accepted or no bolt is needed. FireMuzzleFlash
 * starts the sound, flash and bolt of a shot, and Tick stops the firing loop once the shots cease.
 * The sound ids and the bolt's copy are the state between calls, with NoSound and a cleared
 * reference meaning that nothing is held.
 */
#include "presentation/robots/RobotWeapon.h"

#include "app/audio/AudioEvent.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "engine/Object.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/ai/SentryRobotBase.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileFacade.h"

namespace skyrend::presentation {

RobotWeapon::RobotWeapon(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IPawnBones> bones,
                         std::shared_ptr<app::ISoundPlayer> sounds,
                         std::shared_ptr<IProjectileEffects> effects,
                         std::shared_ptr<online::ISkyrendClientService> match,
                         std::shared_ptr<zarvo::CustomColors> colours)
    : _logger(std::move(logger)),
      _playerBones(std::move(bones)),
      _sounds(std::move(sounds)),
      _effects(std::move(effects)),
      _match(std::move(match)),
      _colours(std::move(colours)) {
    if (!_logger) return;
    if (!_sounds) _logger->LogError("Audio service is not valid!", {});
    if (!_playerBones) _logger->LogError("Actor bones is not valid!", {});
    if (!_effects) _logger->LogError("Visual effect service is not valid!", {});
}

void RobotWeapon::Describe(zarvo::TypeBuilder<RobotWeapon>& t) {
    t.Name("Skyrend.RobotWeapon").Base<IRobotWeapon>().Base<IPawnWeapon>();
    t.Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<IPawnBones>,
                  std::shared_ptr<app::ISoundPlayer>, std::shared_ptr<IProjectileEffects>,
                  std::shared_ptr<online::ISkyrendClientService>, std::shared_ptr<zarvo::CustomColors>>();
}

// The answer tells the caller whether there is something new to load. Nothing is loaded here, and
// the previous weapon's bolt stays until LoadWeapon replaces or drops it.
bool RobotWeapon::ConfigureWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual,
                                  game::GameTeam team) {
    if (weapon == _weapon && visual == _visualData) return false;
    _team = team;
    _visualData = visual;
    _weapon = weapon;
    if (_weapon) {
        _id = _weapon->ID;
        // An interval of 1.5 makes the weapon one-shot, exactly 1.0 does not. PlayFireSoundEffect
        // then plays the cooldown sound along with the start sound.
        _weaponAttributes = _weapon->ShootInterval > 1.0f ? WeaponAttribute::OneShot : WeaponAttribute::None;
    }
    return true;
}

void RobotWeapon::LoadWeapon() {
    if (!_weapon || !_playerBones || !_visualData) {
        if (_logger) _logger->LogError("Unable to find in game asset! ID: {0}", _id);
        return;
    }
    // Counted before the early return below, because a weapon without a bolt must also outdate a
    // copy still on its way for the weapon before it.
    const int request = ++_lightningRequest;
    const app::AssetReference& reference = _visualData->MuzzleLightning();
    if (!reference.IsValid(true) || !LoadEffect) {
        // A weapon without a bolt draws none, also when the weapon before it had one.
        DropLightning();
        _weaponLoaded.Invoke();
        return;
    }
    // The loader may answer late, so the callback carries its own copies of the reference and of
    // ReleaseEffect and can give the load back after this object is gone. The bolt in place is
    // kept until the new copy arrives.
    LoadEffect(reference, [this, life = std::weak_ptr<int>(_life), request, reference,
                           release = ReleaseEffect](engine::GameObject& copy) {
        // The life test has to come first: once _life is gone `this` dangles, and the short
        // circuit keeps _lightningRequest from being read. WeaponLoaded is not raised for a copy
        // that is put away.
        if (life.expired() || request != _lightningRequest) {
            engine::Object::Destroy(copy);
            if (release) release(reference);
            return;
        }
        OnLightningLoaded(copy, reference);
    });
}

void RobotWeapon::OnLightningLoaded(engine::GameObject& copy, const app::AssetReference& reference) {
    // Has to precede the assignments, since it clears the same three fields they set.
    DropLightning();
    _lightningObject = &copy;
    _lightningReference = reference;
    LightningBoltEffect = copy.GetComponent<LightningBolt>();
    // A copy without the component is still held, so that DropLightning destroys it and returns
    // its load. The weapon counts as loaded but draws no bolt.
    if (LightningBoltEffect == nullptr && _logger)
        _logger->LogError("No {0} found on Instance: {1}", "LightningBolt", copy.GetName());
    _weaponLoaded.Invoke();
}

// Destroys first and releases second, as a load is given back only after its copy is gone.
// Clearing the reference makes a repeated call release nothing.
void RobotWeapon::DropLightning() {
    if (engine::GameObject* object = _lightningObject.Get()) engine::Object::Destroy(*object);
    _lightningObject = nullptr;
    if (_lightningReference.IsValid(true) && ReleaseEffect) ReleaseEffect(_lightningReference);
    _lightningReference = {};
    LightningBoltEffect = nullptr;
}

// Callers pass whatever sound the record has, null included, and can store the result directly,
// because NoSound is also the idle value of the id fields.
int RobotWeapon::PlayAtBarrel(const std::shared_ptr<app::AudioEvent>& sound, bool isLocal) {
    engine::Transform* barrel = _playerBones ? _playerBones->Prop1() : nullptr;
    if (!sound || !_sounds || barrel == nullptr) return app::ISoundPlayer::NoSound;
    return _sounds->Play(*sound, *barrel, isLocal);
}

void RobotWeapon::PlayFireSoundEffect(bool isLocal) {
    const bool ready = _sounds && _playerBones && _playerBones->Prop1() != nullptr;
    // While a loop is held, further shots start no sound and only reset the timer below. A weapon
    // without a loop sound keeps no id, so its start sound plays again on every shot.
    if (ready && _visualData && _loopingEffectId == app::ISoundPlayer::NoSound) {
        if (IsOneShot()) PlayAtBarrel(_visualData->AudioCooldown(), isLocal);
        PlayAtBarrel(_visualData->AudioStart(), isLocal);
        if (_visualData->AudioLoop()) _loopingEffectId = PlayAtBarrel(_visualData->AudioLoop(), isLocal);
    }
    // Reset on each shot, also when nothing could be played: Tick measures the time since the last
    // shot from here.
    _audioTime = 0.0f;
}

void RobotWeapon::PlayDecaySoundEffect(bool isLocal) {
    if (_visualData) PlayAtBarrel(_visualData->AudioEnd(), isLocal);
}

void RobotWeapon::PlayCooldownEffect(bool isLocal) {
    if (_visualData) PlayAtBarrel(_visualData->AudioCooldown(), isLocal);
}

void RobotWeapon::PlayCooldownCompleteEffect(bool isLocal) {
    if (_visualData) PlayAtBarrel(_visualData->AudioCooldownComplete(), isLocal);
}

void RobotWeapon::PlayChargeEffect(bool isLocal) {
    // The held id keeps a second charge sound from starting until CancelChargeSoundEffect or
    // Dispose clears it.
    if (_visualData && _chargeId == app::ISoundPlayer::NoSound)
        _chargeId = PlayAtBarrel(_visualData->AudioCharge(), isLocal);
}

void RobotWeapon::CancelChargeSoundEffect() {
    if (_chargeId != app::ISoundPlayer::NoSound && _sounds) _sounds->Stop(_chargeId);
    _chargeId = app::ISoundPlayer::NoSound;
}

void RobotWeapon::PlayChargeCancelSoundEffect(bool isLocal) {
    if (_visualData) PlayAtBarrel(_visualData->AudioChargeCancel(), isLocal);
}

bool RobotWeapon::IsChargeWeapon() const {
    return _weapon && _weapon->ShootCharge > 0.0f;
}

void RobotWeapon::DisplayMuzzleEffect(float angle, bool isLocal) {
    engine::Transform* barrel = _playerBones ? _playerBones->Prop1() : nullptr;
    if (!_visualData || !_visualData->MuzzleFlash() || barrel == nullptr || !_effects) return;
    // The flash turns by the negated angle about z, so an angle of 30 gives a rotation of -30
    // degrees.
    _effects->Play(_visualData->MuzzleFlash(), barrel->GetPosition(), engine::Quaternion::Euler(0, 0, -angle),
                   isLocal, false);
}

void RobotWeapon::FireMuzzleFlash(float angle, bool isLocalPlayer, bool friendly) {
    // Each of the three steps tests its own needs, so a weapon lacking a flash or a bolt still
    // sounds.
    PlayFireSoundEffect(isLocalPlayer);
    DisplayMuzzleEffect(angle, isLocalPlayer);
    DisplayLightningEffect(angle, friendly);
}

bool RobotWeapon::PlayerHitScanFilter(game::ICollider& collider, game::GameTeam team) const {
    if (_weaponOwner == nullptr) return BoltMayHit(collider, team, nullptr, nullptr);
    return BoltMayHit(collider, team, _weaponOwner->Owner(), _weaponOwner->GameInstance());
}

void RobotWeapon::DisplayLightningEffect(float angle, bool friendly) {
    engine::Transform* barrel = _playerBones ? _playerBones->Prop1() : nullptr;
    game::SkyrendGameCore* core = _match ? _match->GameInstance() : nullptr;
    if (!_visualData || LightningBoltEffect == nullptr || barrel == nullptr || !_weapon || core == nullptr)
        return;
    engine::Color colour = engine::Color::White();
    // White is used where there are no custom colours.
    if (_colours) colour = friendly ? _colours->FriendlyAlias().Text : _colours->EnemyAlias().Text;
    DisplayWeaponBolt(*LightningBoltEffect, *core, *_weapon, barrel->GetPosition(), angle, _team,
                      _weaponOwner != nullptr ? _weaponOwner->Owner() : nullptr,
                      engine::Color{colour.r, colour.g, colour.b, colour.a});
}

void RobotWeapon::Tick(float deltaTime) {
    if (_loopingEffectId == app::ISoundPlayer::NoSound || !_weapon) return;
    _audioTime += deltaTime;
    // With a shot interval of 0.1 the loop stops in the first frame where 0.2 or more has passed
    // since the last shot, so a shot that comes slightly late does not break it.
    if (_audioTime >= 2.0f * _weapon->ShootInterval) {
        if (_sounds) _sounds->Stop(_loopingEffectId);
        _loopingEffectId = app::ISoundPlayer::NoSound;
    }
}

// The destructor runs this too, so it has to bear a second call: by then the ids are back at
// NoSound and the pointers are empty. Sounds are stopped before _sounds is let go.
void RobotWeapon::Dispose() {
    if (_sounds) {
        if (_loopingEffectId != app::ISoundPlayer::NoSound) _sounds->Stop(_loopingEffectId);
        if (_chargeId != app::ISoundPlayer::NoSound) _sounds->Stop(_chargeId);
    }
    _loopingEffectId = app::ISoundPlayer::NoSound;
    _chargeId = app::ISoundPlayer::NoSound;
    // Outdates a copy still being loaded, which the callback then destroys and releases. _life
    // alone would not catch it while the disposed object lives on.
    ++_lightningRequest;
    DropLightning();
    _weapon.reset();
    _visualData.reset();
    _sounds.reset();
    _effects.reset();
    _match.reset();
    _weaponOwner = nullptr;
}

}  // namespace skyrend::presentation
