#pragma once
// The arena scenes: one scene per arena, loaded additively beside the gameplay scene from the arena's
// bundle ("arenas_<lower-case asset>"), whose "Scene" asset names the builder registered here under the
// arena's asset name. The builder reads the arena's look, the record "<asset>Visuals" of the same
// bundle, through the project's asset bundle service (the bundle is open by then) and draws it in world
// units with the simulation's origin, so the platforms lie on the collision polygons:
//
//   object            what                                    sorting layer   order
//   Backdrop          the background colour, far past bounds  Landscape       -1000
//   Parallax/<layer>  the parallax layers' sprites            Landscape       the record's (-30 far .. -28
//   near) Platforms/<n>     filled collision polygons and circles    Background      0
//   .../Outline       their outlines                          Background      1
//
// Pawns (layer "Default", order 0) and everything else of the match on "Default" or a later layer draw in
// front of the platforms; nothing of the arena draws on those layers.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "presentation/world/WorldObjects.h"
#include "rendering/GameplayCameraView.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class IAssetBundleService;
}

namespace skyrend::presentation {

inline constexpr std::string_view ArenaBackdropLayer = "Landscape";
inline constexpr int ArenaBackdropOrder = -1000;
inline constexpr std::string_view ArenaParallaxLayer = "Landscape";
inline constexpr std::string_view ArenaPlatformLayer = "Background";
inline constexpr int ArenaPlatformFillOrder = 0;
inline constexpr int ArenaPlatformOutlineOrder = 1;
// Segments of a drawn collision circle.
inline constexpr int ArenaCircleSegments = 32;

// The asset names of the arenas that have a scene: every arena the game ships.
std::span<const std::string_view> ArenaSceneNames();

// Registers the scene builder of every arena of ArenaSceneNames() with the engine's scene manager.
// Safe to call again: a later registration replaces the builder by the same one.
void RegisterArenaScenes();

// One parallax layer of the record: a sprite of the arena's atlas, its bottom-centre at the arena's
// centre x and `Height`. `Parallax` is the share of the camera's motion the layer shows on screen
// against the platforms (0: it stands still in the sky, 1: it moves as the platforms do).
struct ArenaLayerLook {
    std::string Sprite;
    std::string Atlas;
    std::string Bundle;
    float Parallax = 0.0f;
    float Height = 0.0f;
    int SortingOrder = 0;
};

struct ArenaCircleLook {
    engine::Vector2 Position;
    float Radius = 0.0f;
};

// An arena's look as its "<asset>Visuals" record holds it; shapes in world units.
struct ArenaLook {
    std::string Arena;
    engine::Vector2 BoundsMin;
    engine::Vector2 BoundsMax;
    engine::Color Background = engine::Color::Black();
    engine::Color Fill = engine::Color::White();
    engine::Color Outline = engine::Color::Black();
    float OutlineWidth = 0.0f;
    std::vector<std::vector<engine::Vector2>> Platforms;
    std::vector<ArenaCircleLook> Circles;
    std::vector<ArenaLayerLook> Layers;

    engine::Vector2 Center() const { return (BoundsMin + BoundsMax) * 0.5f; }
    // Throws std::invalid_argument (or nlohmann's errors) for a record that does not read.
    static ArenaLook FromJson(const nlohmann::json& record);
};

// Builds the arena `asset` into the scene being built (or the active scene) from its open bundle; its
// parallax follows `camera` (may be absent). Logs the error and builds nothing when the record is missing
// or does not read; a layer whose sprite does not load is left out (logged). Returns the arena's view, or
// nullptr when nothing was built.
ArenaView* BuildArenaScene(const std::string& asset, app::IAssetBundleService& bundles, zarvo::IZarvoLog* log,
                           std::shared_ptr<const IGameplayCameraView> camera);

// Keeps the arena's parallax layers in step with the main camera: each layer's local position is its
// recorded one plus the camera's offset from the map's centre times the layer's speed (the layer's
// `Speed` is 1 - its look's parallax), so a layer follows the camera by that share and shows the rest of
// the camera's motion on screen. While a gameplay camera runs (`_camera`) the map centre is its own once
// it has the arena's bounds, and each layer's recorded size is scaled by Lerp(1, its zoom ratio, speed);
// without one the centre is the arena's and the layers keep their size. Depths stay as recorded.
class ArenaParallaxFollower final : public zarvo::ZarvoBehaviour {
public:
    engine::ObjectRef<ArenaView> _arena;
    engine::Vector2 _mapCenter;
    std::shared_ptr<const IGameplayCameraView> _camera;  // may be absent

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace skyrend::presentation
