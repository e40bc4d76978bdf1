#pragma once
// The program's operator new, linked in from here, counts the allocations of a thread that switched
// counting on; other threads are never counted.

#include <cstdint>
#include <utility>

namespace bench {

void CountAllocations(bool on);
// Allocations counted on this thread since the last reset.
std::int64_t CountedAllocations();
void ResetCountedAllocations();

// The allocations `work` makes on this thread.
template <class Work>
std::int64_t AllocationsDuring(Work&& work) {
    ResetCountedAllocations();
    CountAllocations(true);
    std::forward<Work>(work)();
    CountAllocations(false);
    return CountedAllocations();
}

}  // namespace bench
