#pragma once
// A screen layout as shipped in content/Ui/<Name>.json: a tree of named nodes, each with its rect and
// its components, checked against the component table (content/Ui/Components.json) that names every
// component type a layout may use and the fields each takes. The game and the content tool read
// layouts with this same code; it needs no engine.
//
// {
//   "Name": "Toast",
//   "Root": {
//     "Name": "Toast", "Active": true,
//     "Rect": {"AnchorMin": [0.5, 1], "AnchorMax": [0.5, 1], "Pivot": [0.5, 1], "Position": [0, -40],
//              "Size": [600, 80]},
//     "Components": [{"$type": "Image", "Color": "#101820e0"}],
//     "Children": [...]
//   }
// }
//
// "Fill": true in place of "Rect" stretches a node over its parent; "Free": true makes a plain transform
// without a rect, for an object its code moves (the layout pass would put a rect back in place). Sibling
// names are unique, so a node is found by its path of names from the root ("Panel/Buttons/Ok").

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::ui {

// A layout or component table the reader refuses; the message names the layout, the node path and
// what is wrong.
class UiLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a component field holds. Sprite: "Atlas/Sprite"; Term: a localisation key; Node: the path of
// a node of the same layout; Layout: the name of another layout; Color: "#rrggbb" or "#rrggbbaa";
// Style: a style of the skin (content/Ui/Skin.json); Nodes: an array of node paths of the same layout.
enum class UiFieldKind {
    String,
    Number,
    Integer,
    Bool,
    Color,
    Vector2,
    Node,
    Nodes,
    Sprite,
    Term,
    Layout,
    Style,
    Enum,
    Any
};

struct UiFieldSchema {
    UiFieldKind Kind = UiFieldKind::Any;
    std::vector<std::string> Choices;  // Enum
    bool Required = false;

    bool operator==(const UiFieldSchema&) const = default;
};

// A field's kind as the table spells it ("number", "node!", "enum:A|B"); throws UiLayoutError for an
// unknown kind. UiFieldKindText writes it back.
UiFieldSchema ParseUiFieldKind(std::string_view text);
std::string UiFieldKindText(const UiFieldSchema& field);

struct UiComponentSchema {
    std::string Type;
    std::map<std::string, UiFieldSchema, std::less<>> Fields;
};

// The component table: {"Image": {"Color": "color", "Sprite": "sprite", "Type": "enum:Simple|Sliced"},
// "MenuScreen": {"Screen": "integer!"}}; a trailing "!" marks a field every use must give.
class UiSchema {
public:
    static UiSchema Parse(const nlohmann::json& table);

    // Adds or replaces a type's entry.
    void Add(UiComponentSchema component);
    const UiComponentSchema* Find(std::string_view type) const;
    std::vector<std::string> Types() const;

private:
    std::map<std::string, UiComponentSchema, std::less<>> _components;
};

struct UiRectSpec {
    std::array<float, 2> AnchorMin{0.5f, 0.5f};
    std::array<float, 2> AnchorMax{0.5f, 0.5f};
    std::array<float, 2> Pivot{0.5f, 0.5f};
    std::array<float, 2> Position{0.0f, 0.0f};
    std::array<float, 2> Size{100.0f, 100.0f};
};

struct UiComponentSpec {
    std::string Type;
    nlohmann::json Fields = nlohmann::json::object();  // checked against the type's schema
};

struct UiNodeSpec {
    std::string Name;
    bool Active = true;
    bool Free = false;  // a plain transform: no rect
    UiRectSpec Rect;
    std::vector<UiComponentSpec> Components;
    std::vector<UiNodeSpec> Children;
};

struct UiLayoutDocument {
    std::string Name;
    UiNodeSpec Root;
};

// Guards against hostile or runaway documents.
inline constexpr std::size_t MaxUiLayoutNodes = 4096;
inline constexpr std::size_t MaxUiLayoutDepth = 32;
inline constexpr std::size_t MaxUiNodeNameLength = 64;

// The property of a layout Animator's curve that fades the node at the curve's path (its CanvasGroup, else
// its Graphic); the others are the engine's transform properties.
inline constexpr const char* UiAlphaProperty = "alpha";

// Reads and checks a layout: structure, names, every component's type and fields against the schema,
// and that every Node field names a node of this layout. Throws UiLayoutError.
UiLayoutDocument ParseUiLayout(const nlohmann::json& document, const UiSchema& schema);

// What a layout names outside itself, for the content tool's resolve checks.
struct UiLayoutReferences {
    std::set<std::string, std::less<>> Sprites;  // "Atlas/Sprite"
    std::set<std::string, std::less<>> Terms;
    std::set<std::string, std::less<>> Layouts;
    std::set<std::string, std::less<>> Styles;
};
UiLayoutReferences CollectReferences(const UiLayoutDocument& layout, const UiSchema& schema);

// "#rrggbb" (alpha 1) or "#rrggbbaa" as channels in [0, 1]; nullopt for anything else.
std::optional<std::array<float, 4>> ParseUiColor(std::string_view text);

// The node at `path` ("" is the root), nullptr when no such node.
const UiNodeSpec* FindNode(const UiNodeSpec& root, std::string_view path);

// Follows a path of names from `node`: `child(node, name)` gives the named child or nullptr.
template <class Node, class ChildByName>
Node* WalkUiPath(Node* node, std::string_view path, ChildByName child) {
    while (node != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = child(*node, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace skyrend::ui
