// The authoring tool's compiler (arena source JSON to scene-info records) and its dump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArenaSource.h"
#include "SceneInfoDump.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CircleShapeInfo.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/arena/VolumeAnchor.h"

namespace skyrend::arenatool {
namespace {

using namespace game;

// The body is spliced in after the bounds and a comma, so it must hold at least one key. Sources
// without bounds have to go to CompileArenaSourceText directly.
SceneInfo Compile(const std::string& body) {
    return CompileArenaSourceText(R"({"bounds": {"min": [-10, -10], "max": [10, 10]}, )" + body + "}");
}

// Records are checked by index, so the entries below and the checks after them must stay in the
// same order. Entries that leave out optional keys are there to pin the defaults.
TEST(ArenaSource, EachAnchorComponentMakesItsRecord) {
    const SceneInfo info = Compile(R"("anchors": [
        {"kind": "Empty", "name": "e", "tag": "Marker", "position": [1, 2]},
        {"kind": "BombSpawn", "position": [0, 0]},
        {"kind": "FuelSpawner", "position": [0, 0]},
        {"kind": "SurvivalBase", "position": [0, 0]},
        {"kind": "BombCapture", "position": [3, 4]},
        {"kind": "KillHeight", "position": [0, -9]},
        {"kind": "PlayerSpawn", "position": [0, 0]},
        {"kind": "PlayerSpawn", "position": [0, 0], "team": "Team2"},
        {"kind": "ItemSpawn", "position": [0, 0]},
        {"kind": "ItemSpawn", "position": [0, 0], "itemType": "PerkCharge", "minInitialSpawnTime": 1,
         "maxInitialSpawnTime": 2, "respawnTime": 3},
        {"kind": "Jumper", "position": [0, 0], "jumperId": 4, "rotation": -30},
        {"kind": "Portal", "position": [0, 0], "portalId": 1, "destinationPortalId": 2, "rotation": 90},
        {"kind": "Volume", "position": [0, 0], "damage": 7, "canGib": true, "extents": [2, 3], "force": 4}
    ])");
    // This has to be an ASSERT: the lines below index up to a[12], which would read past the end
    // of a shorter list.
    ASSERT_EQ(info.Anchors.size(), 13u);
    const auto& a = info.Anchors;
    EXPECT_EQ(a[0]->TypeName(), SceneAnchor::FullName);
    EXPECT_EQ(a[0]->Tag, "Marker");
    EXPECT_EQ(a[0]->Name, "e");
    EXPECT_EQ(a[0]->Position, Vector2D(1, 2));
    EXPECT_EQ(a[1]->Tag, "BombSpawn");
    // The tag is not always the kind's own name: FuelSpawner produces the tag FuelSpawn.
    EXPECT_EQ(a[2]->Tag, "FuelSpawn");
    EXPECT_EQ(a[3]->Tag, "SurvivalBase");
    EXPECT_EQ(a[4]->TypeName(), BombCaptureAnchor::FullName);
    EXPECT_EQ(a[5]->TypeName(), KillHeightAnchor::FullName);
    // The cast is a check too. A reference dynamic_cast throws std::bad_cast if the record has
    // another type, which fails the test. With no team key the spawn belongs to All.
    EXPECT_EQ(dynamic_cast<PlayerSpawnAnchor&>(*a[6]).Team, GameTeam::All);
    EXPECT_EQ(dynamic_cast<PlayerSpawnAnchor&>(*a[7]).Team, GameTeam::Team2);
    const auto& defaults = dynamic_cast<ItemSpawnAnchor&>(*a[8]);
    // Entry 8 gives only a kind and a position, so these values are the compiler's defaults: type
    // 0 and times of 10.
    EXPECT_EQ(defaults.ItemType, 0);
    EXPECT_FLOAT_EQ(defaults.MinInitialSpawnTime, 10);
    EXPECT_FLOAT_EQ(defaults.RespawnTime, 10);
    const auto& perk = dynamic_cast<ItemSpawnAnchor&>(*a[9]);
    // Item types are written by name in the source and stored as a number; PerkCharge becomes 4.
    EXPECT_EQ(perk.ItemType, 4);
    EXPECT_FLOAT_EQ(perk.MaxInitialSpawnTime, 2);
    const auto& jumper = dynamic_cast<JumperAnchor&>(*a[10]);
    EXPECT_EQ(jumper.JumperID, 4);
    // The jumper entry has no force key, so 10 is the default, while its rotation of -30 ends up
    // in Angle.
    EXPECT_FLOAT_EQ(jumper.Force, 10);
    EXPECT_FLOAT_EQ(jumper.Angle, -30);
    const auto& portal = dynamic_cast<PortalAnchor&>(*a[11]);
    EXPECT_EQ(portal.DestinationPortalID, 2);
    EXPECT_EQ(portal.Extents, Vector2D(1, 1));
    EXPECT_FLOAT_EQ(portal.Angle, 90);
    const auto& volume = dynamic_cast<VolumeAnchor&>(*a[12]);
    EXPECT_EQ(volume.Damage, 7);
    EXPECT_TRUE(volume.CanGib);
    EXPECT_EQ(volume.Extents, Vector2D(2, 3));
    EXPECT_FLOAT_EQ(volume.Force, 4);
}

// Collision entries keep their source order, and a StaticPolygons entry stays one record holding
// its polygons, so the three entries give three records and not four.
TEST(ArenaSource, ShapesAndBoundsAreRead) {
    const SceneInfo info = Compile(R"("camera": [1, 2], "shapes": [
        {"kind": "Circle", "position": [1, 1], "radius": 2, "mask": 5},
        {"kind": "Polygon", "position": [3, 0], "rotation": 45, "points": [[0, 0], [1, 0], [0, 1]]},
        {"kind": "StaticPolygons", "polygons": [{"points": [[0, 0], [2, 0], [2, 1]], "mask": 65536}, {"points": [[5, 5], [6, 6]]}]}
    ])");
    // These bounds come from the text that Compile puts in front of the body.
    EXPECT_EQ(info.Bounds.Min(), Vector2D(-10, -10));
    EXPECT_EQ(info.CameraSpawnPosition, Vector2D(1, 2));
    ASSERT_EQ(info.StaticCollision.size(), 3u);
    EXPECT_EQ(dynamic_cast<CircleShapeInfo&>(*info.StaticCollision[0]).CollisionMask, 5);
    EXPECT_FLOAT_EQ(info.StaticCollision[1]->Angle, 45);
    const auto& set = dynamic_cast<StaticPolygonShapeInfo&>(*info.StaticCollision[2]);
    ASSERT_EQ(set.Polygons.size(), 2u);
    // 65536 is bit 16, so this fails if the mask is narrowed to 16 bits on the way.
    EXPECT_EQ(set.Polygons[0].CollisionMask, 65536);
    // The second polygon has no mask key and gets -1, which has all 32 bits set. It also has just
    // two points, the fewest a polygon may have.
    EXPECT_EQ(set.Polygons[1].CollisionMask, -1);
}

// Neighbours are one-way while links entries work in both directions, and the two sources are
// merged without duplicates. Here a names b twice and c once, then the a-b link would add b again,
// yet a ends with {1, 2}.
TEST(ArenaSource, LinksAreWaypointPositionsListedOnce) {
    const SceneInfo info = Compile(R"("waypoints": [
        {"name": "a", "position": [0, 0], "neighbors": ["b", "b", "c"]},
        {"name": "b", "type": "Flying", "position": [1, 0], "id": 40},
        {"name": "c", "type": "Portal", "position": [2, 0]}
    ], "links": [["a", "b"], ["b", "c"]])");
    const auto& w = info.Navigation.Waypoints;
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].Neighbors, (std::vector<std::int32_t>{1, 2}));
    // Waypoint b lists no neighbours itself; 0 and 2 come from the two links entries.
    EXPECT_EQ(w[1].Neighbors, (std::vector<std::int32_t>{0, 2}));
    // Only b is listed, because a naming c as a neighbour does not give c a way back to a.
    EXPECT_EQ(w[2].Neighbors, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(w[0].WaypointID, 0);
    // An explicit id is kept, while a waypoint without one takes its position, as a does with 0.
    // Neighbour lists still use positions: a refers to b as 1 and not as 40.
    EXPECT_EQ(w[1].WaypointID, 40);
    EXPECT_EQ(w[1].Type, NavWaypointType::Flying);
    EXPECT_EQ(w[2].Type, NavWaypointType::Portal);
}

// Each case breaks one rule and gives text the error must contain. To cover a new rule, add a row
// with the smallest body that breaks it.
TEST(ArenaSource, RejectsWhatTheFormatCannotHoldAndNamesThePlace) {
    struct Case {
        const char* Body;
        const char* Message;
    };
    // Several values sit just past a limit: jumperId 256 is one above 255, a radius of 0 is not
    // positive, and 1e39 fits a double but exceeds the largest float, about 3.4e38. The tag case
    // is rejected because BombSpawn sets its own tag.
    const std::vector<Case> cases = {
        {R"("anchors": [{"kind": "Jumper", "position": [0, 0], "jumperId": 256}])",
         "arena.anchors[0].jumperId: expected an integer from 0 to 255"},
        {R"("anchors": [{"kind": "BombSpawn", "position": [0, 0], "tag": "x"}])",
         "arena.anchors[0].tag: unknown key"},
        {R"("anchors": [{"kind": "Spawn", "position": [0, 0]}])",
         "arena.anchors[0].kind: unknown anchor kind"},
        {R"("anchors": [{"kind": "Empty"}])", "arena.anchors[0].position: missing"},
        {R"("anchors": [{"kind": "PlayerSpawn", "position": [0, 0], "team": "Red"}])",
         "unknown name \"Red\""},
        {R"("anchors": [{"kind": "Empty", "position": [0, 1e39]}])",
         "expected a finite single-precision number"},
        {R"("anchors": [{"kind": "Empty", "position": [0]}])", "expected [x, y]"},
        {R"("shapes": [{"kind": "Polygon", "points": [[0, 0]]}])", "a polygon needs at least 2 points"},
        {R"("shapes": [{"kind": "Circle", "position": [0, 0], "radius": 0}])", "expected a positive radius"},
        {R"("waypoints": [{"name": "a", "position": [0, 0], "neighbors": ["z"]}])",
         "no waypoint named \"z\""},
        {R"("waypoints": [{"name": "a", "position": [0, 0]}, {"name": "a", "position": [1, 0]}])",
         "duplicate waypoint name"},
        {R"("links": [["a"]], "waypoints": [{"name": "a", "position": [0, 0]}])",
         "expected [\"from\", \"to\"]"},
        {R"("colour": "red")", "arena.colour: unknown key"},
    };
    for (const Case& c : cases) {
        // The trace adds the body to a failure message, since the cases share the same check
        // lines.
        SCOPED_TRACE(c.Body);
        try {
            Compile(c.Body);
            // ADD_FAILURE does not leave the function, so the remaining cases still run after one
            // is wrongly accepted.
            ADD_FAILURE() << "accepted";
        } catch (const ArenaSourceError& error) {
            // A substring search lets a row give only the part that matters, with or without the
            // path in front of it.
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
    // Text that is not JSON at all must raise the same error type, so a caller needs only one
    // catch.
    EXPECT_THROW(CompileArenaSourceText("{ not json"), ArenaSourceError);
    EXPECT_THROW(CompileArenaSourceText(R"({"anchors": []})"), ArenaSourceError) << "bounds are required";
}

TEST(ArenaSourceDump, ListsEveryFieldAndEscapesNames) {
    SceneInfo info =
        Compile(R"("anchors": [{"kind": "Volume", "name": "v", "position": [1.5, -2], "damage": 3}],
        "waypoints": [{"name": "a", "position": [0, 0], "neighbors": ["a"]}])");
    // The name is replaced after compiling so that a raw escape byte reaches the dump whatever the
    // source reader does with control characters.
    info.Anchors[0]->Name = "\x1b[31mred";
    const std::string dump = DumpSceneInfo(info);
    // Values missing from the source appear as well: extents (1, 1), force 10 and angle 0 are
    // defaults written out in full.
    EXPECT_NE(dump.find("SkyrendGame.Core.VolumeAnchor name=\"\\u001b[31mred\" tag=\"\" position=(1.5, -2) "
                        "extents=(1, 1) "
                        "damage=3 canGib=false force=10 angle=0"),
              std::string::npos)
        << dump;
    // Waypoint a names itself as its neighbour, and the dump shows that link as the index 0.
    EXPECT_NE(dump.find("[0] id=0 Ground (0, 0) -> 0"), std::string::npos) << dump;
    // A raw escape byte in the output could change the colours of the terminal that prints it, so
    // none may be left anywhere in the dump.
    EXPECT_EQ(dump.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace skyrend::arenatool
