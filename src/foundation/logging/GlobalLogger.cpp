/*
 * Keeps the shared logger pointer in one atomic slot. The release store pairs with the acquire
 * load, so a thread that reads the pointer also sees the logger's earlier setup.
 */
#include "foundation/logging/GlobalLogger.h"

#include <atomic>

namespace zarvo {

namespace {
std::atomic<IZarvoLog*> globalLogger{nullptr};
}  // namespace

IZarvoLog* GlobalLogger::Get() noexcept {
    return globalLogger.load(std::memory_order_acquire);
}

void GlobalLogger::Set(IZarvoLog* logger) noexcept {
    globalLogger.store(logger, std::memory_order_release);
}

bool GlobalLogger::ClearIfCurrent(IZarvoLog* logger) noexcept {
    // A failed exchange overwrites its expected value, hence the local copy.
    IZarvoLog* expected = logger;
    return globalLogger.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace zarvo
