/*
 * Turns the skin's JSON table into named styles plus a map from component type to style name,
 * refusing bad input with an error that names the place. Parse reads every style first, then
 * checks the names that Parts and Defaults refer to, so lookups on a finished skin need no further
 * checks. Find, DefaultName and DefaultFor only read the two maps, and Sprites gathers the sprite
 * names for an outside check.
 */
#include "ui/layout/UiSkin.h"

#include "ui/layout/UiLayoutDocument.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw UiLayoutError("skin: " + where + ": " + message);
}

// Accepts exactly one slash with text on both sides: "Skin/Button" passes, while "Button",
// "/Button", "Skin/" and "A/B/C" fail. A value that is not a string becomes empty text, which has
// no slash and so fails with the same message.
std::string SpriteName(const json& value, const std::string& where) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size() ||
        text.find('/', slash + 1) != std::string::npos)
        Fail(where, "expected \"Atlas/Sprite\"");
    return text;
}

// Fields the table leaves out keep the defaults of UiStyle, so a style is sliced unless its Type
// is "Simple". Names in Parts are only stored here, because the style they point to may not have
// been read yet.
UiStyle ParseStyle(const std::string& name, const json& fields) {
    if (!fields.is_object()) Fail(name, "a style is an object of fields");
    UiStyle style;
    for (const auto& [key, value] : fields.items()) {
        const std::string where = name + "." + key;
        if (key == "Sprite") {
            style.Sprite = SpriteName(value, where);
        } else if (key == "Type") {
            // A JSON value that is not a string equals neither text, so numbers and null are
            // refused here too.
            if (value != "Sliced" && value != "Simple") Fail(where, "expected \"Sliced\" or \"Simple\"");
            style.Sliced = value == "Sliced";
        } else if (key == "Color") {
            // A value of the wrong type and a text ParseUiColor cannot read both end as an empty
            // optional, so one test covers the two.
            style.Color = value.is_string() ? ParseUiColor(value.get<std::string>()) : std::nullopt;
            if (!style.Color) Fail(where, "expected \"#rrggbb\" or \"#rrggbbaa\"");
        } else if (key == "HighlightedSprite") {
            style.HighlightedSprite = SpriteName(value, where);
        } else if (key == "PressedSprite") {
            style.PressedSprite = SpriteName(value, where);
        } else if (key == "SelectedSprite") {
            style.SelectedSprite = SpriteName(value, where);
        } else if (key == "DisabledSprite") {
            style.DisabledSprite = SpriteName(value, where);
        } else if (key == "Parts") {
            if (!value.is_object()) Fail(where, "expected an object of node fields and styles");
            for (const auto& [part, named] : value.items()) {
                if (!named.is_string()) Fail(where + "." + part, "expected a style's name");
                style.Parts.emplace(part, named.get<std::string>());
            }
        } else if (key == "Font") {
            if (value != "Regular" && value != "Bold") Fail(where, "expected \"Regular\" or \"Bold\"");
            // The conversion cannot throw, since the comparison above lets only two strings
            // through.
            style.Font = value.get<std::string>();
        } else if (!key.starts_with("$")) {
            // Keys starting with "$" are skipped, which leaves room for notes in the table; a
            // misspelt field stops the load instead of being ignored.
            Fail(name, "unknown field \"" + key + "\"");
        }
    }
    return style;
}

}  // namespace

UiSkin UiSkin::Parse(const json& table) {
    if (!table.is_object()) Fail("(table)", "expected an object with \"Styles\" and \"Defaults\"");
    UiSkin skin;
    const auto styles = table.find("Styles");
    if (styles == table.end() || !styles->is_object()) Fail("(table)", "expected an object \"Styles\"");
    for (const auto& [name, fields] : styles->items()) skin._styles.emplace(name, ParseStyle(name, fields));
    // Runs after all styles are in, so a style may name a part's style that comes later in the
    // table.
    for (const auto& [name, style] : skin._styles) {
        for (const auto& [part, named] : style.Parts) {
            if (!skin._styles.contains(named)) Fail(name + ".Parts." + part, "no style \"" + named + "\"");
        }
    }
    if (const auto defaults = table.find("Defaults"); defaults != table.end()) {
        if (!defaults->is_object()) Fail("Defaults", "expected an object of component types and styles");
        for (const auto& [type, style] : defaults->items()) {
            // The type is tested first because get would throw the JSON library's own exception on
            // a non-string. dump prints the value as JSON, so the message can show any kind of
            // value.
            if (!style.is_string() || !skin._styles.contains(style.get<std::string>()))
                Fail("Defaults." + type, "no style " + style.dump());
            skin._defaults.emplace(type, style.get<std::string>());
        }
    }
    for (const auto& [key, _] : table.items()) {
        if (key != "Styles" && key != "Defaults" && !key.starts_with("$"))
            Fail("(table)", "unknown key \"" + key + "\"");
    }
    return skin;
}

// The pointer refers into the skin's own map and is valid only while that skin lives. The view is
// looked up without building a string, thanks to the map's std::less<>.
const UiStyle* UiSkin::Find(std::string_view style) const {
    const auto found = _styles.find(style);
    return found == _styles.end() ? nullptr : &found->second;
}

// The view points at the string held in _defaults, so it must not outlive the skin.
std::string_view UiSkin::DefaultName(std::string_view type) const {
    const auto found = _defaults.find(type);
    return found == _defaults.end() ? std::string_view() : std::string_view(found->second);
}

const UiStyle* UiSkin::DefaultFor(std::string_view type) const {
    const std::string_view name = DefaultName(type);
    return name.empty() ? nullptr : Find(name);
}

std::set<std::string, std::less<>> UiSkin::Sprites() const {
    std::set<std::string, std::less<>> sprites;
    for (const auto& [_, style] : _styles) {
        for (const std::string* sprite : {&style.Sprite, &style.HighlightedSprite, &style.PressedSprite,
                                          &style.SelectedSprite, &style.DisabledSprite}) {
            if (!sprite->empty()) sprites.insert(*sprite);
        }
    }
    return sprites;
}

}  // namespace skyrend::ui
