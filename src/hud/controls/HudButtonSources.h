#pragma once
// What the HUD's perk button, weapon button images and kill log make of the client service and the visual
// data catalogue: the local pawn, and the outlines the catalogue delivers decoded into sprites. A sprite
// that does not decode arrives as none.

#include <functional>
#include <memory>

namespace engine {
class Sprite;
}
namespace skyrend::app {
class IVisualDataService;
class PerkVisualData;
class WeaponTypeVisualData;
struct BundleAsset;
}  // namespace skyrend::app
namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

// The delivered outline as a sprite of the whole image; none for none or bytes that do not decode.
std::shared_ptr<engine::Sprite> DecodeOutline(const app::BundleAsset* asset);

// (sprite or none, fullyLoaded).
using OutlineLoaded = std::function<void(std::shared_ptr<engine::Sprite> sprite, bool fullyLoaded)>;

// The perk's outline, decoded; every answer is passed on (the first, before it arrived, without a sprite).
void LoadPerkOutline(app::IVisualDataService& visuals, const app::PerkVisualData& perk, OutlineLoaded loaded);
// The weapon type's outline, decoded once it arrived; the answer before it arrives is not passed on.
void LoadWeaponOutline(app::IVisualDataService& visuals, const app::WeaponTypeVisualData& type,
                       OutlineLoaded loaded);
// What a release is given for the sprite a load delivered, which it takes only to know that one arrived:
// none when nothing arrived.
const app::BundleAsset* DeliveredMark(bool arrived);

}  // namespace skyrend::hud
