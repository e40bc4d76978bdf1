#pragma once
// A force volume (wind tunnel): a box of `Extents` around its position that pushes pawns with `Force` along
// `Angle` and may deal `Damage` (gibbing when `CanGib`). Its bool field puts every later field of the file
// off the 32-bit word grid.

#include <cstdint>

#include "game/arena/SceneAnchor.h"
#include "game/arena/SpatialHashItemBase.h"

namespace skyrend::game {

class VolumeAnchor final : public SceneAnchor, public SpatialHashItemBase {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.VolumeAnchor";

    std::string_view TypeName() const override { return FullName; }
    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;
    AABB2D Bounds() const override { return {Position, Extents}; }

    Vector2D Extents{1.0f, 1.0f};
    std::int32_t Damage = 0;
    bool CanGib = false;
    float Force = 10.0f;
    float Angle = 0.0f;
};

}  // namespace skyrend::game
