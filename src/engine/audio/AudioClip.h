#pragma once
// Decoded sound: interleaved float samples in [-1, 1] with a channel count and a sample rate.
// Clips are shared (std::shared_ptr<const AudioClip>) between the sources that play them.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Throws std::invalid_argument for no channels, a rate not above 0 or a sample count that
    // is not a whole number of frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    std::size_t Frames() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(_sampleRate); }
    const std::vector<float>& Samples() const { return _samples; }

    // Decodes a sound file (WAV, OGG, FLAC... whatever libsndfile reads); the name is the file
    // name without its extension. nullptr, with a logged error, when it fails.
    static std::shared_ptr<const AudioClip> Decode(const std::filesystem::path& file);

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<float> _samples;
};

}  // namespace engine
