#pragma once
// Compiles a readable arena source (JSON) into the scene-info records the game reads, following the rules by
// which the authoring components turn into records:
//   anchors    one entry per authoring component ("kind"): Empty, BombSpawn, FuelSpawner, SurvivalBase,
//              BombCapture, KillHeight, PlayerSpawn, ItemSpawn, Jumper, Portal, Volume; "rotation" becomes
//              the record's angle, and the three tagged kinds fix their tag.
//   waypoints  named, with one-way "neighbors"; the top-level "links" adds two-way pairs. A link is never
//              listed twice. Links are written as waypoint positions.
//   shapes     Circle, Polygon and StaticPolygons (a hashed set of polygons).
//   bounds     {"min": [x, y], "max": [x, y]}; "camera": [x, y].
// Every key is checked: an unknown key, a wrong type or a value the file format cannot hold (ids above
// 255, non-finite numbers) is an ArenaSourceError naming the place ("anchors[3].team").

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/arena/SceneInfo.h"

namespace skyrend::arenatool {

class ArenaSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

game::SceneInfo CompileArenaSource(const nlohmann::json& source);
// Parses the text first; a JSON syntax error is an ArenaSourceError too.
game::SceneInfo CompileArenaSourceText(std::string_view text);

}  // namespace skyrend::arenatool
