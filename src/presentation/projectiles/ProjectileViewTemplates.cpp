/*
 * Turns the weapon rows of the static data into prefabs for shots in flight. Names run one way: a
 * row name loses everything up to its last dot, gains the view prefix, and is later stripped of
 * that prefix again to pick the sprite and any extra pieces. Registration loads the data once,
 * builds the sorted name list and hands a recipe to the resources for each name. Nothing is kept
 * here between calls, so each public query loads the data anew.
 */
#include "presentation/projectiles/ProjectileViewTemplates.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "effects/EmitterLook.h"
#include "effects/GamePhysics.h"
#include "effects/JetpackDeath.h"
#include "effects/RibbonTrail.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "game/entities/PawnEntity.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/world/WorldObjects.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

constexpr const char* StaticDataPath = "StaticData/StaticData";
// The shots whose views carry detachable pieces.
constexpr std::string_view GooFragmentShot = "GooFragment";
constexpr std::string_view VenomShot = "Venom";
// Shots draw over the pilots and world objects.
constexpr int BodyOrder = 40;

// Cuts at the last dot: "A.B.Venom" gives "Venom", a name without a dot comes back whole, and one
// that ends in a dot gives an empty string.
std::string AfterDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string ViewName(const std::string& rowName) {
    return std::string(ProjectileViewPrefix) + AfterDot(rowName);
}

// The rows of `table` whose name is a string (and, with `type0Only`, whose weapon type is 0).
void CollectNames(const nlohmann::json& data, const char* table, bool type0Only,
                  std::vector<std::string>& out) {
    // A missing table, or one that is not an array, adds nothing. Names are appended as found,
    // repeats included; ViewNames removes those later.
    const auto rows = data.find(table);
    if (rows == data.end() || !rows->is_array()) return;
    for (const nlohmann::json& row : *rows) {
        if (!row.is_object()) continue;
        const auto name = row.find("name");
        if (name == row.end() || !name->is_string()) continue;
        // A row without the key reads as -1 and so is skipped, rather than being taken for type 0.
        if (type0Only && row.value("weapon_type_id", -1) != 0) continue;
        out.push_back(ViewName(name->get<std::string>()));
    }
}

// The pieces some shots carry, which stay behind in the world when the shot explodes: the goo fragment's
// dripping goo and the venom shot's ribbon.
void AddDetachablePieces(const std::string& name, engine::GameObject& object, ProjectileFacade& facade) {
    // The name must match exactly, without the view prefix. Other shots leave here before any
    // child object is made.
    if (name != GooFragmentShot && name != VenomShot) return;
    engine::GameObject& pieceObject = engine::GameObject::Create(name == VenomShot ? "Venom" : "Goo");
    pieceObject.GetTransform().SetParent(&object.GetTransform(), false);
    DetachableBase* piece = nullptr;
    if (name == GooFragmentShot) {
        auto& goo = pieceObject.AddComponent<engine::ParticleSystem>();
        // At 30 particles a second living at most 0.9 s, about 27 are alive at once, well under
        // the cap of 48. The order of 39 puts the goo just behind the body at 40.
        effects::ApplyLook(goo, {.lifetimeMin = 0.5f,
                                 .lifetimeMax = 0.9f,
                                 .speedMin = 0.2f,
                                 .speedMax = 0.6f,
                                 .sizeMin = 0.06f,
                                 .sizeMax = 0.14f,
                                 .first = engine::Color{0.55f, 0.85f, 0.2f, 1.0f},
                                 .second = engine::Color{0.3f, 0.6f, 0.1f, 1.0f},
                                 .rate = 30.0f,
                                 .gravity = 1.5f,
                                 .maxParticles = 48,
                                 .alpha = {{1.0f, 0.0f}, {0.0f, 1.0f}},
                                 .sortingOrder = BodyOrder - 1});
        auto& fragment = pieceObject.AddComponent<DetachableGooFragment>();
        fragment._particleSystem = &goo;
        piece = &fragment;
    } else {
        auto& ribbon = pieceObject.AddComponent<RibbonTrail>();
        ribbon.lifespan = 0.6f;
        ribbon.startWidth = 0.1f;
        ribbon.endWidth = 0.3f;
        auto& venom = pieceObject.AddComponent<DetachableVenomProjectile>();
        venom._ribbonTrail = &ribbon;
        piece = &venom;
    }
    // The early return lets only the two known names through and each branch sets the piece, so
    // the pointer is not null here. A further shot name needs both its own branch and a place in
    // that first test.
    object.AddComponent<ProjectilePieces>().Bind(facade, {piece});
}

// A pilot flung by a jetpack death trails its jet as a ribbon. When the flight ends the ribbon is put out of
// the way, and the pooled view brings it back cleared for its next flight, so it never streaks from one
// flight's end to the next one's start.
void AddJetTrail(engine::GameObject& object, ProjectileFacade& facade) {
    // Two levels are built: the detachable piece on the outer object and the ribbon it points to
    // on a child, unlike the venom shot, where both share one object.
    engine::GameObject& pieceObject = engine::GameObject::Create("JetTrail");
    pieceObject.GetTransform().SetParent(&object.GetTransform(), false);
    engine::GameObject& ribbonObject = engine::GameObject::Create("Ribbon");
    ribbonObject.GetTransform().SetParent(&pieceObject.GetTransform(), false);
    auto& ribbon = ribbonObject.AddComponent<RibbonTrail>();
    ribbon.lifespan = 0.8f;
    ribbon.startWidth = 0.15f;
    ribbon.endWidth = 0.5f;
    ribbon.teamColor = engine::Color{0.85f, 0.85f, 0.9f, 0.8f};
    auto& piece = pieceObject.AddComponent<DetachableRibbonTrail>();
    piece._ribbonTrail = &ribbon;
    object.AddComponent<ProjectilePieces>().Bind(facade, {&piece});
}

}  // namespace

engine::Prefab ProjectileViewRecipe(const std::string& view, bool carriesPilot) {
    // The prefix is 15 characters, so "ProjectileView_Venom" leaves "Venom". substr throws when
    // its start lies past the end, so the minimum makes a shorter name give an empty shot instead.
    // The prefix itself is not checked.
    const std::string shot = view.substr(std::min(view.size(), ProjectileViewPrefix.size()));
    const std::string sprite = "Projectile_" + shot;
    // The strings are captured by value because the callback outlives this function and its
    // locals.
    return engine::Prefab(view, [shot, sprite, carriesPilot](engine::GameObject& object) {
        auto& body = object.AddComponent<engine::SpriteRenderer>();
        body.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
        body.SetSortingOrder(BodyOrder);
        auto& loader = object.AddComponent<SpriteBody>();
        loader._atlas = ProjectileAtlas;
        loader._sprite = sprite;
        loader._renderer = &body;

        engine::GameObject& trailObject = engine::GameObject::Create("Trail");
        trailObject.GetTransform().SetParent(&object.GetTransform(), false);
        auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
        trail.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
        trail.time = 0.2f;
        trail.startWidth = 0.12f;
        trail.endWidth = 0.0f;
        trail.minVertexDistance = 0.05f;

        // The facade comes after the body, sprite loader and trail since it stores pointers to
        // them, and before the pieces, which are bound to it.
        auto& facade = object.AddComponent<ProjectileFacade>();
        facade._projectileRenderer = &body;
        facade._trailRenderer = {&trail};
        facade._scaleTrail = true;
        facade._bodySprite = &loader;
        AddDetachablePieces(shot, object, facade);

        if (!carriesPilot) return;
        auto& jetpackDeath = object.AddComponent<effects::JetpackDeath>();
        // Without a physics world the JetpackDeath component is still added, just with no anchor
        // made here.
        if (engine::PhysicsWorld* world = effects::GamePhysics()) jetpackDeath.MakeAnchor(*world);
        AddJetTrail(object, facade);
    });
}

namespace {

// Finds the row by weapon id, not by name. The first row with that id settles the result: if its
// name is missing or not a string, the answer is empty and later rows are not tried.
std::string JetpackDeathView(const nlohmann::json& data) {
    const auto rows = data.find("weapons");
    if (rows == data.end() || !rows->is_array()) return {};
    for (const nlohmann::json& row : *rows) {
        if (!row.is_object()) continue;
        const auto id = row.find("id");
        // The integer test comes before the comparison because the JSON library would also call
        // 7.0 equal to 7.
        if (id == row.end() || !id->is_number_integer() || *id != game::PawnEntity::JetpackDeathWeaponId)
            continue;
        const auto name = row.find("name");
        return name != row.end() && name->is_string() ? ViewName(name->get<std::string>()) : std::string();
    }
    return {};
}

std::vector<std::string> ViewNames(const nlohmann::json& data) {
    std::vector<std::string> names;
    CollectNames(data, "weapontypes", false, names);
    CollectNames(data, "weapons", true, names);
    // unique drops only neighbouring duplicates, so the sort must come first. Rows "A.Venom" and
    // "B.Venom" both become "ProjectileView_Venom", and one is kept.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<nlohmann::json> StaticData() {
    std::optional<nlohmann::json> data = engine::Resources::LoadJson(StaticDataPath);
    // A document whose root is not an object counts as no data, so callers have a single failure
    // to test for.
    if (!data || !data->is_object()) return std::nullopt;
    return data;
}

}  // namespace

std::string JetpackDeathViewName() {
    const std::optional<nlohmann::json> data = StaticData();
    return data ? JetpackDeathView(*data) : std::string();
}

std::vector<std::string> ProjectileViewNames() {
    const std::optional<nlohmann::json> data = StaticData();
    return data ? ViewNames(*data) : std::vector<std::string>();
}

void RegisterProjectileTemplates() {
    const std::optional<nlohmann::json> data = StaticData();
    if (!data) return;
    // Taken from the same loaded data as the names, which spares a second load. When it is empty
    // it matches no view, since each name starts with the prefix, and no recipe carries a pilot.
    // It only marks a name from the list and never adds one.
    const std::string jetpackDeath = JetpackDeathView(*data);
    for (const std::string& view : ViewNames(*data))
        engine::Resources::RegisterPrefab(view, ProjectileViewRecipe(view, view == jetpackDeath));
}

}  // namespace skyrend::presentation
