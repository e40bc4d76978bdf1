#pragma once
// A stoppable handle around a routine started on a component.
//
// Stop() takes effect at the routine's next resumption: a wait already handed to the engine still runs
// out, but the wrapped routine is never advanced again. IsRunning is false from the moment of Stop().

#include <any>
#include <memory>
#include <optional>
#include <typeinfo>

#include "engine/Coroutine.h"
#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"

namespace zarvo {

class ZarvoCoroutine {
public:
    ZarvoCoroutine(engine::MonoBehaviour& behaviour, engine::Routine coroutine);

    // The engine's handle while the routine runs, none once it has ended.
    std::optional<engine::Coroutine> Coroutine() const { return _state->coroutine; }
    bool IsRunning() const { return _state->isRunning; }
    void Stop() { _state->isRunning = false; }

protected:
    struct State {
        bool isRunning = true;
        std::optional<engine::Coroutine> coroutine;
        // Ends the wrapper at the first yielded value of this exact type (typed handles only).
        const std::type_info* stopType = nullptr;
        std::any value;
    };

    ZarvoCoroutine(engine::MonoBehaviour& behaviour, engine::Routine coroutine,
                   const std::type_info* stopType);
    std::shared_ptr<State> _state;

private:
    static engine::Routine Wrap(std::shared_ptr<State> state, engine::Routine inner);
};

// Ends at the first value of exact type T that the wrapped routine yields, keeping it in Value().
template <class T>
class ZarvoCoroutineOf : public ZarvoCoroutine {
public:
    ZarvoCoroutineOf(engine::MonoBehaviour& behaviour, engine::Routine coroutine)
        : ZarvoCoroutine(behaviour, std::move(coroutine), &typeid(T)) {}

    // The captured value, or a default T while none was yielded.
    T Value() const {
        const T* value = std::any_cast<T>(&_state->value);
        return value ? *value : T{};
    }
    bool HasValue() const { return _state->value.has_value(); }
};

}  // namespace zarvo
