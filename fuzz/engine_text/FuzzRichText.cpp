// libFuzzer harness: see TextFuzzTargets.h.

#include <cstddef>
#include <cstdint>

#include "TextFuzzTargets.h"

// Wraps the bytes in a span; a std::logic_error that escapes ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::fuzz::FuzzRichText({data, size});
    return 0;
}
