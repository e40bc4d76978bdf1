#pragma once
// The process-wide logger that code without an injected logger writes through. Non-owning:
// whoever sets it keeps the logger alive until it is replaced or cleared. Safe from any thread.

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class GlobalLogger {
public:
    // The logger in force, or nullptr when none is set.
    static IZarvoLog* Get() noexcept;
    static void Set(IZarvoLog* logger) noexcept;
    // Clears the slot only while it still holds `logger`; true when it did. Lets a logger
    // withdraw itself without unsetting a successor that replaced it.
    static bool ClearIfCurrent(IZarvoLog* logger) noexcept;
};

}  // namespace zarvo
