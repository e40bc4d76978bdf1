#pragma once
// The answers of one cast for each class of object it met. Where a part of an object lies within it is fixed
// by the object's class, so a cast asked of a class once answers every later object of that class by its
// offset (or null, as that class answered): per-spawn code asks the kinds of each new object without a
// dynamic_cast each. One table per thread that casts, so no lock.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace vireo {

class ClassCasts {
public:
    // What cast(object) gives, for a polymorphic From; cast must answer alike for objects of one class.
    template <class From, class Cast>
    void* Answer(From& object, Cast cast) {
        const std::type_info* type = &typeid(object);
        const auto base = reinterpret_cast<std::uintptr_t>(&object);
        for (const Known& known : _known) {
            if (known.type == type)
                return known.found ? reinterpret_cast<void*>(base + known.offset) : nullptr;
        }
        void* part = cast(object);
        _known.push_back(
            {type, part != nullptr, part != nullptr ? reinterpret_cast<std::uintptr_t>(part) - base : 0});
        return part;
    }

private:
    struct Known {
        const std::type_info* type;
        bool found;
        std::uintptr_t offset;  // modulo 2^N: a part may lie before the object's own address
    };
    std::vector<Known> _known;
};

}  // namespace vireo
