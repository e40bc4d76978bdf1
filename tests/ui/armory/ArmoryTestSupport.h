#pragma once
// The armory suites' weapon type with level goals 0, 100, 250 and 450 for levels 1 to 4.

#include <memory>

#include "data/staticdata/WeaponType.h"

namespace skyrend::ui::test {

inline std::shared_ptr<data::WeaponType> GoalType() {
    auto type = std::make_shared<data::WeaponType>();
    const int totals[] = {0, 100, 250, 450};
    for (int level = 1; level <= 4; ++level) {
        auto goal = std::make_shared<data::WeaponGoal>();
        goal->WeaponLevelID = level;
        goal->XPRequired = totals[level - 1];
        type->WeaponGoals[level] = goal;
    }
    return type;
}

}  // namespace skyrend::ui::test
