/*
 * Turns readable JSON sources into the serialized records that go into the client's bundles.
 * Library keeps audio events and effects by name and swaps each "@" or "%" string for the object
 * it names, so a finished record carries them inline. BuildVisualData fills a Scope from a row,
 * filters and patches the kind's template with it, substitutes the variables and only then
 * resolves the references; BuildMusicCues needs just that last step. Both read the generated audio
 * event table, which must already exist under outRoot. BuildArenaVisuals works without Library and
 * joins each arena's geometry with its look.
 */
#include "VisualData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "ArenaArt.h"
#include "ContentError.h"
#include "Json.h"
#include "Template.h"
#include "app/content/AssetBundleType.h"

namespace skyrend::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An event of the generator's table in the client's AudioEvent form: clips as asset references.
json ClientEvent(const json& event) {
    json clips = json::array();
    for (const json& clip : event.at("_audioClips")) {
        clips.push_back({{"_assetName", clip.at("AssetName")}, {"_assetBundle", clip.at("AssetBundle")}});
    }
    // Starts from a full copy, so every other field of the event passes through untouched; only
    // the clips are replaced, and "name" is added beside "_name".
    json out = event;
    out["_audioClips"] = clips;
    out["name"] = event.at("_name");
    return out;
}

// Owns copies of both tables, so it may be built from temporaries. Resolve changes nothing, and
// one instance serves all records of a build.
class Library {
public:
    Library(const json& events, const json& effects) : _effects(effects) {
        for (const json& event : events.at("Events")) {
            // When two events share a name, the later one wins.
            _events[event.at("_name").get<std::string>()] = ClientEvent(event);
        }
    }

    // "@Name" becomes the audio event, "%Name" the effect (its own events resolved); anything else is
    // walked as it is.
    json Resolve(const json& node, const std::string& where) const {
        if (node.is_string()) {
            const std::string& text = node.get_ref<const std::string&>();
            // Tested before the prefixes, so a half-filled reference is reported as unfilled and
            // not as an unknown name. It covers every string value, plain text included: a record
            // can't hold a literal '{'.
            if (text.find('{') != std::string::npos)
                throw ContentError(where + ": " + text + " is not filled");
            if (text.starts_with("@")) {
                const auto found = _events.find(text.substr(1));
                if (found == _events.end())
                    throw ContentError(where + " plays the unknown audio event " + text);
                return found->second;
            }
            if (text.starts_with("%")) {
                if (!_effects.contains(text.substr(1)))
                    throw ContentError(where + " uses the unknown effect " + text);
                // Effects are inlined as they stand in the source, after the record's own
                // substitution has run. A placeholder inside an effect is therefore never filled
                // and ends in the throw above.
                return Resolve(_effects.at(text.substr(1)), where);
            }
            return node;
        }
        if (node.is_array()) {
            json out = json::array();
            for (const json& item : node) out.push_back(Resolve(item, where));
            return out;
        }
        if (node.is_object()) {
            json out = json::object();
            // Only values are resolved; a key that begins with '@' or '%' stays as it is.
            for (auto it = node.begin(); it != node.end(); ++it) out[it.key()] = Resolve(it.value(), where);
            return out;
        }
        return node;
    }

private:
    std::map<std::string, json> _events;
    json _effects;
};

// Returns a reference into staticData, which must outlive its use.
const json& Table(const json& staticData, const std::string& name) {
    if (!staticData.contains(name) || !staticData.at(name).is_array()) {
        throw ContentError("VisualData.json: the static data has no table " + name);
    }
    return staticData.at(name);
}

// The row's scalar fields, Name after the dot of its name and Category after the dot of its category.
void SetRowVariables(Scope& scope, const json& row, const json& staticData, const json& kind,
                     const std::string& prefix) {
    for (auto it = row.begin(); it != row.end(); ++it) {
        // Nested arrays and objects are skipped. With the prefix "Parent", a field "name" gives
        // "Parentname", while the line after the loop adds the shortened "ParentName"; keys differ
        // by case, so both exist.
        if (it.value().is_primitive()) scope.Set(prefix + it.key(), it.value());
    }
    if (row.contains("name")) scope.Set(prefix + "Name", AfterDot(row.at("name").get<std::string>()));
    // Here `kind` is whichever object describes the row: the record kind, or its "Parent" entry.
    // Without a matching category id, no Category variable is set.
    if (kind.contains("Categories") && row.contains("category_id")) {
        for (const json& category : Table(staticData, kind.at("Categories").get<std::string>())) {
            if (category.at("id") == row.at("category_id"))
                scope.Set(prefix + "Category", AfterDot(category.at("category").get<std::string>()));
        }
    }
}

// Every listed variable must be set and equal, so an empty condition matches any row and an unset
// variable never matches. Values compare as JSON: the string "1" doesn't equal the number 1.
bool Matches(const json& where, const Scope& scope) {
    for (auto it = where.begin(); it != where.end(); ++it) {
        if (!scope.values.contains(it.key()) || scope.values.at(it.key()) != it.value()) return false;
    }
    return true;
}

}  // namespace

std::vector<app::BundleAsset> BuildVisualData(const fs::path& contentRoot, const fs::path& outRoot) {
    const json source = ReadJson(contentRoot / "Visual" / "VisualData.json");
    const json staticData = ReadJson(contentRoot / "StaticData" / "StaticData.json");
    const Library library(ReadJson(outRoot / "Audio" / "AudioEvents.json"), source.at("Effects"));
    std::vector<app::BundleAsset> records;
    for (const json& kind : source.at("Records")) {
        const std::string type = kind.at("Type").get<std::string>();
        // "Rows" is either the name of a static data table or the rows themselves. The copy lets
        // the extra rows be appended without changing staticData.
        json rows = kind.at("Rows").is_string() ? Table(staticData, kind.at("Rows").get<std::string>())
                                                : kind.at("Rows");
        for (const json& extra : kind.value("Extra", json::array())) rows.push_back(extra);
        for (const json& row : rows) {
            Scope scope;
            SetRowVariables(scope, row, staticData, kind, "");
            // Runs before the parent's variables are set, so a kind's "Where" can test only the
            // row's own; the "Cases" below can test the parent's too.
            if (!Matches(kind.value("Where", json::object()), scope)) continue;
            if (kind.contains("Parent")) {
                const json& parent = kind.at("Parent");
                for (const json& candidate : Table(staticData, parent.at("Rows").get<std::string>())) {
                    // The row's "Key" field holds the parent's id. If no candidate has that id,
                    // the Parent variables stay unset.
                    if (candidate.at("id") == row.at(parent.at("Key").get<std::string>()))
                        SetRowVariables(scope, candidate, staticData, parent, "Parent");
                }
            }
            json record = kind.at("Record");
            for (const json& variant : kind.value("Cases", json::array())) {
                // All matching cases apply in order, not just the first, so a later one overrides
                // an earlier. In a merge patch a null removes the field and an array replaces the
                // old one whole.
                if (Matches(variant.at("Where"), scope)) record.merge_patch(variant.at("Record"));
            }
            const std::string name = type + "_" + AsText(scope.values.value("id", json()));
            // Substitution has to come first: it completes references whose names are built from
            // row variables, and Resolve rejects any string with a '{' left.
            records.push_back({name, type, library.Resolve(Substitute(record, scope), name).dump()});
        }
    }
    // The effect records themselves, for the visual effect service to preload their pools.
    for (auto it = source.at("Effects").begin(); it != source.at("Effects").end(); ++it) {
        const std::string name = std::string(VisualEffectRecordType) + "_" + it.key();
        // No row stands behind these records, so nothing is substituted here.
        records.push_back({name, VisualEffectRecordType, library.Resolve(it.value(), name).dump()});
    }
    return records;
}

json BuildMusicCues(const fs::path& contentRoot, const fs::path& outRoot) {
    // The effect table is empty, so a cue may name audio events, but any "%" reference throws.
    const Library library(ReadJson(outRoot / "Audio" / "AudioEvents.json"), json::object());
    return library.Resolve(ReadJson(contentRoot / "Audio" / "Music.json"), "Music.json");
}

std::vector<ArenaVisual> BuildArenaVisuals(const fs::path& contentRoot) {
    const json looks = ReadJson(contentRoot / "Visual" / "Arenas.json");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(contentRoot / "Arena")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<ArenaVisual> visuals;
    for (const fs::path& file : files) {
        const json arena = ReadJson(file);
        const std::string name = arena.at("name").get<std::string>();
        if (!looks.contains(name)) throw ContentError("Arenas.json has no look for the arena " + name);
        const json& look = looks.at(name);
        const std::string bundle =
            app::AssetBundleUtility::GetAssetBundleName(app::AssetBundleType::arenas, name);
        const ArenaGeometry geometry = ReadArenaGeometry(arena);
        const std::string atlas = "Arena" + name;
        json layers = json::array();
        // Layers count up from here in the order listed: three layers get -30, -29 and -28, and
        // SurfaceLayers is handed -27.
        int order = -30;
        for (const json& layer : look.at("Layers")) {
            // A layer's sprite is "<atlas>_<layer>"; the arena's own atlas unless the layer names another.
            const std::string from = layer.value("Atlas", atlas);
            // For an arena "Foo", layer "Sky" gives the sprite "ArenaFoo_Sky"; with "Atlas" set to
            // "Shared" it gives "Shared_Sky". The bundle is the arena's own in both cases, so a
            // borrowed atlas has to be packed there as well.
            layers.push_back({{"_sprite",
                               {{"_assetName", from + "_" + layer.at("Layer").get<std::string>()},
                                {"_assetBundle", bundle}}},
                              {"_atlas", {{"_assetName", from}, {"_assetBundle", bundle}}},
                              {"_parallax", layer.at("Parallax")},
                              {"_height", layer.at("Height")},
                              {"_sortingOrder", order++}});
        }
        for (json& piece : SurfaceLayers(arena, look, order)) layers.push_back(std::move(piece));
        const json record = {{"_arena", name},
                             {"_bounds", arena.at("bounds")},
                             {"_backgroundColor", look.at("Background")},
                             {"_platformFill", look.at("Fill")},
                             {"_platformOutline", look.at("Outline")},
                             {"_outlineWidth", look.at("OutlineWidth")},
                             {"_platforms", geometry.Platforms},
                             {"_circles", geometry.Circles},
                             {"_layers", layers}};
        // The scene finds its record by this name, so the same string must go into both.
        const std::string recordName = name + "Visuals";
        // The scene the client loads from the bundle: its builder is registered under the arena's name.
        const json scene = {{"_builder", name}, {"_visuals", recordName}};
        visuals.push_back(
            {bundle, {recordName, "Json", record.dump()}, {name, std::string(ArenaSceneType), scene.dump()}});
    }
    return visuals;
}

}  // namespace skyrend::content
