#pragma once
// A one-line text entry. Focus comes with a click or select (the caret at the start); typed text
// arrives as platform text events (IME compositions are shown at the caret until committed) and
// passes the content type's rule, the character limit (code points) and the validation hook, in
// that order. Backspace, Delete, arrows, Home and End edit; Return submits and ends the edit;
// Escape ends it; losing the selection ends it. The caret and the selection are drawn over the
// text component by a child graphic the field makes.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class InputField;
class Text;

// Draws the caret and the selection of its field.
class InputCaret final : public Graphic {
public:
    InputField* field = nullptr;
    void PopulateMesh(UiMesh& mesh) const override;
    bool HitTest(Vector2) const override { return false; }
};

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public IUpdateSelectedHandler,
                         public ISubmitHandler {
public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Pin,
        Password
    };

    ContentType contentType = ContentType::Standard;
    // In code points; 0 = no limit.
    int characterLimit = 0;
    Text* textComponent = nullptr;
    // Shown while the text is empty.
    Graphic* placeholder = nullptr;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color selectionColor{0.66f, 0.8f, 1.0f, 0.75f};
    float caretWidth = 2.0f;
    // Blinks per second; 0 keeps the caret on.
    float caretBlinkRate = 0.0f;
    // Called per typed character after the content type's rule and the limit: (text so far,
    // insertion index in code points, character) -> the character to add, or 0 to drop it.
    std::function<char32_t(std::string_view, int, char32_t)> onValidateInput;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onSelect;
    Event<const std::string&> onDeselect;

    const std::string& text() const { return _text; }
    // Cut to the limit; raises onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // Empties the text and keeps the focus (a clear button next to the field).
    void Clear();

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Code point indices into the text.
    int caretPosition() const { return _caret; }
    int selectionAnchor() const { return _anchor; }
    void SetSelection(int anchor, int caret);
    // What the text component shows: the text (masked for passwords) with the composition at the
    // caret.
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    friend class InputCaret;
    void Insert(std::string_view typed);
    bool DeleteSelection();
    void Changed();
    void Refresh();
    char32_t Validate(int index, char32_t c) const;
    int Length() const;

    std::string _text;
    int _caret = 0;
    int _anchor = 0;
    bool _focused = false;
    bool _ending = false;
    InputCaret* _caretGraphic = nullptr;
};

}  // namespace engine::ui
