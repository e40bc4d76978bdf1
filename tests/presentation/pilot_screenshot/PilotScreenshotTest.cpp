// Two pilots of different looks drawn from the published content through the real content chain and the
// SDL backend, one aiming up to the right and one down to the left, with their name tags and shadows,
// written as pilots.png for a person to look at, the first one firing. Probe points check that each body
// and each weapon is drawn where the pose puts it, that each pilot faces its aim, that the arms do not hang,
// that the muzzle flash shows beyond the firing pilot's barrel only and that the second pilot's carried bomb
// shows on his pack.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/pawns/PilotVisuals.h"
#include "presentation/pawns/PublishedPilots.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation::test {
namespace {

using namespace engine::screenshot;
using skyrend::test::PublishedContent;

const engine::Color Background{0.55f, 0.72f, 0.86f, 1.0f};
constexpr float Tolerance = 30.0f / 255.0f;

bool IsBackground(engine::Color c) {
    return std::abs(c.r - Background.r) <= Tolerance && std::abs(c.g - Background.g) <= Tolerance &&
           std::abs(c.b - Background.b) <= Tolerance;
}

engine::Vector3 Along(engine::Vector3 from, float aimDegrees, float distance) {
    const float radians = aimDegrees / 57.29577951308232f;
    return {from.x + std::sin(radians) * distance, from.y + std::cos(radians) * distance, 0.0f};
}

TEST(PilotScreenshotTest, TwoPilotsAimingTwoWaysAreDrawnFromThePublishedContent) {
    // The UI system draws the tags' world-space text.
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    auto& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.3f, -10.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 2.5f;  // 8.9 x 5 units, 72 px each
    camera.backgroundColor = Background;

    // The pilots' object contexts hang below this stand-in for the gameplay scene's container.
    zarvo::Container scene;
    zarvo::ProjectContext::SetSceneContainer(&scene);
    struct Unset {
        ~Unset() { zarvo::ProjectContext::SetSceneContainer(nullptr); }
    } unset;
    PublishedContent content;
    ASSERT_TRUE(content.Boot([&] { window.engine->Step(1.0f / 60.0f); }))
        << ::testing::PrintToString(content.Log->Lines());
    PilotVisuals visuals(content.Resources, nullptr, content.Routines, content.Log);
    auto parts =
        std::make_shared<PilotViewParts>(std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
    visuals.OnEffectsControllerRead(
        [parts](auto controller) { parts->SetEffectsController(std::move(controller)); });
    parts->SetWorldSprites(
        std::make_shared<BundleSpriteSource>(content.Resources, content.Routines, content.Log));

    const nlohmann::json rigs = PublishedRigs();
    std::size_t other = 1;
    while (other < rigs.size() && rigs.at(other).at("Type") == rigs.at(0).at("Type")) ++other;
    ASSERT_LT(other, rigs.size()) << "a second pilot type";
    struct Pilot {
        int avatar;
        std::string name;
        engine::Vector3 at;
        float aim;
        PawnView* view = nullptr;
    };
    // Two pilot types, so the looks differ in shape as well as colour.
    std::vector<Pilot> pilots{
        {rigs.at(0).at("AvatarID").get<int>(), "Kestrel", {-2.0f, 0.0f, 0.0f}, 60.0f},
        {rigs.at(other).at("AvatarID").get<int>(), "Juniper", {2.0f, 0.0f, 0.0f}, 235.0f}};
    for (Pilot& pilot : pilots) {
        ASSERT_TRUE(visuals.LoadInGameAvatar(
            pilot.avatar, [&pilot](IPawnView* view, bool) { pilot.view = dynamic_cast<PawnView*>(view); }));
    }
    for (int i = 0; i < 600 && (pilots[0].view == nullptr || pilots[1].view == nullptr); ++i)
        window.engine->Step(1.0f / 60.0f);
    for (Pilot& pilot : pilots) {
        ASSERT_NE(pilot.view, nullptr) << ::testing::PrintToString(content.Log->Lines());
        auto& pawn = engine::GameObject::Create("Pawn " + pilot.name);
        pawn.GetTransform().SetPosition(pilot.at);
        pilot.view->AttachTo(pawn.GetTransform());
        pilot.view->Parts = parts;
        // The rig's bones, which carry the bomb, when no project is there to install the view's context.
        if (!pilot.view->PlayerBones)
            pilot.view->PlayerBones = std::shared_ptr<IPawnBones>(
                std::shared_ptr<IPawnBones>(), pilot.view->GetGameObject().GetComponent<PawnBones>());
        pilot.view->InitializePawnView(0, pilot.name, game::GameTeam::None, game::GameTeam::None, nullptr, 1);
        pilot.view->InitializePlayerData(pilot.avatar, 1);
        // The first pilot is on the local player's side, the second is not.
        pilot.view->SetTeamColor(&pilot == &pilots[0] ? game::GameTeam::Team1 : game::GameTeam::Team2,
                                 game::GameTeam::Team1);
        auto* pose = pilot.view->GetGameObject().GetComponent<PilotPose>();
        ASSERT_NE(pose, nullptr);
        auto rifle = std::make_shared<data::Weapon>();
        rifle->WeaponTypeID = 1;
        pose->Hold(rifle);
        pose->Aim(pilot.aim);
    }

    // The first pilot spawns and fires; its flash lasts far longer than the frames drawn here.
    pilots[0].view->OnActorSpawned(false, false, false);
    const nlohmann::json flashRecord{{"_id", 1},
                                     {"_muzzleFlash", {{"name", "MuzzleFlash"}, {"_effectDuration", 10.0}}}};
    const auto flashVisual =
        std::make_shared<app::WeaponVisualData>(flashRecord.get<app::WeaponVisualData>());
    auto firing = std::make_shared<data::Weapon>();
    firing->WeaponTypeID = 1;
    PilotWeapon& gun = *pilots[0].view->GetGameObject().GetComponent<PilotPose>()->_primary;
    if (gun.ConfigureWeapon(firing, flashVisual, game::GameTeam::Team1)) gun.LoadWeapon();
    gun.FireMuzzleFlash(pilots[0].aim, false, true);
    // The second pilot carries the bomb; its drawing comes with the world atlas.
    pilots[1].view->Status.SetCarryingBombEffect(true);
    ASSERT_NE(pilots[1].view->Status._bombBackpack, nullptr);
    BombModel* bomb = pilots[1].view->Status._bombBackpack->Model();
    ASSERT_NE(bomb, nullptr);
    const auto* bombDrawing = dynamic_cast<const engine::SpriteRenderer*>(bomb->Renderer());
    ASSERT_NE(bombDrawing, nullptr);
    for (int i = 0; i < 120 && !bombDrawing->GetSprite(); ++i) window.engine->Step(1.0f / 60.0f);
    ASSERT_TRUE(bombDrawing->GetSprite()) << ::testing::PrintToString(content.Log->Lines());

    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "pilots.png");

    for (const Pilot& pilot : pilots) {
        auto* pose = pilot.view->GetGameObject().GetComponent<PilotPose>();
        EXPECT_EQ(pose->FacingRight(), pilot.aim < 180.0f) << pilot.name;
        // The body: the chest is drawn at its place.
        const engine::Vector3 chest = pilot.view->Renderer->GetBounds().center;
        EXPECT_FALSE(IsBackground(PixelAt(pixels, camera, chest))) << pilot.name << ": no chest";
        // The weapon lies along the aim beyond the hand; nothing hangs on the other side of the shoulder.
        engine::Transform* hand = FindNamed(pilot.view->GetTransform(), "Prop1");
        engine::Transform* shoulder = FindNamed(pilot.view->GetTransform(), "RightArm");
        ASSERT_TRUE(hand && shoulder);
        ASSERT_TRUE(pose->_weapon->GetSprite()) << "the rifle's drawing";
        const engine::Vector3 weapon = pose->_weapon->GetBounds().center;
        EXPECT_FALSE(IsBackground(PixelAt(pixels, camera, weapon))) << pilot.name << ": no weapon";
        const float reach = std::hypot(hand->GetPosition().x - shoulder->GetPosition().x,
                                       hand->GetPosition().y - shoulder->GetPosition().y);
        EXPECT_GT((weapon.x - shoulder->GetPosition().x) * std::sin(pilot.aim / 57.2958f) +
                      (weapon.y - shoulder->GetPosition().y) * std::cos(pilot.aim / 57.2958f),
                  reach * 0.25f)
            << pilot.name << ": the weapon is not ahead of the shoulder";
        EXPECT_TRUE(
            IsBackground(PixelAt(pixels, camera, Along(shoulder->GetPosition(), pilot.aim + 180.0f, 1.1f))))
            << pilot.name << ": something is drawn behind the shoulder";
        // Just beyond the barrel tip: the flash of the firing pilot, the sky for the other.
        const engine::Vector3 beyond =
            Along(pose->_primary->Parts().BarrelTip->GetPosition(), pilot.aim, 0.14f);
        EXPECT_EQ(IsBackground(PixelAt(pixels, camera, beyond)), &pilot != &pilots[0])
            << pilot.name << ": the muzzle flash";
        // The backpack is on the side away from the aim.
        engine::Transform* pack = FindNamed(pilot.view->GetTransform(), "Backpack");
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->GetPosition().x < chest.x, pilot.aim < 180.0f) << pilot.name;
    }
    // The tags' plates: the friendly colour over the first pilot, the enemy colour over the second.
    const zarvo::CustomColors palette = zarvo::CustomColors::Load();
    for (const Pilot& pilot : pilots) {
        ASSERT_NE(pilot.view->Widgets.NameTag(), nullptr);
        const engine::Vector3 tag = pilot.view->Widgets.NameTag()->Transform().GetPosition();
        const engine::Color want =
            (&pilot == &pilots[0] ? palette.FriendlyAlias() : palette.EnemyAlias()).Background;
        const engine::Color got = PixelAt(pixels, camera, {tag.x - 1.35f, tag.y, 0.0f});
        // Blended over the sky by the plate's alpha.
        const auto over = [&want](float plate, float sky) { return plate * want.a + sky * (1.0f - want.a); };
        EXPECT_NEAR(got.r, over(want.r, Background.r), Tolerance) << pilot.name << ": the plate's colour";
        EXPECT_NEAR(got.g, over(want.g, Background.g), Tolerance) << pilot.name;
        EXPECT_NEAR(got.b, over(want.b, Background.b), Tolerance) << pilot.name;
    }
    // The carried bomb is drawn on the back, away from the aim like the pack.
    const engine::Vector3 bombAt = bombDrawing->GetBounds().center;
    EXPECT_FALSE(IsBackground(PixelAt(pixels, camera, bombAt))) << "no carried bomb";
    EXPECT_GT(bombAt.x, pilots[1].view->Renderer->GetBounds().center.x) << "the bomb is not on the back";
    // Between the two pilots only the sky shows.
    EXPECT_TRUE(IsBackground(PixelAt(pixels, camera, {0.0f, -0.5f, 0.0f})));
    for (Pilot& pilot : pilots) visuals.ReleaseInGameAvatar(pilot.avatar, *pilot.view);
    EXPECT_EQ(content.References("avatars_shared"), 0);
}

}  // namespace
}  // namespace skyrend::presentation::test
