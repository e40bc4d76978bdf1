/*
 * Edits a UTF-8 string through a caret and an anchor counted in code points. While the field is
 * focused, OnUpdateSelected walks the frame's platform events, hands text to Insert and handles
 * keys itself; edits made there end in Changed, which updates the label before it raises
 * onValueChanged. ByteOffset turns an index into a byte position wherever the string is cut or
 * inserted into. InputCaret reads the same text, caret and anchor when it builds its mesh, and
 * finds their place from the label's layout.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Platform key codes (SDL numbering) of the editing keys.
constexpr int KeyBackspace = 8;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 127;
constexpr int KeyRight = 0x4000004F;
constexpr int KeyLeft = 0x40000050;
constexpr int KeyHome = 0x4000004A;
constexpr int KeyEnd = 0x4000004D;
constexpr int KeyKeypadEnter = 0x40000058;

// Decodes one code point at `i` (advancing it); an invalid byte decodes as itself, one byte.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow, each adding six bits. For 0xC3 0xA9,
    // extra is 1 and the lead's payload is 3, so the result is (3 << 6) | 0x29 = 0xE9.
    const std::size_t extra =
        b >= 0xF0 && b < 0xF8 ? 3 : (b >= 0xE0 && b < 0xF0 ? 2 : (b >= 0xC0 && b < 0xE0 ? 1 : 0));
    char32_t c = extra == 3 ? (b & 0x07u) : (extra == 2 ? (b & 0x0Fu) : (extra == 1 ? (b & 0x1Fu) : b));
    // A sequence cut short by the end of the string counts as one byte, which keeps the loop below
    // inside the view. Each path moves `i` by at least one, so loops that call Decode come to an
    // end.
    if (extra > 0 && i + extra >= s.size()) {
        ++i;
        return b;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0u) != 0x80u) {
            ++i;
            return b;
        }
        c = (c << 6) | (n & 0x3Fu);
    }
    i += extra + 1;
    return c;
}

// Appends `c` as one to four bytes, with six bits in each byte after the first: 0x20AC becomes
// 0xE2 0x82 0xAC. A stray byte of 0x80 or more that Decode returned as itself is written here as
// two bytes.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int CodePoints(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) {
        Decode(s, i);
        ++n;
    }
    return n;
}

// Byte offset of the code point index (clamped to the end).
std::size_t ByteOffset(std::string_view s, int index) {
    // Index 2 in "aéb" gives 3, because é takes two bytes. An index of zero or below gives 0.
    std::size_t i = 0;
    for (int n = 0; n < index && i < s.size(); ++n) {
        Decode(s, i);
    }
    return i;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

int InputField::Length() const {
    return CodePoints(_text);
}

// Makes the caret's child object, stretched over the whole field by its anchors and zero size
// delta. It takes no raycasts, so it does not catch clicks meant for the field beneath it.
void InputField::Awake() {
    GameObject& object = GameObject::Create("Caret");
    object.GetTransform().SetParent(&GetTransform(), false);
    RectTransform& rect = EnsureRectTransform(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    _caretGraphic = &object.AddComponent<InputCaret>();
    _caretGraphic->field = this;
    _caretGraphic->raycastTarget = false;
    Refresh();
}

void InputField::SetText(std::string value) {
    // The comparison uses the text as stored, after the cut: with a limit of 3 and "abc" in place,
    // setting "abcd" stores "abc" again and raises nothing.
    const std::string before = _text;
    SetTextWithoutNotify(std::move(value));
    if (_text != before) {
        onValueChanged.Invoke(_text);
    }
}

void InputField::SetTextWithoutNotify(std::string value) {
    // The cut falls on a code point boundary, so a multi-byte character is not split. Only the
    // limit applies here; the content type and the validation hook are for typed input.
    if (characterLimit > 0 && CodePoints(value) > characterLimit) {
        value.resize(ByteOffset(value, characterLimit));
    }
    _text = std::move(value);
    const int length = Length();
    // Caret and anchor must stay within 0 to Length(), as later edits and drawing index the text
    // with them.
    _caret = std::min(_caret, length);
    _anchor = std::min(_anchor, length);
    Refresh();
}

void InputField::Clear() {
    SetText({});
    // Set again after SetText because an onValueChanged handler may have put in new text or moved
    // the caret.
    _caret = _anchor = 0;
    if (!_focused) {
        ActivateInputField();
    }
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) {
        return;
    }
    // Selection comes before focus. If selecting the object calls OnSelect at once, that nested
    // call has already focused the field, and the check on _focused below ends this one without
    // resetting the caret again.
    if (EventSystem* system = EventSystem::Current();
        system != nullptr && system->currentSelectedGameObject() != &GetGameObject()) {
        system->SetSelectedGameObject(&GetGameObject());
    }
    if (_focused) {
        return;
    }
    _focused = true;
    _caret = _anchor = 0;
    Refresh();
}

// Ends the edit once. Focus is dropped before onEndEdit, so handlers see the field as unfocused,
// and _ending turns away a nested call even if a handler has focused the field again. The text is
// kept as it stands.
void InputField::DeactivateInputField() {
    if (!_focused || _ending) {
        return;
    }
    _ending = true;
    _focused = false;
    _anchor = _caret;
    onEndEdit.Invoke(_text);
    _ending = false;
    Refresh();
}

void InputField::SetSelection(int anchor, int caret) {
    const int length = Length();
    // Out-of-range indices are clamped, not refused. The anchor may lie on either side of the
    // caret; code that needs an order takes the min and max.
    _anchor = std::clamp(anchor, 0, length);
    _caret = std::clamp(caret, 0, length);
    Refresh();
}

std::string InputField::DisplayText() const {
    std::string shown;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // One star per code point, not per byte, so a caret index still points at the same
        // character in the masked string: "aéb" has four bytes but shows three stars.
        shown.assign(static_cast<std::size_t>(Length()), '*');
    } else {
        shown = _text;
    }
    if (_focused) {
        if (UiSystem* ui = UiSystem::Current(); ui != nullptr && !ui->Composition().empty()) {
            shown.insert(ByteOffset(shown, _caret), ui->Composition());
        }
    }
    return shown;
}

void InputField::Refresh() {
    if (textComponent != nullptr && textComponent->IsAlive()) {
        textComponent->SetText(DisplayText());
    }
    if (placeholder != nullptr && placeholder->IsAlive()) {
        // The placeholder also gives way to an IME composition, which is visible in the label
        // although _text is still empty.
        placeholder->SetEnabled(_text.empty() && (!_focused || UiSystem::Current() == nullptr ||
                                                  UiSystem::Current()->Composition().empty()));
    }
}

// Returns the character to accept it or 0 to drop it, judging it against the current _text and the
// insertion index. Control characters are dropped for each content type, so tabs and line breaks
// cannot be typed in.
char32_t InputField::Validate(int index, char32_t c) const {
    if (c < 0x20 || c == 0x7F) {
        return 0;
    }
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            break;
        case ContentType::Pin:
        case ContentType::IntegerNumber:
            // Pin takes digits alone. IntegerNumber also takes one minus sign, and only at index
            // 0.
            if (!IsDigit(c) && !(contentType == ContentType::IntegerNumber && c == '-' && index == 0 &&
                                 _text.find('-') == std::string::npos)) {
                return 0;
            }
            break;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) {
                break;
            }
            if (c == '-' && index == 0 && _text.find('-') == std::string::npos) {
                break;
            }
            if (c == '.' && _text.find('.') == std::string::npos) {
                break;
            }
            return 0;
        case ContentType::Alphanumeric:
            if (!IsDigit(c) && !IsAsciiLetter(c)) {
                return 0;
            }
            break;
        case ContentType::Name: {
            if (c == ' ') {
                // No leading or doubled spaces.
                const std::size_t at = ByteOffset(_text, index);
                // Testing index 0 first keeps `at - 1` from going below zero. Looking at a single
                // byte is enough, since a space byte is never part of a longer UTF-8 sequence.
                if (index == 0 || _text[at - 1] == ' ') {
                    return 0;
                }
            } else if (!IsAsciiLetter(c) && c != '\'' && c != '-' && c < 0x80) {
                // Only ASCII is restricted here; code points from 0x80 up pass, so accented
                // letters can be used in names.
                return 0;
            }
            break;
        }
        case ContentType::EmailAddress: {
            static constexpr std::u32string_view Allowed = U"!#$%&'*+-/=?^_`{|}~.";
            if (c == '@') {
                // A single '@' is accepted; this filters characters and does not check that the
                // address is complete.
                if (_text.find('@') != std::string::npos) {
                    return 0;
                }
            } else if (!IsDigit(c) && !IsAsciiLetter(c) && Allowed.find(c) == std::u32string_view::npos) {
                return 0;
            }
            break;
        }
    }
    return c;
}

// Removes the text between anchor and caret and joins both at its start. It neither refreshes nor
// raises an event: the caller does so through Changed, which lets Insert report a replacement
// once.
bool InputField::DeleteSelection() {
    if (_anchor == _caret) {
        return false;
    }
    const int from = std::min(_anchor, _caret);
    const int to = std::max(_anchor, _caret);
    const std::size_t a = ByteOffset(_text, from);
    const std::size_t b = ByteOffset(_text, to);
    _text.erase(a, b - a);
    _caret = _anchor = from;
    return true;
}

void InputField::Insert(std::string_view typed) {
    // The selection goes first, so the limit and the rules see the shortened text. With a limit of
    // 3 and "bc" selected in "abc", two typed characters fit. It stays deleted even if every typed
    // character is then dropped.
    bool changed = DeleteSelection();
    for (std::size_t i = 0; i < typed.size();) {
        char32_t c = Decode(typed, i);
        // Counted anew for each character because the text grows in this loop. At the limit the
        // rest of the input is discarded.
        if (characterLimit > 0 && Length() >= characterLimit) {
            break;
        }
        c = Validate(_caret, c);
        // The hook runs only on characters the content type accepted, and what it returns is
        // inserted without another check.
        if (c != 0 && onValidateInput) {
            c = onValidateInput(_text, _caret, c);
        }
        if (c == 0) {
            continue;
        }
        std::string encoded;
        Encode(c, encoded);
        _text.insert(ByteOffset(_text, _caret), encoded);
        ++_caret;
        _anchor = _caret;
        changed = true;
    }
    if (changed) {
        Changed();
    }
}

void InputField::Changed() {
    // The label is refreshed first, so handlers of the event find it already showing the new text.
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!_focused) {
        return;
    }
    UiSystem* ui = UiSystem::Current();
    if (ui == nullptr) {
        return;
    }
    for (const PlatformEvent& event : ui->FrameEvents()) {
        // Return, Escape or an event handler can end the edit midway; the frame's remaining events
        // are then left alone.
        if (!_focused) {
            break;
        }
        if (event.type == PlatformEvent::Type::TextInput) {
            Insert(event.text);
            continue;
        }
        if (event.type != PlatformEvent::Type::KeyDown) {
            continue;
        }
        // Taken per event, since earlier events of the same frame may have changed the text.
        const int length = Length();
        switch (event.key) {
            case KeyBackspace:
                if (DeleteSelection()) {
                    Changed();
                } else if (_caret > 0) {
                    // With nothing selected, the character before the caret is selected and then
                    // deleted, which reuses the code point handling of DeleteSelection.
                    _anchor = _caret - 1;
                    DeleteSelection();
                    Changed();
                }
                break;
            case KeyDelete:
                if (DeleteSelection()) {
                    Changed();
                } else if (_caret < length) {
                    _anchor = _caret + 1;
                    DeleteSelection();
                    Changed();
                }
                break;
            case KeyLeft:
                // With a selection, the arrow only collapses it to the near edge: anchor 2 and
                // caret 5 give 2 for Left and 5 for Right. Without one, the caret moves by one
                // code point and stops at the ends.
                _caret = _anchor = _anchor != _caret ? std::min(_anchor, _caret) : std::max(_caret - 1, 0);
                break;
            case KeyRight:
                _caret = _anchor =
                    _anchor != _caret ? std::max(_anchor, _caret) : std::min(_caret + 1, length);
                break;
            case KeyHome:
                _caret = _anchor = 0;
                break;
            case KeyEnd:
                _caret = _anchor = length;
                break;
            case KeyReturn:
            case KeyKeypadEnter:
                // onSubmit is raised while the field is still focused; onEndEdit follows from the
                // deactivation.
                onSubmit.Invoke(_text);
                DeactivateInputField();
                break;
            case KeyEscape:
                DeactivateInputField();
                break;
            default:
                break;
        }
    }
    Refresh();
    e.Use();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) {
        ActivateInputField();
    }
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    onSelect.Invoke(_text);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    // Ending the edit first means onEndEdit is raised before onDeselect. If the edit has already
    // ended, this call does nothing.
    DeactivateInputField();
    Selectable::OnDeselect(e);
    onDeselect.Invoke(_text);
}

void InputField::OnSubmit(BaseEventData&) {
    // Return reaches a focused field through its own key handling.
    if (!_focused) {
        ActivateInputField();
    }
}

void InputField::LateUpdate() {
    // The composition and public fields such as contentType can change without a call to this
    // class, so the label is brought up to date each frame.
    Refresh();
}

// ---- caret -----------------------------------------------------------------------------------------

void InputCaret::PopulateMesh(UiMesh& mesh) const {
    if (field == nullptr || !field->IsAlive() || !field->_focused || field->textComponent == nullptr) {
        return;
    }
    const Text& label = *field->textComponent;
    const TextLayoutResult& layout = label.Layout();
    // Caret and selection in the label's local space, moved into this graphic's.
    const engine::Rect labelRect = label.Rect().GetRect();
    // The label and the caret object are different transforms, so the label rect's origin goes
    // through world space into this graphic's space. Positions from the layout are added to it
    // below.
    const Vector3 origin = GetTransform().InverseTransformPoint(
        label.GetTransform().TransformPoint({labelRect.x, labelRect.y, 0.0f}));
    const std::string shown = field->DisplayText();
    auto xAt = [&](int index, float& bottom, float& top) {
        // Finds the first laid-out character at or after the index and uses its left edge. Past
        // the last character it uses that character's right edge, and with no characters it gives
        // x 0 and the label's full height.
        const std::size_t byte = ByteOffset(shown, index);
        bottom = 0.0f;
        top = labelRect.height;
        for (const TextCharacter& c : layout.characters) {
            if (c.byteOffset >= byte) {
                bottom = c.rect.y;
                top = c.rect.YMax();
                return c.rect.x;
            }
        }
        if (!layout.characters.empty()) {
            const engine::Rect& last = layout.characters.back().rect;
            bottom = last.y;
            top = last.YMax();
            return last.XMax();
        }
        return 0.0f;
    };
    float bottom = 0.0f;
    float top = 0.0f;
    // A selection is one quad from its lower to its upper index, and it replaces the caret.
    // Returning here also keeps it out of the blinking below.
    if (field->_anchor != field->_caret) {
        float b2 = 0.0f;
        float t2 = 0.0f;
        const float x0 = xAt(std::min(field->_anchor, field->_caret), bottom, top);
        const float x1 = xAt(std::max(field->_anchor, field->_caret), b2, t2);
        mesh.AddQuad({origin.x + x0, origin.y + bottom, x1 - x0, top - bottom}, {0, 0, 1, 1},
                     field->selectionColor);
        return;
    }
    if (field->caretBlinkRate > 0.0f) {
        // The caret shows in the first half of each cycle. At a rate of 2 and a time of 3.3, 6.6
        // leaves a phase of 0.6, so it is hidden. Unscaled time is used so that the game's time
        // scale does not affect the blink.
        const float phase = std::fmod(Time::UnscaledTime() * field->caretBlinkRate, 1.0f);
        if (phase >= 0.5f) {
            return;
        }
    }
    const float x = xAt(field->_caret, bottom, top);
    // The quad is centred on the insertion point: a width of 2 at x 10 covers 9 to 11.
    mesh.AddQuad(
        {origin.x + x - field->caretWidth * 0.5f, origin.y + bottom, field->caretWidth, top - bottom},
        {0, 0, 1, 1}, field->caretColor);
}

}  // namespace engine::ui
