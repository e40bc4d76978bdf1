#pragma once
// The sounds of pickups: spawned or dropped when one appears; grabbed when the local player takes one (a
// pickup taken by another player is silent here); despawned for everybody when one expires.

#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "engine/Math.h"
#include "foundation/di/IDisposable.h"
#include "online/client/GameSignals.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class AudioEvent;
class IVisualDataService;
}  // namespace skyrend::app

namespace skyrend::presentation {

class PickupService final : public zarvo::IDisposable {
public:
    PickupService(std::shared_ptr<zarvo::IZarvoLog> logger,
                  std::shared_ptr<online::PickupDespawnedSignal> despawned,
                  std::shared_ptr<online::PickupSpawnedSignal> spawned,
                  std::shared_ptr<app::ISoundPlayer> audio,
                  std::shared_ptr<app::IVisualDataService> visualDataService);
    ~PickupService() override;
    PickupService(const PickupService&) = delete;
    PickupService& operator=(const PickupService&) = delete;

    void Dispose() override;

private:
    void OnPickupSpawned(const game::SpawnItemType& type, const game::Vector2D& position,
                         const bool& wasDropped);
    void OnPickupRemoved(const online::PickupDespawnInfo& info);
    void Play(const std::shared_ptr<app::AudioEvent>& sound, engine::Vector3 at, bool localOutput);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<online::PickupDespawnedSignal> _despawned;
    std::shared_ptr<online::PickupSpawnedSignal> _spawned;
    std::shared_ptr<app::ISoundPlayer> _audio;
    std::shared_ptr<app::IVisualDataService> _visuals;
};

}  // namespace skyrend::presentation
