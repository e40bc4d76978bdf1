#pragma once
// The UI input selection of a scene: one engine::ui::UIInputController over the scene's pointer and
// gamepad modules, ticked once per frame by the container, told of scene changes (entering the menus
// ends forcing the pointer and switches UI input back on). Main thread only.

#include <memory>
#include <string>

#include "engine/ui/EventSystem.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "netcode/service/ISceneLoader.h"

namespace engine {
class InputSystem;
}

namespace skyrend::input {

class UIInputSelection final : public zarvo::IInitialize, public zarvo::ITickable, public zarvo::IDisposable {
public:
    // Either module may be absent (the choice is still made and announced); `sceneLoader` too.
    UIInputSelection(std::shared_ptr<engine::ui::UIInputController> controller,
                     std::shared_ptr<vireo::ISceneLoader> sceneLoader);
    ~UIInputSelection() override;
    UIInputSelection(const UIInputSelection&) = delete;
    UIInputSelection& operator=(const UIInputSelection&) = delete;

    void Initialize() override;
    void Tick() override { _controller->Tick(); }
    void Dispose() override;

    const std::shared_ptr<engine::ui::UIInputController>& Controller() const { return _controller; }

private:
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);

    std::shared_ptr<engine::ui::UIInputController> _controller;
    std::shared_ptr<vireo::ISceneLoader> _sceneLoader;
    bool _listening = false;
};

class UIInputInstaller final : public zarvo::MonoInstaller {
public:
    // Designer values; absent modules are not bound. Without `Input` the UI system's input is used.
    engine::ui::StandaloneInputModule* StandaloneInput = nullptr;
    engine::ui::GamepadPointerInputModule* GamepadInput = nullptr;
    engine::InputSystem* Input = nullptr;

    // Binds the present modules, the UIInputSelection (non-lazy) and its UIInputController.
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::input
