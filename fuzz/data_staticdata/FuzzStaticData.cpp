/*
 * Passes the fuzzer's bytes to FuzzStaticData; an exception that escapes it ends the run.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "StaticDataFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skyrend::data::fuzz::FuzzStaticData(std::span(data, size));
    return 0;
}
