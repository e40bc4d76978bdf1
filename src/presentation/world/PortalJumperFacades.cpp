/*
 * Places portal and jumper props from their entity's position and angle, then drives their
 * animations and sounds from client signals. An entity is bound first, and the spawn callback then
 * places the prop through the shared base. Initialize and Dispose add and remove the listeners,
 * whose handlers drop a signal unless its id matches the bound entity. The animator, the audio
 * service and the sounds are all optional.
 */
#include "presentation/world/PortalJumperFacades.h"

#include "app/audio/AudioService.h"
#include "engine/animation/Animator.h"
#include "foundation/di/IContainer.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PortalEntity.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::presentation {

// Only x and y come from the entity; z stays at the value _position started with, whatever depth
// the transform had before. The angle is returned so that a portal can decide on its tilt without
// asking the entity again.
template <class Entity>
float PropFacade<Entity>::Place() {
    if (_entity == nullptr) return 0.0f;
    const game::Vector2D at = _entity->Position();
    _position.x = at.X;
    _position.y = at.Y;
    GetTransform().SetPosition(_position);
    const float angle = _entity->Angle();
    GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    return angle;
}

// False while no entity is bound, which is why the signal handlers need no null check of their
// own.
template <class Entity>
bool PropFacade<Entity>::Names(std::int32_t id) const {
    return _entity != nullptr && _entity->VisualID == id;
}

template <class Entity>
void PropFacade<Entity>::Trigger(int parameter) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(parameter);
}

template <class Entity>
void PropFacade<Entity>::OnDestroy() {
    // A despawn has already nulled _entity, so only a prop destroyed while still bound is
    // unregistered here. The reference is passed rather than the raw pointer, and both are cleared
    // afterwards.
    if (_entity != nullptr) vireo::UnregisterFacadeWhileAlive(VireoService.get(), _entityReference);
    _entity = nullptr;
    _entityReference = {};
    zarvo::ZarvoBehaviour::OnDestroy();
}

// The template's bodies are in this source file, where the entity classes are complete. Without
// these instantiations other sources using the members would not link, and a further entity type
// needs its own line here.
template class PropFacade<game::PortalEntity>;
template class PropFacade<game::JumperEntity>;

int PortalFacade::ProjectileEnterExitParam() {
    // Hashed on the first call and kept for the rest of the run, as are the other trigger ids.
    static const int id = engine::Animator::StringToHash("ProjectileEnterExit");
    return id;
}
int PortalFacade::PlayerEnterParam() {
    static const int id = engine::Animator::StringToHash("PlayerEnter");
    return id;
}
int PortalFacade::PlayerExitParam() {
    static const int id = engine::Animator::StringToHash("PlayerExit");
    return id;
}

void PortalFacade::PullInject(zarvo::IContainer& container) {
    AudioService = container.Get<app::AudioService>();
    VireoService = container.Get<vireo::IVireoService>();
    PortalEnterSignal = container.Get<online::PortalEnterSignal>();
    PortalExitSignal = container.Get<online::PortalExitSignal>();
}

void PortalFacade::Initialize() {
    if (PortalEnterSignal) PortalEnterSignal->AddListener({this, &PortalFacade::OnPortalEnter});
    if (PortalExitSignal) PortalExitSignal->AddListener({this, &PortalFacade::OnPortalExit});
}

// Each removal names the same object and method pair that Initialize added; a listener added there
// needs its counterpart here, or the signal could call into a destroyed portal.
void PortalFacade::Dispose() {
    if (PortalEnterSignal) PortalEnterSignal->RemoveListener({this, &PortalFacade::OnPortalEnter});
    if (PortalExitSignal) PortalExitSignal->RemoveListener({this, &PortalFacade::OnPortalExit});
}

// An upright portal (a side wall's) is turned a little about its up axis so its face is seen.
void PortalFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    const float angle = Place();
    float tilt = 0.0f;
    // The one-degree margins allow for an angle that is not exactly upright: 90 or 89.5 gives a
    // tilt of 5, and -90 gives -5. An angle of 270 matches neither range and stays untilted.
    if (angle > 89.0f && angle < 91.0f) tilt = UprightTiltDegrees;
    if (angle > -91.0f && angle < -89.0f) tilt = -UprightTiltDegrees;
    // Has to follow Place, which overwrites the whole rotation.
    if (tilt != 0.0f)
        GetTransform().SetRotation(GetTransform().GetRotation() *
                                   engine::Quaternion::Euler(0.0f, tilt, 0.0f));
}

void PortalFacade::OnPortalEnter(const std::int32_t& portalId, const bool& isPlayer) {
    Pass(portalId, isPlayer, PlayerEnterParam(), _portalEnterAudioEvent.get());
}

void PortalFacade::OnPortalExit(const std::int32_t& portalId, const bool& isPlayer) {
    Pass(portalId, isPlayer, PlayerExitParam(), _portalExitAudioEvent.get());
}

void PortalFacade::Pass(std::int32_t portalId, bool isPlayer, int playerParam, const app::AudioEvent* sound) {
    if (!Names(portalId)) return;
    // Projectiles use one trigger for both directions and return before the sound, so playerParam
    // and sound matter for pilots alone.
    if (!isPlayer) {
        Trigger(ProjectileEnterExitParam());
        return;
    }
    Trigger(playerParam);
    if (AudioService && sound != nullptr) AudioService->Play(sound, &GetTransform(), false);
}

int JumperFacade::HitParam() {
    static const int id = engine::Animator::StringToHash("Hit");
    return id;
}

void JumperFacade::PullInject(zarvo::IContainer& container) {
    AudioService = container.Get<app::AudioService>();
    VireoService = container.Get<vireo::IVireoService>();
    JumperHitSignal = container.Get<online::JumperHitSignal>();
}

void JumperFacade::Initialize() {
    if (JumperHitSignal) JumperHitSignal->AddListener({this, &JumperFacade::OnJumperHit});
}

void JumperFacade::Dispose() {
    if (JumperHitSignal) JumperHitSignal->RemoveListener({this, &JumperFacade::OnJumperHit});
}

void JumperFacade::OnJumperHit(vireo::IEntityFacade* const& pawn, const std::int32_t& jumperId) {
    if (!Names(jumperId)) return;
    Trigger(HitParam());
    // A null pawn or another kind of facade makes the cast yield null. The bounce then still
    // animates and sounds, but is not counted as the local player's.
    const auto* pawnFacade = dynamic_cast<const PawnFacade*>(pawn);
    const bool local = pawnFacade != nullptr && pawnFacade->IsOwner();
    if (AudioService && _jumperAudioEvent)
        AudioService->Play(_jumperAudioEvent.get(), GetTransform().GetPosition(), local);
}

}  // namespace skyrend::presentation
