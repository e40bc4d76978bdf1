/*
 * Drives two on-screen developer displays. The frame-rate panel gets its two possible parents from
 * Configure, and Display then toggles it and moves it between them, so Configure has to come
 * first. While it is on, Update feeds frame times to the meter and writes the result. The overlay
 * shares one text line between several callers: ShowText replaces whatever stood there, and a flag
 * decides whether later HUD state changes may write to it.
 */
#include "devtools/console/DevDisplays.h"

#include <unistd.h>
#include <fstream>

#include "data/caches/PlayerCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

namespace skyrend::devtools {

namespace {

// The memory the process holds, in bytes.
long long ResidentBytes() {
    // The second figure in statm is the resident size in pages, hence the page-size factor: 50000
    // pages of 4096 bytes are 204800000 bytes. If the file cannot be read the result is 0.
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

const char* StateName(input::GameplayUIState state) {
    switch (state) {
        case input::GameplayUIState::None:
            return "None";
        case input::GameplayUIState::Intro:
            return "Intro";
        case input::GameplayUIState::Ghosted:
            return "Ghosted";
        case input::GameplayUIState::Spawned:
            return "Spawned";
        case input::GameplayUIState::SelectLoadout:
            return "SelectLoadout";
        case input::GameplayUIState::Dead:
            return "Dead";
        case input::GameplayUIState::Pending:
            return "Pending";
        case input::GameplayUIState::Spectating:
            return "Spectating";
        case input::GameplayUIState::RoundOver:
            return "RoundOver";
    }
    // Reached only by a value without a case above, so a newly added state shows as "None" until
    // it is listed.
    return "None";
}

}  // namespace

// ---- the frame-rate panel ---------------------------------------------------------------------------

void FPSDebugMenu::Awake() {
    GetGameObject().SetActive(false);
}

void FPSDebugMenu::Configure(engine::Transform* panelParent, engine::Transform* canvasParent) {
    if (panelParent == nullptr) LogError("Panel parent reference not found! {0}", GetGameObject().GetName());
    if (canvasParent == nullptr)
        LogError("Canvas parent reference not found! {0}", GetGameObject().GetName());
    _panelParent = panelParent;
    _canvasParent = canvasParent;
    // Each Configure puts the panel back under the console's panel, even if it is on; the Display
    // that follows picks the final parent.
    if (panelParent != nullptr) GetTransform().SetParent(panelParent, false);
}

bool FPSDebugMenu::Visible() const {
    return GetGameObject().ActiveSelf();
}

void FPSDebugMenu::Display(bool show) {
    // A show is a toggle: the first Display(true) turns the panel on and the second turns it off,
    // while Display(false) turns it off from either state.
    _enabled = show ? !_enabled : false;
    GetGameObject().SetActive(_enabled);
    // While on it sits on the console's canvas, so it stays when the console closes.
    engine::Transform* parent = _enabled ? _canvasParent : _panelParent;
    if (parent != nullptr) GetTransform().SetParent(parent, false);
    GetGameObject().SetActive(show && _enabled);
}

void FPSDebugMenu::Update() {
    if (!_enabled) return;
    const float frame = engine::Time::UnscaledDeltaTime();
    _meter.Frame(frame);
    if (_fpsText != nullptr) _fpsText->SetText(_meter.Text());
    // Refreshes the memory figure about once every two seconds instead of reading the file each
    // frame. With a frame of 0.016, time 4.010 leaves 0.010 and refreshes, while 4.026 leaves
    // 0.026 and does not.
    if (_memoryText != nullptr && std::fmod(engine::Time::ScaledTime(), 2.0f) <= frame)
        _memoryText->SetText("Memory: " + std::to_string(ResidentBytes() / 1000000) + "MB");
}

// ---- the overlay ------------------------------------------------------------------------------------

void Overlay::Awake() {
    if (_text != nullptr) _text->GetGameObject().SetActive(false);
    if (_versionNumber != nullptr) {
        _versionNumber->GetGameObject().SetActive(true);
        // Version is copied to the line once, so it has to be set before Awake; a later change
        // would not show.
        _versionNumber->SetText(Version);
    }
}

void Overlay::ShowAlias() {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!user || !user->Profile) {
        LogError("User data is null!");
        return;
    }
    // The state flag is left as it is, so if the HUD state is being followed, its next change
    // replaces the alias.
    ShowText(user->Profile->Alias + " UserID:" + std::to_string(user->Profile->UserID));
}

void Overlay::ShowGameplayUIState() {
    ShowText(StateName(_currentUIState));
    _showUIState = true;
}

void Overlay::OnGameplayUIStateChanged(input::GameplayUIState state) {
    // Recorded even while not shown, so ShowGameplayUIState can display the current state at once.
    _currentUIState = state;
    if (_showUIState) ShowText(StateName(state));
}

void Overlay::Hide() {
    if (_text != nullptr) _text->GetGameObject().SetActive(false);
    // Without this reset the next state change would bring the hidden line back.
    _showUIState = false;
}

void Overlay::ShowText(const std::string& text) {
    if (_text == nullptr) return;
    _text->SetText(text);
    _text->GetGameObject().SetActive(true);
}

void Overlay::ToggleVersionText() {
    if (_versionNumber != nullptr)
        _versionNumber->GetGameObject().SetActive(!_versionNumber->GetGameObject().ActiveSelf());
}

const std::string& Overlay::Text() const {
    // Gives the returned reference something lasting to point to when there is no text widget.
    static const std::string none;
    return _text != nullptr ? _text->GetText() : none;
}

bool Overlay::TextShown() const {
    return _text != nullptr && _text->GetGameObject().ActiveSelf();
}

}  // namespace skyrend::devtools
