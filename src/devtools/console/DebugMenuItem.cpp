/*
 * Implements a console button and the pool it comes from. A press arrives through the push
 * button's event and a right click through the pointer handler; both end in callbacks that the
 * owner sets after spawning. The pool holds plain pointers, so it checks that a button is alive
 * before reusing it.
 */
#include "devtools/console/DebugMenuItem.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::devtools {

void DebugMenuItem::Awake() {
    if (_button == nullptr) {
        LogError("Button reference not set {0}", GetGameObject().GetName());
    } else {
        // The handler captures this, so OnDestroy has to remove it by the token kept here.
        _pressToken = _button->ButtonPressed.Add([this](ui::PressedButton&) { Press(); });
    }
    if (_name == nullptr) LogError("Name reference not set {0}", GetGameObject().GetName());
}

void DebugMenuItem::OnDestroy() {
    // The push button may be destroyed first, so it is touched only while alive; a token of 0
    // means that nothing is subscribed.
    if (engine::IsAlive(_button) && _pressToken != 0) _button->ButtonPressed.Remove(_pressToken);
    _pressToken = 0;
}

void DebugMenuItem::Configure(std::string_view name, std::string_view category, engine::Transform* parent) {
    Category = std::string(category);
    UpdateName(name);
    if (parent != nullptr) GetTransform().SetParent(parent, false);
}

void DebugMenuItem::UpdateName(std::string_view name) {
    // Kept even without a text widget, because Name() is the key by which DebugService stores
    // favourites.
    _title = std::string(name);
    if (_name != nullptr) _name->SetText(_title);
}

void DebugMenuItem::SetColor(engine::Color colour) {
    if (_image != nullptr) _image->color = colour;
}

void DebugMenuItem::SetFavorite(bool favorite) {
    IsFavorite = favorite;
    if (_favoriteLayout != nullptr) _favoriteLayout->SetActive(favorite);
}

int DebugMenuItem::TouchCount() const {
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    return input != nullptr ? input->TouchCount() : 0;
}

void DebugMenuItem::Press() {
    // Keeps a two-finger tap, which toggles a favourite, from also running the command. Without an
    // input the count is 0 and the press goes through.
    if (TouchCount() > 1) return;
    if (MenuItemPressed) MenuItemPressed(*this);
}

void DebugMenuItem::OnPointerClick(engine::ui::PointerEventData& e) {
    // A left click with pointer 0 is ignored here, while pointer 1 or a right click with any
    // pointer gets through.
    const bool secondFinger = e.pointerId >= 1;
    if (e.button != engine::ui::InputButton::Right && !secondFinger) return;
    if (RightClickPressed) RightClickPressed(*this);
}

DebugMenuItemFactory::DebugMenuItemFactory(Make make, int initialSize)
    : _make(std::move(make)), _initialSize(initialSize) {}

void DebugMenuItemFactory::Initialize() {
    if (!_make) return;
    // Starts at the current size, so calling it again only tops up: with 4 held and 10 wanted it
    // makes 6.
    for (int i = static_cast<int>(_items.size()); i < _initialSize; ++i) {
        DebugMenuItem* item = _make();
        // Stops at the first failure and leaves a smaller pool; Spawn tries to make more when
        // asked.
        if (item == nullptr) return;
        item->Release();
        _items.push_back(item);
    }
}

DebugMenuItem* DebugMenuItemFactory::Spawn() {
    for (DebugMenuItem* item : _items) {
        if (engine::IsAlive(item) && !item->Active()) {
            item->Create();
            return item;
        }
    }
    DebugMenuItem* item = _make ? _make() : nullptr;
    if (item == nullptr) return nullptr;
    // A reused button goes through Create as well, so both paths hand out a button in the same
    // state of the pooling cycle.
    item->Create();
    _items.push_back(item);
    return item;
}

}  // namespace skyrend::devtools
