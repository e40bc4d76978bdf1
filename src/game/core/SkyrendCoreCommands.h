#pragma once
// The developer commands of a running match ("sv_..." on the room's core, "cl_..." on a client's), bound to
// the core's engine when the core is built. Each command does nothing for an unknown player id and, where
// it acts on a pawn, for a player who controls none. Arguments are converted by the command engine: a
// wrong count or an unconvertible value fails with "Invalid parameters" before anything changes.

#include <cstdint>

#include "foundation/util/Reflection.h"

namespace skyrend::game {

class IWeaponContext;
class PawnEntity;
class PlayerEntity;
class SkyrendGameCore;

class SkyrendCoreCommands {
public:
    // `core` must outlive this object.
    explicit SkyrendCoreCommands(SkyrendGameCore& core) : _core(core) {}

    void SetScores(std::int32_t team1Score, std::int32_t team2Score);
    void Airstrike(std::uint16_t playerID, std::int32_t perkType);
    void SetMinHealth(std::uint16_t playerID, std::int32_t hitPoints);
    void SetTimeScale(float scale);
    void SetVelocity(std::uint16_t playerID, float x, float y);
    void SetInfiniteJetpack(std::uint16_t playerID, bool on);
    void FreezeInput(std::uint16_t playerID, bool freeze);
    void RequestSpectate();
    void DisableExternalForce(std::uint16_t playerID, bool disabled);
    void SetFuel(std::uint16_t playerID, float fuel);
    // The fire-interval and regeneration multiplier of the pawn's secondary or primary weapon.
    void SetWeaponMultiplier(std::uint16_t playerID, float multiplier, bool secondary);
    // Re-arms the pawn's secondary weapon and bomb trigger.
    void RefreshSecondary(std::uint16_t playerID);
    void SetRegenMultiplier(std::uint16_t playerID, float multiplier, bool secondary);
    void SetBotTarget(std::uint16_t playerID);
    void SetGodMode(std::uint16_t playerID, bool on);
    void SetQuadDamage(std::uint16_t playerID, bool on);
    void GiveXP(std::uint16_t playerID, std::int32_t points);
    void GiveMedal(std::uint16_t playerID, std::int32_t medalID);
    void ForceJetpackDeath();
    void FireFuelCells(std::uint16_t playerID);
    void SetWave(std::int32_t wave);

    static void Describe(zarvo::TypeBuilder<SkyrendCoreCommands>& t);

private:
    PawnEntity* PawnOf(std::uint16_t playerID) const;
    IWeaponContext* WeaponContextOf(std::uint16_t playerID, bool secondary) const;

    SkyrendGameCore& _core;
};

}  // namespace skyrend::game
