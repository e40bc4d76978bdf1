/*
 * Fits root canvases to the screen, carries points between screen and canvas space, and finds the
 * graphics under a point. Canvases register with the current UiSystem while enabled, and the
 * raycaster later asks that system for the canvas's draw list. Placement and point mapping both
 * depend on the canvas's event camera; without one, canvas space is taken to be screen pixels.
 * Group state is worked out by climbing the transform parents.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RectTransform& Canvas::Rect() const {
    return EnsureRectTransform(GetGameObject());
}

void Canvas::Awake() {
    EnsureRectTransform(GetGameObject());
}

// With no current UiSystem the canvas is not registered, and nothing here tries again until the
// next enable.
void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Register(*this);
    }
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Unregister(*this);
    }
}

Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    // Can still be null when no world camera is set and there is no main camera. Callers then
    // treat the canvas like an overlay.
    return worldCamera != nullptr ? worldCamera : Camera::Main();
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            // The climb goes on after a match, so a canvas higher up replaces a nested one and the
            // outermost is returned.
            root = canvas;
        }
    }
    return root;
}

// The scale factor has to be set first, because the rect's size is divided by it. World-space
// canvases get the factor too, but keep their own size and position.
void Canvas::PlaceRoot(int screenWidth, int screenHeight) {
    if (CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->IsEnabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(screenWidth, screenHeight));
    }
    if (renderMode == RenderMode::WorldSpace) {
        return;
    }
    RectTransform& rect = Rect();
    // With a 1920x1080 reference, a 2560x1440 screen has factor 1.333, so the rect is 1920x1080
    // units. The local scale of 1.333 set below stretches it back to 2560x1440 pixels.
    const float w = static_cast<float>(screenWidth) / _scaleFactor;
    const float h = static_cast<float>(screenHeight) / _scaleFactor;
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({w, h});
    Transform& t = GetTransform();
    Camera* camera = EventCamera();
    if (renderMode == RenderMode::ScreenSpaceOverlay || camera == nullptr) {
        // Canvas space is then screen pixels.
        t.SetPosition(
            {static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f, 0.0f});
        t.SetRotation({});
        t.SetLocalScale({_scaleFactor, _scaleFactor, 1.0f});
        return;
    }
    const Transform& ct = camera->GetTransform();
    const Vector3 forward = ct.GetRotation() * Vector3::Forward();
    t.SetPosition(ct.GetPosition() + forward * planeDistance);
    t.SetRotation(ct.GetRotation());
    // World size of one canvas unit at the plane distance. If the camera sees 10.8 world units of
    // height there and h is 1080, each canvas unit is 0.01. The lower bound on h avoids dividing
    // by zero on a screen without height.
    const float units = camera->VisibleSizeAt(planeDistance).y / std::max(h, 1e-4f);
    t.SetLocalScale({units, units, 1.0f});
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    // The logarithms below need positive ratios, so an unset reference or an empty screen falls
    // back to a neutral scale.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 ||
        screenHeight <= 0) {
        return 1.0f;
    }
    // Interpolated in log space, so a 2x wider and 2x shorter screen keeps scale 1 at match 0.5.
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 3840x1080 screen against 1920x1080 has logs 1 and 0: match 0 gives 2, match 1 gives 1, and
    // match 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

// Starts with the object's own groups and climbs to the top parent. A group with alpha 0.5 under
// another with 0.5 yields 0.25, or 0.5 if the lower one ignores its parents. Disabled groups count
// for nothing, including their ignoreParentGroups flag.
GroupState ResolveGroups(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        bool stop = false;
        t->GetGameObject().ForEachComponent<CanvasGroup>([&](CanvasGroup& group) {
            if (!group.IsEnabled()) {
                return;
            }
            state.alpha *= group.alpha;
            state.interactable = state.interactable && group.interactable;
            state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
            // Recorded rather than acted on at once, so that other groups on the same object still
            // contribute before the climb ends.
            stop = stop || group.ignoreParentGroups;
        });
        if (stop) {
            break;
        }
    }
    return state;
}

// ---- raycasts ------------------------------------------------------------------------------------

namespace {

// The screen point in canvas space: itself for overlay canvases, else where the camera's ray
// meets the canvas plane.
bool ToCanvasSpace(const Canvas& canvas, Vector2 screen, Vector3& out) {
    Camera* camera = canvas.EventCamera();
    if (camera == nullptr) {
        out = {screen.x, screen.y, 0.0f};
        return true;
    }
    const Transform& t = canvas.GetTransform();
    const Vector3 normal = t.GetRotation() * Vector3::Forward();
    const Ray ray = camera->ScreenPointToRay(screen);
    const float denom = Vector3::Dot(ray.direction, normal);
    // The ray runs almost parallel to the canvas plane, so the division below would blow up.
    if (std::fabs(denom) < 1e-6f) {
        return false;
    }
    const float distance = Vector3::Dot(t.GetPosition() - ray.origin, normal) / denom;
    // The plane lies behind the ray's origin, so the pointer cannot be over it.
    if (distance < 0.0f) {
        return false;
    }
    out = ray.GetPoint(distance);
    return true;
}

}  // namespace

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    const Canvas* canvas = Canvas::RootCanvasOf(rect.GetGameObject());
    // Stands as the result when the rect has no canvas above it: the screen point is then used as
    // a world point at z 0.
    Vector3 world{screenPoint.x, screenPoint.y, 0.0f};
    if (canvas != nullptr && !ToCanvasSpace(*canvas, screenPoint, world)) {
        return false;
    }
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

Vector2 WorldToScreenPointInCanvas(const GameObject& object, Vector3 world) {
    const Canvas* canvas = Canvas::RootCanvasOf(object);
    const Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    if (camera == nullptr) {
        return {world.x, world.y};
    }
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// Hits are appended and `out` is not cleared, so one vector can gather results from several
// canvases.
void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    UiSystem* ui = UiSystem::Current();
    if (canvas == nullptr || ui == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    const CanvasDrawList* list = ui->DrawList(*canvas);
    Vector3 point;
    if (list == nullptr || !ToCanvasSpace(*canvas, screenPoint, point)) {
        return;
    }
    // The list is in draw order, so walking it backwards yields the front graphic first.
    for (auto it = list->graphics.rbegin(); it != list->graphics.rend(); ++it) {
        Graphic* graphic = it->graphic;
        // Blocking comes from the draw list entry, while the other conditions are read from the
        // graphic at the time of the raycast.
        if (!it->blocksRaycasts || !graphic->raycastTarget || !graphic->IsAlive() ||
            !graphic->IsActiveAndEnabled()) {
            continue;
        }
        // The clip is compared with the point in canvas space, before the conversion to the
        // graphic's local space that HitTest needs.
        if (it->clipped && !it->clip.Contains({point.x, point.y})) {
            continue;
        }
        const Vector3 local = graphic->GetTransform().InverseTransformPoint(point);
        if (!graphic->HitTest({local.x, local.y})) {
            continue;
        }
        RaycastResult hit;
        hit.graphic = graphic;
        hit.gameObject = &graphic->GetGameObject();
        hit.canvas = canvas;
        hit.screenPosition = screenPoint;
        hit.sortingOrder = canvas->sortingOrder;
        hit.depth = graphic->Depth();
        out.push_back(hit);
    }
}

// ---- fitters -------------------------------------------------------------------------------------

void CanvasAspectRatio::CheckAspectRatio() {
    if (_canvasScaler == nullptr) {
        return;
    }
    // A height of 0 is raised to 1 to keep the division finite. 2560x1080 gives 2.37 and matches
    // height; 4:3 gives 1.33 and matches width, as does exactly 16:9.
    const float aspect =
        static_cast<float>(Screen::Width()) / static_cast<float>(std::max(Screen::Height(), 1));
    _canvasScaler->matchWidthOrHeight = aspect > TargetAspectRatio ? 1.0f : 0.0f;
}

void CanvasSafeArea::CheckSafeArea() {
    engine::Rect r = Screen::SafeArea();
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    if (w < r.width) {
        r.width = w;
    }
    if (h < r.height) {
        r.height = h;
    }
    // Compares the capped area with the one last applied, so an unchanged area does not touch the
    // anchors again.
    if (r == _currentSafeArea || _uiArea == nullptr) {
        return;
    }
    // Anchors are fractions of the screen: an area at x 100 and 1800 wide on a 2000 pixel screen
    // gives 0.05 and 0.95.
    const Vector2 min{r.x / w, r.y / h};
    const Vector2 max{(r.x + r.width) / w, (r.y + r.height) / h};
    // A screen with no size can produce 0 / 0. Returning before the area is stored lets a later
    // check apply it.
    if (std::isnan(min.x) || std::isnan(min.y) || std::isnan(max.x) || std::isnan(max.y)) {
        return;
    }
    _uiArea->SetAnchors(min, max);
    _currentSafeArea = r;
}

}  // namespace engine::ui
