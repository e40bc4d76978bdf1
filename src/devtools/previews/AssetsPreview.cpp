/*
 * Lets key presses add and remove avatar copies once a start-up routine has brought in the content
 * and looked up the two avatar records. The installer builds the LoadAssetsTest object, hands it
 * its services and then calls Initialize, which starts that routine. Loads finish in callbacks
 * that place the copy and append it to a list; unloads pop from the end of that list and hand the
 * copy back to its maker. An answer may arrive after the preview is destroyed, so the callbacks
 * check that it still exists before touching it.
 */
#include "devtools/previews/AssetsPreview.h"

#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "app/scenes/AppScenes.h"
#include "data/webservices/IAPIService.h"
#include "devtools/previews/VisualPreviews.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/WaitInstructions.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/di/SceneContext.h"
#include "presentation/pawns/IPawnView.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"

namespace skyrend::devtools {

void LoadAssetsTest::Initialize() {
    _HRAssets.clear();
    _LRAssets.clear();
    StartCoroutine(LoadRoutine());
}

engine::Routine LoadAssetsTest::LoadRoutine() {
    Content.StartResources();
    if (Content.ApiService)
        Content.ApiService->GetStaticData(
            [this, life = std::weak_ptr<int>(_life)](const data::Response&) {
                // OnDestroy drops _life, so a late answer finds it expired and leaves `this`
                // alone. The response is not examined: a failed request lets the routine go on
                // too.
                if (!life.expired()) _init = true;
            },
            false, false);
    else
        _init = true;
    while (!_init) co_yield engine::WaitForNextFrame{};
    // _init can already be true while this runs, yet the load methods still return early, because
    // they also need the records that are set further down.
    co_yield Content.Run(*this);
    // The records come out of the bundles.
    while (Content.VisualDataService && !Content.VisualDataService->Loaded())
        co_yield engine::WaitForNextFrame{};
    if (Content.VisualDataService) {
        _visualAsset = Content.VisualDataService->GetAvatar(VisualAssetID);
        _LRAsset = Content.VisualDataService->GetAvatar(LRAssetID);
    }
    _init = true;
}

void LoadAssetsTest::Place(engine::GameObject& copy) {
    // Draws of 0.25 and 0.75 give x = -2 + 4 * 0.25 = -1 and z = 2 * 0.75 = 1.5. The x draw comes
    // first, which matters when Random replays a fixed sequence.
    const float x = -2.0f + 4.0f * UniformDraw(Random, _seeded);
    const float z = 2.0f * UniformDraw(Random, _seeded);
    copy.GetTransform().SetPosition({x, 0.0f, z});
}

void LoadAssetsTest::LoadHRAsset() {
    if (!_init || _visualAsset == nullptr || !MenuPilots) return;
    const int id = VisualAssetID;
    engine::ObjectRef<LoadAssetsTest> self(this);
    // The callback keeps its own pointer to the maker and the id as requested, so it can give a
    // copy back without reading anything from a preview that is gone.
    MenuPilots->LoadAvatarMenu(id, [self, id, pilots = MenuPilots](ui::MenuAvatar* avatar, bool) {
        if (avatar == nullptr) return;
        LoadAssetsTest* test = self.Get();
        // A copy that arrives after the preview went is given back at once.
        if (test == nullptr) {
            pilots->ReleaseMenuAvatar(id, avatar);
            return;
        }
        test->Place(avatar->GetGameObject());
        test->_HRAssets.emplace_back(&avatar->GetGameObject());
    });
}

void LoadAssetsTest::LoadLRAsset() {
    if (!_init || _LRAsset == nullptr || !PawnVisuals) return;
    const int id = LRAssetID;
    engine::ObjectRef<LoadAssetsTest> self(this);
    PawnVisuals->LoadInGameAvatar(id, [self, id, visuals = PawnVisuals](presentation::IPawnView* view,
                                                                        bool ok) {
        if (!ok || view == nullptr) return;  // logged by the maker
        LoadAssetsTest* test = self.Get();
        if (test == nullptr) {
            visuals->ReleaseInGameAvatar(id, *view);
            return;
        }
        // The rig stands under a holder of its own, which places it.
        engine::GameObject& holder = engine::GameObject::Create("LRAvatar", test->GetGameObject().GetScene());
        view->AttachTo(holder.GetTransform());
        test->Place(holder);
        // The holder is listed rather than the view, so UnloadLRAvatar has to look for the view
        // among its children.
        test->_LRAssets.emplace_back(&holder);
    });
}

void LoadAssetsTest::UnloadHRAvatar() {
    if (!_init || _visualAsset == nullptr || _HRAssets.empty()) return;
    engine::GameObject* copy = _HRAssets.back().Get();
    // The entry is dropped even if its object no longer exists, so a dead reference cannot block
    // the older copies beneath it.
    _HRAssets.pop_back();
    auto* avatar = copy != nullptr ? copy->GetComponent<ui::MenuAvatar>() : nullptr;
    if (avatar != nullptr && MenuPilots) MenuPilots->ReleaseMenuAvatar(VisualAssetID, avatar);
}

void LoadAssetsTest::UnloadLRAvatar() {
    if (!_init || _LRAsset == nullptr || _LRAssets.empty()) return;
    engine::GameObject* holder = _LRAssets.back().Get();
    _LRAssets.pop_back();
    if (holder == nullptr) return;
    if (auto* view = holder->GetComponentInChildren<presentation::IPawnView>(true);
        view != nullptr && PawnVisuals)
        PawnVisuals->ReleaseInGameAvatar(LRAssetID, *view);
    // The holder goes last: the view hangs under it and has to reach its maker before its parent
    // is destroyed.
    engine::Object::Destroy(*holder);
}

void LoadAssetsTest::UnloadAll() {
    // The number of turns is fixed before the loop, so it ends even if an unload returns early
    // without removing an entry.
    for (std::size_t i = _LRAssets.size(); i > 0; --i) UnloadLRAvatar();
    for (std::size_t i = _HRAssets.size(); i > 0; --i) UnloadHRAvatar();
}

void LoadAssetsTest::Update() {
    const engine::InputSystem* input = InputOr(Input);
    if (input == nullptr) return;
    // The keys are tested independently, so H and L pressed in the same frame start both loads.
    if (input->GetKeyDown(engine::KeyCode::H)) LoadHRAsset();
    if (input->GetKeyDown(engine::KeyCode::L)) LoadLRAsset();
    if (input->GetKeyDown(engine::KeyCode::J)) UnloadHRAvatar();
    if (input->GetKeyDown(engine::KeyCode::K)) UnloadLRAvatar();
    if (input->GetKeyDown(engine::KeyCode::U)) UnloadAll();
}

void LoadAssetsTest::OnDestroy() {
    // The copies and their references go with the preview.
    UnloadAll();
    _life.reset();
}

namespace {

class AssetsPreviewInstaller final : public zarvo::MonoInstaller {
public:
    std::string BundlePlatform;

    void InstallBindings(zarvo::IContainer& container) override {
        auto& test = engine::GameObject::Create("LoadAssetsTest", GetGameObject().GetScene())
                         .AddComponent<LoadAssetsTest>();
        // The load routine works from Content, so the services and the platform name must be in
        // place before Initialize starts it.
        test.Content.Resolve(container);
        test.Content.PlatformName = BundlePlatform;
        test.MenuPilots = container.Get<ui::IMenuPilots>();
        test.PawnVisuals = container.Get<presentation::IPawnVisuals>();
        test.Initialize();
    }
};

}  // namespace

void RegisterAssetsPreviewScene(std::string bundlePlatform) {
    // The recipe captures its own copy of the platform name because it can run after this function
    // has returned. It expects contextObject to carry a SceneContext already.
    app::RegisterSceneRecipe(AssetsPreviewScene,
                             [bundlePlatform](engine::Scene& scene, engine::GameObject& contextObject) {
                                 app::AddSceneCamera(scene, {0.05f, 0.06f, 0.08f, 1.0f});
                                 auto& installer = contextObject.AddComponent<AssetsPreviewInstaller>();
                                 installer.BundlePlatform = bundlePlatform;
                                 contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
                             });
}

}  // namespace skyrend::devtools
