/*
 * Turns a checked layout into live engine objects. CreateTree makes the objects and records each
 * beside its node; BuildComponents then runs the registered builders over that record, runs the
 * deferred work and sets each node's activity. BuildUiLayout and BuildUiLayoutOnto both follow
 * this path and differ in who makes the root and who decides its activity. The record holds
 * parents ahead of their descendants, and the later passes rely on that order. One UiBuildContext
 * serves a whole build.
 */
#include "ui/layout/UiLayoutBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/layout/UiDeclaration.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

engine::Vector2 ToVector(const std::array<float, 2>& pair) {
    return {pair[0], pair[1]};
}

// Neither pointer owns. Node points into the layout document, so the document must stay unmoved
// and unchanged until the build ends.
struct Built {
    engine::GameObject* Object;
    const UiNodeSpec* Node;
};

void ApplyRect(engine::GameObject& object, const UiRectSpec& spec) {
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchors(ToVector(spec.AnchorMin), ToVector(spec.AnchorMax));
    rect.SetPivot(ToVector(spec.Pivot));
    rect.SetSizeDelta(ToVector(spec.Size));
    rect.SetAnchoredPosition(ToVector(spec.Position));
}

// Creates the node's object and its descendants, all left active under the (inactive) root.
engine::GameObject& CreateTree(const UiNodeSpec& node, engine::Transform* parent, std::vector<Built>& built) {
    engine::GameObject& object = engine::GameObject::Create(node.Name);
    if (parent == nullptr) object.SetActive(false);
    object.GetTransform().SetParent(parent, false);
    if (!node.Free) ApplyRect(object, node.Rect);
    // Recorded before the recursion, so a parent precedes its descendants: a root with children A
    // (holding A1) and B gives root, A, A1, B. Read forwards that is parents first, read backwards
    // children first.
    built.push_back({&object, &node});
    for (const UiNodeSpec& child : node.Children) CreateTree(child, &object.GetTransform(), built);
    return object;
}

// Every node's components in document order, their deferred work, then the nodes' activity as the document
// gives it, children first (the root's is the caller's).
void BuildComponents(const UiLayoutDocument& layout, engine::GameObject& root,
                     const std::vector<Built>& built, const UiComponentRegistry& registry,
                     const UiBuildServices& services) {
    UiBuildContext context(services, root, layout.Root);
    for (const Built& node : built) {
        // Stays at the last node once the loop ends, so deferred work that needs the node it was
        // queued for must capture it rather than ask CurrentNode().
        context.SetCurrentNode(*node.Node);
        for (const UiComponentSpec& component : node.Node->Components) {
            const UiComponentBuilder* builder = registry.Find(component.Type);
            if (builder == nullptr) {
                engine::Console::LogError("UI layout " + layout.Name + ": no builder for " + component.Type);
                continue;
            }
            (*builder)(*node.Object, component.Fields, context);
        }
    }
    context.RunDeferred();
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        if (it->Object != &root) it->Object->SetActive(it->Node->Active);
    }
}

// Yields nullptr for an absent key and also when `fields` is not an object, since find then
// returns end(). The pointer aims into `fields`.
const json* Field(const json& fields, std::string_view key) {
    const auto found = fields.find(key);
    return found == fields.end() ? nullptr : &*found;
}

}  // namespace

// Services, root and root spec are held by reference and must outlive the context.
UiBuildContext::UiBuildContext(const UiBuildServices& services, engine::GameObject& root,
                               const UiNodeSpec& rootSpec)
    : _services(services), _root(root), _rootSpec(rootSpec), _current(&rootSpec) {}

// A named style that the skin lacks gives nullptr, not the type's default; the default is for a
// "Style" that is absent or empty.
const UiStyle* UiBuildContext::StyleOf(const json& fields, std::string_view type) const {
    if (_services.Skin == nullptr) return nullptr;
    const std::string named = String(fields, "Style");
    if (named.empty()) return _services.Skin->DefaultFor(type);
    const UiStyle* style = _services.Skin->Find(named);
    if (style == nullptr) engine::Console::LogWarning("UI layout: the skin has no style " + named);
    return style;
}

// Splits at the first slash, so "Icons/Coin" asks atlas "Icons" for "Coin". Unlike Sprite(name),
// it stays silent when the source returns nothing.
std::shared_ptr<engine::Sprite> UiBuildContext::SkinSprite(std::string_view name) const {
    const std::size_t slash = name.find('/');
    if (name.empty() || slash == std::string_view::npos || !_services.Sprites) return nullptr;
    return _services.Sprites(name.substr(0, slash), name.substr(slash + 1));
}

engine::GameObject* UiBuildContext::Node(std::string_view path) const {
    return FindUiNode(_root, path);
}

float UiBuildContext::Number(const json& fields, std::string_view key, float fallback) {
    const json* value = Field(fields, key);
    return value != nullptr && value->is_number() ? value->get<float>() : fallback;
}

int UiBuildContext::Integer(const json& fields, std::string_view key, int fallback) {
    const json* value = Field(fields, key);
    // A whole number written as 2.0 is a float to the JSON library and gives the fallback.
    return value != nullptr && value->is_number_integer() ? value->get<int>() : fallback;
}

bool UiBuildContext::Bool(const json& fields, std::string_view key, bool fallback) {
    const json* value = Field(fields, key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string UiBuildContext::String(const json& fields, std::string_view key, std::string fallback) {
    const json* value = Field(fields, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

// A string that does not parse gives the whole fallback. A colour without an alpha pair gets alpha
// 1, not the fallback's alpha.
engine::Color UiBuildContext::Color(const json& fields, std::string_view key, engine::Color fallback) {
    const json* value = Field(fields, key);
    if (value == nullptr || !value->is_string()) return fallback;
    const auto channels = ParseUiColor(value->get<std::string>());
    return channels ? engine::Color{(*channels)[0], (*channels)[1], (*channels)[2], (*channels)[3]}
                    : fallback;
}

engine::Vector2 UiBuildContext::Vector(const json& fields, std::string_view key, engine::Vector2 fallback) {
    const json* value = Field(fields, key);
    // That both elements are numbers is a precondition, met for vector2 fields by the reader's
    // Pair check; get<float> throws on other types.
    if (value == nullptr || !value->is_array() || value->size() != 2) return fallback;
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

std::shared_ptr<engine::Sprite> UiBuildContext::Sprite(const json& fields, std::string_view key) const {
    return Sprite(String(fields, key));
}

std::shared_ptr<engine::Sprite> UiBuildContext::Sprite(std::string_view name) const {
    const std::size_t slash = name.find('/');
    if (name.empty() || slash == std::string_view::npos || !_services.Sprites) return nullptr;
    auto sprite = _services.Sprites(name.substr(0, slash), name.substr(slash + 1));
    if (!sprite) engine::Console::LogWarning("UI layout: no sprite " + std::string(name));
    return sprite;
}

engine::GameObject* UiBuildContext::NodeField(const json& fields, std::string_view key) const {
    const json* value = Field(fields, key);
    return value != nullptr && value->is_string() ? Node(value->get<std::string>()) : nullptr;
}

std::vector<engine::GameObject*> UiBuildContext::NodeListField(const json& fields,
                                                               std::string_view key) const {
    std::vector<engine::GameObject*> nodes;
    const json* value = Field(fields, key);
    if (value == nullptr || !value->is_array()) return nodes;
    for (const json& path : *value) {
        // Entries that are not strings are dropped, which shifts later ones, while a path without
        // a node keeps its place as nullptr.
        if (path.is_string()) nodes.push_back(Node(path.get<std::string>()));
    }
    return nodes;
}

void UiBuildContext::RunDeferred() {
    // Deferred work may defer more; run until none is left.
    for (std::size_t i = 0; i < _deferred.size(); ++i) {
        // Both the index and the move matter: a Defer call inside work() may grow the vector and
        // relocate its elements, which would invalidate an iterator and the function being run.
        auto work = std::move(_deferred[i]);
        work();
    }
    _deferred.clear();
}

void UiComponentRegistry::Register(std::string type, UiComponentBuilder builder) {
    // emplace gets a copy of `type`, leaving the name intact for the message. On a duplicate the
    // builder already there stays.
    if (!_builders.emplace(type, std::move(builder)).second)
        throw std::logic_error("UI component \"" + type + "\" is registered twice");
}

const UiComponentBuilder* UiComponentRegistry::Find(std::string_view type) const {
    const auto found = _builders.find(type);
    return found == _builders.end() ? nullptr : &found->second;
}

std::vector<std::string> UiComponentRegistry::Types() const {
    std::vector<std::string> types;
    for (const auto& [type, _] : _builders) types.push_back(type);
    return types;
}

// Looks both ways: table types against builders, then builders against the table. Fields are
// compared when the table has the type, so a type lands in one list at most.
UiRegistryMismatch CompareWithSchema(const UiComponentRegistry& registry, const UiSchema& schema) {
    UiRegistryMismatch mismatch;
    for (const std::string& type : schema.Types()) {
        if (registry.Find(type) == nullptr) mismatch.WithoutBuilder.push_back(type);
    }
    for (const std::string& type : registry.Types()) {
        const UiComponentSchema* entry = schema.Find(type);
        const UiComponentDeclaration* declaration = registry.Declaration(type);
        if (entry == nullptr)
            mismatch.NotInTable.push_back(type);
        else if (declaration != nullptr && declaration->Schema().Fields != entry->Fields)
            mismatch.NotAsDeclared.push_back(type);
    }
    return mismatch;
}

engine::GameObject& BuildUiLayout(const UiLayoutDocument& layout, engine::Transform& parent,
                                  const UiComponentRegistry& registry, const UiBuildServices& services) {
    std::vector<Built> built;
    engine::GameObject& root = CreateTree(layout.Root, nullptr, built);
    root.GetTransform().SetParent(&parent, false);
    // The nodes were placed in a root that had no parent yet: placed again, parents first, in the root's
    // rect under `parent` (a node anchored to a stretched root's corner would sit at its centre).
    for (const Built& node : built)
        if (auto* rect = node.Object->GetComponent<engine::ui::RectTransform>()) rect->Apply();
    // Children first, the root last: components wake once, with everything in place.
    BuildComponents(layout, root, built, registry, services);
    root.SetActive(layout.Root.Active);
    return root;
}

void BuildUiLayoutOnto(const UiLayoutDocument& layout, engine::GameObject& root,
                       const UiComponentRegistry& registry, const UiBuildServices& services,
                       UiRootRect rect) {
    // Read before the root is switched off, to be restored at the end. The document's Active for
    // the root is not used here.
    const bool active = root.ActiveSelf();
    if (rect == UiRootRect::Apply) {
        root.SetActive(false);
        ApplyRect(root, layout.Root.Rect);
    }
    // The owner's object stands in for the root node, so the shared pass adds the root's
    // components to it. CreateTree is not run for it, which is why Apply sets its rect above.
    std::vector<Built> built{{&root, &layout.Root}};
    // Under Keep the root may be live, so each subtree's top is switched off here; CreateTree does
    // that just for a tree without a parent.
    for (const UiNodeSpec& child : layout.Root.Children)
        CreateTree(child, &root.GetTransform(), built).SetActive(false);
    BuildComponents(layout, root, built, registry, services);
    if (rect == UiRootRect::Apply) root.SetActive(active);
}

// Each step takes the first direct child with that name. Sibling names are unique within a layout,
// but a root given to BuildUiLayoutOnto may already hold a child of the same name, and the earlier
// one wins.
engine::GameObject* FindUiNode(engine::GameObject& root, std::string_view path) {
    return WalkUiPath(&root, path,
                      [](engine::GameObject& node, std::string_view name) -> engine::GameObject* {
                          const engine::Transform& transform = node.GetTransform();
                          for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
                              engine::GameObject& child = transform.GetChild(i).GetGameObject();
                              if (child.GetName() == name) return &child;
                          }
                          return nullptr;
                      });
}

}  // namespace skyrend::ui
