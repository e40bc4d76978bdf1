#pragma once
// The tween state machine shared by every value type; a concrete tweener supplies TweenValue (the
// value at a current time strictly inside the duration) and the value's text. The end value is
// always set exactly by reaching the end. Nothing is allocated while a tween runs.

#include <string>
#include <utility>
#include <vector>

#include "engine/Time.h"
#include "foundation/logging/LogText.h"
#include "foundation/util/ITween.h"

namespace zarvo {

template <class T>
class BaseTweener : public ITween<T> {
public:
    using typename ITween<void>::CompleteHandler;
    using typename ITween<void>::CompleteToken;

    BaseTweener() = default;

    std::string ToString() const {
        return "From: " + ValueText(_from) + " To: " + ValueText(_to) + " Value: " + ValueText(_value) +
               " CurrentTime: " + ToLogText(_currentTime) + " Delay: " + ToLogText(_delay);
    }

    T Value() const override { return _value; }

    // Throws std::out_of_range for an unknown easing type, before anything changes.
    void Start(T from, T to, EasingTypes type, float duration) override {
        const Easing::EaseMethod method = Easing::GetMethod(type);
        _from = std::move(from);
        _to = std::move(to);
        _value = _from;
        _duration = duration;
        _type = type;
        _state = TweenState::Running;
        _currentTime = 0.0f;
        _easeMethod = method;
    }

    void Delay(float delay, T from, T to, EasingTypes type, float duration) override {
        Start(std::move(from), std::move(to), type, duration);
        _delay = delay;
        _delayed = false;
        _state = TweenState::Delay;
    }

    CompleteToken AddComplete(CompleteHandler handler) override {
        const CompleteToken token = ++_lastToken;
        _complete.emplace_back(token, std::move(handler));
        return token;
    }

    void RemoveComplete(CompleteToken token) override {
        for (auto it = _complete.begin(); it != _complete.end(); ++it) {
            if (it->first == token) {
                _complete.erase(it);
                return;
            }
        }
    }

    TweenState State() const override { return _state; }
    void Start() override { _state = TweenState::Running; }
    void Stop() override { _state = TweenState::Stop; }
    void Pause() override { _state = TweenState::Pause; }

    void Restart() override {
        _currentTime = 0.0f;
        _value = _from;
        Stop();
    }

    void Update(bool ignoreTimescale) override {
        if (_state == TweenState::Delay) {
            _currentTime += FrameTime(ignoreTimescale);
            if (_delayed || _currentTime < _delay) {
                return;
            }
            // The frame that ends the delay also advances the tween, counted from 0.
            _state = TweenState::Running;
            _currentTime = 0.0f;
            _delayed = true;
        } else if (_state != TweenState::Running) {
            return;
        }

        _currentTime += FrameTime(ignoreTimescale);
        if (_duration > _currentTime) {
            TweenValue();
            return;
        }

        _currentTime = _duration;
        _value = _to;
        if (_state != TweenState::Stop) {
            // A copy: a handler may add or remove handlers while they are being called.
            const std::vector<std::pair<CompleteToken, CompleteHandler>> handlers = _complete;
            for (const auto& handler : handlers) {
                if (handler.second) {
                    handler.second();
                }
            }
        }
        // After the handlers, so a handler that starts this tween again still leaves it stopped.
        _state = TweenState::Stop;
    }

    void Dispose() override {}

    // Kept for the owner's use; Update takes its own argument.
    bool IgnoreTimescale() const { return _ignoreTimescale; }
    void SetIgnoreTimescale(bool value) { _ignoreTimescale = value; }

protected:
    // The curve at time with change end - start; 0 before the first start.
    float ComputeValue(float time, float start, float end, float duration) const {
        return _easeMethod == nullptr ? 0.0f : _easeMethod(time, start, end - start, duration);
    }

    virtual void TweenValue() = 0;
    virtual std::string ValueText(const T& value) const = 0;

    T _from{};
    T _to{};
    T _value{};
    TweenState _state = TweenState::Stop;
    float _currentTime = 0.0f;
    float _duration = 0.0f;
    EasingTypes _type = EasingTypes::BackIn;
    Easing::EaseMethod _easeMethod = nullptr;
    float _delay = 0.0f;
    bool _delayed = false;

private:
    static float FrameTime(bool ignoreTimescale) {
        return ignoreTimescale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    }

    std::vector<std::pair<CompleteToken, CompleteHandler>> _complete;
    CompleteToken _lastToken = 0;
    bool _ignoreTimescale = false;
};

}  // namespace zarvo
