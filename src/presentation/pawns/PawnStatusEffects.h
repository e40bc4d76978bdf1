#pragma once
// The pawn view's status effects: the reaction to each state flag with its looping sound, the effects
// animator's parameters for each state of the pawn, the carried bomb, shields, perks, the kill-streak glow,
// bounties and the auto-aim target marker. Owned by the view, which hands it its lifecycle (pull,
// initialize, listen, show, spawn, death, dispose) and, at construction, its state and the collaborators it
// uses: the view's behaviour (its object and log), its effects container, sounds, jetpack effect, weapons,
// seekers, colours and settings. What a flag changes of the view's other parts (shown, the widgets, the
// jet) the view itself does. Any collaborator may be absent and then skips only its own step.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/AABB2D.h"
#include "input/InputSettingsSignals.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnStatusAudio.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PawnViewState.h"

namespace skyrend::app {
class AudioService;
class GameSettings;
class ISoundPlayer;
}  // namespace skyrend::app
namespace skyrend::effects {
class JetpackEffect;
}
namespace engine {
class Animator;
class ParticleSystem;
class Prefab;
class Renderer;
class Transform;
}  // namespace engine
namespace zarvo {
class CustomColors;
class IContainer;
class ZarvoBehaviour;
}  // namespace zarvo

namespace skyrend::presentation {

class BombBackpack;
class PawnSeekers;
class PawnWeaponViews;

class PawnStatusEffects {
public:
    // `host` is the view's behaviour (its object and log); `effectsContainer`, `sounds`, `jetpack`, `colours`
    // and `settings` are the view's fields, read when used (any may be absent).
    PawnStatusEffects(zarvo::ZarvoBehaviour& host, const PawnViewState& state,
                      const PawnPart<IPlayerEffectsContainer>& effectsContainer,
                      const std::shared_ptr<app::ISoundPlayer>& sounds,
                      effects::JetpackEffect* const& jetpack, const PawnWeaponViews& weapons,
                      PawnSeekers& seekers, const std::shared_ptr<const zarvo::CustomColors>& colours,
                      const std::shared_ptr<const app::GameSettings>& settings)
        : _host(host),
          _state(state),
          _effectsContainer(effectsContainer),
          _sounds(sounds),
          _jetpack(jetpack),
          _weapons(weapons),
          _seekers(seekers),
          _colours(colours),
          _settings(settings) {}
    PawnStatusEffects(const PawnStatusEffects&) = delete;
    PawnStatusEffects& operator=(const PawnStatusEffects&) = delete;

    // ---- designer data and collaborators ----
    // The looping sound of each flag (an absent event plays nothing).
    std::vector<PawnFlagAudio> _flaggedEffects;
    PawnStatusSounds StatusSounds;
    // The music's kill-streak effect follows the local pilot's streak; none: left as it is.
    std::shared_ptr<app::AudioService> Music;
    // Where the bounty-lost error goes; none: the view's own log.
    std::shared_ptr<zarvo::IZarvoLog> StatusLog;
    // Parts of the pilot's template; any may be missing.
    BombBackpack* _bombBackpack = nullptr;
    engine::ParticleSystem* _killStreakEmitter = nullptr;
    // The match-wide and per-pawn signals the status effects hear.
    std::shared_ptr<PawnShieldChangedSignal> ShieldChanged;
    std::shared_ptr<PawnSuperShieldChangedSignal> SuperShieldChanged;
    std::shared_ptr<PawnReflectorChangedSignal> ReflectorChanged;
    std::shared_ptr<PawnPerkChargeChangedSignal> PerkChargeChanged;
    std::shared_ptr<PawnKillStreakChangedSignal> KillStreakChanged;
    std::shared_ptr<online::PerkActivatedSignal> PerkActivated;
    std::shared_ptr<online::BountyAvailableSignal> BountyAvailable;
    std::shared_ptr<online::BountyCompletedSignal> BountyCompleted;
    std::shared_ptr<online::BountyLostSignal> BountyLost;
    std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGranted;
    // The local auto-aim's lock target.
    std::shared_ptr<input::AutoAimTargetUpdatedSignal> AutoAimTargetChanged;

    // ---- lifecycle (driven by the view) ----
    void Pull(zarvo::IContainer& container);
    // Reads the designer data: the flag sounds' index and the glow's base lifetime.
    void Initialize();
    void Listen(bool add);
    // The view was shown or hidden: the glow and the carried bomb follow.
    void OnShown(bool shown);
    // The pawn entered play: the ghost's spawn effect, and the bounty marker of a target that came back.
    void OnSpawned(bool ghosted);
    // Every effect ends with the pilot's life.
    void EndOnDeath();
    // The kill-streak glow stops emitting and clears.
    void StopKillStreakGlow();
    // The local pilot's streak is over for the music.
    void EndKillStreakMusic();
    // Stops every looping flag sound (a jetpack, a fire must not outlive the pawn).
    void StopFlagSounds();
    // Puts the carried bomb's template on the backpack bone (once per view), hidden.
    void MakeBombBackpack(const engine::Prefab* pack, engine::Transform* bone);
    // The carried bomb sits on the backpack, or in `hand` while the equipped secondary slot fires.
    void PlaceCarriedBomb(engine::Transform* hand, bool secondaryEquipped, bool firing);

    // ---- the flags ----
    // The flag's look and looping sound (the weapon flags are the view's weapons'; teleporting shows
    // nothing here: the view hides the pawn meanwhile).
    void OnPawnFlagChanged(PawnFlag flag, bool value);
    // Stops the flag's looping sound, when one plays.
    void TurnOffEffectAudio(PawnFlag flag);

    // ---- the effect setters: each writes the effects animator's parameters ----
    void SetOnFireEffect(bool active);
    void SetStunEffect(bool active);
    void SetExoMeleeActiveEffect(bool active);
    void SetExoReflectorActiveEffect(bool active);
    void SetSelfHealEffect(bool active);
    void SetSuperSpeedEffect(bool active);
    void SetOverheadBountyEffect(bool active);
    void SetEnterSurvivalBaseEffect(bool active);
    void SetTargeted(bool active);
    void SetDoubleDamageEffect(bool active, bool isInvisible);
    void SetDoubleDamageWeapon(bool active, bool isInvisible);
    void SetTriggerHappyEffect(bool active);
    void SetInvisibilityEffect(bool active);
    void SetCarryingBombEffect(bool active);
    void SetShieldEffect(float ratio, bool suppressShieldBreak);
    void SetSuperShieldEffect(float ratio);
    void PlayCollectBountyEffect();
    void PlaySpawnEffect();

    // ---- the signal listeners ----
    void OnPlayerShieldChanged(const float& ratio) { SetShieldEffect(ratio, false); }
    void OnPlayerSuperShieldChanged(const float& ratio) { SetSuperShieldEffect(ratio); }
    void OnPlayerReflectorChanged(const float& ratio);
    void OnPerkActivated(const std::int32_t& playerID, const std::int32_t& perkID);
    void OnPerkChargeChanged(const std::int32_t& playerID, const std::int32_t& perkCharge,
                             const std::int32_t& perkTierRequirement);
    void OnKillStreakChanged(const std::int32_t& playerID, const std::int32_t& streak);
    void OnBountyAvailable(vireo::IEntityFacade* const& targetPlayer, const std::int32_t& rarity,
                           const double& expirationTime, const std::int32_t& totalDuration);
    // Every view remembers the target; the target's own view shows the marker while its pilot lives.
    void ShowBountyTarget(std::int32_t targetID, bool targetAlive);
    // The local pilot collects the bounty (a token flies to it); the target's own view drops the marker.
    void OnBountyCompleted(vireo::IEntityFacade* const& bountyTarget);
    void OnBountyLost(const game::BountyLostStatus& status);
    void OnSpectateRequestGranted();
    // The local auto-aim target changed: the player id of its pawn, none without a target.
    void OnAutoAimTargetUpdated(const std::optional<std::int32_t>& targetPlayerID);

    // ---- state ----
    bool IsDoubleDamage() const { return _isDoubleDamage; }
    bool IsShielded() const { return _isShielded; }
    bool IsAnyShielded() const { return _isShielded || _isSuperShielded; }
    bool IsTargeted() const { return _isTargeted; }
    bool KillStreakIsOn() const { return _killstreakIsOn; }
    std::int32_t BountyTargetID() const { return _bountyTargetID; }
    bool IsInvisible() const { return _isInvisible; }
    bool IsZombie() const { return _isZombie; }
    bool IsDowned() const { return _isDowned; }
    bool IsJetpacking() const { return _isJetpacking; }
    bool IsCarryingBomb() const { return _isCarryingBomb; }
    // The downed outline blinks: its alpha falls from 1 to 0 once a second, advanced by `dt`.
    float AdvanceDownedBlink(float dt);
    engine::Transform* BombTransform() const;
    engine::Renderer* BombRenderer() const;
    std::optional<game::AABB2D> BombBounds() const;

private:
    PawnFlagAudio* FlagAudio(PawnFlag flag);
    void OnStatusFlagChanged(PawnFlag flag, bool value);
    int PlayAtPawn(const AudioEventRef& sound, bool localOutput);
    int PlayFollowing(const AudioEventRef& sound, bool localOutput);
    void PlayUnplaced(const AudioEventRef& first, const AudioEventRef& second);
    // Through StatusLog when set, else the view's own log.
    void LogStatus(zarvo::LogLevel level, std::string_view format, const zarvo::LogArgs& args) const;
    engine::Animator* Animator() const;

    zarvo::ZarvoBehaviour& _host;
    const PawnViewState& _state;
    const PawnPart<IPlayerEffectsContainer>& _effectsContainer;
    const std::shared_ptr<app::ISoundPlayer>& _sounds;
    effects::JetpackEffect* const& _jetpack;
    const PawnWeaponViews& _weapons;
    PawnSeekers& _seekers;
    const std::shared_ptr<const zarvo::CustomColors>& _colours;
    const std::shared_ptr<const app::GameSettings>& _settings;
    std::map<PawnFlag, std::size_t> _flagEffectMap;
    bool _isDoubleDamage = false;
    bool _isTriggerHappy = false;
    bool _isShielded = false;
    bool _isSuperShielded = false;
    bool _isTargeted = false;
    bool _killstreakIsOn = false;
    bool _isInvisible = false;
    bool _isZombie = false;
    bool _isDowned = false;
    float _downedTime = 0.0f;
    bool _isJetpacking = false;
    bool _isCarryingBomb = false;
    bool _isFireCancel = false;
    float _killStreakBaseLifetime = 1.0f;
    float _previousReflectorChargeRatio = 0.0f;
    std::int32_t _bountyTargetID = -1;
    engine::Vector3 _bombModelOriginalPosition;
};

}  // namespace skyrend::presentation
