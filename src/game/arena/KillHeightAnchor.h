#pragma once
// Marks the kill height: anything below Position.Y dies. The arena uses the first one of the file.

#include "game/arena/SceneAnchor.h"

namespace skyrend::game {

class KillHeightAnchor final : public SceneAnchor {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.KillHeightAnchor";

    std::string_view TypeName() const override { return FullName; }
};

}  // namespace skyrend::game
