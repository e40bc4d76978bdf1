/*
 * Hooks the engine dropdown's row making and list closing so that the chosen row can be told to
 * play its selected look. CreateItem counts rows and remembers the animator of the one matching
 * the dropdown's value, Update sets its flag when the dropdown returns to normal, and DestroyList
 * clears both for the next list.
 */
#include "ui/widgets/CustomUIDropDown.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"

namespace skyrend::ui {

namespace {

const int SelectedParameter = engine::Animator::StringToHash("Selected");

}  // namespace

void CustomUIDropDown::Awake() {
    ZarvoBehaviour::Awake();
    if (Dropdown == nullptr) return;
    if (MakeItem)
        Dropdown->createItem =
            [this](engine::ui::RectTransform& list, const engine::ui::Dropdown::OptionData& option,
                   int index) -> engine::GameObject& { return CreateItem(list, option, index); };
    Dropdown->destroyList = [this](engine::GameObject& list) { DestroyList(list); };
    _shownState = Dropdown->ShownState();
}

void CustomUIDropDown::OnDestroy() {
    if (Dropdown != nullptr && engine::IsAlive(Dropdown)) {
        // Both hooks capture `this`, so a dropdown that outlives this component must not keep
        // them.
        Dropdown->createItem = nullptr;
        Dropdown->destroyList = nullptr;
    }
    ZarvoBehaviour::OnDestroy();
}

engine::GameObject& CustomUIDropDown::CreateItem(engine::ui::RectTransform& list,
                                                 const engine::ui::Dropdown::OptionData& option, int index) {
    engine::GameObject& item = MakeItem(list, option, index);
    // Rows are matched in the order they are made: with a value of 2, the third row, made at count
    // 2, is remembered.
    if (_currentCount == Dropdown->value())
        _selectedDropDownItemAnimator =
            engine::ObjectRef(item.GetComponentInChildren<engine::Animator>(true));
    ++_currentCount;
    return item;
}

void CustomUIDropDown::DestroyList(engine::GameObject& list) {
    _currentCount = 0;
    _selectedDropDownItemAnimator = nullptr;
    engine::Object::Destroy(list);
}

void CustomUIDropDown::Update() {
    if (Dropdown == nullptr) return;
    // The dropdown's look: on its return to normal the chosen row shows as chosen.
    const engine::ui::Selectable::SelectionState state = Dropdown->ShownState();
    // Only a change of state goes further, so the flag is set once per return to normal.
    if (state == _shownState) return;
    _shownState = state;
    if (state != engine::ui::Selectable::SelectionState::Normal) return;
    if (engine::Animator* animator = _selectedDropDownItemAnimator.Get())
        animator->SetBool(SelectedParameter, true);
}

}  // namespace skyrend::ui
