#pragma once

namespace zarvo {

// Explicit end-of-life step; containers call it on the objects they injected.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace zarvo
