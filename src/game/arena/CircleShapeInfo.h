#pragma once
// A circle of `Radius` centred on the shape's position (the angle is stored but has no effect).

#include "game/arena/ShapeInfo.h"

namespace skyrend::game {

class CircleShapeInfo final : public ShapeInfo {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.CircleShapeInfo";

    std::string_view TypeName() const override { return FullName; }
    AABB2D Bounds() const override { return {Position, Vector2D(Radius, Radius)}; }
    std::unique_ptr<IStaticCollider> CreateShape(zarvo::IZarvoLog& logger) const override;
    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    float Radius = 0.0f;
};

}  // namespace skyrend::game
