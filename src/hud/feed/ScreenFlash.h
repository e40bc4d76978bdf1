#pragma once
// The hit feedback tint over the whole match view: a flash when the local player kills, a longer one when
// they die, a short muzzle flash per own shot (longer for single-shot weapons), and coloured flashes for
// the perk and for the power-ups the local player picks up. Each starts at its palette colour and fades to
// transparent on the scaled clock; a new flash replaces the running one.

#include <functional>
#include <memory>

#include "engine/ui/Graphic.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/Easing.h"
#include "foundation/util/ITween.h"
#include "input/InputDevice.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

enum class GameplayInputType : std::int32_t {
    None = 0,
    SelectPrimary = 1,
    SelectSecondary = 2,
    ActivatePerk = 3
};

// A gameplay input action of the local player.
class GameplayInputSignal : public zarvo::Signal<GameplayInputType> {};

// Announces the local player's input actions from the scene's input state, once per frame: a perk press
// that finds the perk usable as ActivatePerk (held, it counts once; a press the input's steps began and
// ended within one frame counts too), a weapon switch as SelectPrimary or SelectSecondary. The state the
// first frame finds is taken as it is.
class GameplayInputRelay final : public zarvo::ITickable {
public:
    // `canUsePerk`: the local player can use the perk now; none counts every press.
    GameplayInputRelay(std::shared_ptr<const input::InputStateContainer> input,
                       std::shared_ptr<GameplayInputSignal> signal, std::function<bool()> canUsePerk)
        : _input(std::move(input)), _signal(std::move(signal)), _canUsePerk(std::move(canUsePerk)) {}

    void Tick() override;

private:
    std::shared_ptr<const input::InputStateContainer> _input;
    std::shared_ptr<GameplayInputSignal> _signal;
    std::function<bool()> _canUsePerk;
    bool _started = false;
    bool _perkHeld = false;
    std::uint32_t _perkPresses = 0;
    bool _secondary = false;
};

class ScreenFlash final : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    static constexpr float ShortMuzzleDuration = 0.05f;
    static constexpr float SingleShotMuzzleDuration = 0.5f;

    // Designer values and references.
    engine::ui::Image* _flashImage = nullptr;
    std::shared_ptr<const zarvo::CustomColors> _customColours;
    zarvo::EasingTypes _easeType = zarvo::EasingTypes::SineOut;
    float _regularDuration = 0.5f;
    float _intenseDuration = 1.0f;

    // Injected; any may be missing.
    std::shared_ptr<zarvo::ITween<engine::Color>> Tween;
    std::shared_ptr<online::PawnKilledSignal> PawnKilledSignal;
    std::shared_ptr<GameplayInputSignal> GameplayInput;
    std::shared_ptr<online::PickupDespawnedSignal> PickupDespawnedSignal;
    std::shared_ptr<online::PredictedProjectileSpawnedSignal> PredictedProjectileSpawnedSignal;

    void Initialize() override;
    void Flash(engine::Color colour, float duration);
    void OnColorTweened();

    void OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                      const online::KillInfo& info);
    void OnGameplayInput(const GameplayInputType& input);
    void OnPickupDespawned(const online::PickupDespawnInfo& info);
    void OnPredictedProjectileSpawned(game::ProjectileEntity* const& projectile);

    // The duration of the last flash.
    float LastDuration() const { return _lastDuration; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetColour(engine::Color colour);

    float _lastDuration = 0.0f;
    bool _initialized = false;
    std::optional<zarvo::ITween<void>::CompleteToken> _completeToken;
};

}  // namespace skyrend::hud
