#pragma once
// Mixer groups (a tree under "Master") and exposed parameters set by name. Each group has a
// gain in dB, a low-pass and a high-pass cutoff in Hz and one effect slot (a chorus: depth and
// wet mix); a source routed to a group hears the gains and filters of the group and its
// ancestors, and sends to the nearest effect slot up the chain. The layout is data
// (AudioMixerDesc); Default() is the game's layout.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

enum class MixerControl { VolumeDb, LowPassCutoffHz, HighPassCutoffHz, EffectDepth, EffectWetMix };

struct AudioMixerDesc {
    struct Group {
        std::string name;
        std::string parent;  // empty for the root
        bool effect = false;
    };
    struct Parameter {
        std::string name;
        std::string group;
        MixerControl control;
        float value;  // initial
    };
    std::vector<Group> groups;
    std::vector<Parameter> parameters;

    // Master; Music, VO, SFX under it; SFX_Gameplay under SFX. "MusicVolume", "VOVolume",
    // "SFXVolume", "SFX_Gameplay_Volume" (dB, 0), "LowHealthFilter" (SFX_Gameplay low-pass,
    // 22000 Hz), "LowHealthMusic" (Music high-pass, 10 Hz), "KillStreakEffectDepth" and
    // "KillStreakWetMix" (Music's effect, 0).
    static AudioMixerDesc Default();
};

// -80 dB and below is silence.
float DecibelsToGain(float decibels);
// The volume-slider rule: mute + curve(percentage / 100) * (max - mute), in dB.
float VolumePercentToDecibels(float percentage, const AnimationCurve& curve, float muteDb = -80.0f,
                              float maxDb = 0.0f);

struct AudioMixerGroup {
    std::string name;
    int index = 0;
    int parent = -1;
    float volumeDb = 0.0f;
    float lowPassHz = 22000.0f;
    float highPassHz = 10.0f;
    bool hasEffect = false;
    float effectDepth = 0.0f;
    float effectWetMix = 0.0f;
};

// What a source routed to a group hears: the chain's combined gain and filter gains (the gain
// of second-order filters at EFX's reference frequencies, 5000 Hz for the low-pass and 250 Hz
// for the high-pass), and the group whose effect slot it sends to.
struct GroupRouting {
    float gain = 1.0f;
    float gainHF = 1.0f;
    float gainLF = 1.0f;
    int effectGroup = -1;
};

class AudioMixer {
public:
    // Throws std::invalid_argument for duplicate or unknown group names, a second root, or a
    // parameter on an unknown group.
    explicit AudioMixer(const AudioMixerDesc& desc);

    // Exact (case-sensitive) name; nullptr when none.
    const AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<AudioMixerGroup>& Groups() const { return _groups; }

    // False (nothing changes) for a name that is not exposed or a value that is not finite.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    GroupRouting Routing(int group) const;
    // Called after every successful SetFloat (the audio system re-applies its sources).
    std::function<void()> onChanged;

private:
    struct Exposed {
        std::string name;
        int group;
        MixerControl control;
    };
    std::vector<AudioMixerGroup> _groups;
    std::vector<Exposed> _exposed;
};

}  // namespace engine
