#pragma once
// Entry points shared by the libFuzzer harnesses and the corpus replay test. Each takes untrusted bytes;
// malformed input may raise only the codec's own NetcodeError (caught inside). Any other exception, or a
// broken invariant (reported as std::logic_error), escapes: that is a bug.

#include <cstdint>
#include <span>

namespace vireo {
class EntityTable;
class WorldSnapshot;
}  // namespace vireo

namespace vireo::fuzz {

// The toy entity table snapshot inputs are decoded with, and the base of delta inputs.
const EntityTable& FuzzEntityTable();
const WorldSnapshot& FuzzDeltaBase();

// Bytes: [op count n][n op codes][payload]; reads the payload field by field as the ops say.
void FuzzDataReaderFields(std::span<const std::uint8_t> data);
// Bytes: [form: even = full, odd = delta against a fixed base][snapshot body]; a decoded snapshot must
// re-encode to a form that decodes to the same bytes.
void FuzzSnapshotDecode(std::span<const std::uint8_t> data);
// Bytes: a recording file.
void FuzzRecordingLoad(std::span<const std::uint8_t> data);

}  // namespace vireo::fuzz
