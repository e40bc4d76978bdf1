#pragma once
// What the gameplay injector reads of the client game service: the running match's game-mode state and
// its players.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "netcode/entities/INetworkedEntity.h"

namespace vireo {

class ISkyrendClientService {
public:
    static constexpr std::int32_t GameOverState = 7;

    virtual ~ISkyrendClientService() = default;
    // The state of the match core's game mode; none without a match core.
    virtual std::optional<std::int32_t> GameModeState() const = 0;
    // The players of the running match, in order.
    virtual std::vector<std::reference_wrapper<const INetworkedEntity>> Players() const = 0;
};

}  // namespace vireo
