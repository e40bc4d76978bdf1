#pragma once
// The registry of the record types a scene-info file may name: each full name ("SkyrendGame.Core." and the
// class name, exactly as written in files) with a way to make a fresh instance. "SkyrendGame.Core.ShapeInfo"
// is registered but abstract, so it can never be made. Built once, on first use; read-only afterwards.

#include <memory>
#include <span>
#include <string_view>

#include "game/arena/SceneAnchor.h"
#include "game/arena/ShapeInfo.h"

namespace skyrend::game {

class SceneInfoReflectionHelper {
public:
    struct Entry {
        std::string_view FullName;
        // Exactly one is set for a concrete record; neither for the abstract shape base.
        std::unique_ptr<SceneAnchor> (*MakeAnchor)();
        std::unique_ptr<ShapeInfo> (*MakeShape)();
    };

    static const SceneInfoReflectionHelper& Instance();

    std::span<const Entry> Entries() const noexcept;
    const Entry* Find(std::string_view fullName) const noexcept;
    // Throw SceneInfoError for an unknown name, a record of the other family, or the abstract base.
    std::unique_ptr<SceneAnchor> MakeAnchor(std::string_view fullName) const;
    std::unique_ptr<ShapeInfo> MakeShape(std::string_view fullName) const;

private:
    SceneInfoReflectionHelper() = default;
    const Entry& Require(std::string_view fullName) const;
};

}  // namespace skyrend::game
