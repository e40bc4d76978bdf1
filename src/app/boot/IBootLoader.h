#pragma once
// The contract the boot scene binds its boot loader under (non-lazy, so the boot starts while the scene's
// container is built). Disposing it stops the boot and drops every handler it registered.

#include "foundation/di/IDisposable.h"

namespace skyrend::app {

class IBootLoader : public zarvo::IDisposable {};

}  // namespace skyrend::app
