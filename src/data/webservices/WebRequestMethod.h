#pragma once
// The HTTP methods of backend requests; the wire form is the name in upper case.

#include <cstdint>
#include <string_view>

namespace skyrend::data {

enum class WebRequestMethod : std::int32_t { Post = 0, Put = 1, Get = 2, Delete = 3 };

// "POST", "PUT", "GET" or "DELETE"; any other value throws std::invalid_argument.
std::string_view ToMethodString(WebRequestMethod method);

}  // namespace skyrend::data
