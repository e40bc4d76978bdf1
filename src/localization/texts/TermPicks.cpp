/*
 * Maps plain numbers to term keys and holds a few small rules for joining, cutting and rewording
 * texts. Table picks share one bounds-checked lookup, so a number outside the table gives no key,
 * or a fallback where the caller supplies one. The key functions leave translation to their
 * caller, while the wave variant text asks the catalogue itself. The language choice reads one
 * term from a package for each language and compares the results with the current language's.
 */
#include "localization/texts/TermPicks.h"

#include <array>
#include <span>

#include "localization/catalogue/Loc.h"
#include "localization/catalogue/LocKeys.h"

namespace skyrend::localization {

namespace {

constexpr std::array<std::string_view, 3> Placements{Loc::Key::ordinal_first, Loc::Key::ordinal_second,
                                                     Loc::Key::ordinal_third};
// The position is the power-up number, so reordering the entries changes which name a condition
// shows.
constexpr std::array<std::string_view, 3> PowerUps{Loc::Key::game_doubledamage, Loc::Key::game_invisibility,
                                                   Loc::Key::game_perkcharge};
constexpr std::array<std::string_view, 3> PackTitles{Loc::Key::pack_tier1, Loc::Key::pack_tier2,
                                                     Loc::Key::pack_tier3};

// The index is signed and 64 bits wide, so callers can shift a 32-bit value first and a negative
// result is caught before the cast.
std::optional<std::string_view> KeyAt(std::span<const std::string_view> keys, std::int64_t index) noexcept {
    if (index < 0 || index >= static_cast<std::int64_t>(keys.size())) return std::nullopt;
    return keys[static_cast<std::size_t>(index)];
}

}  // namespace

// Widening before the subtraction keeps the smallest 32-bit value from overflowing. Placement 1
// reads index 0; 0 and 4 miss the table and give ordinal_other.
std::string_view TermPicks::OrdinalKey(std::int32_t placement) noexcept {
    return KeyAt(Placements, std::int64_t{placement} - 1).value_or(Loc::Key::ordinal_other);
}

std::optional<std::string_view> TermPicks::PowerUpKey(std::int32_t powerUp) noexcept {
    return KeyAt(PowerUps, powerUp);
}

std::optional<std::string_view> TermPicks::PackTitleKey(std::int32_t packSize) noexcept {
    return KeyAt(PackTitles, packSize);
}

std::optional<std::string_view> TermPicks::PackItemTitleKey(std::int32_t itemId) noexcept {
    // Checked before subtracting, so the shift cannot overflow. Item 5 becomes pack size 1 and
    // gives pack_tier2.
    if (itemId < 4 || itemId > 6) return std::nullopt;
    return PackTitleKey(itemId - 4);
}

std::string_view TermPicks::OutroKey(std::int32_t team1Score, std::int32_t team2Score) noexcept {
    if (team1Score > team2Score) return Loc::Key::outro_alphawins;
    if (team2Score > team1Score) return Loc::Key::outro_bravowins;
    return Loc::Key::outro_draw;
}

std::string_view TermPicks::OfflineStatusKey(std::int64_t secondsSinceOnline) noexcept {
    // That is 5,184,000 seconds; exactly this value already counts as plain offline, as do zero
    // and negative values.
    constexpr std::int64_t SixtyDays = 60 * 24 * 3600;
    return secondsSinceOnline >= 1 && secondsSinceOnline < SixtyDays ? Loc::Key::playerstatus_lastonline
                                                                     : Loc::Key::playerstatus_offline;
}

std::string TermPicks::WaveVariantsText(std::int32_t flags) {
    const std::array<std::pair<std::int32_t, std::string_view>, 4> variants{{
        {1, Loc::Key::mutators::variant_Incendiary},
        {2, Loc::Key::mutators::variant_Gooey},
        {4, Loc::Key::mutators::variant_Speedy},
        {8, Loc::Key::mutators::variant_Stunning},
    }};
    std::string text;
    for (const auto& [flag, key] : variants) {
        // Flags 5 (1 + 4) give the Incendiary and Speedy texts. Bits above 8 match no entry and
        // are ignored.
        if ((flags & flag) == 0) continue;
        // Tests the text so far, not the loop position, so no blanks lead when the lower flags are
        // unset.
        if (!text.empty()) text += "  ";
        text += Loc::Translate(key).value_or(std::string_view{});
    }
    return text;
}

std::optional<std::pair<std::string, std::string>> TermPicks::SplitHoldToStart(std::string_view text) {
    constexpr std::string_view placeholder = "{[0]}";
    const std::size_t at = text.find(placeholder);
    // The second search starts behind the first match, so a text with two placeholders is refused
    // just like one with none.
    if (at == std::string_view::npos ||
        text.find(placeholder, at + placeholder.size()) != std::string_view::npos)
        return std::nullopt;
    // "Hold {[0]} to start" gives "Hold " and "to start": the blank before the placeholder stays.
    std::string_view after = text.substr(at + placeholder.size());
    while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
    return std::pair<std::string, std::string>(std::string(text.substr(0, at)), std::string(after));
}

std::string TermPicks::SeasonContentKey(std::string_view descriptionKey) {
    return std::string(descriptionKey) + "content";
}

// The match is case-sensitive: "Invalid alias" becomes "Invalid name", while "Alias" is left
// alone.
std::string TermPicks::AliasAsName(std::string_view text) {
    constexpr std::string_view alias = "alias";
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found = text.find(alias); found != std::string_view::npos;
         found = text.find(alias, at)) {
        out.append(text.substr(at, found - at));
        out += "name";
        at = found + alias.size();
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace skyrend::localization

namespace skyrend::localization {

LanguageChoice LanguageChoice::FromPackage(const ILocalizationPackage& package) {
    LanguageChoice choice;
    // An empty name here leaves Selected unset, so a language without the term is not mistaken for
    // the current one.
    const std::string current(
        package.GetTermText(Loc::Key::settings_localizedlanguagename).value_or(std::string_view{}));
    for (const auto& language : package.GetLanguages()) {
        // A language without the term still adds an empty entry, so positions in Names match those
        // of GetLanguages().
        choice.Names.emplace_back(package.GetTermText(Loc::Key::settings_localizedlanguagename, language)
                                      .value_or(std::string_view{}));
        // The first entry equal to the current language's own name is the selected one.
        if (!choice.Selected && !current.empty() && choice.Names.back() == current) {
            choice.Selected = choice.Names.size() - 1;
        }
    }
    return choice;
}

}  // namespace skyrend::localization
