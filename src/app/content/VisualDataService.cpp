/*
 * Keeps the client's visual records and turns the asset references inside them into sprites, scene
 * copies or prefabs. LoadVisualDatas fills one cache per record kind from the data bundle, and
 * until a kind arrives its lookups return null. The load methods take a reference from a record,
 * request its bundle from the resource service and start a coroutine that waits for the request
 * and then calls the handler. Matching release methods hand the same reference back, and three
 * tracking lists remember weapon, perk and avatar icon loads so that they can also be released in
 * bulk. Waiting work holds a weak pointer to _life and ends quietly once Dispose or destruction
 * drops that token.
 */
#include "app/content/VisualDataService.h"

#include <algorithm>
#include <utility>

#include "app/content/AssetBundleAsyncOperation.h"
#include "app/content/AssetBundleType.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "data/caches/ApplicationSignals.h"
#include "data/staticdata/IDataService.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

namespace {

// The asset type of a record kind in the "data" bundle: the record's class name.
template <class T>
std::string RecordKind() {
    std::string_view name = zarvo::TypeOf<T>().Name;
    // Drops everything up to and including the last dot, so "A.B.C" gives "C"; a name without a
    // dot is used whole.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    return std::string(name);
}

// Scans in list order and returns the first match, so among duplicate keys the earliest record
// wins. The result is null for a list that has not arrived as well as for no match. The pointer is
// borrowed from the list and is good only while the list keeps that record.
template <class T, class Key>
const T* FirstWith(const std::optional<std::vector<std::shared_ptr<const T>>>& records, Key key) {
    if (!records) return nullptr;
    for (const std::shared_ptr<const T>& record : *records) {
        if (record && key(*record)) return record.get();
    }
    return nullptr;
}

// The map counterpart of FirstWith: it borrows from the cache in the same way and gives null both
// before the records arrive and for an unknown ID.
template <class T>
const T* Under(const std::optional<std::map<int, std::shared_ptr<const T>>>& map, int id) {
    if (!map) return nullptr;
    const auto it = map->find(id);
    return it == map->end() ? nullptr : it->second.get();
}

template <class T>
const T* ById(const std::optional<std::vector<std::shared_ptr<const T>>>& records, int id) {
    return FirstWith(records, [id](const T& record) { return record.ID() == id; });
}

// Second half of StartDirect. The parameters are taken by value because the coroutine frame
// outlives the call that started it, and with it the caller's references and strings.
engine::Routine DirectSprite(std::weak_ptr<int> life, std::shared_ptr<zarvo::IZarvoLog> logger,
                             std::shared_ptr<AssetBundleLoadAsyncOperation> request, std::string name,
                             SpriteLoadedHandler handler) {
    while (!request->IsDone()) {
        co_yield engine::WaitForNextFrame{};
        // The token can expire only while the coroutine is suspended, so it is tested after each
        // wait and before the handler is touched.
        if (life.expired()) co_return;
    }
    // The handler receives a pointer into the request's own result and should copy what it wants
    // to keep. When nothing arrived it is not called a second time, so the receiver stays in the
    // state set by StartDirect's first call.
    if (request->Asset()) {
        handler(&*request->Asset(), true);
    } else if (logger && !name.empty()) {
        logger->LogError("Sprite was null for " + name);
    }
}

// Second half of StartFromAtlas. The request is for the whole atlas, and the sprite name is used
// only after arrival to pick one image out of it.
engine::Routine AtlasSprite(std::weak_ptr<int> life, std::shared_ptr<zarvo::IZarvoLog> logger,
                            std::shared_ptr<AssetBundleLoadAsyncOperation> request, std::string atlasName,
                            std::string spriteName, SpriteLoadedHandler handler) {
    while (!request->IsDone()) {
        co_yield engine::WaitForNextFrame{};
        if (life.expired()) co_return;
    }
    if (request->Asset()) {
        const std::optional<BundleAsset> sprite = SingleSpriteAtlas(*request->Asset(), spriteName);
        // The sprite is a local of this coroutine, so the pointer is valid only during the call.
        // An atlas that arrived without the named sprite reports null with true, while an atlas
        // that did not arrive brings no second call at all.
        handler(sprite ? &*sprite : nullptr, true);
    } else if (logger) {
        logger->LogError("Sprite atlas was null for " + atlasName);
    }
}

// Waits for a template and hands over the recipe registered under the arrived asset's name; none when the
// asset did not arrive or names no recipe.
engine::Routine RecipeArrival(std::weak_ptr<int> life, std::shared_ptr<AssetBundleLoadAsyncOperation> request,
                              std::function<void(const engine::Prefab*)> arrived) {
    while (!request->IsDone()) {
        co_yield engine::WaitForNextFrame{};
        // Ending here means that arrived is never called, not even with null, so nobody is told
        // about a load that was cut short by Dispose.
        if (life.expired()) co_return;
    }
    arrived(request->Asset() ? engine::Resources::LoadPrefab(request->Asset()->Name) : nullptr);
}

// The same, handing the template itself over; a missing one logs `missing`.
engine::Routine TemplateArrival(std::weak_ptr<int> life, std::shared_ptr<zarvo::IZarvoLog> logger,
                                std::shared_ptr<AssetBundleLoadAsyncOperation> request, std::string missing,
                                PrefabLoadedHandler handler) {
    // Not a coroutine itself: it wraps the handler in a callback and returns RecipeArrival's
    // routine. The handler is called without a check for emptiness, so callers must test it before
    // they start the load.
    return RecipeArrival(std::move(life), std::move(request),
                         [logger = std::move(logger), missing = std::move(missing),
                          handler = std::move(handler)](const engine::Prefab* recipe) {
                             if (recipe == nullptr) {
                                 if (logger) logger->LogError(missing);
                                 return;
                             }
                             handler(*recipe, true);
                         });
}

// The same, handing over a copy made in the current scene.
PrefabLoadedHandler CopyOf(TemplateLoadedHandler handler) {
    // The returned wrapper is never empty, even around an empty handler. A caller therefore has to
    // test its own handler before wrapping it, as InternalLoadPrefab and LoadWeaponInGame do.
    return [handler = std::move(handler)](const engine::Prefab& recipe, bool fullyLoaded) {
        handler(engine::Object::Instantiate(recipe), fullyLoaded);
    };
}

}  // namespace

// The service takes shared ownership of its four collaborators. Any of them may be null: the
// methods test them before use and then do nothing, return null or report a failure.
VisualDataService::VisualDataService(std::shared_ptr<data::IDataService> dataService,
                                     std::shared_ptr<ResourceService> resourceService,
                                     std::shared_ptr<zarvo::IZarvoLog> logger,
                                     std::shared_ptr<zarvo::CoroutineStarter> coroutineService)
    : _dataService(std::move(dataService)),
      _resourceService(std::move(resourceService)),
      _logger(std::move(logger)),
      _coroutineService(std::move(coroutineService)) {}

// Destroying the service also destroys _life, so coroutines and asset callbacks still waiting see
// an expired token and do not touch the dead object.
VisualDataService::~VisualDataService() = default;

// Registers the constructor's parameter types and the two injected members with the type system.
// The template argument list has to match the constructor's parameters in type and order.
void VisualDataService::Describe(zarvo::TypeBuilder<VisualDataService>& t) {
    t.Name("Skyrend.VisualDataService")
        .Base<IVisualDataService>()
        .Constructor<std::shared_ptr<data::IDataService>, std::shared_ptr<ResourceService>,
                     std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<zarvo::CoroutineStarter>>();
    // These two members are set by injection and not by the constructor, which is why
    // InternalLoadAsyncOperation tests both for null before using them.
    t.Inject("MessageBox", &VisualDataService::MessageBox);
    t.Inject("ApplicationReloadSignal", &VisualDataService::ApplicationReloadSignal);
}

// Asks for all assets of one record kind in a bundle, parses each one and passes the list on. The
// callback receives only records that were read, so it never sees a null entry, but the list may
// be empty or shorter than the bundle's.
template <class T>
void VisualDataService::Request(const std::string& bundle,
                                std::function<void(std::vector<std::shared_ptr<const T>>)> arrived) {
    // Taken before the request so that the callback can tell whether `this` still exists and still
    // wants the answer. The callback must test it before it reads any member.
    const std::weak_ptr<int> life = _life;
    _resourceService->GetAllAssets(
        bundle, RecordKind<T>(), [this, life, arrived = std::move(arrived)](std::vector<BundleAsset> assets) {
            if (life.expired()) return;
            std::vector<std::shared_ptr<const T>> records;
            records.reserve(assets.size());
            for (const BundleAsset& asset : assets) {
                // The try block sits inside the loop so that one unreadable record costs only
                // itself. With three assets and a bad second one, the first and third are still
                // delivered.
                try {
                    records.push_back(std::make_shared<const T>(ParseVisualRecord<T>(asset.Bytes)));
                } catch (const RecordReadError& e) {
                    if (_logger)
                        _logger->LogError("Unable to read visual data {0}: {1}", asset.Name, e.what());
                }
            }
            arrived(std::move(records));
        });
}

// Starts nine independent requests against the same bundle, told apart by record kind. Each
// callback replaces its own cache, so the answers may come in any order, and a cache stays unset
// until its own answer is in.
void VisualDataService::LoadVisualDatas() {
    if (!_resourceService) {
        if (_logger) _logger->LogError("unable to get resource service!");
        return;
    }
    const std::string bundle = AssetBundleUtility::GetAssetBundleName(AssetBundleType::data, {});
    Request<AvatarVisualData>(bundle, [this](auto records) {
        _avatars = std::move(records);
        _loadedAvatarSprites.clear();
    });
    Request<AvatarTypeVisualData>(bundle, [this](auto records) {
        // Starts a fresh map, which discards records from an earlier load and marks the kind as
        // arrived even when no record follows.
        _avatarTypes.emplace();
        // The ID is read before the pointer is moved, since the move happens inside try_emplace.
        // When two records share an ID the first one stays and the later one is dropped without a
        // message.
        for (auto& record : records) _avatarTypes->try_emplace(record->ID(), std::move(record));
    });
    Request<RobotVisualData>(bundle, [this](auto records) { _robots = std::move(records); });
    Request<PerkVisualData>(bundle, [this](auto records) { _perks = std::move(records); });
    Request<WeaponVisualData>(bundle, [this](auto records) {
        _weaponMap.emplace();
        for (const auto& record : records) {
            // The pointer is copied and not moved, because the list stored below needs the same
            // records. For a repeated ID the map keeps the first record and the list keeps both.
            if (!_weaponMap->try_emplace(record->ID(), record).second) {
                engine::Console::LogWarning("Visual data for weapon ID " + std::to_string(record->ID()) +
                                            " already exists.");
            }
        }
        // Has to follow the loop, which still reads the records. Afterwards the list and the map
        // share ownership of them.
        _weapons = std::move(records);
    });
    Request<PickupVisualData>(bundle, [this](auto records) {
        _pickups = std::move(records);
        _loadedPerks.clear();
    });
    Request<StoreVisualData>(bundle, [this](auto records) { _storeItems = std::move(records); });
    Request<WeaponTypeVisualData>(bundle, [this](auto records) { _weaponTypes = std::move(records); });
    Request<JetTrailVisualData>(bundle, [this](auto records) {
        _jetTrails.emplace();
        for (auto& record : records) _jetTrails->try_emplace(record->ID(), std::move(record));
    });
}

// Like the other lookups that return a plain pointer, this lends a record owned by the cache. The
// pointer must not be kept across Dispose or another LoadVisualDatas; SharedPerk and SharedWeapon
// exist for callers that need to hold on to a record.
const AvatarVisualData* VisualDataService::GetAvatar(int id) const {
    return ById(_avatars, id);
}
const RobotVisualData* VisualDataService::GetRobot(int id) const {
    return ById(_robots, id);
}
const PerkVisualData* VisualDataService::GetPerk(int id) const {
    return ById(_perks, id);
}
const WeaponVisualData* VisualDataService::GetWeapon(int id) const {
    return Under(_weaponMap, id);
}
// Same search as GetPerk, but the caller gets a share in the record, which then stays alive after
// the cache has been dropped.
std::shared_ptr<const PerkVisualData> VisualDataService::SharedPerk(int id) const {
    if (!_perks) return nullptr;
    for (const std::shared_ptr<const PerkVisualData>& record : *_perks) {
        if (record && record->ID() == id) return record;
    }
    return nullptr;
}
// The owning form of GetWeapon, reading the same map, so both give the same record for a repeated
// ID.
std::shared_ptr<const WeaponVisualData> VisualDataService::SharedWeapon(int id) const {
    if (!_weaponMap) return nullptr;
    const auto it = _weaponMap->find(id);
    return it == _weaponMap->end() ? nullptr : it->second;
}
const WeaponTypeVisualData* VisualDataService::GetWeaponType(int weaponTypeID) const {
    return ById(_weaponTypes, weaponTypeID);
}
const StoreVisualData* VisualDataService::GetStoreVisualData(int id) const {
    return ById(_storeItems, id);
}
const AvatarTypeVisualData* VisualDataService::GetAvatarType(int id) const {
    return Under(_avatarTypes, id);
}
const JetTrailVisualData* VisualDataService::GetJetTrail(int id) const {
    return Under(_jetTrails, id);
}

// Pickups are looked up by their type and not by a record ID, with the enum compared as a plain
// integer. The first record of a type wins.
const PickupVisualData* VisualDataService::GetPickup(int pickupType) const {
    return FirstWith(_pickups, [pickupType](const PickupVisualData& record) {
        return static_cast<int>(record.PickupType()) == pickupType;
    });
}

// Prefers the weapon's own projectile and falls back to the base projectile of its weapon type. If
// weapon 7 has none of its own and its data row has WeaponTypeID 3, the answer is type 3's base
// projectile. The type comes from the data service because it is read from the row and not from
// the visual record; a missing row or type gives null.
const ProjectileVisualData* VisualDataService::GetProjectile(int id) const {
    const WeaponVisualData* weapon = GetWeapon(id);
    if (!weapon) return nullptr;
    if (weapon->Projectile()) return weapon->Projectile().get();
    const std::shared_ptr<const data::Weapon> row = _dataService ? _dataService->GetWeapon(id) : nullptr;
    if (!row) return nullptr;
    const WeaponTypeVisualData* type = GetWeaponType(row->WeaponTypeID);
    return type ? type->BaseProjectile().get() : nullptr;
}

// Joins the data service's weapon rows with the visual records. The result follows the order of
// the rows, and a row without a visual record is left out with a warning.
std::vector<const WeaponVisualData*> VisualDataService::GetSpecialWeapons() const {
    std::vector<const WeaponVisualData*> special;
    const data::RowListView<data::Weapon> rows = _dataService ? _dataService->Weapons() : nullptr;
    if (!rows) return special;
    for (const std::shared_ptr<data::Weapon>& row : *rows) {
        // WeaponTypeID 0 is what marks a weapon as special here; rows of other types and null rows
        // are skipped.
        if (!row || row->WeaponTypeID != 0) continue;
        if (const WeaponVisualData* record = GetWeapon(row->ID)) {
            special.push_back(record);
        } else if (_logger) {
            _logger->LogWarning("Could not find special weapon with id " + std::to_string(row->ID));
        }
    }
    return special;
}

// Common path for a sprite that is requested by its own reference. The handler is called at once
// with null and false, and again with the sprite and true if it arrives. Without a resource or
// coroutine service it returns before the first call, so the handler hears nothing.
void VisualDataService::StartDirect(const AssetReference& sprite, SpriteLoadedHandler handler) {
    if (!_resourceService || !_coroutineService) return;
    // A record that names no sprite shows the placeholder; one warning says so for all of them.
    if (sprite.AssetName().empty() && !_unnamedSpriteWarned && _logger) {
        _unnamedSpriteWarned = true;
        _logger->LogWarning("A visual data record names no sprite (asset bundle \"" + sprite.AssetBundle() +
                            "\"); its image and every other unnamed one show the placeholder");
    }
    std::shared_ptr<AssetBundleLoadAsyncOperation> request = _resourceService->GetAsset(sprite);
    // An empty handler is replaced by one that does nothing, because it is called here and in the
    // coroutine without a check. The load itself still runs.
    if (!handler) handler = [](const BundleAsset*, bool) {};
    // Comes before the coroutine is started, so the placeholder call cannot arrive after the real
    // sprite and overwrite it, even if the request is already done.
    handler(nullptr, false);
    _coroutineService->StartCoroutine(
        DirectSprite(_life, _logger, std::move(request), sprite.AssetName(), std::move(handler)));
}

// The same two-step handler contract as StartDirect, for a sprite packed in an atlas. The request,
// and so the later release, concerns the atlas reference; the sprite reference only supplies a
// name.
void VisualDataService::StartFromAtlas(const AssetReference& atlas, const AssetReference& sprite,
                                       SpriteLoadedHandler handler) {
    if (!_resourceService || !_coroutineService) return;
    std::shared_ptr<AssetBundleLoadAsyncOperation> request = _resourceService->GetAsset(atlas);
    if (!handler) handler = [](const BundleAsset*, bool) {};
    handler(nullptr, false);
    _coroutineService->StartCoroutine(AtlasSprite(_life, _logger, std::move(request), atlas.AssetName(),
                                                  sprite.AssetName(), std::move(handler)));
}

void VisualDataService::LoadWeaponCardSprite(const WeaponVisualData& asset,
                                             SpriteLoadedHandler onAssetLoaded) {
    // The check is on the sprite, although it is the atlas that gets requested. On failure nothing
    // is tracked and the handler is not called.
    if (!asset.CardSprite().IsValid(true)) {
        if (_logger) _logger->LogError("Unable to get the weapon card sprite for asset ID: {0}", asset.ID());
        return;
    }
    // Tracked by the atlas: that is the bundle the load holds.
    _loadedWeaponSprites.push_back(asset.CardSpriteAtlas());
    StartFromAtlas(asset.CardSpriteAtlas(), asset.CardSprite(), std::move(onAssetLoaded));
}

void VisualDataService::LoadWeaponCardBackground(const WeaponVisualData& asset,
                                                 SpriteLoadedHandler onAssetLoaded) {
    if (!asset.CardBackground().IsValid(true)) {
        if (_logger)
            _logger->LogError("Unable to get the weapon card background for asset ID: {0}", asset.ID());
        return;
    }
    // Follows the same rule as the card sprite: the entry names the atlas, and
    // ReleaseWeaponCardBackground has to look for that same reference.
    _loadedWeaponSprites.push_back(asset.CardBackgroundAtlas());
    StartFromAtlas(asset.CardBackgroundAtlas(), asset.CardBackground(), std::move(onAssetLoaded));
}

void VisualDataService::LoadWeaponOutline(const WeaponTypeVisualData& weaponTypeVisual,
                                          SpriteLoadedHandler onOutlineLoaded) {
    // Loaded without an atlas, so the outline's own reference is both the one requested and the
    // one tracked.
    _loadedWeaponSprites.push_back(weaponTypeVisual.Outline());
    StartDirect(weaponTypeVisual.Outline(), std::move(onOutlineLoaded));
}

void VisualDataService::LoadWeaponBlueprintOutline(const WeaponTypeVisualData& weaponTypeVisual,
                                                   SpriteLoadedHandler onBlueprintOutlineLoaded) {
    _loadedWeaponSprites.push_back(weaponTypeVisual.BlueprintOutline());
    StartDirect(weaponTypeVisual.BlueprintOutline(), std::move(onBlueprintOutlineLoaded));
}

void VisualDataService::LoadOutlineSpecialWeapons(const WeaponVisualData& weaponVisualData,
                                                  SpriteLoadedHandler onSpecialLoaded) {
    // Requests the card sprite by its own reference, not through the atlas as LoadWeaponCardSprite
    // does. The load is not tracked, so ReleaseWeaponSprites does not cover it and it needs
    // ReleaseOutlineSpecialWeapons.
    StartDirect(weaponVisualData.CardSprite(), std::move(onSpecialLoaded));
}

void VisualDataService::LoadPerkCardSprite(const PerkVisualData& perkVisualData,
                                           SpriteLoadedHandler onSpriteLoaded) {
    // Of the four perk images only the card comes from an atlas, so only this entry names an
    // atlas; the other three track the image's own reference.
    _loadedPerks.push_back(perkVisualData.CardSpriteAtlas());
    StartFromAtlas(perkVisualData.CardSpriteAtlas(), perkVisualData.Card(), std::move(onSpriteLoaded));
}

void VisualDataService::LoadPerkCardBackground(const PerkVisualData& perkVisualData,
                                               SpriteLoadedHandler onSpriteLoaded) {
    _loadedPerks.push_back(perkVisualData.CardBackground());
    StartDirect(perkVisualData.CardBackground(), std::move(onSpriteLoaded));
}

void VisualDataService::LoadPerkOutline(const PerkVisualData& perkVisualData,
                                        SpriteLoadedHandler onSpriteLoaded) {
    _loadedPerks.push_back(perkVisualData.Outline());
    StartDirect(perkVisualData.Outline(), std::move(onSpriteLoaded));
}

void VisualDataService::LoadPerkBlueprintOutline(const PerkVisualData& perkVisualData,
                                                 SpriteLoadedHandler onSpriteLoaded) {
    _loadedPerks.push_back(perkVisualData.BlueprintOutline());
    StartDirect(perkVisualData.BlueprintOutline(), std::move(onSpriteLoaded));
}

void VisualDataService::LoadAvatarIcon(const AvatarTypeVisualData& avatarTypeVisualData,
                                       SpriteLoadedHandler iconLoadedHandler) {
    const AssetReference& icon = avatarTypeVisualData.AvatarTypeIcon();
    // Unlike the weapon and perk lists, this one holds a reference at most once. A repeated load
    // of the same icon logs an error and adds no entry, but the sprite is still requested and
    // delivered.
    if (std::find(_loadedAvatarSprites.begin(), _loadedAvatarSprites.end(), icon) !=
        _loadedAvatarSprites.end()) {
        engine::Console::LogError("Duplicate of " + icon.AssetName() +
                                  " was attempted to be added. Make sure any used icons are released.");
    } else {
        _loadedAvatarSprites.push_back(icon);
    }
    StartDirect(icon, std::move(iconLoadedHandler));
}

// An unknown avatar ID is logged and the handler is not called, not even for the placeholder. The
// load is not tracked and must be released with ReleaseAvatarStoreRender.
void VisualDataService::LoadAvatarStoreRender(int avatarID, SpriteLoadedHandler storeRenderLoadedHandler) {
    const AvatarVisualData* avatar = GetAvatar(avatarID);
    if (!avatar) {
        if (_logger) {
            _logger->LogError("{0}.{1} called with invalid {2} {3}", "VisualDataService",
                              "LoadAvatarStoreRender", "avatarID", avatarID);
        }
        return;
    }
    StartDirect(avatar->StoreRender(), std::move(storeRenderLoadedHandler));
}

void VisualDataService::LoadAvatarJetTrailIcon(const JetTrailVisualData& jetTrailVisualData,
                                               SpriteLoadedHandler jetTrailIconLoaded) {
    StartDirect(jetTrailVisualData.Icon(), std::move(jetTrailIconLoaded));
}

void VisualDataService::LoadStoreItemSprite(const StoreVisualData& storeVisualData,
                                            SpriteLoadedHandler assetLoadedHandler) {
    StartDirect(storeVisualData.SpriteAssetName(), std::move(assetLoadedHandler));
}

void VisualDataService::InternalLoadPrefab(const AssetReference& reference, TemplateLoadedHandler handler) {
    // The handler is tested here because CopyOf would hide an empty one inside a wrapper that
    // looks callable.
    if (!_resourceService || !_coroutineService || !handler) return;
    _coroutineService->StartCoroutine(TemplateArrival(
        _life, _logger, _resourceService->GetAsset(reference),
        "Unable to create instance from reference: " + reference.AssetBundle() + "/" + reference.AssetName(),
        CopyOf(std::move(handler))));
}

// Shared by the in-game and menu loads. The accessor is passed as a member pointer so that the
// record can be tested for null before it is used to fetch the prefab reference.
void VisualDataService::LoadJetTrail(const JetTrailVisualData* record,
                                     const AssetReference& (JetTrailVisualData::*prefab)() const,
                                     TemplateLoadedHandler handler) {
    if (record == nullptr) {
        if (_logger) _logger->LogError("Jet trail data is invalid!");
        return;
    }
    InternalLoadPrefab((record->*prefab)(), std::move(handler));
}

void VisualDataService::ReleaseJetTrail(const AssetReference& prefab, engine::GameObject* copy,
                                        bool withDependencies) {
    // The copy goes first, while its bundle is still loaded. It may be null or already destroyed,
    // and the bundle is given back in either case.
    if (copy != nullptr && engine::IsAlive(copy)) engine::Object::Destroy(*copy);
    if (_resourceService) _resourceService->UnloadAssetBundle(prefab, withDependencies);
}

void VisualDataService::LoadAvatarJetTrailInGame(const JetTrailVisualData* jetTrailVisualData,
                                                 TemplateLoadedHandler jetTrailLoaded) {
    LoadJetTrail(jetTrailVisualData, &JetTrailVisualData::InGamePrefab, std::move(jetTrailLoaded));
}

void VisualDataService::LoadAvatarJetTrailMenu(const JetTrailVisualData* jetTrailVisualData,
                                               TemplateLoadedHandler jetTrailLoaded) {
    LoadJetTrail(jetTrailVisualData, &JetTrailVisualData::MenuPrefab, std::move(jetTrailLoaded));
}

// Finds the in-game prefab through the weapon's type: data row, then type record, then its
// reference. Null stands for a missing row, a missing type or an invalid reference. The pointer
// leads into the cached type record and lives no longer than that.
const AssetReference* VisualDataService::WeaponInGamePrefab(const WeaponVisualData& weapon) const {
    const std::shared_ptr<const data::Weapon> row =
        _dataService ? _dataService->GetWeapon(weapon.ID()) : nullptr;
    const WeaponTypeVisualData* type = row ? GetWeaponType(row->WeaponTypeID) : nullptr;
    return type != nullptr && type->InGamePrefab().IsValid(true) ? &type->InGamePrefab() : nullptr;
}

// True means that the load was started, not that it succeeded. If the asset then fails to arrive,
// the failure is only logged and the handler is not called. False means that nothing was
// requested.
bool VisualDataService::LoadWeaponInGame(const WeaponVisualData& weaponVisualData,
                                         TemplateLoadedHandler assetLoaded) {
    const AssetReference* prefab = WeaponInGamePrefab(weaponVisualData);
    if (prefab == nullptr || !_resourceService || !_coroutineService || !assetLoaded) return false;
    _coroutineService->StartCoroutine(TemplateArrival(
        _life, _logger, _resourceService->GetAsset(*prefab),
        "Unable to load LR prefab from WeaponVisualData: " + std::to_string(weaponVisualData.ID()),
        CopyOf(std::move(assetLoaded))));
    return true;
}

void VisualDataService::ReleaseWeaponInGameEffect(const AssetReference& assetReference) {
    if (_resourceService) _resourceService->UnloadAssetBundle(assetReference, false);
}

void VisualDataService::ReleaseWeaponInGame(const WeaponVisualData& weaponVisualData,
                                            engine::GameObject* visualWeapon) {
    // Without an object the method stops before the unload, so the bundle stays held. An object
    // that was already destroyed is different: it skips Destroy but still gives the bundle back.
    if (visualWeapon == nullptr) {
        if (_logger) _logger->LogError("Cannot release weapon in game without a visual weapon");
        return;
    }
    if (engine::IsAlive(visualWeapon)) engine::Object::Destroy(*visualWeapon);
    // The prefab is looked up again and not remembered from the load, so the caches and the data
    // service must still be in place when this is called.
    if (const AssetReference* prefab = WeaponInGamePrefab(weaponVisualData); prefab && _resourceService)
        _resourceService->UnloadAssetBundle(*prefab, false);
}

void VisualDataService::LoadPickup(int spawnItemType, PrefabLoadedHandler pickupLoaded) {
    const PickupVisualData* record = GetPickup(spawnItemType);
    if (record == nullptr) {
        if (_logger) _logger->LogError("pickUpVisualData is null");
        return;
    }
    if (!_resourceService || !_coroutineService || !pickupLoaded) return;
    // The handler gets the template itself and not a copy, because CopyOf is not used here;
    // placing it in the scene is up to the receiver.
    const AssetReference& preview = record->PickupPreviewObject();
    _coroutineService->StartCoroutine(TemplateArrival(_life, _logger, _resourceService->GetAsset(preview),
                                                      "Could not load pickup " + preview.AssetName(),
                                                      std::move(pickupLoaded)));
}

// Every way out answers once, so a pool never keeps a weapon loading for good.
void VisualDataService::LoadProjectile(int weaponId, ProjectileLoadedHandler loaded,
                                       ProjectileFailedHandler failed) {
    // The early failures are answered before this method returns, so the caller must be ready for
    // `failed` to run inside the call. Dispose during the wait is the exception to answering:
    // RecipeArrival then ends without calling either handler.
    const ProjectileVisualData* record = GetProjectile(weaponId);
    if (record == nullptr || !_resourceService || !_coroutineService) {
        if (failed) failed(weaponId);
        return;
    }
    const AssetReference& reference = record->InGamePrefab();
    if (!reference.IsValid(true)) {
        if (_logger) {
            _logger->LogError("No valid AB location found: WeaponID: {0} AssetReference: {1}", weaponId,
                              reference.ToString());
        }
        if (failed) failed(weaponId);
        return;
    }
    const WeaponVisualData* weapon = GetWeapon(weaponId);
    // The text for a possible error is built now, because the callback runs later and should not
    // depend on the record still being cached.
    std::string weaponName = weapon != nullptr ? "WeaponVisualData " + std::to_string(weapon->ID()) : "null";
    _coroutineService->StartCoroutine(RecipeArrival(
        _life, _resourceService->GetAsset(reference),
        [logger = _logger, weaponId, weaponName = std::move(weaponName), name = reference.ToString(),
         loaded = std::move(loaded), failed = std::move(failed)](const engine::Prefab* recipe) {
            if (recipe != nullptr) {
                if (loaded) loaded(weaponId, recipe);
                return;
            }
            if (logger) {
                logger->LogError(
                    "Unable to get projectile prefab for WeaponID: {0} WeaponVisualData: {1} "
                    "WeaponTypeVisaulData: {2}",
                    weaponId, weaponName, name);
            }
            if (failed) failed(weaponId);
        }));
}

void VisualDataService::ReleaseProjectile(int weaponId) {
    // Resolves the projectile by the same fallback as the load, so it reaches the same reference
    // as long as the caches and the data row have not changed in between.
    const ProjectileVisualData* record = GetProjectile(weaponId);
    if (record != nullptr && _resourceService)
        _resourceService->UnloadAssetBundle(record->InGamePrefab(), false);
}

void VisualDataService::ReleaseAvatarJetTrailInGame(const JetTrailVisualData& jetTrailVisualData,
                                                    engine::GameObject* asset) {
    // The in-game trail is unloaded without its dependencies, whereas both menu forms below unload
    // theirs as well.
    ReleaseJetTrail(jetTrailVisualData.InGamePrefab(), asset, false);
}

// For a caller that has no copy to destroy: the null skips that step and only the bundle is given
// back.
void VisualDataService::ReleaseAvatarJetTrailMenu(const JetTrailVisualData& jetTrailVisualData) {
    ReleaseJetTrail(jetTrailVisualData.MenuPrefab(), nullptr, true);
}

void VisualDataService::ReleaseAvatarJetTrailMenu(const JetTrailVisualData& jetTrailVisualData,
                                                  engine::GameObject* asset) {
    ReleaseJetTrail(jetTrailVisualData.MenuPrefab(), asset, true);
}

// Common end of the sprite releases. The sprite is only tested for null, as a sign that the load
// delivered something; what is unloaded is decided by the reference. Without a sprite nothing is
// unloaded and the tracking entry stays for a later bulk release.
void VisualDataService::GiveBack(const AssetReference& reference, const BundleAsset* sprite,
                                 bool withDependencies, std::vector<AssetReference>* tracked,
                                 std::string_view missing) {
    if (!sprite) {
        if (_logger) _logger->LogError(missing);
        return;
    }
    // The load's tracking entry goes with its reference, or a bulk release would give it back again.
    if (tracked) {
        // Removes a single entry, matching a single load. With A, A and B tracked, releasing A
        // leaves A and B, so a bulk release afterwards unloads each of them once.
        if (const auto it = std::find(tracked->begin(), tracked->end(), reference); it != tracked->end()) {
            tracked->erase(it);
        }
    }
    if (_resourceService) _resourceService->UnloadAssetBundle(reference, withDependencies);
}

void VisualDataService::ReleaseWeaponCardSprite(const WeaponVisualData* weaponVisualData,
                                                const BundleAsset* sprite) {
    if (!weaponVisualData) {
        if (_logger)
            _logger->LogError("weaponVisualData reference is invalid. Aborting ReleaseWeaponCardSprite");
        return;
    }
    // Must name the atlas, as LoadWeaponCardSprite tracked and requested it; the sprite's own
    // reference would not match the entry.
    GiveBack(weaponVisualData->CardSpriteAtlas(), sprite, false, &_loadedWeaponSprites,
             "Cannot release weapon card sprite without a sprite");
}

void VisualDataService::ReleaseWeaponCardBackground(const WeaponVisualData* weaponVisualData,
                                                    const BundleAsset* sprite) {
    if (!weaponVisualData) {
        if (_logger)
            _logger->LogError("weaponVisualData reference is invalid. Aborting ReleaseWeaponCardBackground");
        return;
    }
    // The atlas the load took, not the sprite's own bundle.
    GiveBack(weaponVisualData->CardBackgroundAtlas(), sprite, false, &_loadedWeaponSprites,
             "Cannot release weapon card background without a sprite");
}

void VisualDataService::ReleaseWeaponOutline(const WeaponTypeVisualData& weaponTypeVisual,
                                             const BundleAsset* sprite) {
    GiveBack(weaponTypeVisual.Outline(), sprite, false, &_loadedWeaponSprites,
             "Cannot release WeaponOutline without a sprite");
}

void VisualDataService::ReleaseWeaponBlueprintOutline(const WeaponTypeVisualData& weaponTypeVisual,
                                                      const BundleAsset* sprite) {
    GiveBack(weaponTypeVisual.BlueprintOutline(), sprite, false, &_loadedWeaponSprites,
             "Cannot release WeaponBlueprintOutline without a sprite");
}

void VisualDataService::ReleaseOutlineSpecialWeapons(const WeaponVisualData& weaponVisualData,
                                                     const BundleAsset* sprite) {
    // Passes no list, because LoadOutlineSpecialWeapons adds no entry to any.
    GiveBack(weaponVisualData.CardSprite(), sprite, false, nullptr,
             "Cannot release OutlineSpecialWeapons without a sprite");
}

void VisualDataService::ReleasePerkCardSprite(const PerkVisualData* perkVisualData,
                                              const BundleAsset* sprite) {
    // Both arguments are tested here, the sprite first, so when both are null the message is about
    // the sprite. GiveBack cannot fail its own sprite test after this, which is why its message is
    // left empty.
    if (!sprite) {
        if (_logger) _logger->LogError("Cannot release PerkCardSprite without a sprite");
        return;
    }
    if (!perkVisualData) {
        if (_logger) _logger->LogError("Perk visual data null in releaseperkcardsprite!");
        return;
    }
    GiveBack(perkVisualData->CardSpriteAtlas(), sprite, true, &_loadedPerks, {});
}

void VisualDataService::ReleasePerkCardBackground(const PerkVisualData& perkVisualData,
                                                  const BundleAsset* sprite) {
    // The perk card and its background are unloaded together with their dependencies, the two
    // outlines without.
    GiveBack(perkVisualData.CardBackground(), sprite, true, &_loadedPerks,
             "Cannot release PerkCardBackground without a sprite");
}

void VisualDataService::ReleasePerkOutline(const PerkVisualData& perkVisualData, const BundleAsset* sprite) {
    GiveBack(perkVisualData.Outline(), sprite, false, &_loadedPerks,
             "Cannot release PerkOutline without a sprite");
}

void VisualDataService::ReleasePerkBlueprintOutline(const PerkVisualData& perkVisualData,
                                                    const BundleAsset* sprite) {
    GiveBack(perkVisualData.BlueprintOutline(), sprite, false, &_loadedPerks,
             "Cannot release PerkBlueprintOutline without a sprite");
}

void VisualDataService::ReleaseAvatarIcon(const AvatarTypeVisualData& avatarTypeVisualData,
                                          const BundleAsset* sprite) {
    GiveBack(avatarTypeVisualData.AvatarTypeIcon(), sprite, false, &_loadedAvatarSprites,
             "Cannot release ReleaseAvatarIcon without a sprite");
}

// For callers that hold the avatar's record and not its type's. The icon belongs to the avatar
// type, so the type is found through the data row, and without a row or type record nothing is
// released.
void VisualDataService::ReleaseAvatarIcon(const AvatarVisualData& avatarVisualData,
                                          const BundleAsset* sprite) {
    if (!sprite) {
        if (_logger) _logger->LogError("Cannot release ReleaseAvatarIcon without a sprite");
        return;
    }
    const std::shared_ptr<const data::Avatar> row =
        _dataService ? _dataService->GetAvatar(avatarVisualData.ID()) : nullptr;
    const AvatarTypeVisualData* type = row ? GetAvatarType(row->AvatarTypeID) : nullptr;
    if (type) GiveBack(type->AvatarTypeIcon(), sprite, false, &_loadedAvatarSprites, {});
}

void VisualDataService::ReleaseAvatarStoreRender(const AvatarVisualData& avatarVisualData,
                                                 const BundleAsset* sprite) {
    // Store renders, jet trail icons and store item sprites are not tracked when loaded, so no
    // list is passed for them and no bulk release covers them.
    GiveBack(avatarVisualData.StoreRender(), sprite, false, nullptr,
             "Cannot ReleaseAvatarStoreRender without a sprite");
}

void VisualDataService::ReleaseAvatarJetTrailIcon(const JetTrailVisualData& jetTrailVisualData,
                                                  const BundleAsset* sprite) {
    GiveBack(jetTrailVisualData.Icon(), sprite, false, nullptr,
             "Cannot release AvatarJetTrailIcon without a sprite");
}

void VisualDataService::ReleaseStoreItemSprite(const StoreVisualData& storeVisualData,
                                               const BundleAsset* sprite) {
    GiveBack(storeVisualData.SpriteAssetName(), sprite, false, nullptr,
             "Cannot release StoreVisualData without a sprite");
}

// Makes one unload call per entry, so a reference tracked twice is given back twice. The list is
// emptied even when there is no resource service, and a second call then has nothing to do.
void VisualDataService::GiveBackAll(std::vector<AssetReference>& tracked) {
    if (_resourceService) {
        for (const AssetReference& reference : tracked) _resourceService->UnloadAssetBundle(reference, false);
    }
    tracked.clear();
}

// Covers card sprites, card backgrounds, outlines and blueprint outlines. Images handed back here
// must not be released singly afterwards, since GiveBack would unload them again even without
// finding an entry.
void VisualDataService::ReleaseWeaponSprites() {
    GiveBackAll(_loadedWeaponSprites);
}
void VisualDataService::ReleasePerksSprites() {
    GiveBackAll(_loadedPerks);
}
void VisualDataService::ReleaseAvatarIcons() {
    GiveBackAll(_loadedAvatarSprites);
}

// Loads one asset with repeated attempts and reports the asset, or nullopt once the attempts are
// used up. The reference is taken by value because it is needed again for each retry, long after
// the caller's statement has ended.
engine::Routine VisualDataService::InternalLoadAsyncOperation(
    AssetReference assetReference, std::function<void(std::optional<BundleAsset>)> loaded) {
    const std::weak_ptr<int> life = _life;
    // This exit, like an expired token, ends the routine without calling `loaded`.
    if (!_resourceService) co_return;
    std::shared_ptr<AssetBundleLoadAsyncOperation> request = _resourceService->GetAsset(assetReference);
    // If MaxDownloadAttempts were 3, attempts 1 and 2 would each log and request again, and a
    // failed attempt 3 would leave the loop for the message box: three tries, two log lines.
    for (int attempt = 1;; ++attempt) {
        // A null request skips the wait and counts as a failed attempt, so it goes through the
        // same retry path.
        while (request && !request->IsDone()) {
            co_yield engine::WaitForNextFrame{};
            // Needed before the code below, which reads members of the service that may be gone
            // after the wait.
            if (life.expired()) co_return;
        }
        if (request && request->Asset()) {
            if (loaded) loaded(request->Asset());
            co_return;
        }
        if (attempt >= MaxDownloadAttempts) break;
        if (_logger) {
            _logger->LogError("Unable to download asset. Reattempting. {0} Attempt: {1}",
                              assetReference.ToString(), attempt);
        }
        request = _resourceService->ReattemptDownload(assetReference);
    }
    if (MessageBox) {
        // The reload signal is copied into the callback, so confirming the box still works if the
        // service has been disposed of by then.
        MessageBox->Show(std::string(DownloadErrorTitle), std::string(DownloadErrorText),
                         std::string(DownloadErrorConfirm), [reload = ApplicationReloadSignal] {
                             if (reload) reload->Fire();
                         });
    }
    if (loaded) loaded(std::nullopt);
}

void VisualDataService::Dispose() {
    // Replacing the token expires the weak pointers held by waiting coroutines and pending asset
    // callbacks, so none of them refills a cache or calls a handler after this point.
    _life = std::make_shared<int>(0);
    _avatars.reset();
    _robots.reset();
    _perks.reset();
    _weapons.reset();
    _weaponMap.reset();
    _pickups.reset();
    _storeItems.reset();
    _weaponTypes.reset();
    _avatarTypes.reset();
    _jetTrails.reset();
    // The lists are emptied without unloading, and the resource service is dropped below. Sprites
    // that should be given back must be released before Dispose, since later release calls no
    // longer reach a bundle.
    _loadedPerks.clear();
    _loadedAvatarSprites.clear();
    _loadedWeaponSprites.clear();
    _loadingMaterials.clear();
    _dataService.reset();
    _resourceService.reset();
    _logger.reset();
    _coroutineService.reset();
}

}  // namespace skyrend::app
