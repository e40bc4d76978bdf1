#pragma once
// The game's screen layouts by name: the component table and each layout are read once from the
// shipped content ("Ui/Components", "Ui/<Name>"), checked, and built on request through the registry
// (the engine's components and whatever the game registers). A missing or refused layout is logged once
// and builds nothing, so a screen without its layout stays where it is instead of failing.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayoutDocument.h"
#include "ui/layout/UiSkin.h"

namespace engine {
class SpriteAtlas;
class TextLocalizer;
}  // namespace engine

namespace skyrend::ui {

// The labels' localizer over the term catalogue (Loc). Labels end their subscriptions when they are
// destroyed, which may be after the layouts that built them: it lives for the process.
engine::TextLocalizer& UiCatalogueLocalizer();

class UiLayouts {
public:
    static constexpr std::string_view Folder = "Ui/";
    static constexpr std::string_view ComponentTable = "Ui/Components";
    // The skin's table and its atlas, shipped beside the layouts ("Ui/Skin.atlas").
    static constexpr std::string_view SkinTable = "Ui/Skin";
    static constexpr std::string_view SkinAtlas = "Skin";
    // The other atlases shipped beside the layouts, read when a layout first names one of their sprites.
    static constexpr std::array<std::string_view, 1> LooseAtlases{"MenuBackdrop"};

    // Reads the component table; a missing or bad one is logged and every layout is then refused. Reads
    // the skin and its atlas too (sprites "Skin/<name>"); without them layouts build unskinned (logged).
    explicit UiLayouts(UiBuildServices services);
    // The services point at the skin held here.
    UiLayouts(const UiLayouts&) = delete;
    UiLayouts& operator=(const UiLayouts&) = delete;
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
    // Builds the layout onto `root` (BuildUiLayoutOnto); false when it cannot be read.
    bool InstantiateOnto(std::string_view name, engine::GameObject& root, UiRootRect rect);

    UiRegistryMismatch CheckRegistry() const { return CompareWithSchema(_registry, _schema); }

private:
    UiBuildServices _services;
    UiSchema _schema;
    bool _schemaRead = false;
    UiSkin _skin;
    std::shared_ptr<engine::SpriteAtlas> _skinAtlas;
    UiComponentRegistry _registry;
    // nullopt: read and refused (not read again).
    std::map<std::string, std::optional<UiLayoutDocument>, std::less<>> _layouts;
};

}  // namespace skyrend::ui
