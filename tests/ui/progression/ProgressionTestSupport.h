#pragma once
// The road suites' composed menus (offline) with a backend client of their own to a local HTTP server:
// frames that pump its answers, the toast's text, and a press of a home screen button that waits until
// `screen` shows.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/ComposedMenus.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/BlockingMessage.h"

namespace skyrend::ui::test {

class ComposedRoadTest : public skyrend::test::ComposedMenusTest {
protected:
    bool FrameUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                Frame();
                if (backend) backend->Pump();
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    std::string ToastText() const {
        const auto overlays = _project.Get<OverlayLayer>();
        BlockingMessage* toast = overlays ? overlays->Message : nullptr;
        return toast != nullptr && toast->Shown() && toast->TextRef != nullptr ? toast->TextRef->GetText()
                                                                               : "";
    }
    // Presses the home screen's button at `path` once the menus have settled, and frames until `done`.
    bool PressOnHome(std::string_view path, const std::function<bool()>& done) {
        for (int i = 0; i < 30; ++i) Frame();
        const auto controller = Controller();
        MenuView* home = controller ? controller->GetMenuById(ScreenId::Home) : nullptr;
        engine::GameObject* node = home != nullptr ? FindUiNode(home->GetGameObject(), path) : nullptr;
        auto* button = node != nullptr ? node->GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr) return false;
        button->onClick.Invoke();
        return FrameUntil(done);
    }
    void Connect() { backend = std::make_unique<ComposedBackend>(_project, server, log); }

    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    data::test::TestHttpServer server;
    std::unique_ptr<ComposedBackend> backend;
};

}  // namespace skyrend::ui::test
