/*
 * Turns the right stick into a pick on the emoji ring and passes a sent emoji on to the client
 * service. While the ring is visible, LateTick reads the stick and RefreshSelection turns its
 * angle into an index, which HasSelection and SelectedEmojiNumber then report. Hiding the ring
 * clears the pick, so it has to be read before SetVisible(false). GamepadEmojiForwarder relays one
 * signal to the other between Initialize and Dispose, and the installer wires the ring's stick
 * source and binds both.
 */
#include "hud/ingamemenu/EmojiRadialMenu.h"

#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/overlays/EmojiBubble.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

void EmojiRadialEntry::SetSelected(bool isSelected) {
    if (_selectedGO != nullptr) _selectedGO->SetActive(isSelected);
}

const int EmojiRadialMenu::ActiveParam = engine::Animator::StringToHash("Active");

namespace {
constexpr float RadiansToDegrees = 57.29578f;
}

void EmojiRadialMenu::LogOutOfRange() const {
    LogError("Index is out of range: _selectedIndex {0},  _emojiSelections {1}", _selectedIndex,
             _emojiSelections.size());
}

// Gives 0 both for an index outside the list, which is logged, and for a null entry, which is not.
// The index outlives the stick's return to rest, so HasSelection has to be asked first.
int EmojiRadialMenu::SelectedEmojiNumber() const {
    if (!InRange(_selectedIndex)) {
        LogOutOfRange();
        return 0;
    }
    const EmojiRadialEntry* entry = _emojiSelections[static_cast<std::size_t>(_selectedIndex)];
    return entry != nullptr ? entry->EmojiNumber() : 0;
}

void EmojiRadialMenu::DeselectAll() {
    for (EmojiRadialEntry* entry : _emojiSelections)
        if (entry != nullptr) entry->SetSelected(false);
}

void EmojiRadialMenu::SetVisible(bool isVisible) {
    _isVisible = isVisible;
    if (RingAnimator != nullptr) RingAnimator->SetBool(ActiveParam, isVisible);
    if (RingGroup != nullptr) {
        RingGroup->interactable = isVisible;
        RingGroup->blocksRaycasts = isVisible;
        // Without an animation to fade it, the ring shows and hides at once.
        if (RingAnimator == nullptr) RingGroup->alpha = isVisible ? 1.0f : 0.0f;
    }
    // The next opening starts without a pick instead of with the entry pointed at last time.
    if (!isVisible) {
        _hasSelection = false;
        _selectedIndex = 0;
        DeselectAll();
    }
}

void EmojiRadialMenu::LateTick() {
    // This stands before the visibility check because a hidden ring still needs its animator until
    // the fade has brought alpha down to 0.
    if (RingAnimator != nullptr)
        RingAnimator->SetEnabled(_isVisible || (RingGroup != nullptr && RingGroup->alpha > 0.0f));
    if (!_isVisible) return;
    // Without a source or a gamepad the stick reads as zero, which selects nothing.
    const engine::Vector2 stick = RightStick ? RightStick().value_or(engine::Vector2{}) : engine::Vector2{};
    // The length must exceed the threshold: (0.5, 0) selects nothing, (0.4, 0.4) at about 0.57
    // does.
    _hasSelection = std::sqrt(stick.x * stick.x + stick.y * stick.y) > StickActivationThreshhold;
    if (_hasSelection) {
        RefreshSelection(stick.x, stick.y);
        return;
    }
    if (_radialContainer != nullptr) _radialContainer->SetActive(false);
    DeselectAll();
}

// Sectors start at the top plus the offset and run counter-clockwise. With 8 entries and no
// offset, up is 90 degrees, so r is 0 and the index 0; left is 180, r 90, index 2; right is 0, r
// -90 and then 270, index 6.
void EmojiRadialMenu::RefreshSelection(float x, float y) {
    const float offset = _radialSelectorOffsetDegrees;
    const float a = std::atan2(y, x) * RadiansToDegrees;
    float r = std::fmod(a - 90.0f - offset, 360.0f);
    // fmod keeps the sign of its first operand, so angles clockwise of the start come out
    // negative.
    if (r < 0.0f) r += 360.0f;
    // Just below a whole turn the sum rounds up to 360 itself, which is the first sector's start.
    if (r >= 360.0f) r = 0.0f;
    if (_radialContainer != nullptr) _radialContainer->SetActive(true);
    if (_radialSelector != nullptr)
        _radialSelector->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, r + offset});
    _selectedIndex = static_cast<std::int32_t>(r / 360.0f * static_cast<float>(_emojiSelections.size()));
    DeselectAll();
    // An empty list gives index 0, which is already out of range.
    if (!InRange(_selectedIndex)) {
        LogOutOfRange();
        return;
    }
    if (EmojiRadialEntry* entry = _emojiSelections[static_cast<std::size_t>(_selectedIndex)])
        entry->SetSelected(true);
}

// ---- the gamepad's emoji ----

void GamepadEmojiForwarder::Initialize() {
    // The flag keeps a second call from registering the handler twice, and lets Dispose skip what
    // was not registered.
    if (_initialized) return;
    _initialized = true;
    if (GamepadEmoji) GamepadEmoji->Register(this, &GamepadEmojiForwarder::OnGamepadEmoji);
}

void GamepadEmojiForwarder::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (GamepadEmoji) GamepadEmoji->UnRegister(this, &GamepadEmojiForwarder::OnGamepadEmoji);
}

void GamepadEmojiForwarder::OnGamepadEmoji(int emojiNumber) {
    if (InGameEmoji) InGameEmoji->Fire(emojiNumber);
}

// ---- composition ----

EmojiRadialMenu* EmojiRadialMenuInstaller::Build(engine::GameObject& hudRoot, const HudLayouts& layouts) {
    engine::GameObject* ring = layouts.Instantiate(Layout, hudRoot.GetTransform());
    auto* menu = ring != nullptr ? ring->GetComponent<EmojiRadialMenu>() : nullptr;
    if (menu != nullptr) menu->SetVisible(false);
    return menu;
}

void EmojiRadialMenuInstaller::InstallBindings(zarvo::IContainer& container, EmojiRadialMenu& ring) {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    // The input system is looked up once, at binding, but the gamepad at each call, so a change of
    // pad is followed.
    ring.RightStick = [input]() -> std::optional<engine::Vector2> {
        const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
        if (pad == nullptr) return std::nullopt;
        return pad->RightStick();
    };
    container.Bind<input::IEmojiMenu>().AsSingle(ring);
    container.Bind<EmojiRadialMenu>().AsSingle(ring).NonLazy();
    zarvo::BindMade<GamepadEmojiForwarder>(container, [](zarvo::IContainer& c) {
        auto forwarder = std::make_shared<GamepadEmojiForwarder>();
        forwarder->GamepadEmoji = c.Get<input::AnimatedEmojiButtonPressedSignal>();
        forwarder->InGameEmoji = c.Get<online::InGameAnimatedEmojiButtonPressedSignal>();
        return forwarder;
    }).NonLazy();
}

}  // namespace skyrend::hud
