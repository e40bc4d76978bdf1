/*
 * Queues callbacks from posting threads and runs them in batches on the owner's thread. Dispatch
 * appends under the shared lock, while RunQueued moves the whole queue out under that lock and
 * then calls the handlers with it released. The atomic count mirrors the queue size, so each
 * change to the queue stores it again before unlocking.
 */
#include "foundation/util/CallbackDispatcher.h"

#include <exception>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace zarvo {

namespace {

std::string DescribeCaller(const SourceLocation& where) {
    std::ostringstream text;
    text << where.function_name() << " at " << where.file_name() << ':' << where.line() << " (thread "
         << std::this_thread::get_id() << ')';
    return text.str();
}

}  // namespace

// One lock for every dispatcher of the process, so hand-over order is global.
std::mutex& CallbackDispatcher::LockObject() {
    // A function-local static is constructed on first use, and the language makes that
    // initialisation thread-safe.
    static std::mutex lockObject;
    return lockObject;
}

CallbackDispatcher::CallbackDispatcher(std::size_t maxQueued) : _maxQueued(maxQueued) {}

CallbackDispatcher::~CallbackDispatcher() {
    Dispose();
}

bool CallbackDispatcher::Dispatch(std::function<void()> handler, SourceLocation caller) {
    // Built before locking, so the text formatting does not hold up other threads.
    Callback entry{DescribeCaller(caller), std::move(handler)};
    std::lock_guard lock(LockObject());
    if (_disposed || _callbacks.size() >= _maxQueued) {
        return false;
    }
    _callbacks.push_back(std::move(entry));
    // An Update that still reads the old zero merely leaves this entry for a later tick.
    _queued.store(_callbacks.size(), std::memory_order_release);
    return true;
}

void CallbackDispatcher::RunQueued() {
    std::vector<Callback> pass;
    {
        std::lock_guard lock(LockObject());
        if (_callbacks.empty()) {
            return;
        }
        // Emptying the queue here lets handlers call Dispatch, which takes the same non-recursive
        // mutex.
        pass.assign(std::make_move_iterator(_callbacks.begin()), std::make_move_iterator(_callbacks.end()));
        _callbacks.clear();
        _queued.store(0, std::memory_order_release);
    }

    // The condition decrements i, so the body sees the index being run. With A, B, C posted, C
    // runs first; if B then throws, i is 1 and only A goes back.
    for (std::size_t i = pass.size(); i-- > 0;) {
        Callback& entry = pass[i];
        // Calling an empty std::function would throw, so such an entry is skipped.
        if (!entry.Handler) {
            continue;
        }
        std::string failure;
        try {
            entry.Handler();
            continue;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }

        // Entries 0..i-1 were posted before everything now queued: put them back in front, in order.
        {
            std::lock_guard lock(LockObject());
            // A handler or another thread may have disposed the dispatcher during the pass; the
            // remaining entries are then dropped.
            if (!_disposed) {
                _callbacks.insert(_callbacks.begin(), std::make_move_iterator(pass.begin()),
                                  std::make_move_iterator(pass.begin() + static_cast<std::ptrdiff_t>(i)));
                _queued.store(_callbacks.size(), std::memory_order_release);
            }
        }
        // The failure carries no stack trace in C++; the line stays so the message keeps its shape.
        throw CallbackException("Encountered exception while trying to execute callback! Exception: " +
                                failure + "\n" + "\n\nCallback originated from: " + entry.CallerStacktrace);
    }
}

void CallbackDispatcher::Dispose() {
    std::lock_guard lock(LockObject());
    _disposed = true;
    _callbacks.clear();
    _callbacks.shrink_to_fit();
    _queued.store(0, std::memory_order_release);
}

std::size_t CallbackDispatcher::QueuedCount() const {
    std::lock_guard lock(LockObject());
    return _callbacks.size();
}

}  // namespace zarvo
