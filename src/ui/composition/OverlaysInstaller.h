#pragma once
// The overlays of the whole run, bound in the project context: the pop-up layer (pop-up system, click
// catcher, spinner, its input blocker and the toast) made once from the "Overlays" layout on a canvas
// kept across scene loads, its two signals, and the view maker of the one message box. They take the
// project's UiLayouts; until one is bound they read the layouts through one of their own.

#include <functional>
#include <memory>
#include <string_view>

#include "foundation/di/Installers.h"

namespace engine {
class GameObject;
}
namespace skyrend::data {
class IAPIService;
class UserSettingsData;
}  // namespace skyrend::data
namespace zarvo {
class IContainer;
}

namespace skyrend::ui {

class BlockingMessage;
class OtherMenuSystem;
class Spinner;
class SpinnerBlocker;
class SpinnerTarget;
class UiLayouts;

// The layer made from its layout; its parts are missing when no engine runs or the layout cannot be built.
struct OverlayLayer {
    static constexpr std::string_view Layout = "Overlays";
    static constexpr int SortingOrder = 900;

    std::shared_ptr<UiLayouts> Layouts;
    OtherMenuSystem* Menus = nullptr;
    Spinner* BusySpinner = nullptr;
    SpinnerBlocker* Blocker = nullptr;
    BlockingMessage* Message = nullptr;

    // Builds the layer and wires it to what `container` has bound (any of which may be missing).
    static std::shared_ptr<OverlayLayer> Make(zarvo::IContainer& container);
};

// The layer's toast while the layer and the toast live. The toast is bound without ownership, so a weak
// reference to it never locks: hold the layer instead.
BlockingMessage* OverlayToast(const std::weak_ptr<OverlayLayer>& overlays);

// A screen's busy callback: spins the layer's busy spinner over a target (with the blocker's message)
// while the layer and the spinner live.
std::function<void(bool spinning, SpinnerTarget* target)> OverlaySpinner(
    std::weak_ptr<OverlayLayer> overlays);

// Whether a screen's backend requests go out: not without a backend (the offline client) nor in the
// offline setting.
std::function<bool()> BackendAvailable(const std::shared_ptr<data::IAPIService>& api,
                                       std::shared_ptr<data::UserSettingsData> settings);

// The layouts the overlays build from: the bound ones, else a set of their own reading the shipped
// content with every game component (RegisterGameUiComponents).
std::shared_ptr<UiLayouts> OverlayLayouts(zarvo::IContainer& container);

class OverlaysInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
