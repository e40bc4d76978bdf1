#pragma once
// Props of the loaded scenes each get, once per rendered frame, the scene camera's projection with
// their depth written into it, so their material scales them by depth in the otherwise
// orthographic 2D view. BatchInstanceInfo holds a character's instance colour and body-part weights.

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/Reflection.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/LoopbackSignals.h"
#include "rendering/SceneCameraProvider.h"

namespace skyrend::presentation {

class Prop final : public zarvo::ZarvoBehaviour {
public:
    static constexpr std::string_view CustomProjectionMatrixID = "_customProjectionMatrix";

    // Nothing without a camera, a renderer or its shared material.
    void RenderProp(const engine::Camera* camera);

protected:
    void Start() override;

private:
    engine::Renderer* _renderer = nullptr;
};

class PropRenderer final : public zarvo::ILateTickable, public zarvo::IDisposable {
public:
    // Any reference may be missing (logged); the service runs without it.
    PropRenderer(std::shared_ptr<ISceneCameraProvider> sceneCameras, std::shared_ptr<zarvo::IZarvoLog> logger,
                 std::shared_ptr<vireo::ISceneLoader> sceneLoader,
                 std::shared_ptr<online::ArenaLoadedSignal> arenaLoadedSignal);

    void LateTick() override;
    void Dispose() override;
    // The props of the active objects, in the order the engine reports them.
    void InitProps();
    const std::vector<engine::ObjectRef<Prop>>& Props() const { return _props; }

    static void Describe(zarvo::BuilderOf<PropRenderer> auto& t) {
        t.Name("Skyrend.PropRenderer")
            .template Constructor<std::shared_ptr<ISceneCameraProvider>, std::shared_ptr<zarvo::IZarvoLog>,
                                  std::shared_ptr<vireo::ISceneLoader>,
                                  std::shared_ptr<online::ArenaLoadedSignal>>();
    }

private:
    void OnSceneChanged(std::string previous, std::string next);

    std::shared_ptr<ISceneCameraProvider> _sceneCameras;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<vireo::ISceneLoader> _sceneLoader;
    std::shared_ptr<online::ArenaLoadedSignal> _arenaLoadedSignal;
    std::vector<engine::ObjectRef<Prop>> _props;
};

// A character's instance colour and its 12 body-part weights (1 shown, 0 hidden).
class BatchInstanceInfo final : public zarvo::ZarvoBehaviour {
public:
    engine::Color _color = engine::Color::White();
    std::vector<float> _bodyParts;
};

}  // namespace skyrend::presentation
