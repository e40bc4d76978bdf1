#include "localization/texts/TipPicker.h"

namespace skyrend::localization {

TipPicker::TipPicker(std::vector<std::string> keys, std::uint64_t seed)
    : _keys(std::move(keys)), _random(seed) {}

TipPicker TipPicker::FromPackage(const ILocalizationPackage& package, std::uint64_t seed) {
    return TipPicker(package.GetCategoryKeys("tips"), seed);
}

std::optional<std::string_view> TipPicker::Next() {
    if (_keys.empty()) return std::nullopt;
    std::size_t pick = 0;
    if (_keys.size() > 1) {
        // Draw among the other positions only, so that no pick repeats the one before it.
        const std::size_t choices = _last ? _keys.size() - 1 : _keys.size();
        pick = std::uniform_int_distribution<std::size_t>(0, choices - 1)(_random);
        if (_last && pick >= *_last) ++pick;
    }
    _last = pick;
    return std::string_view(_keys[pick]);
}

}  // namespace skyrend::localization
