#pragma once
// The loaded body of one robot and the robot facade's IRobotView: the model with its animator (spawn,
// explosion, hit reactions, entering a portal), the owner's name tag and the health bar that follow it,
// the spawn, despawn and explosion sounds and effects, the weapon presenter it fires through and the
// firing trail that bursts on after every shot.
//
// The robot visuals build it and the facade drives it; its collaborators come from its own object
// context, cross-linked with the facade's, and any of them may be missing (the step it serves is then
// skipped). Main thread only; nothing is allocated per frame.

#include <cstdint>
#include <memory>
#include <string>

#include "app/audio/ISoundPlayer.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/util/CustomColors.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/robots/IRobotView.h"
#include "presentation/robots/RobotWeapon.h"
#include "presentation/world/SettingsSignals.h"
#include "presentation/world/VisualAsset.h"

namespace engine {
class Animator;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::presentation {

class BaseProjectileTrail;
class IProjectileEffects;

class RobotView : public VisualAsset,
                  public IRobotView,
                  public zarvo::IPullInject,
                  public zarvo::IInitialize {
public:
    static constexpr float MinimumTrailEffectDuration = 0.16f;
    // Seconds the detached animator object lives on after the explosion.
    static constexpr float ExplodedModelLifetime = 4.0f;
    static constexpr const char* PlayerAttachmentDataLocation = "Data/UI/PlayerAttachments";

    // The animator's parameters, as their engine ids.
    static const int ResetParam;
    static const int SpawnParam;
    static const int ExplodeParam;
    static const int EnemyParam;
    static const int HitParam;
    static const int HitOtherParam;
    static const int EnteringPortalParam;

    // ---- designer references (set by the robot's template) ----
    engine::Animator* _animator = nullptr;
    // The model's firing trail, when it has one: on while the robot fires.
    BaseProjectileTrail* _projectileTrail = nullptr;
    // The model's own object context, when it has one.
    zarvo::GameObjectContext* _context = nullptr;

    // ---- collaborators (pulled from the view's context; any may be absent) ----
    std::shared_ptr<zarvo::IZarvoLog> ContainerLogger;
    std::shared_ptr<IRobotWeapon> Weapon;
    std::shared_ptr<IProjectileEffects> Effects;
    std::shared_ptr<app::ISoundPlayer> Sounds;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<online::PawnDamagedSignal> PawnDamaged;
    std::shared_ptr<const PawnDisplaySettings> UserSettings;
    std::shared_ptr<ShowAliasSignal> ShowAlias;
    std::shared_ptr<ShowHealthBarsSignal> ShowHealthBars;
    std::shared_ptr<IPawnViewParts> Parts;
    std::shared_ptr<online::ISkyrendClientService> ClientService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;

    // ---- IRobotView ----
    void AttachTo(engine::Transform& parent) override;
    zarvo::GameObjectContext* Context() override { return _context; }
    void Configure(const app::RobotVisualData* visual, std::uint32_t networkID,
                   const std::string& ownerName) override;
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam, bool ownedByLocalPlayer,
                      bool isSurvival) override;
    void CreateWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& weaponVisual,
                      game::SentryRobotBase& robot) override;
    void FireWeapon(float angle) override;
    void PlaySpawnSound(bool isEnemy) override;
    void StopSpawnSound() override;
    void PlayDespawnSound() override;
    void Explode() override;
    void SetHealth(std::int32_t health, std::int32_t maxHealth) override;
    void SetEnteringPortal(bool entering) override;

    void RefreshAliasVisibility();
    void RefreshHealthBarVisibility();

    // ---- state (tests and the model's parts) ----
    bool IsVisible() const { return _visible; }
    bool IsFriendlyToLocalPlayer() const { return _isFriendlyToLocalPlayer; }
    float TrailBurstTimer() const { return _trailBurstTimer; }
    INameTag* NameTag() const { return _aliasTextInstance.get(); }
    IHealthBarMeter* HealthBar() const { return _healthBarMeter.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerDamaged(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                         const online::DamageInfo& info);
    void OnShowAlias(const bool&) { RefreshAliasVisibility(); }
    void OnShowHealthBars(const bool&) { RefreshHealthBarVisibility(); }
    void Listen(bool on);

    const app::RobotVisualData* _visuals = nullptr;
    std::uint32_t _networkID = 0;
    PawnPart<INameTag> _aliasTextInstance;
    PawnPart<IHealthBarMeter> _healthBarMeter;
    int _createSoundID = app::ISoundPlayer::NoSound;
    float _trailBurstTimer = 0.0f;
    bool _visible = true;
    game::GameTeam _team = game::GameTeam::None;
    bool _ownedByLocalPlayer = false;
    bool _isFriendlyToLocalPlayer = false;
    bool _isSurvival = false;
    bool _listening = false;
    bool _initialized = false;
};

}  // namespace skyrend::presentation
