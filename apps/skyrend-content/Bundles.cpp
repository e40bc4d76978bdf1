#include "Bundles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Animation.h"
#include "ContentError.h"
#include "Json.h"
#include "Template.h"
#include "VisualData.h"
#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleContentSize.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/AssetBundleType.h"
#include "app/content/ContentHash.h"

namespace skyrend::content {
namespace {

namespace fs = std::filesystem;
using app::AssetBundleManifest;
using app::AssetBundleType;
using app::BundleAsset;
using app::ContentHash;
using nlohmann::json;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw ContentError("cannot write " + path.string());
    }
}

// The assets of every bundle, by bundle name; each bundle's assets are written sorted by name, so the
// order the packer met them in never changes the bytes.
class BundleSet {
public:
    void Add(const std::string& bundle, BundleAsset asset) {
        std::vector<BundleAsset>& assets = _bundles[bundle];
        const std::string name = asset.Name;
        if (std::any_of(assets.begin(), assets.end(), [&](const BundleAsset& a) { return a.Name == name; })) {
            throw ContentError("bundle " + bundle + ": a second asset named " + name);
        }
        assets.push_back(std::move(asset));
    }

    // The files: zstd per blob, the same level every run.
    std::map<std::string, std::string> Finish() const {
        std::map<std::string, std::string> files;
        for (const auto& [bundle, unsorted] : _bundles) {
            std::vector<BundleAsset> assets = unsorted;
            std::sort(assets.begin(), assets.end(),
                      [](const BundleAsset& a, const BundleAsset& b) { return a.Name < b.Name; });
            app::AssetBundleWriter writer(app::BundleCompression::Zstd);
            for (BundleAsset& asset : assets) writer.Add(std::move(asset));
            files[bundle] = writer.Finish();
        }
        return files;
    }

private:
    std::map<std::string, std::vector<BundleAsset>> _bundles;
};

// A sprite atlas asset is itself a bundle file: its pages as "Texture" assets (PNG bytes) and one
// "Sprite" asset per sprite, a JSON record of its page and its rect in the engine's convention (pixels
// from the page's bottom-left). Uncompressed inside: the outer bundle compresses the whole atlas blob.
std::string PackAtlas(const fs::path& atlasFolder, const json& description) {
    const std::string atlas = description.at("Name").get<std::string>();
    const json& pageSize = description.at("PageSize");
    const int pageHeight = pageSize.at(1).get<int>();
    app::AssetBundleWriter writer(app::BundleCompression::None);
    std::vector<std::string> pages;
    std::set<std::string> names;
    for (const json& file : description.at("Pages")) {
        const std::string page = fs::path(file.get<std::string>()).stem().string();
        pages.push_back(page);
        names.insert(page);
        writer.Add({page, "Texture", ReadBytes(atlasFolder / file.get<std::string>())});
    }
    for (const json& sprite : description.at("Sprites")) {
        const std::string name = sprite.at("Name").get<std::string>();
        if (!names.insert(name).second) {
            throw ContentError("atlas " + atlas + ": sprite " + name + " has the name of a page or sprite");
        }
        const json& rect = sprite.at("Rect");
        const int x = rect.at(0).get<int>();
        const int y = rect.at(1).get<int>();
        const int w = rect.at(2).get<int>();
        const int h = rect.at(3).get<int>();
        json record = {{"Texture", pages.at(sprite.at("Page").get<std::size_t>())},
                       {"Rect", {x, pageHeight - y - h, w, h}},
                       {"Pivot", sprite.at("Pivot")},
                       {"PixelsPerUnit", description.at("PixelsPerUnit")},
                       {"Points", sprite.at("Points")}};
        if (sprite.contains("Border")) record["Border"] = sprite.at("Border");
        writer.Add({name, "Sprite", record.dump()});
    }
    return writer.Finish();
}

// The family of a published bundle name, for the client manifest's included families.
AssetBundleType FamilyOf(const std::string& bundle) {
    for (int value = 0; value <= static_cast<int>(AssetBundleType::avatars_shared); ++value) {
        const auto type = static_cast<AssetBundleType>(value);
        if (type != AssetBundleType::arenas && app::NonAllocToString(type) == bundle) return type;
    }
    if (bundle.starts_with("arenas_")) return AssetBundleType::arenas;
    throw ContentError("bundle " + bundle + " belongs to no bundle family");
}

// Every asset the generator made, placed in the bundle its source names.
BundleSet CollectAssets(const fs::path& contentRoot, const fs::path& outRoot) {
    BundleSet bundles;
    const json atlasMap = ReadJson(outRoot / "Data" / "SpriteAtlasMap.json");
    for (const json& entry : atlasMap.at("_atlases")) {
        const std::string atlas = entry.at("_spriteAtlasTag").get<std::string>();
        const fs::path folder = outRoot / "Art" / atlas;
        const json description = ReadJson(folder / (atlas + ".json"));
        bundles.Add(entry.at("_assetBudleName").get<std::string>(),
                    {atlas, "SpriteAtlas", PackAtlas(folder, description)});
    }
    const json events = ReadJson(outRoot / "Audio" / "AudioEvents.json");
    std::set<std::string> clips;
    for (const json& event : events.at("Events")) {
        for (const json& clip : event.at("_audioClips")) {
            const std::string name = clip.at("AssetName").get<std::string>();
            if (!clips.insert(name).second) continue;  // a clip played by several events ships once
            bundles.Add(
                clip.at("AssetBundle").get<std::string>(),
                {name, "AudioClip", ReadBytes(outRoot / "Audio" / clip.at("File").get<std::string>())});
        }
    }
    bundles.Add("audio", {"AudioEvents", "Json", events.dump()});
    bundles.Add("audio", {"MusicCues", "Json", BuildMusicCues(contentRoot, outRoot).dump()});
    bundles.Add("audio", {"AudioMixer", "Json", ReadJson(contentRoot / "Audio" / "Mixer.json").dump()});
    bundles.Add("avatars_shared", {"Rigs", "Json", ReadJson(outRoot / "Art" / "Rigs.json").dump()});
    const json weaponSprites = ReadJson(outRoot / "Data" / "WeaponSprites.json");
    bundles.Add("weapons_shared", {"WeaponSprites", "Json", weaponSprites.dump()});
    // Each weapon type's HUD outline, "Outline_<type>": PNG bytes the client decodes itself.
    for (const json& type : weaponSprites.at("WeaponTypes")) {
        const std::string outline =
            "Outline_" + type.at("Sprite").get<std::string>().substr(std::string_view("Weapon_").size());
        bundles.Add("weapons_shared",
                    {outline, "Texture", ReadBytes(outRoot / "Art" / "Outlines" / (outline + ".png"))});
    }
    // Each perk's HUD outline, "PerkOutline_<perk>", beside the armory icons it is drawn from.
    const json staticData = ReadJson(contentRoot / "StaticData" / "StaticData.json");
    for (const json& perk : staticData.at("perks")) {
        const std::string outline = "PerkOutline_" + AfterDot(perk.at("name").get<std::string>());
        bundles.Add("data",
                    {outline, "Texture", ReadBytes(outRoot / "Art" / "Outlines" / (outline + ".png"))});
    }
    // The store's artwork, "StoreItem_<name>": PNG bytes the store's visual data records name.
    std::vector<fs::path> storeArt;
    for (const auto& entry : fs::directory_iterator(outRoot / "Art" / "StoreItems"))
        if (entry.path().extension() == ".png") storeArt.push_back(entry.path());
    std::sort(storeArt.begin(), storeArt.end());
    for (const fs::path& file : storeArt)
        bundles.Add("data", {file.stem().string(), "Texture", ReadBytes(file)});
    // The armory's icons: each jet trail's, "JetTrailIcon_<name>", and each pilot look's, "PilotIcon_<look>",
    // PNG bytes their visual data records name.
    for (const auto& [folder, bundle] :
         {std::pair{"TrailIcons", "data"}, std::pair{"PilotIcons", "avatars_shared"}}) {
        std::vector<fs::path> icons;
        for (const auto& entry : fs::directory_iterator(outRoot / "Art" / folder))
            if (entry.path().extension() == ".png") icons.push_back(entry.path());
        std::sort(icons.begin(), icons.end());
        for (const fs::path& file : icons)
            bundles.Add(bundle, {file.stem().string(), "Texture", ReadBytes(file)});
    }
    // The projectile records' in-flight views: one "ProjectileView_<name>" per projectile sprite
    // "Projectile_<name>", naming its drawing; the client registers a recipe under each asset's name.
    // Every weapon type's base projectile and every special weapon's own.
    std::set<std::string> projectileSprites;
    for (const json& type : weaponSprites.at("WeaponTypes"))
        projectileSprites.insert(
            "Projectile_" + type.at("Sprite").get<std::string>().substr(std::string_view("Weapon_").size()));
    for (const json& projectile : weaponSprites.at("Projectiles"))
        projectileSprites.insert(projectile.at("Sprite").get<std::string>());
    for (const std::string& sprite : projectileSprites) {
        const std::string view = "ProjectileView_" + sprite.substr(std::string_view("Projectile_").size());
        bundles.Add("weapons_shared",
                    {view, "Prefab", json{{"Atlas", "Projectiles"}, {"Sprite", sprite}}.dump()});
    }
    // The visual data service reads every record of the "data" bundle by its class name.
    // The particle emitters of the effect records, the jet trails' in-game assets, the pickups' previews and
    // the weapons' trails and muzzle lightnings: one "Prefab" per asset, which the client registers a recipe
    // under.
    std::set<std::pair<std::string, std::string>> emitters, jetTrails, previews, weaponEffects;
    const auto named = [](std::set<std::pair<std::string, std::string>>& into, const json& asset) {
        into.emplace(asset.at("_assetBundle").get<std::string>(), asset.at("_assetName").get<std::string>());
    };
    for (app::BundleAsset& record : BuildVisualData(contentRoot, outRoot)) {
        if (record.Type == VisualEffectRecordType) {
            for (const json& emitter : json::parse(record.Bytes).value("_emitters", json::array()))
                named(emitters, emitter.at("_particleSystem"));
        } else if (record.Type == JetTrailRecordType) {
            named(jetTrails, json::parse(record.Bytes).at("_inGamePrefab"));
        } else if (record.Type == PickupRecordType) {
            // A record without a preview publishes none (the client logs the failed load).
            const json pickup = json::parse(record.Bytes);
            if (pickup.contains("_pickupPreviewObject")) named(previews, pickup.at("_pickupPreviewObject"));
        } else if (record.Type == WeaponRecordType) {
            // The trails and muzzle lightnings the weapons draw.
            const json weapon = json::parse(record.Bytes);
            for (const char* effect : {"_projectileTrail", "_muzzleLightning"})
                if (weapon.contains(effect) && weapon.at(effect).is_object())
                    named(weaponEffects, weapon.at(effect));
        }
        bundles.Add("data", std::move(record));
    }
    for (const auto& [bundle, name] : emitters)
        bundles.Add(bundle, {name, "Prefab", json{{"ParticleSystem", name}}.dump()});
    for (const auto& [bundle, name] : jetTrails)
        bundles.Add(bundle, {name, "Prefab", json{{"JetTrail", name}}.dump()});
    for (const auto& [bundle, name] : previews)
        bundles.Add(bundle, {name, "Prefab", json{{"ScheduledPickup", name}}.dump()});
    for (const auto& [bundle, name] : weaponEffects)
        bundles.Add(bundle, {name, "Prefab", json{{"WeaponEffect", name}}.dump()});
    // The animator controllers, each in the bundle of the views it animates.
    for (PublishedController& controller : BuildAnimatorControllers(contentRoot))
        bundles.Add(controller.Bundle, std::move(controller.Asset));
    for (ArenaVisual& arena : BuildArenaVisuals(contentRoot)) {
        bundles.Add(arena.Bundle, std::move(arena.Record));
        bundles.Add(arena.Bundle, std::move(arena.Scene));
    }
    return bundles;
}

// The bundles, their manifest and "Contents.json" in one folder: the server's platform folder and the
// installed game's "AssetBundles" folder have the same layout.
void WriteBundleFolder(const fs::path& folder, const std::map<std::string, std::string>& files,
                       const std::string& manifest, const json& sizes) {
    for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
    WriteBytes(folder / std::string(PublishedPlatform), manifest);
    WriteJson(folder / std::string(app::AssetBundleContentSize::FileName), sizes);
}

// The installed game reads its data from one folder: the repository's data sources beside the
// generated resources. The generator's own sources (art, sound, animation and visual data descriptions) do
// not ship.
void CopyShippedSources(const fs::path& contentRoot, const fs::path& offline) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(contentRoot)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "Art" && name != "Audio" && name != "Animation" &&
            name != "Visual")
            folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    fs::create_directories(offline);
    for (const fs::path& folder : folders) {
        fs::copy(folder, offline / folder.filename(), fs::copy_options::recursive);
    }
}

// The atlases the UI reads at start-up, before any bundle opens: each packed as a bundle's atlas asset is,
// as a file of its own, "Ui/<Atlas>.atlas".
void WriteLooseAtlases(const fs::path& outRoot, const fs::path& folder) {
    std::vector<fs::path> atlases;
    for (const auto& entry : fs::directory_iterator(outRoot / "Art")) {
        const fs::path description = entry.path() / (entry.path().filename().string() + ".json");
        if (entry.is_directory() && fs::exists(description)) atlases.push_back(description);
    }
    std::sort(atlases.begin(), atlases.end());
    for (const fs::path& file : atlases) {
        const json description = ReadJson(file);
        if (!description.value("Loose", false)) continue;
        fs::create_directories(folder);
        WriteBytes(folder / (description.at("Name").get<std::string>() + ".atlas"),
                   PackAtlas(file.parent_path(), description));
    }
}

}  // namespace

void BuildBundles(const fs::path& contentRoot, const fs::path& outRoot) {
    const std::map<std::string, std::string> files = CollectAssets(contentRoot, outRoot).Finish();

    std::map<std::string, ContentHash> hashes;
    json sizes = json::object();
    for (const auto& [name, bytes] : files) {
        hashes[name] = ContentHash::Of(bytes);
        sizes[name] = bytes.size();
    }
    // Arena bundles draw on the shared arena props; the other families stand alone.
    std::map<std::string, std::vector<std::string>> dependencies;
    for (const auto& [name, bytes] : files) {
        if (FamilyOf(name) == AssetBundleType::arenas && files.contains("arenas_common"))
            dependencies[name] = {"arenas_common"};
    }
    std::string manifest;
    try {
        manifest = AssetBundleManifest::Build(hashes, dependencies).ToBundleBytes();
    } catch (const std::invalid_argument& error) {
        throw ContentError(std::string("manifest: ") + error.what());
    }
    const json contents = {{"data", sizes}};

    // Everything ships with the game, so an offline start needs no download.
    std::set<int> families;
    json local = json::array();
    for (const auto& [name, hash] : hashes) {
        families.insert(static_cast<int>(FamilyOf(name)));
        local.push_back({{"AssetBundle", name}, {"LocalHash", hash.ToString()}});
    }
    const json clientManifest = {{"_includeBundles", families},
                                 {"_localAssetBundles", local},
                                 {"_manifestHash", ContentHash::Of(manifest).ToString()}};

    const fs::path offline = outRoot / "Offline";
    CopyShippedSources(contentRoot, offline);
    WriteLooseAtlases(outRoot, offline / "Ui");
    WriteBundleFolder(offline / "AssetBundles", files, manifest, contents);
    WriteJson(offline / "Data" / "ClientManifest.json", clientManifest);
    fs::copy_file(outRoot / "Data" / "SpriteAtlasMap.json", offline / "Data" / "SpriteAtlasMap.json",
                  fs::copy_options::overwrite_existing);

    const fs::path server = outRoot / "Server";
    WriteBundleFolder(server / std::string(PublishedPlatform), files, manifest, contents);
    std::vector<fs::path> arenas;
    for (const auto& entry : fs::directory_iterator(contentRoot / "Arena")) {
        if (entry.path().extension() == ".dat") arenas.push_back(entry.path());
    }
    std::sort(arenas.begin(), arenas.end());
    for (const fs::path& arena : arenas) {
        fs::create_directories(server / "Maps");
        fs::copy_file(arena, server / "Maps" / arena.filename());
    }
}

}  // namespace skyrend::content
