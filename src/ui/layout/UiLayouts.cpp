/*
 * Keeps parsed layouts in a map by name and hands them to the builder with the registry and
 * services set up at construction. The shipped-content constructor also wraps the caller's sprite
 * lookup in further lookups, so a sprite request passes through them before it reaches the
 * caller's. Both ways of building go through Find, which reads a layout on first request and
 * remembers failures as empty entries.
 */
#include "ui/layout/UiLayouts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/content/SpriteAtlasReader.h"
#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/text/TextLocalizer.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::ui {

namespace {

// The name becomes part of a resource path, so anything but ASCII letters, digits and underscores
// is refused: "Panel/Ok" fails at its slash.
bool SafeLayoutName(std::string_view name) {
    if (name.empty() || name.size() > MaxUiNodeNameLength) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

engine::TextLocalizer& UiCatalogueLocalizer() {
    static engine::TextLocalizer localizer([](std::string_view key) -> std::optional<std::string> {
        const auto text = Loc::Translate(key);
        // A key without a translation gives nullopt, which stays distinct from an empty text.
        return text ? std::optional<std::string>(*text) : std::nullopt;
    });
    return localizer;
}

UiLayouts::UiLayouts(UiBuildServices services) : _services(std::move(services)) {
    RegisterBuiltinUiComponents(_registry);
    // The caller's lookup is moved into the new one, which replaces it in the same member. The
    // atlas cache sits behind a shared_ptr, so copies of this callable share it.
    _services.Sprites =
        [others = std::move(_services.Sprites),
         loose =
             std::make_shared<std::map<std::string, std::shared_ptr<engine::SpriteAtlas>, std::less<>>>()](
            std::string_view tag, std::string_view name) -> std::shared_ptr<engine::Sprite> {
        if (std::find(LooseAtlases.begin(), LooseAtlases.end(), tag) == LooseAtlases.end())
            return others ? others(tag, name) : nullptr;
        auto found = loose->find(tag);
        // A failed load is stored as null as well, so a missing atlas is looked for once and its
        // sprites then come back null.
        if (found == loose->end())
            found = loose->emplace(std::string(tag), app::ShippedSpriteAtlas(tag)).first;
        return found->second ? found->second->GetSprite(name) : nullptr;
    };
    if (const auto table = engine::Resources::LoadJson(ComponentTable)) {
        try {
            _schema = UiSchema::Parse(*table);
            _schemaRead = true;
        } catch (const UiLayoutError& error) {
            engine::Console::LogError(std::string("UI layouts: ") + error.what());
        }
    } else {
        engine::Console::LogError("UI layouts: no component table at " + std::string(ComponentTable));
    }
    // A caller that brings its own skin keeps it: neither the skin table nor its atlas is read,
    // and "Skin" sprites go on to the caller's lookup.
    if (_services.Skin != nullptr) return;
    if (const auto table = engine::Resources::LoadJson(SkinTable)) {
        try {
            _skin = UiSkin::Parse(*table);
            _services.Skin = &_skin;
        } catch (const UiLayoutError& error) {
            engine::Console::LogError(std::string("UI layouts: ") + error.what());
        }
    } else {
        engine::Console::LogWarning("UI layouts: no skin at " + std::string(SkinTable));
    }
    _skinAtlas = app::ShippedSpriteAtlas(SkinAtlas);
    if (!_skinAtlas) return;
    // This wrapper is the outermost: the skin's tag is answered here, a loose atlas's in the
    // wrapper beneath, and the rest by the caller's lookup, if there is one. It holds its own
    // reference to the atlas.
    _services.Sprites = [atlas = _skinAtlas, others = std::move(_services.Sprites)](
                            std::string_view tag, std::string_view name) -> std::shared_ptr<engine::Sprite> {
        if (tag == SkinAtlas) return atlas->GetSprite(name);
        return others ? others(tag, name) : nullptr;
    };
}

// Reads no shipped tables and leaves the skin and sprite lookup as the caller gave them.
UiLayouts::UiLayouts(UiBuildServices services, UiSchema schema)
    : _services(std::move(services)), _schema(std::move(schema)), _schemaRead(true) {
    RegisterBuiltinUiComponents(_registry);
}

bool UiLayouts::Add(const nlohmann::json& document) {
    if (!_schemaRead) return false;
    try {
        UiLayoutDocument layout = ParseUiLayout(document, _schema);
        // The key is a copy, since the stored layout keeps its own Name.
        std::string name = layout.Name;
        // Also overwrites an entry that Find left empty. Replacing a layout invalidates node
        // pointers taken from the old document.
        _layouts.insert_or_assign(std::move(name), std::move(layout));
        return true;
    } catch (const UiLayoutError& error) {
        engine::Console::LogError(std::string("UI layout refused: ") + error.what());
        return false;
    }
}

const UiLayoutDocument* UiLayouts::Find(std::string_view name) {
    if (const auto known = _layouts.find(name); known != _layouts.end())
        return known->second ? &*known->second : nullptr;
    // The empty entry goes in before any check, so every early return below leaves the name marked
    // as refused and later calls neither read nor log again. Map references survive later
    // insertions, so the result stays valid as other layouts are added.
    auto& entry = _layouts[std::string(name)];
    if (!_schemaRead) return nullptr;
    if (!SafeLayoutName(name)) {
        engine::Console::LogError("UI layouts: refused the layout name \"" + std::string(name) + "\"");
        return nullptr;
    }
    const auto document = engine::Resources::LoadJson(std::string(Folder) + std::string(name));
    if (!document) {
        engine::Console::LogError("UI layouts: no layout " + std::string(name));
        return nullptr;
    }
    try {
        UiLayoutDocument layout = ParseUiLayout(*document, _schema);
        // Keeps the map key equal to the document's Name: Ui/Toast.json holding "Popup" is
        // refused. The throw lands in the catch below and is logged like a parse error.
        if (layout.Name != name)
            throw UiLayoutError(layout.Name + ": the file is Ui/" + std::string(name) + ".json");
        entry = std::move(layout);
    } catch (const UiLayoutError& error) {
        engine::Console::LogError(std::string("UI layout refused: ") + error.what());
        return nullptr;
    }
    return &*entry;
}

engine::GameObject* UiLayouts::Instantiate(std::string_view name, engine::Transform& parent) {
    const UiLayoutDocument* layout = Find(name);
    if (layout == nullptr) return nullptr;
    // Each call builds again from the same cached document.
    return &BuildUiLayout(*layout, parent, _registry, _services);
}

// On false the builder has not run, so root is unchanged.
bool UiLayouts::InstantiateOnto(std::string_view name, engine::GameObject& root, UiRootRect rect) {
    const UiLayoutDocument* layout = Find(name);
    if (layout == nullptr) return false;
    BuildUiLayoutOnto(*layout, root, _registry, _services, rect);
    return true;
}

}  // namespace skyrend::ui
