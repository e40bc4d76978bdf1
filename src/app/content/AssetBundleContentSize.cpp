/*
 * Turns the size document into a map in one pass. Parse fills a local record and returns it only
 * after the last entry passed, so SizeOf never works on a partly read document.
 */
#include "app/content/AssetBundleContentSize.h"

#include <nlohmann/json.hpp>

#include "app/content/ContentName.h"

namespace skyrend::app {

std::optional<AssetBundleContentSize> AssetBundleContentSize::Parse(std::string_view json) {
    // With exceptions turned off, bad text gives a discarded value, which the object test below
    // refuses.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto data = doc.find("data");
    if (data == doc.end() || !data->is_object()) return std::nullopt;
    AssetBundleContentSize record;
    for (const auto& [name, size] : data->items()) {
        // Integer means written as one: 12 passes, 12.0 is a float and is refused.
        if (!ContentName::IsSafe(name) || !size.is_number_integer()) return std::nullopt;
        // A number above the int64 range arrives as unsigned.
        if (size.is_number_unsigned() && size.get<std::uint64_t>() > std::uint64_t{INT64_MAX})
            return std::nullopt;
        const std::int64_t bytes = size.get<std::int64_t>();
        if (bytes < 0) return std::nullopt;
        record._sizes.emplace(name, bytes);
    }
    return record;
}

std::int64_t AssetBundleContentSize::SizeOf(std::string_view bundle) const {
    const auto it = _sizes.find(bundle);
    return it == _sizes.end() ? 0 : it->second;
}

}  // namespace skyrend::app
