#pragma once
// Entry point shared by the replay-file fuzzer and the corpus replay test. It takes untrusted bytes as a
// recording file; a bad file must be refused with a reason. Any exception, or a loaded recording that breaks
// its invariants (reported as std::logic_error), escapes: that is a bug.

#include <cstdint>
#include <span>

namespace skyrend::online::fuzz {

void FuzzReplayFile(std::span<const std::uint8_t> data);

}  // namespace skyrend::online::fuzz
