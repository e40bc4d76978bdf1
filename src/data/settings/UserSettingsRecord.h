#pragma once
// The parts of the persisted user settings record that are plain values: volumes, display modes, the
// maker-account logins and the session counters. The record itself is data/caches/UserSettingsData.h.

#include <cstdint>
#include <string>

namespace skyrend::data {

// Volume percentages, 0 to 100.
struct AudioSettingsData {
    AudioSettingsData() = default;
    AudioSettingsData(float music, float sfx, float vo) : MusicVolume(music), SFXVolume(sfx), VOVolume(vo) {}

    float MusicVolume = 100.0f;
    float SFXVolume = 100.0f;
    float VOVolume = 100.0f;

    bool operator==(const AudioSettingsData&) const = default;
};

// One display mode as the gameplay options listed it.
struct ResolutionData {
    int Width = 0;
    int Height = 0;
    int RefreshRate = 0;

    bool operator==(const ResolutionData&) const = default;
};

// A maker account: its id and its login token. The token is a credential: the settings file never holds
// it (the credential store does) and no log line shows it.
struct ProfileSettingsData {
    std::string ID;
    std::string Token;

    bool operator==(const ProfileSettingsData&) const = default;
};

// Counters kept across starts.
struct GameplayData {
    // Matches played while signed out of the maker account since the login reminder last showed.
    std::int32_t GamesPlayedThisSession = 0;

    bool operator==(const GameplayData&) const = default;
};

}  // namespace skyrend::data
