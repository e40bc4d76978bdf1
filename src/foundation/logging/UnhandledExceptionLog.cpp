#include "foundation/logging/UnhandledExceptionLog.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace zarvo {

namespace {

// The live logs, newest first through their outer links; the terminate handler is process-wide, so is this.
std::mutex g_mutex;
std::atomic<UnhandledExceptionLog*> g_current{nullptr};

}  // namespace

UnhandledExceptionLog::UnhandledExceptionLog(std::shared_ptr<IZarvoLog> logger) : _logger(std::move(logger)) {
    const std::lock_guard lock(g_mutex);
    _outer = g_current.load();
    g_current.store(this);
    _previous = std::set_terminate(&UnhandledExceptionLog::OnTerminate);
}

UnhandledExceptionLog::~UnhandledExceptionLog() {
    const std::lock_guard lock(g_mutex);
    if (g_current.load() == this) {
        g_current.store(_outer);
        std::set_terminate(_previous);
        return;
    }
    // Gone before a newer one: the newer one hands on what this one would have.
    for (UnhandledExceptionLog* newer = g_current.load(); newer != nullptr; newer = newer->_outer) {
        if (newer->_outer != this) continue;
        newer->_outer = _outer;
        newer->_previous = _previous;
        return;
    }
}

void UnhandledExceptionLog::Write(IZarvoLog& logger, const std::exception_ptr& thrown) {
    if (!thrown) return;
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& exception) {
        logger.LogException(exception);
    } catch (...) {
        logger.LogError(UnknownText);
    }
}

void UnhandledExceptionLog::OnTerminate() {
    // Not locked: the process is ending, and a thread that holds the lock may be the one that threw.
    UnhandledExceptionLog* current = g_current.load();
    std::terminate_handler next = current != nullptr ? current->_previous : nullptr;
    if (current != nullptr && current->_logger) Write(*current->_logger, std::current_exception());
    if (next != nullptr) next();
    std::abort();
}

}  // namespace zarvo
