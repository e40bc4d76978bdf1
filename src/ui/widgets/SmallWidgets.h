#pragma once
// Small components the menu screens and the HUD place on their UI elements: an invisible click area, a
// clear button for a text field, a weapon's drop counter, a group of images faded together, the switch of
// a section's layout groups, a model's display placement in a list, and an image's opacity.

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine::ui {
class Button;
class HorizontalLayoutGroup;
class InputField;
class Text;
class VerticalLayoutGroup;
}  // namespace engine::ui

namespace skyrend::ui {

// Draws nothing but receives pointer clicks; a click is announced only while interactable.
class SpritelessButton final : public engine::ui::Graphic, public engine::ui::IPointerClickHandler {
public:
    bool Interactable = true;
    engine::Event<> OnButtonClicked;

    void PopulateMesh(engine::ui::UiMesh&) const override {}
    bool IsInvisible() const override { return true; }
    void OnPointerClick(engine::ui::PointerEventData& e) override;

protected:
    void OnDestroy() override;
};

// Shown exactly while its field holds text; a press empties the field and leaves the focus in it.
class InputFieldClearButton final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::InputField* TagTextInputField = nullptr;
    engine::ui::Button* ClearSearchButton = nullptr;

    void Clear();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Refresh();
    engine::EventToken _clickToken = 0;
    engine::EventToken _changeToken = 0;
};

class DropCounter final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float LockedAlpha = 0.31f;
    static constexpr float DesaturationStrength = 0.2f;

    engine::ui::Image* Glow = nullptr;
    engine::ui::Image* Background = nullptr;
    engine::ui::Text* Text = nullptr;

    void SetWeaponOwnedState(bool owned);
    void SetEnabled(bool enabled);
};

class EffectCombo final : public zarvo::ZarvoBehaviour {
public:
    std::vector<engine::ui::Graphic*> Images;
    void SetAlpha(float alpha);
};

class LayoutSectionController final : public zarvo::ZarvoBehaviour {
public:
    std::vector<engine::ui::HorizontalLayoutGroup*> HorizontalLayoutGroups;
    std::vector<engine::ui::VerticalLayoutGroup*> VerticalLayoutGroups;

    // Fills an empty list with the groups on this object and its active children.
    void Init();
    void ToggleLayoutGroups(bool enabled);

protected:
    void OnEnable() override { Init(); }
};

// How a 3D model shows in a list: position, rotation (Euler degrees) and scale.
struct HRListPlacement {
    engine::Vector3 Position{};
    engine::Vector3 EulerRotation{0.0f, 90.0f, 0.0f};
    engine::Vector3 Scale{450.0f, 450.0f, 450.0f};
    engine::Quaternion Rotation() const { return engine::Quaternion::Euler(EulerRotation); }
};

struct ImageExtension {
    // The colour's alpha replaced, its red, green and blue kept; nothing without an image.
    static void SetAlpha(engine::ui::Graphic* image, float alpha);
};

}  // namespace skyrend::ui
