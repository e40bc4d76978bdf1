/*
 * Builds an arena scene from its JSON record and the sprites of open bundles. RegisterArenaScenes
 * ties each shipped name to BuildFromProject, which takes the services from the project container
 * and calls BuildArenaScene. That parses the whole record into an ArenaLook and then creates the
 * backdrop, parallax layers, platforms and edge colliders under one root. From then on
 * ArenaParallaxFollower moves and scales the layers with the camera, through the layer list held
 * by ArenaView. The bundles must be open beforehand, since nothing here waits for a load.
 */
#include "presentation/world/ArenaScenes.h"

#include "presentation/world/ArenaEdgeColliders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "app/content/AssetBundleType.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Mesh.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/PaletteJson.h"
#include "foundation/util/Triangulator.h"

namespace skyrend::presentation {

namespace {

using nlohmann::json;

// Each name serves as the scene name, as the input of the bundle name and as the stem of the
// record name, so an entry has to fit all three. The views point at literals and stay valid for
// the whole run.
constexpr std::string_view ShippedArenas[] = {
    "Bastion", "Skyline",   "Stadium",  "Outpost",  "Foundry", "Canyon",  "Reactor", "Harbor", "Training",
    "Citadel", "Colosseum", "Refinery", "Pipeline", "Dojo",    "Rooftop", "Bunker",  "Crater", "Fortress",
};

// Appended to the arena's name: "Dojo" gives the record "DojoVisuals".
constexpr const char* RecordSuffix = "Visuals";
// The backdrop reaches this many arena sizes past the bounds on every side, so a view zoomed out past
// the arena still shows the background colour.
constexpr float BackdropReach = 4.0f;

// The text goes in as an argument and not as the format, so braces in it, as in quoted JSON, are
// not taken for placeholders. Without a logger the console gets it.
void LogError(zarvo::IZarvoLog* log, const std::string& text) {
    if (log != nullptr) {
        log->LogError("{0}", text);
    } else {
        engine::Console::LogError(text);
    }
}

// A missing key or a value that is no string throws, which makes BuildArenaScene log the error and
// give up the arena.
engine::Color ReadColour(const json& record, const char* key) {
    const engine::Color c = zarvo::PaletteJson::ParseColor(record.at(key).get<std::string>());
    return {c.r, c.g, c.b, c.a};
}

// Throws for [1] or [1, 2, 3] rather than inventing or dropping a coordinate. The message quotes
// the offending JSON and ends up in BuildArenaScene's log line.
engine::Vector2 ReadPoint(const json& point) {
    if (!point.is_array() || point.size() != 2)
        throw std::invalid_argument("a point is not [x, y]: " + point.dump());
    return {point.at(0).get<float>(), point.at(1).get<float>()};
}

// The asset of an open bundle, without taking a reference: the scene's load holds the bundle.
std::optional<app::BundleAsset> LoadOpenAsset(app::IAssetBundleService& bundles, const std::string& bundle,
                                              const std::string& asset) {
    const std::shared_ptr<app::AssetBundleLoadAsyncOperation> operation =
        bundles.GetAssetAsync(bundle, asset, false);
    // An operation that is not finished at once counts as a missing asset; there is no waiting and
    // no retry.
    if (!operation || !operation->IsDone()) return std::nullopt;
    return operation->Asset();
}

engine::GameObject& Child(const std::string& name, engine::Transform& parent) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    return object;
}

// A filled shape: its points as the mesh's vertices (world units under an unmoved parent), triangulated.
void AddFill(engine::GameObject& object, std::span<const engine::Vector2> points, engine::Color colour,
             std::string_view layer, int order) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = object.GetName();
    std::vector<engine::Vector3> vertices;
    vertices.reserve(points.size());
    // The vertices keep the order of the points, because the triangles set below index into that
    // order.
    for (const engine::Vector2& p : points) vertices.push_back({p.x, p.y, 0.0f});
    // One entry for each vertex, all alike, so the shape is filled evenly.
    const std::vector<engine::Color> colours(points.size(), colour);
    mesh->SetVertices(vertices);
    mesh->SetColors(colours);
    mesh->SetTriangles(zarvo::Triangulator{}.Triangulate(points));
    mesh->RecalculateBounds();
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSortingLayerName(layer);
    renderer.SetSortingOrder(order);
}

void AddPlatform(const std::string& name, engine::Transform& parent, std::span<const engine::Vector2> points,
                 const ArenaLook& look) {
    engine::GameObject& object = Child(name, parent);
    AddFill(object, points, look.Fill, ArenaPlatformLayer, ArenaPlatformFillOrder);
    // The outline sits under the fill's object and takes the same points. It shares the fill's
    // sorting layer, so only the two order constants decide which of them is drawn on top.
    auto& outline = Child("Outline", object.GetTransform()).AddComponent<engine::LineRenderer>();
    std::vector<engine::Vector3> positions;
    positions.reserve(points.size());
    for (const engine::Vector2& p : points) positions.push_back({p.x, p.y, 0.0f});
    outline.SetPositions(positions);
    outline.loop = points.size() > 2;  // two points are an open segment
    outline.startWidth = outline.endWidth = look.OutlineWidth;
    outline.startColor = outline.endColor = look.Outline;
    outline.SetSortingLayerName(ArenaPlatformLayer);
    outline.SetSortingOrder(ArenaPlatformOutlineOrder);
}

std::vector<engine::Vector2> CirclePoints(const ArenaCircleLook& circle) {
    std::vector<engine::Vector2> points;
    points.reserve(ArenaCircleSegments);
    for (int i = 0; i < ArenaCircleSegments; ++i) {
        // Starts at angle 0 and stops one step short of the full turn, so the first point is not
        // repeated; the outline's loop and AddOutline close the ring. A quarter of the way round,
        // the point is the centre plus (0, radius).
        const float angle = 2.0f * 3.14159265358979323846f * static_cast<float>(i) / ArenaCircleSegments;
        points.push_back(circle.Position + engine::Vector2{std::cos(angle), std::sin(angle)} * circle.Radius);
    }
    return points;
}

void AddBackdrop(engine::Transform& parent, const ArenaLook& look) {
    const engine::Vector2 size = look.BoundsMax - look.BoundsMin;
    // The longer side sets the reach for both axes, and at least 1 is taken so that empty bounds
    // still give a backdrop. A 40 by 20 arena gets 160 on every side, hence a backdrop of 360 by
    // 340.
    const float reach = BackdropReach * std::max({size.x, size.y, 1.0f});
    const engine::Vector2 lo = look.BoundsMin - engine::Vector2{reach, reach};
    const engine::Vector2 hi = look.BoundsMax + engine::Vector2{reach, reach};
    const std::array<engine::Vector2, 4> corners{{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}};
    AddFill(Child("Backdrop", parent), corners, look.Background, ArenaBackdropLayer, ArenaBackdropOrder);
}

void AddLayers(engine::Transform& parent, const ArenaLook& look, app::IAssetBundleService& bundles,
               zarvo::IZarvoLog* log, ArenaView& view) {
    engine::Transform& layers = Child("Parallax", parent).GetTransform();
    // Each atlas read once; its pages decode when a layer first draws from them.
    std::map<std::string, std::optional<app::SpriteAtlasReader>> atlases;
    for (const ArenaLayerLook& layer : look.Layers) {
        // Bundle and atlas together form the key, so atlases of the same name in two bundles are
        // kept apart.
        const std::string key = layer.Bundle + "/" + layer.Atlas;
        auto found = atlases.find(key);
        if (found == atlases.end()) {
            std::optional<app::BundleAsset> atlas = LoadOpenAsset(bundles, layer.Bundle, layer.Atlas);
            // The empty entry is stored whether or not the atlas loaded, so a failed one is not
            // looked up again. Each layer that needs it is still reported below.
            found = atlases.emplace(key, std::nullopt).first;
            if (atlas) found->second.emplace(std::move(*atlas));
        }
        std::shared_ptr<engine::Sprite> sprite =
            found->second ? found->second->Sprite(layer.Sprite) : nullptr;
        if (!sprite) {
            LogError(log, "Arena " + look.Arena + ": unable to load the parallax sprite " + layer.Sprite +
                              " of atlas " + layer.Atlas + " from bundle " + layer.Bundle +
                              (found->second ? " (" + found->second->Error() + ")" : ""));
            // A missing sprite costs only its own layer; the rest of the arena is built.
            continue;
        }
        engine::GameObject& object = Child(layer.Sprite, layers);
        // The record gives a layer only its height; horizontally it starts at the arena's centre.
        object.GetTransform().SetLocalPosition({look.Center().x, layer.Height, 0.0f});
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(std::move(sprite));
        renderer.SetSortingLayerName(ArenaParallaxLayer);
        renderer.SetSortingOrder(layer.SortingOrder);
        ArenaParallaxObject parallax;
        parallax.Transform = &object.GetTransform();
        // The share of the camera's movement that the layer follows. A recorded parallax of 0.25
        // gives 0.75, so the layer moves 7.5 when the camera moves 10 and slides 2.5 across the
        // view. A parallax of 0 pins it to the camera, and 1 leaves it still in the world.
        parallax.Speed = 1.0f - layer.Parallax;
        view._parallaxLayers.push_back(parallax);
    }
}

void BuildFromProject(const std::string& asset) {
    // Tested before the container is asked for, and reported through the console, as the logger
    // itself comes out of that container.
    if (zarvo::ProjectContext::Instance() == nullptr) {
        engine::Console::LogError("Arena scene " + asset +
                                  ": there is no project context to read it through");
        return;
    }
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const std::shared_ptr<zarvo::IZarvoLog> log = project.Get<zarvo::IZarvoLog>();
    const std::shared_ptr<app::IAssetBundleService> bundles = project.Get<app::IAssetBundleService>();
    if (!bundles) {
        LogError(log.get(), "Arena scene " + asset + ": no asset bundle service is bound");
        return;
    }
    // The camera view may be absent: the follower then uses the recorded centre and leaves the
    // layers' scale alone.
    BuildArenaScene(asset, *bundles, log.get(), project.Get<IGameplayCameraView>());
}

}  // namespace

std::span<const std::string_view> ArenaSceneNames() {
    return ShippedArenas;
}

void RegisterArenaScenes() {
    for (const std::string_view name : ShippedArenas) {
        // The callback owns its copy of the name and looks the services up when the scene is
        // built, so registering needs no project context.
        engine::SceneManager::RegisterScene(
            std::string(name), [asset = std::string(name)](engine::Scene&) { BuildFromProject(asset); });
    }
}

// Fields are read with at(), so a missing one throws and no half-read look is returned.
ArenaLook ArenaLook::FromJson(const json& record) {
    ArenaLook look;
    look.Arena = record.at("_arena").get<std::string>();
    const json& bounds = record.at("_bounds");
    const engine::Vector2 a = ReadPoint(bounds.at("min"));
    const engine::Vector2 b = ReadPoint(bounds.at("max"));
    // Each axis is sorted on its own, so corners given as (10, -5) and (-10, 5) still yield a
    // minimum of (-10, -5) and a maximum of (10, 5).
    look.BoundsMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    look.BoundsMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    look.Background = ReadColour(record, "_backgroundColor");
    look.Fill = ReadColour(record, "_platformFill");
    look.Outline = ReadColour(record, "_platformOutline");
    look.OutlineWidth = record.at("_outlineWidth").get<float>();
    for (const json& platform : record.at("_platforms")) {
        std::vector<engine::Vector2>& points = look.Platforms.emplace_back();
        for (const json& point : platform) points.push_back(ReadPoint(point));
    }
    for (const json& circle : record.at("_circles")) {
        look.Circles.push_back({ReadPoint(circle.at("_position")), circle.at("_radius").get<float>()});
    }
    for (const json& layer : record.at("_layers")) {
        look.Layers.push_back({layer.at("_sprite").at("_assetName").get<std::string>(),
                               layer.at("_atlas").at("_assetName").get<std::string>(),
                               layer.at("_atlas").at("_assetBundle").get<std::string>(),
                               layer.at("_parallax").get<float>(), layer.at("_height").get<float>(),
                               layer.at("_sortingOrder").get<int>()});
    }
    return look;
}

// Answers null when the record is missing or does not read; missing sprites are logged and skipped
// instead. The returned view is a component of the new root object, so the caller does not own it.
ArenaView* BuildArenaScene(const std::string& asset, app::IAssetBundleService& bundles, zarvo::IZarvoLog* log,
                           std::shared_ptr<const IGameplayCameraView> camera) {
    const std::string bundle =
        app::AssetBundleUtility::GetAssetBundleName(app::AssetBundleType::arenas, asset);
    const std::string recordName = asset + RecordSuffix;
    const std::optional<app::BundleAsset> record = LoadOpenAsset(bundles, bundle, recordName);
    if (!record) {
        LogError(log, "Arena scene " + asset + ": unable to load " + recordName + " from bundle " + bundle);
        return nullptr;
    }
    ArenaLook look;
    // The record is read completely before the first object is created, so a bad one leaves no
    // half-built arena. JSON errors and ReadPoint's invalid_argument both derive from
    // std::exception and are caught here.
    try {
        look = ArenaLook::FromJson(json::parse(record->Bytes));
    } catch (const std::exception& error) {
        LogError(log, "Arena scene " + asset + ": " + recordName + " does not read: " + error.what());
        return nullptr;
    }

    engine::GameObject& root = engine::GameObject::Create("Arena");
    auto& view = root.AddComponent<ArenaView>();
    view._backgroundColor = look.Background;
    AddBackdrop(root.GetTransform(), look);
    AddLayers(root.GetTransform(), look, bundles, log, view);
    engine::Transform& platforms = Child("Platforms", root.GetTransform()).GetTransform();
    // Gets the very points the platforms are drawn from, so the colliders match what is seen. Its
    // Start passes the edges on once, so every outline has to be in before that.
    auto& edges = root.AddComponent<ArenaEdgeColliders>();
    int index = 0;
    for (const std::vector<engine::Vector2>& points : look.Platforms) {
        AddPlatform("Platform" + std::to_string(index++), platforms, points, look);
        edges.AddOutline(points);
    }
    // Circles become polygons and are numbered on from the platforms: after three platforms the
    // first circle is "Platform3".
    for (const ArenaCircleLook& circle : look.Circles) {
        const std::vector<engine::Vector2> points = CirclePoints(circle);
        AddPlatform("Platform" + std::to_string(index++), platforms, points, look);
        edges.AddOutline(points);
    }
    auto& follower = root.AddComponent<ArenaParallaxFollower>();
    follower._arena = &view;
    follower._mapCenter = look.Center();
    follower._camera = std::move(camera);
    return &view;
}

// Setup runs for each layer ahead of the first LateUpdate, which works from the layer's
// OriginalPosition and OriginalScale.
void ArenaParallaxFollower::Start() {
    if (ArenaView* arena = _arena.Get()) {
        for (ArenaParallaxObject& layer : arena->ParallaxLayers()) layer.Setup();
    }
}

// Places each layer from its original position every frame instead of adding to the last one, so
// no rounding error builds up and a camera back at the centre puts the layers back where they
// began.
void ArenaParallaxFollower::LateUpdate() {
    ArenaView* arena = _arena.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (arena == nullptr || camera == nullptr) return;
    // The camera view's bounds centre wins when it has one; otherwise the centre of the recorded
    // bounds is used.
    const engine::Vector2 center = (_camera ? _camera->MapBoundsCenter() : std::nullopt).value_or(_mapCenter);
    const std::optional<float> zoom =
        _camera ? _camera->ParallaxZoomRatio(camera->orthographicSize) : std::nullopt;
    const engine::Vector3 c = camera->GetTransform().GetPosition();
    const engine::Vector2 offset{c.x - center.x, c.y - center.y};
    for (const ArenaParallaxObject& layer : arena->ParallaxLayers()) {
        if (layer.Transform == nullptr) continue;
        // The renderer sorts the layers by their recorded depth: it stays.
        layer.Transform->SetLocalPosition({offset.x * layer.Speed + layer.OriginalPosition.x,
                                           offset.y * layer.Speed + layer.OriginalPosition.y,
                                           layer.OriginalPosition.z});
        // Without a ratio the layer keeps the scale it has; its position is already updated.
        if (!zoom) continue;
        // Blends by Speed between no scaling and the full ratio: a ratio of 1.5 gives 1.4 at speed
        // 0.8 and 1 at speed 0. The clamp keeps a layer whose speed lies outside 0 to 1 from
        // scaling beyond that span.
        const float g = 1.0f + (*zoom - 1.0f) * std::clamp(layer.Speed, 0.0f, 1.0f);
        layer.Transform->SetLocalScale(
            {g * layer.OriginalScale.x, g * layer.OriginalScale.y, layer.OriginalScale.z});
    }
}

}  // namespace skyrend::presentation
