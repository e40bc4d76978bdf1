#pragma once
// The running match as the client game service holds it (its match core's game mode, session and the
// local player), and the presentation records as the visual data catalogue holds them.

#include "hud/state/HudServices.h"

#include <memory>

namespace skyrend::app {
class VisualDataService;
}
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

class VisualDataServiceLookup final : public IVisualDataLookup {
public:
    explicit VisualDataServiceLookup(std::shared_ptr<const app::VisualDataService> service)
        : _service(std::move(service)) {}
    std::shared_ptr<const app::PerkVisualData> GetPerk(std::int32_t perkID) const override;
    std::shared_ptr<const app::WeaponVisualData> GetWeapon(std::int32_t weaponID) const override;

private:
    std::shared_ptr<const app::VisualDataService> _service;
};

}  // namespace skyrend::hud
