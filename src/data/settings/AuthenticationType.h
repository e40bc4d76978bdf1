#pragma once
// The device platform sent when authenticating; the names are the data's own spelling.

#include <cstdint>

namespace skyrend::data {

enum class AuthenticationType : std::int32_t { desktop = 0, ios = 1, android = 2 };

}  // namespace skyrend::data
