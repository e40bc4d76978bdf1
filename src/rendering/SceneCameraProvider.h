#pragma once
// What the rendering services read of the scene's cameras: the gameplay camera that lights are culled
// against and props are projected with.

namespace engine {
class Camera;
}

namespace skyrend::presentation {

class ISceneCameraProvider {
public:
    virtual ~ISceneCameraProvider() = default;
    // nullptr when the scene has none.
    virtual engine::Camera* SceneCamera() const = 0;
};

}  // namespace skyrend::presentation
