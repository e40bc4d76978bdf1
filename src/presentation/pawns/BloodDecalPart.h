#pragma once
// A blood decal of the pilot's view in its least form: a stain sprite of the published "Effects" atlas
// ("BloodDecal0" to "BloodDecal3") lying on the arena's platforms. The projector's field of view sizes the
// stain and its far clip plane fades it; the stain lies along the surface the projector looks into.

#include <memory>
#include <string>

#include "foundation/di/ZarvoBehaviour.h"
#include "presentation/pawns/PawnViewParts.h"

namespace engine {
class SpriteRenderer;
}

namespace skyrend::presentation {

class ISpriteSource;

class BloodDecalPart final : public zarvo::ZarvoBehaviour, public IBloodDecalProjector {
public:
    static constexpr const char* Atlas = "Effects";
    static constexpr int StainCount = 4;
    // The template's projector: the stain is drawn at full size and alpha at these values.
    static constexpr float TemplateFieldOfView = 40.0f;
    static constexpr float TemplateFarClipPlane = 2.0f;
    // Over the platforms' fills and outlines, behind the pawns.
    static constexpr const char* SortingLayer = "Background";
    static constexpr int SortingOrder = 5;

    // A decal on an object of its own at the scene's root, drawing stain `stain` (taken modulo the
    // count) once `sprites` answers; without a source the stain has no sprite and draws nothing.
    static BloodDecalPart& Create(ISpriteSource* sprites, int stain);
    static std::string StainName(int stain);

    void SetActive(bool active) override;
    bool IsActive() const override;
    engine::Transform& Transform() override { return GetTransform(); }
    void DestroyPart() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    float FieldOfView() const override { return _fieldOfView; }
    void SetFieldOfView(float degrees) override;
    float FarClipPlane() const override { return _farClipPlane; }
    void SetFarClipPlane(float distance) override;

    engine::SpriteRenderer* Stain() const { return _stain; }
    // The stain's alpha: the far clip plane against the template's.
    float Fade() const;

private:
    // Turns the stain along the surface: across the projector's view direction in the arena's plane, or
    // flat when the projector looks into the arena's depth (a backsplash).
    void LayAlongSurface();

    engine::SpriteRenderer* _stain = nullptr;
    float _fieldOfView = TemplateFieldOfView;
    float _farClipPlane = TemplateFarClipPlane;
};

}  // namespace skyrend::presentation
