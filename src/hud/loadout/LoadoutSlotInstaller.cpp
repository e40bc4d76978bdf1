/*
 * Switches on and injects a slot's weapon cards, then their views, passing over empty or destroyed
 * nodes.
 */
#include "hud/loadout/LoadoutSlotInstaller.h"

#include "foundation/di/IContainer.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/loadout/LoadoutCard.h"

namespace skyrend::hud {

namespace {

// Ignores null, so callers can pass the result of a failed lookup or cast directly.
void InjectComponent(zarvo::IContainer& container, zarvo::ZarvoBehaviour* component) {
    if (component != nullptr) container.Inject<zarvo::ZarvoBehaviour>(*component);
}

}  // namespace

void LoadoutSlotInstaller::InstallBindings(zarvo::IContainer& container) {
    for (std::size_t i = 0; i < WeaponCards.size(); ++i) {
        engine::GameObject* node = engine::AliveOrNull(WeaponCards[i]);
        if (node == nullptr) continue;
        node->SetActive(true);
        // The card is found by its interface, which is no behaviour itself, so a cast across to
        // the behaviour is needed for injection.
        InjectComponent(container, dynamic_cast<zarvo::ZarvoBehaviour*>(node->GetComponent<ILoadoutCard>()));
        engine::GameObject* view =
            i < WeaponCardViews.size() ? engine::AliveOrNull(WeaponCardViews[i]) : nullptr;
        // Reached only for a live card: a view whose card is missing is not injected.
        if (view != nullptr) InjectComponent(container, view->GetComponent<zarvo::ZarvoBehaviour>());
    }
}

}  // namespace skyrend::hud
