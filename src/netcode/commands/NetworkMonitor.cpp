/*
 * Adds up captured messages in three stages: samples of the current frame, running figures of the
 * open window, and the published figures of the last closed one. CaptureMessage fills the first
 * stage; BeginFrame folds it into the second and, once the window is old enough, swaps the second
 * into the third. One mutex covers the first two stages, while the published figures and the queue
 * of frame sizes have their own, so readers do not wait for a frame being folded. Start and Stop
 * also keep a process-wide list of monitors, which ForEachActiveMonitor walks.
 */
#include "netcode/commands/NetworkMonitor.h"

#include <algorithm>
#include <stdexcept>

namespace vireo {
namespace {

struct ActiveList {
    std::mutex Mutex;
    std::vector<NetworkMonitor*> Monitors;
};

// A function-local static is built on the first call, so a monitor created during static
// initialisation already finds the list.
ActiveList& Active() {
    static ActiveList list;
    return list;
}

}  // namespace

// _clock must stay declared before _swStart, which is initialised by calling it. The window runs
// from construction, so counting works without Start.
NetworkMonitor::NetworkMonitor(std::string name, Clock clock)
    : _clock(std::move(clock)), _name(std::move(name)), _swStart(_clock()) {}

NetworkMonitor::~NetworkMonitor() {
    Stop();
}

void NetworkMonitor::DefineName(std::uint16_t msgCode, std::string name) {
    std::lock_guard lock(_mutex);
    if (!_messageNames.emplace(msgCode, std::move(name)).second) {
        throw std::logic_error("NetworkMonitor " + _name + ": message code " + std::to_string(msgCode) +
                               " is named already");
    }
}

// Truncates to whole milliseconds: 999.9 ms reads as 999 and does not yet close a window.
std::chrono::milliseconds NetworkMonitor::Elapsed() const {
    const auto elapsed = _swRunning ? _clock() - _swStart : _swStopped;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
}

void NetworkMonitor::RestartStopwatch() {
    _swStart = _clock();
    _swRunning = true;
}

void NetworkMonitor::Start() {
    std::lock_guard lock(_mutex);
    ClearLocked();
    RestartStopwatch();
    ActiveList& active = Active();
    std::lock_guard listLock(active.Mutex);
    // A second Start must not list the monitor twice, or each visit would reach it twice.
    if (std::find(active.Monitors.begin(), active.Monitors.end(), this) == active.Monitors.end()) {
        active.Monitors.push_back(this);
    }
}

// The destructor relies on this to take the pointer off the list before the object goes away. A
// repeated Stop keeps the elapsed time frozen by the first.
void NetworkMonitor::Stop() {
    std::lock_guard lock(_mutex);
    if (_swRunning) {
        _swStopped = _clock() - _swStart;
        _swRunning = false;
    }
    ActiveList& active = Active();
    std::lock_guard listLock(active.Mutex);
    std::erase(active.Monitors, this);
}

bool NetworkMonitor::IsActive() const {
    ActiveList& active = Active();
    std::lock_guard listLock(active.Mutex);
    return std::find(active.Monitors.begin(), active.Monitors.end(), this) != active.Monitors.end();
}

void NetworkMonitor::Clear() {
    std::lock_guard lock(_mutex);
    ClearLocked();
}

// The caller holds _mutex.
void NetworkMonitor::ClearLocked() {
    _frameData.clear();
    _tempAveragePerSecond.clear();
    {
        std::lock_guard publish(_publishMutex);
        _finalData.clear();
    }
    _totalBytesPerSecond = 0;
    _totalMessagesPerSecond = 0;
    _totalBytesPerFrame = 0;
}

// Keeps one sample per code, so BeginFrame adds each type to the window once per frame.
void NetworkMonitor::CaptureMessage(std::uint16_t messageCode, std::int32_t bytes) {
    std::lock_guard lock(_mutex);
    for (auto& sample : _frameData) {
        if (sample.MsgCode == messageCode) {
            sample.Bytes += bytes;
            ++sample.MsgCount;
            return;
        }
    }
    _frameData.push_back(MessageSampleInfo{messageCode, bytes, 1});
}

void NetworkMonitor::BeginFrame() {
    std::lock_guard lock(_mutex);
    std::int32_t frameBytes = 0;
    for (const auto& sample : _frameData) {
        auto stats = std::find_if(_tempAveragePerSecond.begin(), _tempAveragePerSecond.end(),
                                  [&](const MessageStats& s) { return s._msgCode == sample.MsgCode; });
        if (stats != _tempAveragePerSecond.end()) {
            // Frames of 100, 50 and 25 bytes give 100, then 75, then 50. A frame without this type
            // leaves its average alone.
            stats->_byteAvg = (stats->_byteAvg + float(sample.Bytes)) * 0.5f;
            stats->_byteTotal += sample.Bytes;
            stats->_msgCount += sample.MsgCount;
        } else {
            const auto name = _messageNames.find(sample.MsgCode);
            _tempAveragePerSecond.emplace_back(
                sample.MsgCode,
                name != _messageNames.end() ? name->second : "Msg" + std::to_string(sample.MsgCode),
                float(sample.Bytes), sample.Bytes, sample.MsgCount);
        }
        frameBytes += sample.Bytes;
    }
    _totalBytesPerFrame = frameBytes;
    {
        std::lock_guard queueLock(_queueMutex);
        if (_bytePerFrameQueue.size() >= MaxQueuedFrames) _bytePerFrameQueue.pop_front();
        _bytePerFrameQueue.push_back(frameBytes);
    }
    // The frame just folded belongs to the closing window. With 16 ms frames the 62nd ends at 992
    // ms and the 63rd closes the window at 1008 ms; the totals are not scaled back to 1000.
    if (Elapsed() >= std::chrono::milliseconds(1000)) {
        std::int32_t bytes = 0;
        std::int32_t messages = 0;
        for (const auto& stats : _tempAveragePerSecond) {
            bytes += stats._byteTotal;
            messages += stats._msgCount;
        }
        {
            // Swapping keeps both vectors' storage for the next windows.
            std::lock_guard publish(_publishMutex);
            _finalData.swap(_tempAveragePerSecond);
        }
        // After the swap this holds the previously published window, which must not leak into the
        // next one.
        _tempAveragePerSecond.clear();
        _totalBytesPerSecond = bytes;
        _totalMessagesPerSecond = messages;
        RestartStopwatch();
    }
    _frameData.clear();
}

std::vector<MessageStats> NetworkMonitor::MessageInfo() const {
    std::lock_guard publish(_publishMutex);
    return _finalData;
}

std::size_t NetworkMonitor::QueuedBytesPerFrame() const {
    std::lock_guard queueLock(_queueMutex);
    return _bytePerFrameQueue.size();
}

void NetworkMonitor::DrainBytesPerFrame(std::vector<std::int32_t>& out) {
    std::lock_guard queueLock(_queueMutex);
    out.insert(out.end(), _bytePerFrameQueue.begin(), _bytePerFrameQueue.end());
    _bytePerFrameQueue.clear();
}

// A monitor destroyed on another thread waits in Stop for the list lock, so the pointers stay
// valid during the visits.
void NetworkMonitor::ForEachActiveMonitor(const std::function<void(NetworkMonitor&)>& visit) {
    ActiveList& active = Active();
    std::lock_guard listLock(active.Mutex);
    for (NetworkMonitor* monitor : active.Monitors) visit(*monitor);
}

}  // namespace vireo
