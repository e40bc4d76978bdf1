/*
 * Maps the type names found in scene files to factory functions and makes fresh records from them.
 * MakeAnchor and MakeShape both look a name up through Require, which rejects unknown and abstract
 * names, and then check that the entry belongs to their own family. All lookups read one constant
 * table that lives in a function-local static.
 */
#include "game/arena/SceneInfoReflectionHelper.h"

#include <array>
#include <string>

#include "game/arena/ArenaErrors.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CircleShapeInfo.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PolygonShapeInfo.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/SceneRecordIO.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/arena/VolumeAnchor.h"

namespace skyrend::game {

namespace {

template <class T>
SceneInfoReflectionHelper::Entry AnchorEntry() {
    // The lambda captures nothing, so it converts to the plain function pointer in Entry, and its
    // result is converted to the base pointer to match that signature. The null third field is
    // what MakeShape tests to refuse an anchor.
    return {T::FullName, [] { return std::unique_ptr<SceneAnchor>(std::make_unique<T>()); }, nullptr};
}

template <class T>
SceneInfoReflectionHelper::Entry ShapeEntry() {
    return {T::FullName, nullptr, [] { return std::unique_ptr<ShapeInfo>(std::make_unique<T>()); }};
}

const std::array<SceneInfoReflectionHelper::Entry, 12>& Table() {
    // The size must follow the list. One entry too many does not compile, but one too few leaves a
    // last entry with an empty name and null factories, which Find would match for an empty name.
    static const std::array<SceneInfoReflectionHelper::Entry, 12> table = {
        AnchorEntry<SceneAnchor>(),
        AnchorEntry<BombCaptureAnchor>(),
        AnchorEntry<ItemSpawnAnchor>(),
        AnchorEntry<JumperAnchor>(),
        AnchorEntry<KillHeightAnchor>(),
        AnchorEntry<PlayerSpawnAnchor>(),
        AnchorEntry<PortalAnchor>(),
        AnchorEntry<VolumeAnchor>(),
        SceneInfoReflectionHelper::Entry{ShapeInfo::FullName, nullptr, nullptr},
        ShapeEntry<CircleShapeInfo>(),
        ShapeEntry<PolygonShapeInfo>(),
        ShapeEntry<StaticPolygonShapeInfo>(),
    };
    return table;
}

}  // namespace

const SceneInfoReflectionHelper& SceneInfoReflectionHelper::Instance() {
    static const SceneInfoReflectionHelper instance;
    return instance;
}

std::span<const SceneInfoReflectionHelper::Entry> SceneInfoReflectionHelper::Entries() const noexcept {
    // The span views the static table, so it stays valid after the call and owns nothing.
    return Table();
}

const SceneInfoReflectionHelper::Entry* SceneInfoReflectionHelper::Find(
    std::string_view fullName) const noexcept {
    for (const Entry& entry : Table()) {
        // The match is exact, including case and the namespace prefix.
        if (entry.FullName == fullName) return &entry;
    }
    return nullptr;
}

const SceneInfoReflectionHelper::Entry& SceneInfoReflectionHelper::Require(std::string_view fullName) const {
    const Entry* entry = Find(fullName);
    if (entry == nullptr) {
        // An unknown name can hold arbitrary bytes from the file, so it passes through Printable.
        // The other messages print the name as it is, because by then it equals a table entry.
        throw SceneInfoError("Unknown scene record type \"" + scene_io::Printable(fullName) + "\"");
    }
    if (entry->MakeAnchor == nullptr && entry->MakeShape == nullptr) {
        throw SceneInfoError("Scene record type \"" + std::string(fullName) + "\" is abstract");
    }
    return *entry;
}

std::unique_ptr<SceneAnchor> SceneInfoReflectionHelper::MakeAnchor(std::string_view fullName) const {
    const Entry& entry = Require(fullName);
    // A concrete record of the other family gets this far:
    // "SkyrendGame.Core.StaticPolygonShapeInfo" passes Require because its MakeShape is set, and
    // is refused here.
    if (entry.MakeAnchor == nullptr) {
        throw SceneInfoError("Scene record type \"" + std::string(fullName) + "\" is not an anchor");
    }
    return entry.MakeAnchor();
}

std::unique_ptr<ShapeInfo> SceneInfoReflectionHelper::MakeShape(std::string_view fullName) const {
    const Entry& entry = Require(fullName);
    if (entry.MakeShape == nullptr) {
        throw SceneInfoError("Scene record type \"" + std::string(fullName) + "\" is not a shape");
    }
    return entry.MakeShape();
}

}  // namespace skyrend::game
