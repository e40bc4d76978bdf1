#pragma once
// The one modal message box of the application: it keeps the box that is shown (a later Show replaces it)
// and presses its buttons on request. A missing button label takes the localised "general.confirm" /
// "general.cancel" text. A button closes the box and then calls its callback, so a callback may show the
// next box. A reload of the application closes it.
//
// MessageBoxView draws it with the engine UI over every scene and kept across scene loads: the first Show
// while an engine runs builds one when none was built for this box (the box must then be owned by a
// shared_ptr). The view's buttons answer the pointer, and the keyboard and gamepad press them: Return,
// keypad Enter or the south button confirm; Escape or the east button cancel (a box with a cancel or a close
// button). Keys act in the late update of a frame after the box was drawn, so the key that opened or
// answered a box never answers the next one, and the frame's other readers still see the box open.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {
class ILocalization;
}
namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data
namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace skyrend::app {

enum class MessageBoxType { X = 0, Confirm = 1, ConfirmCancel = 2, ConfirmX = 3, ConfirmCancelX = 4 };

using MessageCallbackHandler = std::function<void()>;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void Show(const std::string& title, const std::string& description, MessageBoxType type,
                      std::optional<std::string> confirmText, std::optional<std::string> cancelText,
                      MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
                      bool showNativeOnMobile) = 0;
    virtual void Close() = 0;
};

class MessageBoxView;

class MessageBox : public IMessageBox, public std::enable_shared_from_this<MessageBox> {
public:
    struct Box {
        std::string Title;
        std::string Description;
        MessageBoxType Type = MessageBoxType::Confirm;
        std::string ConfirmText;
        std::string CancelText;
        bool Native = false;

        bool HasConfirm() const { return Type != MessageBoxType::X; }
        bool HasCancel() const {
            return Type == MessageBoxType::ConfirmCancel || Type == MessageBoxType::ConfirmCancelX;
        }
        // The corner's close button, which cancels.
        bool HasClose() const {
            return Type == MessageBoxType::X || Type == MessageBoxType::ConfirmX ||
                   Type == MessageBoxType::ConfirmCancelX;
        }
    };

    explicit MessageBox(std::shared_ptr<zarvo::ILocalization> localization = nullptr,
                        std::shared_ptr<data::ApplicationReloadSignal> reload = nullptr);
    ~MessageBox() override;
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    void Show(const std::string& title, const std::string& description, MessageBoxType type,
              std::optional<std::string> confirmText, std::optional<std::string> cancelText,
              MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
              bool showNativeOnMobile) override;
    void Close() override;

    const std::optional<Box>& Current() const { return _box; }
    bool Shown() const { return _box.has_value(); }
    // Counts every Show and Close, so a view redraws only on a change.
    int Revision() const { return _revision; }
    // The buttons; nothing happens without a shown box (Cancel: nor without a cancel or close button).
    void Confirm();
    void Cancel();

    // The view that draws this box, while it lives.
    MessageBoxView* View() const;

private:
    friend class MessageBoxView;
    void Press(bool confirm);
    void EnsureView();

    void OnApplicationReload() { Close(); }

    std::shared_ptr<zarvo::ILocalization> _localization;
    std::shared_ptr<data::ApplicationReloadSignal> _reload;
    std::optional<Box> _box;
    engine::ObjectRef<MessageBoxView> _view;
    int _revision = 0;
    MessageCallbackHandler _confirm;
    MessageCallbackHandler _cancel;
};

// The box over everything else: a backdrop that takes the pointer from what lies below, the title, the
// text and the confirm, cancel and close buttons its type has.
class MessageBoxView : public zarvo::ZarvoBehaviour {
public:
    // A canvas named "MessageBox" drawn above the other canvases and kept across scene loads, laid out in a
    // 1920 x 1080 reference space. It becomes the box's view.
    static MessageBoxView& Build(const std::shared_ptr<MessageBox>& box);

    // The backdrop, active while a box shows; the box's panel is its child.
    engine::GameObject* Panel = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Button* ConfirmButton = nullptr;
    engine::ui::Text* ConfirmLabel = nullptr;
    engine::ui::Button* CancelButton = nullptr;
    engine::ui::Text* CancelLabel = nullptr;
    engine::ui::Button* CloseButton = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Redraw();
    void AnswerKeys();

    std::weak_ptr<MessageBox> _box;
    int _shownRevision = -1;
    std::int64_t _drawnFrame = 0;
    engine::EventToken _confirmToken = 0;
    engine::EventToken _cancelToken = 0;
    engine::EventToken _closeToken = 0;
};

}  // namespace skyrend::app
