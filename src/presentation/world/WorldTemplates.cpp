/*
 * Builds the world objects' prefabs in code: RegisterWorldTemplates stores one recipe per template
 * with the engine's resources, and a recipe fills the object it is given with a context, a facade
 * and a body. Most templates go through Register, which does the common part and then calls an
 * optional wire function to give the facade its animator, sounds, emitters and countdown. The
 * previews and the bomb spawner have recipes of their own, because they list different components
 * or have no sprite. Recipes share little state: the soft particle material and the bomb's visual
 * prefab. The name tables returned by the public functions are kept beside the registrations and
 * have to agree with them.
 */
#include "presentation/world/WorldTemplates.h"

#include <array>
#include <optional>

#include "app/audio/AudioSlots.h"
#include "effects/EmitterLook.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/di/SceneContext.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PortalEntity.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "presentation/world/PickupFacade.h"
#include "presentation/world/PickupFuelCellSpawner.h"
#include "presentation/world/PickupVisualService.h"
#include "presentation/world/PortalJumperFacades.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "presentation/world/TemplateAnimator.h"
#include "presentation/world/WorldObjects.h"
#include "presentation/world/WorldSprites.h"
#include "rendering/RevealTrigger.h"

namespace skyrend::presentation {

namespace {

// Above the arena's platforms (which sit at 0 and below), under the pilots and their shots.
constexpr int PropOrder = 10;
// Bodies at 20 leave room on both sides: the bomb's highlight goes to 19 and a countdown canvas to
// 21. The prop emitters, at 12 and 13, stay below all of these.
constexpr int PickupOrder = 20;
// The loose bomb's highlight, a little wider than its drawing.
constexpr float BombHighlightSize = 0.8f;

// Kept by hand beside the calls in RegisterWorldTemplates, so a new template goes in both. The
// size is fixed at 17: an extra name does not compile until it is raised, and a size raised too
// far leaves empty names at the end. The previews are not listed here; they have PreviewNames.
constexpr std::array<std::string_view, 17> Names = {"Portal",
                                                    "Jumper",
                                                    "HealthPickup",
                                                    "PerkChargePickup",
                                                    "FuelCellPickup",
                                                    "FuelCellSpawner",
                                                    "Bomb",
                                                    "BombCapturePoint",
                                                    "BombSpawner",
                                                    "SurvivalBase",
                                                    "ShieldPickup",
                                                    "DoubleDamagePickup",
                                                    "InvisibilityPickup",
                                                    "WeaponPickup",
                                                    "UpgradePickup",
                                                    "WaveContinuePickup",
                                                    "CloakRing"};

// The object's body: a child drawing `sprite` of the world atlas, listed with the context so its sprite is
// asked for when the object is injected.
engine::SpriteRenderer& AddSpriteBody(engine::GameObject& object, zarvo::GameObjectContext& context,
                                      const char* sprite, int order) {
    // The child's name is part of a contract: the capture point binds its "blue" curve to "Body",
    // so renaming the child here means changing that binding too.
    engine::GameObject& body = engine::GameObject::Create("Body");
    body.GetTransform().SetParent(&object.GetTransform(), false);
    auto& renderer = body.AddComponent<engine::SpriteRenderer>();
    renderer.SetSortingOrder(order);
    // The loader asks for its sprite once, so atlas, sprite and renderer all have to be set before
    // the context injects it. Until the sprite arrives the renderer exists without one, which lets
    // callers keep a reference to it straight away.
    auto& loader = body.AddComponent<SpriteBody>();
    loader._atlas = WorldAtlas;
    loader._sprite = sprite;
    loader._renderer = &renderer;
    context.ListComponent(&loader);
    return renderer;
}

// A child emitter `name` of the object, in `look`, drawing sparks over the object's body.
engine::ParticleSystem& AddEmitter(engine::GameObject& object, const char* name,
                                   const effects::EmitterLook& look, bool playOnAwake) {
    // An emitter gets a child object of its own, so it can be switched off or moved without
    // touching the body. The survival base's blast relies on this.
    engine::GameObject& child = engine::GameObject::Create(name);
    child.GetTransform().SetParent(&object.GetTransform(), false);
    auto& system = child.AddComponent<engine::ParticleSystem>();
    // False keeps the spawner's burst from going off as soon as the spawner appears. Both survival
    // base emitters pass true and are held back in another way: the trail by its emission flag,
    // the blast by its inactive object.
    system.playOnAwake = playOnAwake;
    // One material serves every emitter, so a colour or size belongs in the look; a change to the
    // material itself would show on all of them.
    system.SetSharedMaterial(SoftParticleMaterial("Particles/Additive"));
    effects::ApplyLook(system, look);
    return system;
}

// Each pair goes into a look as its first and second colour: the fuel pair for the spawner's
// burst, the base pair for both the trail and the blast, so that those two match.
constexpr engine::Color FuelSpark{0.7f, 1.0f, 0.35f, 1.0f};
constexpr engine::Color FuelGlow{1.0f, 0.85f, 0.2f, 1.0f};
constexpr engine::Color BaseSpark{0.45f, 0.85f, 1.0f, 1.0f};
constexpr engine::Color BaseGlow{0.85f, 0.95f, 1.0f, 1.0f};

// What a template's recipe has made by the time its facade is wired.
struct Made {
    // A Made is a temporary that lives only for the call to the wire function. Keep the address of
    // what a member refers to, as in &made.body, which is the component's own address; never keep
    // a pointer or reference to the Made itself.
    engine::GameObject& object;
    zarvo::GameObjectContext& context;
    engine::SpriteRenderer& body;
};

// A template of facade F with a sprite body; `wire` hands the made parts to the facade.
template <class F>
void Register(std::string_view name, const char* sprite, int order, void (*wire)(F&, const Made&) = nullptr) {
    // The folder is part of the key but not of the prefab's name: "Bomb" is registered under
    // "Templates/Bomb" and its prefab is called "Bomb". The recipe keeps `sprite` as a bare
    // pointer, so it has to be a string literal or something else that lives as long as the
    // registration. `wire` is a plain function pointer, so a lambda passed for it cannot capture
    // anything.
    const std::string path = TemplatePath(name);
    engine::Resources::RegisterPrefab(
        path, engine::Prefab(std::string(name), [sprite, order, wire](engine::GameObject& object) {
            // The context has to exist first, since the facade, the sprite loader and whatever the
            // wire function adds are listed with it.
            auto& context = object.AddComponent<zarvo::GameObjectContext>();
            auto& facade = object.AddComponent<F>();
            context.ListComponent(&facade);
            engine::SpriteRenderer& body = AddSpriteBody(object, context, sprite, order);
            // Wiring comes last because it needs the finished context and body. The pickups pass
            // no function, and their facades are left as they were constructed.
            if (wire != nullptr) wire(facade, {object, context, body});
        }));
}

// World units per canvas unit of the countdown labels.
constexpr float CountdownCanvasScale = 0.01f;

// Returned by value, yet callers may store &countdown.animator and &countdown.label: the address
// of a reference member is that of the component, not of this struct.
struct Countdown {
    engine::Animator& animator;
    engine::ui::Text& label;
};

// A number above the object on a world canvas, shown by its animator's "Count" and faded out after.
Countdown AddCountdown(engine::GameObject& object, zarvo::GameObjectContext& context, float height) {
    const std::shared_ptr<engine::Font> font = engine::Font::Default();
    engine::GameObject& canvasObject = engine::GameObject::Create("Countdown");
    canvasObject.GetTransform().SetParent(&object.GetTransform(), false);
    canvasObject.GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    // At this scale the canvas of 100 by 100 units covers 1 by 1 world unit, and the label's font
    // size of 64 comes to about 0.64 of a unit.
    canvasObject.GetTransform().SetLocalScale({CountdownCanvasScale, CountdownCanvasScale, 1.0f});
    engine::ui::EnsureRectTransform(canvasObject).SetSizeDelta({100.0f, 100.0f});
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::RenderMode::WorldSpace;
    // One above the pickups, so the number lies over the bomb's body at 20 as well as over the
    // spawner's at 10.
    canvas.sortingOrder = PickupOrder + 1;
    engine::GameObject& number = engine::GameObject::Create("Number");
    number.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(number);
    // Anchors at opposite corners with no added size make the label fill the canvas, so centred
    // text sits at the canvas's middle.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& label = number.AddComponent<engine::ui::Text>();
    label.settings.font = font;
    label.settings.fontSize = 64;
    label.settings.alignment = engine::TextAnchor::MiddleCenter;
    // A number wider than the label runs over its edges instead of wrapping onto a second line.
    label.settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    label.color.a = 0.0f;  // hidden until a count shows it
    // Bound before the controller arrives, so its curves find the binding.
    engine::Animator& animator = AddAnimator(canvasObject, context, "CountdownController");
    // "Number" is the label's object, a child of the canvas object that carries the animator; the
    // two names have to stay equal. The curve sets only the alpha, so whatever colour the label
    // has is kept through a fade.
    animator.BindFloat("Number", "alpha", [&label](float alpha) { label.color.a = alpha; });
    return {animator, label};
}

// The bomb's visual: the model the facade triggers (no pickup effects: the bomb plays none). It plays on the
// facade's animator over the facade's body.
const engine::Prefab& BombVisual() {
    // A local static, made at the first call and kept until the program ends, because each bomb
    // facade stores a pointer to it rather than a copy.
    static const engine::Prefab visual("BombVisual",
                                       [](engine::GameObject& root) { root.AddComponent<BombModel>(); });
    return visual;
}

void WireBomb(BombFacade& facade, const Made& made) {
    facade._renderer = &made.body;
    // Shared by all bombs, unlike the other pointers set here, which belong to this one bomb.
    facade.VisualTemplate = &BombVisual();
    facade._modelAnimator = &AddAnimator(made.object, made.context, "BombModelController");
    // Under the body: the side that last held the bomb, white without one.
    facade._bombHighlight =
        &AddBombHighlight(made.object.GetTransform(), {}, BombHighlightSize, PickupOrder - 1);
    // The height is in world units above the bomb's centre, since the canvas's own scale does not
    // affect its position.
    const Countdown countdown = AddCountdown(made.object, made.context, 0.8f);
    facade._countdownAnimator = &countdown.animator;
    facade._countdownText = &countdown.label;
}

// The capture point's body is tinted between these by its controller's "blue".
constexpr engine::Color EnemyPointTint{1.0f, 0.5f, 0.45f, 1.0f};
constexpr engine::Color FriendlyPointTint{0.45f, 0.7f, 1.0f, 1.0f};

void WireCapturePoint(BombCapturePointFacade& facade, const Made& made) {
    engine::Animator& animator = AddAnimator(made.object, made.context, "BombCapturePointController");
    // Bound by reference to the renderer itself, so the callback does not depend on `made`, which
    // is gone once wiring returns. A value of 0 gives the enemy tint and 1 the friendly one; 0.5
    // gives {0.725, 0.6, 0.725, 1}.
    animator.BindFloat("Body", "blue", [&body = made.body](float blue) {
        body.color = engine::Color::Lerp(EnemyPointTint, FriendlyPointTint, blue);
    });
    facade._animator = &animator;
    app::AudioSlots::AddTo(made.object, made.context)
        .Give("CapturePoint.PreExplode", facade._preExplodeAudio)
        .Give("CapturePoint.Explode", facade._explodeAudio);
}

// The cloak ring's cover: a disc of unit radius (the facade sizes it to the ring's reach) over the ring, in
// front of the pilots, that hides what is inside from a viewer outside an enemy ring and is see-through
// for the ring's own side and for a viewer inside.
constexpr int CoverSides = 48;
// Both cover materials use this hue and differ only in alpha: 0.85 for the hiding one, 0.12 for
// the see-through one.
constexpr engine::Color CoverTint{0.16f, 0.1f, 0.26f, 0.85f};
constexpr float CoverSeeThroughAlpha = 0.12f;

void WireCloakRing(CloakRingFacade& facade, const Made& made) {
    facade._renderer = &made.body;
    facade._animator = &AddAnimator(made.object, made.context, "CloakRingController");
    // A radius of 1 lets the facade use the ring's reach directly as the scale. With 48 sides the
    // corners are 7.5 degrees apart, and the middle of an edge falls only about 0.2 percent short
    // of a true circle. The white is a placeholder, replaced by the materials below.
    engine::Renderer& cover = AddShapeBody(made.object, {CoverSides, 1.0f, engine::Color::White()}, 0);
    // AddShapeBody calls its child "Body", the name the ring's sprite child already has. Renaming
    // it keeps the two apart for anything that finds children by name.
    cover.GetGameObject().SetName("Cover");
    // The sorting layer is compared before the order, so an order of 0 is enough here to put the
    // cover over the ring's body at 20.
    cover.SetSortingLayerName("Foreground");
    auto opaque = std::make_shared<engine::Material>("Unlit/Color");
    opaque->SetMainColor(CoverTint);
    // A second material copied from the first keeps the shader the same, and changing its alpha
    // leaves the hiding one as it is.
    auto seeThrough = std::make_shared<engine::Material>(*opaque);
    seeThrough->SetMainColor({CoverTint.r, CoverTint.g, CoverTint.b, CoverSeeThroughAlpha});
    // The cover starts see-through, so it hides nothing until the trigger swaps the material. This
    // has to come before the moves below, which leave both local pointers empty.
    cover.SetSharedMaterial(seeThrough);
    auto& trigger = made.object.AddComponent<RevealTrigger>();
    made.context.ListComponent(&trigger);
    trigger._meshToHide = &cover;
    trigger._opaqueMaterial = std::move(opaque);
    trigger._transparentMaterial = std::move(seeThrough);
    facade._revealTrigger = &trigger;
}

// A burst of fuel sparks as each cell comes out of the spawner.
void WireFuelCellSpawner(FuelCellSpawnerFacade& facade, const Made& made) {
    facade._renderer = &made.body;
    // A burst is 32 particles living at most 0.7 seconds. The cap of 48 leaves room for 16 more
    // while they are all alive, so raise it if cells are to come out faster than that.
    facade._emitOnSpawn = &AddEmitter(made.object, "CellBurst",
                                      {.lifetimeMin = 0.35f,
                                       .lifetimeMax = 0.7f,
                                       .speedMin = 2.0f,
                                       .speedMax = 5.0f,
                                       .sizeMin = 0.1f,
                                       .sizeMax = 0.25f,
                                       .first = FuelSpark,
                                       .second = FuelGlow,
                                       .loop = false,
                                       .duration = 0.5f,
                                       .bursts = {{0.0f, 32}},
                                       .radius = 0.2f,
                                       .gravity = 0.3f,
                                       .maxParticles = 48,
                                       .alpha = {{1.0f, 0.0f}, {0.8f, 0.5f}, {0.0f, 1.0f}},
                                       .sortingOrder = PropOrder + 2},
                                      false);
}

// Between waves the base flies to its new place: a stream of sparks follows its way there (the facade
// moves it and switches its emission) and a blast goes off where the base stood (the facade activates it).
void WireSurvivalBase(SurvivalBaseFacade& facade, const Made& made) {
    facade._animator = &AddAnimator(made.object, made.context, "SurvivalBaseController");
    app::AudioSlots::AddTo(made.object, made.context)
        .Give("SurvivalBase.Alarm", facade._alarmSound)
        .Give("SurvivalBase.Damaged", facade._damagedSound);
    // The trail's system plays from the start with its emission off, so the facade has only to
    // flip one flag. At 80 sparks a second living up to 0.9 seconds, about 72 are alive at once,
    // under the cap of 96.
    engine::ParticleSystem& trail = AddEmitter(made.object, "MovingParticles",
                                               {.lifetimeMin = 0.5f,
                                                .lifetimeMax = 0.9f,
                                                .speedMin = 0.2f,
                                                .speedMax = 0.8f,
                                                .sizeMin = 0.2f,
                                                .sizeMax = 0.45f,
                                                .first = BaseSpark,
                                                .second = BaseGlow,
                                                .rate = 80.0f,
                                                .radius = 0.3f,
                                                .maxParticles = 96,
                                                .alpha = {{0.9f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}},
                                                .sortingOrder = PropOrder + 2},
                                               true);
    trail.emissionEnabled = false;  // on only while the base is on its way
    facade._movingParticles = &trail;
    // It plays once, without looping: 48 sparks at time zero, within the cap of 64. The duration
    // of 0.8 seconds equals the longest life of a spark.
    engine::ParticleSystem& blast = AddEmitter(made.object, "SpawnBlast",
                                               {.lifetimeMin = 0.4f,
                                                .lifetimeMax = 0.8f,
                                                .speedMin = 3.0f,
                                                .speedMax = 7.0f,
                                                .sizeMin = 0.2f,
                                                .sizeMax = 0.5f,
                                                .first = BaseSpark,
                                                .second = BaseGlow,
                                                .loop = false,
                                                .duration = 0.8f,
                                                .bursts = {{0.0f, 48}},
                                                .radius = 0.4f,
                                                .maxParticles = 64,
                                                .alpha = {{1.0f, 0.0f}, {0.7f, 0.4f}, {0.0f, 1.0f}},
                                                .sortingOrder = PropOrder + 3},
                                               true);
    // With playOnAwake set, activating the object is what sets the blast off; left active, it
    // would go off when the base itself appears.
    blast.GetGameObject().SetActive(false);
    facade._spawnBlastParticles = &blast;
}

// All pickups share one recipe and differ only in template name and sprite.
void RegisterPickup(std::string_view name, const char* sprite) {
    Register<PickupFacade>(name, sprite, PickupOrder);
}

// A subset of Names, also kept by hand: a new pickup needs an entry here, one in Names and a
// RegisterPickup call.
constexpr std::array<std::string_view, 9> PickupNames = {
    "HealthPickup",       "PerkChargePickup", "FuelCellPickup", "ShieldPickup",      "DoubleDamagePickup",
    "InvisibilityPickup", "WeaponPickup",     "UpgradePickup",  "WaveContinuePickup"};

// Both texts have to be literals: PreviewNames keeps views of the names, and the recipes keep the
// sprite pointers.
struct PreviewLook {
    std::string_view name;
    const char* sprite;
};

// The one table for previews: the registrations and PreviewNames both come from it, so a new row
// needs only the size raised. The kinds are spelled out because they do not always follow the
// template name: "ShieldPickup" goes with "ScheduledPickup_Shields".
constexpr std::array<PreviewLook, 9> PreviewLooks = {{
    {"ScheduledPickup_Health", "PickupPreview_Health"},
    {"ScheduledPickup_Shields", "PickupPreview_Shields"},
    {"ScheduledPickup_DoubleDamage", "PickupPreview_DoubleDamage"},
    {"ScheduledPickup_Invisibility", "PickupPreview_Invisibility"},
    {"ScheduledPickup_PerkCharge", "PickupPreview_PerkCharge"},
    {"ScheduledPickup_FuelCell", "PickupPreview_FuelCell"},
    {"ScheduledPickup_Weapon", "PickupPreview_Weapon"},
    {"ScheduledPickup_Upgrade", "PickupPreview_Upgrade"},
    {"ScheduledPickup_WaveContinue", "PickupPreview_WaveContinue"},
}};

// A span needs the names side by side in memory, which they are not inside PreviewLooks, so they
// are copied out at compile time. Size and order follow the table.
constexpr std::array<std::string_view, PreviewLooks.size()> PreviewNames = [] {
    std::array<std::string_view, PreviewLooks.size()> names{};
    for (std::size_t i = 0; i < PreviewLooks.size(); ++i) names[i] = PreviewLooks[i].name;
    return names;
}();

// The preview is wired and initialised by its pool, so only its body is listed with the context.
void RegisterPreview(const PreviewLook& look) {
    // The key is the bare name, without the templates folder: "ScheduledPickup_Health" is found as
    // it stands, and a path from TemplatePath would not match it.
    engine::Resources::RegisterPrefab(
        std::string(look.name),
        engine::Prefab(std::string(look.name), [sprite = look.sprite](engine::GameObject& object) {
            auto& context = object.AddComponent<zarvo::GameObjectContext>();
            auto& preview = object.AddComponent<ScheduledPickupObject>();
            preview._previewRenderer = &AddSpriteBody(object, context, sprite, PickupOrder);
        }));
}

}  // namespace

// The folder constant already ends in a slash, so "Jumper" gives "Templates/Jumper". The name is
// not checked against the registered ones, and an empty name gives the folder alone.
std::string TemplatePath(std::string_view entityTemplateName) {
    std::string path(TemplatesFolder);
    path += entityTemplateName;
    return path;
}

// The spans returned here and below view constant arrays that last for the whole program, so
// callers may keep them.
std::span<const std::string_view> WorldTemplateNames() {
    return Names;
}

std::span<const std::string_view> PickupTemplateNames() {
    return PickupNames;
}

std::span<const std::string_view> PickupPreviewTemplateNames() {
    return PreviewNames;
}

// This only stores recipes; no world object is made here. It has to run before anything looks up
// one of these paths. Each template has a key of its own, so the order of the calls does not
// matter.
void RegisterWorldTemplates() {
    Register<PortalFacade>("Portal", "Portal", PropOrder, [](PortalFacade& f, const Made& m) {
        f._animator = &AddAnimator(m.object, m.context, "PortalController");
        app::AudioSlots::AddTo(m.object, m.context)
            .Give("Portal.Enter", f._portalEnterAudioEvent)
            .Give("Portal.Exit", f._portalExitAudioEvent);
    });
    Register<JumperFacade>("Jumper", "Jumper", PropOrder, [](JumperFacade& f, const Made& m) {
        f._animator = &AddAnimator(m.object, m.context, "JumperController");
        app::AudioSlots::AddTo(m.object, m.context).Give("Jumper.Hit", f._jumperAudioEvent);
    });
    RegisterPickup("HealthPickup", "Pickup_Health");
    RegisterPickup("PerkChargePickup", "Pickup_PerkCharge");
    RegisterPickup("FuelCellPickup", "Pickup_FuelCell");
    // Template and sprite names are separate vocabularies, here "Shield" against "Shields", so
    // neither can be worked out from the other.
    RegisterPickup("ShieldPickup", "Pickup_Shields");
    RegisterPickup("DoubleDamagePickup", "Pickup_DoubleDamage");
    RegisterPickup("InvisibilityPickup", "Pickup_Invisibility");
    RegisterPickup("WeaponPickup", "Pickup_Weapon");
    RegisterPickup("UpgradePickup", "Pickup_Upgrade");
    RegisterPickup("WaveContinuePickup", "Pickup_WaveContinue");
    for (const PreviewLook& look : PreviewLooks) RegisterPreview(look);
    Register<FuelCellSpawnerFacade>("FuelCellSpawner", "FuelSpawner", PropOrder, WireFuelCellSpawner);
    Register<BombFacade>("Bomb", "Bomb", PickupOrder, WireBomb);
    Register<BombCapturePointFacade>("BombCapturePoint", "CapturePoint", PropOrder, WireCapturePoint);
    Register<SurvivalBaseFacade>("SurvivalBase", "SurvivalBase", PropOrder, WireSurvivalBase);
    Register<CloakRingFacade>("CloakRing", "CloakRing", PickupOrder, WireCloakRing);
    // The atlas has no spawner drawing: a flat hexagon in the bomb's dark ink.
    const std::string spawner = TemplatePath("BombSpawner");
    // Written out in full because Register always adds a sprite body and hands the wire function
    // its SpriteRenderer, which a flat shape does not have.
    engine::Resources::RegisterPrefab(
        spawner, engine::Prefab("BombSpawner", [](engine::GameObject& object) {
            auto& context = object.AddComponent<zarvo::GameObjectContext>();
            auto& facade = object.AddComponent<BombSpawnerFacade>();
            context.ListComponent(&facade);
            // A radius of 0.45 makes the hexagon 0.9 units from corner to corner. The shape asks
            // for no atlas, so nothing is listed with the context for it.
            AddShapeBody(object, {6, 0.45f, {0.16f, 0.18f, 0.24f, 1.0f}}, PropOrder);
            // The spawner carries two animators with a controller each: this one on the object
            // itself, and the countdown's on its canvas child.
            facade._animator = &AddAnimator(object, context, "BombSpawnerController");
            const Countdown countdown = AddCountdown(object, context, 0.9f);
            facade._countdownAnimator = &countdown.animator;
            facade._countdownText = &countdown.label;
            app::AudioSlots::AddTo(object, context)
                .Give("BombSpawner.Ball5Seconds", facade._ball5SecondsAudio)
                .Give("BombSpawner.Ball4Seconds", facade._ball4SecondsAudio)
                .Give("BombSpawner.Ball3Seconds", facade._ball3SecondsAudio)
                .Give("BombSpawner.Ball2Seconds", facade._ball2SecondsAudio)
                .Give("BombSpawner.Ball1Seconds", facade._ball1SecondsAudio)
                .Give("BombSpawner.BallPrespawn", facade._ballPrespawnAudio);
        }));
}

engine::GameObject& AddWorldEffects(engine::Scene& scene, zarvo::SceneContext& context) {
    // Created directly in the given scene because it has no parent to place it there. Every call
    // makes a new object, so call this once per scene.
    engine::GameObject& object = engine::GameObject::Create(WorldEffectsName, scene);
    auto& explosion = object.AddComponent<BombExplosionController>();
    explosion._explosionName = BombExplosionEffect;
    context.ListComponent(&explosion);
    auto& airstrike = object.AddComponent<AirstrikeSounds>();
    app::AudioSlots::AddTo(object, context)
        .Give("Airstrike.Inbound", airstrike._airstrikeInboundVO)
        .Give("Airstrike.FriendlyInbound", airstrike._friendlyAirstrikeInboundVO)
        .Give("Airstrike.EnemyInbound", airstrike._enemyAirstrikeInboundVO);
    // Listed only after its voices are given, as the explosion is after its effect name, so the
    // scene's context gets both components fully set up.
    context.ListComponent(&airstrike);
    return object;
}

}  // namespace skyrend::presentation
