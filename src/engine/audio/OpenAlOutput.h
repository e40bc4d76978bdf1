#pragma once
// Renders voices through OpenAL Soft: one source per voice, buffers per clip (made on first
// play), an EFX filter per voice for the group chain's low- and high-pass, and one auxiliary
// effect slot per mixer group (a chorus where the group has an effect). The context is made
// current on each call, so several outputs (tests) can live side by side on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class OpenAlOutput final : public IAudioDevice {
public:
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // The named device (nullopt: the default one); nullptr when it does not open.
    static std::unique_ptr<OpenAlOutput> Open(const std::optional<std::string>& deviceName = std::nullopt);
    // A device that renders on demand into memory (stereo float); nullptr when unsupported.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);

    // Loopback only: renders the next frames, interleaved left/right.
    void Render(std::span<float> stereoFrames);
    bool HasEffects() const { return _efx; }

    bool IsNull() const override { return false; }
    bool Configure(int voices, int groups) override;
    void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
               const VoiceParams& params) override;
    void Apply(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetListenerPosition(Vector3 position) override;
    void SetEffect(int group, bool present, float depth, float wetMix) override;

    struct Device;  // private to the implementation; only Open and OpenLoopback make one
    explicit OpenAlOutput(std::unique_ptr<Device> device);

private:
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key;
        std::uint32_t buffer;
    };
    void MakeCurrent() const;
    std::uint32_t BufferFor(const std::shared_ptr<const AudioClip>& clip);

    std::unique_ptr<Device> _device;
    bool _efx = false;
    std::vector<std::uint32_t> _sources;
    std::vector<std::uint32_t> _filters;  // one per voice
    std::vector<std::uint32_t> _slots;    // one per group
    std::vector<std::uint32_t> _effects;  // one per group
    std::vector<CachedBuffer> _buffers;
};

}  // namespace engine
