/*
 * Builds a tree of groups from a description and turns it into the gains a source hears. The
 * constructor links each group to its parent by index and binds each exposed name to one field of
 * one group. SetFloat and GetFloat reach that field through SlotOf, and SetFloat then calls
 * onChanged. Routing reads the current fields on each call, so nothing derived has to be refreshed
 * here after a change.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr float SilenceDb = -80.0f;
constexpr float HighReferenceHz = 5000.0f;
constexpr float LowReferenceHz = 250.0f;

// Gain of a second-order (Butterworth) low-pass with cutoff `hz` at the high reference
// frequency: about 1 at 22 kHz, so the open filter is transparent.
float LowPassGain(float hz) {
    // The floor of 1 Hz keeps the division finite. A 5000 Hz cutoff gives ratio 1 and gain 0.707;
    // 22000 Hz gives about 0.999.
    const float ratio = HighReferenceHz / std::max(hz, 1.0f);
    return 1.0f / std::sqrt(1.0f + ratio * ratio * ratio * ratio);
}

// Gain of a second-order high-pass with cutoff `hz` at the low reference frequency.
float HighPassGain(float hz) {
    // A cutoff of 10 Hz gives ratio 0.04 and a gain of almost 1; 250 Hz gives 0.707.
    const float ratio = std::max(hz, 0.0f) / LowReferenceHz;
    return 1.0f / std::sqrt(1.0f + ratio * ratio * ratio * ratio);
}

// Group deduces as const or non-const, so one switch serves both the writing SetFloat and the
// const GetFloat.
template <class Group>
auto& SlotOf(Group& group, MixerControl control) {
    switch (control) {
        case MixerControl::LowPassCutoffHz:
            return group.lowPassHz;
        case MixerControl::HighPassCutoffHz:
            return group.highPassHz;
        case MixerControl::EffectDepth:
            return group.effectDepth;
        case MixerControl::EffectWetMix:
            return group.effectWetMix;
        case MixerControl::VolumeDb:
            break;
    }
    return group.volumeDb;
}

}  // namespace

AudioMixerDesc AudioMixerDesc::Default() {
    AudioMixerDesc desc;
    // Parents stand before their children because the constructor looks up each parent among the
    // groups built so far.
    desc.groups = {{"Master", "", false},
                   {"Music", "Master", true},
                   {"VO", "Master", false},
                   {"SFX", "Master", false},
                   {"SFX_Gameplay", "SFX", false}};
    desc.parameters = {
        {"MusicVolume", "Music", MixerControl::VolumeDb, 0.0f},
        {"VOVolume", "VO", MixerControl::VolumeDb, 0.0f},
        {"SFXVolume", "SFX", MixerControl::VolumeDb, 0.0f},
        {"SFX_Gameplay_Volume", "SFX_Gameplay", MixerControl::VolumeDb, 0.0f},
        {"LowHealthFilter", "SFX_Gameplay", MixerControl::LowPassCutoffHz, 22000.0f},
        {"LowHealthMusic", "Music", MixerControl::HighPassCutoffHz, 10.0f},
        {"KillStreakEffectDepth", "Music", MixerControl::EffectDepth, 0.0f},
        {"KillStreakWetMix", "Music", MixerControl::EffectWetMix, 0.0f},
    };
    return desc;
}

float DecibelsToGain(float decibels) {
    // 0 dB gives 1 and -20 dB gives 0.1; the cut at the floor yields a true zero where the power
    // would leave 0.0001.
    return decibels <= SilenceDb ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

float VolumePercentToDecibels(float percentage, const AnimationCurve& curve, float muteDb, float maxDb) {
    // With the default range, a curve value of 0.5 gives -80 + 0.5 * 80 = -40 dB.
    return muteDb + curve.Evaluate(percentage * 0.01f) * (maxDb - muteDb);
}

AudioMixer::AudioMixer(const AudioMixerDesc& desc) {
    for (const AudioMixerDesc::Group& group : desc.groups) {
        if (FindGroup(group.name) != nullptr) {
            throw std::invalid_argument("duplicate mixer group " + group.name);
        }
        AudioMixerGroup built;
        built.name = group.name;
        built.index = static_cast<int>(_groups.size());
        built.hasEffect = group.effect;
        if (!group.parent.empty()) {
            const AudioMixerGroup* parent = FindGroup(group.parent);
            // The parent must already be built, so its index is below the child's. That rules out
            // cycles and guarantees that the walk in Routing ends.
            if (parent == nullptr) {
                throw std::invalid_argument("mixer group " + group.name + " names unknown parent " +
                                            group.parent);
            }
            built.parent = parent->index;
        } else if (!_groups.empty()) {
            throw std::invalid_argument("mixer group " + group.name + " would be a second root");
        }
        _groups.push_back(std::move(built));
    }
    for (const AudioMixerDesc::Parameter& parameter : desc.parameters) {
        const AudioMixerGroup* group = FindGroup(parameter.group);
        if (group == nullptr) {
            throw std::invalid_argument("exposed parameter " + parameter.name + " on unknown group " +
                                        parameter.group);
        }
        _exposed.push_back({parameter.name, group->index, parameter.control});
        // Writes the starting value straight into the group, replacing the group's own default,
        // without calling onChanged.
        SlotOf(_groups[static_cast<std::size_t>(group->index)], parameter.control) = parameter.value;
    }
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const AudioMixerGroup& group : _groups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // An infinity or NaN stored here would spread into the gain of every source routed through the
    // group.
    if (!std::isfinite(value)) {
        return false;
    }
    for (const Exposed& exposed : _exposed) {
        if (exposed.name == name) {
            SlotOf(_groups[static_cast<std::size_t>(exposed.group)], exposed.control) = value;
            if (onChanged) {
                onChanged();
            }
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (const Exposed& exposed : _exposed) {
        if (exposed.name == name) {
            value = SlotOf(_groups[static_cast<std::size_t>(exposed.group)], exposed.control);
            return true;
        }
    }
    return false;
}

GroupRouting AudioMixer::Routing(int group) const {
    GroupRouting routing;
    // Walks from the group up to the root, whose parent is -1; a negative argument skips the loop
    // and leaves unity gains. Gains multiply, so -20 dB on SFX and -20 dB on SFX_Gameplay give 0.1
    // * 0.1 = 0.01.
    for (int at = group; at >= 0; at = _groups[static_cast<std::size_t>(at)].parent) {
        const AudioMixerGroup& g = _groups[static_cast<std::size_t>(at)];
        routing.gain *= DecibelsToGain(g.volumeDb);
        routing.gainHF *= LowPassGain(g.lowPassHz);
        routing.gainLF *= HighPassGain(g.highPassHz);
        // The first match is the nearest one, and ancestors further up do not replace it.
        if (routing.effectGroup < 0 && g.hasEffect) {
            routing.effectGroup = at;
        }
    }
    return routing;
}

}  // namespace engine
