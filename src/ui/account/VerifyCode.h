#pragma once
// The field for the e-mailed code: one box per character and no text input behind it. A click on any box
// starts the code again from the first box and takes the input; while the field has it, the frame's typed
// digits fill the boxes in order (other characters and keys are ignored) and Delete blanks the box under the
// cursor and steps back one box. Filling the last box, or Delete on the first, gives the input up, as does a
// press elsewhere. VerifyCodeInput is the field's state without the engine.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

class VerifyCodeInput {
public:
    static constexpr char Blank = ' ';
    static constexpr int DeleteKey = 127;

    explicit VerifyCodeInput(std::size_t boxes);

    std::size_t Boxes() const { return _characters.size(); }
    char At(std::size_t box) const { return _characters[box]; }
    // The code with the blank boxes left out.
    std::string Text() const;
    int Index() const { return _index; }
    bool Focused() const { return _focused; }
    bool IndexInside() const { return _index >= 0 && _index < static_cast<int>(_characters.size()); }

    void Clear();
    void SetFocused(bool focused) { _focused = focused; }
    // A click on a box: back to the first box with every box blank.
    void Restart();
    // One key press (its key code) or typed character; true when it changed a box.
    bool Key(int keyCode);
    bool Typed(char character);

private:
    bool Put(char character, int step);

    std::vector<char> _characters;
    int _index = 0;
    bool _focused = false;
};

class VerifyCodeEntry final : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the box's label and focus outline, and the button its clicks come through.
    engine::ui::Text* Label = nullptr;
    engine::ui::Image* Stroke = nullptr;
    engine::ui::Button* Button = nullptr;

    engine::Event<VerifyCodeEntry&> Clicked;

    void SetText(const std::string& text);
    void SetFocus(bool focused);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _click = 0;
};

class VerifyCode final : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the boxes in reading order.
    std::vector<VerifyCodeEntry*> Entries;

    engine::Event<> Selected;
    engine::Event<> Deselected;
    engine::Event<> Changed;

    std::string Text() const { return _input ? _input->Text() : std::string(); }
    bool Focused() const { return _input && _input->Focused(); }
    const VerifyCodeInput* Input() const { return _input.get(); }

    void Clear();
    void Select();
    void Deselect();
    // Box i focused, the others not; an index outside the boxes unfocuses all.
    void FocusCharacter(int index);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEntryClicked();
    void Repaint();
    bool OwnsSelection() const;

    std::unique_ptr<VerifyCodeInput> _input;
    std::vector<engine::EventToken> _clicks;
};

}  // namespace skyrend::ui
