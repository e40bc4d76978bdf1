#pragma once
// A weak reference to a scene object that can be kept across frames: Get() answers nullptr once
// the object is destroyed, even after its memory is gone. T may be an interface implemented by
// a component.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    // `object` must be a scene object (or a component implementing T), or nullptr.
    ObjectRef(T* object) : _object(object) {
        if (object != nullptr) {
            _anchor = AsObject(object)._anchor;
        }
    }

    T* Get() const { return _anchor && _anchor->alive ? _object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }

private:
    static const Object& AsObject(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return *object;
        } else {
            return dynamic_cast<const Object&>(*object);
        }
    }

    T* _object = nullptr;
    std::shared_ptr<detail::ObjectAnchor> _anchor;
};

}  // namespace engine
