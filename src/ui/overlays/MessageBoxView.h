#pragma once
// The message box drawn with the engine UI from the "MessageBox" layout, over every scene and kept across
// scene loads. Its buttons answer the pointer; the keyboard and gamepad answer it too: Return, keypad
// Enter or the south button confirm; back (the east button while a gamepad is connected, Escape while
// none is) closes a box that is not a Confirm box without calling anything. Keys act in the late update
// of a frame after the box was drawn, so the key that opened or answered a box never answers the next
// one, and the frame's other readers still see the box open.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/boot/MessageBox.h"
#include "engine/Event.h"

namespace engine {
class InputSystem;
}

namespace skyrend::ui {

class UiLayouts;

class MessageBoxView final : public app::MessageBoxView {
public:
    static constexpr std::string_view Layout = "MessageBox";
    static constexpr int SortingOrder = 1000;

    // A canvas named "MessageBox" above the other canvases, kept across scene loads, with the layout in
    // it; the view of `box`. nullptr (and nothing left behind) when the layout cannot be built.
    static MessageBoxView* Build(const std::shared_ptr<app::MessageBox>& box, UiLayouts& layouts);

    std::weak_ptr<app::MessageBox> Box;
    // The keys are read here; the UI's input when not set.
    engine::InputSystem* Input = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Redraw();
    void AnswerKeys();

    int _shownRevision = -1;
    std::int64_t _drawnFrame = 0;
    float _confirmX = 0.0f;
    engine::EventToken _confirmToken = 0;
    engine::EventToken _cancelToken = 0;
    engine::EventToken _closeToken = 0;
};

}  // namespace skyrend::ui
