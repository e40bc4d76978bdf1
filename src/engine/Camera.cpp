/*
 * Converts between world, view, viewport and screen space and passes drawing to the render system.
 * The conversions build on GetProjectionMatrix and WorldToCameraMatrix, which are computed on each
 * call, so changes to the transform, lens fields or target size take effect at once. The viewport
 * and ray helpers are built on the two screen conversions.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/detail/RenderSystem.h"

namespace engine {

// The render system lists cameras by raw pointer, so a registered camera must leave that list
// before its memory goes.
Camera::~Camera() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

Camera* Camera::Main() {
    // With several matching cameras, the order of the render system's list decides.
    for (Camera* camera : detail::RenderSystem::Current().Cameras()) {
        if (camera->IsAlive() && camera->IsActiveAndEnabled() &&
            camera->GetGameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : detail::RenderSystem::Current().Cameras()) {
        if (camera->IsAlive() && camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

int Camera::PixelWidth() const {
    if (targetTexture) {
        return targetTexture->Width();
    }
    // A camera without a render system reports 1 by 1, which keeps the divisions by the size
    // defined.
    return _system != nullptr ? _system->ScreenTargetWidth() : 1;
}

int Camera::PixelHeight() const {
    if (targetTexture) {
        return targetTexture->Height();
    }
    return _system != nullptr ? _system->ScreenTargetHeight() : 1;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    // A custom matrix overrides the lens fields completely, including the aspect ratio.
    if (_customProjectionMatrix) {
        return *_customProjectionMatrix;
    }
    if (orthographic) {
        return Matrix4x4::Ortho(orthographicSize * Aspect(), orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Uses a scale of one, so a scaled camera object does not stretch the view.
    return Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = GetProjectionMatrix().MultiplyPoint(view);
    // Maps -1..1 to pixels: on a target 800 wide, x = 0.5 becomes 1.5 * 0.5 * 800 = 600. z keeps
    // the view distance instead of the projected depth, so ScreenToWorldPoint can reverse the
    // result.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Matrix4x4 projection = GetProjectionMatrix();
    // The screen point carries a view distance, but the inverse projection needs projected depth,
    // so a point on the view axis at that distance is projected first to obtain it.
    const Vector3 depth = projection.MultiplyPoint(Vector3{0.0f, 0.0f, screen.z});
    const Vector3 ndc{screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
                      screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f, depth.z};
    const Vector3 view = projection.Inverse().MultiplyPoint(ndc);
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One()).MultiplyPoint3x4(view);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Unprojecting the same pixel at both clip planes works for orthographic and perspective views
    // alike; the ray starts on the near plane.
    const Vector3 nearPoint = ScreenToWorldPoint(Vector3{screen.x, screen.y, nearClipPlane});
    const Vector3 farPoint = ScreenToWorldPoint(Vector3{screen.x, screen.y, farClipPlane});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Vector3 Camera::ScreenToWorldPointOnPlane(Vector2 screen) const {
    const Ray ray = ScreenPointToRay(screen);
    // A ray nearly parallel to the plane would give a huge or infinite distance.
    if (std::fabs(ray.direction.z) < 1e-6f) {
        return {ray.origin.x, ray.origin.y, 0.0f};
    }
    // With origin z -10 and direction z 0.5 the distance is 20, and -10 + 20 * 0.5 = 0.
    const float distance = -ray.origin.z / ray.direction.z;
    Vector3 point = ray.GetPoint(distance);
    // Removes the rounding error left in z, so callers get exactly 0.
    point.z = 0.0f;
    return point;
}

Vector2 Camera::VisibleSizeAt(float distance) const {
    // Orthographic size does not depend on distance: size 5 with aspect 2 gives 20 by 10. A custom
    // projection ignores orthographicSize, so it is measured from the corners below.
    if (orthographic && !_customProjectionMatrix) {
        return {orthographicSize * 2.0f * Aspect(), orthographicSize * 2.0f};
    }
    const Vector3 lo = ScreenToWorldPoint(Vector3{0.0f, 0.0f, distance});
    const Vector3 hi = ScreenToWorldPoint(
        Vector3{static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()), distance});
    // The corners are compared in view space, because world-space differences would change with
    // the camera's rotation.
    const Matrix4x4 toView = WorldToCameraMatrix();
    const Vector3 a = toView.MultiplyPoint3x4(lo);
    const Vector3 b = toView.MultiplyPoint3x4(hi);
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void Camera::Render() {
    if (_system != nullptr && IsAlive()) {
        _system->RenderCamera(*this);
    }
}

void Camera::SetReplacementShader(const Shader* shader, std::string tag) {
    _replacement = shader;
    _replacementTag = std::move(tag);
}

void Camera::AddCommandBuffer(CameraEvent event, CommandBuffer& buffer) {
    _buffers.push_back({event, &buffer});
}

void Camera::RemoveCommandBuffer(CameraEvent event, CommandBuffer& buffer) {
    // Both event and buffer must match, and every matching entry goes, so a buffer added twice for
    // one event is removed by one call. Entries are raw pointers, so a buffer must be removed
    // before it is destroyed.
    std::erase_if(_buffers, [&](const Attached& a) { return a.event == event && a.buffer == &buffer; });
}

}  // namespace engine
