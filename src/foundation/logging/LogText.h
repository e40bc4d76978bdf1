/*
 * Converts a value to text by testing its type at compile time and taking the first branch that
 * fits. The order of the branches carries meaning, since many types satisfy several tests.
 * Optionals and smart pointers recurse into the value they hold, so their contents follow the same
 * rules.
 */
#pragma once
// Renders a log argument as text, the way the system's messages show values.

#include <concepts>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace zarvo {

template <class T>
std::string ToLogText(const T& value);

namespace detail {
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};
}  // namespace detail

template <class T>
std::string ToLogText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream os;
        // Default stream formatting keeps six significant digits: 3.14159265 becomes "3.14159" and
        // 2.0 becomes "2".
        os << value;
        return os.str();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return {};
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        return value.has_value() ? ToLogText(*value) : std::string{};
    } else if constexpr (requires {
                             value.get();
                             static_cast<bool>(value);
                         }) {
        // Comes before the stream test because std::shared_ptr is streamable itself and would
        // print its address instead of the object. A null pointer gives empty text.
        return value ? ToLogText(*value) : std::string{};
    } else if constexpr (detail::Streamable<T>) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        // The condition depends on T, so it fails only when a type without a text form is actually
        // used.
        static_assert(sizeof(T) == 0, "no text form for this log argument");
    }
}

}  // namespace zarvo
