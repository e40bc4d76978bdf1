#pragma once
// The visual previews: building blocks shown outside a match. ParticleAttractorTest bursts 20 particles
// from its attractor each time Space goes down (the menus' reward fountain, on a canvas of its own in the
// "Particles" preview). PooledScrollListTest fills the pooled scroll list with generated rows, named by a
// running counter that never goes back (the "ScrollList" preview, from its layouts). VisualEffectTest plays
// the chosen visual effect where the left mouse button goes down, over the chosen arena (the "Effects"
// preview; Tab picks the next effect and M the next arena, in place of the pickers). VfxTestLoader, in the
// effects scene, sends it straight on to "Boot" as it wakes when its switch is on.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/previews/ContentStart.h"
#include "engine/Color.h"
#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"
#include "foundation/di/Factories.h"

namespace engine {
class InputSystem;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class VisualEffectData;
}
namespace skyrend::effects {
class VisualEffectService;
}
namespace skyrend::presentation {
class ParticleAttractor;
}
namespace skyrend::ui {
class PooledScrollList;
class UiLayouts;
}  // namespace skyrend::ui

namespace skyrend::devtools {

class ParticleAttractorTest final : public engine::MonoBehaviour {
public:
    static constexpr int BurstCount = 20;

    presentation::ParticleAttractor* _attractor = nullptr;
    // The keys read; the UI system's input when unset.
    const engine::InputSystem* Input = nullptr;

protected:
    void Update() override;
};

// A row of the scroll list preview: a tinted image and its label.
class TestScrollListEntry final : public zarvo::MonoPoolable {
public:
    // The row layout's nodes.
    static constexpr const char* Layout = "PreviewScrollListEntry";
    static constexpr const char* LabelPath = "Label";

    engine::ui::Image* _image = nullptr;
    engine::ui::Text* _text = nullptr;

    void Populate(const std::string& name, engine::Color color);
};

class PooledScrollListTest final : public engine::MonoBehaviour {
public:
    static constexpr const char* Layout = "PreviewScrollList";
    static constexpr const char* ListPath = "List";

    struct PlayerData {
        std::string Name;
        engine::Color Color;
    };

    ui::PooledScrollList* _scrollList = nullptr;
    std::shared_ptr<ui::UiLayouts> Layouts;  // injected: the rows' layout
    int _dataSourceSize = 60;
    // A uniform value in [0, 1]; a seeded generator when unset.
    std::function<float()> Random;

    // Fills the row at `index` when the data has one; else logs "Index is out of range: " and the index.
    void OnPopulateElement(zarvo::MonoPoolable& row, int index);
    // Inserts "Added Player <counter>" at `index` (clamped to the data), in a random green.
    void AddElement(int index);
    void RemoveElement(int index);
    const std::vector<PlayerData>& DataSource() const { return _dataSource; }

protected:
    // Generates the rows "Player <counter>" in random reds and blues and fills the list.
    void Start() override;

private:
    float Draw();

    std::vector<PlayerData> _dataSource;
    int _index = 0;
    std::function<float()> _seeded;
};

class VisualEffectTest final : public engine::MonoBehaviour {
public:
    // Injected; any may be missing.
    std::shared_ptr<effects::VisualEffectService> _service;
    // The backend API and the content services, started before the first arena.
    ContentStart Content;
    // The keys and the mouse read; the UI system's input when unset.
    const engine::InputSystem* Input = nullptr;

    std::vector<std::string> _maps;
    int _currentEffectID = 0;
    std::string _currentMapName;
    std::vector<std::shared_ptr<app::VisualEffectData>> _effects;
    float _raycastDistance = 50.0f;
    int _firstMapToLoad = 0;

    // Listens for the effects, takes the shipped arenas and starts the content services, then asks for the
    // effects and loads the first arena.
    void Initialize();
    // Keeps the service's effects and loads each.
    void OnVisualEffectsLoaded();
    void OnEffectSelected(int value);
    // Another arena: the shown one unloads while the chosen one loads; the same one changes nothing.
    void OnMapSelected(int value);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine FirstArena();
    void LoadMap(const std::string& name);
    engine::Routine AwaitArena(std::string name);

    bool _listening = false;
};

class VfxTestLoader final : public engine::MonoBehaviour {
public:
    bool _goStraightToBootScene = false;

protected:
    void Awake() override;
};

// `input`, or else the UI system's.
const engine::InputSystem* InputOr(const engine::InputSystem* input);

// A value of `injected`, or else of a generator seeded once into `seeded`: uniform in [0, 1].
float UniformDraw(const std::function<float()>& injected, std::function<float()>& seeded);

// The scenes the visual previews run in.
inline constexpr const char* EffectsPreviewScene = "PreviewEffects";
// `goStraightToBootScene`: the scene's VfxTestLoader switch.
void RegisterEffectsPreviewScene(std::string bundlePlatform, bool goStraightToBootScene = false);
inline constexpr const char* ScrollListPreviewScene = "PreviewScrollList";
void RegisterScrollListPreviewScene();

// The scene the particle preview runs in.
inline constexpr const char* ParticlesPreviewScene = "PreviewParticles";

void RegisterParticlesPreviewScene();

}  // namespace skyrend::devtools
