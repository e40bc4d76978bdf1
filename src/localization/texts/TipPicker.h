#pragma once
// Picks the tip to show next from the keys the package holds under "tips": at random among the positions
// but the one picked the time before (a list of one key gives that key every time). The first pick draws
// as the others do, among all but one position, so it never gives the list's last key.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "localization/package/ILocalizationPackage.h"

namespace skyrend::localization {

class TipPicker {
public:
    // A uniform whole number in 0..maxInclusive.
    using Draw = std::function<std::size_t(std::size_t maxInclusive)>;

    TipPicker(std::vector<std::string> keys, std::uint64_t seed);
    TipPicker(std::vector<std::string> keys, Draw draw);
    // The tips of the package, as they are when the picker is made.
    static TipPicker FromPackage(const ILocalizationPackage& package, std::uint64_t seed);

    // The next key; none when there are no tips.
    std::optional<std::string_view> Next();
    const std::vector<std::string>& Keys() const noexcept { return _keys; }

private:
    std::vector<std::string> _keys;
    Draw _draw;
    std::optional<std::size_t> _last;
};

}  // namespace skyrend::localization
