/*
 * Builds and drives three hand-operated scenes: a pooled list, a particle burst and a viewer that
 * plays visual effects inside the arenas. Each Register function stores a recipe that fills the
 * scene when it is loaded. The list and effects recipes add an installer to the context object,
 * because their test components need services from the scene's container; the particle recipe
 * wires its component directly. In the effects scene the bundles open first, then the effects and
 * the first arena are requested, and after that Update turns keys and clicks into choices and
 * plays.
 */
#include "devtools/previews/VisualPreviews.h"

#include <algorithm>
#include <random>

#include "app/boot/BootUi.h"
#include "app/content/AssetBundleAsyncOperation.h"
#include "app/content/ResourceService.h"
#include "app/content/VisualDataRecords.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "effects/ParticleAttractor.h"
#include "effects/VisualEffectService.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/WaitInstructions.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/di/SceneContext.h"
#include "hud/feed/CoinFountainFactory.h"
#include "presentation/world/ArenaScenes.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/PooledScrollList.h"

namespace skyrend::devtools {

// An input set on the component wins, which lets a caller drive it without the running UI.
// Otherwise the current UI system's input is used, and the result is null when there is no such
// system, so callers must check it.
const engine::InputSystem* InputOr(const engine::InputSystem* input) {
    if (input != nullptr) return input;
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    return ui != nullptr ? ui->Input() : nullptr;
}

void ParticleAttractorTest::Update() {
    const engine::InputSystem* input = InputOr(Input);
    if (input == nullptr || !input->GetKeyDown(engine::KeyCode::Space)) return;
    // The attractor belongs to another object and may be destroyed before this one, hence the
    // check for life as well as for null.
    if (presentation::ParticleAttractor* attractor = engine::AliveOrNull(_attractor))
        attractor->Explode(BurstCount);
}

// Rows are pooled, so one row shows different players over time; both name and colour are
// overwritten on each call. A part missing from the layout is skipped.
void TestScrollListEntry::Populate(const std::string& name, engine::Color color) {
    if (_text != nullptr) _text->SetText(name);
    if (_image != nullptr) _image->color = color;
}

// Gives the injected source priority on each call, so a fixed sequence can replace chance. The
// seeded source is created on first need and kept by the caller, so later draws continue one
// sequence instead of reseeding.
float UniformDraw(const std::function<float()>& injected, std::function<float()>& seeded) {
    if (injected) return injected();
    // The generator sits behind a shared pointer so that copies of the function advance the same
    // state, and so that the lambda can change it without being mutable.
    if (!seeded)
        seeded = [random = std::make_shared<std::mt19937>(std::random_device{}())] {
            return std::uniform_real_distribution<float>(0.0f, 1.0f)(*random);
        };
    return seeded();
}

float PooledScrollListTest::Draw() {
    return UniformDraw(Random, _seeded);
}

void PooledScrollListTest::Start() {
    for (int i = 0; i < _dataSourceSize; ++i) {
        // Red is drawn before blue in separate statements, so an injected sequence maps to colours
        // predictably: draws of 0.2 then 0.7 give red 0.2 and blue 0.7.
        const float red = Draw();
        const float blue = Draw();
        _dataSource.push_back({"Player " + std::to_string(_index++), engine::Color{red, 0.0f, blue, 1.0f}});
    }
    // The data is filled before this check, so AddElement and RemoveElement still work on it when
    // no list was found.
    if (_scrollList == nullptr) return;
    // The first callback makes a row and the second fills it for an index. The factory captures
    // the layouts by value and needs nothing else from this component; a missing layout yields
    // null in place of a row.
    _scrollList->Init(
        [layouts = Layouts](engine::Transform& parent) -> zarvo::MonoPoolable* {
            engine::GameObject* made =
                layouts ? layouts->Instantiate(TestScrollListEntry::Layout, parent) : nullptr;
            if (made == nullptr) return nullptr;
            auto& row = made->AddComponent<TestScrollListEntry>();
            row._image = made->GetComponent<engine::ui::Image>();
            if (engine::GameObject* label = ui::FindUiNode(*made, TestScrollListEntry::LabelPath))
                row._text = label->GetComponent<engine::ui::Text>();
            return &row;
        },
        [this](zarvo::MonoPoolable& row, int index) { OnPopulateElement(row, index); });
    _scrollList->RefreshList(static_cast<int>(_dataSource.size()));
}

void PooledScrollListTest::OnPopulateElement(zarvo::MonoPoolable& row, int index) {
    // The list knows only the count it was last given, so the index is checked against the data as
    // it stands now.
    if (index < 0 || static_cast<std::size_t>(index) >= _dataSource.size()) {
        engine::Console::LogError("Index is out of range: " + std::to_string(index));
        return;
    }
    if (auto* entry = dynamic_cast<TestScrollListEntry*>(&row))
        entry->Populate(_dataSource[static_cast<std::size_t>(index)].Name,
                        _dataSource[static_cast<std::size_t>(index)].Color);
}

void PooledScrollListTest::AddElement(int index) {
    // Clamping makes any index usable: with 3 rows, -5 inserts at the front and 99 appends at 3.
    // The upper bound is the size itself, since inserting at the end is valid.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(_dataSource.size())));
    // Keeps green between 0.5 and 1, so added rows stand out from the red and blue starting ones;
    // a draw of 0.2 gives 0.6.
    const float green = 0.5f + 0.5f * Draw();
    _dataSource.insert(_dataSource.begin() + at,
                       {"Added Player " + std::to_string(_index++), engine::Color{0.0f, green, 0.0f, 1.0f}});
    if (_scrollList != nullptr) _scrollList->RefreshList(static_cast<int>(_dataSource.size()));
}

void PooledScrollListTest::RemoveElement(int index) {
    // Unlike AddElement, an index outside the data is ignored and not clamped, so a bad index
    // never removes a neighbouring row.
    if (index < 0 || static_cast<std::size_t>(index) >= _dataSource.size()) return;
    _dataSource.erase(_dataSource.begin() + index);
    if (_scrollList != nullptr) _scrollList->RefreshList(static_cast<int>(_dataSource.size()));
}

// Must be called after the service and Content are set, since it subscribes and starts the loading
// at once. Subscribing comes before the coroutine so that the AssetsLoaded raised by its request
// is heard.
void VisualEffectTest::Initialize() {
    if (_service) {
        _service->AssetsLoaded.Add(this, &VisualEffectTest::OnVisualEffectsLoaded);
        _listening = true;
    }
    // The arenas the game ships, in their order: a picker index is a list index.
    for (const std::string_view name : presentation::ArenaSceneNames()) _maps.emplace_back(name);
    // An index outside the list leaves the current name empty; FirstArena then loads no arena and
    // OnMapSelected ignores picks.
    if (_firstMapToLoad >= 0 && static_cast<std::size_t>(_firstMapToLoad) < _maps.size())
        _currentMapName = _maps[static_cast<std::size_t>(_firstMapToLoad)];
    StartCoroutine(FirstArena());
}

engine::Routine VisualEffectTest::FirstArena() {
    co_yield Content.Run(*this);
    // The effects come out of the bundles too: they are asked for once these are open.
    if (_service) _service->LoadVisualEffects();
    if (!_currentMapName.empty()) LoadMap(_currentMapName);
}

void VisualEffectTest::LoadMap(const std::string& name) {
    StartCoroutine(AwaitArena(name));
}

// The name is taken by value because the coroutine outlives the call: OnMapSelected passes
// _currentMapName, which a later pick overwrites while this may still be waiting.
engine::Routine VisualEffectTest::AwaitArena(std::string name) {
    const auto load =
        Content.ResourceService ? Content.ResourceService->LoadArena(name, true, true) : nullptr;
    // The load moves on as it is polled.
    while (load && !load->IsDone()) co_yield engine::WaitForNextFrame{};
}

void VisualEffectTest::OnVisualEffectsLoaded() {
    if (!_service) return;
    // Assigning replaces the earlier list, so a repeated event leaves no duplicates. Positions in
    // this copy are what _currentEffectID refers to.
    _effects.assign(_service->Effects().begin(), _service->Effects().end());
    for (const auto& effect : _effects) _service->Load(effect);
}

// Stores the value unchecked; Update tests the range before it plays anything.
void VisualEffectTest::OnEffectSelected(int value) {
    _currentEffectID = value;
}

void VisualEffectTest::OnMapSelected(int value) {
    if (_maps.empty() || value < 0 || static_cast<std::size_t>(value) >= _maps.size()) return;
    const std::string& chosen = _maps[static_cast<std::size_t>(value)];
    // Picking the arena already shown must stop here, or it would be unloaded and loaded again.
    if (_currentMapName.empty() || chosen == _currentMapName) return;
    // The unload needs the old name, so it comes before the assignment.
    engine::SceneManager::UnloadSceneAsync(_currentMapName);
    _currentMapName = chosen;
    LoadMap(_currentMapName);
}

void VisualEffectTest::Update() {
    const engine::InputSystem* input = InputOr(Input);
    if (input == nullptr) return;
    if (input->GetKeyDown(engine::KeyCode::Tab) && !_effects.empty())
        OnEffectSelected((_currentEffectID + 1) % static_cast<int>(_effects.size()));
    if (input->GetKeyDown(engine::KeyCode::M) && !_maps.empty()) {
        const auto shown = std::find(_maps.begin(), _maps.end(), _currentMapName);
        // Steps to the following arena and wraps, so with 4 arenas index 3 leads to 0. A current
        // name not in the list starts again at 0.
        const int next =
            shown == _maps.end() ? 0 : static_cast<int>((shown - _maps.begin() + 1) % _maps.size());
        OnMapSelected(next);
    }
    if (!input->GetMouseButtonDown(0) || !_service) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    const engine::Ray ray = camera->ScreenPointToRay(input->MousePosition());
    // The effect is placed at a fixed distance along the click's ray; no scene geometry is tested.
    const engine::Vector3 point = ray.GetPoint(_raycastDistance);
    engine::Debug::DrawLine(ray.origin, point, engine::Color::White(), 0.1f);
    if (_currentEffectID >= 0 && static_cast<std::size_t>(_currentEffectID) < _effects.size())
        _service->Play(_effects[static_cast<std::size_t>(_currentEffectID)], point, false, false);
}

void VisualEffectTest::OnDestroy() {
    // Unsubscribing needs the service, so it precedes the reset. The flag limits it to a
    // subscription Initialize really made.
    if (_listening && _service) _service->AssetsLoaded.Remove(this, &VisualEffectTest::OnVisualEffectsLoaded);
    _listening = false;
    _service.reset();
    Content.ResourceService.reset();
}

namespace {

// Builds the scroll list's layout once the scene's container is built, when the project's layouts exist.
class ScrollListPreviewInstaller final : public zarvo::MonoInstaller {
public:
    // Set by the scene recipe before the container is built; without it InstallBindings creates
    // nothing.
    engine::Transform* Canvas = nullptr;

    void InstallBindings(zarvo::IContainer& container) override {
        const auto layouts = container.Get<ui::UiLayouts>();
        if (!layouts || Canvas == nullptr) return;
        engine::GameObject* made = layouts->Instantiate(PooledScrollListTest::Layout, *Canvas);
        if (made == nullptr) return;
        auto& test = made->AddComponent<PooledScrollListTest>();
        // Start reads both the layouts and the list, so they are handed over as soon as the
        // component exists. If the list node is absent, Start only fills the data.
        test.Layouts = layouts;
        if (engine::GameObject* list = ui::FindUiNode(*made, PooledScrollListTest::ListPath))
            test._scrollList = list->GetComponent<ui::PooledScrollList>();
    }
};

void BuildScrollListPreview(engine::Scene& scene, engine::GameObject& contextObject) {
    app::AddSceneCamera(scene, {0.05f, 0.06f, 0.08f, 1.0f});
    engine::GameObject& events = engine::GameObject::Create("EventSystem", scene);
    events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<engine::ui::StandaloneInputModule>();
    engine::GameObject& canvas = engine::GameObject::Create("ScrollListCanvas", scene);
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::GraphicRaycaster>();
    app::bootui::ScaleFromReference(canvas);
    auto& installer = contextObject.AddComponent<ScrollListPreviewInstaller>();
    installer.Canvas = &canvas.GetTransform();
    // The installer has its canvas by now; listing it is what gets InstallBindings called. The
    // context object must already carry a SceneContext.
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
}

// Needs no container or event system: the burst is triggered by a key, which the test component
// reads through InputOr.
void BuildParticlesPreview(engine::Scene& scene, engine::GameObject&) {
    app::AddSceneCamera(scene, {0.05f, 0.06f, 0.08f, 1.0f});
    engine::GameObject& canvas = engine::GameObject::Create("ParticlesCanvas", scene);
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    app::bootui::ScaleFromReference(canvas);
    engine::GameObject& fountain =
        engine::Object::Instantiate(hud::MenuCoinFountainTemplate(), &canvas.GetTransform());
    auto& test =
        engine::GameObject::Create("ParticleAttractorTest", scene).AddComponent<ParticleAttractorTest>();
    test._attractor = fountain.GetComponent<presentation::ParticleAttractor>();
    // Aimed as a coin fountain rising to a point above its source: a burst then has an emitter to come from.
    if (test._attractor != nullptr)
        test._attractor->StartCoinFountain({0.0f, 0.0f, 0.0f}, engine::Vector3{0.0f, 240.0f, 0.0f}, 0,
                                           presentation::ParticleAttractor::ParticleType::Coin, false);
}

}  // namespace

void VfxTestLoader::Awake() {
    if (_goStraightToBootScene) engine::SceneManager::LoadScene(app::scenes::Boot);
}

namespace {

class EffectsPreviewInstaller final : public zarvo::MonoInstaller {
public:
    std::string BundlePlatform;

    void InstallBindings(zarvo::IContainer& container) override {
        // Created in the installer's own scene, so the test component belongs to the scene being
        // previewed.
        auto& test = engine::GameObject::Create("VisualEffectTest", GetGameObject().GetScene())
                         .AddComponent<VisualEffectTest>();
        test._service = container.Get<effects::VisualEffectService>();
        test.Content.Resolve(container);
        test.Content.PlatformName = BundlePlatform;
        test.Initialize();
    }
};

}  // namespace

void RegisterEffectsPreviewScene(std::string bundlePlatform, bool goStraightToBootScene) {
    // The recipe runs later, when the scene is loaded, so both options are captured by value.
    app::RegisterSceneRecipe(
        EffectsPreviewScene,
        [bundlePlatform, goStraightToBootScene](engine::Scene& scene, engine::GameObject& contextObject) {
            app::AddSceneCamera(scene, {0.05f, 0.06f, 0.08f, 1.0f});
            // Woken with its switch set before the scene's container is built.
            engine::GameObject& loaderObject = engine::GameObject::Create("VfxTestLoader", scene);
            // Being inactive holds back Awake while the component is added; on an active object it
            // would run before the switch is assigned.
            loaderObject.SetActive(false);
            loaderObject.AddComponent<VfxTestLoader>()._goStraightToBootScene = goStraightToBootScene;
            loaderObject.SetActive(true);
            auto& installer = contextObject.AddComponent<EffectsPreviewInstaller>();
            installer.BundlePlatform = bundlePlatform;
            contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
        });
}

void RegisterScrollListPreviewScene() {
    app::RegisterSceneRecipe(ScrollListPreviewScene, &BuildScrollListPreview);
}

void RegisterParticlesPreviewScene() {
    app::RegisterSceneRecipe(ParticlesPreviewScene, &BuildParticlesPreview);
}

}  // namespace skyrend::devtools
