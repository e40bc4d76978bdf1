#pragma once

#include <memory>

#include "foundation/tickers/ITicker.h"

namespace zarvo {

// Makes the process's frame-ticker registry (the container calls this for the first container).
std::shared_ptr<ITicker> CreateFrameTicker();

}  // namespace zarvo
