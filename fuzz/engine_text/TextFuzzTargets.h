#pragma once
// The entry point shared by the text libFuzzer harness and the corpus replay test. It takes
// untrusted bytes as a chat line or a player name would arrive. A broken invariant throws
// std::logic_error: a bug.

#include <cstdint>
#include <span>

namespace engine::fuzz {

// Caps the bytes as received player text (valid UTF-8, at most the cap), checks that escaping
// makes it inert markup shown as typed, parses the raw bytes as rich and plain text (every run
// a view into the text), and lays both out with the fixed test font (every character inside the
// text, in order).
void FuzzRichText(std::span<const std::uint8_t> data);

}  // namespace engine::fuzz
