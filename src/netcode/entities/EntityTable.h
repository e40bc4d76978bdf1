#pragma once
// The catalogue of entity templates of a match, loaded from the entity manifest. A template's position is its
// spawn id; both ends rebuild entities by cloning the template with the id a snapshot names, so client and
// server must load the same manifest in the same order. Filled once, then only read (safe from many threads).
//
// The manifest is a JSON array of strings, each a JSON document of one entity object whose "$type" names its
// class. Classes come only from the closed registry given at construction: a manifest can never name a class
// that the program did not register.

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/util/Reflection.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

using EntityRegistry = zarvo::PolymorphicRegistry<INetworkedEntity>;

class EntityTable {
public:
    // No entity classes: only an empty manifest loads.
    EntityTable();
    // `classes` must outlive the table.
    explicit EntityTable(const EntityRegistry& classes);

    // Appends every template of the manifest. Bad JSON, a non-string element or an unregistered "$type" raise
    // an error; templates registered before the failing element stay.
    void LoadTypes(std::string_view inputManifestData);
    void RegisterEntityTemplate(Pooled<INetworkedEntity> entityTemplate);

    std::size_t Count() const noexcept { return _entityTable.size(); }
    INetworkedEntity& FindBySpawnID(std::uint32_t spawnID) const {
        if (spawnID >= _entityTable.size()) [[unlikely]]
            ThrowInvalidSpawnID();
        return *_entityTable[spawnID];
    }
    INetworkedEntity* FindByGUID(std::string_view guid) const;
    INetworkedEntity* FindByName(std::string_view name) const;
    template <class T>
    T* FindByGUID(std::string_view guid) const {
        return Typed<T>(FindByGUID(guid));
    }
    template <class T>
    T* FindByName(std::string_view name) const {
        return Typed<T>(FindByName(name));
    }

    // `entityTemplate` must be the very object registered under its spawn id.
    Pooled<INetworkedEntity> Instantiate(const INetworkedEntity& entityTemplate) const;
    Pooled<INetworkedEntity> Instantiate(std::uint32_t spawnID) const;
    template <class T>
    Pooled<T> Instantiate(const INetworkedEntity& entityTemplate) const {
        if (!IsAssignable<T>(entityTemplate)) ThrowError(ErrorKind::InvalidOperation, CannotInstantiateText);
        CheckIsTemplate(entityTemplate);
        return CloneAs<T>(entityTemplate);
    }
    // Skips the same-class check of the untyped form.
    template <class T>
    Pooled<T> Instantiate(std::uint32_t spawnID) const {
        const INetworkedEntity& entityTemplate = FindBySpawnID(spawnID);
        if (!IsAssignable<T>(entityTemplate)) ThrowError(ErrorKind::InvalidOperation, CannotInstantiateText);
        return CloneAs<T>(entityTemplate);
    }

    template <class T>
    static bool IsAssignable(const INetworkedEntity& source) noexcept {
        return dynamic_cast<const T*>(&source) != nullptr;
    }

private:
    static constexpr const char* CannotInstantiateText = "Cannot instantiate source type as destination type";

    void CheckIsTemplate(const INetworkedEntity& entityTemplate) const;
    [[noreturn]] static void ThrowInvalidSpawnID();

    template <class T>
    static T* Typed(INetworkedEntity* found) {
        if (found == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) ThrowError(ErrorKind::InvalidCast, InvalidCastText);
        return typed;
    }

    template <class T>
    static Pooled<T> CloneAs(const INetworkedEntity& entityTemplate) {
        Pooled<INetworkedEntity> clone = entityTemplate.Clone();
        clone->SetSpawnID(entityTemplate.SpawnID());
        Pooled<T> typed = PooledCast<T>(std::move(clone));
        if (!typed) ThrowError(ErrorKind::InvalidCast, InvalidCastText);
        return typed;
    }

    const EntityRegistry* _classes;
    std::vector<Pooled<INetworkedEntity>> _entityTable;
};

}  // namespace vireo
