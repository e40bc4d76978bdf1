/*
 * Implements small UI helpers that mostly forward a click or set a state on the elements they
 * reference. The clear button follows its text field through change events and a refresh on
 * enable. Opacity changes all pass through ImageExtension::SetAlpha, which accepts a null image,
 * so callers need no checks of their own. The layout controller gathers its groups once by walking
 * the object tree and then switches them together.
 */
#include "ui/widgets/SmallWidgets.h"

#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::ui {

void SpritelessButton::OnPointerClick(engine::ui::PointerEventData&) {
    if (Interactable) OnButtonClicked.Invoke();
}

void SpritelessButton::OnDestroy() {
    OnButtonClicked.Clear();
    Graphic::OnDestroy();
}

void InputFieldClearButton::Awake() {
    ZarvoBehaviour::Awake();
    if (ClearSearchButton != nullptr) _clickToken = ClearSearchButton->onClick.Add([this] { Clear(); });
    if (TagTextInputField != nullptr)
        _changeToken = TagTextInputField->onValueChanged.Add([this](const std::string&) { Refresh(); });
}

void InputFieldClearButton::OnEnable() {
    // Sets the button's visibility before any edit has raised a change event.
    Refresh();
}

void InputFieldClearButton::OnDestroy() {
    if (ClearSearchButton != nullptr) ClearSearchButton->onClick.Remove(_clickToken);
    if (TagTextInputField != nullptr) TagTextInputField->onValueChanged.Remove(_changeToken);
    ZarvoBehaviour::OnDestroy();
}

void InputFieldClearButton::Refresh() {
    if (ClearSearchButton != nullptr && TagTextInputField != nullptr)
        ClearSearchButton->GetGameObject().SetActive(!TagTextInputField->text().empty());
}

void InputFieldClearButton::Clear() {
    if (TagTextInputField == nullptr) return;
    TagTextInputField->SetText("");
    // The focus moves only when an event system is current; the text is emptied either way.
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current())
        events->SetSelectedGameObject(&TagTextInputField->GetGameObject());
}

void ImageExtension::SetAlpha(engine::ui::Graphic* image, float alpha) {
    if (image != nullptr) image->color.a = alpha;
}

void DropCounter::SetWeaponOwnedState(bool owned) {
    // DesaturationStrength serves as an opacity here: a weapon not owned shows glow and background
    // at 0.2 and text at 0.31.
    ImageExtension::SetAlpha(Glow, owned ? 1.0f : DesaturationStrength);
    ImageExtension::SetAlpha(Background, owned ? 1.0f : DesaturationStrength);
    ImageExtension::SetAlpha(Text, owned ? 1.0f : LockedAlpha);
}

void DropCounter::SetEnabled(bool enabled) {
    for (engine::Behaviour* element :
         {static_cast<engine::Behaviour*>(Glow), static_cast<engine::Behaviour*>(Background),
          static_cast<engine::Behaviour*>(Text)})
        if (element != nullptr) element->SetEnabled(enabled);
}

void EffectCombo::SetAlpha(float alpha) {
    for (engine::ui::Graphic* image : Images) ImageExtension::SetAlpha(image, alpha);
}

namespace {

template <class Group>
void Collect(engine::GameObject& object, std::vector<Group*>& groups) {
    if (Group* own = object.GetComponent<Group>()) groups.push_back(own);
    engine::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        engine::GameObject& child = t.GetChild(i).GetGameObject();
        if (child.ActiveInHierarchy()) Collect(child, groups);
    }
}

}  // namespace

void LayoutSectionController::Init() {
    // Only an empty list is searched for, so groups set by the designer or found at an earlier
    // enable are kept. Groups added later are not picked up once the list has entries.
    if (VerticalLayoutGroups.empty()) Collect(GetGameObject(), VerticalLayoutGroups);
    if (HorizontalLayoutGroups.empty()) Collect(GetGameObject(), HorizontalLayoutGroups);
}

void LayoutSectionController::ToggleLayoutGroups(bool enabled) {
    // The entries are used without a null check, so the lists must not hold null.
    for (auto* group : HorizontalLayoutGroups) group->SetEnabled(enabled);
    for (auto* group : VerticalLayoutGroups) group->SetEnabled(enabled);
}

}  // namespace skyrend::ui
