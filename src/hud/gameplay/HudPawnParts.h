#pragma once
// The HUD's parts of a pawn's view, made in code: the world-space health bar, the fuel gauge beside the
// local pilot, the chat bubble, and the local pilot's aim and move rings on the scene's controls. Each is a
// child of the transform the view hands in and goes back through the part's DestroyPart. HudPilotViewParts
// joins them with the pilot's own parts, and HudPawnPresentationInstaller binds the joined parts in the
// project in place of the pilot's.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "foundation/di/IDisposable.h"
#include "foundation/util/CustomColors.h"
#include "input/GamepadInput.h"
#include "input/InputDevice.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

class HealthBarMeter;
class FuelGauge;
class PlayerChatUI;
class AimRing;
class MoveRing;
class TouchHUDPackage;

// The scene's controls the local pilot's rings follow: the touch HUD's sticks, else the gamepad's aim
// stick. Project-wide; the gameplay scene fills it while it lives (PawnControlsScope).
struct PawnControlsLink {
    TouchHUDPackage* Touch = nullptr;
    std::shared_ptr<input::GamepadInput> Gamepad;
    input::InputDeviceSettings Settings;
    // The aim rings reading the gamepad: each is there (its object active) only while a gamepad is
    // connected, and lets go of the reader when the scene goes.
    std::vector<engine::ObjectRef<AimRing>> GamepadRings;
};

// Fills the link for the scene's lifetime (and keeps the gamepad reader that long); shows the gamepad
// rings as a gamepad comes and hides them as it goes.
class PawnControlsScope final : public zarvo::IDisposable {
public:
    PawnControlsScope(std::shared_ptr<PawnControlsLink> link, TouchHUDPackage* touch,
                      std::shared_ptr<input::GamepadInput> gamepad,
                      const input::InputDeviceSettings& settings);
    ~PawnControlsScope() override { Dispose(); }
    PawnControlsScope(const PawnControlsScope&) = delete;
    PawnControlsScope& operator=(const PawnControlsScope&) = delete;
    void Dispose() override;

private:
    void OnGamepadConnected(bool connected);

    std::shared_ptr<PawnControlsLink> _link;
    std::optional<engine::EventToken> _connectedToken;
};

class HudPawnParts {
public:
    // World units above the pawn's origin.
    static constexpr float HealthBarHeight = 1.5f;
    static constexpr float ChatHeight = 2.1f;
    static constexpr float FuelGaugeOffset = -0.9f;

    // Both optional: team colours of the bar's fill, and game time (the engine's without one).
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::shared_ptr<presentation::IPresentationClock> Clock;
    // Optional: without it, or with neither touch controls nor a gamepad in it, there are no rings.
    std::shared_ptr<PawnControlsLink> Controls;

    presentation::PawnPart<presentation::IHealthBarMeter> CreateHealthBar(engine::Transform& parent);
    presentation::PawnPart<presentation::IFuelGauge> CreateFuelGauge(engine::Transform& parent);
    presentation::PawnPart<presentation::IPlayerChatUI> CreateChat(engine::Transform& parent);
    // The move ring follows the touch move stick; the aim ring the fire sticks, or the gamepad's aim (shown
    // only while a gamepad is connected).
    presentation::PawnPart<presentation::IPawnWidget> CreateMoveRing(engine::Transform& parent);
    presentation::PawnPart<presentation::IAimRing> CreateAimRing(engine::Transform& parent);

    // The same objects, for callers that drive the concrete widgets (and tests).
    HealthBarMeter& BuildHealthBar(engine::Transform& parent);
    FuelGauge& BuildFuelGauge(engine::Transform& parent);
    PlayerChatUI& BuildChat(engine::Transform& parent);
    MoveRing* BuildMoveRing(engine::Transform& parent);
    AimRing* BuildAimRing(engine::Transform& parent);
};

// A pilot's view parts joined with the HUD's: the health bar, fuel gauge, chat bubble and the rings come
// from the HUD (the rings from the pilot's parts where the scene has no controls for them), every other
// part from the pilot's own parts (none given: those parts are missing).
class HudPilotViewParts final : public presentation::IPawnViewParts {
public:
    HudPilotViewParts(std::shared_ptr<presentation::IPawnViewParts> pilot, HudPawnParts hud);

    presentation::PawnPart<presentation::INameTag> CreateNameTag(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IPlayerChatUI> CreateChat(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IFuelGauge> CreateFuelGauge(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IPawnWidget> CreateMoveRing(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IAimRing> CreateAimRing(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IHealthBarMeter> CreateHealthBar(engine::Transform& parent) override;
    presentation::PawnPart<presentation::ICellCounter> CreateCellCounter(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IShadowProjector> CreateShadow(engine::Transform& parent) override;
    presentation::PawnPart<presentation::IPlayerEffectsContainer> CreateEffectsContainer(
        engine::Transform& parent) override;
    presentation::PawnPart<presentation::IBloodDecalProjector> CreateBloodDecal() override;

private:
    std::shared_ptr<presentation::IPawnViewParts> _pilot;
    HudPawnParts _hud;
};

// The pilots' presentation with the HUD's parts on every pilot view: the project's contract for view parts
// resolves to the pilot's parts joined with the HUD's (a scene cannot rebind it: the project's binding
// answers first).
class HudPawnPresentationInstaller final : public presentation::PawnPresentationInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
