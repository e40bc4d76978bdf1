#pragma once
// The HUD's parts of a pawn's view, made in code: the world-space health bar, the fuel gauge beside the
// local pilot and the chat bubble. Each is a child of the transform the view hands in and goes back through
// the part's DestroyPart. HudPilotViewParts joins them with the pilot's own parts, and
// HudPawnPresentationInstaller binds the joined parts in the project in place of the pilot's.

#include <memory>

#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

class HealthBarMeter;
class FuelGauge;
class PlayerChatUI;

class HudPawnParts {
public:
    // World units above the pawn's origin.
    static constexpr float HealthBarHeight = 1.5f;
    static constexpr float ChatHeight = 2.1f;
    static constexpr float FuelGaugeOffset = -0.9f;

    // Both optional: team colours of the bar's fill, and game time (the engine's without one).
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::shared_ptr<presentation::IPresentationClock> Clock;

    presentation::PawnPart<presentation::IHealthBarMeter> CreateHealthBar(engine::Transform& parent);
    presentation::PawnPart<presentation::IFuelGauge> CreateFuelGauge(engine::Transform& parent);
    presentation::PawnPart<presentation::IPlayerChatUI> CreateChat(engine::Transform& parent);

    // The same objects, for callers that drive the concrete widgets (and tests).
    HealthBarMeter& BuildHealthBar(engine::Transform& parent);
    FuelGauge& BuildFuelGauge(engine::Transform& parent);
    PlayerChatUI& BuildChat(engine::Transform& parent);
};

// A pilot's view parts joined with the HUD's: the health bar, fuel gauge and chat bubble come from the HUD,
// every other part from the pilot's own parts (none given: those parts are missing).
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
