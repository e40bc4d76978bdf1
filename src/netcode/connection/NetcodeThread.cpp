/*
 * Starts a named thread that tries to raise its own priority before running the given body, and
 * ties it to the owning object. Destruction and move assignment wait for the thread, unless they
 * run on that thread itself.
 */
#include "netcode/connection/NetcodeThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

#include "foundation/logging/IZarvoLog.h"

namespace vireo::connection {

namespace {

// Set by the first thread that fails to raise its priority, so later failures stay silent.
std::atomic<bool> priorityNoticeLogged{false};

bool RaisePriority() {
#ifdef __linux__
    // Threads of the normal scheduler differ only by nice value; -20 is the highest.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20) == 0;
#else
    // Keeps the current policy and raises only the priority, to the highest that policy allows.
    sched_param param{};
    int policy = 0;
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) {
        return false;
    }
    param.sched_priority = sched_get_priority_max(policy);
    return pthread_setschedparam(pthread_self(), policy, &param) == 0;
#endif
}

}  // namespace

std::string NetcodeThread::OsName(const std::string& name) {
    // pthread_setname_np allows 16 bytes including the terminating null and rejects longer names.
    return name.substr(0, 15);
}

NetcodeThread::NetcodeThread(std::string name, std::function<void()> body,
                             std::shared_ptr<zarvo::IZarvoLog> log)
    : _name(std::move(name)) {
    // The lambda owns its name, body and log and does not capture this, so the object can be moved
    // while the thread runs.
    _thread = std::thread([osName = OsName(_name), body = std::move(body), log = std::move(log)]() {
        pthread_setname_np(pthread_self(), osName.c_str());
        if (!RaisePriority() && !priorityNoticeLogged.exchange(true) && log) {
            log->Log("Thread priority could not be raised; netcode threads run at normal priority");
        }
        body();
    });
}

NetcodeThread& NetcodeThread::operator=(NetcodeThread&& other) noexcept {
    if (this != &other) {
        if (_thread.joinable() && IsCurrentThread()) {
            _thread.detach();  // replaced from inside itself: it cannot join itself and returns soon
        } else {
            Join();
        }
        _name = std::move(other._name);
        // Assigning over a joinable std::thread terminates the process, so the old one must be
        // joined or detached by now.
        _thread = std::move(other._thread);
    }
    return *this;
}

NetcodeThread::~NetcodeThread() {
    if (_thread.joinable() && IsCurrentThread()) {
        _thread.detach();  // a thread cannot join itself
        return;
    }
    Join();
}

void NetcodeThread::Join() {
    if (_thread.joinable() && !IsCurrentThread()) {
        _thread.join();
    }
}

}  // namespace vireo::connection
