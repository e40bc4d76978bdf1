#pragma once
// The HUD's look from the menus' skin (Ui/Skin.atlas, shipped beside the layouts): its sprites are greys
// that the HUD's tints colour (the rim takes the tint, the body a darker shade of it). Without the skin
// (tests over the source folder) images stay flat colours.

#include <memory>
#include <string_view>

#include "engine/Color.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Image;
}

namespace skyrend::hud {

// The panels' tint, and the flat colour a panel takes without the skin.
inline constexpr engine::Color HudPanelTint{0.32f, 0.4f, 0.63f, 0.94f};
inline constexpr engine::Color HudFlatPanel{0.06f, 0.07f, 0.11f, 0.88f};

// A sprite of the skin; none without it.
std::shared_ptr<engine::Sprite> HudSkinSprite(std::string_view name);

// The image drawn with the skin's sprite (sliced unless it is filled); unchanged without it.
engine::ui::Image& Skinned(engine::ui::Image& image, std::string_view sprite);

// The image as the skin's HUD panel in its tint; a flat dark panel without the skin.
engine::ui::Image& SkinnedPanel(engine::ui::Image& image);

}  // namespace skyrend::hud
