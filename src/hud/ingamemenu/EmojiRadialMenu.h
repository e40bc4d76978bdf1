#pragma once
// The gamepad's emoji ring: entries around a circle, counter-clockwise from the top, one picked by pointing
// the right stick past half its travel. The gamepad device shows it while the emoji button is held and
// sends the pointed entry's emoji on release.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "input/GamepadInputDevice.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class HudLayouts;

class EmojiRadialEntry final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer data ----
    std::int32_t _emojiNumber = 0;
    engine::GameObject* _selectedGO = nullptr;

    std::int32_t EmojiNumber() const { return _emojiNumber; }
    void SetSelected(bool isSelected);
};

class EmojiRadialMenu final : public zarvo::ZarvoBehaviour,
                              public input::IEmojiMenu,
                              public zarvo::ILateTickable {
public:
    static constexpr float StickActivationThreshhold = 0.5f;
    static const int ActiveParam;

    // ---- designer data ----
    engine::Animator* RingAnimator = nullptr;
    engine::GameObject* _radialContainer = nullptr;  // shown while an entry is pointed at
    engine::GameObject* _radialSelector = nullptr;   // turned along the stick
    engine::ui::CanvasGroup* RingGroup = nullptr;
    std::vector<EmojiRadialEntry*> _emojiSelections;
    float _radialSelectorOffsetDegrees = 0.0f;

    // The current gamepad's right stick; none without a gamepad.
    std::function<std::optional<engine::Vector2>()> RightStick;

    bool IsVisible() const override { return _isVisible; }
    // Only an entry that exists counts as a selection, so a release never sends an emoji of no entry.
    bool HasSelection() const override { return _hasSelection && InRange(_selectedIndex); }
    int SelectedEmojiNumber() const override;
    void SetVisible(bool isVisible) override;
    void DeselectAll();
    void LateTick() override;
    void RefreshSelection(float x, float y);
    std::int32_t SelectedIndex() const { return _selectedIndex; }

private:
    bool InRange(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < _emojiSelections.size();
    }
    void LogOutOfRange() const;

    bool _isVisible = false;
    bool _hasSelection = false;
    std::int32_t _selectedIndex = 0;
};

// Hands the gamepad device's emoji to the client service, which sends it to the game server.
class GamepadEmojiForwarder final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    std::shared_ptr<input::AnimatedEmojiButtonPressedSignal> GamepadEmoji;
    std::shared_ptr<online::InGameAnimatedEmojiButtonPressedSignal> InGameEmoji;

    void Initialize() override;
    void Dispose() override;
    void OnGamepadEmoji(int emojiNumber);

private:
    bool _initialized = false;
};

// Builds the ring (its layout: one entry per emoji of the picker) at the HUD's centre, hidden; binds it as
// the gamepad device's input::IEmojiMenu, and forwards the device's emoji to the client service.
struct EmojiRadialMenuInstaller {
    static constexpr const char* Layout = "HudEmojiRing";
    // Nullptr (logged) when the layout cannot be read.
    static EmojiRadialMenu* Build(engine::GameObject& hudRoot, const HudLayouts& layouts);
    static void InstallBindings(zarvo::IContainer& container, EmojiRadialMenu& ring);
};

}  // namespace skyrend::hud
