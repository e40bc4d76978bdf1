/*
 * Plays clips on a fixed pool of sources and forwards the outcome to an output device. Play picks
 * a source, fills its state, derives its voice parameters with VoiceFor and starts it or leaves it
 * delayed; Update then advances delays, playback and followed positions, and frees sources whose
 * clip has ended. A mixer change recomputes the voices of all busy sources. A worker thread
 * decodes files, and Update hands the finished clips to their callbacks, so callbacks run on the
 * thread that calls Update.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "engine/Console.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/detail/CallSafely.h"

namespace engine {

// Requests go to the worker and results come back under one mutex. Callbacks stay in pending,
// which the worker never touches, and are matched to results by id.
struct AudioSystem::Loader {
    struct Request {
        std::uint64_t id;
        std::filesystem::path file;
    };
    struct Result {
        std::uint64_t id;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Pending {
        std::uint64_t id;
        std::function<void(std::shared_ptr<const AudioClip>)> done;
    };

    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<Request> requests;  // guarded by mutex
    std::vector<Result> results;   // guarded by mutex
    std::vector<Result> taken;     // main thread: results moved out under the lock
    std::vector<Pending> pending;  // main thread
    std::uint64_t lastId = 0;
    std::jthread worker;  // last: joins before the queues go

    Loader() {
        worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    void Run(std::stop_token stop) {
        while (true) {
            Request request;
            {
                std::unique_lock lock(mutex);
                // The wait returns the predicate's value, so after a stop request the worker still
                // works through queued requests and leaves once the queue is empty.
                if (!wake.wait(lock, stop, [this] { return !requests.empty(); })) {
                    return;
                }
                request = std::move(requests.front());
                requests.pop_front();
            }
            // Decoding runs without the lock, so LoadClipAsync and Update do not wait for a long
            // file.
            std::shared_ptr<const AudioClip> clip;
            try {
                clip = AudioClip::Decode(request.file);
            } catch (const std::exception& e) {
                // Thrown out of the worker it would end the process.
                Console::LogError("Unable to read audio clip " + request.file.string() + ": " + e.what());
            }
            const std::lock_guard lock(mutex);
            // A failed decode is posted too, with a null clip, so its callback still runs and its
            // pending entry is removed.
            results.push_back({request.id, std::move(clip)});
        }
    }
};

std::unique_ptr<AudioSystem> AudioSystem::Create(const AudioMixerDesc& mixer, int poolSize,
                                                 const std::optional<std::string>& deviceName) {
    std::unique_ptr<IAudioDevice> output = OpenAlOutput::Open(deviceName);
    if (output == nullptr) {
        Console::LogWarning("No audio device opened" +
                            (deviceName ? " (" + *deviceName + ")" : std::string{}) + ": sound is off");
        output = std::make_unique<NullAudioDevice>();
    }
    return std::make_unique<AudioSystem>(std::move(output), mixer, poolSize);
}

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> output, const AudioMixerDesc& mixer, int poolSize,
                         std::uint32_t seed)
    : _output(std::move(output)), _mixer(mixer), _random(seed) {
    if (_output == nullptr || poolSize < 1) {
        throw std::invalid_argument("an audio system needs an output and at least one source");
    }
    _sources.resize(static_cast<std::size_t>(poolSize));
    if (!_output->Configure(poolSize, static_cast<int>(_mixer.Groups().size()))) {
        Console::LogWarning("Audio output could not make its sources: sound is off");
        _output = std::make_unique<NullAudioDevice>();
    }
    // The callback captures this object, which owns the mixer. It is set after the output is
    // settled, since ApplyMixer writes to the output at once.
    _mixer.onChanged = [this] { ApplyMixer(); };
    ApplyMixer();
    _loader = std::make_unique<Loader>();
}

AudioSystem::~AudioSystem() {
    // Destroying the loader joins the worker. Callbacks still pending are dropped without being
    // called.
    _loader.reset();
    StopAll();
}

float AudioSystem::Draw(FloatRange range) {
    // Accepts a range given in either order.
    const float lo = std::min(range.min, range.max);
    const float hi = std::max(range.min, range.max);
    if (lo == hi) {
        return lo;
    }
    // Closed interval: nextafter makes hi reachable.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(_random);
}

VoiceParams AudioSystem::VoiceFor(const AudioSourceState& source) const {
    VoiceParams voice;
    // A source without a group hears unity gain and has no effect slot.
    const GroupRouting routing = source.group >= 0 ? _mixer.Routing(source.group) : GroupRouting{};
    voice.gain = std::max(0.0f, source.settings.volume) * routing.gain;
    // The sign is dropped, so pitch -1 sounds like 1, and the floor keeps the device's pitch above
    // zero.
    voice.pitch = std::max(0.01f, std::fabs(source.settings.pitch));
    voice.spatial = source.settings.spatialBlend > 0.0f;
    if (voice.spatial) {
        voice.position = source.position;
    } else {
        const float pan = std::clamp(source.settings.stereoPan, -1.0f, 1.0f);
        // Places a 2D voice on the unit circle in front of the listener: pan 0 gives (0, 0, -1)
        // and pan 0.6 gives (0.6, 0, -0.8). The clamp above keeps the root's argument from going
        // negative.
        voice.position = {pan, 0.0f, -std::sqrt(1.0f - pan * pan)};
    }
    voice.rolloffMode = source.settings.rolloffMode;
    voice.minDistance = source.settings.minDistance;
    voice.maxDistance = source.settings.maxDistance;
    voice.loop = source.settings.loop;
    voice.gainHF = routing.gainHF;
    voice.gainLF = routing.gainLF;
    voice.effectSlot = routing.effectGroup;
    return voice;
}

int AudioSystem::Play(const AudioPlayRequest& request) {
    if (!request.clip) {
        return -1;
    }
    int chosen = -1;
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        if (_sources[i].phase == AudioSourcePhase::Idle) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0) {
        // Take the least important busy source, the one that has played longest among equals.
        for (std::size_t i = 0; i < _sources.size(); ++i) {
            const AudioSourceState& s = _sources[i];
            // A larger number means less important. For a request at 128 with busy sources at 0,
            // 128 and 200, the first is skipped and the one at 200 is taken; an equal priority may
            // be replaced.
            if (s.settings.priority < request.settings.priority) {
                continue;
            }
            if (chosen < 0) {
                chosen = static_cast<int>(i);
                continue;
            }
            const AudioSourceState& best = _sources[static_cast<std::size_t>(chosen)];
            if (s.settings.priority > best.settings.priority ||
                (s.settings.priority == best.settings.priority && s.played > best.played)) {
                chosen = static_cast<int>(i);
            }
        }
        // Every source outranks the request, so it is refused and nothing is interrupted.
        if (chosen < 0) {
            return -1;
        }
        Stop(chosen);
    }

    AudioSourceState& s = _sources[static_cast<std::size_t>(chosen)];
    const AudioSourceSettings& asked = request.settings;
    AudioSourceSettings& set = s.settings;
    // Copies everything first; the lines below then replace the fields that are drawn at random or
    // limited to a range.
    set = asked;
    set.volume = request.randomVolume ? Draw(*request.randomVolume) : asked.volume;
    set.pitch = std::clamp(request.randomPitch ? Draw(*request.randomPitch) : asked.pitch, -3.0f, 3.0f);
    set.spatialBlend = std::clamp(asked.spatialBlend, 0.0f, 1.0f);
    set.startTime = std::clamp(asked.startTime, 0.0f, request.clip->Length());
    set.delay = std::max(0.0f, asked.delay);
    s.clip = request.clip;
    // Compares addresses, not just names, so a group belonging to another mixer is treated as no
    // group even if its name matches.
    s.group = request.group != nullptr && _mixer.FindGroup(request.group->name) == request.group
                  ? request.group->index
                  : -1;
    s.waited = 0.0f;
    s.played = 0.0f;
    s.follow = request.follow;
    s.position = request.follow != nullptr ? request.follow->GetPosition() : request.position;
    // Needs the settings, group and position assigned above, because VoiceFor reads all three.
    s.voice = VoiceFor(s);
    if (s.settings.delay > 0.0f) {
        s.phase = AudioSourcePhase::Delayed;
    } else {
        s.phase = AudioSourcePhase::Playing;
        _output->Start(chosen, s.clip, s.settings.startTime, s.voice);
    }
    return chosen;
}

void AudioSystem::Finish(AudioSourceState& source, int index) {
    // A delayed source was never started on the device, so there is nothing to stop there.
    if (source.phase == AudioSourcePhase::Playing) {
        _output->Stop(index);
    }
    source.phase = AudioSourcePhase::Idle;
    source.clip.reset();
    source.follow = nullptr;
}

void AudioSystem::Stop(int source) {
    if (source >= 0 && static_cast<std::size_t>(source) < _sources.size()) {
        Finish(_sources[static_cast<std::size_t>(source)], source);
    }
}

void AudioSystem::SetVolume(int source, float volume) {
    if (!IsPlaying(source)) return;
    AudioSourceState& s = _sources[static_cast<std::size_t>(source)];
    s.settings.volume = std::max(0.0f, volume);
    s.voice = VoiceFor(s);
    // A delayed source just keeps the new voice, which Update passes to Start when the delay ends.
    if (s.phase == AudioSourcePhase::Playing) _output->Apply(source, s.voice);
}

void AudioSystem::StopAll() {
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        Finish(_sources[i], static_cast<int>(i));
    }
}

bool AudioSystem::IsPlaying(int source) const {
    return source >= 0 && static_cast<std::size_t>(source) < _sources.size() &&
           _sources[static_cast<std::size_t>(source)].phase != AudioSourcePhase::Idle;
}

void AudioSystem::ApplyMixer() {
    for (const AudioMixerGroup& group : _mixer.Groups()) {
        _output->SetEffect(group.index, group.hasEffect, group.effectDepth, group.effectWetMix);
    }
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        AudioSourceState& s = _sources[i];
        if (s.phase == AudioSourcePhase::Idle) {
            continue;
        }
        // Delayed sources are recomputed as well, so they start with the current mixer gains.
        s.voice = VoiceFor(s);
        if (s.phase == AudioSourcePhase::Playing) {
            _output->Apply(static_cast<int>(i), s.voice);
        }
    }
}

void AudioSystem::LoadClipAsync(std::filesystem::path file,
                                std::function<void(std::shared_ptr<const AudioClip>)> done) {
    const std::uint64_t id = ++_loader->lastId;
    // Registered before the request is queued, so a result cannot arrive without its callback.
    _loader->pending.push_back({id, std::move(done)});
    {
        const std::lock_guard lock(_loader->mutex);
        _loader->requests.push_back({id, std::move(file)});
    }
    _loader->wake.notify_one();
}

void AudioSystem::Update(float deltaTime) {
    // Negative and NaN steps both fail the comparison and count as zero.
    const float dt = deltaTime > 0.0f ? deltaTime : 0.0f;

    if (!_loader->pending.empty()) {
        {
            const std::lock_guard lock(_loader->mutex);
            // The taken list is empty here, so the swap also clears the results, and the lock is
            // held only for the exchange.
            _loader->taken.swap(_loader->results);
        }
        for (Loader::Result& result : _loader->taken) {
            const auto it = std::find_if(_loader->pending.begin(), _loader->pending.end(),
                                         [&](const Loader::Pending& p) { return p.id == result.id; });
            if (it == _loader->pending.end()) {
                continue;
            }
            // Moved out and erased before the call, because the callback may call LoadClipAsync,
            // which grows pending and would invalidate the iterator.
            auto done = std::move(it->done);
            _loader->pending.erase(it);
            if (done) {
                detail::CallSafely(nullptr, [&] { done(std::move(result.clip)); });
            }
        }
        _loader->taken.clear();
    }

    // Once the followed transform is gone, the listener stays at its last position.
    if (Transform* followed = _listener._follow.Get()) {
        _listener._position = followed->GetPosition();
    }
    _output->SetListenerPosition(_listener._position);

    for (std::size_t i = 0; i < _sources.size(); ++i) {
        AudioSourceState& s = _sources[i];
        const int index = static_cast<int>(i);
        if (s.phase == AudioSourcePhase::Delayed) {
            s.waited += dt;
            // With a delay of 0.5 and frames of 0.2, the waits are 0.2, 0.4 and 0.6, so the clip
            // starts on the third frame; the extra 0.1 is not carried into playback.
            if (s.waited < s.settings.delay) {
                continue;
            }
            s.phase = AudioSourcePhase::Playing;
            _output->Start(index, s.clip, s.settings.startTime, s.voice);
            continue;  // the delay used this frame
        }
        if (s.phase != AudioSourcePhase::Playing) {
            continue;
        }
        // Counts seconds of the clip, not of the clock: at pitch 2 a frame of 0.1 adds 0.2. The
        // pitch rule matches the one in VoiceFor, so this count keeps step with the device.
        s.played += dt * std::max(0.01f, std::fabs(s.settings.pitch));
        // The end is decided here without asking the device, so sources also finish on the silent
        // one. A 3 second clip started at 1 ends once 2 seconds have been played; a looping one
        // runs until stopped or replaced.
        if (!s.settings.loop && s.settings.startTime + s.played >= s.clip->Length()) {
            Finish(s, index);
            continue;
        }
        if (Transform* followed = s.follow.Get()) {
            s.position = followed->GetPosition();
            // A 2D voice's position holds its pan, so the followed position must not overwrite it.
            if (s.voice.spatial) {
                s.voice.position = s.position;
                _output->Apply(index, s.voice);
            }
        }
    }
}

}  // namespace engine
