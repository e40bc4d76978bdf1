#pragma once
// The pawn parts' pull injection: a field takes what the container binds, and keeps its own value (the
// template's or a test's) where the container binds nothing.

#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/di/IContainer.h"

namespace skyrend::presentation {

template <class T>
void PullIfBound(zarvo::IContainer& container, std::shared_ptr<T>& field) {
    if (auto bound = container.Get<std::remove_const_t<T>>()) field = std::move(bound);
}

}  // namespace skyrend::presentation
