#pragma once
// What the project binds around a match's client service for the gameplay HUD: the scene loader, the
// message box and the input signals the HUD hears (the service is the client installer's).

#include <memory>

#include "app/boot/MessageBox.h"
#include "foundation/di/Container.h"
#include "hud/state/HudStateTestSupport.h"
#include "input/DesktopInputDevice.h"

namespace skyrend::hud::test {

inline void BindHudProject(zarvo::IContainer& c, std::shared_ptr<FakeSceneLoader> loader,
                           std::shared_ptr<app::MessageBox> box) {
    c.Bind<vireo::ISceneLoader>().AsSingle(std::shared_ptr<vireo::ISceneLoader>(std::move(loader)));
    c.Bind<app::IMessageBox>().AsSingle(std::shared_ptr<app::IMessageBox>(box));
    c.Bind<app::MessageBox>().AsSingle(std::move(box));
    c.BindSelf<input::MenuButtonPressedSignal>();
    c.BindSelf<input::ActivateNavbarButtonSignal>();
    c.BindSelf<input::ActivateScoreboardSignal>();
}

}  // namespace skyrend::hud::test
