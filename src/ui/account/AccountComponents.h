#pragma once
// The account pop-ups' layout components, each declared once with its fields beside its registration, their
// registration with the pop-up layer, and the project's account bindings: the boot screen's way to the
// upsell pop-up and the guests' login reminder.

#include <functional>
#include <memory>

#include "engine/Object.h"
#include "foundation/di/Installers.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace skyrend::ui {

class UiComponentRegistry;

// Opens pop-up T through the layer while the layer lives.
template <class T>
std::function<void()> OpenOverlayPopup(std::weak_ptr<OverlayLayer> overlays) {
    return [overlays = std::move(overlays)] {
        const auto held = overlays.lock();
        if (held && held->Menus != nullptr && engine::IsAlive(held->Menus)) held->Menus->Open<T>();
    };
}

void RegisterAccountComponents(UiComponentRegistry& registry);
// The account pop-ups by their classes.
void RegisterAccountPopups(OtherMenuSystem& menus);

class AccountInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
