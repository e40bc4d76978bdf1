/*
 * Converts a whole scene to and from one binary stream: bounds, anchors, waypoints with their
 * links, collision shapes, then the camera position. Anchors and shapes are each preceded by their
 * type name, which the registry uses on reading to create the right object before that object
 * reads its own fields. ToBytes and FromBytes wrap this in pooled writers and readers. Counts are
 * checked before memory is reserved, and the two directions must change together.
 */
#include "game/arena/SceneInfo.h"

#include <string>

#include "game/arena/ArenaErrors.h"
#include "game/arena/SceneRecordIO.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/DataWriter.h"

namespace skyrend::game {

namespace {

// Smallest stream sizes, for checking counts before anything is sized from them. A type name takes at least
// 16 bits (length and one byte), an empty string 8.
constexpr std::int64_t MinAnchorBits = 16 + 8 + 8 + 64;
// Id, type, two position floats and the link count, for a waypoint without links.
constexpr std::int64_t MinWaypointBits = 5 * 32;
// The type name plus four 32-bit fields common to the shapes.
constexpr std::int64_t MinShapeBits = 16 + 4 * 32;

// Links are positions in the waypoint list, not WaypointID values. With 3 waypoints, 0 to 2 pass,
// while -1 and 3 throw.
void ValidateLinks(const SceneNavigationInfo& navigation) {
    const auto count = static_cast<std::int64_t>(navigation.Waypoints.size());
    for (std::size_t i = 0; i < navigation.Waypoints.size(); ++i) {
        for (const std::int32_t neighbor : navigation.Waypoints[i].Neighbors) {
            if (neighbor < 0 || neighbor >= count) {
                throw SceneInfoError("Waypoint " + std::to_string(i) + " links to waypoint " +
                                     std::to_string(neighbor) + ", but there are " + std::to_string(count));
            }
        }
    }
}

}  // namespace

void SceneInfo::Serialize(vireo::IDataWriter& writer) const {
    scene_io::WriteVector(writer, Bounds.Min());
    scene_io::WriteVector(writer, Bounds.Max());

    scene_io::WriteCount(writer, Anchors.size(), "anchors");
    for (const std::unique_ptr<SceneAnchor>& anchor : Anchors) {
        // The name must come before the fields, as the reader needs it to choose the class.
        writer.WriteString(anchor->TypeName());
        anchor->Serialize(writer);
    }

    scene_io::WriteCount(writer, Navigation.Waypoints.size(), "waypoints");
    for (const SceneNavigationWaypoint& waypoint : Navigation.Waypoints) {
        writer.WriteInt32(waypoint.WaypointID);
        writer.WriteInt32(static_cast<std::int32_t>(waypoint.Type));
        scene_io::WriteVector(writer, waypoint.Position);
        scene_io::WriteCount(writer, waypoint.Neighbors.size(), "waypoint links");
        for (const std::int32_t neighbor : waypoint.Neighbors) writer.WriteInt32(neighbor);
    }

    scene_io::WriteCount(writer, StaticCollision.size(), "shapes");
    for (const std::unique_ptr<ShapeInfo>& shape : StaticCollision) {
        writer.WriteString(shape->TypeName());
        shape->Serialize(writer);
    }

    scene_io::WriteVector(writer, CameraSpawnPosition);
}

// Reads everything into locals and assigns the members last, so an exception on the way leaves
// this scene as it was.
void SceneInfo::Deserialize(vireo::DataReader& reader) {
    const SceneInfoReflectionHelper& registry = ReflectionHelper();

    const Vector2D min = scene_io::ReadVector(reader);
    const Vector2D max = scene_io::ReadVector(reader);
    const AABB2D bounds = AABB2D::FromMinMax(min, max);

    // The minimum size per anchor caps the count by the data left, so a corrupt count cannot cause
    // a huge reservation below.
    const std::int32_t anchorCount = scene_io::ReadCount(reader, "Anchor", MinAnchorBits);
    std::vector<std::unique_ptr<SceneAnchor>> anchors;
    anchors.reserve(static_cast<std::size_t>(anchorCount));
    for (std::int32_t i = 0; i < anchorCount; ++i) {
        std::unique_ptr<SceneAnchor> anchor = registry.MakeAnchor(reader.ReadString());
        anchor->Deserialize(reader);
        anchors.push_back(std::move(anchor));
    }

    const std::int32_t waypointCount = scene_io::ReadCount(reader, "Waypoint", MinWaypointBits);
    SceneNavigationInfo navigation;
    navigation.Waypoints.reserve(static_cast<std::size_t>(waypointCount));
    for (std::int32_t i = 0; i < waypointCount; ++i) {
        SceneNavigationWaypoint& waypoint = navigation.Waypoints.emplace_back();
        waypoint.WaypointID = reader.ReadInt32();
        waypoint.Type = static_cast<NavWaypointType>(reader.ReadInt32());
        waypoint.Position = scene_io::ReadVector(reader);
        const std::int32_t linkCount = scene_io::ReadCount(reader, "Waypoint link", 32);
        waypoint.Neighbors.reserve(static_cast<std::size_t>(linkCount));
        for (std::int32_t j = 0; j < linkCount; ++j) waypoint.Neighbors.push_back(reader.ReadInt32());
    }
    // Runs after the whole list is read, because a waypoint may link to one that comes later.
    ValidateLinks(navigation);

    const std::int32_t shapeCount = scene_io::ReadCount(reader, "Shape", MinShapeBits);
    std::vector<std::unique_ptr<ShapeInfo>> shapes;
    shapes.reserve(static_cast<std::size_t>(shapeCount));
    std::int32_t polygonSets = 0;
    for (std::int32_t i = 0; i < shapeCount; ++i) {
        std::unique_ptr<ShapeInfo> shape = registry.MakeShape(reader.ReadString());
        // The counter rises only for static polygon sets, as && skips the increment for other
        // shapes. The check precedes Deserialize, so the set over the limit is not read at all.
        if (dynamic_cast<StaticPolygonShapeInfo*>(shape.get()) != nullptr &&
            ++polygonSets > MaxStaticPolygonSets) {
            throw SceneInfoError("More than " + std::to_string(MaxStaticPolygonSets) +
                                 " static polygon sets");
        }
        shape->Deserialize(reader);
        shapes.push_back(std::move(shape));
    }

    const Vector2D camera = scene_io::ReadVector(reader);

    // Nothing is read from the stream from here on; the locals are moved into place.
    Bounds = bounds;
    Anchors = std::move(anchors);
    Navigation = std::move(navigation);
    StaticCollision = std::move(shapes);
    CameraSpawnPosition = camera;
}

std::vector<std::uint8_t> SceneInfo::ToBytes() const {
    vireo::ByteBuffer buffer;
    {
        // The inner scope ends the writer's use of the buffer, after the flush and before the
        // bytes are taken out.
        vireo::Pooled<vireo::DataWriter> writer = vireo::DataWriter::Get(buffer);
        Serialize(*writer);
        writer->Flush();
    }
    // Only a view into the local buffer, so the return statement copies it into a vector of its
    // own.
    const std::span<const std::uint8_t> bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

SceneInfo SceneInfo::FromBytes(std::span<const std::uint8_t> bytes) {
    // Must come before the cast to a 32-bit length below, which a larger size might not fit.
    if (bytes.size() > static_cast<std::size_t>(vireo::ByteBuffer::MaxLength)) {
        throw SceneInfoError("Scene file of " + std::to_string(bytes.size()) + " bytes is too large");
    }
    const vireo::Pooled<vireo::DataReader> reader =
        vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    SceneInfo info;
    info.Deserialize(*reader);
    return info;
}

}  // namespace skyrend::game
