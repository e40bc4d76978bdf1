#pragma once
// One button of the console, pooled: a command button (its label runs the command; a right click or a
// second finger's tap toggles it as a favourite) or a category button (its label selects the category; it
// has no right-click handler, so a right click does nothing).

#include <functional>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/Factories.h"

namespace engine {
class GameObject;
class InputSystem;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
namespace skyrend::ui {
class PressedButton;
}

namespace skyrend::devtools {

class DebugMenuItem : public zarvo::MonoPoolable, public engine::ui::IPointerClickHandler {
public:
    using DebugMenuItemHandler = std::function<void(DebugMenuItem&)>;

    DebugMenuItemHandler MenuItemPressed;
    DebugMenuItemHandler RightClickPressed;
    std::string Category;
    bool IsFavorite = false;

    // Layout fields.
    ui::PressedButton* _button = nullptr;
    engine::ui::Text* _name = nullptr;
    engine::GameObject* _favoriteLayout = nullptr;
    engine::ui::Image* _image = nullptr;
    // The touches on screen are read here; the UI's input when not set.
    engine::InputSystem* Input = nullptr;

    const std::string& Name() const { return _title; }
    void Configure(std::string_view name, std::string_view category, engine::Transform* parent);
    void UpdateName(std::string_view name);
    void SetColor(engine::Color colour);
    void SetFavorite(bool favorite);

    // The push button's press: runs the command unless more than one finger is down.
    void Press();
    void OnPointerClick(engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int TouchCount() const;

    std::string _title;
    engine::EventToken _pressToken = 0;
};

// The pool of command buttons: `make` builds one, released; `initialSize` are built up front.
class DebugMenuItemFactory {
public:
    static constexpr int DefaultInitialSize = 10;
    using Make = std::function<DebugMenuItem*()>;

    explicit DebugMenuItemFactory(Make make, int initialSize = DefaultInitialSize);
    // Builds the first copies; each waits released (inactive) until spawned.
    void Initialize();
    // The first released copy, else a new one; nullptr when none can be made.
    DebugMenuItem* Spawn();
    int PoolSize() const { return static_cast<int>(_items.size()); }

private:
    Make _make;
    int _initialSize;
    std::vector<DebugMenuItem*> _items;
};

}  // namespace skyrend::devtools
