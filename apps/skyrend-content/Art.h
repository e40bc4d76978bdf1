#pragma once
// The 2D art generator: renders the shape sources of content/Art/ with cairo, packs the sprites into
// atlas pages and writes the pages (PNG), one description per atlas, the atlas map, the pilot rigs
// and the projectile sprite index. docs/CONTENT-PIPELINE.md describes the sources and the outputs.

#include <filesystem>

namespace skyrend::content {

// `contentRoot` is the repository's content/ folder (Art/ sources, the palette asset
// Data/CustomColors.json and StaticData/StaticData.json); outputs go under `outRoot`.
// Throws ContentError on a source it cannot use.
void BuildArt(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
