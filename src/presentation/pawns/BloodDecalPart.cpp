/*
 * Shows a blood decal as a flat sprite on a child object while offering the interface of a
 * projector. The projector's numbers are turned into sprite properties: field of view becomes
 * scale, far clip plane becomes alpha, and the view direction becomes a turn in the arena's plane.
 * The direction is read when the decal is enabled, so a caller places and turns it first.
 */
#include "presentation/pawns/BloodDecalPart.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

constexpr float DegreesPerRadian = 57.29577951308232f;

}  // namespace

std::string BloodDecalPart::StainName(int stain) {
    // The second modulo brings negative numbers into range, as C++ keeps the sign of the dividend:
    // -1 gives -1, then 3, then 3, so "BloodDecal3"; 5 gives "BloodDecal1".
    return "BloodDecal" + std::to_string(((stain % StainCount) + StainCount) % StainCount);
}

BloodDecalPart& BloodDecalPart::Create(ISpriteSource* sprites, int stain) {
    engine::GameObject& object = engine::GameObject::Create("BloodDecal");
    engine::GameObject& stainObject = engine::GameObject::Create("Stain");
    stainObject.GetTransform().SetParent(&object.GetTransform(), false);
    auto& renderer = stainObject.AddComponent<engine::SpriteRenderer>();
    renderer.SetSortingLayerName(SortingLayer);
    renderer.SetSortingOrder(SortingOrder);
    auto& body = stainObject.AddComponent<SpriteBody>();
    body._atlas = Atlas;
    body._sprite = StainName(stain);
    body._renderer = &renderer;
    if (sprites != nullptr) body.Load(*sprites);
    auto& part = object.AddComponent<BloodDecalPart>();
    part._stain = &renderer;
    // Comes after _stain is set, because the setter writes the alpha through it.
    part.SetFarClipPlane(TemplateFarClipPlane);
    return part;
}

void BloodDecalPart::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

bool BloodDecalPart::IsActive() const {
    return GetGameObject().ActiveSelf();
}

void BloodDecalPart::DestroyPart() {
    engine::Object::Destroy(GetGameObject());
}

void BloodDecalPart::SetEnabled(bool enabled) {
    if (_stain == nullptr) return;
    // Laid anew: the view places and turns the projector before it enables it.
    if (enabled) LayAlongSurface();
    _stain->SetEnabled(enabled);
}

bool BloodDecalPart::IsEnabled() const {
    return _stain != nullptr && _stain->IsEnabled();
}

void BloodDecalPart::SetFieldOfView(float degrees) {
    _fieldOfView = degrees;
    if (_stain == nullptr) return;
    // 32 degrees against the template's 40 gives a scale of 0.8; a negative angle gives 0 instead
    // of a mirrored stain. The stored field of view stays unclamped.
    const float scale = std::max(0.0f, degrees / TemplateFieldOfView);
    _stain->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void BloodDecalPart::SetFarClipPlane(float distance) {
    _farClipPlane = distance;
    if (_stain != nullptr) _stain->color.a = Fade();
}

float BloodDecalPart::Fade() const {
    return std::clamp(_farClipPlane / TemplateFarClipPlane, 0.0f, 1.0f);
}

void BloodDecalPart::LayAlongSurface() {
    const engine::Vector3 look = GetTransform().GetRotation() * engine::Vector3::Forward();
    const float planar = std::sqrt(look.x * look.x + look.y * look.y);
    // For a unit direction, planar below 0.5 means looking within 30 degrees of the depth axis,
    // where the in-plane angle says little, so the stain stays unturned. Otherwise looking
    // straight down gives -90 + 90 = 0 degrees, and looking right gives 0 + 90 = 90, upright along
    // a wall.
    const float degrees = planar < 0.5f ? 0.0f : std::atan2(look.y, look.x) * DegreesPerRadian + 90.0f;
    _stain->GetTransform().SetRotation(engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward()));
}

}  // namespace skyrend::presentation
