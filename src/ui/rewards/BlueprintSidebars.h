#pragma once
// The side panels the blueprint-complete screen shows beside its model: the weapon's and the perk's. The
// armory makes them (their layouts); the screen reaches them through these, so the rewards do not include
// the armory.

#include <memory>

#include "engine/Event.h"
#include "engine/GameObject.h"

namespace skyrend::data {
class Weapon;
struct Perk;
}  // namespace skyrend::data

namespace skyrend::ui {

class IBlueprintSidebar {
public:
    virtual ~IBlueprintSidebar() = default;
    // Raised when its equip (collect) button is pressed.
    virtual engine::Event<>& EquipSelected() = 0;
    virtual engine::GameObject& SidebarObject() = 0;
};

class IModSidebar : public IBlueprintSidebar {
public:
    virtual void SetWeapon(const std::shared_ptr<const data::Weapon>& weapon) = 0;
    virtual void SetWeaponOwnedState(bool owned) = 0;
    virtual void SetCollectable() = 0;
    virtual void Display(bool shown) = 0;
};

class IPerkSidebar : public IBlueprintSidebar {
public:
    virtual void SetPerk(const std::shared_ptr<const data::Perk>& perk) = 0;
};

}  // namespace skyrend::ui
