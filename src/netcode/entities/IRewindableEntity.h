#pragma once
// An entity that keeps its own history of past frames for lag-compensated hit tests. Rewind puts it where it
// was at `toTime` and returns true (also when it chooses not to rewind), or false when no frame is old
// enough; Restore puts it back to the present. Every Rewind is paired with one Restore.

namespace vireo {

class IRewindableEntity {
public:
    virtual ~IRewindableEntity() = default;

    // Bookkeeping of the engine: set while the engine disabled the entity for lack of history.
    virtual bool WasDisabled() const = 0;
    virtual void SetWasDisabled(bool wasDisabled) = 0;
    virtual bool Rewind(double toTime) = 0;
    virtual void Restore() = 0;
};

}  // namespace vireo
