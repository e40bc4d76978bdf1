/*
 * Wires up sound when the project starts and keeps it running frame by frame. The installer takes
 * the published audio data, then registers the clip loader, volumes, service, driver, event
 * library and, when there are cues, the music controller. The factories run later than the
 * installer body, so they capture copies of what they need from it and look the rest up in the
 * container. From then on the driver passes frame time and the scene-unload notification to the
 * service.
 */
#include "app/audio/AudioServiceInstaller.h"

#include <string>
#include <utility>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/BundleAudioClipLoader.h"
#include "app/audio/MusicController.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataReader.h"
#include "app/scenes/SceneLoader.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::app {

// Either pointer may be null: without a scene loader nothing is subscribed, and gameplay unloads
// then stop no sounds through this driver.
AudioServiceDriver::AudioServiceDriver(std::shared_ptr<AudioService> service,
                                       std::shared_ptr<SceneLoader> sceneLoader)
    : _service(std::move(service)), _sceneLoader(std::move(sceneLoader)) {
    // The event is given a bare this pointer, so the subscription must be removed before the
    // driver dies; Dispose does that.
    if (_sceneLoader)
        _sceneLoader->GameplaySceneUnloadedEvent().Add(this, &AudioServiceDriver::OnGameplaySceneUnloaded);
}

// Covers a driver that was never disposed. After an explicit Dispose both pointers are null, so
// the second run does nothing.
AudioServiceDriver::~AudioServiceDriver() {
    Dispose();
}

void AudioServiceDriver::Tick() {
    // The service is null once disposed, so a late tick is harmless.
    if (_service) _service->Update(engine::Time::DeltaTime());
}

void AudioServiceDriver::Dispose() {
    // Unsubscribing needs the loader, so it has to come before the reset below.
    if (_sceneLoader)
        _sceneLoader->GameplaySceneUnloadedEvent().Remove(this, &AudioServiceDriver::OnGameplaySceneUnloaded);
    _sceneLoader.reset();
    _service.reset();
}

void AudioServiceDriver::OnGameplaySceneUnloaded() {
    if (_service) _service->OnGameplaySceneUnloaded();
}

namespace {

// The controller as a scene object of its own, kept across scene loads, its cues read from the published
// fields; the container then injects it and initialises it.
std::shared_ptr<MusicAudioController> MakeMusicController(const nlohmann::json& cues,
                                                          zarvo::IZarvoLog* logger) {
    engine::GameObject& object = engine::GameObject::Create("MusicAudioController");
    engine::Object::DontDestroyOnLoad(object);
    auto& controller = object.AddComponent<MusicAudioController>();
    // A failed read is logged and the controller is still returned, so broken cues do not abort
    // the container's setup.
    try {
        ReadRecord(controller, cues, "MusicCues");
    } catch (const RecordReadError& error) {
        if (logger) logger->LogError("The music cues do not read: {0}", std::string(error.what()));
    }
    // The component belongs to its scene object, so the returned pointer must not delete it.
    return zarvo::Unowned(controller);
}

}  // namespace

void AudioServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    // Data set beforehand wins, and the shipped bundle is then not read.
    if (!Published) {
        std::string error;
        Published = ReadShippedAudio(error);
        if (!error.empty()) engine::Console::LogWarning("AudioServiceInstaller: " + error);
    }
    zarvo::BindMade<BundleAudioClipLoader>(container, [](zarvo::IContainer& c) {
        return std::make_shared<BundleAudioClipLoader>(c.Get<zarvo::IZarvoLog>(), c.Get<ResourceService>(),
                                                       c.Get<zarvo::CoroutineStarter>(),
                                                       c.Get<data::ApplicationReloadSignal>());
    });
    zarvo::BindAlias<IAudioClipLoader, BundleAudioClipLoader>(container);
    // The user settings record's volumes when the settings installer bound them, else full volume.
    if (!container.Get<AudioVolumes>())
        container.Bind<AudioVolumes>().AsSingle(std::make_shared<AudioVolumes>());

    std::optional<engine::AnimationCurve> curve;
    if (Published->Mixer) curve = Published->Mixer->AttenuationCurve;
    zarvo::BindMade<AudioService>(container, [curve, mute = _muteVolume,
                                              max = _maxVolume](zarvo::IContainer& c) {
        AudioServiceSetup setup;
        setup.Logger = c.Get<zarvo::IZarvoLog>();
        // Looked up when the service is made, not when bindings are installed, so the engine audio
        // must be set by then.
        setup.Audio = EngineAudio();
        if (!setup.Audio && setup.Logger)
            setup.Logger->LogWarning("No engine audio system is set: the audio service plays nothing");
        setup.ResourceService = c.Get<IAudioClipLoader>();
        setup.ApplicationReloaded = c.Get<data::ApplicationReloadSignal>();
        setup.UserSettings = c.Get<AudioVolumes>();
        // Otherwise the setup's default line from (0, 0) to (1, 1) stays, where 0.5 gives 0.5.
        if (curve) setup.AttenuationCurve = *curve;
        setup.MuteVolume = mute;
        setup.MaxVolume = max;
        return std::make_shared<AudioService>(std::move(setup));
    }).NonLazy();
    zarvo::BindAlias<ISoundPlayer, AudioService>(container);
    zarvo::BindMade<AudioServiceDriver>(container, [](zarvo::IContainer& c) {
        return std::make_shared<AudioServiceDriver>(c.Build<AudioService>(), c.Get<SceneLoader>());
    }).NonLazy();
    // The published events by name, for the objects the game builds in code; empty when none read.
    auto events = Published->Events ? std::make_shared<AudioEventLibrary>(*Published->Events)
                                    : std::make_shared<AudioEventLibrary>();
    for (const std::string& error : events->Errors())
        engine::Console::LogWarning("AudioServiceInstaller: " + error);
    // Bound even when empty, so lookups find a library. The move leaves the local pointer null,
    // hence the error loop comes first.
    container.Bind<AudioEventLibrary>().AsSingle(std::move(events));

    // Only the music binding may follow this return; anything else added below would be skipped
    // when there are no cues.
    if (!Published->MusicCues) return;
    zarvo::BindMade<MusicAudioController>(container, [cues = *Published->MusicCues](zarvo::IContainer& c) {
        const auto logger = c.Get<zarvo::IZarvoLog>();
        auto controller = MakeMusicController(cues, logger.get());
        // Absent outside the game's project: the music then has no match to follow.
        controller->SkyrendClientService = c.Get<online::ISkyrendClientService>();
        return controller;
    }).NonLazy();
}

}  // namespace skyrend::app
