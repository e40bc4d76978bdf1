/*
 * Turns voice numbers into OpenAL sources and keeps their sound, filter and effect routing up to
 * date. Open or OpenLoopback builds the device and context, then Configure allocates the per-voice
 * and per-group objects that later calls index into. Start fetches a buffer through BufferFor and
 * pushes the voice's settings through Apply before playing, and Apply can be called again while
 * the voice sounds. SetEffect fills the group slots that Apply connects voices to. Until Configure
 * succeeds the vectors are empty, so the range checks turn the voice and group calls into no-ops.
 */
#include "engine/audio/OpenAlOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// Owns the device and its context, so an early return while opening releases whatever was already
// acquired. The context must go before the device, because OpenAL will not close a device that
// still has contexts.
struct OpenAlOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;

    ~Device() {
        if (context != nullptr) {
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::optional<std::string>& deviceName) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(deviceName ? deviceName->c_str() : nullptr);
    if (device->device == nullptr) {
        return nullptr;
    }
    // Key and value pairs ended by 0. One auxiliary send per source is enough, since Apply uses
    // send 0 and no other.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 1, 0};
    device->context = alcCreateContext(device->device, attributes);
    if (device->context == nullptr) {
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(std::move(device));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return nullptr;
    }
    auto device = std::make_unique<Device>();
    device->loopback = true;
    device->device = alcLoopbackOpenDeviceSOFT(nullptr);
    // The format is checked before the context is created, because the attributes below demand
    // exactly this rate and layout.
    if (device->device == nullptr ||
        alcIsRenderFormatSupportedSOFT(device->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) ==
            ALC_FALSE) {
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 1,
                                 0};
    device->context = alcCreateContext(device->device, attributes);
    if (device->context == nullptr) {
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(std::move(device));
}

// The context has to be current before the AL calls here: alIsExtensionPresent and alEnable act on
// the current context, while the EFX query asks the device.
OpenAlOutput::OpenAlOutput(std::unique_ptr<Device> device) : _device(std::move(device)) {
    MakeCurrent();
    _efx = alcIsExtensionPresent(_device->device, "ALC_EXT_EFX") == ALC_TRUE;
    // Lets each source use its own distance model; otherwise the context's single model governs
    // them all, whatever Apply selects.
    if (alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE) {
        alEnable(AL_SOURCE_DISTANCE_MODEL);
    }
}

// Sources are deleted first because OpenAL refuses to delete buffers and effect slots that a
// source still uses. _device is destroyed after this body, so the context is still alive for these
// calls.
OpenAlOutput::~OpenAlOutput() {
    MakeCurrent();
    for (const ALuint source : _sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!_sources.empty()) {
        alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    }
    if (_efx) {
        if (!_filters.empty()) {
            alDeleteFilters(static_cast<ALsizei>(_filters.size()), _filters.data());
        }
        if (!_slots.empty()) {
            alDeleteAuxiliaryEffectSlots(static_cast<ALsizei>(_slots.size()), _slots.data());
        }
        if (!_effects.empty()) {
            alDeleteEffects(static_cast<ALsizei>(_effects.size()), _effects.data());
        }
    }
    for (const CachedBuffer& cached : _buffers) {
        alDeleteBuffers(1, &cached.buffer);
    }
}

void OpenAlOutput::MakeCurrent() const {
    if (alcGetCurrentContext() != _device->context) {
        alcMakeContextCurrent(_device->context);
    }
}

// Returns false only when the sources cannot be created. Negative counts are treated as 0.
bool OpenAlOutput::Configure(int voices, int groups) {
    MakeCurrent();
    _sources.assign(static_cast<std::size_t>(std::max(0, voices)), 0);
    alGenSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    // Reading the error also clears it, so the check further down reports on the filters, slots
    // and effects alone.
    if (alGetError() != AL_NO_ERROR) {
        _sources.clear();
        return false;
    }
    if (_efx) {
        _filters.assign(_sources.size(), 0);
        alGenFilters(static_cast<ALsizei>(_filters.size()), _filters.data());
        _slots.assign(static_cast<std::size_t>(std::max(0, groups)), 0);
        _effects.assign(_slots.size(), 0);
        alGenAuxiliaryEffectSlots(static_cast<ALsizei>(_slots.size()), _slots.data());
        alGenEffects(static_cast<ALsizei>(_effects.size()), _effects.data());
        if (alGetError() != AL_NO_ERROR) {
            // Without filters and slots the voices still play, unfiltered.
            _efx = false;
        }
    }
    return true;
}

// Returns the clip's cached buffer or converts the clip to 16-bit and uploads it. The search drops
// expired entries on its way and ends at a match, so expired ones behind the match wait for a
// later call. Expiry is tested before the key because a new clip may occupy a dead clip's address.
ALuint OpenAlOutput::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->clip.expired()) {
            // No voice holds the buffer: Stop detaches it and a playing voice keeps its clip alive.
            alDeleteBuffers(1, &it->buffer);
            it = _buffers.erase(it);
        } else if (it->key == clip.get()) {
            return it->buffer;
        } else {
            ++it;
        }
    }
    const int channels = clip->Channels() == 2 ? 2 : 1;
    const std::size_t frames = clip->Frames();
    std::vector<ALshort> pcm(frames * static_cast<std::size_t>(channels));
    const std::vector<float>& samples = clip->Samples();
    // Clamping first keeps the cast within 16 bits: 1.0 gives 32767, -1.0 gives -32767, and 1.5
    // also gives 32767 instead of wrapping.
    const auto toPcm = [](float v) {
        return static_cast<ALshort>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (channels == 2) {
            pcm[frame * 2] = toPcm(samples[frame * 2]);
            pcm[frame * 2 + 1] = toPcm(samples[frame * 2 + 1]);
        } else {
            // Mono plays as is; more than two channels are mixed down to mono.
            float sum = 0.0f;
            // Averages the channels so that the sum cannot exceed full scale: 0.3, 0.6 and 0.0 add
            // up to 0.9 and store 0.3, which is 9830.
            const auto n = static_cast<std::size_t>(clip->Channels());
            for (std::size_t c = 0; c < n; ++c) {
                sum += samples[frame * n + c];
            }
            pcm[frame] = toPcm(sum / static_cast<float>(n));
        }
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->SampleRate());
    // The cache holds the clip weakly, so a cached buffer does not keep its clip in memory.
    _buffers.push_back({clip, clip.get(), buffer});
    return buffer;
}

// The source is stopped first because OpenAL rejects a buffer change on a playing one. The offset
// follows the buffer it refers to, and settings are applied before play so the first samples
// already have the right gain and filter.
void OpenAlOutput::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
                         const VoiceParams& params) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= _sources.size() || !clip) {
        return;
    }
    MakeCurrent();
    const ALuint source = _sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    Apply(voice, params);
    alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
    alSourcePlay(source);
}

void OpenAlOutput::Apply(int voice, const VoiceParams& params) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= _sources.size()) {
        return;
    }
    MakeCurrent();
    const ALuint source = _sources[static_cast<std::size_t>(voice)];
    alSourcef(source, AL_GAIN, std::max(0.0f, params.gain));
    // A pitch of 0 becomes 0.01, so the clip creeps forward rather than standing still.
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, 0.01f, 3.0f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSource3f(source, AL_POSITION, params.position.x, params.position.y, params.position.z);
    if (params.spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        // Mode 1 fades in a straight line to silence at the maximum distance; other values use the
        // inverse curve. With distances 1 and 500, a source at 250.5 has gain 0.5 in mode 1, while
        // at distance 4 the inverse curve gives 1/4.
        alSourcei(source, AL_DISTANCE_MODEL,
                  params.rolloffMode == 1 ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.0f, params.minDistance));
        alSourcef(source, AL_MAX_DISTANCE, std::max(params.minDistance, params.maxDistance));
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // A flat source takes its position as an offset from the listener, so moving the listener
        // leaves its panning alone, and no distance attenuation applies.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(source, AL_DISTANCE_MODEL, AL_NONE);
    }
    alGetError();  // AL_DISTANCE_MODEL without the extension: ignored
    if (!_efx) {
        return;
    }
    const ALuint filter = _filters[static_cast<std::size_t>(voice)];
    // A low-pass filter cannot cut lows, so a low-frequency gain below 0.999 switches to a
    // band-pass, which handles both ends. The type is set before the gains because changing it
    // resets the filter's parameters.
    if (params.gainLF < 0.999f) {
        alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
        alFilterf(filter, AL_BANDPASS_GAIN, 1.0f);
        alFilterf(filter, AL_BANDPASS_GAINLF, std::clamp(params.gainLF, 0.0f, 1.0f));
        alFilterf(filter, AL_BANDPASS_GAINHF, std::clamp(params.gainHF, 0.0f, 1.0f));
    } else {
        alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alFilterf(filter, AL_LOWPASS_GAIN, 1.0f);
        alFilterf(filter, AL_LOWPASS_GAINHF, std::clamp(params.gainHF, 0.0f, 1.0f));
    }
    // The source copies the filter's settings when it is attached, so edits to the filter are not
    // heard until this line runs again.
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(filter));
    // A negative or out-of-range slot index selects the null slot, which disconnects any earlier
    // send.
    const bool sends = params.effectSlot >= 0 && static_cast<std::size_t>(params.effectSlot) < _slots.size();
    alSource3i(
        source, AL_AUXILIARY_SEND_FILTER,
        sends ? static_cast<ALint>(_slots[static_cast<std::size_t>(params.effectSlot)]) : AL_EFFECTSLOT_NULL,
        0, AL_FILTER_NULL);
}

void OpenAlOutput::Stop(int voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= _sources.size()) {
        return;
    }
    MakeCurrent();
    const ALuint source = _sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}

void OpenAlOutput::SetListenerPosition(Vector3 position) {
    MakeCurrent();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
}

// Does nothing without EFX or for an unknown group. Removing an effect leaves the slot in place
// with a null effect and zero gain, so voices still routed to it stay valid and add no wet sound.
void OpenAlOutput::SetEffect(int group, bool present, float depth, float wetMix) {
    if (!_efx || group < 0 || static_cast<std::size_t>(group) >= _slots.size()) {
        return;
    }
    MakeCurrent();
    const ALuint effect = _effects[static_cast<std::size_t>(group)];
    const ALuint slot = _slots[static_cast<std::size_t>(group)];
    if (present) {
        alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_CHORUS);
        alEffectf(effect, AL_CHORUS_DEPTH, std::clamp(depth, 0.0f, 1.0f));
    } else {
        alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_NULL);
    }
    // A slot copies its effect when attached, so it is attached again after every change.
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    alAuxiliaryEffectSlotf(slot, AL_EFFECTSLOT_GAIN, present ? std::clamp(wetMix, 0.0f, 1.0f) : 0.0f);
}

void OpenAlOutput::Render(std::span<float> stereoFrames) {
    if (!_device->loopback) {
        return;
    }
    MakeCurrent();
    // The size counts floats and the device wants frames: 1024 floats make 512 stereo frames.
    alcRenderSamplesSOFT(_device->device, stereoFrames.data(),
                         static_cast<ALCsizei>(stereoFrames.size() / 2));
}

}  // namespace engine
