/*
 * Applies the shared AssetInstaller template to Currencies and adds nothing to it.
 */
#pragma once

#include "foundation/util/AssetInstaller.h"
#include "foundation/util/Currencies.h"

namespace zarvo {

class CurrencyInstaller : public AssetInstaller<Currencies> {};

}  // namespace zarvo
