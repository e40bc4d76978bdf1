#include "presentation/world/WorldTemplates.h"

#include <array>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/GameObjectContext.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PortalEntity.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectivesFacades.h"
#include "presentation/world/PickupFacade.h"
#include "presentation/world/PickupFuelCellSpawner.h"
#include "presentation/world/PortalJumperFacades.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "presentation/world/WorldObjects.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

// Above the arena's platforms (which sit at 0 and below), under the pilots and their shots.
constexpr int PropOrder = 10;
constexpr int PickupOrder = 20;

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
    engine::GameObject& body = engine::GameObject::Create("Body");
    body.GetTransform().SetParent(&object.GetTransform(), false);
    auto& renderer = body.AddComponent<engine::SpriteRenderer>();
    renderer.SetSortingOrder(order);
    auto& loader = body.AddComponent<SpriteBody>();
    loader._atlas = WorldAtlas;
    loader._sprite = sprite;
    loader._renderer = &renderer;
    context.ListComponent(&loader);
    return renderer;
}

// A template of facade F with a sprite body; `wire` hands the body's renderer to the facade.
template <class F>
void Register(std::string_view name, const char* sprite, int order,
              void (*wire)(F&, engine::Renderer&) = nullptr) {
    const std::string path = TemplatePath(name);
    engine::Resources::RegisterPrefab(
        path, engine::Prefab(std::string(name), [sprite, order, wire](engine::GameObject& object) {
            auto& context = object.AddComponent<zarvo::GameObjectContext>();
            auto& facade = object.AddComponent<F>();
            context.ListComponent(&facade);
            engine::SpriteRenderer& body = AddSpriteBody(object, context, sprite, order);
            if (wire != nullptr) wire(facade, body);
        }));
}

void RegisterPickup(std::string_view name, const char* sprite) {
    Register<PickupFacade>(name, sprite, PickupOrder);
}

}  // namespace

std::string TemplatePath(std::string_view entityTemplateName) {
    std::string path(TemplatesFolder);
    path += entityTemplateName;
    return path;
}

std::span<const std::string_view> WorldTemplateNames() {
    return Names;
}

void RegisterWorldTemplates() {
    Register<PortalFacade>("Portal", "Portal", PropOrder);
    Register<JumperFacade>("Jumper", "Jumper", PropOrder);
    RegisterPickup("HealthPickup", "Pickup_Health");
    RegisterPickup("PerkChargePickup", "Pickup_PerkCharge");
    RegisterPickup("FuelCellPickup", "Pickup_FuelCell");
    RegisterPickup("ShieldPickup", "Pickup_Shields");
    RegisterPickup("DoubleDamagePickup", "Pickup_DoubleDamage");
    RegisterPickup("InvisibilityPickup", "Pickup_Invisibility");
    RegisterPickup("WeaponPickup", "Pickup_Weapon");
    RegisterPickup("UpgradePickup", "Pickup_Upgrade");
    RegisterPickup("WaveContinuePickup", "Pickup_WaveContinue");
    Register<FuelCellSpawnerFacade>("FuelCellSpawner", "FuelSpawner", PropOrder,
                                    [](FuelCellSpawnerFacade& f, engine::Renderer& r) { f._renderer = &r; });
    Register<BombFacade>("Bomb", "Bomb", PickupOrder,
                         [](BombFacade& f, engine::Renderer& r) { f._renderer = &r; });
    Register<BombCapturePointFacade>("BombCapturePoint", "CapturePoint", PropOrder);
    Register<SurvivalBaseFacade>("SurvivalBase", "SurvivalBase", PropOrder);
    Register<CloakRingFacade>("CloakRing", "CloakRing", PickupOrder,
                              [](CloakRingFacade& f, engine::Renderer& r) { f._renderer = &r; });
    // The atlas has no spawner drawing: a flat hexagon in the bomb's dark ink.
    const std::string spawner = TemplatePath("BombSpawner");
    engine::Resources::RegisterPrefab(
        spawner, engine::Prefab("BombSpawner", [](engine::GameObject& object) {
            auto& context = object.AddComponent<zarvo::GameObjectContext>();
            context.ListComponent(&object.AddComponent<BombSpawnerFacade>());
            AddShapeBody(object, {6, 0.45f, {0.16f, 0.18f, 0.24f, 1.0f}}, PropOrder);
        }));
}

}  // namespace skyrend::presentation
