/*
 * Reads and writes the counts and vectors shared by the scene records, and cleans names for error
 * texts. Each read mirrors its write, so both sides must change together.
 */
#include "game/arena/SceneRecordIO.h"

#include <limits>

#include "game/arena/ArenaErrors.h"

namespace skyrend::game::scene_io {

std::int32_t ReadCount(vireo::DataReader& reader, std::string_view what, std::int64_t minBitsEach) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw SceneInfoError("Invalid " + std::string(what) + " count " + std::to_string(count));
    }
    // The product is taken in 64 bits because a large count would overflow 32. A count of 1000 at
    // 96 bits each needs 96000 bits; exactly that many left is accepted.
    if (static_cast<std::int64_t>(count) * minBitsEach > reader.BitsRemaining()) {
        throw SceneInfoError(std::string(what) + " count " + std::to_string(count) +
                             " exceeds the data left in the file");
    }
    return count;
}

void WriteCount(vireo::IDataWriter& writer, std::size_t count, std::string_view what) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw SceneInfoError("Too many " + std::string(what) + " to write: " + std::to_string(count));
    }
    writer.WriteInt32(static_cast<std::int32_t>(count));
}

Vector2D ReadVector(vireo::DataReader& reader) {
    const float x = reader.ReadSingle();
    const float y = reader.ReadSingle();
    return {x, y};
}

void WriteVector(vireo::IDataWriter& writer, const Vector2D& value) {
    writer.WriteSingle(value.X);
    writer.WriteSingle(value.Y);
}

std::string Printable(std::string_view name) {
    constexpr std::size_t Limit = 64;
    std::string text;
    // Bytes from 0x80 up become '?' whether char is signed or not: as negative values they fail
    // the first test, as positive ones the second.
    for (const char c : name.substr(0, Limit)) text += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (name.size() > Limit) text += "...";
    return text;
}

}  // namespace skyrend::game::scene_io
