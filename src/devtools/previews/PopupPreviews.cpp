/*
 * Builds a small scene that opens one pop-up over the project's services.
 * RegisterPopupPreviewScene stores a recipe that keeps the chosen preview; when the recipe runs,
 * BuildPopupPreview adds a camera, UI input and an installer listed with the scene context. The
 * installer then creates the component for that preview and hands it the one service it needs. The
 * message box opens during installation, the login pop-up later, from Start.
 */
#include "devtools/previews/PopupPreviews.h"

#include "app/scenes/AppScenes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/di/SceneContext.h"
#include "ui/account/AccountPopups.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace skyrend::devtools {

void TestGenericPopup::Initialize() {
    if (_showPopup) ShowPopup();
}

// Passes itself as the action of both buttons, so the box reopens until the scene goes. Both
// callbacks hold a bare `this`, so the component has to outlive the open box.
void TestGenericPopup::ShowPopup() {
    if (!MessageBox) return;
    MessageBox->Show(
        _title, _description, _messageBoxType, _confirmText, _cancelText, [this] { ShowPopup(); },
        [this] { ShowPopup(); }, false);
}

void TestLogin::Start() {
    if (Overlays && Overlays->Menus != nullptr && _startLogin) Overlays->Menus->Open<ui::QXIDUpsell>();
}

void TestLogin::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

namespace {

// Makes the preview's component once the scene's container is built, when the project is there.
class PopupPreviewInstaller final : public zarvo::MonoInstaller {
public:
    PopupPreview Preview = PopupPreview::MessageBox;

    void InstallBindings(zarvo::IContainer& container) override {
        engine::Scene& scene = GetGameObject().GetScene();
        if (Preview == PopupPreview::MessageBox) {
            auto& popup =
                engine::GameObject::Create("TestGenericPopup", scene).AddComponent<TestGenericPopup>();
            // The service must be set before Initialize, because ShowPopup returns without opening
            // anything while MessageBox is null.
            popup.MessageBox = container.Get<app::IMessageBox>();
            popup.Initialize();
            return;
        }
        auto& login = engine::GameObject::Create("TestLogin", scene).AddComponent<TestLogin>();
        login.Overlays = container.Get<ui::OverlayLayer>();
    }
};

void BuildPopupPreview(PopupPreview preview, engine::Scene& scene, engine::GameObject& contextObject) {
    app::AddSceneCamera(scene, {0.08f, 0.1f, 0.16f, 1.0f});
    engine::GameObject& events = engine::GameObject::Create("EventSystem", scene);
    events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<engine::ui::StandaloneInputModule>();
    auto& installer = contextObject.AddComponent<PopupPreviewInstaller>();
    installer.Preview = preview;
    // The context object must already carry a SceneContext when the recipe runs. Preview is set
    // first, since InstallBindings chooses the component by it.
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
}

}  // namespace

void RegisterPopupPreviewScene(PopupPreview preview) {
    app::RegisterSceneRecipe(PopupPreviewScene,
                             [preview](engine::Scene& scene, engine::GameObject& contextObject) {
                                 BuildPopupPreview(preview, scene, contextObject);
                             });
}

}  // namespace skyrend::devtools
