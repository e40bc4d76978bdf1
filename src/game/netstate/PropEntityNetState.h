#pragma once
// The network state of a placed entity: visual id, position (fixed point at 0.01) and angle (fixed point at
// 0.001 over 0..360; callers wrap the angle first). Full form: VarUInt16, VarInt32 x3; delta form: the
// UInt16 and Int32 deltas of the same fields.

#include <cstdint>

#include "game/netstate/LogicalEntityNetState.h"

namespace skyrend::game {

class PropEntityNetState : public NetStateOf<PropEntityNetState, LogicalEntityNetState> {
public:
    static constexpr float PositionPrecision = 0.01f;
    static constexpr float AnglePrecision = 0.001f;

    std::uint16_t VisualID = 0;
    std::int32_t _PosX = 0;
    std::int32_t _PosY = 0;
    std::int32_t _Angle = 0;

    float PosX() const noexcept;
    void SetPosX(float value) noexcept;
    float PosY() const noexcept;
    void SetPosY(float value) noexcept;
    float Angle() const;
    // Throws for an angle outside [0, 360].
    void SetAngle(float value);

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = PropEntityNetState;
        LogicalEntityNetState::Fields(v);
        v(&S::VisualID);
        v(&S::_PosX);
        v(&S::_PosY);
        v(&S::_Angle);
    }
};

}  // namespace skyrend::game
