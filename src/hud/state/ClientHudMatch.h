#pragma once
// The running match as the client game service holds it: its match core's game mode, session and the
// local player.

#include "hud/state/HudServices.h"

namespace skyrend::online {
class SkyrendClientService;
}

namespace skyrend::hud {

class ClientHudMatch final : public IHudMatch {
public:
    explicit ClientHudMatch(const online::SkyrendClientService& client) : _client(client) {}
    HudMatchInfo Info() const override;

private:
    const online::SkyrendClientService& _client;
};

}  // namespace skyrend::hud
