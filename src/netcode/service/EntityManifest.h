#pragma once
// The engine-side description of the networked entities: entry i of the manifest belongs to spawn id i
// and must describe the same entity class as entry i of the entity manifest text, because the client
// makes entities by spawn id from the text and the netcode service looks up their view-object templates
// here by the same id.
//
// An EntityAsset holds the view-object template (a prefab registered under `FacadePath`, or none for an
// entity without a view) and the template entity, saved as JSON ("$type" plus the members that differ
// from the class's defaults). Classes come only from the closed registry the asset is given.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Prefab.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/entities/EntityTable.h"

namespace vireo {

class EntityAsset {
public:
    static constexpr const char* SerializeFailedText = "Failed to serialize entity: ";

    // `classes` must outlive the asset; `logger` may be null.
    EntityAsset(const EntityRegistry& classes, std::shared_ptr<zarvo::IZarvoLog> logger,
                std::string name = {});

    std::string Name;
    std::string TypeName;
    // Resource path of the view-object template; empty for an entity without a view.
    std::string FacadePath;
    // The template entity as JSON; "null" without one.
    std::string SerializedInfo = "null";
    std::string EntityGUID;

    // The registered template, or none (no path, or nothing registered under it).
    const engine::Prefab* Facade() const;
    INetworkedEntity* EntityInstance() const { return _entityInstance.get(); }
    bool IsDirty() const { return _isDirty; }

    // Keeps the template when it already has this class; otherwise makes a new one (std::invalid_argument
    // for a class the registry does not know) and marks the asset dirty.
    void ChangeType(std::string_view typeName);
    void MarkDirty() { _isDirty = true; }
    // Marks dirty and saves at once.
    void UpdateSerialize();
    // Writes the template into TypeName and SerializedInfo when dirty (warnings on failure).
    void OnBeforeSerialize();
    // Rebuilds the template from SerializedInfo; any failure leaves it empty, silently.
    void OnAfterDeserialize();

    // Members "Name", "TypeName", "Facade", "SerializedInfo", "EntityGUID"; runs the after-load step.
    static std::shared_ptr<EntityAsset> FromJson(const nlohmann::json& j, const EntityRegistry& classes,
                                                 std::shared_ptr<zarvo::IZarvoLog> logger);
    nlohmann::json ToJson() const;

private:
    const EntityRegistry* _classes;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::unique_ptr<INetworkedEntity> _entityInstance;
    bool _isDirty = false;
};

class EntityManifest {
public:
    std::vector<std::shared_ptr<EntityAsset>> Entities;

    // A JSON array of entity assets; std::invalid_argument (naming the entry) for anything else.
    static std::shared_ptr<EntityManifest> FromJson(const nlohmann::json& j, const EntityRegistry& classes,
                                                    std::shared_ptr<zarvo::IZarvoLog> logger);
};

}  // namespace vireo
