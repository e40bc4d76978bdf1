/*
 * Checks how visual and photo studio records are filled from JSON. Parsed fixtures go through
 * ReadVisualRecord and raw text through ParseVisualRecord. Fields absent from the input keep their
 * defaults, and input of the wrong shape raises a RecordReadError that spells out the path to the
 * field. The last test also places a scene object and reads its orientation back, which needs a
 * running engine.
 */
#include <gtest/gtest.h>

#include "app/content/PhotoStudioRecords.h"
#include "app/content/VisualDataFixtures.h"
#include "app/content/VisualDataRecords.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace skyrend::app {
namespace {

using test::Fixture;

TEST(VisualDataRecordsTest, WeaponRecordReadsNestedSoundsEffectsAndReferences) {
    const auto weapon = ReadVisualRecord<WeaponVisualData>(Fixture("weapon_visual.json"));
    EXPECT_EQ(weapon.ID(), 1203);
    EXPECT_EQ(weapon.MaterialLowRes().ToString(), "AssetName: LR_Mat_Rivet01 AssetBundle: weapons_shared");
    EXPECT_EQ(weapon.MaterialLowRes().GUID(), "9f2c");
    EXPECT_TRUE(weapon.CardSprite().IsValid(true));
    EXPECT_FALSE(weapon.MaterialHighRes().IsValid(false));  // absent: empty

    // Nested records are reached through pointers that are null when the JSON has none, as with
    // AudioLoop below. The assertion stops the test before a null one is dereferenced.
    ASSERT_NE(weapon.AudioStart(), nullptr);
    const AudioEvent& shot = *weapon.AudioStart();
    EXPECT_EQ(shot.Name(), "RivetShot");
    EXPECT_EQ(shot._modeType, AudioModeType::RandomlyUnique);
    EXPECT_EQ(shot._maxSources, 4);
    ASSERT_TRUE(shot._audioSourceParams.has_value());
    EXPECT_TRUE(shot._audioSourceParams->_randomPitch);
    // The pitch goes from JSON text to a float, so it is compared with a tolerance of a few units
    // in the last place.
    EXPECT_FLOAT_EQ(shot._audioSourceParams->_maxPitch, 1.1f);
    EXPECT_EQ(shot._audioSourceParams->_priority, 128);  // default kept
    EXPECT_EQ(shot._audioClips, (std::vector<AssetReference>{{"rivet_a", "audio"}, {"rivet_b", "audio"}}));
    EXPECT_EQ(weapon.AudioLoop(), nullptr);

    ASSERT_NE(weapon.Projectile(), nullptr);
    EXPECT_EQ(weapon.Projectile()->MovingAudio(), nullptr);
    ASSERT_NE(weapon.Projectile()->CollisionExplosion(), nullptr);
    // Refers into the weapon record, which therefore has to outlive it.
    const VisualEffectData& hit = *weapon.Projectile()->CollisionExplosion();
    EXPECT_EQ(hit.Name(), "RivetHit");
    EXPECT_EQ(hit.InitialPoolSize(), 6);
    ASSERT_EQ(hit.Emitters().size(), 1u);
    EXPECT_EQ(hit.Emitters()[0].EmissionCount(), 12);
    EXPECT_FLOAT_EQ(hit.Emitters()[0].EnemyColor().g, 0.2f);
    EXPECT_EQ(hit.Emitters()[0].ParticleSystem().AssetBundle(), "vfx");
}

TEST(VisualDataRecordsTest, BadInputNamesTheRecordAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each level of nesting puts its own record and field in front of the inner message, so the
    // text reads from the outer record down to the fault. A colour of three numbers fails this
    // way, three records deep. Some entries stop at a colon, which leaves the wording after it
    // unchecked.
    const Case cases[] = {
        {R"({"_id": "twelve"})", "Bad Skyrend.WeaponVisualData field _id: "},
        {R"([1, 2])", "Bad Skyrend.WeaponVisualData: expected a JSON object"},
        {R"({"_id": 3,)", "Bad Skyrend.WeaponVisualData: not valid JSON"},
        {R"({"_materialLowRes": "LR_Mat"})",
         "Bad Skyrend.WeaponVisualData field _materialLowRes: Bad "
         "Skyrend.AssetReference: expected a JSON object"},
        {R"({"_audioStart": {"_audioClips": [{"_assetName": 5}]}})",
         "Bad Skyrend.WeaponVisualData field _audioStart: Bad Skyrend.AudioEvent field _audioClips: Bad "
         "Skyrend.AssetReference field _assetName: "},
        {R"({"_muzzleFlash": {"_emitters": [{"_enemyColor": [1, 0, 0]}]}})",
         "Bad Skyrend.WeaponVisualData field _muzzleFlash: Bad Skyrend.VisualEffectData field _emitters: Bad "
         "Skyrend.SubEmitterData field _enemyColor: expected a colour as an array of 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseVisualRecord<WeaponVisualData>(c.text);
            // Reached only if the parse did not throw, so input that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const RecordReadError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(VisualDataRecordsTest, NewRecordsAndLegacyStoreKey) {
    const PerkVisualData perk;
    EXPECT_FLOAT_EQ(perk.BlueprintOpacityThreshold(), 0.2f);
    EXPECT_FLOAT_EQ(WeaponTypeVisualData{}.BlueprintOpacityThreshold(), 0.2f);
    EXPECT_FALSE(perk.Card().IsValid(false));
    EXPECT_EQ(perk.ReadyVOAudio(), nullptr);
    EXPECT_EQ(perk.ID(), 0);

    // Older records keep the preview under _assetName, which is still read when _previewAssetName
    // is missing.
    const auto legacy =
        ParseVisualRecord<StoreVisualData>(R"({"_id": 4, "_assetName": {"_assetName": "Crate"}})");
    EXPECT_EQ(legacy.PreviewAssetName().AssetName(), "Crate");
    // With both keys present the newer one decides, so the result is New.
    const auto both = ParseVisualRecord<StoreVisualData>(
        R"({"_assetName": {"_assetName": "Old"}, "_previewAssetName": {"_assetName": "New"}})");
    EXPECT_EQ(both.PreviewAssetName().AssetName(), "New");

    const auto pickup =
        ParseVisualRecord<PickupVisualData>(R"({"_pickUpType": 2, "_name": "pickup_health"})");
    // Compared as a number, which ties the check to the value stored in JSON and not to an
    // enumerator's name.
    EXPECT_EQ(static_cast<int>(pickup.PickupType()), 2);
    EXPECT_EQ(pickup.Name(), "pickup_health");
}

TEST(PhotoStudioRecordsTest, DefaultsJsonAndOrientation) {
    const PhotoSettingsData fresh;
    EXPECT_EQ(fresh.SubjectScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(fresh.FieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(fresh.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(fresh.FarClipPlane(), 1000.0f);
    EXPECT_EQ(fresh.ExportWidth(), 512);
    EXPECT_EQ(fresh.ExportHeight(), 256);
    EXPECT_EQ(fresh.ExportFormat(), 17);
    EXPECT_EQ(fresh.RenderTextureSizeScale(), 4);
    EXPECT_EQ(fresh.Depth(), 16);
    EXPECT_EQ(fresh.AntiAliasing(), 16);

    // A partly filled nested record overrides only what it names: the field of view goes from 60
    // to 35, while the export width stays at 512.
    const auto type = ParseVisualRecord<AvatarTypeVisualData>(
        R"({"_id": 9, "_photoSettings": {"_fieldOfView": 35, "_cameraOrientation": {"Position": [0, 1, -4],
           "Rotation": [0, 0, 0, 1]}, "_backLight": {"LightIntensity": 2.5}}})");
    EXPECT_FLOAT_EQ(type.PhotoSettings().FieldOfView(), 35.0f);
    EXPECT_EQ(type.PhotoSettings().CameraOrientation().Position, (engine::Vector3{0, 1, -4}));
    EXPECT_FLOAT_EQ(type.PhotoSettings().BackLight().LightIntensity, 2.5f);
    EXPECT_EQ(type.PhotoSettings().ExportWidth(), 512);

    // Has to exist before the object is created and stay alive while the object is used.
    engine::Engine headless;
    engine::GameObject& subject = engine::GameObject::Create("Subject");
    // A quarter turn about y gives a quaternion with y and w both near 0.707, so these two parts
    // carry the whole rotation.
    const ZarvoOrientation placed{{1, 2, 3}, engine::Quaternion::Euler({0, 90, 0})};
    SceneObjectOrientation::SetZarvoOrientation(subject, placed);
    const ZarvoOrientation read = SceneObjectOrientation::GetZarvoOrientation(subject);
    EXPECT_EQ(read.Position, placed.Position);
    // Rotation may pick up rounding on its way through the object, so it gets a small tolerance,
    // while the position must come back exactly.
    EXPECT_NEAR(read.Rotation.y, placed.Rotation.y, 1e-6f);
    EXPECT_NEAR(read.Rotation.w, placed.Rotation.w, 1e-6f);
}

}  // namespace
}  // namespace skyrend::app
