/*
 * Moves position and rotation between a scene object's transform and a plain orientation value,
 * and gives the reflection builder the field list of a photo shot. The get and set pair keep no
 * state, so a pose read from one object can be written to another. The field list pairs a text
 * name with a member pointer, in the order the members are declared.
 */
#include "app/content/PhotoStudioRecords.h"

#include <algorithm>

#include "engine/Transform.h"

namespace skyrend::app {

ZarvoOrientation SceneObjectOrientation::GetZarvoOrientation(const engine::GameObject& sceneObject) {
    const engine::Transform& transform = sceneObject.GetTransform();
    return {transform.GetPosition(), transform.GetRotation()};
}

void SceneObjectOrientation::SetZarvoOrientation(engine::GameObject& sceneObject,
                                                 const ZarvoOrientation& orientation) {
    engine::Transform& transform = sceneObject.GetTransform();
    transform.SetPosition(orientation.Position);
    transform.SetRotation(orientation.Rotation);
}

void PhotoSettingsData::Describe(zarvo::TypeBuilder<PhotoSettingsData>& t) {
    using P = PhotoSettingsData;
    t.Name("Skyrend.PhotoSettingsData");
    t.Field("_subjectOrientation", &P::_subjectOrientation);
    // Registered as _scale although the accessors speak of SubjectScale: the text follows the
    // member, not the accessor.
    t.Field("_scale", &P::_scale);
    t.Field("_cameraOrientation", &P::_cameraOrientation);
    t.Field("_fieldOfView", &P::_fieldOfView);
    t.Field("_nearClipPlane", &P::_nearClipPlane);
    t.Field("_farClipPlane", &P::_farClipPlane);
    t.Field("_exportWidth", &P::_exportWidth);
    t.Field("_exportHeight", &P::_exportHeight);
    t.Field("_exportFormat", &P::_exportFormat);
    t.Field("_renderTextureSizeScale", &P::_renderTextureSizeScale);
    t.Field("_depth", &P::_depth);
    t.Field("_antiAliasing", &P::_antiAliasing);
    t.Field("_renderTextureFormat", &P::_renderTextureFormat);
    t.Field("_backLight", &P::_backLight);
    t.Field("_leftLight", &P::_leftLight);
    t.Field("_rightLight", &P::_rightLight);
}

}  // namespace skyrend::app
