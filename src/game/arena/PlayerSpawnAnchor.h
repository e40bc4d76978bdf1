#pragma once
// Where pawns of the matching teams spawn; the team is stored as a 32-bit value, GameTeam::All by default.

#include "game/arena/SceneAnchor.h"
#include "game/core/GameTeam.h"

namespace skyrend::game {

class PlayerSpawnAnchor final : public SceneAnchor {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.PlayerSpawnAnchor";

    std::string_view TypeName() const override { return FullName; }
    void Serialize(vireo::IDataWriter& writer) const override;
    // Team bits live in 8 bits: a stored value above 255 keeps its low byte.
    void Deserialize(vireo::DataReader& reader) override;

    GameTeam Team = GameTeam::All;
};

}  // namespace skyrend::game
