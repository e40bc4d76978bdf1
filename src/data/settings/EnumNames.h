#pragma once
// Enumerations that data files and the wire spell by member name. A specialisation of EnumNames<E> lists
// each member with its name; a value reads from its name or its number, and ByName<E> writes the name.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

template <class E>
struct EnumNames;  // static constexpr std::array<std::pair<E, std::string_view>, N> Table;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Table;
};

// The member's name; empty for a value outside the table.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [member, name] : EnumNames<E>::Table) {
        if (member == value) return name;
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [member, memberName] : EnumNames<E>::Table) {
        if (memberName == name) return member;
    }
    return std::nullopt;
}

// A member name, or an integer (kept as it is, like any enumeration read by number).
template <NamedEnum E>
E ReadEnumNumberOrName(const nlohmann::json& j) {
    if (j.is_string()) {
        const auto& name = j.template get_ref<const std::string&>();
        if (auto value = EnumFromName<E>(name)) return *value;
        throw RecordFormatError("unknown member name \"" + name + "\"");
    }
    if (j.is_number_integer()) return static_cast<E>(j.template get<std::underlying_type_t<E>>());
    throw RecordFormatError(std::string("expected a member name or number, found ") + j.type_name());
}

// An enumeration member that travels as its name ("android", not 2).
template <NamedEnum E>
struct ByName {
    E Value{};

    ByName() = default;
    ByName(E value) : Value(value) {}     // NOLINT(google-explicit-constructor): reads like the enum itself
    operator E() const { return Value; }  // NOLINT(google-explicit-constructor)
    friend bool operator==(const ByName&, const ByName&) = default;
    // An exact match for a comparison with the enumeration, which the two conversions make ambiguous.
    friend constexpr bool operator==(const ByName& named, E value) { return named.Value == value; }
};

template <NamedEnum E>
void to_json(nlohmann::json& j, const ByName<E>& value) {
    const std::string_view name = EnumName(value.Value);
    if (name.empty()) {
        j = static_cast<std::underlying_type_t<E>>(value.Value);
    } else {
        j = std::string(name);
    }
}

template <NamedEnum E>
void from_json(const nlohmann::json& j, ByName<E>& value) {
    value.Value = ReadEnumNumberOrName<E>(j);
}

}  // namespace skyrend::data
