#pragma once
// The canvases the overlays draw on.

#include <string_view>

namespace engine {
class GameObject;
}

namespace skyrend::ui {

// A canvas drawn over the screen above those of lower `sortingOrder`, scaled from the reference
// resolution, taking the pointer, and kept across scene loads.
engine::GameObject& MakeOverlayCanvas(std::string_view name, int sortingOrder);

}  // namespace skyrend::ui
