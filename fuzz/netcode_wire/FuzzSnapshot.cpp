// libFuzzer harness: see WireFuzzTargets.h.

#include <cstddef>
#include <cstdint>

#include "WireFuzzTargets.h"

// Passes the bytes on as a span; returning 0 lets libFuzzer keep the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vireo::fuzz::FuzzSnapshotDecode({data, size});
    return 0;
}
