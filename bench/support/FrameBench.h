#pragma once
// The benchmark loop of a frame that should not allocate: times `step` and reports its allocations per
// frame as the "allocs_per_frame" counter.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "CountingAllocator.h"

namespace bench {

template <class Step>
void MeasureFrames(benchmark::State& state, Step&& step) {
    std::int64_t allocations = 0;
    for (auto _ : state) allocations += AllocationsDuring(step);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

}  // namespace bench
