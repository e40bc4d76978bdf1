#pragma once
// A stationary armed robot as the position queries judge its danger: the weapon it fires. The robot is
// also an IMoveableEntity (where it stands) and an IOwnableEntity (whose side it is on).

#include "game/core/StaticRows.h"

namespace skyrend::game {

class ISentryRobot {
public:
    virtual ~ISentryRobot() = default;
    // None while it carries no weapon.
    virtual WeaponRef SentryWeapon() const = 0;
};

}  // namespace skyrend::game
