#pragma once
// The timed event queue under the HUD's paced feeds. Events arrive at any rate; the queue hands them to its
// subclass one per frame at most, in arrival order: the first of a burst once StartDelay has run, each next
// one PresentDelay later, and ExitDelay after the last (with nothing more queued) it tells the subclass
// that the burst is over. An event queued while the burst lingers continues it. A null event (none) takes
// a pacing slot and shows nothing. GameOver drops what waits and clears the feed at once; the burst's end
// still follows ExitDelay later. Timers run on the scaled frame time, so a paused clock holds the feed.
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Time.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

template <class T>
class EventProcessor : public zarvo::ITickable, public zarvo::IInitialize, public zarvo::IDisposable {
public:
    using FrameClock = std::function<float()>;

    // Injected; without it the queue works without the game-over flush.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    // The scaled frame time; the engine's when unset.
    FrameClock DeltaTime;

    EventProcessor(float presentDelay, float exitDelay, float startDelay)
        : _presentDelay(presentDelay),
          _exitDelay(exitDelay),
          _startDelay(startDelay),
          _eventQueue(std::in_place) {}
    ~EventProcessor() override = default;

    void Initialize() override {
        if (GameStateChangedSignal)
            GameStateChangedSignal->Register(this, &EventProcessor::OnGameStateChanged);
    }

    void Dispose() override {
        if (!_eventQueue) return;
        ClearEvents();
        if (GameStateChangedSignal)
            GameStateChangedSignal->UnRegister(this, &EventProcessor::OnGameStateChanged);
        _eventQueue.reset();
    }

    void Tick() override {
        if (!_eventQueue) return;
        const float frameTime = DeltaTime ? DeltaTime() : engine::Time::DeltaTime();
        if (!_eventQueue->empty()) {
            _processingEvents = true;
            if (_eventReadyTimer >= _presentDelay || (_firstEvent && _eventReadyTimer >= _startDelay)) {
                _eventReadyTimer = 0.0f;
                _eventExitTimer = 0.0f;
                std::optional<T> head = std::move(_eventQueue->front());
                _eventQueue->pop_front();
                _firstEvent = false;
                if (head) OnEventReady(*head);
            } else {
                _eventReadyTimer += frameTime;
            }
        } else if (_processingEvents) {
            if (_eventExitTimer >= _exitDelay) {
                OnEventQueueEmpty();
                _processingEvents = false;
                _firstEvent = true;
                _eventReadyTimer = 0.0f;
                _eventExitTimer = 0.0f;
            } else {
                _eventExitTimer += frameTime;
            }
        }
    }

    // None is a null event: it is skipped but takes its pacing slot.
    void AddEvent(std::optional<T> data) {
        if (_eventQueue) _eventQueue->push_back(std::move(data));
    }
    void ClearEvents() {
        if (_eventQueue) _eventQueue->clear();
    }

    void OnGameStateChanged(const game::GameState& state) {
        if (state != game::GameState::GameOver) return;
        ClearEvents();
        KillEvents();
    }

    std::size_t PendingEvents() const { return _eventQueue ? _eventQueue->size() : 0; }
    bool ProcessingEvents() const { return _processingEvents; }

protected:
    // The feed leaves the screen at once.
    virtual void KillEvents() = 0;
    virtual void OnEventReady(const T& gameEvent) = 0;
    // The burst is over: the feed may leave the screen.
    virtual void OnEventQueueEmpty() = 0;

private:
    float _presentDelay;
    float _exitDelay;
    float _startDelay;
    float _eventReadyTimer = 0.0f;
    float _eventExitTimer = 0.0f;
    bool _processingEvents = false;
    bool _firstEvent = true;
    std::optional<std::deque<std::optional<T>>> _eventQueue;
};

}  // namespace skyrend::hud
