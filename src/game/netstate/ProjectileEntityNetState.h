#pragma once
// The network state of a projectile: the start of its flight, not its current place. After the prop state
// (firing position, current heading; the visual id is always 0): the start velocity at 0.001, the wall-stuck
// flag, the fire time, the weapon id, the spin twist at 0.01, the fired-by-character and fragment flags, then
// four guard flags each followed (in that order, after all four) by its own group: instigator player id,
// shot sequence (owner's copy only), stuck-to entity id, homing target id. In the delta form a group is
// delta-coded when the base's flag was also set, written in full when it was not, and absent when clear.

#include <cstdint>

#include "game/core/Vector2D.h"
#include "game/netstate/PropEntityNetState.h"

namespace skyrend::game {

class ProjectileEntityNetState : public NetStateOf<ProjectileEntityNetState, PropEntityNetState> {
public:
    static constexpr float VelocityPrecision = 0.001f;
    static constexpr float SpinTwistPrecision = 0.01f;

    std::int32_t _VelX = 0;
    std::int32_t _VelY = 0;
    bool IsWallStuck = false;
    double FireTime = 0.0;
    std::uint16_t WeaponID = 0;
    std::int32_t _SpinTwist = 0;
    bool WasFiredByCharacter = false;
    bool IsFragment = false;
    bool HasInstigator = false;
    bool IsOwner = false;
    bool IsStuck = false;
    bool IsHoming = false;
    std::uint16_t InstigatorID = 0;
    std::uint8_t ShotSequence = 0;
    std::uint32_t StuckToID = 0;
    std::uint32_t HomingTargetID = 0;

    float VelX() const noexcept;
    void SetVelX(float value) noexcept;
    float VelY() const noexcept;
    void SetVelY(float value) noexcept;
    Vector2D Velocity() const noexcept { return {VelX(), VelY()}; }
    void SetVelocity(const Vector2D& value) noexcept {
        SetVelX(value.X);
        SetVelY(value.Y);
    }
    float SpinTwist() const noexcept;
    void SetSpinTwist(float value) noexcept;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = ProjectileEntityNetState;
        PropEntityNetState::Fields(v);
        v(&S::_VelX);
        v(&S::_VelY);
        v(&S::IsWallStuck);
        v(&S::FireTime);
        v(&S::WeaponID);
        v(&S::_SpinTwist);
        v(&S::WasFiredByCharacter);
        v(&S::IsFragment);
        v(&S::HasInstigator);
        v(&S::IsOwner);
        v(&S::IsStuck);
        v(&S::IsHoming);
        v.Guarded(
            &S::HasInstigator, [](const auto& g) __attribute__((always_inline)) { g(&S::InstigatorID); });
        v.Guarded(
            &S::IsOwner, [](const auto& g) __attribute__((always_inline)) { g(&S::ShotSequence); });
        v.Guarded(
            &S::IsStuck, [](const auto& g) __attribute__((always_inline)) { g(&S::StuckToID); });
        v.Guarded(
            &S::IsHoming, [](const auto& g) __attribute__((always_inline)) { g(&S::HomingTargetID); });
    }
};

}  // namespace skyrend::game
