#pragma once
// Picks the tip to show next from the keys the package holds under "tips": at random, and never the
// list position picked the time before (a list of one key gives that key every time).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "localization/package/ILocalizationPackage.h"

namespace skyrend::localization {

class TipPicker {
public:
    TipPicker(std::vector<std::string> keys, std::uint64_t seed);
    // The tips of the package, as they are when the picker is made.
    static TipPicker FromPackage(const ILocalizationPackage& package, std::uint64_t seed);

    // The next key; none when there are no tips.
    std::optional<std::string_view> Next();
    const std::vector<std::string>& Keys() const noexcept { return _keys; }

private:
    std::vector<std::string> _keys;
    std::mt19937_64 _random;
    std::optional<std::size_t> _last;
};

}  // namespace skyrend::localization
