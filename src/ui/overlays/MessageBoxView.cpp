/*
 * Mirrors the state of an app::MessageBox on screen and sends presses back to it. Build makes the
 * canvas and ties the view to its box, and Awake connects the buttons. From then on Update
 * compares the box's revision with the one last drawn and redraws on a difference, while
 * LateUpdate turns keys into answers. The box is held weakly, so the view does not keep it alive
 * and hides its panel once it is gone. The revision and frame noted by Redraw are what the key
 * handling relies on.
 */
#include "ui/overlays/MessageBoxView.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayCanvas.h"

namespace skyrend::ui {

MessageBoxView* MessageBoxView::Build(const std::shared_ptr<app::MessageBox>& box, UiLayouts& layouts) {
    engine::GameObject& root = MakeOverlayCanvas("MessageBox", SortingOrder);
    engine::GameObject* made = layouts.Instantiate(Layout, root.GetTransform());
    MessageBoxView* view = made != nullptr ? made->GetComponent<MessageBoxView>() : nullptr;
    // A layout that fails to build and one without this component end alike: destroying the root
    // also removes whatever was made beneath it.
    if (view == nullptr) {
        engine::Object::Destroy(root);
        return nullptr;
    }
    view->Box = box;
    // A redraw before Box was set could only hide the panel, so the view is drawn again now that
    // it has its box.
    view->Redraw();
    return view;
}

void MessageBoxView::Awake() {
    ZarvoBehaviour::Awake();
    // Missing parts are logged and the view carries on with the rest; later uses test each part
    // for null.
    const std::pair<const void*, const char*> parts[] = {{Panel, "root"},
                                                         {TitleText, "title"},
                                                         {DescriptionText, "description"},
                                                         {ConfirmButton, "OK button"},
                                                         {CancelButton, "cancel button"},
                                                         {CloseButton, "X button"}};
    for (const auto& [part, name] : parts) {
        if (part == nullptr)
            LogError("The message box's {0} is not set on {1}", name, GetGameObject().GetName());
    }
    // Makes a click handler for one method of the box. The box is locked at the moment of the
    // click, so a click after it has gone does nothing, and the lock keeps it alive throughout the
    // call.
    const auto press = [this](void (app::MessageBox::*button)()) {
        return [this, button] {
            if (const std::shared_ptr<app::MessageBox> box = Box.lock()) ((*box).*button)();
        };
    };
    if (ConfirmButton) {
        _confirmToken = ConfirmButton->onClick.Add(press(&app::MessageBox::Confirm));
        // The designed position must be remembered before the Redraw below, which may move this
        // button to the middle.
        if (auto* rect = ConfirmButton->GetGameObject().GetComponent<engine::ui::RectTransform>())
            _confirmX = rect->GetAnchoredPosition().x;
    }
    if (CancelButton) _cancelToken = CancelButton->onClick.Add(press(&app::MessageBox::Cancel));
    if (CloseButton) _closeToken = CloseButton->onClick.Add(press(&app::MessageBox::Cancel));
    Redraw();
}

void MessageBoxView::Update() {
    const std::shared_ptr<app::MessageBox> box = Box.lock();
    // Revision -1 stands for no box. When the box goes away, one redraw hides the panel and stores
    // -1, and later frames have nothing to do.
    if (box ? box->Revision() != _shownRevision : _shownRevision != -1) Redraw();
}

void MessageBoxView::LateUpdate() {
    AnswerKeys();
}

void MessageBoxView::AnswerKeys() {
    // Example: a box drawn on frame 120 ignores keys on frame 120 and can first be answered on
    // frame 121. If its revision changes after this frame's Update, the mismatch also holds keys
    // back until the redraw.
    const std::shared_ptr<app::MessageBox> box = Box.lock();
    // Only the box drawn on an earlier frame, and still the one drawn: a key answers the box it was
    // pressed over.
    if (!box || !box->Shown() || box->Revision() != _shownRevision ||
        engine::Time::FrameCount() <= _drawnFrame)
        return;
    // The fallback is looked up on each call and not stored, so it follows whichever UI system is
    // current. Without any input the buttons still work.
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    if (input == nullptr) return;
    const engine::Gamepad* pad = input->CurrentGamepad();
    const auto padPressed = [pad](engine::GamepadButton button) {
        return pad != nullptr && pad->WasPressedThisFrame(button);
    };
    if (input->GetKeyDown(engine::KeyCode::Return) || input->GetKeyDown(engine::KeyCode::KeypadEnter) ||
        padPressed(engine::GamepadButton::South)) {
        box->Confirm();
        // One answer per frame: without this return, a back press in the same frame would reach
        // the box after the confirm.
        return;
    }
    // Back: the gamepad's east button while one is connected, else Escape.
    const bool back =
        pad != nullptr ? padPressed(engine::GamepadButton::East) : input->GetKeyDown(engine::KeyCode::Escape);
    if (back) box->Back();
}

void MessageBoxView::OnDestroy() {
    // The buttons may be destroyed before this view, so a handler is removed only from one still
    // alive.
    if (ConfirmButton && engine::IsAlive(ConfirmButton)) ConfirmButton->onClick.Remove(_confirmToken);
    if (CancelButton && engine::IsAlive(CancelButton)) CancelButton->onClick.Remove(_cancelToken);
    if (CloseButton && engine::IsAlive(CloseButton)) CloseButton->onClick.Remove(_closeToken);
    ZarvoBehaviour::OnDestroy();
}

void MessageBoxView::Redraw() {
    const std::shared_ptr<app::MessageBox> box = Box.lock();
    // Stored before the early return for a hidden box; otherwise Update would see a difference and
    // redraw on every frame.
    _shownRevision = box ? box->Revision() : -1;
    _drawnFrame = engine::Time::FrameCount();
    const bool visible = box && box->Shown();
    if (Panel) Panel->SetActive(visible);
    if (!visible) return;
    const app::MessageBox::Box& shown = *box->Current();
    // The title and the labels are plain text; the description may carry markup its caller wrote.
    if (TitleText) TitleText->SetText(engine::EscapeMarkup(shown.Title));
    if (DescriptionText) DescriptionText->SetText(shown.Description);
    if (ConfirmLabel) ConfirmLabel->SetText(engine::EscapeMarkup(shown.ConfirmText));
    if (CancelLabel) CancelLabel->SetText(engine::EscapeMarkup(shown.CancelText));
    // One button sits in the middle, two side by side.
    const bool both = shown.HasConfirm() && shown.HasCancel();
    // The position is set on each redraw, so an earlier centring is undone. With a designed x of
    // -150, a confirm-only box puts the button at 0 and the next box with both buttons puts it
    // back at -150. The X button does not count towards the two.
    if (ConfirmButton) {
        ConfirmButton->GetGameObject().SetActive(shown.HasConfirm());
        if (auto* rect = ConfirmButton->GetGameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({both ? _confirmX : 0.0f, rect->GetAnchoredPosition().y});
    }
    if (CancelButton) CancelButton->GetGameObject().SetActive(shown.HasCancel());
    if (CloseButton) CloseButton->GetGameObject().SetActive(shown.HasClose());
}

}  // namespace skyrend::ui
