#pragma once
// Engine callbacks (component hooks, routine steps, event listeners) must not take the frame
// down: what they throw is logged to the console, with the object they ran for.

#include <exception>

namespace engine {
class Object;
}

namespace engine::detail {

// `exception` is nullptr for something not derived from std::exception.
void LogCallbackFailure(const Object* context, const std::exception* exception);

template <class F>
void CallSafely(const Object* context, F&& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        LogCallbackFailure(context, &e);
    } catch (...) {
        LogCallbackFailure(context, nullptr);
    }
}

}  // namespace engine::detail
