/*
 * Hands out pooled coin fountains, wires them to their services and starts them towards a point or
 * a moving transform. StartNewCoinFountain runs Prepare, which spawns, attaches handlers and
 * places the fountain, and then Begin, which starts it. The installer binds the factory in a
 * container, from which SceneCoinFountains looks it up later. The last part builds a fountain
 * template in code, with one emitter for each kind of particle in a table.
 */
#include "hud/feed/CoinFountainFactory.h"

#include <array>
#include <limits>
#include <utility>

#include "app/content/SpriteAtlasReader.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/ProjectContext.h"
#include "hud/overlays/TextPopup.h"

namespace skyrend::hud {

using presentation::ParticleAttractor;

CoinFountainFactory::CoinFountainFactory(const engine::Prefab* prefab, int initialSize,
                                         CoinFountainServices services)
    : MonoFactory(prefab, initialSize), _services(std::move(services)) {}

ParticleAttractor* CoinFountainFactory::Spawn() {
    ParticleAttractor* fountain = MonoFactory::Spawn();
    // A null from the pool is passed up through Prepare and Begin, so callers of
    // StartNewCoinFountain have to expect it.
    if (fountain == nullptr) return nullptr;
    fountain->ParticleLifetimeComplete = _services.ParticleLifetimeComplete;
    fountain->CoinFountainStarted = _services.CoinFountainStarted;
    fountain->CoinFountainEnded = _services.CoinFountainEnded;
    // The fountain gets plain pointers here, while the factory's own services keep the objects
    // alive. A fountain must therefore not use them after the factory is gone.
    fountain->TextPopupFactory = _services.TextPopupFactory.get();
    fountain->AudioService = _services.AudioService.get();
    // The pool makes its copies without the menu signal: a copy starts listening on its first use.
    if (!fountain->RequestActiveMenu && _services.RequestActiveMenu) {
        fountain->RequestActiveMenu = _services.RequestActiveMenu;
        fountain->Create();
    }
    return fountain;
}

ParticleAttractor* CoinFountainFactory::Prepare(engine::Transform* parent,
                                                const Handler& onInitialParticleDeath,
                                                const Handler& onParticleAttractorComplete) {
    ParticleAttractor* fountain = Spawn();
    if (fountain == nullptr) return nullptr;
    // Handlers are attached before the fountain is started, so they do not miss an event raised
    // during the start. Empty ones are skipped.
    if (onInitialParticleDeath) fountain->InitialParticleDeathEvent().Add(onInitialParticleDeath);
    if (onParticleAttractorComplete)
        fountain->ParticleAttractorCompleteEvent().Add(onParticleAttractorComplete);
    engine::Transform& transform = fountain->GetTransform();
    // With a draw layer, the parent only lends its position: the fountain hangs under the layer as
    // its last child, which draws it over its siblings there. The local position is zeroed first,
    // so without a parent the fountain sits at the layer's origin. With no layer, it becomes a
    // child of the parent itself.
    if (_services.DrawLayer != nullptr) {
        transform.SetParent(_services.DrawLayer, false);
        transform.SetAsLastSibling();
        transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (parent != nullptr) transform.SetPosition(parent->GetPosition());
    } else {
        transform.SetParent(parent, false);
        transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    // SetParent with false keeps the local values, so a reused copy could otherwise bring along a
    // scale from its last use.
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    return fountain;
}

namespace {

// Starts a prepared fountain towards a fixed point or a transform to follow.
template <class Destination>
ParticleAttractor* Begin(ParticleAttractor* fountain, engine::Vector3 source, Destination destination,
                         int amount, ParticleAttractor::ParticleType particleType, bool stopOnMenuChange) {
    // The destination type picks the StartCoinFountain overload, so both public variants share
    // this null check.
    if (fountain != nullptr)
        fountain->StartCoinFountain(source, destination, amount, particleType, stopOnMenuChange);
    return fountain;
}

}  // namespace

ParticleAttractor* CoinFountainFactory::StartNewCoinFountain(
    engine::Transform* parent, engine::Vector3 source, engine::Vector3 destination, int amount,
    ParticleType particleType, const Handler& onInitialParticleDeath,
    const Handler& onParticleAttractorComplete, bool stopOnMenuChange) {
    return Begin(Prepare(parent, onInitialParticleDeath, onParticleAttractorComplete), source, destination,
                 amount, particleType, stopOnMenuChange);
}

ParticleAttractor* CoinFountainFactory::StartNewCoinFountain(
    engine::Transform* parent, engine::Vector3 source, engine::Transform* toFollow, int amount,
    ParticleType particleType, const Handler& onInitialParticleDeath,
    const Handler& onParticleAttractorComplete, bool stopOnMenuChange) {
    // Passes the transform itself and not its present position, so the fountain can follow a
    // target that moves.
    return Begin(Prepare(parent, onInitialParticleDeath, onParticleAttractorComplete), source, toFollow,
                 amount, particleType, stopOnMenuChange);
}

std::shared_ptr<CoinFountainFactory> SceneCoinFountains::Get() const {
    // A fixed factory wins over the scene's. Otherwise the lookup is made anew on each call, so
    // the answer follows a change of scene; it is null while there is no scene container.
    if (Fixed) return Fixed;
    zarvo::IContainer* scene = zarvo::ProjectContext::SceneContainer();
    return scene != nullptr ? scene->Get<CoinFountainFactory>() : nullptr;
}

void CoinFactoryInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::IContainer* parent = container.GetParent();
    // If a parent container already has this signal, it is left to serve here too. A second
    // binding would give this container its own instance, and listeners on the parent's would not
    // hear it.
    if (parent == nullptr || !parent->Get<ParticleAttractor::ParticleLifetimeCompleteSignal>())
        container.BindSelf<ParticleAttractor::ParticleLifetimeCompleteSignal>();
    // Without a template, the signal above is still bound but no factory is.
    if (_coinFountainTemplate == nullptr) return;
    const engine::Prefab* prefab = _coinFountainTemplate;
    // The callback captures the prefab and the layer as pointers, so both must still exist when
    // the factory is made and used. Services are looked up only at that moment, not while the
    // bindings are being written.
    zarvo::BindMade<CoinFountainFactory>(container, [prefab, layer = _fountainLayer](zarvo::IContainer& c) {
        CoinFountainServices services;
        services.ParticleLifetimeComplete = c.Get<ParticleAttractor::ParticleLifetimeCompleteSignal>();
        services.CoinFountainStarted = c.Get<presentation::CoinFountainStartedSignal>();
        services.CoinFountainEnded = c.Get<presentation::CoinFountainEndedSignal>();
        services.RequestActiveMenu = c.Get<presentation::RequestActiveMenuSignal>();
        services.TextPopupFactory = c.Get<UITextPopFactory>();
        services.AudioService = c.Get<app::AudioService>();
        services.DrawLayer = layer;
        return std::make_shared<CoinFountainFactory>(prefab, PoolSize, std::move(services));
    }).NonLazy();  // the pool is ready before the first reward
}

namespace {

// The sprite name also becomes the name of the emitter's object. Size is the upper limit of the
// start size, in the same units as the emitter's.
struct MenuParticle {
    ParticleAttractor::ParticleType Type;
    const char* Sprite;
    float Size;
};

// Our own look: coins and gems the size of the top bar's icons, blueprints a little larger.
constexpr std::array<MenuParticle, 9> MenuParticles{{
    {ParticleAttractor::ParticleType::Xp, "FountainXp", 28.0f},
    {ParticleAttractor::ParticleType::Coin, "FountainGold", 34.0f},
    {ParticleAttractor::ParticleType::Paragon, "FountainParagon", 34.0f},
    {ParticleAttractor::ParticleType::Shard, "FountainShard", 32.0f},
    {ParticleAttractor::ParticleType::Valor, "FountainValor", 34.0f},
    {ParticleAttractor::ParticleType::BlueprintCommon, "FountainBlueprintCommon", 38.0f},
    {ParticleAttractor::ParticleType::BlueprintRare, "FountainBlueprintRare", 38.0f},
    {ParticleAttractor::ParticleType::BlueprintEpic, "FountainBlueprintEpic", 38.0f},
    {ParticleAttractor::ParticleType::BlueprintLegendary, "FountainBlueprintLegendary", 38.0f},
}};

// Caps each emitter and is also the count of the highest tier, so the two stay in step.
constexpr int MenuMaxParticles = 32;
constexpr float MenuExplodeDistance = 90.0f;  // canvas units

}  // namespace

const engine::Prefab& MenuCoinFountainTemplate() {
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // pointers to it stay valid.
    static const engine::Prefab prefab("MenuCoinFountain", [](engine::GameObject& root) {
        engine::ui::EnsureRectTransform(root);
        const std::shared_ptr<engine::SpriteAtlas> atlas = app::ShippedSpriteAtlas("Fountains");
        engine::GameObject& destination = engine::GameObject::Create("Destination");
        destination.GetTransform().SetParent(&root.GetTransform(), false);
        engine::ui::EnsureRectTransform(destination);
        auto& fountain = root.AddComponent<ParticleAttractor>();
        // The default target is a child of the fountain itself, so it moves along with it.
        fountain.DefaultAttractor = &destination.GetTransform();
        fountain.ExplodeDistance = MenuExplodeDistance;
        constexpr int Most = std::numeric_limits<int>::max();
        for (const MenuParticle& look : MenuParticles) {
            engine::GameObject& object = engine::GameObject::Create(look.Sprite);
            object.GetTransform().SetParent(&root.GetTransform(), false);
            engine::ui::EnsureRectTransform(object);
            auto& emitter = object.AddComponent<engine::ParticleSystem>();
            // The emitter releases nothing by itself: it does not play on awake, does not loop and
            // has its emission off. Particles have to be emitted explicitly.
            emitter.playOnAwake = false;
            emitter.loop = false;
            emitter.duration = 0.01f;
            emitter.emissionEnabled = false;
            // Particle positions are relative to the emitter, so they move with the fountain when
            // it is placed.
            emitter.useWorldSpace = false;
            emitter.maxParticles = MenuMaxParticles;
            // With no speed of their own, particles stay where they are put until something else
            // moves them. The lifetime of 30 seconds leaves ample time for that before they
            // expire.
            emitter.startSpeedMin = emitter.startSpeedMax = 0.0f;
            emitter.startLifetimeMin = emitter.startLifetimeMax = 30.0f;
            // Sizes vary between 80 and 100 % of the table's value: 34 gives 27.2 to 34.
            emitter.startSizeMin = look.Size * 0.8f;
            emitter.startSizeMax = look.Size;
            emitter.SetEnabled(false);  // drawn by the UI only
            auto& drawn = object.AddComponent<presentation::AttractorParticles>();
            drawn.Emitter = &emitter;
            drawn.raycastTarget = false;
            // Without the atlas the sprite is null, but the emitter and its entry are still
            // created.
            drawn.Sprite = atlas ? atlas->GetSprite(look.Sprite) : nullptr;
            ParticleAttractor::ParticleData data;
            data.Type = look.Type;
            data.ParticleSystem = &emitter;
            data.Sprite = drawn.Sprite;
            // Each tier holds a lowest amount, a highest amount and a particle count. The ranges
            // join without a gap and the last one runs to the largest int: an amount of 250 falls
            // in the third tier, with 16 particles, and 5000 in the last, with 32.
            data.Tiers = {{1, 9, 5}, {10, 99, 10}, {100, 999, 16}, {1000, Most, MenuMaxParticles}};
            fountain.ParticleReferences.push_back(std::move(data));
        }
    });
    return prefab;
}

}  // namespace skyrend::hud
