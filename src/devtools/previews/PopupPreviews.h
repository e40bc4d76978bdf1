#pragma once
// The pop-up previews: one pop-up opened straight away over the project's services, without the menus.
// TestGenericPopup shows the modal message box with its preview texts, and either button opens the same box
// again; TestLogin opens the account upsell pop-up.
//
// Main thread only.

#include <memory>
#include <string>

#include "app/boot/MessageBox.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::ui {
struct OverlayLayer;
}

namespace skyrend::devtools {

class TestGenericPopup final : public zarvo::ZarvoBehaviour {
public:
    bool _showPopup = true;
    app::MessageBoxType _messageBoxType = app::MessageBoxType::ConfirmCancelX;
    std::string _title = "Preview";
    std::string _description = "Either button opens this box again.";
    std::string _confirmText = "Again";
    std::string _cancelText = "Once more";

    std::shared_ptr<app::IMessageBox> MessageBox;  // injected

    // Shows the box when the preview says so.
    void Initialize();
    void ShowPopup();
};

class TestLogin final : public zarvo::ZarvoBehaviour {
public:
    bool _startLogin = true;

    // Injected: the overlay layer, whose pop-up host is made with its canvas.
    std::shared_ptr<ui::OverlayLayer> Overlays;

    // Forgets the pop-up host.
    void Dispose() { Overlays.reset(); }

protected:
    void Start() override;
    void OnDestroy() override;
};

// The scene the pop-up previews run in.
inline constexpr const char* PopupPreviewScene = "PreviewPopup";

enum class PopupPreview { MessageBox, Login };

// Registers the pop-up preview scene's recipe for `preview`.
void RegisterPopupPreviewScene(PopupPreview preview);

}  // namespace skyrend::devtools
