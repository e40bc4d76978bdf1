// Every name the static data, the visual data records, the rigs and the weapon index refer to resolves
// in the published bundles, and what the bundles hold for those referrers and for the client's lookups by
// name (its atlases' sprites and its animator controllers) is referred to (no orphans).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/content/AssetBundleArchive.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using app::AssetBundleReader;
using nlohmann::json;

// The published bundles of the offline folder, with the sprites of each atlas asset.
class Published {
public:
    Published() {
        const fs::path folder = Generated() / "Offline" / "AssetBundles";
        const json client = Read(Generated() / "Offline" / "Data" / "ClientManifest.json");
        for (const json& local : client.at("_localAssetBundles")) {
            const std::string name = local.at("AssetBundle").get<std::string>();
            std::ifstream in(folder / name, std::ios::binary);
            std::optional<AssetBundleReader> reader = AssetBundleReader::Open(
                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
            EXPECT_TRUE(reader) << name;
            if (!reader) continue;
            for (const AssetBundleReader::Entry& entry : reader->Entries()) {
                if (entry.Type != "SpriteAtlas") continue;
                const std::optional<AssetBundleReader> atlas =
                    AssetBundleReader::Open(reader->Read(entry).value());
                EXPECT_TRUE(atlas) << entry.Name;
                for (const AssetBundleReader::Entry& sprite : atlas->Entries()) {
                    if (sprite.Type == "Sprite") sprites[{name, entry.Name}].insert(sprite.Name);
                }
            }
            bundles.emplace(name, std::move(*reader));
        }
    }

    const AssetBundleReader::Entry* Asset(const std::string& bundle, const std::string& name) const {
        const auto it = bundles.find(bundle);
        return it == bundles.end() ? nullptr : it->second.Find(name);
    }
    bool HasSprite(const std::string& bundle, const std::string& atlas, const std::string& sprite) const {
        const auto it = sprites.find({bundle, atlas});
        return it != sprites.end() && it->second.contains(sprite);
    }
    // An asset reference resolves to an asset of its bundle or a sprite of one of its bundle's atlases.
    bool Resolves(const std::string& bundle, const std::string& name) const {
        if (Asset(bundle, name)) return true;
        for (const auto& [key, names] : sprites) {
            if (key.first == bundle && names.contains(name)) return true;
        }
        return false;
    }
    std::vector<json> Records(const std::string& type) const {
        std::vector<json> records;
        for (const AssetBundleReader::Entry& entry : bundles.at("data").Entries()) {
            if (entry.Type == type) records.push_back(json::parse(bundles.at("data").Read(entry).value()));
        }
        return records;
    }

    std::map<std::string, AssetBundleReader> bundles;
    std::map<std::pair<std::string, std::string>, std::set<std::string>> sprites;  // (bundle, atlas)
};

std::string AtlasBundle(const std::string& atlas) {
    const json map = Read(Generated() / "Data" / "SpriteAtlasMap.json");
    for (const json& entry : map.at("_atlases")) {
        if (entry.at("_spriteAtlasTag") == atlas) return entry.at("_assetBudleName").get<std::string>();
    }
    return {};
}

// Every asset reference inside a record (inline events' clips included), with where it was found.
void CollectReferences(const json& node, const std::string& path,
                       std::vector<std::pair<std::string, json>>& out) {
    if (node.is_object()) {
        if (node.contains("_assetName") && !node.at("_assetName").get<std::string>().empty())
            out.push_back({path, node});
        for (auto it = node.begin(); it != node.end(); ++it)
            CollectReferences(it.value(), path + "." + it.key(), out);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            CollectReferences(node[i], path + "[" + std::to_string(i) + "]", out);
    }
}

// Each atlas of `wanted` is published and holds exactly the sprites named for it.
void ExpectExactly(const Published& published, const std::map<std::string, std::set<std::string>>& wanted) {
    for (const auto& [atlas, names] : wanted) {
        const auto found = published.sprites.find({AtlasBundle(atlas), atlas});
        ASSERT_NE(found, published.sprites.end()) << atlas << " is not published";
        for (const std::string& sprite : found->second)
            EXPECT_TRUE(names.contains(sprite)) << atlas << " " << sprite << " is an orphan";
        for (const std::string& name : names)
            EXPECT_TRUE(found->second.contains(name)) << atlas << " lacks " << name;
    }
}

TEST(ResolveTest, TheStaticDataNamesResolveToSpritesOfThePublishedAtlases) {
    const Published published;
    const json staticData = Read(Sources() / "StaticData" / "StaticData.json");
    // The sprite is the prefix and the field's text after its first "/" (all of it without one): a map's
    // thumbnail is named after the id its name term holds ("maps/Skyline": MapThumbSkyline).
    const struct {
        const char* table;
        const char* atlas;
        const char* field;
        const char* prefix;
    } tables[] = {{"badges", "Badges", "asset", ""},         {"levels", "Ranks", "asset", ""},
                  {"medals", "Medals", "asset", ""},         {"leagues", "Leagues", "asset", ""},
                  {"maps", "MapThumbs", "name", "MapThumb"}, {"gamemodes", "GameModes", "asset", ""}};
    for (const auto& t : tables) {
        const std::string bundle = AtlasBundle(t.atlas);
        ASSERT_TRUE(published.Asset(bundle, t.atlas)) << t.atlas << " is not published";
        for (const json& row : staticData.at(t.table)) {
            const std::string value = row.at(t.field).get<std::string>();
            const std::size_t slash = value.find('/');
            const std::string sprite =
                t.prefix + (slash == std::string::npos ? value : value.substr(slash + 1));
            EXPECT_TRUE(published.HasSprite(bundle, t.atlas, sprite)) << t.table << " " << sprite;
        }
    }
}

// The menu atlases hold what their lookups name and nothing more: a sprite for each row of the static data
// they draw (by the same naming as above; an armory icon after the category's first ".", a perk's icon after
// its name's), plus the fixed
// names the client asks for (the mystery badge and medal, the blank clan tag, the clan symbols and plate,
// the emoji of rich text).
TEST(ResolveTest, TheMenuAtlasesHaveNoOrphans) {
    const Published published;
    const json staticData = Read(Sources() / "StaticData" / "StaticData.json");
    const auto after = [](const std::string& value, char mark) {
        const std::size_t at = value.find(mark);
        return at == std::string::npos ? value : value.substr(at + 1);
    };
    std::map<std::string, std::set<std::string>> wanted = {
        {"Badges", {"BadgeMissing"}},
        {"Medals", {"MedalMissing"}},
        {"Leagues", {"ClanTagBlank"}},
        {"Clan", {"ClanTagBlank", "ClanTagPlate"}},
        {"Emoji",
         {"EmojiGold", "EmojiParagon", "EmojiShards", "EmojiValor", "EmojiBlueprint", "EmojiInfinity",
          "EmojiSkyrend"}},
    };
    for (int symbol = 1; symbol <= 60; ++symbol)
        wanted["Clan"].insert("ClanTagSymbol" + std::to_string(symbol));
    const struct {
        const char* table;
        const char* atlas;
        const char* field;
        const char* prefix;
        char mark;
    } tables[] = {{"badges", "Badges", "asset", "", '/'},
                  {"levels", "Ranks", "asset", "", '/'},
                  {"medals", "Medals", "asset", "", '/'},
                  {"leagues", "Leagues", "asset", "", '/'},
                  {"maps", "MapThumbs", "name", "MapThumb", '/'},
                  {"gamemodes", "GameModes", "asset", "", '/'},
                  {"weaponcategories", "ArmoryIcons", "category", "ArmoryIcon_", '.'},
                  {"perkcategories", "ArmoryIcons", "category", "ArmoryIcon_", '.'},
                  {"perks", "ArmoryIcons", "name", "PerkIcon_", '.'}};
    for (const auto& t : tables) {
        for (const json& row : staticData.at(t.table))
            wanted[t.atlas].insert(t.prefix + after(row.at(t.field).get<std::string>(), t.mark));
    }
    ExpectExactly(published, wanted);
}

// Every (bundle, name) the visual data records refer to.
std::set<std::pair<std::string, std::string>> RecordReferences(const Published& published) {
    std::set<std::pair<std::string, std::string>> referred;
    for (const AssetBundleReader::Entry& entry : published.bundles.at("data").Entries()) {
        if (!entry.Type.ends_with("VisualData")) continue;
        std::vector<std::pair<std::string, json>> references;
        CollectReferences(json::parse(published.bundles.at("data").Read(entry).value()), entry.Name,
                          references);
        for (const auto& [where, reference] : references)
            referred.insert({reference.value("_assetBundle", std::string()),
                             reference.at("_assetName").get<std::string>()});
    }
    return referred;
}

// The in-game atlases hold what the client's lookups and the records name and nothing more. The world
// templates draw a pickup and its preview for each pickup record's kind (and the survival wave's, which has
// none), the robots' bodies are "Robot_" + Sentry, Drone or SuicideRobot (the survival drone), the world
// objects are drawn by name; the effects are the muzzle flash frames (read from 0 up to the first one
// missing), the four blood stains of the decals and the status sprites; the rest is what the records name.
TEST(ResolveTest, TheGameplayEffectsAndHudAtlasesHaveNoOrphans) {
    const Published published;
    std::map<std::string, std::set<std::string>> wanted = {
        {"Gameplay",
         {"Pickup_WaveContinue", "PickupPreview_WaveContinue", "Robot_Sentry", "Robot_Drone",
          "Robot_SuicideRobot", "Bomb", "CapturePoint", "FuelSpawner", "SurvivalBase", "Portal", "Jumper",
          "CloakRing"}},
        {"Effects", {"Flame", "Spark", "ShieldBubble", "Ember", "HitMarker", "GhostShimmer"}},
        {"Hud", {}},
    };
    for (const json& pickup : published.Records("PickupVisualData")) {
        wanted["Gameplay"].insert("Pickup_" + pickup.at("_name").get<std::string>());
        wanted["Gameplay"].insert("PickupPreview_" + pickup.at("_name").get<std::string>());
    }
    for (int stain = 0; stain < 4; ++stain) wanted["Effects"].insert("BloodDecal" + std::to_string(stain));
    const auto effects = published.sprites.find({AtlasBundle("Effects"), "Effects"});
    ASSERT_NE(effects, published.sprites.end());
    for (const std::string look : {"MuzzleFlash", "MuzzleFlashEnergy"}) {
        EXPECT_TRUE(effects->second.contains(look + "0")) << look;
        for (int frame = 0; effects->second.contains(look + std::to_string(frame)); ++frame)
            wanted["Effects"].insert(look + std::to_string(frame));
    }
    for (const auto& [bundle, name] : RecordReferences(published)) {
        for (auto& [atlas, names] : wanted) {
            if (bundle == AtlasBundle(atlas) && published.HasSprite(bundle, atlas, name)) names.insert(name);
        }
    }
    ExpectExactly(published, wanted);
}

// Each arena's atlases hold exactly the layers its look record ("<arena>Visuals") draws: the parallax
// layers, the sky and the platforms' surface pieces.
TEST(ResolveTest, TheArenaAtlasesHoldTheLayersTheirLooksDrawAndNothingMore) {
    const Published published;
    std::map<std::string, std::set<std::string>> wanted;
    for (const auto& [bundle, reader] : published.bundles) {
        for (const AssetBundleReader::Entry& entry : reader.Entries()) {
            if (entry.Type != "Json" || !entry.Name.ends_with("Visuals")) continue;
            const json look = json::parse(reader.Read(entry).value());
            for (const json& layer : look.at("_layers")) {
                const std::string atlas = layer.at("_atlas").at("_assetName").get<std::string>();
                EXPECT_EQ(layer.at("_atlas").at("_assetBundle").get<std::string>(), AtlasBundle(atlas))
                    << entry.Name;
                wanted[atlas].insert(layer.at("_sprite").at("_assetName").get<std::string>());
            }
        }
    }
    for (const auto& [key, names] : published.sprites) {
        if (key.second.starts_with("Arena")) {
            EXPECT_TRUE(wanted.contains(key.second)) << key.second;
        }
    }
    EXPECT_EQ(wanted.size(), 3u * static_cast<std::size_t>(ShippedArenaCount(".json")))
        << "three atlases per arena: its layers, its sky and its surfaces";
    ExpectExactly(published, wanted);
}

// Each published controller is one the client loads by name (the pilot's body, its effects container, its
// objective arrow, weapon models and carried bomb; the robots; the perk button; the home bar's mode button
// and ready band; the world objects and their countdown) or one a record names, and each of those is
// published.
TEST(ResolveTest, EveryPublishedControllerIsAskedForAndEveryOneAskedForIsPublished) {
    const Published published;
    std::set<std::pair<std::string, std::string>> wanted = {
        {"avatars_shared", "PilotController"},
        {"vfx", "EffectsController"},
        {"vfx", "ObjectiveArrowController"},
        {"vfx", "WeaponModelController"},
        {"arenas_common", "RobotController"},
        {"vfx", "PerkButtonController"},
        {"vfx", "PlayModeButtonController"},
        {"vfx", "HomeStatusController"},
        {"vfx", "CountdownController"},
        {"vfx", "BombCapturePointController"},
        {"vfx", "BombSpawnerController"},
        {"vfx", "PortalController"},
        {"vfx", "JumperController"},
        {"vfx", "SurvivalBaseController"},
        {"vfx", "CloakRingController"},
        // The world bomb's model and the one a carrier wears.
        {"vfx", "BombModelController"},
    };
    for (const auto& reference : RecordReferences(published)) {
        const AssetBundleReader::Entry* entry = published.Asset(reference.first, reference.second);
        if (entry != nullptr && entry->Type == "AnimatorController") wanted.insert(reference);
    }
    std::set<std::pair<std::string, std::string>> held;
    for (const auto& [bundle, reader] : published.bundles) {
        for (const AssetBundleReader::Entry& entry : reader.Entries()) {
            if (entry.Type != "AnimatorController") continue;
            held.insert({bundle, entry.Name});
            EXPECT_TRUE(wanted.contains({bundle, entry.Name}))
                << bundle << " " << entry.Name << " is an orphan";
        }
    }
    for (const auto& [bundle, name] : wanted)
        EXPECT_TRUE(held.contains({bundle, name})) << bundle << " lacks " << name;
}

TEST(ResolveTest, EveryRowHasItsVisualRecordAndEveryReferenceInOneResolves) {
    const Published published;
    const json staticData = Read(Sources() / "StaticData" / "StaticData.json");
    std::size_t robotPerks = 0;
    for (const json& perk : staticData.at("perks")) robotPerks += perk.at("category_id") == 2;
    const struct {
        const char* type;
        std::size_t count;
    } kinds[] = {{"WeaponVisualData", staticData.at("weapons").size()},
                 {"WeaponTypeVisualData", staticData.at("weapontypes").size()},
                 {"AvatarVisualData", staticData.at("avatars").size()},
                 {"AvatarTypeVisualData", staticData.at("avatartypes").size()},
                 {"PerkVisualData", staticData.at("perks").size()},
                 {"RobotVisualData", robotPerks + 1},  // the robot perks and the survival drone
                 {"JetTrailVisualData", staticData.at("jets").size()},
                 {"PickupVisualData", 8}};
    for (const auto& kind : kinds) {
        const std::vector<json> records = published.Records(kind.type);
        EXPECT_EQ(records.size(), kind.count) << kind.type;
        for (const json& record : records) {
            std::vector<std::pair<std::string, json>> references;
            CollectReferences(record, kind.type, references);
            for (const auto& [where, reference] : references) {
                EXPECT_TRUE(published.Resolves(reference.at("_assetBundle").get<std::string>(),
                                               reference.at("_assetName").get<std::string>()))
                    << where << " " << reference << " in " << record;
            }
        }
    }
    // Each weapon's card sprite lies in the very atlas its record names; the special weapon 1001 too.
    std::set<int> withCards;
    for (const json& weapon : published.Records("WeaponVisualData")) {
        EXPECT_TRUE(published.HasSprite(weapon.at("_cardSpriteAtlas").at("_assetBundle").get<std::string>(),
                                        weapon.at("_cardSpriteAtlas").at("_assetName").get<std::string>(),
                                        weapon.at("_cardSprite").at("_assetName").get<std::string>()))
            << weapon.at("_id");
        EXPECT_TRUE(weapon.at("_audioStart").at("_audioClips").size() > 0) << weapon.at("_id");
        withCards.insert(weapon.at("_id").get<int>());
    }
    EXPECT_TRUE(withCards.contains(1001));
    // Each pickup names its preview (an empty reference would pass the walk above), a "Prefab" the
    // client registers its preview's recipe under.
    for (const json& pickup : published.Records("PickupVisualData")) {
        ASSERT_TRUE(pickup.contains("_pickupPreviewObject")) << pickup;
        const json& preview = pickup.at("_pickupPreviewObject");
        const AssetBundleReader::Entry* entry = published.Asset(preview.at("_assetBundle").get<std::string>(),
                                                                preview.at("_assetName").get<std::string>());
        ASSERT_NE(entry, nullptr) << pickup;
        EXPECT_EQ(entry->Type, "Prefab") << pickup;
    }
}

TEST(ResolveTest, RigAndWeaponSpritesResolveAndThoseAtlasesAndTheClipsHaveNoOrphans) {
    const Published published;
    std::map<std::string, std::set<std::string>> used;  // atlas -> sprites something refers to
    const json rigs = Read(Generated() / "Art" / "Rigs.json");
    for (const json& rig : rigs.at("Rigs")) {
        for (const json& part : rig.at("BodyParts")) {
            used[rig.at("Atlas").get<std::string>()].insert(part.at("Sprite").get<std::string>());
        }
    }
    const json weapons = Read(Generated() / "Data" / "WeaponSprites.json");
    for (const json& type : weapons.at("WeaponTypes"))
        used["Weapons"].insert(type.at("Sprite").get<std::string>());
    for (const json& shot : weapons.at("Projectiles"))
        used["Projectiles"].insert(shot.at("Sprite").get<std::string>());
    for (const auto& [atlas, names] : used) {
        const auto it = published.sprites.find({AtlasBundle(atlas), atlas});
        ASSERT_NE(it, published.sprites.end()) << atlas;
        for (const std::string& name : names) EXPECT_TRUE(it->second.contains(name)) << atlas << " " << name;
        for (const std::string& name : it->second)
            EXPECT_TRUE(names.contains(name)) << atlas << " " << name << " is an orphan";
    }

    // Every published atlas is in the atlas map, and every clip is played by an event.
    const json atlasMap = Read(Generated() / "Data" / "SpriteAtlasMap.json");
    std::set<std::string> mapped;
    for (const json& entry : atlasMap.at("_atlases"))
        mapped.insert(entry.at("_spriteAtlasTag").get<std::string>());
    std::set<std::string> played;
    const json events = Read(Generated() / "Audio" / "AudioEvents.json");
    for (const json& event : events.at("Events")) {
        for (const json& clip : event.at("_audioClips"))
            played.insert(clip.at("AssetName").get<std::string>());
    }
    for (const auto& [bundle, reader] : published.bundles) {
        for (const AssetBundleReader::Entry& entry : reader.Entries()) {
            if (entry.Type == "SpriteAtlas") {
                EXPECT_TRUE(mapped.contains(entry.Name)) << entry.Name;
            } else if (entry.Type == "AudioClip") {
                EXPECT_TRUE(played.contains(entry.Name)) << entry.Name << " is an orphan";
            }
        }
    }
}

}  // namespace
}  // namespace skyrend::content::test
