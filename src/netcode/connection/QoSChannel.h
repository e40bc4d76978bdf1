#pragma once
// The three delivery channels of the reliability layer; the value travels in every data packet.

#include <cstdint>

namespace vireo {

enum class QoSChannel : std::uint8_t {
    Reliable = 0,           // resent until acknowledged, delivered once and in send order
    Unreliable = 1,         // at most once, in arrival order
    UnreliableOrdered = 2,  // at most once; anything older than the newest delivered is dropped
};

}  // namespace vireo
