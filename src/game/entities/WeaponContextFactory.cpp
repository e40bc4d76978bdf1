/*
 * Supplies the functions that build weapon contexts for pawns and airstrikes for the core. A small
 * adapter presents the pawn as an aiming holder, so WeaponContext needs no knowledge of
 * PawnEntity. The makers are local to this translation unit and reach callers through the returned
 * set.
 */
#include "game/entities/WeaponContextFactory.h"

#include <memory>

#include "game/core/IMatchClient.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/AirstrikeController.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/WeaponContext.h"
#include "netcode/server/IServerClient.h"

namespace skyrend::game {
namespace {

// The pawn as the holder of its two weapon contexts.
class PawnAimer final : public IAimingEntity {
public:
    // Keeps a plain reference, so the pawn must outlive the adapter and the context that owns it.
    explicit PawnAimer(PawnEntity& pawn) : _pawn(pawn) {}

    Vector2D HolderVelocity() const override { return _pawn.Velocity(); }
    Vector2D GetShootPos(const data::Weapon* weapon, float& angle) override {
        return _pawn.GetShootPos(weapon, angle);
    }
    std::uint8_t GetNextShotID() override { return _pawn.GetNextShotID(); }
    // Turns on the firing delay and rewind calculations in WeaponContext, which return 0 for other
    // holders.
    bool IsOwnedPlayable() const override { return true; }
    float RoundTripTime() override {
        const SkyrendGameCore* core = _pawn.GameInstance();
        if (core == nullptr) return 0.0f;
        // A client has one connection to measure, while the server needs the one of this pawn's
        // owner. Without a connection the latency counts as 0.
        if (!core->IsServer()) return core->Client() != nullptr ? core->Client()->RTT() : 0.0f;
        const PlayerEntity* owner = _pawn.Owner();
        return owner != nullptr && owner->OwnerClient != nullptr ? owner->OwnerClient->RTT() : 0.0f;
    }
    std::int32_t HolderInputQueueCount() const override { return _pawn.InputQueueCount(); }
    float RewindInterpolationBackTime() const override { return _pawn.ClientInterpolationBackTime; }

private:
    PawnEntity& _pawn;
};

std::unique_ptr<IWeaponContext> MakePawnWeaponContext(PawnEntity& pawn) {
    SkyrendGameCore* core = pawn.GameInstance();
    // A pawn not attached to a game gets no context, so callers must handle null.
    if (core == nullptr) return nullptr;
    return std::make_unique<WeaponContext>(*core, std::make_unique<PawnAimer>(pawn), pawn.SpreadRandom());
}

std::unique_ptr<IAirstrike> MakeAirstrike(SkyrendGameCore& core, PlayerEntity& instigator,
                                          std::int32_t perkType, bool facingLeft, const AABB2D& bounds) {
    return std::make_unique<AirstrikeController>(instigator, core, core.GameData(), perkType, facingLeft,
                                                 bounds);
}

}  // namespace

CombatFactories CombatEntityFactories() {
    return CombatFactories{.WeaponContextFactory = MakePawnWeaponContext, .AirstrikeFactory = MakeAirstrike};
}

}  // namespace skyrend::game
