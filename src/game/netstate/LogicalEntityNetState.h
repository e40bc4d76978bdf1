#pragma once
// Base of every network state of the game's entities. It carries nothing on the wire. Each state class has
// its own pool (records keep their field values when pooled; builders set every field they send), a full
// form, and a delta form against a base record of the same class (or a class derived from it) that begins
// with its base class's delta. A delta base of another class is an invalid operation. Each class lists its
// fields once (`Fields`, see NetStateFields.h); its four forms are derived from that list, the two written
// ones visited over the writer's own class.

#include <typeinfo>

#include "game/netstate/NetStateFields.h"
#include "netcode/io/ConcreteWriter.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"
#include "netcode/io/IPoolable.h"
#include "netcode/io/ISerializable.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/io/ObjectPool.h"

namespace skyrend::game {

class LogicalEntityNetState : public vireo::ISerializable, public vireo::IPoolable {
public:
    void Serialize(vireo::IDataWriter&) const override {}
    void Deserialize(vireo::DataReader&) override {}
    void DeltaSerialize(const vireo::ISerializable& prev, vireo::IDataWriter& writer) const override;
    void DeltaDeserialize(const vireo::ISerializable& prev, vireo::DataReader& reader) override;
    vireo::Pooled<vireo::ISerializable> Clone() const override;
    // Keeps the field values (they are overwritten by the next builder).
    void Reset() override {}

    void WriteDelta(const LogicalEntityNetState&, vireo::IDataWriter&) const {}
    void ReadDelta(const LogicalEntityNetState&, vireo::DataReader&) {}

    // Nothing on the wire; every record's field list begins with its base class's.
    template <class V>
    [[gnu::always_inline]] static void Fields(const V&) {}
};

// The typed view of a delta base; a base of another class is an invalid operation without a message.
template <class T>
const T& NetStateBase(const vireo::ISerializable& prev) {
    // A base is nearly always of exactly T: compared by type first, which spares the cast's search.
    if (typeid(prev) == typeid(T)) return static_cast<const T&>(prev);
    const T* typed = dynamic_cast<const T*>(&prev);
    if (typed == nullptr) vireo::ThrowError(vireo::ErrorKind::InvalidOperation, "");
    return *typed;
}

// A pooled copy of `state` of its exact class T.
template <class T>
vireo::Pooled<vireo::ISerializable> ClonePooledState(const T& state) {
    vireo::Pooled<T> copy = vireo::ObjectPool<T>::Get();
    *copy = state;
    return copy;
}

// The class-level plumbing every state class shares: its full and typed delta forms are visits of
// Derived::Fields, its untyped delta forms check the base's class and hand on to the typed ones, and its
// clone is a pooled copy of its exact class.
template <class Derived, class Base>
class NetStateOf : public Base {
public:
    void Serialize(vireo::IDataWriter& writer) const override {
        vireo::WithConcreteWriter(writer, [this](auto& w) { netfields::WriteFull(Self(), w); });
    }
    void Deserialize(vireo::DataReader& reader) override {
        netfields::ReadFull(static_cast<Derived&>(*this), reader);
    }
    void WriteDelta(const Derived& prev, vireo::IDataWriter& writer) const {
        vireo::WithConcreteWriter(writer, [&](auto& w) { netfields::WriteDelta(Self(), prev, w); });
    }
    void ReadDelta(const Derived& prev, vireo::DataReader& reader) {
        netfields::ReadDelta(static_cast<Derived&>(*this), prev, reader);
    }
    void DeltaSerialize(const vireo::ISerializable& prev, vireo::IDataWriter& writer) const override {
        static_cast<const Derived&>(*this).WriteDelta(NetStateBase<Derived>(prev), writer);
    }
    void DeltaDeserialize(const vireo::ISerializable& prev, vireo::DataReader& reader) override {
        static_cast<Derived&>(*this).ReadDelta(NetStateBase<Derived>(prev), reader);
    }
    vireo::Pooled<vireo::ISerializable> Clone() const override {
        return ClonePooledState(static_cast<const Derived&>(*this));
    }
    bool AssignFrom(const vireo::ISerializable& other) override {
        if (typeid(*this) != typeid(Derived) || typeid(other) != typeid(Derived)) return false;
        static_cast<Derived&>(*this) = static_cast<const Derived&>(other);
        return true;
    }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace skyrend::game
