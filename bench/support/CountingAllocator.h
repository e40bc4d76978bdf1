#pragma once
// The program's operator new, linked in from here, counts the allocations of a thread that switched
// counting on; other threads are never counted.

#include <cstdint>
#include <cstdio>
#include <utility>

namespace bench {

void CountAllocations(bool on);
// Allocations counted on this thread since the last reset.
std::int64_t CountedAllocations();
void ResetCountedAllocations();

// While on, every counted allocation also keeps its call stack (the first few of each reset), so a benchmark
// can say where a frame allocated. On when the environment sets SKYREND_TRACE_ALLOCATIONS.
void TraceAllocations(bool on);
bool TracingAllocations();
// The stacks kept since the last reset, one block each, with the symbols the program exports.
void PrintTracedAllocations(std::FILE* out);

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
