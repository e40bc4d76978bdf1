/*
 * Turns manifest text into template objects and makes match entities by cloning them. LoadTypes
 * parses each element, has the class registry build the object and hands it to
 * RegisterEntityTemplate, which makes the spawn id equal the index in _entityTable. Lookup by id
 * and CheckIsTemplate both rest on that equality, so templates must not be reordered.
 */
#include "netcode/entities/EntityTable.h"

#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace vireo {

namespace {

const EntityRegistry& NoClasses() {
    static const EntityRegistry empty;
    return empty;
}

}  // namespace

EntityTable::EntityTable() : EntityTable(NoClasses()) {}

EntityTable::EntityTable(const EntityRegistry& classes) : _classes(&classes) {}

void EntityTable::LoadTypes(std::string_view inputManifestData) {
    // Malformed text raises the JSON library's own parse error here; the Argument errors below
    // concern only the shape of valid JSON.
    const nlohmann::json manifest = nlohmann::json::parse(inputManifestData);
    if (!manifest.is_array())
        ThrowError(ErrorKind::Argument, "Entity manifest is not a JSON array of strings");
    for (const nlohmann::json& element : manifest) {
        if (!element.is_string())
            ThrowError(ErrorKind::Argument, "Entity manifest is not a JSON array of strings");
        const nlohmann::json document = nlohmann::json::parse(element.get_ref<const std::string&>());
        RegisterEntityTemplate(AdoptUnpooled(_classes->FromJson(document)));
    }
}

void EntityTable::RegisterEntityTemplate(Pooled<INetworkedEntity> entityTemplate) {
    // Taken before the push, so it is the index the template is about to get: with 3 templates
    // present the new one becomes 3.
    entityTemplate->SetSpawnID(std::uint32_t(_entityTable.size()));
    _entityTable.push_back(std::move(entityTemplate));
}

void EntityTable::ThrowInvalidSpawnID() {
    ThrowError(ErrorKind::ArgumentOutOfRange, "Invalid spawn ID");
}

INetworkedEntity* EntityTable::FindByGUID(std::string_view guid) const {
    for (const auto& entry : _entityTable) {
        if (entry->GUID() == guid) return entry.get();
    }
    return nullptr;
}

INetworkedEntity* EntityTable::FindByName(std::string_view name) const {
    for (const auto& entry : _entityTable) {
        if (entry->Name() == name) return entry.get();
    }
    return nullptr;
}

// A clone carries its template's spawn id too, so the id alone proves nothing and the address is
// compared as well. The range test comes first to keep the index valid.
void EntityTable::CheckIsTemplate(const INetworkedEntity& entityTemplate) const {
    const std::uint32_t spawnID = entityTemplate.SpawnID();
    if (spawnID >= _entityTable.size() || _entityTable[spawnID].get() != &entityTemplate) {
        ThrowError(ErrorKind::InvalidOperation, "Invalid spawn template");
    }
}

Pooled<INetworkedEntity> EntityTable::Instantiate(const INetworkedEntity& entityTemplate) const {
    CheckIsTemplate(entityTemplate);
    return Instantiate(entityTemplate.SpawnID());
}

Pooled<INetworkedEntity> EntityTable::Instantiate(std::uint32_t spawnID) const {
    const INetworkedEntity& entityTemplate = FindBySpawnID(spawnID);
    Pooled<INetworkedEntity> clone = entityTemplate.Clone();
    // Stamped here so that the id does not depend on what Clone copies.
    clone->SetSpawnID(spawnID);
    // Catches an entity class that forgot to override its cloning.
    const INetworkedEntity& made = *clone;
    if (typeid(made) != typeid(entityTemplate)) {
        ThrowError(
            ErrorKind::InvalidOperation,
            "Instantiate function returned different entity type than source template! Source type is " +
                zarvo::NameOf(typeid(entityTemplate)) + ", instantiated type is " +
                zarvo::NameOf(typeid(made)));
    }
    return clone;
}

}  // namespace vireo
