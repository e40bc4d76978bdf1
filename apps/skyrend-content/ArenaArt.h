#pragma once
// An arena's platform art, made from its collision shapes: every platform is cut into pieces on a grid
// of whole units, each piece a sprite of the arena's surface atlas ("Arena<Name>Surfaces") painted with
// the arena's surface (a body gradient, its pattern of joints, flecks, a lit top lip, shaded sides and
// underside, and props standing on the top edges), and one world-fixed layer of the arena's record
// (parallax 1) places each piece where its platform is. Pieces overlap by their margin and paint the same
// world-aligned pattern, so no seam shows between them.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::content {

// The arena's collision shapes in world units, placed as the simulation places them: polygons (static
// polygon sets and single polygons) and circles.
struct ArenaGeometry {
    nlohmann::json Platforms = nlohmann::json::array();  // [[[x, y], ...], ...]
    nlohmann::json Circles = nlohmann::json::array();    // [{"_position": [x, y], "_radius": r}]
};
ArenaGeometry ReadArenaGeometry(const nlohmann::json& arena);

// The name of an arena's surface atlas.
std::string SurfaceAtlasName(const std::string& arena);

// The surface atlas source of an arena file (content/Arena/<Name>.json) with its look
// (content/Visual/Arenas.json's entry, whose "Surface" describes the paint), in the atlas source form
// of content/Art/Atlases.
nlohmann::json SurfaceAtlasSource(const nlohmann::json& arena, const nlohmann::json& look);

// The surface atlas sources of every arena file of content/Arena whose look has a "Surface", in file
// order; none for a content folder without content/Visual/Arenas.json.
std::vector<nlohmann::json> ArenaSurfaceSources(const std::filesystem::path& contentRoot);

// The record's layers that place the surface pieces: {"_sprite", "_atlas", "_parallax": 1, "_height",
// "_sortingOrder"}, orders from `firstOrder` up; none for a look without a "Surface". A piece's pivot
// lies where the arena's centre x and the layer's height fall in the sprite, mostly outside its rect.
nlohmann::json SurfaceLayers(const nlohmann::json& arena, const nlohmann::json& look, int firstOrder);

}  // namespace skyrend::content
