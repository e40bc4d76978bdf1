/*
 * Loads sprites by atlas tag and builds simple polygons and soft round textures in code. A request
 * goes from SpriteBody to LoadSprite, which answers at once from a loaded atlas or queues it
 * behind a single load per tag. A coroutine waits for that load and calls Answer, which decodes
 * the atlas, stores it and calls back everyone queued. Weak life tokens keep late answers from
 * reaching a source or body that has gone. The shape and texture helpers work without the loader.
 */
#include "presentation/world/WorldSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/content/AssetBundleAsyncOperation.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Routine.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

// ---- BundleSpriteSource ---------------------------------------------------------------------------------

class AtlasArrival {
public:
    // The tag is taken by value because the coroutine outlives the call that started it. The
    // source is a bare pointer, so the life token must be tested after every wait and before the
    // pointer is used.
    static engine::Routine Await(BundleSpriteSource* source, std::weak_ptr<int> life, std::string tag,
                                 std::shared_ptr<app::AssetBundleLoadAsyncOperation> request) {
        while (!request->IsDone()) {
            co_yield engine::WaitForNextFrame{};
            if (life.expired()) co_return;
        }
        if (life.expired()) co_return;
        // A finished request without an asset is passed on as null, which Answer treats as a
        // failed load.
        source->Answer(tag, request->Asset() ? &*request->Asset() : nullptr);
    }
};

BundleSpriteSource::BundleSpriteSource(std::shared_ptr<app::ResourceService> resources,
                                       std::shared_ptr<zarvo::CoroutineStarter> routines,
                                       std::shared_ptr<zarvo::IZarvoLog> logger)
    : _resources(std::move(resources)), _routines(std::move(routines)), _logger(std::move(logger)) {}

void BundleSpriteSource::LoadSprite(const std::string& atlasTag, const std::string& spriteName,
                                    Arrived arrived) {
    if (const auto loaded = _atlases.find(atlasTag); loaded != _atlases.end()) {
        // The callback runs before LoadSprite returns here, so callers must be ready for an
        // immediate answer.
        arrived(loaded->second->GetSprite(spriteName));
        return;
    }
    if (const auto waiting = _waiting.find(atlasTag); waiting != _waiting.end()) {
        // Three bodies that ask for one atlas before it arrives cause one load and get three
        // answers.
        waiting->second.push_back({spriteName, std::move(arrived)});
        return;
    }
    if (!_resources || !_routines) {
        arrived(nullptr);
        return;
    }
    const app::SpriteAtlasLocation location = _resources->GetSpriteAssetLocation(atlasTag);
    // Queued before the coroutine starts: should the load be done already, Answer could run at
    // once, and it drops a tag that nobody waits for.
    _waiting[atlasTag].push_back({spriteName, std::move(arrived)});
    _routines->StartCoroutine(AtlasArrival::Await(
        this, _life, atlasTag, _resources->GetAsset(location.AsssetBundleName, location.SpriteAtlasTag)));
}

void BundleSpriteSource::Answer(const std::string& tag, const app::BundleAsset* atlas) {
    const auto waiting = _waiting.find(tag);
    if (waiting == _waiting.end()) return;
    // The list is moved out and its entry erased before any callback runs, so a callback may ask
    // for the same tag again without changing the list being walked.
    std::vector<Waiting> answered = std::move(waiting->second);
    _waiting.erase(waiting);
    // Published content that does not decode is refused whole and said why, not drawn in part.
    std::string error;
    std::optional<app::DecodedSpriteAtlas> decoded =
        atlas ? app::ReadSpriteAtlas(*atlas, error) : std::optional<app::DecodedSpriteAtlas>();
    if (!decoded) {
        // The reason comes from downloaded bytes: an argument, never the format.
        if (_logger)
            _logger->LogError("Sprite atlas was null for {0}",
                              tag + (error.empty() ? "" : " (" + error + ")"));
        // A failure is not remembered: everyone waiting gets null, and the next request for this
        // tag starts a new load.
        for (Waiting& request : answered) request.arrived(nullptr);
        return;
    }
    // Stored before the answers go out, so a callback that asks for another sprite of this atlas
    // is served from it directly.
    const engine::SpriteAtlas& kept =
        *_atlases.insert_or_assign(tag, std::move(decoded->Sprites)).first->second;
    for (Waiting& request : answered) request.arrived(kept.GetSprite(request.sprite));
}

// ---- SpriteBody -----------------------------------------------------------------------------------------

void SpriteBody::PullInject(zarvo::IContainer& container) {
    _source = container.Get<ISpriteSource>();
}

void SpriteBody::Initialize() {
    if (_source) Load(*_source);
}

void SpriteBody::Load(ISpriteSource& source) {
    // One request per body, whatever comes of it; a null answer is not followed by another try.
    if (_requested) return;
    _requested = true;
    std::weak_ptr<int> life = _life;
    source.LoadSprite(_atlas, _sprite, [this, life](std::shared_ptr<engine::Sprite> sprite) {
        // The body may have gone while its atlas was on its way.
        if (life.expired() || !sprite || _renderer == nullptr) return;
        _renderer->SetSprite(std::move(sprite));
    });
}

// ---- ShapeBody ------------------------------------------------------------------------------------------

engine::Renderer& AddShapeBody(engine::GameObject& parent, const ShapeBody& shape, int sortingOrder) {
    engine::GameObject& body = engine::GameObject::Create("Body");
    body.GetTransform().SetParent(&parent.GetTransform(), false);
    // Fewer than three sides cannot enclose an area, so smaller values are raised to three.
    const int sides = std::max(3, shape.sides);
    std::vector<engine::Vector3> vertices{{0.0f, 0.0f, 0.0f}};
    std::vector<int> triangles;
    // Four sides start at 45 degrees, which puts the corners at 45, 135, 225 and 315 and gives an
    // upright square. Other shapes start at 90, with the first corner pointing up.
    const float turn = sides == 4 ? 45.0f : 90.0f;
    for (int i = 0; i < sides; ++i) {
        const float a = (turn + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) *
                        std::numbers::pi_v<float> / 180.0f;
        vertices.push_back({shape.radius * std::cos(a), shape.radius * std::sin(a), 0.0f});
        // A fan around vertex 0, the centre. The remainder closes it: with three sides the last
        // triangle is 0, 3, 1.
        triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % sides});
    }
    // One colour for each vertex, the centre included, so the two lists have equal length.
    const std::vector<engine::Color> colors(vertices.size(), shape.color);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = parent.GetName();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    body.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = body.AddComponent<engine::MeshRenderer>();
    renderer.SetSortingOrder(sortingOrder);
    return renderer;
}

std::shared_ptr<engine::Texture2D> SoftOvalTexture(int w, int h, engine::Color colour) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Measured at the pixel's centre, which keeps the oval symmetric: at a width of 16 the
            // first column gives 0.5 / 8 - 1 = -0.9375 and the last 0.9375.
            const float dx = (static_cast<float>(x) + 0.5f) / (static_cast<float>(w) * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (static_cast<float>(h) * 0.5f) - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opacity falls in a straight line from the centre to nothing at the oval's edge.
            // Corner pixels lie beyond a distance of 1, and the clamp holds them at 0.
            texture->SetPixel(x, y,
                              {colour.r, colour.g, colour.b, std::clamp(1.0f - d, 0.0f, 1.0f) * colour.a});
        }
    }
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    return texture;
}

std::shared_ptr<engine::Sprite> SoftOvalSprite(int w, int h, engine::Color colour) {
    // The width also serves as pixels per unit, so the sprite is one unit wide: 32 by 16 pixels
    // give 1 by 0.5 units, centred on the pivot.
    const float width = static_cast<float>(w), height = static_cast<float>(h);
    return engine::Sprite::Create(SoftOvalTexture(w, h, colour), {0.0f, 0.0f, width, height}, {0.5f, 0.5f},
                                  width);
}

const std::shared_ptr<engine::Material>& SoftParticleMaterial(const std::string& shader) {
    // One material for each shader name, kept for the rest of the run and shared, so a change made
    // through it shows for all its users. The returned reference stays valid because map entries
    // do not move when others are added.
    static std::map<std::string, std::shared_ptr<engine::Material>> materials;
    std::shared_ptr<engine::Material>& material = materials[shader];
    if (!material) {
        std::shared_ptr<engine::Texture2D> puff = SoftOvalTexture(16, 16, engine::Color::White());
        puff->Apply();
        material = std::make_shared<engine::Material>(shader);
        material->SetMainTexture(std::move(puff));
    }
    return material;
}

}  // namespace skyrend::presentation
