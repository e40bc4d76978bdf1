/*
 * Keeps the subscriptions and the order of updates behind lists with one highlighted or expanded
 * entry. In the scroll view a press travels from a button's ButtonPressed event to OnPressed,
 * which restyles the buttons and then raises Selected; SetSelection enters the same path from
 * code. In the accordion an entry raises MaximizeToggled, and the list passes it on and then sets
 * the expanded states itself. Both hold raw pointers with their event tokens, so that teardown can
 * skip dead elements and unsubscribe the living ones.
 */
#pragma once
// Lists in which one element stands out. SelectionButton has a selected and a deselected look (sprite and
// label colour), reports its click and plays a sound; it does not select itself. SelectionScrollView<T>
// is a column of selection buttons of which the last pressed is selected. MaximizableList<T> is a pooled
// accordion: at most one entry is expanded.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "foundation/di/Factories.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app

namespace skyrend::ui {

class SelectionButton : public zarvo::ZarvoBehaviour {
public:
    engine::Event<SelectionButton&> ButtonPressed;

    // Designer data.
    engine::ui::Button* ButtonRef = nullptr;
    engine::ui::Image* ImageRef = nullptr;
    std::shared_ptr<engine::Sprite> Highlight;
    std::shared_ptr<engine::Sprite> Disable;
    engine::ui::Text* TextRef = nullptr;
    engine::Color SelectedTextColor = engine::Color::White();
    engine::Color DeselectedTextColor{0.78f, 0.78f, 0.78f, 1.0f};
    const app::AudioEvent* PressSound = nullptr;
    std::shared_ptr<app::AudioService> AudioService;

    bool IsSelected() const { return _selected; }
    virtual void Select();
    virtual void Deselect();
    virtual void OnButtonPressed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _selected = false;
    engine::EventToken _click = 0;
};

template <class T>
class SelectionScrollView : public zarvo::ZarvoBehaviour {
public:
    engine::Event<T&> Selected;

    // Designer data: the buttons and the parent of added ones.
    std::vector<T*> Selectables;
    engine::Transform* ContentRef = nullptr;

    // Null until the first press or successful SetSelection.
    T* Current() const { return _selected; }

    // Takes the same path as a press, so Selected is raised even if the element is already
    // current; the button's own ButtonPressed and its sound are not. An index out of range or an
    // empty slot is ignored.
    void SetSelection(int index) {
        if (index >= 0 && index < static_cast<int>(Selectables.size()) && Selectables[index] != nullptr)
            OnPressed(*Selectables[static_cast<std::size_t>(index)]);
    }
    int GetElementIndex(const T* button) const {
        const auto found = std::find(Selectables.begin(), Selectables.end(), button);
        return found == Selectables.end() ? -1 : static_cast<int>(found - Selectables.begin());
    }
    // Awake subscribes to the buttons already in the list, so a later one is subscribed here. It
    // gets the deselected or selected look only at the next selection.
    void AddElement(T* button) {
        if (button == nullptr) return;
        if (ContentRef != nullptr) button->GetGameObject().GetTransform().SetParent(ContentRef, false);
        Listen(*button);
        button->GetGameObject().GetTransform().SetLocalScale(engine::Vector3::One());
        Selectables.push_back(button);
    }
    // Every change of look goes through here, so a derived list can override it to restyle its
    // elements differently.
    virtual void UpdateSelection(T& button, bool enabled) {
        if (enabled)
            button.Select();
        else
            button.Deselect();
    }

protected:
    void Awake() override {
        ZarvoBehaviour::Awake();
        for (std::size_t i = 0; i < Selectables.size(); ++i) {
            if (Selectables[i] == nullptr) {
                LogError("Invalid element found at Index: {0} GameObject: {1}", static_cast<int>(i),
                         GetGameObject().GetName());
                // The null slot stays in the list, so the indices of the elements after it do not
                // shift.
                continue;
            }
            Listen(*Selectables[i]);
        }
    }
    void OnDestroy() override {
        // Walks the stored tokens rather than Selectables, which is public and may have changed
        // since the subscriptions were made.
        for (auto& [button, token] : _tokens) {
            if (engine::IsAlive(button)) button->ButtonPressed.Remove(token);
        }
        _tokens.clear();
        ZarvoBehaviour::OnDestroy();
    }

private:
    // The handler captures the button as T, because the event itself hands over only a
    // SelectionButton.
    void Listen(T& button) {
        _tokens.emplace_back(
            &button, button.ButtonPressed.Add([this, &button](SelectionButton&) { OnPressed(button); }));
    }
    void OnPressed(T& button) {
        _selected = &button;
        UpdateSelection(button, true);
        for (T* other : Selectables) {
            if (other != nullptr && other != &button) UpdateSelection(*other, false);
        }
        // Raised last, so listeners find Current() and the looks of all buttons already up to
        // date.
        Selected.Invoke(button);
    }

    T* _selected = nullptr;
    std::vector<std::pair<T*, engine::EventToken>> _tokens;
};

// The entry of a maximizable list.
class IMaximizableListElement {
public:
    virtual ~IMaximizableListElement() = default;
    // A request to toggle, not a report of a finished change: the list reads IsMaximized and sets
    // the opposite. An element that flipped itself before raising this would be flipped back.
    virtual engine::Event<IMaximizableListElement&>& MaximizeToggled() = 0;
    virtual bool IsMaximized() const = 0;
    virtual void SetMaximized(bool maximized) = 0;
};

template <class T>
class MaximizableList {
public:
    engine::Event<IMaximizableListElement&> MaximizeToggled;

    MaximizableList(std::shared_ptr<zarvo::IZarvoLog> logger, engine::Transform* parent,
                    std::shared_ptr<zarvo::IFactory<T>> factory)
        : _logger(std::move(logger)), _transform(parent), _factory(std::move(factory)) {}
    ~MaximizableList() { Clear(); }
    // The handlers on the entries capture this list's address, so a copy could not take them over.
    MaximizableList(const MaximizableList&) = delete;
    MaximizableList& operator=(const MaximizableList&) = delete;

    // Returns null and stores nothing when there is no factory or it yields no entry. The list
    // keeps the token with the entry to unsubscribe it before it goes back to the factory.
    T* Spawn() {
        T* entry = _factory ? _factory->Spawn() : nullptr;
        if (entry == nullptr) return nullptr;
        if (_transform != nullptr) entry->GetGameObject().GetTransform().SetParent(_transform, false);
        const engine::EventToken token =
            entry->MaximizeToggled().Add([this](IMaximizableListElement& element) { OnToggled(element); });
        _entries.push_back({entry, token});
        return entry;
    }
    void Despawn(T* element) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].Entry == element) {
                DespawnAt(static_cast<int>(i));
                return;
            }
        }
    }
    void DespawnAt(int index) {
        if (index < 0 || index >= Count()) {
            if (_logger) _logger->LogError("Cannot despawn at the given index, it is out of range");
            return;
        }
        // Copied, since the erase below ends the element a reference would point to. The entry
        // leaves the list before its release, so code run by the release sees the new count.
        const Slot slot = _entries[static_cast<std::size_t>(index)];
        _entries.erase(_entries.begin() + index);
        Release(slot);
    }
    void Clear() {
        // The entries are moved out first, so the list is already empty while they are released
        // one by one.
        const std::vector<Slot> entries = std::move(_entries);
        _entries.clear();
        for (const Slot& slot : entries) Release(slot);
    }
    // Entries that compare equal keep their order. The sibling indices are then rewritten from 0
    // to match: after sorting C, A, B by name, A gets 0, B gets 1 and C gets 2.
    void Sort(const std::function<bool(const T&, const T&)>& less) {
        std::stable_sort(_entries.begin(), _entries.end(),
                         [&less](const Slot& a, const Slot& b) { return less(*a.Entry, *b.Entry); });
        for (std::size_t i = 0; i < _entries.size(); ++i)
            _entries[i].Entry->GetGameObject().GetTransform().SetSiblingIndex(static_cast<int>(i));
    }
    int Count() const { return static_cast<int>(_entries.size()); }
    // No range check: the index must lie between 0 and Count() - 1.
    T* operator[](int index) const { return _entries[static_cast<std::size_t>(index)].Entry; }

private:
    struct Slot {
        T* Entry;
        engine::EventToken Token;
    };
    void Release(const Slot& slot) {
        // An entry destroyed elsewhere is neither unsubscribed nor returned to the factory.
        if (!engine::IsAlive(slot.Entry)) return;
        slot.Entry->MaximizeToggled().Remove(slot.Token);
        if (_factory) _factory->Despawn(slot.Entry);
    }
    void OnToggled(IMaximizableListElement& element) {
        // Raised before any state changes, so a listener still sees the old one: IsMaximized() is
        // false when the entry is about to expand.
        MaximizeToggled.Invoke(element);
        if (element.IsMaximized()) {
            element.SetMaximized(false);
            return;
        }
        element.SetMaximized(true);
        for (const Slot& slot : _entries) {
            // Converted to the interface first, so that the comparison below is between addresses
            // of the same base type.
            IMaximizableListElement& other = *slot.Entry;
            if (&other != &element && other.IsMaximized()) other.SetMaximized(false);
        }
    }

    std::vector<Slot> _entries;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    engine::Transform* _transform;
    std::shared_ptr<zarvo::IFactory<T>> _factory;
};

}  // namespace skyrend::ui
