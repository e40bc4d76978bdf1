#pragma once
// Everything the simulation knows about one arena, independent of its graphics: bounds, anchors, navigation
// waypoints, static collision shapes and the camera start. This is the in-memory form of the arena's
// scene-info (.dat) file, one bit stream of the netcode writer:
//   bounds min x, min y, max x, max y (floats); anchor count, then per anchor its type name and body;
//   waypoint count, then per waypoint id, type, x, y, link count and links; shape count, then per shape its
//   type name and body; camera x, y. A flush word ends the stream; anything after the camera is ignored.
// Files are downloaded, so reading checks every count against the data left before sizing anything from
// it, rejects links to missing waypoints and empty polygons, and changes nothing unless the whole file reads.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/arena/SceneAnchor.h"
#include "game/arena/SceneInfoReflectionHelper.h"
#include "game/arena/SceneNavigationInfo.h"
#include "game/arena/ShapeInfo.h"
#include "game/core/AABB2D.h"
#include "game/core/Vector2D.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

class SceneInfo {
public:
    // Hashed edge sets cost a 32 x 32 grid each, far more than their bytes in the file; real arenas have a
    // handful.
    static constexpr std::int32_t MaxStaticPolygonSets = 1024;

    SceneInfo() = default;
    SceneInfo(SceneInfo&&) noexcept = default;
    SceneInfo& operator=(SceneInfo&&) noexcept = default;

    // Forces the registry of record types to be built.
    static const SceneInfoReflectionHelper& ReflectionHelper() {
        return SceneInfoReflectionHelper::Instance();
    }

    // The caller creates and flushes the writer.
    void Serialize(vireo::IDataWriter& writer) const;
    // Replaces every field from the stream, or throws and leaves the record as it was: SceneInfoError for
    // content that is not a valid arena, vireo::NetcodeError ("Failed to read past end of buffer") for a
    // truncated stream.
    void Deserialize(vireo::DataReader& reader);

    // The whole flushed file.
    std::vector<std::uint8_t> ToBytes() const;
    // Reads a whole file; throws as Deserialize does.
    static SceneInfo FromBytes(std::span<const std::uint8_t> bytes);

    std::vector<std::unique_ptr<SceneAnchor>> Anchors;
    std::vector<std::unique_ptr<ShapeInfo>> StaticCollision;
    SceneNavigationInfo Navigation;
    AABB2D Bounds;
    Vector2D CameraSpawnPosition;
};

}  // namespace skyrend::game
