#include "CountingAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <new>

// GCC pairs the inlined malloc of the replaced operator new with a delete it cannot see as the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

thread_local bool counting = false;
thread_local std::int64_t counted = 0;

}  // namespace

namespace bench {

void CountAllocations(bool on) {
    counting = on;
}
std::int64_t CountedAllocations() {
    return counted;
}
void ResetCountedAllocations() {
    counted = 0;
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (counting) ++counted;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
