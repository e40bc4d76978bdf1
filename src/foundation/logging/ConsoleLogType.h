#pragma once

#include "engine/Console.h"
#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

// Console type for a level value: Log, Warning and Error map to their own type, anything else
// (Exception included) to Exception.
constexpr engine::LogType ConsoleLogTypeFor(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Log:
            return engine::LogType::Log;
        case LogLevel::Warning:
            return engine::LogType::Warning;
        case LogLevel::Error:
            return engine::LogType::Error;
        default:
            return engine::LogType::Exception;
    }
}

}  // namespace zarvo
