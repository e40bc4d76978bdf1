// An offline match in the game's own composition, drawn in a real window: the local pilot's muzzle light,
// lit as a shot lights it, brightens the sprites around the barrel through the game's sprite shader, and the
// same frame drawn with the lights switched off is darker there. The glow is composed over the game camera,
// and no one colour covers more than 35 % of the match picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/MusicSignals.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/MatchQueries.h"
#include "data/staticdata/IDataService.h"
#include "effects/BezierRibbon.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/screenshot/LookProbes.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/SkyrendClientService.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "rendering/Lights.h"
#include "rendering/PostEffects.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/home/LocalMatchStart.h"

namespace skyrend::presentation {
namespace {

using namespace engine;
using namespace engine::screenshot;

using app::ClientService;
using app::GameplayCamera;
using app::LocalPawn;

bool Below(const Transform& transform, const Transform& root) {
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent()) {
        if (t == &root) return true;
    }
    return false;
}

PawnView* LocalView() {
    const auto service = ClientService();
    auto* facade = service ? dynamic_cast<PawnFacade*>(service->LocalPawnFacade()) : nullptr;
    return facade != nullptr ? dynamic_cast<PawnView*>(facade->View()) : nullptr;
}

// The local pilot's muzzle light of the slot it holds (active in the hierarchy).
AnimatedPointLight* LocalMuzzleLight() {
    PawnView* view = LocalView();
    if (view == nullptr) return nullptr;
    for (ILight* light : LightController::Lights()) {
        auto* animated = dynamic_cast<AnimatedPointLight*>(light);
        if (animated != nullptr && animated->GetGameObject().GetName() == "MuzzleLight" &&
            animated->GetGameObject().ActiveInHierarchy() &&
            Below(animated->GetTransform(), view->GetTransform()))
            return animated;
    }
    return nullptr;
}

// The mean of the red, green and blue channels over the pixels within `radius` world units of `centre`.
float MeanBrightness(const std::vector<std::uint8_t>& pixels, const Camera& camera, Vector3 centre,
                     float radius) {
    float sum = 0.0f;
    int count = 0;
    constexpr int Steps = 12;
    for (int i = -Steps; i <= Steps; ++i) {
        for (int j = -Steps; j <= Steps; ++j) {
            const float dx = radius * static_cast<float>(i) / Steps;
            const float dy = radius * static_cast<float>(j) / Steps;
            if (dx * dx + dy * dy > radius * radius) continue;
            const Color c = PixelAt(pixels, camera, {centre.x + dx, centre.y + dy, 0.0f});
            sum += (c.r + c.g + c.b) / 3.0f;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// The game in a window over the installed content, its offline match of the menus' "Play" started, the
// local pilot spawned holding its weapon's light and a moment played. The match is stepped with the frames,
// so it plays the same however loaded the machine is.
class OfflineMatchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skip;
        window = OpenWindow(skip, std::make_unique<engine::ui::UiSystem>(), &animation);
        SKIP_WITHOUT_DISPLAY(window.engine, skip);
        ASSERT_NO_FATAL_FAILURE(PlayOfflineMatch());
    }

    // Stepped frames (each 1/60 s of the engine's and the match's time) until `done`, at most `limitSeconds`
    // of engine time; `before` runs before every frame.
    bool StepUntil(const std::function<bool()>& done, double limitSeconds,
                   const std::function<void()>& before = {}) {
        return frames.Until(*window.engine, done, limitSeconds, before);
    }

    void PlayOfflineMatch() {
        app::SetEngineAudio(audio.get());
        app::RegisterComposition({}, frames.Clocks());
        SceneManager::LoadScene(app::scenes::Boot);
        ASSERT_TRUE(
            StepUntil([] { return SceneManager::GetActiveScene().GetName() == app::scenes::Menus; }, 30))
            << "the boot reaches the menus";
        // Offline, the home screen's Play opens the local game screen, whose create button starts the match
        // (asked until the menus' controller, which starts with their first frame, has taken it).
        const auto request = zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>();
        ASSERT_TRUE(StepUntil(
            [] { return FindObjectOfType<ui::LocalMatchStart>() != nullptr; }, 5,
            [&] { request->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Loopback, nullptr); }));
        auto* play = FindObjectOfType<ui::LocalMatchStart>();
        ASSERT_NE(play, nullptr);
        play->Press();
        ASSERT_TRUE(StepUntil(
            [] { return SceneManager::GetSceneByName(app::scenes::Gameplay) != nullptr && LocalPawn(); }, 60))
            << "the gameplay scene loads and the local pilot exists";
        ClientService()->OnCozyBarPressed();
        // Once the round runs the player picks a loadout, as the HUD's loadout screen asks (at most once a
        // second): the pilot spawns then, not after a human's respawn time.
        const auto pick = zarvo::ProjectContext::ProjectContainer().Get<vireo::RequestLoadoutSignal>();
        ASSERT_TRUE(pick);
        const auto inProgress = [] {
            return ClientService()->GameModeState() == static_cast<std::int32_t>(game::GameState::Progress);
        };
        float picked = -10.0f;
        ASSERT_TRUE(StepUntil(
            [&] {
                return inProgress() && LocalPawn() != nullptr && LocalPawn()->IsAlive() &&
                       LocalMuzzleLight() != nullptr;
            },
            40,
            [&] {
                const float now = Time::UnscaledTime();
                if (inProgress() && (LocalPawn() == nullptr || !LocalPawn()->IsAlive()) &&
                    now - picked >= 1.0f) {
                    picked = now;
                    pick->Fire(0);
                }
            }))
            << "the match starts and the local pilot spawns with its weapon's light";
        ASSERT_FALSE(StepUntil([] { return false; }, 1.0));  // a moment of play
    }

    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    // The game's sound, silent, and its animators outlive the engine, as in the game.
    const std::unique_ptr<AudioSystem> audio = app::MakeGameAudio(true);
    AnimationSystem animation;
    online::test::ComposedSteppedFrames frames;
    Window window;
};

class MatchLightsScreenshotTest : public OfflineMatchWindow {};
class MatchTrailsScreenshotTest : public OfflineMatchWindow {};

TEST_F(MatchLightsScreenshotTest, AMuzzleLightBrightensTheMatchAroundTheBarrel) {
    Camera* camera = GameplayCamera();
    ASSERT_NE(camera, nullptr);
    auto* glow = camera->GetGameObject().GetComponent<ComposeEffects>();
    ASSERT_TRUE(glow != nullptr && glow->Pass() != nullptr) << "the glow runs on the game camera";
    auto* controller = FindObjectOfType<LightController>();
    ASSERT_NE(controller, nullptr);

    // The shot's light, held at its full colour and intensity.
    AnimatedPointLight* muzzle = LocalMuzzleLight();
    ASSERT_NE(muzzle, nullptr);
    muzzle->ShowLight(false);
    frames.Frames(*window.engine, 10);
    ASSERT_GT(muzzle->Intensity(), 0.0f);
    const std::vector<ILight*> active = LightController::ActiveLights();
    ASSERT_NE(std::find(active.begin(), active.end(), muzzle), active.end()) << "the camera sees the light";
    const Vector3 at = muzzle->GetTransform().GetPosition();
    const std::vector<std::uint8_t> lit = Capture(window);
    Save(lit, "rendering_match_lit.png");
    // The arena's sky, layers and surfaces share the picture: no one colour takes it over.
    EXPECT_LE(LargestColourShare(lit), 0.35) << "of the match picture";

    // The same moment with the lights off: the controller stops uploading and the shaders see none.
    controller->SetEnabled(false);
    Shader::SetGlobalInt("MaxLights", 0);
    const std::vector<std::uint8_t> dark = Capture(window);
    Save(dark, "rendering_match_unlit.png");
    controller->SetEnabled(true);

    const float withLights = MeanBrightness(lit, *camera, at, 0.6f);
    const float withoutLights = MeanBrightness(dark, *camera, at, 0.6f);
    EXPECT_GT(withLights, withoutLights + 0.02f)
        << "around the barrel: " << withLights << " lit, " << withoutLights << " unlit";
    const Color litPixel = PixelAt(lit, *camera, at);
    const Color darkPixel = PixelAt(dark, *camera, at);
    EXPECT_GE(litPixel.r + litPixel.g + litPixel.b, darkPixel.r + darkPixel.g + darkPixel.b)
        << "the pixel at the muzzle";
}

// The mean of MeanBrightness over the points of `path`.
float PathBrightness(const std::vector<std::uint8_t>& pixels, const Camera& camera,
                     const std::vector<Vector3>& path) {
    float sum = 0.0f;
    for (const Vector3& point : path) sum += MeanBrightness(pixels, camera, point, 0.12f);
    return path.empty() ? 0.0f : sum / static_cast<float>(path.size());
}

// The local pilot's weapons drawing their trails in the running match, each shot from the barrel: the assault
// rifle's tracer stretched along its shot and the beam rifle's beam are brighter along their paths than the
// same moment drawn without them.
TEST_F(MatchTrailsScreenshotTest, AShotsTracerAndABeamAreDrawnFromTheLocalPilotsBarrel) {
    Camera* camera = GameplayCamera();
    ASSERT_NE(camera, nullptr);
    PawnView* view = LocalView();
    ASSERT_NE(view, nullptr);
    auto* slot = dynamic_cast<PilotWeapon*>(view->Weapons.PrimaryWeapon.get());
    ASSERT_NE(slot, nullptr);
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto visuals = project.Get<IPawnVisuals>();
    const auto rows = project.Get<data::IDataService>();
    ASSERT_TRUE(visuals && rows);
    const auto arm = [&](std::int32_t weaponID) {
        // On the local player's side, so the beam's scan passes the pilot's own body.
        const game::PlayerEntity* local = ClientService()->GameInstance()->LocalPlayer();
        if (slot->ConfigureWeapon(rows->GetWeapon(weaponID), visuals->GetWeaponVisualData(weaponID),
                                  local != nullptr ? local->Team : game::GameTeam::None))
            slot->LoadWeapon();
        return StepUntil([&] { return slot->Trail() != nullptr; }, 5.0);
    };

    // The rifle's shot, flown for a tenth of a second (its firing window is 0.16 s).
    ASSERT_TRUE(arm(1)) << "the assault rifle's tracer arrives";
    auto* tracer = dynamic_cast<BulletTracerTrail*>(slot->Trail());
    ASSERT_NE(tracer, nullptr);
    view->ShowMuzzleFlash(true, true);
    frames.Frames(*window.engine, 5);
    const std::vector<std::uint8_t> traced = Capture(window);
    Save(traced, "rendering_match_tracer.png");
    ASSERT_TRUE(tracer->_spriteRenderer->IsEnabled()) << "the shot lit the tracer";
    const Transform& streak = tracer->GetTransform();
    const Vector3 from = streak.GetPosition();
    const Vector3 along = streak.GetRotation() * Vector3::Up();
    const float length = streak.GetLocalScale().y * 8.0f;
    ASSERT_GT(length, 2.0f) << "stretched as the shot flies";
    std::vector<Vector3> streakPath;
    for (float f = 0.5f; f < 0.96f; f += 0.15f) streakPath.push_back(from + along * (length * f));
    tracer->GetGameObject().SetActive(false);
    const std::vector<std::uint8_t> untraced = Capture(window);
    tracer->GetGameObject().SetActive(true);
    EXPECT_GT(PathBrightness(traced, *camera, streakPath),
              PathBrightness(untraced, *camera, streakPath) + 0.02f)
        << "along the tracer";

    // The beam rifle's shot: its beam, without the bolt that pulses over the same shot, held still upwards
    // from the barrel into the open (the slot's own placing paused: the pilot aims where its input says).
    ASSERT_TRUE(arm(49)) << "the beam rifle's beam arrives";
    auto* beam = dynamic_cast<LightningTrail*>(slot->Trail());
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(StepUntil([&] { return slot->LightningBoltEffect() != nullptr; }, 5.0));
    view->ShowMuzzleFlash(true, true);
    if (slot->LightningBoltEffect()->ribbon != nullptr) slot->LightningBoltEffect()->ribbon->Clear();
    frames.Frames(*window.engine, 1);
    ASSERT_TRUE(beam->Firing()) << "the shot lit the beam";
    slot->ShowWeapon(false);
    beam->GetGameObject().SetActive(true);
    const Vector3 barrel = slot->Parts().BarrelTip->GetPosition();
    beam->SetStartPosition({barrel.x, barrel.y});
    // Up, or a little to either side, whichever way runs furthest before the arena stops it.
    float best = 0.0f;
    int longest = -1;
    for (const float turn : {0.0f, 30.0f, -30.0f}) {
        beam->SetTrailRotation({0.0f, 0.0f, turn});
        beam->UpdateTrail();
        if (beam->_lineRenderer->GetPositionCount() > longest) {
            longest = beam->_lineRenderer->GetPositionCount();
            best = turn;
        }
    }
    beam->SetTrailRotation({0.0f, 0.0f, best});
    beam->UpdateTrail();
    const std::vector<std::uint8_t> beamed = Capture(window);
    Save(beamed, "rendering_match_beam.png");
    const engine::LineRenderer& line = *beam->_lineRenderer;
    ASSERT_TRUE(line.IsEnabled());
    ASSERT_GT(line.GetPositionCount(), 8);
    std::vector<Vector3> beamPath;
    for (int i = 2; i < line.GetPositionCount() - 2; i += 3) beamPath.push_back(line.GetPosition(i));
    beam->GetGameObject().SetActive(false);
    const std::vector<std::uint8_t> unbeamed = Capture(window);
    beam->GetGameObject().SetActive(true);
    EXPECT_GT(PathBrightness(beamed, *camera, beamPath), PathBrightness(unbeamed, *camera, beamPath) + 0.02f)
        << "along the beam";
}

}  // namespace
}  // namespace skyrend::presentation
