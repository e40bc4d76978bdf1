#pragma once
// Reusable buffers for walks over lists that may change while they are walked. A walk borrows the
// buffer of its nesting depth, so a walk started from inside another never shares its buffer, and once
// each depth's buffer has grown to the sizes walked, borrowing allocates nothing.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::detail {

template <class T>
class ScratchStack {
public:
    // The borrowed buffer, empty or a copy of `source`; emptied (capacity kept) and given back when it goes.
    class Lease {
    public:
        explicit Lease(ScratchStack& stack, const std::vector<T>* source = nullptr)
            : _stack(stack), _items(stack.Borrow()) {
            if (source == nullptr) {
                return;
            }
            try {
                _items.assign(source->begin(), source->end());
            } catch (...) {
                --_stack._depth;
                throw;
            }
        }
        ~Lease() {
            _items.clear();
            --_stack._depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& Items() { return _items; }
        auto begin() const { return _items.cbegin(); }
        auto end() const { return _items.cend(); }
        std::size_t size() const { return _items.size(); }
        const T& operator[](std::size_t index) const { return _items[index]; }

    private:
        ScratchStack& _stack;
        std::vector<T>& _items;
    };

    Lease Empty() { return Lease(*this); }
    Lease Of(const std::vector<T>& source) { return Lease(*this, &source); }

private:
    std::vector<T>& Borrow() {
        if (_depth == _buffers.size()) {
            // Held by pointer: growing the stack must not move the buffers outer walks are using.
            _buffers.push_back(std::make_unique<std::vector<T>>());
        }
        return *_buffers[_depth++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> _buffers;
    std::size_t _depth = 0;
};

}  // namespace engine::detail
