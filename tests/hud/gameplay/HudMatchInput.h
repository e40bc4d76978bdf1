#pragma once
// The gameplay input over a whole offline match, as the gameplay scene builds it, and a recorder of the
// steps the core pulls from it.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/IContainer.h"
#include "game/core/IInputController.h"
#include "hud/ingamemenu/MenuVisibilityController.h"
#include "input/GameplayInputInstaller.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::hud::test {

// The match's signals the input hears, from the project container; the HUD's phase is the test's to fire.
inline input::GameplayInput::Parts MatchInputParts(online::test::LoopbackMatch& match,
                                                   engine::InputSystem& devices) {
    zarvo::IContainer& project = match.Container;
    input::GameplayInput::Parts parts;
    parts.Logger = match.Content.log;
    parts.Service = match.Service;
    parts.Input = &devices;
    parts.LocalPawnCreated = project.Get<online::LocalPawnCreatedSignal>();
    parts.LocalPawnDestroyed = project.Get<online::LocalPawnDestroyedSignal>();
    parts.PauseStateChanged = project.Get<online::PauseStateChangedSignal>();
    // No menu of this scene covers the match.
    parts.Menus = std::make_shared<MenuVisibilityController>();
    parts.PhaseChanged = std::make_shared<input::GameplayUIPhaseSignal>();
    return parts;
}

// Frames until the local pawn has gone more than `distance` world units along `direction` (a unit vector)
// from where it is now; false when `seconds` pass first (of simulated time in a stepped match).
inline bool LocalPilotTravels(online::test::LoopbackMatch& match, engine::Vector2 direction,
                              float distance = 1.0f, double seconds = 3.0) {
    const auto along = [direction](const game::PawnEntity& pawn) {
        return pawn.Position().X * direction.x + pawn.Position().Y * direction.y;
    };
    const game::PawnEntity* pawn = match.LocalPawn();
    if (pawn == nullptr) return false;
    const float start = along(*pawn);
    return match.FrameUntil(
        [&] {
            const game::PawnEntity* now = match.LocalPawn();
            return now != nullptr && along(*now) > start + distance;
        },
        seconds);
}

// Stands between the core and the gameplay input while it lives, keeping every step pulled.
class PulledSteps final : public game::IInputController {
public:
    PulledSteps(online::SkyrendClientService& service, const game::IInputController& input)
        : _service(service), _input(input) {
        _service.InputController = this;
        _service.DelayedInitialize();
    }
    ~PulledSteps() override {
        _service.InputController = nullptr;
        _service.DelayedInitialize();
    }
    PulledSteps(const PulledSteps&) = delete;
    PulledSteps& operator=(const PulledSteps&) = delete;

    game::PlayerInputState CurrentInput() const override {
        Steps.push_back(_input.CurrentInput());
        return Steps.back();
    }

    // Whether a step pulled since `from` (an index into Steps) holds.
    template <class Holds>
    bool AnySince(std::size_t from, Holds holds) const {
        for (std::size_t i = from; i < Steps.size(); ++i)
            if (holds(Steps[i])) return true;
        return false;
    }

    mutable std::vector<game::PlayerInputState> Steps;

private:
    online::SkyrendClientService& _service;
    const game::IInputController& _input;
};

}  // namespace skyrend::hud::test
