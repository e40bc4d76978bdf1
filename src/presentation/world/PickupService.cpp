/*
 * Turns the two pickup signals into sounds played at the pickup's position. The constructor
 * subscribes one handler to each signal; a handler looks up the visual record for the pickup's
 * type, picks one of its sounds and passes it to Play. Dispose ends the subscriptions and also
 * runs from the destructor.
 */
#include "presentation/world/PickupService.h"

#include "app/audio/AudioService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

PickupService::PickupService(std::shared_ptr<zarvo::IZarvoLog> logger,
                             std::shared_ptr<online::PickupDespawnedSignal> despawned,
                             std::shared_ptr<online::PickupSpawnedSignal> spawned,
                             std::shared_ptr<app::ISoundPlayer> audio,
                             std::shared_ptr<app::IVisualDataService> visualDataService)
    : _logger(std::move(logger)),
      _despawned(std::move(despawned)),
      _spawned(std::move(spawned)),
      _audio(std::move(audio)),
      _visuals(std::move(visualDataService)) {
    // A missing signal or player is logged rather than thrown, so the service still works with
    // whatever it was given.
    if (_despawned)
        _despawned->AddListener({this, &PickupService::OnPickupRemoved});
    else if (_logger)
        _logger->LogError("Pickup signal not found!");
    if (_spawned)
        _spawned->AddListener({this, &PickupService::OnPickupSpawned});
    else if (_logger)
        _logger->LogError("Pickup spawned signal not found!");
    if (!_audio && _logger) _logger->LogError("Audio service not found!");
}

PickupService::~PickupService() {
    Dispose();
}

void PickupService::Dispose() {
    // Listeners are removed while the signals are still held. The resets below make a second call
    // harmless, which matters because the destructor calls Dispose again after an explicit one.
    if (_despawned) _despawned->RemoveListener({this, &PickupService::OnPickupRemoved});
    if (_spawned) _spawned->RemoveListener({this, &PickupService::OnPickupSpawned});
    _spawned.reset();
    _logger.reset();
    _despawned.reset();
    _audio.reset();
}

void PickupService::Play(const std::shared_ptr<app::AudioEvent>& sound, engine::Vector3 at,
                         bool localOutput) {
    // A record without this sound is silent. _audio is not tested here, so each caller has to
    // check it first.
    if (sound) _audio->PlayAt(*sound, at, localOutput);
}

void PickupService::OnPickupSpawned(const game::SpawnItemType& type, const game::Vector2D& position,
                                    const bool& wasDropped) {
    // After Dispose _audio is null, so a late call ends here.
    if (!_visuals || !_audio) return;
    const app::PickupVisualData* record = _visuals->GetPickup(static_cast<int>(type));
    if (record == nullptr) return;
    Play(wasDropped ? record->PickupDropped() : record->PickupSpawned(), {position.X, position.Y, 0.0f},
         false);
}

void PickupService::OnPickupRemoved(const online::PickupDespawnInfo& info) {
    if (!_visuals || !_audio) return;
    const app::PickupVisualData* record = _visuals->GetPickup(static_cast<int>(info.SpawnItemType));
    if (record == nullptr) return;
    const engine::Vector3 at{info.Position.X, info.Position.Y, 0.0f};
    // A set Player means the pickup was taken, otherwise it expired. A pickup taken by someone
    // else enters this branch and plays nothing, rather than falling through to the despawn sound.
    if (info.Player != nullptr) {
        if (info.IsLocalPlayer) Play(record->PickupGrabbed(), at, true);
    } else {
        Play(record->PickupDespawned(), at, info.IsLocalPlayer);
    }
}

}  // namespace skyrend::presentation
