#pragma once
// The kind of a game mode record, told by its key. The enumeration itself is the foundation's (the palettes
// answer by it too).

#include "foundation/util/GameEnums.h"
#include "game/core/PowerupSetting.h"
#include "game/core/StaticRows.h"

namespace skyrend::game {

using GameModeType = zarvo::GameModeType;

struct GameModeTypeExtensions {
    // By the record's key, compared exactly ("ffa" is not "FFA"); no record or an unknown key gives Invalid.
    static GameModeType ToGameModeType(const data::GameMode* mode) noexcept;
    static PowerupSetting GetDefaultPowerupSetting(const data::GameMode* mode) noexcept;
};

}  // namespace skyrend::game
