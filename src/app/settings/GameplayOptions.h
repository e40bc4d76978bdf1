#pragma once
// The gameplay and graphics options without their screen: the frame-rate choices for the display, the
// display-mode list kept in the user settings record, the resolution scales, and the model that writes each
// choice into the record at once, applies it through the settings applier and announces it to a running
// match (outside the "Menus" scene only, except health bars, network monitor, chat and frame rate, which
// are always announced).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/settings/UserSettingsRecord.h"
#include "engine/Platform.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class UserSettingsData;
}

namespace skyrend::app {

class ISettingsApplier;

// The frame-rate picker: the desired rates a display can show, then "uncapped" when display modes are
// known.
struct FrameRateOptions {
    static constexpr std::array<int, 4> DesiredFrameRates = {30, 60, 90, 120};
    static constexpr int DefaultFPSIndex = 1;

    std::vector<std::string> Texts;
    int StartIndex = DefaultFPSIndex;

    // `modes` are the kept display modes (refresh rate not 0); `currentRefreshRate` serves when there are
    // none. The highest refresh rate, in tens rounded half to even, caps the rates.
    static FrameRateOptions Build(std::span<const data::ResolutionData> modes, int currentRefreshRate,
                                  int storedFPS, const std::string& uncappedText);
    // The rate of an entry's text: its number, or -1 (uncapped) for a text that is none.
    static int RateOf(const std::string& text);
};

// Rounds half to even (7.5 to 8, 16.5 to 16).
int RoundHalfToEven(double value);

// The resolution-scale picker: 0 dynamic, 1 50 %, 2 75 %, 3 100 %.
struct ResolutionScale {
    static float ScaleOf(int index);
    // The native size times the index's scale, each cut to an integer.
    static std::pair<int, int> SizeOf(int nativeWidth, int nativeHeight, int index);
};

// "{0} x {1} @{2} Hz".
std::string ResolutionText(const data::ResolutionData& mode);

// Keeps the engine's modes with a refresh rate, in its order, as the record's list; a record that had no
// list chooses the engine's last mode, and an index past the kept list is brought back to its end.
std::vector<data::ResolutionData> KeepDisplayModes(std::span<const engine::DisplayMode> engineModes,
                                                   data::UserSettingsData& record);

// The options that reach a running match.
enum class GameplayOption {
    PlayerNames,
    DamageNumbers,
    ShowHUD,
    ShowCrosshair,
    ShowHealthBars,
    ShowGore,
    ShowDecals,
    CrosshairColor,
    NetworkMonitor,
    Chat,
    FrameRate,
};

class GameplayOptionsModel {
public:
    static constexpr int OnValue = 1;
    static constexpr int OffValue = 0;

    struct Parts {
        std::shared_ptr<data::UserSettingsData> UserSettings;
        std::shared_ptr<ISettingsApplier> Applier;
        std::shared_ptr<zarvo::IZarvoLog> Logger;
        // (option, stored value): the match hears it (a bool as 0 or 1, the crosshair colour's index, the
        // frame rate).
        std::function<void(GameplayOption, int)> Announce;
        bool InMenus = true;  // the "Menus" scene was active when the options were set up
        std::string UncappedText = "settings.uncapped";
    };

    explicit GameplayOptionsModel(Parts parts);

    // Set-up: the display modes and the frame-rate choices; call before the pickers start.
    void SetUp(std::span<const engine::DisplayMode> engineModes, int currentRefreshRate);

    // An on/off picker moved to `index` (1 is on).
    void SetToggle(GameplayOption option, int index);
    void SetCrosshairColor(int index);
    void SetVSync(int index);
    // False (an error logged, nothing changed) for an entry out of range.
    bool SetFrameRate(int index);
    void SetResolutionScale(int index);
    // The full-screen picker: index i is full-screen mode i + 1.
    void SetFullScreen(int index);
    // The resolution dropdown: choosing makes a pending entry, Apply applies it (true when it did).
    void ChooseResolution(int index);
    bool CanApply() const { return _pending && *_pending != ResolutionIndex(); }
    bool ApplyResolution();

    const FrameRateOptions& FrameRates() const { return _frameRates; }
    const std::vector<data::ResolutionData>& Modes() const { return _modes; }

private:
    int ResolutionIndex() const;
    bool* ToggleField(GameplayOption option) const;
    void AnnounceIf(GameplayOption option, int value);

    Parts _p;
    FrameRateOptions _frameRates;
    std::vector<data::ResolutionData> _modes;
    std::optional<int> _pending;
};

}  // namespace skyrend::app
