/*
 * Wires recording doubles into one services object and hands it to the pools it makes, so a test
 * can drive views from outside and read back what they did. The fixture and the services point to
 * the same signals: a test fires `postTick` or subscribes to `destroyed` on its own member and
 * reaches the views through it. Loads, decals and scene changes likewise wait for the test to act.
 * The global logger is swapped for the life of the fixture and put back at its end.
 */
#pragma once
// A projectile world for the facade and pool tests: the headless engine on a fake clock, the recording log
// as the global logger, the fake visual data catalogue (its projectile loads answer when told), recording
// sounds and effects, and projectile entities standing alone (no match core).

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Prefab.h"
#include "foundation/logging/GlobalLogger.h"
#include "game/entities/ProjectileEntity.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/GameSignals.h"
#include "presentation/projectiles/ProjectilePool.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingLog.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {

using skyrend::test::RecordingSounds;

// Both lists grow together, so `at[i]` is where `played[i]` was played. Clearing only one of them
// breaks that match.
class RecordingEffects final : public IProjectileEffects {
public:
    std::vector<std::string> played;
    std::vector<engine::Vector3> at;

    // The rotation and the two flags are not recorded. The record is read without a null check, so
    // a caller with no effect to play must not call this.
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 position,
              engine::Quaternion, bool, bool) override {
        played.push_back(record->Name());
        at.push_back(position);
    }
};

class FakeSceneLoader final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    // Nothing is loaded and IsLoading stays false, so a test gets the event alone, with an empty
    // first argument and `scene` as the second.
    void Change(const std::string& scene) { _changed.Raise(std::string{}, scene); }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

// A projectile record with a moving sound and one named effect per kind.
inline nlohmann::json RecordFields() {
    // The names are all different, so a name in the recorded effects tells which field was chosen:
    // "midair" comes from `_explosion` and "collision" from `_collisionExplosion`.
    return {{"_movingAudio", {{"_name", "whoosh"}}},
            {"_explosion", {{"name", "midair"}}},
            {"_bounce", {{"name", "bounce"}}},
            {"_collisionExplosion", {{"name", "collision"}}},
            {"_decal", {{"name", "decal"}}},
            {"_stuckEffect", {{"name", "stuck"}}},
            {"_stuckEffectLocalPlayer", {{"name", "stuck-local"}}}};
}
inline std::shared_ptr<app::ProjectileVisualData> MakeRecord() {
    // Goes through the JSON conversion and makes a new object on each call, so changing one
    // weapon's record leaves the others alone.
    return std::make_shared<app::ProjectileVisualData>(RecordFields().get<app::ProjectileVisualData>());
}

class ProjectileWorld : public TrailFixture {
public:
    // The old logger is read in the initialiser list, before the body replaces it. Reading it
    // later would save the test's own log.
    ProjectileWorld() : _previousLogger(zarvo::GlobalLogger::Get()) {
        zarvo::GlobalLogger::Set(log.get());
        // These are the very objects the fixture holds, not copies. PawnStuckChanged and
        // LocalPlayer are not set here, so a test that needs them adds them itself.
        services->Sounds = sounds;
        services->Effects = effects;
        services->ProjectileDestroyed = destroyed;
        services->PostGameTick = postTick;
        services->PortalEnter = portalEnter;
        services->PortalExit = portalExit;
        // Captures a plain pointer, so the services do not keep the catalogue alive. The `visuals`
        // member must not be replaced while they are in use.
        services->GetProjectile = [visuals = visuals.get()](int id) { return visuals->GetProjectile(id); };
        // Read on each call, so a test may switch decals between two shots.
        services->ShowDecals = [this] { return showDecals; };
    }
    // Runs after the derived fixture's destructor, so views destroyed there still write to the
    // test's log, and before the members go, so the global pointer is never left on a dead log.
    ~ProjectileWorld() { zarvo::GlobalLogger::Set(_previousLogger); }
    ProjectileWorld(const ProjectileWorld&) = delete;
    ProjectileWorld& operator=(const ProjectileWorld&) = delete;

    // A projectile body drawn with `bodyShader` and one trail drawn with `trailShader`.
    static engine::Prefab ShotPrefab(std::string bodyShader, std::string trailShader) {
        // Runs for each instance made. The shader names are captured by value because the prefab
        // outlives the arguments of this call.
        return engine::Prefab("Shot", [bodyShader, trailShader](engine::GameObject& object) {
            auto& body = object.AddComponent<engine::SpriteRenderer>();
            body.SetSharedMaterial(std::make_shared<engine::Material>(bodyShader));
            engine::GameObject& trailObject = engine::GameObject::Create("Trail");
            trailObject.GetTransform().SetParent(&object.GetTransform(), false);
            auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
            trail.SetSharedMaterial(std::make_shared<engine::Material>(trailShader));
            auto& facade = object.AddComponent<ProjectileFacade>();
            // The facade's references are filled in by hand, with pointers to components of this
            // same instance, so copies of the prefab never share a renderer.
            facade._projectileRenderer = &body;
            facade._trailRenderer = {&trail};
            facade._scaleTrail = true;
        });
    }

    std::unique_ptr<ProjectilePool> MakePool() {
        // Pools from one fixture share the depot, the catalogue and the services, so a single tick
        // serves the views of each.
        return std::make_unique<ProjectilePool>(log, depot, visuals, loadoutChanged, sceneLoader, services);
    }

    // Weapons with a presentation record.
    void KnownWeapons(std::initializer_list<int> ids) {
        for (int id : ids) visuals->Add(visuals->Weapons, id);
    }
    // Special weapons (no weapon type) whose records have a projectile.
    void Specials(std::initializer_list<int> ids) {
        for (int id : ids) visuals->Add(visuals->Weapons, id, {{"_projectile", RecordFields()}});
        // The records add up over several calls but this list is replaced, so the ids of the last
        // call are the only special ones.
        visuals->SpecialWeapons = ids;
    }
    int RequestsFor(int weaponId) const { return visuals->LoadsOf("Projectile " + std::to_string(weaponId)); }
    // The weapons whose projectile was given back, in order.
    std::vector<int> Released() const {
        std::vector<int> ids;
        for (const std::string& line : visuals->CallsStarting("release Projectile "))
            ids.push_back(std::stoi(line.substr(std::string("release Projectile ").size())));
        return ids;
    }

    // A projectile of weapon `visualId` at `position` flying at `velocity`.
    std::unique_ptr<game::ProjectileEntity> Projectile(int visualId, game::Vector2D position = {},
                                                       game::Vector2D velocity = {10.0f, 0.0f}) {
        // The entity has no owner or network id. Tests that need either set it before the entity
        // reaches a view.
        auto entity = std::make_unique<game::ProjectileEntity>();
        entity->VisualID = visualId;
        entity->SetPosition(position);
        entity->SetVelocity(velocity);
        return entity;
    }

    int Errors(std::string_view text) const {
        int count = 0;
        // Counts entries of any level, each at most once. The match is on part of the text, so
        // "WeaponID: 1" would also count a line about weapon 10.
        for (const auto& entry : log->Entries()) count += entry.Text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<skyrend::test::FakeVisualData> visuals =
        std::make_shared<skyrend::test::FakeVisualData>();
    std::shared_ptr<ProjectileDepot> depot = std::make_shared<ProjectileDepot>();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
    std::shared_ptr<online::ProjectileDestroyedSignal> destroyed =
        std::make_shared<online::ProjectileDestroyedSignal>();
    std::shared_ptr<online::PostGameTickSignal> postTick = std::make_shared<online::PostGameTickSignal>();
    std::shared_ptr<online::PortalEnterSignal> portalEnter = std::make_shared<online::PortalEnterSignal>();
    std::shared_ptr<online::PortalExitSignal> portalExit = std::make_shared<online::PortalExitSignal>();
    std::shared_ptr<online::LoadoutChangedSignal> loadoutChanged =
        std::make_shared<online::LoadoutChangedSignal>();
    std::shared_ptr<FakeSceneLoader> sceneLoader = std::make_shared<FakeSceneLoader>();
    std::shared_ptr<ProjectileFacadeServices> services = std::make_shared<ProjectileFacadeServices>();
    bool showDecals = true;

private:
    // Not owned, only kept to be put back.
    zarvo::IZarvoLog* _previousLogger;
};

}  // namespace skyrend::presentation::test
