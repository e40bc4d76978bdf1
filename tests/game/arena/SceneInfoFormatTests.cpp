// The scene-info file format: golden layouts built bit by bit, round trips of every record type, and the
// rejection of files that are not valid arenas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArenaTestSupport.h"
#include "SceneInfoDump.h"
#include "game/arena/ArenaErrors.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CircleShapeInfo.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/SceneInfo.h"
#include "game/arena/VolumeAnchor.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game {
namespace {

using test::BitBuilder;

// The abstract base of the shapes. The registry knows this name but cannot build it, so reading it
// gives "is abstract" and not "Unknown scene record type".
constexpr const char* Shape = "SkyrendGame.Core.ShapeInfo";

// Adds an anchor of type T and returns it, so that the caller can set the fields only that type
// has. The reference outlives later additions, because the list holds pointers and the anchor
// itself stays where it is.
template <class T>
T& AddAnchor(SceneInfo& info, std::string tag, std::string name, Vector2D position) {
    auto anchor = std::make_unique<T>();
    anchor->Tag = std::move(tag);
    anchor->Name = std::move(name);
    anchor->Position = position;
    // Taken before the move below, which leaves the local pointer empty.
    T& ref = *anchor;
    info.Anchors.push_back(std::move(anchor));
    return ref;
}

// One record of every kind with values away from their defaults.
SceneInfo EveryRecord() {
    // Must stay in step with EveryRecordLayout, which spells out the same records in the same
    // order. A new field needs a value here and a matching write there.
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-20, -10}, {30, 40});
    AddAnchor<SceneAnchor>(info, "BombSpawn", "b", {1, 2});
    AddAnchor<KillHeightAnchor>(info, "", "kh", {0, -15});
    AddAnchor<BombCaptureAnchor>(info, "", "cap", {3, 4});
    AddAnchor<PlayerSpawnAnchor>(info, "", "s", {5, 6}).Team = GameTeam::Team2;
    auto& item = AddAnchor<ItemSpawnAnchor>(info, "", "i", {7, 8});
    item.ItemType = 4;
    item.MinInitialSpawnTime = 1.5f;
    item.MaxInitialSpawnTime = 2.5f;
    item.RespawnTime = 20;
    auto& jumper = AddAnchor<JumperAnchor>(info, "", "j", {9, 10});
    jumper.JumperID = 7;
    jumper.Force = 22.5f;
    jumper.Angle = -15;
    auto& portal = AddAnchor<PortalAnchor>(info, "", "p", {11, 12});
    portal.PortalID = 1;
    portal.DestinationPortalID = 2;
    portal.Extents = {1, 2};
    portal.Force = 12;
    portal.Angle = 90;
    auto& volume = AddAnchor<VolumeAnchor>(info, "Wind", "v", {13, 14});
    volume.Extents = {3, 4};
    volume.Damage = 5;
    volume.CanGib = true;
    volume.Force = 30;
    volume.Angle = 45;
    // A named anchor after the volume, whose strings start one bit off the word grid.
    AddAnchor<SceneAnchor>(info, "Late", "after", {15, 16});

    // Each link is a position in the waypoint list: the first waypoint links to the second, the
    // second to the first and third, and the third to none.
    test::AddWaypoint(info, NavWaypointType::Ground, {0, 1}, {1});
    test::AddWaypoint(info, NavWaypointType::Flying, {2, 3}, {0, 2});
    test::AddWaypoint(info, NavWaypointType::Portal, {4, 5});
    info.Navigation.Waypoints[0].WaypointID = 10;  // ids are informational, links use positions

    auto circle = std::make_unique<CircleShapeInfo>();
    circle->Position = {1, 1};
    circle->CollisionMask = 3;
    circle->Radius = 2;
    info.StaticCollision.push_back(std::move(circle));
    info.StaticCollision.push_back(
        std::make_unique<PolygonShapeInfo>(test::Polygon({{0, 0}, {1, 0}, {0, 1}}, {2, 2}, 30)));
    info.StaticCollision.push_back(test::EdgeSet({test::Box(0, 0, 2, 1, 1), test::Box(3, 0, 4, 1, 65536)}));
    info.CameraSpawnPosition = {6, 7};
    return info;
}

// The part shared by all anchors: type name, tag, name and position. The fields of the special
// types follow directly behind it.
void AnchorBase(BitBuilder& b, std::string_view type, std::string_view tag, std::string_view name, float x,
                float y) {
    b.String(type).String(tag).String(name).Vec(x, y);
}

// A polygon without its type name. A polygon that stands alone in the shape list has the name
// written in front by the caller, while those inside a set follow one another without names.
void PolygonBody(BitBuilder& b, float px, float py, float angle, std::int32_t mask,
                 const std::vector<Vector2D>& points) {
    b.Vec(px, py).Float(angle).Int(mask).Int(static_cast<std::int32_t>(points.size()));
    for (const Vector2D& p : points) b.Vec(p.X, p.Y);
}

// The expected file, written by hand value by value. A round trip alone would still pass if writer
// and reader changed in the same way; this comparison would not.
BitBuilder EveryRecordLayout() {
    BitBuilder b;
    b.Vec(-20, -10).Vec(30, 40).Int(9);
    AnchorBase(b, SceneAnchor::FullName, "BombSpawn", "b", 1, 2);
    AnchorBase(b, KillHeightAnchor::FullName, "", "kh", 0, -15);
    AnchorBase(b, BombCaptureAnchor::FullName, "", "cap", 3, 4);
    AnchorBase(b, PlayerSpawnAnchor::FullName, "", "s", 5, 6);
    // The team takes a full 32-bit integer, unlike the jumper and portal ids below, which take one
    // byte each.
    b.Int(2);
    AnchorBase(b, ItemSpawnAnchor::FullName, "", "i", 7, 8);
    b.Int(4).Float(1.5f).Float(2.5f).Float(20);
    AnchorBase(b, JumperAnchor::FullName, "", "j", 9, 10);
    b.Byte(7).Float(22.5f).Float(-15);
    AnchorBase(b, PortalAnchor::FullName, "", "p", 11, 12);
    b.Byte(1).Byte(2).Vec(1, 2).Float(12).Float(90);
    AnchorBase(b, VolumeAnchor::FullName, "Wind", "v", 13, 14);
    // The flag takes a single bit, so each value after this point sits one bit off the word grid.
    b.Vec(3, 4).Int(5).Bool(true).Float(30).Float(45);
    AnchorBase(b, SceneAnchor::FullName, "Late", "after", 15, 16);

    b.Int(3);
    // Each waypoint is id, kind, position, link count and then the links. The id is 10 as set in
    // EveryRecord, though the waypoint's position in the list is 0.
    b.Int(10).Int(0).Vec(0, 1).Int(1).Int(1);
    b.Int(1).Int(1).Vec(2, 3).Int(2).Int(0).Int(2);
    b.Int(2).Int(3).Vec(4, 5).Int(0);

    b.Int(3);
    // Every shape starts with position, angle and mask, so the circle writes an angle of 0 too;
    // the radius comes last.
    b.String(CircleShapeInfo::FullName).Vec(1, 1).Float(0).Int(3).Float(2);
    b.String(PolygonShapeInfo::FullName);
    PolygonBody(b, 2, 2, 30, -1, {{0, 0}, {1, 0}, {0, 1}});
    // The set has its own position, angle and mask, then the number of polygons. The masks 1 and
    // 65536 belong to the single polygons.
    b.String(StaticPolygonShapeInfo::FullName).Vec(0, 0).Float(0).Int(-1).Int(2);
    PolygonBody(b, 0, 0, 0, 1, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    PolygonBody(b, 0, 0, 0, 65536, {{3, 0}, {4, 0}, {4, 1}, {3, 1}});
    b.Vec(6, 7);
    return b;
}

TEST(SceneInfoFormat, EmptyFileIsNineZeroWordsAndTheFlushWord) {
    // Four bounds, three counts and the camera position: 9 words, then the flush word.
    const std::vector<std::uint8_t> bytes = SceneInfo{}.ToBytes();
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(40, 0));
    const SceneInfo read = SceneInfo::FromBytes(bytes);
    EXPECT_TRUE(read.Anchors.empty());
    EXPECT_TRUE(read.Navigation.Waypoints.empty());
    EXPECT_TRUE(read.StaticCollision.empty());

    // Words after the camera position are never read: an empty arena padded to 56 bytes reads the same.
    std::vector<std::uint8_t> padded = bytes;
    padded.resize(56, 0);
    const SceneInfo paddedRead = SceneInfo::FromBytes(padded);
    EXPECT_TRUE(paddedRead.Anchors.empty());
    // Writing the padded arena again gives 40 bytes: the extra words are not kept.
    EXPECT_EQ(paddedRead.ToBytes(), bytes);
}

TEST(SceneInfoFormat, FileWithoutItsFlushWordFailsAtTheLastValue) {
    std::vector<std::uint8_t> bytes = SceneInfo{}.ToBytes();
    // 36 bytes still hold all nine values; only the flush word is gone, and reading fails
    // nevertheless.
    bytes.resize(36);
    try {
        SceneInfo::FromBytes(bytes);
        FAIL() << "a file missing its final word was accepted";
    } catch (const vireo::NetcodeError& error) {
        // A file that ends too early surfaces as the buffer reader's NetcodeError, while bad
        // contents raise SceneInfoError.
        EXPECT_STREQ(error.what(), "Failed to read past end of buffer");
    }
}

TEST(SceneInfoFormat, BoundsAndCameraAreLittleEndianWordsInOrder) {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-10, -5}, {10, 5});
    info.CameraSpawnPosition = {3, 4};
    const std::vector<std::uint8_t> bytes = info.ToBytes();
    ASSERT_EQ(bytes.size(), 40u);
    // -10.0f is 0xC1200000: stored low byte first.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x20, 0xC1}));
    EXPECT_EQ(bytes, BitBuilder().Vec(-10, -5).Vec(10, 5).Int(0).Int(0).Int(0).Vec(3, 4).Bytes());
}

TEST(SceneInfoFormat, EveryRecordTypeFollowsTheLayoutAndReadsBack) {
    const SceneInfo info = EveryRecord();
    const std::vector<std::uint8_t> bytes = info.ToBytes();
    const BitBuilder expected = EveryRecordLayout();
    // Compares with the hand-written layout, which pins the format itself. The checks below cover
    // the reader: the dumps must agree, and writing the result again must give the same bytes.
    EXPECT_EQ(bytes, expected.Bytes());

    const SceneInfo read = SceneInfo::FromBytes(bytes);
    EXPECT_EQ(arenatool::DumpSceneInfo(read), arenatool::DumpSceneInfo(info));
    EXPECT_EQ(read.ToBytes(), bytes);
    EXPECT_EQ(read.Navigation.Waypoints[0].WaypointID, 10);
}

TEST(SceneInfoFormat, AVolumeAnchorPutsLaterFieldsOneBitOffTheWordGrid) {
    SceneInfo info;
    AddAnchor<VolumeAnchor>(info, "", "", {1, 2}).CanGib = true;
    info.CameraSpawnPosition = {5, 6};
    BitBuilder expected;
    expected.Vec(0, 0).Vec(0, 0).Int(1);
    AnchorBase(expected, VolumeAnchor::FullName, "", "", 1, 2);
    expected.Vec(1, 1).Int(0).Bool(true).Float(10).Float(0).Int(0).Int(0).Vec(5, 6);
    // The remainder of 1 is the bit of CanGib. Without it the test would not show that the two
    // counts and the camera position are read correctly from shifted places.
    ASSERT_EQ(expected.BitCount() % 32, 1u);
    const std::vector<std::uint8_t> bytes = info.ToBytes();
    EXPECT_EQ(bytes, expected.Bytes());
    const SceneInfo read = SceneInfo::FromBytes(bytes);
    EXPECT_EQ(read.CameraSpawnPosition, Vector2D(5, 6));
    EXPECT_TRUE(dynamic_cast<VolumeAnchor&>(*read.Anchors[0]).CanGib);
}

TEST(SceneInfoFormat, CornersWrittenReversedReadAsTheSameBox) {
    // The larger corner (3, 3) comes first. The box is still centred on (2, 2), with positive
    // extents of 1, which are half its size.
    const std::vector<std::uint8_t> bytes =
        BitBuilder().Vec(3, 3).Vec(1, 1).Int(0).Int(0).Int(0).Vec(0, 0).Bytes();
    const SceneInfo read = SceneInfo::FromBytes(bytes);
    EXPECT_EQ(read.Bounds.Center, Vector2D(2, 2));
    EXPECT_EQ(read.Bounds.Extents, Vector2D(1, 1));
}

TEST(SceneInfoFormat, IdsKeepOnlyTheirLowByte) {
    SceneInfo info;
    // The file holds one byte per id: 300 = 256 + 44 reads back as 44, 511 as 255 and 256 as 0.
    // Ids that differ by 256 therefore become equal once saved.
    AddAnchor<JumperAnchor>(info, "", "", {}).JumperID = 300;
    auto& portal = AddAnchor<PortalAnchor>(info, "", "", {});
    portal.PortalID = 511;
    portal.DestinationPortalID = 256;
    const SceneInfo read = SceneInfo::FromBytes(info.ToBytes());
    EXPECT_EQ(dynamic_cast<JumperAnchor&>(*read.Anchors[0]).JumperID, 44);
    EXPECT_EQ(dynamic_cast<PortalAnchor&>(*read.Anchors[1]).PortalID, 255);
    EXPECT_EQ(dynamic_cast<PortalAnchor&>(*read.Anchors[1]).DestinationPortalID, 0);
}

TEST(SceneInfoFormat, StringLengthsUseSevenBitGroups) {
    // Seven bits count up to 127, so the lengths around that value cover the step from one group
    // to two.
    for (const std::size_t length : {1u, 126u, 127u, 128u, 300u}) {
        SCOPED_TRACE(length);
        SceneInfo info;
        const std::string name(length, 'n');
        AddAnchor<SceneAnchor>(info, "", name, {});
        BitBuilder expected;
        expected.Vec(0, 0).Vec(0, 0).Int(1);
        AnchorBase(expected, SceneAnchor::FullName, "", name, 0, 0);
        expected.Int(0).Int(0).Vec(0, 0);
        const std::vector<std::uint8_t> bytes = info.ToBytes();
        EXPECT_EQ(bytes, expected.Bytes());
        EXPECT_EQ(SceneInfo::FromBytes(bytes).Anchors[0]->Name, name);
    }
}

TEST(SceneInfoFormat, TheRegistryKnowsElevenRecordsAndTheAbstractShape) {
    const SceneInfoReflectionHelper& registry = SceneInfo::ReflectionHelper();
    // Eight anchors, three shapes that can be built and the abstract shape, which has neither
    // maker. A new record type changes this number and one of the counts below.
    ASSERT_EQ(registry.Entries().size(), 12u);
    int anchors = 0;
    int shapes = 0;
    for (const SceneInfoReflectionHelper::Entry& entry : registry.Entries()) {
        SCOPED_TRACE(entry.FullName);
        EXPECT_TRUE(entry.FullName.starts_with("SkyrendGame.Core."));
        if (entry.MakeAnchor != nullptr) {
            ++anchors;
            // The name an object reports must be the name it is registered under, because the
            // writer stores the one and the reader looks up the other.
            EXPECT_EQ(registry.MakeAnchor(entry.FullName)->TypeName(), entry.FullName);
        }
        if (entry.MakeShape != nullptr) {
            ++shapes;
            EXPECT_EQ(registry.MakeShape(entry.FullName)->TypeName(), entry.FullName);
        }
    }
    EXPECT_EQ(anchors, 8);
    EXPECT_EQ(shapes, 3);
    EXPECT_NE(registry.Find(Shape), nullptr);
}

// Message is only a part of the expected text; the test searches for it inside the error.
struct BadFile {
    const char* Case;
    std::vector<std::uint8_t> Bytes;
    const char* Message;
};

// Starts a file with its bounds and anchor count. Callers append what follows in file order:
// anchors, waypoint count, waypoints, shape count, shapes and camera position.
BitBuilder Header(std::int32_t anchors) {
    return std::move(BitBuilder().Vec(0, 0).Vec(1, 1).Int(anchors));
}

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> cases;
    const auto add = [&](const char* name, BitBuilder b, const char* message) {
        cases.push_back({name, b.Bytes(), message});
    };
    add("unknown anchor type",
        std::move(Header(1).String("SkyrendGame.Core.Nothing").String("").String("").Vec(0, 0)),
        "Unknown scene record type \"SkyrendGame.Core.Nothing\"");
    // The name is registered, but for the other kind of record, so the error differs from that for
    // an unknown name. The next case is the reverse.
    add("shape in the anchor list",
        std::move(Header(1).String(CircleShapeInfo::FullName).String("").String("").Vec(0, 0)),
        "is not an anchor");
    add("anchor in the shape list",
        std::move(Header(0).Int(0).Int(1).String(SceneAnchor::FullName).Vec(0, 0).Float(0).Int(-1)),
        "is not a shape");
    add("abstract shape", std::move(Header(0).Int(0).Int(1).String(Shape).Vec(0, 0).Float(0).Int(-1)),
        "is abstract");
    add("negative anchor count", Header(-1), "Invalid Anchor count -1");
    // The count is held against the data that is left: only four words of content follow, far too
    // few for a million anchors.
    add("anchor count beyond the data", std::move(Header(1000000).Int(0).Int(0).Vec(0, 0)),
        "Anchor count 1000000 exceeds the data left");
    add("negative waypoint count", std::move(Header(0).Int(-5)), "Invalid Waypoint count -5");
    // The largest 32-bit integer; multiplied by a record size in 32 bits it would overflow.
    add("waypoint count beyond the data", std::move(Header(0).Int(0x7FFFFFFF)), "exceeds the data left");
    add("link count beyond the data", std::move(Header(0).Int(1).Int(0).Int(0).Vec(0, 0).Int(100000)),
        "Waypoint link count 100000 exceeds the data left");
    // Two waypoints allow links to 0 and 1 only. The faulty link stands in the first record,
    // before the second has been read, so the check depends on the list's full length.
    add("link past the waypoint list",
        std::move(
            Header(0).Int(2).Int(0).Int(0).Vec(0, 0).Int(1).Int(5).Int(1).Int(0).Vec(1, 1).Int(0).Int(0).Vec(
                0, 0)),
        "Waypoint 0 links to waypoint 5, but there are 2");
    add("negative link", std::move(Header(0).Int(1).Int(0).Int(0).Vec(0, 0).Int(1).Int(-1).Int(0).Vec(0, 0)),
        "links to waypoint -1");
    add("negative shape count", std::move(Header(0).Int(0).Int(-2)), "Invalid Shape count -2");
    // The zero is followed by a complete camera position, so the file is not short of data; the
    // empty contour alone is what makes it invalid.
    add("polygon without points",
        std::move(Header(0)
                      .Int(0)
                      .Int(1)
                      .String(PolygonShapeInfo::FullName)
                      .Vec(0, 0)
                      .Float(0)
                      .Int(-1)
                      .Int(0)
                      .Vec(0, 0)),
        "Polygon shape has no contour points");
    add("point count beyond the data",
        std::move(
            Header(0).Int(0).Int(1).String(PolygonShapeInfo::FullName).Vec(0, 0).Float(0).Int(-1).Int(99999)),
        "Polygon point count 99999 exceeds the data left");
    add("polygon count beyond the data",
        std::move(Header(0)
                      .Int(0)
                      .Int(1)
                      .String(StaticPolygonShapeInfo::FullName)
                      .Vec(0, 0)
                      .Float(0)
                      .Int(-1)
                      .Int(500)),
        "Polygon count 500 exceeds the data left");
    // A polygon inside a set follows the same rule as one on its own. The words behind its zero
    // point count keep the file from failing for being too short.
    add("empty polygon inside a set",
        std::move(Header(0)
                      .Int(0)
                      .Int(1)
                      .String(StaticPolygonShapeInfo::FullName)
                      .Vec(0, 0)
                      .Float(0)
                      .Int(-1)
                      .Int(1)
                      .Vec(0, 0)
                      .Float(0)
                      .Int(-1)
                      .Int(0)
                      .Vec(0, 0)
                      .Vec(0, 0)
                      .Vec(0, 0)
                      .Vec(0, 0)),
        "Polygon shape has no contour points");
    // One set more than allowed. Each is without polygons, which is valid in itself, so only their
    // number can be the reason for the rejection. The loop's <= writes exactly as many sets as the
    // count announces.
    BitBuilder sets = Header(0).Int(0).Int(SceneInfo::MaxStaticPolygonSets + 1);
    for (int i = 0; i <= SceneInfo::MaxStaticPolygonSets; ++i) {
        sets.String(StaticPolygonShapeInfo::FullName).Vec(0, 0).Float(0).Int(-1).Int(0);
    }
    add("too many static polygon sets", std::move(sets.Vec(0, 0)), "More than 1024 static polygon sets");
    return cases;
}

TEST(SceneInfoFormat, RejectsFilesThatAreNotValidArenas) {
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.Case);
        try {
            SceneInfo::FromBytes(bad.Bytes);
            // Records the failure and goes on, so one accepted file does not hide the results of
            // the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const SceneInfoError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.Message), std::string::npos) << error.what();
        }
    }
}

TEST(SceneInfoFormat, AFailedReadLeavesTheRecordAsItWas) {
    SceneInfo info = EveryRecord();
    const std::string before = arenatool::DumpSceneInfo(info);
    std::vector<std::uint8_t> bytes = info.ToBytes();
    // The 12 bytes take away the camera position, which is read last. Anchors, waypoints and
    // shapes come before it, so the unchanged dump shows that none of them reached the record
    // early.
    bytes.resize(bytes.size() - 12);  // cut near the end, after most records
    const vireo::Pooled<vireo::DataReader> reader =
        vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    EXPECT_ANY_THROW(info.Deserialize(*reader));
    EXPECT_EQ(arenatool::DumpSceneInfo(info), before);
}

TEST(SceneInfoFormat, StaticPolygonSetWithoutPolygonsHasAZeroBox) {
    SceneInfo info;
    // There is no polygon to take a box from, so Bounds must give a defined result by itself: a
    // box of no size at the origin.
    info.StaticCollision.push_back(test::EdgeSet({}));
    const SceneInfo read = SceneInfo::FromBytes(info.ToBytes());
    const AABB2D box = read.StaticCollision[0]->Bounds();
    EXPECT_EQ(box.Center, Vector2D::Zero);
    EXPECT_EQ(box.Extents, Vector2D::Zero);
}

}  // namespace
}  // namespace skyrend::game
