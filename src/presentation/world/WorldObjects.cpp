/*
 * Drives the small behaviours of the match world. The cloak ring follows its entity's spawn,
 * snapshots and despawn, and is recoloured when the local player's team changes. The airstrike
 * voice listens to a signal between Initialize and Dispose and picks one of three clips.
 * Detachable pieces are moved by ProjectilePieces, which sends them off when the facade explodes
 * and fetches them when the view is enabled; the base class reparents first and then lets each
 * kind do its own part.
 */
#include "presentation/world/WorldObjects.h"

#include <typeinfo>
#include <utility>

#include "app/audio/AudioEvent.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/CustomColors.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "rendering/RevealTrigger.h"

namespace skyrend::presentation {

// ---- cloak ring ----

void CloakRingFacade::PullInject(zarvo::IContainer& container) {
    ClientService = container.Get<online::ISkyrendClientService>();
    CustomColors = container.Get<zarvo::CustomColors>();
    VireoService = container.Get<vireo::IVireoService>();
}

bool CloakRingFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::CloakRingEntity);
}

// An entity of another type leaves _entity null, and the spawn and colour steps then return
// without doing anything.
void CloakRingFacade::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = dynamic_cast<game::CloakRingEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

void CloakRingFacade::OnDestroy() {
    // A despawn has already cleared _entity, so this runs only for a ring destroyed while its
    // entity is still bound.
    if (_entity != nullptr) vireo::UnregisterFacadeWhileAlive(VireoService.get(), _entityReference);
    _entity = nullptr;
    _entityReference = {};
    ZarvoBehaviour::OnDestroy();
}

game::PlayerEntity* CloakRingFacade::LocalPlayer() const {
    // Without an entity there is no way to the match, so the answer is null, the same as for a
    // spectator.
    game::SkyrendGameCore* core = _entity != nullptr ? _entity->GameInstance() : nullptr;
    return core != nullptr ? core->LocalPlayer() : nullptr;
}

void CloakRingFacade::ColourFromOwner() {
    if (_entity == nullptr) return;
    game::PlayerEntity* owner = _entity->Owner();
    game::PlayerEntity* local = LocalPlayer();
    // A missing owner or local player counts as team None. The last argument tests the owner for
    // null first, because two nulls would otherwise compare equal and make an ownerless ring the
    // spectator's own.
    SetTeamColor(owner != nullptr ? owner->Team : game::GameTeam::None,
                 local != nullptr ? local->Team : game::GameTeam::None, owner != nullptr && owner == local);
}

void CloakRingFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // Only x and y come from the entity; the depth set in the scene stays.
    engine::Vector3 at = Transform().GetPosition();
    at.x = _entity->Position().X;
    at.y = _entity->Position().Y;
    Transform().SetPosition(at);
    if (RevealTrigger* reveal = _revealTrigger.Get()) {
        // The cover spans the ring's reach, the reach a viewer must be inside to see through it.
        const float reach = _entity->CollisionRadius;
        // A collision radius of 3 gives a trigger radius of 3 and a cover scaled to 3 by 3, with
        // its z scale left at 1.
        reveal->_triggerRadius = reach;
        if (engine::Renderer* cover = reveal->_meshToHide)
            cover->GetTransform().SetLocalScale({reach, reach, 1.0f});
    }
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Spawn");
    const game::PlayerEntity* local = LocalPlayer();
    // Remembered so that OnSnapshotReceived recolours on a change only. An empty value means no
    // local player, which differs from a player on team None.
    _localPlayerTeam = local != nullptr ? std::optional(local->Team) : std::nullopt;
    ColourFromOwner();
}

void CloakRingFacade::SetTeamColor(game::GameTeam team, game::GameTeam localTeam, bool ownedByLocalPlayer) {
    const bool spectating = LocalPlayer() == nullptr;
    // A spectator has no side of their own, so rings of Team1 are shown to them as friendly and
    // the others as enemy.
    _isFriendlyToLocalPlayer = game::GameTeamExtensions::Compare(team, localTeam) || ownedByLocalPlayer ||
                               (spectating && game::GameTeamExtensions::Compare(team, game::GameTeam::Team1));
    if (engine::Renderer* renderer = _renderer.Get(); renderer != nullptr && CustomColors) {
        const engine::Color c =
            _isFriendlyToLocalPlayer ? CustomColors->FriendlyAlias().Text : CustomColors->EnemyAlias().Text;
        _propertyBlock.SetColor("_Color", {c.r, c.g, c.b, c.a});
        renderer->SetPropertyBlock(_propertyBlock);
    }
    if (RevealTrigger* reveal = _revealTrigger.Get()) {
        // Both the lasting flag and the present look are written, so a ring that turns from
        // friendly to enemy loses both.
        reveal->ForceTransparency = _isFriendlyToLocalPlayer;
        reveal->SetTransparencyNow(_isFriendlyToLocalPlayer);
    }
}

void CloakRingFacade::OnSnapshotReceived() {
    const game::PlayerEntity* local = LocalPlayer();
    const std::optional<game::GameTeam> team = local != nullptr ? std::optional(local->Team) : std::nullopt;
    // Covers a local player who appears or changes team after the ring spawned: the value goes
    // from empty to a team, or from one team to another, and the ring is tinted anew.
    if (team == _localPlayerTeam) return;
    _localPlayerTeam = team;
    ColourFromOwner();
}

void CloakRingFacade::OnEntityDespawned() {
    // Cleared before the animation, so a snapshot call during it finds no entity and
    // ColourFromOwner leaves the last tint in place.
    _entity = nullptr;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Despawn");
}

// ---- airstrike voice ----

void AirstrikeSounds::PullInject(zarvo::IContainer& container) {
    AirstrikeStarted = container.Get<online::AirstrikeStartedSignal>();
    AudioService = container.Get<app::ISoundPlayer>();
    ClientService = container.Get<online::ISkyrendClientService>();
}

void AirstrikeSounds::Initialize() {
    // A second call must not add the listener twice, and without the signal there is nothing to
    // listen to.
    if (!AirstrikeStarted || _listening) return;
    _listening = true;
    AirstrikeStarted->AddListener({this, &AirstrikeSounds::OnAirstrikeStarted});
}

void AirstrikeSounds::Dispose() {
    // The listener is matched by object and method, so this pair must stay the same as the one
    // added in Initialize.
    if (_listening) AirstrikeStarted->RemoveListener({this, &AirstrikeSounds::OnAirstrikeStarted});
    _listening = false;
    // Dispose may run twice, once by its owner and once from OnDestroy; the second run finds
    // _listening false. With the signal dropped, a later Initialize does nothing until PullInject
    // has run again.
    AirstrikeStarted.reset();
}

void AirstrikeSounds::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void AirstrikeSounds::OnAirstrikeStarted(game::PlayerEntity* const& caller) {
    if (!ClientService || caller == nullptr || !AudioService) return;
    game::SkyrendGameCore* core = ClientService->GameInstance();
    if (core == nullptr) return;
    const game::PlayerEntity* local = core->LocalPlayer();
    const bool own = local != nullptr && local == caller;
    // The plain clip serves both the caller's own strike and a viewer without a local player. For
    // anyone else it is replaced by the friendly or the enemy clip, according to the caller's
    // team.
    const AudioEventRef* voice = &_airstrikeInboundVO;
    if (!own && local != nullptr)
        voice = caller->CompareTeam(local) ? &_friendlyAirstrikeInboundVO : &_enemyAirstrikeInboundVO;
    if (*voice) AudioService->PlayAt(**voice, {0.0f, 0.0f, 0.0f}, own);
}

// ---- detachable pieces ----

void DetachableBase::Detach() {
    // The parent is changed before the piece's own step, so that step already works in world
    // space.
    GetTransform().SetParent(nullptr, true);
    DetachImplementation();
}

void DetachableBase::Attach(engine::Transform& parent) {
    // The parent is changed first here too: the local positions and scales the implementations set
    // are then relative to the new parent.
    GetTransform().SetParent(&parent, false);
    AttachImplementation(parent);
}

void DetachableGooFragment::DetachImplementation() {
    if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Stop(true);
}

void DetachableGooFragment::AttachImplementation(engine::Transform&) {
    GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Play();
}

namespace {

// Only reports the missing link; the methods that use the ribbon each test for null again and skip
// it.
void ReportMissingRibbon(const engine::ObjectRef<RibbonTrail>& ribbon) {
    if (ribbon.Get() != nullptr) return;
    if (zarvo::IZarvoLog* logger = zarvo::GlobalLogger::Get())
        logger->LogError("Ribbon Trail is not linked in the inspector", {});
}

}  // namespace

void DetachableRibbonTrail::Awake() {
    DetachableBase::Awake();
    ReportMissingRibbon(_ribbonTrail);
    // Taken at wake, before a detach can overwrite it with one; AttachImplementation restores this
    // value each time.
    if (RibbonTrail* ribbon = _ribbonTrail.Get()) _originalScale = ribbon->GetTransform().GetLocalScale();
}

void DetachableRibbonTrail::OnDestroy() {
    // A ribbon away from the piece has no parent, so destroying the piece's object would leave it
    // behind. One still below the piece goes with it and needs no call.
    if (RibbonTrail* ribbon = _ribbonTrail.Get();
        ribbon != nullptr && !ribbon->GetTransform().IsChildOf(GetTransform()))
        engine::Object::Destroy(ribbon->GetGameObject());
    DetachableBase::OnDestroy();
}

void DetachableRibbonTrail::DetachImplementation() {
    RibbonTrail* ribbon = _ribbonTrail.Get();
    if (ribbon == nullptr) return;
    engine::Transform& t = ribbon->GetTransform();
    t.SetParent(nullptr, true);
    // Keeping the world placement may have left a scale inherited from the old parents, so it is
    // set to one after the unparenting.
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    ribbon->GetGameObject().SetActive(false);
}

void DetachableRibbonTrail::AttachImplementation(engine::Transform&) {
    if (RibbonTrail* ribbon = _ribbonTrail.Get()) {
        ribbon->GetGameObject().SetActive(true);
        // Drops what the ribbon recorded on its last flight, so the old trail does not show again
        // on the new one.
        ribbon->Clear();
        engine::Transform& t = ribbon->GetTransform();
        t.SetParent(&GetTransform(), false);
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
        t.SetLocalRotation(engine::Quaternion::Identity());
        t.SetLocalScale(_originalScale);
    }
    GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void DetachableVenomProjectile::Awake() {
    DetachableBase::Awake();
    ReportMissingRibbon(_ribbonTrail);
}

void DetachableVenomProjectile::DetachImplementation() {
    if (RibbonTrail* ribbon = _ribbonTrail.Get()) ribbon->Clear();
}

void DetachableVenomProjectile::AttachImplementation(engine::Transform&) {
    GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

bool ProjectilePieces::IsAway(const DetachableBase& piece) const {
    // Only the direct parent counts: a piece nested one level deeper would be taken as away, so
    // bound pieces must be immediate children.
    return piece.GetTransform().GetParent() != &GetTransform();
}

void ProjectilePieces::Bind(ProjectileFacade& facade, std::vector<DetachableBase*> pieces) {
    // While the first facade lives, further calls are ignored, which keeps the listener and the
    // pieces from being added twice.
    if (_facade) return;
    _facade = &facade;
    facade.ProjectileFacadeExplodedEvent.AddListener({this, &ProjectilePieces::OnExploded});
    for (DetachableBase* piece : pieces) {
        if (piece != nullptr) _pieces.emplace_back(piece);
    }
}

void ProjectilePieces::OnEnable() {
    for (const engine::ObjectRef<DetachableBase>& ref : _pieces) {
        // Pieces already at home are skipped, so their attach step does not run again. Before Bind
        // the list is empty and enabling does nothing.
        if (DetachableBase* piece = ref.Get(); piece != nullptr && IsAway(*piece))
            piece->Attach(GetTransform());
    }
}

void ProjectilePieces::OnExploded(ProjectileFacade* const&) {
    for (const engine::ObjectRef<DetachableBase>& ref : _pieces) {
        // A piece that is already away stays as it is, so a repeated explosion does not detach it
        // twice.
        if (DetachableBase* piece = ref.Get(); piece != nullptr && !IsAway(*piece)) piece->Detach();
    }
}

void ProjectilePieces::OnDestroy() {
    // The facade may be destroyed before this component; the listener is removed only while it
    // still exists.
    if (ProjectileFacade* facade = _facade.Get())
        facade->ProjectileFacadeExplodedEvent.RemoveListener({this, &ProjectilePieces::OnExploded});
    for (const engine::ObjectRef<DetachableBase>& ref : _pieces) {
        // Pieces at home are children and go with this object; those away have no parent and must
        // be destroyed here.
        if (DetachableBase* piece = ref.Get(); piece != nullptr && IsAway(*piece))
            engine::Object::Destroy(piece->GetGameObject());
    }
    ZarvoBehaviour::OnDestroy();
}

// ---- arena display and small records ----

void ArenaParallaxObject::Setup() {
    // A layer without a transform keeps its default position and a scale of one.
    if (Transform == nullptr) return;
    OriginalPosition = Transform->GetLocalPosition();
    OriginalScale = Transform->GetLocalScale();
}

void UpdateMaterial::Start() {
    if (engine::Renderer* renderer = _renderer.Get())
        renderer->SetSharedMaterial(renderer->GetSharedMaterial());
}

}  // namespace skyrend::presentation
