/*
 * Reads the component table into a UiSchema, and a layout into a node tree checked against that
 * schema. ParseUiLayout hands the root to a Reader, which descends through the children, counts
 * nodes and depth, and stops at the first problem by throwing UiLayoutError with the place it
 * occurred. Paths held in node fields are set aside during the descent and resolved once the tree
 * is complete. The builder's typed field reads lean on these checks. CollectReferences later walks
 * a finished tree to gather the names it uses.
 */
#include "ui/layout/UiLayoutDocument.h"

#include "foundation/util/Reflection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skyrend::ui {

namespace {

using nlohmann::json;

// Enum is absent because its text carries choices and is parsed apart. Each kind has one name
// here, so UiFieldKindText can search the map backwards. The keys view string literals, which
// outlast the map.
const std::map<std::string_view, UiFieldKind>& KindNames() {
    static const std::map<std::string_view, UiFieldKind> names = {
        {"string", UiFieldKind::String}, {"number", UiFieldKind::Number}, {"integer", UiFieldKind::Integer},
        {"bool", UiFieldKind::Bool},     {"color", UiFieldKind::Color},   {"vector2", UiFieldKind::Vector2},
        {"node", UiFieldKind::Node},     {"nodes", UiFieldKind::Nodes},   {"sprite", UiFieldKind::Sprite},
        {"term", UiFieldKind::Term},     {"layout", UiFieldKind::Layout}, {"style", UiFieldKind::Style},
        {"any", UiFieldKind::Any}};
    return names;
}

UiFieldSchema ParseField(const std::string& type, const std::string& field, const json& value) {
    if (!value.is_string())
        throw UiLayoutError("component table: " + type + "." + field + ": expected a kind name");
    try {
        return ParseUiFieldKind(value.get<std::string>());
    } catch (const UiLayoutError& error) {
        throw UiLayoutError("component table: " + type + "." + field + ": " + error.what());
    }
}

// The allowed set leaves out '/', which separates names in paths, so a name cannot split into two
// steps. Plain ranges keep the test to ASCII, whatever the locale.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > MaxUiNodeNameLength) return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == ' ' || c == '.';
    });
}

// Reads one layout; `where` is "<layout>: <node path>" for messages.
class Reader {
public:
    Reader(std::string layout, const UiSchema& schema) : _layout(std::move(layout)), _schema(schema) {}

    // Reads a node and, by recursion, its subtree. The first loop checks the keys; components and
    // children wait until the name is known, since their messages carry this node's path.
    UiNodeSpec Node(const json& value, const std::string& path, std::size_t depth) {
        // Tested before the children are visited, which bounds the recursion. The root is depth 0,
        // so a limit of 3 would allow four levels.
        if (depth > MaxUiLayoutDepth)
            Fail(path, "nodes nest deeper than " + std::to_string(MaxUiLayoutDepth));
        if (++_nodes > MaxUiLayoutNodes)
            Fail(path, "more than " + std::to_string(MaxUiLayoutNodes) + " nodes");
        if (!value.is_object()) Fail(path, "a node is an object");
        UiNodeSpec node;
        for (const auto& [key, field] : value.items()) {
            if (key == "Name") {
                if (!field.is_string() || !ValidName(field.get<std::string>()))
                    Fail(path, "a node's \"Name\" is 1 to 64 letters, digits, spaces or _-.");
                node.Name = field.get<std::string>();
            } else if (key == "Active") {
                if (!field.is_boolean()) Fail(path, "\"Active\" is true or false");
                node.Active = field.get<bool>();
            } else if (key == "Fill") {
                if (!field.is_boolean()) Fail(path, "\"Fill\" is true or false");
                // Anchors on opposite corners, a centred pivot and zero position and size. A
                // "Fill" of false keeps the default rect but still counts as given in the checks
                // below.
                if (field.get<bool>()) node.Rect = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
            } else if (key == "Rect") {
                node.Rect = Rect(field, path);
            } else if (key == "Free") {
                if (!field.is_boolean()) Fail(path, "\"Free\" is true or false");
                node.Free = field.get<bool>();
            } else if (key == "Components" || key == "Children") {
                if (!field.is_array()) Fail(path, "\"" + key + "\" is an array");
            } else {
                Fail(path, "unknown key \"" + key + "\"");
            }
        }
        if (node.Name.empty()) Fail(path, "a node needs a \"Name\"");
        // This check and the next test that a key is present, not its value, and follow the loop
        // so that key order does not matter.
        if (value.contains("Fill") && value.contains("Rect"))
            Fail(path, "give \"Fill\" or \"Rect\", not both");
        if (node.Free && (value.contains("Fill") || value.contains("Rect")))
            Fail(path, "a \"Free\" node has no \"Fill\" or \"Rect\"");
        // This path is for messages and starts with the root's name; paths in node fields start
        // below the root. For a root Menu with a child Panel, an error says Menu/Panel while a
        // field writes Panel.
        const std::string own = path.empty() ? node.Name : path + "/" + node.Name;
        if (const auto components = value.find("Components"); components != value.end()) {
            for (const json& component : *components) node.Components.push_back(Component(component, own));
        }
        if (const auto children = value.find("Children"); children != value.end()) {
            std::set<std::string, std::less<>> names;
            for (const json& child : *children) {
                UiNodeSpec built = Node(child, own, depth + 1);
                // Sibling names must differ because a path step takes the first match, which would
                // leave the second one unreachable.
                if (!names.insert(built.Name).second)
                    Fail(own, "two children are named \"" + built.Name + "\"");
                node.Children.push_back(std::move(built));
            }
        }
        return node;
    }

    // Node fields name nodes by their path from the root: checked once the whole tree is read.
    void CheckNodeReferences(const UiNodeSpec& root) {
        for (const auto& [where, target] : _nodeReferences) {
            if (FindNode(root, target) == nullptr) Fail(where, "no node \"" + target + "\" in this layout");
        }
    }

    // Since this does not return, callers can dereference or convert right after a check, as
    // ParseUiLayout does with the root it looked up.
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw UiLayoutError(_layout + ": " + (path.empty() ? "(root)" : path) + ": " + message);
    }

private:
    // Checked as the float it becomes: a double beyond the float range would turn infinite.
    static bool Finite(const json& v) { return v.is_number() && zarvo::JsonNumberFits<float>(v); }

    std::array<float, 2> Pair(const json& value, const std::string& path, const std::string& key) {
        if (!value.is_array() || value.size() != 2 || !Finite(value[0]) || !Finite(value[1]))
            Fail(path, "\"" + key + "\" is [x, y] with finite numbers");
        return {value[0].get<float>(), value[1].get<float>()};
    }

    UiRectSpec Rect(const json& value, const std::string& path) {
        if (!value.is_object()) Fail(path, "\"Rect\" is an object");
        UiRectSpec rect;
        for (const auto& [key, field] : value.items()) {
            if (key == "AnchorMin")
                rect.AnchorMin = Pair(field, path, key);
            else if (key == "AnchorMax")
                rect.AnchorMax = Pair(field, path, key);
            else if (key == "Anchor")
                rect.AnchorMin = rect.AnchorMax = Pair(field, path, key);
            else if (key == "Pivot")
                rect.Pivot = Pair(field, path, key);
            else if (key == "Position")
                rect.Position = Pair(field, path, key);
            else if (key == "Size")
                rect.Size = Pair(field, path, key);
            else
                Fail(path, "unknown rect key \"" + key + "\"");
        }
        return rect;
    }

    UiComponentSpec Component(const json& value, const std::string& path) {
        // contains must come before the subscript: operator[] on a const object requires the key
        // to exist.
        if (!value.is_object() || !value.contains("$type") || !value["$type"].is_string())
            Fail(path, "a component is an object with a \"$type\"");
        UiComponentSpec component;
        component.Type = value["$type"].get<std::string>();
        const UiComponentSchema* schema = _schema.Find(component.Type);
        if (schema == nullptr) Fail(path, "unknown component type \"" + component.Type + "\"");
        for (const auto& [key, field] : value.items()) {
            if (key == "$type") continue;
            const auto known = schema->Fields.find(key);
            if (known == schema->Fields.end()) Fail(path, component.Type + " has no field \"" + key + "\"");
            CheckField(known->second, field, path, component.Type + "." + key);
            component.Fields[key] = field;
        }
        // Walks the schema rather than the value, as the loop above cannot meet a field that is
        // absent.
        for (const auto& [key, field] : schema->Fields) {
            if (field.Required && !component.Fields.contains(key))
                Fail(path, component.Type + " needs its field \"" + key + "\"");
        }
        return component;
    }

    // Throws on a value that does not fit its kind and keeps nothing but node paths. `expect`
    // throws on failure, so the get calls after it can rely on the type.
    void CheckField(const UiFieldSchema& schema, const json& value, const std::string& path,
                    const std::string& name) {
        const auto expect = [&](bool ok, const char* what) {
            if (!ok) Fail(path, name + ": expected " + what);
        };
        switch (schema.Kind) {
            case UiFieldKind::String:
                expect(value.is_string(), "a string");
                break;
            case UiFieldKind::Number:
                expect(Finite(value), "a finite number");
                break;
            case UiFieldKind::Integer:
                expect(value.is_number_integer() && zarvo::JsonNumberFits<int>(value), "an integer");
                break;
            case UiFieldKind::Bool:
                expect(value.is_boolean(), "true or false");
                break;
            case UiFieldKind::Color:
                expect(value.is_string() && ParseUiColor(value.get<std::string>()),
                       "\"#rrggbb\" or \"#rrggbbaa\"");
                break;
            case UiFieldKind::Vector2:
                Pair(value, path, name);
                break;
            case UiFieldKind::Node:
                expect(value.is_string(), "a node path");
                _nodeReferences.emplace_back(path, value.get<std::string>());
                break;
            case UiFieldKind::Nodes:
                expect(value.is_array() &&
                           std::ranges::all_of(value, [](const json& item) { return item.is_string(); }),
                       "an array of node paths");
                for (const json& item : value) _nodeReferences.emplace_back(path, item.get<std::string>());
                break;
            case UiFieldKind::Sprite: {
                expect(value.is_string(), "\"Atlas/Sprite\"");
                const std::string text = value.get<std::string>();
                const std::size_t slash = text.find('/');
                // Exactly one slash, with text on both sides. "Icons/Coin" has its slash at 5 of
                // 10 characters and passes; "/Coin" fails with its slash at 0, and "Icons/" fails
                // because 6 is not below 6. UiBuildContext::Sprite can then split at the first
                // slash.
                expect(slash != std::string::npos && slash > 0 && slash + 1 < text.size() &&
                           text.find('/', slash + 1) == std::string::npos,
                       "\"Atlas/Sprite\"");
                break;
            }
            case UiFieldKind::Term:
            case UiFieldKind::Layout:
            case UiFieldKind::Style:
                // Whether the name exists is not checked here; CollectReferences gathers such
                // names from the parsed layout.
                expect(value.is_string() && !value.get<std::string>().empty(), "a name");
                break;
            case UiFieldKind::Enum:
                expect(value.is_string() && std::ranges::find(schema.Choices, value.get<std::string>()) !=
                                                schema.Choices.end(),
                       "one of its choices");
                break;
            // Paths inside such a value are not noted, so CheckNodeReferences does not see them
            // and NodeListField can meet one that has no node.
            case UiFieldKind::Any:
                break;
        }
    }

    std::string _layout;
    const UiSchema& _schema;
    std::size_t _nodes = 0;
    // Where each reference was written, then its target path. These are strings, not node
    // pointers, since nodes are moved into their parents while the tree grows.
    std::vector<std::pair<std::string, std::string>> _nodeReferences;
};

// Types and fields that this schema lacks are passed over without an error, since it is passed
// separately from the one the layout was read with. Names held inside "any" fields are not
// gathered.
void Collect(const UiNodeSpec& node, const UiSchema& schema, UiLayoutReferences& into) {
    for (const UiComponentSpec& component : node.Components) {
        const UiComponentSchema* known = schema.Find(component.Type);
        if (known == nullptr) continue;
        for (const auto& [key, value] : component.Fields.items()) {
            const auto field = known->Fields.find(key);
            if (field == known->Fields.end() || !value.is_string()) continue;
            if (field->second.Kind == UiFieldKind::Sprite) into.Sprites.insert(value.get<std::string>());
            if (field->second.Kind == UiFieldKind::Term) into.Terms.insert(value.get<std::string>());
            if (field->second.Kind == UiFieldKind::Layout) into.Layouts.insert(value.get<std::string>());
            if (field->second.Kind == UiFieldKind::Style) into.Styles.insert(value.get<std::string>());
        }
    }
    for (const UiNodeSpec& child : node.Children) Collect(child, schema, into);
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Splits table text into kind, required mark and choices: "enum:Left|Right!" becomes a required
// Enum with the choices Left and Right.
UiFieldSchema ParseUiFieldKind(std::string_view kind) {
    std::string text(kind);
    UiFieldSchema schema;
    // The mark is stripped first; left in place it would join the last choice or spoil the kind
    // lookup.
    if (!text.empty() && text.back() == '!') {
        schema.Required = true;
        text.pop_back();
    }
    if (text.starts_with("enum:")) {
        schema.Kind = UiFieldKind::Enum;
        std::string_view rest = std::string_view(text).substr(5);
        while (!rest.empty()) {
            const std::size_t bar = rest.find('|');
            schema.Choices.emplace_back(rest.substr(0, bar));
            // For "Left|Right", bar is 4, Left is stored and rest becomes "Right". Then bar is
            // npos, and npos + 1 wraps to 0, which would take the same text again without end;
            // hence the empty view.
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
        // Catches "enum:" with nothing after it and an empty choice between bars, as in "a||b".
        if (schema.Choices.empty() || std::ranges::any_of(schema.Choices, &std::string::empty))
            throw UiLayoutError("an enum needs its choices");
        return schema;
    }
    const auto found = KindNames().find(text);
    if (found == KindNames().end()) throw UiLayoutError("unknown kind \"" + text + "\"");
    schema.Kind = found->second;
    return schema;
}

// The reverse of ParseUiFieldKind: a required Enum with Left and Right gives "enum:Left|Right!".
std::string UiFieldKindText(const UiFieldSchema& field) {
    std::string text;
    if (field.Kind == UiFieldKind::Enum) {
        text = "enum:";
        for (std::size_t i = 0; i < field.Choices.size(); ++i) text += (i > 0 ? "|" : "") + field.Choices[i];
    } else {
        for (const auto& [name, kind] : KindNames())
            if (kind == field.Kind) text = name;
    }
    if (field.Required) text += '!';
    return text;
}

UiSchema UiSchema::Parse(const json& table) {
    if (!table.is_object()) throw UiLayoutError("component table: expected an object of component types");
    UiSchema schema;
    for (const auto& [type, fields] : table.items()) {
        if (type.starts_with("$")) continue;  // "$comment" and the like
        if (!ValidName(type) || type.find(' ') != std::string::npos)
            throw UiLayoutError("component table: bad type name \"" + type + "\"");
        if (!fields.is_object())
            throw UiLayoutError("component table: " + type + ": expected an object of fields");
        UiComponentSchema component{type, {}};
        for (const auto& [field, kind] : fields.items())
            component.Fields[field] = ParseField(type, field, kind);
        schema._components[type] = std::move(component);
    }
    return schema;
}

void UiSchema::Add(UiComponentSchema component) {
    // The key is a separate copy, so the stored entry keeps its Type. Adding a type that is
    // already there replaces its entry.
    std::string type = component.Type;
    _components[std::move(type)] = std::move(component);
}

const UiComponentSchema* UiSchema::Find(std::string_view type) const {
    const auto found = _components.find(type);
    return found == _components.end() ? nullptr : &found->second;
}

std::vector<std::string> UiSchema::Types() const {
    std::vector<std::string> types;
    for (const auto& [type, _] : _components) types.push_back(type);
    return types;
}

// The name is read first because Reader puts it in its messages. Keys starting with "$" are let
// through at this level, while inside a node they are unknown keys.
UiLayoutDocument ParseUiLayout(const json& document, const UiSchema& schema) {
    if (!document.is_object()) throw UiLayoutError("layout: expected an object");
    const auto name = document.find("Name");
    if (name == document.end() || !name->is_string() || !ValidName(name->get<std::string>()))
        throw UiLayoutError("layout: expected a \"Name\"");
    UiLayoutDocument layout;
    layout.Name = name->get<std::string>();
    Reader reader(layout.Name, schema);
    for (const auto& [key, _] : document.items()) {
        if (key != "Name" && key != "Root" && !key.starts_with("$"))
            reader.Fail("", "unknown key \"" + key + "\"");
    }
    const auto root = document.find("Root");
    if (root == document.end()) reader.Fail("", "expected a \"Root\" node");
    layout.Root = reader.Node(*root, "", 0);
    reader.CheckNodeReferences(layout.Root);
    return layout;
}

UiLayoutReferences CollectReferences(const UiLayoutDocument& layout, const UiSchema& schema) {
    UiLayoutReferences references;
    Collect(layout.Root, schema, references);
    return references;
}

// Each pair of digits becomes a channel from 0 to 1, and alpha stays 1 without a fourth pair. In
// "#ff8000", i = 2 reads "80", which is 8 * 16 + 0 = 128, and stores 128 / 255, about 0.502, in
// channels[1].
std::optional<std::array<float, 4>> ParseUiColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = Hex(text[i + 1]);
        const int low = Hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return channels;
}

// Shares its walk with FindUiNode, so a path checked here is followed by the same steps among the
// built objects. The pointer aims into the tree under `root` and lasts until that tree changes.
const UiNodeSpec* FindNode(const UiNodeSpec& root, std::string_view path) {
    return WalkUiPath(&root, path, [](const UiNodeSpec& node, std::string_view name) -> const UiNodeSpec* {
        const auto child = std::ranges::find(node.Children, name, &UiNodeSpec::Name);
        return child == node.Children.end() ? nullptr : &*child;
    });
}

}  // namespace skyrend::ui
