#include "presentation/world/WorldSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include <nlohmann/json.hpp>

#include "app/audio/AudioService.h"
#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleAsyncOperation.h"
#include "app/content/ResourceService.h"
#include "app/scenes/CompositionProviders.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/SkyrendClientService.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "presentation/world/PickupService.h"
#include "presentation/world/SurvivalBaseFacade.h"

namespace skyrend::presentation {

std::optional<engine::SpriteAtlas> DecodeSpriteAtlas(const app::BundleAsset& atlas) {
    const std::optional<app::AssetBundleReader> reader = app::AssetBundleReader::Open(atlas.Bytes);
    if (!reader) return std::nullopt;
    engine::SpriteAtlas decoded;
    decoded.name = atlas.Name;
    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> pages;
    for (const app::AssetBundleReader::Entry& entry : reader->Entries()) {
        if (entry.Type != "Texture") continue;
        const std::optional<std::string> bytes = reader->Read(entry);
        if (!bytes) continue;
        auto page = std::make_shared<engine::Texture2D>(1, 1);
        if (!page->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())))
            continue;
        pages.emplace(entry.Name, std::move(page));
    }
    for (const app::AssetBundleReader::Entry& entry : reader->Entries()) {
        if (entry.Type != "Sprite") continue;
        const std::optional<std::string> bytes = reader->Read(entry);
        if (!bytes) continue;
        const nlohmann::json record = nlohmann::json::parse(*bytes, nullptr, false);
        if (!record.is_object()) continue;
        try {
            const auto page = pages.find(record.at("Texture").get<std::string>());
            if (page == pages.end()) continue;
            const nlohmann::json& r = record.at("Rect");
            const nlohmann::json& pivot = record.at("Pivot");
            auto sprite = engine::Sprite::Create(
                page->second,
                {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()},
                {pivot.at(0).get<float>(), pivot.at(1).get<float>()},
                record.at("PixelsPerUnit").get<float>());
            sprite->name = entry.Name;
            decoded.Add(std::move(sprite));
        } catch (const nlohmann::json::exception&) {
            // A malformed record leaves only its own sprite out.
        }
    }
    return decoded;
}

// ---- BundleSpriteSource ---------------------------------------------------------------------------------

class AtlasArrival {
public:
    static engine::Routine Await(BundleSpriteSource* source, std::weak_ptr<int> life, std::string tag,
                                 std::shared_ptr<app::AssetBundleLoadAsyncOperation> request) {
        while (!request->IsDone()) {
            co_yield engine::WaitForNextFrame{};
            if (life.expired()) co_return;
        }
        if (life.expired()) co_return;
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
        arrived(loaded->second.GetSprite(spriteName));
        return;
    }
    if (const auto waiting = _waiting.find(atlasTag); waiting != _waiting.end()) {
        waiting->second.push_back({spriteName, std::move(arrived)});
        return;
    }
    if (!_resources || !_routines) {
        arrived(nullptr);
        return;
    }
    const app::SpriteAtlasLocation location = _resources->GetSpriteAssetLocation(atlasTag);
    _waiting[atlasTag].push_back({spriteName, std::move(arrived)});
    _routines->StartCoroutine(AtlasArrival::Await(
        this, _life, atlasTag, _resources->GetAsset(location.AsssetBundleName, location.SpriteAtlasTag)));
}

void BundleSpriteSource::Answer(const std::string& tag, const app::BundleAsset* atlas) {
    const auto waiting = _waiting.find(tag);
    if (waiting == _waiting.end()) return;
    std::vector<Waiting> answered = std::move(waiting->second);
    _waiting.erase(waiting);
    std::optional<engine::SpriteAtlas> decoded = atlas ? DecodeSpriteAtlas(*atlas) : std::nullopt;
    if (!decoded) {
        if (_logger) _logger->LogError("Sprite atlas was null for " + tag);
        for (Waiting& request : answered) request.arrived(nullptr);
        return;
    }
    const engine::SpriteAtlas& kept = _atlases.insert_or_assign(tag, std::move(*decoded)).first->second;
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
    const int sides = std::max(3, shape.sides);
    std::vector<engine::Vector3> vertices{{0.0f, 0.0f, 0.0f}};
    std::vector<int> triangles;
    const float turn = sides == 4 ? 45.0f : 90.0f;
    for (int i = 0; i < sides; ++i) {
        const float a = (turn + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) *
                        std::numbers::pi_v<float> / 180.0f;
        vertices.push_back({shape.radius * std::cos(a), shape.radius * std::sin(a), 0.0f});
        triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % sides});
    }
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

// ---- WorldObjectsInstaller ------------------------------------------------------------------------------

void WorldObjectsInstaller::InstallBindings(zarvo::IContainer& container) {
    app::BindMade<ISpriteSource, BundleSpriteSource>(container, [](zarvo::IContainer& c) {
        return std::make_shared<BundleSpriteSource>(
            c.Get<app::ResourceService>(), c.Get<zarvo::CoroutineStarter>(), c.Get<zarvo::IZarvoLog>());
    });
    app::BindMade<IPickupSoundPlayer, AudioServiceSoundPlayer>(container, [](zarvo::IContainer& c) {
        return std::make_shared<AudioServiceSoundPlayer>(c.Get<app::AudioService>());
    });
    app::BindMade<IBaseSoundPlayer, AudioServiceBaseSoundPlayer>(container, [](zarvo::IContainer& c) {
        return std::make_shared<AudioServiceBaseSoundPlayer>(c.Get<app::AudioService>());
    });
    app::BindMade<IBombMatch, ClientServiceBombMatch>(container, [](zarvo::IContainer& c) {
        return std::make_shared<ClientServiceBombMatch>(
            std::dynamic_pointer_cast<online::SkyrendClientService>(c.Get<vireo::ISkyrendClientService>()));
    });
    container.BindSelf<SurvivalBaseHealthChangedSignal>();
    container.BindSelf<SurvivalBaseEnemyEnteringSignal>();
}

}  // namespace skyrend::presentation
