// Writes the small seeds of the arena fuzzer into a folder (the shipped arenas are copied beside them):
//   arena_corpus fuzz/game_arena/corpus/scene_info

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CircleShapeInfo.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/SceneInfo.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/arena/VolumeAnchor.h"

namespace {

using namespace skyrend::game;

// Uses SceneInfo's own writer, so a seed follows the file layout the reader expects. The folder
// must exist already; a file of the same name is replaced.
void Write(const std::filesystem::path& folder, const std::string& name, const SceneInfo& info) {
    const std::vector<std::uint8_t> bytes = info.ToBytes();
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Corners start at (x0, y0) and run counter-clockwise with y up: Box(-2, 5, 2, 6) gives (-2, 5),
// (2, 5), (2, 6), (-2, 6). Pass the smaller x and y first, as swapping just one pair reverses the
// winding.
PolygonShapeInfo Box(float x0, float y0, float x1, float y1) {
    PolygonShapeInfo polygon;
    polygon.Contour = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return polygon;
}

// One record of every type, linked waypoints on a floor and a portal pair.
SceneInfo EveryRecord() {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-20, -10}, {20, 20});
    info.Anchors.push_back(std::make_unique<SceneAnchor>());
    // back() is the anchor just added, so a field set this way has to follow its push_back
    // directly.
    info.Anchors.back()->Tag = "BombSpawn";
    info.Anchors.push_back(std::make_unique<KillHeightAnchor>());
    // A height of -8 is still inside the bounds, which go down to -10.
    info.Anchors.back()->Position = {0, -8};
    info.Anchors.push_back(std::make_unique<BombCaptureAnchor>());
    info.Anchors.push_back(std::make_unique<PlayerSpawnAnchor>());
    info.Anchors.push_back(std::make_unique<ItemSpawnAnchor>());
    info.Anchors.push_back(std::make_unique<JumperAnchor>());
    for (int id = 1; id <= 2; ++id) {
        auto portal = std::make_unique<PortalAnchor>();
        portal->PortalID = id;
        // 3 - id pairs the two: portal 1 leads to 2 and portal 2 to 1.
        portal->DestinationPortalID = 3 - id;
        portal->Position = {id == 1 ? -15.0f : 15.0f, 10};
        info.Anchors.push_back(std::move(portal));
    }
    auto volume = std::make_unique<VolumeAnchor>();
    volume->CanGib = true;
    info.Anchors.push_back(std::move(volume));

    // Builds the chain 0-1-2-3 at x = -15, -5, 5 and 15. Both ends of a link list each other, so
    // it can be walked either way, and the first and last waypoint have one neighbour. The last is
    // the flying one at y = 8; the others are at y = 1, just above the floor, whose top is y = 0.
    for (int i = 0; i < 4; ++i) {
        SceneNavigationWaypoint waypoint;
        waypoint.WaypointID = i;
        waypoint.Type = i == 3 ? NavWaypointType::Flying : NavWaypointType::Ground;
        waypoint.Position = {-15.0f + 10.0f * static_cast<float>(i), i == 3 ? 8.0f : 1.0f};
        if (i > 0) waypoint.Neighbors.push_back(i - 1);
        if (i < 3) waypoint.Neighbors.push_back(i + 1);
        info.Navigation.Waypoints.push_back(waypoint);
    }

    auto circle = std::make_unique<CircleShapeInfo>();
    circle->Radius = 1;
    circle->Position = {5, 12};
    info.StaticCollision.push_back(std::move(circle));
    auto polygon = std::make_unique<PolygonShapeInfo>(Box(-2, 5, 2, 6));
    polygon->Angle = 30;
    info.StaticCollision.push_back(std::move(polygon));
    // One shape holding two boxes: a floor as wide as the bounds, and a small box above it.
    auto set = std::make_unique<StaticPolygonShapeInfo>();
    set->Polygons = {Box(-20, -1, 20, 0), Box(8, 3, 12, 4)};
    // Only the small box gets this mask (65536); the floor keeps the default one, so the seed has
    // two masks within one shape.
    set->Polygons[1].CollisionMask = 1 << 16;
    // The move leaves `set` empty, so its polygons must be filled in before this.
    info.StaticCollision.push_back(std::move(set));
    info.CameraSpawnPosition = {0, 5};
    return info;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is needed; otherwise nothing is written and the exit code is 2.
    if (argc != 2) {
        std::cerr << "usage: arena_corpus <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // A default-built SceneInfo with no record added, to go beside the seed that has every type.
    Write(folder, "empty.dat", SceneInfo{});
    Write(folder, "every_record.dat", EveryRecord());
    return 0;
}
