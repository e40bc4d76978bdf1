#pragma once
// The project's sound: the clip loader over the content chain, the user's volumes, the audio service on
// the engine's audio system (SetEngineAudio; none set: the service plays nothing) with the published
// attenuation curve, its driver (the frame's scaled time, the gameplay-unloaded stop) and the music
// controller with the published cues, kept across scene loads, and the published events by name
// (AudioEventLibrary). The service and the controller are made
// once every installer has run, so the scene loader and the client game service may come later in the
// project context.

#include <memory>
#include <optional>

#include "app/audio/PublishedAudio.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/tickers/ITickable.h"

namespace skyrend::app {

class AudioService;
class SceneLoader;

// Advances the service by the scaled frame time each tick and stops every instance when the scene loader
// unloads the gameplay scene.
class AudioServiceDriver final : public zarvo::ITickable, public zarvo::IDisposable {
public:
    AudioServiceDriver(std::shared_ptr<AudioService> service, std::shared_ptr<SceneLoader> sceneLoader);
    ~AudioServiceDriver() override;
    AudioServiceDriver(const AudioServiceDriver&) = delete;
    AudioServiceDriver& operator=(const AudioServiceDriver&) = delete;

    void Tick() override;
    void Dispose() override;

private:
    void OnGameplaySceneUnloaded();

    std::shared_ptr<AudioService> _service;
    std::shared_ptr<SceneLoader> _sceneLoader;
};

class AudioServiceInstaller : public zarvo::MonoInstaller {
public:
    // Designer values.
    float _muteVolume = -80.0f;
    float _maxVolume = 0.0f;
    // The published curve and cues; read from the shipped audio bundle when not set. Without a curve the
    // slider is linear; without cues there is no music controller.
    std::optional<ShippedAudio> Published;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::app
