#pragma once
// One layout component built alone, headless: a new node given `fields` through the registry's builder for
// `type` (no build services, no other nodes), with its deferred work run. For the ui suite's checks of what a
// declaration does with the fields a layout gives or leaves out.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::test {

inline engine::GameObject& BuildLoneUiComponent(const ui::UiComponentRegistry& registry,
                                                std::string_view type, const nlohmann::json& fields) {
    const ui::UiBuildServices services;
    const ui::UiNodeSpec spec;
    engine::GameObject& node = engine::GameObject::Create(std::string(type));
    ui::UiBuildContext context(services, node, spec);
    if (const ui::UiComponentBuilder* build = registry.Find(type)) (*build)(node, fields, context);
    context.RunDeferred();
    return node;
}

}  // namespace skyrend::test
