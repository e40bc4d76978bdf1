#pragma once
// The boot screen from its layout ("BootView"): the progress bar with its title and description, and the
// login panel the boot shows in the bar's place.

#include <string_view>

namespace skyrend::app {
class BootView;
}

namespace skyrend::ui {

class UiLayouts;

inline constexpr std::string_view BootViewLayout = "BootView";

// A canvas named "BootView" in the open scene, scaled from the reference resolution, with the layout built
// onto it; nullptr (and no canvas left) when the layout cannot be built or carries no BootView.
app::BootView* BuildBootView(UiLayouts& layouts);

}  // namespace skyrend::ui
