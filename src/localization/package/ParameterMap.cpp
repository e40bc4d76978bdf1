/*
 * Keeps name and value views in a flat list searched linearly; Set overwrites an existing name in
 * place, so Find never meets two entries for one name.
 */
#include "localization/package/ParameterMap.h"

namespace skyrend::localization {

void ParameterMap::Set(std::string_view name, std::string_view value) {
    for (auto& entry : _entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    _entries.emplace_back(name, value);
}

const std::string_view* ParameterMap::Find(std::string_view name) const noexcept {
    for (const auto& entry : _entries) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

}  // namespace skyrend::localization
