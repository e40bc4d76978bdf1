/*
 * Binds the JSON keys of the visual records to their private members, one Describe per record
 * class, and takes over a store record's older key. ReadRecord walks the registered fields, looks
 * up each key and writes the value into the member, so the strings here are the file format: if
 * one is changed, data under the former key is skipped without an error and the member keeps its
 * default. The names given to Name end up in the error texts. A new field takes a member in the
 * header and a Field line here.
 */
#include "app/content/VisualDataRecords.h"

namespace skyrend::app {

void SubEmitterData::Describe(zarvo::TypeBuilder<SubEmitterData>& t) {
    using R = SubEmitterData;
    // ReadNestedRecord passes this name on to the error text, so a bad count is reported as "Bad
    // Skyrend.SubEmitterData field _emissionCount: ...". ReadRecord of the enclosing effect then
    // puts its own record and field in front of that.
    t.Name("Skyrend.SubEmitterData");
    t.Field("_emissionCount", &R::_emissionCount);
    t.Field("_particleSystem", &R::_particleSystem);
    t.Field("_isColorized", &R::_isColorized);
    t.Field("_enemyColor", &R::_enemyColor);
    t.Field("_friendlyColor", &R::_friendlyColor);
}

void VisualEffectData::Describe(zarvo::TypeBuilder<VisualEffectData>& t) {
    using R = VisualEffectData;
    t.Name("Skyrend.VisualEffectData");
    t.Base<Visual>();
    // This key has no leading underscore, unlike the others in the record, and fills _recordName.
    // PickupVisualData takes its name from "_name" instead.
    t.Field("name", &R::_recordName);
    t.Field("_initialPoolSize", &R::_initialPoolSize);
    t.Field("_looping", &R::_looping);
    t.Field("_explosionLight", &R::_explosionLight);
    t.Field("_decal", &R::_decal);
    t.Field("_audioEvent", &R::_audioEvent);
    t.Field("_effectDuration", &R::_effectDuration);
    // One bad emitter fails the whole effect, because the exception leaves the field loop in
    // ReadRecord. RecordErrorText adds the field key but no position in the list.
    t.Field("_emitters", &R::_emitters);
}

void ProjectileVisualData::Describe(zarvo::TypeBuilder<ProjectileVisualData>& t) {
    using R = ProjectileVisualData;
    t.Name("Skyrend.ProjectileVisualData");
    t.Base<Visual>();
    // Returned by MidAirExplosion; the explosion on collision has its own key,
    // "_collisionExplosion".
    t.Field("_explosion", &R::_explosion);
    t.Field("_bounce", &R::_bounce);
    t.Field("_collisionExplosion", &R::_collisionExplosion);
    t.Field("_decal", &R::_decal);
    t.Field("_movingAudio", &R::_movingAudio);
    t.Field("_inGamePrefab", &R::_inGamePrefab);
    t.Field("_stuckEffect", &R::_stuckEffect);
    t.Field("_stuckEffectLocalPlayer", &R::_stuckEffectLocalPlayer);
}

void PickupVisualData::Describe(zarvo::TypeBuilder<PickupVisualData>& t) {
    using R = PickupVisualData;
    t.Name("Skyrend.PickupVisualData");
    // The base is Visual and not VisualInfo, so no "_id" is described and one in the data is
    // skipped. A pickup is told apart by _pickUpType.
    t.Base<Visual>();
    // Mind the capital U, which the other pickup keys lack. Key lookup is case-sensitive:
    // "_pickupType" would be skipped and the kind would stay at its zero value.
    t.Field("_pickUpType", &R::_pickUpType);
    t.Field("_name", &R::_name);
    t.Field("_pickupPreviewObject", &R::_pickupPreviewObject);
    t.Field("_pickupSpawned", &R::_pickupSpawned);
    t.Field("_pickupDropped", &R::_pickupDropped);
    t.Field("_pickupGrabbed", &R::_pickupGrabbed);
    t.Field("_pickupDespawned", &R::_pickupDespawned);
}

void AvatarVisualData::Describe(zarvo::TypeBuilder<AvatarVisualData>& t) {
    using R = AvatarVisualData;
    t.Name("Skyrend.AvatarVisualData");
    // The "_id" key is described in VisualInfo and not repeated here; without this line ReadRecord
    // would skip it and the id would stay 0.
    t.Base<VisualInfo>();
    t.Field("_inGamePrefab", &R::_inGamePrefab);
    t.Field("_menuPrefab", &R::_menuPrefab);
    t.Field("_storeRender", &R::_storeRender);
    t.Field("_materialHighRes", &R::_materialHighRes);
    t.Field("_materialHighResWipe", &R::_materialHighResWipe);
    t.Field("_photoStudioOverrideMaterial", &R::_photoStudioOverrideMaterial);
    t.Field("_menuAnimationController", &R::_menuAnimationController);
    t.Field("_menuAnimatorAvatar", &R::_menuAnimatorAvatar);
    t.Field("_menuPoses", &R::_menuPoses);
    t.Field("_inGameAnimationController", &R::_inGameAnimationController);
    t.Field("_deathAudio", &R::_deathAudio);
    t.Field("_localPlayerDeathAudio", &R::_localPlayerDeathAudio);
}

void AvatarTypeVisualData::Describe(zarvo::TypeBuilder<AvatarTypeVisualData>& t) {
    using R = AvatarTypeVisualData;
    t.Name("Skyrend.AvatarTypeVisualData");
    t.Base<VisualInfo>();
    t.Field("_avatarTypeIcon", &R::_avatarTypeIcon);
    t.Field("_photoSettings", &R::_photoSettings);
}

void JetTrailVisualData::Describe(zarvo::TypeBuilder<JetTrailVisualData>& t) {
    using R = JetTrailVisualData;
    t.Name("Skyrend.JetTrailVisualData");
    t.Base<VisualInfo>();
    t.Field("_inGamePrefab", &R::_inGamePrefab);
    t.Field("_menuPrefab", &R::_menuPrefab);
    t.Field("_icon", &R::_icon);
}

void PerkVisualData::Describe(zarvo::TypeBuilder<PerkVisualData>& t) {
    using R = PerkVisualData;
    t.Name("Skyrend.PerkVisualData");
    t.Base<VisualInfo>();
    t.Field("_menuPrefab", &R::_menuPrefab);
    t.Field("_blueprintPrefab", &R::_blueprintPrefab);
    t.Field("_card", &R::_card);
    t.Field("_cardSpriteAtlas", &R::_cardSpriteAtlas);
    t.Field("_cardBackground", &R::_cardBackground);
    t.Field("_outline", &R::_outline);
    t.Field("_blueprintOutline", &R::_blueprintOutline);
    t.Field("_readyEffectAudio", &R::_readyEffectAudio);
    t.Field("_readyVOAudio", &R::_readyVOAudio);
    t.Field("_deployEffectAudio", &R::_deployEffectAudio);
    t.Field("_deployVOAudio", &R::_deployVOAudio);
    t.Field("_normalPhotoSettings", &R::_normalPhotoSettings);
    t.Field("_blueprintPhotoSettings", &R::_blueprintPhotoSettings);
    // The number is stored as read, with no range check; when the key is absent the member's
    // initial 0.2 stays.
    t.Field("_blueprintOpacityThreshold", &R::_blueprintOpacityThreshold);
}

void RobotVisualData::Describe(zarvo::TypeBuilder<RobotVisualData>& t) {
    using R = RobotVisualData;
    t.Name("Skyrend.RobotVisualData");
    t.Base<VisualInfo>();
    t.Field("_inGameModel", &R::_inGameModel);
    t.Field("_createAudioEvent", &R::_createAudioEvent);
    t.Field("_despawnAudioEvent", &R::_despawnAudioEvent);
    t.Field("_explosionEffect", &R::_explosionEffect);
}

void StoreVisualData::Describe(zarvo::TypeBuilder<StoreVisualData>& t) {
    using R = StoreVisualData;
    t.Name("Skyrend.StoreVisualData");
    t.Base<VisualInfo>();
    t.Field("_previewAssetName", &R::_previewAssetName);
    t.Field("_spriteAssetName", &R::_spriteAssetName);
}

void WeaponTypeVisualData::Describe(zarvo::TypeBuilder<WeaponTypeVisualData>& t) {
    using R = WeaponTypeVisualData;
    t.Name("Skyrend.WeaponTypeVisualData");
    t.Base<VisualInfo>();
    t.Field("_inGamePrefab", &R::_inGamePrefab);
    t.Field("_menuPrefab", &R::_menuPrefab);
    t.Field("_blueprintPrefab", &R::_blueprintPrefab);
    t.Field("_baseProjectile", &R::_baseProjectile);
    // Exposed as Outline(). PerkVisualData has an accessor of the same name, but its key is
    // "_outline".
    t.Field("_weaponOutline", &R::_weaponOutline);
    t.Field("_blueprintOutline", &R::_blueprintOutline);
    t.Field("_normalPhotoSettings", &R::_normalPhotoSettings);
    t.Field("_blueprintPhotoSettings", &R::_blueprintPhotoSettings);
    t.Field("_blueprintOpacityThreshold", &R::_blueprintOpacityThreshold);
}

void WeaponVisualData::Describe(zarvo::TypeBuilder<WeaponVisualData>& t) {
    using R = WeaponVisualData;
    t.Name("Skyrend.WeaponVisualData");
    t.Base<VisualInfo>();
    // Reading does not apply the fallback to the weapon type: without this key the pointer stays
    // null, and the user of the record has to turn to _baseProjectile.
    t.Field("_projectile", &R::_projectile);
    t.Field("_materialLowRes", &R::_materialLowRes);
    t.Field("_materialHighRes", &R::_materialHighRes);
    t.Field("_cardSprite", &R::_cardSprite);
    t.Field("_cardSpriteAtlas", &R::_cardSpriteAtlas);
    t.Field("_cardBackground", &R::_cardBackground);
    t.Field("_cardBackgroundAtlas", &R::_cardBackgroundAtlas);
    t.Field("_audioStart", &R::_audioStart);
    t.Field("_audioCharge", &R::_audioCharge);
    t.Field("_audioChargeCancel", &R::_audioChargeCancel);
    t.Field("_audioLoop", &R::_audioLoop);
    t.Field("_audioEnd", &R::_audioEnd);
    t.Field("_audioCooldown", &R::_audioCooldown);
    t.Field("_audioCooldownComplete", &R::_audioCooldownComplete);
    t.Field("_muzzleFlash", &R::_muzzleFlash);
    t.Field("_muzzleLightning", &R::_muzzleLightning);
    t.Field("_shellCasings", &R::_shellCasings);
    t.Field("_killEffect", &R::_killEffect);
    // A whole perk object written in place, not the id of a perk to look up.
    t.Field("_perkVisualData", &R::_perkVisualData);
    t.Field("_projectileTrail", &R::_projectileTrail);
}

// Runs after ReadRecord, which has already rejected anything but an object and passed over
// "_assetName" as a key it does not describe. With {"_assetName": X} the preview becomes X; with
// {"_assetName": X, "_previewAssetName": Y} the Y that ReadRecord stored stays.
void ReadLegacyKeys(StoreVisualData& record, const nlohmann::json& j) {
    // Older data stored the preview under "_assetName"; the current key wins when both are present.
    const auto legacy = j.find("_assetName");
    // The test is for the key, not its value: a "_previewAssetName" holding null still counts as
    // present and keeps the older key from being read.
    if (legacy == j.end() || j.contains("_previewAssetName")) return;
    try {
        legacy->get_to(record._previewAssetName);
    } catch (const std::exception& e) {
        // This read happens outside the loop in ReadRecord, so a conversion error has to be turned
        // into a RecordReadError here; otherwise the caller would get the JSON library's exception
        // without the record and field. The record name repeats the one in
        // StoreVisualData::Describe and must change with it.
        throw RecordReadError(detail::RecordErrorText("Skyrend.StoreVisualData", "_assetName", e.what()));
    }
}

}  // namespace skyrend::app
