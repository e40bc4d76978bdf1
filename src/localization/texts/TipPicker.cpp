/*
 * Picks a random tip key without giving one position twice in a row, drawing numbers from a seeded
 * generator or a supplied callable.
 */
#include "localization/texts/TipPicker.h"

#include <algorithm>
#include <memory>

namespace skyrend::localization {

// The generator is shared, so copies of a picker draw from the same sequence.
TipPicker::TipPicker(std::vector<std::string> keys, std::uint64_t seed)
    : TipPicker(std::move(keys),
                [random = std::make_shared<std::mt19937_64>(seed)](std::size_t maxInclusive) {
                    return std::uniform_int_distribution<std::size_t>(0, maxInclusive)(*random);
                }) {}

TipPicker::TipPicker(std::vector<std::string> keys, Draw draw)
    : _keys(std::move(keys)), _draw(std::move(draw)) {}

TipPicker TipPicker::FromPackage(const ILocalizationPackage& package, std::uint64_t seed) {
    return TipPicker(package.GetCategoryKeys("tips"), seed);
}

std::optional<std::string_view> TipPicker::Next() {
    if (_keys.empty()) return std::nullopt;
    std::size_t pick = 0;
    if (_keys.size() > 1) {
        // One position fewer than the list: skipping the last pick's keeps it from repeating.
        pick = std::min(_draw ? _draw(_keys.size() - 2) : 0, _keys.size() - 2);
        // With four keys and last pick 1, draws 0, 1 and 2 become positions 0, 2 and 3.
        if (_last && pick >= *_last) ++pick;
    }
    _last = pick;
    return std::string_view(_keys[pick]);
}

}  // namespace skyrend::localization
