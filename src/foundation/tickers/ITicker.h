#pragma once

#include "foundation/di/IDisposable.h"
#include "foundation/tickers/ITickable.h"

namespace zarvo {

// The registry the frame ticker runs. Entries are not owned: whoever adds an object removes it
// before the object dies (containers on dispose, components on destruction).
class ITicker : public IDisposable {
public:
    virtual void Add(IBaseTicker* tickable) = 0;
    virtual void Remove(IBaseTicker* tickable) = 0;
};

}  // namespace zarvo
