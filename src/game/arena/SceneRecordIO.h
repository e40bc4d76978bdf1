#pragma once
// Shared reading and writing steps of the scene-info records. Counts come from a downloaded file, so each is
// checked against the bits left in the stream before anything is sized from it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/Vector2D.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game::scene_io {

// Reads an int32 count of records that each take at least `minBitsEach` bits in the stream. Throws
// SceneInfoError for a negative count or one the remaining data cannot hold; `what` names the records.
std::int32_t ReadCount(vireo::DataReader& reader, std::string_view what, std::int64_t minBitsEach);
// Throws SceneInfoError when the count does not fit an int32.
void WriteCount(vireo::IDataWriter& writer, std::size_t count, std::string_view what);

Vector2D ReadVector(vireo::DataReader& reader);
void WriteVector(vireo::IDataWriter& writer, const Vector2D& value);

// A name taken from a file, made safe to put into an error text: printable ASCII only, at most 64 characters.
std::string Printable(std::string_view name);

}  // namespace skyrend::game::scene_io
