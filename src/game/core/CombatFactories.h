#pragma once
// The makers of the combat pieces a match's entities create: the pawns' weapon contexts and the perks'
// airstrikes. Each core is given its own at construction and its entities ask their core, so two matches in
// one process never share makers (nor what a maker's captures point at). The shipped makers come from
// CombatEntityFactories (game/entities/WeaponContextFactory.h); a core without them is a match of bare
// pawns.

#include <cstdint>
#include <functional>
#include <memory>

namespace skyrend::game {

struct AABB2D;
class IAirstrike;
class IWeaponContext;
class PawnEntity;
class PlayerEntity;
class SkyrendGameCore;

struct CombatFactories {
    // Makes each of a pawn's two weapon contexts at its start; none leaves pawns without working weapons.
    using WeaponContextMaker = std::function<std::unique_ptr<IWeaponContext>(PawnEntity& pawn)>;
    // Makes the airstrike of a perk type; none runs no strike but still announces it.
    using AirstrikeMaker = std::function<std::unique_ptr<IAirstrike>(
        SkyrendGameCore&, PlayerEntity& instigator, std::int32_t perkType, bool facingLeft,
        const AABB2D& bounds)>;

    WeaponContextMaker WeaponContextFactory;
    AirstrikeMaker AirstrikeFactory;
};

}  // namespace skyrend::game
