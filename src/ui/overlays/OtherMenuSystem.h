#pragma once
// The pop-up layer: at most one pop-up above the menu screens. A pop-up is a layout whose root carries a
// component derived from OtherMenu; the system knows one layout per pop-up class, opens a pop-up by its
// class (closing the open one first), closes it, and announces both through OtherMenuOpenedSignal and
// OtherMenuClosedSignal with the pop-up's class. A closing pop-up stops being OpenMenu and hears no more
// signals at Close, although its object is destroyed at the end of the frame. Pop-ups that allow it get
// the taps outside them through a full-screen click catcher. The open pop-up closes when the application
// reloads and when the "Gameplay" scene loads.

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/ui/EventSystem.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/Reflection.h"

namespace engine {
class Transform;
}
namespace skyrend::data {
class ApplicationReloadSignal;
}
namespace vireo {
class ISceneLoader;
}

namespace skyrend::ui {

class OtherMenuSystem;
class UiLayouts;

class OtherMenuOpenedSignal : public zarvo::Signal<std::type_index> {};
class OtherMenuClosedSignal : public zarvo::Signal<std::type_index> {};

class OtherMenu : public zarvo::ZarvoBehaviour {
public:
    // Designer data: taps outside the pop-up are forwarded to it.
    bool AllowExitByExternalTouch = false;

    bool AllowsExitByExternalTouch() const { return AllowExitByExternalTouch; }
    std::type_index Class() const { return typeid(*this); }
    OtherMenuSystem* System() const { return _otherMenuSystem; }

    // Set by the system that opens it, then Initialize; Dispose when it closes or is destroyed.
    void SetOtherMenuSystem(OtherMenuSystem* system) { _otherMenuSystem = system; }
    virtual void Initialize();
    virtual void Dispose();
    // Closes this pop-up through its system, only while it is the open one.
    virtual void Close();
    // A pop-up opening its successor.
    template <class T>
    void Open();

    virtual void OnPointerClick(engine::ui::PointerEventData& eventData) { (void)eventData; }
    // The back input, offered to the open pop-up first; true when it took the press.
    virtual bool OnBack() { return false; }
    virtual void OnMenuOpened() {}
    virtual void OnMenuClosed() {}

protected:
    void OnDestroy() override;

private:
    void OnOpened(std::type_index type);
    void OnClosed(std::type_index type);

    OtherMenuSystem* _otherMenuSystem = nullptr;
    bool _listening = false;
};

// The full-screen tap catcher under a closable pop-up: active only while one is open.
class OtherMenuSystemClickEventForwarder : public zarvo::ZarvoBehaviour,
                                           public engine::ui::IPointerClickHandler {
public:
    // Designer data: where a closable pop-up is re-parented.
    engine::Transform* PopupRoot = nullptr;

    // Stores the receiver; with none the catcher is deactivated.
    void SetOtherMenuView(OtherMenu* view);
    // Activates the catcher and re-parents the pop-up under the pop-up root, keeping its placement.
    void AttachToPopUpRoot(engine::Transform& popupTransform);
    void ToggleRoot(bool enableRoot);
    OtherMenu* View() const { return _otherMenuView; }

    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    engine::Transform* _currentPopUpTransform = nullptr;
    OtherMenu* _otherMenuView = nullptr;
};

class OtherMenuSystem : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* GameplayScene = "Gameplay";

    // Designer data: the parent pop-ups are made under and the click catcher.
    engine::Transform* RootTransform = nullptr;
    OtherMenuSystemClickEventForwarder* ClickEventForwarder = nullptr;

    // Set before Initialize; any may be missing.
    std::shared_ptr<OtherMenuOpenedSignal> OpenedSignal;
    std::shared_ptr<OtherMenuClosedSignal> ClosedSignal;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    UiLayouts* Layouts = nullptr;

    // The layout of pop-up class T (each class once).
    template <class T>
    void RegisterMenu(std::string layout) {
        RegisterMenu(typeid(T), std::move(layout));
    }
    void RegisterMenu(std::type_index type, std::string layout);

    // The new pop-up of class T; nullptr (logged, the open one stays) without a layout of that class.
    template <class T>
    T* Open() {
        return static_cast<T*>(Open(typeid(T), NameOf<T>()));
    }
    OtherMenu* Open(std::type_index type, const std::string& className);
    void Close();
    // The back input: the open pop-up's own use of it, else closes the open pop-up when it may be closed
    // from outside it. True when the press was taken.
    bool Back();
    OtherMenu* OpenMenu() const { return _openMenu; }

    void Initialize();
    void Dispose();

protected:
    void OnDestroy() override;

private:
    template <class T>
    static std::string NameOf() {
        return zarvo::DemangledName(typeid(T));
    }
    void OnApplicationReload() { Close(); }
    void OnSceneChanged(const std::string& from, const std::string& to);

    std::map<std::type_index, std::string> _menuLookup;
    OtherMenu* _openMenu = nullptr;
    bool _initialized = false;
};

template <class T>
void OtherMenu::Open() {
    if (_otherMenuSystem != nullptr) _otherMenuSystem->Open<T>();
}

}  // namespace skyrend::ui
