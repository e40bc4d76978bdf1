#pragma once
// The catalogue of presentation records as the client reads it: the boot starts its load and waits for it,
// the menus, the HUD, the effects and the views look records up by kind and id and load and release the
// sprites, templates and models they name. VisualDataService implements it in the application; the tests
// read one fake of it (support/FakeVisualData.h).
//
// Lookups answer none for an unknown id or a kind that has not arrived. A sprite load answers (none, false)
// at once, then (sprite, true) when it arrived; a template or model load answers once, when it arrived. Every
// load is paired with the release of the same name, which gives its bundle reference back. Main thread only.

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace skyrend::app {

class AssetReference;
class AvatarVisualData;
class JetTrailVisualData;
class PerkVisualData;
class PickupVisualData;
class ProjectileVisualData;
class RobotVisualData;
class StoreVisualData;
class WeaponTypeVisualData;
class WeaponVisualData;
struct BundleAsset;

// (sprite, fullyLoaded): a load answers (none, false) at once, then (sprite, true) when it arrived.
using SpriteLoadedHandler = std::function<void(const BundleAsset* sprite, bool fullyLoaded)>;
// (copy, fullyLoaded): the copy of a template, made in the current scene; it belongs to the caller.
using TemplateLoadedHandler = std::function<void(engine::GameObject& copy, bool fullyLoaded)>;
// (template, fullyLoaded): a template itself, for a holder that makes (and owns) its own copies.
using PrefabLoadedHandler = std::function<void(const engine::Prefab& recipe, bool fullyLoaded)>;
// A weapon's projectile template, valid until the projectile is released; or the weapon whose template
// cannot be had.
using ProjectileLoadedHandler = std::function<void(int weaponId, const engine::Prefab* recipe)>;
using ProjectileFailedHandler = std::function<void(int weaponId)>;

class IVisualDataService {
public:
    virtual ~IVisualDataService() = default;

    // Starts loading every visual record from the "data" bundle; later calls while loaded do nothing.
    virtual void LoadVisualDatas() = 0;
    // True once the records have arrived.
    virtual bool Loaded() const = 0;

    // ---- records by kind and id ----
    virtual const AvatarVisualData* GetAvatar(int id) const = 0;
    virtual const RobotVisualData* GetRobot(int id) const = 0;
    virtual const PerkVisualData* GetPerk(int id) const = 0;
    virtual const WeaponVisualData* GetWeapon(int id) const = 0;
    // The same records, shared: they stay valid for a holder past a reload of the catalogue.
    virtual std::shared_ptr<const PerkVisualData> SharedPerk(int id) const = 0;
    virtual std::shared_ptr<const WeaponVisualData> SharedWeapon(int id) const = 0;
    // The weapon's own projectile, else its weapon type's base projectile.
    virtual const ProjectileVisualData* GetProjectile(int weaponId) const = 0;
    virtual const WeaponTypeVisualData* GetWeaponType(int weaponTypeID) const = 0;
    // By the pickup's kind.
    virtual const PickupVisualData* GetPickup(int pickupType) const = 0;
    virtual const StoreVisualData* GetStoreVisualData(int id) const = 0;
    virtual const JetTrailVisualData* GetJetTrail(int id) const = 0;
    // The records of the static weapons without a weapon type, in static-data order.
    virtual std::vector<const WeaponVisualData*> GetSpecialWeapons() const = 0;

    // ---- sprites: the menus' cards, renders, icons and store artwork, the HUD's outlines ----
    virtual void LoadWeaponCardSprite(const WeaponVisualData& weapon, SpriteLoadedHandler loaded) = 0;
    virtual void LoadWeaponCardBackground(const WeaponVisualData& weapon, SpriteLoadedHandler loaded) = 0;
    virtual void LoadWeaponOutline(const WeaponTypeVisualData& weaponType, SpriteLoadedHandler loaded) = 0;
    virtual void LoadPerkCardSprite(const PerkVisualData& perk, SpriteLoadedHandler loaded) = 0;
    virtual void LoadPerkOutline(const PerkVisualData& perk, SpriteLoadedHandler loaded) = 0;
    virtual void LoadAvatarStoreRender(int avatarID, SpriteLoadedHandler loaded) = 0;
    virtual void LoadAvatarJetTrailIcon(const JetTrailVisualData& jetTrail, SpriteLoadedHandler loaded) = 0;
    virtual void LoadStoreItemSprite(const StoreVisualData& storeItem, SpriteLoadedHandler loaded) = 0;
    // Releases take the record and the sprite the load delivered (none: logged, nothing given back).
    virtual void ReleaseWeaponCardSprite(const WeaponVisualData* weapon, const BundleAsset* sprite) = 0;
    virtual void ReleaseWeaponCardBackground(const WeaponVisualData* weapon, const BundleAsset* sprite) = 0;
    virtual void ReleaseWeaponOutline(const WeaponTypeVisualData& weaponType, const BundleAsset* sprite) = 0;
    virtual void ReleasePerkCardSprite(const PerkVisualData* perk, const BundleAsset* sprite) = 0;
    virtual void ReleasePerkOutline(const PerkVisualData& perk, const BundleAsset* sprite) = 0;
    virtual void ReleaseAvatarStoreRender(const AvatarVisualData& avatar, const BundleAsset* sprite) = 0;
    virtual void ReleaseAvatarJetTrailIcon(const JetTrailVisualData& jetTrail, const BundleAsset* sprite) = 0;
    virtual void ReleaseStoreItemSprite(const StoreVisualData& storeItem, const BundleAsset* sprite) = 0;

    // ---- trails, models, effects and templates ----
    // A copy of the record's in-game (menu) template, handed over once it arrived; no record: logged "Jet
    // trail data is invalid!", no load.
    virtual void LoadAvatarJetTrailInGame(const JetTrailVisualData* jetTrail,
                                          TemplateLoadedHandler loaded) = 0;
    virtual void LoadAvatarJetTrailMenu(const JetTrailVisualData* jetTrail, TemplateLoadedHandler loaded) = 0;
    // Destroys the in-game copy (when given) and gives its bundle back.
    virtual void ReleaseAvatarJetTrailInGame(const JetTrailVisualData& jetTrail,
                                             engine::GameObject* copy) = 0;
    // Gives one menu load's bundle back with its dependencies; the copy is the caller's to destroy.
    virtual void ReleaseAvatarJetTrailMenu(const JetTrailVisualData& jetTrail) = 0;
    // A copy of the weapon type's in-game template, the caller's until ReleaseWeaponInGame. False (nothing
    // asked for) when the weapon has no static row, its type no record or the record no in-game template.
    virtual bool LoadWeaponInGame(const WeaponVisualData& weapon, TemplateLoadedHandler loaded) = 0;
    // Destroys the copy and gives its type's template back; without a copy it is logged and gives nothing.
    virtual void ReleaseWeaponInGame(const WeaponVisualData& weapon, engine::GameObject* copy) = 0;
    // A copy of an in-game weapon effect's template (a muzzle lightning, a trail), the caller's to destroy.
    virtual void LoadWeaponInGameEffect(const AssetReference& effect, TemplateLoadedHandler loaded) = 0;
    virtual void ReleaseWeaponInGameEffect(const AssetReference& effect) = 0;
    // The preview template of a pickup kind; no record, or a template that does not arrive, is logged and
    // answers nothing. The bundle stays taken for the run.
    virtual void LoadPickup(int pickupType, PrefabLoadedHandler loaded) = 0;
    // The weapon's projectile template: exactly one of the two answers, later, on the main thread (a weapon
    // without a projectile record or a valid template reference fails at once).
    virtual void LoadProjectile(int weaponId, ProjectileLoadedHandler loaded,
                                ProjectileFailedHandler failed) = 0;
    virtual void ReleaseProjectile(int weaponId) = 0;
};

}  // namespace skyrend::app
