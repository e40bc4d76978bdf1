#pragma once
// Signals declared with the player cache, each bound as a single instance next to it.

#include <cstdint>
#include <string>

#include "foundation/signals/Signal.h"

namespace skyrend::data {

// An update set a weapon type's collected blueprints to exactly its needed count; carries its id.
class WeaponUnlockedSignal : public zarvo::Signal<std::int32_t> {};
// An update set a perk's collected blueprints to exactly its needed count; carries its id.
class PerkUnlockedSignal : public zarvo::Signal<std::int32_t> {};
// An update list changed the profile's gold or paragon.
class CurrencyUpdatedSignal : public zarvo::Signal<> {};
// The player's alias was changed; carries the new alias.
class NameChangedSignal : public zarvo::Signal<std::string> {};

}  // namespace skyrend::data
