#pragma once
// The visual data records of content/Visual/VisualData.json, expanded over the rows of the static data:
// one record per row, in the "data" bundle, typed by the record's class name; and the music cues. Both
// hold the audio events they play inline, in the client's AudioEvent form.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleArchive.h"

namespace skyrend::content {

// The asset type of an effect record in the "data" bundle.
inline constexpr const char* VisualEffectRecordType = "VisualEffectData";
inline constexpr const char* JetTrailRecordType = "JetTrailVisualData";
inline constexpr const char* PickupRecordType = "PickupVisualData";
inline constexpr const char* WeaponRecordType = "WeaponVisualData";

// The records of every visual data kind, then the effect records ("VisualEffectData_<name>").
// Reads the generated Audio/AudioEvents.json of `outRoot` for the events the records hold inline.
// Throws ContentError for an unknown event, effect or table, or a record whose variables do not fill.
std::vector<app::BundleAsset> BuildVisualData(const std::filesystem::path& contentRoot,
                                              const std::filesystem::path& outRoot);

// The music cues of content/Audio/Music.json in the music controller's designer fields, each cue's
// event inline.
nlohmann::json BuildMusicCues(const std::filesystem::path& contentRoot, const std::filesystem::path& outRoot);

// The asset type of a scene in a bundle.
inline constexpr std::string_view ArenaSceneType = "Scene";

// Per arena file of content/Arena: its bundle ("arenas_" + lower-case name), a "<Name>Visuals" record
// of content/Visual/Arenas.json (background colour, platforms filled and outlined from the collision
// shapes in world units, parallax layers from the arena's atlas) and the arena's scene, a "Scene" asset
// named after the arena: {"_builder": the scene builder's name, "_visuals": the record's name}.
struct ArenaVisual {
    std::string Bundle;
    app::BundleAsset Record;
    app::BundleAsset Scene;
};
std::vector<ArenaVisual> BuildArenaVisuals(const std::filesystem::path& contentRoot);

}  // namespace skyrend::content
