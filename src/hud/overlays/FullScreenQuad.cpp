/*
 * Sizes a flat mesh to fill a camera's view at the distance of a given point and places it there
 * as a separate object. Start tries the build at once, and Update repeats it while _dirty is still
 * set.
 */
#include "hud/overlays/FullScreenQuad.h"

#include <array>
#include <cmath>

#include "engine/LayerMask.h"
#include "engine/Mesh.h"

namespace skyrend::hud {

void FullScreenQuad::Start() {
    _dirty = true;
    Build();
}

void FullScreenQuad::Update() {
    if (_dirty) Build();
}

void FullScreenQuad::OnDestroy() {
    // The quad is a game object of its own, so it is destroyed here rather than left to outlive
    // this component.
    if (engine::GameObject* quad = _quadObject.Get()) engine::Object::Destroy(*quad);
    ZarvoBehaviour::OnDestroy();
}

void FullScreenQuad::Build() {
    // Leaves _dirty set, so the build is tried again next frame.
    if (_camera == nullptr) return;
    const float d = engine::Vector3::Distance(_camera->GetTransform().GetPosition(), _startingPosition);
    if (d > 0.0f) {
        if (engine::GameObject* previous = _quadObject.Get()) engine::Object::Destroy(*previous);
        _currentPlaneDistance = d;
        constexpr float degreesToRadians = 0.017453292519943295f;
        // Half the view angle spans half the height, hence the doubling: 60 degrees at distance 10
        // gives h = 20 * tan(30) = 11.55, and an aspect of 1.5 gives w = 17.32.
        const float h = 2.0f * d * std::tan(_camera->fieldOfView * 0.5f * degreesToRadians);
        const float w = h * _camera->Aspect();
        engine::GameObject& quad = engine::GameObject::Create(QuadName);
        if (const int layer = engine::LayerMask::NameToLayer(QuadLayer); layer >= 0) quad.SetLayer(layer);
        quad.GetTransform().SetPosition(_startingPosition);
        auto mesh = std::make_shared<engine::Mesh>();
        const std::array<engine::Vector3, 4> vertices = {{{-w / 2.0f, -h / 2.0f, 0.0f},
                                                          {-w / 2.0f, h / 2.0f, 0.0f},
                                                          {w / 2.0f, h / 2.0f, 0.0f},
                                                          {w / 2.0f, -h / 2.0f, 0.0f}}};
        const std::array<engine::Vector2, 4> uvs = {{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}};
        // Both triangles share the 0-2 diagonal and run the same way round, so they face the same
        // side.
        const std::array<int, 6> triangles = {0, 1, 2, 2, 3, 0};
        mesh->SetVertices(vertices);
        mesh->SetUVs(uvs);
        mesh->SetTriangles(triangles);
        quad.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
        quad.AddComponent<engine::MeshRenderer>().SetSharedMaterial(_stencilMat);
        _quadObject = &quad;
    }
    _dirty = false;
}

}  // namespace skyrend::hud
