#pragma once
// Frame tick interfaces. One object may implement several; it is then in several passes.

namespace zarvo {

class IBaseTicker {
public:
    virtual ~IBaseTicker() = default;
};

class ITickable : public virtual IBaseTicker {
public:
    virtual void Tick() = 0;
};

class IVariableTickable : public virtual IBaseTicker {
public:
    // Read every frame; VariableTick runs only while it is true.
    virtual bool ConditionalRate() const = 0;
    virtual void VariableTick() = 0;
};

class ILateTickable : public virtual IBaseTicker {
public:
    virtual void LateTick() = 0;
};

class IFixedTickable : public virtual IBaseTicker {
public:
    virtual void FixedTick() = 0;
};

class IGizmoTicker : public virtual IBaseTicker {
public:
    virtual void OnDrawGizmos() = 0;
};

}  // namespace zarvo
