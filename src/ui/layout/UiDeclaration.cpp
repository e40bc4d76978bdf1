/*
 * Turns a component declaration into live components and into its schema entry. Registering one
 * checks its keys, then stores a builder that calls Build for a node. Build adds the parts and the
 * component, wires them together, runs the build-phase entries and defers the linked ones through
 * the context. Both phases walk the same Fields list, so its order decides which work sees which
 * values. The value readers below turn layout JSON into engine types and look up nodes through the
 * context.
 */
#include "ui/layout/UiDeclaration.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::ui {

using nlohmann::json;

UiComponentSchema UiComponentDeclaration::Schema() const {
    UiComponentSchema schema{Type, {}};
    for (const UiDeclaredField& field : Fields) {
        if (field.Key.empty()) continue;
        // Included bases and parts append to this same list, so a part's key that matches one of
        // the component's own also fails here.
        if (!schema.Fields.emplace(field.Key, field.Schema).second)
            throw std::logic_error("UI component \"" + Type + "\" declares its field " + field.Key +
                                   " twice");
    }
    return schema;
}

namespace {

// Runs the phase's entries in declaration order: work always, a field when the layout gives it (else its
// fallback, once, in the build phase).
void RunPhase(const std::vector<UiDeclaredField>& entries, UiFieldPhase phase, void* component,
              const json& fields, UiBuildContext& context) {
    static const json none;
    for (const UiDeclaredField& entry : entries) {
        if (entry.Key.empty()) {
            // A group's keys have entries of their own that do nothing; its one keyless entry then
            // reads them all from the whole object.
            if (entry.Phase == phase) entry.Apply(component, entry.WholeFields ? fields : none, context);
            continue;
        }
        const auto value = fields.find(entry.Key);
        if (value == fields.end()) {
            // The entry's own phase is not tested, so a linked field left out gets its fallback
            // during the build pass, before any linked work runs.
            if (phase == UiFieldPhase::Build && entry.Absent) entry.Absent(component);
        } else if (entry.Phase == phase) {
            entry.Apply(component, *value, context);
        }
    }
}

}  // namespace

void UiComponentDeclaration::Build(engine::GameObject& node, const json& fields,
                                   UiBuildContext& context) const {
    std::vector<void*> parts;
    parts.reserve(Parts.size());
    for (const PartStep& part : Parts) parts.push_back(part.Add(node));
    void* component = Add(node);
    // Must come before the field pass: a part's fields reach the part through the member pointer
    // that Keep sets here.
    for (std::size_t i = 0; i < Parts.size(); ++i) Parts[i].Keep(component, parts[i]);
    for (const Step& inject : Injections) inject(component, context);
    RunPhase(Fields, UiFieldPhase::Build, component, fields, context);
    // A linked field the layout omits needs no second pass, but keyless linked work does. With
    // only a linked "Button" declared, {"Button": "a"} defers and {} returns early.
    const bool linked = std::ranges::any_of(Fields, [&fields](const UiDeclaredField& entry) {
        return entry.Phase == UiFieldPhase::Linked && (entry.Key.empty() || fields.contains(entry.Key));
    });
    if (!linked) return;
    // The registry keeps its declarations for as long as it builds, and a build runs its deferred work
    // before it returns.
    context.Defer([this, component, fields, &context] {
        RunPhase(Fields, UiFieldPhase::Linked, component, fields, context);
    });
}

engine::Color UiColorValue(const json& value) {
    const auto channels = ParseUiColor(value.get<std::string>());
    // Text that does not parse as a colour gives a default Color instead of an error.
    return channels ? engine::Color{(*channels)[0], (*channels)[1], (*channels)[2], (*channels)[3]}
                    : engine::Color{};
}

engine::Vector2 UiVectorValue(const json& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

std::shared_ptr<engine::Sprite> UiSpriteValue(const json& value, const UiBuildContext& context) {
    return context.Sprite(value.get<std::string>());
}

engine::GameObject* UiNodeValue(const json& value, const UiBuildContext& context) {
    return context.Node(value.get<std::string>());
}

engine::Transform* UiTransformValue(const json& value, const UiBuildContext& context) {
    engine::GameObject* node = UiNodeValue(value, context);
    return node != nullptr ? &node->GetTransform() : nullptr;
}

engine::ui::RectTransform* UiRectValue(const json& value, const UiBuildContext& context) {
    engine::GameObject* node = UiNodeValue(value, context);
    return node != nullptr ? &engine::ui::EnsureRectTransform(*node) : nullptr;
}

std::vector<engine::GameObject*> UiNodeListValue(const json& value, const UiBuildContext& context) {
    // A null node keeps its slot, so indices still match the layout's list.
    return UiFieldReader<std::vector<engine::GameObject*>>::Read(value, context);
}

void UiComponentRegistry::Declare(UiComponentDeclaration declaration) {
    auto declared = std::make_shared<const UiComponentDeclaration>(std::move(declaration));
    // Running this before Register means a throw leaves the registry without the type.
    declared->Schema();  // a key declared twice is a programming error: throws here, at registration
    // The builder shares ownership of the declaration, which keeps the pointer captured by Build's
    // deferred work valid while the builder exists.
    Register(declared->Type, [declared](engine::GameObject& node, const json& fields,
                                        UiBuildContext& context) { declared->Build(node, fields, context); });
    _declared.emplace(declared->Type, std::move(declared));
}

const UiComponentDeclaration* UiComponentRegistry::Declaration(std::string_view type) const {
    const auto found = _declared.find(type);
    // The registry keeps ownership; callers get a borrowed pointer, or null for an undeclared
    // type.
    return found == _declared.end() ? nullptr : found->second.get();
}

UiSchema UiComponentRegistry::Schema() const {
    UiSchema schema;
    for (const auto& [type, declaration] : _declared) schema.Add(declaration->Schema());
    return schema;
}

}  // namespace skyrend::ui
