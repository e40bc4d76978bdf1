#pragma once
// The developer scenes the game opens with --preview NAME in place of the shipped flow: the menu previews
// (one screen over the preview doubles), the pop-up and visual previews, the asset preview and the netcode
// test scene. Nothing in the shipped scene flow loads
// them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyrend::devtools {

// The names --preview takes, in the order the usage lists them.
std::vector<std::string> PreviewNames();

bool IsPreviewName(std::string_view name);

// The refusal of an unknown name, listing the known ones.
std::string UnknownPreviewError(std::string_view name);

struct PreviewOptions {
    // The platform whose bundles the menu previews ask for (as the boot does); the running platform's
    // name when empty.
    std::string BundlePlatform;
    // The effects scene leaves for "Boot" as it wakes (its VfxTestLoader's switch).
    bool EffectsGoStraightToBoot = false;
};

// Registers the scene of preview `name` (after the game's composition) and gives the scene to load
// first; none for an unknown name, with nothing registered.
std::optional<std::string> PreparePreview(std::string_view name, const PreviewOptions& options = {});

}  // namespace skyrend::devtools
