#pragma once
// The match settings editor's model: from a chosen game mode, the mode's adjustable settings (duration or
// fuel cap, pickups, objective, mutator, fill with bots, pause on disconnect) pre-set to its defaults, as
// the choices its pickers show, and the DynamicSessionParameters the match server applies over the mode.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/DynamicSessionParameters.h"
#include "game/core/GameModeType.h"
#include "game/core/MutatorType.h"

namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::data {
struct GameMode;
struct Mutator;
}  // namespace skyrend::data

namespace skyrend::ui {

class MatchSettingsEditor {
public:
    static constexpr std::array<std::int32_t, 10> DurationOptions{60,  120, 180, 240, 300,
                                                                  360, 420, 480, 540, 600};
    static constexpr std::array<std::int32_t, 5> FuelCapOptions{3, 5, 10, 20, 25};
    static constexpr std::array<const char*, 4> PowerupTerms{
        "powerupsettings.allon", "powerupsettings.defensiveonly", "powerupsettings.offensiveonly",
        "powerupsettings.alloff"};
    static constexpr const char* MutatorNoneTerm = "customgame.mutatornone";

    // The goal limits a mode type offers; none for the modes whose matches read no goal limit.
    static std::vector<std::int32_t> GetObjectiveOptions(game::GameModeType type);
    // Whole minutes, ":" and two digits of seconds (90 gives "1:30"); 0 gives the "unlimited" term.
    static std::string GetTimeDisplayString(std::int32_t seconds, const zarvo::ILocalization* localization);
    static std::string ToObjectiveString(game::GameModeType type, const zarvo::ILocalization* localization);

    MatchSettingsEditor(std::shared_ptr<const zarvo::ILocalization> localization,
                        std::shared_ptr<zarvo::IZarvoLog> log);

    // The mutator choice: none, then the given mutators in order (none selected).
    void SetMutators(const std::vector<std::shared_ptr<const data::Mutator>>& mutators);
    // Pre-sets duration or fuel cap, pickups and objective from the mode; mutator, fill bots and pause stay.
    void SetDefaultSessionParameters(const data::GameMode* mode);
    game::DynamicSessionParameters Parameters() const;
    // Selects what a stored record (SessionParametersJson) holds; a field missing, of another type or
    // naming no option keeps the current choice.
    void Restore(const nlohmann::json& record);

    // The pickers' texts and choices, for the view that mirrors them.
    std::vector<std::string> DurationTexts() const;
    std::vector<std::string> PowerupTexts() const;
    std::vector<std::string> FuelCapTexts() const;
    std::vector<std::string> ObjectiveTexts() const;
    const std::vector<std::string>& MutatorTexts() const noexcept { return _mutatorTexts; }
    std::string ObjectiveLabel() const { return ToObjectiveString(_modeType, _localization.get()); }

    game::GameModeType ModeType() const noexcept { return _modeType; }
    bool DurationShown = true;
    bool FuelCapShown = false;
    // The mode has a goal to choose (its type offers goal limits and its record sets one).
    bool ObjectiveShown = false;
    int DurationIndex = 0;
    int PowerupIndex = 0;
    int ObjectiveIndex = 0;
    int FuelCapIndex = 0;
    int MutatorIndex = 0;
    bool FillBots = false;
    bool PauseOnDisconnect = false;

private:
    std::string Translate(const std::string& key) const;

    std::shared_ptr<const zarvo::ILocalization> _localization;
    std::shared_ptr<zarvo::IZarvoLog> _log;
    game::GameModeType _modeType = game::GameModeType::Invalid;
    std::vector<std::int32_t> _objectiveOptions;
    std::vector<game::MutatorType> _mutatorOptions{game::MutatorType::None};
    std::vector<std::string> _mutatorTexts;
};

// The overrides as the build settings and the stored records carry them (the loopback server reads them):
// only the fields whose flag is set, by their field names.
nlohmann::json SessionParametersJson(const game::DynamicSessionParameters& parameters);

}  // namespace skyrend::ui
