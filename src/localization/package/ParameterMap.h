#pragma once
// Parameter names and values for placeholder replacement ("{[name]}"). Holds views: the strings
// named by Set must outlive every use of the map. Reserve once and Clear to reuse without
// allocating.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace skyrend::localization {

class ParameterMap {
public:
    ParameterMap() = default;
    explicit ParameterMap(std::size_t capacity) { _entries.reserve(capacity); }

    // Sets the value of `name`, replacing an earlier value of the same name.
    void Set(std::string_view name, std::string_view value);
    void Clear() noexcept { _entries.clear(); }
    const std::string_view* Find(std::string_view name) const noexcept;
    std::size_t Size() const noexcept { return _entries.size(); }
    std::size_t Capacity() const noexcept { return _entries.capacity(); }

private:
    std::vector<std::pair<std::string_view, std::string_view>> _entries;
};

}  // namespace skyrend::localization
