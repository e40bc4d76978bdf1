#pragma once
// A netcode room that decides whether a client may play in it. The game server asks every listed room that
// implements it, from the endpoint or dispatcher thread, while the room's own thread runs: the answer reads
// the room's state as it finds it.

#include "game/core/GameTeam.h"
#include "game/server/JoinGameStatus.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class IAdmittingRoom {
public:
    virtual ~IAdmittingRoom() = default;
    virtual JoinGameStatus CanAddClient(const vireo::IServerClient& client, GameTeam preferredTeam) = 0;
};

}  // namespace skyrend::game
