#pragma once
// The network state of a pickup: the prop state, then the linked item-data entity's network id
// (VarUInt32 / UInt32Delta), the precise position at 0.00001 (VarInt32 / Int32Delta), the dropped and awake
// flags (plain bits) and, only while awake, the velocity at 0.00001: Int32 deltas when the base was awake
// too, VarInt32s when it was not. A sleeping record leaves the velocity fields as they were.

#include <cstdint>

#include "game/core/Vector2D.h"
#include "game/netstate/PropEntityNetState.h"

namespace skyrend::game {

class PickupEntityNetState : public NetStateOf<PickupEntityNetState, PropEntityNetState> {
public:
    // At this precision only values within +-21474.83647 fit.
    static constexpr float PrecisePrecision = 0.00001f;

    std::uint32_t LinkedEntityID = 0;
    std::int32_t _PrecisePosX = 0;
    std::int32_t _PrecisePosY = 0;
    bool IsDropped = false;
    bool IsAwake = false;
    std::int32_t _VelX = 0;
    std::int32_t _VelY = 0;

    Vector2D PrecisePosition() const noexcept;
    void SetPrecisePosition(const Vector2D& value) noexcept;
    Vector2D Velocity() const noexcept;
    void SetVelocity(const Vector2D& value) noexcept;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = PickupEntityNetState;
        PropEntityNetState::Fields(v);
        v(&S::LinkedEntityID);
        v(&S::_PrecisePosX);
        v(&S::_PrecisePosY);
        v(&S::IsDropped);
        v(&S::IsAwake);
        v.Guarded(
            &S::IsAwake, [](const auto& awake) __attribute__((always_inline)) {
                awake(&S::_VelX);
                awake(&S::_VelY);
            });
    }
};

}  // namespace skyrend::game
