/*
 * Hands the fuzzer's bytes to FuzzManifest as a span; broken invariants trap there.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "ContentFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzManifest(std::span(data, size));
    return 0;
}
