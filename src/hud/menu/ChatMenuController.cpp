/*
 * Runs chat input as a coroutine that lives as long as the view is visible. Display(true) starts
 * GetText, and hiding the view lets it finish and send, while ForceChatMenuClose stops it first so
 * that nothing is sent. The hide signal sets _hidden, which blocks further opening until it is
 * cleared.
 */
#include "hud/menu/ChatMenuController.h"

#include "engine/WaitInstructions.h"
#include "foundation/util/PlayerText.h"

namespace skyrend::hud {

void ChatMenuController::Start() {
    if (HideChatMenu) HideChatMenu->Register(this, &ChatMenuController::OnHideChatMenu);
}

void ChatMenuController::OnDestroy() {
    if (HideChatMenu) HideChatMenu->UnRegister(this, &ChatMenuController::OnHideChatMenu);
    StopTextRoutine();
    ZarvoBehaviour::OnDestroy();
}

std::string ChatMenuController::CutMessage(std::string_view message) {
    return zarvo::PlayerText::Cap(message, MaxMessageSize);
}

void ChatMenuController::Display(bool show) {
    if (!show) {
        // Only hides the view; the routine notices this on a later frame and sends the text.
        if (View != nullptr) View->Display(false);
        return;
    }
    if (_hidden) return;
    StopTextRoutine();
    // Set before the start, because GetText clears the flag itself when there is no view.
    _processingInput = true;
    _textRoutine.emplace(ZarvoStartCoroutine(GetText()));
}

void ChatMenuController::Open() {
    if (_hidden) return;
    Display(true);
    MenuOpened.Raise();
}

void ChatMenuController::ForceChatMenuClose() {
    // Must come before hiding, or the waiting routine would take it as a normal close and send the
    // text.
    StopTextRoutine();
    if (View != nullptr) {
        View->ShowInput(false);
        View->Display(false);
    }
}

void ChatMenuController::OnHideChatMenu(bool hide) {
    _hidden = hide;
    if (hide) ForceChatMenuClose();
}

void ChatMenuController::StopTextRoutine() {
    if (_textRoutine) _textRoutine->Stop();
    _textRoutine.reset();
    _processingInput = false;
}

engine::Routine ChatMenuController::GetText() {
    if (View == nullptr) {
        _processingInput = false;
        co_return;
    }
    View->Display(true);
    View->ShowInput(true);
    while (View->Visible()) co_yield engine::WaitForNextFrame{};
    View->ShowInput(false);
    const std::string message = View->GetChatMessage();
    if (!message.empty() && SendChatMessageSignal) SendChatMessageSignal->Fire(CutMessage(message));
    _processingInput = false;
    MenuClosed.Raise();
}

}  // namespace skyrend::hud
