/*
 * Turns the weapon tables of the static data into prefab recipes, one per projectile view, and
 * registers them with the engine's resources. Names come from the rows of two tables, get the view
 * prefix, and are sorted and stripped of duplicates; each then gets a recipe that builds body
 * sprite, trail and facade in code. The public functions that read the tables load them through
 * StaticData, and without usable data they give empty results or register nothing.
 */
#include "presentation/projectiles/ProjectileTemplates.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "effects/GamePhysics.h"
#include "effects/JetpackDeath.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "game/entities/PawnEntity.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

constexpr const char* StaticDataPath = "StaticData/StaticData";
// Shots draw over the pilots and world objects.
constexpr int BodyOrder = 40;

// Keeps what follows the last dot: "a.b.Rocket" gives "Rocket", and a name without a dot is
// returned whole.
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
    const auto rows = data.find(table);
    if (rows == data.end() || !rows->is_array()) return;
    for (const nlohmann::json& row : *rows) {
        if (!row.is_object()) continue;
        const auto name = row.find("name");
        if (name == row.end() || !name->is_string()) continue;
        // A row without a weapon type reads as -1 and is skipped like any other type that is not
        // 0.
        if (type0Only && row.value("weapon_type_id", -1) != 0) continue;
        out.push_back(ViewName(name->get<std::string>()));
    }
}

}  // namespace

engine::Prefab ProjectileViewRecipe(const std::string& view, bool carriesPilot) {
    // The prefix is cut off by length, without checking that the view starts with it. The min
    // keeps substr from throwing when the view is shorter than the prefix.
    const std::string sprite =
        "Projectile_" + view.substr(std::min(view.size(), ProjectileViewPrefix.size()));
    return engine::Prefab(view, [sprite, carriesPilot](engine::GameObject& object) {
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

        // Added after the body, loader and trail because it takes plain pointers to them; they
        // belong to the same object tree as the facade.
        auto& facade = object.AddComponent<ProjectileFacade>();
        facade._projectileRenderer = &body;
        facade._trailRenderer = {&trail};
        facade._scaleTrail = true;
        facade._bodySprite = &loader;

        if (!carriesPilot) return;
        auto& jetpackDeath = object.AddComponent<effects::JetpackDeath>();
        // Without a physics world at the time the object is built, the component is still added
        // but gets no anchor.
        if (engine::PhysicsWorld* world = effects::GamePhysics()) jetpackDeath.MakeAnchor(*world);
    });
}

namespace {

std::string JetpackDeathView(const nlohmann::json& data) {
    const auto rows = data.find("weapons");
    if (rows == data.end() || !rows->is_array()) return {};
    for (const nlohmann::json& row : *rows) {
        if (!row.is_object()) continue;
        const auto id = row.find("id");
        if (id == row.end() || !id->is_number_integer() || *id != game::PawnEntity::JetpackDeathWeaponId)
            continue;
        const auto name = row.find("name");
        // The first row with the id decides: if its name is missing or not a string the result is
        // empty, and later rows are not tried.
        return name != row.end() && name->is_string() ? ViewName(name->get<std::string>()) : std::string();
    }
    return {};
}

std::vector<std::string> ViewNames(const nlohmann::json& data) {
    std::vector<std::string> names;
    CollectNames(data, "weapontypes", false, names);
    CollectNames(data, "weapons", true, names);
    // Different rows can end in the same view, as "a.Rocket" and "b.Rocket" do. Sorting must come
    // first, since unique only drops equal neighbours.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<nlohmann::json> StaticData() {
    std::optional<nlohmann::json> data = engine::Resources::LoadJson(StaticDataPath);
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
    // Both name lookups share the data loaded above. This name only marks which view carries the
    // pilot; it registers nothing itself, so the view must also be among ViewNames to get a
    // recipe.
    const std::string jetpackDeath = JetpackDeathView(*data);
    for (const std::string& view : ViewNames(*data))
        engine::Resources::RegisterPrefab(view, ProjectileViewRecipe(view, view == jetpackDeath));
}

}  // namespace skyrend::presentation
