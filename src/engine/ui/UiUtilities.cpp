/*
 * Helpers over transforms, canvas groups, colliders, sprites and rects, and the scaling pass of
 * PixelPerfectScaler. The free functions keep no state and accept null: a null object changes
 * nothing, and the layer and bounds helpers also log an error. The scaler measures its rect in
 * world space and writes back only the local scale.
 */
#include "engine/ui/UiUtilities.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SetLayerRecursively(Transform* transform, int layer) {
    if (transform == nullptr) {
        Console::LogError("Null transform encountered. Aborting SetLayerRecursively");
        return;
    }
    transform->GetGameObject().SetLayer(layer);
    for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
        SetLayerRecursively(&transform->GetChild(i), layer);
    }
}

void SetLayerRecursively(GameObject* object, int layer) {
    SetLayerRecursively(object != nullptr ? &object->GetTransform() : nullptr, layer);
}

void Display(CanvasGroup* group, bool show) {
    if (group == nullptr) {
        return;
    }
    group->alpha = show ? 1.0f : 0.0f;
    group->interactable = show;
    group->blocksRaycasts = show;
}

Bounds GetWorldSpaceBounds(const BoxCollider* collider) {
    // Bounds takes a centre and half extents, so 0.5 stands for a size of 1.
    const Bounds fallback{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    if (collider == nullptr) {
        Console::LogError("boxCollider is null in GetWorldSpaceBounds");
        return fallback;
    }
    // A destroyed collider has no transform to read.
    if (!collider->IsAlive()) {
        Console::LogError("boxCollider.transform is null in GetWorldSpaceBounds");
        return fallback;
    }
    const Transform& t = collider->GetTransform();
    const Vector3 scale = t.GetLossyScale();
    // With position x 10, scale 2, collider centre 1 and size 3, the centre is 12 and the half
    // extent 3.
    const Vector3 center = t.GetPosition() + Vector3::Scale(scale, collider->center);
    const Vector3 size = Vector3::Scale(scale, collider->size);
    return {center, size * 0.5f};
}

void SetAlpha(SpriteRenderer* renderer, float alpha) {
    if (renderer != nullptr) {
        renderer->color.a = alpha;
    }
}

void ClampRectToContainer(RectTransform* rect, const RectTransform* container) {
    if (rect == nullptr || container == nullptr) {
        return;
    }
    const Rect r = rect->GetRect();
    const Rect c = container->GetRect();
    Transform& t = rect->GetTransform();
    const Vector3 local = t.GetLocalPosition();
    // A rect wider than its container would put the upper limit below the lower one, which
    // std::clamp does not allow; std::max then makes both equal and the minimum edges meet.
    // Container 0..100 and rect -60..60 give limits 60 and 40, so x becomes 60.
    const float x = std::clamp(local.x, c.x - r.x, std::max(c.x - r.x, c.XMax() - r.XMax()));
    const float y = std::clamp(local.y, c.y - r.y, std::max(c.y - r.y, c.YMax() - r.YMax()));
    // Through the anchored position, so the next layout pass keeps the move.
    rect->SetAnchoredPosition(rect->GetAnchoredPosition() + Vector2{x - local.x, y - local.y});
}

void PixelPerfectScaler::Scale() {
    _canvasScale = 1.0f;
    Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    if (canvas != nullptr && canvas->worldCamera != nullptr && canvas->worldCamera->orthographic) {
        _canvasScale = canvas->GetTransform().GetLocalScale().x;
    }
    // A zero pixel height would divide by zero below.
    if (_rect == nullptr || _pixelHeight == 0) {
        return;
    }
    const auto corners = _rect->GetWorldCorners();
    float lowest = corners[0].y / _canvasScale;
    float highest = lowest;
    for (const Vector3& corner : corners) {
        lowest = std::min(lowest, corner.y / _canvasScale);
        highest = std::max(highest, corner.y / _canvasScale);
    }
    // Canvas units per sprite pixel: a rect 64 high for 32 pixels gives 2, so a scale of 1 becomes
    // 0.5 before the limits apply.
    const float d = (highest - lowest) / static_cast<float>(_pixelHeight);
    if (d == 0.0f) {
        return;
    }
    Transform& t = _rect->GetTransform();
    const Vector3 scale = t.GetLocalScale();
    float fx = scale.x / d;
    float fy = scale.y / d;
    // Bounded: a min above max (not a valid setting) would otherwise never end.
    for (int i = 0; i < 64 && _minScale > fx; ++i) {
        fx *= 2.0f;
        fy *= 2.0f;
    }
    for (int i = 0; i < 64 && _maxScale < fx; ++i) {
        fx *= 0.5f;
        fy *= 0.5f;
    }
    t.SetLocalScale({fx, fy, 1.0f});
}

}  // namespace engine::ui
