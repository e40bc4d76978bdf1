#pragma once
// Scene and UI helpers the game's screens share: layers down a hierarchy, showing a canvas
// group, world bounds of a box collider, a sprite's alpha, keeping a rect inside its container,
// and the pixel-perfect scaler.

#include "engine/Geometry.h"
#include "engine/MonoBehaviour.h"

namespace engine {
class BoxCollider;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace engine::ui {

class CanvasGroup;
class RectTransform;

// The layer of the object and all its descendants, depth first; nullptr logs
// "Null transform encountered. Aborting SetLayerRecursively".
void SetLayerRecursively(Transform* transform, int layer);
void SetLayerRecursively(GameObject* object, int layer);
// Alpha 1 or 0, interactable and raycast blocking, all by the one flag.
void Display(CanvasGroup* group, bool show);
// Centre = position + lossy scale × collider centre, size = lossy scale × collider size (rotation
// ignored); a missing collider or transform logs its error and gives centre 0, size 1.
Bounds GetWorldSpaceBounds(const BoxCollider* collider);
// The sprite colour's alpha replaced, red, green and blue kept.
void SetAlpha(SpriteRenderer* renderer, float alpha);
// Moves the rect's local position so its extents stay inside the container's: x clamped to
// [container min x - rect min x, container max x - rect max x], y likewise, z kept.
void ClampRectToContainer(RectTransform* rect, const RectTransform* container);

// Scales a UI element so a sprite of `_pixelHeight` pixels maps to whole screen pixels, once,
// when it wakes: doubled while below the minimum scale, then halved while above the maximum.
class PixelPerfectScaler final : public MonoBehaviour {
public:
    int _pixelHeight = 1;
    RectTransform* _rect = nullptr;
    float _minScale = 1.0f;
    float _maxScale = 1.0f;
    float CanvasScale() const { return _canvasScale; }
    // What Awake runs (exposed so a scaler set up after waking can be applied).
    void Scale();

protected:
    void Awake() override { Scale(); }

private:
    float _canvasScale = 1.0f;
};

}  // namespace engine::ui
