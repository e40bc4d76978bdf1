#pragma once
// Network id of a spawned entity, handed out by its server room; 0 means not spawned. Always a UInt32 on the
// wire.

#include <cstdint>
#include <functional>
#include <string>

namespace vireo {

struct NetworkEntityID {
    std::uint32_t Value = 0;

    static constexpr std::uint32_t EmptyValue = 0;
    static constexpr std::uint32_t DefaultValue = 1;  // the first id a room hands out

    static constexpr NetworkEntityID Empty() { return {EmptyValue}; }
    static constexpr NetworkEntityID Default() { return {DefaultValue}; }

    constexpr bool IsEmpty() const { return Value == EmptyValue; }
    constexpr NetworkEntityID Increment() const {
        return {Value + 1u};
    }  // wraps as an unsigned 32-bit number

    friend constexpr bool operator==(NetworkEntityID a, NetworkEntityID b) = default;

    std::string ToString() const { return std::to_string(Value); }
};

}  // namespace vireo

template <>
struct std::hash<vireo::NetworkEntityID> {
    std::size_t operator()(vireo::NetworkEntityID id) const noexcept { return id.Value; }
};
