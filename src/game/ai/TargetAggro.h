#pragma once
// One entry of an AI engine's aggro list: how much the owner wants one candidate. Entries are matched by
// their target; the target reads as none once its entity is gone.

#include "game/ai/EntityHandle.h"
#include "game/entities/IMoveableEntity.h"

namespace skyrend::game {

class TargetAggro {
public:
    TargetAggro() = default;
    TargetAggro(IMoveableEntity* target, float aggro) : Aggro(aggro), _target(target) {}

    IMoveableEntity* Target() const noexcept { return _target.Get(); }
    bool IsFor(const IMoveableEntity* target) const noexcept { return _target.Refers(target); }
    void SetAggro(float aggro) noexcept { Aggro = aggro; }

    float Aggro = 0.0f;

private:
    EntityHandle<IMoveableEntity> _target;
};

}  // namespace skyrend::game
