/*
 * Hands each libFuzzer input unchanged to the shared socket.io frame target.
 */
#include <cstddef>
#include <cstdint>

#include "SocketIOFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skyrend::online::FuzzSocketIOFrames(data, size);
    return 0;
}
