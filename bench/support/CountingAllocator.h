#pragma once
// The program's operator new, linked in from here, counts the allocations of a thread that switched
// counting on; other threads are never counted.

#include <cstdint>

namespace bench {

void CountAllocations(bool on);
// Allocations counted on this thread since the last reset.
std::int64_t CountedAllocations();
void ResetCountedAllocations();

}  // namespace bench
