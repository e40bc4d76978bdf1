#pragma once
// The arrow in the local pilot's effects container that points at what the pilot should go for next in
// battle ball. Every frame it reads the match, chooses with ChooseBombObjective and places itself with
// PlaceObjectiveArrow; on the way to the enemy capture point it slides out along a line while the point
// is on screen.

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
}

namespace skyrend::presentation {

// What the arrow reads of the running match.
class IBombObjectiveMatch {
public:
    virtual ~IBombObjectiveMatch() = default;
    // The match now; its lists stay valid until the next call.
    virtual const ObjectiveScene& Scene(bool isLocalPlayer) = 0;
    // None without a local player.
    virtual game::GameTeam LocalPlayerTeam() const = 0;
    // Where a world point falls on the scene camera's view (0..1 across it); none without a camera.
    virtual std::optional<engine::Vector2> ViewportPoint(engine::Vector2 world) const = 0;
};

// The match through the client game service's facade lists and the main camera. The lists are reused, so
// a frame allocates nothing once they have grown to the match's size.
class ClientServiceObjectiveMatch final : public IBombObjectiveMatch {
public:
    explicit ClientServiceObjectiveMatch(std::shared_ptr<online::ISkyrendClientService> service)
        : _service(std::move(service)) {}
    const ObjectiveScene& Scene(bool isLocalPlayer) override;
    game::GameTeam LocalPlayerTeam() const override;
    std::optional<engine::Vector2> ViewportPoint(engine::Vector2 world) const override;

private:
    std::shared_ptr<online::ISkyrendClientService> _service;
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

    std::shared_ptr<IBombObjectiveMatch> Match;
    // Set by the pawn view on the local pilot only.
    bool IsLocalPlayer = false;

    // One late frame of `deltaTime` seconds.
    void Step(float deltaTime);

    BombObjective LastObjective() const { return _lastObjective; }
    float Phase() const { return _lerpObjectiveT; }
    float OffsetRadius() const { return _offsetRadius; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Hide();
    void PointAt(const ObjectiveChoice& choice, float deltaTime);
    void SetActive(const engine::ObjectRef<engine::Transform>& part, bool active) const;

    BombObjective _lastObjective = BombObjective::None;
    float _lerpObjectiveT = 0.0f;
    float _offsetRadius = 0.0f;
    // The holders without a bomb model already reported, and those of the step being run.
    std::vector<std::uint16_t> _holdersWithoutModel;
    std::vector<std::uint16_t> _holdersWithoutModelNow;
};

}  // namespace skyrend::presentation
