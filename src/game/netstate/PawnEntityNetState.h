#pragma once
// The network state of a pawn: the playable state (whose prop block the pawn fills itself), then health,
// shields, weapons, status flags, coarse velocity (0.01), carried fuel cells and the collision radius (raw
// float in full, 0.001 steps in deltas), and, for the owning client only, a second block: respawn and perk
// times, ammunition, fuel (0.001), the precise correction position and velocity (0.00001, so only values
// within +-21474.83647 fit), the frame's sliding, jumper and timer values and the killer. Like the playable
// block, the owner block is sent as deltas when the base was the owner's too, in full when it was not.

#include <cstdint>

#include "game/core/Vector2D.h"
#include "game/netstate/PlayableEntityNetState.h"

namespace skyrend::game {

class PawnEntityNetState : public NetStateOf<PawnEntityNetState, PlayableEntityNetState> {
public:
    static constexpr float VelocityPrecision = 0.01f;
    static constexpr float FuelPrecision = 0.001f;
    static constexpr float CorrectionPrecision = 0.00001f;
    static constexpr float RadiusDeltaPrecision = 0.001f;

    std::uint16_t Health = 0;
    std::uint16_t MaxHealth = 0;
    bool IsGibbed = false;
    std::uint8_t Shield = 0;
    std::uint8_t SuperShield = 0;
    std::uint8_t ReflectorCharge = 0;
    std::uint16_t PrimaryWeaponID = 0;
    std::uint16_t SecondaryWeaponID = 0;
    bool SelectedWeapon = false;
    bool IsWeaponHoldingFire = false;
    bool IsWeaponOverheated = false;
    std::uint8_t ShotSequence = 0;
    bool OnFire = false;
    bool IsStunned = false;
    bool IsCarryingBomb = false;
    bool MoveLeft = false;
    bool MoveRight = false;
    bool Jetpacking = false;
    bool WasGrounded = false;
    bool IsDodging = false;
    bool IsGhosted = false;
    bool IsInvisible = false;
    bool IsDoubleDamage = false;
    bool IsJetpackDeath = false;
    bool IsPerkActive = false;
    bool IsTeleporting = false;
    bool IsZombie = false;
    bool IsEnteringSurvivalBase = false;
    bool IsDowned = false;
    double DownedEndTime = 0.0;
    std::int32_t _VelX = 0;
    std::int32_t _VelY = 0;
    std::uint8_t NumCarriedFuelCells = 0;
    float Radius = 0.0f;
    // Owner only.
    double RespawnTime = 0.0;
    double PerkEndTime = 0.0;
    std::uint16_t PrimaryAmmo = 0;
    std::uint16_t SecondaryAmmo = 0;
    std::int32_t _Fuel = 0;
    std::int32_t _CorrectionPosX = 0;
    std::int32_t _CorrectionPosY = 0;
    std::int32_t _CorrectionVelX = 0;
    std::int32_t _CorrectionVelY = 0;
    bool WasSliding = false;
    bool WasTouchingJumper = false;
    double TimeSinceLastDodge = 0.0;
    double TimeSinceLastPortal = 0.0;
    double TimeSinceLastStun = 0.0;
    std::uint16_t KillerID = 0;
    std::uint16_t KillerWeaponID = 0;

    float VelX() const noexcept;
    void SetVelX(float value) noexcept;
    float VelY() const noexcept;
    void SetVelY(float value) noexcept;
    float Fuel() const noexcept;
    void SetFuel(float value) noexcept;
    float CorrectionPosX() const noexcept;
    void SetCorrectionPosX(float value) noexcept;
    float CorrectionPosY() const noexcept;
    void SetCorrectionPosY(float value) noexcept;
    float CorrectionVelX() const noexcept;
    void SetCorrectionVelX(float value) noexcept;
    float CorrectionVelY() const noexcept;
    void SetCorrectionVelY(float value) noexcept;

    // Both components of the fixed-point pairs at once.
    Vector2D Velocity() const noexcept { return {VelX(), VelY()}; }
    void SetVelocity(const Vector2D& value) noexcept;
    Vector2D CorrectionPosition() const noexcept { return {CorrectionPosX(), CorrectionPosY()}; }
    void SetCorrectionPosition(const Vector2D& value) noexcept;
    Vector2D CorrectionVelocity() const noexcept { return {CorrectionVelX(), CorrectionVelY()}; }
    void SetCorrectionVelocity(const Vector2D& value) noexcept;

    // The fields in wire order, visited by member pointer so that the four forms cannot drift apart.
    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = PawnEntityNetState;
        PlayableEntityNetState::Fields(v);
        netfields::Steady(v, &S::Health, &S::MaxHealth, &S::IsGibbed, &S::Shield, &S::SuperShield,
                          &S::ReflectorCharge, &S::PrimaryWeaponID, &S::SecondaryWeaponID, &S::SelectedWeapon,
                          &S::IsWeaponHoldingFire, &S::IsWeaponOverheated, &S::ShotSequence, &S::OnFire,
                          &S::IsStunned, &S::IsCarryingBomb, &S::MoveLeft, &S::MoveRight, &S::Jetpacking,
                          &S::WasGrounded, &S::IsDodging, &S::IsGhosted, &S::IsInvisible, &S::IsDoubleDamage,
                          &S::IsJetpackDeath, &S::IsPerkActive, &S::IsTeleporting, &S::IsZombie,
                          &S::IsEnteringSurvivalBase, &S::IsDowned, &S::DownedEndTime);
        v(&S::_VelX);
        v(&S::_VelY);
        netfields::Steady(v, &S::NumCarriedFuelCells,
                          netfields::Coded{&S::Radius, netfields::SingleInStepsCoder{RadiusDeltaPrecision}});
        v.Guarded(
            &S::IsOwner, [](const auto& owner) __attribute__((always_inline)) {
                owner(&S::RespawnTime);
                owner(&S::PerkEndTime);
                owner(&S::PrimaryAmmo);
                owner(&S::SecondaryAmmo);
                netfields::Each(owner, &S::_Fuel, &S::_CorrectionPosX, &S::_CorrectionPosY,
                                &S::_CorrectionVelX, &S::_CorrectionVelY);
                owner(&S::WasSliding);
                owner(&S::WasTouchingJumper);
                owner(&S::TimeSinceLastDodge);
                owner(&S::TimeSinceLastPortal);
                owner(&S::TimeSinceLastStun);
                owner(&S::KillerID);
                owner(&S::KillerWeaponID);
            });
    }
};

}  // namespace skyrend::game
