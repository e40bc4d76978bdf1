#pragma once
// Message types the engine itself sends and handles. Application messages are numbered from
// CustomMessageTypeBegin on.

#include <cstdint>

namespace vireo {

struct BuiltinMessageTypes {
    static constexpr std::uint16_t ClientApproved = 0;
    static constexpr std::uint16_t ClientJoinedRoom = 1;
    static constexpr std::uint16_t ClientLeftRoom = 2;
    static constexpr std::uint16_t WorldSnapshot = 3;
    static constexpr std::uint16_t DestroyObjects = 4;
    static constexpr std::uint16_t AckSnapshot = 5;
    static constexpr std::uint16_t Ping = 6;
    static constexpr std::uint16_t Pong = 7;
    static constexpr std::uint16_t CustomMessageTypeBegin = 8;
};

}  // namespace vireo
