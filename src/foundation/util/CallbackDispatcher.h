#pragma once
// Hands work from any thread to the thread that owns the dispatcher. Any thread posts with Dispatch;
// the owner runs what is queued from its own tick with Update, newest first, outside the lock, so a
// callback may post again (its entry runs in the next Update).
//
// C++ has no portable stack trace: each entry records the Dispatch call site (function, file, line)
// and the posting thread as its origin text instead.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include "foundation/util/SourceLocation.h"

namespace zarvo {

// Raised by Update when a callback fails; the message names the failure and the callback's origin.
class CallbackException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CallbackDispatcher {
public:
    // Entries beyond this many are refused: a runaway producer must not exhaust memory.
    static constexpr std::size_t DefaultMaxQueued = 65536;

    struct Callback {
        std::string CallerStacktrace;
        std::function<void()> Handler;
    };

    explicit CallbackDispatcher(std::size_t maxQueued = DefaultMaxQueued);
    ~CallbackDispatcher();
    CallbackDispatcher(const CallbackDispatcher&) = delete;
    CallbackDispatcher& operator=(const CallbackDispatcher&) = delete;

    // Any thread. False (and nothing queued) when the queue is full or the dispatcher was disposed.
    bool Dispatch(std::function<void()> handler, SourceLocation caller = SourceLocation::current());

    // Owner's thread only. Runs the entries queued at the start of the pass, most recent first.
    // When one throws, the pass ends with a CallbackException; the entries of the pass that had not
    // run yet are kept, in posting order, ahead of anything posted since, for the next Update.
    void Update() {
        if (_queued.load(std::memory_order_acquire) != 0) RunQueued();
    }

    // Empties the queue; later Dispatch calls are refused.
    void Dispose();

    std::size_t QueuedCount() const;

private:
    static std::mutex& LockObject();
    void RunQueued();

    std::deque<Callback> _callbacks;
    // _callbacks.size(), written under the lock: an Update with nothing queued reads it and takes no lock.
    std::atomic<std::size_t> _queued{0};
    std::size_t _maxQueued;
    bool _disposed = false;
};

}  // namespace zarvo
