/*
 * Sets up the UI's input selection: the installer binds the input modules it was given, builds one
 * controller over them and the input system, and binds it with a UIInputSelection that passes each
 * scene change on to the controller. The selection listens from Initialize until Dispose, which
 * its destructor also calls.
 */
#include "input/UIInputInstaller.h"

#include <utility>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::input {

UIInputSelection::UIInputSelection(std::shared_ptr<engine::ui::UIInputController> controller,
                                   std::shared_ptr<vireo::ISceneLoader> sceneLoader)
    : _controller(std::move(controller)), _sceneLoader(std::move(sceneLoader)) {}

UIInputSelection::~UIInputSelection() {
    Dispose();
}

void UIInputSelection::Initialize() {
    if (_listening || !_sceneLoader) return;
    _sceneLoader->SceneChanged().Add(this, &UIInputSelection::OnSceneChanged);
    _listening = true;
}

void UIInputSelection::Dispose() {
    // The flag lets an explicit Dispose be followed by the destructor without removing the handler
    // twice.
    if (!_listening) return;
    _listening = false;
    _sceneLoader->SceneChanged().Remove(this, &UIInputSelection::OnSceneChanged);
}

void UIInputSelection::OnSceneChanged(const std::string&, const std::string& newScene) {
    _controller->OnSceneChanged(newScene);
}

void UIInputInstaller::InstallBindings(zarvo::IContainer& container) {
    if (StandaloneInput != nullptr)
        container.Bind<engine::ui::StandaloneInputModule>().AsSingle(*StandaloneInput);
    if (GamepadInput != nullptr)
        container.Bind<engine::ui::GamepadPointerInputModule>().AsSingle(*GamepadInput);
    engine::InputSystem* input = Input;
    if (input == nullptr) {
        // An input system set on the installer wins over the current UI system's.
        if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) input = ui->Input();
    }
    if (input == nullptr) {
        if (auto log = container.Get<zarvo::IZarvoLog>())
            log->LogError("UI input selection without an input system: the pointer is assumed");
        // The modules stay bound, but neither the controller nor the selection is.
        return;
    }
    auto selection = std::make_shared<UIInputSelection>(
        std::make_shared<engine::ui::UIInputController>(StandaloneInput, GamepadInput, *input),
        container.Get<vireo::ISceneLoader>());
    // Must come before the next line, which moves the selection away and leaves this pointer
    // empty.
    container.Bind<engine::ui::UIInputController>().AsSingle(selection->Controller());
    container.Bind<UIInputSelection>().AsSingle(std::move(selection)).NonLazy();
}

}  // namespace skyrend::input
