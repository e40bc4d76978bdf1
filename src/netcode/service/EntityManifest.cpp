/*
 * Turns a JSON array into entity assets and keeps each asset's entity instance and its serialized
 * text in step. Loading copies the fields and then builds the instance from SerializedInfo.
 * Changes travel the other way: they mark the asset dirty, and OnBeforeSerialize writes the
 * instance back to text. ToJson only copies the fields, so a pending change has to pass through
 * OnBeforeSerialize first.
 */
#include "netcode/service/EntityManifest.h"

#include <stdexcept>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace vireo {

// The registry is kept as a plain pointer and must outlive the asset.
EntityAsset::EntityAsset(const EntityRegistry& classes, std::shared_ptr<zarvo::IZarvoLog> logger,
                         std::string name)
    : Name(std::move(name)), _classes(&classes), _logger(std::move(logger)) {}

const engine::Prefab* EntityAsset::Facade() const {
    return FacadePath.empty() ? nullptr : engine::Resources::LoadPrefab(FacadePath);
}

// An unknown name throws before anything changes. Choosing the current type keeps the instance
// with its values; another type replaces it with a newly created one. SerializedInfo keeps the old
// text until the next OnBeforeSerialize.
void EntityAsset::ChangeType(std::string_view typeName) {
    const EntityRegistry::Entry* entry = _classes->Find(typeName);
    if (entry == nullptr)
        throw std::invalid_argument("Not a networked entity type: " + std::string(typeName));
    if (_entityInstance) {
        const INetworkedEntity& current = *_entityInstance;
        if (typeid(current) == entry->Info->Id) return;
    }
    _entityInstance = entry->Create();
    TypeName = entry->Info->Name;
    _isDirty = true;
}

void EntityAsset::UpdateSerialize() {
    _isDirty = true;
    OnBeforeSerialize();
}

void EntityAsset::OnBeforeSerialize() {
    if (!_isDirty) return;
    if (_entityInstance) {
        _entityInstance->SetName(Name);
        _entityInstance->SetGUID(EntityGUID);
    } else {
        if (_logger) _logger->LogWarning(std::string(SerializeFailedText) + "{0}", Name);
        TypeName.clear();
    }
    try {
        if (_entityInstance) {
            nlohmann::json written = _classes->ToJson(*_entityInstance);
            const std::string typeName = written["$type"].get<std::string>();
            TypeName = typeName;
            // Members equal to a fresh object's are left out, so defaults changed in code reach old assets.
            const nlohmann::json defaults = _classes->ToJson(*_classes->Create(typeName));
            // With defaults Speed 5 and Hp 10, an entity with Speed 5 and Hp 20 stores only
            // "$type" and Hp. The loop walks the defaults, so erasing from the written object
            // cannot invalidate the iterator.
            for (auto it = defaults.begin(); it != defaults.end(); ++it) {
                if (it.key() != "$type" && written.contains(it.key()) && written[it.key()] == it.value())
                    written.erase(it.key());
            }
            SerializedInfo = written.dump();
        } else {
            SerializedInfo = "null";
        }
    } catch (const std::exception& e) {
        // SerializedInfo is assigned last, so a failure leaves the previous text in place. The
        // dirty flag is cleared even then, and another attempt needs a new change.
        if (_logger) _logger->LogWarning(std::string(SerializeFailedText) + "{0}", std::string(e.what()));
    }
    _isDirty = false;
}

// Text that cannot be parsed or built leaves the asset without an instance, with nothing logged
// and SerializedInfo untouched.
void EntityAsset::OnAfterDeserialize() {
    _entityInstance.reset();
    try {
        const nlohmann::json document = nlohmann::json::parse(SerializedInfo);
        if (document.is_null()) return;
        _entityInstance = _classes->FromJson(document);
    } catch (const std::exception&) {
        _entityInstance.reset();
    }
}

std::shared_ptr<EntityAsset> EntityAsset::FromJson(const nlohmann::json& j, const EntityRegistry& classes,
                                                   std::shared_ptr<zarvo::IZarvoLog> logger) {
    if (!j.is_object()) throw std::invalid_argument("An entity asset is not a JSON object");
    // Absent keys fall back to defaults, but a key holding a non-string value throws.
    auto asset = std::make_shared<EntityAsset>(classes, std::move(logger), j.value("Name", std::string()));
    asset->TypeName = j.value("TypeName", std::string());
    asset->FacadePath = j.value("Facade", std::string());
    asset->SerializedInfo = j.value("SerializedInfo", std::string("null"));
    asset->EntityGUID = j.value("EntityGUID", std::string());
    asset->OnAfterDeserialize();
    return asset;
}

nlohmann::json EntityAsset::ToJson() const {
    return nlohmann::json{{"Name", Name},
                          {"TypeName", TypeName},
                          {"Facade", FacadePath},
                          {"SerializedInfo", SerializedInfo},
                          {"EntityGUID", EntityGUID}};
}

std::shared_ptr<EntityManifest> EntityManifest::FromJson(const nlohmann::json& j,
                                                         const EntityRegistry& classes,
                                                         std::shared_ptr<zarvo::IZarvoLog> logger) {
    if (!j.is_array()) throw std::invalid_argument("The entity manifest asset is not a JSON array");
    auto manifest = std::make_shared<EntityManifest>();
    for (std::size_t i = 0; i < j.size(); ++i) {
        // One entry that is not an object fails the whole manifest; the reported index counts from
        // 0.
        if (!j[i].is_object())
            throw std::invalid_argument("Entity manifest asset entry " + std::to_string(i) +
                                        " is not an object");
        manifest->Entities.push_back(EntityAsset::FromJson(j[i], classes, logger));
    }
    return manifest;
}

}  // namespace vireo
