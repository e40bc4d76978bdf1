/*
 * Keeps a selected index into a list of options, mirrors it in the caption, and builds the open
 * list anew each time it is shown. Opening creates a blocker and a list under the root canvas.
 * Their click targets report back to the dropdown, which takes the chosen value and then closes
 * both. The list pointer doubles as the open flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// A row of the open list (or the blocker, index -1): a click reports it to its dropdown.
class DropdownClickTarget final : public MonoBehaviour, public IPointerClickHandler {
public:
    Dropdown* owner = nullptr;
    int index = -1;
    void OnPointerClick(PointerEventData& e) override {
        // Rows hang under the root canvas rather than under the dropdown, so the owner is checked
        // before it is called.
        if (e.button == InputButton::Left && owner != nullptr && owner->IsAlive()) {
            owner->OnItemChosen(index);
        }
    }
};

}  // namespace

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

// With three options a value of 7 becomes 2. The empty case is handled apart because std::clamp
// needs its upper bound not to be below the lower one. The value and caption are updated before
// listeners run, so they see the new state; setting the same value refreshes the caption but
// notifies nobody.
void Dropdown::Set(int value, bool notify) {
    const int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    const bool changed = clamped != _value;
    _value = clamped;
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged.Invoke(_value);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        options.push_back({text, nullptr});
    }
    // The selected index may now have an option to show, as when the first texts are added to an
    // empty dropdown.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Goes back to 0 without invoking onValueChanged.
    _value = 0;
    RefreshShownValue();
}

// With no option at the current index, the caption text is emptied and the caption image is
// disabled.
void Dropdown::RefreshShownValue() {
    const OptionData* shown = _value >= 0 && static_cast<std::size_t>(_value) < options.size()
                                  ? &options[static_cast<std::size_t>(_value)]
                                  : nullptr;
    if (captionText != nullptr) {
        captionText->SetText(shown != nullptr ? shown->text : std::string());
    }
    if (captionImage != nullptr) {
        captionImage->sprite = shown != nullptr ? shown->image : nullptr;
        captionImage->SetEnabled(captionImage->sprite != nullptr);
    }
}

GameObject& Dropdown::MakeDefaultItem(RectTransform& list, const OptionData& option, int index) {
    GameObject& item = GameObject::Create("Item " + std::to_string(index) + ": " + option.text);
    item.GetTransform().SetParent(&list.GetTransform(), false);
    EnsureRectTransform(item);
    item.AddComponent<Image>();
    if (captionText != nullptr) {
        GameObject& labelObject = GameObject::Create("Item Label");
        labelObject.GetTransform().SetParent(&item.GetTransform(), false);
        RectTransform& labelRect = EnsureRectTransform(labelObject);
        labelRect.SetAnchors({0, 0}, {1, 1});
        // The anchors stretch with the row, so the size is relative to it: a 200 unit wide row
        // gets a 180 unit wide label.
        labelRect.SetSizeDelta({-20, 0});
        Text& label = labelObject.AddComponent<Text>();
        label.settings = captionText->settings;
        label.color = captionText->color;
        // Lets the click land on the row's own image, whose object carries the click target.
        label.raycastTarget = false;
        label.SetText(option.text);
    }
    return item;
}

void Dropdown::Show() {
    // A second call while the list is open does nothing, so there is at most one list and one
    // blocker.
    if (_list != nullptr || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    if (canvas == nullptr) {
        return;
    }
    Transform& root = canvas->GetTransform();
    // The blocker covers the whole canvas under the list.
    _blocker = &GameObject::Create("Blocker");
    // Joins the root before the list does, which makes it the earlier sibling, beneath the list.
    _blocker->GetTransform().SetParent(&root, false);
    RectTransform& blockerRect = EnsureRectTransform(*_blocker);
    blockerRect.SetAnchors({0, 0}, {1, 1});
    blockerRect.SetSizeDelta({0, 0});
    // Invisible, but still a graphic that can receive clicks. Its target keeps index -1, so
    // clicking outside the list closes it without choosing.
    _blocker->AddComponent<Image>().color = Color::Clear();
    auto& blockerTarget = _blocker->AddComponent<DropdownClickTarget>();
    blockerTarget.owner = this;

    // The list hangs from the caption's bottom edge, as wide as the caption.
    _list = &GameObject::Create("Dropdown List");
    _list->GetTransform().SetParent(&root, false);
    RectTransform& listRect = EnsureRectTransform(*_list);
    const RectTransform& own = EnsureRectTransform(GetGameObject());
    const auto corners = own.GetWorldCorners();
    // Corners are converted to the root's local space so that the width and position are in the
    // same units as the list's rect.
    const Vector3 bottomLeft = root.InverseTransformPoint(corners[0]);
    const Vector3 bottomRight = root.InverseTransformPoint(corners[3]);
    // Centre anchors measure the position from the middle of the root, which agrees with its local
    // coordinates when its pivot is centred, as PlaceRoot makes it for screen-space canvases.
    listRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    listRect.SetPivot({0, 1});
    listRect.SetSizeDelta({bottomRight.x - bottomLeft.x, itemHeight * static_cast<float>(options.size())});
    listRect.SetAnchoredPosition({bottomLeft.x, bottomLeft.y});
    _list->AddComponent<Image>();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        // A custom row gets the same layout and click target as a default one, so createItem need
        // not set them.
        GameObject& item = createItem ? createItem(listRect, options[i], index)
                                      : MakeDefaultItem(listRect, options[i], index);
        RectTransform& itemRect = EnsureRectTransform(item);
        itemRect.SetAnchors({0, 1}, {1, 1});
        itemRect.SetPivot({0.5f, 1});
        itemRect.SetSizeDelta({0, itemHeight});
        // Rows are stacked down from the top edge: with a height of 30, row 2 sits at -60.
        itemRect.SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        auto& target = item.AddComponent<DropdownClickTarget>();
        target.owner = this;
        target.index = index;
    }
}

void Dropdown::Hide() {
    if (_list != nullptr) {
        GameObject* list = _list;
        // Cleared before the list is handed over, so a destroyList callback that calls Hide again
        // does not destroy it twice. The callback takes over ending the list; the blocker is
        // destroyed here either way.
        _list = nullptr;
        if (destroyList) {
            destroyList(*list);
        } else {
            Object::Destroy(*list);
        }
    }
    if (_blocker != nullptr) {
        Object::Destroy(*_blocker);
        _blocker = nullptr;
    }
}

void Dropdown::OnItemChosen(int index) {
    // The blocker's -1 must not reach SetValue, which would clamp it to 0 and select the first
    // option. Listeners run while the list is still open, so a call to Show from one of them
    // returns at once.
    if (index >= 0) {
        SetValue(index);
    }
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) {
        Show();
    }
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

}  // namespace engine::ui
