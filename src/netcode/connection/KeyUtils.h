#pragma once
// Key material from the platform's cryptographic random source (one generator for the process).

#include <cstdint>
#include <span>

#include "netcode/connection/Defines.h"

namespace vireo::connection::KeyUtils {

void GenerateKey(std::span<std::uint8_t> buffer);
NetcodeKey GenerateKey();

}  // namespace vireo::connection::KeyUtils
