#include <cstddef>
#include <cstdint>
#include <span>

#include "ContentFuzzTargets.h"
#include "engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Headless; the atlas pages decode through its backend.
    static engine::Engine engine;
    fuzz::FuzzSpriteAtlas(std::span(data, size));
    return 0;
}
