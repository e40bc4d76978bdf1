#include "foundation/di/ZarvoCoroutine.h"

#include <exception>

namespace zarvo {

ZarvoCoroutine::ZarvoCoroutine(engine::MonoBehaviour& behaviour, engine::Routine coroutine)
    : ZarvoCoroutine(behaviour, std::move(coroutine), nullptr) {}

ZarvoCoroutine::ZarvoCoroutine(engine::MonoBehaviour& behaviour, engine::Routine coroutine,
                               const std::type_info* stopType)
    : _state(std::make_shared<State>()) {
    _state->stopType = stopType;
    engine::Coroutine handle = behaviour.StartCoroutine(Wrap(_state, std::move(coroutine)));
    // The first step runs inside StartCoroutine; keep the handle only if the routine is still going.
    if (_state->isRunning && handle.IsRunning()) _state->coroutine = handle;
}

engine::Routine ZarvoCoroutine::Wrap(std::shared_ptr<State> state, engine::Routine inner) {
    // Clears both fields however the wrapper ends: finished, stopped, or its frame destroyed by the engine
    // when the component's object goes away.
    struct Release {
        State& state;
        ~Release() {
            state.isRunning = false;
            state.coroutine.reset();
        }
    } release{*state};

    for (;;) {
        if (!state->isRunning) co_return;
        if (!inner.MoveNext()) co_return;
        const std::any& current = inner.Current();
        if (state->stopType != nullptr && current.has_value() && current.type() == *state->stopType) {
            state->value = current;
            co_return;
        }
        co_yield std::any(current);
    }
}

}  // namespace zarvo
