#pragma once
// Opens a pop-up of class T on the run's pop-up layer, telling the layer T's layout the first time it is
// asked for on that layer. nullptr without a live layer or when the pop-up cannot be made (logged there).

#include <memory>
#include <typeindex>

#include "engine/Object.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace skyrend::ui {

template <class T>
T* OpenLayerPopup(const std::shared_ptr<OverlayLayer>& layer, const char* layout) {
    if (!layer || layer->Menus == nullptr || !engine::IsAlive(layer->Menus)) return nullptr;
    static std::weak_ptr<OverlayLayer> registered;
    if (registered.lock() != layer) {
        layer->Menus->RegisterMenu<T>(layout);
        registered = layer;
    }
    return layer->Menus->Open<T>();
}

}  // namespace skyrend::ui
