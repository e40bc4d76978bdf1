#pragma once
// The usual entity base: pairs an entity class T (the class itself) with its network-state class U. Clones
// come from T's pool and states from U's pool; subclasses extend CloneEntity to copy their template data and
// fill or apply states in GetEntityState / SetEntityState.

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "netcode/entities/GameEntity.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

template <class T, class U>
class GameEntityOf : public GameEntity {
public:
    Pooled<INetworkedEntity> Clone() const override { return CloneEntity(); }
    void ReservePooled(std::size_t entities, std::size_t states) const override {
        ObjectPool<T>::Reserve(entities);
        ObjectPool<U>::Reserve(states);
        // Each idle entity, taken and given back in turn, gets room for the name its clone copies.
        std::vector<Pooled<T>> idle(ObjectPool<T>::IdleCount());
        for (Pooled<T>& entity : idle) {
            entity = ObjectPool<T>::Get();
            entity->ReserveName(Name().size());
        }
    }
    Pooled<ISerializable> GetState(const IServerClient* client, bool isInitialState) override {
        return GetEntityState(client, isInitialState);
    }
    Pooled<ISerializable> CreateState() const override { return ObjectPool<U>::Get(); }
    Pooled<ISerializable> ReuseOrCreateState(Pooled<ISerializable>& reusable) const override {
        const ISerializable* held = reusable.get();
        if (held != nullptr && typeid(*held) == typeid(U)) return std::move(reusable);
        return CreateState();
    }
    void SetState(const ISerializable& state, double timestamp) override {
        // A state is nearly always of exactly U: compared by type first, which spares the cast's search.
        const U* typed =
            typeid(state) == typeid(U) ? static_cast<const U*>(&state) : dynamic_cast<const U*>(&state);
        if (typed == nullptr) ThrowError(ErrorKind::InvalidCast, InvalidCastText);
        SetEntityState(*typed, timestamp);
    }
    void Dispose() override {}

protected:
    virtual Pooled<T> CloneEntity() const {
        Pooled<T> clone = ObjectPool<T>::Get();
        clone->AssignName(Name());
        return clone;
    }
    virtual Pooled<U> GetEntityState(const IServerClient*, bool) { return ObjectPool<U>::Get(); }
    virtual void SetEntityState(const U&, double) {}
};

}  // namespace vireo
