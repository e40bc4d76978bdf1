#pragma once
// The HUD's parts of a pawn's view, made in code: the world-space health bar, the fuel gauge beside the
// local pilot and the chat bubble. Each is a child of the transform the view hands in and goes back through
// the part's DestroyPart. The pilot's view parts join these with their own (same make shape).

#include <memory>

#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/IPawnView.h"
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

}  // namespace skyrend::hud
