#pragma once
// The member names of the device platform, as the login body and the build settings spell them.

#include <array>
#include <string_view>
#include <utility>

#include "data/settings/AuthenticationType.h"
#include "data/settings/EnumNames.h"

namespace skyrend::data {

template <>
struct EnumNames<AuthenticationType> {
    static constexpr std::array<std::pair<AuthenticationType, std::string_view>, 3> Table{{
        {AuthenticationType::desktop, "desktop"},
        {AuthenticationType::ios, "ios"},
        {AuthenticationType::android, "android"},
    }};
};

}  // namespace skyrend::data
