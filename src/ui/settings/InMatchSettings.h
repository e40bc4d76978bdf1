#pragma once
// The settings panel inside a match (GameplaySettingsView): the same panel layout as the menus' settings
// screen, made once under the HUD's canvas and hidden, shown by the pause panel's settings button and
// hidden by its own back button or when the in-game menu closes. The gameplay options announce a match's
// signals (names, damage numbers, HUD, crosshair and its colour, health bars, gore, decals, network monitor,
// chat, frame rate); at the match's start the stored values are announced once; the chat input closes while
// the panel shows; the settings are written when the panel hides and when the match scene ends.

#include <memory>

#include "engine/Event.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/ingamemenu/InGameMenu.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace skyrend::ui {

class GameplaySettingsOptionsView;
class SettingsScrollView;

class GameplaySettingsView final : public zarvo::ZarvoBehaviour,
                                   public zarvo::IPullInject,
                                   public zarvo::ILateInitialize {
public:
    // The panel (its layout's root) this host shows and hides.
    engine::GameObject* Panel = nullptr;

    void PullInject(zarvo::IContainer& container) override;
    // The stored values announced once, as the match starts.
    void LateInitialize() override;

    void Show(bool show);
    bool Shown() const;

protected:
    void OnDestroy() override;

private:
    struct Signals;
    void OnNavigation(hud::NavigationEventType type);
    void OnMenuToggled(bool open);

    std::shared_ptr<Signals> _signals;
    std::shared_ptr<hud::NavigationBarSignal> _navigation;
    std::shared_ptr<hud::InGameMenuToggledSignal> _menuToggled;
    engine::EventToken _closeToken = 0;
    engine::ui::Button* _close = nullptr;
};

// Makes the panel under `HudRoot` and binds its host in the gameplay scene's context.
class InMatchSettingsInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr const char* PanelLayout = "SettingsPanel";
    engine::Transform* HudRoot = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
