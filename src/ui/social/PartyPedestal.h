#pragma once
// The pedestal under a home pilot: its plate takes the pilot's rarity colour, dimmed for an offline
// member. While locked (the pilots took off, or the home screen is in the background) it keeps its look.

#include <cstdint>

#include "engine/Color.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine::ui {
class Image;
}

namespace skyrend::ui {

class PartyPedestal final : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the plate and its colours by rarity (common, rare, epic, legendary).
    engine::ui::Image* Plate = nullptr;
    engine::Color Common{0.62f, 0.66f, 0.72f, 1.0f};
    engine::Color Rare{0.25f, 0.58f, 1.0f, 1.0f};
    engine::Color Epic{0.66f, 0.36f, 0.96f, 1.0f};
    engine::Color Legendary{1.0f, 0.72f, 0.18f, 1.0f};
    engine::Color OfflineTint{0.35f, 0.35f, 0.38f, 1.0f};

    // Rarity 0 counts as 1; ignored while locked.
    void InitPedestal(std::int32_t rarity, bool isOffline, bool skipAnimation);
    // The offline look, unless locked.
    void DisablePedestalEffect();
    void LockPedestalUpdates() { _isLocked = true; }
    void UnlockPedestalUpdates() { _isLocked = false; }
    bool Locked() const { return _isLocked; }
    bool Offline() const { return _offline; }
    std::int32_t Rarity() const { return _rarity; }

private:
    void Show();

    bool _isLocked = false;
    bool _offline = true;
    std::int32_t _rarity = 1;
};

}  // namespace skyrend::ui
