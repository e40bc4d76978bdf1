#pragma once
// The visual data catalogue for tests: the records the test puts in by kind and id, and every load kept
// until the test answers it. Each call goes to Calls as one line: "load WeaponOutline 3" (the load's name
// without "Load", the record's id: a pickup's kind, a projectile's weapon, 0 for a weapon effect),
// "release WeaponOutline 3", "load AvatarJetTrailMenu invalid" for a trail load without a record (nothing is
// asked for then), "refused WeaponInGame 5" for a model load of a weapon in NoModel.
//
// As the application's catalogue does, a sprite load answers (none, false) at once; Arrive delivers a 2x2
// PNG (or NoSprite delivers none). A release that names a sprite must match a sprite delivered to a load of
// the same name and not given back yet, else the test fails: every sprite goes back once, against its load.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleArchive.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace skyrend::test {

class FakeVisualData final : public app::IVisualDataService {
public:
    // A 2x2 PNG: the bytes every delivered sprite carries.
    static constexpr std::array<unsigned char, 75> TwoByTwoPng{
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
        0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
        0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0xa0, 0x74, 0x03, 0x00, 0x43, 0x4f, 0x07, 0x7a, 0x9a,
        0x31, 0xce, 0x98, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

    // One load as asked for; the handler of its kind is set.
    struct Load {
        std::string Kind;  // "WeaponOutline", "PerkCardSprite", "AvatarJetTrailMenu", "Projectile", ...
        int ID = 0;
        app::SpriteLoadedHandler Sprite;
        app::TemplateLoadedHandler Template;
        app::PrefabLoadedHandler Prefab;
        app::ProjectileLoadedHandler Projectile;
        app::ProjectileFailedHandler Failed;
        std::string Name() const { return Kind + " " + std::to_string(ID); }
    };

    // A record read from `fields` (as the catalogue reads one), with the id for the kinds that carry one.
    template <class T>
    static std::shared_ptr<T> Record(int id, nlohmann::json fields = nlohmann::json::object()) {
        if constexpr (std::is_base_of_v<app::VisualInfo, T>) fields["_id"] = id;
        return std::make_shared<T>(fields.get<T>());
    }
    // Puts a record in and answers it, for the test to hold on to.
    template <class T>
    const T& Add(std::map<int, std::shared_ptr<T>>& kind, int id,
                 nlohmann::json fields = nlohmann::json::object()) {
        return *(kind[id] = Record<T>(id, std::move(fields)));
    }

    // ---- the records (pickups by kind, projectiles by weapon id) ----
    std::map<int, std::shared_ptr<app::AvatarVisualData>> Avatars;
    std::map<int, std::shared_ptr<app::RobotVisualData>> Robots;
    std::map<int, std::shared_ptr<app::PerkVisualData>> Perks;
    std::map<int, std::shared_ptr<app::WeaponVisualData>> Weapons;
    std::map<int, std::shared_ptr<app::WeaponTypeVisualData>> WeaponTypes;
    std::map<int, std::shared_ptr<app::PickupVisualData>> Pickups;
    std::map<int, std::shared_ptr<app::StoreVisualData>> StoreItems;
    std::map<int, std::shared_ptr<app::JetTrailVisualData>> JetTrails;
    // A weapon's projectile when it has none of its own.
    std::map<int, std::shared_ptr<app::ProjectileVisualData>> Projectiles;
    // The weapons GetSpecialWeapons lists (those with a record), in order.
    std::vector<int> SpecialWeapons;
    // Weapons whose model load is refused (answered false, nothing asked for).
    std::set<int> NoModel;

    int LoadRequests = 0;
    bool Arrived = false;

    std::vector<Load> Loads;
    std::vector<std::string> Calls;
    // The copies given back by the releases that take one: (the load's name, the copy or none).
    std::vector<std::pair<std::string, engine::GameObject*>> ReleasedCopies;

    // ---- answering loads ----
    // Delivers load `index`'s sprite (named `name`, else after the load) and answers it.
    const app::BundleAsset* Arrive(std::size_t index, std::string name = {}) {
        Load& load = Loads.at(index);
        app::BundleAsset& asset =
            _assets.emplace_back(app::BundleAsset{name.empty() ? load.Name() : std::move(name), "Texture",
                                                  std::string(TwoByTwoPng.begin(), TwoByTwoPng.end())});
        _delivered.push_back(load.Name());
        const app::SpriteLoadedHandler handler = load.Sprite;
        handler(&asset, true);
        return &asset;
    }
    // Answers load `index` as arrived without a sprite (an atlas without the name).
    void NoSprite(std::size_t index) {
        const app::SpriteLoadedHandler handler = Loads.at(index).Sprite;
        handler(nullptr, true);
    }
    // Answers load `index` with a copy of `recipe`, made in the current scene. A template, model or
    // projectile load answers once, as the catalogue's do: its handler goes with its answer (a handler that
    // holds the catalogue would otherwise hold it for good).
    engine::GameObject& ArriveCopy(std::size_t index, const engine::Prefab& recipe) {
        const app::TemplateLoadedHandler handler = std::exchange(Loads.at(index).Template, nullptr);
        engine::GameObject& copy = engine::Object::Instantiate(recipe);
        handler(copy, true);
        return copy;
    }
    void ArrivePrefab(std::size_t index, const engine::Prefab& recipe, bool fullyLoaded = true) {
        app::PrefabLoadedHandler& held = Loads.at(index).Prefab;
        const app::PrefabLoadedHandler handler = fullyLoaded ? std::exchange(held, nullptr) : held;
        handler(recipe, fullyLoaded);
    }
    // Answers a projectile load with `recipe` (which may be none), or as failed.
    void ArriveProjectile(std::size_t index, const engine::Prefab* recipe) {
        Load& load = Loads.at(index);
        const app::ProjectileLoadedHandler handler = std::exchange(load.Projectile, nullptr);
        load.Failed = nullptr;
        handler(load.ID, recipe);
    }
    void FailProjectile(std::size_t index) {
        Load& load = Loads.at(index);
        const app::ProjectileFailedHandler handler = std::exchange(load.Failed, nullptr);
        load.Projectile = nullptr;
        handler(load.ID);
    }
    // Load `index` never answers (the catalogue logged why): its handlers go.
    void NeverAnswer(std::size_t index) {
        Load& load = Loads.at(index);
        load.Sprite = nullptr;
        load.Template = nullptr;
        load.Prefab = nullptr;
        load.Projectile = nullptr;
        load.Failed = nullptr;
    }

    // The names of the loads asked for, in order.
    std::vector<std::string> LoadNames() const {
        std::vector<std::string> names;
        for (const Load& load : Loads) names.push_back(load.Name());
        return names;
    }
    int LoadsOf(const std::string& name) const {
        return static_cast<int>(std::count_if(Loads.begin(), Loads.end(),
                                              [&name](const Load& load) { return load.Name() == name; }));
    }
    // The lines of Calls that start with `prefix` ("release ", "load WeaponOutline").
    std::vector<std::string> CallsStarting(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& call : Calls)
            if (call.starts_with(prefix)) lines.push_back(call);
        return lines;
    }
    // Delivered sprites not given back yet.
    std::size_t Outstanding() const { return _delivered.size(); }

    // ---- IVisualDataService ----
    void LoadVisualDatas() override {
        ++LoadRequests;
        Arrived = true;
    }
    bool Loaded() const override { return Arrived; }

    const app::AvatarVisualData* GetAvatar(int id) const override { return Find(Avatars, id).get(); }
    const app::RobotVisualData* GetRobot(int id) const override { return Find(Robots, id).get(); }
    const app::PerkVisualData* GetPerk(int id) const override { return Find(Perks, id).get(); }
    const app::WeaponVisualData* GetWeapon(int id) const override { return Find(Weapons, id).get(); }
    std::shared_ptr<const app::PerkVisualData> SharedPerk(int id) const override { return Find(Perks, id); }
    std::shared_ptr<const app::WeaponVisualData> SharedWeapon(int id) const override {
        return Find(Weapons, id);
    }
    const app::ProjectileVisualData* GetProjectile(int weaponId) const override {
        const auto weapon = Find(Weapons, weaponId);
        if (weapon && weapon->Projectile()) return weapon->Projectile().get();
        return Find(Projectiles, weaponId).get();
    }
    const app::WeaponTypeVisualData* GetWeaponType(int id) const override {
        return Find(WeaponTypes, id).get();
    }
    const app::PickupVisualData* GetPickup(int kind) const override { return Find(Pickups, kind).get(); }
    const app::StoreVisualData* GetStoreVisualData(int id) const override {
        return Find(StoreItems, id).get();
    }
    const app::JetTrailVisualData* GetJetTrail(int id) const override { return Find(JetTrails, id).get(); }
    std::vector<const app::WeaponVisualData*> GetSpecialWeapons() const override {
        std::vector<const app::WeaponVisualData*> weapons;
        for (int id : SpecialWeapons)
            if (const auto* weapon = GetWeapon(id)) weapons.push_back(weapon);
        return weapons;
    }

    void LoadWeaponCardSprite(const app::WeaponVisualData& weapon, app::SpriteLoadedHandler loaded) override {
        SpriteLoad("WeaponCardSprite", weapon.ID(), std::move(loaded));
    }
    void LoadWeaponCardBackground(const app::WeaponVisualData& weapon,
                                  app::SpriteLoadedHandler loaded) override {
        SpriteLoad("WeaponCardBackground", weapon.ID(), std::move(loaded));
    }
    void LoadWeaponOutline(const app::WeaponTypeVisualData& type, app::SpriteLoadedHandler loaded) override {
        SpriteLoad("WeaponOutline", type.ID(), std::move(loaded));
    }
    void LoadPerkCardSprite(const app::PerkVisualData& perk, app::SpriteLoadedHandler loaded) override {
        SpriteLoad("PerkCardSprite", perk.ID(), std::move(loaded));
    }
    void LoadPerkOutline(const app::PerkVisualData& perk, app::SpriteLoadedHandler loaded) override {
        SpriteLoad("PerkOutline", perk.ID(), std::move(loaded));
    }
    void LoadAvatarStoreRender(int avatarID, app::SpriteLoadedHandler loaded) override {
        SpriteLoad("AvatarStoreRender", avatarID, std::move(loaded));
    }
    void LoadAvatarJetTrailIcon(const app::JetTrailVisualData& trail,
                                app::SpriteLoadedHandler loaded) override {
        SpriteLoad("AvatarJetTrailIcon", trail.ID(), std::move(loaded));
    }
    void LoadStoreItemSprite(const app::StoreVisualData& item, app::SpriteLoadedHandler loaded) override {
        SpriteLoad("StoreItemSprite", item.ID(), std::move(loaded));
    }

    void ReleaseWeaponCardSprite(const app::WeaponVisualData* weapon,
                                 const app::BundleAsset* sprite) override {
        SpriteRelease("WeaponCardSprite", weapon != nullptr ? weapon->ID() : 0, sprite);
    }
    void ReleaseWeaponCardBackground(const app::WeaponVisualData* weapon,
                                     const app::BundleAsset* sprite) override {
        SpriteRelease("WeaponCardBackground", weapon != nullptr ? weapon->ID() : 0, sprite);
    }
    void ReleaseWeaponOutline(const app::WeaponTypeVisualData& type,
                              const app::BundleAsset* sprite) override {
        SpriteRelease("WeaponOutline", type.ID(), sprite);
    }
    void ReleasePerkCardSprite(const app::PerkVisualData* perk, const app::BundleAsset* sprite) override {
        SpriteRelease("PerkCardSprite", perk != nullptr ? perk->ID() : 0, sprite);
    }
    void ReleasePerkOutline(const app::PerkVisualData& perk, const app::BundleAsset* sprite) override {
        SpriteRelease("PerkOutline", perk.ID(), sprite);
    }
    void ReleaseAvatarStoreRender(const app::AvatarVisualData& avatar,
                                  const app::BundleAsset* sprite) override {
        SpriteRelease("AvatarStoreRender", avatar.ID(), sprite);
    }
    void ReleaseAvatarJetTrailIcon(const app::JetTrailVisualData& trail,
                                   const app::BundleAsset* sprite) override {
        SpriteRelease("AvatarJetTrailIcon", trail.ID(), sprite);
    }
    void ReleaseStoreItemSprite(const app::StoreVisualData& item, const app::BundleAsset* sprite) override {
        SpriteRelease("StoreItemSprite", item.ID(), sprite);
    }

    void LoadAvatarJetTrailInGame(const app::JetTrailVisualData* trail,
                                  app::TemplateLoadedHandler loaded) override {
        TrailLoad("AvatarJetTrailInGame", trail, std::move(loaded));
    }
    void LoadAvatarJetTrailMenu(const app::JetTrailVisualData* trail,
                                app::TemplateLoadedHandler loaded) override {
        TrailLoad("AvatarJetTrailMenu", trail, std::move(loaded));
    }
    // Destroys the copy as the catalogue does.
    void ReleaseAvatarJetTrailInGame(const app::JetTrailVisualData& trail,
                                     engine::GameObject* copy) override {
        CopyRelease("AvatarJetTrailInGame", trail.ID(), copy);
    }
    void ReleaseAvatarJetTrailMenu(const app::JetTrailVisualData& trail) override {
        Calls.push_back("release AvatarJetTrailMenu " + std::to_string(trail.ID()));
    }
    bool LoadWeaponInGame(const app::WeaponVisualData& weapon, app::TemplateLoadedHandler loaded) override {
        if (NoModel.contains(weapon.ID())) {
            Calls.push_back("refused WeaponInGame " + std::to_string(weapon.ID()));
            return false;
        }
        Calls.push_back("load WeaponInGame " + std::to_string(weapon.ID()));
        Push("WeaponInGame", weapon.ID()).Template = std::move(loaded);
        return true;
    }
    // Destroys the copy as the catalogue does.
    void ReleaseWeaponInGame(const app::WeaponVisualData& weapon, engine::GameObject* copy) override {
        CopyRelease("WeaponInGame", weapon.ID(), copy);
    }
    void LoadWeaponInGameEffect(const app::AssetReference& effect,
                                app::TemplateLoadedHandler loaded) override {
        Calls.push_back("load WeaponInGameEffect " + effect.AssetName());
        Push("WeaponInGameEffect", 0).Template = std::move(loaded);
    }
    void ReleaseWeaponInGameEffect(const app::AssetReference& effect) override {
        Calls.push_back("release WeaponInGameEffect " + effect.AssetName());
    }
    void LoadPickup(int kind, app::PrefabLoadedHandler loaded) override {
        Calls.push_back("load Pickup " + std::to_string(kind));
        if (!GetPickup(kind)) return;
        Push("Pickup", kind).Prefab = std::move(loaded);
    }
    void LoadProjectile(int weaponId, app::ProjectileLoadedHandler loaded,
                        app::ProjectileFailedHandler failed) override {
        Calls.push_back("load Projectile " + std::to_string(weaponId));
        Load& load = Push("Projectile", weaponId);
        load.Projectile = std::move(loaded);
        load.Failed = std::move(failed);
    }
    void ReleaseProjectile(int weaponId) override {
        Calls.push_back("release Projectile " + std::to_string(weaponId));
    }

private:
    template <class T>
    static std::shared_ptr<T> Find(const std::map<int, std::shared_ptr<T>>& kind, int id) {
        const auto found = kind.find(id);
        return found != kind.end() ? found->second : nullptr;
    }
    Load& Push(std::string kind, int id) {
        Load& load = Loads.emplace_back();
        load.Kind = std::move(kind);
        load.ID = id;
        return load;
    }
    void SpriteLoad(const std::string& kind, int id, app::SpriteLoadedHandler loaded) {
        Calls.push_back("load " + kind + " " + std::to_string(id));
        Push(kind, id).Sprite = loaded;
        if (loaded) loaded(nullptr, false);
    }
    void SpriteRelease(const std::string& kind, int id, const app::BundleAsset* sprite) {
        const std::string name = kind + " " + std::to_string(id);
        Calls.push_back("release " + name);
        if (sprite == nullptr) return;
        const auto delivered = std::find(_delivered.begin(), _delivered.end(), name);
        if (delivered == _delivered.end()) {
            ADD_FAILURE() << "gave back a sprite no load of it delivered (or gave it back twice): " << name;
            return;
        }
        _delivered.erase(delivered);
    }
    void CopyRelease(const std::string& kind, int id, engine::GameObject* copy) {
        const std::string name = kind + " " + std::to_string(id);
        Calls.push_back("release " + name);
        ReleasedCopies.emplace_back(name, copy);
        if (copy != nullptr && engine::IsAlive(copy)) engine::Object::Destroy(*copy);
    }
    void TrailLoad(const std::string& kind, const app::JetTrailVisualData* trail,
                   app::TemplateLoadedHandler loaded) {
        if (trail == nullptr) {
            Calls.push_back("load " + kind + " invalid");
            return;
        }
        Calls.push_back("load " + kind + " " + std::to_string(trail->ID()));
        Push(kind, trail->ID()).Template = std::move(loaded);
    }

    // Delivered assets stay where they are for the test's length.
    std::deque<app::BundleAsset> _assets;
    // The names of the loads whose sprite was delivered and not given back yet.
    std::vector<std::string> _delivered;
};

}  // namespace skyrend::test
