#pragma once
// The gib settings as the ragdoll reads them (app/content/GibSettings.h), with the parts' names by
// RagdollPartID.

#include <array>
#include <cstddef>

#include "app/content/GibSettings.h"
#include "effects/Gib.h"

namespace skyrend::effects {

using app::GibSettings;

static_assert(GibSettings::PartCount == static_cast<std::size_t>(GibCount),
              "one gib template per ragdoll part");

inline constexpr const std::array<const char*, GibCount>& RagdollPartNames = GibSettings::PartNames;

}  // namespace skyrend::effects
