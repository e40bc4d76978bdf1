// libFuzzer harness: see ReplayFuzzTargets.h.

#include <cstddef>
#include <cstdint>

#include "ReplayFuzzTargets.h"

// An exception that escapes here ends the process, which libFuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skyrend::online::fuzz::FuzzReplayFile({data, size});
    return 0;
}
