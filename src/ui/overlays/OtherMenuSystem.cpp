/*
 * Opens and closes pop-ups and tells them, and other listeners, about it through two signals that
 * carry the pop-up's class. Open closes the current pop-up, builds the new one from its registered
 * layout, connects it and then fires the opened signal; Close runs the reverse and leaves
 * destruction to the engine. A pop-up keeps a pointer to its system only between those two points,
 * and that pointer decides whether its own Close and Open do anything. The click forwarder is a
 * shared helper, given a receiver while a pop-up that accepts outside taps is open.
 */
#include "ui/overlays/OtherMenuSystem.h"

#include "data/caches/ApplicationSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "netcode/service/ISceneLoader.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {

// ---- OtherMenu ------------------------------------------------------------------------------------------

void OtherMenu::Initialize() {
    // Needs the system set beforehand, since the signals come from it. The flag keeps a second
    // call from registering the handlers twice.
    if (_otherMenuSystem == nullptr || _listening) return;
    _listening = true;
    if (_otherMenuSystem->OpenedSignal) _otherMenuSystem->OpenedSignal->Register(this, &OtherMenu::OnOpened);
    if (_otherMenuSystem->ClosedSignal) _otherMenuSystem->ClosedSignal->Register(this, &OtherMenu::OnClosed);
}

void OtherMenu::Dispose() {
    // Runs twice for a normally closed pop-up, from the system's Close and from OnDestroy; the
    // cleared pointer makes the second call do nothing.
    if (_otherMenuSystem == nullptr) return;
    if (_listening) {
        if (_otherMenuSystem->OpenedSignal)
            _otherMenuSystem->OpenedSignal->UnRegister(this, &OtherMenu::OnOpened);
        if (_otherMenuSystem->ClosedSignal)
            _otherMenuSystem->ClosedSignal->UnRegister(this, &OtherMenu::OnClosed);
        _listening = false;
    }
    _otherMenuSystem = nullptr;
}

void OtherMenu::Close() {
    // A pop-up that has already been replaced must not close its successor, hence the comparison
    // with the open one.
    if (_otherMenuSystem != nullptr && _otherMenuSystem->OpenMenu() == this) _otherMenuSystem->Close();
}

void OtherMenu::OnOpened(std::type_index type) {
    // Both signals reach every registered pop-up, so each one filters by its own run-time class.
    if (type == Class()) OnMenuOpened();
}

void OtherMenu::OnClosed(std::type_index type) {
    if (type == Class()) OnMenuClosed();
}

void OtherMenu::OnDestroy() {
    // Covers a pop-up destroyed without the system's Close, whose handlers would otherwise stay
    // registered on a dead object.
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// ---- click catcher -------------------------------------------------------------------------------------

void OtherMenuSystemClickEventForwarder::SetOtherMenuView(OtherMenu* view) {
    _otherMenuView = view;
    if (view == nullptr) {
        _currentPopUpTransform = nullptr;
        ToggleRoot(false);
    }
}

void OtherMenuSystemClickEventForwarder::AttachToPopUpRoot(engine::Transform& popupTransform) {
    ToggleRoot(true);
    _currentPopUpTransform = &popupTransform;
    if (PopupRoot == nullptr) return;
    auto* rect = popupTransform.GetGameObject().GetComponent<engine::ui::RectTransform>();
    auto* root = PopupRoot->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // The UI parenting needs a RectTransform on both sides; if either lacks one, the plain
    // transform is re-parented instead.
    if (rect != nullptr && root != nullptr)
        rect->SetParent(root, true);
    else
        popupTransform.SetParent(PopupRoot, true);
}

void OtherMenuSystemClickEventForwarder::ToggleRoot(bool enableRoot) {
    GetGameObject().SetActive(enableRoot);
}

void OtherMenuSystemClickEventForwarder::OnPointerClick(engine::ui::PointerEventData& e) {
    // The stored pointer can outlast its pop-up, so it is tested for life before the tap is passed
    // on.
    if (_otherMenuView != nullptr && engine::IsAlive(_otherMenuView)) _otherMenuView->OnPointerClick(e);
}

// ---- the system ----------------------------------------------------------------------------------------

void OtherMenuSystem::RegisterMenu(std::type_index type, std::string layout) {
    // On a duplicate class, emplace keeps the first layout and the second is only reported.
    if (!_menuLookup.emplace(type, std::move(layout)).second)
        LogError("Two pop-up layouts of one class: {0}", zarvo::DemangledName(type.name()));
}

OtherMenu* OtherMenuSystem::Open(std::type_index type, const std::string& className) {
    const auto found = _menuLookup.find(type);
    // Checked before anything is closed, so an unknown class leaves the open pop-up in place. A
    // failure after the Close below leaves no pop-up open.
    if (found == _menuLookup.end() || Layouts == nullptr || RootTransform == nullptr) {
        LogError("Could not find menu: " + className);
        return nullptr;
    }
    // One at a time: the open pop-up goes first.
    Close();
    engine::GameObject* made = Layouts->Instantiate(found->second, *RootTransform);
    OtherMenu* menu = made != nullptr ? made->GetComponent<OtherMenu>() : nullptr;
    // The class must match exactly, and a derived one is refused too: the typed Open casts the
    // result to the requested class, and the signals compare classes for equality.
    if (menu == nullptr || menu->Class() != type) {
        LogError("Could not find menu: " + className);
        if (made != nullptr) engine::Object::Destroy(*made);
        return nullptr;
    }
    // The system must be set before Initialize, and Initialize must run before the signal fires,
    // or the pop-up would miss its own OnMenuOpened.
    menu->SetOtherMenuSystem(this);
    menu->Initialize();
    if (menu->AllowsExitByExternalTouch() && ClickEventForwarder != nullptr) {
        ClickEventForwarder->SetOtherMenuView(menu);
        ClickEventForwarder->AttachToPopUpRoot(made->GetTransform());
    }
    // Comes after the re-parenting so that the order applies under the final parent.
    made->GetTransform().SetAsFirstSibling();
    // Set before the signal, so listeners already find the new pop-up as the open one.
    _openMenu = menu;
    if (OpenedSignal) OpenedSignal->Fire(type);
    return menu;
}

void OtherMenuSystem::Close() {
    if (_openMenu == nullptr) return;
    OtherMenu* closing = _openMenu;
    // Cleared before the signal, so a listener that calls Close again finds nothing open and the
    // close cannot recurse.
    _openMenu = nullptr;
    // Fired before Dispose because the closing pop-up is still registered here and gets its
    // OnMenuClosed through this signal.
    if (ClosedSignal) ClosedSignal->Fire(closing->Class());
    if (ClickEventForwarder != nullptr) ClickEventForwarder->SetOtherMenuView(nullptr);
    // Destroyed at the end of the frame; it hears no signal from now on.
    closing->Dispose();
    engine::Object::Destroy(closing->GetGameObject());
}

bool OtherMenuSystem::Back() {
    // The pop-up gets the press first even if outside taps may not close it. When it declines, a
    // pop-up that forbids outside closing leaves the press unhandled and false goes back to the
    // caller.
    if (_openMenu != nullptr && _openMenu->OnBack()) return true;
    if (_openMenu == nullptr || !_openMenu->AllowsExitByExternalTouch()) return false;
    Close();
    return true;
}

// Separate from opening pop-ups: this only connects the events that close them from outside.
// Repeated calls register once, and Dispose must name the same object and methods to undo it.
void OtherMenuSystem::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->Register(this, &OtherMenuSystem::OnApplicationReload);
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &OtherMenuSystem::OnSceneChanged);
}

void OtherMenuSystem::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->UnRegister(this, &OtherMenuSystem::OnApplicationReload);
    if (SceneLoader) SceneLoader->SceneChanged().Remove({this, &OtherMenuSystem::OnSceneChanged});
}

void OtherMenuSystem::OnSceneChanged(const std::string&, const std::string& to) {
    // Only the destination matters; a change to any other scene leaves the pop-up open.
    if (to == GameplayScene) Close();
}

void OtherMenuSystem::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
