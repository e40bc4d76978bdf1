#pragma once
// Fills a challenge's description term: "{[0]}" is the requirement, and every occurrence of the
// requirement's number is highlighted; "{Type}" names a challenge condition type and shows the
// values of the challenge's first condition of that type, each highlighted, joined by "/". A
// placeholder of a type that descriptions do not support, or without a matching condition, shows
// nothing. The inserted texts are never scanned again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skyrend::localization {

struct ChallengeConditionValues {
    std::string_view Type;  // the condition type's name, as in the placeholder ("Map", "GameMode", ...)
    std::span<const std::int32_t> Values;
};

// Name keys of the static records that conditions point at by id.
class IChallengeRecordNames {
public:
    virtual ~IChallengeRecordNames() = default;
    // The name key of the record of that kind ("Map", "GameMode", "AvatarType", "Medal",
    // "WeaponType", "Weapon", "WeaponTypeCategory"), or none when there is no such record.
    virtual std::optional<std::string> NameKey(std::string_view conditionType, std::int32_t id) const = 0;
};

struct ChallengeDescription {
    // Empty when the description key has no text. `highlightColor` is a rich-text colour ("#ffcc33").
    static std::string Fill(std::string_view descriptionKey, std::int32_t requirement,
                            std::span<const ChallengeConditionValues> conditions,
                            const IChallengeRecordNames& records, std::string_view highlightColor);
};

}  // namespace skyrend::localization
