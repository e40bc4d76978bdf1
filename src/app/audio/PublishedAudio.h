#pragma once
// What the "audio" bundle publishes besides its clips: the mixer ("AudioMixer": groups, exposed
// parameters and the volume slider's attenuation curve), the music controller's cues ("MusicCues") and
// the event records by name ("AudioEvents").
// The engine's audio system needs the mixer's layout before the first frame, while the content chain
// opens bundles only once the boot runs, so both are read at start-up from the bundle the installed game
// ships, after checking it against the client manifest's hash.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/ClientManifest.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
class Engine;
}

namespace skyrend::app {

struct PublishedAudioMixer {
    engine::AudioMixerDesc Mixer;
    engine::AnimationCurve AttenuationCurve;
};

// {"Groups": [{"Name", "Parent", "Effect"}], "Parameters": [{"Name", "Group", "Control", "Value"}],
//  "AttenuationCurve": [{"time", "value", "inTangent", "outTangent"}]}; Control is one of "VolumeDb",
// "LowPassCutoffHz", "HighPassCutoffHz", "EffectDepth", "EffectWetMix". Throws RecordReadError naming the
// member for anything else, and for a layout the engine mixer refuses.
PublishedAudioMixer ReadAudioMixer(const nlohmann::json& json);

struct ShippedAudio {
    std::optional<PublishedAudioMixer> Mixer;
    std::optional<nlohmann::json> MusicCues;  // the controller's fields, events inline
    std::optional<nlohmann::json> Events;     // {"Events": [event records]}
};

// Reads "<contentRoot>/AssetBundles/audio" when the manifest lists it and its bytes have the listed hash;
// each part that is missing or does not read stays none, with `error` saying why.
ShippedAudio ReadShippedAudio(const std::filesystem::path& contentRoot,
                              const std::optional<ClientManifest>& manifest, std::string& error);
// The same for the installed game's content folder and client manifest.
ShippedAudio ReadShippedAudio(std::string& error);

// The game's audio system on the shipped mixer (the engine's default layout, logged, when the bundle
// does not read): on the default sound device, or silent (NullAudioDevice) when `silent` or when no
// device opens.
std::unique_ptr<engine::AudioSystem> MakeGameAudio(bool silent);

// The running engine's audio system as the entry hands it over; the audio installer plays on it. Kept by
// the engine, so it ends with the engine; nullptr before it is set or without a running engine.
void SetEngineAudio(engine::AudioSystem* audio);
engine::AudioSystem* EngineAudio();

}  // namespace skyrend::app
