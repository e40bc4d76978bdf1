/*
 * Turns a challenge's description into display text with coloured values. FormatDescription first
 * translates the text with the requirement as its parameter, then replaces each remaining token in
 * braces with what GetConditionString makes of the matching condition. That method resolves the
 * token's name to a condition type and renders the values either as a list of names joined by
 * slashes or as one number or time. Problems are logged and usually leave an empty piece of text,
 * so a faulty challenge still gives a description.
 */
#include "ui/progression/ChallengeDescriptionFormatter.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "data/staticdata/AvatarType.h"
#include "data/staticdata/ChallengeConditionNames.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Medal.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/UIUtilities.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::ui {

using data::ChallengeConditionType;

namespace {

using data::ChallengeConditionNames;

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match at every position and never finish, hence
// the early return.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The translated name of a static-data record, none when there is no record.
template <class Row>
std::optional<std::string> NameOf(const std::shared_ptr<Row>& row, const zarvo::ILocalization* localization) {
    // No value means that the record is missing, which the list builder reports; a record with an
    // empty name is still a value. Without localization the untranslated name is used.
    if (!row) return std::nullopt;
    return localization != nullptr ? localization->Translate(row->Name) : row->Name;
}

}  // namespace

// Accepts a condition's name or its number. The position in ChallengeConditionNames is the enum
// value, so the table and the enum must keep the same order.
std::optional<ChallengeConditionType> ChallengeDescriptionFormatter::ParseConditionType(
    const std::string& name) {
    for (std::size_t i = 0; i < ChallengeConditionNames.size(); ++i)
        if (ChallengeConditionNames[i] == name) return ChallengeConditionType(static_cast<std::int32_t>(i));
    std::int32_t number = 0;
    // The whole text must be a number inside the table. "3" gives the fourth entry, while "3x"
    // fails because parsing stops before the end, and "-1" fails the range check.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (!name.empty() && error == std::errc() && end == name.data() + name.size() && number >= 0 &&
        number < static_cast<std::int32_t>(ChallengeConditionNames.size()))
        return ChallengeConditionType(number);
    return std::nullopt;
}

void ChallengeDescriptionFormatter::LogError(const std::string& message) const {
    // The message is passed as an argument rather than as the format, so braces inside it are not
    // meant as placeholders.
    if (Logger) Logger->LogError("{0}", zarvo::LogArgs{message});
}

std::string ChallengeDescriptionFormatter::Translate(const std::string& key,
                                                     const std::vector<std::string>& parameters) const {
    // Without localization the key itself is returned and the parameters go unused.
    return Localization ? Localization->Translate(key, parameters) : key;
}

std::string ChallengeDescriptionFormatter::Highlight(const std::string& text) const {
    // Wraps the text in a rich-text colour tag. The hash sign is added here, so HighlightColor
    // must hold only the digits.
    return "<color=#" + HighlightColor + ">" + text + "</color>";
}

// Collects the pieces in braces, braces included, in order of appearance and with duplicates.
std::vector<std::string> ChallengeDescriptionFormatter::Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::optional<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A later opening brace replaces an earlier one, so "a {b {Map}" gives only "{Map}". A
        // closing brace before any opening one is ignored.
        if (text[i] == '{')
            open = i;
        else if (text[i] == '}' && open)
            tokens.push_back(text.substr(*open, i - *open + 1));
    }
    return tokens;
}

// The requirement goes in during translation, before the tokens are collected, so its own
// placeholder is already filled when the conditions are looked up.
std::string ChallengeDescriptionFormatter::FormatDescription(const data::Challenge& challenge) const {
    // The requirement is highlighted as the parameter itself, so another number of the text that holds
    // its digits stays as it is.
    const std::string requirement = Highlight(zarvo::LUTUtility::GetIntStringFromLUT(challenge.Requirement));
    std::string text = Translate(challenge.Description, {requirement});
    if (text.empty()) {
        LogError("Formatted challenge description for challenge " + std::to_string(challenge.ID) +
                 " is null or empty. Ensure that you're passing a valid loc string.");
        return {};
    }
    // The tokens are copies taken before the first replacement, so changing the text does not
    // disturb the loop, and braces in an inserted name are not collected as new tokens.
    for (const std::string& token : Tokens(text)) {
        // A token that occurs twice is replaced everywhere on its first turn. Skipping the second
        // turn avoids another lookup and a repeated log entry.
        if (text.find(token) == std::string::npos) continue;
        ReplaceAll(text, token, GetConditionString(token, challenge));
    }
    return text;
}

std::string ChallengeDescriptionFormatter::GetConditionString(const std::string& token,
                                                              const data::Challenge& challenge) const {
    const std::string id = std::to_string(challenge.ID);
    // Strips the braces: "{Map}" has five characters, and the three from position 1 give "Map".
    const std::string name = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string();
    const std::optional<ChallengeConditionType> type = ParseConditionType(name);
    const data::ChallengeCondition* condition = nullptr;
    if (type)
        for (const data::ChallengeCondition& candidate : challenge.Conditions)
            if (candidate.Type == *type) {
                // The first condition of the type wins; later ones of the same type are not shown.
                condition = &candidate;
                break;
            }
    // Reached both for a name that is no condition type and for a type this challenge has no
    // condition for. The empty result removes the token from the text.
    if (condition == nullptr) {
        LogError("Invalid condition string in description for challenge with ID " + id);
        return {};
    }
    const data::IDataService* data = DataService.get();
    const zarvo::ILocalization* loc = Localization.get();
    // The lookup runs only when the data service is present, which is why the cases below can use
    // data without testing it.
    const auto list = [&](auto lookup) {
        return ConstructConditionList(condition->Values,
                                      [&](std::int32_t value) -> std::optional<std::string> {
                                          return data != nullptr ? NameOf(lookup(value), loc) : std::nullopt;
                                      });
    };
    // For conditions that make sense with exactly one value. None or several are logged and give
    // an empty text instead of showing an arbitrary one.
    const auto single = [&](auto text) -> std::string {
        if (condition->Values.size() != 1) {
            LogError("Challenge with ID " + id + " has an invalid number of values for Condition " +
                     std::string(ChallengeConditionNames[static_cast<std::size_t>(condition->Type)]));
            return {};
        }
        return Highlight(text(condition->Values[0]));
    };
    switch (condition->Type) {
        case ChallengeConditionType::Map:
            return list([&](std::int32_t v) { return data->GetMap(v); });
        case ChallengeConditionType::GameMode:
            return list([&](std::int32_t v) { return data->GetGameMode(v); });
        case ChallengeConditionType::AvatarType:
            return list([&](std::int32_t v) { return data->GetAvatarType(v); });
        case ChallengeConditionType::Medal:
            return list([&](std::int32_t v) { return data->GetMedal(v); });
        case ChallengeConditionType::WeaponType:
            return list([&](std::int32_t v) { return data->GetWeaponType(v); });
        case ChallengeConditionType::Weapon:
            return list([&](std::int32_t v) { return data->GetWeapon(v); });
        case ChallengeConditionType::WeaponTypeCategory:
            return list([&](std::int32_t v) { return data->GetWeaponTypeCategory(v); });
        // Both types hold power-up ids, whose names come from a key table instead of the data
        // service.
        case ChallengeConditionType::IsPowerUpActive:
        case ChallengeConditionType::PickUpType:
            return ConstructConditionList(
                condition->Values, [&](std::int32_t value) -> std::optional<std::string> {
                    if (const auto key = localization::TermPicks::PowerUpKey(value))
                        return Translate(std::string(*key));
                    LogError("Invalid powerup ID " + std::to_string(value) + " for challenge with ID " + id);
                    // An empty text rather than no value, so the list builder does not log a
                    // second error for the same id.
                    return std::string();
                });
        case ChallengeConditionType::JetFuelMax:
        case ChallengeConditionType::DistanceMin:
        case ChallengeConditionType::PartySizeMin:
        case ChallengeConditionType::PlayerFuelCellsMin:
        case ChallengeConditionType::TeamFuelCellsMin:
        case ChallengeConditionType::MatchTopKills:
            return single([](std::int32_t value) { return zarvo::LUTUtility::GetIntStringFromLUT(value); });
        // Shown as a formatted time, which needs localization; without it the plain number
        // appears.
        case ChallengeConditionType::TimeElapsedMax:
            return single([&](std::int32_t value) {
                return loc != nullptr ? zarvo::UIUtilities::ToDisplayTime(value, *loc)
                                      : std::to_string(value);
            });
        // The type is known by name but has no display form here. A new condition type needs its
        // own case above before descriptions can use it.
        default:
            LogError("Unsupported ChallengeConditionType in description for challenge with ID " + id);
            return {};
    }
}

// Each name is highlighted separately and the slash stays outside the colour, so two maps read as
// two coloured names with a plain slash between them. No values give an empty text.
std::string ChallengeDescriptionFormatter::ConstructConditionList(const std::vector<std::int32_t>& values,
                                                                  const GetItemDelegate& getItem) const {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An empty delegate counts as no item, so it is never called and each value is logged
        // instead.
        if (const std::optional<std::string> item = getItem ? getItem(values[i]) : std::nullopt)
            text += Highlight(*item);
        else
            LogError("Null item from static data in ConstructConditionList");
        // The test leaves out the slash after the last value.
        if (i + 1 < values.size()) text += "/";
    }
    return text;
}

}  // namespace skyrend::ui
