/*
 * Draws one pawn by passing the facade's calls and the pawn's signals on to its parts: widgets,
 * status effects, weapons, death, seekers, shadow and jet trail. The parts work from what the view
 * records in _state, so most methods write the state first and tell the parts afterwards. Show is
 * the one place where visibility changes are spread to all of them; spawn, death, teleporting and
 * zombie changes go through it. Each frame Tick settles movement and shadow, then LateTick works
 * out the outline and writes it to the renderer. The facade attaches the view, which injects it,
 * before the set-up calls.
 */
#include "presentation/pawns/PawnView.h"

#include <algorithm>
#include <cmath>

#include "app/content/GameSettings.h"
#include "app/content/IVisualDataService.h"
#include "effects/AE_BurstParticles.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/signals/FireIfBound.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/IGameMode.h"
#include "presentation/pawns/PullIfBound.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {

namespace {

// The effects animator's parameters the view sets itself, hashed once.
struct EffectParams {
    int Zombie = engine::Animator::StringToHash("Zombie");
    int Local = engine::Animator::StringToHash("Local");
    int Enemy = engine::Animator::StringToHash("Enemy");
    // The effects container draws the ghost while this is on.
    int Ghosted = engine::Animator::StringToHash("Ghosted");
    int Dodge = engine::Animator::StringToHash("Dodge");
    int MeleeDodge = engine::Animator::StringToHash("MeleeDodge");
    int StuckAlert = engine::Animator::StringToHash("StuckAlert");
    // Reset on every hide, so that none fires on the next appearance.
    int HiddenTriggers[7] = {
        engine::Animator::StringToHash("HitShield"), engine::Animator::StringToHash("MeleeDodge"),
        engine::Animator::StringToHash("Dodge"),     engine::Animator::StringToHash("Hit"),
        engine::Animator::StringToHash("HitMelee"),  engine::Animator::StringToHash("HitOther"),
        engine::Animator::StringToHash("HitOwner")};

    // The hashes are computed on the first call and shared by all views after that.
    static const EffectParams& Get() {
        static const EffectParams params;
        return params;
    }
};

// 180 divided by pi. Multiplying by it turns radians into degrees and dividing does the reverse;
// both are used below.
constexpr float DegreesPerRadian = 57.29577951308232f;

float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

engine::Color WithAlpha(const engine::Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

}  // namespace

double PawnView::Now() const {
    return ScaledTimeOf(Clock.get());
}

// Without a match a default MatchInfo is returned, so callers can ask for the mode or the mutator
// without testing the pointer.
online::MatchInfo PawnView::MatchNow() const {
    return Match ? Match->Match() : online::MatchInfo{};
}

engine::Animator* PawnView::EffectsAnimator() const {
    return _effectsContainer ? _effectsContainer->EffectsAnimator() : nullptr;
}

// Widgets hang directly on the view when it has no container of its own for them.
engine::Transform& PawnView::UiContainer() {
    return _uiContainer != nullptr ? *_uiContainer : Transform();
}

// The pawn's position without the knockback, which LateTick applies to the view's own local
// position.
engine::Vector3 PawnView::ParentPosition() {
    engine::Transform* parent = Transform().GetParent();
    return parent != nullptr ? parent->GetPosition() : Transform().GetPosition();
}

// ---- lifecycle ----

void PawnView::PullInject(zarvo::IContainer& c) {
    PullIfBound(c, Parts);
    PullIfBound(c, Match);
    PullIfBound(c, ActorAnimator);
    // Bones given directly are kept; otherwise the context makes them.
    if (!PlayerBones) PullIfBound(c, PlayerBones);
    PullIfBound(c, CustomColors);
    PullIfBound(c, GameSettings);
    PullIfBound(c, UserSettings);
    PullIfBound(c, Clock);
    PullIfBound(c, ActorSpawned);
    PullIfBound(c, ActorAngleChanged);
    PullIfBound(c, ActorDied);
    PullIfBound(c, PawnFlagChanged);
    PullIfBound(c, JetTrails);
    PullIfBound(c, JetpackSetUp);
    PullIfBound(c, Sounds);
    Widgets.Pull(c);
    Status.Pull(c);
    Weapons.Pull(c);
    Death.Pull(c);
    Seekers.Pull(c);
}

void PawnView::Initialize() {
    _rand.seed(Seed);
    Status.Initialize();
    Weapons.Initialize();
    Death.Initialize(UserSettings.get());
    // Hooked only after the parts have read their data, so that no signal reaches a part that is
    // not set up.
    Listen(true);
    // Until OnActorSpawned says otherwise the view counts as a ghost: Show leaves the renderer off
    // and the jet stays dark.
    _state.Ghosted = true;
}

void PawnView::Listen(bool add) {
    // A repeated call with the same value returns here, so no handler is hooked twice and Dispose
    // may unhook a view that was never listening.
    if (add == _listening) return;
    _listening = add;
    zarvo::ListenIfBound(ActorSpawned, {this, &PawnView::OnActorSpawned}, add);
    zarvo::ListenIfBound(ActorAngleChanged, {this, &PawnView::OnPlayerAngleChanged}, add);
    zarvo::ListenIfBound(PawnFlagChanged, {this, &PawnView::OnPawnFlagChanged}, add);
    Widgets.Listen(add);
    Status.Listen(add);
    Weapons.Listen(add);
    zarvo::ListenIfBound(ActorDied, {this, &PawnView::OnActorDied}, add);
    Death.Listen(add);
}

void PawnView::OnDestroy() {
    // A view destroyed without being disposed still gives its trail back; a trail arriving later finds
    // the view gone.
    _jetTrailPart.Close();
    ZarvoBehaviour::OnDestroy();
}

void PawnView::Dispose() {
    // Must come first: unhooking needs the signal pointers that are reset further down, and a
    // signal arriving midway would reach parts already taken apart.
    Listen(false);
    Death.Dispose();
    Status.EndKillStreakMusic();
    Status.StopFlagSounds();
    _jetTrailPart.Release();
    Seekers.Dispose();
    Widgets.Dispose();
    _shadow.Clear();
    // Status holds this field by reference, so from here on it sees the container as absent and
    // skips its steps.
    _effectsContainer.reset();
    Weapons.Dispose();
    ActorSpawned.reset();
    ActorAngleChanged.reset();
    ActorDied.reset();
    PawnFlagChanged.reset();
    Status.AutoAimTargetChanged.reset();
}

void PawnView::OnPawnFlagChanged(const PawnFlag& flag, const bool& on) {
    if (flag == PawnFlag::WeaponHoldingFire || flag == PawnFlag::WeaponOverheating)
        Weapons.OnWeaponFlagChanged(flag, on);
    // Runs before the switch, because the cases below rely on the new value: Show, for one, reads
    // Status.IsZombie() to set the animator.
    Status.OnPawnFlagChanged(flag, on);
    switch (flag) {
        case PawnFlag::Jetpacking:
            ShowJetpacking(on);
            break;
        case PawnFlag::IsTeleporting:
            Show(!on, false, false);
            break;
        case PawnFlag::IsZombie:
            // Visibility stays as it is; Show is called again for its side effect of writing the
            // Zombie parameter. It also resets any knockback in progress.
            Show(_state.Visible, false, false);
            break;
        case PawnFlag::IsDowned:
            Widgets.RefreshHealthBarVisibility();
            break;
        case PawnFlag::IsInvisible:
            Widgets.RefreshAliasVisibility();
            break;
        default:
            break;
    }
}

void PawnView::ShowJetpacking(bool jetpacking) {
    if (JetpackEffect == nullptr || Death.JetpackDeathJetShown()) return;
    // Outside the Fueled mutator the flag does not switch the local pilot's jet. UpdateFuel does
    // that, and it also looks at the fuel left.
    if (_state.Local && MatchNow().Mutator() != game::MutatorType::Fueled) return;
    JetpackEffect->Display(jetpacking && _state.Visible && !_state.Ghosted, false, _state.Friendly);
}

// ---- visibility ----

void PawnView::Show(bool show, bool justDied, bool ragdollActive) {
    // Written before the parts are told, since Status reads this state by reference.
    _state.Visible = show;
    Death.SetKnockback({});
    Status.OnShown(show);
    // A ghost is drawn by the effects container and not by this renderer. A pawn that dies with a
    // ragdoll is hidden with show false and ragdollActive true, and the renderer stays on for the
    // body.
    if (Renderer != nullptr) Renderer->SetEnabled(!_state.Ghosted && (show || ragdollActive));
    Weapons.OnShown(show);
    Widgets.OnShown(show);
    // Switching the jet off is followed by a clear, so that no exhaust already emitted hangs where
    // the pawn vanished. Showing the pawn does not light the jet again; the next flag or fuel
    // update does.
    if (!show && JetpackEffect != nullptr) {
        JetpackEffect->Display(false, _state.Local, _state.Friendly);
        JetpackEffect->ClearJetPack();
    }
    _shadow.SetActive(show);
    if (_effectsContainer) {
        engine::Animator* animator = _effectsContainer->EffectsAnimator();
        const EffectParams& p = EffectParams::Get();
        if (animator != nullptr) {
            if (!show)
                for (int trigger : p.HiddenTriggers) animator->ResetTrigger(trigger);
            animator->SetBool(p.Zombie, Status.IsZombie());
            animator->SetBool(p.Ghosted, _state.Ghosted);
        }
        _effectsContainer->Show(show);
        // After a death the animator keeps running to play the death-time effects.
        if (!justDied && animator != nullptr) animator->SetEnabled(show);
    }
}

void PawnView::OnActorSpawned(const bool& isGhosted, const bool&, const bool& isInitialSpawn) {
    Death.EndOnSpawn(isInitialSpawn);
    // Set between the two calls on purpose: the previous life is wound up first, and Spawn then
    // reads the new value in Show and in Status.OnSpawned.
    _state.Ghosted = isGhosted;
    Spawn();
}

void PawnView::OnActorDied(const ActorDeathInfo& deathInfo) {
    // The result tells whether a ragdoll takes over, and Show needs it below to keep the body
    // drawn.
    const bool ragdollActive = Death.BeginDeath(deathInfo);
    if (effects::AE_BurstParticles* footstep = _footstepEffect.Get()) footstep->SetEnabled(false);
    Status.EndOnDeath();
    if (deathInfo.IsTeleported) Death.PlayEnterPortalEffect();
    Weapons.EndOnDeath();
    Death.PlayJetpackDeathSounds(deathInfo);
    if (JetpackEffect != nullptr) JetpackEffect->ClearJetPack();
    if (IShadowProjector* shadow = _shadow.Projector()) shadow->SetActive(false);
    Status.StopKillStreakGlow();
    Show(false, true, ragdollActive);
    // LateTick hides the view direction only while the pawn is visible, which it no longer is
    // after Show, so it is hidden here.
    if (_effectsContainer) _effectsContainer->HideViewDirection();
    // Comes after Show, which resets the knockback; the other way round, a knockback set by the
    // fall would be lost.
    Death.Fall(deathInfo);
    Widgets.EndOnDeath();
}

void PawnView::Spawn() {
    if (effects::AE_BurstParticles* footstep = _footstepEffect.Get()) footstep->SetEnabled(true);
    // Enables the effects animator, so it has to precede Status.OnSpawned, which plays the ghost's
    // spawn effect through that animator.
    Show(true, false, false);
    Widgets.RefreshAliasVisibility();
    Status.OnSpawned(_state.Ghosted);
    if (!_state.Ghosted) _shadow.SetActive(true);
}

void PawnView::OnPlayerAngleChanged(const float& angle) {
    _state.Angle = angle;
    Widgets.OnAngleChanged(angle);
}

void PawnView::SetStencilInfo(int referenceValue, int compareFunction) {
    if (Renderer == nullptr) return;
    // Through the one property block of the view: the shared material is never copied.
    Renderer->GetPropertyBlock(_propertyBlock);
    // The block was read back from the renderer first, so values written elsewhere, such as
    // LateTick's outline, survive this change.
    _propertyBlock.SetInt(ShaderIDs::StencilRefValue, referenceValue);
    _propertyBlock.SetInt(ShaderIDs::StencilCompareFunction, compareFunction);
    Renderer->SetPropertyBlock(_propertyBlock);
}

void PawnView::InitializePlayerVFXContainer() {
    // Both InitializeLocalPlayerUI and InitializePawnView come here, and the first call builds the
    // container. After Dispose has dropped it, a new call builds another.
    if (_effectsContainer || !Parts) return;
    // The container goes beside the body, under the renderer's parent, or on the view itself when
    // there is no renderer or it has no parent.
    engine::Transform* parent = Renderer != nullptr ? Renderer->GetTransform().GetParent() : nullptr;
    _effectsContainer = Parts->CreateEffectsContainer(parent != nullptr ? *parent : Transform());
    if (const std::optional<engine::Color> c = Widgets.CrosshairPaletteEntry(); c && _effectsContainer)
        _effectsContainer->SetTargetCrosshairTint({c->r, c->g, c->b, 0.5f});
    // Under the backpack bone of the view's own rig, so it goes with the view's object; one per view, also
    // when the container is built again after a dispose.
    const engine::Prefab* pack = _effectsContainer ? _effectsContainer->BombBackpackTemplate() : nullptr;
    engine::Transform* bone = PlayerBones ? PlayerBones->Backpack() : nullptr;
    Status.MakeBombBackpack(pack, bone);
}

void PawnView::ToggleTypingEffect(bool enabled) {
    Widgets.ToggleTypingEffect(enabled);
}

void PawnView::SetChatMessage(const std::string& message, const engine::Color& colour) {
    Widgets.SetChatMessage(message, colour);
}

// ---- set-up by the facade ----

void PawnView::AttachTo(engine::Transform& parent) {
    // The order matters: the parent leads to the facade's context, the link opens that context to
    // the view's own, and only then does the injection pull the signals and services. Without a
    // context the view is attached but not injected.
    Transform().SetParent(&parent, false);
    auto* context = GetGameObject().GetComponent<zarvo::GameObjectContext>();
    if (context == nullptr) return;
    if (auto* facadeContext = parent.GetGameObject().GetComponent<zarvo::GameObjectContext>())
        context->CreateCrossLink(*facadeContext);
    context->ManualInject();
}

void PawnView::InitializeLocalPlayerUI() {
    // Set before anything is made, as later steps depend on it: the footsteps, the jet and the
    // choice of friendly or enemy look.
    _state.Local = true;
    Widgets.MakeLocalPlayerWidgets(UiContainer());
    InitializePlayerVFXContainer();
    if (engine::Animator* animator = EffectsAnimator()) {
        animator->SetBool(EffectParams::Get().Local, true);
        // Stays off until InitializePlayerData or a Show(true) turns it on.
        animator->SetEnabled(false);
    }
    Seekers.MakeForLocalPilot();
    if (_effectsContainer) _effectsContainer->MarkObjectiveArrowLocal();
}

void PawnView::InitializePawnView(std::int32_t, const std::string& ownerName, game::GameTeam, game::GameTeam,
                                  const engine::Transform*, std::int32_t ownerID) {
    Widgets.MakeOwnerWidgets(ownerName, Transform(), UiContainer());
    InitializePlayerVFXContainer();
    // InitializePlayerData writes the same field with the player's id, so the later of the two
    // calls decides.
    _state.Owner = ownerID;
}

void PawnView::InitializePlayerData(std::int32_t visualID, std::int32_t playerID) {
    if (Parts) _shadow.Make(*Parts, Transform());
    Death.InitializePlayerData(visualID, Parts.get());
    // The footsteps receive Local by value here, so for the local pilot InitializeLocalPlayerUI
    // has to run earlier.
    if (effects::AE_BurstParticles* footstep = _footstepEffect.Get())
        footstep->Initialize(Sounds, _state.Local);
    _state.Owner = playerID;
    if (Renderer != nullptr) Renderer->SetEnabled(true);
    _state.Visible = true;
    if (engine::Animator* animator = EffectsAnimator()) animator->SetEnabled(true);
    Widgets.MakePlayerDataWidgets(UiContainer());
}

void PawnView::SetTeamColor(game::GameTeam team, game::GameTeam localTeam) {
    _state.Team = team;
    _state.LocalTeam = localTeam;
    // Spectating: the local client has neither a player nor a local pawn.
    _state.LocalSpectating = Match && Match->LocalPlayer() == nullptr && Match->LocalPawnFacade() == nullptr;
    const online::MatchInfo match = MatchNow();
    _state.Survival = match.IsSurvival;
    // A spectator has no side of his own, so Team1 takes the friendly look: watching a match, he
    // sees a Team1 pawn as friendly and a Team2 pawn as an enemy. The local pilot's own pawn is
    // friendly whatever the teams say.
    _state.Friendly =
        _state.Local || game::GameTeamExtensions::Compare(team, localTeam) ||
        (_state.LocalSpectating && game::GameTeamExtensions::Compare(team, game::GameTeam::Team1));
    const bool blackoutEnemy = !_state.Friendly && match.Mutator() == game::MutatorType::Blackout;
    if (blackoutEnemy) {
        // Under Blackout enemies are drawn only where the stencil test passes.
        constexpr int equal = static_cast<int>(CompareFunction::Equal);
        SetStencilInfo(BlackoutStencilReference, equal);
        if (_effectsContainer) _effectsContainer->SetStencilInfo(BlackoutStencilReference, equal);
    }
    // From here on the parts are refreshed, after all the team fields above have been written.
    Widgets.SetTeamColor(blackoutEnemy);
    if (engine::Animator* animator = EffectsAnimator())
        animator->SetBool(EffectParams::Get().Enemy, !_state.Friendly);
    Weapons.SetTrailFriendly(_state.Friendly);
    Widgets.RefreshAliasVisibility();
}

// Tests the field and not UiContainer(), whose fallback is the view itself: switching that off
// would hide the whole pawn.
void PawnView::HidePlayerUI() {
    if (_uiContainer != nullptr) _uiContainer->GetGameObject().SetActive(false);
}

void PawnView::ShowPlayerUI() {
    if (_uiContainer != nullptr) _uiContainer->GetGameObject().SetActive(true);
}

// ---- operations driven by the facade ----

void PawnView::SetHealth(std::int32_t health, std::int32_t maxHealth) {
    // Death is told of the health even when the pawn has no health bar.
    Death.OnHealthSet(health, _shadow.DistanceFromGround());
    if (IHealthBarMeter* bar = Widgets.HealthBar()) bar->SetHealth(health, maxHealth);
}

void PawnView::SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                          std::int32_t maxSuperShield) {
    if (IHealthBarMeter* bar = Widgets.HealthBar())
        bar->SetShields(shield, maxShield, superShield, maxSuperShield);
}

void PawnView::UpdateFuel(float fraction) {
    // With a fraction of 0 the jet goes out even though the jetpack flag is still set. The gauge
    // below is updated in either case, also while the death jet is showing.
    if (JetpackEffect != nullptr && !Death.JetpackDeathJetShown())
        JetpackEffect->Display(Status.IsJetpacking() && _state.Visible && !_state.Ghosted && fraction > 0.0f,
                               _state.Local, _state.Friendly);
    Widgets.UpdateFuel(fraction);
}

void PawnView::PlayDodgeEffect(bool meleeDodge, game::Vector2D velocity) {
    if (JetpackEffect != nullptr) JetpackEffect->PlayDodgeEffect(_state.Local, meleeDodge);
    if (!_effectsContainer) return;
    // The angle is in degrees counter-clockwise from the x axis, so a velocity of (0, 5) gives 90.
    // The aim angle differs: it starts at straight up and runs clockwise. The direction is set
    // before the trigger so that the effect starts facing the right way.
    _effectsContainer->SetMoveDirection(std::atan2(velocity.Y, velocity.X) * DegreesPerRadian);
    if (engine::Animator* animator = _effectsContainer->EffectsAnimator())
        animator->SetTrigger(meleeDodge ? EffectParams::Get().MeleeDodge : EffectParams::Get().Dodge);
}

void PawnView::DisableSecondary() {
    Weapons.DisableSecondary();
}

void PawnView::SetWeaponOffset(float offset) {
    if (IAimRing* ring = Widgets.AimRing()) ring->SetWeaponOffset(offset);
}

void PawnView::CancelChargeEffects() {
    Weapons.CancelChargeEffects();
}

void PawnView::ShowMuzzleFlash(bool owned, bool primary) {
    Weapons.ShowMuzzleFlash(owned, primary, Now());
}

void PawnView::SetStuckAlert(bool stuck) {
    if (engine::Animator* animator = EffectsAnimator())
        animator->SetBool(EffectParams::Get().StuckAlert, stuck);
}

void PawnView::SetKilledInfo(const online::KillInfo& killInfo) {
    Death.SetKilledInfo(killInfo);
    Status.EndKillStreakMusic();
}

void PawnView::PlayKillConfirmed() {
    Death.PlayKillConfirmed();
}

engine::RigidBody* PawnView::JetpackDeathBody() const {
    return Death.JetpackDeathBody();
}

void PawnView::EndJetpackDeath(game::Vector2D position) {
    Death.EndJetpackDeath(position);
}

void PawnView::PlayXPEffect(game::Vector2D victimPosition) {
    Seekers.PlayXPEffect(victimPosition);
}

void PawnView::AssignJetTrail(std::int32_t jetTrailID) {
    // A view carries one trail for its life: a later choice does not replace the loaded or loading one.
    if (!_jetTrailPart.Assign(jetTrailID)) LogError("{0} no jet trail data found!", jetTrailID);
}

void PawnView::OnJetTrailLoaded(engine::GameObject& copy) {
    _jetTrailPart.Hang(copy);
}

std::optional<HeldJetTrail> PawnView::DetachJetTrail() {
    return _jetTrailPart.Detach();
}

void PawnView::AttachJetTrail(const HeldJetTrail& trail) {
    _jetTrailPart.Attach(trail);
}

void PawnView::SetWeaponOwner(game::PawnEntity* pawn) {
    Weapons.SetWeaponOwner(pawn);
}

void PawnView::ChangeWeaponSkin(const WeaponVisualRecord& visual) {
    Weapons.ChangeWeaponSkin(visual);
}

void PawnView::UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming, bool firing,
                                float charge, float ammoFraction, float /*speed*/, float angle) {
    Weapons.UpdateTrajectory(weapon, start, aiming, firing, charge, ammoFraction, angle);
}

// ---- per frame ----

void PawnView::Tick() {
    // LastSeenAt keeps the last place where the pawn was shown, because it is not updated while
    // hidden. The knockback settles here, before LateTick applies it in the same frame.
    if (_state.Visible) {
        _state.LastSeenAt = Transform().GetPosition();
        Weapons.Tick(Now());
        Death.SettleKnockback();
    }
    // Also runs for a hidden pawn, since a ragdoll may still be lying there.
    UpdateShadow();
}

void PawnView::UpdateShadow() {
    // Uses the parent's position so that the shadow does not shake with the knockback.
    _shadow.Tick({_state.Visible, Death._ragdoll, Death.RagdollIsDespawning(), Death.HidesShadowsOnDeath(),
                  ParentPosition(), Now()},
                 Match ? &Match->Arena() : nullptr);
}

void PawnView::LateTick() {
    const float dt = engine::Time::DeltaTime();
    // The trail never turns with the pawn.
    if (JetpackEffect != nullptr) JetpackEffect->GetTransform().SetRotation(engine::Quaternion::Identity());
    // Colour and width start from the plain outline, are altered by the cases below and are
    // written once at the end. A hidden or invisible pawn skips those cases, and without game
    // settings the width is 0.
    engine::Color colour = CustomColors ? CustomColors->OwnOutline() : engine::Color::White();
    float width = GameSettings ? GameSettings->PlayerSettings().OutlineWidth() : 0.0f;
    if (_state.Visible && !Status.IsInvisible()) {
        // A local pawn does not enter the enemy branch, so the view direction is shown for enemies
        // alone.
        if (_state.Local) {
            if (Status.IsZombie() && CustomColors) colour = WithAlpha(CustomColors->YellowName(), 0.5f);
        } else if (!_state.Friendly && _effectsContainer) {
            const online::MatchInfo match = MatchNow();
            const bool pve = match.HasGameMode && match.IsPvE;
            if (_state.Ghosted) {
                _effectsContainer->HideViewDirection();
            } else if (Weapons.IsHoldingFire() && pve) {
                // The pulse advances only in frames where an enemy holds fire in a
                // player-versus-environment match.
                const float pulse = Weapons.AdvanceChargePulse(dt);
                if (CustomColors) colour = CustomColors->TargetedOutline();
                const engine::Vector3 position = ParentPosition();
                const double now = Now();
                // Limits the ray casts: the pawn must have moved more than 0.1 since the last
                // cast, and the interval must have passed too. In between, the stored distance is
                // drawn at the current aim angle.
                if (SquaredDistance(position, _playerPreviousViewDirectionPosition) > 0.01f &&
                    now > _lastViewDirectionCastTime + ViewDirectionRayCastInterval) {
                    _playerPreviousViewDirectionPosition = position;
                    _lastViewDirectionCastTime = now;
                    // (0, 100) turned clockwise by the aim angle.
                    const float radians = _state.Angle / DegreesPerRadian;
                    // An angle of 0 points straight up. At 90 the sine is 1 and the cosine about
                    // 0, so the end lies at full distance to the right.
                    const game::Vector2D end{
                        position.x + MaxViewDirectionRayCastDistance * std::sin(radians),
                        position.y + MaxViewDirectionRayCastDistance * std::cos(radians)};
                    game::RayHit2D hit;
                    // A ray that hits nothing leaves the line at its full length.
                    _viewDirectionDistance = Match->Arena().Raycast({position.x, position.y}, end, -1, hit)
                                                 ? hit.Distance
                                                 : MaxViewDirectionRayCastDistance;
                }
                // Lies between 0.1 and 0.3 and is drawn anew each frame: a random 0.5 gives 0.2.
                const float flicker = 0.1f + 0.2f * std::uniform_real_distribution<float>(0.0f, 1.0f)(_rand);
                _effectsContainer->ShowViewDirection(_viewDirectionDistance, _state.Angle, flicker);
                // A pulse of 0.25 leaves the width as it was, and 0.5 doubles it.
                width *= pulse * 4.0f;
            } else {
                _effectsContainer->HideViewDirection();
            }
        }
        // Applies to friend and enemy alike and builds on the cases above: a firing enemy with a
        // pulse of 0.5 that is also downed gets 2 times 3, six times the base width. The blink
        // then replaces whatever alpha was chosen before, and its clock stands still while the
        // pawn is hidden or invisible.
        if (Status.IsDowned()) {
            if (CustomColors) colour = WithAlpha(CustomColors->YellowName(), colour.a);
            width *= 3.0f;
            colour.a = Status.AdvanceDownedBlink(dt);
        }
    }
    // Comes last so that the fade of a death works on the final colour.
    colour = Death.FadeOutline(colour);
    if (Renderer != nullptr) {
        // Read back before writing, so that the stencil values from SetStencilInfo are kept.
        Renderer->GetPropertyBlock(_propertyBlock);
        if (_effectsContainer) _propertyBlock.SetColor(ShaderIDs::Color, _effectsContainer->BatchColor());
        _propertyBlock.SetColor(ShaderIDs::OutlineColor, colour);
        _propertyBlock.SetFloat(ShaderIDs::OutlineWidth, width);
        Renderer->SetPropertyBlock(_propertyBlock);
    }
    // Called every frame, also for a hidden pawn, since the bomb moves between back and hand as
    // the weapon fires or is switched.
    Status.PlaceCarriedBomb(PlayerBones ? PlayerBones->Prop1() : nullptr, !Weapons.IsPrimaryEquipped(),
                            Weapons.IsFiring());
    // The offset replaces the local position instead of being added to it, so it cannot build up
    // over frames, and a knockback of zero puts the view back on its parent.
    const game::Vector2D knockback = Death.Knockback();
    Transform().SetLocalPosition({knockback.X, knockback.Y, 0.0f});
    Death.LateTick(Now());
}

}  // namespace skyrend::presentation
