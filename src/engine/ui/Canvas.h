#pragma once
// Canvases: the roots UI elements hang under and are drawn with. Overlay canvases cover the
// screen in pixels (drawn after every camera, by sorting order); camera canvases sit at a plane
// distance in front of their camera and fill its view; world canvases are placed like any
// object and drawn with the world camera (the main camera when none is set). The canvas scaler
// sets the scale factor; canvas groups fade and lock subtrees; the raycaster finds the
// graphics under a screen point.

#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"
#include "engine/MonoBehaviour.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public MonoBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Camera* worldCamera = nullptr;
    float planeDistance = 100.0f;

    // The scaler's factor (1 without one); canvas units are screen pixels / scaleFactor.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor > 0.0f ? factor : 1.0f; }
    RectTransform& Rect() const;
    // The camera that maps screen points to this canvas: nullptr for overlay canvases.
    Camera* EventCamera() const;
    // The outermost canvas above an object (its own included), nullptr when there is none.
    static Canvas* RootCanvasOf(const GameObject& object);
    // Places the root rect for the current screen (position, scale and size by mode).
    void PlaceRoot(int screenWidth, int screenHeight);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1.0f;
};

// Scales its canvas with the screen: factor = e^lerp(ln(W / refW), ln(H / refH), match).
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 = match width, 1 = match height.
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

// Alpha, interactability and raycast blocking of a subtree; each multiplies (alpha) or ands
// (the flags) with the groups above it unless it ignores them.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The effective group state at an object: the product of the groups above it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState ResolveGroups(const GameObject& object);

// A screen point (pixels, origin bottom-left) in a rect's local space, through its canvas's
// camera (directly for overlay canvases); false when the point's ray misses the canvas plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
// The reverse: a world point under `object`'s canvas as a screen point (pixels, origin bottom-left).
Vector2 WorldToScreenPointInCanvas(const GameObject& object, Vector3 world);

// One hit of a raycast: the graphic, its canvas, the screen point and its draw depth.
struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // draw order within its canvas; higher is in front
};

// Raycasts the graphics of its canvas; switching it off makes the canvas ignore the pointer.
class GraphicRaycaster final : public Behaviour {
public:
    // Appends this canvas's hits at the screen point, front first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
};

// Makes its scaler match height on screens wider than 16:9, else width; checked when it wakes.
class CanvasAspectRatio final : public MonoBehaviour {
public:
    static constexpr float TargetAspectRatio = 16.0f / 9.0f;
    CanvasScaler* _canvasScaler = nullptr;
    void CheckAspectRatio();

protected:
    void Awake() override { CheckAspectRatio(); }
};

// Fits a UI area's anchors to the device's safe area; checked when it wakes.
class CanvasSafeArea final : public MonoBehaviour {
public:
    RectTransform* _uiArea = nullptr;
    void CheckSafeArea();
    engine::Rect CurrentSafeArea() const { return _currentSafeArea; }

protected:
    void Awake() override { CheckSafeArea(); }

private:
    engine::Rect _currentSafeArea{};
};

}  // namespace engine::ui
