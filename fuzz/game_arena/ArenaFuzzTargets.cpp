/*
 * Takes a scene file from its bytes to arena queries. Bytes that SceneInfo refuses end the run
 * quietly; what reads is written, read and written again, and the two outputs are compared past
 * their bounds. The input is then loaded into an Arena, which is prepared and queried, in that
 * order.
 */
#include "ArenaFuzzTargets.h"

#include <stdexcept>
#include <vector>

#include "foundation/logging/NullCoreLogger.h"
#include "game/arena/Arena.h"
#include "game/arena/ArenaErrors.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/SceneInfo.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game::fuzz {

namespace {

// Bytes after the bounds: the bounds are kept as centre and extents, so their corners may move by rounding
// on a second write; everything else must come back bit for bit.
std::vector<std::uint8_t> AfterBounds(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t BoundsBytes = 16;
    // Tested first, as the iterator below would pass the end of a shorter vector; exactly 16 bytes
    // leave an empty rest.
    if (bytes.size() < BoundsBytes) throw std::logic_error("a written scene file is shorter than its bounds");
    return {bytes.begin() + BoundsBytes, bytes.end()};
}

void Exercise(Arena& arena) {
    const AABB2D bounds = arena.Bounds();
    const Vector2D min = bounds.Min();
    const Vector2D max = bounds.Max();
    RayHit2D hit;
    // The two rays run along the diagonals of the bounds. Their results are not looked at: a query
    // fails the run by throwing or by tripping a sanitizer.
    arena.Raycast(min, max, CollisionUtils::MaskAll, hit);
    arena.Raycast({min.X, max.Y}, {max.X, min.Y}, CollisionUtils::MaskPenetrateBridge);
    arena.SweepCircle(max, min, 0.5f, CollisionUtils::MaskAll, hit);
    std::vector<JumperAnchor*> jumpers;
    arena.QueryJumpers(jumpers, bounds);
    std::vector<VolumeAnchor*> volumes;
    arena.QueryVolumes(volumes, bounds);
    std::vector<PortalAnchor*> portals;
    arena.QueryPortals(portals, bounds);
    std::vector<PathWaypoint> path;
    // Finding no path is a normal outcome.
    if (arena.FindPath(min, max, path, {}, 0.5f, {0, 1}) && path.empty()) {
        throw std::logic_error("a found path is empty");
    }
}

}  // namespace

void FuzzArenaLoad(std::span<const std::uint8_t> data) {
    SceneInfo info;
    try {
        info = SceneInfo::FromBytes(data);
    } catch (const SceneInfoError&) {
        return;
    } catch (const vireo::NetcodeError&) {
        return;
    }

    const std::vector<std::uint8_t> written = info.ToBytes();
    // This read stands outside the try above, so a refusal of the reader's own output escapes as a
    // failure.
    const std::vector<std::uint8_t> rewritten = SceneInfo::FromBytes(written).ToBytes();
    if (AfterBounds(written) != AfterBounds(rewritten)) {
        throw std::logic_error("a scene file does not survive a write and a read");
    }

    zarvo::NullCoreLogger logger;
    Arena arena(logger);
    // Loads the input itself, not `written`.
    arena.LoadSceneInfo(data);
    arena.PrepareArena();
    Exercise(arena);
}

}  // namespace skyrend::game::fuzz
