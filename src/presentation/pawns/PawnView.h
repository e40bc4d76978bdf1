#pragma once
// The on-screen body of one pawn: the pilot model drawn with an outline, its weapons, the effects
// container, the ground shadow and the world-space attachments that follow the pawn (name tag, health
// bar, fuel-cell counter, chat bubble; for the local player's pawn the fuel gauge, move ring and aim ring).
// The pawn facade loads it, parents it under itself and cross-links the view's context to its own, so the
// view hears the same per-pawn signals; the facade also calls the IPawnView operations directly.
//
// The view decides what is shown in each state (Show) and runs what a state changes across its parts (a
// death, a spawn, the flags that hide the pawn or its widgets), and every frame casts the enemy's view line
// and writes the outline. Its parts own the rest, each driven by the view's lifecycle: Status, Weapons,
// Widgets, Death (hurt, death and blood), Seekers, the ground shadow and the jet trail. Each part is given,
// at construction, the view's state (PawnViewState) and the collaborators it uses, and knows nothing else of
// the view. Every part and collaborator may be missing; a missing one skips only its own step. Main thread
// only; nothing is allocated per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/Material.h"
#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CustomColors.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/JetTrailAttachment.h"
#include "presentation/pawns/NameTag.h"
#include "presentation/pawns/PawnAnimator.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnDeathSequence.h"
#include "presentation/pawns/PawnGroundShadow.h"
#include "presentation/pawns/PawnJetTrail.h"
#include "presentation/pawns/PawnSeekers.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnStatusAudio.h"
#include "presentation/pawns/PawnStatusEffects.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PawnViewState.h"
#include "presentation/pawns/PawnWeaponViews.h"
#include "presentation/pawns/PawnWidgets.h"

namespace skyrend::app {
class GameSettings;
}
namespace skyrend::effects {
class AE_BurstParticles;
class JetpackEffect;
}  // namespace skyrend::effects

namespace skyrend::presentation {

class PawnView : public zarvo::ZarvoBehaviour,
                 public IPawnView,
                 public IStencilable,
                 public zarvo::IPullInject,
                 public zarvo::IInitialize,
                 public zarvo::ITickable,
                 public zarvo::ILateTickable,
                 public zarvo::IDisposable {
public:
    static constexpr float GroundInclineRayCastInterval = PawnGroundShadow::RayCastInterval;
    static constexpr float MaxGroundInclineRayCastDistance = PawnGroundShadow::MaxRayCastDistance;
    static constexpr float ViewDirectionRayCastInterval = 0.1f;
    static constexpr float MaxViewDirectionRayCastDistance = 100.0f;
    static constexpr int BlackoutStencilReference = presentation::BlackoutStencilReference;

    // ---- designer references (set by the pilot's template) ----
    // The main renderer of the pilot model.
    engine::Renderer* Renderer = nullptr;
    // Parent of the world-space attachments; none: the view's own transform.
    engine::Transform* _uiContainer = nullptr;
    // The dust of the feet, called by the body's run clip: on from each spawn (ghosted too) to death.
    engine::ObjectRef<effects::AE_BurstParticles> _footstepEffect;

    // ---- collaborators (set by the container or the installer; any may be absent) ----
    std::shared_ptr<IPawnViewParts> Parts;
    // The running match: its kind and mutator, and the arena's rays.
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<IActorAnimator> ActorAnimator;
    std::shared_ptr<const IPawnBones> PlayerBones;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<const app::GameSettings> GameSettings;
    std::shared_ptr<const PawnDisplaySettings> UserSettings;
    std::shared_ptr<IPresentationClock> Clock;
    std::shared_ptr<ActorSpawnedSignal> ActorSpawned;
    std::shared_ptr<ActorAngleChangedSignal> ActorAngleChanged;
    std::shared_ptr<ActorDiedSignal> ActorDied;
    std::shared_ptr<PawnFlagChangedSignal> PawnFlagChanged;
    // Seeds the view's random numbers (the view-line flicker, the blood decals' angles).
    std::uint32_t Seed = std::random_device{}();

    // ---- lifecycle ----
    // From the view's own context (cross-linked to the facade's): each collaborator the container has;
    // one it lacks keeps what the template set.
    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Tick() override;
    void LateTick() override;
    void Dispose() override;

    // ---- visibility ----
    void Show(bool show, bool justDied, bool ragdollActive);
    void Spawn();
    void OnActorSpawned(const bool& isGhosted, const bool& isLocalPlayer, const bool& isInitialSpawn);
    // The death across the parts: effects ended, weapons and shadow down, the body hidden or falling, the
    // widgets emptied.
    void OnActorDied(const ActorDeathInfo& deathInfo);
    void OnPlayerAngleChanged(const float& angle);
    void SetStencilInfo(int referenceValue, int compareFunction) override;
    void InitializePlayerVFXContainer();
    // A hit pushes the model off its place; it settles by halving every frame.
    void SetKnockback(game::Vector2D offset) { Death.SetKnockback(offset); }

    // ---- weapons (PawnWeaponViews) ----
    PawnWeaponViews Weapons{_state, Status, Widgets, _effectsContainer, Match, ActorAnimator};

    // ---- status effects (PawnStatusEffects) ----
    // Where the view's sounds play (the status, hurt, death and seeker sounds); none: silent.
    std::shared_ptr<app::ISoundPlayer> Sounds;
    // Parts of the pilot's template; either may be missing.
    effects::JetpackEffect* JetpackEffect = nullptr;
    PawnStatusEffects Status{*this,   _state,  _effectsContainer, Sounds,      JetpackEffect,
                             Weapons, Seekers, CustomColors,      GameSettings};

    // ---- hurt, death and blood (PawnDeathSequence) ----
    PawnDeathSequence Death{
        *this,  _state, _effectsContainer, Sounds, JetpackEffect, Renderer, GameSettings, Clock, _rand,
        Status, Widgets};

    // ---- jet trail ----
    static constexpr float JetTrailScale = JetTrailAttachment::Scale;
    // Where the player's chosen trail comes from; none: the view keeps the jetpack effect its template set.
    std::shared_ptr<app::IVisualDataService> JetTrails;
    // What an arrived trail's jetpack effect is set up with; none: it is left as its template made it.
    std::shared_ptr<const JetpackEffectSetUp> JetpackSetUp;
    // The trail's copy hangs on the backpack, larger by JetTrailScale, and its jetpack effect is the view's.
    void OnJetTrailLoaded(engine::GameObject& copy);
    engine::GameObject* JetTrail() const { return _jetTrailPart.Object(); }

    // ---- seekers (PawnSeekers): XP coins and bounty tokens flying to the local pilot ----
    PawnSeekers Seekers{*this, _state, Clock, Sounds, Status, Weapons};

    // ---- IPawnView ----
    // Also cross-links the view's object context (when it has one) with the parent's and injects it, so
    // the view and its parts hear the pawn's own signals.
    void AttachTo(engine::Transform& parent) override;
    void InitializeLocalPlayerUI() override;
    void InitializePawnView(std::int32_t visualID, const std::string& ownerName, game::GameTeam team,
                            game::GameTeam localTeam, const engine::Transform* ownerTransform,
                            std::int32_t ownerID) override;
    void InitializePlayerData(std::int32_t visualID, std::int32_t playerID) override;
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam) override;
    void HidePlayerUI() override;
    void ShowPlayerUI() override;
    void SetHealth(std::int32_t health, std::int32_t maxHealth) override;
    void SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                    std::int32_t maxSuperShield) override;
    void UpdateFuel(float fraction) override;
    void PlayDodgeEffect(bool meleeDodge, game::Vector2D velocity) override;
    void DisableSecondary() override;
    void SetWeaponOffset(float offset) override;
    void CancelChargeEffects() override;
    void ShowMuzzleFlash(bool owned, bool primary) override;
    engine::RigidBody* JetpackDeathBody() const override;
    void EndJetpackDeath(game::Vector2D position) override;
    void SetChatMessage(const std::string& message, const engine::Color& colour) override;
    void ToggleTypingEffect(bool enabled) override;
    void SetKilledInfo(const online::KillInfo& killInfo) override;
    void PlayKillConfirmed() override;
    void PlayXPEffect(game::Vector2D victimPosition) override;
    void SetStuckAlert(bool stuck) override;
    void AssignJetTrail(std::int32_t jetTrailID) override;
    std::optional<HeldJetTrail> DetachJetTrail() override;
    // The trail keeps the size it had on the last view's backpack.
    void AttachJetTrail(const HeldJetTrail& trail) override;
    void SetWeaponOwner(game::PawnEntity* pawn) override;
    void ChangeWeaponSkin(const WeaponVisualRecord& visual) override;
    void UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming, bool firing,
                          float charge, float ammoFraction, float speed, float angle) override;
    std::optional<game::AABB2D> BodyBounds() const override { return DrawnRect(Renderer); }
    std::optional<game::AABB2D> BombBounds() const override { return Status.BombBounds(); }
    game::Vector2D GroundInclineCollisionNormal() const override { return _shadow.GroundNormal(); }
    float DistanceFromGround() const override { return _shadow.DistanceFromGround(); }
    engine::Renderer* MainRenderer() const override { return Renderer; }
    engine::Transform* BombTransform() const override { return Status.BombTransform(); }
    engine::Renderer* BombRenderer() const override { return Status.BombRenderer(); }
    engine::Event<>& PrimaryWeaponLoaded() override { return Weapons.PrimaryWeaponLoaded(); }
    engine::Event<>& SecondaryWeaponLoaded() override { return Weapons.SecondaryWeaponLoaded(); }

    // ---- state ----
    const PawnViewState& State() const { return _state; }
    bool IsVisible() const { return _state.Visible; }
    bool IsGhosted() const { return _state.Ghosted; }
    bool IsLocalPlayer() const { return _state.Local; }
    bool IsFriendlyToLocalPlayer() const { return _state.Friendly; }
    game::Vector2D KnockbackOffset() const { return Death.Knockback(); }
    IShadowProjector* Shadow() const { return _shadow.Projector(); }
    IPlayerEffectsContainer* EffectsContainer() const { return _effectsContainer.get(); }

protected:
    void OnDestroy() override;

private:
    JetTrailAttachment _jetTrailPart{JetTrails, JetpackSetUp, PlayerBones, JetpackEffect};

    double Now() const;
    // The match now; neutral outside one.
    online::MatchInfo MatchNow() const;
    engine::Animator* EffectsAnimator() const;
    engine::Transform& UiContainer();
    engine::Vector3 ParentPosition();
    void UpdateShadow();
    void OnPawnFlagChanged(const PawnFlag& flag, const bool& on);
    // The jet follows the jetpacking flag while shown, except the local pilot's (which follows its fuel)
    // outside the mutator that shows every jet, and a jetpack death's.
    void ShowJetpacking(bool jetpacking);
    void Listen(bool add);

    PawnViewState _state;
    PawnPart<IPlayerEffectsContainer> _effectsContainer;
    std::mt19937 _rand;

public:
    // ---- world-space widgets (PawnWidgets) ----
    PawnWidgets Widgets{_state, Status, Parts, UserSettings, CustomColors, _effectsContainer};

private:
    PawnGroundShadow _shadow;
    engine::Vector3 _playerPreviousViewDirectionPosition;
    double _lastViewDirectionCastTime = 0.0;
    float _viewDirectionDistance = MaxViewDirectionRayCastDistance;
    bool _listening = false;
    engine::MaterialPropertyBlock _propertyBlock;
};

}  // namespace skyrend::presentation
