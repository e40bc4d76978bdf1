#pragma once
// The chat panel of the gameplay HUD: a one-line input with a close button over the history's list of lines.
// Shown, it starts empty with the input focused; the end of editing (Return, Escape or losing the focus)
// and the close button close it, and the chat controller then reads what was typed. Its layer, where it has
// one, draws the whole chat or none of it.

#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/chat/ChatMenuController.h"

namespace skyrend::hud {

class ChatMenuView final : public zarvo::ZarvoBehaviour, public IChatMenuView {
public:
    // Designer references.
    engine::GameObject* Panel = nullptr;
    engine::ui::InputField* Input = nullptr;
    engine::ui::Button* CloseButton = nullptr;
    engine::GameObject* Content = nullptr;     // the history's list, newest line last
    engine::ui::CanvasGroup* Layer = nullptr;  // the whole chat's group, optional

    bool Visible() const override { return _visible; }
    void Display(bool show) override;
    void ShowInput(bool show) override;
    std::string GetChatMessage() const override;
    void Add(ChatEntry& entry) override;
    void ToggleVisibility(bool visible) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _visible = false;
    std::optional<engine::EventToken> _endEditToken, _closeToken;
};

}  // namespace skyrend::hud
