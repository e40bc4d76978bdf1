/*
 * Puts the settings panel into a running match and passes the chosen options on to the match's
 * signals. The installer builds the panel hidden under the HUD root and binds a
 * GameplaySettingsView to drive it. PullInject collects the signals and hooks up the panel, then
 * LateInitialize sends out stored values so the match starts with them. Later changes reach the
 * same signals through Announce, while navigation and menu events show or hide the panel.
 */
#include "ui/settings/InMatchSettings.h"

#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/signals/GenericSignals.h"
#include "foundation/util/CustomColors.h"
#include "hud/feed/DamageNumbers.h"
#include "hud/state/HudSignals.h"
#include "input/TouchInputDevice.h"
#include "netcode/service/VireoSignals.h"
#include "presentation/world/SettingsSignals.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/settings/SettingsViews.h"

namespace skyrend::ui {

// Held strongly by the view and weakly by the panel's options callback, so dropping the view's
// pointer ends the announcing. Its pointers may be null.
struct GameplaySettingsView::Signals {
    std::shared_ptr<data::UserSettingsData> UserSettings;
    std::shared_ptr<data::SaveUserSettingsSignal> Save;
    std::shared_ptr<zarvo::CustomColors> Palette;
    std::shared_ptr<presentation::ShowAliasSignal> Alias;
    std::shared_ptr<hud::ShowDamageNumberSignal> DamageNumbers;
    std::shared_ptr<hud::ShowHUDSignal> Hud;
    std::shared_ptr<presentation::ShowCrosshairSignal> Crosshair;
    std::shared_ptr<presentation::ShowHealthBarsSignal> HealthBars;
    std::shared_ptr<presentation::ShowGoreSignal> Gore;
    std::shared_ptr<presentation::ShowDecalsSignal> Decals;
    std::shared_ptr<presentation::CrosshairColorChangedSignal> CrosshairColor;
    std::shared_ptr<vireo::ToggleNetworkMonitorSignal> NetworkMonitor;
    std::shared_ptr<hud::ShowPlayerChatMessageSignal> Chat;
    std::shared_ptr<zarvo::FrameRateChangedSignal> FrameRate;
    std::shared_ptr<input::AdaptiveControllerSignal> Adaptive;
    std::shared_ptr<input::AimAssistSignal> AimAssist;
    std::shared_ptr<hud::HideChatMenuSignal> HideChat;

    // A missing signal is skipped, so callers need no checks of their own.
    template <class S, class V>
    static void Fire(const std::shared_ptr<S>& signal, V value) {
        if (signal) signal->Fire(value);
    }

    // One option's stored value to whoever in the match hears it.
    void Announce(app::GameplayOption option, int value) const {
        // Any value but zero counts as on. The frame rate and the crosshair colour use the number
        // itself instead.
        const bool on = value != 0;
        switch (option) {
            case app::GameplayOption::PlayerNames:
                return Fire(Alias, on);
            case app::GameplayOption::DamageNumbers:
                return Fire(DamageNumbers, on);
            case app::GameplayOption::ShowHUD:
                return Fire(Hud, on);
            case app::GameplayOption::ShowCrosshair:
                return Fire(Crosshair, on);
            case app::GameplayOption::ShowHealthBars:
                return Fire(HealthBars, on);
            case app::GameplayOption::ShowGore:
                return Fire(Gore, on);
            case app::GameplayOption::ShowDecals:
                return Fire(Decals, on);
            case app::GameplayOption::NetworkMonitor:
                return Fire(NetworkMonitor, on);
            case app::GameplayOption::Chat:
                return Fire(Chat, on);
            case app::GameplayOption::FrameRate:
                return Fire(FrameRate, static_cast<std::int32_t>(value));
            case app::GameplayOption::CrosshairColor:
                // The stored value is an index into the palette. With six colours, 0 to 5 announce
                // a colour, while -1 or 6 announces nothing and leaves the crosshair as it was.
                if (CrosshairColor && Palette) {
                    const auto& colours = Palette->CrosshairColors();
                    if (value >= 0 && value < static_cast<int>(colours.size()))
                        CrosshairColor->Fire(colours[static_cast<std::size_t>(value)]);
                }
                return;
        }
    }
};

// Has to run before LateInitialize, which registers on the signals taken here and reads the
// settings through them.
void GameplaySettingsView::PullInject(zarvo::IContainer& container) {
    auto s = std::make_shared<Signals>();
    s->UserSettings = container.Get<data::UserSettingsData>();
    s->Save = container.Get<data::SaveUserSettingsSignal>();
    s->Palette = container.Get<zarvo::CustomColors>();
    s->Alias = container.Get<presentation::ShowAliasSignal>();
    s->DamageNumbers = container.Get<hud::ShowDamageNumberSignal>();
    s->Hud = container.Get<hud::ShowHUDSignal>();
    s->Crosshair = container.Get<presentation::ShowCrosshairSignal>();
    s->HealthBars = container.Get<presentation::ShowHealthBarsSignal>();
    s->Gore = container.Get<presentation::ShowGoreSignal>();
    s->Decals = container.Get<presentation::ShowDecalsSignal>();
    s->CrosshairColor = container.Get<presentation::CrosshairColorChangedSignal>();
    s->NetworkMonitor = container.Get<vireo::ToggleNetworkMonitorSignal>();
    s->Chat = container.Get<hud::ShowPlayerChatMessageSignal>();
    s->FrameRate = container.Get<zarvo::FrameRateChangedSignal>();
    s->Adaptive = container.Get<input::AdaptiveControllerSignal>();
    s->AimAssist = container.Get<input::AimAssistSignal>();
    s->HideChat = container.Get<hud::HideChatMenuSignal>();
    _signals = s;
    _navigation = container.Get<hud::NavigationBarSignal>();
    _menuToggled = container.Get<hud::InGameMenuToggledSignal>();
    // The signals are already stored at this point, so even without a panel LateInitialize can
    // announce the saved values.
    if (Panel == nullptr) return;
    // The panel's views know they are in a match; the options announce the match's signals.
    if (auto* tabs = Panel->GetComponent<SettingsScrollView>()) tabs->InMatch = true;
    if (auto* controls = Panel->GetComponent<SettingsControlsView>()) controls->InMatch = true;
    if (engine::GameObject* gameplay = FindUiNode(*Panel, "Tabs/Gameplay"))
        if (auto* options = gameplay->GetComponent<GameplaySettingsOptionsView>()) {
            options->InMatch = true;
            // The callback belongs to the panel, which can outlive this view. Once OnDestroy has
            // dropped the signals, the lock fails and a late change is announced to no one.
            options->Announce = [weak = std::weak_ptr<Signals>(s)](app::GameplayOption option, int value) {
                if (const auto held = weak.lock()) held->Announce(option, value);
            };
        }
    // The rename screen is one of the menus': a match's panel has no rename button.
    if (engine::GameObject* rename = FindUiNode(*Panel, "Tabs/Gameplay/Rename")) rename->SetActive(false);
    // _close stays null when the node or its button is missing, and OnDestroy checks for that
    // before it removes the token.
    if (engine::GameObject* close = FindUiNode(*Panel, "CloseButton"))
        if ((_close = close->GetComponent<engine::ui::Button>()) != nullptr)
            _closeToken = _close->onClick.Add([this] { Show(false); });
}

void GameplaySettingsView::LateInitialize() {
    if (_navigation) _navigation->Register(this, &GameplaySettingsView::OnNavigation);
    if (_menuToggled) _menuToggled->Register(this, &GameplaySettingsView::OnMenuToggled);
    // The listeners above are registered even when there are no settings to announce.
    if (!_signals || !_signals->UserSettings) return;
    const data::GameplaySettingsData& g = _signals->UserSettings->GameplaySettings;
    const data::ControlsSettingData& c = _signals->UserSettings->ControllerSetttings;
    Signals::Fire(_signals->DamageNumbers, g.ShowDamageNumbers);
    Signals::Fire(_signals->Hud, g.ShowHUD);
    Signals::Fire(_signals->Gore, g.ShowGore);
    Signals::Fire(_signals->Decals, g.ShowDecals);
    Signals::Fire(_signals->Alias, g.PlayerNames);
    Signals::Fire(_signals->HealthBars, g.ShowHealthBars);
    // These two come from the controls settings and have no case in Announce, so they are fired
    // directly.
    Signals::Fire(_signals->Adaptive, c.AdaptiveJoystick);
    Signals::Fire(_signals->AimAssist, c.AimAssist);
    // Cast to the same type as in Announce, so listeners get the same kind of value at the start
    // and after a change.
    Signals::Fire(_signals->FrameRate, static_cast<std::int32_t>(g.FPS));
}

void GameplaySettingsView::OnNavigation(hud::NavigationEventType type) {
    if (type == hud::NavigationEventType::Settings) Show(true);
}

void GameplaySettingsView::OnMenuToggled(bool open) {
    // The in-game menu closed (Escape, its menu button): the panel over it goes too.
    if (!open) Show(false);
}

void GameplaySettingsView::Show(bool show) {
    // A call that changes nothing stops here, so the chat signal goes out once per real change. If
    // the close button has hidden the panel and the in-game menu then closes too, the second
    // Show(false) does nothing.
    if (Panel == nullptr || Panel->ActiveSelf() == show) return;
    // The panel writes the settings as it hides.
    Panel->SetActive(show);
    // True while the panel is open, and false once it closes so the chat can come back.
    if (_signals) Signals::Fire(_signals->HideChat, show);
}

// Asks the whole hierarchy, unlike Show, which looks at the panel's own flag. Under an inactive
// HUD root an opened panel is therefore not reported as shown.
bool GameplaySettingsView::Shown() const {
    return Panel != nullptr && Panel->ActiveInHierarchy();
}

void GameplaySettingsView::OnDestroy() {
    if (_navigation) _navigation->UnRegister(this, &GameplaySettingsView::OnNavigation);
    if (_menuToggled) _menuToggled->UnRegister(this, &GameplaySettingsView::OnMenuToggled);
    if (_close != nullptr && engine::IsAlive(_close)) _close->onClick.Remove(_closeToken);
    // The match scene ends: the settings are written.
    if (_signals && _signals->Save) _signals->Save->Fire();
    // Must come after the save above, which still needs the signals. It drops the view's strong
    // reference, so the options callback can no longer reach them.
    _signals.reset();
    ZarvoBehaviour::OnDestroy();
}

// The layouts come from the project's container, while the view is bound in the container passed
// in. If the HUD root, the project context, the layouts or the panel is missing, nothing is bound
// and the match goes on without this panel.
void InMatchSettingsInstaller::InstallBindings(zarvo::IContainer& container) {
    if (HudRoot == nullptr || !zarvo::ProjectContext::Ready()) return;
    const auto layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
    engine::GameObject* panel = layouts ? layouts->Instantiate(PanelLayout, *HudRoot) : nullptr;
    if (panel == nullptr) return;
    if (auto* rect = panel->GetComponent<engine::ui::RectTransform>()) {
        // Anchors on opposite corners with no offset and no extra size make the panel fill the HUD
        // root: under a root of 1920 by 1080 it is 1920 by 1080 too, and it follows when the root
        // is resized.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    // The panel must start hidden: Show compares with the active flag, so a panel left active
    // would make the first Show(true) return without hiding the chat.
    panel->SetActive(false);
    // The view sits on the installer's object and not on the panel, so hiding the panel does not
    // deactivate the view that has to open it again.
    auto& host = GetGameObject().AddComponent<GameplaySettingsView>();
    // Set before the view is bound, because PullInject hooks up the close button and the options
    // only when it finds a panel.
    host.Panel = panel;
    // Not lazy, since the view works by listening to signals and nothing here asks the container
    // for it.
    container.Bind<GameplaySettingsView>().AsSingle(host).NonLazy();
}

}  // namespace skyrend::ui
