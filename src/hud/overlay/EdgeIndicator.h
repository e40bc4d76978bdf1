#pragma once
// The screen-edge arrow: one arrow on the border of the screen pointing at the objective the local player
// should care about while it is off screen: the bomb's carrier or the loose bomb in battle ball, the
// enemy capture point while the local pilot carries the bomb, and the base in survival. Positions are in
// the screen rectangle's units, centred at 0.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameTeam.h"
#include "presentation/world/SurvivalBaseFacade.h"

namespace skyrend::hud {

class HudLayouts;

enum class EdgeIndicatorLayout : std::int32_t {
    None = 0,
    Pawn = 1,
    Bomb = 2,
    CapturePoint = 3,
    SurvivalBase = 4
};

// The screen rectangle, centred at 0.
struct ScreenBounds {
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
    bool IsOffScreen(engine::Vector2 p) const { return p.x > xMax || p.x < xMin || p.y > yMax || p.y < yMin; }
};

struct EdgePlacement {
    engine::Vector2 Position;
    float Angle = 0.0f;  // radians, of the target seen from the centre
};
// Where the arrow for a target at screen position `target` sits: on the border of `bounds` along the line
// from the centre, no margin.
EdgePlacement PlaceOnEdge(engine::Vector2 target, const ScreenBounds& bounds);

class EdgeIndicator final : public zarvo::ZarvoBehaviour {
public:
    static const int ShowParam, RedParam, BlueParam;

    // Designer references.
    engine::ui::Image* RotatingImage = nullptr;  // the pointer, turned with the arrow
    engine::ui::Image* FixedImage = nullptr;     // the target's icon, kept upright
    engine::Animator* Animator = nullptr;

    EdgeIndicatorLayout Layout() const { return _layout; }
    void SetLayout(EdgeIndicatorLayout layout);
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam);
    void SetTeamColor(bool isRed);
    // The target's icon (drawn in its own colours) and the pointer's picture.
    void SetFixedImage(const std::shared_ptr<engine::Sprite>& sprite);
    void SetRotatingImage(const std::shared_ptr<engine::Sprite>& sprite);
    void SetIndicatorPosition(float x, float y, float angle);

protected:
    void Awake() override;

private:
    EdgeIndicatorLayout _layout = EdgeIndicatorLayout::None;
};

// The candidates of one frame, in world units.
struct EdgeTargets {
    bool HasLocalPlayer = false;
    game::GameTeam LocalTeam = game::GameTeam::None;
    struct Carrier {
        engine::Vector2 World;
        game::GameTeam Team = game::GameTeam::None;  // none without an owner
    };
    std::vector<Carrier> BombCarriers;  // the pawns carrying the bomb, in the client's pawn order
    std::optional<engine::Vector2> LooseBomb;
    // The local pilot's pawn carries the bomb: its team, and the capture points in spawn order.
    std::optional<game::GameTeam> LocalCarrierTeam;
    std::vector<Carrier> CapturePoints;
    std::optional<engine::Vector2> SurvivalBase;
};

class EdgeIndicatorController final : public zarvo::ZarvoBehaviour {
public:
    EdgeIndicator* Arrow = nullptr;
    // The pointer and each target's icon; the carrier's and the loose bomb's is the bomb.
    std::shared_ptr<engine::Sprite> PointerSprite, BombSprite, CapturePointSprite, SurvivalBaseSprite;
    std::function<EdgeTargets()> Targets;
    // A world point's screen position; none without a camera.
    std::function<std::optional<engine::Vector2>(engine::Vector2 world)> ToScreen;
    ScreenBounds Bounds;
    std::shared_ptr<presentation::SurvivalBaseEnemyEnteringSignal> SurvivalBaseEnemyEnteringSignal;

    void Initialize();
    void Dispose();
    // The target choice of one frame.
    void Tick();
    void OnEnemyEntering(bool entering) { _isEnteringBase = entering; }

protected:
    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    bool Place(engine::Vector2 world, EdgeIndicatorLayout layout);

    bool _isEnteringBase = false;
    bool _listening = false;
};

struct EdgeIndicatorInstaller {
    static constexpr const char* Layout = "HudEdgeIndicator";
    // The arrow on the HUD canvas (its layout: the arrow, its pictures and its controller on the arrow's
    // holder) over the client service's match and the scene's camera; nullptr (logged) when the layout
    // cannot be read.
    static EdgeIndicatorController* InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                                    const HudLayouts& layouts);
};

}  // namespace skyrend::hud
