#pragma once
// The sound generator: a small synthesizer (oscillators, noise, envelopes, filters, pitch sweeps and
// note sequences) renders the clips of content/Audio/Sounds.json into 16-bit WAV files, and the event
// list content/Audio/AudioEvents.json becomes the client's event records with their clips.
// docs/CONTENT-PIPELINE.md describes the sources and the outputs.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace skyrend::content {

// Renders one clip of the sound source (mono samples in -1..1, `sampleRate` per second).
std::vector<float> RenderClip(const nlohmann::json& clip, int sampleRate);

// `contentRoot` is the repository's content/ folder; outputs go under `outRoot`/Audio.
// Throws ContentError on a source it cannot use.
void BuildAudio(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
