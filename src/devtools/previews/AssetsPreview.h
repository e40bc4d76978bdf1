#pragma once
// The asset preview ("Assets"): LoadAssetsTest loads and unloads copies of a pilot's high-res model (the
// menus' pilot) and low-res model (the match's pilot rig), made by the makers the menus and the match use,
// each copy at a random place (x in [-2, 2], z in [0, 2]). Its load routine starts the resource service,
// asks the backend for the static data (any answer opens the buttons), then starts the bundle service and
// the visual records. Keys: H and L load a high-res and a low-res copy, J and K unload the last of each
// (its bundle references go back with it), U unloads every copy.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/previews/ContentStart.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
namespace skyrend::app {
class AvatarVisualData;
}
namespace skyrend::presentation {
class IPawnVisuals;
}
namespace skyrend::ui {
class IMenuPilots;
}

namespace skyrend::devtools {

class LoadAssetsTest final : public engine::MonoBehaviour {
public:
    // The copies loaded, oldest first.
    std::vector<engine::ObjectRef<engine::GameObject>> _HRAssets;
    std::vector<engine::ObjectRef<engine::GameObject>> _LRAssets;
    bool _init = false;
    // The avatars whose models load, and their records once the visual records are in (none: the buttons
    // do nothing). Unloads go by the ids: the records may go before the preview does.
    int VisualAssetID = 1;
    int LRAssetID = 1;
    const app::AvatarVisualData* _visualAsset = nullptr;
    const app::AvatarVisualData* _LRAsset = nullptr;

    // Injected; any may be missing.
    ContentStart Content;
    std::shared_ptr<ui::IMenuPilots> MenuPilots;
    std::shared_ptr<presentation::IPawnVisuals> PawnVisuals;
    // The keys read; the UI system's input when unset.
    const engine::InputSystem* Input = nullptr;
    // A uniform value in [0, 1]; a seeded generator when unset.
    std::function<float()> Random;

    void Initialize();
    void LoadHRAsset();
    void LoadLRAsset();
    void UnloadHRAvatar();
    void UnloadLRAvatar();
    void UnloadAll();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine();
    void Place(engine::GameObject& copy);

    std::function<float()> _seeded;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// The scene the asset preview runs in.
inline constexpr const char* AssetsPreviewScene = "PreviewAssets";
void RegisterAssetsPreviewScene(std::string bundlePlatform);

}  // namespace skyrend::devtools
