#pragma once
// A portal placed by the mode at a portal anchor, so clients can show it where it is.

#include "game/entities/PropEntity.h"

namespace skyrend::game {

class PortalEntity : public PropEntity<PortalEntity, PropEntityNetState> {};

}  // namespace skyrend::game
