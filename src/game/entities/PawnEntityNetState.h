#pragma once
// The network state of a pawn: the playable state (whose prop block the pawn fills itself), then the pawn's
// status, weapons, movement frame and, for the owning client, the correction frame. Both forms write the
// pawn block whole: most of it changes every tick while the pawn moves.

#include <cstdint>

#include "game/core/Vector2D.h"
#include "game/entities/PlayableEntityNetState.h"

namespace skyrend::game {

class PawnEntityNetState : public NetStateOf<PawnEntityNetState, PlayableEntityNetState> {
public:
    static constexpr float VelocityPrecision = 0.01f;
    static constexpr float FuelPrecision = 0.01f;
    static constexpr float TimerPrecision = 0.001f;
    static constexpr float RadiusPrecision = 0.001f;
    // The timers only matter below 10 s; larger values are sent as 10.
    static constexpr double TimerCap = 10.0;

    bool IsGhosted = false;
    std::int32_t Health = 0;
    std::int32_t MaxHealth = 0;
    bool IsGibbed = false;
    std::int32_t Shield = 0;
    std::int32_t SuperShield = 0;
    float ReflectorCharge = 0.0f;
    bool IsJetpackDeath = false;
    bool OnFire = false;
    double PerkEndTime = 0.0;
    bool IsDoubleDamage = false;
    bool IsPerkActive = false;
    bool IsInvisible = false;
    bool IsZombie = false;
    bool IsEnteringSurvivalBase = false;
    float Radius = 0.0f;
    std::int32_t NumCarriedFuelCells = 0;
    std::int32_t PrimaryWeaponID = 0;
    std::int32_t SecondaryWeaponID = 0;
    bool MoveLeft = false;
    bool MoveRight = false;
    bool Jetpacking = false;
    bool IsWeaponHoldingFire = false;
    std::uint8_t ShotSequence = 0;
    bool SelectedWeapon = false;
    bool IsWeaponOverheated = false;
    bool IsTeleporting = false;
    double RespawnTime = 0.0;
    std::int32_t PrimaryAmmo = 0;
    std::int32_t SecondaryAmmo = 0;
    std::uint16_t KillerID = 0;
    std::int32_t KillerWeaponID = 0;
    Vector2D Velocity;
    float Fuel = 0.0f;
    bool WasGrounded = false;
    bool WasSliding = false;
    bool WasTouchingJumper = false;
    bool IsCarryingBomb = false;
    double TimeSinceLastDodge = 0.0;
    double TimeSinceLastPortal = 0.0;
    double TimeSinceLastStun = 0.0;
    Vector2D CorrectionPosition;
    Vector2D CorrectionVelocity;

    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    void WriteDelta(const PawnEntityNetState& prev, vireo::IDataWriter& writer) const;
    void ReadDelta(const PawnEntityNetState& prev, vireo::DataReader& reader);

private:
    void WritePawnBlock(vireo::IDataWriter& writer) const;
    void ReadPawnBlock(vireo::DataReader& reader);
};

}  // namespace skyrend::game
