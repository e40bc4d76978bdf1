#pragma once
// The audio service on a silent device, every clip answered at once with one short clip: for views whose
// sounds are counted (AudioService::ActiveCount) rather than heard.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "app/audio/IAudioClipLoader.h"
#include "app/content/AssetReference.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "support/RecordingLog.h"

namespace skyrend::test {

class QuietAudio {
public:
    QuietAudio() {
        app::AudioServiceSetup setup;
        setup.Logger = log;
        setup.Audio = &audio;
        setup.ResourceService = std::make_shared<OneClip>();
        setup.UserSettings = std::make_shared<app::AudioVolumes>();
        service = std::make_shared<app::AudioService>(std::move(setup));
    }

    // An event of one clip on the gameplay output.
    static app::AudioEvent Sound(const char* name) {
        app::AudioEvent event;
        event._name = name;
        event._output = "SFX_Gameplay";
        event._audioClips.push_back(
            nlohmann::json{{"_assetName", name}, {"_assetBundle", "audio"}}.get<app::AssetReference>());
        return event;
    }

    engine::AudioSystem audio{std::make_unique<engine::NullAudioDevice>(), engine::AudioMixerDesc::Default(),
                              4};
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<app::AudioService> service;

private:
    class OneClip final : public app::IAudioClipLoader {
    public:
        void GetClip(const app::AssetReference&, app::AudioClipLoadedHandler loaded) override {
            loaded(clip);
        }
        void CacheClip(const std::string&, std::shared_ptr<const engine::AudioClip>) override {}
        std::shared_ptr<const engine::AudioClip> clip =
            std::make_shared<const engine::AudioClip>("clip", 1, 100, std::vector<float>(100));
    };
};

}  // namespace skyrend::test
