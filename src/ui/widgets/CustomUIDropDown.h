#pragma once
// The menus' dropdown: the engine's Dropdown with one addition. While its option list is open, the row of
// the option chosen remembers its animator, and when the dropdown returns to its normal look that row's
// "Selected" flag is set, so it plays its chosen look. The rows come from `MakeItem` (a layout's row, for
// example); without it the dropdown makes its plain rows, which have no animator. Closing the list forgets
// the row and counts the rows of the next list from 0 again.

#include <functional>
#include <string>

#include "engine/ObjectRef.h"
#include "engine/ui/Dropdown.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Animator;
}

namespace skyrend::ui {

class CustomUIDropDown final : public zarvo::ZarvoBehaviour {
public:
    using ItemMaker = std::function<engine::GameObject&(
        engine::ui::RectTransform& list, const engine::ui::Dropdown::OptionData& option, int index)>;

    // Designer references.
    engine::ui::Dropdown* Dropdown = nullptr;
    // The layout each option's row is made from; none: the dropdown's plain rows.
    std::string ItemLayout;
    ItemMaker MakeItem;

    int CurrentCount() const { return _currentCount; }
    engine::Animator* SelectedItemAnimator() const { return _selectedDropDownItemAnimator.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject& CreateItem(engine::ui::RectTransform& list,
                                   const engine::ui::Dropdown::OptionData& option, int index);
    void DestroyList(engine::GameObject& list);

    int _currentCount = 0;
    engine::ObjectRef<engine::Animator> _selectedDropDownItemAnimator;
    engine::ui::Selectable::SelectionState _shownState = engine::ui::Selectable::SelectionState::Normal;
};

}  // namespace skyrend::ui
