/*
 * Gives audio modes a readable name for log messages and lists the JSON keys of an audio event and
 * of its source settings. Each Describe ties a key to a member, and the event's list includes the
 * settings and the clip references, which are records with JSON conversions of their own.
 */
#include "app/audio/AudioEvent.h"

namespace skyrend::app {

std::string ToString(AudioModeType mode) {
    switch (mode) {
        case AudioModeType::Random:
            return "Random";
        case AudioModeType::RandomlyUnique:
            return "RandomlyUnique";
        case AudioModeType::Sequence:
            return "Sequence";
        case AudioModeType::Loopable:
            return "Loopable";
        case AudioModeType::Simultaneously:
            return "Simultaneously";
    }
    // Reached by a number that was cast to the enum without matching an enumerator: 7 gives "7".
    // The switch has no default label, which lets compilers warn when a new mode is not handled.
    return std::to_string(static_cast<std::int32_t>(mode));
}

void AudioSourceParams::Describe(zarvo::TypeBuilder<AudioSourceParams>& t) {
    using P = AudioSourceParams;
    t.Name("Skyrend.AudioSourceParams");
    t.Field("_priority", &P::_priority);
    t.Field("_randomDelay", &P::_randomDelay);
    t.Field("_delay", &P::_delay);
    t.Field("_minDelay", &P::_minDelay);
    t.Field("_maxDelay", &P::_maxDelay);
    t.Field("_volume", &P::_volume);
    t.Field("_randomVolume", &P::_randomVolume);
    t.Field("_minVolume", &P::_minVolume);
    t.Field("_maxVolume", &P::_maxVolume);
    t.Field("_pitch", &P::_pitch);
    t.Field("_randomPitch", &P::_randomPitch);
    t.Field("_minPitch", &P::_minPitch);
    t.Field("_maxPitch", &P::_maxPitch);
    t.Field("_stereoPan", &P::_stereoPan);
    t.Field("_spatialBlend", &P::_spatialBlend);
    t.Field("_reverbZoneMix", &P::_reverbZoneMix);
    t.Field("_dopplerLevel", &P::_dopplerLevel);
    t.Field("_volumeRolloff", &P::_volumeRolloff);
    t.Field("_minDistance", &P::_minDistance);
    t.Field("_maxDistance", &P::_maxDistance);
}

void AudioEvent::Describe(zarvo::TypeBuilder<AudioEvent>& t) {
    using E = AudioEvent;
    t.Name("Skyrend.AudioEvent");
    t.Field("_name", &E::_name);
    t.Field("_modeType", &E::_modeType);
    t.Field("_loop", &E::_loop);
    t.Field("_output", &E::_output);
    t.Field("_localOutput", &E::_localOutput);
    // The member is optional, so an event without settings can be told from one that spells out
    // the default values.
    t.Field("_audioSourceParams", &E::_audioSourceParams);
    t.Field("_audioClips", &E::_audioClips);
    t.Field("_notes", &E::_notes);
    t.Field("_maxSources", &E::_maxSources);
    t.Field("_outputSelectIndex", &E::_outputSelectIndex);
    t.Field("_localSelectedIndex", &E::_localSelectedIndex);
    // This key differs from "_name" above and fills the fallback that Name() uses. A record with
    // only "name": "Jump" therefore answers Jump.
    t.Field("name", &E::_assetName);
}

}  // namespace skyrend::app
