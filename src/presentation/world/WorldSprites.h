#pragma once
// Sprites for the world's templates, cut from the published sprite atlases. A template's body asks for a
// sprite by atlas tag and name when its object is made; the atlas comes once per tag through the resource
// service (its bundle from the sprite atlas map), is decoded into textures and sprites, and answers every
// request made while it was on its way. A body drawn as a plain coloured shape needs no atlas
// (ShapeBody).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine
namespace zarvo {
class IZarvoLog;
class CoroutineStarter;
}  // namespace zarvo
namespace skyrend::app {
class ResourceService;
struct BundleAsset;
}  // namespace skyrend::app

namespace skyrend::presentation {

class ISpriteSource {
public:
    using Arrived = std::function<void(std::shared_ptr<engine::Sprite>)>;
    virtual ~ISpriteSource() = default;
    // Answers once: with the sprite, or with none when the atlas or the sprite cannot be had.
    virtual void LoadSprite(const std::string& atlasTag, const std::string& spriteName, Arrived arrived) = 0;
};

class BundleSpriteSource final : public ISpriteSource {
public:
    BundleSpriteSource(std::shared_ptr<app::ResourceService> resources,
                       std::shared_ptr<zarvo::CoroutineStarter> routines,
                       std::shared_ptr<zarvo::IZarvoLog> logger);

    // A failed atlas is forgotten, so a later request tries again.
    void LoadSprite(const std::string& atlasTag, const std::string& spriteName, Arrived arrived) override;

private:
    struct Waiting {
        std::string sprite;
        Arrived arrived;
    };
    friend class AtlasArrival;
    void Answer(const std::string& tag, const app::BundleAsset* atlas);

    std::shared_ptr<app::ResourceService> _resources;
    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>, std::less<>> _atlases;
    std::map<std::string, std::vector<Waiting>, std::less<>> _waiting;
    // Routines of a source that went stop at their next step.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// A template's body drawn from an atlas sprite: the sprite is asked for when the object's context injects
// it (or when a pool's services hand a source over) and set on the renderer when it arrives.
class SpriteBody final : public zarvo::ZarvoBehaviour, public zarvo::IPullInject, public zarvo::IInitialize {
public:
    // ---- designer settings ----
    std::string _atlas;
    std::string _sprite;
    engine::SpriteRenderer* _renderer = nullptr;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    // Asks `source` once; later calls change nothing.
    void Load(ISpriteSource& source);
    bool Requested() const { return _requested; }

private:
    std::shared_ptr<ISpriteSource> _source;
    bool _requested = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// A flat shape for an object that has no sprite: a regular polygon of `sides` corners (4: a square turned
// by 45 degrees) of `radius` units, drawn through a mesh in one colour.
struct ShapeBody {
    int sides = 6;
    float radius = 0.5f;
    engine::Color color = engine::Color::White();
};
// Adds a child "Body" drawing `shape` under `parent`; returns its renderer.
engine::Renderer& AddShapeBody(engine::GameObject& parent, const ShapeBody& shape, int sortingOrder);

// An oval `w` by `h` pixels of `colour`, fading from its alpha at the centre to none at the rim (bilinear);
// and the same as a sprite one unit wide pivoted at its centre.
std::shared_ptr<engine::Texture2D> SoftOvalTexture(int w, int h, engine::Color colour);
std::shared_ptr<engine::Sprite> SoftOvalSprite(int w, int h, engine::Color colour);

// A soft round particle (a white SoftOvalTexture of 16 pixels) drawn with `shader` ("Particles/Additive",
// "Particles/Alpha Blended"): one material per shader, made at the first request and shared by every
// emitter after it. Main thread only.
const std::shared_ptr<engine::Material>& SoftParticleMaterial(const std::string& shader);

}  // namespace skyrend::presentation
