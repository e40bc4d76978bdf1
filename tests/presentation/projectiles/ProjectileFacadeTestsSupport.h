#pragma once
// A projectile world for the facade and pool tests: the headless engine on a fake clock, the recording log
// as the global logger, scripted projectile assets that answer when told, recording sounds and effects,
// and projectile entities standing alone (no match core).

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
#include "support/RecordingLog.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {

class ScriptedProjectileAssets final : public IProjectileAssets {
public:
    struct Request {
        int weaponId;
        Loaded onLoaded;
        Failed onFailed;
    };

    std::vector<Request> requests;
    std::vector<int> released;
    std::vector<int> knownWeapons;
    std::vector<int> specials;
    std::map<int, std::shared_ptr<app::ProjectileVisualData>> records;

    void LoadProjectile(int weaponId, Loaded onLoaded, Failed onFailed) override {
        requests.push_back({weaponId, std::move(onLoaded), std::move(onFailed)});
    }
    void ReleaseProjectile(int weaponId) override { released.push_back(weaponId); }
    bool HasWeapon(int weaponId) const override {
        return std::find(knownWeapons.begin(), knownWeapons.end(), weaponId) != knownWeapons.end();
    }
    std::vector<int> SpecialWeaponProjectiles() const override { return specials; }
    const app::ProjectileVisualData* GetProjectile(int weaponId) const override {
        auto found = records.find(weaponId);
        return found == records.end() ? nullptr : found->second.get();
    }

    int RequestsFor(int weaponId) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [weaponId](const Request& r) {
            return r.weaponId == weaponId;
        }));
    }
    // Answers request `index` with `asset` (which may be none) or with a failure.
    void Complete(std::size_t index, const engine::Prefab* asset) {
        requests.at(index).onLoaded(requests.at(index).weaponId, asset);
    }
    void Fail(std::size_t index) { requests.at(index).onFailed(requests.at(index).weaponId); }
};

using skyrend::test::RecordingSounds;

class RecordingEffects final : public IProjectileEffects {
public:
    std::vector<std::string> played;
    std::vector<engine::Vector3> at;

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
    void Change(const std::string& scene) { _changed.Raise(std::string{}, scene); }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

// A projectile record with a moving sound and one named effect per kind.
inline std::shared_ptr<app::ProjectileVisualData> MakeRecord() {
    nlohmann::json j = {{"_movingAudio", {{"_name", "whoosh"}}},
                        {"_explosion", {{"name", "midair"}}},
                        {"_bounce", {{"name", "bounce"}}},
                        {"_collisionExplosion", {{"name", "collision"}}},
                        {"_decal", {{"name", "decal"}}},
                        {"_stuckEffect", {{"name", "stuck"}}},
                        {"_stuckEffectLocalPlayer", {{"name", "stuck-local"}}}};
    return std::make_shared<app::ProjectileVisualData>(j.get<app::ProjectileVisualData>());
}

class ProjectileWorld : public TrailFixture {
public:
    ProjectileWorld() : _previousLogger(zarvo::GlobalLogger::Get()) {
        zarvo::GlobalLogger::Set(log.get());
        services->Sounds = sounds;
        services->Effects = effects;
        services->ProjectileDestroyed = destroyed;
        services->PostGameTick = postTick;
        services->PortalEnter = portalEnter;
        services->PortalExit = portalExit;
        services->GetProjectile = [assets = assets.get()](int id) { return assets->GetProjectile(id); };
        services->ShowDecals = [this] { return showDecals; };
    }
    ~ProjectileWorld() { zarvo::GlobalLogger::Set(_previousLogger); }
    ProjectileWorld(const ProjectileWorld&) = delete;
    ProjectileWorld& operator=(const ProjectileWorld&) = delete;

    // A projectile body drawn with `bodyShader` and one trail drawn with `trailShader`.
    static engine::Prefab ShotPrefab(std::string bodyShader, std::string trailShader) {
        return engine::Prefab("Shot", [bodyShader, trailShader](engine::GameObject& object) {
            auto& body = object.AddComponent<engine::SpriteRenderer>();
            body.SetSharedMaterial(std::make_shared<engine::Material>(bodyShader));
            engine::GameObject& trailObject = engine::GameObject::Create("Trail");
            trailObject.GetTransform().SetParent(&object.GetTransform(), false);
            auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
            trail.SetSharedMaterial(std::make_shared<engine::Material>(trailShader));
            auto& facade = object.AddComponent<ProjectileFacade>();
            facade._projectileRenderer = &body;
            facade._trailRenderer = {&trail};
            facade._scaleTrail = true;
        });
    }

    std::unique_ptr<ProjectilePool> MakePool() {
        return std::make_unique<ProjectilePool>(log, depot, assets, loadoutChanged, sceneLoader, services);
    }

    // A projectile of weapon `visualId` at `position` flying at `velocity`.
    std::unique_ptr<game::ProjectileEntity> Projectile(int visualId, game::Vector2D position = {},
                                                       game::Vector2D velocity = {10.0f, 0.0f}) {
        auto entity = std::make_unique<game::ProjectileEntity>();
        entity->VisualID = visualId;
        entity->SetPosition(position);
        entity->SetVelocity(velocity);
        return entity;
    }

    int Errors(std::string_view text) const {
        int count = 0;
        for (const auto& entry : log->Entries()) count += entry.Text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<ScriptedProjectileAssets> assets = std::make_shared<ScriptedProjectileAssets>();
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
    zarvo::IZarvoLog* _previousLogger;
};

}  // namespace skyrend::presentation::test
