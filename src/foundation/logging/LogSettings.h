#pragma once
// Log configuration carried by the build settings. The defaults are what a build gets when its
// settings give none: every level enabled, stack traces on.

#include <string>

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class LogSettings : public ILogSettings {
public:
    std::string ApiKey;
    zarvo::LogLevel LogLevel = zarvo::LogLevel::All;
    bool PrintStackTrace = true;

    zarvo::LogLevel GetLogLevel() const override { return LogLevel; }
};

}  // namespace zarvo
