#pragma once
// A count of the changes that can make a component active and enabled where it was not: a behaviour
// enabled, an object's activity in the hierarchy turning on. A list of active components built at one
// count holds every one of them while the count stays (those that went inactive meanwhile are checked
// again where it is read). Main thread.

#include <cstdint>

namespace engine::detail {

void NoteActivation() noexcept;
std::uint64_t Activations() noexcept;

}  // namespace engine::detail
