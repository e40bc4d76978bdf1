#pragma once
// The running match as the netcode service's gameplay injector and matchmaking read it: the game-mode state
// of the client's match core and its players.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "netcode/entities/INetworkedEntity.h"

namespace vireo {

class IClientMatchState {
public:
    static constexpr std::int32_t GameOverState = 7;

    virtual ~IClientMatchState() = default;
    // The state of the match core's game mode; none without a match core.
    virtual std::optional<std::int32_t> GameModeState() const = 0;
    // The players of the running match, in order.
    virtual std::vector<std::reference_wrapper<const INetworkedEntity>> NetworkedPlayers() const = 0;
};

}  // namespace vireo
