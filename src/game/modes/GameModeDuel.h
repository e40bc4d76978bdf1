#pragma once
// Duel: team deathmatch scoring without the advantage, no health recharge and no perks, 25-point health and
// shield pickups only (no invisibility, double damage or perk charge spawners), a health pickup dropped on
// death, and a tie that goes to sudden death.

#include "game/modes/GameModeTeamBase.h"

namespace skyrend::game {

class GameModeDuel final : public GameModeTeamBase<GameModeDuel> {
public:
    static constexpr std::int32_t PickupAmount = 25;

    bool CanHealthRecharge() const override { return false; }
    bool SingleUseLoadouts() const override { return false; }
    bool DropHealthPickupOnDeath() const override { return true; }
    bool SupportsPerks() const override { return false; }
    std::int32_t HealthPickupAmount() const override { return PickupAmount; }
    std::int32_t ShieldPickupAmount() const override { return PickupAmount; }
    bool OvertimeIsSuddenDeath() const override { return true; }

    void Initialize() override;
    void OnPlayerDied(const PlayerDeathInfo& death) override;
};

}  // namespace skyrend::game
