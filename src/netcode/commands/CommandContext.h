#pragma once
// Which engines run a text command: the client's, the server's or both (flags).

#include <cstdint>

namespace vireo {

enum class CommandContext : std::int32_t { Client = 1, Server = 2, All = 3 };

constexpr bool SharesFlag(CommandContext a, CommandContext b) {
    return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

}  // namespace vireo
