/*
 * Colours a plate by rarity and dims it when offline; calls made while locked are dropped, not
 * kept for the unlock.
 */
#include "ui/social/PartyPedestal.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace skyrend::ui {

void PartyPedestal::InitPedestal(std::int32_t rarity, bool isOffline, bool) {
    if (_isLocked) return;
    // Keeps the index in Show within its four colours: 0 becomes 1 and picks Common, 7 becomes 4
    // and picks Legendary.
    _rarity = std::clamp(rarity, 1, 4);
    _offline = isOffline;
    Show();
}

void PartyPedestal::DisablePedestalEffect() {
    if (_isLocked) return;
    _offline = true;
    Show();
}

void PartyPedestal::Show() {
    if (Plate == nullptr) return;
    const engine::Color colours[] = {Common, Rare, Epic, Legendary};
    const engine::Color colour = colours[_rarity - 1];
    Plate->color = _offline ? engine::Color{colour.r * OfflineTint.r, colour.g * OfflineTint.g,
                                            colour.b * OfflineTint.b, colour.a}
                            : colour;
}

}  // namespace skyrend::ui
