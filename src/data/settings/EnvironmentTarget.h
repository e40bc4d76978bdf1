#pragma once
// The backend environment a build talks to. Read from data by number or member name; written as the
// number. Other parts derive file names, service keys and production-only behaviour from it.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "data/settings/EnumNames.h"

namespace skyrend::data {

enum class EnvironmentTarget : std::int32_t {
    sandbox = 0,
    dev = 1,
    stg = 2,
    prod = 3,
    skillzdev = 4,  // the last three: builds for the tournament platform
    skillzstg = 5,
    skillzprod = 6,
};

template <>
struct EnumNames<EnvironmentTarget> {
    static constexpr std::array<std::pair<EnvironmentTarget, std::string_view>, 7> Table{{
        {EnvironmentTarget::sandbox, "sandbox"},
        {EnvironmentTarget::dev, "dev"},
        {EnvironmentTarget::stg, "stg"},
        {EnvironmentTarget::prod, "prod"},
        {EnvironmentTarget::skillzdev, "skillzdev"},
        {EnvironmentTarget::skillzstg, "skillzstg"},
        {EnvironmentTarget::skillzprod, "skillzprod"},
    }};
};

void to_json(nlohmann::json& j, EnvironmentTarget value);
void from_json(const nlohmann::json& j, EnvironmentTarget& value);

struct EnvironmentTargetExtensions {
    static constexpr bool IsSkillz(EnvironmentTarget target) {
        return target == EnvironmentTarget::skillzdev || target == EnvironmentTarget::skillzstg ||
               target == EnvironmentTarget::skillzprod;
    }
    static constexpr bool IsProd(EnvironmentTarget target) {
        return target == EnvironmentTarget::prod || target == EnvironmentTarget::skillzprod;
    }
};

}  // namespace skyrend::data
