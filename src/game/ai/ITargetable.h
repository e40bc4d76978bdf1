#pragma once
// Something AI owners aim at. It keeps the sum of the aggro put on it (for display and debugging; no
// decision reads it) and may count its attackers per side.

#include "game/ai/TargetSlotManager.h"

namespace skyrend::game {

class ITargetable {
public:
    virtual ~ITargetable() = default;
    virtual float GetTotalAggro() const = 0;
    virtual void SetTotalAggro(float aggro) = 0;
    // None when the target does not count its attackers.
    virtual TargetSlotManager* SlotManager() = 0;
};

}  // namespace skyrend::game
