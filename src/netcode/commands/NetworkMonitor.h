#pragma once
// Counts the traffic of one direction of one endpoint per message type: bytes and messages per frame and
// per one-second window, with a running average size per type. The owner calls CaptureMessage for every
// message and BeginFrame once per endpoint step; a window closes at the first frame end at or after
// 1000 ms. Started monitors are listed for the diagnostics graph, which drains the per-frame byte counts.
//
// Threads: CaptureMessage, BeginFrame, Start, Stop and Clear may run on different threads; the readers
// return consistent copies and take only leaf locks, so they are safe inside ForEachActiveMonitor. Lock
// order: the monitor's, then the active list's.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "netcode/commands/MessageStats.h"

namespace vireo {

class NetworkMonitor {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Per-frame byte counts kept for a reader; beyond this the oldest frames are dropped.
    static constexpr std::size_t MaxQueuedFrames = 600;

    explicit NetworkMonitor(std::string name, Clock clock = &std::chrono::steady_clock::now);
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    // A code can be named once; a second definition raises std::logic_error.
    void DefineName(std::uint16_t msgCode, std::string name);

    // Clears the figures, restarts the window and lists the monitor.
    void Start();
    // Unlists the monitor and stops the window clock; the last figures stay readable.
    void Stop();
    // Empties the figures and totals; the queued frames and the names stay.
    void Clear();

    void CaptureMessage(std::uint16_t messageCode, std::int32_t bytes);
    void BeginFrame();

    // The figures of the last completed window, in the order the codes first appeared in it.
    std::vector<MessageStats> MessageInfo() const;
    std::int32_t TotalBytesPerSecond() const { return _totalBytesPerSecond.load(); }
    std::int32_t TotalMessagesPerSecond() const { return _totalMessagesPerSecond.load(); }
    std::int32_t TotalBytesPerFrame() const { return _totalBytesPerFrame.load(); }
    std::size_t QueuedBytesPerFrame() const;
    // Moves the queued per-frame byte counts, oldest first, to the end of `out`.
    void DrainBytesPerFrame(std::vector<std::int32_t>& out);
    const std::string& Name() const { return _name; }
    bool IsActive() const;

    // Calls `visit` for every started monitor, under the list's lock: `visit` may read and drain, but not
    // Start, Stop or ask IsActive.
    static void ForEachActiveMonitor(const std::function<void(NetworkMonitor&)>& visit);

private:
    struct MessageSampleInfo {
        std::uint16_t MsgCode = 0;
        std::int32_t Bytes = 0;
        std::int32_t MsgCount = 0;
    };

    std::chrono::milliseconds Elapsed() const;
    void RestartStopwatch();
    void ClearLocked();

    Clock _clock;
    std::string _name;
    mutable std::mutex _mutex;
    std::chrono::steady_clock::time_point _swStart;
    std::chrono::steady_clock::duration _swStopped{};
    bool _swRunning = true;

    std::vector<MessageSampleInfo> _frameData;
    std::vector<MessageStats> _tempAveragePerSecond;
    mutable std::mutex _publishMutex;  // guards _finalData, a leaf lock
    std::vector<MessageStats> _finalData;
    std::unordered_map<std::uint16_t, std::string> _messageNames;

    std::atomic<std::int32_t> _totalBytesPerSecond{0};
    std::atomic<std::int32_t> _totalMessagesPerSecond{0};
    std::atomic<std::int32_t> _totalBytesPerFrame{0};

    mutable std::mutex _queueMutex;
    std::deque<std::int32_t> _bytePerFrameQueue;
};

}  // namespace vireo
