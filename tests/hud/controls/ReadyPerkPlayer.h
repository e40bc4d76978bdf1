#pragma once
// The local pilot with a perk it can use, as the client service answers for it: a charge fired for
// ReadyPerkPlayer::ID reaches the button.

#include <cstdint>
#include <memory>

#include "data/staticdata/Perk.h"
#include "game/entities/PlayerEntity.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud::test {

struct ReadyPerkPlayer {
    static constexpr std::int32_t ID = 7;
    game::PlayerEntity Player;
    online::test::FakeClientPawn Pawn;
    online::test::FakeClientService Client;

    ReadyPerkPlayer() {
        Player.PlayerID = ID;
        Player.EquippedPerk = std::make_shared<data::Perk>();
        Client.Local = &Player;
        Client.LocalPawn = &Pawn;
        Client.Info.LocalPlayerCanUsePerk = true;
    }
    // The client service, which keeps its player alive.
    static std::shared_ptr<online::ISkyrendClientService> Service() {
        auto player = std::make_shared<ReadyPerkPlayer>();
        return {player, &player->Client};
    }
};

}  // namespace skyrend::hud::test
