#pragma once
// The menus' short feedback line is the run's one toast (the blocking message the overlays compose).

#include "netcode/service/IBlockingMessage.h"

namespace skyrend::ui {

using IMenuToast = vireo::IBlockingMessage;

// How long a short result or refusal shows, in seconds.
inline constexpr float ToastDuration = 1.5f;

}  // namespace skyrend::ui
