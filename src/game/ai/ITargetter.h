#pragma once
// The owner of an AI engine (a bot or a robot) as the engine asks it about targets.

#include <span>

#include "game/ai/TargetAggro.h"
#include "game/entities/IMoveableEntity.h"

namespace skyrend::game {

class ITargetter {
public:
    virtual ~ITargetter() = default;
    // The entry of the candidate to take, or an entry without target to keep the current one. A candidate
    // should only be taken when its aggro is above `minAggroNeeded`.
    virtual TargetAggro ChooseTarget(std::span<const TargetAggro> aggro, float minAggroNeeded) = 0;
    // 1 for the most wanted candidate; 0 or below for one not worth attacking.
    virtual float GetBaseAggro(IMoveableEntity& entity) = 0;
};

}  // namespace skyrend::game
