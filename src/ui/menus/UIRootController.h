#pragma once
// The fixed anchors of the "Menus" scene: the 2D root (the menus' canvas), the root every screen hangs
// under, the full-size 2D area and the animator of the 3D UI camera rig (none in a scene without one).

#include "engine/Transform.h"

namespace engine {
class Animator;
}

namespace skyrend::ui {

class UIRootController {
public:
    UIRootController(engine::Transform* root2d, engine::Transform* menuRoot, engine::Transform* ui2dAreaFull,
                     engine::Animator* ui3dAnimator)
        : _root2d(root2d), _menuRoot(menuRoot), _ui2dAreaFull(ui2dAreaFull), _ui3dAnimator(ui3dAnimator) {}

    engine::Transform* Root2d() const { return _root2d; }
    engine::Transform* MenuRoot() const { return _menuRoot; }
    engine::Transform* UI2DAreaFull() const { return _ui2dAreaFull; }
    engine::Animator* UI3DAnimator() const { return _ui3dAnimator; }

private:
    engine::Transform* _root2d;
    engine::Transform* _menuRoot;
    engine::Transform* _ui2dAreaFull;
    engine::Animator* _ui3dAnimator;
};

}  // namespace skyrend::ui
