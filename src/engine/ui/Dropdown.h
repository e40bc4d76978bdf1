#pragma once
// A dropdown: a caption showing the chosen option and, while open, a list of the options under
// it over a blocker that closes it on a click outside. The list's items come from a creation
// hook (a plain labelled row by default) and the list goes through a destruction hook when it
// closes (destroyed by default), so screens can pool or animate them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Text* captionText = nullptr;
    Image* captionImage = nullptr;
    float itemHeight = 40.0f;
    // Makes the row for an option under `list` (it must be a child of it); the dropdown then makes
    // a click on the row choose the option. Empty: a row with an image and a label.
    std::function<GameObject&(RectTransform& list, const OptionData& option, int index)> createItem;
    // Takes the list away when the dropdown closes. Empty: the list is destroyed.
    std::function<void(GameObject& list)> destroyList;
    Event<int> onValueChanged;

    int value() const { return _value; }
    // Clamped to the options; raises onValueChanged when it changed.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return _list != nullptr; }
    GameObject* List() const { return _list; }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

    // Called by the rows and the blocker.
    void OnItemChosen(int index);

private:
    GameObject& MakeDefaultItem(RectTransform& list, const OptionData& option, int index);
    void Set(int value, bool notify);
    int _value = 0;
    GameObject* _list = nullptr;
    GameObject* _blocker = nullptr;
};

}  // namespace engine::ui
