/*
 * Puts one arrow on the screen border towards an objective that is out of view. Each frame the
 * controller's Tick asks Targets for the match's candidates, tries them in a fixed order and stops
 * at the first one Place accepts; Place projects the point, tests it against Bounds, and sets the
 * arrow's layout, pictures and position. When no candidate is accepted the arrow is hidden.
 * InstallBindings connects this to the client's match and the scene camera, and Bounds and
 * ToScreen must use the same centred units for the test to hold.
 */
#include "hud/overlay/EdgeIndicator.h"

#include "engine/Console.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/ISceneCameras.h"
#include "foundation/util/MathUtility.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/BombEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/GameModeSurvival.h"
#include "hud/gameplay/HudLayouts.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

using zarvo::MathUtility;

// Tries the left or right border on the target's side first, then falls back to the top or bottom
// when that point lies too high or low. With bounds of ±960 by ±540, a target at (1920, 540) has
// slope 0.28125 and lands at (960, 270). A target at (500, 1000) has slope 2, which gives y =
// 1920, so the top border is used at (270, 540). The slope is the same for opposite directions;
// the sign of edgeX picks the side.
EdgePlacement PlaceOnEdge(engine::Vector2 target, const ScreenBounds& bounds) {
    const float angle = MathUtility::Atan2(target.y, target.x);
    const float edgeX = target.x > 0.0f ? bounds.xMax : bounds.xMin;
    const float t = MathUtility::Tan(angle);
    const float edgeY = edgeX * t;
    if (edgeY > bounds.yMax) return {{bounds.yMax / t, bounds.yMax}, angle};
    if (edgeY < bounds.yMin) return {{bounds.yMin / t, bounds.yMin}, angle};
    return {{edgeX, edgeY}, angle};
}

const int EdgeIndicator::ShowParam = engine::Animator::StringToHash("Show");
const int EdgeIndicator::RedParam = engine::Animator::StringToHash("Red");
const int EdgeIndicator::BlueParam = engine::Animator::StringToHash("Blue");

// The arrow starts inactive, matching the initial layout None, so the first SetLayout with a real
// layout counts as a change and switches it on.
void EdgeIndicator::Awake() {
    ZarvoBehaviour::Awake();
    if (RotatingImage == nullptr)
        LogError("Indicator image reference is not set {0}", GetGameObject().GetName());
    if (FixedImage == nullptr) LogError("Device image reference is not set {0}", GetGameObject().GetName());
    GetGameObject().SetActive(false);
}

void EdgeIndicator::SetLayout(EdgeIndicatorLayout layout) {
    // Tick sets the layout every frame, so without this return the "Show" trigger would fire again
    // each frame instead of only when the kind of target changes.
    if (layout == _layout) return;
    _layout = layout;
    // Activation comes before the trigger because an animator on an inactive object does not run.
    GetGameObject().SetActive(layout != EdgeIndicatorLayout::None);
    if (layout != EdgeIndicatorLayout::None && Animator != nullptr) Animator->SetTrigger(ShowParam);
}

// Team None clears both flags, which is the neutral look; otherwise exactly one of them is set,
// red for a team other than the local one and blue for the local one.
void EdgeIndicator::SetTeamColor(game::GameTeam team, game::GameTeam localTeam) {
    if (Animator == nullptr) return;
    Animator->SetBool(RedParam, team != game::GameTeam::None && team != localTeam);
    Animator->SetBool(BlueParam, team != game::GameTeam::None && team == localTeam);
}

void EdgeIndicator::SetTeamColor(bool isRed) {
    if (Animator == nullptr) return;
    Animator->SetBool(RedParam, isRed);
    Animator->SetBool(BlueParam, !isRed);
}

void EdgeIndicator::SetFixedImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (FixedImage == nullptr) return;
    FixedImage->sprite = sprite;
    FixedImage->color = engine::Color::White();
}

void EdgeIndicator::SetRotatingImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (RotatingImage != nullptr) RotatingImage->sprite = sprite;
}

void EdgeIndicator::SetIndicatorPosition(float x, float y, float angle) {
    // An anchored position counts from the rect's anchors, so the anchors must sit at the centre
    // of the canvas for these centred coordinates to fit.
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({x, y});
    } else {
        GetTransform().SetLocalPosition({x, y, 0.0f});
    }
    // Converts radians to degrees and takes off a quarter turn, since the unrotated pointer stands
    // for a target straight above: an angle of π/2 gives 0 degrees, and a target to the right,
    // angle 0, gives -90.
    const float degrees = angle * 57.29578f - 90.0f;
    if (RotatingImage != nullptr)
        GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
    // Resets the world rotation after the arrow has turned; done earlier, the turn would tilt an
    // icon parented under the arrow.
    if (FixedImage != nullptr) FixedImage->GetTransform().SetRotation(engine::Quaternion::Identity());
}

// ---- the controller ----

void EdgeIndicatorController::Initialize() {
    // Returns without registering while the signal is null, so the signal must be assigned first;
    // a second call does not register twice.
    if (_listening || !SurvivalBaseEnemyEnteringSignal) return;
    SurvivalBaseEnemyEnteringSignal->Register(this, &EdgeIndicatorController::OnEnemyEntering);
    _listening = true;
}

void EdgeIndicatorController::Dispose() {
    if (!_listening) return;
    _listening = false;
    SurvivalBaseEnemyEnteringSignal->UnRegister(this, &EdgeIndicatorController::OnEnemyEntering);
}

// The signal holds a registration to this object, so it has to be removed before the object goes.
// Dispose does nothing if it already ran.
void EdgeIndicatorController::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// False means the arrow was left untouched, either because there is no screen position or because
// the point is in view, and the caller may try its next candidate. A point exactly on the border
// counts as in view.
bool EdgeIndicatorController::Place(engine::Vector2 world, EdgeIndicatorLayout layout) {
    const std::optional<engine::Vector2> screen = ToScreen ? ToScreen(world) : std::nullopt;
    if (!screen || !Bounds.IsOffScreen(*screen)) return false;
    Arrow->SetLayout(layout);
    Arrow->SetRotatingImage(PointerSprite);
    Arrow->SetFixedImage(layout == EdgeIndicatorLayout::CapturePoint   ? CapturePointSprite
                         : layout == EdgeIndicatorLayout::SurvivalBase ? SurvivalBaseSprite
                                                                       : BombSprite);
    const EdgePlacement placement = PlaceOnEdge(*screen, Bounds);
    Arrow->SetIndicatorPosition(placement.Position.x, placement.Position.y, placement.Angle);
    return true;
}

// Order decides priority: bomb carriers, the loose bomb, enemy capture points, then the survival
// base. A candidate in view is passed over rather than ending the search, so a local carrier
// visible on screen still lets the arrow reach the capture points.
void EdgeIndicatorController::Tick() {
    if (Arrow == nullptr || !engine::IsAlive(Arrow)) return;
    const EdgeTargets targets = Targets ? Targets() : EdgeTargets{};
    if (targets.HasLocalPlayer) {
        for (const EdgeTargets::Carrier& carrier : targets.BombCarriers) {
            if (!Place(carrier.World, EdgeIndicatorLayout::Pawn)) continue;
            Arrow->SetTeamColor(carrier.Team, targets.LocalTeam);
            return;
        }
        if (targets.LooseBomb && Place(*targets.LooseBomb, EdgeIndicatorLayout::Bomb)) {
            Arrow->SetTeamColor(game::GameTeam::None, targets.LocalTeam);
            return;
        }
        if (targets.LocalCarrierTeam) {
            for (const EdgeTargets::Carrier& point : targets.CapturePoints) {
                // Teams are compared as bit sets, and a point is an enemy's when it shares no bit
                // with the carrier's team: 1 and 2 give 0, an enemy, while 3 and 1 give 1, not an
                // enemy.
                const bool enemy =
                    (static_cast<int>(point.Team) & static_cast<int>(*targets.LocalCarrierTeam)) == 0;
                if (!enemy || !Place(point.World, EdgeIndicatorLayout::CapturePoint)) continue;
                Arrow->SetTeamColor(false);
                return;
            }
        }
        if (targets.SurvivalBase && Place(*targets.SurvivalBase, EdgeIndicatorLayout::SurvivalBase)) {
            // The base is coloured as Team1's. While an enemy is entering, comparing it with None
            // makes the teams differ, so it turns red even for a Team1 player, who otherwise sees
            // blue.
            Arrow->SetTeamColor(game::GameTeam::Team1,
                                _isEnteringBase ? game::GameTeam::None : targets.LocalTeam);
            return;
        }
    }
    Arrow->SetLayout(EdgeIndicatorLayout::None);
}

// ---- composition ----

namespace {

// Copies positions and teams out of the match, so the result holds no pointers to entities.
// Without a game or local player it stays at its defaults, and Tick hides the arrow.
EdgeTargets ClientTargets(const online::ISkyrendClientService& client) {
    EdgeTargets targets;
    const game::SkyrendGameCore* core = client.GameInstance();
    const game::PlayerEntity* local = client.LocalPlayer();
    if (core == nullptr || local == nullptr) return targets;
    targets.HasLocalPlayer = true;
    targets.LocalTeam = local->Team;
    const auto at = [](game::Vector2D p) { return engine::Vector2{p.X, p.Y}; };
    for (const game::PlayerEntity* player : core->Players()) {
        const auto* pawn = dynamic_cast<const game::PawnEntity*>(player->ControlledEntity());
        if (pawn == nullptr || !pawn->IsCarryingBomb()) continue;
        targets.BombCarriers.push_back({at(pawn->Position()), player->Team});
        // Set only when the local player's own pawn carries the bomb; this is what opens the
        // capture points to Tick.
        if (player == local) targets.LocalCarrierTeam = player->Team;
    }
    if (const auto* battle = dynamic_cast<const game::GameModeBattleBall*>(core->GameMode())) {
        if (const game::BombEntity* bomb = battle->Bomb()) targets.LooseBomb = at(bomb->Position());
        for (const game::BombCapturePointEntity* point : battle->CapturePoints())
            if (point != nullptr) targets.CapturePoints.push_back({at(point->Position()), point->Team()});
    }
    if (const auto* survival = dynamic_cast<const game::GameModeSurvival*>(core->GameMode())) {
        if (const game::SurvivalBaseEntity* base = survival->Base())
            targets.SurvivalBase = at(base->Position());
    }
    return targets;
}

}  // namespace

EdgeIndicatorController* EdgeIndicatorInstaller::InstallBindings(zarvo::IContainer& container,
                                                                 engine::GameObject& hudRoot,
                                                                 const HudLayouts& layouts) {
    engine::GameObject* holder = layouts.Instantiate(Layout, hudRoot.GetTransform());
    auto* made = holder != nullptr ? holder->GetComponent<EdgeIndicatorController>() : nullptr;
    if (made == nullptr) {
        if (holder != nullptr)
            engine::Console::LogError(std::string("HUD: the layout ") + Layout +
                                      " has no EdgeIndicatorController");
        return nullptr;
    }
    EdgeIndicatorController& controller = *made;
    controller.SurvivalBaseEnemyEnteringSignal =
        container.Get<presentation::SurvivalBaseEnemyEnteringSignal>();
    // The lambda shares ownership of the client service, keeping it alive as long as the
    // controller. With no service, Targets stays empty and the arrow stays hidden.
    if (std::shared_ptr<online::ISkyrendClientService> client =
            container.Get<online::ISkyrendClientService>())
        controller.Targets = [client] { return ClientTargets(*client); };
    // The HUD canvas in reference units: the screen rectangle is its half size about the centre.
    const engine::Vector2 half{960.0f, 540.0f};
    controller.Bounds = {-half.x, -half.y, half.x, half.y};
    if (std::shared_ptr<zarvo::ISceneCameras> cameras = container.Get<zarvo::ISceneCameras>()) {
        // Maps the viewport's 0..1 range to centred units: x = 0.5 becomes 0, and x = 1.25 becomes
        // 1.5 * 960 = 1440, beyond the 960 border. The camera is fetched on each call, so it may
        // appear or change after installation.
        controller.ToScreen = [cameras, half](engine::Vector2 world) -> std::optional<engine::Vector2> {
            const zarvo::ICamera* camera = cameras->UICamera();
            if (camera == nullptr) return std::nullopt;
            const engine::Vector3 viewport = camera->WorldToViewportPoint({world.x, world.y, 0.0f});
            return engine::Vector2{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y};
        };
    }
    // Must follow the signal's assignment above, or nothing would be registered.
    controller.Initialize();
    return &controller;
}

}  // namespace skyrend::hud
