/*
 * Turns outline assets from the visual data service into sprites and hands them to the caller's
 * callback. Both loaders wrap that callback and run DecodeOutline inside it, so callers deal with
 * sprites and not with bytes; they differ in which answers they let through.
 */
#include "hud/controls/HudButtonSources.h"

#include <span>

#include "app/content/AssetBundleArchive.h"
#include "app/content/IVisualDataService.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

std::shared_ptr<engine::Sprite> DecodeOutline(const app::BundleAsset* asset) {
    if (asset == nullptr || asset->Bytes.empty()) return nullptr;
    // A sprite of an atlas arrives as an atlas of its own (its record and page).
    if (asset->Type == app::SpriteAtlasReader::AssetType)
        return app::SpriteAtlasReader(*asset).Sprite(asset->Name);
    // The 1 by 1 size is only a start: LoadImage takes the size of the decoded image, so the
    // rectangle below must be built after it.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(asset->Bytes.data());
    if (!texture->LoadImage(std::span(bytes, asset->Bytes.size()))) return nullptr;
    texture->name = asset->Name;
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()),
                             static_cast<float>(texture->Height())};
    auto sprite = engine::Sprite::Create(std::move(texture), whole);
    sprite->name = asset->Name;
    return sprite;
}

// Only the pointer being null or not carries meaning; the placeholder is an empty asset. It is
// static so that the pointer stays valid after the call.
const app::BundleAsset* DeliveredMark(bool arrived) {
    static const app::BundleAsset placeholder;
    return arrived ? &placeholder : nullptr;
}

// A null sprite has two meanings here, told apart by the flag: with full false the outline is
// still on its way, with full true it is missing or did not decode.
void LoadPerkOutline(app::IVisualDataService& visuals, const app::PerkVisualData& perk,
                     OutlineLoaded loaded) {
    visuals.LoadPerkOutline(perk, [loaded = std::move(loaded)](const app::BundleAsset* asset, bool full) {
        if (loaded) loaded(DecodeOutline(asset), full);
    });
}

void LoadWeaponOutline(app::IVisualDataService& visuals, const app::WeaponTypeVisualData& type,
                       OutlineLoaded loaded) {
    visuals.LoadWeaponOutline(type, [loaded = std::move(loaded)](const app::BundleAsset* asset, bool full) {
        // The load announces itself before the asset arrives; the image keeps its outline until then.
        if (loaded && full) loaded(DecodeOutline(asset), full);
    });
}

}  // namespace skyrend::hud
