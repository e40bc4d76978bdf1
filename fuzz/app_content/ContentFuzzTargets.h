#pragma once
// Entry functions of the content fuzzers, shared by the libFuzzer harnesses and the corpus replay test.

#include <cstdint>
#include <span>

namespace fuzz {

// A downloaded bundle file: the index is read, then every blob it lists.
void FuzzBundleIndex(std::span<const std::uint8_t> bytes);
// A downloaded manifest bundle, and the same bytes as a bare manifest document and as "Contents.json".
void FuzzManifest(std::span<const std::uint8_t> bytes);
// A downloaded "SpriteAtlas" asset, read whole and a sprite at a time. Needs a running engine (the pages
// decode through its backend).
void FuzzSpriteAtlas(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
