/*
 * Applies the shared AssetInstaller template to CustomColors and adds nothing to it.
 */
#pragma once

#include "foundation/util/AssetInstaller.h"
#include "foundation/util/CustomColors.h"

namespace zarvo {

class CustomColorInstaller : public AssetInstaller<CustomColors> {};

}  // namespace zarvo
