#pragma once
// The keyboard-and-mouse binding model: one Key per action (a key, a mouse button or one direction
// of the scroll wheel) and the user's set of rebindable gameplay bindings plus three fixed keys.
//
// Key compares by value but has no value hash on purpose: the rebinding screen keeps equal bindings
// of different actions side by side, so keyed collections of bindings key by `const Key*`.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/caches/UserSettingsData.h"
#include "engine/input/InputSystem.h"
#include "foundation/signals/Signal.h"

namespace skyrend::input {

class Key {
public:
    // The input axis the scroll bindings read.
    static constexpr std::string_view MouseScroll = "Mouse ScrollWheel";

    Key() = default;
    explicit Key(int button) : Button(button) {}
    Key(bool mouseScroll, bool upDirection)
        : MouseScrollWheel(mouseScroll), MouseScrollUpDirection(upDirection) {}

    int Button = 0;  // the platform key code; 0 is none
    bool MouseScrollWheel = false;
    bool MouseScrollUpDirection = false;

    // A scroll binding counts as unbound too: it has no button.
    bool NoKeyBound() const { return Button == 0; }

    bool GetKeyDown(const engine::InputSystem& input) const;
    bool GetKey(const engine::InputSystem& input) const;
    bool GetKeyUp(const engine::InputSystem& input) const;
    // The key alone; the wheel is not consulted.
    bool GetKeyHeld(const engine::InputSystem& input) const;
    // The wheel moves in the binding's direction this frame.
    bool GetMouseScrollDown(const engine::InputSystem& input) const;
    // The wheel rests this frame (either direction).
    bool GetMouseScrollUp(const engine::InputSystem& input) const;

    bool operator==(const Key& other) const = default;
};

namespace ActionNames {
inline constexpr std::string_view MoveUp = "MOVE UP";
inline constexpr std::string_view MoveLeft = "MOVE LEFT";
inline constexpr std::string_view MoveRight = "MOVE RIGHT";
inline constexpr std::string_view MoveDown = "MOVE DOWN";
inline constexpr std::string_view UseUltimate = "USE ULTIMATE";
inline constexpr std::string_view Fire = "FIRE";
inline constexpr std::string_view Boost = "BOOST";
inline constexpr std::string_view Menu = "MENU";
inline constexpr std::string_view Select = "SELECT";
inline constexpr std::string_view Scoreboard = "SCOREBOARD";
inline constexpr std::string_view FireSecondary = "FIRE SECONDARY";
inline constexpr std::string_view Emoji1 = "EMOJI 1";
inline constexpr std::string_view Emoji2 = "EMOJI 2";
inline constexpr std::string_view Emoji3 = "EMOJI 3";
inline constexpr std::string_view Emoji4 = "EMOJI 4";
inline constexpr std::string_view Emoji5 = "EMOJI 5";
inline constexpr std::string_view Emoji6 = "EMOJI 6";
}  // namespace ActionNames

enum class BindingIconAction : int {
    MenuAccept = 0,
    MenuBack = 1,
    MenuTabLeft = 2,
    MenuTabRight = 3,
    MenuHome = 4,
    GameplayUltimate = 100,
    GameplayFire = 101,
    GameplayBoost = 102,
    GameplayMenu = 103,
    GameplaySelect = 104,
    GameplayScoreboard = 105,
    GameplayFireSecondary = 106,
    GameplayEmoji = 107,
    GameplayStartMatch = 108,
    GameplayJetpackAlt = 109,
};
std::string_view BindingIconActionName(BindingIconAction action);

struct DesktopButtons {
    Key MoveUp;
    Key MoveLeft;
    Key MoveRight;
    Key MoveDown;
    Key UsePerk;
    Key Fire;
    Key FireSecondary;
    Key Dodge;
    Key Emoji1;
    Key Emoji2;
    Key Emoji3;
    Key Emoji4;
    Key Emoji5;
    Key Emoji6;

    // The input's fallback where no user settings give bindings: WASD, left and right mouse button, Space
    // boost, E ultimate, 1 to 6. A new user's bindings come from the input settings asset.
    static DesktopButtons Defaults();

    // Fixed for the whole application, never rebound.
    static const Key& Scoreboard();    // Tab
    static const Key& Select();        // Return
    static const Key& SettingsMenu();  // Escape

    // The binding of an action name (exact, case-sensitive); nullptr and an engine error for
    // another name.
    const Key* GetKey(std::string_view actionName) const;
    const Key* GetKey(BindingIconAction action) const;
    // Only the fourteen rebindable names; the fixed keys and unknown names log and change nothing.
    void SetKey(std::string_view actionName, const Key& key);
    // One of the fourteen rebindable names (exact, case-sensitive).
    static bool IsRebindable(std::string_view actionName);

    // The user's saved bindings over `defaults`; a saved name that is not rebindable logs and is skipped.
    static DesktopButtons FromSaved(std::span<const data::SavedKeyBinding> saved,
                                    const DesktopButtons& defaults = Defaults());
    // The fourteen rebindable bindings as the settings file keeps them.
    std::vector<data::SavedKeyBinding> ToSaved() const;

private:
    // Key* or const Key* after the constness of `self`; nullptr for a name that is not rebindable.
    template <class Self>
    static auto Rebindable(Self& self, std::string_view actionName) -> decltype(&self.MoveUp);
};

// (action name, its new key): the controls screen rebound an action; the gameplay input's desktop
// bindings take it at once.
class KeyBindingChangedSignal : public zarvo::Signal<std::string, Key> {};

}  // namespace skyrend::input
