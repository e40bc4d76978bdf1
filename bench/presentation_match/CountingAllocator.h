#pragma once
// The program's operator new counts the allocations of the thread that switched counting on.

namespace bench {

void CountAllocations(bool on);
// Allocations counted on this thread since the last reset.
long CountedAllocations();
void ResetCountedAllocations();

}  // namespace bench
