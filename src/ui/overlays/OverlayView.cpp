/*
 * Lifts UI elements by moving them under the overlay's own transform and undoes that later from a
 * record kept for each lifted element. The record holds the old parent, the placeholder left
 * behind and the button subscription, so putting back needs nothing from the caller but the
 * element. Apart from that, touches are polled once per update and raycast against the UI, and one
 * that begins on a button outside the ignore lists shows an error toast.
 */
#include "ui/overlays/OverlayView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "localization/catalogue/Loc.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

void OverlayView::MoveToForeground(engine::Transform& rootTransform, CustomButtonPressedHandler callback,
                                   bool pressOnClick) {
    engine::ui::RectTransform& element = engine::ui::EnsureRectTransform(rootTransform.GetGameObject());
    // The layout is settled first, so that the rect copied to the placeholder below is the current
    // one and not a stale one.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(element);
    // A second lift would record the overlay itself as the parent, and a later reset would then
    // leave the element in the foreground.
    if (std::any_of(_foregroundElements.begin(), _foregroundElements.end(),
                    [&](const OverlayData& d) { return d.Transform == &rootTransform; })) {
        LogWarning("Transform is already in foreground: " + rootTransform.GetGameObject().GetName());
        return;
    }
    OverlayData data;
    data.Transform = &rootTransform;
    // Read before the element is moved, since afterwards GetParent would give the overlay.
    data.Parent = rootTransform.GetParent();
    // The placeholder keeps the element's slot in its parent's layout.
    engine::GameObject& dummy =
        engine::GameObject::Create(rootTransform.GetGameObject().GetName() + "Placeholder");
    engine::ui::RectTransform& slot = engine::ui::EnsureRectTransform(dummy);
    dummy.GetTransform().SetParent(data.Parent, false);
    // The placeholder goes directly behind the element. With the element at index 2 it gets 3, and
    // slides to 2 once the element leaves, so the later siblings keep their indices.
    dummy.GetTransform().SetSiblingIndex(rootTransform.GetSiblingIndex() + 1);
    // Pivot and scale too: the placeholder covers the element's rect on screen, where a lifted element is
    // pinned.
    slot.SetAnchorMin(element.GetAnchorMin());
    slot.SetAnchorMax(element.GetAnchorMax());
    slot.SetPivot(element.GetPivot());
    dummy.GetTransform().SetLocalScale(rootTransform.GetLocalScale());
    slot.SetAnchoredPosition(element.GetAnchoredPosition());
    slot.SetSizeDelta(element.GetSizeDelta());
    // A layout group sizes its children by these values, so the placeholder needs the same ones to
    // take up the same space.
    if (const auto* layout = rootTransform.GetGameObject().GetComponent<engine::ui::LayoutElement>()) {
        auto& copy = dummy.AddComponent<engine::ui::LayoutElement>();
        copy.flexibleWidth = layout->flexibleWidth;
        copy.preferredHeight = layout->preferredHeight;
        copy.preferredWidth = layout->preferredWidth;
        copy.minHeight = layout->minHeight;
        copy.minWidth = layout->minWidth;
        copy.ignoreLayout = layout->ignoreLayout;
        copy.flexibleHeight = layout->flexibleHeight;
        copy.layoutPriority = layout->layoutPriority;
    }
    data.DummyTransform = &dummy.GetTransform();
    // Passing true keeps the element where it is on screen, while the placeholder above was
    // attached with false and takes its place from the copied values.
    rootTransform.SetParent(&Transform(), true);
    if (callback) {
        auto* button = rootTransform.GetGameObject().GetComponentInChildren<PressedButton>();
        // The element is lifted and recorded even without a button; only the callback is lost.
        if (button == nullptr) {
            LogError(
                "Element is expected to have a PressedButton on it or its children, but the component could "
                "not be found");
        } else {
            data.Button = button;
            if (pressOnClick) {
                // The plain click passes no argument, so the lambda holds the button itself. Only
                // one of the two tokens is set for a lifted element.
                data.Click = button->onClick.Add([button, callback] { callback(*button); });
            } else {
                data.Pressed =
                    button->ButtonPressed.Add([callback](PressedButton& pressed) { callback(pressed); });
            }
        }
    }
    _foregroundElements.push_back(data);
}

void OverlayView::Reset(engine::Transform& rootTransform) {
    const auto found = std::find_if(_foregroundElements.begin(), _foregroundElements.end(),
                                    [&](const OverlayData& d) { return d.Transform == &rootTransform; });
    if (found == _foregroundElements.end()) return;
    Reset(*found);
    _foregroundElements.erase(found);
}

// Undoes one lift but leaves the list alone, so callers drop the record themselves and ResetAll
// can loop over the list meanwhile.
void OverlayView::Reset(const OverlayData& data) {
    data.Transform->SetParent(data.Parent, true);
    // Reparenting puts the element last, so it takes the placeholder's index. With the placeholder
    // at 2, the element moves to 2 and pushes it to 3; removing it then closes the gap. The
    // placeholder must therefore be destroyed last.
    if (data.DummyTransform != nullptr)
        data.Transform->SetSiblingIndex(data.DummyTransform->GetSiblingIndex());
    if (data.Button != nullptr) {
        // A token of 0 means that no handler was added to that event.
        if (data.Pressed != 0) data.Button->ButtonPressed.Remove(data.Pressed);
        if (data.Click != 0) data.Button->onClick.Remove(data.Click);
    }
    if (data.DummyTransform != nullptr)
        engine::Object::DestroyImmediate(data.DummyTransform->GetGameObject());
}

void OverlayView::ResetAll() {
    for (const OverlayData& data : _foregroundElements) Reset(data);
    _foregroundElements.clear();
}

bool DisplayErrorOnUIPress::IsTouchingUI(engine::Vector2 position) const {
    // While the toast is up no touch counts, so repeated taps do not start it again.
    if (MessageShown && MessageShown()) return false;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (events == nullptr) return false;
    engine::ui::PointerEventData pointer;
    pointer.position = position;
    std::vector<engine::ui::RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    auto ignored = [this](engine::GameObject* object) {
        const auto listed = [object](const std::vector<engine::GameObject*>& list) {
            return std::find(list.begin(), list.end(), object) != list.end();
        };
        return listed(IgnoreObjects) || (MenuIgnoreList && listed(MenuIgnoreList->Objects));
    };
    // The search goes on past ignored and plain graphics, so a button lying beneath one still
    // counts. The component must sit on the hit object itself; its parents are not searched.
    for (const engine::ui::RaycastResult& hit : hits) {
        if (hit.gameObject == nullptr || ignored(hit.gameObject)) continue;
        if (hit.gameObject->GetComponent<engine::ui::Button>() != nullptr ||
            hit.gameObject->GetComponent<engine::ui::InvisibleRaycastTarget>() != nullptr)
            return true;
    }
    return false;
}

void DisplayErrorOnUIPress::DisplayMessage() {
    if (Message) Message->Display(Loc::TranslateOrKey("party.readyerror"), ToastDuration);
}

void DisplayErrorOnUIPress::Update() {
    if (Input == nullptr) return;
    for (int i = 0; i < Input->TouchCount(); ++i) {
        const engine::Touch& touch = Input->GetTouch(i);
        // With MaxTouches at 2, finger ids 0 and 1 count. The first higher id ends the loop,
        // including for touches listed after it.
        if (touch.fingerId >= MaxTouches) break;
        // Only the frame in which a finger lands counts, so holding it down raises nothing more,
        // and the return keeps it to one toast per update.
        if (touch.phase == engine::TouchPhase::Began && IsTouchingUI(touch.position)) {
            DisplayMessage();
            return;
        }
    }
}

// Appends without looking for duplicates, so a second call lists the objects again. The shared
// list keeps plain pointers and nothing here takes them out.
void IgnoreObjectsOnErrorDisplay::Initialize() {
    if (!MenuIgnoreList) return;
    for (engine::GameObject* object : IgnoreObjects) MenuIgnoreList->Objects.push_back(object);
}

}  // namespace skyrend::ui
