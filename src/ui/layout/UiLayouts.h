#pragma once
// The game's screen layouts by name: the component table and each layout are read once from the
// shipped content ("Ui/Components", "Ui/<Name>"), checked, and built on request through the registry
// (the engine's components and whatever the game registers). A missing or refused layout is logged once
// and builds nothing, so a screen without its layout stays where it is instead of failing.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayoutDocument.h"

namespace skyrend::ui {

class UiLayouts {
public:
    static constexpr std::string_view Folder = "Ui/";
    static constexpr std::string_view ComponentTable = "Ui/Components";

    // Reads the component table; a missing or bad one is logged and every layout is then refused.
    explicit UiLayouts(UiBuildServices services);
    // For tests and tools: a table and layouts given as documents instead of the shipped files.
    UiLayouts(UiBuildServices services, UiSchema schema);

    UiComponentRegistry& Registry() { return _registry; }
    const UiSchema& Schema() const { return _schema; }
    UiBuildServices& Services() { return _services; }

    // Adds or replaces a layout from a document (checked as a shipped one is); false and logged when refused.
    bool Add(const nlohmann::json& document);
    // The checked layout, read on first use; nullptr when it is missing or refused.
    const UiLayoutDocument* Find(std::string_view name);
    // Builds the layout under `parent`; nullptr when it cannot be read.
    engine::GameObject* Instantiate(std::string_view name, engine::Transform& parent);

    UiRegistryMismatch CheckRegistry() const { return CompareWithSchema(_registry, _schema); }

private:
    UiBuildServices _services;
    UiSchema _schema;
    bool _schemaRead = false;
    UiComponentRegistry _registry;
    // nullopt: read and refused (not read again).
    std::map<std::string, std::optional<UiLayoutDocument>, std::less<>> _layouts;
};

}  // namespace skyrend::ui
