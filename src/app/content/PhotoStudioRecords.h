/*
 * Holds the value records of a photo shot and ties them to JSON through a field description in the
 * record itself. Describe names the fields, and the from_json and to_json friends hand the record
 * to the nested-record reader and writer, so PhotoSettingsData can contain orientations and lights
 * that convert the same way. SceneObjectOrientation is the link to live scene objects.
 */
#pragma once
// Shot descriptions of the photo studio that renders card and blueprint pictures: where the subject
// and the camera stand, the exported image and its off-screen texture, and three lights. The running
// game carries them as data inside visual data records and never reads them.

#include <nlohmann/json.hpp>

#include "app/content/VisualDataJson.h"
#include "app/content/VisualDataReader.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "foundation/util/Reflection.h"

namespace skyrend::app {

// A pose as plain data, detached from the object it was read from: a later move of that object
// does not change it.
struct ZarvoOrientation {
    engine::Vector3 Position;
    // All four parts are zero, which is not the identity rotation, so a default-made value does
    // not mean "unturned".
    engine::Quaternion Rotation{0.0f, 0.0f, 0.0f, 0.0f};

    static void Describe(zarvo::BuilderOf<ZarvoOrientation> auto& t) {
        t.Name("Skyrend.ZarvoOrientation");
        t.Field("Position", &ZarvoOrientation::Position);
        t.Field("Rotation", &ZarvoOrientation::Rotation);
    }
    // As friends of the record, these are found by nlohmann's argument-dependent lookup, with no
    // registration elsewhere.
    friend void from_json(const nlohmann::json& j, ZarvoOrientation& o) { ReadNestedRecord(j, o); }
    friend void to_json(nlohmann::json& j, const ZarvoOrientation& o) { WriteNestedRecord(j, o); }
};

// World position and rotation of a scene object.
struct SceneObjectOrientation {
    static ZarvoOrientation GetZarvoOrientation(const engine::GameObject& sceneObject);
    // Position first, then rotation.
    static void SetZarvoOrientation(engine::GameObject& sceneObject, const ZarvoOrientation& orientation);
};

struct LightSettings {
    engine::Vector3 LightOrientation;  // Euler angles in degrees
    // Zero until filled in, so a default-made light carries no intensity.
    float LightIntensity = 0.0f;

    static void Describe(zarvo::BuilderOf<LightSettings> auto& t) {
        t.Name("Skyrend.LightSettings");
        t.Field("LightOrientation", &LightSettings::LightOrientation);
        t.Field("LightIntensity", &LightSettings::LightIntensity);
    }
    friend void from_json(const nlohmann::json& j, LightSettings& l) { ReadNestedRecord(j, l); }
    friend void to_json(nlohmann::json& j, const LightSettings& l) { WriteNestedRecord(j, l); }
};

// One shot as a set of values. The setters store what they are given without a range or cross
// check: a near plane beyond the far plane is kept as it stands.
class PhotoSettingsData {
public:
    // The engine's code of RGBA with 16-bit float channels.
    static constexpr int RGBAHalfFormat = 17;

    const ZarvoOrientation& SubjectOrientation() const { return _subjectOrientation; }
    void SetSubjectOrientation(const ZarvoOrientation& o) { _subjectOrientation = o; }
    engine::Vector3 SubjectScale() const { return _scale; }
    void SetSubjectScale(engine::Vector3 scale) { _scale = scale; }
    const ZarvoOrientation& CameraOrientation() const { return _cameraOrientation; }
    void SetCameraOrientation(const ZarvoOrientation& o) { _cameraOrientation = o; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    int ExportWidth() const { return _exportWidth; }
    void SetExportWidth(int pixels) { _exportWidth = pixels; }
    int ExportHeight() const { return _exportHeight; }
    void SetExportHeight(int pixels) { _exportHeight = pixels; }
    // Format, size scale, depth and anti-aliasing have no setter of their own; a value other than
    // the default comes in through the fields named in Describe.
    int ExportFormat() const { return _exportFormat; }
    int RenderTextureSizeScale() const { return _renderTextureSizeScale; }
    int Depth() const { return _depth; }
    int AntiAliasing() const { return _antiAliasing; }
    int RenderTextureFormat() const { return _renderTextureFormat; }
    void SetRenderTextureFormat(int format) { _renderTextureFormat = format; }
    const LightSettings& BackLight() const { return _backLight; }
    void SetBackLight(const LightSettings& l) { _backLight = l; }
    const LightSettings& LeftLight() const { return _leftLight; }
    void SetLeftLight(const LightSettings& l) { _leftLight = l; }
    const LightSettings& RightLight() const { return _rightLight; }
    void SetRightLight(const LightSettings& l) { _rightLight = l; }

    // Takes one concrete builder type, so the body can stand in the source file, unlike the
    // templates of the smaller records. As a member it may point at the private fields.
    static void Describe(zarvo::TypeBuilder<PhotoSettingsData>& t);
    friend void from_json(const nlohmann::json& j, PhotoSettingsData& p) { ReadNestedRecord(j, p); }
    friend void to_json(nlohmann::json& j, const PhotoSettingsData& p) { WriteNestedRecord(j, p); }

private:
    ZarvoOrientation _subjectOrientation;
    // One on each axis keeps the subject at its own size; a zero start would collapse it.
    engine::Vector3 _scale{1.0f, 1.0f, 1.0f};
    ZarvoOrientation _cameraOrientation;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    int _exportWidth = 512;
    int _exportHeight = 256;
    int _exportFormat = RGBAHalfFormat;
    int _renderTextureSizeScale = 4;
    int _depth = 16;
    int _antiAliasing = 16;
    // Independent of _exportFormat: a fresh record holds 17 there and 0 here.
    int _renderTextureFormat = 0;
    LightSettings _backLight;
    LightSettings _leftLight;
    LightSettings _rightLight;
};

}  // namespace skyrend::app
