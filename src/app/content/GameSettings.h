/*
 * These are plain value records: private fields, const getters and no setters, so once filled they
 * change only by whole assignment. Each nested record pairs a static Describe, which as a member
 * can reach the private fields, with from_json and to_json friends that nlohmann finds through the
 * argument's type; that is how reading an outer record can reach the inner ones. Everything nests
 * by value: GameSettings owns its six groups, CameraSettings its influences and arena list,
 * MenuSettings its two parts. ReadGameSettings reports a bad document by throwing, while
 * LoadGameSettings reports it as an empty optional.
 */
#pragma once
// Designer tuning of gameplay presentation and menus: the GameSettings asset and the records it holds
// (camera, pawn, gibs and damage sounds, animation, in-match UI, menus). Read-only at run time.
//
// Read from JSON ("Settings/GameSettings") with ReadGameSettings. A field the designers give a default
// for may be absent; every other field must be present, because a zero zoom, threshold or showcase time
// silently breaks its reader. Errors name the record and the field path.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/content/VisualDataJson.h"
#include "app/content/VisualDataReader.h"
#include "app/content/VisualDataRecords.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "foundation/util/Reflection.h"

namespace zarvo {
// A forward declaration is enough because this header only names the log by reference.
class IZarvoLog;
}

namespace skyrend::app {

// How far and how smoothly one influence (movement, aim, gunfire, enemies) shifts the gameplay view.
class CameraInfluenceData {
public:
    float MaxHorizontalInfluence() const { return _maxHorizontalInfluence; }
    float MaxVerticalInfluence() const { return _maxVerticalInfluence; }
    float InfluenceSmoothnessZoomIn() const { return _influenceSmoothnessZoomIn; }
    float InfluenceSmoothnessZoomOut() const { return _influenceSmoothnessZoomOut; }

    // Being a static member lets it name the private fields without a friend declaration. A field
    // added below needs its place here as well as a getter.
    static void Describe(zarvo::TypeBuilder<CameraInfluenceData>& t);
    // A friend so that it can write the private fields. nlohmann's get default-constructs the
    // record and then calls this, so the type has to stay default-constructible.
    friend void from_json(const nlohmann::json& j, CameraInfluenceData& r);
    friend void to_json(nlohmann::json& j, const CameraInfluenceData& r) { WriteNestedRecord(j, r); }

private:
    // The zeros only give a fresh record definite values. They are not designer defaults: by the
    // rule at the top of the file an absent field is refused, not left at 0.
    float _maxHorizontalInfluence = 0.0f;
    float _maxVerticalInfluence = 0.0f;
    float _influenceSmoothnessZoomIn = 0.0f;
    float _influenceSmoothnessZoomOut = 0.0f;
};

// The spectate zoom ratio of one arena, by its asset name.
class ArenaSettings {
public:
    const std::string& MapName() const { return _mapName; }
    float CameraZoomSetting() const { return _cameraZoomSetting; }

    static void Describe(zarvo::TypeBuilder<ArenaSettings>& t);
    friend void from_json(const nlohmann::json& j, ArenaSettings& r);
    friend void to_json(nlohmann::json& j, const ArenaSettings& r) { WriteNestedRecord(j, r); }

private:
    // Compared with the id given to CameraSettings::GetArenaSpecateSoundSetting, so it has to be
    // the arena's asset name, not a display title.
    std::string _mapName;
    // A stored 0 cannot be told from a missing entry: the lookup in CameraSettings answers 0 with
    // a warning for both.
    float _cameraZoomSetting = 0.0f;
};

// Tuning of the gameplay view: zoom sizes, four influences of the same shape, the killer view,
// shake, and the spectate ratio of each listed arena.
class CameraSettings {
public:
    // Not read by the application (an editor switch).
    bool UseInEditor() const { return _useInEditor; }
    float KillerZoomCameraSize() const { return _killerZoomCameraSize; }
    float PlayerZoomCameraSize() const { return _playerZoomCameraSize; }
    float PlayerMaxZoomCameraSize() const { return _playerMaxZoomCameraSize; }
    float PlayerZoomTransitionTime() const { return _playerZoomTransitionTime; }
    const CameraInfluenceData& PlayerMovementInfluence() const { return _playerMovementInfluence; }
    const CameraInfluenceData& PlayerAimInfluence() const { return _playerAimInfluence; }
    const CameraInfluenceData& PlayerGunfireInfluence() const { return _playerGunfireInfluence; }
    const CameraInfluenceData& EnemyScanInfluence() const { return _enemyScanInfluence; }
    float MaxEnemyScanDistance() const { return _maxEnemyScanDistance; }
    float PlayerSmoothnessZoomOut() const { return _playerSmoothnessZoomOut; }
    float PlayerSmoothnessZoomIn() const { return _playerSmoothnessZoomIn; }
    // Off 16:9 the three zoom sizes are multiplied by 1 + (16/9 - aspect) * this.
    float AspectRatioZoomModifier() const { return _aspectRatioZoomModifier; }
    float KillerFollowDelay() const { return _killerFollowDelay; }
    float KillerFocusTime() const { return _killerFocusTime; }
    float ShakeFeltDistanceModifier() const { return _shakeFeltDistanceModifier; }
    float ShakeIntensity() const { return _shakeIntensity; }
    // A reference into this record: copy the vector to keep it longer than the settings live.
    const std::vector<ArenaSettings>& RatioToSpectateAudioSettings() const {
        return _ratioToSpectateAudioSettings;
    }

    // The spectate ratio of the arena with asset name `id` (the first entry of that name); 0 with a
    // console warning when there is none or it is 0.
    float GetArenaSpecateSoundSetting(const std::string& id) const;

    static void Describe(zarvo::TypeBuilder<CameraSettings>& t);
    friend void from_json(const nlohmann::json& j, CameraSettings& r);
    friend void to_json(nlohmann::json& j, const CameraSettings& r) { WriteNestedRecord(j, r); }

private:
    bool _useInEditor = false;
    float _killerZoomCameraSize = 0.0f;
    float _playerZoomCameraSize = 0.0f;
    float _playerMaxZoomCameraSize = 0.0f;
    float _playerZoomTransitionTime = 0.0f;
    // The four influences share one type, so swapping two of them in a getter or in Describe still
    // compiles and quietly gives one influence the other's tuning.
    CameraInfluenceData _playerMovementInfluence;
    CameraInfluenceData _playerAimInfluence;
    CameraInfluenceData _playerGunfireInfluence;
    CameraInfluenceData _enemyScanInfluence;
    float _maxEnemyScanDistance = 0.0f;
    // Out comes before in here, the reverse of CameraInfluenceData. Both are floats, so code that
    // goes by position instead of by name mixes them up without an error.
    float _playerSmoothnessZoomOut = 0.0f;
    float _playerSmoothnessZoomIn = 0.0f;
    // Worked example with a modifier of 0.5: a 4:3 screen gives 1 + (1.778 - 1.333) * 0.5, about
    // 1.22, so the zoom sizes grow by 22%; a 2:1 screen gives about 0.89 and they shrink. At 0 the
    // sizes stay the same on every screen.
    float _aspectRatioZoomModifier = 0.0f;
    float _killerFollowDelay = 0.0f;
    float _killerFocusTime = 0.0f;
    float _shakeFeltDistanceModifier = 0.0f;
    float _shakeIntensity = 0.0f;
    // Order matters when a name occurs twice: the lookup takes the first entry, so a later
    // duplicate has no effect on it.
    std::vector<ArenaSettings> _ratioToSpectateAudioSettings;
};

class PlayerSettings {
public:
    float RunMaxSpeed() const { return _runMaxSpeed; }
    float KillStreakParticleExtendRatio() const { return _killStreakParticleExtendRatio; }
    float OutlineWidth() const { return _outlineWidth; }

    static void Describe(zarvo::TypeBuilder<PlayerSettings>& t);
    friend void from_json(const nlohmann::json& j, PlayerSettings& r);
    friend void to_json(nlohmann::json& j, const PlayerSettings& r) { WriteNestedRecord(j, r); }

private:
    float _runMaxSpeed = 0.0f;
    float _killStreakParticleExtendRatio = 0.0f;
    float _outlineWidth = 0.0f;
};

// Two unrelated groups share this record: how gibs and ragdolls are thrown, and which damage sound
// a hit plays.
class GameplaySettings {
public:
    float GibMinSpreadAmount() const { return _gibMinSpreadAmount; }
    float GibMaxSpreadAmount() const { return _gibMaxSpreadAmount; }
    float GibVelocityMultiplier() const { return _gibVelocityMultiplier; }
    float RagdollVelocityMultiplier() const { return _ragdollVelocityMultiplier; }
    // Smallest single health loss of the local pawn that plays each damage sound (high tested first).
    int LowDamageAudioThreshhold() const { return _lowDamageAudioThreshhold; }
    // Since the high threshold is tested first, the three should rise from low to high. With 10,
    // 30 and 60, a loss of 45 misses high and plays medium, and a loss of 5 plays nothing. If
    // medium were above high, medium could never play.
    int MediumDamageAudioThreshhold() const { return _mediumDamageAudioThreshhold; }
    int HighDamageAudioThreshhold() const { return _highDamageAudioThreshhold; }

    static void Describe(zarvo::TypeBuilder<GameplaySettings>& t);
    friend void from_json(const nlohmann::json& j, GameplaySettings& r);
    friend void to_json(nlohmann::json& j, const GameplaySettings& r) { WriteNestedRecord(j, r); }

private:
    float _gibMinSpreadAmount = 0.0f;
    float _gibMaxSpreadAmount = 0.0f;
    float _gibVelocityMultiplier = 0.0f;
    float _ragdollVelocityMultiplier = 0.0f;
    int _lowDamageAudioThreshhold = 0;
    int _mediumDamageAudioThreshhold = 0;
    // Left at 0 this would match every loss, and being tested first it would silence the other two
    // sounds.
    int _highDamageAudioThreshhold = 0;
};

class AnimationSettings {
public:
    // The getter and its field have different names: this returns _maxFallHeight, so a search for
    // one will not find the other.
    float MaxFallVelocity() const { return _maxFallHeight; }
    float HardLandingAudioVelocity() const { return _hardLandingAudioVelocity; }
    float MaxHorizontalSpeed() const { return _maxHorizontalSpeed; }
    // Returns the pointer by reference. Copy the shared_ptr to keep the event alive beyond these
    // settings.
    const std::shared_ptr<AudioEvent>& HardLandingSFX() const { return _hardSFXLanding; }

    static void Describe(zarvo::TypeBuilder<AnimationSettings>& t);
    // Only this record and ArmorySettings go straight to ReadNestedRecord here. Both start their
    // numbers at usable values, not at zero placeholders.
    friend void from_json(const nlohmann::json& j, AnimationSettings& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const AnimationSettings& r) { WriteNestedRecord(j, r); }

private:
    // The fall limit and the hard landing velocity start equal at 19.0 but are separate fields, so
    // changing one does not move the other.
    float _maxFallHeight = 19.0f;
    float _hardLandingAudioVelocity = 19.0f;
    float _maxHorizontalSpeed = 10.0f;
    // Null until the record is read.
    std::shared_ptr<AudioEvent> _hardSFXLanding;
};

class GameplayUISettings {
public:
    float TapToRespawnDuration() const { return _tapToRespawnDuration; }
    engine::Vector3 EmojiPositionOffset() const { return _emojiPositionOffset; }

    static void Describe(zarvo::TypeBuilder<GameplayUISettings>& t);
    friend void from_json(const nlohmann::json& j, GameplayUISettings& r);
    friend void to_json(nlohmann::json& j, const GameplayUISettings& r) { WriteNestedRecord(j, r); }

private:
    // Unlike the zeros in the camera records this is a real default: a document without the field
    // keeps two seconds.
    float _tapToRespawnDuration = 2.0f;
    engine::Vector3 _emojiPositionOffset{};
};

class ArmorySettings {
public:
    float WeaponResetDelay() const { return _weaponResetDelay; }
    float PerkResetDelay() const { return _perkResetDelay; }
    float WeaponResetTime() const { return _weaponResetTime; }
    float PerkResetTime() const { return _perkResetTime; }
    engine::Color LevelLockedColor() const { return _levelLockedColor; }

    static void Describe(zarvo::TypeBuilder<ArmorySettings>& t);
    friend void from_json(const nlohmann::json& j, ArmorySettings& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const ArmorySettings& r) { WriteNestedRecord(j, r); }

private:
    // All four timings have a default of a quarter second, so a document may leave out any of
    // them.
    float _weaponResetDelay = 0.25f;
    float _perkResetDelay = 0.25f;
    float _weaponResetTime = 0.25f;
    float _perkResetTime = 0.25f;
    engine::Color _levelLockedColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// A record around a single number. MenuSettings unwraps it, so its callers see only the seconds.
class EndRoundShowcaseSettings {
public:
    // Seconds the end-of-round showcase stays before the rewards screen.
    float ShowcaseTime() const { return _showcaseTime; }

    static void Describe(zarvo::TypeBuilder<EndRoundShowcaseSettings>& t);
    friend void from_json(const nlohmann::json& j, EndRoundShowcaseSettings& r);
    friend void to_json(nlohmann::json& j, const EndRoundShowcaseSettings& r) { WriteNestedRecord(j, r); }

private:
    float _showcaseTime = 0.0f;
};

class MenuSettings {
public:
    // The getter has the same name as the type, which hides the type inside this class. The app::
    // prefix is what still reaches the type, here and in the fields below.
    const app::ArmorySettings& ArmorySettings() const { return _armorySettings; }
    // Returns the showcase time in seconds, not the record its name suggests.
    float EndRoundShowcaseSettings() const { return _endRoundShowcaseSettings.ShowcaseTime(); }

    static void Describe(zarvo::TypeBuilder<MenuSettings>& t);
    friend void from_json(const nlohmann::json& j, MenuSettings& r);
    friend void to_json(nlohmann::json& j, const MenuSettings& r) { WriteNestedRecord(j, r); }

private:
    app::ArmorySettings _armorySettings;
    app::EndRoundShowcaseSettings _endRoundShowcaseSettings;
};

class GameSettings {
public:
    static constexpr std::string_view ResourcePath = "Settings/GameSettings";

    // These getters return references into this object. Keep the GameSettings itself alive: a
    // reference taken straight from the temporary result of LoadGameSettings dangles once that
    // statement ends.
    const app::CameraSettings& CameraSettings() const { return _cameraSettings; }
    const app::PlayerSettings& PlayerSettings() const { return _playerSettings; }
    const app::GameplaySettings& GameplaySettings() const { return _gameplaySettings; }
    const app::AnimationSettings& AnimationSettings() const { return _animationSettings; }
    const app::GameplayUISettings& GameplayUISettings() const { return _gameplayUISettings; }
    const app::MenuSettings& MenuSettings() const { return _menuSettings; }

    static void Describe(zarvo::TypeBuilder<GameSettings>& t);

private:
    // Gives the reader access to the private groups. This line alone would not let callers find
    // the function, because its json argument belongs to another namespace; hence the second
    // declaration after the class.
    friend GameSettings ReadGameSettings(const nlohmann::json& j);
    app::CameraSettings _cameraSettings;
    app::PlayerSettings _playerSettings;
    app::GameplaySettings _gameplaySettings;
    app::AnimationSettings _animationSettings;
    app::GameplayUISettings _gameplayUISettings;
    app::MenuSettings _menuSettings;
};

// Throws RecordReadError for a document that does not fit or lacks a field without a default.
GameSettings ReadGameSettings(const nlohmann::json& j);
// The shipped "Settings/GameSettings"; none (with the error logged) when it is missing or does not fit.
std::optional<GameSettings> LoadGameSettings(zarvo::IZarvoLog& logger);

}  // namespace skyrend::app
