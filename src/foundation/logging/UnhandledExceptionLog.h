#pragma once
// While one lives, an exception nothing caught (on any thread) is written to its logger before the
// process ends as it would have: an exception with its text, anything else as "Unhandled / unknown
// exception was thrown!". The handler it replaces comes back when it goes; only the newest one logs.

#include <exception>
#include <memory>

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class UnhandledExceptionLog {
public:
    static constexpr const char* UnknownText = "Unhandled / unknown exception was thrown!";

    explicit UnhandledExceptionLog(std::shared_ptr<IZarvoLog> logger);
    ~UnhandledExceptionLog();
    UnhandledExceptionLog(const UnhandledExceptionLog&) = delete;
    UnhandledExceptionLog& operator=(const UnhandledExceptionLog&) = delete;

    // What the handler writes for the exception in flight (none: nothing).
    static void Write(IZarvoLog& logger, const std::exception_ptr& thrown);

private:
    static void OnTerminate();

    std::shared_ptr<IZarvoLog> _logger;
    std::terminate_handler _previous = nullptr;
    UnhandledExceptionLog* _outer = nullptr;
};

}  // namespace zarvo
