#pragma once
// "Contents.json" of the content server: {"data": {"<bundle name>": <size in bytes>, ...}}. Sizes are
// 64-bit; a bundle missing from the map counts as 0. Downloaded text: negative sizes, unsafe names and
// anything but this shape make the whole record unreadable.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace skyrend::app {

class AssetBundleContentSize {
public:
    static constexpr std::string_view FileName = "Contents.json";

    static std::optional<AssetBundleContentSize> Parse(std::string_view json);

    const std::map<std::string, std::int64_t, std::less<>>& AssetBundles() const { return _sizes; }
    std::int64_t SizeOf(std::string_view bundle) const;

private:
    std::map<std::string, std::int64_t, std::less<>> _sizes;
};

}  // namespace skyrend::app
