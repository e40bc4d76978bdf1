#pragma once
// A layout component declared once: the fields a layout gives it, the services it is injected with and the
// work that joins it to its screen, in one describe function beside its registration. The same declaration
// builds the component and answers the component table's entry (UiComponentRegistry::Schema), so the table
// the content tool checks layouts against is written from the declarations.
//
//   void Describe(LayoutOf<ShardMeter>& t) {
//       t.Inject(&ShardMeter::DataService);                    // the build container's IDataService
//       t.Field("Duration", &ShardMeter::_tweenDuration);      // number: the member's type gives the kind
//       t.Field("PackCountLayout", &ShardMeter::_packCountLayout);  // GameObject*: a node of the layout
//       t.Field("Button", &ShardMeter::_openButton);           // Button*: that node's Button, once all are
//       built t.Field("Content", &ShardMeter::_content).Required();  // every use must give it
//       t.OnLinked([](ShardMeter& meter, UiBuildContext&) { meter.Refresh(); });
//   }
//   registry.Declare<ShardMeter>("ShardMeter", &Describe);
//
// Member types and their kinds: std::string string, float number, int integer, bool bool, engine::Color
// color, engine::Vector2 vector2, std::shared_ptr<engine::Sprite> sprite, engine::GameObject* / Transform*
// / RectTransform* node (set while building), a pointer to another component node (set once every node has
// its components), and a std::vector of those pointers nodes. Term, Layout, Style and Enum name the kinds a
// member's type cannot tell; Custom reads a field the declaration handles itself. A field the layout leaves
// out keeps the member's value (or the fallback given). Include reuses a base class's declaration; Part adds
// another component to the node, before the declared one, with its own fields, and keeps a pointer to it.
//
// A build adds the parts and the component, injects the services, then applies the build-phase fields the
// layout gives and runs the OnBuild work, in declaration order; the component fields and the OnLinked work
// run, in declaration order too, once every node of the layout has its components.

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayoutDocument.h"

namespace engine {
class Sprite;
class Transform;
namespace ui {
class RectTransform;
class Selectable;
}  // namespace ui
}  // namespace engine

namespace skyrend::ui {

// How a part joins the node: always a component of its own, or the node's own one when it has one.
enum class UiPartUse { Add, ReuseOrAdd };

// When a field's value reaches its component: while the layout's components are made (values, nodes), or
// once every node has its components (references to other components).
enum class UiFieldPhase { Build, Linked };

// One field of a declared component. `Apply` takes the declared component (as void*, of the declaration's
// type) and the layout's value; `Absent` (optional) runs when the layout leaves the field out. An entry
// without a key is work of the declaration's own (OnBuild, OnLinked): it runs in its place, with a null
// value, or with the layout's whole field object for a group's step (WholeFields).
struct UiDeclaredField {
    std::string Key;
    UiFieldSchema Schema;
    UiFieldPhase Phase = UiFieldPhase::Build;
    bool WholeFields = false;
    std::function<void(void* component, const nlohmann::json& value, UiBuildContext& context)> Apply;
    std::function<void(void* component)> Absent;
};

// What a declaration holds; the registry builds from it and writes the table's entry from it.
struct UiComponentDeclaration {
    using Step = std::function<void(void* component, UiBuildContext& context)>;
    // Another component added to the node before the declared one; `Keep` stores it in the declared one.
    struct PartStep {
        std::function<void*(engine::GameObject& node)> Add;
        std::function<void(void* component, void* part)> Keep;
    };

    std::string Type;
    std::function<void*(engine::GameObject& node)> Add;
    std::vector<PartStep> Parts;
    std::vector<Step> Injections;
    // In declaration order: the fields and the work between them.
    std::vector<UiDeclaredField> Fields;

    // The table's entry: every field by key (a key declared twice throws std::logic_error).
    UiComponentSchema Schema() const;
    void Build(engine::GameObject& node, const nlohmann::json& fields, UiBuildContext& context) const;
};

// Value reads the declarations' fields use; each takes a value the layout check has already accepted.
engine::Color UiColorValue(const nlohmann::json& value);
engine::Vector2 UiVectorValue(const nlohmann::json& value);
std::shared_ptr<engine::Sprite> UiSpriteValue(const nlohmann::json& value, const UiBuildContext& context);
engine::GameObject* UiNodeValue(const nlohmann::json& value, const UiBuildContext& context);
engine::Transform* UiTransformValue(const nlohmann::json& value, const UiBuildContext& context);
engine::ui::RectTransform* UiRectValue(const nlohmann::json& value, const UiBuildContext& context);
std::vector<engine::GameObject*> UiNodeListValue(const nlohmann::json& value, const UiBuildContext& context);

// How a member of type M reads its field: its kind, its phase and the read.
template <class M>
struct UiFieldReader;

template <>
struct UiFieldReader<std::string> {
    static constexpr UiFieldKind Kind = UiFieldKind::String;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static std::string Read(const nlohmann::json& value, const UiBuildContext&) {
        return value.get<std::string>();
    }
};
template <>
struct UiFieldReader<float> {
    static constexpr UiFieldKind Kind = UiFieldKind::Number;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static float Read(const nlohmann::json& value, const UiBuildContext&) { return value.get<float>(); }
};
template <>
struct UiFieldReader<int> {
    static constexpr UiFieldKind Kind = UiFieldKind::Integer;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static int Read(const nlohmann::json& value, const UiBuildContext&) { return value.get<int>(); }
};
template <>
struct UiFieldReader<bool> {
    static constexpr UiFieldKind Kind = UiFieldKind::Bool;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static bool Read(const nlohmann::json& value, const UiBuildContext&) { return value.get<bool>(); }
};
template <>
struct UiFieldReader<engine::Color> {
    static constexpr UiFieldKind Kind = UiFieldKind::Color;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static engine::Color Read(const nlohmann::json& value, const UiBuildContext&) {
        return UiColorValue(value);
    }
};
template <>
struct UiFieldReader<engine::Vector2> {
    static constexpr UiFieldKind Kind = UiFieldKind::Vector2;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static engine::Vector2 Read(const nlohmann::json& value, const UiBuildContext&) {
        return UiVectorValue(value);
    }
};
template <>
struct UiFieldReader<std::shared_ptr<engine::Sprite>> {
    static constexpr UiFieldKind Kind = UiFieldKind::Sprite;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static std::shared_ptr<engine::Sprite> Read(const nlohmann::json& value, const UiBuildContext& context) {
        return UiSpriteValue(value, context);
    }
};
template <>
struct UiFieldReader<engine::GameObject*> {
    static constexpr UiFieldKind Kind = UiFieldKind::Node;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static engine::GameObject* Read(const nlohmann::json& value, const UiBuildContext& context) {
        return UiNodeValue(value, context);
    }
};
template <>
struct UiFieldReader<engine::Transform*> {
    static constexpr UiFieldKind Kind = UiFieldKind::Node;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static engine::Transform* Read(const nlohmann::json& value, const UiBuildContext& context) {
        return UiTransformValue(value, context);
    }
};
// A node's rect transform is made with the node, so it is read while building.
template <>
struct UiFieldReader<engine::ui::RectTransform*> {
    static constexpr UiFieldKind Kind = UiFieldKind::Node;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Build;
    static engine::ui::RectTransform* Read(const nlohmann::json& value, const UiBuildContext& context) {
        return UiRectValue(value, context);
    }
};
template <class C>
requires std::derived_from<C, engine::Component>
struct UiFieldReader<C*> {
    static constexpr UiFieldKind Kind = UiFieldKind::Node;
    static constexpr UiFieldPhase Phase = UiFieldPhase::Linked;
    static C* Read(const nlohmann::json& value, const UiBuildContext& context) {
        engine::GameObject* node = UiNodeValue(value, context);
        return node != nullptr ? node->GetComponent<std::remove_const_t<C>>() : nullptr;
    }
};
// A list of nodes in the layout's order (nullptr for a node without the component).
template <class P>
struct UiFieldReader<std::vector<P>> {
    static constexpr UiFieldKind Kind = UiFieldKind::Nodes;
    static constexpr UiFieldPhase Phase = UiFieldReader<P>::Phase;
    static std::vector<P> Read(const nlohmann::json& value, const UiBuildContext& context) {
        std::vector<P> read;
        for (const nlohmann::json& path : value) read.push_back(UiFieldReader<P>::Read(path, context));
        return read;
    }
};

template <class M>
concept UiReadableMember = requires {
    UiFieldReader<M>::Kind;
};

template <class T>
class LayoutOf {
public:
    // The declared component's view of `root`, the object the declaration builds.
    using Locate = std::function<T*(void* root)>;

    LayoutOf(UiComponentDeclaration& declaration, Locate locate)
        : _declaration(declaration), _locate(std::move(locate)) {}

    // A field whose kind the member's type gives; `fallback` (when given) is set when the layout leaves it
    // out.
    template <UiReadableMember M, class C>
    requires std::derived_from<T, C> LayoutOf& Field(std::string key, M C::*member) {
        using Reader = UiFieldReader<M>;
        return Add(std::move(key), UiFieldSchema{Reader::Kind, {}, false}, Reader::Phase,
                   [member](T& component, const nlohmann::json& value, UiBuildContext& context) {
                       component.*member = Reader::Read(value, context);
                   });
    }
    template <UiReadableMember M, class C, class F>
    requires std::derived_from<T, C> && std::convertible_to<F, M> LayoutOf& Field(std::string key,
                                                                                  M C::*member, F fallback) {
        Field(std::move(key), member);
        _declaration.Fields.back().Absent = [locate = _locate, member, value = M(std::move(fallback))](
                                                void* root) { locate(root)->*member = value; };
        return *this;
    }
    // A localisation key, another layout's name or a skin style, read into a string.
    template <class C>
    requires std::derived_from<T, C> LayoutOf& Term(std::string key, std::string C::*member) {
        return Named(std::move(key), UiFieldKind::Term, member);
    }
    template <class C>
    requires std::derived_from<T, C> LayoutOf& Layout(std::string key, std::string C::*member) {
        return Named(std::move(key), UiFieldKind::Layout, member);
    }
    template <class C>
    requires std::derived_from<T, C> LayoutOf& Style(std::string key, std::string C::*member) {
        return Named(std::move(key), UiFieldKind::Style, member);
    }
    // One of the named choices, in the table's order.
    template <class E, class C>
    requires std::derived_from<T, C> LayoutOf& Enum(std::string key, E C::*member,
                                                    std::vector<std::pair<std::string, E>> choices) {
        UiFieldSchema schema{UiFieldKind::Enum, {}, false};
        for (const auto& choice : choices) schema.Choices.push_back(choice.first);
        return Add(std::move(key), std::move(schema), UiFieldPhase::Build,
                   [member, choices = std::move(choices)](T& component, const nlohmann::json& value,
                                                          UiBuildContext&) {
                       for (const auto& [name, choice] : choices)
                           if (value == name) component.*member = choice;
                   });
    }
    // A field the declaration reads itself: `kind` as the component table spells it ("node", "enum:A|B",
    // "string"...), `apply` runs with the layout's value while building, or once all components are built.
    template <class F>
    LayoutOf& Custom(std::string key, std::string_view kind, F apply) {
        return Add(std::move(key), ParseUiFieldKind(kind), UiFieldPhase::Build, std::move(apply));
    }
    template <class F>
    LayoutOf& CustomLinked(std::string key, std::string_view kind, F apply) {
        return Add(std::move(key), ParseUiFieldKind(kind), UiFieldPhase::Linked, std::move(apply));
    }
    // Fields one step reads together (the engine selectables' states and skin): each key with its kind as
    // the table spells it, and `apply(component, fields, context)` with the layout's whole field object, in
    // its place among the build's steps.
    template <class F>
    LayoutOf& Group(std::vector<std::pair<std::string, std::string>> keys, F apply) {
        for (auto& [key, kind] : keys)
            _declaration.Fields.push_back({std::move(key),
                                           ParseUiFieldKind(kind),
                                           UiFieldPhase::Build,
                                           false,
                                           [](void*, const nlohmann::json&, UiBuildContext&) {},
                                           {}});
        _declaration.Fields.push_back(
            {{},
             {},
             UiFieldPhase::Build,
             true,
             [locate = _locate, apply = std::move(apply)](void* root, const nlohmann::json& fields,
                                                          UiBuildContext& context) {
                 apply(*locate(root), fields, context);
             },
             {}});
        return *this;
    }
    // Marks the field declared last as one every use must give.
    LayoutOf& Required() {
        _declaration.Fields.back().Schema.Required = true;
        return *this;
    }

    // The build container's S; left empty without a container or a binding. A member of a const S takes
    // the binding of S (the container holds its objects by their mutable type).
    template <class S, class C>
    requires std::derived_from<T, C> LayoutOf& Inject(std::shared_ptr<S> C::*member) {
        _declaration.Injections.push_back([locate = _locate, member](void* root, UiBuildContext& context) {
            locate(root)->*member = context.Injected<std::remove_const_t<S>>();
        });
        return *this;
    }

    // Work that joins the component to its screen: once its fields are set, or once every node has its
    // components.
    LayoutOf& OnBuild(std::function<void(T&, UiBuildContext&)> work) {
        return Work(UiFieldPhase::Build, std::move(work));
    }
    LayoutOf& OnLinked(std::function<void(T&, UiBuildContext&)> work) {
        return Work(UiFieldPhase::Linked, std::move(work));
    }

    // A base class's declaration, for its fields on this component.
    template <class B>
    requires std::derived_from<T, B> LayoutOf& Include(void (*describe)(LayoutOf<B>&)) {
        return Include<B>(std::function<void(LayoutOf<B>&)>(describe));
    }
    template <class B>
    requires std::derived_from<T, B> LayoutOf& Include(const std::function<void(LayoutOf<B>&)>& describe) {
        LayoutOf<B> base(_declaration, [locate = _locate](void* root) -> B* { return locate(root); });
        describe(base);
        return *this;
    }
    // Another component of the node, added before this one (or the node's own, for ReuseOrAdd) and kept in
    // `member`; its fields are this component's (described by `describe`, when given).
    template <class P, class C>
    requires std::derived_from<T, C> LayoutOf& Part(
        P* C::*member, std::type_identity_t<void (*)(LayoutOf<P>&)> describe = nullptr,
        UiPartUse use = UiPartUse::Add) {
        _declaration.Parts.push_back({[use](engine::GameObject& node) -> void* {
                                          if (use == UiPartUse::ReuseOrAdd)
                                              if (P* own = node.GetComponent<P>()) return own;
                                          return &node.AddComponent<P>();
                                      },
                                      [locate = _locate, member](void* root, void* part) {
                                          locate(root)->*member = static_cast<P*>(part);
                                      }});
        if (describe != nullptr) {
            LayoutOf<P> part(_declaration,
                             [locate = _locate, member](void* root) -> P* { return locate(root)->*member; });
            describe(part);
        }
        return *this;
    }

private:
    template <class F>
    LayoutOf& Add(std::string key, UiFieldSchema schema, UiFieldPhase phase, F apply) {
        _declaration.Fields.push_back({std::move(key),
                                       std::move(schema),
                                       phase,
                                       false,
                                       [locate = _locate, apply = std::move(apply)](
                                           void* root, const nlohmann::json& value, UiBuildContext& context) {
                                           apply(*locate(root), value, context);
                                       },
                                       {}});
        return *this;
    }
    template <class C>
    LayoutOf& Named(std::string key, UiFieldKind kind, std::string C::*member) {
        return Add(std::move(key), UiFieldSchema{kind, {}, false}, UiFieldPhase::Build,
                   [member](T& component, const nlohmann::json& value, UiBuildContext&) {
                       component.*member = value.get<std::string>();
                   });
    }
    LayoutOf& Work(UiFieldPhase phase, std::function<void(T&, UiBuildContext&)> work) {
        _declaration.Fields.push_back({{},
                                       {},
                                       phase,
                                       false,
                                       [locate = _locate, work = std::move(work)](
                                           void* root, const nlohmann::json&, UiBuildContext& context) {
                                           work(*locate(root), context);
                                       },
                                       {}});
        return *this;
    }

    UiComponentDeclaration& _declaration;
    Locate _locate;
};

// The fields every engine selectable takes (Target, Interactable, the state colours and sprites, Style),
// applied by ApplySelectableFields with the skin's style for `type` (UiLayoutBuilder.h); for components that
// derive from an engine selectable: t.Include(SelectableFields()).
std::function<void(LayoutOf<engine::ui::Selectable>&)> SelectableFields(std::string type = "Button");

template <class T, class Describe>
void UiComponentRegistry::Declare(std::string type, Describe&& describe) {
    UiComponentDeclaration declaration;
    declaration.Type = std::move(type);
    declaration.Add = [](engine::GameObject& node) -> void* { return &node.AddComponent<T>(); };
    LayoutOf<T> layout(declaration, [](void* root) { return static_cast<T*>(root); });
    describe(layout);
    Declare(std::move(declaration));
}

}  // namespace skyrend::ui
