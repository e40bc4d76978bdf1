#pragma once
// The smaller pieces of the match world: the cloak ring's facade (the ring of the cloak perk, tinted friendly
// or enemy), the airstrike announcer voice, detachable pieces that leave their parent and come back, the
// arena's parallax layers and background colour, a material refresher and the map context record.

#include <memory>
#include <optional>
#include <span>
#include <typeindex>
#include <vector>

#include "app/audio/ISoundPlayer.h"
#include "effects/RibbonTrail.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/animation/Animator.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameTeam.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/world/BombFacade.h"

namespace zarvo {
class CustomColors;
}
namespace skyrend::game {
class CloakRingEntity;
class PlayerEntity;
}  // namespace skyrend::game

namespace skyrend::presentation {

class RevealTrigger;

class CloakRingFacade final : public zarvo::ZarvoBehaviour,
                              public vireo::IEntityFacade,
                              public zarvo::IPullInject,
                              public zarvo::IInitialize,
                              public zarvo::IDisposable {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::Renderer> _renderer;
    engine::ObjectRef<engine::Animator> _animator;
    engine::ObjectRef<RevealTrigger> _revealTrigger;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    // The running match (its local player).
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<vireo::IVireoService> VireoService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override {}
    void Dispose() override {}

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnSnapshotReceived() override;
    // Only plays the despawn animation: the ring's object stays for it.
    void OnEntityDespawned() override;
    // Gone with its scene while the ring lives: off the netcode service's table.
    void OnDestroy() override;

    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam, bool ownedByLocalPlayer);
    bool IsFriendlyToLocalPlayer() const { return _isFriendlyToLocalPlayer; }

private:
    game::PlayerEntity* LocalPlayer() const;
    void ColourFromOwner();

    game::CloakRingEntity* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    engine::MaterialPropertyBlock _propertyBlock;
    bool _isFriendlyToLocalPlayer = false;
    std::optional<game::GameTeam> _localPlayerTeam;
};

// Announces an airstrike: the caller's own, a team mate's or an enemy's voice.
class AirstrikeSounds final : public zarvo::ZarvoBehaviour,
                              public zarvo::IPullInject,
                              public zarvo::IInitialize,
                              public zarvo::IDisposable {
public:
    // ---- designer references ----
    AudioEventRef _airstrikeInboundVO;
    AudioEventRef _friendlyAirstrikeInboundVO;
    AudioEventRef _enemyAirstrikeInboundVO;

    // ---- collaborators ----
    std::shared_ptr<online::AirstrikeStartedSignal> AirstrikeStarted;
    std::shared_ptr<app::ISoundPlayer> AudioService;
    std::shared_ptr<online::ISkyrendClientService> ClientService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

protected:
    void OnDestroy() override;

private:
    void OnAirstrikeStarted(game::PlayerEntity* const& caller);
    bool _listening = false;
};

// A piece that leaves its parent object and comes back to it; the templates that carry one call these.
class DetachableBase : public zarvo::ZarvoBehaviour {
public:
    // Unparents the piece, keeping its world placement.
    void Detach();
    // Parents the piece to `parent` without keeping its world placement.
    void Attach(engine::Transform& parent);

protected:
    virtual void DetachImplementation() = 0;
    virtual void AttachImplementation(engine::Transform& parent) = 0;
};

class DetachableGooFragment final : public DetachableBase {
public:
    engine::ObjectRef<engine::ParticleSystem> _particleSystem;

protected:
    void DetachImplementation() override;
    void AttachImplementation(engine::Transform& parent) override;
};

// A ribbon trail that stays in the world, inactive, while its piece is away, and comes back cleared at the
// scale it had when the piece woke. A ribbon left away goes with the piece.
class DetachableRibbonTrail final : public DetachableBase {
public:
    engine::ObjectRef<RibbonTrail> _ribbonTrail;

    engine::Vector3 OriginalScale() const { return _originalScale; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void DetachImplementation() override;
    void AttachImplementation(engine::Transform& parent) override;

private:
    engine::Vector3 _originalScale{1.0f, 1.0f, 1.0f};
};

// A venom shot whose ribbon is cleared when it leaves its parent.
class DetachableVenomProjectile final : public DetachableBase {
public:
    engine::ObjectRef<RibbonTrail> _ribbonTrail;

protected:
    void Awake() override;
    void DetachImplementation() override;
    void AttachImplementation(engine::Transform& parent) override;
};

class ProjectileFacade;

// Binds a projectile view's detachable pieces to its flights: they leave the view when the shot explodes
// (what they emitted lives on in the world) and come back each time the pooled view is enabled again.
// Pieces still away when the view goes are destroyed with it.
class ProjectilePieces final : public zarvo::ZarvoBehaviour {
public:
    // Listens to `facade`'s explosions for `pieces` (children of this object); once.
    void Bind(ProjectileFacade& facade, std::vector<DetachableBase*> pieces);
    // Whether `piece` is away from the view.
    bool IsAway(const DetachableBase& piece) const;
    std::span<const engine::ObjectRef<DetachableBase>> Pieces() const { return _pieces; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnExploded(ProjectileFacade* const& facade);

    engine::ObjectRef<ProjectileFacade> _facade;
    std::vector<engine::ObjectRef<DetachableBase>> _pieces;
};

// One background layer of an arena, moved and scaled by the camera.
struct ArenaParallaxObject {
    engine::Transform* Transform = nullptr;
    float Speed = 0.0f;
    engine::Vector3 OriginalPosition;
    engine::Vector3 OriginalScale{1.0f, 1.0f, 1.0f};

    // Records the layer's current local placement.
    void Setup();
};

// The scene component of an arena scene: what the camera takes of its display.
class ArenaView final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer settings ----
    std::vector<ArenaParallaxObject> _parallaxLayers;
    engine::Color _backgroundColor = engine::Color::Black();

    std::vector<ArenaParallaxObject>& ParallaxLayers() { return _parallaxLayers; }
    engine::Color BackgroundColor() const { return _backgroundColor; }
};

// Assigns its renderer's shared material again when it starts.
class UpdateMaterial final : public zarvo::ZarvoBehaviour {
public:
    engine::ObjectRef<engine::Renderer> _renderer;

protected:
    void Start() override;
};

// The map's centre and extent: MapContext, bound by the camera's installer (camera/CameraInstaller.h).

}  // namespace skyrend::presentation
