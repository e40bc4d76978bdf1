#pragma once
// The replicated record of a player: controlled entity, team (4 bits in full), counters, identity, perks
// and perk charge, readiness, the six loadout weapon ids and upgrade levels, and whether the receiving
// client is this player's. PerkCharge travels between Perk3ID and IsReady.

#include <array>
#include <cstdint>
#include <string>

#include "game/netstate/LogicalEntityNetState.h"

namespace skyrend::game {

class PlayerEntityNetState : public NetStateOf<PlayerEntityNetState, LogicalEntityNetState> {
public:
    static constexpr std::int32_t TeamBits = 4;

    std::uint32_t ControlledEntity = 0;
    std::uint32_t Team = 0;
    std::uint8_t Kills = 0;
    std::uint8_t Deaths = 0;
    std::uint8_t Assists = 0;
    std::uint16_t Score = 0;
    std::uint8_t Suicides = 0;
    std::uint8_t Caps = 0;
    std::uint32_t Grabs = 0;
    std::uint32_t Drops = 0;
    std::uint32_t DamageDealt = 0;
    std::uint16_t Valor = 0;  // never set or read: always 0 on the wire
    std::uint8_t SpreeCount = 0;
    std::string Name;
    std::uint16_t PlayerID = 0;
    std::int32_t UserID = 0;
    std::int32_t BadgeID = 0;
    bool IsPassHolder = false;
    std::string ClanTag;
    std::int32_t ClanTagSymbol = 0;
    std::int32_t ClanTagColor1 = 0;
    std::int32_t ClanTagColor2 = 0;
    std::int32_t Rank = 0;
    std::int32_t AvatarID = 0;
    std::uint8_t JetpackID = 0;
    std::int32_t WeaponID = 0;
    std::uint8_t Perk1ID = 0;
    std::uint8_t Perk2ID = 0;
    std::uint8_t Perk3ID = 0;
    bool IsReady = false;
    // Loadouts 1..3, primary then secondary.
    std::array<std::uint16_t, 6> LoadoutWeaponIDs{};
    std::array<std::uint16_t, 6> LoadoutUpgradeLevelIDs{};
    bool IsOwner = false;
    std::uint8_t PerkCharge = 0;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = PlayerEntityNetState;
        LogicalEntityNetState::Fields(v);
        netfields::Steady(v, &S::ControlledEntity, netfields::Coded{&S::Team, netfields::BitsCoder{TeamBits}},
                          &S::Kills, &S::Deaths, &S::Assists, &S::Score, &S::Suicides, &S::Caps, &S::Grabs,
                          &S::Drops, &S::DamageDealt, &S::Valor, &S::SpreeCount, &S::Name, &S::PlayerID,
                          &S::UserID, &S::BadgeID, &S::IsPassHolder, &S::ClanTag, &S::ClanTagSymbol,
                          &S::ClanTagColor1, &S::ClanTagColor2, &S::Rank, &S::AvatarID, &S::JetpackID,
                          &S::WeaponID, &S::Perk1ID, &S::Perk2ID, &S::Perk3ID, &S::PerkCharge, &S::IsReady,
                          &S::LoadoutWeaponIDs, &S::LoadoutUpgradeLevelIDs, &S::IsOwner);
    }
};

}  // namespace skyrend::game
