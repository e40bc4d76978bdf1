// libFuzzer harness: FuzzPublicConnectToken.

#include <cstddef>
#include <cstdint>

#include "ConnectionFuzzEntries.h"

// Turns a false result into a trap, which libFuzzer reports as a crash; refused input passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vireo::connection::fuzz::FuzzPublicConnectToken(data, size)) {
        __builtin_trap();
    }
    return 0;
}
