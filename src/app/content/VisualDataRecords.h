/*
 * Defines the visual records as plain data: private members with defaults, const accessors, and a
 * Describe that ties members to JSON keys. Callers enter through ParseVisualRecord with text or
 * ReadVisualRecord with parsed JSON; ReadRecord then fills the members by description, and the
 * from_json and to_json friends let one record be a field of another. Records held by shared_ptr
 * are converted by the adl_serializer specializations, which must stand ahead of the classes that
 * use them. A key absent from the data leaves the member's default, so pointers may be null and
 * callers have to check them.
 */
#pragma once
// The designer records that say how each game item looks and sounds, one per item, keyed by the
// item's id in the static data (pickups by their kind). Heavy assets are named by AssetReference and
// loaded only when shown; sounds and effect and projectile records are held inline. The file form is
// JSON: an object per record with the fields under their keys (see docs/AUDIO.md); read with
// ReadVisualRecord, which names the record and the field on bad input.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/content/AssetReference.h"
#include "app/content/PhotoStudioRecords.h"
#include "app/content/VisualDataJson.h"
#include "app/content/VisualDataReader.h"
#include "engine/Color.h"
#include "foundation/util/Reflection.h"
#include "game/entities/SpawnItemType.h"

namespace skyrend::app {

// Base of every record. The authoring operations do nothing in the application.
class Visual {
public:
    // Virtual so that a record can be destroyed through a pointer to Visual.
    virtual ~Visual() = default;
    // Empty bodies instead of pure virtuals keep the record classes concrete, which
    // ReadVisualRecord relies on when it creates and returns a record by value.
    virtual void OnAssignMissingAssets() {}
    virtual void UpdateReferences() {}
};

// A record of an item with an id in the static data.
class VisualInfo : public Visual {
public:
    int ID() const { return _id; }
    // The id is the one member with a setter; the others are filled by reading.
    void SetID(int id) { _id = id; }

    // A template over the builder type, constrained by the concept, so its body has to stay in the
    // header. The Describe functions of the records below take one exact builder type and can live
    // in the source file.
    static void Describe(zarvo::BuilderOf<VisualInfo> auto& t) {
        t.Name("Skyrend.VisualInfo");
        t.Field("_id", &VisualInfo::_id);
    }

private:
    // Stays 0 when the data has no "_id". Reading does not report the missing key, so 0 may mean
    // that no id was given.
    int _id = 0;
};

// The specializations below name these types before their classes are defined.
class PerkVisualData;
class ProjectileVisualData;
class VisualEffectData;

}  // namespace skyrend::app

// Records held by pointer read as their object inline (null: none).
namespace nlohmann {
// The JSON library has no conversion of its own for shared_ptr, and the from_json friends take the
// record, not a pointer to it. An explicit specialization must be declared before anything would
// instantiate the general template for the same type, hence the place ahead of the records.
template <>
struct adl_serializer<std::shared_ptr<skyrend::app::AudioEvent>>
    : skyrend::app::detail::SharedRecordSerializer<skyrend::app::AudioEvent> {};
// VisualEffectData is still incomplete here, as are the two record types that follow. That works
// as long as the class body of SharedRecordSerializer needs no complete type and only its
// functions do, since those are instantiated on use.
template <>
struct adl_serializer<std::shared_ptr<skyrend::app::VisualEffectData>>
    : skyrend::app::detail::SharedRecordSerializer<skyrend::app::VisualEffectData> {};
template <>
struct adl_serializer<std::shared_ptr<skyrend::app::ProjectileVisualData>>
    : skyrend::app::detail::SharedRecordSerializer<skyrend::app::ProjectileVisualData> {};
template <>
struct adl_serializer<std::shared_ptr<skyrend::app::PerkVisualData>>
    : skyrend::app::detail::SharedRecordSerializer<skyrend::app::PerkVisualData> {};
}  // namespace nlohmann

namespace skyrend::app {

// A particle emitter of an effect.
class SubEmitterData {
public:
    // Unlike the other records, an emitter has no Visual base and no id; it exists only as a value
    // in the list of its effect.
    int EmissionCount() const { return _emissionCount; }
    const AssetReference& ParticleSystem() const { return _particleSystem; }
    bool IsColorized() const { return _isColorized; }
    engine::Color EnemyColor() const { return _enemyColor; }
    engine::Color FriendlyColor() const { return _friendlyColor; }

    // As a static member it can name the private fields in pointers to members, so the description
    // needs no friend declaration.
    static void Describe(zarvo::TypeBuilder<SubEmitterData>& t);
    // Defined inside the class, this friend is found only through an argument of this type, which
    // is how the JSON library looks it up. It writes into the object it is given: keys absent from
    // j leave the present values, and after an exception the fields read before the bad one stay
    // changed.
    friend void from_json(const nlohmann::json& j, SubEmitterData& r) { ReadNestedRecord(j, r); }
    // WriteNestedRecord first replaces j with an empty object, so whatever j held before is lost.
    friend void to_json(nlohmann::json& j, const SubEmitterData& r) { WriteNestedRecord(j, r); }

private:
    int _emissionCount = 0;
    AssetReference _particleSystem;
    bool _isColorized = false;
    // The braces value-initialize the color, so a record without the key holds a defined value,
    // not an indeterminate one.
    engine::Color _enemyColor{};
    engine::Color _friendlyColor{};
};

// An effect: particles, light, decal and sound; Name is the record's own name.
class VisualEffectData : public Visual {
public:
    int InitialPoolSize() const { return _initialPoolSize; }
    bool Looping() const { return _looping; }
    const AssetReference& ExplosionLight() const { return _explosionLight; }
    const AssetReference& Decal() const { return _decal; }
    // Null when the effect has no sound. The Get prefix is needed: a method called AudioEvent
    // would hide the type of that name inside the class and break the declarations that use it.
    const std::shared_ptr<AudioEvent>& GetAudioEvent() const { return _audioEvent; }
    float EffectDuration() const { return _effectDuration; }
    // Refers to the record's own list, so it is valid only while the record lives and is not
    // assigned to. The list is empty when the key is absent.
    const std::vector<SubEmitterData>& Emitters() const { return _emitters; }
    // The record's own name.
    const std::string& Name() const { return _recordName; }

    static void Describe(zarvo::TypeBuilder<VisualEffectData>& t);
    // Serves an effect that is a field of another record. Errors carry the name set in Describe,
    // not the effect's own Name(), so the text tells the kind of record but not which effect it
    // was.
    friend void from_json(const nlohmann::json& j, VisualEffectData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const VisualEffectData& r) { WriteNestedRecord(j, r); }

private:
    int _initialPoolSize = 0;
    bool _looping = false;
    AssetReference _explosionLight;
    AssetReference _decal;
    // Copying a record copies the pointer, so both copies then share one AudioEvent. The same
    // holds for the other records held by shared_ptr.
    std::shared_ptr<AudioEvent> _audioEvent;
    float _effectDuration = 0.0f;
    std::vector<SubEmitterData> _emitters;
    // Read from the key "name", although the member is called _recordName.
    std::string _recordName;
};

// How a projectile looks in flight and when it hits.
class ProjectileVisualData : public Visual {
public:
    // Read from "_explosion"; the accessor's name is the more specific one. Like the other effect
    // accessors here it returns a reference to the pointer, which is null when the data names no
    // effect.
    const std::shared_ptr<VisualEffectData>& MidAirExplosion() const { return _explosion; }
    const std::shared_ptr<VisualEffectData>& Bounce() const { return _bounce; }
    const std::shared_ptr<VisualEffectData>& CollisionExplosion() const { return _collisionExplosion; }
    // A complete effect record here, while VisualEffectData::Decal returns an asset reference.
    const std::shared_ptr<VisualEffectData>& Decal() const { return _decal; }
    const std::shared_ptr<AudioEvent>& MovingAudio() const { return _movingAudio; }
    const AssetReference& InGamePrefab() const { return _inGamePrefab; }
    const std::shared_ptr<VisualEffectData>& StuckEffect() const { return _stuckEffect; }
    // Holds just what its own key gave. When it is null the accessor does not fall back to
    // StuckEffect(), so a caller that wants that must do it.
    const std::shared_ptr<VisualEffectData>& StuckEffectLocalPlayer() const {
        return _stuckEffectLocalPlayer;
    }

    static void Describe(zarvo::TypeBuilder<ProjectileVisualData>& t);
    friend void from_json(const nlohmann::json& j, ProjectileVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const ProjectileVisualData& r) { WriteNestedRecord(j, r); }

private:
    std::shared_ptr<VisualEffectData> _explosion;
    std::shared_ptr<VisualEffectData> _bounce;
    std::shared_ptr<VisualEffectData> _collisionExplosion;
    std::shared_ptr<VisualEffectData> _decal;
    std::shared_ptr<AudioEvent> _movingAudio;
    AssetReference _inGamePrefab;
    std::shared_ptr<VisualEffectData> _stuckEffect;
    std::shared_ptr<VisualEffectData> _stuckEffectLocalPlayer;
};

// How a pickup kind looks and sounds (keyed by its kind).
class PickupVisualData : public Visual {
public:
    // Takes the place of the id: this class derives from Visual directly and has no ID().
    game::SpawnItemType PickupType() const { return _pickUpType; }
    const std::string& Name() const { return _name; }
    const AssetReference& PickupPreviewObject() const { return _pickupPreviewObject; }
    const std::shared_ptr<AudioEvent>& PickupSpawned() const { return _pickupSpawned; }
    const std::shared_ptr<AudioEvent>& PickupDropped() const { return _pickupDropped; }
    const std::shared_ptr<AudioEvent>& PickupGrabbed() const { return _pickupGrabbed; }
    const std::shared_ptr<AudioEvent>& PickupDespawned() const { return _pickupDespawned; }

    static void Describe(zarvo::TypeBuilder<PickupVisualData>& t);
    friend void from_json(const nlohmann::json& j, PickupVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const PickupVisualData& r) { WriteNestedRecord(j, r); }

private:
    // Value-initialized to the enumerator value 0. Reading does not complain about a missing
    // "_pickUpType", so such a record looks like one of the kind with value 0.
    game::SpawnItemType _pickUpType{};
    std::string _name;
    AssetReference _pickupPreviewObject;
    // Each of the four sounds is optional on its own; an absent key leaves that pointer null and
    // does not affect the others.
    std::shared_ptr<AudioEvent> _pickupSpawned;
    std::shared_ptr<AudioEvent> _pickupDropped;
    std::shared_ptr<AudioEvent> _pickupGrabbed;
    std::shared_ptr<AudioEvent> _pickupDespawned;
};

// A pilot skin (id: the avatar id).
class AvatarVisualData : public VisualInfo {
public:
    const AssetReference& InGamePrefab() const { return _inGamePrefab; }
    const AssetReference& MenuPrefab() const { return _menuPrefab; }
    const AssetReference& StoreRender() const { return _storeRender; }
    const AssetReference& MaterialHighRes() const { return _materialHighRes; }
    const AssetReference& MaterialHighResWipe() const { return _materialHighResWipe; }
    // The accessor shortens the name; the key and the member end in "Material".
    const AssetReference& PhotoStudioOverrideMat() const { return _photoStudioOverrideMaterial; }
    const AssetReference& MenuAnimationController() const { return _menuAnimationController; }
    const AssetReference& MenuPoses() const { return _menuPoses; }
    const std::shared_ptr<AudioEvent>& DeathAudio() const { return _deathAudio; }
    // Independent of DeathAudio(): a null here is returned as it is, with no fallback to the other
    // sound.
    const std::shared_ptr<AudioEvent>& LocalPlayerDeathAudio() const { return _localPlayerDeathAudio; }

    static void Describe(zarvo::TypeBuilder<AvatarVisualData>& t);
    friend void from_json(const nlohmann::json& j, AvatarVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const AvatarVisualData& r) { WriteNestedRecord(j, r); }

private:
    AssetReference _inGamePrefab;
    AssetReference _menuPrefab;
    AssetReference _storeRender;
    AssetReference _materialHighRes;
    AssetReference _materialHighResWipe;
    AssetReference _photoStudioOverrideMaterial;
    AssetReference _menuAnimationController;
    AssetReference _menuAnimatorAvatar;
    AssetReference _menuPoses;
    AssetReference _inGameAnimationController;
    std::shared_ptr<AudioEvent> _deathAudio;
    std::shared_ptr<AudioEvent> _localPlayerDeathAudio;
};

// A pilot (id: the avatar type id).
class AvatarTypeVisualData : public VisualInfo {
public:
    const AssetReference& AvatarTypeIcon() const { return _avatarTypeIcon; }
    // Held by value, so there is an object to return even when the data has no "_photoSettings";
    // in that case it is a default-constructed one and no null check applies.
    const PhotoSettingsData& PhotoSettings() const { return _photoSettings; }

    static void Describe(zarvo::TypeBuilder<AvatarTypeVisualData>& t);
    friend void from_json(const nlohmann::json& j, AvatarTypeVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const AvatarTypeVisualData& r) { WriteNestedRecord(j, r); }

private:
    AssetReference _avatarTypeIcon;
    PhotoSettingsData _photoSettings;
};

// A jet trail (id: the jet trail id).
class JetTrailVisualData : public VisualInfo {
public:
    // AvatarVisualData and WeaponTypeVisualData have the same pair of in-game and menu prefabs,
    // but no common base declares it. Code that handles them alike has to be a template or treat
    // each type separately.
    const AssetReference& InGamePrefab() const { return _inGamePrefab; }
    const AssetReference& MenuPrefab() const { return _menuPrefab; }
    const AssetReference& Icon() const { return _icon; }

    static void Describe(zarvo::TypeBuilder<JetTrailVisualData>& t);
    friend void from_json(const nlohmann::json& j, JetTrailVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const JetTrailVisualData& r) { WriteNestedRecord(j, r); }

private:
    AssetReference _inGamePrefab;
    AssetReference _menuPrefab;
    AssetReference _icon;
};

// A perk (id: the perk id).
class PerkVisualData : public VisualInfo {
public:
    const AssetReference& MenuPrefab() const { return _menuPrefab; }
    const AssetReference& BlueprintPrefab() const { return _blueprintPrefab; }
    const AssetReference& Card() const { return _card; }
    const AssetReference& CardSpriteAtlas() const { return _cardSpriteAtlas; }
    const AssetReference& CardBackground() const { return _cardBackground; }
    const AssetReference& Outline() const { return _outline; }
    const AssetReference& BlueprintOutline() const { return _blueprintOutline; }
    // The ready and deploy sounds each come as an effect and a voice part under separate keys.
    // Either part may be null while the other is set.
    const std::shared_ptr<AudioEvent>& ReadyEffectAudio() const { return _readyEffectAudio; }
    const std::shared_ptr<AudioEvent>& ReadyVOAudio() const { return _readyVOAudio; }
    const std::shared_ptr<AudioEvent>& DeployEffectAudio() const { return _deployEffectAudio; }
    const std::shared_ptr<AudioEvent>& DeployVOAudio() const { return _deployVOAudio; }
    const PhotoSettingsData& NormalPhotoSettings() const { return _normalPhotoSettings; }
    const PhotoSettingsData& BlueprintPhotoSettings() const { return _blueprintPhotoSettings; }
    float BlueprintOpacityThreshold() const { return _blueprintOpacityThreshold; }

    static void Describe(zarvo::TypeBuilder<PerkVisualData>& t);
    // Also reached from a weapon, whose "_perkVisualData" holds a perk inline. A perk read that
    // way goes through the same description, so a key added to the perk is accepted in both
    // places.
    friend void from_json(const nlohmann::json& j, PerkVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const PerkVisualData& r) { WriteNestedRecord(j, r); }

private:
    AssetReference _menuPrefab;
    AssetReference _blueprintPrefab;
    AssetReference _card;
    AssetReference _cardSpriteAtlas;
    AssetReference _cardBackground;
    AssetReference _outline;
    AssetReference _blueprintOutline;
    std::shared_ptr<AudioEvent> _readyEffectAudio;
    std::shared_ptr<AudioEvent> _readyVOAudio;
    std::shared_ptr<AudioEvent> _deployEffectAudio;
    std::shared_ptr<AudioEvent> _deployVOAudio;
    PhotoSettingsData _normalPhotoSettings;
    PhotoSettingsData _blueprintPhotoSettings;
    // The default that applies when the key is absent: {"_id": 7} gives 0.2, while {"_id": 7,
    // "_blueprintOpacityThreshold": 0.5} gives 0.5. WeaponTypeVisualData has its own copy of this
    // default, so changing one does not change the other.
    float _blueprintOpacityThreshold = 0.2f;
};

// A robot (id: the robot entity's visual id).
class RobotVisualData : public VisualInfo {
public:
    const AssetReference& InGameModel() const { return _inGameModel; }
    const std::shared_ptr<AudioEvent>& CreateAudioEvent() const { return _createAudioEvent; }
    const std::shared_ptr<AudioEvent>& DespawnAudioEvent() const { return _despawnAudioEvent; }
    // Null when the robot has no explosion. The effect is a full record with its own sound,
    // separate from DespawnAudioEvent().
    const std::shared_ptr<VisualEffectData>& ExplosionEffect() const { return _explosionEffect; }

    static void Describe(zarvo::TypeBuilder<RobotVisualData>& t);
    friend void from_json(const nlohmann::json& j, RobotVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const RobotVisualData& r) { WriteNestedRecord(j, r); }

private:
    AssetReference _inGameModel;
    std::shared_ptr<AudioEvent> _createAudioEvent;
    std::shared_ptr<AudioEvent> _despawnAudioEvent;
    std::shared_ptr<VisualEffectData> _explosionEffect;
};

// A store item (id: the store's asset id). Data under the former key "_assetName" is read as the preview.
class StoreVisualData : public VisualInfo {
public:
    const AssetReference& PreviewAssetName() const { return _previewAssetName; }
    const AssetReference& SpriteAssetName() const { return _spriteAssetName; }

    static void Describe(zarvo::TypeBuilder<StoreVisualData>& t);
    friend void from_json(const nlohmann::json& j, StoreVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const StoreVisualData& r) { WriteNestedRecord(j, r); }
    // Gives the function access to _previewAssetName. It is also the function's only declaration
    // in this header, so a call finds it through its StoreVisualData argument.
    friend void ReadLegacyKeys(StoreVisualData& record, const nlohmann::json& j);

private:
    // Filled from "_previewAssetName" by the description, or from "_assetName" by ReadLegacyKeys
    // when the current key is absent.
    AssetReference _previewAssetName;
    AssetReference _spriteAssetName;
};

// A weapon type (id: the weapon type id).
class WeaponTypeVisualData : public VisualInfo {
public:
    const AssetReference& InGamePrefab() const { return _inGamePrefab; }
    const AssetReference& MenuPrefab() const { return _menuPrefab; }
    const AssetReference& BlueprintPrefab() const { return _blueprintPrefab; }
    // The projectile for weapons of this type that bring none of their own. It may itself be null,
    // so the fallback needs a check too.
    const std::shared_ptr<ProjectileVisualData>& BaseProjectile() const { return _baseProjectile; }
    // Read from "_weaponOutline"; the member keeps the longer name.
    const AssetReference& Outline() const { return _weaponOutline; }
    const AssetReference& BlueprintOutline() const { return _blueprintOutline; }
    // Named after the type, with a Data ending, while PerkVisualData calls the same pair
    // NormalPhotoSettings and BlueprintPhotoSettings. A template over both record types cannot use
    // one name for them.
    const PhotoSettingsData& NormalPhotoSettingsData() const { return _normalPhotoSettings; }
    const PhotoSettingsData& BlueprintPhotoSettingsData() const { return _blueprintPhotoSettings; }
    float BlueprintOpacityThreshold() const { return _blueprintOpacityThreshold; }

    static void Describe(zarvo::TypeBuilder<WeaponTypeVisualData>& t);
    friend void from_json(const nlohmann::json& j, WeaponTypeVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const WeaponTypeVisualData& r) { WriteNestedRecord(j, r); }

private:
    AssetReference _inGamePrefab;
    AssetReference _menuPrefab;
    AssetReference _blueprintPrefab;
    std::shared_ptr<ProjectileVisualData> _baseProjectile;
    AssetReference _weaponOutline;
    AssetReference _blueprintOutline;
    PhotoSettingsData _normalPhotoSettings;
    PhotoSettingsData _blueprintPhotoSettings;
    float _blueprintOpacityThreshold = 0.2f;
};

// A weapon (id: the weapon id). No projectile means the type's base projectile.
class WeaponVisualData : public VisualInfo {
public:
    // Returns the weapon's own projectile as read, possibly null. The record does not know its
    // weapon type, so the caller has to find the WeaponTypeVisualData and take BaseProjectile().
    const std::shared_ptr<ProjectileVisualData>& Projectile() const { return _projectile; }
    const AssetReference& MaterialLowRes() const { return _materialLowRes; }
    const AssetReference& MaterialHighRes() const { return _materialHighRes; }
    const AssetReference& CardSprite() const { return _cardSprite; }
    const AssetReference& CardSpriteAtlas() const { return _cardSpriteAtlas; }
    const AssetReference& CardBackground() const { return _cardBackground; }
    const AssetReference& CardBackgroundAtlas() const { return _cardBackgroundAtlas; }
    // The seven sounds of a weapon are independent optional fields. A weapon that lacks some phase
    // simply has a null pointer there, so test each one before playing it.
    const std::shared_ptr<AudioEvent>& AudioStart() const { return _audioStart; }
    const std::shared_ptr<AudioEvent>& AudioCharge() const { return _audioCharge; }
    const std::shared_ptr<AudioEvent>& AudioChargeCancel() const { return _audioChargeCancel; }
    const std::shared_ptr<AudioEvent>& AudioLoop() const { return _audioLoop; }
    const std::shared_ptr<AudioEvent>& AudioEnd() const { return _audioEnd; }
    const std::shared_ptr<AudioEvent>& AudioCooldown() const { return _audioCooldown; }
    const std::shared_ptr<AudioEvent>& AudioCooldownComplete() const { return _audioCooldownComplete; }
    const std::shared_ptr<VisualEffectData>& MuzzleFlash() const { return _muzzleFlash; }
    // An asset reference, whereas the muzzle flash and shell casings beside it are effect records
    // held by pointer and may be null.
    const AssetReference& MuzzleLightning() const { return _muzzleLightning; }
    const std::shared_ptr<VisualEffectData>& ShellCasings() const { return _shellCasings; }
    const std::shared_ptr<VisualEffectData>& KillEffect() const { return _killEffect; }
    // Null when the data gives the weapon no perk. The Get prefix keeps the method from hiding the
    // class name PerkVisualData, which the return type and the member need.
    const std::shared_ptr<PerkVisualData>& GetPerkVisualData() const { return _perkVisualData; }
    // The template of the trail the weapon draws from its muzzle while it fires (none: no trail).
    const AssetReference& ProjectileTrail() const { return _projectileTrail; }

    static void Describe(zarvo::TypeBuilder<WeaponVisualData>& t);
    // Errors stack from the outside in. If "_muzzleFlash" holds an effect with a bad "_looping",
    // the text starts with "Bad Skyrend.WeaponVisualData field _muzzleFlash: " and goes on with
    // "Bad Skyrend.VisualEffectData field _looping: " and the reason.
    friend void from_json(const nlohmann::json& j, WeaponVisualData& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const WeaponVisualData& r) { WriteNestedRecord(j, r); }

private:
    std::shared_ptr<ProjectileVisualData> _projectile;
    AssetReference _materialLowRes;
    AssetReference _materialHighRes;
    AssetReference _cardSprite;
    AssetReference _cardSpriteAtlas;
    AssetReference _cardBackground;
    AssetReference _cardBackgroundAtlas;
    std::shared_ptr<AudioEvent> _audioStart;
    std::shared_ptr<AudioEvent> _audioCharge;
    std::shared_ptr<AudioEvent> _audioChargeCancel;
    std::shared_ptr<AudioEvent> _audioLoop;
    std::shared_ptr<AudioEvent> _audioEnd;
    std::shared_ptr<AudioEvent> _audioCooldown;
    std::shared_ptr<AudioEvent> _audioCooldownComplete;
    std::shared_ptr<VisualEffectData> _muzzleFlash;
    AssetReference _muzzleLightning;
    std::shared_ptr<VisualEffectData> _shellCasings;
    std::shared_ptr<VisualEffectData> _killEffect;
    std::shared_ptr<PerkVisualData> _perkVisualData;
    AssetReference _projectileTrail;
};

// Reads one record; throws RecordReadError naming the record kind and the field that does not fit.
template <class T>
T ReadVisualRecord(const nlohmann::json& j) {
    // A local object, so T must be default-constructible, and when reading throws the partly
    // filled record is dropped and never reaches the caller.
    T record;
    // Rejects anything but a JSON object first, so the step after it can look up keys in j.
    ReadRecord(record, j, zarvo::TypeOf<T>().Name);
    // Must follow ReadRecord, whose result it completes. The test is made at compile time because
    // ReadLegacyKeys exists for StoreVisualData alone; with a plain if, instantiating this for
    // another record would not compile.
    if constexpr (std::is_same_v<T, StoreVisualData>) ReadLegacyKeys(record, j);
    return record;
}

// The entry point for raw text. It ends in ReadVisualRecord, so older store keys are honored,
// which the general ParseRecord does not do.
template <class T>
T ParseVisualRecord(std::string_view text) {
    // The null pointer means no parser callback, and false turns off exceptions: bad text gives a
    // discarded value that is_discarded detects. Empty text and extra characters after the value
    // count as bad too.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Covers syntax only. For StoreVisualData the text "{" fails here with "Bad
    // Skyrend.StoreVisualData: not valid JSON", while "[]" parses and is refused later by
    // ReadRecord with "expected a JSON object". The empty field argument leaves the word "field"
    // out of the message.
    if (j.is_discarded())
        throw RecordReadError(detail::RecordErrorText(zarvo::TypeOf<T>().Name, {}, "not valid JSON"));
    return ReadVisualRecord<T>(j);
}

}  // namespace skyrend::app
