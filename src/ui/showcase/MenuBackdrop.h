#pragma once
// The menus' backdrop: the game's own arena art (a sky and its skyline layers, far to near) drawn by the
// menu camera under the pilot and the screens, as an arena's backdrop is drawn under a match. The pictures
// are world objects of the backdrop's scene; every frame the sky covers the camera's whole view and each
// layer spans its width, standing at its rise (a share of the view's height) above the view's bottom, so
// any window shape is filled. `Tint` shades them all, keeping the screens' texts readable over them.

#include <array>
#include <memory>

#include "engine/Color.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Camera;
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace skyrend::ui {

class MenuBackdrop final : public zarvo::ZarvoBehaviour {
public:
    // Sorting orders on the arena backdrop's layer, below everything the menu camera draws.
    static constexpr int SkyOrder = -1000;
    static constexpr int FirstLayerOrder = -30;
    // Where each layer's bottom stands, as a share of the view's height above its bottom.
    static constexpr std::array<float, 3> LayerRises{0.26f, 0.12f, 0.0f};

    // Designer data; a missing sprite is left out.
    std::shared_ptr<engine::Sprite> Sky;
    std::shared_ptr<engine::Sprite> Far;
    std::shared_ptr<engine::Sprite> Mid;
    std::shared_ptr<engine::Sprite> Near;
    engine::Color Tint = engine::Color::White();
    // The camera that draws the backdrop; the main camera when none.
    engine::Camera* Camera = nullptr;

    // The world object the pictures hang under (made on waking).
    engine::GameObject* Root() const { return _root.Get(); }
    // Places the pictures over the camera's current view.
    void Fit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::ObjectRef<engine::GameObject> _root;
    // Sky, far, mid, near; null where the sprite is missing.
    std::array<engine::SpriteRenderer*, 4> _pictures{};
};

}  // namespace skyrend::ui
