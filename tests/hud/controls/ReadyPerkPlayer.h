#pragma once
// The local pilot with a perk, as the perk button reads it: a charge fired for ReadyPerkPlayer::ID reaches
// the button.

#include <cstdint>
#include <memory>

#include "data/staticdata/Perk.h"
#include "hud/controls/PerkButtonDisplay.h"

namespace skyrend::hud::test {

struct ReadyPerkPlayer final : IPerkButtonPlayer {
    static constexpr std::int32_t ID = 7;
    std::shared_ptr<data::Perk> Equipped = std::make_shared<data::Perk>();
    bool HasLocalPawn() const override { return true; }
    std::int32_t PlayerID() const override { return ID; }
    std::shared_ptr<const data::Perk> Perk() const override { return Equipped; }
    bool CanUsePerk() const override { return true; }
};

}  // namespace skyrend::hud::test
