// libFuzzer harness: see ArenaFuzzTargets.h.

#include <cstddef>
#include <cstdint>

#include "ArenaFuzzTargets.h"

// Passes the bytes on as a span; any exception that escapes ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skyrend::game::fuzz::FuzzArenaLoad({data, size});
    return 0;
}
