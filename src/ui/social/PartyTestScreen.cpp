/*
 * Lets a developer drive the squad service by hand and watch the result. Each button carries an
 * operation name into Run, which reads the input fields and calls PartyService. Effects come back
 * as events: membership changes rebuild the whole user list from the service's present state, and
 * the others go into a short log.
 */
#include "ui/social/PartyTestScreen.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/DevelopmentBuild.h"
#include "netcode/service/IVireoService.h"
#include "online/party/PartyService.h"

namespace skyrend::ui {

void DevelopmentOnly::Awake() {
    ZarvoBehaviour::Awake();
    if (!zarvo::IsDevelopmentBuild) GetGameObject().SetActive(false);
}

std::string PartyUserListText(const online::PartyService* party) {
    if (party == nullptr || !party->IsConnected()) return "NOT CONNECTED";
    std::string text = "Party ID: " + party->PartyID().value_or("") + "\n";
    text += "Invite Code: " + party->InviteCode().value_or("") + "\n";
    text += "\nUSERS\n";
    for (const online::PartyUserStatePayload& user : party->Users()) {
        text += "\n" + std::to_string(user.UserID) + "\n" + user.Alias +
                ", State: " + std::to_string(static_cast<int>(user.Status));
        text += "\nAvatar " + std::to_string(user.AvatarID) + ", Jet " + std::to_string(user.JetID) +
                ", Weapon " + std::to_string(user.PrimaryWeaponID);
        text += "\nLevel " + std::to_string(user.LevelID) + ", Valor " + std::to_string(user.Valor) + "\n";
    }
    return text;
}

// The whole text must be one number that fits 32 bits. "12" gives 12 and "-5" gives -5, while
// "12a" stops before the end, "3000000000" is out of range, and " 12" or "+12" fail at the first
// character; these four give none, as does an empty field.
std::optional<std::int32_t> TypedUserID(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || at != end || text.empty()) return std::nullopt;
    return value;
}

std::string PartyMenu::Field(engine::ui::InputField* field) const {
    return field != nullptr ? field->text() : "";
}

void PartyMenu::Initialize() {
    MenuView::Initialize();
    // The name is copied into the handler, which therefore does not depend on _buttons staying
    // unchanged.
    for (auto& [operation, button] : _buttons)
        if (button != nullptr)
            _clicks.emplace_back(button, button->onClick.Add([this, name = operation] { Run(name); }));
    // _listening records that the two event handlers were added, so they are added once and
    // OnDestroy removes them only if they were.
    if (PartyService && !_listening) {
        PartyService->DebugEventReceived.Add(this, &PartyMenu::OnDebugEvent);
        PartyService->Disconnected().Add(this, &PartyMenu::OnDisconnected);
        _listening = true;
    }
    RefreshUserList();
}

void PartyMenu::OnMenuActive() {
    MenuView::OnMenuActive();
    RefreshUserList();
}

void PartyMenu::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    if (_listening && PartyService) {
        PartyService->DebugEventReceived.Remove(this, &PartyMenu::OnDebugEvent);
        PartyService->Disconnected().Remove(this, &PartyMenu::OnDisconnected);
    }
    _listening = false;
    MenuView::OnDestroy();
}

void PartyMenu::RefreshUserList() {
    if (_userListText != nullptr) _userListText->SetText(PartyUserListText(PartyService.get()));
}

void PartyMenu::OnDebugEvent(online::PartyEventType type, std::string json) {
    using T = online::PartyEventType;
    // These three change what the user list shows, so they redraw it and never take up a place in
    // the log.
    if (type == T::State || type == T::StateUser || type == T::Leave) {
        RefreshUserList();
        return;
    }
    _logs.push_front(std::string(online::ToString(type)) + ": " + json);
    // Each event adds one line at the front, so a single pop keeps the limit: the 16th line pushes
    // out the oldest, at the back. The text reads newest first.
    if (_logs.size() > MaxLogs) _logs.pop_back();
    std::string shown;
    for (const std::string& line : _logs) shown += (shown.empty() ? "" : "\n") + line;
    if (_logText != nullptr) _logText->SetText(shown);
}

void PartyMenu::OnDisconnected() {
    RefreshUserList();
    _logs.clear();
    if (_logText != nullptr) _logText->SetText("");
}

void PartyMenu::Run(const std::string& operation) {
    if (!PartyService) return;
    // Parsed for every operation but needed by three. Without a valid number, Invite, CancelInvite
    // and Kick fail their own conditions and fall through to the warning in the last branch.
    const std::optional<std::int32_t> user = TypedUserID(Field(_userIDField));
    if (operation == "Join") {
        const std::string code = Field(_joinInviteCodeField);
        // The third argument is true only when a code was typed; the party id field is passed
        // either way.
        PartyService->SetupParty(Field(_joinPartyIDField), code, !code.empty(),
                                 [this](const online::PartyResponse& r) {
                                     if (!r.Success) LogError(r.ErrorMessage);
                                 });
    } else if (operation == "Leave") {
        PartyService->Leave();
    } else if (operation == "KillConnection") {
        // Shuts the squad down, then calls the socket handler directly instead of waiting for a
        // real drop.
        PartyService->ShutdownParty(false);
        PartyService->OnSocketDisconnected();
    } else if (operation == "ResumeConnection") {
        PartyService->SetupCachedParty();
    } else if (operation == "Invite" && user) {
        PartyService->Invite(*user);
    } else if (operation == "CancelInvite" && user) {
        PartyService->CancelInvite(*user);
    } else if (operation == "Kick" && user) {
        PartyService->Kick(*user);
    } else if (operation == "Chat") {
        PartyService->Chat(Field(_chatField));
    } else if (operation == "Ready") {
        const auto local = PartyService->LocalUserState();
        // Needs at least two members and a local member who is not ready yet; alone in a squad the
        // press does nothing. Unready has the mirrored condition, so pressing either one twice
        // does not repeat it once the state has changed.
        if (PartyService->PartyCount() > 1 && local && !local->IsReady() && VireoService)
            VireoService->ConnectViaMatchmaking(0);
    } else if (operation == "Unready") {
        const auto local = PartyService->LocalUserState();
        if (PartyService->PartyCount() > 1 && local && local->IsReady())
            PartyService->SetGameServerPings(std::nullopt);
    } else if (operation == "LoadoutSelection") {
        PartyService->UpdatePartyStatus(online::PartyMemberStatus::Armory, true);
    } else if (!user && (operation == "Invite" || operation == "CancelInvite" || operation == "Kick")) {
        LogWarning("The user id is not a decimal number: " + Field(_userIDField));
    }
}

}  // namespace skyrend::ui
