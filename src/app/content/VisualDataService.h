#pragma once
// The catalogue of presentation records (avatars, avatar types, robots, perks, weapons, weapon types,
// pickups, store items, jet trails), loaded once from the "data" bundle and kept for the run, with
// lookups by game-data id and the sprite loads and releases done on behalf of menus, the HUD and views.
//
// Records arrive as assets of the "data" bundle whose type is the record's kind ("WeaponVisualData", ...)
// and whose bytes are the record's JSON; a record that does not read is logged and left out. A sprite is
// the loaded asset itself; a sprite atlas is an asset whose bytes are a bundle file of sprites by name.
//
// Loads and releases pair up on the bundles' reference counts: every load takes one reference on the
// bundle it requests and the matching release gives one back. Sprites are shared and never copied.
// Main thread only: loads are routines on the shared routine starter, one step per frame.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetReference.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "engine/Routine.h"
#include "foundation/di/IDisposable.h"
#include "foundation/util/Reflection.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
namespace zarvo {
class IZarvoLog;
class CoroutineStarter;
}  // namespace zarvo
namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data
namespace skyrend::data {
class IDataService;
}

namespace skyrend::app {

class ResourceService;
class AssetBundleLoadAsyncOperation;

// The one modal message box, as far as this service shows it: a title, a text, a single confirm button
// with its label, and what confirming does (after the box has closed).
class IConfirmMessageBox {
public:
    virtual ~IConfirmMessageBox() = default;
    virtual void Show(const std::string& title, const std::string& text, const std::string& confirmText,
                      std::function<void()> onConfirm) = 0;
};

class VisualDataService final : public IVisualDataService, public zarvo::IDisposable {
public:
    static constexpr int MaxDownloadAttempts = 4;
    static constexpr std::string_view DownloadErrorTitle = "Download error";
    static constexpr std::string_view DownloadErrorText =
        "We are unable to retrieve assets. Please try again.";
    static constexpr std::string_view DownloadErrorConfirm = "Restart";

    VisualDataService(std::shared_ptr<data::IDataService> dataService,
                      std::shared_ptr<ResourceService> resourceService,
                      std::shared_ptr<zarvo::IZarvoLog> logger,
                      std::shared_ptr<zarvo::CoroutineStarter> coroutineService);
    ~VisualDataService() override;
    VisualDataService(const VisualDataService&) = delete;
    VisualDataService& operator=(const VisualDataService&) = delete;

    // Injected.
    std::shared_ptr<IConfirmMessageBox> MessageBox;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;

    // Requests every record kind; a second call (after a reload) replaces each kind as it arrives.
    void LoadVisualDatas() override;
    // The weapon records have arrived.
    bool Loaded() const override { return _weapons.has_value(); }

    // Lookups answer none when no record has the id or its kind has not arrived.
    const AvatarVisualData* GetAvatar(int id) const override;
    const RobotVisualData* GetRobot(int id) const override;
    const PerkVisualData* GetPerk(int id) const override;
    const WeaponVisualData* GetWeapon(int id) const override;
    // The same records, shared: they stay valid for a holder past a reload of the catalogue.
    std::shared_ptr<const PerkVisualData> SharedPerk(int id) const override;
    std::shared_ptr<const WeaponVisualData> SharedWeapon(int id) const override;
    // The weapon's own projectile, else its weapon type's base projectile.
    const ProjectileVisualData* GetProjectile(int id) const override;
    const WeaponTypeVisualData* GetWeaponType(int weaponTypeID) const override;
    const PickupVisualData* GetPickup(int pickupType) const override;
    const StoreVisualData* GetStoreVisualData(int id) const override;
    // The records of the static weapons without a weapon type, in static-data order.
    std::vector<const WeaponVisualData*> GetSpecialWeapons() const override;
    const AvatarTypeVisualData* GetAvatarType(int id) const;
    const JetTrailVisualData* GetJetTrail(int id) const override;

    // Sprite loads; each is paired with the release of the same name.
    void LoadWeaponCardSprite(const WeaponVisualData& asset, SpriteLoadedHandler onAssetLoaded) override;
    void LoadWeaponCardBackground(const WeaponVisualData& asset, SpriteLoadedHandler onAssetLoaded) override;
    void LoadWeaponOutline(const WeaponTypeVisualData& weaponTypeVisual,
                           SpriteLoadedHandler onOutlineLoaded) override;
    void LoadWeaponBlueprintOutline(const WeaponTypeVisualData& weaponTypeVisual,
                                    SpriteLoadedHandler onBlueprintOutlineLoaded);
    void LoadOutlineSpecialWeapons(const WeaponVisualData& weaponVisualData,
                                   SpriteLoadedHandler onSpecialLoaded);
    void LoadPerkCardSprite(const PerkVisualData& perkVisualData,
                            SpriteLoadedHandler onSpriteLoaded) override;
    void LoadPerkCardBackground(const PerkVisualData& perkVisualData, SpriteLoadedHandler onSpriteLoaded);
    void LoadPerkOutline(const PerkVisualData& perkVisualData, SpriteLoadedHandler onSpriteLoaded) override;
    void LoadPerkBlueprintOutline(const PerkVisualData& perkVisualData, SpriteLoadedHandler onSpriteLoaded);
    void LoadAvatarIcon(const AvatarTypeVisualData& avatarTypeVisualData,
                        SpriteLoadedHandler iconLoadedHandler);
    void LoadAvatarStoreRender(int avatarID, SpriteLoadedHandler storeRenderLoadedHandler) override;
    void LoadAvatarJetTrailIcon(const JetTrailVisualData& jetTrailVisualData,
                                SpriteLoadedHandler jetTrailIconLoaded) override;
    void LoadStoreItemSprite(const StoreVisualData& storeVisualData,
                             SpriteLoadedHandler assetLoadedHandler) override;
    // A copy of the record's in-game (menu) template, handed over once it arrived; no record: logged, no
    // load.
    void LoadAvatarJetTrailInGame(const JetTrailVisualData* jetTrailVisualData,
                                  TemplateLoadedHandler jetTrailLoaded) override;
    void LoadAvatarJetTrailMenu(const JetTrailVisualData* jetTrailVisualData,
                                TemplateLoadedHandler jetTrailLoaded) override;
    // A copy of the weapon type's in-game template, the caller's until ReleaseWeaponInGame. False (nothing
    // asked for) when the weapon has no static row, its type no record or the record no in-game template;
    // a template that does not arrive is logged and answers nothing.
    bool LoadWeaponInGame(const WeaponVisualData& weaponVisualData,
                          TemplateLoadedHandler assetLoaded) override;
    // A copy of an in-game weapon effect's template (a muzzle lightning, a trail), the caller's to destroy;
    // each load is paired with a release once its copy is gone.
    void LoadWeaponInGameEffect(const AssetReference& assetReference,
                                TemplateLoadedHandler effectLoaded) override {
        InternalLoadPrefab(assetReference, std::move(effectLoaded));
    }
    void ReleaseWeaponInGameEffect(const AssetReference& assetReference) override;
    // The preview template of a pickup type; no record, or a template that does not arrive, is logged and
    // answers nothing. The bundle stays taken for the run: the previews are pooled from the template.
    void LoadPickup(int spawnItemType, PrefabLoadedHandler pickupLoaded) override;
    // The weapon's projectile template through its projectile record's in-game reference, asked for once;
    // one that does not arrive is logged ("Unable to get projectile prefab ...") and fails. The release
    // gives the reference's bundle back (without dependencies).
    void LoadProjectile(int weaponId, ProjectileLoadedHandler loaded,
                        ProjectileFailedHandler failed) override;
    void ReleaseProjectile(int weaponId) override;

    // Releases take the record and the sprite the load delivered (none: logged, nothing given back).
    void ReleaseWeaponCardSprite(const WeaponVisualData* weaponVisualData,
                                 const BundleAsset* sprite) override;
    void ReleaseWeaponCardBackground(const WeaponVisualData* weaponVisualData,
                                     const BundleAsset* sprite) override;
    void ReleaseWeaponOutline(const WeaponTypeVisualData& weaponTypeVisual,
                              const BundleAsset* sprite) override;
    void ReleaseWeaponBlueprintOutline(const WeaponTypeVisualData& weaponTypeVisual,
                                       const BundleAsset* sprite);
    void ReleaseOutlineSpecialWeapons(const WeaponVisualData& weaponVisualData, const BundleAsset* sprite);
    void ReleasePerkCardSprite(const PerkVisualData* perkVisualData, const BundleAsset* sprite) override;
    void ReleasePerkCardBackground(const PerkVisualData& perkVisualData, const BundleAsset* sprite);
    void ReleasePerkOutline(const PerkVisualData& perkVisualData, const BundleAsset* sprite) override;
    void ReleasePerkBlueprintOutline(const PerkVisualData& perkVisualData, const BundleAsset* sprite);
    void ReleaseAvatarIcon(const AvatarTypeVisualData& avatarTypeVisualData, const BundleAsset* sprite);
    // Finds the avatar's type through its static row; leaves the icon tracking alone.
    void ReleaseAvatarIcon(const AvatarVisualData& avatarVisualData, const BundleAsset* sprite);
    void ReleaseAvatarStoreRender(const AvatarVisualData& avatarVisualData,
                                  const BundleAsset* sprite) override;
    void ReleaseAvatarJetTrailIcon(const JetTrailVisualData& jetTrailVisualData,
                                   const BundleAsset* sprite) override;
    void ReleaseStoreItemSprite(const StoreVisualData& storeVisualData, const BundleAsset* sprite) override;
    // Destroys the copy a jet trail load handed over (when given) and gives its bundle back: the in-game
    // one without dependencies, the menu one with them. The menu form without a copy is for holders that
    // destroy their copies themselves.
    void ReleaseAvatarJetTrailInGame(const JetTrailVisualData& jetTrailVisualData,
                                     engine::GameObject* asset) override;
    void ReleaseAvatarJetTrailMenu(const JetTrailVisualData& jetTrailVisualData) override;
    void ReleaseAvatarJetTrailMenu(const JetTrailVisualData& jetTrailVisualData, engine::GameObject* asset);
    // Destroys the copy and gives its type's template back; without a copy it is logged and gives nothing
    // back (a load answered only with a copy).
    void ReleaseWeaponInGame(const WeaponVisualData& weaponVisualData,
                             engine::GameObject* visualWeapon) override;

    // Give back every tracked reference's bundle (without dependencies), then forget them.
    void ReleaseWeaponSprites();
    void ReleasePerksSprites();
    void ReleaseAvatarIcons();

    // A routine that loads one asset, asking again up to four times in all; after the fourth failure it
    // shows the download error box, whose confirm restarts the application. The asset (or none) is
    // handed to `loaded` at the end.
    engine::Routine InternalLoadAsyncOperation(AssetReference assetReference,
                                               std::function<void(std::optional<BundleAsset>)> loaded);

    // Forgets the catalogue and the tracking lists; gives back no bundle.
    void Dispose() override;

    // The tracking lists, for the views' and tests' inspection.
    const std::vector<AssetReference>& LoadedPerks() const { return _loadedPerks; }
    const std::vector<AssetReference>& LoadedAvatarSprites() const { return _loadedAvatarSprites; }
    const std::vector<AssetReference>& LoadedWeaponSprites() const { return _loadedWeaponSprites; }

    static void Describe(zarvo::TypeBuilder<VisualDataService>& t);

private:
    template <class T>
    using Records = std::optional<std::vector<std::shared_ptr<const T>>>;
    template <class T>
    using RecordMap = std::optional<std::map<int, std::shared_ptr<const T>>>;

    template <class T>
    void Request(const std::string& bundle,
                 std::function<void(std::vector<std::shared_ptr<const T>>)> arrived);
    void StartDirect(const AssetReference& sprite, SpriteLoadedHandler handler);
    // Requests the template, waits, and hands over a copy; a missing one is logged.
    void InternalLoadPrefab(const AssetReference& reference, TemplateLoadedHandler handler);
    // The jet trail loads and releases, of the record's in-game or menu template.
    void LoadJetTrail(const JetTrailVisualData* record,
                      const AssetReference& (JetTrailVisualData::*prefab)() const,
                      TemplateLoadedHandler handler);
    void ReleaseJetTrail(const AssetReference& prefab, engine::GameObject* copy, bool withDependencies);
    // The in-game template of the weapon's type; none without a row, a type record or a valid reference.
    const AssetReference* WeaponInGamePrefab(const WeaponVisualData& weapon) const;
    void StartFromAtlas(const AssetReference& atlas, const AssetReference& sprite,
                        SpriteLoadedHandler handler);
    // Gives back the reference's bundle when the sprite is there (dropping its entry from `tracked`);
    // logs `missing` otherwise.
    void GiveBack(const AssetReference& reference, const BundleAsset* sprite, bool withDependencies,
                  std::vector<AssetReference>* tracked, std::string_view missing);
    void GiveBackAll(std::vector<AssetReference>& tracked);

    std::shared_ptr<data::IDataService> _dataService;
    std::shared_ptr<ResourceService> _resourceService;
    Records<AvatarVisualData> _avatars;
    Records<RobotVisualData> _robots;
    Records<PerkVisualData> _perks;
    Records<WeaponVisualData> _weapons;
    RecordMap<WeaponVisualData> _weaponMap;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    Records<PickupVisualData> _pickups;
    Records<StoreVisualData> _storeItems;
    std::shared_ptr<zarvo::CoroutineStarter> _coroutineService;
    Records<WeaponTypeVisualData> _weaponTypes;
    RecordMap<AvatarTypeVisualData> _avatarTypes;
    RecordMap<JetTrailVisualData> _jetTrails;
    std::vector<AssetReference> _loadedPerks;
    std::vector<AssetReference> _loadedAvatarSprites;
    std::vector<AssetReference> _loadedWeaponSprites;
    std::vector<AssetReference> _loadingMaterials;
    // Routines and arrival handlers hold it weakly: none runs on after the service is gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    bool _unnamedSpriteWarned = false;
};

}  // namespace skyrend::app
