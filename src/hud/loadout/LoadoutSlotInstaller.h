#pragma once
// On a slot layout's root: wires the slot's weapon cards into the container that composes the slot. Each
// card's object is switched on and its card is injected (it pulls its tweens and services, and is
// initialised and ticked with the container), then the card view of the same index, when there is one.

#include <vector>

#include "engine/GameObject.h"
#include "foundation/di/Installers.h"

namespace skyrend::hud {

class LoadoutSlotInstaller final : public zarvo::MonoInstaller {
public:
    // Designer data: the cards' nodes, and the nodes of their card views by the same index (may be shorter).
    std::vector<engine::GameObject*> WeaponCards;
    std::vector<engine::GameObject*> WeaponCardViews;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
