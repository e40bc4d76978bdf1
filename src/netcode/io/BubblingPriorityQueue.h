#pragma once
// Ageing priority queue that schedules entity states into a client's snapshots. Elements are kept in order of
// ascending countdown; only a ready head at countdown 0 can be taken. An element put back with priority p
// becomes eligible again p + 1 passes (UpdateQueue calls) later; elements that were eligible but not taken
// stay at the head. Every operation holds the queue's lock for its whole duration; a Pass holds it across
// several.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "netcode/io/NetcodeError.h"

namespace vireo {

template <class T>
class BubblingPriorityQueue {
    struct QueueElement {
        bool _canDequeue;
        std::int32_t _currentPriority;
        T _element;
    };

public:
    static constexpr std::size_t MaxElements = 1 << 16;

    // The operations under one hold of the lock, for a caller that takes and puts back many elements in a
    // row (a snapshot's pass over its candidates). Each of the queue's own operations is one such pass.
    class Pass {
    public:
        explicit Pass(BubblingPriorityQueue& queue) : _queue(queue._queue), _lock(queue._mutex) {}

        void Enqueue(T element, std::int32_t priority, bool startsAtTop) {
            if (_queue.size() >= MaxElements)
                ThrowError(ErrorKind::InvalidOperation, "Priority queue is full");
            if (startsAtTop) {
                _queue.push_front(QueueElement{true, 0, std::move(element)});
                return;
            }
            const std::int32_t countdown = priority < 0 ? 1 : priority + 1;
            // Behind every element with an equal or smaller countdown: first come, first served among equals.
            // Most elements are put back with the largest countdown in the queue, so they go to its end.
            if (_queue.empty() || _queue.back()._currentPriority <= countdown) {
                _queue.push_back(QueueElement{false, countdown, std::move(element)});
                return;
            }
            auto at = std::upper_bound(
                _queue.begin(), _queue.end(), countdown,
                [](std::int32_t c, const QueueElement& e) { return c < e._currentPriority; });
            _queue.insert(at, QueueElement{false, countdown, std::move(element)});
        }

        bool Dequeue(T& element) {
            if (_queue.empty() || !_queue.front()._canDequeue || _queue.front()._currentPriority != 0) {
                element = T{};
                return false;
            }
            element = std::move(_queue.front()._element);
            _queue.pop_front();
            return true;
        }

        void UpdateQueue() {
            for (QueueElement& e : _queue) {
                if (e._currentPriority > 0) --e._currentPriority;
                e._canDequeue = true;
            }
        }

        void Remove(const T& element) {
            auto it = std::find_if(_queue.begin(), _queue.end(),
                                   [&](const QueueElement& e) { return e._element == element; });
            if (it != _queue.end()) _queue.erase(it);
        }

    private:
        std::deque<QueueElement>& _queue;
        std::lock_guard<std::mutex> _lock;
    };

    void Enqueue(T element, std::int32_t priority, bool startsAtTop) {
        Pass(*this).Enqueue(std::move(element), priority, startsAtTop);
    }
    bool Dequeue(T& element) { return Pass(*this).Dequeue(element); }
    void UpdateQueue() { Pass(*this).UpdateQueue(); }
    void Remove(const T& element) { Pass(*this).Remove(element); }

    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _queue.size();
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _queue.clear();
    }

private:
    mutable std::mutex _mutex;
    std::deque<QueueElement> _queue;
};

}  // namespace vireo
