// The arenas shipped in content/Arena: they load, carry what their modes need, their navigation graphs
// connect the spawn areas, the checked-in files match their sources, and the static data names them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArenaSource.h"
#include "ArenaTestSupport.h"
#include "game/arena/Arena.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "support/RecordingLog.h"

namespace skyrend::game {
namespace {

namespace fs = std::filesystem;

std::vector<PlayerSpawnAnchor*> Spawns(Arena& arena, GameTeam team) {
    std::vector<PlayerSpawnAnchor*> all;
    arena.FindAnchorsOfType(all);
    std::erase_if(all, [&](const PlayerSpawnAnchor* spawn) { return spawn->Team != team; });
    return all;
}

class ShippedArena : public ::testing::TestWithParam<std::string> {
protected:
    skyrend::test::RecordingLog log;
    Arena arena{log};

    void SetUp() override {
        const std::vector<std::uint8_t> bytes = test::ReadBytes(DatPath());
        ASSERT_FALSE(bytes.empty()) << DatPath();
        arena.LoadSceneInfo(bytes);
        arena.PrepareArena();
    }
    fs::path DatPath() const { return test::ContentDir() / "Arena" / (GetParam() + ".dat"); }
    fs::path SourcePath() const { return test::ContentDir() / "Arena" / (GetParam() + ".json"); }
};

TEST_P(ShippedArena, MatchesItsSource) {
    std::ifstream in(SourcePath());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(arenatool::CompileArenaSourceText(text).ToBytes(), test::ReadBytes(DatPath()))
        << "recompile with: arenatool compile " << SourcePath() << " " << DatPath();
}

TEST_P(ShippedArena, HasSpawnsItemsAndAKillHeightInsideItsBounds) {
    ASSERT_NE(arena.GetKillHeightAnchor(), nullptr);
    EXPECT_LT(arena.GetKillHeightAnchor()->Position.Y, 0);
    // A team of the offline room's eight pilots spawns on points of its own, none taken twice; Stadium has
    // three near each capture point (a fourth there kept its bots from meeting).
    const std::size_t perTeam = GetParam() == "Stadium" ? 3 : 4;
    EXPECT_GE(Spawns(arena, GameTeam::Team1).size(), perTeam);
    EXPECT_GE(Spawns(arena, GameTeam::Team2).size(), perTeam);
    std::vector<ItemSpawnAnchor*> items;
    arena.FindAnchorsOfType(items);
    EXPECT_GE(items.size(), 4u);
    std::vector<SceneAnchor*> anchors;
    arena.FindAnchorsOfType(anchors);
    for (const SceneAnchor* anchor : anchors)
        EXPECT_TRUE(arena.Bounds().Contains(anchor->Position)) << anchor->Name;
    std::vector<PortalAnchor*> portals;
    arena.FindAnchorsOfType(portals);
    for (const PortalAnchor* portal : portals)
        EXPECT_NE(portal->DestinationPortalAnchor, nullptr) << portal->Name;
    std::vector<JumperAnchor*> jumpers;
    arena.FindAnchorsOfType(jumpers);
    EXPECT_GE(jumpers.size(), 2u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_P(ShippedArena, EverySpawnAndItemCanBeReachedFromTheFirstTeamSpawn) {
    const Vector2D start = Spawns(arena, GameTeam::Team1).front()->Position;
    std::vector<SceneAnchor*> targets;
    arena.FindAnchorsOfType(targets);
    std::erase_if(targets, [](SceneAnchor* anchor) {
        return dynamic_cast<PlayerSpawnAnchor*>(anchor) == nullptr &&
               dynamic_cast<ItemSpawnAnchor*>(anchor) == nullptr;
    });
    for (const SceneAnchor* target : targets) {
        std::vector<PathWaypoint> path;
        EXPECT_TRUE(arena.FindPath(start, target->Position, path, {}, 1.0f, {})) << target->Name;
        if (!path.empty()) {
            EXPECT_EQ(path.back().Position, target->Position);
        }
    }
    std::vector<PathWaypoint> across;
    ASSERT_TRUE(
        arena.FindPath(start, Spawns(arena, GameTeam::Team2).front()->Position, across, {}, 1.0f, {}));
    EXPECT_GE(across.size(), 5u);
}

TEST_P(ShippedArena, EveryNodeReachesEveryOther) {
    const std::vector<GraphNode*>& nodes = *arena.GetNavGraph().Graph;
    for (const GraphNode* from : nodes) {
        std::vector<const GraphNode*> seen{from};
        for (std::size_t i = 0; i < seen.size(); ++i) {
            for (const GraphNode* next : seen[i]->Neighbors) {
                if (std::find(seen.begin(), seen.end(), next) == seen.end()) seen.push_back(next);
            }
        }
        EXPECT_EQ(seen.size(), nodes.size()) << "from node " << from->NodeID;
    }
}

TEST_P(ShippedArena, RayHitsLieOnTheRayAndAreTheNearest) {
    const AABB2D bounds = arena.Bounds();
    const Vector2D low = bounds.Min();
    const Vector2D size = bounds.Max() - low;
    int hits = 0;
    // A fixed fan of rays across the arena; a hit must lie on the segment, at its reported distance, and the
    // part of the ray before it must be clear.
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            const Vector2D from =
                low + Vector2D(size.X * (i + 0.5f) / 12, size.Y * ((i * 7) % 12 + 0.5f) / 12);
            const Vector2D to = low + Vector2D(size.X * ((j * 5) % 12 + 0.5f) / 12, size.Y * (j + 0.5f) / 12);
            if ((to - from).Magnitude() < 1.0f) continue;
            RayHit2D hit;
            if (!arena.Raycast(from, to, -1, hit)) continue;
            ++hits;
            EXPECT_LT(CollisionUtils::DistanceToLine(hit.Point, from, to, true), 0.01f)
                << from.ToString() << " -> " << to.ToString();
            EXPECT_NEAR(hit.Distance, (hit.Point - from).Magnitude(), 0.01f);
            const Vector2D shortOfHit = from + (hit.Point - from) * 0.98f;
            if ((shortOfHit - from).Magnitude() > 0.05f) {
                EXPECT_FALSE(arena.Raycast(from, shortOfHit, -1))
                    << from.ToString() << " -> " << to.ToString();
            }
        }
    }
    EXPECT_GT(hits, 10);
}

TEST_P(ShippedArena, IsAMapOfTheStaticData) {
    std::ifstream in(test::ContentDir() / "StaticData" / "StaticData.json");
    if (!in) GTEST_SKIP() << "no static data document";
    const nlohmann::json data = nlohmann::json::parse(in);
    const auto& maps = data.at("maps");
    EXPECT_TRUE(std::any_of(maps.begin(), maps.end(),
                            [&](const nlohmann::json& map) { return map.value("asset", "") == GetParam(); }));
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedArena, ::testing::ValuesIn(test::ShippedArenaNames()),
                         [](const auto& info) { return info.param; });

class ShippedArenaModes : public ::testing::Test {
protected:
    skyrend::test::RecordingLog log;
    Arena arena{log};
    void Load(const std::string& name) {
        arena.LoadSceneInfo(test::ReadBytes(test::ContentDir() / "Arena" / (name + ".dat")));
        arena.PrepareArena();
    }
};

// What each mode looks up in its arena, checked on every map the static data lists for the mode (survival
// has its own test below).
TEST_F(ShippedArenaModes, EveryMapCarriesWhatTheModesItOffersLookUp) {
    std::ifstream in(test::ContentDir() / "StaticData" / "StaticData.json");
    ASSERT_TRUE(in);
    const nlohmann::json data = nlohmann::json::parse(in);
    std::map<std::int32_t, std::string> assets;
    for (const nlohmann::json& map : data.at("maps"))
        assets[map.at("id").get<std::int32_t>()] = map.at("asset");
    int checked = 0;
    for (const nlohmann::json& mode : data.at("gamemodes")) {
        const std::string key = mode.at("key");
        if (key == "SV") continue;
        std::stringstream list(mode.at("map_list").get<std::string>());
        for (std::string id; std::getline(list, id, ',');) {
            const std::string& asset = assets.at(std::stoi(id));
            SCOPED_TRACE(key + " on " + asset);
            const fs::path file = test::ContentDir() / "Arena" / (asset + ".dat");
            ASSERT_TRUE(fs::exists(file)) << "no arena for a map the mode lists";
            Arena shipped(log);
            shipped.LoadSceneInfo(test::ReadBytes(file));
            shipped.PrepareArena();
            ++checked;
            std::vector<PlayerSpawnAnchor*> all;
            shipped.FindAnchorsOfType(all);
            // Room for the offline room's pilots to spawn apart (battle ball's three a team near its point).
            EXPECT_GE(all.size(), 6u);
            if (mode.at("is_teambased").get<bool>()) {
                EXPECT_GE(Spawns(shipped, GameTeam::Team1).size(), 3u);
                EXPECT_GE(Spawns(shipped, GameTeam::Team2).size(), 3u);
            }
            if (key == "FF") {
                // Fuel frenzy spawns a team on its own points only.
                EXPECT_GE(Spawns(shipped, GameTeam::Team1).size(), 4u);
                EXPECT_GE(Spawns(shipped, GameTeam::Team2).size(), 4u);
                std::vector<SceneAnchor*> fuel;
                shipped.FindAnchorsWithTag("FuelSpawn", fuel);
                EXPECT_EQ(fuel.size(), 1u);
            }
            if (key == "BB") {
                std::vector<SceneAnchor*> bombs;
                shipped.FindAnchorsWithTag("BombSpawn", bombs);
                EXPECT_GE(bombs.size(), 1u);
                std::vector<BombCaptureAnchor*> points;
                shipped.FindAnchorsOfType(points);
                ASSERT_EQ(points.size(), 2u);
                std::sort(points.begin(), points.end(),
                          [](auto* l, auto* r) { return l->Position.X < r->Position.X; });
                // The leftmost capture point is Team1's; battle ball spawns a team within 18 units of its
                // own point.
                for (const auto& [team, point] :
                     {std::pair{GameTeam::Team1, points[0]}, std::pair{GameTeam::Team2, points[1]}}) {
                    const std::vector<PlayerSpawnAnchor*> spawns = Spawns(shipped, team);
                    ASSERT_FALSE(spawns.empty());
                    for (const PlayerSpawnAnchor* spawn : spawns) {
                        EXPECT_LT((spawn->Position - point->Position).Magnitude(), 18.0f) << spawn->Name;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ShippedArenaModes, BastionHasAFuelSpawnerAndAnUpdraft) {
    Load("Bastion");
    std::vector<SceneAnchor*> fuel;
    arena.FindAnchorsWithTag("FuelSpawn", fuel);
    EXPECT_EQ(fuel.size(), 1u);
    std::vector<VolumeAnchor*> volumes;
    arena.FindAnchorsOfType(volumes);
    EXPECT_FALSE(volumes.empty());
}

// The arenas of the survival stages: the base, the points it moves to between waves, and spawn points
// around each place it stands, since survival spawns everyone 10 to 30 units from the base.
class SurvivalStageArena : public ShippedArenaModes, public ::testing::WithParamInterface<std::string> {};

TEST_P(SurvivalStageArena, HasTheBaseWithRoomToMoveAndSpawnPointsAroundEachOfItsPlaces) {
    Load(GetParam());
    std::vector<SceneAnchor*> base;
    arena.FindAnchorsWithTag("SurvivalBase", base);
    ASSERT_EQ(base.size(), 1u);
    const Vector2D start = base[0]->Position;
    std::vector<PlayerSpawnAnchor*> spawns;
    arena.FindAnchorsOfType(spawns);
    const auto spawnsAround = [&](Vector2D place) {
        return std::ranges::count_if(spawns, [&](const PlayerSpawnAnchor* spawn) {
            const float d = (spawn->Position - place).Magnitude();
            return d > 10 && d < 30;
        });
    };
    // The local game's eight pilots spawn at once in the warm-up.
    EXPECT_GE(spawnsAround(start), 8);
    // The base moves to item anchors with ground 3 units below, 20 to 60 units from where it stands.
    std::vector<ItemSpawnAnchor*> items;
    arena.FindAnchorsOfType(items);
    int moves = 0;
    for (const ItemSpawnAnchor* item : items) {
        RayHit2D hit;
        if (!arena.Raycast(item->Position, item->Position + Vector2D(0, -3), -1, hit)) continue;
        const Vector2D place = hit.Point + Vector2D(0, 1.75f);
        const float distance = (place - start).Magnitude();
        if (distance > 20 && distance < 60) ++moves;
        EXPECT_GE(spawnsAround(place), 2) << item->Name;
    }
    EXPECT_GE(moves, 3);
}

INSTANTIATE_TEST_SUITE_P(Stages, SurvivalStageArena,
                         ::testing::Values("Bastion", "Bunker", "Crater", "Fortress"),
                         [](const auto& info) { return info.param; });

TEST_F(ShippedArenaModes, SkylineHasSpawnsForEveryTeamAndABridgeShotsPassThrough) {
    Load("Skyline");
    EXPECT_FALSE(Spawns(arena, GameTeam::All).empty());
    // The bridge over the pit is on the bridge layer.
    EXPECT_TRUE(arena.Raycast({0, 10}, {0, 2}, -1));
    EXPECT_FALSE(arena.Raycast({0, 10}, {0, 2}, CollisionUtils::MaskPenetrateBridge));
}

}  // namespace
}  // namespace skyrend::game
