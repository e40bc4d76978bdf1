/*
 * Looks up sprites by name in the shared skin atlas and dresses UI images with them, leaving an
 * image without a sprite when the atlas is absent.
 */
#include "hud/state/HudSkin.h"

#include "app/content/SpriteAtlasReader.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace skyrend::hud {

std::shared_ptr<engine::Sprite> HudSkinSprite(std::string_view name) {
    const std::shared_ptr<engine::SpriteAtlas> skin = app::ShippedSpriteAtlas("Skin");
    return skin ? skin->GetSprite(name) : nullptr;
}

engine::ui::Image& Skinned(engine::ui::Image& image, std::string_view sprite) {
    image.sprite = HudSkinSprite(sprite);
    if (image.sprite && image.type == engine::ui::Image::Type::Simple)
        image.type = engine::ui::Image::Type::Sliced;
    return image;
}

engine::ui::Image& SkinnedPanel(engine::ui::Image& image) {
    image.color = HudPanelTint;
    // The tint set above suits only the grey sprite, so a failed lookup replaces it with the flat
    // colour.
    if (!Skinned(image, "HudPanel").sprite) image.color = HudFlatPanel;
    return image;
}

}  // namespace skyrend::hud
