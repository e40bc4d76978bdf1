/*
 * Builds a challenge description in two passes over the translated term. The first pass wraps the
 * requirement's number in colour tags; the second copies that text to the output and swaps
 * placeholders for condition values. Replacement text goes straight to the output, which is not
 * searched, so braces or digits in a translated name cannot start another replacement. Condition
 * types are sorted into kinds first, and the kind decides whether values are written as a number,
 * a duration or translated names.
 */
#include "localization/texts/ChallengeDescription.h"

#include <array>

#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "localization/catalogue/Loc.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::localization {

namespace {

// None also stands for an unsupported type: ConditionText then returns an empty string, so the
// placeholder disappears from the text.
enum class ValueKind { None, Record, PowerUp, Number, Time };

// The match is exact and case-sensitive: "Map" gives Record, while "map" gives None.
ValueKind KindOf(std::string_view type) {
    constexpr std::array<std::string_view, 7> records{"Map",        "GameMode", "AvatarType",        "Medal",
                                                      "WeaponType", "Weapon",   "WeaponTypeCategory"};
    constexpr std::array<std::string_view, 6> numbers{"JetFuelMax",       "DistanceMin",
                                                      "PartySizeMin",     "PlayerFuelCellsMin",
                                                      "TeamFuelCellsMin", "MatchTopKills"};
    for (const auto name : records) {
        if (name == type) return ValueKind::Record;
    }
    for (const auto name : numbers) {
        if (name == type) return ValueKind::Number;
    }
    if (type == "IsPowerUpActive" || type == "PickUpType") return ValueKind::PowerUp;
    if (type == "TimeElapsedMax") return ValueKind::Time;
    return ValueKind::None;
}

// The duration form reads its unit letters through the foundation's term interface.
class CatalogueUnits final : public zarvo::ILocalization {
public:
    // The parameters are ignored, and a unit without a term becomes an empty string instead of an
    // error.
    std::string Translate(std::string_view key, const std::vector<std::string>&) const override {
        return std::string(Loc::Translate(key).value_or(std::string_view{}));
    }
};

// Keeps the opening tag ready built. With the colour "#ffcc33", appending "5" writes
// "<color=#ffcc33>5</color>".
class Highlighter {
public:
    explicit Highlighter(std::string_view color) : _open("<color=" + std::string(color) + ">") {}
    void Append(std::string& out, std::string_view text) const {
        out += _open;
        out += text;
        out += "</color>";
    }

private:
    std::string _open;
};

std::string ConditionText(const ChallengeConditionValues& condition, const IChallengeRecordNames& records,
                          const Highlighter& highlight) {
    const ValueKind kind = KindOf(condition.Type);
    std::string text;
    if (kind == ValueKind::None) return text;
    if (kind == ValueKind::Number || kind == ValueKind::Time) {
        // These kinds show exactly one value. The check also keeps front() from being called on an
        // empty span.
        if (condition.Values.size() != 1) return text;
        const std::int32_t value = condition.Values.front();
        highlight.Append(text, kind == ValueKind::Number
                                   ? std::to_string(value)
                                   : zarvo::UIUtilities::ToDisplayTime(value, CatalogueUnits{}));
        return text;
    }
    // The slash is written before every value but the first and outside the colour tags, so two
    // values A and B give a plain slash between two coloured names.
    for (std::size_t i = 0; i < condition.Values.size(); ++i) {
        if (i > 0) text += "/";
        std::string name;
        if (kind == ValueKind::Record) {
            if (const auto key = records.NameKey(condition.Type, condition.Values[i])) {
                name = std::string(Loc::Translate(*key).value_or(std::string_view{}));
            }
        } else if (const auto key = TermPicks::PowerUpKey(condition.Values[i])) {
            name = std::string(Loc::Translate(*key).value_or(std::string_view{}));
        }
        highlight.Append(text, name);
    }
    return text;
}

// Tells a placeholder from other text in braces: "{Map}" passes, while "{}" and "{[0]}" do not.
bool IsConditionName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

std::string ChallengeDescription::Fill(std::string_view descriptionKey, std::int32_t requirement,
                                       std::span<const ChallengeConditionValues> conditions,
                                       const IChallengeRecordNames& records,
                                       std::string_view highlightColor) {
    // The same string is the translation argument and the search text below, so both write the
    // requirement alike, for example 1000 as "1000".
    const std::string number = std::to_string(requirement);
    const auto translated = Loc::Translate(descriptionKey, {std::string_view(number)});
    if (!translated) return {};
    const Highlighter highlight(highlightColor);

    // Requirement first: the condition texts inserted below carry colour codes with digits.
    std::string text;
    std::string_view rest = *translated;
    // For the number "5" and the text "Win 5 of 5" this appends "Win ", a coloured 5, " of " and
    // another coloured 5. Stepping past each match is what ends the loop.
    for (std::size_t at = rest.find(number); at != std::string_view::npos; at = rest.find(number)) {
        text.append(rest.substr(0, at));
        highlight.Append(text, number);
        rest.remove_prefix(at + number.size());
    }
    text.append(rest);

    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // A missing '{' hands its npos on to `close`, so the one test below covers either brace
        // missing; the tail is copied after the loop.
        const std::size_t close = open == std::string::npos ? open : text.find('}', open + 1);
        if (close == std::string::npos) break;
        // The view points into `text`, which stays unchanged in this loop, so it remains valid
        // while `out` grows.
        const std::string_view name(text.data() + open + 1, close - open - 1);
        // Just the '{' is copied and the scan resumes behind it, so a placeholder further in is
        // still found: "{a {Map}" is first rejected as "a {Map" and then matches "Map".
        if (!IsConditionName(name)) {
            out.append(text, at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out.append(text, at, open - at);
        for (const auto& condition : conditions) {
            if (condition.Type == name) {
                out += ConditionText(condition, records, highlight);
                break;
            }
        }
        at = close + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace skyrend::localization
