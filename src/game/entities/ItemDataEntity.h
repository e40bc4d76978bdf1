/*
 * Carries four public values between an entity and its network state. GetEntityState copies them
 * into a pooled state and SetEntityState copies them back, each after the base class has handled
 * its own part. A value added here needs a line in both methods.
 */
#pragma once
// The values of one upgrade item that a pickup is linked to, replicated to clients.

#include <cstdint>

#include "game/entities/LogicalEntity.h"
#include "game/netstate/ItemDataEntityNetState.h"

namespace skyrend::game {

class ItemDataEntity : public LogicalEntity<ItemDataEntity, ItemDataEntityNetState> {
public:
    std::int32_t ItemType = 0;  // an UpgradeItemType
    std::int32_t MaxHealthIncrease = 0;
    float DamageMultiplier = 0.0f;
    float FireRateMultiplier = 0.0f;

protected:
    vireo::Pooled<ItemDataEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                         bool isInitialState) override {
        vireo::Pooled<ItemDataEntityNetState> state = LogicalEntity::GetEntityState(client, isInitialState);
        state->ItemType = ItemType;
        state->MaxHealthIncrease = MaxHealthIncrease;
        state->SetDamageMultiplier(DamageMultiplier);
        state->SetFireRateMultiplier(FireRateMultiplier);
        return state;
    }

    void SetEntityState(const ItemDataEntityNetState& state, double timestamp) override {
        LogicalEntity::SetEntityState(state, timestamp);
        ItemType = state.ItemType;
        MaxHealthIncrease = state.MaxHealthIncrease;
        // The multipliers pass through the state's integer encoding, so the value read back can be
        // a rounded form of the one that was set.
        DamageMultiplier = state.DamageMultiplier();
        FireRateMultiplier = state.FireRateMultiplier();
    }
};

}  // namespace skyrend::game
