#pragma once
// A static collision shape of the scene-info file: where it is, how it is turned (degrees) and which layers
// it blocks. Each shape knows its world box, how to build its runtime collider, and its file body (common
// fields first).

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/logging/IZarvoLog.h"
#include "game/arena/IStaticCollider.h"
#include "game/core/AABB2D.h"
#include "game/core/Vector2D.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

class ShapeInfo {
public:
    // Registered, but names the abstract base: a file entry of this name cannot be made.
    static constexpr std::string_view FullName = "SkyrendGame.Core.ShapeInfo";

    virtual ~ShapeInfo() = default;

    virtual std::string_view TypeName() const = 0;
    virtual AABB2D Bounds() const = 0;
    // The logger must outlive the collider.
    virtual std::unique_ptr<IStaticCollider> CreateShape(zarvo::IZarvoLog& logger) const = 0;
    virtual void Serialize(vireo::IDataWriter& writer) const;
    virtual void Deserialize(vireo::DataReader& reader);

    Vector2D Position;
    float Angle = 0.0f;
    std::int32_t CollisionMask = -1;

protected:
    ShapeInfo() = default;
    ShapeInfo(const ShapeInfo&) = default;
    ShapeInfo& operator=(const ShapeInfo&) = default;
};

}  // namespace skyrend::game
