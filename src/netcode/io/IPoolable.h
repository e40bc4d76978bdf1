#pragma once
// Base of every object recycled through ObjectPool. When an object comes back the pool first calls
// DisposeHeld (give back what it holds from other pools), then Reset (clear contents, keep storage), and sets
// IsPooled while it sits idle. Neither hook may throw.

namespace vireo {

class IPoolable {
public:
    virtual ~IPoolable() = default;

    bool IsPooled() const noexcept { return _isPooled; }
    void SetIsPooled(bool pooled) noexcept { _isPooled = pooled; }
    virtual void Reset() = 0;
    virtual void DisposeHeld() noexcept {}

protected:
    IPoolable() = default;
    // A copy is a new object: it never inherits the pool bookkeeping of its source.
    IPoolable(const IPoolable&) noexcept {}
    IPoolable& operator=(const IPoolable&) noexcept { return *this; }

private:
    bool _isPooled = false;
};

}  // namespace vireo
