#pragma once

#include "foundation/signals/Signal.h"

namespace zarvo {

// Fired once, when the project container has been installed and injected.
class ProjectInstalledSignal : public Signal<> {};

}  // namespace zarvo
