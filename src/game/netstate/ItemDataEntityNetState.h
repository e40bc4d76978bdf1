#pragma once
// The values of one upgrade item: item type, health increase and the two multipliers (fixed point at 0.01).
// Full form: VarInt32 x4; delta form: Int32 deltas.

#include <cstdint>

#include "game/netstate/LogicalEntityNetState.h"

namespace skyrend::game {

class ItemDataEntityNetState : public NetStateOf<ItemDataEntityNetState, LogicalEntityNetState> {
public:
    static constexpr float MultiplierPrecision = 0.01f;

    std::int32_t ItemType = 0;
    std::int32_t MaxHealthIncrease = 0;
    std::int32_t _DamageMultiplier = 0;
    std::int32_t _FireRateMultiplier = 0;

    float DamageMultiplier() const noexcept;
    void SetDamageMultiplier(float value) noexcept;
    float FireRateMultiplier() const noexcept;
    void SetFireRateMultiplier(float value) noexcept;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = ItemDataEntityNetState;
        LogicalEntityNetState::Fields(v);
        v(&S::ItemType);
        v(&S::MaxHealthIncrease);
        v(&S::_DamageMultiplier);
        v(&S::_FireRateMultiplier);
    }
};

}  // namespace skyrend::game
