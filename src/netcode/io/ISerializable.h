#pragma once
// An entity's network state. The snapshot formats rely only on this contract: what Serialize writes is read
// back by Deserialize of a fresh state of the same class, what DeltaSerialize writes against `prev` is read
// back by DeltaDeserialize against an equal `prev`, and Clone gives an independent pooled copy. The reads set
// every field their form carries, so they may be given any state of the class (a decoder reuses old ones).
// States are pooled; releasing the handle is the state's Dispose.

#include "netcode/io/DataReader.h"
#include "netcode/io/IDataWriter.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class ISerializable {
public:
    virtual ~ISerializable() = default;

    virtual void Serialize(IDataWriter& writer) const = 0;
    virtual void Deserialize(DataReader& reader) = 0;
    virtual void DeltaSerialize(const ISerializable& prev, IDataWriter& writer) const = 0;
    virtual void DeltaDeserialize(const ISerializable& prev, DataReader& reader) = 0;
    virtual Pooled<ISerializable> Clone() const = 0;
    // Makes this state equal to `other` in place when both are of one class that supports it; false (and
    // nothing changed) otherwise, and the caller clones instead.
    virtual bool AssignFrom(const ISerializable& other) {
        (void)other;
        return false;
    }
};

}  // namespace vireo
