// The world objects and a few projectiles drawn for real from their templates over the published art:
// every template's body side by side in a grid, written as world_objects.png for a person to look at.
// Probe points check that each body is drawn inside its own cell and that the space between the cells
// stays clear. Needs a display, as the other screenshot tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "foundation/di/Container.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/projectiles/ProjectileViewTemplates.h"
#include "presentation/world/SceneSlot.h"
#include "presentation/world/WorldObjectsInstaller.h"
#include "presentation/world/WorldSprites.h"
#include "presentation/world/WorldTemplates.h"
#include "support/PublishedContent.h"

namespace skyrend::presentation::test {
namespace {

using namespace engine::screenshot;

// Far from every colour of the art.
const engine::Color Background{1.0f, 0.0f, 1.0f, 1.0f};
// A colour counts as background when each of red, green and blue lies within 40 of 255 steps of
// it. For example (220, 30, 255) still passes against magenta, being 35, 30 and 0 steps away,
// while (210, 0, 255) is 45 away in red and counts as drawn.
constexpr float Tolerance = 40.0f / 255.0f;
constexpr int Columns = 6;
// Side of a square cell in world units. Six columns span 14.4 units, and rows 0 to 3 reach from y
// = 4.8 down to -4.8, so 24 bodies fill four rows.
constexpr float Cell = 2.4f;

bool IsBackground(engine::Color c) {
    return std::abs(c.r - Background.r) <= Tolerance && std::abs(c.g - Background.g) <= Tolerance &&
           std::abs(c.b - Background.b) <= Tolerance;
}

// True when a screen pixel inside the world box differs from the background.
bool Inked(const std::vector<std::uint8_t>& pixels, const engine::Camera& camera, engine::Vector3 low,
           engine::Vector3 high) {
    // Viewport coordinates run from 0 to 1 across the image, so multiplying by its size gives
    // pixel positions. Clamping to the image keeps a box that is partly off screen from indexing
    // past the buffer, and a box wholly outside gives empty loops and false. The + 1 lets a box
    // thinner than a pixel still test one.
    const engine::Vector3 a = camera.WorldToViewportPoint(low);
    const engine::Vector3 b = camera.WorldToViewportPoint(high);
    for (int y = std::max(0, static_cast<int>(a.y * Height));
         y < std::min(Height, static_cast<int>(b.y * Height) + 1); ++y) {
        for (int x = std::max(0, static_cast<int>(a.x * Width));
             x < std::min(Width, static_cast<int>(b.x * Width) + 1); ++x) {
            // Rows are stored one after another with four bytes per pixel. The fourth byte, alpha,
            // is ignored.
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
            if (!IsBackground({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f})) return true;
        }
    }
    return false;
}

// Cells fill left to right, then downwards, with the columns centred on x = 0. Index 0 gives
// (-6.0, 3.6); index 7 is column 1 of row 1 and gives (-3.6, 1.2).
engine::Vector3 CellCentre(int index) {
    return {(static_cast<float>(index % Columns) - (Columns - 1) / 2.0f) * Cell,
            1.5f * Cell - static_cast<float>(index / Columns) * Cell, 0.0f};
}

TEST(WorldScreenshotTest, EveryWorldTemplateAndSomeProjectilesAreDrawnFromThePublishedArt) {
    OPEN_WINDOW_OR_SKIP(window);
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.4f;
    // Must be the same constant that IsBackground compares with, or clear space would count as
    // drawn.
    camera.backgroundColor = Background;

    auto log = std::make_shared<skyrend::test::RecordingLog>();
    skyrend::test::PublishedContent content{skyrend::test::PublishedContent::Recorded{}, log};
    zarvo::Container scene;
    scene.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
    scene.Bind<zarvo::CoroutineStarter>().AsSingle(content.Routines);
    scene.Bind<app::ResourceService>().AsSingle(content.Resources);
    engine::GameObject::Create("Installers").AddComponent<WorldObjectsInstaller>().InstallBindings(scene);
    SceneSlot slot{scene};
    RegisterWorldTemplates();
    RegisterProjectileTemplates();

    struct Placed {
        std::string name;
        engine::Renderer* body = nullptr;
        engine::Vector3 centre;
    };
    std::vector<Placed> placed;
    for (std::string_view name : WorldTemplateNames()) {
        engine::GameObject& object =
            engine::Object::Instantiate(*engine::Resources::LoadPrefab(TemplatePath(name)));
        // The number already placed is the next free cell, so the projectiles below continue the
        // grid where the world templates end.
        const engine::Vector3 centre = CellCentre(static_cast<int>(placed.size()));
        object.GetTransform().SetPosition(centre);
        placed.push_back({std::string(name),
                          object.GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Renderer>(),
                          centre});
    }
    auto services = std::make_shared<ProjectileFacadeServices>();
    services->Sprites = scene.Get<ISpriteSource>();
    const std::vector<std::string> views = ProjectileViewNames();
    for (const char* shot : {"ProjectileView_Typhoon", "ProjectileView_Longclaw", "ProjectileView_Ironbark",
                             "ProjectileView_Locust", "ProjectileView_FragGrenade",
                             "ProjectileView_JetpackDeath", "ProjectileView_Tremor"}) {
        // Stops with the name of the shot before the loaded prefab is dereferenced.
        ASSERT_NE(std::find(views.begin(), views.end(), shot), views.end()) << shot;
        engine::GameObject& object = engine::Object::Instantiate(*engine::Resources::LoadPrefab(shot));
        const engine::Vector3 centre = CellCentre(static_cast<int>(placed.size()));
        object.GetTransform().SetPosition(centre);
        // Enlarges the projectile in its cell; its half width must still stay below the 1.2
        // checked at the end.
        object.GetTransform().SetLocalScale({2.5f, 2.5f, 1.0f});
        auto* facade = object.GetComponent<ProjectileFacade>();
        facade->Inject(services);
        facade->Initialize();
        // The renderer is read from the facade after Inject and Initialize, not from the first
        // child as for the world templates.
        placed.push_back({shot, facade->_projectileRenderer, centre});
    }
    for (int i = 0; i < 3; ++i) window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "world_objects.png");

    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.body, nullptr);
        const engine::Bounds bounds = p.body->GetBounds();
        // Extents are half sizes, so the body must be wider than 0.1 units.
        EXPECT_GT(bounds.extents.x, 0.05f) << "the body has its drawing";
        EXPECT_TRUE(Inked(pixels, camera, bounds.Min(), bounds.Max())) << "nothing drawn in the body's box";
        EXPECT_LT(bounds.extents.x, Cell / 2.0f) << "the body fits its cell";
        // The cell's corner stays clear: the body is drawn in its own cell only.
        const engine::Vector3 corner{p.centre.x - Cell / 2.0f + 0.05f, p.centre.y - Cell / 2.0f + 0.05f,
                                     0.0f};
        // The probe sits 0.05 inside the lower left corner: for cell 0, centred at (-6.0, 3.6),
        // that is (-7.15, 2.45). Ink spilling over from a neighbour fails here too.
        EXPECT_TRUE(IsBackground(PixelAt(pixels, camera, corner)));
    }
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::presentation::test
