#pragma once
// The touch HUD layout editor (screen CustomizeHUD): a mock-up of the touch controls whose pieces carry the
// real HUD's element types, dragged by up to two fingers (on the desktop the mouse's left button is finger
// 0), the selected piece resized by the size slider, the whole layout mirrored, saved into the signed-in
// account's entry of the user settings or reset to the designed layout. The logic is CustomizeHUDLayout's;
// this screen maps its viewport coordinates onto the pieces' rects inside the editor's area (each piece's
// anchors sit on its pivot's place in the area).

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "hud/controls/CustomizeHUDLayout.h"
#include "ui/menus/MenuView.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
namespace engine::ui {
class Button;
}
namespace vireo {
class IBlockingMessage;
}
namespace skyrend::data {
class PlayerCache;
class UserSettingsData;
}  // namespace skyrend::data

namespace skyrend::ui {

class DescriptiveSlider;

class CustomizeHUDMenu final : public MenuView {
public:
    // Designer data: the area the pieces lie in (the editor's viewport), the buttons and the size slider
    // with its group.
    engine::GameObject* Area = nullptr;
    engine::ui::Button* FlipButton = nullptr;
    engine::ui::Button* SaveButton = nullptr;
    engine::ui::Button* ResetButton = nullptr;
    DescriptiveSlider* SizeSlider = nullptr;
    engine::GameObject* SizeGroup = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::UserSettingsData> UserSettings;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<vireo::IBlockingMessage> Toast;
    engine::InputSystem* Input = nullptr;

    // None before the screen has been opened once.
    const hud::CustomizeHUDLayout* Layout() const { return _layout.get(); }
    const std::vector<hud::CustomizeHUDElement*>& Elements() const { return _elements; }

    void OnFlipPressed();
    void OnSavePressed();
    void OnResetPressed();
    // One frame's touches, in the area's viewport.
    void ProcessTouches(std::span<const hud::CustomizeHUDLayout::Touch> touches);
    // A screen point (pixels, bottom-left origin) in the area's viewport.
    engine::Vector2 ToViewport(engine::Vector2 screenPoint) const;

protected:
    void Awake() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void Update() override;
    void OnDestroy() override;

private:
    void Capture();
    void ApplyLayout();
    void FollowSelection();
    std::vector<nlohmann::json>* SavedList();

    std::unique_ptr<hud::CustomizeHUDLayout> _layout;
    std::vector<hud::CustomizeHUDElement*> _elements;
    std::vector<hud::CustomizeHUDLayout::Touch> _touches;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _buttonTokens;
    engine::EventToken _sliderToken = 0;
};

}  // namespace skyrend::ui
