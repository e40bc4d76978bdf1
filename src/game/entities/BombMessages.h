#pragma once
// The battle-ball announcements of a bomb's end, sent by the server to every client on the reliable channel:
// message 39 (no body) and message 40 (the explosion's x and y, each a packed float at 0.01). Nothing is sent
// outside a server room.

#include "game/core/Vector2D.h"

namespace skyrend::game {

class SkyrendGameCore;

void SendBombResetMessage(SkyrendGameCore& core);
void SendBombExplodedMessage(SkyrendGameCore& core, const Vector2D& position);

}  // namespace skyrend::game
