#pragma once
// The parameters a room is created from, by name, in the order they were given. Values are 32-bit
// integers or floats, as the server reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vireo {

using RoomParameterValue = std::variant<std::int32_t, float>;

class RoomParameters {
public:
    RoomParameters() = default;
    RoomParameters(std::initializer_list<std::pair<std::string, RoomParameterValue>> entries)
        : _entries(entries) {}

    // Replaces the value of an existing name in place.
    void Set(std::string name, RoomParameterValue value) {
        for (auto& entry : _entries) {
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        }
        _entries.emplace_back(std::move(name), value);
    }
    const RoomParameterValue* Find(std::string_view name) const {
        for (const auto& entry : _entries) {
            if (entry.first == name) return &entry.second;
        }
        return nullptr;
    }
    // None when the name is missing or holds a float.
    std::optional<std::int32_t> GetInt(std::string_view name) const {
        const RoomParameterValue* value = Find(name);
        if (value == nullptr || !std::holds_alternative<std::int32_t>(*value)) return std::nullopt;
        return std::get<std::int32_t>(*value);
    }
    const std::vector<std::pair<std::string, RoomParameterValue>>& Entries() const { return _entries; }

    friend bool operator==(const RoomParameters&, const RoomParameters&) = default;

private:
    std::vector<std::pair<std::string, RoomParameterValue>> _entries;
};

}  // namespace vireo
