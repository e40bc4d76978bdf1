#pragma once
// A tween moves a value from a start to an end over a duration along an easing curve, optionally
// after a delay. The owner calls Update once per rendered frame and reads Value; there is no
// global runner. ITween<> is the untyped face, ITween<T> adds the value and the starts.

#include <cstdint>
#include <functional>

#include "foundation/di/IDisposable.h"
#include "foundation/util/Easing.h"

namespace zarvo {

enum class TweenState : std::int32_t { Running = 0, Stop = 1, Pause = 2, Delay = 3 };

template <class T = void>
class ITween;

template <>
class ITween<void> : public IDisposable {
public:
    using CompleteHandler = std::function<void()>;
    // Identifies one added Complete handler for its removal.
    using CompleteToken = std::uint64_t;

    virtual CompleteToken AddComplete(CompleteHandler handler) = 0;
    virtual void RemoveComplete(CompleteToken token) = 0;
    virtual TweenState State() const = 0;
    // Resumes from the current time.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Frame time is the unscaled delta with ignoreTimescale, else the scaled one.
    virtual void Update(bool ignoreTimescale) = 0;
    virtual void Pause() = 0;
    // Back to the start value and stopped until Start().
    virtual void Restart() = 0;
};

template <class T>
class ITween : public ITween<void> {
public:
    using ITween<void>::Start;

    virtual T Value() const = 0;
    virtual void Start(T from, T to, EasingTypes type, float duration) = 0;
    virtual void Delay(float delay, T from, T to, EasingTypes type, float duration) = 0;
};

}  // namespace zarvo
