/*
 * Turns a game mode into picker choices, and the picked choices into session parameters that can
 * be written to JSON and read back. Choices are held as indexes into option lists, so an index
 * means something only together with its current list. SetMutators and SetDefaultSessionParameters
 * rebuild lists and reset indexes, Restore moves indexes to stored values, and Parameters looks
 * the values up again. Restore belongs after the other two: it searches the lists they build, and
 * they would overwrite what it selected.
 */
#include "ui/home/MatchSettings.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "data/staticdata/GameMode.h"
#include "data/staticdata/Mutator.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui {

namespace {

using game::GameModeType;

std::string TranslateWith(const zarvo::ILocalization* localization, const std::string& key) {
    return localization != nullptr ? localization->Translate(key) : key;
}

template <class Range>
std::vector<std::string> Decimals(const Range& values) {
    std::vector<std::string> texts;
    for (std::int32_t value : values) texts.push_back(std::to_string(value));
    return texts;
}

// Gives the position of the first equal value, or -1 when there is none; callers have to test for
// -1 before using it as a choice.
template <class Range>
int IndexOf(const Range& values, std::int32_t value) {
    const auto found = std::find(std::begin(values), std::end(values), value);
    return found == std::end(values) ? -1 : static_cast<int>(found - std::begin(values));
}

}  // namespace

// Each list has to stay in ascending order, because SetDefaultSessionParameters searches it with
// lower_bound to place the mode's own goal.
std::vector<std::int32_t> MatchSettingsEditor::GetObjectiveOptions(GameModeType type) {
    switch (type) {
        case GameModeType::FreeForAll:
        case GameModeType::TeamDeathmatch:
            return {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        case GameModeType::BattleBall:
            return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        case GameModeType::FuelFrenzy:
            return {3, 5, 10, 20, 25};
        case GameModeType::Duel:
            return {5, 10, 15, 20};
        default:
            // Survival ends when its base falls (or its last wave is cleared), infected when a team is
            // gone, practice and the tutorial run without an end: their matches read no goal limit.
            return {};
    }
}

std::string MatchSettingsEditor::GetTimeDisplayString(std::int32_t seconds,
                                                      const zarvo::ILocalization* localization) {
    if (seconds == 0) return TranslateWith(localization, "general.unlimited");
    char text[32];
    // The seconds are padded to two digits: 605 gives 605 / 60 = 10 and 605 % 60 = 5, so "10:05".
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The captures and kills terms get their colon here, while the fuel cells term is used as it is.
// Types without a goal get an empty label.
std::string MatchSettingsEditor::ToObjectiveString(GameModeType type,
                                                   const zarvo::ILocalization* localization) {
    switch (type) {
        case GameModeType::BattleBall:
            return TranslateWith(localization, "scoreboard.captures") + ":";
        case GameModeType::FuelFrenzy:
            return TranslateWith(localization, "customgame.fuelcells");
        case GameModeType::FreeForAll:
        case GameModeType::TeamDeathmatch:
        case GameModeType::Duel:
            return TranslateWith(localization, "scoreboard.kills") + ":";
        default:
            return "";
    }
}

// The first mutator text is translated during construction, which works because _localization is
// declared, and so initialized, before _mutatorTexts. Texts and options both start with the single
// "none" entry.
MatchSettingsEditor::MatchSettingsEditor(std::shared_ptr<const zarvo::ILocalization> localization,
                                         std::shared_ptr<zarvo::IZarvoLog> log)
    : _localization(std::move(localization)),
      _log(std::move(log)),
      _mutatorTexts{Translate(MutatorNoneTerm)} {}

std::string MatchSettingsEditor::Translate(const std::string& key) const {
    return TranslateWith(_localization.get(), key);
}

// Options and texts are parallel lists under one MutatorIndex, so a null mutator is skipped in
// both. The index goes back to "none" because the old one could point at another mutator or past
// the end.
void MatchSettingsEditor::SetMutators(const std::vector<std::shared_ptr<const data::Mutator>>& mutators) {
    _mutatorOptions = {game::MutatorType::None};
    _mutatorTexts = {Translate(MutatorNoneTerm)};
    for (const auto& mutator : mutators) {
        if (!mutator) continue;
        _mutatorOptions.push_back(static_cast<game::MutatorType>(mutator->ID));
        _mutatorTexts.push_back(Translate(mutator->Name));
    }
    MutatorIndex = 0;
}

void MatchSettingsEditor::SetDefaultSessionParameters(const data::GameMode* mode) {
    // Without a mode the previous settings stay as they are.
    if (mode == nullptr) return;
    _modeType = game::GameModeTypeExtensions::ToGameModeType(mode);
    // A mode without a time limit (practice) runs until it is left: it has no duration to choose.
    DurationShown =
        _modeType != GameModeType::FuelFrenzy && _modeType != GameModeType::Survival && mode->TimeLimit > 0;
    FuelCapShown = _modeType == GameModeType::FuelFrenzy;
    if (_modeType == GameModeType::FuelFrenzy) {
        // Fuel frenzy starts at the cap of 25, index 4, whatever the mode's record says.
        FuelCapIndex = IndexOf(FuelCapOptions, 25);
    } else if (DurationShown) {
        // The mode's limit is in minutes and the options in seconds: 5 becomes 300, index 4. A
        // limit of 15 becomes 900, which is not offered, so the error is logged and the earlier
        // index stays.
        const int index = IndexOf(DurationOptions, mode->TimeLimit * 60);
        if (index >= 0)
            DurationIndex = index;
        else if (_log)
            _log->LogError("Could not find time limit of {0}", {std::to_string(mode->TimeLimit)});
    }
    // The setting's numeric value serves directly as the index, and Parameters casts it back, so
    // PowerupTerms has to keep the order of the enum's values.
    PowerupIndex = static_cast<int>(game::GameModeTypeExtensions::GetDefaultPowerupSetting(mode));
    _objectiveOptions = GetObjectiveOptions(_modeType);
    // Reset before the early return, so an index from the previous mode's longer list does not
    // linger.
    ObjectiveIndex = 0;
    ObjectiveShown = !_objectiveOptions.empty() && mode->GoalLimit > 0;
    if (!ObjectiveShown) return;
    // The mode's own goal is always among its choices (free for all plays to 25), in order.
    const auto at = std::lower_bound(_objectiveOptions.begin(), _objectiveOptions.end(), mode->GoalLimit);
    // For a goal of 25 in 10, 20, 30 and so on, the search stops at 30 and 25 goes in before it,
    // giving index 2. A goal above the whole list is added at the end.
    if (at == _objectiveOptions.end() || *at != mode->GoalLimit)
        _objectiveOptions.insert(at, mode->GoalLimit);
    // Searched anew because the insertion may have invalidated the iterator.
    ObjectiveIndex = IndexOf(_objectiveOptions, mode->GoalLimit);
}

// A setting whose picker is hidden is sent with its flag off and a value of 0, even though its
// index is kept.
game::DynamicSessionParameters MatchSettingsEditor::Parameters() const {
    // The indexes are public fields a view can set, so one outside its list gives 0 instead of
    // reading past the end.
    const auto at = [](const auto& values, int index) -> std::int32_t {
        return index >= 0 && static_cast<std::size_t>(index) < std::size(values) ? values[std::size_t(index)]
                                                                                 : 0;
    };
    game::DynamicSessionParameters parameters;
    parameters.HasDurationSeconds = DurationShown;
    parameters.DurationSeconds = DurationShown ? at(DurationOptions, DurationIndex) : 0;
    // Pickups, mutator and bot filling are flagged for every mode, so choosing no mutator is also
    // carried as an explicit value.
    parameters.HasPowerupSetting = true;
    parameters.PowerupSetting = static_cast<game::PowerupSetting>(PowerupIndex);
    // A mode without a goal has none to carry.
    parameters.HasGoalLimit = ObjectiveShown;
    parameters.GoalLimit = ObjectiveShown ? at(_objectiveOptions, ObjectiveIndex) : 0;
    parameters.HasFuelCap = FuelCapShown;
    parameters.FuelCap = FuelCapShown ? at(FuelCapOptions, FuelCapIndex) : 0;
    parameters.HasMutatorType = true;
    parameters.MutatorType =
        MutatorIndex >= 0 && static_cast<std::size_t>(MutatorIndex) < _mutatorOptions.size()
            ? _mutatorOptions[std::size_t(MutatorIndex)]
            : game::MutatorType::None;
    parameters.HasFillBots = true;
    parameters.FillBots = FillBots;
    parameters.PauseOnDisconnect = PauseOnDisconnect;
    return parameters;
}

// Moves choices but leaves the shown flags alone: a stored duration can be selected for a mode
// that hides it, and Parameters still leaves it out.
void MatchSettingsEditor::Restore(const nlohmann::json& record) {
    if (!record.is_object()) return;
    const auto number = [&](const char* key) -> std::optional<std::int32_t> {
        const auto found = record.find(key);
        // A string or a number with a fraction part counts as missing, so reading the value does
        // not throw on a wrong type.
        if (found == record.end() || !found->is_number_integer()) return std::nullopt;
        return found->get<std::int32_t>();
    };
    const auto flag = [&](const char* key, bool& value) {
        const auto found = record.find(key);
        if (found != record.end() && found->is_boolean()) value = found->get<bool>();
    };
    // Ignores the -1 of a failed search: a stored duration of 120 selects index 1, while 90
    // matches no option and keeps the current one.
    const auto select = [](int& index, int found) {
        if (found >= 0) index = found;
    };
    if (const auto seconds = number("DurationSeconds"))
        select(DurationIndex, IndexOf(DurationOptions, *seconds));
    // Checked against the number of terms, since the stored value becomes the index itself: 0 to 3
    // are accepted.
    if (const auto powerups = number("PowerupSetting");
        powerups && *powerups >= 0 && std::size_t(*powerups) < PowerupTerms.size())
        PowerupIndex = *powerups;
    if (const auto goal = number("GoalLimit")) select(ObjectiveIndex, IndexOf(_objectiveOptions, *goal));
    if (const auto cap = number("FuelCap")) select(FuelCapIndex, IndexOf(FuelCapOptions, *cap));
    if (const auto mutator = number("MutatorType")) {
        // A stored mutator that is not in the current list leaves the choice as it was.
        const auto at = std::find(_mutatorOptions.begin(), _mutatorOptions.end(),
                                  static_cast<game::MutatorType>(*mutator));
        if (at != _mutatorOptions.end()) MutatorIndex = int(at - _mutatorOptions.begin());
    }
    flag("FillBots", FillBots);
    flag("PauseOnDisconnect", PauseOnDisconnect);
}

// The texts follow the order of DurationOptions, from "1:00" to "10:00", so a picker's position
// can be used as DurationIndex.
std::vector<std::string> MatchSettingsEditor::DurationTexts() const {
    std::vector<std::string> texts;
    for (std::int32_t seconds : DurationOptions)
        texts.push_back(GetTimeDisplayString(seconds, _localization.get()));
    return texts;
}

std::vector<std::string> MatchSettingsEditor::PowerupTexts() const {
    std::vector<std::string> texts;
    for (const char* term : PowerupTerms) texts.push_back(Translate(term));
    return texts;
}

std::vector<std::string> MatchSettingsEditor::FuelCapTexts() const {
    return Decimals(FuelCapOptions);
}
// The list depends on the mode and may include its inserted goal, so the texts have to be fetched
// again after SetDefaultSessionParameters.
std::vector<std::string> MatchSettingsEditor::ObjectiveTexts() const {
    return Decimals(_objectiveOptions);
}

nlohmann::json SessionParametersJson(const game::DynamicSessionParameters& p) {
    // Starts as an empty object rather than null, so a record without fields still passes the
    // object check in Restore.
    nlohmann::json record = nlohmann::json::object();
    if (p.HasDurationSeconds) record["DurationSeconds"] = p.DurationSeconds;
    // Enums are written as their numbers, the form Restore reads back, so changing an enum's
    // values would change what stored records mean.
    if (p.HasPowerupSetting) record["PowerupSetting"] = std::int32_t(p.PowerupSetting);
    if (p.HasGoalLimit) record["GoalLimit"] = p.GoalLimit;
    if (p.HasFuelCap) record["FuelCap"] = p.FuelCap;
    if (p.HasMutatorType) record["MutatorType"] = std::int32_t(p.MutatorType);
    if (p.HasFillBots) record["FillBots"] = p.FillBots;
    // This setting has no flag beside it, so it is written when true and left out otherwise.
    if (p.PauseOnDisconnect) record["PauseOnDisconnect"] = true;
    return record;
}

}  // namespace skyrend::ui
