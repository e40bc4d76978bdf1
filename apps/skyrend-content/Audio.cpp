/*
 * Turns the JSON sound descriptions into WAV files and one AudioEvents.json. BuildAudio renders
 * each clip through RenderClip, which has AddVoice mix every layer and note into one float buffer,
 * then scales the sum to its peak. Within a voice, each sample passes from the wave through the
 * optional filter and is then multiplied by the envelope. Clips come first because events are
 * checked against the clip lengths gathered on the way, and match sounds against the event names.
 * The JSON is written last, so a source that fails a check can leave WAV files behind but no new
 * event list.
 */
#include "Audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>

#include "ContentError.h"
#include "Json.h"

namespace skyrend::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double TwoPi = 2.0 * std::numbers::pi;

// xorshift32: a fixed sequence per seed on every machine, unlike the standard distributions.
class Noise {
public:
    // Xorshift maps zero to zero, so a zero seed would give a constant instead of noise; it is
    // swapped for a nonzero one.
    explicit Noise(std::uint32_t seed) : _state(seed == 0 ? 0x9e3779b9u : seed) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The divisor is half of the largest 32-bit value, so states 1 to 4294967295 land between
        // just above -1 and exactly 1.
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

// A value that sweeps from `from` to `to` over 0..1, exponentially when both are positive (pitches and
// cutoffs sweep in ratios, not steps). A plain number in the source holds still.
struct Range {
    double from = 0;
    double to = 0;

    // Takes a number or a [from, to] pair. Anything else makes the json library throw, which
    // RenderClip reports under the clip's name.
    static Range From(const json& source) {
        if (source.is_number()) {
            return {source.get<double>(), source.get<double>()};
        }
        return {source.at(0).get<double>(), source.at(1).get<double>()};
    }

    double At(double t) const {
        // A ratio needs two positive ends, so a range touching zero or below moves in a straight
        // line. Halfway from 200 to 800 is 400 by ratio; halfway from 0 to 800 is 400 by steps.
        if (from <= 0 || to <= 0) {
            return from + (to - from) * t;
        }
        return from * std::pow(to / from, t);
    }
};

// Times are in seconds and sustain is a level relative to the attack's peak of 1. With the
// defaults a voice has faded to nothing 0.105 s in, however long it is held, unless the source
// sets Sustain.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.05;

    static Envelope From(const json& source) {
        Envelope e;
        e.attack = source.value("Attack", e.attack);
        e.decay = source.value("Decay", e.decay);
        e.sustain = source.value("Sustain", e.sustain);
        e.release = source.value("Release", e.release);
        return e;
    }

    // Level at `t` seconds into a note held for `hold` seconds.
    double At(double t, double hold) const {
        // The strict comparisons also keep a zero attack or decay from dividing by zero, since its
        // branch is then never entered.
        auto held = [&](double u) {
            if (u < attack) {
                return u / attack;
            }
            if (u < attack + decay) {
                return 1.0 - (1.0 - sustain) * (u - attack) / decay;
            }
            return sustain;
        };
        if (t < 0) {
            return 0;
        }
        if (t < hold) {
            return held(t);
        }
        if (release <= 0 || t >= hold + release) {
            return 0;
        }
        // The release starts from the level reached when the hold ended, not from the sustain
        // level, so a note let go early does not jump. With an attack of 0.1 s and a hold of 0.05
        // s it fades from 0.5.
        return held(hold) * (1.0 - (t - hold) / release);
    }
};

// RBJ biquad, its coefficients recomputed per sample so the cutoff can sweep.
class Filter {
public:
    // Rejecting unknown types here lets Process treat whatever is neither LowPass nor HighPass as
    // BandPass.
    explicit Filter(const json& source)
        : _type(source.value("Type", std::string("LowPass"))),
          _cutoff(Range::From(source.at("Cutoff"))),
          _q(source.value("Q", 0.707)) {
        if (_type != "LowPass" && _type != "HighPass" && _type != "BandPass") {
            throw ContentError("unknown filter type " + _type);
        }
    }

    // `t` is the sweep's progress over 0..1, not seconds. The filter remembers its last two inputs
    // and outputs, so samples must arrive in order and each voice needs an instance of its own.
    double Process(double x, double t, int sampleRate) {
        // The upper bound stays below half the sample rate, past which the formulas no longer
        // describe the wanted cutoff. At 22050 samples per second it is 9922.5 Hz.
        const double cutoff = std::clamp(_cutoff.At(t), 20.0, sampleRate * 0.45);
        const double q = _q;
        const double w = TwoPi * cutoff / sampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        double b0 = 0;
        double b1 = 0;
        double b2 = 0;
        if (_type == "LowPass") {
            b0 = b2 = (1 - c) / 2;
            b1 = 1 - c;
        } else if (_type == "HighPass") {
            b0 = b2 = (1 + c) / 2;
            b1 = -(1 + c);
        } else {
            b0 = alpha;
            b2 = -alpha;
        }
        const double a0 = 1 + alpha;
        // The feedback coefficients are written out in place: a1 is -2c, hence the plus sign
        // before _y1, and a2 is 1 - alpha. Dividing by a0 normalizes all the terms at once.
        const double y = (b0 * x + b1 * _x1 + b2 * _x2 + 2 * c * _y1 - (1 - alpha) * _y2) / a0;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    std::string _type;
    Range _cutoff;
    double _q;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// `phase` counts cycles, not radians, and only its fraction matters. Noise ignores it, so a pitch
// has no effect on a noise voice, and only that wave advances the generator.
double Wave(const std::string& wave, double phase, Noise& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "Sine") {
        return std::sin(TwoPi * p);
    }
    if (wave == "Square") {
        return p < 0.5 ? 1.0 : -1.0;
    }
    if (wave == "Saw") {
        return 2 * p - 1;
    }
    if (wave == "Triangle") {
        // Rises from -1 to 1 over the first half cycle and falls back over the second; both halves
        // give 1 at p = 0.5, so there is no step.
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    if (wave == "Noise") {
        return noise.Next();
    }
    throw ContentError("unknown wave " + wave);
}

// One voice: a wave with a pitch sweep, an envelope and an optional filter, from `start` seconds,
// held `hold` seconds, added into `out`.
void AddVoice(const json& layer, Range pitch, double start, double hold, std::uint32_t seed, int sampleRate,
              std::vector<float>& out) {
    const std::string wave = layer.at("Wave").get<std::string>();
    const Envelope envelope = Envelope::From(layer.value("Envelope", json::object()));
    const double level = layer.value("Level", 1.0);
    // Pitch and filter cutoff share this one sweep time. By default it spans the whole voice,
    // release included; a shorter one reaches the end values early and stays there.
    const double sweepTime = layer.value("SweepTime", hold + envelope.release);
    const double vibratoRate = layer.value("VibratoRate", 0.0);
    const double vibratoDepth = layer.value("VibratoDepth", 0.0);
    std::optional<Filter> filter;
    if (layer.contains("Filter")) {
        filter.emplace(layer.at("Filter"));
    }
    Noise noise(seed);
    double phase = 0;
    const auto first = static_cast<std::size_t>(std::max(0.0, std::round(start * sampleRate)));
    const double length = hold + envelope.release;
    // The buffer's end cuts off whatever part of a voice runs past it, and a voice that starts
    // beyond it adds nothing.
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / sampleRate;
        if (t >= length) {
            break;
        }
        // The lower bound avoids dividing by zero: with a SweepTime of 0 the first sample uses the
        // start value and the later ones the end value.
        const double progress = std::min(1.0, t / std::max(sweepTime, 1e-6));
        double frequency = pitch.At(progress);
        if (vibratoDepth > 0) {
            frequency *= 1.0 + vibratoDepth * std::sin(TwoPi * vibratoRate * t);
        }
        double sample = Wave(wave, phase, noise);
        // Adding up the phase step by step keeps the wave continuous while the frequency changes;
        // computing it as frequency times t would make it jump during sweeps and vibrato.
        phase += frequency / sampleRate;
        if (filter) {
            sample = filter->Process(sample, progress, sampleRate);
        }
        // Voices add up without a limit here; RenderClip brings the total back into range.
        out[i] += static_cast<float>(sample * envelope.At(t, hold) * level);
    }
}

// Note 69 is the 440 Hz A and 12 notes double the frequency, so 81 gives 880 Hz. Fractional notes
// fall between the semitones.
double NoteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace

std::vector<float> RenderClip(const json& clip, int sampleRate) {
    const std::string name = clip.at("Name").get<std::string>();
    const double length = clip.at("Length").get<double>();
    if (length <= 0) {
        throw ContentError("clip " + name + ": the length must be positive");
    }
    std::vector<float> out(static_cast<std::size_t>(std::lround(length * sampleRate)), 0.0f);
    // Counts up across layers and then notes, so noise voices differ from one another. Inserting a
    // layer shifts the seeds of all that follow and thus changes their noise.
    auto seed = clip.value("Seed", 1u);
    try {
        for (const json& layer : clip.value("Layers", json::array())) {
            const double start = layer.value("Start", 0.0);
            const double release = Envelope::From(layer.value("Envelope", json::object())).release;
            // By default the release ends exactly with the clip: length 1.0, start 0.2 and release
            // 0.05 give a hold of 0.75 s.
            const double hold = layer.value("Hold", length - start - release);
            AddVoice(layer, Range::From(layer.value("Pitch", json(440.0))), start, hold, seed++, sampleRate,
                     out);
        }
        // Sequences: notes [midi, beat, beats] at the clip's tempo.
        const double secondsPerBeat = 60.0 / clip.value("Tempo", 120.0);
        // At tempo 120 a beat lasts 0.5 s, so a note [69, 2, 1] starts at 1 s and is held for 0.5
        // s. Its release follows the held time and may overlap the next note.
        for (const json& voice : clip.value("Voices", json::array())) {
            for (const json& note : voice.at("Notes")) {
                const double pitch = NoteFrequency(note.at(0).get<double>());
                AddVoice(voice, Range{pitch, pitch}, note.at(1).get<double>() * secondsPerBeat,
                         note.at(2).get<double>() * secondsPerBeat, seed++, sampleRate, out);
            }
        }
    } catch (const nlohmann::json::exception& error) {
        throw ContentError("clip " + name + ": " + error.what());
    } catch (const ContentError& error) {
        throw ContentError("clip " + name + ": " + error.what());
    }
    // Loud enough to hear, never past full scale: every clip peaks at its own level.
    float peak = 0;
    for (float s : out) {
        peak = std::max(peak, std::abs(s));
    }
    // Also guards the division below, and catches a clip so short that it rounds to no samples.
    if (peak <= 0) {
        throw ContentError("clip " + name + " is silent");
    }
    // Works both ways, raising quiet mixes and lowering loud ones: a mix peaking at 2.5 with the
    // default Peak is multiplied by 0.32.
    const auto gain = static_cast<float>(clip.value("Peak", 0.8) / peak);
    for (float& s : out) {
        s *= gain;
    }
    // Loops skip the fade, since a dip to zero would be heard at every repeat.
    if (!clip.value("Loop", false)) {
        // A short fade at the end: a clip cut off mid-wave clicks.
        const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(sampleRate / 200));
        // Walks backwards from the last sample, which becomes 0, over 5 ms: 110 samples at 22050
        // per second.
        for (std::size_t i = 0; i < fade; ++i) {
            out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    return out;
}

namespace {

void WriteWav(const fs::path& path, const std::vector<float>& samples, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw ContentError("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    }
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // The clamp keeps a Peak above 1 from overflowing 16 bits; such samples flatten at 32767
        // or -32767.
        return static_cast<short>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    // Checked after closing, so the handle is released on a short write too.
    if (written != static_cast<sf_count_t>(pcm.size())) {
        throw ContentError("cannot write " + path.string());
    }
}

// The match's sound table: which event each sound slot of the game's views, facades and HUD plays. Every
// slot names an event of AudioEvents.json; a source without the table publishes an empty one.
json MatchSounds(const fs::path& contentRoot, const std::set<std::string, std::less<>>& events) {
    const fs::path path = contentRoot / "Audio" / "MatchSounds.json";
    if (!fs::exists(path)) return json::object();
    const json source = ReadJson(path);
    const auto sounds = source.find("Sounds");
    if (sounds == source.end() || !sounds->is_object()) {
        throw ContentError("MatchSounds.json: expected a \"Sounds\" object");
    }
    for (const auto& [slot, event] : sounds->items()) {
        if (!event.is_string() || !events.contains(event.get<std::string>())) {
            throw ContentError("MatchSounds.json: the slot " + slot + " plays " + event.dump() +
                               ", which AudioEvents.json lacks");
        }
    }
    return *sounds;
}

}  // namespace

void BuildAudio(const fs::path& contentRoot, const fs::path& outRoot) {
    const json sounds = ReadJson(contentRoot / "Audio" / "Sounds.json");
    const int sampleRate = sounds.value("SampleRate", 22050);
    const fs::path clipDir = outRoot / "Audio" / "Clips";
    fs::create_directories(clipDir);
    std::map<std::string, double, std::less<>> lengths;
    for (const json& clip : sounds.at("Clips")) {
        const std::string name = clip.at("Name").get<std::string>();
        // Names double as file names, so a repeated one must stop here, before its WAV overwrites
        // the first.
        if (!lengths.emplace(name, clip.at("Length").get<double>()).second) {
            throw ContentError("Sounds.json: a second clip named " + name);
        }
        WriteWav(clipDir / (name + ".wav"), RenderClip(clip, sampleRate), sampleRate);
    }
    // The client's event records, in its serialized field names; clips are assets of the audio bundle.
    const json source = ReadJson(contentRoot / "Audio" / "AudioEvents.json");
    static const std::map<std::string, int, std::less<>> Modes = {
        {"Random", 0}, {"RandomlyUnique", 1}, {"Sequence", 2}, {"Loopable", 3}, {"Simultaneously", 4}};
    json events = json::array();
    std::set<std::string, std::less<>> names;
    for (const json& event : source.at("Events")) {
        const std::string name = event.at("Name").get<std::string>();
        if (!names.insert(name).second) {
            throw ContentError("AudioEvents.json: a second event named " + name);
        }
        const std::string mode = event.value("Mode", std::string("Random"));
        if (!Modes.contains(mode)) {
            throw ContentError("event " + name + ": unknown mode " + mode);
        }
        json clips = json::array();
        for (const json& clip : event.at("Clips")) {
            const std::string clipName = clip.get<std::string>();
            const auto found = lengths.find(clipName);
            if (found == lengths.end()) {
                throw ContentError("event " + name + " plays the clip " + clipName +
                                   ", which Sounds.json lacks");
            }
            // File is relative to the output's Audio folder, where CollectAssets in Bundles.cpp
            // reads it. A clip is bundled through the events that play it, so one that no event
            // names gets a WAV but no audio asset.
            clips.push_back({{"AssetName", clipName},
                             {"AssetBundle", "audio"},
                             {"File", "Clips/" + clipName + ".wav"},
                             {"Length", found->second}});
        }
        events.push_back(
            {{"_name", name},
             {"_modeType", Modes.at(mode)},
             {"_loop", event.value("Loop", false)},
             {"_output", event.value("Output", std::string("SFX"))},
             {"_localOutput", event.value("LocalOutput", event.value("Output", std::string("SFX")))},
             {"_maxSources", event.value("MaxSources", 1)},
             {"_audioClips", clips}});
    }
    WriteJson(
        outRoot / "Audio" / "AudioEvents.json",
        {{"SampleRate", sampleRate}, {"Events", events}, {"MatchSounds", MatchSounds(contentRoot, names)}});
}

}  // namespace skyrend::content
