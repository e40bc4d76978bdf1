#pragma once

#include "game/entities/PlayerInputState.h"

namespace skyrend::game {

// Client side: where the local player's input comes from (touch, gamepad or keyboard and mouse).
class IInputController {
public:
    virtual ~IInputController() = default;
    virtual PlayerInputState CurrentInput() const = 0;
};

}  // namespace skyrend::game
