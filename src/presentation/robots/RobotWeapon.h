#pragma once
// The weapon presenter of a robot model: its muzzle flash at the barrel, the lightning bolt of a lightning
// weapon (a copy of the record's muzzle lightning, loaded with the weapon as the pilots' weapons load theirs)
// and the weapon's sounds, all at the model's barrel point. A robot fires through its view's
// FireWeapon only, so most pilot-weapon operations do nothing here. One per robot model, made by the
// model's installer; main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "app/content/VisualDataRecords.h"
#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "foundation/di/IDisposable.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/Reflection.h"
#include "game/core/GameTeam.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnStatusAudio.h"
#include "presentation/pawns/PawnViewParts.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class AudioEvent;
}  // namespace skyrend::app
namespace skyrend::game {
class ICollider;
class SentryRobotBase;
}  // namespace skyrend::game

namespace skyrend::presentation {

class IProjectileEffects;
class LightningBolt;

// What the robot view asks of its weapon presenter.
class IRobotWeapon {
public:
    virtual ~IRobotWeapon() = default;
    // False when both records are the ones already held; otherwise takes them and answers true.
    virtual bool ConfigureWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual,
                                 game::GameTeam team) = 0;
    virtual void LoadWeapon() = 0;
    virtual void SetRobotOwner(game::SentryRobotBase* robot) = 0;
    virtual void PlayFireSoundEffect(bool isLocal) = 0;
    // `angle` in the view's y-up degrees.
    virtual void DisplayMuzzleEffect(float angle, bool isLocal) = 0;
    virtual void DisplayLightningEffect(float angle, bool friendly) = 0;
    // Per frame: ends the loop sound two shot intervals after the last shot.
    virtual void Tick(float deltaTime) = 0;
};

class RobotWeapon final : public IRobotWeapon, public IPawnWeapon, public zarvo::IDisposable {
public:
    enum class WeaponAttribute : std::uint8_t { None = 0, OneShot = 1 };

    // Any collaborator may be absent; a missing one is logged and the steps it serves are skipped.
    RobotWeapon(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IPawnBones> bones,
                std::shared_ptr<app::ISoundPlayer> sounds, std::shared_ptr<IProjectileEffects> effects,
                std::shared_ptr<online::ISkyrendClientService> match,
                std::shared_ptr<zarvo::CustomColors> colours);
    ~RobotWeapon() override { Dispose(); }
    RobotWeapon(const RobotWeapon&) = delete;
    RobotWeapon& operator=(const RobotWeapon&) = delete;

    // The bolt of the weapon's muzzle lightning copy, when its record names one (or a test sets it).
    LightningBolt* LightningBoltEffect = nullptr;
    // Copies of the weapon's in-game effects, each given back once its copy is destroyed (the visual data
    // service's, set by the model's installer); without a loader no bolt is loaded.
    using EffectLoaded = std::function<void(engine::GameObject& copy)>;
    std::function<void(const app::AssetReference&, EffectLoaded)> LoadEffect;
    std::function<void(const app::AssetReference&)> ReleaseEffect;

    // ---- IRobotWeapon ----
    bool ConfigureWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual,
                         game::GameTeam team) override;
    void LoadWeapon() override;
    void SetRobotOwner(game::SentryRobotBase* robot) override { _weaponOwner = robot; }
    void PlayFireSoundEffect(bool isLocal) override;
    void DisplayMuzzleEffect(float angle, bool isLocal) override;
    void DisplayLightningEffect(float angle, bool friendly) override;
    void Tick(float deltaTime) override;

    // Also the weapon seam's charge, cooldown and decay effects.
    void PlayDecaySoundEffect(bool isLocal) override;
    void PlayCooldownEffect(bool isLocal) override;
    void PlayCooldownCompleteEffect(bool isLocal) override;
    void PlayChargeEffect(bool isLocal) override;
    void CancelChargeSoundEffect();
    void PlayChargeCancelSoundEffect(bool isLocal) override;
    bool IsChargeWeapon() const override;
    void Dispose() override;

    // ---- IPawnWeapon (a robot shows its weapon as part of its body) ----
    void ShowWeapon(bool) override {}
    void UpdateFiringTrailEffect(bool) override {}
    void FireMuzzleFlash(float angle, bool isLocalPlayer, bool friendly) override;
    void CancelChargeSound() override { CancelChargeSoundEffect(); }
    void SetTrailFriendly(bool) override {}
    // A pawn is no robot: the owner is cleared.
    void SetOwner(game::PawnEntity*) override { _weaponOwner = nullptr; }
    engine::Event<>& WeaponLoaded() override { return _weaponLoaded; }

    bool IsInvisible = false;
    bool IsDoubleDamage = false;

    std::int32_t ID() const { return _id; }
    bool IsOneShot() const { return _weaponAttributes == WeaponAttribute::OneShot; }
    bool IsLoopPlaying() const { return _loopingEffectId != app::ISoundPlayer::NoSound; }
    game::SentryRobotBase* Owner() const { return _weaponOwner; }
    // Whether a shot of this robot may hit `collider` (a member of `team` shooting).
    bool PlayerHitScanFilter(game::ICollider& collider, game::GameTeam team) const;

    static void Describe(zarvo::TypeBuilder<RobotWeapon>& t);

private:
    // Plays `sound` at the barrel; -1 without a sound, a barrel or an audio service.
    int PlayAtBarrel(const std::shared_ptr<app::AudioEvent>& sound, bool isLocal);
    void OnLightningLoaded(engine::GameObject& copy, const app::AssetReference& reference);
    // Destroys the bolt's copy and gives back its load.
    void DropLightning();

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<const IPawnBones> _playerBones;
    std::shared_ptr<app::ISoundPlayer> _sounds;
    std::shared_ptr<IProjectileEffects> _effects;
    std::shared_ptr<online::ISkyrendClientService> _match;
    std::shared_ptr<const zarvo::CustomColors> _colours;
    WeaponRecord _weapon;
    WeaponVisualRecord _visualData;
    WeaponAttribute _weaponAttributes = WeaponAttribute::None;
    std::int32_t _id = std::numeric_limits<std::int32_t>::min();
    game::GameTeam _team = game::GameTeam::None;
    int _loopingEffectId = app::ISoundPlayer::NoSound;
    int _chargeId = app::ISoundPlayer::NoSound;
    float _audioTime = 0.0f;
    game::SentryRobotBase* _weaponOwner = nullptr;
    engine::Event<> _weaponLoaded;
    engine::ObjectRef<engine::GameObject> _lightningObject;
    app::AssetReference _lightningReference;
    // Counts the bolt's loads, so a copy arriving after a newer load (or after disposal) is put away.
    int _lightningRequest = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::presentation
