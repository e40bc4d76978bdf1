/*
 * Runs the chat input panel: opening empties the field and shows the panel, and the end of editing
 * or the close button hides it through the same Display call. Focus is handled apart from that, in
 * ShowInput. Each added history line is parented to the content list, whose layout is then
 * rebuilt.
 */
#include "hud/chat/ChatMenuView.h"

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiUtilities.h"

namespace skyrend::hud {

void ChatMenuView::Awake() {
    ZarvoBehaviour::Awake();
    if (Input != nullptr)
        _endEditToken = Input->onEndEdit.Add([this](const std::string&) { Display(false); });
    if (CloseButton != nullptr) _closeToken = CloseButton->onClick.Add([this] { Display(false); });
    // Set directly because _visible already starts false, so Display(false) would return without
    // hiding the panel.
    if (Panel != nullptr) Panel->SetActive(false);
}

void ChatMenuView::OnDestroy() {
    // The input may be destroyed before this view, so it must still be alive to be touched.
    if (Input != nullptr && _endEditToken && engine::IsAlive(Input)) Input->onEndEdit.Remove(*_endEditToken);
    if (CloseButton != nullptr && _closeToken && engine::IsAlive(CloseButton))
        CloseButton->onClick.Remove(*_closeToken);
    ZarvoBehaviour::OnDestroy();
}

void ChatMenuView::Display(bool show) {
    if (show == _visible) return;
    // Set before the panel changes, so a nested Display(false) from the end of editing returns
    // early.
    _visible = show;
    // Cleared on opening, not on closing, so GetChatMessage still returns the typed text after the
    // panel closes.
    if (show && Input != nullptr) Input->SetTextWithoutNotify({});
    if (Panel != nullptr) Panel->SetActive(show);
}

void ChatMenuView::ShowInput(bool show) {
    if (Input == nullptr) return;
    if (show) {
        Input->ActivateInputField();
    } else if (Input->isFocused()) {
        Input->DeactivateInputField();
    }
}

void ChatMenuView::ToggleVisibility(bool visible) {
    if (Layer != nullptr) engine::ui::Display(Layer, visible);
}

std::string ChatMenuView::GetChatMessage() const {
    return Input != nullptr ? Input->text() : std::string{};
}

void ChatMenuView::Add(ChatEntry& entry) {
    if (Content == nullptr) return;
    engine::Transform& line = entry.GetTransform();
    line.SetParent(&Content->GetTransform(), false);
    line.SetLocalPosition({});
    line.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* rect = Content->GetComponent<engine::ui::RectTransform>())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace skyrend::hud
