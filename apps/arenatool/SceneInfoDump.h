#pragma once
// A readable listing of a scene-info record, one line per anchor, waypoint, shape and polygon, with every
// stored field. Numbers use the shortest text that reads back to the same single-precision value; names and
// tags are quoted and escaped, so a downloaded file cannot put control characters on the terminal.

#include <string>

#include "game/arena/SceneInfo.h"

namespace skyrend::arenatool {

std::string DumpSceneInfo(const game::SceneInfo& info);

}  // namespace skyrend::arenatool
