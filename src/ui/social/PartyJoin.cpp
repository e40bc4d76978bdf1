/*
 * Reads a squad code from the input field and asks PartyService to join with it. The field's
 * change event drives the join button, while the press handler checks the code again before it
 * starts the spinner and sends. The reply stops the spinner and closes the pop-up only on success.
 */
#include "ui/social/PartyJoin.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "localization/catalogue/Loc.h"
#include "online/party/PartyService.h"

namespace skyrend::ui {

// Only a to z are shifted: 'b' is 98 - 97 + 65 = 66, which is 'B'. Digits, signs and letters
// outside that range pass unchanged.
char32_t SquadCodeCharacter(char32_t added) {
    return added >= U'a' && added <= U'z' ? added - U'a' + U'A' : added;
}

void PartyJoinMenu::Awake() {
    OtherMenu::Awake();
    if (_xButton != nullptr) _clicks.emplace_back(_xButton, _xButton->onClick.Add([this] { Close(); }));
    if (_joinWithCodeButton != nullptr)
        _clicks.emplace_back(_joinWithCodeButton,
                             _joinWithCodeButton->onClick.Add([this] { OnJoinPressed(); }));
    if (_inputField != nullptr) {
        _changed =
            _inputField->onValueChanged.Add([this](const std::string& text) { OnInputFieldChanged(text); });
        // Captures nothing, so unlike the event handlers it needs no removal in OnDestroy.
        _inputField->onValidateInput = [](std::string_view, int, char32_t added) {
            return SquadCodeCharacter(added);
        };
    }
}

void PartyJoinMenu::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    if (_changed && engine::IsAlive(_inputField)) _inputField->onValueChanged.Remove(*_changed);
    OtherMenu::OnDestroy();
}

void PartyJoinMenu::Initialize() {
    OtherMenu::Initialize();
    if (_inputField == nullptr) return;
    _inputField->SetTextWithoutNotify(PartyService ? PartyService->InviteCode().value_or("") : "");
    // Setting the text without notifying raises no change event, so the button state is brought up
    // to date by hand.
    OnInputFieldChanged(_inputField->text());
}

void PartyJoinMenu::OnInputFieldChanged(const std::string& text) {
    if (_joinWithCodeButton != nullptr) _joinWithCodeButton->SetInteractable(!text.empty());
}

void PartyJoinMenu::OnJoinPressed() {
    if (_inputField == nullptr) return;
    const std::string code = _inputField->text();
    if (code.empty()) return;
    if (!PartyService) {
        if (Message) Message->Display(Loc::TranslateOrKey("general.servicenotavailable"), ToastDuration);
        return;
    }
    // The match counts only while connected; a code left from a lost connection may be sent again.
    if (PartyService->IsConnected() && PartyService->InviteCode() == code) {
        if (Message) Message->Display(Loc::TranslateOrKey("party.error.insquad"), ToastDuration);
        return;
    }
    if (Spinner) Spinner(true, _spinnerTarget);
    PartyService->SetupParty("", code, true,
                             [this, alive = std::weak_ptr<int>(_alive)](const online::PartyResponse& r) {
                                 if (alive.expired()) return;
                                 if (Spinner) Spinner(false, _spinnerTarget);
                                 if (r.Success) Close();
                             });
}

}  // namespace skyrend::ui
