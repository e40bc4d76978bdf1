/*
 * Loads robot models on demand: it requests two sprite atlases and the animator controller, waits
 * for them in a coroutine, builds the model's object tree in code and hands the finished view to
 * the caller. LoadRobotInGame starts AwaitModel, which decodes through the Shared struct and calls
 * BuildModel; ReleaseInGameRobot destroys the view and gives the atlas references back. Shared
 * keeps the decoded atlases and the controller, so later loads reuse them. The routines hold it
 * weakly, so a load still waiting when the service is gone ends without calling back.
 */
#include "presentation/robots/RobotVisuals.h"

#include <utility>

#include "app/content/AnimatorControllerContent.h"
#include "app/content/IVisualDataService.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/ai/RobotEntities.h"
#include "game/entities/PerkType.h"
#include "game/modes/GameModeSurvival.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/robots/RobotInstallers.h"
#include "presentation/robots/RobotView.h"

namespace skyrend::presentation {

namespace {

// Drawn above the arena's props and pilots' backs, below the effects.
constexpr int BodySortingOrder = 20;
// One above the body, so the flash is drawn over it.
constexpr int FlashSortingOrder = 21;

// The muzzle flash as the model's firing trail: shown while the robot fires; it neither moves nor fades.
class MuzzleFlashTrail final : public BaseProjectileTrail {
public:
    // Stays null when the flash sprite did not load; the trail still exists then, and switching it
    // has no effect.
    engine::SpriteRenderer* Flash = nullptr;

protected:
    void SetTrailStateImplementation(bool enable) override {
        if (Flash != nullptr) Flash->SetEnabled(enable);
    }
    // The remaining hooks are empty because the flash has no state besides being enabled.
    void ResetTrailImplementation() override {}
    void ClearTrailImplementation() override {}
    void UpdateTrailImplementation() override {}
    void DoTravel(float, engine::Transform*, engine::Vector2) override {}
};

// The robot model: the view and its object context on the root, the animated body below it with the
// barrel (and the flash on it) at the sprite's barrel point.
RobotView& BuildModel(const std::string& name, const std::shared_ptr<engine::Sprite>& body,
                      engine::Vector2 barrel, const std::shared_ptr<engine::Sprite>& flash,
                      const std::shared_ptr<engine::AnimatorController>& controller) {
    // The recipe captures the arguments by reference, which holds only because it is instantiated
    // before this function returns; it must not be stored or registered.
    engine::Prefab recipe(name, [&](engine::GameObject& root) {
        engine::GameObject& bodyObject = engine::GameObject::Create("Body");
        bodyObject.GetTransform().SetParent(&root.GetTransform(), false);
        auto& bodyRenderer = bodyObject.AddComponent<engine::SpriteRenderer>();
        bodyRenderer.SetSprite(body);
        bodyRenderer.SetSortingOrder(BodySortingOrder);
        auto& animator = bodyObject.AddComponent<engine::Animator>();
        // Without a controller the body still shows its sprite, only without animation.
        if (controller) animator.SetController(controller);

        engine::GameObject& barrelObject = engine::GameObject::Create("Barrel");
        barrelObject.GetTransform().SetParent(&bodyObject.GetTransform(), false);
        // The barrel point is in the body's local space, so the barrel and its flash follow
        // whatever the animator does to the body.
        barrelObject.GetTransform().SetLocalPosition({barrel.x, barrel.y, 0.0f});
        auto& trail = barrelObject.AddComponent<MuzzleFlashTrail>();
        if (flash) {
            auto& flashRenderer = barrelObject.AddComponent<engine::SpriteRenderer>();
            flashRenderer.SetSprite(flash);
            flashRenderer.SetSortingOrder(FlashSortingOrder);
            // Hidden until the view's first shot turns the trail on.
            flashRenderer.SetEnabled(false);
            trail.Flash = &flashRenderer;
        }

        auto& bones = root.AddComponent<RobotBones>();
        // Both bones point to the same transform, since this model has a single barrel.
        bones._prop1 = &barrelObject.GetTransform();
        bones._prop2 = &barrelObject.GetTransform();
        auto& installer = root.AddComponent<RobotViewInstaller>();
        // The installer binds just the references it finds set, so the animator and bones are
        // assigned before the context gets the installer.
        installer._animator = &animator;
        installer._actorbones = &bones;
        auto& view = root.AddComponent<RobotView>();
        view._renderer = &bodyRenderer;
        view._animator = &animator;
        view._projectileTrail = &trail;
        auto& context = root.AddComponent<zarvo::GameObjectContext>(true);
        context.ListInstaller(&installer);
        context.ListComponent(&view);
        // The view returns this from Context(), which is how the facade reaches the model's
        // context.
        view._context = &context;
    });
    // The recipe adds a RobotView to the root, so the component is there to dereference. The
    // engine owns the object; it lives until ReleaseInGameRobot destroys it.
    return *engine::Object::Instantiate(recipe).GetComponent<RobotView>();
}

}  // namespace

// What the load routines share with the service: its life, the decoded atlases and the body's animation.
struct RobotVisuals::Shared {
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<app::ResourceService> Resources;
    // Keyed by asset name; an entry without a value marks an atlas that failed to decode. Map
    // nodes do not move on insertion, so the pointer Atlas returned for the bodies stays valid
    // while the flashes are added.
    std::map<std::string, std::optional<app::DecodedSpriteAtlas>, std::less<>> Atlases;
    // Read once, by the first load that sees it arrive; none after a failed read.
    std::optional<std::shared_ptr<engine::AnimatorController>> Controller;
    // Set from the first request until TakeController has consumed it, and null at other times.
    std::shared_ptr<app::AssetBundleLoadAsyncOperation> ControllerRequest;

    // Its bundle reference is given back at once: the controller outlives it.
    void TakeController() {
        // Several routines may wait for the same controller; the first to resume reads it, and the
        // others return here because Controller already has a value.
        if (Controller || !ControllerRequest || !ControllerRequest->IsDone()) return;
        const std::optional<app::BundleAsset>& asset = ControllerRequest->Asset();
        std::string error = "not published";
        std::shared_ptr<engine::AnimatorController> read;
        if (asset) {
            read = app::ReadAnimatorController(asset->Bytes, error);
            if (Resources) Resources->UnloadAssetBundle(BodyAtlasBundle, false);
        }
        if (!read && Logger)
            Logger->LogError("Unable to read the animator controller {0} from {1}: {2}", BodyController,
                             BodyAtlasBundle, error);
        // A null result still gives the optional a value. That separates "tried and failed" from
        // "not tried yet", so LoadRobotInGame does not request the controller again.
        Controller = std::move(read);
        ControllerRequest.reset();
    }

    // Decoded on first arrival; one that does not decode is logged once and stays none.
    const app::DecodedSpriteAtlas* Atlas(const std::optional<app::BundleAsset>& asset) {
        // An asset that did not arrive is not recorded, so a later load can still decode it.
        if (!asset) return nullptr;
        auto found = Atlases.find(asset->Name);
        if (found == Atlases.end()) {
            std::string error;
            // A failed decode is stored as well, which is what keeps the error from being logged
            // for each robot.
            found = Atlases.emplace(asset->Name, app::ReadSpriteAtlas(*asset, error)).first;
            if (!found->second && Logger) Logger->LogError("{0}", error);
        }
        // The pointer refers into the map, so it is good only while Shared lives; callers need to
        // hold a strong reference while they use it.
        return found->second ? &*found->second : nullptr;
    }
};

namespace {

// The parameters are taken by value because the routine outlives the call that started it. A
// finished load calls loaded once with a view; a load without a body sprite logs an error and does
// not call it.
engine::Routine AwaitModel(std::weak_ptr<RobotVisuals::Shared> weak,
                           std::shared_ptr<app::AssetBundleLoadAsyncOperation> bodyRequest,
                           std::shared_ptr<app::AssetBundleLoadAsyncOperation> flashRequest,
                           std::optional<std::string> bodySprite, std::int32_t visualID,
                           IRobotVisuals::ViewLoaded loaded) {
    // Locks for the length of one check only, so that no strong reference is held across a wait
    // and the service can go away in between.
    const auto waiting = [&weak] {
        const std::shared_ptr<RobotVisuals::Shared> shared = weak.lock();
        return shared && shared->ControllerRequest && !shared->ControllerRequest->IsDone();
    };
    // All three assets are awaited before anything is built, including a controller that another
    // load requested.
    while (!bodyRequest->IsDone() || !flashRequest->IsDone() || waiting()) {
        co_yield engine::WaitForNextFrame{};
        if (weak.expired()) co_return;
    }
    // From here to the end nothing waits, so one strong reference keeps the atlases alive until
    // the view is handed over.
    const std::shared_ptr<RobotVisuals::Shared> shared = weak.lock();
    if (!shared) co_return;
    shared->TakeController();
    const app::DecodedSpriteAtlas* bodies = shared->Atlas(bodyRequest->Asset());
    const app::DecodedSpriteAtlas* flashes = shared->Atlas(flashRequest->Asset());
    std::shared_ptr<engine::Sprite> body =
        bodies != nullptr && bodySprite ? bodies->Sprites->GetSprite(*bodySprite) : nullptr;
    if (!body) {
        if (shared->Logger) {
            shared->Logger->LogError(
                "Unable to load prefab from: {0}",
                "RobotVisualData " + std::to_string(visualID) + " (" + bodySprite.value_or("no robot") + ")");
        }
        co_return;
    }
    // A sprite without a barrel point falls back to zero, which puts the barrel at the body's
    // origin.
    const engine::Vector2 barrel = bodies->Point(*bodySprite, "BarrelTip").value_or(engine::Vector2{});
    // A missing flash is no reason to fail: the model is built without one.
    std::shared_ptr<engine::Sprite> flash =
        flashes != nullptr ? flashes->Sprites->GetSprite(RobotVisuals::FlashSprite) : nullptr;
    // The fallback turns a controller that was never read into null, the same value a failed read
    // leaves, so BuildModel has one case to check.
    RobotView& view = BuildModel(*bodySprite, body, barrel, flash, shared->Controller.value_or(nullptr));
    loaded(&view, true);
}

}  // namespace

RobotVisuals::RobotVisuals(std::shared_ptr<app::IVisualDataService> visualData,
                           std::shared_ptr<app::ResourceService> resources,
                           std::shared_ptr<zarvo::CoroutineStarter> routines,
                           std::shared_ptr<zarvo::IZarvoLog> logger)
    : _visualData(std::move(visualData)),
      _resources(std::move(resources)),
      _routines(std::move(routines)),
      _shared(std::make_shared<Shared>()) {
    // Shared has its own copies of the logger and resources because the routines reach them
    // through it and do not touch this object.
    _shared->Logger = std::move(logger);
    _shared->Resources = _resources;
}

// The visual id doubles as a perk number, except for the survival drone's id, which is tested
// first and so does not reach the perk lookup. Kinds share pictures by name prefix: every template
// name starting with "Sentry" gives "Robot_Sentry". An id that names no robot gives no value, and
// AwaitModel reports it.
std::optional<std::string> RobotVisuals::BodySprite(std::int32_t visualID) {
    if (visualID == game::GameModeSurvival::DroneVisualID) return std::string("Robot_SuicideRobot");
    const std::optional<std::string_view> robot =
        game::RobotTemplateForPerk(static_cast<game::PerkType>(visualID));
    if (!robot) return std::nullopt;
    if (robot->starts_with("Sentry")) return std::string("Robot_Sentry");
    if (robot->starts_with("Drone")) return std::string("Robot_Drone");
    return std::nullopt;
}

const app::RobotVisualData* RobotVisuals::GetRobot(std::int32_t visualID) const {
    return _visualData ? _visualData->GetRobot(visualID) : nullptr;
}

// Returns a pointer that owns nothing: it is built on an empty shared_ptr, so its use count is 0
// and dropping it deletes nothing. An unknown weapon or a missing data service gives null.
WeaponVisualRecord RobotVisuals::GetWeaponVisualData(std::int32_t weaponID) const {
    const app::WeaponVisualData* record = _visualData ? _visualData->GetWeapon(weaponID) : nullptr;
    // The catalogue keeps its records for the run: the record is lent, not shared.
    return record != nullptr ? WeaponVisualRecord(std::shared_ptr<void>(), record) : nullptr;
}

// Both atlases are requested for every load, also for a record that names no robot, so that every
// release gives back exactly what its load took.
void RobotVisuals::LoadRobotInGame(const app::RobotVisualData& visual, ViewLoaded loaded) {
    // Checked before any request is made, so this early return leaves no bundle reference behind.
    if (!_resources || !_routines) {
        if (_shared->Logger)
            _shared->Logger->LogError("Unable to load prefab from: {0}",
                                      "RobotVisualData " + std::to_string(visual.ID()));
        return;
    }
    // The controller is requested by one load only: afterwards either the pending request or the
    // stored result stops the next one.
    if (!_shared->Controller && !_shared->ControllerRequest)
        _shared->ControllerRequest = _resources->GetAsset(BodyAtlasBundle, BodyController);
    // The sprite name and id are copied out of the record now, so the routine does not need the
    // record to stay alive while it waits.
    _routines->StartCoroutine(AwaitModel(_shared, _resources->GetAsset(BodyAtlasBundle, BodyAtlas),
                                         _resources->GetAsset(FlashAtlasBundle, FlashAtlas),
                                         BodySprite(visual.ID()), visual.ID(), std::move(loaded)));
}

void RobotVisuals::ReleaseInGameRobot(const app::RobotVisualData&, IRobotView& view) {
    // Only a view built here has an object to destroy; for any other implementation just the
    // bundle references are returned.
    if (auto* component = dynamic_cast<RobotView*>(&view))
        engine::Object::Destroy(component->GetGameObject());
    if (!_resources) return;
    // One unload for each of the two atlas requests in LoadRobotInGame. The controller's reference
    // is not counted here, because TakeController has its own unload for it.
    _resources->UnloadAssetBundle(BodyAtlasBundle, true);
    _resources->UnloadAssetBundle(FlashAtlasBundle, true);
}

// Makes the service from what the container holds; GetRobot, GetWeaponVisualData and
// LoadRobotInGame each check for the services they need, so a null one does not stop the
// construction.
void RobotVisualsInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<IRobotVisuals, RobotVisuals>(container, [](zarvo::IContainer& c) {
        return std::make_shared<RobotVisuals>(c.Get<app::IVisualDataService>(), c.Get<app::ResourceService>(),
                                              c.Get<zarvo::CoroutineStarter>(), c.Get<zarvo::IZarvoLog>());
    });
}

}  // namespace skyrend::presentation
