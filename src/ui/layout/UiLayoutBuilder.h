#pragma once
// Builds engine UI objects from a checked layout: one GameObject per node (with its RectTransform),
// then each node's components in document order through the builder registered for its type (most are
// declared, ui/layout/UiDeclaration.h). Game components are registered beside the built-in ones (Image,
// Text, Button, layout groups...), so a layout can name only what code registered and the component table
// lists.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "foundation/di/IContainer.h"
#include "ui/layout/UiLayoutDocument.h"
#include "ui/layout/UiSkin.h"

namespace engine {
namespace ui {
class Selectable;
}
class Font;
class Sprite;
class TextLocalizer;
class Transform;
}  // namespace engine

namespace skyrend::ui {

// What builders draw on besides the layout: sprites by atlas and name, fonts by name ("" is the
// default face, "Bold" the bold one), the localizer labels bind their terms to, and the container game
// components are injected from, and the skin the engine's components take their styles from. Any of them
// may be missing (tests, tools): builders then leave the field at its default and the build logs nothing.
struct UiBuildServices {
    std::function<std::shared_ptr<engine::Sprite>(std::string_view atlas, std::string_view name)> Sprites;
    std::function<std::shared_ptr<engine::Font>(std::string_view name)> Fonts;
    engine::TextLocalizer* Localizer = nullptr;
    zarvo::IContainer* Container = nullptr;
    const UiSkin* Skin = nullptr;
};

// The object at `path` below `root` ("" is the root itself), found by names; nullptr when none.
engine::GameObject* FindUiNode(engine::GameObject& root, std::string_view path);

// The component of type C on `object`; nullptr when the object or the component is missing.
template <class C>
C* At(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<C>() : nullptr;
}

// The component of type C on the node at `path` below `root`; nullptr when the root, the node or the
// component is missing.
template <class C>
C* At(engine::GameObject* root, std::string_view path) {
    return root != nullptr ? At<C>(FindUiNode(*root, path)) : nullptr;
}

// A builder's view of the build: typed reads of its fields (already checked against the table, so a
// read only falls back to the default when the field is absent), the other nodes of the layout by path,
// and work deferred until every node has its components (references to other nodes' components).
class UiBuildContext {
public:
    UiBuildContext(const UiBuildServices& services, engine::GameObject& root, const UiNodeSpec& rootSpec);

    const UiBuildServices& Services() const { return _services; }
    engine::GameObject& Root() const { return _root; }
    engine::GameObject* Node(std::string_view path) const;

    static float Number(const nlohmann::json& fields, std::string_view key, float fallback);
    static int Integer(const nlohmann::json& fields, std::string_view key, int fallback);
    static bool Bool(const nlohmann::json& fields, std::string_view key, bool fallback);
    static std::string String(const nlohmann::json& fields, std::string_view key, std::string fallback = {});
    static engine::Color Color(const nlohmann::json& fields, std::string_view key, engine::Color fallback);
    static engine::Vector2 Vector(const nlohmann::json& fields, std::string_view key,
                                  engine::Vector2 fallback);
    std::shared_ptr<engine::Sprite> Sprite(const nlohmann::json& fields, std::string_view key) const;
    // The sprite "Atlas/Sprite" names; nullptr (a missing one logged) when the sprite source has none.
    std::shared_ptr<engine::Sprite> Sprite(std::string_view name) const;
    // The node a Node field names; nullptr when the field is absent.
    engine::GameObject* NodeField(const nlohmann::json& fields, std::string_view key) const;
    // The component of type T on the node a Node field names; nullptr when the field, node or component is
    // missing.
    template <class T>
    T* ComponentField(const nlohmann::json& fields, std::string_view key) const {
        return At<T>(NodeField(fields, key));
    }
    // The build container's T; nullptr without a container or a binding.
    template <class T>
    std::shared_ptr<T> Injected() const {
        return _services.Container != nullptr ? _services.Container->Get<T>() : nullptr;
    }
    // The nodes an "any" field lists as an array of paths, in order (nullptr for a path with no node).
    std::vector<engine::GameObject*> NodeListField(const nlohmann::json& fields, std::string_view key) const;

    void Defer(std::function<void()> work) { _deferred.push_back(std::move(work)); }
    void RunDeferred();

    // The node whose components are being built, and any node of the document by path (nullptr when none).
    const UiNodeSpec& CurrentNode() const { return *_current; }
    void SetCurrentNode(const UiNodeSpec& node) { _current = &node; }
    const UiNodeSpec* NodeSpec(std::string_view path) const { return FindNode(_rootSpec, path); }

    // The skin's style a component of `type` with these fields takes: the style its "Style" field names,
    // else the skin's default for the type; nullptr without a skin or a style (an unknown name is logged).
    const UiStyle* StyleOf(const nlohmann::json& fields, std::string_view type) const;
    // A sprite the skin names ("Atlas/Sprite"); nullptr when the sprite source has none.
    std::shared_ptr<engine::Sprite> SkinSprite(std::string_view name) const;

private:
    const UiBuildServices& _services;
    engine::GameObject& _root;
    const UiNodeSpec& _rootSpec;
    const UiNodeSpec* _current;
    std::vector<std::function<void()>> _deferred;
};

using UiComponentBuilder =
    std::function<void(engine::GameObject& object, const nlohmann::json& fields, UiBuildContext& context)>;

struct UiComponentDeclaration;

class UiComponentRegistry {
public:
    // A component type declared once (ui/layout/UiDeclaration.h): the registry builds it from its
    // declaration and writes its table entry from it. Throws std::logic_error for a second use of a type.
    template <class T, class Describe>
    void Declare(std::string type, Describe&& describe);
    void Declare(UiComponentDeclaration declaration);
    // A builder that reads its fields itself; its entry stays hand-written in the table.
    void Register(std::string type, UiComponentBuilder builder);
    const UiComponentBuilder* Find(std::string_view type) const;
    std::vector<std::string> Types() const;
    // The declared types' table entries, by type.
    UiSchema Schema() const;
    // The declaration of a declared type; nullptr for a hand-written builder or an unknown type.
    const UiComponentDeclaration* Declaration(std::string_view type) const;

private:
    std::map<std::string, UiComponentBuilder, std::less<>> _builders;
    std::map<std::string, std::shared_ptr<const UiComponentDeclaration>, std::less<>> _declared;
};

// The engine's own UI components, declared: Image, Text, Button, Toggle, ToggleGroup, Slider, ScrollRect,
// Mask, Canvas, CanvasGroup, GraphicRaycaster, RaycastTarget, InputField, the layout groups, LayoutElement,
// ContentSizeFitter and Animator (its "Controller" in the engine's controller form; a curve's property
// UiAlphaProperty fades the node at its path: its CanvasGroup, else its Graphic).
void RegisterBuiltinUiComponents(UiComponentRegistry& registry);

// The fields every selectable takes (Target, Interactable, the state colours and sprites, Style), for game
// components that derive from the engine's selectables. Without state sprites of its own, a selectable
// shows its states with its style's sprites (the skin's default for `type` when it names no style), and
// gives the nodes its style's parts name their sprites.
void ApplySelectableFields(engine::ui::Selectable& selectable, engine::GameObject& object,
                           const nlohmann::json& fields, UiBuildContext& context,
                           std::string_view type = "Button");

// The table's types that have no builder, the builders the table does not list, and the declared types
// whose entry in the table is not their declaration's (a field missing, added or of another kind), for the
// start-up check (all empty in a consistent build). A hand-written builder's fields are not compared.
struct UiRegistryMismatch {
    std::vector<std::string> WithoutBuilder;
    std::vector<std::string> NotInTable;
    std::vector<std::string> NotAsDeclared;
    bool Empty() const { return WithoutBuilder.empty() && NotInTable.empty() && NotAsDeclared.empty(); }
};
UiRegistryMismatch CompareWithSchema(const UiComponentRegistry& registry, const UiSchema& schema);

// Builds the layout under `parent` and returns its root, active as the document says once every
// component is in place (so components wake with their fields set). A type without a builder is
// logged and skipped.
engine::GameObject& BuildUiLayout(const UiLayoutDocument& layout, engine::Transform& parent,
                                  const UiComponentRegistry& registry, const UiBuildServices& services);

// Whether a layout built onto an object its owner made gives that object the root node's rect.
enum class UiRootRect { Apply, Keep };

// Builds the layout onto `root`, an object its owner made (a pool's copy, a canvas that holds other trees
// too): the root node's components on it and the nodes below it under it, after its own children, with
// node paths from `root`. A root of Apply takes the root node's rect and is inactive while it is built; one
// of Keep stays as its owner placed it and active as it was (its components wake as they are added, so a
// layout for a live root gives its root none), its new children inactive until every component is in place.
void BuildUiLayoutOnto(const UiLayoutDocument& layout, engine::GameObject& root,
                       const UiComponentRegistry& registry, const UiBuildServices& services, UiRootRect rect);

}  // namespace skyrend::ui
