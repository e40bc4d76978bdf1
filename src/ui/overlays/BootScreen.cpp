/*
 * Makes the canvas first and builds the layout onto that same object, which is why BootView is
 * looked up on the canvas root and a failure has to destroy it.
 */
#include "ui/overlays/BootScreen.h"

#include "app/boot/BootView.h"
#include "engine/GameObject.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayCanvas.h"

namespace skyrend::ui {

app::BootView* BuildBootView(UiLayouts& layouts) {
    engine::GameObject& root = MakeScreenCanvas(BootViewLayout, 0);
    app::BootView* view = layouts.InstantiateOnto(BootViewLayout, root, UiRootRect::Apply)
                              ? root.GetComponent<app::BootView>()
                              : nullptr;
    if (view == nullptr) engine::Object::Destroy(root);
    return view;
}

}  // namespace skyrend::ui
