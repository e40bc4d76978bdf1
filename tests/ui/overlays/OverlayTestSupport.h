#pragma once
// The overlays' tests build from the shipped layouts with the game's components, under one canvas.

#include <memory>

#include "devtools/console/DevtoolsComponents.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/Container.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/composition/UiLayoutsInstaller.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui::test {

inline std::shared_ptr<UiLayouts> ShippedLayouts() {
    // Kept for the run: the layouts' builders ask it for their services when they build. It holds the
    // developer tools' components, which the game's composition adds to the run's layouts.
    static zarvo::Container none;
    if (!none.Get<UiComponentExtensions>()) {
        auto extensions = std::make_shared<UiComponentExtensions>();
        extensions->Registrars.emplace_back(&devtools::RegisterDevtoolsComponents);
        none.Bind<UiComponentExtensions>().AsSingle(extensions);
    }
    return OverlayLayouts(none);
}

inline engine::GameObject& MakeCanvas(
    const char* name, engine::ui::RenderMode mode = engine::ui::RenderMode::ScreenSpaceOverlay) {
    engine::GameObject& canvas = engine::GameObject::Create(name);
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>().renderMode = mode;
    return canvas;
}

}  // namespace skyrend::ui::test
