#pragma once
// The designer record of one sound: which clips, how they are chosen and chained, the source settings
// and the mixer groups. Played through AudioService, which answers a play id or a refusal code.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/content/AssetReference.h"
#include "app/content/VisualDataReader.h"
#include "foundation/util/Reflection.h"

namespace skyrend::app {

enum class AudioModeType : std::int32_t {
    Random = 0,
    RandomlyUnique = 1,
    Sequence = 2,
    Loopable = 3,
    Simultaneously = 4
};

// The name of a mode; a value outside the five gives its number.
std::string ToString(AudioModeType mode);

// Clip roles of a Loopable event (positions in the clip list).
enum class LoopTrackIDs : std::int32_t { Intro = 0, Loop = 1, Outro = 2 };

struct AudioConstants {
    static constexpr int InvalidID = -1;
    static constexpr int DuplicateAudioEvent = -2;
    static constexpr int MaxAudioSourceLimit = -3;
    static constexpr int AudioSourcePoolCount = 64;
    static constexpr float ApplyLowHealthMusicThreshold = 0.6f;
    static constexpr const char* MusicVolumeParam = "MusicVolume";
    static constexpr const char* VOVolumeParam = "VOVolume";
    static constexpr const char* SFXVolumeParam = "SFXVolume";
    static constexpr const char* SFX_Gameplay_Volume = "SFX_Gameplay_Volume";
    static constexpr const char* LowHealthFilter = "LowHealthFilter";
    static constexpr const char* LowHealthMusic = "LowHealthMusic";
    static constexpr const char* KillStreakEffectDepth = "KillStreakEffectDepth";
    static constexpr const char* KillStreakWetMix = "KillStreakWetMix";
};

struct AudioSourceParams {
    int _priority = 128;
    bool _randomDelay = false;
    float _delay = 0.0f;
    float _minDelay = 0.0f;
    float _maxDelay = 0.0f;
    float _volume = 1.0f;
    bool _randomVolume = false;
    float _minVolume = 0.0f;
    float _maxVolume = 0.0f;
    float _pitch = 1.0f;
    bool _randomPitch = false;
    float _minPitch = -3.0f;
    float _maxPitch = 3.0f;
    float _stereoPan = 0.0f;
    float _spatialBlend = 0.0f;
    float _reverbZoneMix = 1.0f;
    float _dopplerLevel = 1.0f;
    int _volumeRolloff = 0;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;

    static void Describe(zarvo::TypeBuilder<AudioSourceParams>& t);
    friend void from_json(const nlohmann::json& j, AudioSourceParams& p) { ReadNestedRecord(j, p); }
    friend void to_json(nlohmann::json& j, const AudioSourceParams& p) { WriteNestedRecord(j, p); }
};

class AudioEvent {
public:
    std::string _name;
    AudioModeType _modeType = AudioModeType::Random;
    bool _loop = false;
    std::string _output;
    std::string _localOutput;
    std::optional<AudioSourceParams> _audioSourceParams;
    std::vector<AssetReference> _audioClips;
    std::string _notes;
    int _maxSources = 1;
    int _outputSelectIndex = 0;
    int _localSelectedIndex = 0;
    // The asset's own name, used when _name is empty.
    std::string _assetName;

    // _name when set, else the asset's name (then kept in _name).
    const std::string& Name() {
        if (_name.empty()) _name = _assetName;
        return _name;
    }
    const std::string& Name() const { return _name.empty() ? _assetName : _name; }

    static void Describe(zarvo::TypeBuilder<AudioEvent>& t);
    friend void from_json(const nlohmann::json& j, AudioEvent& e) { ReadNestedRecord(j, e); }
    friend void to_json(nlohmann::json& j, const AudioEvent& e) { WriteNestedRecord(j, e); }
};

}  // namespace skyrend::app
