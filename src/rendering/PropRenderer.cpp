/*
 * Gives scene props' materials a camera projection adjusted by each prop's depth. The arena-loaded
 * signal and scene changes both rebuild the prop list through InitProps, and LateTick then fetches
 * the scene camera once and hands it to every listed prop still alive. A prop reaches its material
 * through the renderer that Start looked up, so RenderProp does nothing until Start has run.
 * Dispose detaches both listeners before it drops the list and the references.
 */
#include "rendering/PropRenderer.h"

#include <cmath>

#include "engine/GameObject.h"

namespace skyrend::presentation {

void Prop::Start() {
    _renderer = GetGameObject().GetComponent<engine::Renderer>();
}

void Prop::RenderProp(const engine::Camera* camera) {
    if (camera == nullptr || !engine::IsAlive(camera) || _renderer == nullptr ||
        !engine::IsAlive(_renderer)) {
        return;
    }
    const std::shared_ptr<engine::Material>& material = _renderer->GetSharedMaterial();
    if (!material) {
        return;
    }
    engine::Matrix4x4 projection = camera->GetProjectionMatrix();
    // The local matrix is a copy, so the camera keeps its own. An orthographic projection has 1 in
    // this element; with the depth there instead, a prop at z = -4 gets w = 4 and shrinks to a
    // quarter after the divide by w.
    projection.At(3, 3) = std::fabs(GetTransform().GetPosition().z);
    // Props sharing a material share the matrix: the last one in the list decides it.
    material->SetMatrix(CustomProjectionMatrixID, projection);
}

PropRenderer::PropRenderer(std::shared_ptr<ISceneCameraProvider> sceneCameras,
                           std::shared_ptr<zarvo::IZarvoLog> logger,
                           std::shared_ptr<vireo::ISceneLoader> sceneLoader,
                           std::shared_ptr<online::ArenaLoadedSignal> arenaLoadedSignal)
    : _sceneCameras(std::move(sceneCameras)),
      _logger(std::move(logger)),
      _sceneLoader(std::move(sceneLoader)),
      _arenaLoadedSignal(std::move(arenaLoadedSignal)) {
    if (!_sceneCameras && _logger) {
        _logger->LogError("_sceneCameras failed to be injected into PropRenderer");
    }
    if (_arenaLoadedSignal) {
        _arenaLoadedSignal->AddListener({this, &PropRenderer::InitProps});
    } else if (_logger) {
        _logger->LogError("_arenaLoadedSignal failed to be injected");
    }
    if (_sceneLoader) {
        _sceneLoader->SceneChanged().Add(this, &PropRenderer::OnSceneChanged);
    } else if (_logger) {
        _logger->LogError("_sceneLoader failed to be injected");
    }
}

void PropRenderer::LateTick() {
    const engine::Camera* camera = _sceneCameras ? _sceneCameras->SceneCamera() : nullptr;
    for (const engine::ObjectRef<Prop>& prop : _props) {
        if (Prop* live = prop.Get()) {
            live->RenderProp(camera);
        }
    }
}

void PropRenderer::InitProps() {
    // Cleared first, since this runs again on every signal and would otherwise list surviving
    // props twice.
    _props.clear();
    for (Prop* prop : engine::FindObjectsOfType<Prop>()) {
        _props.emplace_back(prop);
    }
}

void PropRenderer::OnSceneChanged(std::string, std::string) {
    InitProps();
}

void PropRenderer::Dispose() {
    if (_arenaLoadedSignal) {
        // Must name the same object and method as the constructor's AddListener, or the signal
        // would keep a listener bound to this object.
        _arenaLoadedSignal->RemoveListener({this, &PropRenderer::InitProps});
    }
    if (_sceneLoader) {
        _sceneLoader->SceneChanged().Remove({this, &PropRenderer::OnSceneChanged});
    }
    _props.clear();
    _sceneCameras.reset();
    _arenaLoadedSignal.reset();
    _sceneLoader.reset();
}

}  // namespace skyrend::presentation
