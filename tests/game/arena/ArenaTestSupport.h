/*
 * Fixtures start as a SceneInfo that the builders fill with shapes and waypoints, which a test
 * then turns into bytes or hands on. BitBuilder takes the opposite route: chained calls append
 * single bits, and Bytes packs them into words at the end. Because it shares no code with the real
 * writer, a mistake there cannot hide in the expected bytes as well. The file helpers find the
 * content directory and read whole files from it.
 */
#pragma once
// Helpers of the arena tests: an independent bit packer that spells out expected file bytes field by field,
// scene-info builders for small fixtures, and access to the shipped arena files.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BuildPaths.h"
#include "game/arena/PolygonShapeInfo.h"
#include "game/arena/SceneInfo.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/core/Vector2D.h"

namespace skyrend::game::test {

// Writes the arena file's encoding without the netcode writer: MSB-first bit fields in 32-bit words stored
// little-endian, strings as 7-bit groups plus byte alignment, and the writer's final flush word.
class BitBuilder {
public:
    // Appends the low count bits of value, highest first, so Bits(5, 3) adds 1, 0, 1. Higher bits
    // are dropped without notice, and count must not exceed 64, the width of the shifted value.
    BitBuilder& Bits(std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) _bits.push_back(((value >> i) & 1u) != 0);
        return *this;
    }
    BitBuilder& Int(std::int32_t value) { return Bits(static_cast<std::uint32_t>(value), 32); }
    BitBuilder& Float(float value) { return Bits(std::bit_cast<std::uint32_t>(value), 32); }
    BitBuilder& Vec(float x, float y) { return Float(x).Float(y); }
    BitBuilder& Byte(std::uint8_t value) { return Bits(value, 8); }
    BitBuilder& Bool(bool value) { return Bits(value ? 1 : 0, 1); }
    // The length goes out in groups of seven bits, lowest group first, with 0x80 marking that
    // another follows: 300 becomes 0xAC, 0x02. The mark is set from 127 up, so 126 takes one byte
    // but 127 takes two, 0xFF and 0x00.
    BitBuilder& String(std::string_view text) {
        std::uint32_t count = static_cast<std::uint32_t>(text.size());
        do {
            const bool more = count >= 127;
            Bits((more ? 0x80u : 0u) | (count & 0x7Fu), 8);
            count >>= 7;
            if (!more) break;
        } while (true);
        // An empty string ends after its zero length byte. Returning before the alignment matters,
        // because padding here would shift the fields that follow.
        if (text.empty()) return *this;
        while (_bits.size() % 8 != 0) _bits.push_back(false);
        for (const char c : text) Byte(static_cast<std::uint8_t>(c));
        return *this;
    }
    std::size_t BitCount() const { return _bits.size(); }

    // Works on a copy, so the builder can be read and then extended further.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<bool> bits = _bits;
        const bool aligned = bits.size() % 32 == 0;
        while (bits.size() % 32 != 0) bits.push_back(false);
        // Content that exactly fills its words gets one more zero word, while a partly filled last
        // word is only padded. So 32 bits and 33 bits both give 8 bytes, and no bits give none.
        if (aligned && !bits.empty()) bits.insert(bits.end(), 32, false);
        std::vector<std::uint8_t> bytes;
        for (std::size_t w = 0; w < bits.size(); w += 32) {
            std::uint32_t word = 0;
            for (std::size_t i = 0; i < 32; ++i) word = (word << 1) | (bits[w + i] ? 1u : 0u);
            // The low byte goes first, so the word 0x01020304 is stored as 04 03 02 01.
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
        }
        return bytes;
    }

private:
    std::vector<bool> _bits;
};

inline PolygonShapeInfo Polygon(std::vector<Vector2D> contour, Vector2D position = {}, float angle = 0.0f,
                                std::int32_t mask = -1) {
    PolygonShapeInfo polygon;
    polygon.Contour = std::move(contour);
    polygon.Position = position;
    polygon.Angle = angle;
    polygon.CollisionMask = mask;
    return polygon;
}

// An axis-aligned box polygon from its corners.
inline PolygonShapeInfo Box(float x0, float y0, float x1, float y1, std::int32_t mask = -1) {
    // The corners run counter-clockwise with y pointing up, provided x0 < x1 and y0 < y1. Swapping
    // a pair reverses the winding.
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}, 0.0f, mask);
}

inline std::unique_ptr<StaticPolygonShapeInfo> EdgeSet(std::vector<PolygonShapeInfo> polygons) {
    auto set = std::make_unique<StaticPolygonShapeInfo>();
    set->Polygons = std::move(polygons);
    return set;
}

// The id is the list size before the push, so it equals the waypoint's index. Neighbours are
// indexes too and may name waypoints that are added later.
inline void AddWaypoint(SceneInfo& info, NavWaypointType type, Vector2D position,
                        std::vector<std::int32_t> neighbors = {}) {
    SceneNavigationWaypoint waypoint;
    waypoint.WaypointID = static_cast<std::int32_t>(info.Navigation.Waypoints.size());
    waypoint.Type = type;
    waypoint.Position = position;
    waypoint.Neighbors = std::move(neighbors);
    info.Navigation.Waypoints.push_back(std::move(waypoint));
}

// Both waypoints must already be in the list, as the indexes are not checked. Calling it twice for
// a pair stores the link twice.
inline void LinkBothWays(SceneInfo& info, std::int32_t a, std::int32_t b) {
    info.Navigation.Waypoints[static_cast<std::size_t>(a)].Neighbors.push_back(b);
    info.Navigation.Waypoints[static_cast<std::size_t>(b)].Neighbors.push_back(a);
}

// The environment variable wins over the path fixed at build time, so a built test can be pointed
// at other content.
inline std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("SKYREND_CONTENT_DIR")) return dir;
    return SKYREND_CONTENT_DIR;
}

// A file that cannot be opened gives an empty vector and not an error, so a wrong path shows up
// only where the bytes are used.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped arenas: asset name and what each is for.
inline const std::vector<std::string>& ShippedArenaNames() {
    static const std::vector<std::string> names = {"Skyline", "Stadium", "Bastion",
                                                   "Bunker",  "Crater",  "Fortress"};
    return names;
}

}  // namespace skyrend::game::test
