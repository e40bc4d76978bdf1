#pragma once
// Services of the open scenes, found in their containers.

#include "foundation/di/OpenScenes.h"

namespace skyrend::test {

using zarvo::FromScenes;

}  // namespace skyrend::test
