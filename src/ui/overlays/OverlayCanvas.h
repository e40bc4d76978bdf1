#pragma once
// The canvases the overlays and the boot screen draw on.

#include <string_view>

namespace engine {
class GameObject;
}

namespace skyrend::ui {

// A canvas of the open scene drawn over the screen above those of lower `sortingOrder`, scaled from the
// reference resolution and taking the pointer.
engine::GameObject& MakeScreenCanvas(std::string_view name, int sortingOrder);

// A screen canvas kept across scene loads.
engine::GameObject& MakeOverlayCanvas(std::string_view name, int sortingOrder);

}  // namespace skyrend::ui
