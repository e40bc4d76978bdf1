/*
 * Maps icon actions to gamepad control paths and action names to display terms. Rebindable actions
 * are looked up in the given map, so their icons follow the user's bindings, while the others
 * return fixed paths. Both public functions log what they don't recognise, if they have a log, and
 * return an empty string.
 */
#include "input/GamepadBindingPaths.h"

#include <utility>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::input {

namespace {

// A null map, an unknown action and an action without bindings all give an empty path, and none of
// them is logged. Callers therefore can't take an empty path as a sign that an error was reported.
std::string FirstBindingPath(const engine::InputActionMap* map, std::string_view action) {
    const engine::InputAction* found = map ? map->FindAction(action) : nullptr;
    if (found == nullptr || found->Bindings().empty()) return {};
    return found->Bindings().front().EffectivePath();
}

}  // namespace

std::string ToGamepadBindingPath(BindingIconAction action, const engine::InputActionMap* gamepadActions,
                                 zarvo::IZarvoLog* log) {
    using A = BindingIconAction;
    // There is no default case: an action not listed leaves the switch and reaches the log call
    // below.
    switch (action) {
        case A::MenuAccept:
        case A::GameplaySelect:
            return "<Gamepad>/buttonSouth";
        case A::MenuBack:
            return "<Gamepad>/buttonEast";
        case A::MenuTabLeft:
            return "<Gamepad>/leftShoulder";
        case A::MenuTabRight:
            return "<Gamepad>/rightShoulder";
        case A::MenuHome:
            return "<Gamepad>/buttonNorth";
        case A::GameplayUltimate:
            return FirstBindingPath(gamepadActions, "Perk");
        case A::GameplayFire:
            return FirstBindingPath(gamepadActions, "FirePrimary");
        case A::GameplayBoost:
            return FirstBindingPath(gamepadActions, "Dodge");
        case A::GameplayMenu:
            return "<Gamepad>/Start";
        case A::GameplayScoreboard:
            return "<Gamepad>/Select";
        // Starting a match shares the secondary fire binding, so rebinding that changes both
        // icons.
        case A::GameplayFireSecondary:
        case A::GameplayStartMatch:
            return FirstBindingPath(gamepadActions, "FireSecondary");
        case A::GameplayEmoji:
            return "<Gamepad>/dpad/up";
        case A::GameplayJetpackAlt:
            return FirstBindingPath(gamepadActions, "JetpackAlt");
    }
    if (log) log->LogError("Unsupported action: {0}", std::string(BindingIconActionName(action)));
    return {};
}

std::string ToActionLocalization(std::string_view actionName, zarvo::IZarvoLog* log) {
    static constexpr std::pair<std::string_view, std::string_view> texts[] = {
        {"Emoji", "settings.emotemenu"},
        {"Perk", "settings.useultimate"},
        {"MenuSelect", "general.settings"},
        {"JetpackAlt", "Jetpack"},
        {"Scoreboard", "general.scoreboard"},
        {"Accept", "general.confirm"},
        {"Move", "settings.move"},
        {"Aim", "game.aim"},
        {"FirePrimary", "settings.fireprimary"},
        {"FireSecondary", "settings.firesecondary"},
        {"Dodge", "settings.useboost"},
    };
    // The match is exact and case-sensitive: "Dodge" gives "settings.useboost", "dodge" ends in
    // the error.
    for (const auto& [name, text] : texts)
        if (name == actionName) return std::string(text);
    if (log) log->LogError("No loc found for: {0}", std::string(actionName));
    return {};
}

}  // namespace skyrend::input
