#pragma once
// Reading and writing the optional members of the backend's JSON records: a missing or null
// member leaves a plain field as it is and empties an optional one; an empty optional is written as null.

#include <optional>

#include <nlohmann/json.hpp>

namespace skyrend::data {

template <class T>
void ReadKey(const nlohmann::json& j, const char* key, T& member) {
    const auto found = j.find(key);
    if (found == j.end() || found->is_null()) return;
    found->get_to(member);
}

template <class T>
void ReadKey(const nlohmann::json& j, const char* key, std::optional<T>& member) {
    const auto found = j.find(key);
    if (found == j.end() || found->is_null()) {
        member.reset();
        return;
    }
    member = found->get<T>();
}

template <class T>
nlohmann::json Nullable(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace skyrend::data
