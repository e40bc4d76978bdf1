#include "app/scenes/MenuPlay.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

void MenuPlay::Start() {
    Resolve();
    Show(PlayText);
}

void MenuPlay::Resolve() {
    if (_resolved || zarvo::ProjectContext::Instance() == nullptr) return;
    _resolved = true;
    auto& container = zarvo::ProjectContext::ProjectContainer();
    _netcode = container.Get<vireo::IVireoService>();
    _failed = container.Get<vireo::ConnectionFailedSignal>();
    if (_failed) _failed->AddListener({this, &MenuPlay::OnConnectionFailed});
}

void MenuPlay::OnDestroy() {
    if (_failed) _failed->RemoveListener({this, &MenuPlay::OnConnectionFailed});
    _failed.reset();
    _netcode.reset();
}

void MenuPlay::Update() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    if (input == nullptr) return;
    const engine::Gamepad* pad = input->CurrentGamepad();
    if (input->GetKeyDown(engine::KeyCode::Return) || input->GetKeyDown(engine::KeyCode::KeypadEnter) ||
        (pad != nullptr && pad->WasPressedThisFrame(engine::GamepadButton::South))) {
        Press();
    }
}

void MenuPlay::Press() {
    if (_starting) return;
    Resolve();  // a press may come before the first frame
    if (!_netcode) {
        LogError("Cannot start a match: no netcode service");
        return;
    }
    _starting = true;
    Show(StartingText);
    Log("Starting an offline match");
    _netcode->ConnectToLoopback();
}

void MenuPlay::OnConnectionFailed(vireo::ConnectionStatus, const std::string& reason) {
    if (!_starting) return;
    LogWarning("The offline match did not start: {0}", reason);
    _starting = false;
    Show(PlayText);
}

void MenuPlay::Show(const char* text) {
    if (Label != nullptr) Label->SetText(text);
}

}  // namespace skyrend::app
