#pragma once
// An aim angle for the local pawn when the player is not steering it precisely, called once per
// rendered frame by the touch and gamepad devices. Four behaviours, first one that answers wins:
// spawn aim (dead or respawning: face the map's middle), the lock (aim assist: lead an enemy with
// the weapon's ballistics, easing toward it), auto turn (face the walking side) and auto centre
// (ease back to horizontal after a second without manual aim). Angles are device angles. The pawns it
// chooses among are the pawn facades the client service lists; each lock it takes (or drops) goes out on
// AutoAimTargetUpdatedSignal as the locked pawn's player id, for the pawn views' marker.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/IClientPawn.h"

namespace skyrend::online {
class ISkyrendClientService;
class IViewportProjection;
}  // namespace skyrend::online

namespace skyrend::input {

class AutoAimTargetUpdatedSignal;

struct AutoAimSettings {
    bool UseSpawnAim = true;
    bool UseAutoAim = false;
    bool UseAutoTurn = true;
    bool UseAutoCenter = true;
};

class AutoAimEngine {
public:
    static constexpr float AutoAimSingleTargetThreshold = 0.866f;
    static constexpr float AutoAimSwitchTargetThreshold = 0.996f;
    static constexpr float InitialMaxDistance = 10000.0f;
    static constexpr float AutoAimMaxDistance = 25.0f;
    static constexpr float AutoAimStartDelay = 0.05f;
    static constexpr float AutoAimTargetSearchInterval = 0.25f;
    static constexpr float AutoCenterIdleTime = 1.0f;
    static constexpr float AutoAimSmoothingMax = 0.5f;
    static constexpr float AutoAimSmoothingMin = 0.1f;
    static constexpr float AutoAimLockOnDuration = 1.0f;
    static constexpr float AngleLeft = 270.0f;
    static constexpr float AngleRight = 90.0f;
    static constexpr float AutoTurnDelay = 1.0f;
    static constexpr float AutoCenterDuration = 1.25f;

    using Clock = std::function<float()>;  // seconds of scaled game time
    // The pawns and the arena come from `match` (the map's centre, a clear ray: bridges let it pass) and a
    // target counts as seen only strictly inside `view`; without either nothing is seen. Locks go out on
    // `targetUpdated` when given. `deltaTime`: the frame's scaled time, for the centring ease.
    AutoAimEngine(std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated,
                  const online::ISkyrendClientService* match, const online::IViewportProjection* view,
                  zarvo::IZarvoLog* logger, Clock now, Clock deltaTime);

    // Whether the engine has an angle this frame, and which.
    std::optional<float> TickAutoAim(const AutoAimSettings& settings, const online::IClientPawn* localPawn,
                                     bool isAimingManually, bool moveLeft, bool moveRight);
    const online::IClientPawn* LastTarget() const { return _lastTarget; }

    static float EaseAngleChanges(float originAngle, float targetAngle, float sqrMagnitude,
                                  float targetLockTimeElapsed);
    // The device angle from one pawn to another.
    float GetTargetAngle(const online::IClientPawn& localPawn, const online::IClientPawn* target) const;

private:
    std::optional<float> TickSpawnAim(const online::IClientPawn& localPawn);
    std::optional<float> TickLock(const online::IClientPawn& localPawn, bool isAimingManually);
    std::optional<float> TickAutoTurn(const online::IClientPawn& localPawn, bool moveLeft, bool moveRight);
    std::optional<float> TickAutoCenter(const online::IClientPawn& localPawn);
    const online::IClientPawn* FindAutoAimTarget(const online::IClientPawn& localPawn,
                                                 const online::IClientPawn* currentTarget,
                                                 bool isAimingManually) const;
    bool IsTargetVisible(const online::IClientPawn& localPawn, const online::IClientPawn* target) const;
    float LeadAngle(const online::IClientPawn& localPawn, const online::IClientPawn& target) const;

    // The pawn facades the match lists that offer the input's views, in its order; read anew on each call,
    // so a facade that left is never handed out.
    std::span<const online::IClientPawn* const> Pawns() const;
    // The pawn views' lock marker: the target's player id, none for none.
    void AnnounceTarget(const online::IClientPawn* target) const;

    std::shared_ptr<AutoAimTargetUpdatedSignal> _targetUpdated;
    const online::ISkyrendClientService* _match;
    mutable std::vector<const online::IClientPawn*> _pawns;
    const online::IViewportProjection* _view;
    zarvo::IZarvoLog* _logger;
    Clock _now;
    Clock _deltaTime;
    float _autoCenterTime = std::numeric_limits<float>::max();
    float _autoAimStartTime = 0.0f;
    float _autoAimTargetSearchTime = 0.0f;
    float _lastFireReleaseTime = 0.0f;
    const online::IClientPawn* _lastTarget = nullptr;
    bool _wasAimingManually = false;
    float _newTargetSelectionTime = 0.0f;
    bool _wasFiring = false;
    // The centring ease.
    bool _centering = false;
    float _centerFrom = 0.0f;
    float _centerTo = 0.0f;
    float _centerElapsed = 0.0f;
};

}  // namespace skyrend::input
