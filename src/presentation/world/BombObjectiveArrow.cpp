/*
 * Reads the match into a flat scene each late frame, has one objective chosen from it, and moves,
 * turns, colours or hides the arrow to suit. The reader copies positions and flags out of the
 * client service into lists it owns, so choice and placement work on plain values. Two pieces of
 * state carry the slide between frames: the last objective, whose change restarts it, and its
 * phase from 0 up to 1. Awake has to run before the first step, since it takes the offset radius
 * from the arrow's local position.
 */
#include "presentation/world/BombObjectiveArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/logging/GlobalLogger.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "online/client/IArenaQueries.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectivesFacades.h"

namespace skyrend::presentation {

namespace {

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.y};
}

// Overtime and sudden death count as a round in progress, so the arrow goes on pointing through
// them. In other states the chooser hides it.
bool InProgress(game::GameState state) {
    return state == game::GameState::Progress || state == game::GameState::Overtime ||
           state == game::GameState::SuddenDeath;
}

// Null when the facade is missing or of another type, so the `if` around each call skips such
// entries.
template <class F>
F* FacadeOf(const online::FacadeEntry& entry) {
    return dynamic_cast<F*>(entry.Facade);
}

// The main camera's view; none without a camera.
class MainCameraViewport final : public online::IViewportProjection {
public:
    // Projects from the z = 0 plane and drops the view depth.
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D world) const override {
        const engine::Camera* camera = engine::Camera::Main();
        if (camera == nullptr) return std::nullopt;
        const engine::Vector3 view = camera->WorldToViewportPoint({world.X, world.Y, 0.0f});
        return game::Vector2D{view.x, view.y};
    }
};

}  // namespace

// ---- the scene through the client game service ----

const ObjectiveScene& ObjectiveSceneReader::Read(const online::ISkyrendClientService& service,
                                                 bool isLocalPlayer) {
    // With no local pawn the pawn flags stay at these defaults, which the chooser answers with
    // Hide.
    _scene = {};
    _scene.IsLocalPlayer = isLocalPlayer;
    _capturePoints.clear();
    _bombs.clear();
    _carriers.clear();
    _spawners.clear();
    if (const online::IClientPawn* local = service.LocalPawnFacade()) {
        _scene.HasLocalPawn = true;
        _scene.PawnAlive = local->IsAlive();
        _scene.PawnGhosted = local->IsGhosted();
        _scene.CarryingBomb = local->IsCarryingBomb();
        _scene.PawnTeam = local->OwnerTeam();
    }
    // A missing core or mode reads as no round in progress.
    const game::SkyrendGameCore* core = service.GameInstance();
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    _scene.RoundInProgress = mode != nullptr && InProgress(mode->State());
    for (const online::FacadeEntry& entry : service.CapturePointFacades())
        if (auto* point = FacadeOf<BombCapturePointFacade>(entry))
            _capturePoints.push_back(
                {point->Team(), point->HasBomb(), Flat(point->GetTransform().GetPosition())});
    for (const online::FacadeEntry& entry : service.BombFacades())
        if (auto* bomb = FacadeOf<BombFacade>(entry))
            _bombs.push_back(Flat(bomb->GetTransform().GetPosition()));
    for (const online::PawnEntry& entry : service.PawnFacades()) {
        // The local pawn is not left out here: when it carries the bomb, the chooser returns
        // before it looks at the carriers.
        if (!entry.Entity->IsCarryingBomb()) continue;
        ObjectiveCarrier carrier;
        carrier.PlayerID = entry.Entity->OwnerID();
        carrier.Team = entry.Entity->Team();
        const engine::GameObject* object = entry.Pawn->SceneObject();
        const auto* backpack =
            object != nullptr ? object->GetComponentInChildren<BombBackpack>(true) : nullptr;
        if (backpack != nullptr && backpack->Model() != nullptr)
            carrier.BombPosition = Flat(backpack->Model()->GetTransform().GetPosition());
        // Added even without a bomb position, so that the chooser can report the player's id.
        _carriers.push_back(carrier);
    }
    for (const online::FacadeEntry& entry : service.BombSpawnerFacades())
        if (auto* spawner = FacadeOf<BombSpawnerFacade>(entry))
            _spawners.push_back(Flat(spawner->GetTransform().GetPosition()));
    // The spans are taken only once the lists are full: a push_back that reallocates would leave
    // an earlier span dangling.
    _scene.CapturePoints = _capturePoints;
    _scene.Bombs = _bombs;
    _scene.Carriers = _carriers;
    _scene.Spawners = _spawners;
    return _scene;
}

// ---- the arrow ----

void BombObjectiveArrow::Awake() {
    ZarvoBehaviour::Awake();
    // The arrow's starting local x becomes its distance from the pivot. It has to be read before
    // the first placement, because SetPosition then moves the arrow and changes that local x.
    if (engine::Transform* arrow = _arrow.Get()) _offsetRadius = arrow->GetLocalPosition().x;
    SetActive(_arrow, false);
}

void BombObjectiveArrow::LateUpdate() {
    Step(engine::Time::DeltaTime());
}

void BombObjectiveArrow::SetActive(const engine::ObjectRef<engine::Transform>& part, bool active) const {
    if (engine::Transform* t = part.Get()) t->GetGameObject().SetActive(active);
}

void BombObjectiveArrow::Step(float deltaTime) {
    // Every pilot's container has an arrow; only the local pilot's reads the match.
    if (!Match || !IsLocalPlayer) {
        Hide();
        return;
    }
    // An unknown local team becomes None, and an objective that has a team then shows as Red.
    const game::GameTeam localTeam = Match->Match().LocalPlayerTeam.value_or(game::GameTeam::None);
    static const MainCameraViewport mainCamera;
    Step(_reader.Read(*Match, IsLocalPlayer), localTeam, mainCamera, deltaTime);
}

void BombObjectiveArrow::Step(const ObjectiveScene& scene, game::GameTeam localTeam,
                              const online::IViewportProjection& view, float deltaTime) {
    if (!IsLocalPlayer) {
        Hide();
        return;
    }
    // A holder without a model is reported once while it stays so, not every frame.
    _holdersWithoutModelNow.clear();
    const ObjectiveChoice choice = ChooseBombObjective(scene, [this](std::uint16_t player) {
        _holdersWithoutModelNow.push_back(player);
        if (std::find(_holdersWithoutModel.begin(), _holdersWithoutModel.end(), player) !=
            _holdersWithoutModel.end())
            return;
        if (zarvo::IZarvoLog* logger = zarvo::GlobalLogger::Get())
            logger->LogError("pawn {0} has the bomb but no bomb model", static_cast<int>(player));
    });
    // This step's list becomes the one the next step compares with. A player who is not in it, for
    // instance after dropping the bomb, is logged again if later found without a model.
    _holdersWithoutModel.swap(_holdersWithoutModelNow);
    switch (choice.What) {
        case ObjectiveChoice::Action::Hide:
            Hide();
            return;
        // The phase and last objective are left alone, so pointing at the same kind of objective
        // again carries on from there.
        case ObjectiveChoice::Action::Keep:
            return;
        case ObjectiveChoice::Action::Point:
            PointAt(choice, localTeam, view, deltaTime);
            return;
    }
}

void BombObjectiveArrow::Hide() {
    // Forgetting the objective makes the next PointAt start from phase 0, even for the same
    // objective.
    if (_lastObjective != BombObjective::None) {
        _lastObjective = BombObjective::None;
        _lerpObjectiveT = 0.0f;
    }
    SetActive(_arrow, false);
    SetActive(_lineSprite, false);
}

void BombObjectiveArrow::PointAt(const ObjectiveChoice& choice, game::GameTeam localTeam,
                                 const online::IViewportProjection& view, float deltaTime) {
    // Only the kind of objective is compared, so a destination that moves does not restart the
    // slide.
    if (choice.Objective != _lastObjective) {
        _lastObjective = choice.Objective;
        _lerpObjectiveT = 0.0f;
    }
    // With no pivot set, the arrow is placed around this behaviour's own transform.
    const engine::Transform* pivotTransform = _arrowPivot.Get();
    const engine::Vector2 pivot =
        Flat((pivotTransform != nullptr ? *pivotTransform : GetTransform()).GetPosition());
    const ArrowPlacement placement =
        PlaceObjectiveArrow(pivot, choice.Destination, _offsetRadius, _arrowDestinationDistance);
    const engine::Vector3 rotation{0.0f, 0.0f, placement.Angle};
    engine::Transform* arrow = _arrow.Get();
    // The phase is not reset here, so a slide picks up where it stood once there is room again.
    if (placement.TooClose || arrow == nullptr) {
        SetActive(_arrow, false);
        SetActive(_lineSprite, false);
        return;
    }
    arrow->GetGameObject().SetActive(true);
    arrow->SetEulerAngles(rotation);
    if (engine::Animator* animator = _arrowAnimator.Get()) {
        // Loose bombs and spawners come with no team, which leaves both flags false. Otherwise
        // exactly one is true.
        const bool teamed = choice.Team != game::GameTeam::None;
        animator->SetBool("Red", teamed && choice.Team != localTeam);
        animator->SetBool("Blue", teamed && choice.Team == localTeam);
    }
    const std::optional<game::Vector2D> seen =
        view.ViewportPoint({choice.Destination.x, choice.Destination.y});
    // An empty point, as when there is no main camera, counts as out of view, and so does one
    // exactly on the screen's edge.
    const bool inView = seen && seen->X > 0.0f && seen->X < 1.0f && seen->Y > 0.0f && seen->Y < 1.0f;
    // Placement works in x and y only, so the arrow keeps its own z.
    const float z = arrow->GetPosition().z;
    // The test on _moveSeconds also keeps the division below from dividing by zero.
    if (inView && choice.Slides && _moveSeconds > 0.0f) {
        // fmod keeps the overshoot when a trip ends. At 0.6 seconds a trip, a 0.03 second frame
        // adds 0.05, so a phase of 0.98 passes 1 and becomes 0.03, and the arrow is back near
        // Start.
        _lerpObjectiveT = std::fmod(_lerpObjectiveT + deltaTime / _moveSeconds, 1.0f);
        const engine::Vector2 at = placement.Start + (placement.End - placement.Start) * _lerpObjectiveT;
        arrow->SetPosition({at.x, at.y, z});
        if (engine::Transform* line = _lineSprite.Get()) {
            line->GetGameObject().SetActive(true);
            const engine::Vector2 middle = (placement.Start + placement.End) * 0.5f;
            line->SetPosition({middle.x, middle.y, line->GetPosition().z});
            line->SetEulerAngles(rotation);
            const engine::Vector3 scale = line->GetLocalScale();
            // The line is centred between Start and End, and its x scale is the distance between
            // them. It covers the path exactly if the sprite is one unit long at scale 1 under an
            // unscaled parent.
            line->SetLocalScale({(placement.End - placement.Start).Magnitude(), scale.y, scale.z});
        }
        return;
    }
    // Objectives that do not slide, and a capture point out of view, hold the arrow at Start.
    // Clearing the phase makes the slide begin there when the point comes into view.
    _lerpObjectiveT = 0.0f;
    arrow->SetPosition({placement.Start.x, placement.Start.y, z});
    SetActive(_lineSprite, false);
}

}  // namespace skyrend::presentation
