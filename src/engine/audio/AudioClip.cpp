/*
 * Turns a sound file into one immutable block of interleaved floats. Decode checks the header,
 * reads and trims the samples, and hands them to the constructor, which enforces the layout that
 * Frames and Length divide by.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <stdexcept>

#include "engine/Console.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels), _sampleRate(sampleRate), _samples(std::move(samples)) {
    // The channel test comes first, so the modulo never divides by zero. It reads the member
    // because the parameter has been moved from.
    if (channels < 1 || sampleRate < 1 || _samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip " + _name + ": bad channel count, rate or sample count");
    }
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        Console::LogError("Unable to read audio clip " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    // Refuse absurd headers before allocating for them.
    constexpr sf_count_t MaxFrames = 48000LL * 60 * 30;
    std::shared_ptr<const AudioClip> clip;
    // The frame cap is 86,400,000, which is thirty minutes at 48 kHz.
    if (info.channels >= 1 && info.channels <= 8 && info.samplerate >= 1 && info.frames >= 0 &&
        info.frames <= MaxFrames) {
        std::vector<float> samples(static_cast<std::size_t>(info.frames) *
                                   static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
        // A decoder may deliver fewer frames than the header promised; 90 stereo frames read out
        // of 100 leave 180 samples, not 200.
        samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
        clip = std::make_shared<const AudioClip>(file.stem().string(), info.channels, info.samplerate,
                                                 std::move(samples));
    } else {
        Console::LogError("Unable to read audio clip " + file.string() + ": unsupported layout");
    }
    sf_close(sound);
    return clip;
}

}  // namespace engine
