#pragma once
// Lifecycle hooks the container calls on the objects it creates or injects.

namespace zarvo {

class IContainer;

// Right after the object's [Inject] properties are filled (or it pulled its dependencies).
class IInitialize {
public:
    virtual ~IInitialize() = default;
    virtual void Initialize() = 0;
};

// Instead of property injection: the object fetches what it needs itself.
class IPullInject {
public:
    virtual ~IPullInject() = default;
    virtual void PullInject(IContainer& container) = 0;
};

// After a delayed injection that filled at least one [DelayInject] property.
class IDelayedInitialize {
public:
    virtual ~IDelayedInitialize() = default;
    virtual void DelayedInitialize() = 0;
};

// When the container's LateInitialize runs; cached single instances only.
class ILateInitialize {
public:
    virtual ~ILateInitialize() = default;
    virtual void LateInitialize() = 0;
};

// During container disposal, for cached single instances, before any Dispose.
class IEarlyDisposable {
public:
    virtual ~IEarlyDisposable() = default;
    virtual void EarlyDispose() = 0;
};

}  // namespace zarvo
