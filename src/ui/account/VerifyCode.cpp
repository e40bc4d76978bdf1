/*
 * Runs the code field in three layers: a plain buffer of characters with a cursor, a box that
 * draws one character and reports clicks, and the field that joins them. Awake has to come first,
 * since it makes the buffer with one slot per box. While the field is focused, Update feeds the
 * frame's events to the buffer, and a change leads to a repaint and then either a moved outline or
 * the end of the input.
 */
#include "ui/account/VerifyCode.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace skyrend::ui {

// ---- VerifyCodeInput ----

VerifyCodeInput::VerifyCodeInput(std::size_t boxes) : _characters(boxes, Blank) {}

// Boxes holding 1, blank and 3 give 13, so a text shorter than the number of boxes means the code
// is incomplete.
std::string VerifyCodeInput::Text() const {
    std::string text;
    for (char character : _characters)
        if (character != Blank) text.push_back(character);
    return text;
}

void VerifyCodeInput::Clear() {
    std::fill(_characters.begin(), _characters.end(), Blank);
}

void VerifyCodeInput::Restart() {
    _index = 0;
    Clear();
}

// Writes first and moves after, so the cursor can end one place outside: with six boxes the sixth
// digit takes it from 5 to 6. From there every write is refused until Restart.
bool VerifyCodeInput::Put(char character, int step) {
    if (!IndexInside()) return false;
    _characters[static_cast<std::size_t>(_index)] = character;
    _index += step;
    return true;
}

// True even when the box was blank already, because the cursor has moved and the outline must
// follow it.
bool VerifyCodeInput::Key(int keyCode) {
    // Only Delete edits; every other key (Backspace included) is left to the characters it types.
    return keyCode == DeleteKey && Put(Blank, -1);
}

bool VerifyCodeInput::Typed(char character) {
    return character >= '0' && character <= '9' && Put(character, +1);
}

// ---- VerifyCodeEntry ----

void VerifyCodeEntry::Awake() {
    ZarvoBehaviour::Awake();
    if (Button != nullptr) _click = Button->onClick.Add([this] { Clicked.Invoke(*this); });
    SetFocus(false);
}

void VerifyCodeEntry::OnDestroy() {
    // The button may have been destroyed before this box, so a pointer that is not null does not
    // show that it can still be used.
    if (Button != nullptr && engine::IsAlive(Button)) Button->onClick.Remove(_click);
    ZarvoBehaviour::OnDestroy();
}

void VerifyCodeEntry::SetText(const std::string& text) {
    if (Label != nullptr) Label->SetText(text);
}

void VerifyCodeEntry::SetFocus(bool focused) {
    if (Stroke != nullptr) Stroke->GetGameObject().SetActive(focused);
    if (Label != nullptr)
        Label->color = focused && Stroke != nullptr ? Stroke->color : engine::Color::White();
}

// ---- VerifyCode ----

void VerifyCode::Awake() {
    ZarvoBehaviour::Awake();
    _input = std::make_unique<VerifyCodeInput>(Entries.size());
    // A missing box still gets a token, so that _clicks and Entries share their indices in
    // OnDestroy.
    for (VerifyCodeEntry* entry : Entries)
        _clicks.push_back(entry != nullptr
                              ? entry->Clicked.Add([this](VerifyCodeEntry&) { OnEntryClicked(); })
                              : engine::EventToken{0});
    FocusCharacter(-1);
}

void VerifyCode::OnEnable() {
    Clear();
}

void VerifyCode::OnDestroy() {
    for (std::size_t i = 0; i < Entries.size() && i < _clicks.size(); ++i)
        if (Entries[i] != nullptr && engine::IsAlive(Entries[i])) Entries[i]->Clicked.Remove(_clicks[i]);
    ZarvoBehaviour::OnDestroy();
}

void VerifyCode::Clear() {
    if (!_input) return;
    _input->Clear();
    Repaint();
}

// Callers check _input first. Changed follows every repaint, after the labels are set, whether or
// not the code differs.
void VerifyCode::Repaint() {
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i] != nullptr) Entries[i]->SetText(std::string(1, _input->At(i)));
    Changed.Invoke();
}

void VerifyCode::FocusCharacter(int index) {
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i] != nullptr) Entries[i]->SetFocus(static_cast<int>(i) == index);
}

void VerifyCode::OnEntryClicked() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (events == nullptr || !_input) return;
    _input->Restart();
    Repaint();
    events->SetSelectedGameObject(&GetGameObject());
    // Selected is raised when the field gains the input, not again when a box is clicked midway
    // through a code.
    if (!_input->Focused()) Select();
    FocusCharacter(0);
}

void VerifyCode::Select() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (events == nullptr || !_input) return;
    if (events->currentSelectedGameObject() != &GetGameObject())
        events->SetSelectedGameObject(&GetGameObject());
    _input->SetFocused(true);
    Selected.Invoke();
}

// The digits stay in the boxes, so a finished code can still be read through Text.
void VerifyCode::Deselect() {
    if (!_input) return;
    _input->SetFocused(false);
    FocusCharacter(-1);
    Deselected.Invoke();
}

bool VerifyCode::OwnsSelection() const {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    const engine::GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
    if (selected == &GetGameObject()) return true;
    return std::any_of(Entries.begin(), Entries.end(), [selected](const VerifyCodeEntry* entry) {
        return entry != nullptr && selected == &entry->GetGameObject();
    });
}

void VerifyCode::Update() {
    if (!_input || !_input->Focused()) return;
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    if (ui == nullptr) return;
    bool changed = false;
    bool pressed = false;
    for (const engine::PlatformEvent& event : ui->FrameEvents()) {
        if (event.type == engine::PlatformEvent::Type::KeyDown) {
            // The call stands on the left of || so that it runs even when an earlier event has
            // already set changed.
            changed = _input->Key(event.key) || changed;
        } else if (event.type == engine::PlatformEvent::Type::TextInput) {
            for (const char* c = event.text; *c != '\0' && c < event.text + sizeof(event.text); ++c)
                changed = _input->Typed(*c) || changed;
        } else if (event.type == engine::PlatformEvent::Type::MouseDown) {
            pressed = true;
        }
    }
    if (changed) {
        Repaint();
        if (_input->IndexInside()) {
            FocusCharacter(_input->Index());
        } else {
            // The cursor has left the boxes at one end. Returning here keeps Deselected from being
            // raised twice if the frame also held a press.
            Deselect();
            return;
        }
    }
    // A press elsewhere takes the input away; the boxes' own presses keep it.
    if (pressed && !OwnsSelection()) Deselect();
}

}  // namespace skyrend::ui
