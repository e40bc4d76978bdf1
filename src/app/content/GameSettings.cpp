/*
 * Maps the game settings document onto nested records and refuses one that lacks a required field.
 * LoadGameSettings fetches the JSON and calls ReadGameSettings, which goes through ReadRequiring;
 * the nested sections with a from_json here use the same helper, so each level checks its own
 * keys. Describe lists all fields of a record, while the list given to ReadRequiring names only
 * those the document must contain. Errors travel up as RecordReadError until LoadGameSettings logs
 * them and returns none.
 */
#include "app/content/GameSettings.h"

#include <initializer_list>

#include "engine/Console.h"
#include "engine/Resources.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

namespace {

// Reads a nested record whose listed fields have no default: each must be in the document.
template <class T>
void ReadRequiring(const nlohmann::json& j, T& record, std::initializer_list<const char*> required) {
    // The described type name, such as "Skyrend.PlayerSettings", is what the error texts carry.
    const std::string& name = zarvo::TypeOf<T>().Name;
    ReadRecord(record, j, name);
    // Looks in the document and not in the record, since a field left at its initial value cannot
    // be told from one that was read as that value. The keys are tested in list order, and the
    // first one missing is reported.
    for (const char* key : required) {
        if (!j.contains(key)) throw RecordReadError(detail::RecordErrorText(name, key, "missing"));
    }
}

}  // namespace

// The strings are the document's keys. Those required by a from_json must be spelled the same in
// both places, or a correct document is refused as incomplete.
void CameraInfluenceData::Describe(zarvo::TypeBuilder<CameraInfluenceData>& t) {
    using C = CameraInfluenceData;
    t.Name("Skyrend.CameraInfluenceData");
    t.Field("_maxHorizontalInfluence", &C::_maxHorizontalInfluence);
    t.Field("_maxVerticalInfluence", &C::_maxVerticalInfluence);
    t.Field("_influenceSmoothnessZoomIn", &C::_influenceSmoothnessZoomIn);
    t.Field("_influenceSmoothnessZoomOut", &C::_influenceSmoothnessZoomOut);
}

void from_json(const nlohmann::json& j, CameraInfluenceData& r) {
    ReadRequiring(j, r,
                  {"_maxHorizontalInfluence", "_maxVerticalInfluence", "_influenceSmoothnessZoomIn",
                   "_influenceSmoothnessZoomOut"});
}

void ArenaSettings::Describe(zarvo::TypeBuilder<ArenaSettings>& t) {
    t.Name("Skyrend.ArenaSettings");
    t.Field("_mapName", &ArenaSettings::_mapName);
    t.Field("_cameraZoomSetting", &ArenaSettings::_cameraZoomSetting);
}

// Applies to each element of the per-arena list: one entry without a map name or a zoom setting
// fails the read.
void from_json(const nlohmann::json& j, ArenaSettings& r) {
    ReadRequiring(j, r, {"_mapName", "_cameraZoomSetting"});
}

void CameraSettings::Describe(zarvo::TypeBuilder<CameraSettings>& t) {
    using C = CameraSettings;
    t.Name("Skyrend.CameraSettings");
    t.Field("_useInEditor", &C::_useInEditor);
    t.Field("_killerZoomCameraSize", &C::_killerZoomCameraSize);
    t.Field("_playerZoomCameraSize", &C::_playerZoomCameraSize);
    t.Field("_playerMaxZoomCameraSize", &C::_playerMaxZoomCameraSize);
    t.Field("_playerZoomTransitionTime", &C::_playerZoomTransitionTime);
    t.Field("_playerMovementInfluence", &C::_playerMovementInfluence);
    t.Field("_playerAimInfluence", &C::_playerAimInfluence);
    t.Field("_playerGunfireInfluence", &C::_playerGunfireInfluence);
    t.Field("_enemyScanInfluence", &C::_enemyScanInfluence);
    t.Field("_maxEnemyScanDistance", &C::_maxEnemyScanDistance);
    t.Field("_playerSmoothnessZoomOut", &C::_playerSmoothnessZoomOut);
    t.Field("_playerSmoothnessZoomIn", &C::_playerSmoothnessZoomIn);
    t.Field("_aspectRatioZoomModifier", &C::_aspectRatioZoomModifier);
    t.Field("_killerFollowDelay", &C::_killerFollowDelay);
    t.Field("_killerFocusTime", &C::_killerFocusTime);
    t.Field("_shakeFeltDistanceModifier", &C::_shakeFeltDistanceModifier);
    t.Field("_shakeIntensity", &C::_shakeIntensity);
    // The element type has its own from_json, so a list that is present has its entries checked
    // even though the list itself is optional.
    t.Field("_ratioToSpectateAudioSettings", &C::_ratioToSpectateAudioSettings);
}

void from_json(const nlohmann::json& j, CameraSettings& r) {
    // The editor switch and the per-arena list may be left out (off, no arenas).
    ReadRequiring(
        j, r,
        {"_killerZoomCameraSize", "_playerZoomCameraSize", "_playerMaxZoomCameraSize",
         "_playerZoomTransitionTime", "_playerMovementInfluence", "_playerAimInfluence",
         "_playerGunfireInfluence", "_enemyScanInfluence", "_maxEnemyScanDistance",
         "_playerSmoothnessZoomOut", "_playerSmoothnessZoomIn", "_aspectRatioZoomModifier",
         "_killerFollowDelay", "_killerFocusTime", "_shakeFeltDistanceModifier", "_shakeIntensity"});
}

// Returns the zoom setting of the first arena whose map name equals id, and 0 with a warning when
// there is none. With entries ("A", 0.5) and ("B", 0), "A" gives 0.5 while "B" and "C" both warn
// and give 0.
float CameraSettings::GetArenaSpecateSoundSetting(const std::string& id) const {
    for (const ArenaSettings& arena : _ratioToSpectateAudioSettings) {
        if (arena.MapName() != id) continue;
        // Zero counts as not set, so it takes the same path as a missing arena.
        if (arena.CameraZoomSetting() != 0.0f) return arena.CameraZoomSetting();
        // Leaves the loop at the first match, so a later entry of the same name is not tried even
        // when this one holds zero.
        break;
    }
    engine::Console::LogWarning("No valid ratio to spectate sound setting was found for map " + id);
    return 0.0f;
}

void PlayerSettings::Describe(zarvo::TypeBuilder<PlayerSettings>& t) {
    t.Name("Skyrend.PlayerSettings");
    t.Field("_runMaxSpeed", &PlayerSettings::_runMaxSpeed);
    t.Field("_killStreakParticleExtendRatio", &PlayerSettings::_killStreakParticleExtendRatio);
    t.Field("_outlineWidth", &PlayerSettings::_outlineWidth);
}

// All three fields are required, so a document cannot rely on the initial value of any of them.
void from_json(const nlohmann::json& j, PlayerSettings& r) {
    ReadRequiring(j, r, {"_runMaxSpeed", "_killStreakParticleExtendRatio", "_outlineWidth"});
}

void GameplaySettings::Describe(zarvo::TypeBuilder<GameplaySettings>& t) {
    using G = GameplaySettings;
    t.Name("Skyrend.GameplaySettings");
    t.Field("_gibMinSpreadAmount", &G::_gibMinSpreadAmount);
    t.Field("_gibMaxSpreadAmount", &G::_gibMaxSpreadAmount);
    t.Field("_gibVelocityMultiplier", &G::_gibVelocityMultiplier);
    t.Field("_ragdollVelocityMultiplier", &G::_ragdollVelocityMultiplier);
    // The doubled h in these three keys is part of the format: it must stay as it is here and in
    // the required list for existing documents to load.
    t.Field("_lowDamageAudioThreshhold", &G::_lowDamageAudioThreshhold);
    t.Field("_mediumDamageAudioThreshhold", &G::_mediumDamageAudioThreshhold);
    t.Field("_highDamageAudioThreshhold", &G::_highDamageAudioThreshhold);
}

void from_json(const nlohmann::json& j, GameplaySettings& r) {
    ReadRequiring(
        j, r,
        {"_gibMinSpreadAmount", "_gibMaxSpreadAmount", "_gibVelocityMultiplier", "_ragdollVelocityMultiplier",
         "_lowDamageAudioThreshhold", "_mediumDamageAudioThreshhold", "_highDamageAudioThreshhold"});
}

// ReadGameSettings does not list _animationSettings as required, so the document may leave the
// section out and keep the record's initial values.
void AnimationSettings::Describe(zarvo::TypeBuilder<AnimationSettings>& t) {
    using A = AnimationSettings;
    t.Name("Skyrend.AnimationSettings");
    t.Field("_maxFallHeight", &A::_maxFallHeight);
    t.Field("_hardLandingAudioVelocity", &A::_hardLandingAudioVelocity);
    t.Field("_maxHorizontalSpeed", &A::_maxHorizontalSpeed);
    t.Field("_hardSFXLanding", &A::_hardSFXLanding);
}

void GameplayUISettings::Describe(zarvo::TypeBuilder<GameplayUISettings>& t) {
    t.Name("Skyrend.GameplayUISettings");
    t.Field("_tapToRespawnDuration", &GameplayUISettings::_tapToRespawnDuration);
    t.Field("_emojiPositionOffset", &GameplayUISettings::_emojiPositionOffset);
}

// Only the emoji offset is demanded; _tapToRespawnDuration may be absent and then keeps its
// initial value.
void from_json(const nlohmann::json& j, GameplayUISettings& r) {
    ReadRequiring(j, r, {"_emojiPositionOffset"});
}

void ArmorySettings::Describe(zarvo::TypeBuilder<ArmorySettings>& t) {
    using A = ArmorySettings;
    t.Name("Skyrend.ArmorySettings");
    t.Field("_weaponResetDelay", &A::_weaponResetDelay);
    t.Field("_perkResetDelay", &A::_perkResetDelay);
    t.Field("_weaponResetTime", &A::_weaponResetTime);
    t.Field("_perkResetTime", &A::_perkResetTime);
    t.Field("_levelLockedColor", &A::_levelLockedColor);
}

void EndRoundShowcaseSettings::Describe(zarvo::TypeBuilder<EndRoundShowcaseSettings>& t) {
    t.Name("Skyrend.EndRoundShowcaseSettings");
    // This key has no leading underscore, unlike the member it fills, and the required list below
    // has to use the key's form.
    t.Field("ShowcaseTime", &EndRoundShowcaseSettings::_showcaseTime);
}

void from_json(const nlohmann::json& j, EndRoundShowcaseSettings& r) {
    ReadRequiring(j, r, {"ShowcaseTime"});
}

void MenuSettings::Describe(zarvo::TypeBuilder<MenuSettings>& t) {
    t.Name("Skyrend.MenuSettings");
    t.Field("_armorySettings", &MenuSettings::_armorySettings);
    t.Field("_endRoundShowcaseSettings", &MenuSettings::_endRoundShowcaseSettings);
}

// _armorySettings may be left out, but the showcase section must be there and must in turn contain
// ShowcaseTime.
void from_json(const nlohmann::json& j, MenuSettings& r) {
    ReadRequiring(j, r, {"_endRoundShowcaseSettings"});
}

void GameSettings::Describe(zarvo::TypeBuilder<GameSettings>& t) {
    using G = GameSettings;
    t.Name("Skyrend.GameSettings");
    t.Field("_cameraSettings", &G::_cameraSettings);
    t.Field("_playerSettings", &G::_playerSettings);
    t.Field("_gameplaySettings", &G::_gameplaySettings);
    t.Field("_animationSettings", &G::_animationSettings);
    t.Field("_gameplayUISettings", &G::_gameplayUISettings);
    t.Field("_menuSettings", &G::_menuSettings);
}

// Throws RecordReadError when a required section is missing. Of the six described sections only
// _animationSettings is optional. Callers that want a logged message instead of an exception use
// LoadGameSettings.
GameSettings ReadGameSettings(const nlohmann::json& j) {
    GameSettings settings;
    ReadRequiring(
        j, settings,
        {"_cameraSettings", "_playerSettings", "_gameplaySettings", "_gameplayUISettings", "_menuSettings"});
    return settings;
}

// Gives none both when the resource cannot be loaded and when it does not fit, with a different
// error logged for each.
std::optional<GameSettings> LoadGameSettings(zarvo::IZarvoLog& logger) {
    const std::optional<nlohmann::json> document = engine::Resources::LoadJson(GameSettings::ResourcePath);
    if (!document) {
        logger.LogError("Unable to find game settings in Resources! Location: {0}",
                        GameSettings::ResourcePath);
        return std::nullopt;
    }
    try {
        return ReadGameSettings(*document);
    } catch (const RecordReadError& e) {
        // Only RecordReadError is turned into a log entry; an exception of another type passes on
        // to the caller. The text names the record and field at fault.
        logger.LogError("Unable to read game settings: {0}", std::string(e.what()));
        return std::nullopt;
    }
}

}  // namespace skyrend::app
