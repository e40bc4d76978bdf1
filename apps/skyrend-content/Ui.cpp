/*
 * Validates the UI layouts against the component table, skin, localisation keys and generated
 * atlases, and rewrites UI JSON files into their standard form. CheckUiLayouts first gathers what
 * a layout may refer to, then parses each layout, looks up its references and walks its node tree
 * for animators. It reads the atlases under the output root, so the art must be generated before
 * it runs. The formatting functions are separate from that check and share Reformats, which finds
 * the files that differ from the form; one lists them and the other replaces them.
 */
#include "Ui.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Animation.h"
#include "ContentError.h"
#include "Json.h"
#include "ui/layout/UiLayoutDocument.h"
#include "ui/layout/UiLayoutFormat.h"
#include "ui/layout/UiSkin.h"

namespace skyrend::content {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A key is the trimmed text before the first '|', so "Menu/Play | Start button" gives "Menu/Play";
// blank lines and lines starting with '#' are skipped. A file that does not open gives an empty
// set, and then any term a layout uses is reported as missing.
std::set<std::string, std::less<>> TermKeys(const fs::path& contentRoot) {
    std::ifstream in(contentRoot / "Localization" / "Keys.txt");
    std::set<std::string, std::less<>> keys;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('|'));
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t\r");
        keys.insert(line.substr(first, last - first + 1));
    }
    return keys;
}

// The sprite names of one generated atlas, read on first use; empty for an atlas that does not exist.
class AtlasSprites {
public:
    explicit AtlasSprites(fs::path artRoot) : _artRoot(std::move(artRoot)) {}

    bool Has(std::string_view atlas, std::string_view sprite) {
        auto found = _atlases.find(atlas);
        if (found == _atlases.end()) {
            // The set is stored even when the atlas has no file, so a missing atlas is looked for
            // on disk once and then answers false for any sprite.
            std::set<std::string, std::less<>> names;
            const fs::path file = _artRoot / std::string(atlas) / (std::string(atlas) + ".json");
            if (fs::exists(file)) {
                const json atlasRecord = ReadJson(file);
                for (const json& entry : atlasRecord.at("Sprites"))
                    names.insert(entry.at("Name").get<std::string>());
            }
            found = _atlases.emplace(std::string(atlas), std::move(names)).first;
        }
        return found->second.contains(sprite);
    }

private:
    fs::path _artRoot;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> _atlases;
};

// A layout's animators: each controller as the engine reads it, whose curves name nodes below the animator's
// and animate a transform property, or the opacity of a node that has a CanvasGroup, Image or Text.
void CheckAnimators(const ui::UiNodeSpec& node, const std::string& path, const std::string& where) {
    const auto has = [](const ui::UiNodeSpec& target, std::string_view type) {
        return std::any_of(target.Components.begin(), target.Components.end(),
                           [type](const ui::UiComponentSpec& c) { return c.Type == type; });
    };
    for (const ui::UiComponentSpec& component : node.Components) {
        if (component.Type != "Animator") continue;
        const std::string at = where + ": node " + path + ": Animator";
        // An animator without a controller passes a null value on to the check. The conditional
        // makes a temporary, which the reference keeps alive to the end of the loop body.
        const json& controller =
            component.Fields.contains("Controller") ? component.Fields.at("Controller") : json();
        CheckAnimatorController(controller, nullptr, at);
        if (!controller.contains("clips")) continue;
        for (const json& clip : controller.at("clips")) {
            if (!clip.contains("curves")) continue;
            for (const json& curve : clip.at("curves")) {
                // A curve without a path gets the empty string. Targets are looked up from the
                // animator's own node, not from the layout's root.
                const std::string target = curve.value("path", std::string{});
                const std::string property = curve.at("property").get<std::string>();
                const std::string on = at + ": clip " + clip.at("name").get<std::string>() + ": curve \"" +
                                       target + "\":" + property;
                const ui::UiNodeSpec* animated = ui::FindNode(node, target);
                if (animated == nullptr) throw ContentError(on + " names no node below the animator");
                // Opacity is tested apart from the transform properties because it also depends on
                // the target's components.
                if (property == ui::UiAlphaProperty) {
                    if (!has(*animated, "CanvasGroup") && !has(*animated, "Image") && !has(*animated, "Text"))
                        throw ContentError(on + " fades a node with no CanvasGroup, Image or Text");
                } else if (!IsTransformProperty(property)) {
                    throw ContentError(on + " animates no property of a node");
                }
            }
        }
    }
    // The path grows by each child's name only for messages. An animator deeper in the tree is
    // checked against its own subtree.
    for (const ui::UiNodeSpec& child : node.Children) CheckAnimators(child, path + "/" + child.Name, where);
}

using OrderedJson = nlohmann::ordered_json;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's document in its own key order; refuses a key given twice in one object, which a rewrite would
// lose.
OrderedJson ParseOrderedJson(const std::string& text, const fs::path& file) {
    // A stack with one set per open object, so a key may repeat at different depths: {"a": {"a":
    // 1}} passes, while {"a": 1, "a": 2} is refused.
    std::vector<std::set<std::string, std::less<>>> keys;  // of each object being read
    std::string twice;
    const auto track = [&keys, &twice](int, OrderedJson::parse_event_t event, OrderedJson& parsed) {
        using Event = OrderedJson::parse_event_t;
        if (event == Event::object_start) {
            keys.emplace_back();
        } else if (event == Event::object_end) {
            keys.pop_back();
        } else if (event == Event::key && !keys.back().insert(parsed.get<std::string>()).second &&
                   twice.empty()) {
            // Only the first repeated key is kept, and it is reported after parsing ends, so a
            // syntax error elsewhere in the file takes precedence.
            twice = parsed.get<std::string>();
        }
        // Returning true keeps the parsed value; false would make the parser drop it from the
        // document.
        return true;
    };
    OrderedJson document;
    try {
        document = OrderedJson::parse(text, track);
    } catch (const OrderedJson::exception& error) {
        throw ContentError(file.string() + ": not JSON, no file changed: " + error.what());
    }
    if (!twice.empty())
        throw ContentError(file.string() + ": the key \"" + twice +
                           "\" is given twice in one object, no file changed");
    return document;
}

struct Reformat {
    fs::path File;
    std::string Text;  // in the form
};

// The folder's JSON files not in the form, sorted, each with its text in the form.
std::vector<Reformat> Reformats(const fs::path& folder) {
    if (!fs::is_directory(folder)) throw ContentError(folder.string() + ": no such folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // The whole list is built before a caller writes anything, so one unreadable or malformed file
    // stops the run with all files unchanged.
    std::vector<Reformat> reformats;
    for (const fs::path& file : files) {
        const std::string text = ReadText(file);
        std::string formatted = ui::FormatUiJson(ParseOrderedJson(text, file));
        // Compares exact bytes, so a difference in white space alone is enough to list a file.
        if (formatted != text) reformats.push_back({file, std::move(formatted)});
    }
    return reformats;
}

}  // namespace

void CheckUiLayouts(const fs::path& contentRoot, const fs::path& outRoot) {
    const fs::path folder = contentRoot / "Ui";
    if (!fs::exists(folder)) return;
    const fs::path tablePath = folder / "Components.json";
    if (!fs::exists(tablePath)) throw ContentError("Ui: no Components.json beside the layouts");
    ui::UiSchema schema;
    try {
        schema = ui::UiSchema::Parse(ReadJson(tablePath));
    } catch (const ui::UiLayoutError& error) {
        throw ContentError(std::string("Ui/Components.json: ") + error.what());
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path name = entry.path().filename();
        // The component table and the skin share the folder with the layouts but are not layouts
        // themselves.
        if (entry.path().extension() == ".json" && name != "Components.json" && name != "Skin.json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::set<std::string, std::less<>> names;
    // Names are collected before any layout is parsed, so a layout may refer to one that sorts
    // after it.
    for (const fs::path& file : files) names.insert(file.stem().string());

    const auto terms = TermKeys(contentRoot);
    AtlasSprites sprites(outRoot / "Art");
    const auto hasSprite = [&sprites](const std::string& sprite) {
        // Splits at the first slash: "Hud/Icons/Ammo" asks atlas "Hud" for "Icons/Ammo". Without a
        // slash, npos + 1 wraps to 0 and the whole string serves as both atlas and sprite name.
        const std::size_t slash = sprite.find('/');
        return sprites.Has(sprite.substr(0, slash), sprite.substr(slash + 1));
    };
    // The skin: every sprite its styles draw exists; the layouts' styles are checked below.
    ui::UiSkin skin;
    // The skin file is optional; without it the default-constructed skin is used for the style
    // lookups below.
    if (const fs::path skinPath = folder / "Skin.json"; fs::exists(skinPath)) {
        try {
            skin = ui::UiSkin::Parse(ReadJson(skinPath));
        } catch (const ui::UiLayoutError& error) {
            throw ContentError(std::string("Ui/Skin.json: ") + error.what());
        }
        for (const std::string& sprite : skin.Sprites()) {
            if (!hasSprite(sprite))
                throw ContentError("Ui/Skin.json: no sprite " + sprite + " in the generated atlases");
        }
    }
    for (const fs::path& file : files) {
        const std::string where = "Ui/" + file.filename().string();
        ui::UiLayoutDocument layout;
        try {
            // The schema must be parsed before this point, since both the layout parser and
            // CollectReferences work from it.
            layout = ui::ParseUiLayout(ReadJson(file), schema);
        } catch (const ui::UiLayoutError& error) {
            throw ContentError(where + ": " + error.what());
        }
        // References between layouts are checked against file stems, so a layout's own name has to
        // equal its stem for those checks to hold.
        if (layout.Name != file.stem().string())
            throw ContentError(where + ": the layout is named \"" + layout.Name + "\", not after its file");
        const ui::UiLayoutReferences references = ui::CollectReferences(layout, schema);
        for (const std::string& sprite : references.Sprites) {
            if (!hasSprite(sprite))
                throw ContentError(where + ": no sprite " + sprite + " in the generated atlases");
        }
        for (const std::string& style : references.Styles) {
            if (skin.Find(style) == nullptr)
                throw ContentError(where + ": no style \"" + style + "\" in Ui/Skin.json");
        }
        for (const std::string& term : references.Terms) {
            if (!terms.contains(term)) throw ContentError(where + ": no localisation term \"" + term + "\"");
        }
        for (const std::string& other : references.Layouts) {
            if (!names.contains(other)) throw ContentError(where + ": no layout \"" + other + "\"");
        }
        CheckAnimators(layout.Root, layout.Root.Name, where);
    }
}

// A dry run of FormatUiFiles: it returns the files that would be rewritten and writes nothing.
std::vector<fs::path> UnformattedUiFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const Reformat& reformat : Reformats(folder)) files.push_back(reformat.File);
    return files;
}

// Returns the files it replaced, in sorted order. Files are replaced one by one, so a write error
// part way leaves the earlier ones already in the form.
std::vector<fs::path> FormatUiFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const Reformat& reformat : Reformats(folder)) {
        // Written beside and renamed over, so a failed write leaves the file as it was.
        fs::path written = reformat.File;
        written += ".tmp";
        {
            // The inner block closes the stream before the rename below.
            std::ofstream out(written, std::ios::binary | std::ios::trunc);
            out << reformat.Text;
            // Flushing pushes buffered bytes out now, so a write error such as a full disk shows
            // up before the original is replaced.
            if (!out.flush()) throw ContentError("cannot write " + written.string());
        }
        // The temporary file lies in the same folder, so the rename does not have to cross file
        // systems, and it replaces the existing file.
        fs::rename(written, reformat.File);
        files.push_back(reformat.File);
    }
    return files;
}

}  // namespace skyrend::content
