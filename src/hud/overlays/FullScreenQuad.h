#pragma once
// A quad that exactly covers a camera's view at the distance of a given point, drawn with a stencil
// material (the masks of the Blackout mutator). Built once after creation; its material is shared, never
// copied.

#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::hud {

class FullScreenQuad final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* QuadName = "FullScreenQuad";
    static constexpr const char* QuadLayer = "New3DUI";

    // ---- designer references ----
    engine::Vector3 _startingPosition;
    std::shared_ptr<engine::Material> _stencilMat;
    engine::Camera* _camera = nullptr;

    // Does nothing: the quad stays as built.
    void ToggleQuad(bool) {}
    // The built quad; none before the first build.
    engine::GameObject* Quad() const { return _quadObject.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();

    float _currentPlaneDistance = 0.0f;
    engine::ObjectRef<engine::GameObject> _quadObject;
    bool _dirty = false;
};

}  // namespace skyrend::hud
