#pragma once
// The fire, cancel, weapon-switch, dodge and perk rules shared by every input device. Each device
// reduces its controls to the same gestures and runs the six steps once per simulation step, in
// order, on the same state (Tick does exactly that).

#include <functional>

#include "game/entities/PlayerInputState.h"
#include "input/AimState.h"
#include "online/client/IClientPawn.h"

namespace skyrend::input {

struct FireGestures {
    bool Left = false;
    bool Up = false;
    bool Right = false;
    bool Down = false;
    bool Primary = false;
    bool Secondary = false;
    bool Cancel = false;
    bool Dodge = false;
    bool Perk = false;
    bool AimStick = false;  // an aim stick alone puts the pawn in its aiming pose
    float Angle = 0.0f;     // device convention
};

class FireEngine {
public:
    static constexpr float SecondarySwitchOnFireMinDuration = 0.066f;
    static constexpr float SwitchWeaponsMinDelay = 0.25f;

    // Seconds of scaled game time.
    using Clock = std::function<float()>;
    explicit FireEngine(Clock now);
    FireEngine();  // the engine's scaled game time

    // Where the aiming step writes whether the pilot aims; none: nowhere.
    void SetAim(AimState* aim) { _aim = aim; }
    AimState* Aim() const { return _aim; }

    void TickMovement(const online::IClientPawn* pawn, game::PlayerInputState& state, bool leftPressed,
                      bool upPressed, bool rightPressed, bool downPressed);
    // Reads the selection of the previous step: the switch runs after it.
    void TickAiming(const online::IClientPawn* pawn, game::PlayerInputState& state, bool primaryPressed,
                    bool secondaryPressed, bool cancelFire);
    void TickWeaponSwitch(const online::IClientPawn* pawn, game::PlayerInputState& state, bool primaryPressed,
                          bool secondaryPressed);
    void TickFiring(const online::IClientPawn* pawn, game::PlayerInputState& state, bool primaryPressed,
                    bool secondaryPressed, bool dodgePressed, bool cancelFire, bool isCarryingBomb,
                    bool fireAllOneShotsOnPress);
    static void TickSpecialCommands(const online::IClientPawn* pawn, game::PlayerInputState& state,
                                    bool dodgePressed, bool perkPressed);
    // From the device convention into the state's (counter-clockwise from +x).
    static void TickAngle(game::PlayerInputState& state, float angle);

    // All six steps in their order.
    void Tick(const online::IClientPawn* pawn, game::PlayerInputState& state, const FireGestures& gestures,
              bool isCarryingBomb, bool fireAllOneShotsOnPress);

    // The pawn exists, is alive and is not ghosted.
    static bool IsAlive(const online::IClientPawn* pawn);
    bool IsCarryingBombChangedSinceLastFirePress() const { return _isCarryingBombChangedSinceLastFirePress; }

private:
    Clock _now;
    AimState* _aim = nullptr;
    bool _prevPrimaryPressed = false;
    bool _prevSecondaryPressed = false;
    bool _prevCancelPressed = false;
    float _secondaryFireTime = 0.0f;
    bool _prevCarryingBomb = false;
    bool _isCarryingBombChangedSinceLastFirePress = false;
    float _lastWeaponFireTime = 0.0f;
};

}  // namespace skyrend::input
