/*
 * Turns picker positions into stored settings and carries them to the display and the match. SetUp
 * comes first: it refreshes the record's mode list, builds the frame-rate entries from it and sets
 * the pending resolution to the current one. After that a setter writes the shared user settings
 * record and, depending on the option, calls the applier, the announcer or both. Resolution alone
 * takes two steps, a pending choice and then an apply, and without a record the setters change
 * nothing.
 */
#include "app/settings/GameplayOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/settings/SettingsApplier.h"
#include "data/caches/UserSettingsData.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

// The result follows the floating-point rounding mode, which is to nearest even unless the program
// changes it.
int RoundHalfToEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

FrameRateOptions FrameRateOptions::Build(std::span<const data::ResolutionData> modes, int currentRefreshRate,
                                         int storedFPS, const std::string& uncappedText) {
    FrameRateOptions options;
    // An index into DesiredFrameRates also serves as an index into Texts, because the rates ascend
    // and Texts begins with an unbroken run of them. Keep the array sorted.
    const auto stored = std::find(DesiredFrameRates.begin(), DesiredFrameRates.end(), storedFPS);
    options.StartIndex = stored == DesiredFrameRates.end()
                             ? DefaultFPSIndex
                             : static_cast<int>(stored - DesiredFrameRates.begin());
    int limit = currentRefreshRate;
    if (!modes.empty()) {
        int highest = 0;
        for (const data::ResolutionData& mode : modes) highest = std::max(highest, mode.RefreshRate);
        // Rounding to tens lets a display that reports slightly under a rate still offer it: 59
        // gives 5.9, then 6, so the limit is 60. A highest rate of 144 gives 140 and keeps all
        // four rates; 75 gives 80 and keeps 30 and 60. The current refresh rate, used when there
        // are no modes, is not rounded.
        limit = RoundHalfToEven(highest / 10.0) * 10;
    }
    for (int rate : DesiredFrameRates)
        if (rate <= limit) options.Texts.push_back(std::to_string(rate));
    // This entry has to stay last, since a stored uncapped rate is found below as the final index.
    if (!modes.empty()) options.Texts.push_back(uncappedText);
    // A stored rate the display cannot show starts on the default entry (without display modes too, where
    // it would otherwise name no entry at all).
    if (options.StartIndex >= static_cast<int>(options.Texts.size())) {
        options.StartIndex = DefaultFPSIndex;
    } else if (!modes.empty() && storedFPS == data::GameplaySettingsData::UncappedTargetFrameRateValue) {
        options.StartIndex = static_cast<int>(options.Texts.size()) - 1;
    }
    return options;
}

int FrameRateOptions::RateOf(const std::string& text) {
    // Only the part before the first space is read, and it must be a number to its end: "60" and
    // "60 Hz" both give 60, while "60x", an empty text or a number too large for int count as
    // uncapped. The uncapped text must therefore not start with a number and a space.
    const std::string number = text.substr(0, text.find(' '));
    int rate = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), rate);
    if (error != std::errc() || end != number.data() + number.size() || number.empty())
        return data::GameplaySettingsData::UncappedTargetFrameRateValue;
    return rate;
}

float ResolutionScale::ScaleOf(int index) {
    switch (index) {
        case 1:
            return 0.5f;
        case 2:
            return 0.75f;
        default:
            return 1.0f;  // dynamic starts at the full size
    }
}

std::pair<int, int> ResolutionScale::SizeOf(int nativeWidth, int nativeHeight, int index) {
    const float scale = ScaleOf(index);
    // The cast drops the fraction: 1366 x 768 at index 2 is 1024.5 x 576 and becomes 1024 x 576.
    return {static_cast<int>(static_cast<float>(nativeWidth) * scale),
            static_cast<int>(static_cast<float>(nativeHeight) * scale)};
}

std::string ResolutionText(const data::ResolutionData& mode) {
    return std::to_string(mode.Width) + " x " + std::to_string(mode.Height) + " @" +
           std::to_string(mode.RefreshRate) + " Hz";
}

std::vector<data::ResolutionData> KeepDisplayModes(std::span<const engine::DisplayMode> engineModes,
                                                   data::UserSettingsData& record) {
    data::GameplaySettingsData& g = record.GameplaySettings;
    // This has to come before the list is stored, as a missing list is what marks a record without
    // a choice. The index counts the unfiltered modes and is corrected below: with five modes, two
    // of them at rate 0, it starts at 4 and ends at 2.
    if (!g.Resolutions) g.ResolutionIndex = static_cast<int>(engineModes.size()) - 1;
    std::vector<data::ResolutionData> kept;
    for (const engine::DisplayMode& mode : engineModes)
        if (mode.refreshRate != 0) kept.push_back({mode.width, mode.height, mode.refreshRate});
    g.Resolutions = kept;
    // With no mode kept, an index of 0 or more becomes -1, which the range checks elsewhere treat
    // as no resolution.
    if (g.ResolutionIndex >= static_cast<int>(kept.size()))
        g.ResolutionIndex = static_cast<int>(kept.size()) - 1;
    return kept;
}

GameplayOptionsModel::GameplayOptionsModel(Parts parts) : _p(std::move(parts)) {}

void GameplayOptionsModel::SetUp(std::span<const engine::DisplayMode> engineModes, int currentRefreshRate) {
    if (!_p.UserSettings) return;
    // The order matters: the frame rates are built from the filtered modes, and the pending entry
    // copies the index after it has been brought into range. Both being equal, CanApply is false
    // until another entry is chosen.
    _modes = KeepDisplayModes(engineModes, *_p.UserSettings);
    _frameRates = FrameRateOptions::Build(_modes, currentRefreshRate, _p.UserSettings->GameplaySettings.FPS,
                                          _p.UncappedText);
    _pending = _p.UserSettings->GameplaySettings.ResolutionIndex;
}

int GameplayOptionsModel::ResolutionIndex() const {
    return _p.UserSettings ? _p.UserSettings->GameplaySettings.ResolutionIndex : -1;
}

// Points straight into the record, so a write through the result changes the setting. Options that
// are not on/off values, such as the crosshair colour and the frame rate, give null, and SetToggle
// then ignores them.
bool* GameplayOptionsModel::ToggleField(GameplayOption option) const {
    if (!_p.UserSettings) return nullptr;
    data::GameplaySettingsData& g = _p.UserSettings->GameplaySettings;
    switch (option) {
        case GameplayOption::PlayerNames:
            return &g.PlayerNames;
        case GameplayOption::DamageNumbers:
            return &g.ShowDamageNumbers;
        case GameplayOption::ShowHUD:
            return &g.ShowHUD;
        case GameplayOption::ShowCrosshair:
            return &g.ShowCrosshair;
        case GameplayOption::ShowHealthBars:
            return &g.ShowHealthBars;
        case GameplayOption::ShowGore:
            return &g.ShowGore;
        case GameplayOption::ShowDecals:
            return &g.ShowDecals;
        case GameplayOption::NetworkMonitor:
            return &g.NetworkMonitor;
        case GameplayOption::Chat:
            return &g.Chat;
        default:
            return nullptr;
    }
}

void GameplayOptionsModel::AnnounceIf(GameplayOption option, int value) {
    // An option missing from this list reaches the match only when InMenus is false. That flag
    // comes with the parts and is not updated here, so it describes the scene at construction.
    const bool always = option == GameplayOption::ShowHealthBars ||
                        option == GameplayOption::NetworkMonitor || option == GameplayOption::Chat ||
                        option == GameplayOption::FrameRate;
    if (_p.Announce && (always || !_p.InMenus)) _p.Announce(option, value);
}

void GameplayOptionsModel::SetToggle(GameplayOption option, int index) {
    bool* field = ToggleField(option);
    if (field == nullptr) return;
    *field = index == OnValue;
    AnnounceIf(option, *field ? 1 : 0);
}

void GameplayOptionsModel::SetCrosshairColor(int index) {
    if (!_p.UserSettings) return;
    _p.UserSettings->GameplaySettings.CrosshairColorIndex = index;
    AnnounceIf(GameplayOption::CrosshairColor, index);
}

void GameplayOptionsModel::SetVSync(int index) {
    if (!_p.UserSettings) return;
    _p.UserSettings->GameplaySettings.VSync = index == OnValue;
    if (_p.Applier) _p.Applier->SetVSync(index == OnValue);
}

bool GameplayOptionsModel::SetFrameRate(int index) {
    const int count = static_cast<int>(_frameRates.Texts.size());
    // Before SetUp the list is empty, so each index ends here; a missing record takes the same
    // path and logs the same error.
    if (index < 0 || index >= count || !_p.UserSettings) {
        if (_p.Logger)
            _p.Logger->LogError("FPS Settings are uninitialized. Selection Index: {0} Resolution Count: {1}",
                                index, count);
        return false;
    }
    // The rate is read back from the entry's text because the last entry has no counterpart in
    // DesiredFrameRates. With "30", "60" and the uncapped text, index 2 gives -1, which is stored,
    // applied and announced.
    const int rate = FrameRateOptions::RateOf(_frameRates.Texts[static_cast<std::size_t>(index)]);
    _p.UserSettings->GameplaySettings.FPS = rate;
    if (_p.Applier) _p.Applier->SetTargetFrameRate(rate);
    AnnounceIf(GameplayOption::FrameRate, rate);
    if (_p.Logger) _p.Logger->Log("Target framerate set to: {0}", rate);
    return true;
}

void GameplayOptionsModel::SetResolutionScale(int index) {
    if (!_p.UserSettings) return;
    const float scale = ResolutionScale::ScaleOf(index);
    if (_p.Applier) {
        const auto [nativeWidth, nativeHeight] = _p.Applier->NativeSize();
        // The size is worked out for the log line only; the applier receives the factor. Index 1
        // on a 1920 x 1080 screen logs 50.00 % and 960x540.
        const auto [width, height] = ResolutionScale::SizeOf(nativeWidth, nativeHeight, index);
        _p.Applier->SetRenderScale(scale);
        if (_p.Logger) {
            char percent[16];
            std::snprintf(percent, sizeof percent, "%.2f %%", static_cast<double>(scale) * 100.0);
            _p.Logger->Log("Resolution scaled to {0} ({1}x{2})", std::string(percent), width, height);
        }
    }
    _p.UserSettings->GameplaySettings.ResolutionScaleIndex = index;
}

void GameplayOptionsModel::SetFullScreen(int index) {
    if (!_p.UserSettings) return;
    data::GameplaySettingsData& g = _p.UserSettings->GameplaySettings;
    // Picking the mode already stored does not set the display again.
    if (index + 1 == g.FullScreenMode) return;
    g.FullScreenMode = index + 1;
    // The new mode is applied with the stored resolution, not with a pending one. If the index
    // names no mode, the full-screen choice stays in the record and only the display call is left
    // out.
    if (g.Resolutions && g.ResolutionIndex >= 0 &&
        g.ResolutionIndex < static_cast<int>(g.Resolutions->size())) {
        const data::ResolutionData& mode = (*g.Resolutions)[static_cast<std::size_t>(g.ResolutionIndex)];
        if (_p.Applier) _p.Applier->SetResolution(mode.Width, mode.Height, g.FullScreenMode);
    } else if (_p.Logger) {
        _p.Logger->LogError("Could not find resolution with index: {0} Resolution count: {1}",
                            g.ResolutionIndex,
                            g.Resolutions ? std::to_string(g.Resolutions->size()) : std::string());
    }
}

void GameplayOptionsModel::ChooseResolution(int index) {
    if (index < 0 || index >= static_cast<int>(_modes.size())) return;  // the trailing empty entry
    _pending = index;
}

bool GameplayOptionsModel::ApplyResolution() {
    if (!CanApply() || !_p.UserSettings) return false;
    data::GameplaySettingsData& g = _p.UserSettings->GameplaySettings;
    // CanApply has ensured that a pending value exists. Storing it makes both indexes equal, so a
    // second call returns false until another entry is chosen. The index fits _modes and the
    // record's list alike, as SetUp fills both with the same modes.
    g.ResolutionIndex = *_pending;
    const data::ResolutionData& mode = _modes[static_cast<std::size_t>(g.ResolutionIndex)];
    if (_p.Applier) _p.Applier->SetResolution(mode.Width, mode.Height, g.FullScreenMode);
    // The other setters change the record without calling Save; this is the one place in the model
    // that does.
    _p.UserSettings->Save();
    return true;
}

}  // namespace skyrend::app
