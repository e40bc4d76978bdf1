/*
 * Ties the capture point and bomb spawner entities to their scene objects, turning entity
 * positions and match state into placement, animator changes and sounds. The capture point
 * compares each incoming state with the previous one to catch a bomb arriving or leaving, and
 * colours itself relative to the local player's team. The spawner instead polls the mode's respawn
 * timer and the list of bombs, and remembers what it has shown so that cues do not repeat with
 * every snapshot. PullInject has to come before Initialize, which finds no signals to listen to
 * otherwise.
 */
#include "presentation/world/BombObjectivesFacades.h"

#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/BombEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/netstate/BombCapturePointNetState.h"
#include "online/client/IClientPawn.h"

namespace skyrend::presentation {

namespace {

// Entity positions are two-dimensional, so the transform's z is read first and kept.
void PlaceAt(engine::Transform& transform, game::Vector2D position) {
    engine::Vector3 at = transform.GetPosition();
    at.x = position.X;
    at.y = position.Y;
    transform.SetPosition(at);
}

// Silent without a sound player or when the event is not set.
void PlayAt(app::ISoundPlayer* audio, const AudioEventRef& event, const engine::Transform& transform) {
    if (audio != nullptr && event) audio->PlayAt(*event, transform.GetPosition(), false);
}

}  // namespace

// ---- capture point ----

void BombCapturePointFacade::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<vireo::IVireoService>();
    LocalPawnCreated = container.Get<online::LocalPawnCreatedSignal>();
    SpectateRequestGranted = container.Get<online::SpectateRequestGrantedSignal>();
    AudioService = container.Get<app::ISoundPlayer>();
    ClientService = container.Get<online::ISkyrendClientService>();
}

void BombCapturePointFacade::Initialize() {
    // A second call would otherwise add both listeners twice.
    if (_listening) return;
    _listening = true;
    if (LocalPawnCreated) LocalPawnCreated->AddListener({this, &BombCapturePointFacade::OnLocalPawnCreated});
    if (SpectateRequestGranted)
        SpectateRequestGranted->AddListener({this, &BombCapturePointFacade::OnSpectateRequestGranted});
}

void BombCapturePointFacade::Dispose() {
    // Unregistering needs the entity, so it comes before the pointers are cleared. A repeated
    // Dispose finds them null and the listening flag off, and does nothing.
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    _entity = nullptr;
    _entityReference = {};
    if (!_listening) return;
    _listening = false;
    // The object and method pair must match the one added in Initialize. Left in place, the
    // listener would keep pointing at this object after its destruction.
    if (LocalPawnCreated)
        LocalPawnCreated->RemoveListener({this, &BombCapturePointFacade::OnLocalPawnCreated});
    if (SpectateRequestGranted)
        SpectateRequestGranted->RemoveListener({this, &BombCapturePointFacade::OnSpectateRequestGranted});
}

bool BombCapturePointFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::BombCapturePointEntity);
}

void BombCapturePointFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // An entity of another type gives null here, which HasBomb, PlaceAtEntity and LocalTeam each
    // check for.
    _entity = dynamic_cast<game::BombCapturePointEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
}

bool BombCapturePointFacade::HasBomb() const {
    return _entity != nullptr && _entity->HasBomb();
}

void BombCapturePointFacade::PlaceAtEntity() {
    if (_entity != nullptr) PlaceAt(Transform(), _entity->Position());
}

void BombCapturePointFacade::OnEntitySpawned() {
    PlaceAtEntity();
}

// Copying the position each late frame lets the capture point follow its entity if that moves.
void BombCapturePointFacade::LateUpdate() {
    PlaceAtEntity();
}

// The entity's own game instance comes first and the client service's is the fallback. With no
// local player, the viewer counts as Team1.
game::GameTeam BombCapturePointFacade::LocalTeam() const {
    const game::SkyrendGameCore* core = _entity != nullptr ? _entity->GameInstance() : nullptr;
    if (core == nullptr && ClientService) core = ClientService->GameInstance();
    const game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
    return local != nullptr ? local->Team : game::GameTeam::Team1;
}

void BombCapturePointFacade::Play(const AudioEventRef& audio) const {
    PlayAt(AudioService.get(), audio, Transform());
}

void BombCapturePointFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                                   const vireo::ISerializable& next) {
    const auto* to = dynamic_cast<const game::BombCapturePointNetState*>(&next);
    if (to == nullptr) return;
    const auto* from = dynamic_cast<const game::BombCapturePointNetState*>(previous);
    const auto team = static_cast<game::GameTeam>(to->Team);
    // Compared with the team remembered here and not with `previous`, which may be null.
    if (_gameTeam != team) UpdateColor(team, LocalTeam());
    // With no earlier state, a point that already holds a bomb counts as a fresh arrival.
    const bool arrived = (from == nullptr || !from->HasBomb) && to->HasBomb;
    if (_animator && arrived) {
        _animator->SetTrigger("Score");
        Play(_preExplodeAudio);
    } else if (from != nullptr && from->HasBomb && !to->HasBomb) {
        Play(_explodeAudio);
    }
}

// Blue means the viewer's own side, not a fixed team: for a local player on Team2, a Team2 point
// sets IsBlueTeam to true. The team is stored even without an animator, so that later calls can
// colour by it again.
void BombCapturePointFacade::UpdateColor(game::GameTeam team, game::GameTeam localTeam) {
    _gameTeam = team;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("IsBlueTeam", team == localTeam);
}

// Here the viewer's side may have changed, not the point's, so the remembered team is passed back
// in. The pawn from the signal supplies the side directly.
void BombCapturePointFacade::OnLocalPawnCreated(online::IClientPawn* const& pawn) {
    UpdateColor(_gameTeam, pawn != nullptr ? pawn->OwnerTeam() : game::GameTeam::Team1);
}

void BombCapturePointFacade::OnSpectateRequestGranted() {
    UpdateColor(_gameTeam, LocalTeam());
}

void BombCapturePointFacade::OnGameplayUIStateChanged(input::GameplayUIState state) {
    // While pending, the viewer is treated as Team1 whatever the local player's team; spawning
    // switches to the real one.
    if (state == input::GameplayUIState::Pending)
        UpdateColor(_gameTeam, game::GameTeam::Team1);
    else if (state == input::GameplayUIState::Spawned)
        UpdateColor(_gameTeam, LocalTeam());
}

void BombCapturePointFacade::OnEntityDespawned() {
    // Cleared before the object is destroyed, so that the Dispose reached from OnDestroy does not
    // try to unregister an entity that has already despawned.
    _entity = nullptr;
    _entityReference = {};
    engine::Object::Destroy(GetGameObject());
}

void BombCapturePointFacade::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// ---- spawner ----

void BombSpawnerFacade::PullInject(zarvo::IContainer& container) {
    ClientService = container.Get<online::ISkyrendClientService>();
    AudioService = container.Get<app::ISoundPlayer>();
}

bool BombSpawnerFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::BombSpawnerEntity);
}

void BombSpawnerFacade::SetEntity(vireo::INetworkedEntity& entity) {
    _entity = dynamic_cast<game::BombSpawnerEntity*>(&entity);
}

void BombSpawnerFacade::OnEntitySpawned() {
    if (_entity != nullptr) PlaceAt(Transform(), _entity->Position());
    if (engine::ui::Text* label = _countdownText.Get()) label->SetText("");
}

void BombSpawnerFacade::OnEntityDespawned() {
    _entity = nullptr;
}

void BombSpawnerFacade::Play(const AudioEventRef& audio) const {
    PlayAt(AudioService.get(), audio, Transform());
}

// Nothing is compared with an earlier snapshot here. _hasBomb, _hasPlayedCharge and _lastTimeShown
// record what has been shown, and each cue is tested against them.
void BombSpawnerFacade::OnSnapshotReceived() {
    game::SkyrendGameCore* core = ClientService ? ClientService->GameInstance() : nullptr;
    if (core == nullptr) return;
    const auto* mode = dynamic_cast<const game::GameModeBattleBall*>(core->GameMode());
    if (mode == nullptr) {
        LogError("A bomb respawn timer exists but the mode is not BB");
        return;
    }
    bool neutral = false;
    for (const online::FacadeEntry& entry : ClientService->BombFacades()) {
        const auto* bomb = dynamic_cast<const BombFacade*>(entry.Facade);
        // Only a bomb whose team is None counts as neutral; one that has a team is treated as gone
        // from the spawner.
        if (bomb == nullptr || bomb->Entity() == nullptr || bomb->Entity()->Team != game::GameTeam::None)
            continue;
        neutral = true;
        // SpawnBall fires for the first neutral bomb only. Further ones, and later snapshots, find
        // the flag set until the pickup below clears it.
        if (!_hasBomb) {
            _hasBomb = true;
            if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("SpawnBall");
        }
    }
    const game::GameState state = mode->State();
    // Relies on the order of the GameState values: those after Starting count as started.
    const bool started = state > game::GameState::Starting;
    const double timeLeft = mode->BombRespawnTimeLeft();
    const bool respawning = started && timeLeft > 0.0;
    // Charge plays once while no neutral bomb is out, either before the match has started or while
    // the respawn timer runs. A started match with the timer at zero is left out.
    if (!neutral && !_hasPlayedCharge && !(started && !respawning)) {
        _hasPlayedCharge = true;
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Charge");
    }
    engine::ui::Text* label = _countdownText.Get();
    engine::Animator* countdown = _countdownAnimator.Get();
    if (label != nullptr && countdown != nullptr && AudioService) {
        // Rounding up shows the seconds still to go: 4.2 gives 5, 4.0 gives 4 and 0.3 gives 1.
        const auto shown = static_cast<std::int32_t>(std::ceil(timeLeft));
        // Several snapshots can fall within one second; only the first to show a new number
        // triggers the animation and sound.
        if (shown != _lastTimeShown) {
            _lastTimeShown = shown;
            if (respawning) {
                countdown->SetTrigger("Count");
                label->SetText(std::to_string(shown));
            }
            // Numbers above 5, and zero, have no sound.
            switch (shown) {
                case 5:
                    Play(_ball5SecondsAudio);
                    break;
                case 4:
                    Play(_ball4SecondsAudio);
                    break;
                case 3:
                    Play(_ball3SecondsAudio);
                    Play(_ballPrespawnAudio);
                    break;
                case 2:
                    Play(_ball2SecondsAudio);
                    break;
                case 1:
                    Play(_ball1SecondsAudio);
                    break;
                default:
                    break;
            }
        }
    }
    // Reached when the last neutral bomb is gone. Because the flag is cleared after the charge
    // test above, the next Charge comes with the following snapshot at the earliest.
    if (_hasBomb && !neutral) {
        _hasBomb = false;
        _hasPlayedCharge = false;
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("BallPickup");
    }
}

}  // namespace skyrend::presentation
