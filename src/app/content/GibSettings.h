#pragma once
// The gib settings asset: one template per severed body part, in part order (Torso, Head, LeftArm, LeftLeg,
// RightLeg, RightArm: the list index is the part id), each the rigid body its gib is thrown as. Read from the
// built-in resource at Location; the boot caches it in the resource cache under that name.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace skyrend::app {

struct GibSettings {
    static constexpr std::string_view Location = "Data/Gibs/GibSettings";
    static constexpr std::size_t PartCount = 6;
    // The parts' names, by part id.
    static constexpr std::array<const char*, PartCount> PartNames{"Torso",   "Head",     "LeftArm",
                                                                  "LeftLeg", "RightLeg", "RightArm"};

    // By part id; position and rotation are the ragdoll's to set.
    std::array<engine::RigidBodyDesc, PartCount> Bodies{};

    // None, with `error` set, unless the list holds exactly one template per part, named in part order,
    // each with a known shape, positive sizes and a positive mass.
    static std::optional<GibSettings> FromJson(const nlohmann::json& document, std::string& error);
    // The published asset; none (logged) when it is missing or refused.
    static std::shared_ptr<const GibSettings> Load();
};

}  // namespace skyrend::app
