#pragma once
// The entry point shared by the static data libFuzzer harness and the corpus replay test. It takes
// untrusted bytes as a backend reply, the stored copy or the server's content file would arrive. A
// broken invariant throws std::logic_error: a bug.

#include <cstdint>
#include <span>

namespace skyrend::data::fuzz {

// Reads the bytes as the static data document: it is refused (not JSON, or a record format error
// naming the record and key) or read whole, and what it reads writes back to a document that reads
// again to the same document. Under the sanitizers no number may overflow its field.
void FuzzStaticData(std::span<const std::uint8_t> data);

}  // namespace skyrend::data::fuzz
