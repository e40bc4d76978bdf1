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
// The same for the armory's jet trail icons (Art/TrailIcons/, textures of the "data" bundle).
inline constexpr std::string_view JetTrailIconPrefix = "JetTrailIcon_";
// Each pilot look's icon, "PilotIcon_<type>.<skin>" (Art/PilotIcons/, textures of the "avatars_shared"
// bundle): the look's rig parts composed in their rest pose, fitted into a square of this many pixels.
inline constexpr std::string_view PilotIconPrefix = "PilotIcon_";
inline constexpr int PilotIconSize = 128;

// `contentRoot` is the repository's content/ folder (Art/ sources, the palette asset
// Data/CustomColors.json and StaticData/StaticData.json); outputs go under `outRoot`.
// Throws ContentError on a source it cannot use.
void BuildArt(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
