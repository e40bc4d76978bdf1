/*
 * Builds root canvas objects in code; the overlay variant is the plain screen canvas plus a mark
 * that carries it over scene loads.
 */
#include "ui/overlays/OverlayCanvas.h"

#include <string>

#include "app/boot/BootUi.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::ui {

engine::GameObject& MakeScreenCanvas(std::string_view name, int sortingOrder) {
    engine::GameObject& canvas = engine::GameObject::Create(std::string(name));
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
    app::bootui::ScaleFromReference(canvas);
    // Pointer raycasts reach a canvas through its raycaster, so without this one the buttons on it
    // would take no press.
    canvas.AddComponent<engine::ui::GraphicRaycaster>();
    return canvas;
}

engine::GameObject& MakeOverlayCanvas(std::string_view name, int sortingOrder) {
    engine::GameObject& canvas = MakeScreenCanvas(name, sortingOrder);
    engine::Object::DontDestroyOnLoad(canvas);
    return canvas;
}

}  // namespace skyrend::ui
