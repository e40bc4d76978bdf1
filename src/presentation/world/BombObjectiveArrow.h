#pragma once
// The arrow in the local pilot's effects container that points at what the pilot should go for next in
// battle ball. Every frame it reads the client game service's scene, chooses with ChooseBombObjective and
// places itself with PlaceObjectiveArrow; on the way to the enemy capture point it slides out along a line
// while the point is on screen.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameTeam.h"
#include "presentation/world/BombObjective.h"

namespace skyrend::online {
class ISkyrendClientService;
class IViewportProjection;
}  // namespace skyrend::online

namespace skyrend::presentation {

// The battle-ball scene as the client game service shows it: the local pawn, the capture points, the
// loose bombs, the carriers and the spawners, read from its facade lists. The lists are reused, so a frame
// allocates nothing once they have grown to the match's size.
class ObjectiveSceneReader {
public:
    // The match now; its lists stay valid until the next call.
    const ObjectiveScene& Read(const online::ISkyrendClientService& service, bool isLocalPlayer);

private:
    ObjectiveScene _scene;
    std::vector<ObjectiveCapturePoint> _capturePoints;
    std::vector<engine::Vector2> _bombs;
    std::vector<ObjectiveCarrier> _carriers;
    std::vector<engine::Vector2> _spawners;
};

class BombObjectiveArrow final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::Transform> _arrowPivot;
    engine::ObjectRef<engine::Transform> _arrow;
    engine::ObjectRef<engine::Transform> _lineSprite;
    engine::ObjectRef<engine::Animator> _arrowAnimator;
    // ---- tunables ----
    float _arrowDestinationDistance = 0.8f;
    float _moveSeconds = 0.6f;

    // The running match; none: the arrow stays hidden.
    std::shared_ptr<online::ISkyrendClientService> Match;
    // Set by the pawn view on the local pilot only.
    bool IsLocalPlayer = false;

    // One late frame of `deltaTime` seconds: the match's scene seen through the main camera.
    void Step(float deltaTime);
    // One late frame over a given scene, the local player's team and the view the slide is shown on.
    void Step(const ObjectiveScene& scene, game::GameTeam localTeam, const online::IViewportProjection& view,
              float deltaTime);

    BombObjective LastObjective() const { return _lastObjective; }
    float Phase() const { return _lerpObjectiveT; }
    float OffsetRadius() const { return _offsetRadius; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Hide();
    void PointAt(const ObjectiveChoice& choice, game::GameTeam localTeam,
                 const online::IViewportProjection& view, float deltaTime);
    void SetActive(const engine::ObjectRef<engine::Transform>& part, bool active) const;

    BombObjective _lastObjective = BombObjective::None;
    float _lerpObjectiveT = 0.0f;
    float _offsetRadius = 0.0f;
    ObjectiveSceneReader _reader;
    // The holders without a bomb model already reported, and those of the step being run.
    std::vector<std::uint16_t> _holdersWithoutModel;
    std::vector<std::uint16_t> _holdersWithoutModelNow;
};

}  // namespace skyrend::presentation
