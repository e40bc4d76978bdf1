#pragma once
// The 2D art generator: renders the shape sources of content/Art/ with cairo, packs the sprites into
// atlas pages and writes the pages (PNG), one description per atlas, the atlas map, the pilot rigs,
// the projectile sprite index and the store's artwork images. docs/CONTENT-PIPELINE.md describes the sources
// and the outputs.

#include <filesystem>
#include <string_view>

namespace skyrend::content {

// Sprites of this prefix are also written as images of their own under Art/StoreItems/ (the store's
// artwork, published as textures of the "data" bundle).
inline constexpr std::string_view StoreArtPrefix = "StoreItem_";

// `contentRoot` is the repository's content/ folder (Art/ sources, the palette asset
// Data/CustomColors.json and StaticData/StaticData.json); outputs go under `outRoot`.
// Throws ContentError on a source it cannot use.
void BuildArt(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
