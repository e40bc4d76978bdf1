#pragma once
// The entry point shared by the arena libFuzzer harness and the corpus replay test. It takes untrusted
// bytes as a downloaded arena file would arrive; a file that does not read may raise only the reader's own
// errors (caught inside). Any other exception, or a broken invariant (std::logic_error), escapes: a bug.

#include <cstdint>
#include <span>

namespace skyrend::game::fuzz {

// Reads the bytes as a scene-info file. A file that reads must write back to a file that reads to the same
// records; it is then prepared into an arena, which answers rays, sweeps, anchor queries and a path search.
void FuzzArenaLoad(std::span<const std::uint8_t> data);

}  // namespace skyrend::game::fuzz
