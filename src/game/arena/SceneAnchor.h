#pragma once
// A tagged point of the arena, the base of every anchor record of the scene-info file. `Tag` groups anchors
// by purpose ("BombSpawn", "FuelSpawn", "SurvivalBase"); `Name` is the authoring object's name. Each record
// class writes and reads exactly its listed fields, base fields first, and names itself in the file by
// `TypeName`.

#include <string>
#include <string_view>

#include "game/core/Vector2D.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game {

class SceneAnchor {
public:
    static constexpr std::string_view FullName = "SkyrendGame.Core.SceneAnchor";

    SceneAnchor() = default;
    virtual ~SceneAnchor() = default;

    virtual std::string_view TypeName() const { return FullName; }
    virtual void Serialize(vireo::IDataWriter& writer) const;
    virtual void Deserialize(vireo::DataReader& reader);

    std::string Tag;
    std::string Name;
    Vector2D Position;

protected:
    SceneAnchor(const SceneAnchor&) = default;
    SceneAnchor& operator=(const SceneAnchor&) = default;
};

}  // namespace skyrend::game
