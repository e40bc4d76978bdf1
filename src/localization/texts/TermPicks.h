#pragma once
// Terms chosen by a plain value, and the rules for texts that are cut or joined where they are shown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/package/ILocalizationPackage.h"

namespace skyrend::localization {

struct TermPicks {
    // The suffix term of a placement: 1, 2, 3 and any other number.
    static std::string_view OrdinalKey(std::int32_t placement) noexcept;
    // The pick-up named by a power-up number of a challenge condition; none outside 0 to 2.
    static std::optional<std::string_view> PowerUpKey(std::int32_t powerUp) noexcept;
    // The pack title of a pack size (0 to 2); none for any other size.
    static std::optional<std::string_view> PackTitleKey(std::int32_t packSize) noexcept;
    // The pack title of a store pack item (4 to 6); none for any other item.
    static std::optional<std::string_view> PackItemTitleKey(std::int32_t itemId) noexcept;
    // The round-end banner by the two team scores: team 1 ahead, team 2 ahead, or a draw.
    static std::string_view OutroKey(std::int32_t team1Score, std::int32_t team2Score) noexcept;
    // The presence line of an offline player: "last online" from 1 s up to 60 days ago, else plain offline.
    static std::string_view OfflineStatusKey(std::int64_t secondsSinceOnline) noexcept;
    // The texts of the set survival wave variant flags (1, 2, 4, 8 in that order), joined by two
    // blanks; empty when no flag is set.
    static std::string WaveVariantsText(std::int32_t flags);
    // The hold-to-start prompt cut at its one "{[0]}" into the text before and after (blanks at the
    // start of the second part dropped); none for any other text.
    static std::optional<std::pair<std::string, std::string>> SplitHoldToStart(std::string_view text);
    // The season pass pop-up's extra text: the season's description key with "content" appended. The
    // one key that is ever built from another.
    static std::string SeasonContentKey(std::string_view descriptionKey);
    // A refusal text of the name entry, with every "alias" shown as "name".
    static std::string AliasAsName(std::string_view text);
};

// The entries of the language choice: every language's own name (its "settings.localizedlanguagename"
// in that language), in the package's order, and the entry of the current language.
struct LanguageChoice {
    std::vector<std::string> Names;
    std::optional<std::size_t> Selected;

    static LanguageChoice FromPackage(const ILocalizationPackage& package);
};

}  // namespace skyrend::localization
