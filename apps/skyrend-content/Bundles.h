#pragma once
// The packer: turns the generator's outputs into the client's bundle files, the platform manifest,
// "Contents.json" and the client manifest, published twice: as the installed game's content folder
// (read when no content server is set) and as a content server's tree for the same bundles.

#include <filesystem>
#include <string_view>

namespace skyrend::content {

// The only platform we publish for; its name is the manifest's file name and the server's folder.
inline constexpr std::string_view PublishedPlatform = "Linux";

// Reads `outRoot`'s art and audio outputs (BuildArt and BuildAudio ran first) and the content
// folder's data, and writes `outRoot`/Offline and `outRoot`/Server.
void BuildBundles(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

}  // namespace skyrend::content
